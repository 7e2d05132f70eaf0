#pragma once

#include <json/value.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace service {

enum class LogLevel { ERROR = 0, WARN = 1, INFO = 2, DEBUG = 3 };

std::optional<LogLevel> parseLogLevel(const std::string& name);
const char* logLevelName(LogLevel level);

// The service's structured log: one JSON object a line, written whole by one thread at a time.
// Callers put in only what is safe to keep: paths, statuses, timings, reasons naming keys.
// Query values (tokens, checksums) and the salt never go in.
class AccessLog {
public:
    using Sink = std::function<void(const std::string& line)>;
    AccessLog(LogLevel level, Sink sink);

    // A sink that appends to a file (created 0600), or stderr for "" / "-"; null if it cannot open.
    static Sink fileSink(const std::string& path, std::string& error);

    bool enabled(LogLevel level) const { return level <= _level; }
    // Writes `fields` with "time", "level" and "event" added.
    void write(LogLevel level, const std::string& event, const Json::Value& fields = Json::Value());

private:
    LogLevel _level;
    Sink _sink;
    std::mutex _mutex;
};

}  // namespace service
