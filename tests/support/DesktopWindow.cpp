#include "support/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace support
{
struct DesktopWindow::Server
{
    Display* display = nullptr;
    ::Window window = 0;

    [[nodiscard]] Atom atom(const std::string& name) const { return XInternAtom(display, name.c_str(), False); }
    [[nodiscard]] XWindowAttributes attributes() const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(display, window, &a);
        return a;
    }
    /// The 32-bit values of the property of that type on the window; none when it is absent.
    [[nodiscard]] std::vector<unsigned long> property(::Window of, const std::string& name, Atom type) const
    {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(display, of, atom(name), 0, 64, False, type, &actual, &format, &count, &after, &data) ==
                Success &&
            data != nullptr && format == 32)
            values.assign(reinterpret_cast<const unsigned long*>(data),
                          reinterpret_cast<const unsigned long*>(data) + count);
        if (data != nullptr)
            XFree(data);
        return values;
    }
};

DesktopWindow::DesktopWindow()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    _server = std::make_unique<Server>();
    _server->display = info.info.x11.display;
    _server->window = info.info.x11.window;
}

DesktopWindow::~DesktopWindow() = default;

bool DesktopWindow::hasWindowManager() const
{
    // An EWMH window manager names its check window on the root.
    return _server &&
           _server->property(DefaultRootWindow(_server->display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1;
}

int DesktopWindow::width() const
{
    return _server ? _server->attributes().width : 0;
}

int DesktopWindow::height() const
{
    return _server ? _server->attributes().height : 0;
}

bool DesktopWindow::hasState(const std::string& state) const
{
    if (!_server)
        return false;
    const auto states = _server->property(_server->window, "_NET_WM_STATE", XA_ATOM);
    return std::find(states.begin(), states.end(), _server->atom("_NET_WM_STATE_" + state)) != states.end();
}

void DesktopWindow::askState(bool add, const std::string& state, const std::string& other)
{
    if (!_server)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = _server->window;
    e.xclient.message_type = _server->atom("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(_server->atom("_NET_WM_STATE_" + state));
    e.xclient.data.l[2] = other.empty() ? 0 : static_cast<long>(_server->atom("_NET_WM_STATE_" + other));
    e.xclient.data.l[3] = 2; // from a pager, as the desktop's own tools ask
    XSendEvent(_server->display, DefaultRootWindow(_server->display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(_server->display);
}

void DesktopWindow::movePointer(int x, int y)
{
    if (!_server)
        return;
    XWarpPointer(_server->display, None, _server->window, 0, 0, 0, 0, x, y);
    XFlush(_server->display);
}
bool DesktopWindow::awaitWindowManager(const std::function<void()>& frame)
{
    const bool above = !hasState("ABOVE");
    askState(above, "ABOVE");
    const Uint32 start = SDL_GetTicks();
    while (hasState("ABOVE") != above && SDL_GetTicks() - start < 60000)
    {
        frame();
        SDL_Delay(2);
    }
    // The events of the answers are queued before the reply that showed the change: one frame takes them in.
    frame();
    return hasState("ABOVE") == above;
}
} // namespace support
