#include "engine/bridge/JniHostBackend.h"

#if defined(OVIVOLLEY_WITH_JNI)

#include "engine/core/Log.h"

namespace engine {
namespace {

struct StaticMethod {
    jclass owner = nullptr;
    jmethodID method = nullptr;
};

// A failed lookup leaves a pending Java exception that must be cleared before any further JNI call.
StaticMethod findStaticMethod(JNIEnv* env, const std::string& className, const std::string& methodName,
                              const std::string& signature) {
    StaticMethod found;
    found.owner = env->FindClass(className.c_str());
    if (found.owner == nullptr) {
        env->ExceptionClear();
        return {};
    }
    found.method = env->GetStaticMethodID(found.owner, methodName.c_str(), signature.c_str());
    if (found.method == nullptr) {
        env->ExceptionClear();
        env->DeleteLocalRef(found.owner);
        return {};
    }
    return found;
}

jvalue toJava(JNIEnv* env, const HostValue& value, std::vector<jobject>& localRefs) {
    jvalue java{};
    if (const auto* b = std::get_if<bool>(&value)) java.z = *b ? JNI_TRUE : JNI_FALSE;
    if (const auto* i = std::get_if<int32_t>(&value)) java.i = static_cast<jint>(*i);
    if (const auto* l = std::get_if<int64_t>(&value)) java.j = static_cast<jlong>(*l);
    if (const auto* f = std::get_if<float>(&value)) java.f = static_cast<jfloat>(*f);
    if (const auto* s = std::get_if<std::string>(&value)) {
        jstring text = env->NewStringUTF(s->c_str());
        localRefs.push_back(text);
        java.l = text;
    }
    return java;
}

HostValue fromJavaString(JNIEnv* env, jobject object) {
    if (object == nullptr) return std::monostate{};
    auto text = static_cast<jstring>(object);
    const char* chars = env->GetStringUTFChars(text, nullptr);
    HostValue value = chars ? HostValue{std::string(chars)} : HostValue{std::monostate{}};
    if (chars) env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(object);
    return value;
}

HostValue callStatic(JNIEnv* env, const StaticMethod& target, HostType result, const jvalue* args) {
    switch (result) {
        case HostType::VOID:
            env->CallStaticVoidMethodA(target.owner, target.method, args);
            return std::monostate{};
        case HostType::BOOLEAN:
            return env->CallStaticBooleanMethodA(target.owner, target.method, args) == JNI_TRUE;
        case HostType::INT:
            return static_cast<int32_t>(env->CallStaticIntMethodA(target.owner, target.method, args));
        case HostType::LONG:
            return static_cast<int64_t>(env->CallStaticLongMethodA(target.owner, target.method, args));
        case HostType::FLOAT:
            return static_cast<float>(env->CallStaticFloatMethodA(target.owner, target.method, args));
        case HostType::STRING:
            return fromJavaString(env, env->CallStaticObjectMethodA(target.owner, target.method, args));
    }
    return std::monostate{};
}

}  // namespace

JNIEnv* JniHostBackend::environment() {
    if (_vm == nullptr) return nullptr;
    void* env = nullptr;
    if (_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

bool JniHostBackend::hasMethod(const std::string& className, const std::string& methodName,
                               const std::string& signature) {
    JNIEnv* env = environment();
    if (env == nullptr) return false;
    StaticMethod found = findStaticMethod(env, className, methodName, signature);
    if (found.owner != nullptr) env->DeleteLocalRef(found.owner);
    return found.method != nullptr;
}

HostValue JniHostBackend::call(const std::string& className, const std::string& methodName,
                               const std::string& signature, const std::vector<HostValue>& args) {
    const std::optional<HostSignature> parsed = HostSignature::parse(signature);
    JNIEnv* env = environment();
    if (!parsed || env == nullptr) return {};
    StaticMethod target = findStaticMethod(env, className, methodName, signature);
    if (target.method == nullptr) return neutralHostValue(parsed->result);

    std::vector<jobject> localRefs;
    std::vector<jvalue> javaArgs;
    javaArgs.reserve(args.size());
    for (const HostValue& arg : args) javaArgs.push_back(toJava(env, arg, localRefs));
    HostValue result = callStatic(env, target, parsed->result, javaArgs.data());
    if (env->ExceptionCheck()) {
        // A host method that throws must not leave the exception pending in native code.
        env->ExceptionDescribe();
        env->ExceptionClear();
        log("host method %s.%s threw", className.c_str(), methodName.c_str());
        result = neutralHostValue(parsed->result);
    }
    for (jobject ref : localRefs) env->DeleteLocalRef(ref);
    env->DeleteLocalRef(target.owner);
    return result;
}

std::unique_ptr<HostBackend> makeJniHostBackend(JavaVM* vm) {
    return std::make_unique<JniHostBackend>(vm);
}

}  // namespace engine

#endif
