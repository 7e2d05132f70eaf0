// The service program under a file-size cap (ulimit -f), as on a full disk: a write past the cap
// fails and is reported; the SIGXFSZ that comes with it does not kill the program.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "ServiceTestSupport.h"

namespace {

struct Exit {
    bool normal = false;
    int status = -1;
    std::string errorOutput;
};

Exit runServiceUnderACap(const std::string& databasePath, rlim_t maxFileBytes) {
    int errorPipe[2];
    if (pipe(errorPipe) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(errorPipe[0]);
        dup2(errorPipe[1], STDERR_FILENO);
        const rlimit cap{maxFileBytes, maxFileBytes};
        setrlimit(RLIMIT_FSIZE, &cap);
        signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
        execl(OVIVOLLEY_SERVICE_BINARY, OVIVOLLEY_SERVICE_BINARY, "--db", databasePath.c_str(), "--port", "0",
              "--bind", "127.0.0.1", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errorPipe[1]);
    Exit result;
    char buffer[4096];
    for (ssize_t got; (got = read(errorPipe[0], buffer, sizeof buffer)) > 0;)
        result.errorOutput.append(buffer, static_cast<size_t>(got));
    close(errorPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.normal = WIFEXITED(status);
    result.status = result.normal ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(ProgramFileSizeCap, AStartThatCannotWriteItsFilesFailsWithAMessage) {
    servicetest::TempDir dir;
    const Exit result = runServiceUnderACap(dir.file("service.db"), 0);
    ASSERT_TRUE(result.normal) << "killed by a signal: " << result.errorOutput;
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errorOutput.find("ovivolley-service: cannot set up the database"), std::string::npos)
        << result.errorOutput;
}

}  // namespace
