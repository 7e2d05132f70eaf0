#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace service {

// What one replay's verifier may use. 0 leaves a cap off (an address-space cap, for one, stops
// a sanitizer build of the game from starting at all).
struct VerifierCaps {
    int cpuSeconds = 30;
    size_t memoryBytes = size_t(1) << 30;
    size_t fileBytes = 16 << 20;
    int openFiles = 64;
    std::chrono::milliseconds wallClock{60000};
    size_t maxOutputBytes = 64 * 1024;
};

struct VerifierRun {
    bool started = false;   // the program was started (else this machine could not run it)
    int exitStatus = -1;    // when it exited
    int signal = 0;         // when a signal ended it
    bool timedOut = false;  // killed at the wall-clock cap
    bool outputOverCap = false;
    bool stopped = false;  // killed because the service is stopping: no verdict
    std::string output;    // its standard output, at most the cap
};

// Runs `program` with `args` in a child process of its own process group: its working folder
// `workDir`, an environment of only PATH, HOME, TMPDIR and LANG (HOME and TMPDIR in `workDir`),
// no standard input, standard error dropped, the caps set, and every other descriptor closed.
// The whole group is killed at the wall-clock cap, when its output passes its cap, or when `stop`
// is raised.
VerifierRun runVerifier(const std::string& program, const std::vector<std::string>& args,
                        const std::string& workDir, const VerifierCaps& caps, const std::atomic<bool>& stop);

}  // namespace service
