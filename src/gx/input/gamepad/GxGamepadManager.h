// The engine's gamepad input (GxG::gamepads): one GxGamepad per platform device id, made on the device's first
// joystick event of any kind, fed by the stage's joystick events at once and settled once per update step.
// Device ids from MAX_DEVICES up, and negative ones, are ignored. After destroy() events change nothing.
#pragma once
#include "gx/input/GxInputStatus.h"
#include "gx/input/IGxInputManager.h"
#include "gx/input/gamepad/GxGamepadModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kit
{
class Event;
class EventDispatcher;
class JoystickEvent;
} // namespace kit
class GxGamepad;
class GxGamepadAnalogStick;
class GxPoint;

class GxGamepadManager : public IGxInputManager
{
public:
    /// The number of device ids a manager keeps gamepads for (0 to MAX_DEVICES - 1).
    static constexpr std::int32_t MAX_DEVICES = 64;

    /// Listens to the stage's joystick events (when there is a stage).
    GxGamepadManager();
    ~GxGamepadManager() override;
    GxGamepadManager(const GxGamepadManager&) = delete;
    GxGamepadManager& operator=(const GxGamepadManager&) = delete;

    /// The gamepad of deviceID, made (with model, XINPUT when none) when there is none; a model given for an
    /// existing gamepad is ignored. nullptr for an id outside 0 to MAX_DEVICES - 1 or once destroyed.
    GxGamepad* createByID(std::int32_t deviceID, std::optional<GxGamepadModel> model = std::nullopt);
    /// Destroys and forgets the gamepad of deviceID; the id is free again.
    void removeByID(std::int32_t deviceID);
    /// The index-th gamepad in creation order (removed ones leave a gap that the next new one fills); nullptr
    /// outside the list.
    [[nodiscard]] GxGamepad* getByID(std::int32_t index) const;
    /// The ids of the gamepads that show input, in device-id order, as a new list.
    [[nodiscard]] std::vector<std::int32_t> getActiveGamepadIDs() const;
    /// The same appended to ids, which is returned.
    std::vector<std::int32_t>& getActiveGamepadIDs(std::vector<std::int32_t>& ids) const;
    /// The gamepads that show input, in device-id order, as a new list.
    [[nodiscard]] std::vector<GxGamepad*> getActiveGamepads() const;
    std::vector<GxGamepad*>& getActiveGamepads(std::vector<GxGamepad*>& gamepads) const;
    /// The id of the first gamepad showing input in device-id order, -1 for none.
    [[nodiscard]] std::int32_t getFirstActiveGamepadID() const;
    [[nodiscard]] GxGamepad* getFirstActiveGamepad() const;
    /// The number of connected gamepads, with or without input.
    [[nodiscard]] std::int32_t get_numActiveGamepads() const;
    /// Whether some gamepad shows input.
    [[nodiscard]] bool anyInput() const;
    /// Whether some gamepad has a button with state (GxInput::hasState: PRESSED also holds while just pressed).
    [[nodiscard]] bool anyButton(std::int32_t state = GxInputStatus::PRESSED) const;
    /// Whether some gamepad's button of inputID is exactly in that state.
    [[nodiscard]] bool anyPressed(std::int32_t inputID) const;
    [[nodiscard]] bool anyJustPressed(std::int32_t inputID) const;
    [[nodiscard]] bool anyJustReleased(std::int32_t inputID) const;
    [[nodiscard]] bool anyHasState(std::int32_t inputID, std::int32_t state) const;
    /// The first non-zero x (or y) of stick in device-id order, else 0.
    [[nodiscard]] double anyMovedXAxis(const GxGamepadAnalogStick* stick) const;
    [[nodiscard]] double anyMovedYAxis(const GxGamepadAnalogStick* stick) const;
    /// The model of a device-added event's x, rounded with halves up.
    [[nodiscard]] static GxGamepadModel getModelFromJoystick(double number);

    /// Settles every gamepad (update order: device id).
    void update() override;
    /// Releases every button and zeroes every axis, hat and ball.
    void reset() override;
    void onFocus() override {}
    /// As reset().
    void onFocusLost() override;
    /// Destroys every gamepad and stops listening to the stage.
    void destroy() override;

    // Stage listeners, and their work from plain numbers.
    void handleAxisMove(kit::Event& event);
    void handleBallMove(kit::Event& event);
    void handleButtonDownEvent(kit::Event& event);
    void handleButtonDown(std::int32_t deviceID, std::int32_t rawID);
    void handleButtonUpEvent(kit::Event& event);
    void handleButtonUp(std::int32_t deviceID, std::int32_t rawID);
    void handleHatMove(kit::Event& event);
    /// Releases the button of the old hat value and presses the one of the new (-1 negativeID, 1 positiveID).
    void checkDpadAxisChange(std::int32_t deviceID, std::int32_t negativeID, std::int32_t positiveID, double oldValue,
                             double newValue);
    void handleDeviceAdded(kit::Event& event);
    void handleDeviceRemoved(kit::Event& event);
    /// point = the event's (x, y), each zeroed below the gamepad's dead zone.
    void copyToPointWithDeadzone(const GxGamepad& gamepad, GxPoint& point, const kit::JoystickEvent& event) const;

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The first gamepad handed out while this was null; cleared when it is removed. Not owned.
    GxGamepad* firstActive = nullptr;
    /// The gamepad of the latest event; cleared when it is removed. Not owned.
    GxGamepad* lastActive = nullptr;
    /// When set, every gamepad uses it in place of its own dead zone.
    std::optional<double> globalDeadZone;
    /// By device id; empty slots for ids never seen or removed.
    std::vector<std::shared_ptr<GxGamepad>> _gamepads;
    /// In creation order; a new gamepad takes the first empty slot.
    std::vector<std::shared_ptr<GxGamepad>> _activeGamepads;

private:
    void listen(bool on);
    [[nodiscard]] GxGamepad* findByID(std::int32_t deviceID) const;

    /// Where the listeners are; not owned.
    std::weak_ptr<kit::EventDispatcher> _stage;
    bool _destroyed = false;
};
