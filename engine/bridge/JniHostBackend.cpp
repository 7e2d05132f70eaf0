/*
 * Reaches static Java methods from the game and brings their results back as HostValues. A call
 * parses the descriptor, gets the thread's environment, looks the method up, turns the arguments
 * into jvalues, invokes the method and converts what it returns. Failed lookups and Java
 * exceptions are cleared along the way, so the game sees an empty or neutral value and no
 * exception. Local references are deleted by hand, because a natively attached thread has no
 * return to Java that would free them.
 */
#include "engine/bridge/JniHostBackend.h"

#if defined(OVIVOLLEY_WITH_JNI)

#include "engine/bridge/JavaText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Both fields null means not found. `owner` is a local reference that whoever receives the struct
// must delete; a method ID is not a reference and needs no release.
struct StaticMethod {
    jclass owner = nullptr;
    jmethodID method = nullptr;
};

// A failed lookup leaves a pending Java exception (NoClassDefFoundError, NoSuchMethodError) that
// must be cleared before any further JNI call: the game's call then simply does nothing.
StaticMethod findStaticMethod(JNIEnv* env, const std::string& className, const std::string& methodName,
                              const std::string& signature) {
    StaticMethod found;
    found.owner = env->FindClass(className.c_str());
    if (found.owner == nullptr) {
        env->ExceptionClear();
        return {};
    }
    // This lookup also initialises the class, so a static initialiser that throws ends here as a
    // missing method.
    found.method = env->GetStaticMethodID(found.owner, methodName.c_str(), signature.c_str());
    if (found.method == nullptr) {
        env->ExceptionClear();
        // The empty result gives the caller nothing to delete, so the class reference has to go
        // here.
        env->DeleteLocalRef(found.owner);
        return {};
    }
    return found;
}

// The Java strings made for one call, deleted when the call is over.
class LocalStrings {
public:
    explicit LocalStrings(JNIEnv* env) : _env(env) {}
    ~LocalStrings() {
        for (jobject ref : _refs) _env->DeleteLocalRef(ref);
    }
    // A copy would delete the same references a second time.
    LocalStrings(const LocalStrings&) = delete;
    LocalStrings& operator=(const LocalStrings&) = delete;

    jstring make(const std::string& utf8) {
        jstring text = newJavaString(_env, utf8);
        // A null is passed on as the sign of failure but not stored, so the list holds real
        // references only.
        if (text) _refs.push_back(text);
        return text;
    }

private:
    JNIEnv* _env;
    std::vector<jobject> _refs;
};

// False when a text could not be made into a Java string (the JVM is out of memory).
bool toJava(const HostValue& value, LocalStrings& strings, jvalue& java) {
    java = jvalue{};
    if (const auto* b = std::get_if<bool>(&value)) java.z = *b ? JNI_TRUE : JNI_FALSE;
    if (const auto* i = std::get_if<int32_t>(&value)) java.i = static_cast<jint>(*i);
    if (const auto* l = std::get_if<int64_t>(&value)) java.j = static_cast<jlong>(*l);
    if (const auto* f = std::get_if<float>(&value)) java.f = static_cast<jfloat>(*f);
    if (const auto* s = std::get_if<std::string>(&value)) {
        java.l = strings.make(*s);
        if (java.l == nullptr) return false;
    }
    return true;
}

// A host method that throws must not leave the exception pending in native code.
bool clearThrown(JNIEnv* env, const std::string& className, const std::string& methodName) {
    if (!env->ExceptionCheck()) return false;
    // Prints the Java stack trace, which the log line lacks. It has to come before the clear,
    // after which there is nothing left to print.
    env->ExceptionDescribe();
    env->ExceptionClear();
    log("host method %s.%s threw; the call gives nothing", className.c_str(), methodName.c_str());
    return true;
}

// `result` must be the return type in the descriptor that `target` was looked up with, since JNI
// wants the Call function that fits the method. VOID writes nothing to `value`, so its neutral
// value is what comes back.
HostValue callStatic(JNIEnv* env, const StaticMethod& target, HostType result, const jvalue* args,
                     const std::string& className, const std::string& methodName) {
    HostValue value = neutralHostValue(result);
    jobject object = nullptr;
    switch (result) {
        case HostType::VOID:
            env->CallStaticVoidMethodA(target.owner, target.method, args);
            break;
        case HostType::BOOLEAN:
            // A jboolean is an unsigned 8-bit integer; the comparison makes a real bool, so the
            // variant takes its bool alternative.
            value = env->CallStaticBooleanMethodA(target.owner, target.method, args) == JNI_TRUE;
            break;
        case HostType::INT:
            value = static_cast<int32_t>(env->CallStaticIntMethodA(target.owner, target.method, args));
            break;
        case HostType::LONG:
            value = static_cast<int64_t>(env->CallStaticLongMethodA(target.owner, target.method, args));
            break;
        case HostType::FLOAT:
            value = static_cast<float>(env->CallStaticFloatMethodA(target.owner, target.method, args));
            break;
        case HostType::STRING:
            object = env->CallStaticObjectMethodA(target.owner, target.method, args);
            break;
    }
    // Checked before any other JNI call, as the JNI rules demand.
    if (clearThrown(env, className, methodName)) {
        if (object) env->DeleteLocalRef(object);
        return neutralHostValue(result);
    }
    if (result != HostType::STRING) return value;
    std::optional<std::string> text = javaStringToUtf8(env, static_cast<jstring>(object));
    if (object) env->DeleteLocalRef(object);
    // A null Java string comes back as monostate, which keeps it distinct from an empty text.
    return text ? HostValue{std::move(*text)} : HostValue{std::monostate{}};
}

}  // namespace

// A JNIEnv is valid on its own thread only, so it is asked for each time and never stored. Null
// means there is no VM or the attach failed.
JNIEnv* JniHostBackend::environment() {
    if (_vm == nullptr) return nullptr;
    void* env = nullptr;
    if (_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

// Does the same lookup as `call` without invoking anything. The match is exact: an instance
// method, or the same name with another descriptor, gives false.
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
    // These two failures give an empty HostValue; the later ones give the neutral value of the
    // descriptor's result type.
    if (!parsed || env == nullptr) return {};
    StaticMethod target = findStaticMethod(env, className, methodName, signature);
    if (target.method == nullptr) return neutralHostValue(parsed->result);

    HostValue result = neutralHostValue(parsed->result);
    {
        // The jvalues hold bare references to these strings, so the strings must outlive the Java
        // call; the inner scope deletes them right after it.
        LocalStrings strings(env);
        // JNI reads one jvalue for each parameter in the descriptor, so `args` must match it in
        // number and order.
        std::vector<jvalue> javaArgs(args.size());
        bool ready = true;
        // Stops at the first text that fails, so Java is not called with a null in place of a real
        // text.
        for (size_t i = 0; i < args.size() && ready; ++i) ready = toJava(args[i], strings, javaArgs[i]);
        if (ready) {
            result = callStatic(env, target, parsed->result, javaArgs.data(), className, methodName);
        } else {
            log("host method %s.%s: a text could not be made into a Java string; not called",
                className.c_str(), methodName.c_str());
        }
    }
    env->DeleteLocalRef(target.owner);
    return result;
}

std::unique_ptr<HostBackend> makeJniHostBackend(JavaVM* vm) {
    return std::make_unique<JniHostBackend>(vm);
}

}  // namespace engine

#endif
