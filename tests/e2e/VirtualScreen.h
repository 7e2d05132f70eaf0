#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

namespace e2e {

// An X server of its own for a test that opens real windows (Xvfb, a 800 × 900 screen), with no
// window manager: what a kiosk or a bare session has. Not running when Xvfb is not installed.
class VirtualScreen {
public:
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool isRunning() const { return !_display.empty(); }
    const std::string& display() const { return _display; }
    // What a program needs to open its window here.
    std::map<std::string, std::string> environment() const;

    static constexpr int kWidth = 800, kHeight = 900;

    // The one window shown on the screen: where it is, and how much of it is not black.
    struct Window {
        int x = 0, y = 0, width = 0, height = 0;
        double litShare = 0;  // of its pixels, those not black
    };
    std::optional<Window> shownWindow() const;

private:
    std::string _display;
    pid_t _server = -1;
};

}  // namespace e2e
