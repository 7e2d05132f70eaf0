#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/AccessLog.h"
#include "service/Clock.h"
#include "service/Leaderboard.h"
#include "service/ReplayHeader.h"
#include "service/VerifierProcess.h"

namespace service {

struct VerifierOptions {
    int workers = 0;
    std::string program;   // the game, run as PROGRAM --headless --replay FILE --verify --max-frames N
    std::string tempRoot;  // where each job's fresh folder is made ("": the system's)
    VerifierCaps caps;
    int leaseSeconds = 0;  // 0: the wall-clock cap and half as much again, at least 5 s more
    int maxAttempts = 3;
    int64_t maxFrames = kMaxReplayFrames;
    std::chrono::milliseconds idlePoll{500};
};

// The verdict on one run of a replay's verifier: "" when it accepted exactly what the header
// claims, else the reason to reject the game.
std::string judgeVerifierRun(const VerifierRun& run, const ReplayHeader& claim);

// N workers, each taking queued jobs from the store, replaying each in a capped child process
// and recording the verdict. A job whose worker stops or dies is left to its lease, and another
// worker takes it once that runs out.
class VerifierPool {
public:
    VerifierPool(VerifierOptions options, ServiceStore& store, AccessLog& log, Clock clock = systemClock());
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // False with `error` set when the program cannot be run.
    bool start(std::string& error);
    // Ends every child at once and joins the workers; their jobs wait for their leases.
    void stop();

    // One job taken and verified: false when there was none (or the store failed).
    bool verifyOne();

private:
    void work();
    void verify(const VerifierJob& job);
    std::string runJob(const VerifierJob& job, const ReplayHeader& claim, bool& stopped);

    const VerifierOptions _options;
    std::string _program;  // the options' program as an absolute path
    Leaderboard _board;
    AccessLog& _log;
    Clock _clock;
    std::atomic<bool> _stopping{false};
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::thread> _threads;
};

}  // namespace service
