/*
 * Pins down the state machine of one input, which keeps a current and a last state. Presses and
 * releases arrive between steps and change the current state at once; update, run once per step,
 * lets a "just" state stand for one step and then settles it to held or up. Strings of one-letter
 * operations drive the table of transitions, and further tests check the edge flags and hasState
 * against the current state.
 */
#include "gx/input/GxInput.h"
#include "gx/input/GxInputStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr std::int32_t JR = GxInputStatus::JUST_RELEASED, R = GxInputStatus::RELEASED, P = GxInputStatus::PRESSED,
                       JP = GxInputStatus::JUST_PRESSED;

// Runs ops on a new input: p press, r release, u update step, x reset.
GxInput run(const std::string& ops)
{
    // An arbitrary ID, which the table checks after each sequence to show that no operation
    // changes it.
    GxInput input(65);
    for (const char op : ops)
    {
        switch (op)
        {
        case 'p':
            input.press();
            break;
        case 'r':
            input.release();
            break;
        case 'u':
            input.update();
            break;
        case 'x':
            input.reset();
            break;
        default:
            // Marks the test as failed but goes on, so a mistyped letter in the table is noticed.
            ADD_FAILURE() << "unknown op " << op;
        }
    }
    return input;
}

TEST(GxInput, TransitionsPerUpdateStep)
{
    // Each row starts from a new input. A "just" state needs two updates to settle: "p" gives
    // current JP and last R, the first u only brings last to JP, and the second turns both into P.
    const struct
    {
        const char* label;
        const char* ops;
        std::int32_t current, last;
    } CASES[] = {
        {"new", "", R, R},
        {"pressed between steps", "p", JP, R},
        {"the next step sees it just pressed", "pu", JP, JP},
        {"the step after, held", "puu", P, P},
        {"a second press before a step", "pp", P, JP},
        {"... the next step sees it held, not just pressed", "ppu", P, P},
        {"press on a held input changes nothing", "puup", P, P},
        {"press and release before a step", "pr", JR, JP},
        {"... the next step sees only the release", "pru", JR, JR},
        {"... and the step after settles it", "pruu", R, R},
        {"release then press on a held input", "puurp", JP, JR},
        {"... the next step sees it just pressed", "puurpu", JP, JP},
        {"held and released", "puur", JR, P},
        {"a second release hides the edge", "puurr", R, JR},
        {"... the next step sees it up", "puurru", R, R},
        {"reset on a held input", "puux", R, R},
        {"release of a released input", "r", R, R},
        {"settled up stays up", "uuu", R, R},
        {"settled down stays down", "puuuu", P, P},
    };
    for (const auto& c : CASES)
    {
        const GxInput input = run(c.ops);
        EXPECT_EQ(input.current, c.current) << c.label;
        EXPECT_EQ(input.last, c.last) << c.label;
        EXPECT_EQ(input.ID, 65) << c.label;
    }
}

TEST(GxInput, EachEdgeIsSeenByExactlyOneStep)
{
    // Events between steps, the flags as the state sees them after each step's update.
    GxInput input(1);
    input.press();
    input.update();
    EXPECT_TRUE(input.get_justPressed());
    input.update();
    EXPECT_FALSE(input.get_justPressed());
    EXPECT_TRUE(input.get_pressed());
    input.release();
    input.update();
    EXPECT_TRUE(input.get_justReleased());
    input.update();
    EXPECT_FALSE(input.get_justReleased());
    EXPECT_TRUE(input.get_released());

    // A tap within one step still counts as a release, never as a press.
    input.press();
    // The release overwrites the just-pressed state before update runs, so the step sees the
    // release alone.
    input.release();
    input.update();
    EXPECT_FALSE(input.get_justPressed());
    EXPECT_TRUE(input.get_justReleased());
}

TEST(GxInput, HasStateAndTheFlagsAgree)
{
    // The "just" states are part of the wider ones: just released also counts as released and just
    // pressed as pressed, but not the other way round.
    const struct
    {
        std::int32_t current;
        bool justReleased, released, pressed, justPressed;
    } CASES[] = {
        {JR, true, true, false, false},
        {R, false, true, false, false},
        {P, false, false, true, false},
        {JP, false, false, true, true},
    };
    for (const auto& c : CASES)
    {
        GxInput input(0);
        // Set directly, with last left as constructed, since the flags are read from the current
        // state.
        input.current = c.current;
        EXPECT_EQ(input.hasState(JR), c.justReleased) << "current " << c.current;
        EXPECT_EQ(input.hasState(R), c.released) << "current " << c.current;
        EXPECT_EQ(input.hasState(P), c.pressed) << "current " << c.current;
        EXPECT_EQ(input.hasState(JP), c.justPressed) << "current " << c.current;
        EXPECT_EQ(input.get_justReleased(), c.justReleased) << "current " << c.current;
        EXPECT_EQ(input.get_released(), c.released) << "current " << c.current;
        EXPECT_EQ(input.get_pressed(), c.pressed) << "current " << c.current;
        EXPECT_EQ(input.get_justPressed(), c.justPressed) << "current " << c.current;
        // An unknown state gives false in each row instead of an error.
        EXPECT_FALSE(input.hasState(5)) << "no such state";
        EXPECT_FALSE(input.hasState(-2)) << "no such state";
    }
}
} // namespace
