// The whole road: SDL events into the kit, stage events into the managers, states seen by the update steps.
#include "gx/input/InputFixture.h"

#include "gx/input/GxSwipe.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/mouse/GxMouseButton.h"
#include "gx/math/GxPoint.h"

#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using InputRoadTest = InputFixture;

using sdltest::pushKey;

// Fixes the button to the left one, which is enough for a plain click; the quick-click test
// further down calls the support function itself because it also needs the right button.
void pushButton(Uint32 type, int x, int y)
{
    sdltest::pushButton(type, SDL_BUTTON_LEFT, x, y);
}

// What one update step sees of one key. The probe copies the three answers as values, since the
// edge states change from one step to the next and could not be read back after the run.
struct KeySeen
{
    bool justPressed = false, pressed = false, justReleased = false;
};

TEST_F(InputRoadTest, AKeyInjectedIntoTheKitReachesTheKeyboard)
{
    std::vector<KeySeen> seen;
    // The probe fills a local vector by reference. That is sound because TearDown clears the probe
    // before the rest of the fixture is taken down, so no later update can call it.
    ProbeState::probe = [&] {
        seen.push_back(
            {GxG::keys->justPressed->get_P(), GxG::keys->pressed->get_P(), GxG::keys->justReleased->get_P()});
    };
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p);
    // The events have to reach the stage before the step runs; otherwise record 0 would show the
    // key still up.
    stage().pumpEvents();
    step();
    // A step without new events lets the edge pass. The four records are then: just pressed, held,
    // just released, at rest.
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

// Presses at (640, 360) and releases at (700, 380), so the pointer travels while the button is
// down and the release leaves one swipe behind.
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
        // The swipes are counted inside the step because the list is emptied again by the next
        // one.
        seen.push_back({GxG::mouse->get_justPressed(), GxG::mouse->get_justReleased(), GxG::mouse->x, GxG::mouse->y,
                        GxG::swipes.size()});
    };
    pushButton(SDL_MOUSEBUTTONDOWN, 640, 360);
    stage().pumpEvents();
    step();
    pushButton(SDL_MOUSEBUTTONUP, 700, 380);
    stage().pumpEvents();
    step();
    // Nothing is sent before this step. It shows that a swipe lasts for a single update: the count
    // is 1 in record 1 and 0 in record 2.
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

// Press and release may both arrive between two frames. The game then spreads them over two steps
// and holds the pointer at the click for both, unless another button is down, when holding it
// would make a drag stutter.
TEST_F(InputRoadTest, AQuickClickIsSeenWhereItWasPressedUnlessAnotherButtonIsHeld)
{
    struct Input
    {
        Uint32 type; // SDL_MOUSEMOTION or a button's down or up
        Uint8 button;
        int x, y;
    };
    // The inputs sent before one step, and the position that step must report. With an empty list
    // the step runs on what earlier events left behind.
    struct Step
    {
        std::vector<Input> before;
        std::int32_t x, y; // where the step sees the pointer
    };
    // The button is 0 here because a motion has none; push never reads it for this type.
    const auto move = [](int x, int y) { return Input{SDL_MOUSEMOTION, 0, x, y}; };
    const auto down = [](Uint8 button, int x, int y) { return Input{SDL_MOUSEBUTTONDOWN, button, x, y}; };
    const auto up = [](Uint8 button, int x, int y) { return Input{SDL_MOUSEBUTTONUP, button, x, y}; };
    const struct
    {
        const char* label;
        std::vector<Input> setup; // before one step
        // This is the game's own button id, as getByID takes it, while the inputs in the lists
        // carry SDL's button numbers.
        std::int32_t clicked;     // the button clicked within the first step
        bool leftHeld;
        std::vector<Step> steps;
    } CASES[] = {
        {"a jump to the point, the click there and the pointer off again, before one step",
         {move(100, 100)},
         GxMouseButton::LEFT,
         false,
         {{{move(640, 360), down(SDL_BUTTON_LEFT, 640, 360), up(SDL_BUTTON_LEFT, 640, 360), move(900, 700)}, 640, 360},
          {{}, 640, 360},
          {{}, 900, 700}}},
        {"a right click during a left drag: the drag follows the pointer",
         {move(100, 100), down(SDL_BUTTON_LEFT, 100, 100)},
         GxMouseButton::RIGHT,
         true,
         {{{move(200, 200), down(SDL_BUTTON_RIGHT, 200, 200), up(SDL_BUTTON_RIGHT, 200, 200), move(300, 300)},
           300,
           300},
          {{move(350, 350)}, 350, 350},
          {{move(400, 400)}, 400, 400}}},
    };
    const auto push = [](const std::vector<Input>& inputs)
    {
        for (const Input& input : inputs)
        {
            // Motions and button events go through different support functions, but in list order,
            // since the place of the press among the moves is what the cases are about.
            if (input.type == SDL_MOUSEMOTION)
                sdltest::pushMotion(input.x, input.y);
            else
                sdltest::pushButton(input.type, input.button, input.x, input.y);
        }
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.label);
        struct Seen
        {
            bool justPressed = false, justReleased = false, leftPressed = false;
            std::int32_t x = 0, y = 0, screenX = 0;
        };
        std::vector<Seen> seen;
        // The probe refers to this round's case and vector, so each round has to install its own
        // before it steps.
        ProbeState::probe = [&]
        {
            const GxMouseButton* button = GxMouseButton::getByID(c.clicked);
            seen.push_back({button->get_justPressed(), button->get_justReleased(), GxG::mouse->get_pressed(),
                            GxG::mouse->x, GxG::mouse->y, GxG::mouse->screenX});
        };
        push(c.setup);
        stage().pumpEvents();
        step();
        // The setup step was recorded too. Dropping that record makes seen[i] belong to
        // c.steps[i].
        seen.clear();
        for (const Step& s : c.steps)
        {
            push(s.before);
            stage().pumpEvents();
            step();
        }
        ASSERT_EQ(seen.size(), c.steps.size());
        // Both edges were sent before the first step, yet they show in separate steps: the release
        // waits for the second one. In the first case the pointer waits as well and reads 640,
        // 640, 900 although the move to 900 came before step 0.
        EXPECT_TRUE(seen[0].justPressed) << "the first step sees the click pressed";
        EXPECT_TRUE(seen[1].justReleased) << "the next one released";
        for (std::size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ(seen[i].x, c.steps[i].x) << "step " << i;
            EXPECT_EQ(seen[i].y, c.steps[i].y) << "step " << i;
            EXPECT_EQ(seen[i].screenX, c.steps[i].x) << "step " << i << ": a 1920 x 1080 game at scale 1";
            if (c.leftHeld)
            {
                EXPECT_TRUE(seen[i].leftPressed) << "step " << i << ": the drag goes on";
            }
        }
        // Let go of everything for the next case.
        push({up(SDL_BUTTON_LEFT, 0, 0)});
        stage().pumpEvents();
        step();
        // The first step shows the release as an edge and the second lets it pass, so the next
        // case starts with the button at rest.
        step();
    }
}

TEST_F(InputRoadTest, AHeldKeyIsSeenReleasedAfterAStateSwitchAndAfterFocusLoss)
{
    std::vector<KeySeen> seen;
    // Probe and update counter are static, so they carry over to the new state: the records go on
    // in the same vector, and step() can still check its count across the switch.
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
    // Focus is lost and regained with no step in between, so the release must be remembered until
    // the next update, which is record 6.
    focusOut();
    focusIn();
    step();
    step();
    // The key was already released by the focus loss, so this key-up finds nothing to release and
    // record 8 shows no edge.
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
