#pragma once

// The game's program, for the tests that run it beside the service (built only with the game).
#ifdef OVIVOLLEY_BINARY
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace servicetest {

// Runs the game headless-ready (offscreen video, no sound) with `args`; its exit status, or -1.
inline int runGame(std::vector<std::string> args) {
    args.insert(args.begin(), OVIVOLLEY_BINARY);
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace servicetest
#endif
