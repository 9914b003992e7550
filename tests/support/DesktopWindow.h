// The stage's window as the desktop sees it, through the X server: the size and states the window manager gave it,
// its requests asked the way a pager asks them, and the pointer moved by the server. Only for x11 runs.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit
{
class Stage;
}

namespace support
{
class DesktopWindow
{
public:
    /// The window of the current GL context (the stage's).
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Whether the window is an X11 one on a display with a window manager running.
    [[nodiscard]] bool hasWindowManager() const;
    /// The client size the server gives the window now.
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    /// Whether _NET_WM_STATE holds the state, "_NET_WM_STATE_" left out (e.g. "FULLSCREEN").
    [[nodiscard]] bool hasState(const std::string& state) const;
    /// Asks the window manager to add or remove one or two states, as a pager does.
    void askState(bool add, const std::string& state, const std::string& other = "");
    /// Moves the pointer to (x, y) of the window's client area.
    void movePointer(int x, int y);
    /// Sends the window a configure notice of that size, as any program on the display may.
    void sendConfigureNotice(int width, int height);

    /// A configure notice of the window as the stage took it in: the size it said, whether a program sent it, and
    /// the stage's size once it had followed it.
    struct Notice
    {
        int width = 0, height = 0;
        bool sent = false;
        int stageWidth = 0, stageHeight = 0;
    };
    /// From now on (until the window is gone) every notice the stage takes in is kept in notices(), in order.
    void watchNotices(const kit::Stage& stage);
    [[nodiscard]] const std::vector<Notice>& notices() const;

    /// Runs frame until the window manager has answered every request made so far, for at most a minute of real
    /// time; returns whether it did. It answers in order: once a harmless change asked now holds, it has.
    [[nodiscard]] bool awaitWindowManager(const std::function<void()>& frame);

    struct Server;

private:
    class Watcher;
    std::unique_ptr<Server> _server; // null where the window is not an X11 one
    std::unique_ptr<Watcher> _watcher;
    std::vector<Notice> _notices;
};
} // namespace support
