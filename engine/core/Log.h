#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The engine's one diagnostic stream: every failure the engine absorbs is reported here as a
// single line. Standard error by default, showing the lines at or above the log level; tests
// and the driver may redirect it to a sink, which gets every line.
using LogSink = std::function<void(const std::string& line)>;

enum class LogLevel { ERROR, WARN, INFO, DEBUG };

// A warning: something failed and was absorbed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void setLogSink(LogSink sink);  // an empty sink restores standard error

// What reaches standard error; WARN until set.
void setLogLevel(LogLevel level);
LogLevel getLogLevel();
// "error", "warn", "info" or "debug"; nothing for anything else.
std::optional<LogLevel> parseLogLevel(std::string_view name);

}  // namespace engine
