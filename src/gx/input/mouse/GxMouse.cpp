/*
 * Follows the pointer, the three mouse buttons and the wheel, and draws the game's cursor. Stage
 * events reach the buttons and the wheel through the listeners that listen() adds; update() then
 * runs once per step to fix the position, move the cursor, advance the buttons and clear an old
 * wheel value. The cursor image sits in a container that is shown or hidden against the system
 * cursor. For replays, record() reports changes and playback() puts them back. destroy() undoes
 * the listeners and subscriptions and may run more than once.
 */
#include "gx/input/mouse/GxMouse.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/input/mouse/GraphicCursor.h"
#include "gx/input/mouse/GxMouseButton.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/system/replay/MouseRecord.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Lib.h"
#include "kit/Mouse.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "core/Number.h"

namespace
{
using Listener = kit::EventDispatcher::Listener;

// A button in its first step of being pressed counts as down too, so a change from down to up is
// found whichever of the two states was stored.
bool isDown(std::int32_t state)
{
    return state == GxInputStatus::PRESSED || state == GxInputStatus::JUST_PRESSED;
}

bool isUp(std::int32_t state)
{
    return state == GxInputStatus::RELEASED || state == GxInputStatus::JUST_RELEASED;
}

// Picks the image by what the variant holds. A null class or null bitmap falls through to the
// default arrow, but an asset id that does not exist gives a Bitmap without pixels, not the arrow.
std::shared_ptr<kit::Bitmap> makeCursor(const GxMouse::Graphic& graphic)
{
    if (const auto* cls = std::get_if<const core::ClassInfo*>(&graphic); cls && *cls)
        return (*cls)->createAs<kit::Bitmap>();
    // The mouse frees its image when it is replaced, so it never shares pixels with a cached graphic.
    if (const auto* bitmap = std::get_if<std::shared_ptr<kit::BitmapData>>(&graphic); bitmap && *bitmap)
        return std::make_shared<kit::Bitmap>((*bitmap)->clone());
    if (const auto* id = std::get_if<std::string>(&graphic))
        return std::make_shared<kit::Bitmap>(kit::Assets::exists(*id) ? kit::Assets::getBitmapData(*id, false)
                                                                      : nullptr);
    return std::make_shared<kit::Bitmap>(std::make_shared<GraphicCursor>(0, 0));
}

// A mouse that was destroyed has no buttons; these three helpers then answer false.
bool buttonPressed(const std::unique_ptr<GxMouseButton>& button)
{
    return button && button->get_pressed();
}
bool buttonJustPressed(const std::unique_ptr<GxMouseButton>& button)
{
    return button && button->get_justPressed();
}
bool buttonJustReleased(const std::unique_ptr<GxMouseButton>& button)
{
    return button && button->get_justReleased();
}
} // namespace

GxMouse::GxMouse(std::shared_ptr<kit::Sprite> container)
    : cursorContainer(std::move(container)), _leftButton(std::make_unique<GxMouseButton>(GxMouseButton::LEFT)),
      _middleButton(std::make_unique<GxMouseButton>(GxMouseButton::MIDDLE)),
      _rightButton(std::make_unique<GxMouseButton>(GxMouseButton::RIGHT))
{
    if (cursorContainer)
    {
        // The cursor lies under the pointer all the time; taking no mouse input, it does not catch
        // clicks meant for what is beneath it.
        cursorContainer->set_mouseChildren(false);
        cursorContainer->set_mouseEnabled(false);
    }
    // Held weakly, so the mouse does not keep a closed stage alive.
    if (kit::Stage* stage = kit::Lib::stage())
        _stage = stage->weak_from_this();
    // Needs the stage and the three buttons to be set already; listen() returns without adding
    // anything if one is missing.
    listen(true);
    if (GxG::signals)
    {
        GxG::signals->gameStarted.add(core::Delegate<void()>::bind(this, &GxMouse::onGameStart));
        // Remembers the object subscribed to, so that the removal goes to the same one even if
        // GxG::signals has been replaced by then.
        _signals = GxG::signals;
    }
    kit::Mouse::hide();
}

GxMouse::~GxMouse()
{
    // Harmless after an explicit destroy(): the stage, buttons, container and signals are empty by
    // then, and each step skips what is empty.
    destroy();
}

