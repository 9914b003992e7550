/*
 * Drives a game on the kit's stage and checks how frames turn elapsed time into updates and draws,
 * in which order start-up, state switches and resets run, and what focus changes do. Spy states
 * and signal loggers append to one shared log, which many tests compare as a whole with an
 * expected sequence, so an extra or misplaced call fails too. A test usually starts a game through
 * the fixture, feeds it frames of chosen length in milliseconds, then reads the game's members or
 * the GxG statics. Tests clear the log after their set-up so that it holds just the part under
 * examination.
 */
#include "GameFixture.h"

#include "gx/GxCamera.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/input/gamepad/GxGamepadManager.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/touch/GxTouchManager.h"
#include "gx/math/GxRect.h"
#include "gx/system/GxVersion.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/InputFrontEnd.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/system/frontEnds/VCRFrontEnd.h"
#include "gx/system/ui/GxFocusLostScreen.h"
#include "gx/system/ui/GxSoundTray.h"
#include "gx/util/GxTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Kept at namespace scope so that the states, which the game builds from their class info, and the
// captureless signal lambdas can write to the same sequence.
std::vector<std::string> gLog;

/// Logs its hooks as "<name>.<hook>", and GxG::elapsed of every update.
template <char NAME>
class SpyState : public GxState
{
public:
    void create() override { gLog.push_back(std::string(1, NAME) + ".create"); }
    void update(double elapsed) override
    {
        ++updates;
        elapsedSeen.push_back(elapsed);
        gLog.push_back(std::string(1, NAME) + ".update");
        if (onUpdate)
            onUpdate();
    }
    void draw() override
    {
        ++draws;
        gLog.push_back(std::string(1, NAME) + ".draw");
    }
    void destroy() override
    {
        // Logged before the base call, so the entry marks where destruction begins relative to the
        // signals.
        gLog.push_back(std::string(1, NAME) + ".destroy");
        GxState::destroy();
    }

    // The function-local static gives each instantiation its own object, named test.SpyA or
    // test.SpyB. Tests tell the classes apart by the address of this object, and the game receives
    // that address to build its initial state.
    static const core::ClassInfo& CLASS_INFO()
    {
        static const core::ClassInfo info =
            core::makeClassInfo<SpyState>(std::string("test.Spy") + NAME, &GxState::CLASS_INFO());
        return info;
    }
    const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    int updates = 0;
    int draws = 0;
    std::vector<double> elapsedSeen;
    // Empty unless a test sets it. It runs at the end of update(), after the step has been counted
    // and logged, which lets a test act from inside a running step.
    std::function<void()> onUpdate;
};
using StateA = SpyState<'A'>;
using StateB = SpyState<'B'>;

/// Logs the twelve engine signals.
void logSignals()
{
    auto& s = *GxG::signals;
    // The returned lambda keeps the pointer, not a copy of the text, so it must be given string
    // literals or other text that outlives the signals.
    const auto logger = [](const char* name) { return [name] { gLog.push_back(name); }; };
    s.stateSwitched.add(logger("stateSwitched"));
    // Signals that carry arguments cannot use the logger above, whose lambda takes none. The unary
    // plus turns the captureless lambda into a plain function pointer.
    s.preStateCreate.add(+[](GxState*) { gLog.push_back("preStateCreate"); });
    s.gameResized.add(+[](std::int32_t, std::int32_t) { gLog.push_back("gameResized"); });
    s.preGameReset.add(logger("preGameReset"));
    s.postGameReset.add(logger("postGameReset"));
    s.gameStarted.add(logger("gameStarted"));
    s.preUpdate.add(logger("preUpdate"));
    s.postUpdate.add(logger("postUpdate"));
    s.preDraw.add(logger("preDraw"));
    s.postDraw.add(logger("postDraw"));
    s.focusGained.add(logger("focusGained"));
    s.focusLost.add(logger("focusLost"));
}

class GxGameTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The log outlives a single test, so entries of an earlier test would otherwise stand in
        // front of this one's.
        gLog.clear();
    }

    // The cast is unchecked: call this only after the game has started and while the current state
    // is a StateA. It looks the state up again on each call, so a reference kept from before a
    // switch does not follow to the new state.
    StateA& stateA() { return static_cast<StateA&>(*game->_state); }
};

