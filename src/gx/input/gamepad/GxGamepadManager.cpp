/*
 * Turns the stage's joystick events into the state of one gamepad per device and answers questions
 * across all gamepads. The input handlers find or make the gamepad through createByID and write
 * the new button, axis, hat or ball value at once; update() later passes the step on to each
 * gamepad. The same objects are shared by two lists, _gamepads by device id and _activeGamepads by
 * creation order, so adding or removing one must touch both. Queries over all gamepads walk the
 * first list and skip its empty slots.
 */
#include "gx/input/gamepad/GxGamepadManager.h"

#include "gx/input/gamepad/GxGamepad.h"
#include "gx/input/gamepad/GxGamepadButton.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"
#include "gx/math/GxPoint.h"
#include "gx/util/GxDestroyUtil.h"

#include "kit/JoystickEvent.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include <algorithm>
#include <cmath>

namespace
{
using Listener = kit::EventDispatcher::Listener;

// The dead-zone rule of the ball and the hat: a magnitude equal to the dead zone is kept.
double outsideDeadZone(double value, double deadZone)
{
    // The sign survives, as only the magnitude is compared: with a dead zone of 0.15, -0.1 becomes
    // 0 and -0.5 stays -0.5.
    return std::abs(value) < deadZone ? 0 : value;
}
} // namespace

GxGamepadManager::GxGamepadManager()
{
    // Held weakly, so the manager does not keep the stage alive. Without a stage nothing is
    // registered, but handleButtonDown and handleButtonUp can still be called directly.
    if (kit::Stage* stage = kit::Lib::stage())
        _stage = stage->weak_from_this();
    listen(true);
}

GxGamepadManager::~GxGamepadManager()
{
    destroy();
}

GxGamepad* GxGamepadManager::findByID(std::int32_t deviceID) const
{
    // An id past the end and an empty slot both give nullptr, so createByID treats them alike.
    if (deviceID < 0 || static_cast<std::size_t>(deviceID) >= _gamepads.size())
        return nullptr;
    return _gamepads[static_cast<std::size_t>(deviceID)].get();
}

GxGamepad* GxGamepadManager::createByID(std::int32_t deviceID, std::optional<GxGamepadModel> model)
{
    // The list is indexed by device id: a stray id must neither write outside it nor grow it without bound.
    if (_destroyed || deviceID < 0 || deviceID >= MAX_DEVICES)
        return nullptr;
    GxGamepad* gamepad = findByID(deviceID);
    if (gamepad == nullptr)
    {
        auto made = std::make_shared<GxGamepad>(deviceID, this, model);
        gamepad = made.get();
        const auto index = static_cast<std::size_t>(deviceID);
        // Grows just far enough: device 3 arriving first gives four slots, with 0 to 2 empty.
        if (index >= _gamepads.size())
            _gamepads.resize(index + 1);
        _gamepads[index] = made;
        // Reusing a gap leaves the getByID indexes of the other gamepads unchanged.
        auto freeSlot = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
        if (freeSlot != _activeGamepads.end())
            *freeSlot = std::move(made);
        else
            _activeGamepads.push_back(std::move(made));
    }
    // Reached for an existing gamepad too, so lastActive follows the events.
    lastActive = gamepad;
    if (firstActive == nullptr)
        firstActive = gamepad;
    return gamepad;
}

void GxGamepadManager::removeByID(std::int32_t deviceID)
{
    GxGamepad* gamepad = findByID(deviceID);
    if (gamepad == nullptr)
        return;
    // Kept alive until the end of this call, whoever else let go of it.
    const std::shared_ptr<GxGamepad> held = _gamepads[static_cast<std::size_t>(deviceID)];
    GxDestroyUtil::destroy(gamepad);
    _gamepads[static_cast<std::size_t>(deviceID)] = nullptr;
    for (auto& slot : _activeGamepads)
        if (slot.get() == gamepad)
        {
            // The slot is emptied, not erased, so later indexes stay in place. A gamepad sits in
            // this list once, so the search can stop.
            slot = nullptr;
            break;
        }
    // Both are plain pointers and would dangle once the gamepad is freed. An emptied firstActive
    // goes to the next gamepad createByID hands out, not to the next in the list.
    if (lastActive == gamepad)
        lastActive = nullptr;
    if (firstActive == gamepad)
        firstActive = nullptr;
}

GxGamepad* GxGamepadManager::getByID(std::int32_t index) const
{
    // Counts by creation, not by device id: when device 5 arrives before device 2, index 0 is
    // device 5.
    if (index < 0 || static_cast<std::size_t>(index) >= _activeGamepads.size())
        return nullptr;
    return _activeGamepads[static_cast<std::size_t>(index)].get();
}

