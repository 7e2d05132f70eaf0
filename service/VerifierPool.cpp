/*
 * Takes queued replays from the store, runs each in a child process and records whether its result
 * matches the claim. Each worker loops over takeJob, a header check, the child run, the judgement
 * and finishJob, and sleeps when there is no job. An empty verdict from runJob means that nothing
 * was decided, so the job is not finished and its lease must run out first. The atomic stop flag
 * is shared by the workers and the running children, while the mutex and condition variable serve
 * only to cut sleeps short.
 */
#include "service/VerifierPool.h"

#include <json/json.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "service/JsonObject.h"
#include "service/ShownText.h"

namespace service {
namespace {

// The verdicts the game names; any other text from a verifier is not repeated as it is.
const char* const kKnownVerdicts[] = {"different result", "malformed",       "unknown rules version",
                                      "unknown pack",     "too many frames", "unfinished"};

// Trailing line ends go first, so that "log\n{...}\n" yields the object and not an empty last
// line. Earlier lines are ignored.
std::optional<Json::Value> lastJsonLine(const std::string& output) {
    std::string line = output;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.find('\n') != std::string::npos) line = line.substr(line.rfind('\n') + 1);
    return parseJsonObject(line, 8);
}

// A missing field is null, which asInt64 would read as 0. The type tests keep it from matching a
// claim of 0, and keep an out-of-range number from throwing.
bool matches(const Json::Value& value, int64_t expected) {
    return value.isIntegral() && value.isInt64() && value.asInt64() == expected;
}

// A fresh folder of its own for one job, removed with everything in it.
class JobFolder {
public:
    explicit JobFolder(const std::string& root) {
        const std::filesystem::path base =
            root.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(root);
        std::string pattern = (base / "ovivolley-verify-XXXXXX").string();
        // mkdtemp fills in the X's within `pattern` itself. On failure the path stays empty, which
        // runJob checks and the destructor skips.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~JobFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace

// The order matters: a killed child may have left partial output, so how it ended is judged before
// what it printed.
std::string judgeVerifierRun(const VerifierRun& run, const ReplayHeader& claim) {
    if (run.timedOut) return "verifier timed out";
    if (run.outputOverCap) return "verifier output over its cap";
    // The kernel sends SIGXCPU at the soft CPU limit and SIGKILL at the hard one, and both limits
    // are set to the same value.
    if (run.signal == SIGXCPU || (run.signal == SIGKILL && !run.timedOut))
        return "verifier over its CPU time";
    if (run.signal != 0) return "verifier crashed (signal " + std::to_string(run.signal) + ")";
    const auto answer = lastJsonLine(run.output);
    if (!answer)
        return run.exitStatus == 0 ? "verifier answered nothing"
                                   : "verifier failed (status " + std::to_string(run.exitStatus) + ")";
    const Json::Value& verdict = (*answer)["verdict"];
    if (!verdict.isString()) return "verifier answered nothing";
    const std::string text = verdict.asString();
    if (text != "accepted") {
        for (const char* known : kKnownVerdicts)
            if (text == known) return text;
        return "verifier: " + shownText(text, 40);
    }
    // The word "accepted" alone is not enough: the child must also have exited with 0.
    if (run.exitStatus != 0) return "verifier failed (status " + std::to_string(run.exitStatus) + ")";
    // In mode 1 the claim is compared with the run's time, otherwise with its score. A mode 1
    // claim of 61234 needs "milliseconds": 61234 in the answer.
    const char* const resultKey = claim.mode == 1 ? "milliseconds" : "score";
    if (!matches((*answer)["mode"], claim.mode) || !matches((*answer)["skill"], claim.skill) ||
        !matches((*answer)[resultKey], claim.claimed) || !matches((*answer)["frames"], claim.frames))
        return "different result";
    return {};
}

VerifierPool::VerifierPool(VerifierOptions options, ServiceStore& store, AccessLog& log, Clock clock)
    : _options(std::move(options)), _board(store), _log(log), _clock(std::move(clock)) {}

VerifierPool::~VerifierPool() {
    stop();
}

bool VerifierPool::start(std::string& error) {
    if (_options.program.empty() || access(_options.program.c_str(), X_OK) != 0) {
        error = "the verifier program '" + _options.program + "' cannot be run";
        return false;
    }
    // Each child starts in its own folder: a relative path would name nothing there.
    std::error_code unknown;
    _program = std::filesystem::absolute(_options.program, unknown).string();
    // Cleared before the threads exist, so a pool that was stopped can be started again without
    // its workers leaving at once.
    _stopping = false;
    for (int i = 0; i < _options.workers; ++i) _threads.emplace_back([this] { work(); });
    return true;
}

// May be called twice, as the destructor does after an explicit stop: the second call finds no
// threads to join.
void VerifierPool::stop() {
    {
        // Setting the flag under the mutex closes the gap between a worker's test of it and its
        // sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
    _threads.clear();
}

void VerifierPool::work() {
    while (!_stopping) {
        // After a job the next one is tried at once, so a full queue is drained without idle
        // waits.
        if (verifyOne()) continue;
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait_for(lock, _options.idlePoll, [this] { return _stopping.load(); });
    }
}

bool VerifierPool::verifyOne() {
    const int64_t now = _clock();
    // Past its child's wall-clock cap and a margin: a lease ends only when its verifier is gone.
    const int wall = static_cast<int>((_options.caps.wallClock.count() + 999) / 1000);
    const int lease = _options.leaseSeconds > 0 ? _options.leaseSeconds : wall + std::max(5, wall / 2);
    StoreFailure failure;
    const auto job = _board.takeJob(now, now + lease, _options.maxAttempts, failure);
    // The outer optional is empty when the store failed, the inner one when no job was available.
    // Both return false, so the worker waits before it asks again.
    if (!job) {
        Json::Value fields;
        fields["error"] = failure.detail;
        _log.write(LogLevel::WARN, "verifier_store_failed", fields);
        return false;
    }
    if (!*job) return false;
    verify(**job);
    return true;
}

// Returns "accepted", a reason to reject, or "" when the replay could not be tried. The folder
// object lives until the return, so the files outlast the child and are then removed.
std::string VerifierPool::runJob(const VerifierJob& job, const ReplayHeader& claim, bool& stopped) {
    JobFolder folder(_options.tempRoot);
    if (folder.path().empty()) return {};
    const std::string replayFile = folder.path() + "/replay.txt";
    const std::string dataDir = folder.path() + "/data";
    {
        std::ofstream file(replayFile, std::ios::binary);
        file << job.body;
        // Flushing before the run shows a write error, such as a full disk, as no verdict; a cut
        // replay would be rejected unfairly.
        if (!file.flush()) return {};
    }
    std::error_code made;
    std::filesystem::create_directory(dataDir, made);
    // `_program` is set by start(), so a direct verifyOne() without it uses the path as given.
    const VerifierRun run = runVerifier(_program.empty() ? _options.program : _program,
                                        {"--headless", "--replay", replayFile, "--verify", "--max-frames",
                                         std::to_string(_options.maxFrames), "--data-dir", dataDir},
                                        folder.path(), _options.caps, _stopping);
    // A stopped run is still judged below, but verify() tests this flag first and drops the text.
    stopped = run.stopped;
    if (!run.started) return {};
    const std::string reason = judgeVerifierRun(run, claim);
    return reason.empty() ? "accepted" : reason;
}

void VerifierPool::verify(const VerifierJob& job) {
    const auto started = std::chrono::steady_clock::now();
    const ReplayHeaderRead read = readReplayHeader(job.body, _options.maxFrames);
    bool stopped = false;
    // A header that cannot be read gives its own reason, and no child is started for it.
    std::string verdict = read.header ? runJob(job, *read.header, stopped) : read.reason;
    Json::Value fields;
    fields["id"] = static_cast<Json::Int64>(job.id);
    fields["attempt"] = job.attempts;
    // No verdict (stopping, or this machine could not run the child): the lease hands it on.
    if (stopped || verdict.empty()) {
        fields["outcome"] = stopped ? "stopped" : "not run";
        _log.write(stopped ? LogLevel::INFO : LogLevel::ERROR, "verification_left", fields);
        // This machine's fault, not the replay's: a pause before the next job rather than a spin
        // through the queue.
        std::unique_lock<std::mutex> lock(_mutex);
        // When the pool is stopping the condition already holds, so this returns without the five
        // second wait.
        _wake.wait_for(lock, std::chrono::seconds(5), [this] { return _stopping.load(); });
        return;
    }
    const bool accepted = verdict == "accepted";
    StoreFailure failure;
    // The outcome has three forms: no value for a store error, false when the lease had moved on,
    // and true when the verdict was kept.
    const auto recorded = _board.finishJob(job, accepted, accepted ? "" : verdict, _clock(), failure);
    fields["verdict"] = verdict;
    fields["ms"] = static_cast<Json::Int64>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count());
    if (!recorded)
        fields["error"] = failure.detail;
    else if (!*recorded)
        fields["note"] = "the lease had passed to another verifier: its verdict stands";
    _log.write(recorded && *recorded ? LogLevel::INFO : LogLevel::WARN, "verified", fields);
}

}  // namespace service
