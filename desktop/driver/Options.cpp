/*
 * Parses the command line into Options through a table with one rule per option, each rule naming
 * the option, saying whether it takes a value and storing it. parseOptions walks the arguments,
 * lets the matching setter check its own value, and records the name in `given`, which the launch
 * code uses to rank the command line above the settings file. Rules between options are tested
 * once at the end, so the order of arguments does not matter to them. Errors travel as strings,
 * where empty means success. The strict number parsers and the help text live here as well.
 */
#include "desktop/driver/Options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "desktop/driver/SceneStarters.h"
#include "desktop/driver/ServiceUrl.h"
#include "desktop/host/PlayerName.h"
#include "engine/core/Log.h"

#ifndef OVIVOLLEY_VERSION
// Used when the build does not define a version of its own.
#define OVIVOLLEY_VERSION "0.0.0"
#endif

namespace driver {
namespace {

// A headless frame is a real surface: beyond this a typo would eat gigabytes.
constexpr long kMaxScreenSide = 4096;
// Upper limit for --frames, --games, --bot-frames and --max-frames. It fits a 32-bit long, and at
// 60 frames a second it is about 193 days of play.
constexpr long kMaxFrames = 1000000000;

using Setter = std::function<std::string(Options&, const std::string& value)>;

// One row of the option table. The setter stores the value in Options and returns an error
// message, or an empty string when the value is good.
struct OptionRule {
    // Compared whole, dashes included, and also the key under which the option appears in
    // ParseResult::given.
    const char* name;
    // When true, the parser takes the value after '=' or the next argument; when false, the setter
    // is handed an empty string.
    bool takesValue;
    Setter set;
};

// Splits at the first 'x': "768x1024" gives "768" and "1024". "768x" fails because an empty side
// is no number, and "1x2x3" fails because "2x3" is not one either. Options changes only when both
// sides are good.
std::string setScreen(Options& options, const std::string& value) {
    const size_t x = value.find('x');
    if (x == std::string::npos)
        return "--screen wants WIDTHxHEIGHT in pixels, e.g. 768x1024, not '" + value + "'";
    const auto width = parseInteger(value.substr(0, x), 1, kMaxScreenSide);
    const auto height = parseInteger(value.substr(x + 1), 1, kMaxScreenSide);
    if (!width || !height) {
        return "--screen wants WIDTHxHEIGHT with each side 1 to " + std::to_string(kMaxScreenSide) +
               ", not '" + value + "'";
    }
    // Both sides are at most kMaxScreenSide here, so the narrowing to int loses nothing.
    options.screenWidth = static_cast<int>(*width);
    options.screenHeight = static_cast<int>(*height);
    return {};
}

// checkServiceUrl returns the reason for a refusal, which is added to the message; the URL is
// stored as typed.
std::string setService(Options& options, const std::string& value) {
    if (const std::string why = checkServiceUrl(value); !why.empty()) {
        return "--service wants an http:// or https:// URL such as https://example.org:8443/api, not '" +
               value + "': " + why;
    }
    options.serviceUrl = value;
    return {};
}

// Catches "--script=" and an empty argument. For several string options an empty field means "not
// given", so an empty value would otherwise be taken silently for the default. Setters may store
// before calling this, since an error discards the whole Options.
std::string requireNonEmpty(const char* name, const std::string& value) {
    return value.empty() ? std::string(name) + " wants a non-empty value" : std::string();
}

// Built on the first call and kept for the life of the program. findOption hands out pointers into
// it, so it must stay a static that is not changed afterwards. A new option needs a row here and,
// by hand, a line in usageText().
const std::vector<OptionRule>& optionTable() {
    static const std::vector<OptionRule> table = {
        {"--headless", false,
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--script", true,
         [](Options& o, const std::string& v) {
             o.scriptFile = v;
             return requireNonEmpty("--script", v);
         }},
        {"--seed", true,
         [](Options& o, const std::string& v) {
             // The whole range of long is allowed. The test below asks whether a number was
             // parsed, not whether it is nonzero, so a seed of 0 is valid.
             o.seed = parseInteger(v, LONG_MIN, LONG_MAX);
             return o.seed ? std::string() : "--seed wants a whole number, not '" + v + "'";
         }},
        {"--data-dir", true,
         [](Options& o, const std::string& v) {
             o.dataDir = v;
             return requireNonEmpty("--data-dir", v);
         }},
        {"--screen", true, setScreen},
        {"--start", true,
         [](Options& o, const std::string& v) {
             o.start = v;
             return SceneStarters::shared().check(v);
         }},
        {"--frames", true,
         [](Options& o, const std::string& v) {
             // A refused value leaves the optional empty, which is what the next line tests. The
             // minimum of 1 rules out a run of no frames.
             o.frames = parseInteger(v, 1, kMaxFrames);
             return o.frames ? std::string() : "--frames wants a whole number from 1, not '" + v + "'";
         }},
        {"--autoplay", false,
         [](Options& o, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"--games", true,
         [](Options& o, const std::string& v) {
             o.games = parseInteger(v, 1, kMaxFrames);
             return o.games ? std::string() : "--games wants a whole number from 1, not '" + v + "'";
         }},
        {"--bot-frames", true,
         [](Options& o, const std::string& v) {
             o.botFrames = parseInteger(v, 1, kMaxFrames);
             return o.botFrames ? std::string() : "--bot-frames wants a whole number from 1, not '" + v + "'";
         }},
        {"--replay", true,
         [](Options& o, const std::string& v) {
             o.replayFile = v;
             return requireNonEmpty("--replay", v);
         }},
        {"--verify", false,
         [](Options& o, const std::string&) {
             o.verify = true;
             return std::string();
         }},
        {"--record", true,
         [](Options& o, const std::string& v) {
             o.recordFile = v;
             return requireNonEmpty("--record", v);
         }},
        {"--max-frames", true,
         [](Options& o, const std::string& v) {
             o.maxFrames = parseInteger(v, 1, kMaxFrames);
             return o.maxFrames ? std::string() : "--max-frames wants a whole number from 1, not '" + v + "'";
         }},
        {"--tree", false,
         [](Options& o, const std::string&) {
             o.tree = true;
             return std::string();
         }},
        {"--service", true, setService},
        {"--no-service", false,
         [](Options& o, const std::string&) {
             o.noService = true;
             return std::string();
         }},
        {"--resources", true,
         [](Options& o, const std::string& v) {
             o.resourcesDir = v;
             return requireNonEmpty("--resources", v);
         }},
        {"--renderer", true,
         [](Options& o, const std::string& v) {
             o.renderer = v;
             return v == "auto" || v == "gpu" || v == "software"
                        ? std::string()
                        : "--renderer wants auto, gpu or software, not '" + v + "'";
         }},
        {"--log-level", true,
         [](Options& o, const std::string& v) {
             o.logLevel = v;
             // Launching dereferences the parsed level without a test of its own, so a name that
             // parseLogLevel does not know has to be stopped here.
             return engine::parseLogLevel(v) ? std::string()
                                             : "--log-level wants error, warn, info or debug, not '" + v + "'";
         }},
        {"--fullscreen", false,
         [](Options& o, const std::string&) {
             o.fullscreen = true;
             return std::string();
         }},
        {"--skip-guide", false,
         [](Options& o, const std::string&) {
             o.skipGuide = true;
             return std::string();
         }},
        {"--player-name", true,
         [](Options& o, const std::string& v) {
             o.playerName = desktop::player_name::trimmed(v);
             const std::string problem = desktop::player_name::problemWith(v);
             return problem.empty() ? std::string() : "--player-name '" + v + "': " + problem;
         }},
    };
    return table;
}

// Names must match exactly, with no abbreviations. --help, -h and --version are not in the table;
// parseOptions deals with them before it looks here.
const OptionRule* findOption(const std::string& name) {
    for (const OptionRule& rule : optionTable()) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

// Runs once all arguments are read, so "--games 3 --autoplay" is as good as the other order. The
// first broken rule is the one reported.
std::string checkCombination(const Options& options) {
    if (options.noService && !options.serviceUrl.empty())
        return "--service and --no-service exclude each other";
    // These are optionals, so the test is whether the option was given.
    if ((options.games || options.botFrames) && !options.autoplay)
        return "--games and --bot-frames are for the bot: add --autoplay";
    if (options.verify && (options.replayFile.empty() || !options.headless))
        return "--verify judges a replay headless: add --headless --replay FILE";
    if (!options.replayFile.empty()) {
        // A replay's inputs are the only ones its game gets.
        if (options.autoplay || !options.scriptFile.empty() || !options.start.empty() || options.seed ||
            !options.recordFile.empty())
            return "--replay plays a recorded game: no --autoplay, --script, --start, --seed or --record";
        if (options.headless && !options.verify) return "--headless --replay needs --verify";
        // Leaves before the rules for ordinary runs: --max-frames is allowed with a replay, and a
        // headless one has --verify by now, so it needs no --frames or --script to end it.
        return {};
    }
    if (options.maxFrames) return "--max-frames is for --replay";
    // Without one of them a headless run would never end.
    if (options.headless && options.scriptFile.empty() && !options.frames && !options.games) {
        // --bot-frames does not count here: it makes the bot let go but does not stop the run.
        return "--headless needs --script FILE, --frames N or --games N to know when to stop";
    }
    return {};
}

// Starts from a fresh ParseResult, so options stored before the error do not reach the caller.
ParseResult failure(std::string error) {
    ParseResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

std::optional<long> parseInteger(const std::string& text, long min, long max) {
    // strtol would skip leading white space, so " 5" has to be refused before the call.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would spoil
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // On overflow strtol returns LONG_MAX or LONG_MIN, which can also be real values, so errno
    // tells them apart. `end` must be at the terminator: "12ab" stops at 'a', and "ab" stops at
    // its first character, so both are refused.
    if (errno == ERANGE || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

// Works like parseInteger but without a range. strtod reads the decimal mark of the current C
// locale and also accepts exponents, so "1e3" is 1000.
std::optional<double> parseDecimal(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" as numbers; isfinite turns them away.
    if (errno == ERANGE || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once, so later arguments are not looked at and checkCombination is skipped:
        // "--verify --help" shows the help. An error in an earlier argument still comes first.
        if (arg == "--help" || arg == "-h") {
            result.options.help = true;
            return result;
        }
        if (arg == "--version") {
            result.options.version = true;
            return result;
        }
        // "--seed=5" as well as "--seed 5".
        std::string name = arg, value;
        const size_t equals = arg.find('=');
        // rfind with position 0 tests only the start of the argument, so it is a prefix check. An
        // argument without the two dashes is not split.
        const bool inlineValue = arg.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) {
            // Cuts at the first '=', so a value may contain more of them: "--script=a=b" names the
            // file "a=b".
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const OptionRule* rule = findOption(name);
        if (!rule) return failure("unknown option '" + arg + "' (see --help)");
        if (rule->takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return failure(name + " needs a value (see --help)");
            // The next argument is taken whatever it looks like, so "--seed -5" works, and
            // "--script --headless" names a file called "--headless". Advancing i keeps it from
            // being read as an option.
            value = args[++i];
        } else if (!rule->takesValue && inlineValue) {
            // A flag is switched on by being there, so "--headless=1" is refused, and so is
            // "--headless=".
            return failure(name + " takes no value");
        }
        // When an option is repeated, its setter runs again and the last value stays.
        if (std::string error = rule->set(result.options, value); !error.empty()) return failure(error);
        // Stores the name without its value, so "--screen=768x1024" and "--screen 768x1024" both
        // leave "--screen", the key that the settings step looks up.
        result.given.insert(name);
    }
    if (std::string error = checkCombination(result.options); !error.empty()) return failure(error);
    return result;
}

ParseResult parseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args);
}

std::string versionText() {
    return std::string("ovivolley ") + OVIVOLLEY_VERSION + "\n";
}

std::string usageText() {
    // Adjacent literals join into one, and the scene list is spliced in at run time from the same
    // SceneStarters that checks --start. The rest is fixed text: option names, ranges and
    // defaults, such as the 1000000 of --max-frames, must be changed here by hand when the code
    // changes.
    return "Usage: ovivolley [options]\n"
           "Plays Ovivolley in a portrait window, or replays a scripted session without one.\n"
           "\n"
           "Options:\n"
           "  --headless            no window: offscreen rendering (pixels only for screenshots),\n"
           "                        logic frames as fast as possible, simulated clock; needs\n"
           "                        --script or --frames\n"
           "  --script FILE         run the script's lines, then quit (headless) or keep playing\n"
           "  --seed N              reseed the random numbers with N (at start and after each play\n"
           "                        scene seeds them), so runs repeat exactly\n"
           "  --data-dir DIR        every file the game writes or reads lives under DIR\n"
           "                        (default $XDG_DATA_HOME/ovivolley or ~/.local/share/ovivolley;\n"
           "                        settings in $XDG_CONFIG_HOME/ovivolley/config.json, or\n"
           "                        DIR/config.json with this option: screen, fullscreen,\n"
           "                        logLevel and keys, under what the command line gives)\n"
           "  --screen WxH          the device frame in pixels given to start-up (default: the\n"
           "                        window's); a window shows it scaled down when it is large\n"
           "  --start WHAT          first scene instead of the usual one: " +
           SceneStarters::shared().describeKnown() +
           "\n"
           "  --frames N            stop after N logic frames (60 per second)\n"
           "  --autoplay            a simple bot aims and fires whenever it may, and checks the play\n"
           "                        field after every frame (exit 1 at the first fault)\n"
           "  --games N             with --autoplay: the bot also taps RESTART GAME on each result\n"
           "                        screen and prints a line per ended game (with the memory in\n"
           "                        use); the run stops after N games; with --seed S, game K is\n"
           "                        played with seed S + K - 1\n"
           "  --bot-frames N        with --autoplay: the bot lets go after N frames of each game\n"
           "                        (so that a Classic game sinks to its end)\n"
           "  --tree                dumps include the node tree of the running scene\n"
           "  --service URL         use the web service at URL (http:// or https://, a host, [ ]\n"
           "                        around IPv6, an optional port 1-65535 and path) instead of\n"
           "                        the embedded one (which runs on 127.0.0.1, its files in\n"
           "                        DATA_DIR/service/)\n"
           "  --no-service          use no web service: requests fail as without a network\n"
           "  --resources DIR       the game's pictures, sounds and fonts (default\n"
           "                        $OVIVOLLEY_RESOURCES, else ../share/ovivolley beside an\n"
           "                        installed program, else the build's resources)\n"
           "  --renderer WHICH      what draws: gpu (OpenGL), software (SDL's software renderer,\n"
           "                        no GL loaded) or auto (default: the GPU when it is a hardware\n"
           "                        one, else software)\n"
           "  --log-level LEVEL     the diagnostics shown on standard error: error, warn (default:\n"
           "                        what failed and was absorbed), info (and what the program\n"
           "                        does, such as the web service it uses) or debug (and the\n"
           "                        game's trace)\n"
           "  --fullscreen          start in fullscreen (F11 or Alt+Enter switches back); with no\n"
           "                        window manager running it stays a window\n"
           "  --skip-guide          count the first-game guides as seen, so play starts at once\n"
           "  --player-name NAME    sign in on the web service as NAME, without asking\n"
           "  --replay FILE         play a recorded game (a replay file) in the window, to watch it\n"
           "  --verify              with --headless --replay: replay it as fast as possible and print\n"
           "                        one JSON line with the verdict (exit 0 only when it reproduces\n"
           "                        its claimed result)\n"
           "  --max-frames N        refuse a replay longer than N logic frames (default 1000000)\n"
           "  --record FILE         write the replay of each game played to FILE (the last one stays)\n"
           "  --help, --version     this text; the version\n"
           "Values may also be given as --option=VALUE.\n"
           "\n"
           "Script (one command a line; blank lines and lines starting with # are skipped):\n"
           "  wait SECONDS               run SECONDS × 60 logic frames (rounded)\n"
           "  frames N                   run N logic frames\n"
           "  tap X Y                    touch down and up at (X, Y); two frames\n"
           "  down X Y | move X Y | up X Y\n"
           "                             one touch phase at (X, Y); one frame each\n"
           "  drag X1 Y1 X2 Y2 SECONDS   down, a straight move over SECONDS, up\n"
           "  event ID [PAYLOAD...]      a host event, as the host raises it; the payload is the\n"
           "                             rest of the line, as written\n"
           "  key NAME                   a key pressed and let go, NAME as SDL names keys\n"
           "                             (Escape, Space, Return, Left, Right, F11; Alt+Return);\n"
           "                             two frames\n"
           "  keydown NAME | keyup NAME  one key phase; one frame each (a held arrow key turns\n"
           "                             the aim over the frames that follow)\n"
           "  background | foreground    the window minimised | restored; in between, wait and\n"
           "                             frames run no frame (a program away runs none)\n"
           "  screenshot FILE.png        a picture of the running scene now (drawn again, whole)\n"
           "  shown FILE.png             the frame on screen as it was last drawn, not drawn again\n"
           "                             (headless: the last screenshot)\n"
           "  dump FILE.json             the state as JSON (frame, time, scenes, popups, globals,\n"
           "                             play, sounds and host calls since the last dump, tree)\n"
           "  autoplay on|off            hand the play to the bot, or take it back once it lets go\n"
           "  quit                       stop here and end the program\n"
           "Coordinates are design units of the running scene's view (origin bottom left).\n"
           "Relative file names are relative to the working directory.\n"
           "\n"
           "Exit status: 0 done; 1 the run failed (no display, a screenshot or dump not written);\n"
           "2 bad options or a bad script line (nothing runs).\n"
           "Environment: OVIVOLLEY_RESOURCES, XDG_DATA_HOME, XDG_CONFIG_HOME, SDL_VIDEODRIVER.\n";
}

}  // namespace driver
