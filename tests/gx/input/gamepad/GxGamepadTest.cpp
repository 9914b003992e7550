/*
 * Drives a GxGamepad without a device: the tests write to its axis vector, press raw buttons or
 * report axis moves by hand, then read the outcome back through the pad's queries. Buttons sit in
 * a vector indexed by raw id and the mapping translates raw ids to input ids, so one raw button
 * can mean different inputs under different models. Time advances through update(), which turns
 * JUST_PRESSED into PRESSED and JUST_RELEASED into RELEASED and lets axes hold their fake buttons.
 * handleAxisMove is a separate path that presses stick directions when a value crosses the stick's
 * threshold. Small mapping classes defined here supply the axis and stick setups that some tests
 * need for themselves.
 */
#include "gx/input/gamepad/GxGamepad.h"

#include "gx/input/gamepad/GxGamepadAnalogStick.h"
#include "gx/input/gamepad/GxGamepadButton.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/GxGamepadManager.h"
#include "gx/input/gamepad/id/LogitechID.h"
#include "gx/input/gamepad/mappings/LogitechMapping.h"
#include "gx/input/gamepad/mappings/MFiMapping.h"
#include "gx/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "gx/input/gamepad/mappings/OUYAMapping.h"
#include "gx/input/gamepad/mappings/PS4Mapping.h"
#include "gx/input/gamepad/mappings/PSVitaMapping.h"
#include "gx/input/gamepad/mappings/WiiRemoteMapping.h"
#include "gx/input/gamepad/mappings/XInputMapping.h"
#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
using ID = GxGamepadInputID;
using Status = GxInputStatus;
using Model = GxGamepadModel;

// Looks into the vector directly instead of calling getButton, because getButton creates a button
// that is not there yet. A test can therefore tell a button that was never made (-99) from one
// that exists and is RELEASED.
std::int32_t stateOf(const GxGamepad& g, std::int32_t raw)
{
    if (raw < 0 || static_cast<std::size_t>(raw) >= g.buttons.size() || !g.buttons[static_cast<std::size_t>(raw)])
        return -99; // no button
    return g.buttons[static_cast<std::size_t>(raw)]->current;
}

// Goes through getButton so that the button is made on first use. The result is dereferenced
// unchecked, so raw must be from 0 to MAX_BUTTONS - 1 and the pad must not be destroyed; getButton
// returns null otherwise.
void press(GxGamepad& g, std::int32_t raw)
{
    g.getButton(raw)->press();
}

// No model and UNKNOWN both end up with the XInput mapping, but they differ in what get_model
// answers: no model becomes XINPUT, while UNKNOWN stays UNKNOWN.
TEST(GxGamepad, ANewGamepadStartsAtRestWithTheMappingOfItsModel)
{
    const struct
    {
        std::optional<Model> model;
        // Held by reference because type_info cannot be copied; the objects that typeid names last
        // until the program ends.
        const std::type_info& mapping;
    } CASES[] = {
        {std::nullopt, typeid(XInputMapping)},
        {Model::LOGITECH, typeid(LogitechMapping)},
        {Model::OUYA, typeid(OUYAMapping)},
        {Model::PS4, typeid(PS4Mapping)},
        {Model::PSVITA, typeid(PSVitaMapping)},
        {Model::XINPUT, typeid(XInputMapping)},
        {Model::MAYFLASH_WII_REMOTE, typeid(MayflashWiiRemoteMapping)},
        {Model::WII_REMOTE, typeid(WiiRemoteMapping)},
        {Model::MFI, typeid(MFiMapping)},
        {Model::UNKNOWN, typeid(XInputMapping)},
    };
    for (const auto& c : CASES)
    {
        const GxGamepad g(2, nullptr, c.model);
        SCOPED_TRACE(toString(g.get_model()));
        EXPECT_EQ(g.get_model(), c.model.value_or(Model::XINPUT));
        EXPECT_EQ(g.detectedModel, g.get_model());
        // An ASSERT, since the next statement dereferences the mapping.
        ASSERT_TRUE(g.mapping);
        const GxGamepadMapping& mapping = *g.mapping;
        // typeid applied to a reference to a polymorphic base gives the type of the object behind
        // it, so this compares the concrete mapping class and not GxGamepadMapping.
        EXPECT_EQ(typeid(mapping), c.mapping);
        EXPECT_EQ(g.axis, std::vector<double>(6, 0.0));
        EXPECT_TRUE(g.buttons.empty());
        EXPECT_DOUBLE_EQ(g.get_deadZone(), 0.15);
        EXPECT_EQ(g.deadZoneMode, GxGamepadDeadZoneMode::INDEPENDENT_AXES);
        EXPECT_TRUE(g.connected);
        EXPECT_EQ(g.get_attachment(), GxGamepadAttachment::NONE);
        EXPECT_FALSE(g.anyInput());
    }
}

