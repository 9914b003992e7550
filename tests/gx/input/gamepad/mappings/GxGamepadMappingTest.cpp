/*
 * Checks the gamepad mappings against hand-written tables, one Layout per model and, for the Wii
 * remotes, per attachment. A Layout holds a factory for its mapping together with the answers
 * expected of it, and the tests loop over all layouts, build a new mapping from each and compare.
 * Numbers without a table entry are probed as well and must give the "nothing" answer, so a
 * surplus translation fails just as a wrong one does. The remaining tests cover what the tables
 * can't show: the order of construction steps, the identity of the stick objects and switching
 * between attachments.
 */
#include "gx/input/gamepad/mappings/GxGamepadMapping.h"
#include "gx/input/gamepad/GxGamepadAnalogStick.h"
#include "gx/input/gamepad/GxGamepadInputID.h"
#include "gx/input/gamepad/id/MayflashWiiRemoteID.h"
#include "gx/input/gamepad/id/PSVitaID.h"
#include "gx/input/gamepad/id/WiiRemoteID.h"
#include "gx/input/gamepad/id/XInputID.h"
#include "gx/input/gamepad/mappings/LogitechMapping.h"
#include "gx/input/gamepad/mappings/MFiMapping.h"
#include "gx/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "gx/input/gamepad/mappings/OUYAMapping.h"
#include "gx/input/gamepad/mappings/PS4Mapping.h"
#include "gx/input/gamepad/mappings/PSVitaMapping.h"
#include "gx/input/gamepad/mappings/WiiRemoteMapping.h"
#include "gx/input/gamepad/mappings/XInputMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using ID = GxGamepadInputID;
using Attachment = GxGamepadAttachment;

// One translation of a model's table; a one-way entry is answered only by getRawID.
struct Row
{
    std::int32_t input;
    std::int32_t raw;
    // One-way entries exist where a raw number is shared. XInput's LEFT_TRIGGER is axis 2, yet
    // getID(2) has to answer X, because button 2 is the X button.
    bool twoWay = true;
};
// Lets a table row say what its third value means, where a bare false would not.
constexpr bool ONE_WAY = false;

// What axes without a test of their own answer.
enum class OtherAxes
{
    // The axis number is passed through unchanged as the raw id, so axis 7 answers 7.
    ITSELF,
    // Such axes answer -1, meaning that they have no button.
    NONE
};

// Filled by position in layouts(), so the order of the members matters: one inserted in the middle
// shifts the tables after it. The members from moreIDs on have defaults, so that a layout can stop
// after its last unusual entry.
struct Layout
{
    std::string name;
    // A factory rather than a mapping, so each test gets a fresh object and no attachment set by
    // one can leak into another.
    std::function<std::unique_ptr<GxGamepadMapping>()> make;
    std::vector<Row> rows;
    // Needed where the two directions disagree: XInput's getID(19) is LEFT_TRIGGER, while
    // getRawID(LEFT_TRIGGER) is 2.
    std::map<std::int32_t, std::int32_t> moreIDs = {}; // getID answers beyond the two-way rows
    // Axis index to the raw id of its fake button. An entry here goes before otherAxes.
    std::map<std::int32_t, std::int32_t> axisButtons = {};
    OtherAxes otherAxes = OtherAxes::ITSELF;
    // Input id to the raw button that is read as an axis of 0 or 1, such as the nunchuck's
    // LEFT_TRIGGER from button 3.
    std::map<std::int32_t, std::int32_t> fakeAxes = {};
    // Indices of the axes whose sign is turned round when they are read; those not listed must
    // report false.
    std::set<std::int32_t> flippedAxes = {};
    std::set<std::int32_t> motionAxes = {};
    bool motion = false;
    bool pointer = false;
};

// The empty default means "no attachment given", which is not the same as passing
// Attachment::NONE: a remote built without one has no sticks yet.
template <typename M> std::function<std::unique_ptr<GxGamepadMapping>()> make(std::optional<Attachment> a = {})
{
    // Captures by value, because the returned function is called long after this one has returned.
    return [a] { return std::make_unique<M>(a); };
}

