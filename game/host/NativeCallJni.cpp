// The four native methods of the host's games.core.NativeCall class, exported for the JVM.
// Each copies what Java gave it and lets go of the Java objects at once, then hands the call to
// the game thread: at once when the host calls from that thread, at the next frame otherwise.
#if defined(OVIVOLLEY_WITH_JNI)

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/JavaText.h"
#include "game/host/GameThread.h"
#include "game/host/NativeCall.h"

namespace {

// The text of a Java string argument, its local reference deleted; nullopt for null.
std::optional<std::string> takeText(JNIEnv* env, jstring text) {
    std::optional<std::string> utf8 = engine::javaStringToUtf8(env, text);
    if (text) env->DeleteLocalRef(text);
    return utf8;
}

std::vector<uint8_t> takeBytes(JNIEnv* env, jbyteArray bytes) {
    std::vector<uint8_t> copy;
    if (!bytes) return copy;
    copy.resize(static_cast<size_t>(env->GetArrayLength(bytes)));
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(copy.size()), reinterpret_cast<jbyte*>(copy.data()));
    env->DeleteLocalRef(bytes);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_games_core_NativeCall_SendBroadCastGameEvent__I(JNIEnv*, jclass, jint id) {
    GameThread::run([id] { NativeCall::SendBroadCastGameEvent(id); });
}

JNIEXPORT void JNICALL Java_games_core_NativeCall_SendBroadCastGameEvent__ILjava_lang_String_2(JNIEnv* env,
                                                                                               jclass,
                                                                                               jint id,
                                                                                               jstring data) {
    std::optional<std::string> text = takeText(env, data);
    if (!text) {
        GameThread::run([id] { NativeCall::SendBroadCastGameEvent(id); });
        return;
    }
    GameThread::run([id, text = std::move(*text)] { NativeCall::SendBroadCastGameEvent(id, text.c_str()); });
}

JNIEXPORT void JNICALL Java_games_core_NativeCall_CompleteDownloadImage(JNIEnv* env, jclass,
                                                                        jbyteArray picture, jstring url) {
    std::vector<uint8_t> bytes = takeBytes(env, picture);
    std::string address = takeText(env, url).value_or(std::string());
    GameThread::run([bytes = std::move(bytes), address = std::move(address)] {
        NativeCall::CompleteDownloadImage(bytes.data(), bytes.size(), address.c_str());
    });
}

JNIEXPORT void JNICALL Java_games_core_NativeCall_UpdateDeviceInfo(JNIEnv* env, jclass, jstring json) {
    std::optional<std::string> text = takeText(env, json);
    if (!text) return;  // no description: the previous one stays
    GameThread::run([text = std::move(*text)] { NativeCall::UpdateDeviceInfo(text.c_str()); });
}

}  // extern "C"

#endif
