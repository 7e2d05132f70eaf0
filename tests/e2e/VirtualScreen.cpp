/*
 * Runs a private Xvfb server for as long as the object lives and measures the window shown on it.
 * The constructor forks the server and blocks until it reports, through a pipe, the display number
 * it picked. That number becomes `_display`, which environment() hands to other programs and
 * shownWindow() connects to, with a fresh connection for each call.
 */
#include "VirtualScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

constexpr const char* kServer = "/usr/bin/Xvfb";

// Reads up to the newline, or to end of file if the server exits first; the text is then empty and
// `_display` stays unset.
std::string readDisplayNumber(int fd) {
    std::string text;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') text += c;
    return text;
}

}  // namespace

VirtualScreen::VirtualScreen() {
    if (!std::filesystem::exists(kServer)) return;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    _server = fork();
    if (_server == 0) {
        close(pipeEnds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        dup2(quiet, STDOUT_FILENO);
        const std::string fd = std::to_string(pipeEnds[1]);
        const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        execl(kServer, kServer, "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        // Skips the exit handlers and stdio buffers copied from the parent by fork.
        _exit(127);
    }
    // While the parent held this end open, a server that died would never give end of file and the
    // read would hang.
    close(pipeEnds[1]);
    const std::string number = _server > 0 ? readDisplayNumber(pipeEnds[0]) : "";
    close(pipeEnds[0]);
    if (!number.empty()) _display = ":" + number;
}

VirtualScreen::~VirtualScreen() {
    // With -1, kill would signal every process it may reach.
    if (_server <= 0) return;
    kill(_server, SIGTERM);
    waitpid(_server, nullptr, 0);
}

std::map<std::string, std::string> VirtualScreen::environment() const {
    return {{"DISPLAY", _display}, {"SDL_VIDEODRIVER", "x11"}};
}

std::optional<VirtualScreen::Window> VirtualScreen::shownWindow() const {
    ::Display* display = XOpenDisplay(_display.c_str());
    if (!display) return std::nullopt;
    std::optional<Window> found;
    ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, root, &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, children[i], &attributes);
        if (attributes.map_state != IsViewable) continue;
        // As the screen shows it: cut to the screen, read from the root.
        const int x0 = std::max(attributes.x, 0), y0 = std::max(attributes.y, 0);
        const int x1 = std::min(attributes.x + attributes.width, kWidth);
        const int y1 = std::min(attributes.y + attributes.height, kHeight);
        if (x1 <= x0 || y1 <= y0) continue;
        XImage* image = XGetImage(display, root, x0, y0, static_cast<unsigned>(x1 - x0),
                                  static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
        if (!image) continue;
        long lit = 0;
        for (int y = 0; y < y1 - y0; ++y) {
            for (int x = 0; x < x1 - x0; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                // Lit means one channel above 8: 0x080808 counts as black, 0x090000 does not.
                lit += ((pixel >> 16) & 255) > 8 || ((pixel >> 8) & 255) > 8 || (pixel & 255) > 8;
            }
        }
        XDestroyImage(image);
        // The share is of the whole window, so a 360-wide one at x = -180 reaches at most 0.5.
        found =
            Window{attributes.x, attributes.y, attributes.width, attributes.height,
                   static_cast<double>(lit) / (static_cast<double>(attributes.width) * attributes.height)};
    }
    if (children) XFree(children);
    XCloseDisplay(display);
    return found;
}

}  // namespace e2e
