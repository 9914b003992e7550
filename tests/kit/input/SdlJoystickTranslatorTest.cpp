/*
 * Drives SDL joystick input from virtual devices and checks the JoystickEvents that come out on
 * the stage. The fixture listens on the harness's stage and copies each event into a list. A test
 * changes a virtual pad, pumps once and compares that list with what the change should have
 * produced. Plugging a pad in queues events of its own, so tests that count later events first
 * pump once to drain them. The last test needs no device: it calls the model lookup directly.
 */
#include "kit/input/SdlJoystickTranslator.h"

#include "kit/JoystickEvent.h"
#include "kit/Stage.h"

#include "support/KitHarness.h"
#include "support/VirtualJoystick.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kit::JoystickEvent;
using kit::test::KitHarness;
using sdltest::VirtualJoystick;

// Holds copies, so a test can inspect an event after its dispatch has ended. The listener fills it
// by position, so the field order here must match the braces there.
struct Seen
{
    std::string type;
    int device = 0, id = 0;
    double x = 0, y = 0;
    std::vector<double> axis;
};

class JoystickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the types listed here are recorded, so the size checks in the tests count these and
        // no others.
        for (const char* type :
             {JoystickEvent::AXIS_MOVE, JoystickEvent::BALL_MOVE, JoystickEvent::BUTTON_DOWN, JoystickEvent::BUTTON_UP,
              JoystickEvent::HAT_MOVE, JoystickEvent::DEVICE_ADDED, JoystickEvent::DEVICE_REMOVED})
            harness.stage().addEventListener(type, kit::EventDispatcher::Listener(
                                                       [this](kit::Event& event)
                                                       {
                                                           // A cast to a reference throws std::bad_cast if the
                                                           // event is of another class, so a wrong class cannot
                                                           // pass as empty fields.
                                                           const auto& j = dynamic_cast<const JoystickEvent&>(event);
                                                           seen.push_back({j.type(), j.device, j.id, j.x, j.y, j.axis});
                                                       }));
    }

    /// The events of the next pump.
    std::vector<Seen> pump()
    {
        // Without this, events of an earlier pump would be counted again. The result is a copy, so
        // it outlives the next pump.
        seen.clear();
        harness.pumpEvents();
        return seen;
    }

    /// The events of the next pump of one type.
    std::vector<Seen> pump(const char* type)
    {
        std::vector<Seen> events;
        for (Seen& s : pump())
            if (s.type == type)
                events.push_back(std::move(s));
        return events;
    }

    KitHarness harness;
    std::vector<Seen> seen;
};

TEST_F(JoystickTest, APluggedPadIsAnnouncedWithASmallIdAndItsModelCode)
{
    // The name gives no hint of the model, so code 0 has to come from the vendor and product ids.
    VirtualJoystick xbox("Virtual pad", 0x045E, 0x028E);
    ASSERT_TRUE(xbox.isPlugged()) << SDL_GetError();
    VirtualJoystick ps4("Wireless Controller", 0x054C, 0x09CC);
    VirtualJoystick other("Cheap stick", 0x1234, 0x0001);
    // SDL also reports the pads' initial axis values.
    const auto events = pump(JoystickEvent::DEVICE_ADDED);
    ASSERT_EQ(events.size(), 3u);
    // Ids follow the order of plugging in; the model code travels in the event's x.
    const struct
    {
        int device;
        double code;
    } EXPECTED[] = {{0, 0}, {1, 2}, {2, 1}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(events[i].type, JoystickEvent::DEVICE_ADDED);
        EXPECT_EQ(events[i].device, EXPECTED[i].device);
        EXPECT_DOUBLE_EQ(events[i].x, EXPECTED[i].code) << "pad " << i;
    }
}

