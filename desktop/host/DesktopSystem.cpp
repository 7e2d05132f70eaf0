/*
 * Hands text to SDL's clipboard and web addresses to `xdg-open`; each call logs the cause and
 * gives false when it fails. For an address, true means only that the opener process started: its
 * exit status is collected on a detached thread and dropped.
 */
#include "desktop/host/DesktopSystem.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace desktop {

bool SystemDesktop::copyToClipboard(const std::string& text) {
    // SDL keeps the clipboard in its video subsystem, so a run without one stops here.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        engine::log("desktop host: no clipboard without a window");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::log("desktop host: the clipboard refused the text: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SystemDesktop::openUrl(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's chatter stays out of the game's output; it reads nothing.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    // The argument vector takes non-const `char*`, hence these local copies; they must stay alive
    // until the spawn returns.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno, so strerror gets the result
    // itself.
    if (error != 0) {
        engine::log("desktop host: cannot start xdg-open: %s", std::strerror(error));
        return false;
    }
    // Reaped on the side, so the opener never lingers as a zombie and the game never waits.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace desktop