// Left stick up, right, down, left (34 to 37) and right stick (38 to 41), as the tables list them.
std::vector<Row> sticks(std::vector<std::int32_t> left, std::vector<std::int32_t> right, bool twoWay = true)
{
    // Depends on the four directions of a stick having consecutive ids in the order up, right,
    // down, left. The raw numbers do not run in that order: XInput's {21, 24, 22, 23} means up 21,
    // right 24, down 22 and left 23.
    std::vector<Row> rows;
    for (std::size_t i = 0; i < left.size(); ++i)
        rows.push_back(
            {static_cast<std::int32_t>(ID::LEFT_STICK_DIGITAL_UP + static_cast<std::int32_t>(i)), left[i], twoWay});
    // An empty list adds no rows, which is how the nunchuck layouts say that they have no right
    // stick.
    for (std::size_t i = 0; i < right.size(); ++i)
        rows.push_back(
            {static_cast<std::int32_t>(ID::RIGHT_STICK_DIGITAL_UP + static_cast<std::int32_t>(i)), right[i], twoWay});
    return rows;
}

// Takes the first list by value and appends to that copy, so the caller's list stays as it is.
std::vector<Row> join(std::vector<Row> a, const std::vector<Row>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected answers are written out as plain raw numbers instead of the constants of the id
// classes. A constant changed by mistake then shows up as a failure, where a table built from it
// would change along with it.
std::vector<Layout> layouts()
{
    // Empty braces in the middle of an entry hold the place of a member that has nothing to say.
    // In PSVita they skip moreIDs and axisButtons to reach OtherAxes::NONE, and then fakeAxes to
    // reach the flipped axes 1 and 3.
    return {
        {"XInput",
         make<XInputMapping>(),
         join({{ID::A, 0},
               {ID::B, 1},
               {ID::X, 2},
               {ID::Y, 3},
               {ID::LEFT_SHOULDER, 4},
               {ID::RIGHT_SHOULDER, 5},
               {ID::BACK, 9},
               {ID::START, 8},
               {ID::LEFT_STICK_CLICK, 6},
               {ID::RIGHT_STICK_CLICK, 7},
               {ID::GUIDE, 10},
               {ID::DPAD_UP, 11},
               {ID::DPAD_DOWN, 12},
               {ID::DPAD_LEFT, 13},
               {ID::DPAD_RIGHT, 14},
               {ID::LEFT_TRIGGER, 2, ONE_WAY},
               {ID::RIGHT_TRIGGER, 5, ONE_WAY},
               {ID::LEFT_TRIGGER_FAKE, 19, ONE_WAY},
               {ID::RIGHT_TRIGGER_FAKE, 20, ONE_WAY}},
              sticks({21, 24, 22, 23}, {25, 28, 26, 27})),
         {{19, ID::LEFT_TRIGGER}, {20, ID::RIGHT_TRIGGER}},
         {{0, 15}, {1, 16}, {3, 17}, {4, 18}, {2, 19}, {5, 20}}},
        {"PS4",
         make<PS4Mapping>(),
         join({{ID::A, 1},
               {ID::B, 2},
               {ID::X, 0},
               {ID::Y, 3},
               {ID::LEFT_SHOULDER, 4},
               {ID::RIGHT_SHOULDER, 5},
               {ID::BACK, 8},
               {ID::START, 9},
               {ID::LEFT_STICK_CLICK, 10},
               {ID::RIGHT_STICK_CLICK, 11},
               {ID::GUIDE, 12},
               {ID::DPAD_UP, 18},
               {ID::DPAD_DOWN, 17},
               {ID::DPAD_LEFT, 15},
               {ID::DPAD_RIGHT, 16},
               {ID::LEFT_TRIGGER, 3, ONE_WAY},
               {ID::RIGHT_TRIGGER, 4, ONE_WAY},
               {ID::LEFT_TRIGGER_FAKE, 25, ONE_WAY},
               {ID::RIGHT_TRIGGER_FAKE, 26, ONE_WAY}},
              sticks({27, 30, 28, 29}, {31, 34, 32, 33})),
         {},
         {{0, 21}, {1, 22}, {2, 23}, {5, 24}, {3, 25}, {4, 26}}},
        {"OUYA",
         make<OUYAMapping>(),
         join({{ID::A, 0},
               {ID::B, 1},
               {ID::X, 3},
               {ID::Y, 4},
               {ID::LEFT_SHOULDER, 6},
               {ID::RIGHT_SHOULDER, 7},
               {ID::LEFT_STICK_CLICK, 10},
               {ID::RIGHT_STICK_CLICK, 11},
               {ID::GUIDE, 2},
               {ID::DPAD_UP, 16},
               {ID::DPAD_DOWN, 15},
               {ID::DPAD_LEFT, 13},
               {ID::DPAD_RIGHT, 14},
               {ID::LEFT_TRIGGER, 8},
               {ID::RIGHT_TRIGGER, 9}},
              sticks({23, 26, 24, 25}, {27, 30, 28, 29})),
         {},
         {{0, 19}, {1, 20}, {11, 21}, {14, 22}}},
        {"MFi",
         make<MFiMapping>(),
         join({{ID::A, 6},
               {ID::B, 7},
               {ID::X, 8},
               {ID::Y, 9},
               {ID::LEFT_SHOULDER, 15},
               {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 10},
               {ID::START, 12},
               {ID::LEFT_STICK_CLICK, 13},
               {ID::RIGHT_STICK_CLICK, 14},
               {ID::GUIDE, 11},
               {ID::DPAD_UP, 17},
               {ID::DPAD_DOWN, 18},
               {ID::DPAD_LEFT, 19},
               {ID::DPAD_RIGHT, 20},
               {ID::LEFT_TRIGGER, 4, ONE_WAY},
               {ID::RIGHT_TRIGGER, 5, ONE_WAY},
               {ID::LEFT_TRIGGER_FAKE, 4, ONE_WAY},
               {ID::RIGHT_TRIGGER_FAKE, 5, ONE_WAY}},
              sticks({21, 24, 22, 23}, {25, 28, 26, 27})),
         {},
         {}},
        {"Logitech",
         make<LogitechMapping>(),
         join({{ID::A, 1},
               {ID::B, 2},
               {ID::X, 0},
               {ID::Y, 3},
               {ID::LEFT_SHOULDER, 4},
               {ID::RIGHT_SHOULDER, 5},
               {ID::BACK, 8},
               {ID::START, 9},
               {ID::LEFT_STICK_CLICK, 10},
               {ID::RIGHT_STICK_CLICK, 11},
               {ID::GUIDE, -5},
               {ID::DPAD_UP, 16},
               {ID::DPAD_DOWN, 17},
               {ID::DPAD_LEFT, 18},
               {ID::DPAD_RIGHT, 19},
               {ID::LEFT_TRIGGER, 6},
               {ID::RIGHT_TRIGGER, 7},
               {ID::LEFT_TRIGGER_FAKE, 6, ONE_WAY},
               {ID::RIGHT_TRIGGER_FAKE, 7, ONE_WAY}},
              sticks({24, 27, 25, 26}, {28, 31, 29, 30})),
         {},
         {{0, 20}, {1, 21}, {2, 22}, {3, 23}}},
        {"PSVita",
         make<PSVitaMapping>(),
         // The right stick has ids of its own: a right-stick direction never reads as a left one.
         join({{ID::A, 6},
               {ID::B, 7},
               {ID::X, 8},
               {ID::Y, 9},
               {ID::LEFT_SHOULDER, 15},
               {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 10},
               {ID::START, 12},
               {ID::DPAD_UP, 17},
               {ID::DPAD_DOWN, 18},
               {ID::DPAD_LEFT, 19},
               {ID::DPAD_RIGHT, 20}},
              sticks({21, 24, 22, 23}, {25, 28, 26, 27})),
         {},
         {},
         OtherAxes::NONE,
         {},
         {1, 3}},
        {"WiiRemote bare",
         make<WiiRemoteMapping>(Attachment::NONE),
         {{ID::A, 2},
          {ID::B, 3},
          {ID::X, 0},
          {ID::Y, 1},
          {ID::BACK, 5},
          {ID::START, 4},
          {ID::GUIDE, 6},
          {ID::DPAD_UP, 14},
          {ID::DPAD_DOWN, 15},
          {ID::DPAD_LEFT, 16},
          {ID::DPAD_RIGHT, 17},
          {ID::TILT_PITCH, 2, ONE_WAY},
          {ID::TILT_ROLL, 3, ONE_WAY}},
         {},
         {{0, 18}, {1, 19}, {4, -1}},
         OtherAxes::NONE,
         {},
         {4},
         {2, 3},
         true},
        {"WiiRemote nunchuck",
         make<WiiRemoteMapping>(Attachment::WII_NUNCHUCK),
         join({{ID::A, 0},
               {ID::B, 1},
               {ID::X, 4},
               {ID::Y, 5},
               {ID::LEFT_SHOULDER, 2},
               {ID::BACK, 7},
               {ID::START, 6},
               {ID::GUIDE, 8},
               {ID::DPAD_UP, 29},
               {ID::DPAD_DOWN, 28},
               {ID::DPAD_LEFT, 30},
               {ID::DPAD_RIGHT, 31},
               {ID::LEFT_TRIGGER, 3},
               {ID::TILT_PITCH, 3, ONE_WAY},
               {ID::TILT_ROLL, 2, ONE_WAY}},
              sticks({32, 35, 33, 34}, {}, ONE_WAY)),
         {},
         {{0, 20}, {1, 21}, {4, -1}},
         OtherAxes::NONE,
         {{ID::LEFT_TRIGGER, 3}},
         {4},
         {2, 3},
         true},
        {"WiiRemote classic",
         make<WiiRemoteMapping>(Attachment::WII_CLASSIC_CONTROLLER),
         join({{ID::A, 1},
               {ID::B, 0},
               {ID::X, 2},
               {ID::Y, 3},
               {ID::LEFT_SHOULDER, 6},
               {ID::RIGHT_SHOULDER, 7},
               {ID::BACK, 9},
               {ID::START, 8},
               {ID::GUIDE, 10},
               {ID::DPAD_UP, 25},
               {ID::DPAD_DOWN, 24},
               {ID::DPAD_LEFT, 26},
               {ID::DPAD_RIGHT, 27},
               {ID::LEFT_TRIGGER, 4},
               {ID::RIGHT_TRIGGER, 5},
               {ID::EXTRA_0, 11},
               {ID::EXTRA_1, 12}},
              sticks({32, 35, 33, 34}, {36, 39, 37, 38})),
         {},
         {{0, 20}, {1, 21}, {2, 22}, {3, 23}},
         OtherAxes::ITSELF,
         {},
         {4},
         {},
         true},
        {"Mayflash bare",
         make<MayflashWiiRemoteMapping>(Attachment::NONE),
         {{ID::A, 2},
          {ID::B, 3},
          {ID::X, 0},
          {ID::Y, 1},
          {ID::BACK, 4},
          {ID::START, 5},
          {ID::GUIDE, 11},
          {ID::DPAD_UP, 22},
          {ID::DPAD_DOWN, 23},
          {ID::DPAD_LEFT, 24},
          {ID::DPAD_RIGHT, 25}},
         {},
         {{0, 16}, {1, 17}},
         OtherAxes::NONE,
         {},
         {},
         {},
         false,
         true},
        {"Mayflash nunchuck",
         make<MayflashWiiRemoteMapping>(Attachment::WII_NUNCHUCK),
         join({{ID::A, 2},
               {ID::B, 3},
               {ID::X, 0},
               {ID::Y, 1},
               {ID::LEFT_SHOULDER, 7},
               {ID::BACK, 4},
               {ID::START, 5},
               {ID::GUIDE, 11},
               {ID::DPAD_UP, 13},
               {ID::DPAD_DOWN, 12},
               {ID::DPAD_LEFT, 14},
               {ID::DPAD_RIGHT, 15},
               {ID::LEFT_TRIGGER, 6},
               {ID::POINTER_X, 2, ONE_WAY},
               {ID::POINTER_Y, 3, ONE_WAY}},
              sticks({26, 29, 27, 28}, {}, ONE_WAY)),
         {},
         {{0, 18}, {1, 19}},
         OtherAxes::NONE,
         {{ID::LEFT_TRIGGER, 6}},
         {},
         {},
         false,
         true},
        {"Mayflash classic",
         make<MayflashWiiRemoteMapping>(Attachment::WII_CLASSIC_CONTROLLER),
         join({{ID::A, 2},
               {ID::B, 3},
               {ID::X, 0},
               {ID::Y, 1},
               {ID::LEFT_SHOULDER, 6},
               {ID::RIGHT_SHOULDER, 7},
               {ID::BACK, 8},
               {ID::START, 9},
               {ID::GUIDE, 11},
               {ID::DPAD_UP, 13},
               {ID::DPAD_DOWN, 12},
               {ID::DPAD_LEFT, 14},
               {ID::DPAD_RIGHT, 15},
               {ID::LEFT_TRIGGER, 4},
               {ID::RIGHT_TRIGGER, 5}},
              sticks({26, 29, 27, 28}, {30, 33, 31, 32})),
         {},
         {{0, 18}, {1, 19}, {2, 20}, {3, 21}},
         OtherAxes::ITSELF,
         {{ID::LEFT_TRIGGER, 4}, {ID::RIGHT_TRIGGER, 5}},
         {},
         {},
         false,
         true},
    };
}

// Every id a little beyond both ends of the ids and raw numbers in use, and the ends of the int range.
std::vector<std::int32_t> probes(std::int32_t from, std::int32_t to)
{
    // The two extremes are listed by hand so that the loop can stay within a small range; counting
    // up to INT32_MAX with n <= to would overflow.
    std::vector<std::int32_t> ids = {INT32_MIN, INT32_MAX};
    for (std::int32_t n = from; n <= to; ++n)
        ids.push_back(n);
    return ids;
}

// Checks that mapping translates exactly the rows of layout, both ways, and nothing else.
void expectTranslations(const Layout& layout, const GxGamepadMapping& mapping)
{
    std::map<std::int32_t, std::int32_t> rawOf;
    // Starts from the extra answers and adds the two-way rows below. emplace does not replace an
    // existing key, so an extra answer would win over a row with the same raw number.
    std::map<std::int32_t, std::int32_t> idOf = layout.moreIDs;
    for (const Row& row : layout.rows)
    {
        // One-way rows go in here too, since getRawID must answer them; the next condition keeps
        // them out of the reverse table alone.
        rawOf.emplace(row.input, row.raw);
        if (row.twoWay)
            idOf.emplace(row.raw, row.input);
    }
    // Runs past both ends of the ids in use, the highest being 41, so that an id outside the table
    // is seen to give -1.
    for (const std::int32_t input : probes(-4, 45))
    {
        const auto found = rawOf.find(input);
        EXPECT_EQ(mapping.getRawID(input), found == rawOf.end() ? -1 : found->second) << "getRawID(" << input << ")";
    }
    // Begins at -6 because a raw number can be negative: Logitech's GUIDE is -5 and must translate
    // back to GUIDE, while its neighbours give NONE.
    for (const std::int32_t raw : probes(-6, 45))
    {
        const auto found = idOf.find(raw);
        EXPECT_EQ(mapping.getID(raw), found == idOf.end() ? ID::NONE : found->second) << "getID(" << raw << ")";
    }
    // Not implied by the loops above. If two two-way rows shared a raw number, idOf would keep the
    // first and the loops could pass, but the round trip of the second row would come back as the
    // wrong input.
    for (const Row& row : layout.rows)
    {
        if (!row.twoWay)
            continue;
        EXPECT_EQ(mapping.getID(mapping.getRawID(row.input)), row.input) << "round trip of " << row.input;
    }
}

// Returns a reference into the given vector, so the caller has to keep that vector alive and must
// not pass a temporary.
const Layout& layoutNamed(const std::vector<Layout>& all, const std::string& name)
{
    for (const Layout& layout : all)
        if (layout.name == name)
            return layout;
    // Throwing makes a misspelled layout name fail the test instead of comparing against nothing.
    throw std::invalid_argument("no layout " + name);
}

// A mapping made with one attachment (or none) and then given another, as a gamepad does when its own changes.
template <typename M>
std::function<std::unique_ptr<GxGamepadMapping>()> switched(std::optional<Attachment> first, Attachment then)
{
    // The return type is spelled out because the local pointer is a unique_ptr<M>; the conversion
    // to the base pointer happens on return.
    return [first, then]() -> std::unique_ptr<GxGamepadMapping>
    {
        auto mapping = std::make_unique<M>(first);
        // The second attachment must replace every trace of the first, which the caller checks by
        // comparing with the table of the second alone.
        mapping->set_attachment(then);
        return mapping;
    };
}

TEST(GxGamepadMapping, EveryLayoutTranslatesExactlyItsTableBothWays)
{
    for (const Layout& layout : layouts())
    {
        SCOPED_TRACE(layout.name);
        // The mapping is a temporary that lives until the call ends, which is long enough as
        // expectTranslations keeps no reference to it.
        expectTranslations(layout, *layout.make());
    }
}

TEST(GxGamepadMapping, TheWiiLayoutsFollowTheAttachmentSetLast)
{
    const struct
    {
        std::string layout;
        // Either make or switched, so the same check covers mappings built with an attachment and
        // ones that were changed afterwards.
        std::function<std::unique_ptr<GxGamepadMapping>()> make;
    } CASES[] = {
        // Made without an attachment, a remote reads as the bare remote.
        {"WiiRemote bare", make<WiiRemoteMapping>()},
        {"WiiRemote bare", switched<WiiRemoteMapping>(Attachment::WII_CLASSIC_CONTROLLER, Attachment::NONE)},
        {"WiiRemote nunchuck",
         switched<WiiRemoteMapping>(Attachment::WII_CLASSIC_CONTROLLER, Attachment::WII_NUNCHUCK)},
        {"WiiRemote classic", switched<WiiRemoteMapping>(std::nullopt, Attachment::WII_CLASSIC_CONTROLLER)},
        {"WiiRemote classic", switched<WiiRemoteMapping>(Attachment::WII_NUNCHUCK, Attachment::WII_CLASSIC_CONTROLLER)},
        {"Mayflash bare", make<MayflashWiiRemoteMapping>()},
        {"Mayflash bare", switched<MayflashWiiRemoteMapping>(Attachment::WII_NUNCHUCK, Attachment::NONE)},
        {"Mayflash nunchuck", switched<MayflashWiiRemoteMapping>(std::nullopt, Attachment::WII_NUNCHUCK)},
        {"Mayflash nunchuck",
         switched<MayflashWiiRemoteMapping>(Attachment::WII_CLASSIC_CONTROLLER, Attachment::WII_NUNCHUCK)},
        {"Mayflash classic", switched<MayflashWiiRemoteMapping>(Attachment::NONE, Attachment::WII_CLASSIC_CONTROLLER)},
    };
    // Kept in a variable because layoutNamed hands out references into it.
    const std::vector<Layout> all = layouts();
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.layout);
        // Compares the translations and leaves the axis buttons out, because those differ for a
        // remote made without an attachment: its axis 0 answers -1, where the bare layout gives
        // 18.
        expectTranslations(layoutNamed(all, c.layout), *c.make());
    }
}

