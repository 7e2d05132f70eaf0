// What the whole program costs, run as a player's machine runs it: the real `ovivolley` binary,
// headless, started afresh for every measurement.
//
//  BM_StartUpToFirstDrawnFrame    from starting the process to its exit right after the loading
//                                 scene's first frame is drawn and written as a picture; with the
//                                 embedded web service (as a player starts it) and without
//  BM_TenMinuteAutoplayGame       ten minutes of a Normal Classic game (36000 logic frames) played
//                                 by the --autoplay bot with the play-field checks on: how much
//                                 faster than real time the simulation runs, and the peak memory
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr long kTenMinutesOfFrames = 10 * 60 * 60;

struct RunResult {
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs the program with `args` in `directory`, its output thrown away; waits for it.
RunResult runProgram(const std::vector<std::string>& args, const fs::path& directory) {
    std::vector<std::string> argv = {OVIVOLLEY_BENCH_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKiB = usage.ru_maxrss;
    return result;
}

// A fresh scratch folder for one benchmark, removed afterwards.
struct Scratch {
    Scratch() : path(fs::temp_directory_path() / ("ovivolley-bench-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    fs::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return path / name;
    }
    fs::path path;
};

void BM_StartUpToFirstDrawnFrame(benchmark::State& state) {
    const bool withService = state.range(0) != 0;
    Scratch scratch;
    const fs::path script = scratch.write("first.txt", "frames 1\nscreenshot first.png\nquit\n");
    std::vector<std::string> args = {"--headless", "--start", "loading", "--script", script.string()};
    if (!withService) args.push_back("--no-service");
    long run = 0;
    for (auto _ : state) {
        // A new data folder each time: the first start of a new player, the slowest one.
        std::vector<std::string> withData = args;
        withData.insert(withData.end(), {"--data-dir", (scratch.path / ("data" + std::to_string(run++))).string()});
        const RunResult result = runProgram(withData, scratch.path);
        if (!result.ok) return state.SkipWithError("the program failed");
        state.SetIterationTime(result.seconds);
    }
    state.SetLabel(withService ? "with the embedded web service" : "--no-service");
}
BENCHMARK(BM_StartUpToFirstDrawnFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TenMinuteAutoplayGame(benchmark::State& state) {
    Scratch scratch;
    const std::vector<std::string> args = {"--headless", "--start", "classic:2", "--autoplay", "--seed", "1",
                                           "--no-service", "--skip-guide", "--frames",
                                           std::to_string(kTenMinutesOfFrames), "--data-dir",
                                           (scratch.path / "data").string()};
    RunResult result;
    for (auto _ : state) {
        result = runProgram(args, scratch.path);
        if (!result.ok) return state.SkipWithError("the program failed");
        state.SetIterationTime(result.seconds);
    }
    state.counters["frames_per_s"] = kTenMinutesOfFrames / result.seconds;
    state.counters["x_real_time"] = 600.0 / result.seconds;
    state.counters["peak_MiB"] = static_cast<double>(result.peakKiB) / 1024.0;
}
BENCHMARK(BM_TenMinuteAutoplayGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
