/*
 * Turns printf-style messages into single lines and routes them either to a replaceable sink or,
 * escaped, to standard error. Both variadic entry points pass through write, which filters,
 * formats and delivers. The threshold counts only while no sink is set. Sink and threshold are
 * function-local statics, so they are constructed on first use, even when that comes from another
 * static initialiser.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/core/PrintableText.h"

namespace engine {
namespace {

LogSink& sink() {
    static LogSink current;
    return current;
}

std::atomic<LogLevel>& threshold() {
    static std::atomic<LogLevel> level{LogLevel::WARN};
    return level;
}

std::string formatList(const char* format, va_list args) {
    va_list copy;
    // The measuring pass consumes the list it is given, so it works on a copy and leaves args for
    // the real pass.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) return format;
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return {buffer.data(), static_cast<size_t>(needed)};
}

void write(LogLevel level, const char* format, va_list args) {
    // Higher values are less severe: at WARN (1), INFO (2) is dropped before any formatting is
    // paid for.
    if (!sink() && level > threshold().load()) return;
    const std::string line = formatList(format, args);
    if (sink()) {
        sink()(line);
    } else {
        // A line may quote a path or a value from outside: it reaches the terminal escaped.
        std::fprintf(stderr, "%s\n", printable(line).c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::WARN, format, args);
    va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(level, format, args);
    va_end(args);
}

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

void setLogLevel(LogLevel level) { threshold() = level; }

LogLevel getLogLevel() { return threshold().load(); }

std::optional<LogLevel> parseLogLevel(std::string_view name) {
    if (name == "error") return LogLevel::ERROR;
    if (name == "warn") return LogLevel::WARN;
    if (name == "info") return LogLevel::INFO;
    if (name == "debug") return LogLevel::DEBUG;
    return std::nullopt;
}

}  // namespace engine