TEST_F(JoystickTest, AxesHatAndButtonsArriveNormalisedWithTheWholeAxisArray)
{
    VirtualJoystick pad("Virtual pad", 0x045E, 0x028E);
    (void)pump();
    // SDL rests the virtual pad's triggers (axes 4 and 5) at their minimum.
    pad.setAxis(2, -32768);
    auto events = pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, JoystickEvent::AXIS_MOVE);
    EXPECT_EQ(events[0].device, 0);
    EXPECT_EQ(events[0].axis, (std::vector<double>{0, 0, -1, 0, -1, -1}));
    // Two changes before one pump give two events, and the second carries both new values.
    pad.setAxis(0, 32767);
    pad.setAxis(4, -16384);
    events = pump();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].axis.size(), 6u);
    EXPECT_DOUBLE_EQ(events[1].axis[0], 1);
    EXPECT_DOUBLE_EQ(events[1].axis[2], -1) << "earlier values travel along";
    // Dividing -16384 by 32767 gives about -0.500015 and by 32768 exactly -0.5; the tolerance
    // accepts either.
    EXPECT_NEAR(events[1].axis[4], -0.5, 1e-4);

    const struct
    {
        Uint8 hat;
        double x, y;
    } HATS[] = {{SDL_HAT_LEFTUP, -1, -1}, {SDL_HAT_DOWN, 0, 1}, {SDL_HAT_RIGHT, 1, 0}, {SDL_HAT_CENTERED, 0, 0}};
    // Each row differs from the hat's previous position, so each pump should bring exactly one
    // event.
    for (const auto& h : HATS)
    {
        pad.setHat(0, h.hat);
        events = pump();
        ASSERT_EQ(events.size(), 1u) << int(h.hat);
        EXPECT_EQ(events[0].type, JoystickEvent::HAT_MOVE);
        EXPECT_DOUBLE_EQ(events[0].x, h.x) << int(h.hat);
        EXPECT_DOUBLE_EQ(events[0].y, h.y) << int(h.hat) << ": up is y = -1";
    }

    pad.setButton(3, true);
    events = pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, JoystickEvent::BUTTON_DOWN);
    EXPECT_EQ(events[0].id, 3);
    pad.setButton(3, false);
    events = pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, JoystickEvent::BUTTON_UP);
    EXPECT_EQ(events[0].id, 3);
}

TEST_F(JoystickTest, ABallsMotionIsClampedToOne)
{
    VirtualJoystick pad("Virtual pad");
    (void)pump();
    SDL_Event e{};
    e.type = SDL_JOYBALLMOTION;
    // SDL events name a pad by its instance id, not by the small device id the stage events carry.
    e.jball.which = pad.instanceId();
    e.jball.ball = 0;
    e.jball.xrel = 16;
    // Far enough to pass full scale, while 16 stays within it: both expectations hold only for a
    // BALL_FULL_SCALE from 16 to 100.
    e.jball.yrel = -100;
    SDL_PushEvent(&e);
    const auto events = pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, JoystickEvent::BALL_MOVE);
    EXPECT_DOUBLE_EQ(events[0].x, 16 / kit::SdlJoystickTranslator::BALL_FULL_SCALE);
    EXPECT_DOUBLE_EQ(events[0].y, -1);
}

TEST_F(JoystickTest, AnUnpluggedPadsIdGoesToTheNextPad)
{
    VirtualJoystick first("First");
    VirtualJoystick second("Second");
    (void)pump();
    first.unplug();
    auto events = pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, JoystickEvent::DEVICE_REMOVED);
    EXPECT_EQ(events[0].device, 0);
    VirtualJoystick third("Third");
    // Filtered by type because plugging in also reports initial axis values.
    events = pump(JoystickEvent::DEVICE_ADDED);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].device, 0) << "the lowest free id";
    second.setButton(0, true);
    events = pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].device, 1) << "the second pad keeps its id";
}

TEST(SdlJoystickTranslator, TheModelCodeComesFromTheNameOrTheUsbIds)
{
    // Rows with zero ids test the name alone. The two "Wireless Controller" rows share name and
    // vendor, so the product id alone separates code 2 from code 1.
    const struct
    {
        const char* name;
        std::uint16_t vendor, product;
        int code;
    } CASES[] = {
        {"Xbox 360 Controller", 0, 0, 0},           {"Microsoft X-Box One pad", 0, 0, 0},
        {"Controller", 0x045E, 0x02EA, 0},          {"Wireless Controller", 0x054C, 0x05C4, 2},
        {"Sony PS4 Controller", 0, 0, 2},           {"Wireless Controller", 0x054C, 0x0CE6, 1}, // a later Sony pad
        {"OUYA Game Controller", 0, 0, 3},          {"Mayflash Wii Remote Adapter", 0, 0, 4},
        {"Nintendo Wii Remote", 0x057E, 0x0306, 5}, {"Nintendo RVL-CNT-01", 0, 0, 5},
        {"USB Joystick", 0x0079, 0x0006, 1},        {"", 0, 0, 1},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(kit::SdlJoystickTranslator::modelCode(c.name, c.vendor, c.product), c.code) << c.name;
}
} // namespace
