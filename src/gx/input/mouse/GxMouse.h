// The engine's mouse (GxG::mouse): three buttons with per-step states, the pointer's positions polled from
// the game object once per update step, the wheel of the last event for one step, and the cursor: an image
// that follows the pointer inside the cursor container, or the operating system's cursor.
#pragma once
#include "gx/input/GxPointer.h"
#include "gx/input/IGxInputManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kit
{
class Bitmap;
class BitmapData;
class Event;
class EventDispatcher;
class Sprite;
} // namespace kit
class GxMouseButton;
class MouseRecord;
class SignalFrontEnd;

class GxMouse : public GxPointer, public IGxInputManager
{
public:
    /// A cursor image for load(): nothing (the built-in arrow), a class whose new instance is a kit::Bitmap,
    /// a bitmap, or an asset id.
    using Graphic = std::variant<std::monostate, const core::ClassInfo*, std::shared_ptr<kit::BitmapData>, std::string>;

    /// Holds the cursor in cursorContainer (which then takes no mouse events), listens to the stage's button,
    /// wheel and leave events and to the game's start, and hides the system cursor.
    explicit GxMouse(std::shared_ptr<kit::Sprite> cursorContainer);
    ~GxMouse() override;
    GxMouse(const GxMouse&) = delete;
    GxMouse& operator=(const GxMouse&) = delete;

    /// Polls the pointer, moves the cursor, settles the buttons and lets the wheel of the last event live
    /// one step. A button whose release was held for this step sends its release event on the stage last, so
    /// the stage's listeners (the buttons) see a quick click complete after a step saw it pressed; the two steps
    /// that see such a click take the pointer where it was pressed, unless another button is held down.
    void update() override;
    /// While update sends a held release on the stage; the buttons' own listeners ignore it.
    [[nodiscard]] bool isSendingLateRelease() const { return _sendingLateRelease; }
    /// The three buttons released at once (no just-released step).
    void reset() override;
    /// reset(), then the cursor as it was before focus was lost.
    void onFocus() override;
    /// Hides the cursor image and shows the system cursor; the buttons keep their states.
    void onFocusLost() override;
    /// Stops listening, takes the cursor image out of its container and releases the buttons' points.
    void destroy() override;

    /// Replaces the cursor image; it is drawn at scale with its top-left corner offset from the pointer. The
    /// mouse keeps its own copy of a given bitmap, and frees a replaced image.
    void load(Graphic graphic = {}, double scale = 1, std::int32_t xOffset = 0, std::int32_t yOffset = 0);
    /// Back to the built-in arrow while the cursor shows; otherwise drops the image until it shows again.
    void unload();
    /// Whether any cursor shows (the image or the system cursor); returns value.
    bool set_visible(bool value);
    /// Show the system cursor instead of the image; returns value.
    bool set_useSystemCursor(bool value);
    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();
    /// At the game's start: set_visible(visible), which loads the arrow when no image was loaded.
    void onGameStart();
    /// Stage listeners.
    void onMouseWheel(kit::Event& event);
    void onMouseLeave(kit::Event& event);

    /// The frame's mouse as a record; std::nullopt when nothing changed since the last call.
    [[nodiscard]] std::optional<MouseRecord> record();
    /// Takes a record back as the mouse's position, left button and wheel; a recorded release after a press
    /// sends "mouseUp" on the stage first.
    void playback(const MouseRecord& mouseRecord);

    /// The left button's states.
    [[nodiscard]] bool get_pressed() const;
    [[nodiscard]] bool get_justPressed() const;
    [[nodiscard]] bool get_justReleased() const;
    [[nodiscard]] bool get_pressedRight() const;
    [[nodiscard]] bool get_justPressedRight() const;
    [[nodiscard]] bool get_justReleasedRight() const;
    [[nodiscard]] bool get_pressedMiddle() const;
    [[nodiscard]] bool get_justPressedMiddle() const;
    [[nodiscard]] bool get_justReleasedMiddle() const;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// While false, button and wheel events are dropped; the position and the cursor still follow.
    bool enabled = true;
    /// Delta of the last wheel event during the step after it; 0 otherwise.
    std::int32_t wheel = 0;
    /// Holds the cursor image and follows the pointer; the game object's.
    std::shared_ptr<kit::Sprite> cursorContainer;
    /// Read freely; write through set_visible and set_useSystemCursor.
    bool visible = true;
    bool useSystemCursor = false;

    // Engine-internal.
    std::unique_ptr<GxMouseButton> _leftButton;
    std::unique_ptr<GxMouseButton> _middleButton;
    std::unique_ptr<GxMouseButton> _rightButton;
    /// The image in the container, or nullptr; its pixels are the mouse's own.
    std::shared_ptr<kit::Bitmap> _cursor;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    std::int32_t _lastX = 0;
    std::int32_t _lastY = 0;
    std::int32_t _lastWheel = 0;
    std::int32_t _lastLeftButtonState = 0;
    /// Where the listeners are; not owned, and empty once the stage is gone (also at program exit).
    std::weak_ptr<kit::EventDispatcher> _stage;

private:
    void dropCursor();
    void listen(bool on);
    /// Sends the release event of every button whose held release the update applied.
    void sendLateReleases();
    void unsubscribeGameStart();

    std::weak_ptr<SignalFrontEnd> _signals; // the front end whose gameStarted we listen to
    bool _sendingLateRelease = false;
};
