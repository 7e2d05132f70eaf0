// The four native methods of the host's games.core.NativeCall class, exported for the JVM.
#if defined(OVIVOLLEY_WITH_JNI)

#include <jni.h>

#include <vector>

#include "game/host/NativeCall.h"

namespace {

// The UTF-8 characters of a Java string for the length of a call.
class JavaChars {
public:
    JavaChars(JNIEnv* env, jstring text) : _env(env), _text(text), _chars(text ? env->GetStringUTFChars(text, nullptr) : nullptr) {}
    ~JavaChars() {
        if (_chars) _env->ReleaseStringUTFChars(_text, _chars);
        if (_text) _env->DeleteLocalRef(_text);
    }
    JavaChars(const JavaChars&) = delete;
    JavaChars& operator=(const JavaChars&) = delete;
    const char* get() const { return _chars; }

private:
    JNIEnv* _env;
    jstring _text;
    const char* _chars;
};

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_games_core_NativeCall_SendBroadCastGameEvent__I(JNIEnv*, jclass, jint id) {
    NativeCall::SendBroadCastGameEvent(id);
}

JNIEXPORT void JNICALL Java_games_core_NativeCall_SendBroadCastGameEvent__ILjava_lang_String_2(JNIEnv* env, jclass,
                                                                                               jint id, jstring data) {
    if (!data) {
        NativeCall::SendBroadCastGameEvent(id);
        return;
    }
    JavaChars chars(env, data);
    NativeCall::SendBroadCastGameEvent(id, chars.get());
}

JNIEXPORT void JNICALL Java_games_core_NativeCall_CompleteDownloadImage(JNIEnv* env, jclass, jbyteArray picture,
                                                                       jstring url) {
    std::vector<uint8_t> bytes;
    if (picture) {
        const jsize length = env->GetArrayLength(picture);
        bytes.resize(static_cast<size_t>(length));
        env->GetByteArrayRegion(picture, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
    }
    JavaChars chars(env, url);
    NativeCall::CompleteDownloadImage(bytes.data(), bytes.size(), chars.get());
}

JNIEXPORT void JNICALL Java_games_core_NativeCall_UpdateDeviceInfo(JNIEnv* env, jclass, jstring json) {
    JavaChars chars(env, json);
    NativeCall::UpdateDeviceInfo(chars.get());
}

}  // extern "C"

#endif