void GxMouse::update()
{
    // Without a game the pointer is taken to be at 0, 0.
    double gameX = 0, gameY = 0;
    if (GxG::game != nullptr)
    {
        gameX = GxG::game->get_mouseX();
        gameY = GxG::game->get_mouseY();
    }
    // A click that came whole between two steps is seen where it was pressed, in both steps that see it: the
    // pointer may have gone on before the first of them (a tap after a jump, a slow frame). Not while another
    // button is held down: a drag follows the pointer where it is.
    double pointX = gameX, pointY = gameY;
    const GxMouseButton* buttons[] = {_leftButton.get(), _middleButton.get(), _rightButton.get()};
    for (const GxMouseButton* button : buttons)
    {
        double pressX = 0, pressY = 0;
        if (button == nullptr || !button->quickClickPoint(pressX, pressY))
            continue;
        bool otherHeld = false;
        for (const GxMouseButton* other : buttons)
            otherHeld = otherHeld || (other != nullptr && other != button && other->isHeldDown());
        if (!otherHeld)
        {
            pointX = pressX;
            pointY = pressY;
        }
        // The first button with a quick click, in the order left, middle, right, decides alone,
        // even when its point was refused because another button is held.
        break;
    }
    // Without a scale mode, or with one that has no scale, the position is used undivided. With
    // scale x 2, a pointer at 300 becomes 150.
    const GxPoint* scale = GxG::scaleMode ? GxG::scaleMode->scale : nullptr;
    _globalScreenX = core::toInt32(scale ? pointX / scale->x : pointX);
    _globalScreenY = core::toInt32(scale ? pointY / scale->y : pointY);
    updatePositions();
    // The container lives in the game object's coordinates: unscaled and unrounded.
    if (visible && cursorContainer)
    {
        cursorContainer->set_x(gameX);
        cursorContainer->set_y(gameY);
    }
    // The buttons advance only now, so the quick-click questions above were answered from their
    // state before this step.
    for (GxMouseButton* button : {_leftButton.get(), _middleButton.get(), _rightButton.get()})
        if (button)
            button->update();
    // A wheel movement lasts for one update: the event sets the flag, the next update keeps the
    // value and clears the flag, and the update after that sets the wheel to 0 unless another
    // event came.
    if (!_wheelUsed)
        wheel = 0;
    _wheelUsed = false;
    // Stands last because its listeners may replace this mouse; nothing after it uses the object.
    sendLateReleases();
}

void GxMouse::sendLateReleases()
{
    const auto stage = _stage.lock();
    if (!stage)
        return;
    // Read before any listener runs: a listener may replace the mouse and with it the buttons.
    const struct
    {
        bool late;
        const char* type;
    } UPS[] = {{_leftButton && _leftButton->wasReleasedLate(), kit::MouseEvent::MOUSE_UP},
               {_middleButton && _middleButton->wasReleasedLate(), kit::MouseEvent::MIDDLE_MOUSE_UP},
               {_rightButton && _rightButton->wasReleasedLate(), kit::MouseEvent::RIGHT_MOUSE_UP}};
    if (!UPS[0].late && !UPS[1].late && !UPS[2].late)
        return;
    // This mouse stays valid memory until the sending is over.
    const std::shared_ptr<GxMouse> keepAlive = GxG::mouse.get() == this ? GxG::mouse : nullptr;
    // The events sent below also reach this mouse's own onUp listeners on the stage; the flag is
    // set only while they are being sent.
    _sendingLateRelease = true;
    for (const auto& up : UPS)
        if (up.late)
        {
            kit::MouseEvent event(up.type);
            stage->dispatchEvent(event);
        }
    _sendingLateRelease = false;
}

void GxMouse::reset()
{
    for (GxMouseButton* button : {_leftButton.get(), _middleButton.get(), _rightButton.get()})
        if (button)
            button->reset();
}

void GxMouse::onFocus()
{
    // Button states from before the loss of focus are dropped, since a release in between may not
    // have been reported.
    reset();
    set_useSystemCursor(useSystemCursor);
    // Comes after set_useSystemCursor so that visibility has the last word: if the cursor was
    // hidden before, hideCursor also hides the system cursor again.
    set_visible(_visibleWhenFocusLost);
}

void GxMouse::onFocusLost()
{
    // Must be saved first, because set_visible(false) overwrites visible.
    _visibleWhenFocusLost = visible;
    if (visible)
        set_visible(false);
    // Must follow set_visible(false), which hides the system cursor as well; in the other order no
    // pointer would be left.
    kit::Mouse::show();
}

