#pragma once

#include <cstdint>
#include <string>

namespace desktop {

// The analytics log: one JSON object per line, appended, e.g.
// {"event":"btnClick","item":"btnPlay","time":"2026-01-01T00:00:00.000Z","value":1}.
// Texts are the game's: they are escaped, and invalid UTF-8 becomes U+FFFD, so every line stays
// valid JSON. Past kMaxBytes the log moves to "<name>.1" (replacing the older one) and starts anew.
class Analytics {
public:
    explicit Analytics(std::string path);

    bool log(const std::string& event, const std::string& item, int64_t value);
    const std::string& path() const { return _path; }

    static std::string lineFor(const std::string& event, const std::string& item, int64_t value,
                               int64_t millis);
    static constexpr int64_t kMaxBytes = 4 << 20;

private:
    void rotateIfFull();

    std::string _path;
};

// `text` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string toValidUtf8(const std::string& text);

}  // namespace desktop
