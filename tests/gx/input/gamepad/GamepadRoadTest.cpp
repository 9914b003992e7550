// The whole road for game controllers: an SDL virtual pad plugged in, moved and unplugged, the kit's joystick
// events into GxG::gamepads, and the states the update steps see.
#include "gx/input/InputFixture.h"

#include "gx/input/gamepad/GxGamepad.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/GxGamepadManager.h"
#include "gx/math/GxPoint.h"

#include "support/VirtualJoystick.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using ID = GxGamepadInputID;
using sdltest::VirtualJoystick;

// Adds the pad's side of a frame to the input fixture. Changes made to a virtual pad reach the
// gamepads when the stage pumps its events, so pumping comes before the step that should see them.
class GamepadRoadTest : public InputFixture
{
protected:
    /// The events SDL has for the pads, then one update step.
    void pumpAndStep()
    {
        stage().pumpEvents();
        step();
    }

    /// Sets an XInput pad at rest: sticks centred, triggers (axes 2 and 5) at their minimum.
    static void rest(VirtualJoystick& pad)
    {
        for (const int axis : {0, 1, 3, 4})
            pad.setAxis(axis, 0);
        // A trigger's range runs from released to fully pulled over the whole axis, and the game
        // stores it as 0 to 1. Left at 0, it would read 0.5, half pulled, and the pad would not
        // count as idle.
        pad.setAxis(2, -32768);
        pad.setAxis(5, -32768);
    }

    GxGamepadManager& gamepads() { return *GxG::gamepads; }
};

// What one update step sees of the pad, copied out as values because the edges are gone a step
// later.
struct Seen
{
    bool justPressedA = false, pressedA = false, justReleasedA = false;
    double leftX = 0, leftTrigger = 0;
    bool stickJustMoved = false, triggerJustPressed = false, dpadUpJustPressed = false;
};

TEST_F(GamepadRoadTest, APadIsPluggedInMovedAndUnpluggedWhileTheGameRuns)
{
    ASSERT_TRUE(GxG::gamepads);
    EXPECT_EQ(gamepads().get_numActiveGamepads(), 0);
    std::vector<Seen> seen;
    ProbeState::probe = [&]
    {
        GxGamepad* g = gamepads().getByID(0);
        // Steps without a pad leave no record, so the sizes checked below count just the steps in
        // which pad 0 existed.
        if (g == nullptr)
            return;
        seen.push_back({g->justPressed.get_A(), g->pressed.get_A(), g->justReleased.get_A(),
                        g->analog.value.get_LEFT_STICK_X(), g->analog.value.get_LEFT_TRIGGER(),
                        g->analog.justMoved.get_LEFT_STICK(), g->justPressed.get_LEFT_TRIGGER(),
                        g->justPressed.get_DPAD_UP()});
    };

    VirtualJoystick pad("Virtual pad", 0x045E, 0x028E);
    ASSERT_TRUE(pad.isPlugged()) << SDL_GetError();
    rest(pad);
    pumpAndStep();
    // A further step without changes, so that the checks below look at a pad that has come to
    // rest.
    step();
    ASSERT_EQ(gamepads().get_numActiveGamepads(), 1);
    // Borrowed from the manager's slot. It is used up to the unplugging below, which empties that
    // slot.
    GxGamepad* g = gamepads()._gamepads.at(0).get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->get_model(), GxGamepadModel::XINPUT) << "a Microsoft pad";
    EXPECT_EQ(g->axis.size(), 6u);
    EXPECT_DOUBLE_EQ(g->axis[2], 0) << "a trigger at rest reads 0";
    EXPECT_FALSE(g->anyInput());
    EXPECT_EQ(gamepads().getFirstActiveGamepadID(), -1);

    // Drops the records of the plugging-in steps, so that the indexes below start at the button
    // press.
    seen.clear();
    pad.setButton(0, true); // A on an XInput pad
    pumpAndStep();
    step();
    pad.setButton(0, false);
    pumpAndStep();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].justPressedA);
    EXPECT_FALSE(seen[0].pressedA) << "exactly pressed only from the next step";
    EXPECT_TRUE(seen[1].pressedA);
    EXPECT_TRUE(seen[2].justReleasedA);

    seen.clear();
    // Full deflection on both axes gives 1 in the game, by different ways: the stick's value is
    // taken as it comes, while the trigger's 1 is mapped from -1..1 to (1 + 1) / 2 = 1.
    pad.setAxis(0, 32767);
    pad.setAxis(2, 32767);
    pad.setHat(0, SDL_HAT_UP);
    pumpAndStep();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(seen[0].leftX, 1);
    EXPECT_TRUE(seen[0].stickJustMoved);
    EXPECT_DOUBLE_EQ(seen[0].leftTrigger, 1);
    EXPECT_TRUE(seen[0].triggerJustPressed);
    EXPECT_TRUE(seen[0].dpadUpJustPressed) << "the hat's up is the D-pad's up";
    // Read after the step rather than in the probe: no update has run since, so the edge is still
    // there.
    EXPECT_TRUE(g->checkStatus(ID::LEFT_STICK_DIGITAL_RIGHT, GxInputStatus::JUST_PRESSED));
    EXPECT_EQ(gamepads().getFirstActiveGamepadID(), 0);
    EXPECT_DOUBLE_EQ(g->hat->y, -1);

    pad.unplug();
    // The slot is already empty when this step runs, so the probe returns early.
    pumpAndStep();
    EXPECT_EQ(gamepads().get_numActiveGamepads(), 0);
    EXPECT_EQ(gamepads()._gamepads[0], nullptr);
    EXPECT_EQ(gamepads().lastActive, nullptr);

    VirtualJoystick ps4("Wireless Controller", 0x054C, 0x09CC);
    pumpAndStep();
    ASSERT_EQ(gamepads().get_numActiveGamepads(), 1);
    ASSERT_NE(gamepads()._gamepads[0], nullptr) << "the freed device id comes back";
    EXPECT_EQ(gamepads()._gamepads[0]->get_model(), GxGamepadModel::PS4);
    // The two lookups differ, one going by creation order and the other by device id. They agree
    // here because the new pad took the first place in both.
    EXPECT_EQ(gamepads().getByID(0), gamepads()._gamepads[0].get());
}

// Unlike a held key, which shows a just-released step after the switch, a held pad button goes
// straight to released. No probe is needed, as the states are read after each step.
TEST_F(GamepadRoadTest, AStateSwitchReleasesWhatIsHeld)
{
    VirtualJoystick pad("Virtual pad", 0x045E, 0x028E);
    rest(pad);
    pumpAndStep();
    pad.setButton(1, true);
    pumpAndStep();
    step();
    GxGamepad* g = gamepads().getByID(0);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->pressed.get_B());
    GxG::switchState(std::make_shared<ProbeState>());
    // The switch takes place in this frame, and the buttons are let go with it although the
    // virtual button is still down.
    step();
    EXPECT_FALSE(g->pressed.get_B());
    EXPECT_FALSE(g->justReleased.get_B()) << "released at once, without a just-released step";
    EXPECT_TRUE(g->connected) << "the pad stays";
    pad.setButton(1, false);
    // Release and new press get a step each, so that the press is a fresh edge.
    pumpAndStep();
    pad.setButton(1, true);
    pumpAndStep();
    EXPECT_TRUE(g->justPressed.get_B()) << "a new press counts again";
}
} // namespace
