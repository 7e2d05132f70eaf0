#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace driver {

// Everything the command line can ask for. Validated values only: a parsed Options is runnable.
struct Options {
    bool headless = false;
    std::string scriptFile;  // empty: no script
    std::optional<long> seed;
    std::string dataDir;                           // empty: the XDG default
    std::optional<int> screenWidth, screenHeight;  // the device frame in pixels
    std::string start;                             // empty: the usual first scene; else a SceneStarters value
    std::optional<long> frames;                    // stop after this many logic frames
    bool autoplay = false;
    std::optional<long> games;      // with autoplay: restart from each result, stop after this many games
    std::optional<long> botFrames;  // with autoplay: the bot lets go after this many frames of a game
    bool tree = false;
    std::string serviceUrl;  // empty: the embedded service (unless noService)
    bool noService = false;
    std::string resourcesDir;  // empty: OVIVOLLEY_RESOURCES, then the built-in path
    std::string renderer = "auto";  // auto, gpu or software
    std::string logLevel = "warn";  // error, warn, info or debug: what reaches standard error
    bool fullscreen = false;        // start in fullscreen (F11 and Alt+Enter toggle it)
    bool skipGuide = false;         // the first-game guides count as seen (scripted runs)
    std::string playerName;         // sign in on the service as this name (scripted runs)
    std::string replayFile;         // play this recorded game (watch it, or --verify it)
    bool verify = false;            // with --headless --replay: judge the replay, one JSON line
    std::string recordFile;         // write the replay of each game played here (the last one stays)
    std::optional<long> maxFrames;  // a replay longer than this is refused
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::set<std::string> given;  // the options named ("--screen"): config.json does not change them
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// Parses argv[1..]; never exits. `--help` and `--version` stop parsing at once, as usual.
ParseResult parseOptions(const std::vector<std::string>& args);
ParseResult parseOptions(int argc, char** argv);

// The text of --help.
std::string usageText();
std::string versionText();

// Strict number parsing shared with the script: the whole text, in range, or nothing.
std::optional<long> parseInteger(const std::string& text, long min, long max);
std::optional<double> parseDecimal(const std::string& text);

}  // namespace driver
