/*
 * Checks how joystick events turn into gamepads, their states and the manager's bookkeeping,
 * without a device or a running game. Each test builds events, passes them to the matching handler
 * and looks at the result, either at once or after update, which moves the edges on. Gamepads are
 * kept twice, by device id and in the order they were made, and several tests are about these two
 * orders and the slots that removal leaves empty. The first and last active pads are tracked
 * beside them.
 */
#include "gx/input/gamepad/GxGamepadManager.h"

#include "gx/input/gamepad/GxGamepad.h"
#include "gx/input/gamepad/GxGamepadButton.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/XInputID.h"
#include "gx/input/gamepad/mappings/XInputMapping.h"
#include "gx/math/GxPoint.h"

#include "kit/JoystickEvent.h"

#include <gtest/gtest.h>

namespace
{
using ID = GxGamepadInputID;
using Status = GxInputStatus;
using Model = GxGamepadModel;
using kit::JoystickEvent;

// A manager without a stage, fed by calling its listeners as the stage would.
class GamepadManagerTest : public ::testing::Test
{
protected:
    // The last arguments mean different things by type: id is the button for button events, x and
    // y are the position for hat and ball, and x is the model code when a device is added.
    void send(const char* type, int device, int id = 0, double x = 0, double y = 0)
    {
        JoystickEvent event(type, false, false, device, id, x, y);
        dispatch(event);
    }
    // Axis values travel as one array for the whole device, which the event's constructor does not
    // take, so it is filled in afterwards.
    void sendAxes(int device, std::vector<double> axes)
    {
        JoystickEvent event(JoystickEvent::AXIS_MOVE, false, false, device);
        event.axis = std::move(axes);
        manager.handleAxisMove(event);
    }
    // Takes the place of the stage's listener list. The kinds of event exclude each other, so at
    // most one handler runs.
    void dispatch(JoystickEvent& event)
    {
        const std::string& type = event.type();
        if (type == JoystickEvent::AXIS_MOVE)
            manager.handleAxisMove(event);
        else if (type == JoystickEvent::BALL_MOVE)
            manager.handleBallMove(event);
        else if (type == JoystickEvent::BUTTON_DOWN)
            manager.handleButtonDownEvent(event);
        else if (type == JoystickEvent::BUTTON_UP)
            manager.handleButtonUpEvent(event);
        else if (type == JoystickEvent::HAT_MOVE)
            manager.handleHatMove(event);
        else if (type == JoystickEvent::DEVICE_ADDED)
            manager.handleDeviceAdded(event);
        else if (type == JoystickEvent::DEVICE_REMOVED)
            manager.handleDeviceRemoved(event);
    }
    // The slot must hold a gamepad. A button that was never made gives -99, which keeps it apart
    // from one that exists and is released.
    std::int32_t stateOf(int device, std::int32_t raw)
    {
        GxGamepad* g = manager._gamepads.at(static_cast<std::size_t>(device)).get();
        if (static_cast<std::size_t>(raw) >= g->buttons.size() || !g->buttons[static_cast<std::size_t>(raw)])
            return -99;
        return g->buttons[static_cast<std::size_t>(raw)]->current;
    }

    GxGamepadManager manager;
};

TEST_F(GamepadManagerTest, AButtonFromAnUnseenDeviceMakesAnXInputGamepadForIt)
{
    send(JoystickEvent::BUTTON_DOWN, 3, 0);
    // The slots are indexed by device id, so device 3 needs four of them, and 0 to 2 stay empty.
    ASSERT_EQ(manager._gamepads.size(), 4u);
    GxGamepad* g = manager._gamepads[3].get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->id, 3);
    EXPECT_EQ(g->get_model(), Model::XINPUT);
    EXPECT_EQ(stateOf(3, 0), Status::JUST_PRESSED);
    EXPECT_EQ(manager.firstActive, g);
    EXPECT_EQ(manager.lastActive, g);
    EXPECT_EQ(manager.get_numActiveGamepads(), 1);
    EXPECT_EQ(manager._gamepads[0], nullptr);
    send(JoystickEvent::BUTTON_UP, 3, 0);
    EXPECT_EQ(stateOf(3, 0), Status::JUST_RELEASED) << "pressed and released before any update: the release shows";
}