void GxMouse::destroy()
{
    // Goes first: removing the listeners needs both the stage and the buttons, which are released
    // below.
    listen(false);
    _stage.reset();
    // The image leaves the container too, so a mouse that replaces this one shows the only cursor.
    dropCursor();
    cursorContainer = nullptr;
    for (auto* button : {&_leftButton, &_middleButton, &_rightButton})
        if (*button)
        {
            (*button)->destroy();
            // Resets the unique_ptr, which frees the button; it is not the reset() of
            // GxMouseButton.
            button->reset();
        }
    unsubscribeGameStart();
}

// Replaces the current image. The offset is in the container's coordinates and is not multiplied
// by scale: an xOffset of -8 puts the image's left edge 8 units left of the pointer.
void GxMouse::load(Graphic graphic, double scale, std::int32_t xOffset, std::int32_t yOffset)
{
    dropCursor();
    _cursor = makeCursor(graphic);
    if (!_cursor)
        return;
    _cursor->set_x(xOffset);
    _cursor->set_y(yOffset);
    _cursor->set_scaleX(scale);
    _cursor->set_scaleY(scale);
    if (cursorContainer)
        cursorContainer->addChild(_cursor);
}

// While the container is shown, the image is replaced by the one load() gives without arguments,
// so the pointer does not vanish. When it is hidden the image is just dropped, and showCursor
// loads one when it is next needed.
void GxMouse::unload()
{
    if (!_cursor)
        return;
    if (cursorContainer && cursorContainer->get_visible())
        load();
    else
        dropCursor();
}

bool GxMouse::set_visible(bool value)
{
    visible = value;
    if (value)
        showCursor();
    else
        hideCursor();
    return value;
}

bool GxMouse::set_useSystemCursor(bool value)
{
    useSystemCursor = value;
    if (value)
        showSystemCursor();
    else
        hideSystemCursor();
    return value;
}

// With the system cursor in use, the container and its image are left as they are. Otherwise the
// image is loaded at the first showing, not at construction.
void GxMouse::showCursor()
{
    if (useSystemCursor)
    {
        kit::Mouse::show();
        return;
    }
    if (!_cursor)
        load();
    if (cursorContainer)
        cursorContainer->set_visible(true);
    kit::Mouse::hide();
}

// Hides both cursors, even when the system cursor is the one in use.
void GxMouse::hideCursor()
{
    if (cursorContainer)
        cursorContainer->set_visible(false);
    kit::Mouse::hide();
}

void GxMouse::showSystemCursor()
{
    if (cursorContainer)
        cursorContainer->set_visible(false);
    kit::Mouse::show();
}

void GxMouse::hideSystemCursor()
{
    // The game's cursor comes back only if it is meant to be visible; the system cursor is hidden
    // either way.
    if (visible && cursorContainer)
        cursorContainer->set_visible(true);
    kit::Mouse::hide();
}

void GxMouse::onGameStart()
{
    // Assigns the same value again for the sake of its effect: the cursors are shown or hidden
    // anew to match the flags.
    set_visible(visible);
}

void GxMouse::onMouseWheel(kit::Event& event)
{
    if (!enabled)
        return;
    _wheelUsed = true;
    // Several wheel events between two updates do not add up: deltas 1 and then 2 leave 2.
    if (const auto* mouseEvent = dynamic_cast<const kit::MouseEvent*>(&event))
        wheel = mouseEvent->delta;
}

void GxMouse::onMouseLeave(kit::Event& event)
{
    // The left button is not touched here: the stage reports its release wherever it happens.
    if (_rightButton)
        _rightButton->onUp(event);
    if (_middleButton)
        _middleButton->onUp(event);
}

// Returns a record only when the position, the left button or the wheel differs from the last one,
// so std::nullopt means unchanged, not idle. The middle and right buttons are not recorded.
std::optional<MouseRecord> GxMouse::record()
{
    const std::int32_t left = _leftButton ? _leftButton->current : GxInputStatus::RELEASED;
    if (_lastX == _globalScreenX && _lastY == _globalScreenY && _lastLeftButtonState == left && _lastWheel == wheel)
        return std::nullopt;
    _lastX = _globalScreenX;
    _lastY = _globalScreenY;
    _lastLeftButtonState = left;
    _lastWheel = wheel;
    return MouseRecord(_globalScreenX, _globalScreenY, left, wheel);
}

