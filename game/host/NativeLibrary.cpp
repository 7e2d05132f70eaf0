// The shared library's start, run by the JVM when the host loads it.
#if defined(OVIVOLLEY_WITH_JNI)

#include <jni.h>

#include "engine/bridge/HostBridge.h"
#include "engine/bridge/JniHostBackend.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/render/Image.h"
#include "game/host/GameThread.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::HostBridge::shared().setBackend(engine::makeJniHostBackend(vm));
    // Pictures the host downloads may arrive before the application has set up its media layer.
    if (!engine::Image::hasDecoder()) engine::installImageDecoder();
    GameThread::learnAtNextFrame();
    return JNI_VERSION_1_6;
}

#endif