TEST(GxGamepadMapping, EveryLayoutKnowsItsAxisButtonsFakeAxesFlipsAndMotion)
{
    for (const Layout& layout : layouts())
    {
        SCOPED_TRACE(layout.name);
        const auto mapping = layout.make();
        // From -1, which answers -1 under both kinds of OtherAxes, to 16, past the highest axis in
        // the tables, OUYA's 14.
        for (std::int32_t axis = -1; axis <= 16; ++axis)
        {
            const auto found = layout.axisButtons.find(axis);
            // The table entry comes first, then the layout's rule for the rest. On XInput axis 3
            // answers 17 from the table and axis 7 answers 7 by pass-through; on PSVita axis 7
            // answers -1.
            const std::int32_t expected = found != layout.axisButtons.end()     ? found->second
                                          : layout.otherAxes == OtherAxes::NONE ? -1
                                                                                : axis;
            EXPECT_EQ(mapping->axisIndexToRawID(axis), expected) << "axisIndexToRawID(" << axis << ")";
            EXPECT_EQ(mapping->isAxisFlipped(axis), layout.flippedAxes.contains(axis))
                << "isAxisFlipped(" << axis << ")";
            EXPECT_EQ(mapping->isAxisForMotion(axis), layout.motionAxes.contains(axis))
                << "isAxisForMotion(" << axis << ")";
        }
        // Covers the input ids up to the last stick direction, 41, with two negative ones in
        // front.
        for (std::int32_t input = -2; input <= 41; ++input)
        {
            const auto found = layout.fakeAxes.find(input);
            // -1 means that the input is no fake axis and is to be read from a real one. XInput
            // has ids for fake triggers but no entry here, since its triggers are true axes.
            EXPECT_EQ(mapping->checkForFakeAxis(input), found == layout.fakeAxes.end() ? -1 : found->second)
                << "checkForFakeAxis(" << input << ")";
        }
        EXPECT_EQ(mapping->supportsMotion, layout.motion);
        EXPECT_EQ(mapping->supportsPointer, layout.pointer);
        // None of the layouts names a manufacturer, so the optional stays empty whichever
        // attachment was given.
        EXPECT_FALSE(mapping->manufacturer.has_value());
    }
}