std::vector<std::int32_t> GxGamepadManager::getActiveGamepadIDs() const
{
    std::vector<std::int32_t> ids;
    // The overload returns a reference to the local list; the by-value return type copies it out
    // before that list ends.
    return getActiveGamepadIDs(ids);
}

std::vector<std::int32_t>& GxGamepadManager::getActiveGamepadIDs(std::vector<std::int32_t>& ids) const
{
    // Adds to the end without clearing, so a list reused between calls must be cleared by the
    // caller.
    for (const auto& gamepad : _gamepads)
        if (gamepad && gamepad->anyInput())
            ids.push_back(gamepad->id);
    return ids;
}

std::vector<GxGamepad*> GxGamepadManager::getActiveGamepads() const
{
    std::vector<GxGamepad*> gamepads;
    return getActiveGamepads(gamepads);
}

std::vector<GxGamepad*>& GxGamepadManager::getActiveGamepads(std::vector<GxGamepad*>& gamepads) const
{
    for (const auto& gamepad : _gamepads)
        if (gamepad && gamepad->anyInput())
            gamepads.push_back(gamepad.get());
    return gamepads;
}

std::int32_t GxGamepadManager::getFirstActiveGamepadID() const
{
    const GxGamepad* gamepad = getFirstActiveGamepad();
    return gamepad ? gamepad->id : -1;
}

GxGamepad* GxGamepadManager::getFirstActiveGamepad() const
{
    // Searched afresh with anyInput on each call; the firstActive field plays no part.
    for (const auto& gamepad : _gamepads)
        if (gamepad && gamepad->anyInput())
            return gamepad.get();
    return nullptr;
}

std::int32_t GxGamepadManager::get_numActiveGamepads() const
{
    // Does not ask anyInput: two idle gamepads count as 2 here while getActiveGamepads gives an
    // empty list.
    std::int32_t count = 0;
    for (const auto& gamepad : _gamepads)
        if (gamepad)
            ++count;
    return count;
}

bool GxGamepadManager::anyInput() const
{
    return getFirstActiveGamepad() != nullptr;
}

bool GxGamepadManager::anyButton(std::int32_t state) const
{
    for (const auto& gamepad : _gamepads)
        if (gamepad && gamepad->anyButton(state))
            return true;
    return false;
}

bool GxGamepadManager::anyPressed(std::int32_t inputID) const
{
    return anyHasState(inputID, GxInputStatus::PRESSED);
}

bool GxGamepadManager::anyJustPressed(std::int32_t inputID) const
{
    return anyHasState(inputID, GxInputStatus::JUST_PRESSED);
}

bool GxGamepadManager::anyJustReleased(std::int32_t inputID) const
{
    return anyHasState(inputID, GxInputStatus::JUST_RELEASED);
}

bool GxGamepadManager::anyHasState(std::int32_t inputID, std::int32_t state) const
{
    // anyPressed, anyJustPressed and anyJustReleased end here with their state filled in; one
    // matching gamepad is enough.
    for (const auto& gamepad : _gamepads)
        if (gamepad && gamepad->checkStatus(inputID, state))
            return true;
    return false;
}

double GxGamepadManager::anyMovedXAxis(const GxGamepadAnalogStick* stick) const
{
    // The first non-zero value wins, not the largest: 0.2 on device 0 and 0.9 on device 1 give
    // 0.2.
    for (const auto& gamepad : _gamepads)
        if (gamepad)
            if (const double value = gamepad->getXAxisRaw(stick); value != 0)
                return value;
    return 0;
}

double GxGamepadManager::anyMovedYAxis(const GxGamepadAnalogStick* stick) const
{
    for (const auto& gamepad : _gamepads)
        if (gamepad)
            if (const double value = gamepad->getYAxisRaw(stick); value != 0)
                return value;
    return 0;
}

GxGamepadModel GxGamepadManager::getModelFromJoystick(double number)
{
    // The model code arrives as a double: 1.6 becomes 2 and gives PS4, 2.5 becomes 3 and gives
    // OUYA. A code without a branch, such as 1, gives UNKNOWN.
    const double rounded = std::floor(number + 0.5);
    if (rounded == 0)
        return GxGamepadModel::XINPUT;
    if (rounded == 2)
        return GxGamepadModel::PS4;
    if (rounded == 3)
        return GxGamepadModel::OUYA;
    if (rounded == 4)
        return GxGamepadModel::MAYFLASH_WII_REMOTE;
    if (rounded == 5)
        return GxGamepadModel::WII_REMOTE;
    return GxGamepadModel::UNKNOWN;
}

