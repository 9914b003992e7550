// What the window system says of the stage's window: its client size and whether it is full screen, as granted,
// not as asked. A window manager may refuse or change either at any time, and SDL keeps the values it asked for.
// Kit-internal; only the Stage uses it.
#pragma once

#include <memory>

struct SDL_Window;
union SDL_Event;

namespace kit
{
class WindowSystemState
{
public:
    /// Watches window; on X11 it reads the server's word, elsewhere SDL's (which follows the compositor there).
    explicit WindowSystemState(SDL_Window* window);
    ~WindowSystemState();
    WindowSystemState(const WindowSystemState&) = delete;
    WindowSystemState& operator=(const WindowSystemState&) = delete;

    /// Takes in what event says of the window; true when its size or full-screen state may have changed.
    [[nodiscard]] bool observe(const SDL_Event& event);
    /// After a batch of events: where the window manager refused a size, SDL is told the size the window has, so
    /// that it places the pointer by it too.
    void settle();
    /// The client area in pixels, as the window system last reported it.
    void size(int& width, int& height) const;
    [[nodiscard]] bool isFullScreen() const;
    /// Asks for full screen on or off, even where the window manager changed it behind SDL's back.
    void requestFullScreen(bool full);

    /// The X11 side, opaque outside the source.
    struct X11;

private:
    SDL_Window* _window = nullptr;
    std::unique_ptr<X11> _x11; // null where the window is not an X11 one
};
} // namespace kit
