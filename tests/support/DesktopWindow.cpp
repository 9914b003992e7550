/*
 * Speaks to the X server over SDL's own display connection, to read the window's size and states
 * and to send requests and events about it. The constructor finds the window through the current
 * GL context; when that is not an X11 window, _server stays null, queries answer zero or false and
 * requests do nothing. A watcher hooked into the SDL event stream records configure notices
 * together with the stage's size. Requests to the window manager take effect later, so
 * awaitWindowManager runs frames until a marker change shows.
 */
#include "support/DesktopWindow.h"

#include "kit/SdlEventSink.h"
#include "kit/Stage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace support
{
// The display connection and the window belong to SDL; they are borrowed here and never closed.
struct DesktopWindow::Server
{
    Display* display = nullptr;
    ::Window window = 0;

    // False makes the server create an atom it does not know yet, so a new name still gets a
    // usable atom.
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
        // Reads at most 64 values from the start of the property. Xlib hands out format 32 data as
        // an array of long, even where long has 64 bits, hence the cast. An absent property leaves
        // format at 0, and one of another type gives a count of 0, so both end as an empty list.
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

// Sees every SDL event the stage polls, after the stage has taken it in.
class DesktopWindow::Watcher : public kit::SdlEventSink
{
public:
    // The sink is registered by address, so the watcher must not be copied and removes itself when
    // destroyed. It keeps references, so the stage must outlive it.
    Watcher(DesktopWindow& desktop, const kit::Stage& stage) : _desktop(desktop), _stage(stage)
    {
        kit::addSdlEventSink(this);
    }
    ~Watcher() override { kit::removeSdlEventSink(this); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    void onSdlEvent(const SDL_Event& event) override
    {
        if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
            return;
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type != ConfigureNotify || x.xconfigure.window != _desktop._server->window)
            return;
        // send_event is set for anything made with XSendEvent, which covers a window manager's
        // synthetic notices as well as sendConfigureNotice.
        _desktop._notices.push_back({x.xconfigure.width, x.xconfigure.height, x.xconfigure.send_event != 0,
                                     _stage.get_stageWidth(), _stage.get_stageHeight()});
    }

private:
    DesktopWindow& _desktop;
    const kit::Stage& _stage;
};

DesktopWindow::DesktopWindow()
{
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the struct the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    _server = std::make_unique<Server>();
    _server->display = info.info.x11.display;
    _server->window = info.info.x11.window;
}

// Defined here because the unique_ptr members need the complete Server and Watcher types to delete
// them.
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
    // In an EWMH state request 1 adds and 0 removes; a second property of 0 means that only one
    // state is changed.
    e.xclient.data.l[0] = add ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(_server->atom("_NET_WM_STATE_" + state));
    e.xclient.data.l[2] = other.empty() ? 0 : static_cast<long>(_server->atom("_NET_WM_STATE_" + other));
    e.xclient.data.l[3] = 2; // from a pager, as the desktop's own tools ask
    // The message goes to the root window with the substructure masks because that is where a
    // window manager listens. Xlib buffers requests, so without the flush it could wait until a
    // later call.
    XSendEvent(_server->display, DefaultRootWindow(_server->display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(_server->display);
}

void DesktopWindow::movePointer(int x, int y)
{
    if (!_server)
        return;
    // With None as the source the pointer moves wherever it was before, and x and y count from the
    // window's own corner.
    XWarpPointer(_server->display, None, _server->window, 0, 0, 0, 0, x, y);
    XFlush(_server->display);
}
void DesktopWindow::sendConfigureNotice(int width, int height)
{
    if (!_server)
        return;
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = _server->window;
    e.xconfigure.window = _server->window;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    // Only the notice carries the new size; the window itself is not resized, so width() and
    // height() keep giving the server's value.
    XSendEvent(_server->display, _server->window, False, StructureNotifyMask, &e);
    XFlush(_server->display);
}

void DesktopWindow::watchNotices(const kit::Stage& stage)
{
    // A second call keeps the first watcher and its stage, so notices are not recorded twice.
    if (_server && !_watcher)
        _watcher = std::make_unique<Watcher>(*this, stage);
}

const std::vector<DesktopWindow::Notice>& DesktopWindow::notices() const
{
    return _notices;
}

bool DesktopWindow::awaitWindowManager(const std::function<void()>& frame)
{
    // Asks for the opposite of the current ABOVE state, since a request for what already holds
    // would show no change to wait for. The flipped state stays afterwards, and the next call
    // flips it back.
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