void GxMouse::playback(const MouseRecord& mouseRecord)
{
    const auto stage = _stage.lock();
    // Sends one release per click, at the change from down to up; going on from JUST_RELEASED to
    // RELEASED sends nothing more.
    if (isDown(_lastLeftButtonState) && isUp(mouseRecord.button) && stage)
    {
        kit::MouseEvent up(kit::MouseEvent::MOUSE_UP, true, false, mouseRecord.x, mouseRecord.y);
        stage->dispatchEvent(up);
    }
    // Written after the event is sent, because the event also reaches the button's onUp; the
    // recorded state is the one that stays.
    if (_leftButton)
        _leftButton->current = mouseRecord.button;
    _lastLeftButtonState = mouseRecord.button;
    wheel = mouseRecord.wheel;
    _globalScreenX = mouseRecord.x;
    _globalScreenY = mouseRecord.y;
    updatePositions();
}

bool GxMouse::get_pressed() const
{
    return buttonPressed(_leftButton);
}
bool GxMouse::get_justPressed() const
{
    return buttonJustPressed(_leftButton);
}
bool GxMouse::get_justReleased() const
{
    return buttonJustReleased(_leftButton);
}
bool GxMouse::get_pressedRight() const
{
    return buttonPressed(_rightButton);
}
bool GxMouse::get_justPressedRight() const
{
    return buttonJustPressed(_rightButton);
}
bool GxMouse::get_justReleasedRight() const
{
    return buttonJustReleased(_rightButton);
}
bool GxMouse::get_pressedMiddle() const
{
    return buttonPressed(_middleButton);
}
bool GxMouse::get_justPressedMiddle() const
{
    return buttonJustPressed(_middleButton);
}
bool GxMouse::get_justReleasedMiddle() const
{
    return buttonJustReleased(_middleButton);
}

const core::ClassInfo& GxMouse::CLASS_INFO()
{
    static const core::ClassInfo info("gx.input.mouse.GxMouse", nullptr, nullptr);
    return info;
}

void GxMouse::dropCursor()
{
    if (!_cursor)
        return;
    // The image may never have been added, as when load() ran without a container, so removal is
    // asked for only if it is there.
    if (cursorContainer && cursorContainer->contains(_cursor.get()))
        cursorContainer->removeChild(_cursor.get());
    // The pixels can be freed because makeCursor clones a bitmap it is given, so the caller's own
    // image is untouched.
    if (const auto& pixels = _cursor->get_bitmapData())
        pixels->dispose();
    _cursor = nullptr;
}

// Adds or removes the same eight listeners from one table, so the two directions cannot drift
// apart. Removal binds the same objects and methods again to name the listeners, which is why the
// buttons must still exist.
void GxMouse::listen(bool on)
{
    // A stage that has been closed took its listeners along.
    const auto stage = _stage.lock();
    if (!stage || !_leftButton || !_middleButton || !_rightButton)
        return;
    const struct
    {
        const char* type;
        Listener listener;
    } LISTENERS[] = {
        {kit::MouseEvent::MOUSE_DOWN, Listener::bind(_leftButton.get(), &GxMouseButton::onDown)},
        {kit::MouseEvent::MOUSE_UP, Listener::bind(_leftButton.get(), &GxMouseButton::onUp)},
        {kit::MouseEvent::MIDDLE_MOUSE_DOWN, Listener::bind(_middleButton.get(), &GxMouseButton::onDown)},
        {kit::MouseEvent::MIDDLE_MOUSE_UP, Listener::bind(_middleButton.get(), &GxMouseButton::onUp)},
        {kit::MouseEvent::RIGHT_MOUSE_DOWN, Listener::bind(_rightButton.get(), &GxMouseButton::onDown)},
        {kit::MouseEvent::RIGHT_MOUSE_UP, Listener::bind(_rightButton.get(), &GxMouseButton::onUp)},
        {kit::Event::MOUSE_LEAVE, Listener::bind(this, &GxMouse::onMouseLeave)},
        {kit::MouseEvent::MOUSE_WHEEL, Listener::bind(this, &GxMouse::onMouseWheel)},
    };
    for (const auto& l : LISTENERS)
    {
        if (on)
            stage->addEventListener(l.type, l.listener);
        else
            stage->removeEventListener(l.type, l.listener);
    }
}

void GxMouse::unsubscribeGameStart()
{
    // If the signals object is already gone, its subscriptions went with it and there is nothing
    // to remove.
    if (auto signals = _signals.lock())
        signals->gameStarted.remove(core::Delegate<void()>::bind(this, &GxMouse::onGameStart));
    _signals.reset();
}
