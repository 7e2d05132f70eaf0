#pragma once

#include <cstddef>
#include <cstdint>

// What the host calls into the game. The exported JNI functions (built when a JDK is found) and
// the desktop host both end here, on the main thread.
namespace NativeCall {

void SendBroadCastGameEvent(int id);
void SendBroadCastGameEvent(int id, const char* data);
// A downloaded picture's bytes (any format the image decoder reads) and its URL.
void CompleteDownloadImage(const uint8_t* picture, size_t length, const char* url);
void UpdateDeviceInfo(const char* json);

}  // namespace NativeCall
