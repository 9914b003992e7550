// A gamepad's buttons by name in one state: `gamepad.pressed.get_A()`. The triggers read their fake buttons.
#pragma once
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/lists/GxBaseGamepadList.h"

// Each getter passes a fixed input id to the inherited check, which has the gamepad's current
// mapping translate it to a raw number and then tests that button for the list's status. The same
// getter therefore follows the mapping when the controller changes, and the class adds no state of
// its own. Without a gamepad or a mapping every getter answers false.
class GxGamepadButtonList : public GxBaseGamepadList
{
public:
    // The status is fixed here for all getters, so a gamepad needs one list for each state it
    // wants to ask about.
    GxGamepadButtonList(std::int32_t listStatus, GxGamepad* owner) : GxBaseGamepadList(listStatus, owner) {}

    [[nodiscard]] bool get_A() const { return check(GxGamepadInputID::A); }
    [[nodiscard]] bool get_B() const { return check(GxGamepadInputID::B); }
    [[nodiscard]] bool get_X() const { return check(GxGamepadInputID::X); }
    [[nodiscard]] bool get_Y() const { return check(GxGamepadInputID::Y); }
    [[nodiscard]] bool get_LEFT_SHOULDER() const { return check(GxGamepadInputID::LEFT_SHOULDER); }
    [[nodiscard]] bool get_RIGHT_SHOULDER() const { return check(GxGamepadInputID::RIGHT_SHOULDER); }
    [[nodiscard]] bool get_BACK() const { return check(GxGamepadInputID::BACK); }
    [[nodiscard]] bool get_START() const { return check(GxGamepadInputID::START); }
    // Pressing the stick down like a button; its movement is judged by GxGamepadAnalogStateList.
    [[nodiscard]] bool get_LEFT_STICK_CLICK() const { return check(GxGamepadInputID::LEFT_STICK_CLICK); }
    [[nodiscard]] bool get_RIGHT_STICK_CLICK() const { return check(GxGamepadInputID::RIGHT_STICK_CLICK); }
    [[nodiscard]] bool get_GUIDE() const { return check(GxGamepadInputID::GUIDE); }
    [[nodiscard]] bool get_DPAD_UP() const { return check(GxGamepadInputID::DPAD_UP); }
    [[nodiscard]] bool get_DPAD_DOWN() const { return check(GxGamepadInputID::DPAD_DOWN); }
    [[nodiscard]] bool get_DPAD_LEFT() const { return check(GxGamepadInputID::DPAD_LEFT); }
    [[nodiscard]] bool get_DPAD_RIGHT() const { return check(GxGamepadInputID::DPAD_RIGHT); }
    /// The trigger's fake button, not its axis.
    [[nodiscard]] bool get_LEFT_TRIGGER() const { return check(GxGamepadInputID::LEFT_TRIGGER_FAKE); }
    [[nodiscard]] bool get_RIGHT_TRIGGER() const { return check(GxGamepadInputID::RIGHT_TRIGGER_FAKE); }
    [[nodiscard]] bool get_EXTRA_0() const { return check(GxGamepadInputID::EXTRA_0); }
    [[nodiscard]] bool get_EXTRA_1() const { return check(GxGamepadInputID::EXTRA_1); }
    [[nodiscard]] bool get_EXTRA_2() const { return check(GxGamepadInputID::EXTRA_2); }
    [[nodiscard]] bool get_EXTRA_3() const { return check(GxGamepadInputID::EXTRA_3); }
};
