#include "service/VerifierProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace service {
namespace {

using SteadyClock = std::chrono::steady_clock;

void capResource(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// Between fork and exec: async-signal-safe calls only.
// A child that could not become the verifier says why on `failed` (closed by a successful exec).
[[noreturn]] void cannotRun(int failed) {
    const int why = errno;
    [[maybe_unused]] const ssize_t written = write(failed, &why, sizeof why);
    _exit(127);
}

[[noreturn]] void becomeVerifier(const char* program, char* const* argv, char* const* envp,
                                 const char* workDir, int output, int devNull, int failed,
                                 const VerifierCaps& caps) {
    setpgid(0, 0);
    if (dup2(devNull, 0) < 0 || dup2(output, 1) < 0 || dup2(devNull, 2) < 0) cannotRun(failed);
    // Every other descriptor closed but the one that reports a failed exec (it closes on exec).
    if (failed != 3 && dup2(failed, 3) < 0) cannotRun(failed);
    failed = 3;
    fcntl(failed, F_SETFD, FD_CLOEXEC);
    if (syscall(SYS_close_range, 4u, ~0u, 0u) != 0) {
        for (int fd = 4; fd < 4096; ++fd) close(fd);
    }
    if (chdir(workDir) != 0) cannotRun(failed);
    if (caps.cpuSeconds > 0) capResource(RLIMIT_CPU, static_cast<rlim_t>(caps.cpuSeconds));
    if (caps.memoryBytes > 0) capResource(RLIMIT_AS, static_cast<rlim_t>(caps.memoryBytes));
    if (caps.fileBytes > 0) capResource(RLIMIT_FSIZE, static_cast<rlim_t>(caps.fileBytes));
    if (caps.openFiles > 0) capResource(RLIMIT_NOFILE, static_cast<rlim_t>(caps.openFiles));
    capResource(RLIMIT_CORE, 0);
    execve(program, argv, envp);
    cannotRun(failed);
}

// Whether the child reported that it could not exec (its end closes unwritten on success).
bool execFailed(int failed) {
    int why = 0;
    ssize_t got;
    while ((got = read(failed, &why, sizeof why)) < 0 && errno == EINTR) {
    }
    return got > 0;
}

void noteExit(int status, VerifierRun& run) {
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
}

// Reads until the child closes its output, a cap is passed or the deadline comes; true when the
// child is still to be killed.
bool readOutput(int fd, SteadyClock::time_point deadline, const VerifierCaps& caps,
                const std::atomic<bool>& stop, VerifierRun& run) {
    char chunk[4096];
    for (;;) {
        if (stop) return run.stopped = true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) return run.timedOut = true;
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (polled < 0 && errno != EINTR) return true;
        if (polled <= 0) continue;
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        run.output.append(chunk, static_cast<size_t>(got));
        if (run.output.size() > caps.maxOutputBytes) {
            run.output.resize(caps.maxOutputBytes);
            return run.outputOverCap = true;
        }
    }
}

}  // namespace

VerifierRun runVerifier(const std::string& program, const std::vector<std::string>& args,
                        const std::string& workDir, const VerifierCaps& caps, const std::atomic<bool>& stop) {
    VerifierRun run;
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + workDir,
                                            "TMPDIR=" + workDir, "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2], failedFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    if (pipe2(failedFds, O_CLOEXEC) != 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return run;
    }
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const auto deadline = SteadyClock::now() + caps.wallClock;
    const pid_t child = devNull < 0 ? -1 : fork();
    if (child == 0)
        becomeVerifier(program.c_str(), argv.data(), envp.data(), workDir.c_str(), pipeFds[1], devNull,
                       failedFds[1], caps);
    close(pipeFds[1]);
    close(failedFds[1]);
    if (devNull >= 0) close(devNull);
    if (child < 0) {
        close(pipeFds[0]);
        close(failedFds[0]);
        return run;
    }
    setpgid(child, child);  // as the child does: whichever runs first, the group exists before a kill
    const bool notRun = execFailed(failedFds[0]);
    close(failedFds[0]);
    if (notRun) {
        close(pipeFds[0]);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return run;
    }
    run.started = true;
    bool kill = readOutput(pipeFds[0], deadline, caps, stop, run);
    close(pipeFds[0]);
    int status = 0;
    // Its output closed: it has until the deadline to exit.
    while (!kill) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            noteExit(status, run);
            ::kill(-child, SIGKILL);  // anything it left running in its group
            return run;
        }
        if (stop)
            kill = run.stopped = true;
        else if (SteadyClock::now() >= deadline)
            kill = run.timedOut = true;
        else
            usleep(5000);
    }
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    noteExit(status, run);
    return run;
}

}  // namespace service
