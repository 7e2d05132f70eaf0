#include "engine/platform/sdl/WindowManager.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A window that has gone (a manager that died leaves its property behind) is an X error, which
// would end the program under the default handler.
int ignoreXError(::Display*, XErrorEvent*) {
    return 0;
}

// The window the _NET_SUPPORTING_WM_CHECK property of `window` names, 0 when it names none.
Window supportingWindow(::Display* display, Window window, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data) {
        named = *reinterpret_cast<Window*>(data);
    }
    if (data) XFree(data);
    return named;
}

// A running EWMH window manager names a window of its own on the root window, and that window
// names itself.
bool hasWindowManager(::Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreXError);
    const Window manager = supportingWindow(display, DefaultRootWindow(display), check);
    const bool running = manager != 0 && supportingWindow(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
}

}  // namespace
#endif

bool canShowFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;  // nothing known: let SDL try
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return hasWindowManager(info.info.x11.display);
#endif
    return true;
}

}  // namespace engine