TEST_F(GamepadManagerTest, TheAddedDevicesCodeIsRoundedHalfUpToItsModel)
{
    const struct
    {
        double code;
        Model model;
    } CASES[] = {
        {2.4, Model::PS4},   {2.5, Model::OUYA},        {-0.4, Model::XINPUT},  {-0.5, Model::XINPUT},
        {1, Model::UNKNOWN}, {5.49, Model::WII_REMOTE}, {0, Model::XINPUT},     {4, Model::MAYFLASH_WII_REMOTE},
        {7, Model::UNKNOWN}, {-3, Model::UNKNOWN},      {-0.6, Model::UNKNOWN},
    };
    int device = 0;
    for (const auto& c : CASES)
    {
        EXPECT_EQ(GxGamepadManager::getModelFromJoystick(c.code), c.model) << c.code;
        // Each case takes a new device id, because a pad that already exists would keep the model
        // of its first event.
        send(JoystickEvent::DEVICE_ADDED, device, 0, c.code);
        EXPECT_EQ(manager._gamepads[static_cast<std::size_t>(device)]->get_model(), c.model) << c.code;
        ++device;
    }
    // Device 4 belongs to the fifth case, code 1.
    GxGamepad* unknown = manager._gamepads[4].get();
    EXPECT_NE(dynamic_cast<XInputMapping*>(unknown->mapping.get()), nullptr) << "unknown pads read as XInput";
}

// Axis events can come before the device is announced. The pad is then made as XInput, and the
// later code 2, which would otherwise give a PS4 pad, does not change it or make a second one.
TEST_F(GamepadManagerTest, AGamepadMadeByAnEarlierEventKeepsItsModel)
{
    sendAxes(0, {0, 0, -1, 0, 0, -1});
    send(JoystickEvent::DEVICE_ADDED, 0, 0, 2);
    EXPECT_EQ(manager._gamepads[0]->get_model(), Model::XINPUT);
    EXPECT_EQ(manager.get_numActiveGamepads(), 1);
}

// The hat jumps from left to right without passing the centre, so one event has to release the old
// direction and press the new one.
TEST_F(GamepadManagerTest, TheHatPressesAndReleasesTheDpadButtons)
{
    const std::int32_t LEFT = XInputID::DPAD_LEFT, RIGHT = XInputID::DPAD_RIGHT, UP = XInputID::DPAD_UP;
    send(JoystickEvent::HAT_MOVE, 0, 0, -1, 0);
    EXPECT_EQ(stateOf(0, LEFT), Status::JUST_PRESSED);
    // Lets the first edge settle, so that the states after the next event come from that event
    // alone.
    manager.update();
    send(JoystickEvent::HAT_MOVE, 0, 0, 1, 0);
    EXPECT_EQ(stateOf(0, LEFT), Status::JUST_RELEASED);
    EXPECT_EQ(stateOf(0, RIGHT), Status::JUST_PRESSED);
    manager.update();
    send(JoystickEvent::HAT_MOVE, 0, 0, 0, -1);
    EXPECT_EQ(stateOf(0, RIGHT), Status::JUST_RELEASED);
    EXPECT_EQ(stateOf(0, UP), Status::JUST_PRESSED) << "up is y = -1";
    GxGamepad* g = manager._gamepads[0].get();
    EXPECT_DOUBLE_EQ(g->hat->x, 0);
    EXPECT_DOUBLE_EQ(g->hat->y, -1);

    // A second pad with no buttons yet, so that a button made by mistake would be noticed.
    GxGamepad* other = manager.createByID(1);
    send(JoystickEvent::HAT_MOVE, 1, 0, 0.1, 0);
    EXPECT_DOUBLE_EQ(other->hat->x, 0) << "inside the dead zone";
    EXPECT_TRUE(other->buttons.empty());
    send(JoystickEvent::HAT_MOVE, 1, 0, 0.15, 0);
    EXPECT_DOUBLE_EQ(other->hat->x, 0.15) << "exactly the dead zone is kept";
    EXPECT_TRUE(other->buttons.empty()) << "only -1 and 1 press";
}