// A subclass overrides just the questions it can answer, so the base has to give the "nothing"
// value for the others: -1, false or null, whatever the number.
TEST(GxGamepadMapping, TheBaseAnswersNothing)
{
    const GxGamepadMapping mapping;
    for (std::int32_t n = -6; n <= 45; ++n)
    {
        EXPECT_EQ(mapping.getID(n), -1);
        EXPECT_EQ(mapping.getRawID(n), -1);
        EXPECT_EQ(mapping.axisIndexToRawID(n), -1);
        EXPECT_EQ(mapping.checkForFakeAxis(n), -1);
        EXPECT_FALSE(mapping.isAxisForMotion(n));
        EXPECT_FALSE(mapping.isAxisFlipped(n));
        EXPECT_EQ(mapping.getAnalogStick(n), nullptr);
    }
    EXPECT_EQ(mapping.get_attachment(), Attachment::NONE);
}

// Records the order of the construction steps a subclass runs.
class RecordingMapping : public GxGamepadMapping
{
public:
    // The base and the reference to steps are both initialized before the body runs, and
    // finishConstruction relies on that: it calls the overrides below, which write to _steps. From
    // the base constructor those calls would run the base versions and record nothing.
    explicit RecordingMapping(std::optional<Attachment> attachment, std::vector<std::string>& steps)
        : GxGamepadMapping(attachment), _steps(steps)
    {
        finishConstruction(attachment);
    }
    // Notes the attachment visible at this moment, which tells whether set_attachment had already
    // stored it.
    void initValues() override { _steps.push_back("initValues with " + toString(get_attachment())); }
    GxGamepadAttachment set_attachment(GxGamepadAttachment attachment) override
    {
        // Recorded ahead of the base call, which does the actual storing; without that call
        // get_attachment would go on answering NONE.
        _steps.push_back("set_attachment " + toString(attachment));
        return GxGamepadMapping::set_attachment(attachment);
    }

private:
    // Belongs to the test, which must declare the vector before the mappings so that it outlives
    // them.
    std::vector<std::string>& _steps;
};

