#pragma once

#include <string>
#include <vector>

#include "engine/bridge/HostValue.h"

namespace engine {

// Something that carries out the host's static methods: the Java host through JNI, or the
// desktop host's registered handlers. Methods are named by class ("games/core/CoreActivity"),
// name and JNI descriptor, exactly as the Java side declares them.
class HostBackend {
public:
    virtual ~HostBackend() = default;

    virtual bool hasMethod(const std::string& className, const std::string& methodName,
                           const std::string& signature) = 0;
    // Called only for a method the backend has, with arguments that match the signature.
    virtual HostValue call(const std::string& className, const std::string& methodName,
                           const std::string& signature, const std::vector<HostValue>& args) = 0;
};

}  // namespace engine