// Each axis is cut off by itself: in the first event x at 0.15 is kept while y at -0.1 becomes 0.
TEST_F(GamepadManagerTest, TheBallKeepsValuesFromTheDeadZoneUp)
{
    send(JoystickEvent::BALL_MOVE, 0, 0, 0.15, -0.1);
    GxGamepad* g = manager._gamepads[0].get();
    EXPECT_DOUBLE_EQ(g->ball->x, 0.15);
    EXPECT_DOUBLE_EQ(g->ball->y, 0);
    send(JoystickEvent::BALL_MOVE, 0, 0, -0.8, 1);
    EXPECT_DOUBLE_EQ(g->ball->x, -0.8);
    EXPECT_DOUBLE_EQ(g->ball->y, 1);
    EXPECT_TRUE(g->anyInput());
}

// A trigger reports -1 at rest and 1 fully pulled, and is stored as (value + 1) / 2, so 0 becomes
// 0.5. Stick values keep their sign and size.
TEST_F(GamepadManagerTest, TriggerAxesAreStoredFromZeroToOneAndSticksAsTheyCome)
{
    // XInput: 0, 1 left stick; 2 left trigger; 3, 4 right stick; 5 right trigger.
    const struct
    {
        double trigger, stored;
    } CASES[] = {{-1, 0}, {0, 0.5}, {1, 1}};
    for (const auto& c : CASES)
    {
        sendAxes(0, {0.3, -0.2, c.trigger, 0, 0, c.trigger});
        const GxGamepad* g = manager._gamepads[0].get();
        EXPECT_DOUBLE_EQ(g->axis[2], c.stored) << c.trigger;
        EXPECT_DOUBLE_EQ(g->axis[5], c.stored) << c.trigger;
        EXPECT_DOUBLE_EQ(g->axis[0], 0.3);
        EXPECT_DOUBLE_EQ(g->axis[1], -0.2);
        EXPECT_TRUE(g->axisActive);
    }
    sendAxes(0, {0, 0, -1, 0, 0, -1, 0.4, -1});
    EXPECT_EQ(manager._gamepads[0]->axis.size(), 8u) << "as many axes as the device reports";
    // This axis lies beyond the six of an XInput pad. Its -1 is stored as 0, as a trigger's would
    // be.
    EXPECT_DOUBLE_EQ(manager._gamepads[0]->axis[7], 0);
}

// A crossing is found by comparing the stored values with the new ones. If the pad held on to the
// event's own array, both would read 0.2 after the change and the release would be missed.
TEST_F(GamepadManagerTest, TheAxisValuesAreCopiedSoAReusedEventStillCrossesTheThreshold)
{
    // A platform may send every change of a device in the one array.
    JoystickEvent event(JoystickEvent::AXIS_MOVE, false, false, 0);
    event.axis = {0.6, 0, -1, 0, 0, -1};
    manager.handleAxisMove(event);
    // The raw number of the button that stands for the stick pushed to the right.
    const std::int32_t RIGHT = XInputID::LEFT_ANALOG_STICK.rawRight;
    EXPECT_EQ(stateOf(0, RIGHT), Status::JUST_PRESSED);
    // The trigger conversion has to work on the pad's copy. Done in the event, it would turn -1
    // into 0, and a second pass over the same array would give 0.5.
    EXPECT_DOUBLE_EQ(event.axis[2], -1) << "the event's own values are left alone";
    event.axis[0] = 0.2;
    manager.handleAxisMove(event);
    EXPECT_EQ(stateOf(0, RIGHT), Status::JUST_RELEASED) << "the old value was kept apart from the new";
    EXPECT_DOUBLE_EQ(manager._gamepads[0]->axis[0], 0.2);
}