void GxGamepadManager::update()
{
    for (const auto& gamepad : _gamepads)
        if (gamepad)
            gamepad->update();
}

void GxGamepadManager::reset()
{
    for (const auto& gamepad : _gamepads)
        if (gamepad)
            gamepad->reset();
}

void GxGamepadManager::onFocusLost()
{
    // A button let go while the program has no focus may send no release event and would then stay
    // pressed.
    reset();
}

void GxGamepadManager::destroy()
{
    // The listeners are bound to this manager: an event after destroy (or after the manager is gone) must not
    // reach it.
    listen(false);
    // Must come after listen(false), which needs the stage to remove the listeners. When the
    // destructor follows an explicit destroy(), listen finds no stage and returns.
    _stage.reset();
    GxDestroyUtil::destroyArray(_gamepads);
    lastActive = nullptr;
    firstActive = nullptr;
    // From here createByID returns nullptr, so input handlers called directly do nothing either.
    _destroyed = true;
}

void GxGamepadManager::handleAxisMove(kit::Event& event)
{
    const auto* joystick = dynamic_cast<const kit::JoystickEvent*>(&event);
    if (joystick == nullptr)
        return;
    GxGamepad* gamepad = createByID(joystick->device);
    if (gamepad == nullptr)
        return;
    // The event's values are copied, never adopted: a platform that reuses one array per device would
    // otherwise make the old and the new values the same.
    const std::size_t oldCount = gamepad->axis.size();
    const std::size_t count = joystick->axis.size();
    gamepad->axis.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto index = static_cast<std::int32_t>(i);
        double value = joystick->axis[i];
        // Read before the slot is overwritten below; an axis the gamepad did not have before
        // counts as 0.
        const double oldValue = i < oldCount ? gamepad->axis[i] : 0;
        // Stick axes are stored as they come, after the gamepad has been told the new and old
        // values. Other axes, unless used for motion, are mapped from -1..1 to 0..1: -1 becomes 0,
        // 0 becomes 0.5 and 1 stays 1.
        if (gamepad->isAxisForAnalogStick(index))
            gamepad->handleAxisMove(index, value, oldValue);
        else if (!gamepad->mapping->isAxisForMotion(index))
            value = (value + 1) * 0.5;
        gamepad->axis[i] = value;
    }
    gamepad->axisActive = true;
}

void GxGamepadManager::handleBallMove(kit::Event& event)
{
    const auto* joystick = dynamic_cast<const kit::JoystickEvent*>(&event);
    if (joystick == nullptr)
        return;
    // The gamepad is made even if it turns out to have no ball, so the event still moves
    // lastActive.
    if (GxGamepad* gamepad = createByID(joystick->device); gamepad && gamepad->ball)
        copyToPointWithDeadzone(*gamepad, *gamepad->ball, *joystick);
}

void GxGamepadManager::handleButtonDownEvent(kit::Event& event)
{
    if (const auto* joystick = dynamic_cast<const kit::JoystickEvent*>(&event))
        handleButtonDown(joystick->device, joystick->id);
}

void GxGamepadManager::handleButtonDown(std::int32_t deviceID, std::int32_t rawID)
{
    if (GxGamepad* gamepad = createByID(deviceID))
        if (GxGamepadButton* button = gamepad->getButton(rawID))
            button->press();
}

void GxGamepadManager::handleButtonUpEvent(kit::Event& event)
{
    if (const auto* joystick = dynamic_cast<const kit::JoystickEvent*>(&event))
        handleButtonUp(joystick->device, joystick->id);
}

void GxGamepadManager::handleButtonUp(std::int32_t deviceID, std::int32_t rawID)
{
    if (GxGamepad* gamepad = createByID(deviceID))
        if (GxGamepadButton* button = gamepad->getButton(rawID))
            button->release();
}

