/*
 * Appends game events to a log file, one JSON line per event. log() first lets rotateIfFull() move
 * a full file aside, then has lineFor() build the text, and opens the file anew for each line, so
 * no descriptor is held between calls. Both texts pass through toValidUtf8() before they reach the
 * JSON writer.
 */
#include "desktop/host/Analytics.h"

#include <fcntl.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 when it is not one.
size_t validSequenceLength(const std::string& text, size_t at) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and pass
    // for ASCII below.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length;
    unsigned min, max;  // the range of the second byte, which rules out overlongs and surrogates
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. Continuation bytes,
    // 0x80 to 0xBF, match no branch and end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, max = 0xBF;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = lead == 0xE0 ? 0xA0 : 0x80, max = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        // The 0x8F limit after 0xF4 stops at U+10FFFF, the last code point.
        length = 4, min = lead == 0xF0 ? 0x90 : 0x80, max = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Has to come before the reads of the following bytes, which a sequence cut off at the end of
    // the text does not have.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < min || byte(at + 1) > max) return 0;
    for (size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// For example, 1500 splits into 1 second and 500 milliseconds and gives 1970-01-01T00:00:01.500Z.
// gmtime_r yields UTC, as the final Z states.
std::string isoTime(int64_t millis) {
    const time_t seconds = static_cast<time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char millisText[8];
    std::snprintf(millisText, sizeof millisText, ".%03dZ", static_cast<int>(((millis % 1000) + 1000) % 1000));
    return std::string(date) + millisText;
}

}  // namespace

std::string toValidUtf8(const std::string& text) {
    std::string valid;
    valid.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = validSequenceLength(text, at);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            // Skips just the one bad byte, so good text right after it survives: 0xC3 followed by
            // "b" becomes U+FFFD and then "b".
            ++at;
        } else {
            valid.append(text, at, length);
            at += length;
        }
    }
    return valid;
}

Analytics::Analytics(std::string path) : _path(std::move(path)) {}

std::string Analytics::lineFor(const std::string& event, const std::string& item, int64_t value,
                               int64_t millis) {
    // jsoncpp keeps members sorted by key, so the line begins with "event" whatever the order of
    // these assignments.
    Json::Value entry(Json::objectValue);
    entry["time"] = isoTime(millis);
    entry["event"] = toValidUtf8(event);
    entry["item"] = toValidUtf8(item);
    entry["value"] = Json::Int64(value);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, entry) + "\n";
}

bool Analytics::log(const std::string& event, const std::string& item, int64_t value) {
    // Must run before the open, or the line would go into the file being moved away. The size is
    // checked before the append, so a file can pass the limit by its last line.
    rotateIfFull();
    const std::string line = lineFor(event, item, value, engine::Clock::nowMillis());
    // Non-blocking: a FIFO in the log's place would otherwise hold the game until a reader comes.
    const int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        engine::log("desktop host: cannot open the analytics log '%s'", _path.c_str());
        return false;
    }
    // One write per line: with O_APPEND a line is never interleaved with another writer's.
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) engine::log("desktop host: cannot append to the analytics log '%s'", _path.c_str());
    return written;
}

void Analytics::rotateIfFull() {
    struct stat status {};
    // A failed stat, as when there is no log yet, means there is nothing to move. The limit is 4
    // << 20, or 4194304 bytes, and a file of exactly that size is moved.
    if (::stat(_path.c_str(), &status) != 0 || status.st_size < kMaxBytes) return;
    std::rename(_path.c_str(), (_path + ".1").c_str());
}

}  // namespace desktop
