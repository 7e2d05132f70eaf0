#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// A temporary directory removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

struct RunResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string errorOutput;
    std::string output;  // what it printed on standard output
};

// Runs the built program with `args`, headless drivers set and `env` added to its environment.
// The first-game guides count as seen (`--skip-guide`), so a play scene plays from its first
// frame as the tests pin it.
RunResult runOvivolley(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {});
// As runOvivolley, but a fresh data dir's first game of a mode shows its guide.
RunResult runOvivolleyWithGuide(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// A text's lines, without their ends, and lines joined back, each ended.
std::vector<std::string> linesOf(const std::string& text);
std::string joined(const std::vector<std::string>& lines);

// A dump or other JSON text; a parse failure fails the test.
Json::Value parseJson(const std::string& text);
Json::Value readJson(const std::string& path);

// A screenshot's pixels, RGBA from the top left.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    bool isBlack(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    }
    // The colour at a design point (origin bottom left), `unit` pixels a design unit.
    std::array<uint8_t, 3> rgbAtDesign(float x, float y, float unit = 2) const;
    // Pixels within 40 of `rgb` on each channel inside a design box [x, y, w, h] of a dump.
    int countNear(const Json::Value& box, std::array<uint8_t, 3> rgb, float unit = 2) const;
};
// A PNG file decoded; a file that is not a PNG fails the test.
Picture decodePng(const std::string& path);

}  // namespace e2e

namespace e2e {

// As runOvivolley, with every file the program writes capped at `maxFileBytes`, as on a full disk
// (writes past the cap raise SIGXFSZ, left at its default action, which kills a program that
// does not ignore it). Its error output comes through a pipe, which the cap does not limit.
RunResult runOvivolleyOnAFullDisk(const std::vector<std::string>& args, size_t maxFileBytes,
                                  const std::map<std::string, std::string>& env = {});

}  // namespace e2e
