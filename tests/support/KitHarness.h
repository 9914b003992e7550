// A stage for tests: opened headless on SDL's offscreen driver (or the display named by SDL_VIDEODRIVER),
// driven frame by frame with a fake clock, with window events injected and the frame read back as pixels.
#pragma once
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

union SDL_Event;

namespace kit::test
{
/// ARGB printed as 0xAARRGGBB in failures.
struct Argb
{
    std::uint32_t value = 0;
    [[nodiscard]] bool operator==(const Argb&) const = default;
};
void PrintTo(const Argb& c, std::ostream* os);

class KitHarness
{
public:
    /// Opens a width x height stage cleared to rgb; the clock starts at 0 and moves only when told.
    explicit KitHarness(int width = 64, int height = 48, std::uint32_t rgb = 0x000000, int flags = 0);
    ~KitHarness();
    KitHarness(const KitHarness&) = delete;
    KitHarness& operator=(const KitHarness&) = delete;

    [[nodiscard]] Stage& stage() { return *_stage; }
    /// The root container (Lib::current()).
    [[nodiscard]] const std::shared_ptr<Sprite>& root() const;

    /// The fake clock in milliseconds.
    [[nodiscard]] double now() const { return _nowMs; }
    void setTime(double ms) { _nowMs = ms; }
    void advance(double ms) { _nowMs += ms; }

    /// One whole frame whatever the clock: events, "enterFrame", render (not shown, so it can be read back).
    void frame();
    /// Only the events waiting now.
    void pumpEvents();
    /// The stage's own loop step (paced by the clock; shows the frame, so do not read pixels after it).
    bool tick();
    /// On a real window system, handles the window's map and expose events, which the server sends when it gets
    /// to them: a test that counts drawn frames starts after them, or a late expose redraws a kept frame; a test
    /// that changes the window's size starts after them, or the server's late word on the first size undoes it.
    void settleWindow();
    /// Whole frames until done() holds, for at most a minute of real time (a real window system answers a
    /// request, such as going full screen, when it gets to it); returns whether it came to hold.
    bool frameUntil(const std::function<bool()>& done);

    /// The last rendered frame, ARGB, top row first.
    [[nodiscard]] std::vector<std::uint32_t> pixels() const;
    /// One pixel of the last rendered frame.
    [[nodiscard]] Argb pixel(int x, int y) const;

    // Window events, queued as SDL would and handled at the next frame or pump.
    void pushFocusGained();
    void pushFocusLost();
    void pushResize(int width, int height);
    void pushQuit();
    /// Any SDL event (keys, pointer, joysticks ...), queued for the next pump.
    void push(const SDL_Event& event);

private:
    std::shared_ptr<Stage> _stage;
    double _nowMs = 0;
    mutable std::vector<std::uint32_t> _lastPixels;
};
} // namespace kit::test