/// A sound tray that is always active and records what it was given.
class SpyTray : public GxSoundTray
{
public:
    SpyTray() { active = true; }
    // The base update is not called, so the tray only records the milliseconds and nothing here
    // ends its active state.
    void update(double ms) override { updatesMs.push_back(ms); }
    std::vector<double> updatesMs;
};
} // namespace

// The step comes from the update rate and the cap from the draw rate: two draw frames less 1 ms,
// but at least one step. At 60 updates and 30 draws the step is 16.667 ms and the cap 2000 / 30 -
// 1 = 65.667 ms.
TEST_F(GxGameTest, FrameRatesSetTheStepAndTheCatchUpCap)
{
    const struct
    {
        std::int32_t update, draw;
        double stepMs, cap;
    } CASES[] = {
        {60, 60, 1000.0 / 60, 2000.0 / 60 - 1}, // 16.667 and 32.333
        {30, 60, 1000.0 / 30, 1000.0 / 30},     // the cap 32.333 is below one step and is raised to it
        {60, 30, 1000.0 / 60, 2000.0 / 30 - 1}, // 65.667
        {120, 60, 1000.0 / 120, 2000.0 / 60 - 1},
    };
    for (const auto& c : CASES)
    {
        GxG::initStatics();
        auto made = makeGame(&StateA::CLASS_INFO(), c.update, c.draw);
        EXPECT_NEAR(made->_stepMS, c.stepMs, 1e-9) << c.update << "/" << c.draw;
        EXPECT_NEAR(made->_stepSeconds, c.stepMs / 1000, 1e-12) << c.update << "/" << c.draw;
        EXPECT_NEAR(made->_maxAccumulation, c.cap, 1e-9) << c.update << "/" << c.draw;
        EXPECT_NEAR(made->_accumulator, c.stepMs, 1e-9) << "the first frame always steps";
    }
}

// A refused rate returns the one still in force, and the step, the cap and the stage's frame rate
// keep their values. A zero taken over would end up as the divisor of 1000 / rate.
TEST_F(GxGameTest, RatesOfZeroAreRefused)
{
    startGame(&StateA::CLASS_INFO());
    EXPECT_EQ(GxG::set_updateFramerate(0), 60);
    EXPECT_EQ(GxG::set_drawFramerate(0), 60);
    EXPECT_EQ(GxG::updateFramerate, 60);
    EXPECT_EQ(GxG::drawFramerate, 60);
    EXPECT_NEAR(game->_stepMS, 1000.0 / 60, 1e-9);
    EXPECT_NEAR(game->_maxAccumulation, 2000.0 / 60 - 1, 1e-9);
    EXPECT_DOUBLE_EQ(kit::Lib::stage()->get_frameRate(), 60);
}

// A frame adds its time to the accumulator, the cap cuts it, and whole steps are taken out while
// one fits. 100 ms at 120/60 is cut to 32.333, three steps of 8.333 take out 25, and 7.333 stays
// for the next frame. A frame that runs no step still draws once.
TEST_F(GxGameTest, AccumulatorRunsWholeStepsAndAlwaysDraws)
{
    const struct
    {
        const char* label;
        std::int32_t update, draw;
        double startAccumulator;
        std::int32_t frameMs;
        int steps;
        double accumulatorAfter;
    } CASES[] = {
        {"100 ms stall at 60/60 runs one step", 60, 60, 0, 100, 1, 2000.0 / 60 - 1 - 1000.0 / 60},
        {"10 ms with 5 ms stored runs none", 60, 60, 5, 10, 0, 15},
        {"16 ms from empty runs none", 60, 60, 0, 16, 0, 16},
        {"17 ms from empty runs one", 60, 60, 0, 17, 1, 17 - 1000.0 / 60},
        {"100 ms at 30/60 runs one at the raised cap", 30, 60, 0, 100, 1, 0},
        {"100 ms at 120/60 runs three", 120, 60, 0, 100, 3, 2000.0 / 60 - 1 - 3 * 1000.0 / 120},
        {"100 ms at 60/30 runs three", 60, 30, 0, 100, 3, 2000.0 / 30 - 1 - 3 * 1000.0 / 60},
    };
    for (const auto& c : CASES)
    {
        // Ends the game of the previous case by hand, because the framework calls TearDown only
        // after the whole test body; that later call cleans up the last case. In the first round
        // no game has been started yet, so TearDown has to cope with that.
        TearDown();
        GxG::initStatics();
        startGame(&StateA::CLASS_INFO(), c.update, c.draw);
        // A new game starts with one full step stored. Overwriting it makes the number of steps
        // depend on the case's own figures.
        game->_accumulator = c.startAccumulator;
        frame(c.frameMs);
        EXPECT_EQ(stateA().updates, c.steps) << c.label;
        EXPECT_EQ(stateA().draws, 1) << c.label;
        EXPECT_NEAR(game->_accumulator, c.accumulatorAfter, 1e-9) << c.label;
        // A step reports its fixed length, however long the frame was: a 100 ms frame at 60
        // updates still gives 1/60 s.
        for (const double elapsed : stateA().elapsedSeen)
            EXPECT_NEAR(elapsed, 1.0 / c.update, 1e-12) << c.label;
    }
}