// Removing a pad empties its place in both lists but does not shorten them, so the other pads keep
// their indexes and the next new pad fills the gap.
TEST_F(GamepadManagerTest, ARemovedDevicesSlotsAreReusedByTheNextGamepad)
{
    for (int device = 0; device < 3; ++device)
        send(JoystickEvent::DEVICE_ADDED, device);
    GxGamepad* first = manager._gamepads[0].get();
    const std::shared_ptr<GxGamepad> middle = manager._gamepads[1]; // a holder keeps it valid memory
    EXPECT_EQ(manager.firstActive, first);
    send(JoystickEvent::DEVICE_REMOVED, 1);
    EXPECT_EQ(manager._gamepads[1], nullptr);
    EXPECT_EQ(manager._activeGamepads[1], nullptr);
    EXPECT_FALSE(middle->connected) << "destroyed";
    EXPECT_EQ(manager.get_numActiveGamepads(), 2);
    EXPECT_EQ(manager.getByID(1), nullptr);
    // Removing the same device twice, or one that never had a slot, must leave the count alone.
    send(JoystickEvent::DEVICE_REMOVED, 1);
    send(JoystickEvent::DEVICE_REMOVED, 40);
    EXPECT_EQ(manager.get_numActiveGamepads(), 2) << "nothing to remove";

    // A button event is enough to bring the device back. It gets a new gamepad rather than the
    // destroyed one.
    send(JoystickEvent::BUTTON_DOWN, 1, 2);
    GxGamepad* again = manager._gamepads[1].get();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->connected);
    EXPECT_EQ(manager.getByID(1), again) << "the first empty slot of the creation order";
    EXPECT_EQ(manager._activeGamepads.size(), 3u);
    EXPECT_EQ(manager.lastActive, again);
    EXPECT_EQ(manager.firstActive, first);

    send(JoystickEvent::DEVICE_REMOVED, 0);
    // No other pad moves up, although devices 1 and 2 are still there.
    EXPECT_EQ(manager.firstActive, nullptr);
    send(JoystickEvent::DEVICE_REMOVED, 1);
    EXPECT_EQ(manager.lastActive, nullptr);
    send(JoystickEvent::DEVICE_REMOVED, 2);
    // With every slot empty, the new pad becomes both first and last active without any input. It
    // takes place 0 of the creation order although its device id is 2.
    send(JoystickEvent::DEVICE_ADDED, 2);
    EXPECT_EQ(manager.firstActive, manager._gamepads[2].get());
    EXPECT_EQ(manager.lastActive, manager._gamepads[2].get());
    EXPECT_EQ(manager.getByID(0), manager._gamepads[2].get());
}

// The pads are made in the order 3, 1, 2. getByID follows that order, while the searches for
// active pads go by device id and so find 1 first.
TEST_F(GamepadManagerTest, CreationOrderAndDeviceOrderAreApart)
{
    send(JoystickEvent::BUTTON_DOWN, 3, 0);
    send(JoystickEvent::BUTTON_DOWN, 1, 0);
    send(JoystickEvent::DEVICE_ADDED, 2); // connected, no input
    EXPECT_EQ(manager.getByID(0)->id, 3);
    EXPECT_EQ(manager.getByID(1)->id, 1);
    EXPECT_EQ(manager.getByID(3), nullptr);
    EXPECT_EQ(manager.getByID(-1), nullptr);
    EXPECT_EQ(manager.getFirstActiveGamepadID(), 1);
    EXPECT_EQ(manager.getFirstActiveGamepad(), manager._gamepads[1].get());
    // This counts connected pads, the idle device 2 among them. The id list below holds just the
    // pads with input.
    EXPECT_EQ(manager.get_numActiveGamepads(), 3);
    EXPECT_EQ(manager.getActiveGamepadIDs(), (std::vector<std::int32_t>{1, 3}));
    std::vector<std::int32_t> ids{9};
    // The vector passed in is the one returned, and what it already holds stays in front.
    EXPECT_EQ(&manager.getActiveGamepadIDs(ids), &ids);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{9, 1, 3})) << "appended";
    const std::vector<GxGamepad*> active = manager.getActiveGamepads();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->id, 1);
    EXPECT_TRUE(manager.anyInput());
}

