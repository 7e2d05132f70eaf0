/*
 * Checks and records the game's calls into the host around the backend that carries them out. A
 * call has its descriptor parsed, its arguments compared with it and its method looked up, and the
 * type of the answer is tested before the caller sees it. A failed check gives a neutral value and
 * at most one log line per method, tracked in _reported.
 */
#include "engine/bridge/HostBridge.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

bool argumentsFit(const HostSignature& signature, const std::vector<HostValue>& args) {
    if (args.size() != signature.parameters.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A string parameter takes a real string; null strings are not passed to the host.
        if (signature.parameters[i] == HostType::STRING && !std::holds_alternative<std::string>(args[i]))
            return false;
        // This test alone would let a null string through, since it accepts one as a STRING, hence
        // the stricter test before it.
        if (!hostValueHasType(args[i], signature.parameters[i])) return false;
    }
    return true;
}

}  // namespace

HostBridge& HostBridge::shared() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::setBackend(std::unique_ptr<HostBackend> backend) {
    _backend = std::move(backend);
    // Another backend may lack different methods, so each may be reported afresh.
    _reported.clear();
}

bool HostBridge::hasMethod(const std::string& className, const std::string& methodName,
                           const std::string& signature) const {
    return _backend && _backend->hasMethod(className, methodName, signature);
}

HostValue HostBridge::call(const std::string& className, const std::string& methodName,
                           const std::string& signature, const std::vector<HostValue>& args) {
    const std::optional<HostSignature> parsed = HostSignature::parse(signature);
    if (!parsed || !argumentsFit(*parsed, args)) {
        logOnce(className, methodName, signature, "arguments do not fit the signature");
        // An unreadable descriptor names no result type, so the empty value stands in. Calls
        // refused here are not recorded.
        return parsed ? neutralHostValue(parsed->result) : HostValue{};
    }
    const bool found = hasMethod(className, methodName, signature);
    // Recorded before delivery, so a call to a method the backend lacks is listed too, with
    // delivered false.
    record({className, methodName, signature, args, found});
    if (!found) {
        logOnce(className, methodName, signature, "not found");
        return neutralHostValue(parsed->result);
    }
    HostValue result = _backend->call(className, methodName, signature, args);
    if (!hostValueHasType(result, parsed->result)) {
        logOnce(className, methodName, signature, "answered with a value of another type");
        return neutralHostValue(parsed->result);
    }
    return result;
}

void HostBridge::record(HostCallRecord call) {
    if (_recorded.size() >= kMaxRecordedCalls) _recorded.erase(_recorded.begin());
    _recorded.push_back(std::move(call));
}

void HostBridge::logOnce(const std::string& className, const std::string& methodName,
                         const std::string& signature, const char* reason) {
    // The key leaves out the reason: a method already reported for one failure stays quiet about a
    // different one.
    if (!_reported.emplace(className, methodName, signature).second) return;
    log("host method %s.%s%s: %s; the call does nothing", className.c_str(), methodName.c_str(),
        signature.c_str(), reason);
}

}  // namespace engine