// The accumulator starts at one full step of 16.667 ms, so a frame of 0 ms can take that step out
// and leave 0.
TEST_F(GxGameTest, FirstFrameRunsOneStepEvenWithNoTimePassed)
{
    startGame(&StateA::CLASS_INFO());
    frame(0);
    EXPECT_EQ(stateA().updates, 1);
    EXPECT_EQ(stateA().draws, 1);
    EXPECT_NEAR(game->_accumulator, 0, 1e-9);
}

// The frame's length is limited to 0.1 s before the time scale applies. 150 ms at scale 2 counts
// as 0.1 and gives 0.2, while 80 ms at scale 2 gives 0.16, so the limit does not hold for the
// scaled value.
TEST_F(GxGameTest, WithoutFixedStepsEveryFrameRunsOneStepOfItsOwnLength)
{
    const struct
    {
        std::int32_t frameMs;
        double timeScale, elapsed;
    } CASES[] = {
        {20, 1, 0.02}, {250, 1, 0.1}, {20, 2, 0.04}, {80, 2, 0.16}, {150, 2, 0.2}, {10, 0.5, 0.005},
    };
    for (const auto& c : CASES)
    {
        TearDown();
        GxG::initStatics();
        startGame(&StateA::CLASS_INFO());
        GxG::fixedTimestep = false;
        GxG::timeScale = c.timeScale;
        frame(c.frameMs);
        // Has to be an ASSERT: without an update, reading elapsedSeen[0] below would go past the
        // end of an empty vector.
        ASSERT_EQ(stateA().updates, 1) << c.frameMs << " ms";
        EXPECT_NEAR(stateA().elapsedSeen[0], c.elapsed, 1e-12) << c.frameMs << " ms x" << c.timeScale;
        EXPECT_NEAR(GxG::elapsed, c.elapsed, 1e-12);
    }
}

