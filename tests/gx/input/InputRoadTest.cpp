// The whole road: SDL events into the kit, stage events into the managers, states seen by the update steps.
#include "gx/input/InputFixture.h"

#include "gx/input/GxSwipe.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"

#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using InputRoadTest = InputFixture;

using sdltest::pushKey;

void pushButton(Uint32 type, int x, int y)
{
    sdltest::pushButton(type, SDL_BUTTON_LEFT, x, y);
}

struct KeySeen
{
    bool justPressed = false, pressed = false, justReleased = false;
};

TEST_F(InputRoadTest, AKeyInjectedIntoTheKitReachesTheKeyboard)
{
    std::vector<KeySeen> seen;
    ProbeState::probe = [&] {
        seen.push_back(
            {GxG::keys->justPressed->get_P(), GxG::keys->pressed->get_P(), GxG::keys->justReleased->get_P()});
    };
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p);
    stage().pumpEvents();
    step();
    step();
    pushKey(SDL_KEYUP, SDL_SCANCODE_P, SDLK_p);
    stage().pumpEvents();
    step();
    step();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].justPressed) << "P, the pause key, is P and not F1";
    EXPECT_TRUE(seen[1].pressed);
    EXPECT_FALSE(seen[1].justPressed);
    EXPECT_TRUE(seen[2].justReleased);
    EXPECT_FALSE(seen[3].justReleased);
    EXPECT_FALSE(seen[3].pressed);
}

TEST_F(InputRoadTest, AClickInjectedIntoTheKitReachesTheMouse)
{
    struct Seen
    {
        bool justPressed = false, justReleased = false;
        std::int32_t x = 0, y = 0;
        std::size_t swipes = 0;
    };
    std::vector<Seen> seen;
    ProbeState::probe = [&]
    {
        seen.push_back({GxG::mouse->get_justPressed(), GxG::mouse->get_justReleased(), GxG::mouse->x, GxG::mouse->y,
                        GxG::swipes.size()});
    };
    pushButton(SDL_MOUSEBUTTONDOWN, 640, 360);
    stage().pumpEvents();
    step();
    pushButton(SDL_MOUSEBUTTONUP, 700, 380);
    stage().pumpEvents();
    step();
    step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].justPressed);
    EXPECT_EQ(seen[0].x, 640) << "a 1920 x 1080 game on a 1920 x 1080 stage: scale 1";
    EXPECT_EQ(seen[0].y, 360);
    EXPECT_TRUE(seen[1].justReleased);
    EXPECT_EQ(seen[1].x, 700);
    EXPECT_EQ(seen[1].swipes, 1u);
    EXPECT_EQ(seen[2].swipes, 0u);
}

TEST_F(InputRoadTest, AClickThatComesWithAMoveIsSeenWhereItWasPressed)
{
    struct Seen
    {
        bool justPressed = false, justReleased = false;
        std::int32_t x = 0, y = 0;
    };
    std::vector<Seen> seen;
    ProbeState::probe = [&] {
        seen.push_back({GxG::mouse->get_justPressed(), GxG::mouse->get_justReleased(), GxG::mouse->x, GxG::mouse->y});
    };
    sdltest::pushMotion(100, 100);
    stage().pumpEvents();
    step();
    seen.clear();
    // Before one step: a jump to the point, the press and the release there, and the pointer off again.
    sdltest::pushMotion(640, 360);
    pushButton(SDL_MOUSEBUTTONDOWN, 640, 360);
    pushButton(SDL_MOUSEBUTTONUP, 640, 360);
    sdltest::pushMotion(900, 700);
    stage().pumpEvents();
    step();
    step();
    step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].justPressed);
    EXPECT_TRUE(seen[1].justReleased);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(seen[i].x, 640) << "step " << i << " sees the click where it was pressed";
        EXPECT_EQ(seen[i].y, 360) << "step " << i;
    }
    EXPECT_EQ(seen[2].x, 900) << "then the pointer where it is";
    EXPECT_EQ(seen[2].y, 700);
}

TEST_F(InputRoadTest, AHeldKeyIsSeenReleasedAfterAStateSwitchAndAfterFocusLoss)
{
    std::vector<KeySeen> seen;
    ProbeState::probe = [&] {
        seen.push_back(
            {GxG::keys->justPressed->get_A(), GxG::keys->pressed->get_A(), GxG::keys->justReleased->get_A()});
    };
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    stage().pumpEvents();
    step();
    step();
    GxG::switchState(std::make_shared<ProbeState>());
    step(); // the switch, then the new state's first update
    step();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[1].pressed);
    EXPECT_TRUE(seen[2].justReleased) << "the switch released it, though it is still down";
    EXPECT_FALSE(seen[3].pressed);

    // Down again (an auto-repeat), then the window loses focus and gets it back.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    stage().pumpEvents();
    step();
    step();
    focusOut();
    focusIn();
    step();
    step();
    pushKey(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
    stage().pumpEvents();
    step();
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_TRUE(seen[4].justPressed);
    EXPECT_TRUE(seen[6].justReleased) << "focus loss released it";
    EXPECT_FALSE(seen[7].justReleased);
    EXPECT_FALSE(seen[8].justReleased) << "the real release later is no second edge";
}
} // namespace
