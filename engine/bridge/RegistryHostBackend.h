#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/bridge/HostBackend.h"

namespace engine {

// The in-process host: the desktop shell (or a test) registers a handler for each host method
// it implements, by class, name and JNI descriptor; anything else is missing.
class RegistryHostBackend : public HostBackend {
public:
    using Handler = std::function<HostValue(const std::vector<HostValue>& args)>;

    // Replaces any handler registered under the same three names.
    void registerMethod(const std::string& className, const std::string& methodName,
                        const std::string& signature, Handler handler);
    void unregisterMethod(const std::string& className, const std::string& methodName,
                          const std::string& signature);
    size_t size() const { return _handlers.size(); }

    bool hasMethod(const std::string& className, const std::string& methodName,
                   const std::string& signature) override;
    HostValue call(const std::string& className, const std::string& methodName, const std::string& signature,
                   const std::vector<HostValue>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Handler> _handlers;
};

}  // namespace engine