TEST_F(GxGameTest, StartUpCreatesTheFirstStateInOrder)
{
    // Built and added in two moves, because adding the game to the display is what runs the
    // start-up. The loggers must be connected in between to catch it. No frame runs here, so the
    // expected log holds no update or draw.
    game = makeGame(&StateA::CLASS_INFO());
    logSignals();
    kit::Lib::current()->addChild(game);
    const std::vector<std::string> expected = {"preGameReset", "postGameReset", "stateSwitched", "preStateCreate",
                                               "A.create",     "gameStarted",   "gameResized"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(GxG::get_state()->classInfo(), &StateA::CLASS_INFO());
}

TEST_F(GxGameTest, SwitchRequestWaitsForTheNextStepAndRunsInOrder)
{
    startGame(&StateA::CLASS_INFO());
    logSignals();
    // At 60/60 a 17 ms frame runs exactly one step, which many tests rely on. The first frame has
    // 16.667 + 17 = 33.667, is cut to the cap of 32.333 and leaves 15.667 after its step; the next
    // reaches 32.667, is cut again and leaves the same 15.667.
    frame(17);
    gLog.clear();

    // Holding the old state keeps the object alive past the switch, so that its exists flag can
    // still be read at the end.
    std::shared_ptr<GxState> oldState = game->_state;
    auto next = std::make_shared<StateB>();
    GxG::signals->stateSwitched.add([oldState] {
        // The old state is still current and whole while the switch is announced.
        EXPECT_EQ(GxG::get_state(), oldState);
        EXPECT_TRUE(oldState->exists);
    });
    // By this signal the new state is already the current one, but its create() has not run yet,
    // as the log order below confirms.
    GxG::signals->preStateCreate.add([next](GxState* state) {
        EXPECT_EQ(state, next.get());
        EXPECT_EQ(GxG::get_state(), next);
    });
    GxG::switchState(next);
    EXPECT_EQ(GxG::get_state(), oldState) << "nothing happens before the next step";

    frame(17);
    // The switch comes at the start of the step, ahead of preUpdate, so the new state is updated
    // and drawn in the very frame that replaced the old one.
    const std::vector<std::string> expected = {"stateSwitched", "A.destroy", "preStateCreate", "B.create",
                                               "preUpdate",     "B.update",  "postUpdate",     "preDraw",
                                               "B.draw",        "postDraw"};
    EXPECT_EQ(gLog, expected);
    EXPECT_FALSE(oldState->exists);
}

TEST_F(GxGameTest, SwitchRequestedDuringAStepHappensInTheNextStep)
{
    startGame(&StateA::CLASS_INFO());
    // The request is made from inside A's own update. Switching at once would destroy the state
    // whose method is still running.
    stateA().onUpdate = [] { GxG::switchState(std::make_shared<StateB>()); };
    gLog.clear();
    frame(17);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.update", "A.draw"})) << "A still draws after asking";
    gLog.clear();
    frame(17);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.destroy", "B.create", "B.update", "B.draw"}));
}

TEST_F(GxGameTest, InactiveStateIsNotUpdatedButStillSwitchedAway)
{
    startGame(&StateA::CLASS_INFO());
    // Clearing active stops the state's update only; drawing goes on, and the game handles a
    // pending switch itself, without needing the state's update.
    stateA().active = false;
    frame(17);
    EXPECT_EQ(stateA().updates, 0);
    EXPECT_EQ(stateA().draws, 1) << "inactive, not invisible";

    GxG::switchState(std::make_shared<StateB>());
    gLog.clear();
    frame(17);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.destroy", "B.create", "B.update", "B.draw"}));
}

TEST_F(GxGameTest, InvisibleStateIsNotDrawnAndCamerasAreNotCleared)
{
    startGame(&StateA::CLASS_INFO());
    logSignals();
    stateA().visible = false;
    frame(17);
    EXPECT_EQ(stateA().updates, 1);
    EXPECT_EQ(stateA().draws, 0);
    // The missing signal shows that the whole draw pass is skipped, not just the state's own
    // draw().
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "preDraw"), 0);
}

