/*
 * Answers host calls from a map keyed by class name, method name and descriptor together, so
 * overloads that differ in descriptor alone are separate entries. A call needs an exact match, and
 * a missing key gives an empty HostValue.
 */
#include "engine/bridge/RegistryHostBackend.h"

namespace engine {

void RegistryHostBackend::registerMethod(const std::string& className, const std::string& methodName,
                                         const std::string& signature, Handler handler) {
    // Calling an empty std::function throws, so registering one removes the entry instead;
    // `hasMethod` is then true only for handlers that can run.
    if (!handler) {
        unregisterMethod(className, methodName, signature);
        return;
    }
    _handlers[Key{className, methodName, signature}] = std::move(handler);
}

void RegistryHostBackend::unregisterMethod(const std::string& className, const std::string& methodName,
                                           const std::string& signature) {
    _handlers.erase(Key{className, methodName, signature});
}

bool RegistryHostBackend::hasMethod(const std::string& className, const std::string& methodName,
                                    const std::string& signature) {
    return _handlers.count(Key{className, methodName, signature}) > 0;
}

HostValue RegistryHostBackend::call(const std::string& className, const std::string& methodName,
                                    const std::string& signature, const std::vector<HostValue>& args) {
    auto handler = _handlers.find(Key{className, methodName, signature});
    if (handler == _handlers.end()) return {};
    // A copy: the handler may re-register or unregister itself while it runs.
    Handler run = handler->second;
    // The handler's value is returned as it is, without a check against the descriptor's result
    // type.
    return run(args);
}

}  // namespace engine