void GxGamepadManager::handleHatMove(kit::Event& event)
{
    const auto* joystick = dynamic_cast<const kit::JoystickEvent*>(&event);
    if (joystick == nullptr)
        return;
    GxGamepad* gamepad = createByID(joystick->device);
    if (gamepad == nullptr || gamepad->hat == nullptr)
        return;
    // Saved first, as the copy below overwrites the point and the old values decide which button
    // to release.
    const double oldX = gamepad->hat->x;
    const double oldY = gamepad->hat->y;
    copyToPointWithDeadzone(*gamepad, *gamepad->hat, *joystick);
    // Left and up are the negative directions. The axes are checked apart, so a diagonal such as
    // (1, -1) presses both right and up.
    checkDpadAxisChange(joystick->device, GxGamepadInputID::DPAD_LEFT, GxGamepadInputID::DPAD_RIGHT, oldX,
                        gamepad->hat->x);
    checkDpadAxisChange(joystick->device, GxGamepadInputID::DPAD_UP, GxGamepadInputID::DPAD_DOWN, oldY,
                        gamepad->hat->y);
}

void GxGamepadManager::checkDpadAxisChange(std::int32_t deviceID, std::int32_t negativeID, std::int32_t positiveID,
                                           double oldValue, double newValue)
{
    // An axis that did not move must not press its button again.
    if (oldValue == newValue)
        return;
    GxGamepad* gamepad = createByID(deviceID);
    if (gamepad == nullptr || !gamepad->mapping)
        return;
    const std::int32_t negativeRaw = gamepad->mapping->getRawID(negativeID);
    const std::int32_t positiveRaw = gamepad->mapping->getRawID(positiveID);
    GxGamepadButton* button = nullptr;
    // Release comes before press: going from -1 to 1 lets go of the negative button, then presses
    // the positive one. The comparison is exact, so a value such as 0.5 presses neither.
    if (oldValue == -1)
        button = gamepad->getButton(negativeRaw);
    else if (oldValue == 1)
        button = gamepad->getButton(positiveRaw);
    if (button)
        button->release();
    button = nullptr;
    if (newValue == -1)
        button = gamepad->getButton(negativeRaw);
    else if (newValue == 1)
        button = gamepad->getButton(positiveRaw);
    if (button)
        button->press();
}

void GxGamepadManager::handleDeviceAdded(kit::Event& event)
{
    // A device already known from an earlier event keeps its model, as createByID uses the
    // argument just when it makes a gamepad.
    if (const auto* joystick = dynamic_cast<const kit::JoystickEvent*>(&event))
        (void)createByID(joystick->device, getModelFromJoystick(joystick->x));
}

void GxGamepadManager::handleDeviceRemoved(kit::Event& event)
{
    if (const auto* joystick = dynamic_cast<const kit::JoystickEvent*>(&event))
        removeByID(joystick->device);
}

void GxGamepadManager::copyToPointWithDeadzone(const GxGamepad& gamepad, GxPoint& point,
                                               const kit::JoystickEvent& event) const
{
    // Each axis is tested on its own: with a dead zone of 0.15, (0.1, 1) becomes (0, 1).
    const double deadZone = gamepad.get_deadZone();
    point.x = outsideDeadZone(event.x, deadZone);
    point.y = outsideDeadZone(event.y, deadZone);
}

const core::ClassInfo& GxGamepadManager::CLASS_INFO()
{
    static const core::ClassInfo info("gx.input.gamepad.GxGamepadManager", nullptr, nullptr);
    return info;
}

void GxGamepadManager::listen(bool on)
{
    // A stage that has been closed took its listeners along.
    const auto stage = _stage.lock();
    if (!stage)
        return;
    // One table serves adding and removing, so the two sets cannot drift apart. Removal passes
    // freshly bound listeners and so relies on two binds of the same object and method comparing
    // equal.
    const struct
    {
        const char* type;
        Listener listener;
    } LISTENERS[] = {
        {kit::JoystickEvent::AXIS_MOVE, Listener::bind(this, &GxGamepadManager::handleAxisMove)},
        {kit::JoystickEvent::BALL_MOVE, Listener::bind(this, &GxGamepadManager::handleBallMove)},
        {kit::JoystickEvent::BUTTON_DOWN, Listener::bind(this, &GxGamepadManager::handleButtonDownEvent)},
        {kit::JoystickEvent::BUTTON_UP, Listener::bind(this, &GxGamepadManager::handleButtonUpEvent)},
        {kit::JoystickEvent::HAT_MOVE, Listener::bind(this, &GxGamepadManager::handleHatMove)},
        {kit::JoystickEvent::DEVICE_REMOVED, Listener::bind(this, &GxGamepadManager::handleDeviceRemoved)},
        {kit::JoystickEvent::DEVICE_ADDED, Listener::bind(this, &GxGamepadManager::handleDeviceAdded)},
    };
    for (const auto& l : LISTENERS)
    {
        if (on)
            stage->addEventListener(l.type, l.listener);
        else
            stage->removeEventListener(l.type, l.listener);
    }
}