TEST_F(GxGameTest, GameResetRecreatesTheInitialStateAndStartsAgain)
{
    startGame(&StateA::CLASS_INFO());
    logSignals();
    frame(17);
    gLog.clear();
    // A value other than the default, so that reading 6 after the reset proves the reset restored
    // it.
    GxG::worldDivisions = 2;
    GxG::resetGame();
    frame(17);
    // Like a switch, the reset waits for the next step and then goes on with a normal update and
    // draw. Compared with start-up there is an old state to destroy, and gameResized is not sent.
    const std::vector<std::string> expected = {"preGameReset", "postGameReset", "stateSwitched", "A.destroy",
                                               "preStateCreate", "A.create",    "gameStarted",   "preUpdate",
                                               "A.update",     "postUpdate",    "preDraw",       "A.draw",
                                               "postDraw"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(GxG::worldDivisions, 6);
}

TEST_F(GxGameTest, ResetStateRebuildsTheCurrentClass)
{
    startGame(&StateB::CLASS_INFO());
    // Keeping the old state alive also keeps its address taken, so the pointer comparison below
    // cannot be fooled by a new state allocated in the same place.
    const std::shared_ptr<GxState> before = game->_state;
    GxG::resetState();
    frame(17);
    ASSERT_NE(game->_state, before);
    EXPECT_EQ(game->_state->classInfo(), &StateB::CLASS_INFO());
}

// A paused replay runs neither steps nor draws, with two exceptions shown here: a requested step,
// which uses up its request, and a pending switch, which brings a full update and draw of the new
// state.
TEST_F(GxGameTest, PendingSwitchRunsWhileTheReplayIsPaused)
{
    startGame(&StateA::CLASS_INFO());
    GxG::vcr->pause();
    frame(17);
    EXPECT_EQ(stateA().updates, 0) << "paused: no step, no draw";
    EXPECT_EQ(stateA().draws, 0);

    GxG::vcr->stepRequested = true;
    frame(17);
    EXPECT_EQ(stateA().updates, 1) << "a requested step runs";
    EXPECT_FALSE(GxG::vcr->stepRequested);

    GxG::switchState(std::make_shared<StateB>());
    gLog.clear();
    frame(17);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.destroy", "B.create", "B.update", "B.draw"}));
    GxG::vcr->resume();
}

TEST_F(GxGameTest, SwitchDropsTheOldStatesTimersAndGraphicsButKeepsThoseOfCreate)
{
    startGame(&StateA::CLASS_INFO());
    auto sprite = std::make_shared<GxSprite>();
    sprite->makeGraphic(10, 10);
    game->_state->add(sprite);
    ASSERT_NE(GxG::bitmap->get("10x10:-1"), nullptr);
    int oldFired = 0;
    auto oldTimer = std::make_shared<GxTimer>();
    // 0.01 s is shorter than one step of 0.0167 s, so this timer would fire in the first step if
    // the switch at the start of that step did not drop it.
    oldTimer->start(0.01, [&oldFired](GxTimer&) { ++oldFired; });

    // B starts its own timer in create(), after the managers were cleared.
    class TimedState : public GxState
    {
    public:
        // A local class cannot use the test's local variables, so the counter comes in by
        // reference. It must outlive the frames run with this state.
        explicit TimedState(int& fired) : _fired(fired) {}
        void create() override
        {
            // No pointer to the timer is kept here. That it still fires shows that a started timer
            // is kept alive elsewhere.
            std::make_shared<GxTimer>()->start(0.01, [this](GxTimer&) { ++_fired; });
        }

    private:
        int& _fired;
    };
    int newFired = 0;
    GxG::switchState(std::make_shared<TimedState>(newFired));
    frame(17);
    // The second frame gives the new timer another chance to fire; the count of 1 shows that it
    // runs once and does not repeat.
    frame(17);
    EXPECT_EQ(oldFired, 0);
    EXPECT_EQ(newFired, 1);
    EXPECT_EQ(GxG::bitmap->get("10x10:-1"), nullptr) << "released by the destroyed state, freed by the switch";
    EXPECT_FALSE(oldTimer->active) << "a dropped timer reads as stopped";
}

TEST_F(GxGameTest, FirstFocusInIsIgnoredOnlyWithoutAFocusLossBeforeIt)
{
    startGame(&StateA::CLASS_INFO());
    logSignals();
    gLog.clear();
    focusIn();
    EXPECT_TRUE(gLog.empty()) << "the window's own first focus-in";
    focusOut();
    focusIn();
    EXPECT_EQ(gLog, (std::vector<std::string>{"focusLost", "focusGained"}));
    EXPECT_FALSE(game->_lostFocus);
}

// Ignoring the first focus-in without looking at what came before would leave this game paused,
// since the focus-in that ends the loss is also the first one.
TEST_F(GxGameTest, FocusLossBeforeTheFirstFocusInIsEndedByIt)
{
    startGame(&StateA::CLASS_INFO());
    focusOut();
    frame(17);
    EXPECT_EQ(stateA().updates, 0);
    focusIn();
    frame(17);
    EXPECT_EQ(stateA().updates, 1) << "the game does not stay paused";
    EXPECT_FALSE(game->_focusLostScreen->get_visible());
}

TEST_F(GxGameTest, FocusLossPausesShowsTheScreenAndSlowsTheFrameRate)
{
    startGame(&StateA::CLASS_INFO());
    // Uses up the first focus-in, which is ignored, so that the later ones act as real changes.
    focusIn();
    frame(17);
    ASSERT_EQ(stateA().updates, 1);
    focusOut();
    EXPECT_TRUE(game->_focusLostScreen->get_visible());
    EXPECT_DOUBLE_EQ(kit::Lib::stage()->get_frameRate(), 10);
    // 100 ms is the length of a frame at the paused rate of 10 per second.
    frame(100);
    frame(100);
    EXPECT_EQ(stateA().updates, 1);
    EXPECT_EQ(stateA().draws, 1);

    focusIn();
    EXPECT_FALSE(game->_focusLostScreen->get_visible());
    EXPECT_DOUBLE_EQ(kit::Lib::stage()->get_frameRate(), 60);
    frame(17);
    EXPECT_EQ(stateA().updates, 2) << "only the time since the last paused frame counts";
}

TEST_F(GxGameTest, WithoutAutoPauseFocusLossChangesNothing)
{
    startGame(&StateA::CLASS_INFO());
    GxG::autoPause = false;
    focusIn();
    focusOut();
    EXPECT_FALSE(game->_focusLostScreen->get_visible());
    EXPECT_DOUBLE_EQ(kit::Lib::stage()->get_frameRate(), 60);
    frame(17);
    EXPECT_EQ(stateA().updates, 1);
    EXPECT_EQ(stateA().draws, 1);
}

TEST_F(GxGameTest, SoundTrayKeepsMovingWhilePaused)
{
    game = makeGame(&StateA::CLASS_INFO());
    // Set before the game is added to the display, because start-up makes the tray. The cast
    // further down relies on this factory having been used.
    game->_customSoundTray = [] { return std::make_shared<SpyTray>(); };
    kit::Lib::current()->addChild(game);
    focusOut();
    frame(25);
    frame(40);
    const auto& tray = static_cast<SpyTray&>(*game->soundTray);
    // The tray gets each frame's raw milliseconds, one call a frame, even though no step runs.
    EXPECT_EQ(tray.updatesMs, (std::vector<double>{25, 40}));
    EXPECT_EQ(stateA().updates, 0);
}

TEST_F(GxGameTest, FocusChangesReachTheInputManagersOnlyWithAutoPause)
{
    class SpyInput : public IGxInputManager
    {
    public:
        explicit SpyInput(std::vector<std::string>& log) : _log(log) {}
        void destroy() override {}
        void reset() override {}
        void update() override {}
        void onFocus() override { _log.push_back("onFocus"); }
        void onFocusLost() override { _log.push_back("onFocusLost"); }
        const core::ClassInfo* classInfo() const override
        {
            static const core::ClassInfo info("test.SpyInput", nullptr, nullptr);
            return &info;
        }

    private:
        std::vector<std::string>& _log;
    };
    startGame(&StateA::CLASS_INFO());
    std::vector<std::string> seen;
    GxG::inputs->add(std::make_shared<SpyInput>(seen));
    // Of the five focus events only the second and third arrive: the first focus-in is ignored,
    // and the last two come after autoPause is switched off.
    focusIn();
    focusOut();
    focusIn();
    GxG::autoPause = false;
    focusOut();
    focusIn();
    EXPECT_EQ(seen, (std::vector<std::string>{"onFocusLost", "onFocus"}));
}

// Follows the statics through three stages: after the fixture's set-up, after the game is
// constructed and after it joins the display. Code that runs between these stages can only use
// what the earlier ones have filled in.
TEST_F(GxGameTest, StartUpOrderOfTheAccessPoint)
{
    EXPECT_EQ(GxG::VERSION->toString().substr(0, 8), "Gx 4.2.1");
    ASSERT_NE(GxG::worldBounds, nullptr);
    EXPECT_EQ(GxG::game, nullptr);
    EXPECT_EQ(GxG::plugins, nullptr);
    EXPECT_EQ(GxG::sound, nullptr);
    EXPECT_EQ(GxG::camera, nullptr);
    EXPECT_EQ(GxG::cameras->get_bgColor(), 0xFF000000u);

    game = makeGame(&StateA::CLASS_INFO());
    EXPECT_EQ(GxG::game, game.get());
    EXPECT_TRUE(GxG::renderTile);
    EXPECT_FALSE(GxG::renderBlit);
    ASSERT_EQ(GxG::inputs->list.size(), 4u);
    // The positions matter, as other code finds a manager by its index in this list.
    EXPECT_EQ(GxG::inputs->list[0], GxG::keys);
    EXPECT_EQ(GxG::inputs->list[1], GxG::mouse);
    EXPECT_EQ(GxG::inputs->list[2], GxG::touches);
    EXPECT_EQ(GxG::inputs->list[3], GxG::gamepads);
    ASSERT_NE(GxG::sound, nullptr);
    ASSERT_NE(GxG::vcr, nullptr);
    // The world bounds wait for the first reset.
    EXPECT_EQ(GxG::worldBounds->width, 0);
    EXPECT_EQ(GxG::worldBounds->height, 0);

    kit::Lib::current()->addChild(game);
    // The bounds reach 10 pixels beyond the game on each side: 1920 + 2 * 10 = 1940 wide and 1080
    // + 2 * 10 = 1100 high, starting at -10.
    EXPECT_EQ(GxG::worldBounds->x, -10);
    EXPECT_EQ(GxG::worldBounds->y, -10);
    EXPECT_EQ(GxG::worldBounds->width, 1940);
    EXPECT_EQ(GxG::worldBounds->height, 1100);
}

// A negative size loses its sign, and a zero is filled in from the 1920x1080 stage for each
// dimension separately, so 640 by 0 becomes 640 by 1080.
TEST_F(GxGameTest, GameSizeIsTakenWholeAndFromTheStageWhenZero)
{
    const struct
    {
        std::int32_t width, height, expectedWidth, expectedHeight;
    } CASES[] = {{-1920, -1080, 1920, 1080}, {0, 0, 1920, 1080}, {640, 0, 640, 1080}};
    for (const auto& c : CASES)
    {
        GxG::initStatics();
        auto made = std::make_shared<GxGame>(c.width, c.height);
        EXPECT_EQ(GxG::width, c.expectedWidth) << c.width;
        EXPECT_EQ(GxG::height, c.expectedHeight) << c.height;
        EXPECT_EQ(GxG::initialWidth, c.expectedWidth);
        EXPECT_EQ(made->_initialState, &GxState::CLASS_INFO()) << "no initial state: an empty GxState";
    }
}

// A later child is drawn over an earlier one, so the camera's picture lies at the bottom and the
// focus-lost screen covers everything else.
TEST_F(GxGameTest, DisplayChildrenAreLayeredBottomToTop)
{
    startGame(&StateA::CLASS_INFO());
    const auto& children = game->children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0], GxG::camera->flashSprite);
    EXPECT_EQ(children[1], game->_inputContainer);
    EXPECT_EQ(children[2], game->postProcessLayer);
    EXPECT_EQ(children[3], game->soundTray);
    EXPECT_EQ(children[4], game->_focusLostScreen);
    EXPECT_FALSE(game->_focusLostScreen->get_visible());
}