// A button that went down is just pressed for one step and pressed from the next, never both, so a
// caller of anyPressed misses the first step. anyButton accepts either state.
TEST_F(GamepadManagerTest, TheAnyQueriesTestStatesExactlyButAnyButtonCountsJustPressed)
{
    EXPECT_EQ(manager.getFirstActiveGamepadID(), -1);
    EXPECT_FALSE(manager.anyInput());
    EXPECT_FALSE(manager.anyButton());
    send(JoystickEvent::BUTTON_DOWN, 0, XInputID::A);
    manager.update();
    EXPECT_FALSE(manager.anyPressed(ID::A)) << "still just pressed in the step it went down";
    EXPECT_TRUE(manager.anyJustPressed(ID::A));
    EXPECT_TRUE(manager.anyButton());
    manager.update();
    EXPECT_TRUE(manager.anyPressed(ID::A));
    EXPECT_FALSE(manager.anyJustPressed(ID::A));
    EXPECT_TRUE(manager.anyButton());
    EXPECT_TRUE(manager.anyHasState(ID::A, Status::PRESSED));
    send(JoystickEvent::BUTTON_UP, 0, XInputID::A);
    manager.update();
    EXPECT_TRUE(manager.anyJustReleased(ID::A));
    EXPECT_FALSE(manager.anyButton());
}

// Device 0 stays inside the dead zone on both axes and slot 1 is empty, so the search must pass
// over both to reach device 2.
TEST_F(GamepadManagerTest, AnyMovedAxisIsTheFirstStickValueOutsideTheDeadZone)
{
    const GxGamepadAnalogStick* left = &XInputID::LEFT_ANALOG_STICK;
    sendAxes(0, {0.1, 0.05, -1, 0, 0, -1});
    sendAxes(2, {-0.4, 0.7, -1, 0, 0, -1});
    EXPECT_DOUBLE_EQ(manager.anyMovedXAxis(left), -0.4);
    EXPECT_DOUBLE_EQ(manager.anyMovedYAxis(left), 0.7);
    // 0.12 is below the dead zone of 0.15, so now no pad has moved and the answer is 0, as it is
    // without a stick.
    sendAxes(2, {0.12, 0, -1, 0, 0, -1});
    EXPECT_DOUBLE_EQ(manager.anyMovedXAxis(left), 0);
    EXPECT_DOUBLE_EQ(manager.anyMovedXAxis(nullptr), 0);
}

TEST_F(GamepadManagerTest, UpdateSettlesAndResetAndFocusLossRelease)
{
    // Button, stick and hat are all set, so that a release that forgets one of them leaves input
    // behind.
    send(JoystickEvent::BUTTON_DOWN, 0, 4);
    sendAxes(0, {0.9, 0, -1, 0, 0, -1});
    send(JoystickEvent::HAT_MOVE, 0, 0, 1, 1);
    manager.update();
    // The first update leaves the new presses as edges, and the second makes them held.
    manager.update();
    EXPECT_EQ(stateOf(0, 4), Status::PRESSED);
    EXPECT_EQ(stateOf(0, XInputMapping::LEFT_ANALOG_STICK_FAKE_X), Status::PRESSED);
    manager.onFocus();
    EXPECT_EQ(stateOf(0, 4), Status::PRESSED) << "focus gained changes nothing";
    manager.onFocusLost();
    const GxGamepad* g = manager._gamepads[0].get();
    // Goes straight to released, without a just-released step in between.
    EXPECT_EQ(stateOf(0, 4), Status::RELEASED);
    EXPECT_FALSE(g->anyInput());
    // The values are cleared but the axes stay, so code that indexes them still finds all six.
    EXPECT_EQ(g->axis.size(), 6u);
    send(JoystickEvent::BUTTON_DOWN, 0, 4);
    manager.reset();
    EXPECT_EQ(stateOf(0, 4), Status::RELEASED);
    EXPECT_TRUE(g->connected);
}

