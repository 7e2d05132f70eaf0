/*
 * Starts the JVM and lets the tests drive the Java test host through its static methods. main
 * picks the host from the command line, ensureJvm starts the JVM on first use, and the helpers
 * then go through callTestHost, which turns lookup errors and Java exceptions into test failures.
 * They share one JNIEnv, which is null before ensureJvm and belongs to the thread that started the
 * JVM, so they must be called after it and on that thread. Each helper opens a LocalFrame before
 * it creates Java references and copies results into C++ values before the frame closes.
 */
#include "JavaHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/bridge/HostBridge.h"

namespace jnitest {
namespace {

constexpr const char* kTestHost = "games/core/TestHost";

JavaVM* javaVm = nullptr;
JNIEnv* mainEnv = nullptr;
// Guards jvmOutput, since the JVM may print from any of its threads.
std::mutex outputMutex;
std::string jvmOutput;

// The JVM prints through this hook only: its warnings, its stack traces of them, its errors.
jint JNICALL keepJvmOutput(FILE* stream, const char* format, va_list args) {
    // Formatting uses up a va_list, and args is needed again for the real print below.
    va_list copy;
    va_copy(copy, args);
    char line[4096];
    const int written = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (written > 0) {
        std::lock_guard<std::mutex> lock(outputMutex);
        // vsnprintf returns the full length even when it cuts the text: a message of 5000
        // characters is kept as its first 4095.
        jvmOutput.append(line, std::min<size_t>(static_cast<size_t>(written), sizeof line - 1));
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

// The test's own JNI calls keep their local references inside a frame of their own, so that
// -Xcheck:jni's count of live references speaks of the game's calls only.
class LocalFrame {
public:
    LocalFrame() { mainEnv->PushLocalFrame(32); }
    // Passing null carries no reference out, so a jobject obtained inside the frame is invalid
    // after it.
    ~LocalFrame() { mainEnv->PopLocalFrame(nullptr); }
    // A copy would pop a frame that it never pushed.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
};

jstring javaText(const std::optional<std::u16string>& text) {
    if (!text) return nullptr;
    // The length is passed explicitly, so zero characters inside the text survive. The reference
    // lives until the caller's frame closes.
    return mainEnv->NewString(reinterpret_cast<const jchar*>(text->data()), static_cast<jsize>(text->size()));
}

jstring javaText(const char16_t* text) {
    return text ? javaText(std::u16string(text)) : nullptr;
}

std::string utf8Of(jstring text) {
    if (!text) return {};
    const char* chars = mainEnv->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";  // the record is ASCII: modified UTF-8 is plain here
    if (chars) mainEnv->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Calls a static method of the test host; a Java exception fails the test.
jvalue callTestHost(const char* method, const char* signature, std::vector<jvalue> args) {
    // Zeroed, so a failed lookup returns a null object to the caller.
    jvalue result{};
    jclass host = mainEnv->FindClass(kTestHost);
    if (!host) {
        // A failed lookup leaves a Java exception pending, and it has to be cleared before further
        // JNI calls.
        mainEnv->ExceptionDescribe();
        mainEnv->ExceptionClear();
        ADD_FAILURE() << "no class " << kTestHost;
        return result;
    }
    jmethodID id = mainEnv->GetStaticMethodID(host, method, signature);
    if (!id) {
        mainEnv->ExceptionDescribe();
        mainEnv->ExceptionClear();
        ADD_FAILURE() << "no method TestHost." << method << signature;
        return result;
    }
    const std::string_view descriptor(signature);
    // The last character of the descriptor tells the return type: "(I)V" returns nothing, while
    // "(III)[B" ends in B but returns an array, which is an object. A method returning a primitive
    // would need its own case.
    switch (descriptor.back()) {
        case 'V':
            mainEnv->CallStaticVoidMethodA(host, id, args.data());
            break;
        default:
            result.l = mainEnv->CallStaticObjectMethodA(host, id, args.data());
            break;
    }
    if (mainEnv->ExceptionCheck()) {
        mainEnv->ExceptionDescribe();
        mainEnv->ExceptionClear();
        ADD_FAILURE() << "TestHost." << method << " threw";
    }
    return result;
}

// A jvalue is a union; the member set must match the parameter type in the descriptor.
jvalue object(jobject o) {
    jvalue v{};
    v.l = o;
    return v;
}

jvalue integer(jint i) {
    jvalue v{};
    v.i = i;
    return v;
}

// Read once, when the JVM starts, so a later change would not alter the class path.
HostKind selectedHost = HostKind::FULL;

// The JVM's start, or the reason it failed: empty once it runs.
std::string startJvm() {
    const char* classPath =
        selectedHost == HostKind::FULL ? OVIVOLLEY_JNI_FULL_CLASSPATH : OVIVOLLEY_JNI_MISSING_CLASSPATH;
    // The option below points into this string's buffer, so it must outlive JNI_CreateJavaVM.
    std::string classPathOption = std::string("-Djava.class.path=") + classPath;
    std::vector<JavaVMOption> options(4);
    options[0].optionString = classPathOption.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("-Djava.awt.headless=true");
    options[3].optionString = const_cast<char*>("vfprintf");
    // For the option named vfprintf the JVM takes the hook's address from extraInfo.
    options[3].extraInfo = reinterpret_cast<void*>(&keepJvmOutput);
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = static_cast<jint>(options.size());
    init.options = options.data();
    // An option the JVM does not know makes the start fail instead of being dropped silently.
    init.ignoreUnrecognized = JNI_FALSE;
    void* created = nullptr;
    if (JNI_CreateJavaVM(&javaVm, &created, &init) != JNI_OK) return "JNI_CreateJavaVM failed";
    // Must be set before the frame and callTestHost below, which both use it.
    mainEnv = static_cast<JNIEnv*>(created);
    // From the test host's own code, so that the library belongs to the class loader of the
    // host's classes: the JVM binds a class's natives only from its own loader's libraries.
    LocalFrame frame;
    callTestHost("loadLibrary", "(Ljava/lang/String;)V",
                 {object(mainEnv->NewStringUTF(OVIVOLLEY_NATIVE_LIBRARY))});
    // The library's JNI_OnLoad installs the JNI backend.
    if (!engine::HostBridge::shared().getBackend()) return "System.load(" OVIVOLLEY_NATIVE_LIBRARY ") failed";
    return {};
}

}  // namespace

HostKind hostKind() {
    return selectedHost;
}

bool ensureJvm() {
    // A process can start only one JVM; it lives until the process ends.
    static const std::string failure = startJvm();
    // The reason is kept, so after a failed start each later call reports it again without another
    // attempt.
    EXPECT_EQ(failure, "");
    return failure.empty() && mainEnv != nullptr;
}

JNIEnv* env() {
    return mainEnv;
}

std::string takeJvmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex);
    std::string output;
    output.swap(jvmOutput);
    return output;
}

std::string takeCalls() {
    LocalFrame frame;
    // The text is copied to a std::string before the frame's destructor frees the Java one.
    return utf8Of(static_cast<jstring>(callTestHost("takeCalls", "()Ljava/lang/String;", {}).l));
}

void answerDeviceId(const std::optional<std::u16string>& id) {
    LocalFrame frame;
    callTestHost("answerDeviceId", "(Ljava/lang/String;)V", {object(javaText(id))});
}

// A null method reaches Java as null; the fixture passes it before each test to reset the host.
void throwFrom(const char* method) {
    LocalFrame frame;
    callTestHost("throwFrom", "(Ljava/lang/String;)V",
                 {object(method ? mainEnv->NewStringUTF(method) : nullptr)});
}

void raise(int id) {
    LocalFrame frame;
    callTestHost("raise", "(I)V", {integer(id)});
}

void raise(int id, const std::optional<std::u16string>& data) {
    LocalFrame frame;
    callTestHost("raise", "(ILjava/lang/String;)V", {integer(id), object(javaText(data))});
}

void raiseFromWorker(int id, const std::u16string& data) {
    LocalFrame frame;
    callTestHost("raiseFromWorker", "(ILjava/lang/String;)V", {integer(id), object(javaText(data))});
}

void completeDownload(const std::optional<std::string>& bytes, const char16_t* url) {
    LocalFrame frame;
    // No bytes stay a null array, whereas an empty string becomes an array of length zero.
    jbyteArray array = nullptr;
    if (bytes) {
        array = mainEnv->NewByteArray(static_cast<jsize>(bytes->size()));
        mainEnv->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes->size()),
                                    reinterpret_cast<const jbyte*>(bytes->data()));
    }
    callTestHost("completeDownload", "([BLjava/lang/String;)V", {object(array), object(javaText(url))});
}

void updateDeviceInfo(const std::optional<std::u16string>& json) {
    LocalFrame frame;
    callTestHost("updateDeviceInfo", "(Ljava/lang/String;)V", {object(javaText(json))});
}

std::string png(int width, int height, uint32_t argb) {
    LocalFrame frame;
    // The cast keeps the bits of argb: opaque black, 0xFF000000, travels as the negative int
    // -16777216.
    auto array = static_cast<jbyteArray>(
        callTestHost("png", "(III)[B", {integer(width), integer(height), integer(static_cast<jint>(argb))})
            .l);
    if (!array) return {};
    std::string bytes(static_cast<size_t>(mainEnv->GetArrayLength(array)), '\0');
    mainEnv->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

}  // namespace jnitest

int main(int argc, char** argv) {
    // Removes GoogleTest's own flags from argv, so the loop sees only what is left.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--jni-host=missing-method") {
            // Set before any test runs, because the first one that fits the host starts the JVM.
            jnitest::selectedHost = jnitest::HostKind::MISSING_METHOD;
        } else if (arg != "--jni-host=full") {
            std::fprintf(stderr, "unknown option %s (--jni-host=full or --jni-host=missing-method)\n",
                         argv[i]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
