/*
 * Writes events as single-line JSON records through a replaceable sink. AccessLog::write drops
 * events above the configured level, builds the whole line and then calls the sink under a mutex.
 * The sinks made by fileSink do no locking of their own beyond what stdio does for each call, and
 * rely on that mutex to keep each write and its flush together. One table translates level names
 * in both directions.
 */
#include "service/AccessLog.h"

#include <fcntl.h>
#include <json/writer.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

namespace service {
namespace {

struct LevelName {
    LogLevel level;
    const char* name;
};
// A level left out of this table could not be parsed and would be logged as "info".
constexpr LevelName kLevels[] = {{LogLevel::ERROR, "error"},
                                 {LogLevel::WARN, "warn"},
                                 {LogLevel::INFO, "info"},
                                 {LogLevel::DEBUG, "debug"}};

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts cannot disagree around a
    // second's turn.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    // The _r form fills the caller's own struct. This matters because write calls utcNow before
    // taking the lock, so several threads may be here at once.
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<LogLevel> parseLogLevel(const std::string& name) {
    for (const LevelName& entry : kLevels) {
        if (name == entry.name) return entry.level;
    }
    return std::nullopt;
}

const char* logLevelName(LogLevel level) {
    for (const LevelName& entry : kLevels) {
        if (level == entry.level) return entry.name;
    }
    return "info";
}

AccessLog::AccessLog(LogLevel level, Sink sink) : _level(level), _sink(std::move(sink)) {}

AccessLog::Sink AccessLog::fileSink(const std::string& path, std::string& error) {
    if (path.empty() || path == "-") {
        return [](const std::string& line) {
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
        };
    }
    // Non-blocking: a FIFO in the log's place would otherwise hold the start until a reader comes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
    std::FILE* file = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (!file) {
        // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes
        // it.
        if (fd >= 0) ::close(fd);
        error = "cannot open the log file '" + path + "'";
        return nullptr;
    }
    // std::function needs a copyable callable, so copies of the sink share one FILE, closed when
    // the last of them is destroyed.
    std::shared_ptr<std::FILE> shared(file, FileCloser());
    return [shared](const std::string& line) {
        std::fputs(line.c_str(), shared.get());
        std::fflush(shared.get());
    };
}

void AccessLog::write(LogLevel level, const std::string& event, const Json::Value& fields) {
    // A null sink, which fileSink returns on failure, turns logging off instead of throwing on the
    // call.
    if (!enabled(level) || !_sink) return;
    Json::Value line(Json::objectValue);
    line["time"] = utcNow();
    line["level"] = logLevelName(level);
    line["event"] = event;
    // The default argument is a null value, not an object; such an event carries just the three
    // members above.
    if (fields.isObject()) {
        for (const std::string& name : fields.getMemberNames()) line[name] = fields[name];
    }
    Json::StreamWriterBuilder builder;
    // Empty indentation keeps the record on one line, which the one-object-a-line format depends
    // on.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    builder["precision"] = 6;  // timings as 0.48, not 0.47999999999999998
    const std::string text = Json::writeString(builder, line) + "\n";
    // The text is finished before locking, so threads wait only for the sink itself.
    std::lock_guard<std::mutex> lock(_mutex);
    _sink(text);
}

}  // namespace service
