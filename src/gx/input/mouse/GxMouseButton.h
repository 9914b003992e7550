// One mouse button's state, with where and when the update steps last saw it go down. Its stage listeners
// press and release it at once, except that a press no update step has seen yet stays down until one has: a
// click within one step is seen pressed, then released. Its update settles it and leaves a swipe when it is
// seen released.
#pragma once
#include "gx/input/GxInput.h"
#include "gx/math/GxPoint.h"
#include "gx/util/IGxDestroyable.h"

#include <cstdint>

namespace kit
{
class Event;
}
class GxMouseButton : public GxInput, public IGxDestroyable
{
public:
    static constexpr std::int32_t LEFT = -1;
    static constexpr std::int32_t MIDDLE = -2;
    static constexpr std::int32_t RIGHT = -3;

    /// Released, with id LEFT, MIDDLE or RIGHT.
    explicit GxMouseButton(std::int32_t id);
    GxMouseButton(const GxMouseButton&) = delete;
    GxMouseButton& operator=(const GxMouseButton&) = delete;

    /// Settles the state; seen just released, it appends a swipe to GxG::swipes; seen just pressed, it keeps
    /// the mouse's screen position and the game's ticks.
    void update() override;
    /// Stage listeners: press, respectively release, while the mouse is enabled. A release that comes before
    /// any update step saw the press is held, and the update after the step that saw it applies it.
    void onDown(kit::Event& event);
    void onUp(kit::Event& event);
    /// Released at once, as GxInput::reset, and a held release is dropped: the next press is a press of its own.
    void reset();
    /// Whether the last update applied a held release; the mouse then sends the release to the stage.
    [[nodiscard]] bool wasReleasedLate() const { return _releasedLate; }
    /// While a click whose press and release both came before an update step is being seen (the step that
    /// sees it pressed and the one that sees it released): true, with the point of its press in the game
    /// object's coordinates.
    [[nodiscard]] bool quickClickPoint(double& gameX, double& gameY) const;
    /// Down and staying down: pressed, and not a quick click whose release waits for its step.
    [[nodiscard]] bool isHeldDown() const { return get_pressed() && !_releaseHeld; }
    /// Drops the press position.
    void destroy() override;

    /// The left, middle or right button of GxG::mouse; nullptr for another id or when there is no mouse.
    [[nodiscard]] static GxMouseButton* getByID(std::int32_t id);

    /// Screen position on the default camera at the step that last saw the button just pressed; the button's
    /// own point, nullptr after destroy().
    GxPoint* justPressedPosition = &_pressPosition;
    /// Game ticks at that step; -1 until the button is first seen pressed.
    double justPressedTimeInTicks = -1;

private:
    // Not from the pool: a button can outlive it at program exit.
    GxPoint _pressPosition;
    bool _releaseHeld = false;  // a release waits for a step to see the press
    bool _releasedLate = false; // the last update applied the held release
    // Where the pointer was at the last press, in the game object's coordinates.
    bool _pressPointKnown = false;
    double _pressX = 0;
    double _pressY = 0;
};
