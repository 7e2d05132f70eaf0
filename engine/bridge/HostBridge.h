#pragma once

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/bridge/HostBackend.h"
#include "engine/bridge/HostValue.h"

namespace engine {

// One call the game made into the host, as the driver dumps it.
struct HostCallRecord {
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<HostValue> args;
    bool delivered = false;  // false when the backend lacks the method
};

// The game's one way into the host. Each call names the static method by class, name and JNI
// descriptor and is looked up in the installed backend every time; a method the backend lacks,
// or a call whose arguments do not fit the descriptor, is a no-op giving the result type's
// neutral value (logged once per method). Main thread only.
class HostBridge {
public:
    static HostBridge& shared();

    // Null removes the backend: every call becomes a no-op.
    void setBackend(std::unique_ptr<HostBackend> backend);
    HostBackend* getBackend() const { return _backend.get(); }

    bool hasMethod(const std::string& className, const std::string& methodName,
                   const std::string& signature) const;
    HostValue call(const std::string& className, const std::string& methodName, const std::string& signature,
                   const std::vector<HostValue>& args = {});

    // Every call since the last clear, oldest first; the oldest are dropped past kMaxRecordedCalls
    // so that a long session without a driver does not grow without bound.
    const std::vector<HostCallRecord>& recordedCalls() const { return _recorded; }
    void clearRecordedCalls() { _recorded.clear(); }
    static constexpr size_t kMaxRecordedCalls = 10000;

    HostBridge() = default;

private:
    void record(HostCallRecord record);
    void logOnce(const std::string& className, const std::string& methodName, const std::string& signature,
                 const char* reason);

    std::unique_ptr<HostBackend> _backend;
    std::vector<HostCallRecord> _recorded;
    std::set<std::tuple<std::string, std::string, std::string>> _reported;
};

}  // namespace engine