// initValues may depend on the attachment, hence the order. An explicit NONE still passes through
// set_attachment, while nullopt skips it, although both leave get_attachment at NONE.
TEST(GxGamepadMapping, AGivenAttachmentIsSetBeforeInitValuesAndNoneGivenIsNeverSet)
{
    std::vector<std::string> steps;
    RecordingMapping withNone(Attachment::NONE, steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"set_attachment NONE", "initValues with NONE"}));
    // The list is shared by the mappings, so it is emptied before another is built to hold the
    // steps of that one alone.
    steps.clear();
    RecordingMapping withClassic(Attachment::WII_CLASSIC_CONTROLLER, steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"set_attachment WII_CLASSIC_CONTROLLER",
                                               "initValues with WII_CLASSIC_CONTROLLER"}));
    steps.clear();
    RecordingMapping without(std::nullopt, steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"initValues with NONE"}));
    // An attachment can still be set after a construction that was given none.
    EXPECT_EQ(without.set_attachment(Attachment::WII_NUNCHUCK), Attachment::WII_NUNCHUCK);
    EXPECT_EQ(without.get_attachment(), Attachment::WII_NUNCHUCK);
}

TEST(GxGamepadMapping, TheStickIdsAnswerTheSticksAndNothingElseDoes)
{
    const XInputMapping xinput;
    // Compares addresses: the mapping must hand out the shared stick constant itself and not a
    // copy with equal values.
    EXPECT_EQ(xinput.getAnalogStick(ID::LEFT_ANALOG_STICK), &XInputID::LEFT_ANALOG_STICK);
    EXPECT_EQ(xinput.getAnalogStick(ID::RIGHT_ANALOG_STICK), &XInputID::RIGHT_ANALOG_STICK);
    // These ids lie close in meaning to a stick or are plain buttons, and none of them may be
    // taken for one.
    for (const std::int32_t other : {ID::DPAD, ID::LEFT_STICK_FAKE, ID::NONE, ID::A})
        EXPECT_EQ(xinput.getAnalogStick(other), nullptr) << other;
    const PSVitaMapping vita;
    EXPECT_EQ(vita.getAnalogStick(ID::RIGHT_ANALOG_STICK), &PSVitaID::RIGHT_ANALOG_STICK);
    EXPECT_EQ(vita.getID(25), ID::RIGHT_STICK_DIGITAL_UP) << "not a left-stick direction";
}