// Valid device ids run from 0 to MAX_DEVICES - 1. Ids index the slot vector, which grows to fit,
// so a huge one has to be turned away before it makes the vector huge as well.
TEST_F(GamepadManagerTest, DeviceAndButtonIdsOutsideTheirRangeAreIgnored)
{
    for (const int device : {-1, -7, GxGamepadManager::MAX_DEVICES, 1 << 20})
    {
        send(JoystickEvent::BUTTON_DOWN, device, 0);
        sendAxes(device, {1, 1});
        send(JoystickEvent::HAT_MOVE, device, 0, 1, 1);
        send(JoystickEvent::BALL_MOVE, device, 0, 1, 1);
        send(JoystickEvent::DEVICE_ADDED, device);
        send(JoystickEvent::DEVICE_REMOVED, device);
        EXPECT_EQ(manager.createByID(device), nullptr) << device;
    }
    EXPECT_TRUE(manager._gamepads.empty());
    EXPECT_EQ(manager.lastActive, nullptr);
    // The device is valid here, so a gamepad is made, but the bad button numbers must not add any
    // buttons to it.
    send(JoystickEvent::BUTTON_DOWN, 0, -3);
    send(JoystickEvent::BUTTON_DOWN, 0, -1);
    send(JoystickEvent::BUTTON_DOWN, 0, 1 << 20);
    EXPECT_TRUE(manager._gamepads[0]->buttons.empty());
    manager.removeByID(-1);
    manager.removeByID(1 << 20);
    // The last id inside the range still works.
    EXPECT_NE(manager.createByID(GxGamepadManager::MAX_DEVICES - 1), nullptr);
}

// Events may still arrive once the manager is destroyed. Without a check, the first of them would
// make a new gamepad, as an unseen device does.
TEST_F(GamepadManagerTest, AfterDestroyEventsChangeNothingAndOldGamepadsAnswerNothing)
{
    send(JoystickEvent::BUTTON_DOWN, 0, 0);
    GxGamepad* kept = manager.getByID(0);
    manager.destroy();
    EXPECT_TRUE(manager._gamepads.empty());
    EXPECT_EQ(manager.firstActive, nullptr);
    EXPECT_EQ(manager.lastActive, nullptr);
    EXPECT_FALSE(kept->connected);
    // A was just pressed before the destroy, so false here means the old pad has stopped
    // answering.
    EXPECT_FALSE(kept->justPressed.get_A());
    for (const char* type : {JoystickEvent::BUTTON_DOWN, JoystickEvent::HAT_MOVE, JoystickEvent::BALL_MOVE,
                             JoystickEvent::DEVICE_ADDED, JoystickEvent::DEVICE_REMOVED})
        send(type, 0, 1, 1, 1);
    sendAxes(0, {1, 1, 1});
    // These two are called directly, since they can be reached without an event and need to hold
    // back as well.
    manager.handleButtonDown(0, 2);
    manager.checkDpadAxisChange(0, ID::DPAD_LEFT, ID::DPAD_RIGHT, 0, 1);
    EXPECT_TRUE(manager._gamepads.empty());
    EXPECT_EQ(manager.createByID(0), nullptr);
    EXPECT_EQ(manager.get_numActiveGamepads(), 0);
    EXPECT_FALSE(manager.anyInput());
    manager.update();
    manager.reset();
    // A second destroy finds nothing left and must simply return.
    manager.destroy();
}
} // namespace
