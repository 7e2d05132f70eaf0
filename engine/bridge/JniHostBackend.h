#pragma once

// The host reached through the Java Native Interface. Built only where a JDK's jni.h is found
// (OVIVOLLEY_WITH_JNI); the application installs it from JNI_OnLoad with the JavaVM it gets.
#if defined(OVIVOLLEY_WITH_JNI)

#include <jni.h>

#include <memory>

#include "engine/bridge/HostBackend.h"

namespace engine {

class JniHostBackend : public HostBackend {
public:
    explicit JniHostBackend(JavaVM* vm) : _vm(vm) {}

    // Class and method are looked up on every call: nothing is cached.
    bool hasMethod(const std::string& className, const std::string& methodName,
                   const std::string& signature) override;
    HostValue call(const std::string& className, const std::string& methodName, const std::string& signature,
                   const std::vector<HostValue>& args) override;

private:
    // The calling thread's environment, attaching the thread when it is not yet attached.
    JNIEnv* environment();

    JavaVM* _vm;
};

std::unique_ptr<HostBackend> makeJniHostBackend(JavaVM* vm);

}  // namespace engine

#endif
