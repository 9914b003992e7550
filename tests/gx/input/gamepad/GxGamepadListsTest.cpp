/*
 * Checks the views through which a gamepad's state is read: button lists for one status each,
 * analog values and edges, motion and pointer. The tests put states and axis values straight into
 * a pad, or go through press, release and update, and then ask the lists. A list turns an input id
 * into a raw number through the pad's current mapping, so the same raw state can answer
 * differently for another model. A pad made without a model reads as XInput.
 */
#include "gx/input/gamepad/GxGamepad.h"

#include "gx/input/gamepad/GxGamepadButton.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/lists/GxGamepadButtonList.h"
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"
#include "gx/input/gamepad/mappings/XInputMapping.h"

#include <gtest/gtest.h>

namespace
{
using ID = GxGamepadInputID;
using Status = GxInputStatus;

// The left stick's axis buttons of an XInput pad.
constexpr std::int32_t LEFT_X = XInputMapping::LEFT_ANALOG_STICK_FAKE_X;
constexpr std::int32_t LEFT_Y = XInputMapping::LEFT_ANALOG_STICK_FAKE_Y;

// Puts a button into a state directly, with no update needed. It relies on getButton giving a
// button even for a raw number the pad has not met, and sets the last state along with the current
// one so that the two agree.
void setState(GxGamepad& g, std::int32_t raw, std::int32_t state)
{
    GxGamepadButton* button = g.getButton(raw);
    button->current = state;
    button->last = state;
}

// A button that does not exist yet is not the same as a released one: even the list for RELEASED
// says no.
TEST(GxGamepadLists, AButtonNotSeenYetIsInNoStateAtAll)
{
    GxGamepad g(0, nullptr);
    const GxGamepadButtonList released(Status::RELEASED, &g);
    for (const GxGamepadButtonList* list :
         std::initializer_list<const GxGamepadButtonList*>{&g.pressed, &g.justPressed, &g.justReleased, &released})
    {
        EXPECT_FALSE(list->get_A());
        EXPECT_FALSE(list->get_RIGHT_TRIGGER());
        EXPECT_FALSE(list->check(ID::START));
        EXPECT_FALSE(list->checkRaw(0));
        EXPECT_FALSE(list->get_ANY());
    }
}

// The steps build on each other, since one pad goes through all of them in table order.
TEST(GxGamepadLists, EachListSeesExactlyItsOwnState)
{
    GxGamepad g(0, nullptr);
    const struct
    {
        const char* step;
        void (*act)(GxGamepad&);
        bool justPressed, pressed, justReleased;
    } STEPS[] = {
        {"A goes down", [](GxGamepad& p) { p.getButton(0)->press(); }, true, false, false},
        {"A held", [](GxGamepad&) {}, false, true, false},
        {"A comes up", [](GxGamepad& p) { p.getButton(0)->release(); }, false, false, true},
        {"A at rest", [](GxGamepad&) {}, false, false, false},
    };
    for (const auto& s : STEPS)
    {
        s.act(g);
        // The update comes after the act, as in a running game. A press stays just pressed through
        // the first update and becomes pressed in the second, which is why the held row has
        // nothing to do.
        g.update();
        EXPECT_EQ(g.justPressed.get_A(), s.justPressed) << s.step;
        EXPECT_EQ(g.pressed.get_A(), s.pressed) << s.step;
        EXPECT_EQ(g.justReleased.get_A(), s.justReleased) << s.step;
        EXPECT_FALSE(g.pressed.get_B()) << s.step;
    }
}

TEST(GxGamepadLists, IdsWithoutARawNumberAreNeverInAState)
{
    GxGamepad g(0, nullptr);
    // Presses a wide range of raw buttons, so that an id wrongly mapped to one of them would show
    // up as pressed.
    for (std::int32_t raw = 0; raw < 40; ++raw)
        setState(g, raw, Status::PRESSED);
    for (const std::int32_t id : {ID::NONE, ID::ANY, ID::LEFT_ANALOG_STICK, ID::EXTRA_0, ID::TILT_PITCH})
        EXPECT_FALSE(g.pressed.check(id)) << id;
    // Raw numbers beyond the known buttons and below zero must answer false rather than be used as
    // an index.
    EXPECT_FALSE(g.pressed.checkRaw(999));
    EXPECT_FALSE(g.pressed.checkRaw(-1));
    EXPECT_FALSE(g.pressed.get_EXTRA_0()) << "XInput has no extra buttons";
}

// On an XInput pad the number 2 is both the X button and the left trigger's axis. Asking whether
// the trigger is pressed therefore goes to a separate fake button, and its value comes from the
// axis.
TEST(GxGamepadLists, TheTriggerButtonIsTheFakeButtonAndItsValueTheAxis)
{
    GxGamepad g(0, nullptr);
    setState(g, XInputMapping::LEFT_TRIGGER_FAKE, Status::PRESSED);
    EXPECT_TRUE(g.pressed.get_LEFT_TRIGGER());
    setState(g, 2, Status::PRESSED); // raw 2 is the X button, the trigger's axis index
    g.axis[2] = 0.75;
    EXPECT_TRUE(g.pressed.get_X());
    EXPECT_DOUBLE_EQ(g.analog.value.get_LEFT_TRIGGER(), 0.75);
    // A is a button without an axis, so its value is 0 and it never counts as moved.
    EXPECT_DOUBLE_EQ(g.analog.value.getXAxis(ID::A), 0);
    EXPECT_FALSE(g.analog.justMoved.checkX(ID::A));
}

// A stick has just moved when at least one axis was just pressed and the other is not held. An
// axis still held means the stick was already out: x just pressed with y held gives false for the
// stick but true for x alone.
TEST(GxGamepadLists, AStickMovesWhenOneAxisMovesAndTheOtherRests)
{
    const struct
    {
        const char* what;
        std::int32_t x, y;
        bool stick, stickX, stickY;
    } CASES[] = {
        {"pushed right only", Status::JUST_PRESSED, Status::RELEASED, true, true, false},
        {"both just moved", Status::JUST_PRESSED, Status::JUST_PRESSED, true, true, true},
        {"y moved, x just let go", Status::JUST_RELEASED, Status::JUST_PRESSED, true, false, true},
        {"both held", Status::PRESSED, Status::PRESSED, false, false, false},
        {"one just moved, the other held", Status::JUST_PRESSED, Status::PRESSED, false, true, false},
    };
    for (const auto& c : CASES)
    {
        GxGamepad g(0, nullptr);
        setState(g, LEFT_X, c.x);
        setState(g, LEFT_Y, c.y);
        EXPECT_EQ(g.analog.justMoved.get_LEFT_STICK(), c.stick) << c.what;
        EXPECT_EQ(g.analog.justMoved.get_LEFT_STICK_X(), c.stickX) << c.what;
        EXPECT_EQ(g.analog.justMoved.get_LEFT_STICK_Y(), c.stickY) << c.what;
        EXPECT_FALSE(g.analog.justMoved.get_RIGHT_STICK()) << c.what;
    }
    GxGamepad g(0, nullptr);
    setState(g, LEFT_X, Status::JUST_RELEASED);
    setState(g, LEFT_Y, Status::RELEASED);
    EXPECT_TRUE(g.analog.justReleased.get_LEFT_STICK());
    EXPECT_FALSE(g.analog.justMoved.get_LEFT_STICK());
    // The raw number here is the axis, 0 for the left stick's x, and the answer comes from the
    // fake button that stands for that axis.
    EXPECT_TRUE(g.analog.justReleased.checkRaw(0, Status::JUST_RELEASED));
    EXPECT_FALSE(g.analog.justReleased.checkRaw(0, Status::PRESSED));
    setState(g, LEFT_X, Status::PRESSED);
    EXPECT_TRUE(g.analog.justReleased.checkRaw(0, Status::PRESSED)) << "the state given, not the list's";
}

// The value 0.6 is far enough out to press the axis's fake button, but that happens in update, not
// on writing the axis. The second update turns the edge into held, and going back to 0 releases
// it.
TEST(GxGamepadLists, AStickPushedThroughTheUpdateShowsAsJustMovedOnce)
{
    GxGamepad g(0, nullptr);
    g.axis[0] = 0.6;
    g.update();
    EXPECT_TRUE(g.analog.justMoved.get_LEFT_STICK());
    EXPECT_TRUE(g.analog.justMoved.get_LEFT_STICK_X());
    EXPECT_FALSE(g.analog.justMoved.get_LEFT_STICK_Y());
    g.update();
    EXPECT_FALSE(g.analog.justMoved.get_LEFT_STICK());
    g.axis[0] = 0;
    g.update();
    EXPECT_TRUE(g.analog.justReleased.get_LEFT_STICK());
}

TEST(GxGamepadLists, MotionAndPointerAnswerOnlyWhereTheMappingSupportsThem)
{
    GxGamepad xinput(0, nullptr);
    // Every axis is well away from zero, so a 0 from motion or pointer comes from the missing
    // support and not from a resting axis.
    xinput.axis.assign(6, 0.8);
    EXPECT_FALSE(xinput.motion.get_isSupported());
    EXPECT_DOUBLE_EQ(xinput.motion.get_TILT_PITCH(), 0);
    EXPECT_FALSE(xinput.pointer.get_isSupported());
    EXPECT_DOUBLE_EQ(xinput.pointer.get_X(), 0);

    GxGamepad wii(0, nullptr, GxGamepadModel::WII_REMOTE);
    wii.axis[2] = 0.4;
    wii.axis[3] = -0.5;
    EXPECT_TRUE(wii.motion.get_isSupported());
    EXPECT_DOUBLE_EQ(wii.motion.get_TILT_PITCH(), 0.4);
    EXPECT_DOUBLE_EQ(wii.motion.get_TILT_ROLL(), -0.5);

    GxGamepad mayflash(0, nullptr, GxGamepadModel::MAYFLASH_WII_REMOTE, GxGamepadAttachment::WII_NUNCHUCK);
    mayflash.axis[2] = 0.3;
    EXPECT_TRUE(mayflash.pointer.get_isSupported());
    EXPECT_DOUBLE_EQ(mayflash.pointer.get_X(), 0.3);
    // The flag is looked at on each read: clearing it silences the pointer at once, though axis 2
    // still holds 0.3.
    mayflash.mapping->supportsPointer = false;
    EXPECT_DOUBLE_EQ(mayflash.pointer.get_X(), 0);
    EXPECT_DOUBLE_EQ(mayflash.analog.value.get_POINTER_X(), 0.3) << "the analog list reads it anyway";
}

// ANY goes over the pad's buttons and not over the ids, so raw 99 counts too. It still keeps to
// the list's own status: a just-pressed button is not yet in the pressed list.
TEST(GxGamepadLists, ANYCountsEveryButtonMappedOrNot)
{
    GxGamepad g(0, nullptr);
    setState(g, 99, Status::JUST_PRESSED);
    EXPECT_TRUE(g.justPressed.get_ANY());
    EXPECT_FALSE(g.pressed.get_ANY());
    setState(g, 99, Status::PRESSED);
    EXPECT_TRUE(g.pressed.get_ANY());
}

TEST(GxGamepadLists, AModelChangeTakesEffectInEveryListAtOnce)
{
    GxGamepad g(0, nullptr);
    setState(g, 1, Status::PRESSED);
    EXPECT_TRUE(g.pressed.get_B());
    // The raw states are kept and just the mapping is exchanged: raw 1 is B on XInput and A on a
    // PS4 pad.
    g.set_model(GxGamepadModel::PS4);
    EXPECT_FALSE(g.pressed.get_B());
    EXPECT_TRUE(g.pressed.get_A());
}
} // namespace
