/*
 * Builds the launch plan from the command line, the settings file, the script and a replay, and
 * decides whether the program runs at all. The order matters: options are parsed before the
 * settings file is looked for, because --data-dir moves that file, and a replay's own values are
 * laid over both. The data directories are created last, so a bad option, script or resource root
 * ends the launch before that step. Helpers pass a status back up: -1 goes on, 0 or more ends the
 * program.
 */
#include "desktop/driver/LaunchPlan.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "desktop/driver/ProgramSettings.h"
#include "desktop/driver/ReplayCheck.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"

namespace driver {
namespace {

// The message may quote text from the command line or a file, so it goes through printable()
// before it reaches the terminal. Returning the status lets a caller report and leave in one
// statement.
int badInput(const std::string& message) {
    std::fprintf(stderr, "ovivolley: %s\n", engine::printable(message).c_str());
    return EXIT_BAD_INPUT;
}

// An empty result means the root is usable. The error_code overload keeps is_directory from
// throwing; a path it cannot examine counts as no directory.
std::string checkResourceRoot(const std::string& root) {
    std::error_code error;
    if (root.empty())
        return "no resource directory is known: give --resources DIR or set OVIVOLLEY_RESOURCES";
    if (!std::filesystem::is_directory(root, error)) {
        return "the resource directory '" + root +
               "' does not exist: give --resources DIR or set OVIVOLLEY_RESOURCES";
    }
    return {};
}

// What the command line named stays as given; the file fills in the rest.
void applyProgramSettings(const ProgramSettings& settings, const std::set<std::string>& given,
                          LaunchPlan& plan) {
    Options& options = plan.options;
    // Both sides move together under the one --screen key, so a frame never mixes a width from the
    // command line with a height from the file.
    if (settings.screenWidth && !given.count("--screen")) {
        options.screenWidth = settings.screenWidth;
        options.screenHeight = settings.screenHeight;
    }
    if (settings.fullscreen && !given.count("--fullscreen")) options.fullscreen = *settings.fullscreen;
    if (settings.logLevel && !given.count("--log-level")) options.logLevel = *settings.logLevel;
    plan.keyBindings = settings.keyBindings;
}

// A replay plays on the frame it was recorded on, with no service, in a data dir of its own.
int prepareReplay(LaunchPlan& plan) {
    Options& options = plan.options;
    // Without --max-frames the replay format's own limit applies.
    CheckedReplay checked = checkReplayFile(options.replayFile, plan.resourceRoot,
                                            options.maxFrames.value_or(replay::kMaxFrames));
    if (checked.refused) {
        // With --verify a refusal is a verdict too, so it goes to standard output, where the
        // caller reads the result.
        if (options.verify) {
            std::printf("%s\n", verdictLine(*checked.refused).c_str());
        } else {
            std::fprintf(stderr, "ovivolley: the replay is refused: %s%s%s\n",
                         checked.refused->verdict.c_str(), checked.refused->detail.empty() ? "" : ": ",
                         engine::printable(checked.refused->detail).c_str());
        }
        return EXIT_RUN_FAILED;
    }
    plan.replay = std::move(checked.replay);
    options.screenWidth = plan.replay->header.screenWidth;
    options.screenHeight = plan.replay->header.screenHeight;
    // Both fields are set, so a --service given with the replay is dropped and the two never
    // contradict each other.
    options.noService = true;
    options.serviceUrl.clear();
    if (options.dataDir.empty()) {
        std::error_code error;
        // mkdtemp writes the unique name over the X's in place, so afterwards the string holds the
        // real path.
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "ovivolley-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return badInput("cannot make a temporary data directory");
        options.dataDir = plan.temporaryDataDir = pattern;
    }
    return -1;
}

}  // namespace

int prepareLaunch(int argc, char** argv, const std::string& builtInResources, LaunchPlan& plan) {
    ParseResult parsed = parseOptions(argc, argv);
    if (!parsed.ok()) return badInput(parsed.error);
    plan.options = std::move(parsed.options);
    if (plan.options.help) {
        std::fputs(usageText().c_str(), stdout);
        return EXIT_DONE;
    }
    if (plan.options.version) {
        std::fputs(versionText().c_str(), stdout);
        return EXIT_DONE;
    }
    const EnvLookup env = processEnvironment();
    // No directories is not yet an error: a replay may still bring its own, so the test waits
    // until the end.
    std::optional<DataDirs> dirs = resolveDataDirs(plan.options.dataDir, env);
    std::vector<std::string> settingsWarnings;
    if (dirs) {
        ProgramSettingsResult settings = loadProgramSettings(dirs->configFile);
        applyProgramSettings(settings.settings, parsed.given, plan);
        settingsWarnings = std::move(settings.warnings);
    }
    // Only now: the file may set the level its own warnings are shown at.
    engine::setLogLevel(*engine::parseLogLevel(plan.options.logLevel));
    for (const std::string& warning : settingsWarnings) engine::log("%s", warning.c_str());
    if (!plan.options.scriptFile.empty()) {
        ScriptParseResult script = loadScript(plan.options.scriptFile);
        if (!script.ok()) return badInput(script.error);
        plan.script = std::move(script.commands);
    }
    plan.resourceRoot = resolveResourceRoot(plan.options.resourcesDir, env, builtInResources);
    if (std::string error = checkResourceRoot(plan.resourceRoot); !error.empty()) return badInput(error);
    if (!plan.options.replayFile.empty()) {
        if (const int status = prepareReplay(plan); status >= 0) return status;
        // The directories found above are the user's; dataDir has changed since, so they are
        // worked out again. The user's settings have been read by then and still apply.
        if (!plan.temporaryDataDir.empty()) dirs = resolveDataDirs(plan.options.dataDir, env);
        // The verdict is the output: the game's calls into the missing host are not news.
        if (plan.options.verify && !parsed.given.count("--log-level"))
            engine::setLogLevel(engine::LogLevel::ERROR);
    }

    if (!dirs) return badInput("no home directory is known: give --data-dir DIR");
    plan.dirs = *dirs;
    std::string error;
    if (!createDataDirs(plan.dirs, error)) return badInput(error);
    return -1;
}

}  // namespace driver