TEST(GxGamepadMapping, TheWiiRemoteMappingsChooseTheirSticksByAttachment)
{
    const struct
    {
        Attachment attachment;
        // The expected sticks as pointers to the constants, with null where the attachment has no
        // such stick.
        const GxGamepadAnalogStick* left;
        const GxGamepadAnalogStick* right;
        const GxGamepadAnalogStick* mayflashLeft;
        const GxGamepadAnalogStick* mayflashRight;
    } CASES[] = {
        {Attachment::NONE, &WiiRemoteID::REMOTE_DPAD, nullptr, &MayflashWiiRemoteID::REMOTE_DPAD, nullptr},
        {Attachment::WII_NUNCHUCK, &WiiRemoteID::LEFT_ANALOG_STICK, nullptr, &MayflashWiiRemoteID::LEFT_ANALOG_STICK,
         nullptr},
        {Attachment::WII_CLASSIC_CONTROLLER, &WiiRemoteID::LEFT_ANALOG_STICK, &WiiRemoteID::RIGHT_ANALOG_STICK,
         &MayflashWiiRemoteID::LEFT_ANALOG_STICK, &MayflashWiiRemoteID::RIGHT_ANALOG_STICK},
    };
    // Both are built without an attachment, so set_attachment has not run yet and no stick has
    // been chosen.
    WiiRemoteMapping wii;
    MayflashWiiRemoteMapping mayflash;
    EXPECT_EQ(wii.leftStick, nullptr) << "no attachment given: no sticks";
    // Without a stick layout axis 0 has no button either; the bare layout gives it raw 18 once
    // NONE is set explicitly.
    EXPECT_EQ(wii.axisIndexToRawID(0), -1);
    // The same two mappings go through all cases in turn, so each call starts from the sticks that
    // the one before it chose.
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(toString(c.attachment));
        EXPECT_EQ(wii.set_attachment(c.attachment), c.attachment);
        EXPECT_EQ(wii.leftStick, c.left);
        EXPECT_EQ(wii.rightStick, c.right);
        EXPECT_EQ(mayflash.set_attachment(c.attachment), c.attachment);
        EXPECT_EQ(mayflash.leftStick, c.mayflashLeft);
        EXPECT_EQ(mayflash.rightStick, c.mayflashRight);
    }
    // The remote's D-pad is a digital-only stick at the default threshold.
    EXPECT_EQ(WiiRemoteID::REMOTE_DPAD.mode, GxAnalogToDigitalMode::ONLY_DIGITAL);
    // The tilted remote's D-pad thus works through stick directions: a move past 0.5 on its axis
    // presses the raw id kept here, as with any other stick.
    EXPECT_EQ(WiiRemoteID::REMOTE_DPAD.rawUp, WiiRemoteID::REMOTE_DPAD_UP);
    EXPECT_DOUBLE_EQ(WiiRemoteID::REMOTE_DPAD.digitalThreshold, 0.5);
}

// The tables can be asked by name, without regard to the attachment that getID and getRawID
// follow. For the bare remote getID(0) is X, yet the classic table gives B for the same 0.
TEST(GxGamepadMapping, TheWiiTableOperationsAnswerWhateverTheAttachment)
{
    const WiiRemoteMapping bare(Attachment::NONE);
    EXPECT_EQ(bare.getIDClassicController(0), ID::B);
    // The bare layout itself has TILT_PITCH on 2; the 3 can come from the nunchuck table alone.
    EXPECT_EQ(bare.getRawNunchuk(ID::TILT_PITCH), 3);
    EXPECT_EQ(bare.getIDDefault(14), ID::DPAD_UP);
    const MayflashWiiRemoteMapping classic(Attachment::WII_CLASSIC_CONTROLLER);
    // Raw 22 means nothing in the Mayflash classic layout, where getID gives NONE; the default
    // table knows it as the bare remote's D-pad up.
    EXPECT_EQ(classic.getIDDefault(22), ID::DPAD_UP);
    // Likewise, getRawID(POINTER_X) is -1 with the classic controller attached, because the
    // pointer entries belong to the nunchuck table.
    EXPECT_EQ(classic.getRawNunchuk(ID::POINTER_X), 2);
}
} // namespace
