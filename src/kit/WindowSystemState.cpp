#include "kit/WindowSystemState.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kit
{
struct WindowSystemState::X11
{
    Display* display = nullptr;
    ::Window window = 0;
    Atom netWmState = 0;
    Atom netWmStateFullScreen = 0;
    int width = 0, height = 0;
    bool fullScreen = false;
    bool configured = false; // a size came from the server since the last settle
};

namespace
{
bool readFullScreen(const WindowSystemState::X11& x)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.window, x.netWmState, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) != Success)
        return false;
    bool full = false;
    if (data != nullptr && type == XA_ATOM && format == 32)
    {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !full; ++i)
            full = atoms[i] == x.netWmStateFullScreen;
    }
    if (data != nullptr)
        XFree(data);
    return full;
}

std::unique_ptr<WindowSystemState::X11> watchX11(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto x = std::make_unique<WindowSystemState::X11>();
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    x->netWmState = XInternAtom(x->display, "_NET_WM_STATE", False);
    x->netWmStateFullScreen = XInternAtom(x->display, "_NET_WM_STATE_FULLSCREEN", False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x->display, x->window, &attributes) == 0)
        return nullptr;
    x->width = attributes.width;
    x->height = attributes.height;
    x->fullScreen = readFullScreen(*x);
    // The server's own events carry what the window manager granted; SDL passes them on only when asked.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return x;
}
} // namespace

WindowSystemState::WindowSystemState(SDL_Window* window) : _window(window), _x11(watchX11(window)) {}

WindowSystemState::~WindowSystemState() = default;

bool WindowSystemState::observe(const SDL_Event& event)
{
    if (!_x11)
        return event.type == SDL_WINDOWEVENT;
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == ConfigureNotify && x.xconfigure.window == _x11->window)
    {
        int width = x.xconfigure.width, height = x.xconfigure.height;
        // A notice sent by a program, not made by the server, may say any size: the window manager's carry the
        // window's own (its answer to a request it refused), another program's whatever it likes. The server
        // tells.
        if (x.xconfigure.send_event)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(_x11->display, _x11->window, &attributes) == 0)
                return false;
            width = attributes.width;
            height = attributes.height;
        }
        _x11->width = width;
        _x11->height = height;
        _x11->configured = true;
        return true;
    }
    if (x.type == PropertyNotify && x.xproperty.window == _x11->window && x.xproperty.atom == _x11->netWmState)
    {
        _x11->fullScreen = readFullScreen(*_x11);
        return true;
    }
    return false;
}

void WindowSystemState::settle()
{
    if (!_x11 || !_x11->configured)
        return;
    _x11->configured = false;
    int sdlWidth = 0, sdlHeight = 0;
    SDL_GetWindowSize(_window, &sdlWidth, &sdlHeight);
    if (sdlWidth == _x11->width && sdlHeight == _x11->height)
        return;
    // The events may lag the server: SDL is told the size the window has now, never an older one.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(_x11->display, _x11->window, &attributes) == 0)
        return;
    _x11->width = attributes.width;
    _x11->height = attributes.height;
    // SDL clips the pointer to the size it believes, and keeps the size it asked for when the window manager
    // refused it; asking for the size the window has puts it right and changes nothing on screen.
    if (attributes.width != sdlWidth || attributes.height != sdlHeight)
        SDL_SetWindowSize(_window, attributes.width, attributes.height);
}

void WindowSystemState::size(int& width, int& height) const
{
    if (_x11)
    {
        width = _x11->width;
        height = _x11->height;
        return;
    }
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

bool WindowSystemState::isFullScreen() const
{
    if (_x11)
        return _x11->fullScreen;
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowSystemState::requestFullScreen(bool full)
{
    const bool sdlFull = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
    // SDL asks nothing when it believes the window is so already: after the window manager changed it, SDL is
    // first brought to the window's real state (asking the window manager for what it has changes nothing).
    if (sdlFull == full && isFullScreen() != full)
        SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowFullscreen(_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
} // namespace kit
