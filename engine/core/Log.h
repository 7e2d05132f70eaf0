#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's one diagnostic stream: every failure the engine absorbs is reported here
// as a single line. Standard error by default; tests and the driver may redirect it.
using LogSink = std::function<void(const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(LogSink sink);  // an empty sink restores standard error

}  // namespace engine