TEST_F(GxGameTest, EachSwitchStartsWithOneFreshCameraOfTheGameSize)
{
    startGame(&StateA::CLASS_INFO());
    // Both pointers are copied before the switch, so the old camera and its sprite can still be
    // compared and examined afterwards.
    const std::shared_ptr<GxCamera> first = GxG::camera;
    const auto firstSprite = first->flashSprite;
    GxG::cameras->set_bgColor(0xFF336699);
    GxG::switchState(std::make_shared<StateB>());
    frame(17);
    ASSERT_EQ(GxG::cameras->list->size(), 1u);
    EXPECT_NE(GxG::camera, first);
    EXPECT_EQ(GxG::camera->ID, 0);
    EXPECT_EQ(GxG::camera->width, 1920);
    EXPECT_EQ(GxG::camera->height, 1080);
    EXPECT_EQ(GxG::camera->bgColor, 0xFF336699u) << "the colour carries over";
    EXPECT_EQ(firstSprite->get_parent(), nullptr) << "the old camera left the display";
    // Compares the list objects themselves: the default cameras are the very list the front end
    // holds, not a copy with equal contents.
    EXPECT_EQ(GxCamera::defaultCameras, GxG::cameras->list);
}

TEST_F(GxGameTest, FocusLostScreenIsOnTheRenderedFrame)
{
    startGame(&StateA::CLASS_INFO());
    focusIn();
    frame(17);
    kit::Stage& stage = *kit::Lib::stage();
    stage.render();
    // Pixels are stored row by row, so the index is y * 1920 + x; this one is the centre of the
    // stage at (960, 540).
    const std::uint32_t before = stage.readPixels()[540 * 1920 + 960];
    focusOut();
    frame(100);
    stage.render();
    const std::vector<std::uint32_t> pixels = stage.readPixels();
    // The triangle's centre: white at 0.65 over the half-dark backdrop over the black game.
    const std::uint32_t centre = pixels[540 * 1920 + 960];
    const std::uint32_t corner = pixels[10 * 1920 + 1900];
    EXPECT_EQ(before & 0xFFFFFF, 0u) << "an empty state on black";
    // The shift takes out the red channel. White at 0.65 over black gives 0.65 * 255 = 165.75,
    // hence 166, and the tolerance of 3 allows for rounding while blending.
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 166, 3) << std::hex << centre;
    EXPECT_EQ(corner & 0xFFFFFF, 0u) << "half-black over black stays black";
}