TEST(GxGamepad, ChangingTheModelReplacesTheMappingAndKeepsTheRest)
{
    GxGamepad g(0, nullptr, Model::WII_REMOTE, GxGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(g.mapping->get_attachment(), GxGamepadAttachment::WII_CLASSIC_CONTROLLER);
    // Raw 1 is pressed while the Wii mapping is in place. The button is stored by raw number, so
    // it survives the model change and is merely read under a new name afterwards.
    press(g, 1);
    g.set_deadZone(0.2);
    g.set_model(Model::PS4);
    // detectedModel keeps the model given at construction; set_model changes the model in use, not
    // this record.
    EXPECT_EQ(g.detectedModel, Model::WII_REMOTE);
    EXPECT_NE(dynamic_cast<PS4Mapping*>(g.mapping.get()), nullptr);
    EXPECT_TRUE(g.justPressed.get_A()) << "raw 1 is A on a PS4 pad";
    EXPECT_DOUBLE_EQ(g.get_deadZone(), 0.2);
    // Back to the Wii remote first, so that the attachment set next reaches a mapping that chooses
    // its layout by attachment.
    g.set_model(Model::WII_REMOTE);
    EXPECT_EQ(g.set_attachment(GxGamepadAttachment::WII_NUNCHUCK), GxGamepadAttachment::WII_NUNCHUCK);
    EXPECT_EQ(g.mapping->get_attachment(), GxGamepadAttachment::WII_NUNCHUCK) << "passed on to the mapping";
}

// The dead zone here is the default 0.15. A value must exceed it to be read: 0.15 gives 0 while
// 0.1500001 comes through unchanged, with nothing subtracted or rescaled. With independent axes,
// (-0.4, 0.1) keeps x and loses y; a circular stick keeps or drops both together.
TEST(GxGamepad, IndependentAxesAreZeroedUpToTheDeadZoneAndCircularSticksByTheirLength)
{
    const struct
    {
        GxGamepadDeadZoneMode mode;
        double x, y;
        double readX, readY;
    } CASES[] = {
        {GxGamepadDeadZoneMode::INDEPENDENT_AXES, 0.15, 0.0, 0, 0},
        {GxGamepadDeadZoneMode::INDEPENDENT_AXES, 0.1500001, 0.0, 0.1500001, 0},
        {GxGamepadDeadZoneMode::INDEPENDENT_AXES, -0.4, 0.1, -0.4, 0},
        {GxGamepadDeadZoneMode::INDEPENDENT_AXES, 0.1, 0.12, 0, 0},
        // Length about 0.156: both kept, unscaled.
        {GxGamepadDeadZoneMode::CIRCULAR, 0.1, 0.12, 0.1, 0.12},
        // Length about 0.141: both zeroed.
        {GxGamepadDeadZoneMode::CIRCULAR, 0.1, 0.1, 0, 0},
        {GxGamepadDeadZoneMode::CIRCULAR, 0.0, -0.9, 0, -0.9},
    };
    for (const auto& c : CASES)
    {
        GxGamepad g(0, nullptr);
        g.deadZoneMode = c.mode;
        g.axis[0] = c.x;
        g.axis[1] = c.y;
        SCOPED_TRACE(toString(c.mode) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        // The same reading is taken by two routes, the query by stick id and the named analog
        // value, and both must apply the dead zone alike.
        EXPECT_DOUBLE_EQ(g.getXAxis(ID::LEFT_ANALOG_STICK), c.readX);
        EXPECT_DOUBLE_EQ(g.getYAxis(ID::LEFT_ANALOG_STICK), c.readY);
        EXPECT_DOUBLE_EQ(g.analog.value.get_LEFT_STICK_X(), c.readX);
        EXPECT_DOUBLE_EQ(g.analog.value.get_LEFT_STICK_Y(), c.readY);
        // A is raw 0 on XInput, and axis 0 holds c.x here. Reading 0 shows that a button's raw id
        // is not taken for an axis number.
        EXPECT_DOUBLE_EQ(g.getXAxis(ID::A), 0) << "A is no stick";
    }
}

TEST(GxGamepad, TheManagersGlobalDeadZoneHidesTheGamepadsOwn)
{
    // Declared before the pad, which is given a pointer to it, so that the manager is destroyed
    // after the pad.
    GxGamepadManager manager;
    GxGamepad g(0, &manager);
    g.axis[0] = 0.25;
    EXPECT_DOUBLE_EQ(g.getAxisRaw(0), 0.25);
    // 0.25 clears the pad's own 0.15 but not 0.3, so the same axis value now reads as 0.
    manager.globalDeadZone = 0.3;
    EXPECT_DOUBLE_EQ(g.get_deadZone(), 0.3);
    EXPECT_DOUBLE_EQ(g.getAxisRaw(0), 0);
    g.set_deadZone(0.05);
    EXPECT_DOUBLE_EQ(g.get_deadZone(), 0.3) << "written, not visible";
    // With the optional emptied, the 0.05 written while it was hidden shows up.
    manager.globalDeadZone.reset();
    EXPECT_DOUBLE_EQ(g.get_deadZone(), 0.05);
}

// Walks one trigger axis through a whole press: 0.5 presses, a second update makes it PRESSED,
// 0.15 changes nothing, 0.1 releases and a last update makes it RELEASED. Pressing needs a value
// above the dead zone and releasing one below it, so equality keeps the state as it was.
TEST(GxGamepad, AnAxisOutsideTheDeadZoneHoldsItsFakeButton)
{
    GxGamepad g(0, nullptr);
    const std::int32_t LT_FAKE = XInputMapping::LEFT_TRIGGER_FAKE;
    g.axis[2] = 0.5;
    g.update();
    // The press made by this update must still read JUST_PRESSED when update returns; were it
    // advanced in the same call, a frame would never see the trigger as just pressed.
    EXPECT_EQ(stateOf(g, LT_FAKE), Status::JUST_PRESSED);
    EXPECT_TRUE(g.justPressed.get_LEFT_TRIGGER());
    g.update();
    EXPECT_EQ(stateOf(g, LT_FAKE), Status::PRESSED);
    EXPECT_TRUE(g.pressed.get_LEFT_TRIGGER());
    // The analog value comes from axis 2 as it stands, whereas the digital queries above look at
    // the fake button.
    EXPECT_DOUBLE_EQ(g.analog.value.get_LEFT_TRIGGER(), 0.5) << "the axis itself";
    g.axis[2] = 0.15;
    g.update();
    EXPECT_EQ(stateOf(g, LT_FAKE), Status::PRESSED) << "exactly the dead zone leaves it";
    g.axis[2] = 0.1;
    g.update();
    EXPECT_EQ(stateOf(g, LT_FAKE), Status::JUST_RELEASED);
    g.update();
    EXPECT_EQ(stateOf(g, LT_FAKE), Status::RELEASED);
    EXPECT_FALSE(g.axisActive);
}

// A model whose one axis is read flipped and has a fake button: the flip must not stop it pressing.
class FlippedAxisMapping : public GxGamepadMapping
{
public:
    // finishConstruction is called from the subclass constructor because virtual calls made in the
    // base constructor would not reach the overrides. With nullopt no attachment is set.
    FlippedAxisMapping() { finishConstruction(std::nullopt); }
    [[nodiscard]] bool isAxisFlipped(std::int32_t axisIndex) const override { return axisIndex == 0; }
    // Raw 30 lies apart from the axis number, so a button found there can have come from this
    // translation alone; -1 tells the pad that an axis has no button.
    [[nodiscard]] std::int32_t axisIndexToRawID(std::int32_t axisIndex) const override
    {
        return axisIndex == 0 ? 30 : -1;
    }
};

TEST(GxGamepad, AFlippedAxisPressesItsFakeButtonLikeAnyOther)
{
    // Both signs are tried because the flip swaps them: 0.8 is read as -0.8 and the other way
    // round. The fake button must go by distance from zero, not by direction.
    for (const double value : {0.8, -0.8})
    {
        GxGamepad g(0, nullptr);
        // Replaces the mapping on the pad directly, so the pad still calls itself XINPUT while
        // reading axes through this class.
        g.mapping = std::make_shared<FlippedAxisMapping>();
        g.axis[0] = value;
        g.update();
        EXPECT_EQ(stateOf(g, 30), Status::JUST_PRESSED) << value;
        g.update();
        EXPECT_EQ(stateOf(g, 30), Status::PRESSED) << value;
    }
}

TEST(GxGamepad, AnAxisPassedThroughOntoARealButtonNeverHoldsOrReleasesIt)
{
    // OUYA: axis 2 passes through as raw 2, the HOME button.
    GxGamepad ouya(0, nullptr, Model::OUYA);
    // Fifteen axes take in axis 14, the highest one to which the OUYA mapping gives a fake button
    // of its own.
    ouya.axis.assign(15, 0.0);
    press(ouya, 2);
    // The first update turns the press into PRESSED; the later ones give a resting axis 2 the
    // chance to release it, which it must not take.
    for (int step = 0; step < 3; ++step)
        ouya.update();
    EXPECT_TRUE(ouya.pressed.get_GUIDE()) << "held by the device, not released by the resting axis";
    // Release first, then move the axis, so that a pressed GUIDE after the two updates could be
    // due to the axis and nothing else.
    ouya.getButton(2)->release();
    ouya.axis[2] = 0.9;
    ouya.update();
    ouya.update();
    EXPECT_FALSE(ouya.pressed.get_GUIDE()) << "a moved axis does not press it either";
    // The mapping itself answers 2 for axis 2. getAxisButtonRawID is where the pad recognises a
    // real button in that answer and turns it into -1.
    EXPECT_EQ(ouya.getAxisButtonRawID(2), -1);

    // The classic controller's axis 4 passes through as CLASSIC_L, its real left trigger.
    GxGamepad wii(0, nullptr, Model::WII_REMOTE, GxGamepadAttachment::WII_CLASSIC_CONTROLLER);
    press(wii, 4);
    wii.update();
    wii.update();
    // The classic layout has LEFT_TRIGGER at raw 4, the same number as the resting axis 4, and the
    // press must outlast both updates.
    EXPECT_TRUE(wii.checkStatus(ID::LEFT_TRIGGER, Status::PRESSED));

    // Logitech: the triggers are the buttons 6 and 7, which are also the trigger fakes; a pad reporting 8 axes
    // passes its resting axes 6 and 7 through onto them.
    GxGamepad logitech(0, nullptr, Model::LOGITECH);
    logitech.axis.assign(8, 0.0);
    // The LogitechID names count from one: SEVEN is raw 6 and EIGHT is raw 7.
    press(logitech, LogitechID::SEVEN);
    press(logitech, LogitechID::EIGHT);
    for (int step = 0; step < 3; ++step)
        logitech.update();
    EXPECT_TRUE(logitech.pressed.get_LEFT_TRIGGER()) << "a held trigger stays held";
    EXPECT_TRUE(logitech.pressed.get_RIGHT_TRIGGER());
    EXPECT_EQ(logitech.getAxisButtonRawID(6), -1);
    EXPECT_EQ(logitech.getAxisButtonRawID(7), -1);
    // An axis with a fake button number of its own is still translated, so the rule takes out the
    // clashing axes and leaves the sticks alone.
    EXPECT_EQ(logitech.getAxisButtonRawID(0), LogitechMapping::LEFT_ANALOG_STICK_FAKE_X);

    // MFi's trigger axes are meant to press the fake buttons of their own numbers: they still do.
    GxGamepad mfi(0, nullptr, Model::MFI);
    // Axis 4 maps to raw 4, as Logitech's axis 6 maps to raw 6. The difference shows in the other
    // direction: MFi's raw 4 translates to no input id, while Logitech's raw 6 reads back as
    // LEFT_TRIGGER.
    mfi.axis[4] = 0.7;
    mfi.update();
    mfi.update();
    EXPECT_TRUE(mfi.pressed.get_LEFT_TRIGGER());
    EXPECT_EQ(mfi.getAxisButtonRawID(0), 0) << "MFi stick axes keep their buttons";
    EXPECT_EQ(mfi.getAxisButtonRawID(6), -1) << "raw 6 is MFi's A";

    // PS4: axis 13 would pass through as the touchpad click, a real button that no input id names.
    GxGamepad ps4(0, nullptr, Model::PS4);
    // Fourteen axes make index 13 exist, so update really visits the axis that shares its number
    // with the button.
    ps4.axis.assign(14, 0.0);
    press(ps4, 13);
    ps4.update();
    ps4.update();
    // Asked by raw id, since the PS4 mapping has no input id for 13. A rule based on getID alone
    // would take this for a free number and let the axis release it.
    EXPECT_TRUE(ps4.checkStatusRaw(13, Status::PRESSED));
    // The pad has six axes, so index 6 is past its end; the answer depends on the number and the
    // mapping, not on the axis vector.
    EXPECT_EQ(GxGamepad(0, nullptr).getAxisButtonRawID(6), -1) << "XInput's axis 6 passes through onto a button";
}

// handleAxisMove compares where the value was with where it is and acts on crossings. From 0.6 to
// 0.55 nothing is crossed and no button is even made; from 0.6 to -0.7 a single call releases
// right and presses left.
TEST(GxGamepad, AStickCrossingItsThresholdPressesAndReleasesItsDirections)
{
    // XInput's left stick: x on axis 0 (left 23, right 24), y on axis 1 (up 21, down 22); threshold 0.5.
    const struct
    {
        std::int32_t axis;
        double from, to;
        // A -99 here demands that the button was never created, which is stricter than being
        // released.
        std::vector<std::pair<std::int32_t, std::int32_t>> states; // raw id, state after the move
    } CASES[] = {
        {0, 0.2, 0.6, {{24, Status::JUST_PRESSED}, {23, -99}}},
        {0, 0.6, 0.55, {{24, -99}}},
        {0, 0.6, 0.4, {{24, Status::RELEASED}}}, // released without having been pressed
        {0, 0.6, -0.7, {{24, Status::RELEASED}, {23, Status::JUST_PRESSED}}},
        {0, 0.5, 0.5000001, {{24, Status::JUST_PRESSED}}},
        {0, 0.4, 0.5, {{24, -99}}}, // exactly the threshold is inside
        {1, 0.0, -0.7, {{21, Status::JUST_PRESSED}, {22, -99}}},
        {1, 0.0, 0.9, {{22, Status::JUST_PRESSED}, {21, -99}}},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE("axis " + std::to_string(c.axis) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        GxGamepad g(0, nullptr);
        // The new value comes before the previous one, the reverse of the from and to columns in
        // the table.
        g.handleAxisMove(c.axis, c.to, c.from);
        for (const auto& [raw, state] : c.states)
            EXPECT_EQ(stateOf(g, raw), state) << "raw " << raw;
    }
    // What a release leaves behind depends on the state before it. In the table the button was
    // RELEASED and stays so; here it was JUST_PRESSED, and without an update in between it becomes
    // JUST_RELEASED.
    GxGamepad g(0, nullptr);
    g.handleAxisMove(0, 0.6, 0.2);
    g.handleAxisMove(0, 0.4, 0.6);
    EXPECT_EQ(stateOf(g, 24), Status::JUST_RELEASED) << "pressed, then released in the same step";
}

TEST(GxGamepad, AFlippedStickAxisPressesTheDirectionOfItsFlippedValue)
{
    // The PS Vita reads its y axes flipped: a device value of 0.7 is up.
    GxGamepad vita(0, nullptr, Model::PSVITA);
    // Negative y means up, so the device's 0.7 is flipped to -0.7 before it is compared with the
    // threshold, and raw 21 is pressed instead of 22.
    vita.handleAxisMove(1, 0.7, 0.0);
    EXPECT_EQ(stateOf(vita, 21), Status::JUST_PRESSED);
    EXPECT_TRUE(vita.justPressed.check(ID::LEFT_STICK_DIGITAL_UP));
    vita.handleAxisMove(3, 0.7, 0.0);
    EXPECT_TRUE(vita.justPressed.check(ID::RIGHT_STICK_DIGITAL_UP));
    EXPECT_FALSE(vita.pressed.check(ID::LEFT_STICK_DIGITAL_DOWN));
    // Both up directions are just pressed now; the left one wins because its raw id 21 comes
    // before the right one's 25.
    EXPECT_EQ(vita.firstJustPressedID(), ID::LEFT_STICK_DIGITAL_UP);
    // The analog reading flips as well, so the value and the pressed direction agree on which way
    // the stick points.
    vita.axis[1] = 0.7;
    EXPECT_DOUBLE_EQ(vita.getYAxis(ID::LEFT_ANALOG_STICK), -0.7);
}

// One stick on axes 0 and 1 that presses 10 to 13 unless its mode says otherwise.
class ModeMapping : public GxGamepadMapping
{
public:
    // Keeps its own copy of the stick because leftStick is a pointer and the argument may be a
    // temporary. A copied mapping would point into the original's stick, so create it in place, as
    // make_shared does.
    explicit ModeMapping(const GxGamepadAnalogStick& stick) : _stick(stick)
    {
        finishConstruction(std::nullopt);
        leftStick = &_stick;
    }

private:
    GxGamepadAnalogStick _stick;
};

TEST(GxGamepad, AnAnalogOnlyStickPressesNoDirection)
{
    const struct
    {
        GxAnalogToDigitalMode mode;
        bool presses;
    } CASES[] = {{GxAnalogToDigitalMode::BOTH, true},
                 {GxAnalogToDigitalMode::ONLY_DIGITAL, true},
                 {GxAnalogToDigitalMode::ONLY_ANALOG, false}};
    for (const auto& c : CASES)
    {
        GxGamepad g(0, nullptr);
        g.mapping = std::make_shared<ModeMapping>(
            GxGamepadAnalogStick(0, 1, {.mode = c.mode, .up = 10, .down = 11, .left = 12, .right = 13}));
        g.handleAxisMove(0, 0.9, 0);
        // Axis 0 moving to 0.9 means right, which is raw 13 in this stick. The comparison yields a
        // bool, so for ONLY_ANALOG it is enough that 13 is not just pressed.
        EXPECT_EQ(stateOf(g, 13) == Status::JUST_PRESSED, c.presses) << toString(c.mode);
        // The analog reading is taken from the axis vector, so the value is stored there too; the
        // mode has no say in it, not even ONLY_DIGITAL.
        g.axis[0] = 0.9;
        EXPECT_DOUBLE_EQ(g.getXAxis(ID::LEFT_ANALOG_STICK), 0.9) << "the analog value stays";
    }
}

// A raw id is an index into the vector, hence the lower bound of 0, and MAX_BUTTONS caps how far
// one id can make the vector grow.
TEST(GxGamepad, OnlyNonNegativeIdsBelowTheLimitMakeButtons)
{
    GxGamepad g(0, nullptr);
    EXPECT_EQ(g.getButton(-1), nullptr);
    EXPECT_EQ(g.getButton(-5), nullptr) << "a negative id makes no button nobody would own";
    EXPECT_EQ(g.getButton(GxGamepad::MAX_BUTTONS), nullptr);
    EXPECT_TRUE(g.buttons.empty());
    GxGamepadButton* ten = g.getButton(10);
    ASSERT_NE(ten, nullptr);
    // Making raw 10 stretches the vector to indices 0 to 10 and leaves the ten slots before it
    // empty, so code that walks the buttons must expect null entries.
    EXPECT_EQ(g.buttons.size(), 11u);
    EXPECT_EQ(ten->ID, 10);
    EXPECT_EQ(ten->current, Status::RELEASED);
    EXPECT_DOUBLE_EQ(ten->value, 0);
    EXPECT_EQ(g.getButton(10), ten) << "the same button again";
    // An absent button is not a released one: the query is false even for RELEASED.
    EXPECT_FALSE(g.checkStatusRaw(-5, Status::RELEASED));
    EXPECT_FALSE(g.checkStatusRaw(3, Status::RELEASED)) << "an empty slot is in no state";
    EXPECT_TRUE(g.checkStatusRaw(10, Status::RELEASED));
    // The Logitech guide button's raw id is -5: it can never be held.
    GxGamepad logitech(0, nullptr, Model::LOGITECH);
    EXPECT_EQ(logitech.getButton(logitech.mapping->getRawID(ID::GUIDE)), nullptr);
    EXPECT_FALSE(logitech.pressed.get_GUIDE());
}

TEST(GxGamepad, StatusQueriesAreExactWhileTheAnyQueriesCountJustPressedAsPressed)
{
    GxGamepad g(0, nullptr);
    // Raw 0 is A on XInput. With no update after it, the button stays JUST_PRESSED for all the
    // queries below.
    press(g, 0);
    EXPECT_FALSE(g.checkStatus(ID::A, Status::PRESSED));
    EXPECT_TRUE(g.checkStatus(ID::A, Status::JUST_PRESSED));
    EXPECT_TRUE(g.anyPressed({ID::A}));
    EXPECT_TRUE(g.anyJustPressed({ID::B, ID::A}));
    EXPECT_FALSE(g.anyJustReleased({ID::A}));
    // An empty list holds nothing that could be pressed, so the answer is false.
    EXPECT_FALSE(g.anyPressed({}));
    EXPECT_TRUE(g.anyPressedRaw({0}));
    // Ids that have no button, negative or not yet made, count as not pressed.
    EXPECT_FALSE(g.anyPressedRaw({-1, 5}));
    EXPECT_TRUE(g.anyButton());
    EXPECT_TRUE(g.anyButton(Status::JUST_PRESSED));
    EXPECT_FALSE(g.anyButton(Status::JUST_RELEASED));
}

TEST(GxGamepad, TheFirstQueriesWalkTheButtonsByRawId)
{
    GxGamepad g(0, nullptr);
    EXPECT_EQ(g.firstPressedRawID(), -1);
    EXPECT_EQ(g.firstPressedID(), ID::NONE);
    press(g, 3);
    // Two updates bring raw 3 to PRESSED before raw 7 is pressed, which leaves the two buttons in
    // different states: the pressed query finds 3, while the just-pressed query has to pass over
    // it to reach 7.
    g.update();
    g.update();
    press(g, 7);
    EXPECT_EQ(stateOf(g, 3), Status::PRESSED);
    EXPECT_EQ(g.firstPressedRawID(), 3);
    EXPECT_EQ(g.firstPressedID(), ID::Y);
    EXPECT_EQ(g.firstJustPressedRawID(), 7);
    EXPECT_EQ(g.firstJustPressedID(), ID::RIGHT_STICK_CLICK);
    EXPECT_EQ(g.firstJustReleasedRawID(), -1);
    g.getButton(7)->release();
    EXPECT_EQ(g.firstJustReleasedRawID(), 7);
}

TEST(GxGamepad, AnyInputSeesButtonsAxesBallAndHatUntilReset)
{
    const struct
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*touch)(GxGamepad&);
    } CASES[] = {
        {"a held button", [](GxGamepad& g) { g.getButton(4)->press(); }},
        {"the last axis", [](GxGamepad& g) { g.axis[5] = 0.01; }},
        {"the ball", [](GxGamepad& g) { g.ball->y = -0.3; }},
        {"the hat", [](GxGamepad& g) { g.hat->x = 1; }},
    };
    for (const auto& c : CASES)
    {
        GxGamepad g(0, nullptr);
        c.touch(g);
        // The axis case uses 0.01, far inside the dead zone of 0.15, and still counts as input, so
        // anyInput looks at the stored values and not at the filtered ones. The last index also
        // shows that the scan reaches the end.
        EXPECT_TRUE(g.anyInput()) << c.what;
        g.reset();
        EXPECT_FALSE(g.anyInput()) << c.what << " after reset";
        // reset puts the axes back to zero but must keep their number, or later reads and writes
        // by index would fall outside.
        EXPECT_EQ(g.axis.size(), 6u);
    }
}

// On the nunchuck layout the number 3 is both button Z and the pitch axis. getAxis has to look for
// a fake axis first and read the button as 0 or 1; otherwise LEFT_TRIGGER would answer 0.42.
TEST(GxGamepad, AFakeAxisReadsOneOrZeroFromItsButton)
{
    GxGamepad g(0, nullptr, Model::WII_REMOTE, GxGamepadAttachment::WII_NUNCHUCK);
    g.axis[3] = 0.42; // the nunchuck's pitch, not the trigger
    EXPECT_DOUBLE_EQ(g.getAxis(ID::LEFT_TRIGGER), 0);
    press(g, 3); // NUNCHUK_Z
    EXPECT_DOUBLE_EQ(g.getAxis(ID::LEFT_TRIGGER), 1);
    EXPECT_DOUBLE_EQ(g.motion.get_TILT_PITCH(), 0.42);
}

TEST(GxGamepad, ADestroyedGamepadAnswersFalseOrZeroAndMakesNoButtons)
{
    // The nunchuck layout is chosen for its LEFT_TRIGGER, which is read from a button. That gives
    // destroy() a path to block that an ordinary axis would not have.
    GxGamepad g(5, nullptr, Model::WII_REMOTE, GxGamepadAttachment::WII_NUNCHUCK);
    press(g, 0);
    g.axis[0] = 0.9;
    g.destroy();
    EXPECT_FALSE(g.connected);
    EXPECT_EQ(g.hat, nullptr);
    EXPECT_EQ(g.ball, nullptr);
    EXPECT_EQ(g.manager, nullptr);
    EXPECT_EQ(g.getButton(0), nullptr);
    EXPECT_DOUBLE_EQ(g.getAxis(ID::LEFT_TRIGGER), 0) << "a fake axis makes no button either";
    EXPECT_TRUE(g.buttons.empty());
    EXPECT_FALSE(g.anyInput());
    EXPECT_FALSE(g.justPressed.get_A());
    EXPECT_FALSE(g.justPressed.get_ANY());
    EXPECT_DOUBLE_EQ(g.analog.value.get_LEFT_STICK_X(), 0);
    EXPECT_FALSE(g.analog.justMoved.get_LEFT_STICK());
    EXPECT_EQ(g.firstPressedRawID(), -1);
    // These calls must do nothing rather than fail, although hat, ball and manager are null by now
    // and getButton returns null. A late event or a frame already under way may still reach a
    // destroyed pad.
    g.handleAxisMove(0, 0.9, 0);
    g.update();
    g.reset();
    EXPECT_TRUE(g.buttons.empty());
    EXPECT_DOUBLE_EQ(g.get_deadZone(), 0.15);
}

// Searches for fragments, so the order and punctuation of the text may change without breaking the
// test.
TEST(GxGamepad, ItDescribesItselfWithIdModelAndDeadZone)
{
    const GxGamepad g(3, nullptr, Model::PS4);
    const std::string text = g.toString();
    EXPECT_NE(text.find("id"), std::string::npos);
    EXPECT_NE(text.find("3"), std::string::npos);
    EXPECT_NE(text.find("PS4"), std::string::npos);
    EXPECT_NE(text.find("0.15"), std::string::npos);
}
} // namespace

namespace
{
TEST(GxGamepadAnalogStick, SettingsChangeOnlyWhatTheyName)
{
    const GxGamepadAnalogStick bare(0, 1);
    EXPECT_EQ(bare.rawUp, -1);
    EXPECT_EQ(bare.rawDown, -1);
    EXPECT_EQ(bare.rawLeft, -1);
    EXPECT_EQ(bare.rawRight, -1);
    EXPECT_DOUBLE_EQ(bare.digitalThreshold, 0.5);
    EXPECT_EQ(bare.mode, GxAnalogToDigitalMode::BOTH);
    // Designated initializers have to follow the order in which the settings are declared.
    // Whatever is left out keeps its default: -1 for a direction and 0.5 for the threshold.
    const GxGamepadAnalogStick some(2, 3, {.up = 11, .threshold = 1});
    EXPECT_EQ(some.x, 2);
    EXPECT_EQ(some.y, 3);
    EXPECT_EQ(some.rawUp, 11);
    EXPECT_EQ(some.rawDown, -1);
    EXPECT_DOUBLE_EQ(some.digitalThreshold, 1.0);
    EXPECT_EQ(some.mode, GxAnalogToDigitalMode::BOTH);
    const std::string text = some.toString();
    for (const char* field : {"x", "rawUp", "rawRight", "digitalThreshold", "mode", "BOTH", "11"})
        EXPECT_NE(text.find(field), std::string::npos) << field << " in " << text;
}

// Both moves pass the threshold of 0.5, so the missing raw ids are all that holds a press back.
// The -1 must not end up as a button or be dereferenced.
TEST(GxGamepadAnalogStick, ADirectionWithoutARawIdPressesNothing)
{
    GxGamepad g(0, nullptr);
    g.mapping = std::make_shared<ModeMapping>(GxGamepadAnalogStick(0, 1));
    g.handleAxisMove(0, 0.9, 0);
    g.handleAxisMove(1, -0.9, 0);
    EXPECT_TRUE(g.buttons.empty());
}
} // namespace
