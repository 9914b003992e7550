/*
 * Checks how a parent state opens, updates, draws, closes and destroys a sub-state laid over it.
 * Opening and closing are requests that the parent's tryUpdate carries out at a fixed point, so
 * the tests make a request, run a pass and compare the log. The spies write into one log shared
 * through the fixture, and the order of its entries shows the order of the calls. Drawing is
 * judged by a member's draw count, the camera's draw stack and the commands on its canvas.
 */
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/GxState.h"
#include "gx/GxSubState.h"
#include "gx/system/GxBGSprite.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"
#include "gx/system/frontEnds/InputFrontEnd.h"

#include "kit/BitmapData.h"
#include "kit/GraphicsPlan.h"
#include "kit/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// The hook runs before GxState::update, so a request made in it counts as made during the parent's
// update. Drawing and destroying are not logged, hence no P.draw or P.destroy in the expected
// logs.
class SpyParent : public GxState
{
public:
    explicit SpyParent(Log& log) : _log(log) {}
    void update(double elapsed) override
    {
        _log.push_back("P.update");
        if (onUpdate)
            onUpdate();
        GxState::update(elapsed);
    }
    std::function<void()> onUpdate;

private:
    Log& _log;
};

// Entries are logged before the base class acts. A test that sets its own closeCallback loses the
// .closeCallback entry.
class SpySub : public GxSubState
{
public:
    SpySub(Log& log, std::string name) : _log(log), _name(std::move(name))
    {
        closeCallback = [this] { _log.push_back(_name + ".closeCallback"); };
    }
    void create() override { _log.push_back(_name + ".create"); }
    void update(double elapsed) override
    {
        _log.push_back(_name + ".update");
        if (onUpdate)
            onUpdate();
        GxSubState::update(elapsed);
    }
    void draw() override
    {
        _log.push_back(_name + ".draw");
        GxSubState::draw();
    }
    void destroy() override
    {
        _log.push_back(_name + ".destroy");
        GxSubState::destroy();
    }
    std::function<void()> onUpdate;

private:
    Log& _log;
    std::string _name;
};

/// Counts resets, so a test sees whether opening a sub-state released every input.
class CountingInput : public IGxInputManager
{
public:
    void destroy() override {}
    void reset() override { ++resets; }
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    const core::ClassInfo* classInfo() const override
    {
        static const core::ClassInfo info("test.CountingInput", nullptr, nullptr);
        return &info;
    }
    int resets = 0;
};

class CountingMember : public GxBasic
{
public:
    void draw() override { ++draws; }
    int draws = 0;
};

class GxStateTest : public ::testing::Test
{
public:
    // Also called by hand inside tests, to start over with a new parent and a new input counter.
    // The log is not emptied here: pass() does that, and tests that read the log without a pass
    // clear it themselves.
    void SetUp() override
    {
        GxG::initStatics();
        GxG::width = 1920;
        GxG::height = 1080;
        GxG::cameras->reset();
        input = std::make_shared<CountingInput>();
        GxG::inputs->add(input);
        parent = std::make_shared<SpyParent>(log);
    }

    std::shared_ptr<SpySub> sub(const std::string& name) { return std::make_shared<SpySub>(log, name); }

    /// One update pass; returns what it logged.
    Log pass()
    {
        log.clear();
        parent->tryUpdate(1.0 / 60);
        return log;
    }

    // The spies hold a reference to this log. It is declared before parent and so destroyed after
    // it, which lets it outlive the sub-states the parent still holds.
    Log log;
    std::shared_ptr<CountingInput> input;
    std::shared_ptr<SpyParent> parent;
};
} // namespace

TEST_F(GxStateTest, NewStatesAndSubStatesHaveTheirDefaults)
{
    GxState state;
    EXPECT_FALSE(state.persistentUpdate);
    EXPECT_TRUE(state.persistentDraw);
    EXPECT_TRUE(state.destroySubStates);
    EXPECT_EQ(state.subState, nullptr);
    EXPECT_EQ(state.engineType, 2);

    auto a = sub("A");
    EXPECT_EQ(a->get_bgColor(), 0u);
    EXPECT_EQ(a->get_bgSprite()->get_pixels()->getPixel32(0, 0), 0x00000000u);
    a->set_bgColor(0x80000000);
    EXPECT_EQ(a->get_bgSprite()->get_pixels()->getPixel32(0, 0), 0x80000000u) << "alpha included";
    EXPECT_EQ(a->get_bgColor(), 0x80000000u);
}

// A pass either carries out a waiting request or updates the open sub-state, which is why no row
// has A.create and A.update together. The parent's own update comes before that step and is left
// out while a sub-state is open, as persistentUpdate is false here.
TEST_F(GxStateTest, RequestsTakeEffectAtTheirFixedPointOfThePass)
{
    // Each row: what is done before or during the passes, and the log of three passes.
    struct Row
    {
        const char* label;
        std::function<void(GxStateTest&)> setUp;
        std::vector<Log> passes;
    };
    const Row ROWS[] = {
        {"opened by the parent's own update: same pass, first update next pass",
         [](GxStateTest& t) {
             auto a = t.sub("A");
             t.parent->onUpdate = [&t, a] {
                 t.parent->openSubState(a);
                 t.parent->onUpdate = nullptr;
             };
         },
         {{"P.update", "A.create"}, {"A.update"}, {"A.update"}}},
        {"opened between passes (a timer, an event): same as from the parent",
         [](GxStateTest& t) { t.parent->openSubState(t.sub("A")); },
         {{"P.update", "A.create"}, {"A.update"}, {"A.update"}}},
        {"closed by itself: destroyed next pass, parent updates the pass after",
         [](GxStateTest& t) {
             auto a = t.sub("A");
             // A raw pointer, because a shared_ptr held by the sub-state's own hook would form a
             // cycle and keep the sub-state alive.
             a->onUpdate = [raw = a.get()] { raw->close(); };
             t.parent->openSubState(a);
         },
         {{"P.update", "A.create"}, {"A.update"}, {"A.closeCallback", "A.destroy"}}},
        {"two requests in one pass: only the second is installed",
         [](GxStateTest& t) {
             t.parent->openSubState(t.sub("A"));
             // B replaces A before the first pass, and pass() clears the log when it starts, so
             // the destroying of A does not show in this row.
             t.parent->openSubState(t.sub("B"));
         },
         {{"P.update", "B.create"}, {"B.update"}, {"B.update"}}},
    };
    for (const Row& row : ROWS)
    {
        SetUp();
        row.setUp(*this);
        for (std::size_t i = 0; i < row.passes.size(); ++i)
            EXPECT_EQ(pass(), row.passes[i]) << row.label << ", pass " << i + 1;
    }
    // After a self-close the parent is back to updating alone.
    SetUp();
    auto a = sub("A");
    a->onUpdate = [raw = a.get()] { raw->close(); };
    parent->openSubState(a);
    // The first pass creates A, the second updates it and takes its close request, the third
    // closes it. The fourth finds no sub-state and updates the parent.
    pass();
    pass();
    pass();
    EXPECT_EQ(pass(), (Log{"P.update"}));
    EXPECT_EQ(parent->subState, nullptr);
}

TEST_F(GxStateTest, NullRequestClosesTheOpenSubState)
{
    auto a = sub("A");
    parent->openSubState(a);
    pass();
    parent->openSubState(nullptr);
    // No P.update here: A was still open when the pass began, so the parent rested.
    EXPECT_EQ(pass(), (Log{"A.closeCallback", "A.destroy"}));
    EXPECT_EQ(parent->subState, nullptr);
}

TEST_F(GxStateTest, SelfClosedSubStateIsStillDrawnUntilTheNextPass)
{
    auto a = sub("A");
    a->onUpdate = [raw = a.get()] { raw->close(); };
    parent->openSubState(a);
    pass();
    // A asks to close during this second pass but stays the parent's sub-state, since no third
    // pass is run.
    pass();
    log.clear();
    parent->draw();
    EXPECT_EQ(log, (Log{"A.draw"}));
}

TEST_F(GxStateTest, CloseOnASubStateThatIsNotTheOpenOneDoesNothing)
{
    // Keeps A from being destroyed when B takes its place, so the late close() comes from an
    // intact sub-state.
    parent->destroySubStates = false;
    auto a = sub("A");
    auto b = sub("B");
    parent->openSubState(a);
    pass();
    parent->openSubState(b);
    pass();
    ASSERT_EQ(parent->subState, b);
    a->close();
    sub("never installed")->close();
    // A waiting request would have cost B its update in this pass, so the B.update entry also
    // shows that neither close() left one behind.
    EXPECT_EQ(pass(), (Log{"B.update"}));
    EXPECT_EQ(parent->subState, b);
}

TEST_F(GxStateTest, OpeningResetsTheInputsUnlessTheParentUpdatesAlong)
{
    parent->openSubState(sub("A"));
    pass();
    EXPECT_EQ(input->resets, 1);

    // Brings a counter that starts at 0, so the reset counted above does not carry over.
    SetUp();
    parent->persistentUpdate = true;
    parent->openSubState(sub("A"));
    pass();
    EXPECT_EQ(input->resets, 0);
    EXPECT_EQ(pass(), (Log{"P.update", "A.update"})) << "lower states first";
}

TEST_F(GxStateTest, MembersBeneathAreDrawnUnlessPersistentDrawIsOff)
{
    auto member = std::make_shared<CountingMember>();
    parent->add(member);
    auto shaded = sub("A");
    // Alpha 0x80 makes the background visible. At the default colour 0 it would put nothing on the
    // draw stack and the checks below would fail.
    shaded->set_bgColor(0x80000000);
    parent->openSubState(shaded);
    pass();
    parent->draw();
    EXPECT_EQ(member->draws, 1);
    EXPECT_NE(GxG::camera->get_headOfDrawStack(), nullptr) << "the background covers the camera";

    // Empties what the first draw left, so a filled stack below can come from the second draw
    // alone.
    GxG::camera->clearDrawStack();
    ASSERT_EQ(GxG::camera->get_headOfDrawStack(), nullptr);
    parent->persistentDraw = false;
    parent->draw();
    EXPECT_EQ(member->draws, 1) << "hidden while the sub-state is open";
    EXPECT_NE(GxG::camera->get_headOfDrawStack(), nullptr) << "the background still draws";
}

TEST_F(GxStateTest, DestroyingTheParentDestroysItsSubStatesWhatever)
{
    parent->destroySubStates = false;
    auto a = sub("A");
    parent->openSubState(a);
    pass();
    // Drops A.create. No A.closeCallback is expected afterwards: going down with the parent does
    // not count as closing.
    log.clear();
    parent->destroy();
    EXPECT_EQ(log, (Log{"A.destroy"}));
    EXPECT_FALSE(a->exists);
    EXPECT_EQ(parent->subState, nullptr);

    SetUp();
    auto pending = sub("P2");
    // No pass follows, so this sub-state is destroyed without ever having been created.
    parent->openSubState(pending);
    log.clear();
    parent->destroy();
    EXPECT_EQ(log, (Log{"P2.destroy"})) << "a request never installed goes with its parent";
}

TEST_F(GxStateTest, KeptSubStatesAreCreatedOnce)
{
    parent->destroySubStates = false;
    auto a = sub("A");
    parent->openSubState(a);
    pass();
    parent->closeSubState();
    // With destroySubStates off, closing runs the callback but leaves out the destroy, so the same
    // object can be opened again.
    EXPECT_EQ(pass(), (Log{"A.closeCallback"}));
    parent->openSubState(a);
    EXPECT_EQ(pass(), (Log{"P.update"})) << "installed again without a second create";
    EXPECT_EQ(parent->subState, a);
    EXPECT_TRUE(a->exists);
}

TEST_F(GxStateTest, SubStateOpenedFromACloseCallbackStaysOpen)
{
    auto a = sub("A");
    auto b = sub("B");
    // Replaces the logging callback, so A.closeCallback is missing below. The request for B
    // arrives while the parent is closing A. It must survive the end of that switch, and it is
    // carried out in the same pass.
    a->closeCallback = [this, b] { parent->openSubState(b); };
    parent->openSubState(a);
    pass();
    parent->closeSubState();
    EXPECT_EQ(pass(), (Log{"A.destroy", "B.create"}));
    EXPECT_EQ(pass(), (Log{"B.update"}));
    EXPECT_EQ(pass(), (Log{"B.update"}));
    EXPECT_EQ(parent->subState, b);
    EXPECT_TRUE(b->exists);
}

TEST_F(GxStateTest, ReopeningTheOpenSubStateChangesNothing)
{
    auto a = sub("A");
    parent->openSubState(a);
    pass();
    parent->openSubState(a);
    // The request uses up this pass: the parent rests because A is open, and A is not updated
    // because a request was waiting.
    EXPECT_EQ(pass(), (Log{})) << "no close callback, no destroy, no second create";
    EXPECT_EQ(pass(), (Log{"A.update"}));
    EXPECT_EQ(parent->subState, a);
    EXPECT_TRUE(a->exists);
}

TEST_F(GxStateTest, DroppedSubStatesAndTheirBackgroundsAreFreed)
{
    // Each background pixel has a unique key; the counter is shared, so they are bg_graphic_ and bg_graphic_1.
    auto a = sub("A");
    // Must be built after A, as the checks below tell the two backgrounds apart by the order in
    // which they took their keys.
    auto b = sub("B");
    ASSERT_TRUE(GxG::bitmap->checkCache("bg_graphic_"));
    ASSERT_TRUE(GxG::bitmap->checkCache("bg_graphic_1"));
    parent->openSubState(a);
    parent->openSubState(b);
    EXPECT_FALSE(a->exists) << "the replaced request is destroyed";
    // The local pointers still hold both objects, so the release comes with the destroying and not
    // with the last reference going away.
    EXPECT_FALSE(GxG::bitmap->checkCache("bg_graphic_")) << "and its pixel released";
    pass();
    parent->closeSubState();
    pass();
    EXPECT_FALSE(GxG::bitmap->checkCache("bg_graphic_1")) << "the closed sub-state's pixel is released";
}

// What counts is the alpha after the transform: colour alpha times multiplier plus offset. The
// half veil gives 128 * 1 + 0 = 128 and draws, faded out it gives 128 * 0 + 0 = 0 and does not,
// and colour 0 with an offset of 64 gives 0 * 1 + 64 = 64 and draws.
TEST_F(GxStateTest, TheBackgroundDrawsOnlyWhereItCanChangeAPixel)
{
    struct Case
    {
        const char* name;
        std::uint32_t color;
        double alpha;
        double alphaOffset;
        bool draws;
    };
    const Case cases[] = {
        {"the default colour 0", 0x00000000, 1, 0, false},
        {"a transparent colour", 0x00FF0000, 1, 0, false},
        {"the faintest colour", 0x01000000, 1, 0, true},
        {"a half veil", 0x80FFFFFF, 1, 0, true},
        {"a veil faded out", 0x80FFFFFF, 0, 0, false},
        {"a transparent colour lit by an offset", 0x00000000, 1, 64, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto a = sub("A");
        a->set_bgColor(c.color);
        a->get_bgSprite()->colorTransform.alphaMultiplier = c.alpha;
        a->get_bgSprite()->colorTransform.alphaOffset = c.alphaOffset;
        // A stack filled by the case before would make a case that expects no drawing fail.
        GxG::camera->clearDrawStack();
        a->draw();
        EXPECT_EQ(GxG::camera->get_headOfDrawStack() != nullptr, c.draws);
        a->destroy();
    }
}

namespace
{
// A sprite of the one shared white picture, so the drawing of every state could join one batch.
std::shared_ptr<GxSprite> whiteSprite(double x)
{
    auto sprite = std::make_shared<GxSprite>(x, 0);
    sprite->makeGraphic(10, 10, 0xFFFFFFFF, false, "shared white");
    return sprite;
}
} // namespace

TEST_F(GxStateTest, TheDrawingOfAStateThatRestsUnderItsSubStateIsMarkedInEveryCamera)
{
    using Access = kit::detail::GraphicsAccess;
    const struct
    {
        const char* label;
        // In the nested case the parent and A both rest under B, so their two batches come before
        // the mark and B's one after it. With persistentUpdate nothing rests, no mark is set and
        // both sprites share one batch. The sub-states keep background colour 0, which adds no
        // commands of its own.
        bool persistentUpdate, persistentDraw, open, nested;
        int before, after; // quads commands before and after the mark; before -1: no mark
    } CASES[] = {
        {"resting under a sub-state", false, true, true, false, 1, 1},
        {"updated along: one batch", true, true, true, false, -1, 1},
        {"hidden beneath", false, false, true, false, -1, 1},
        {"no sub-state", false, true, false, false, -1, 1},
        {"a sub-state resting under another", false, true, true, true, 2, 1},
    };
    for (const auto& c : CASES)
    {
        SetUp();
        GxG::renderTile = true; // batches go onto the canvas, as in a game
        parent->persistentUpdate = c.persistentUpdate;
        parent->persistentDraw = c.persistentDraw;
        parent->add(whiteSprite(0));
        auto a = sub("A");
        a->add(whiteSprite(20));
        if (c.open)
            parent->openSubState(a);
        pass();
        if (c.nested)
        {
            auto b = sub("B");
            b->add(whiteSprite(40));
            a->openSubState(b);
            // This request waits in A, not in the parent: the parent's pass reaches A, which then
            // installs B.
            pass();
        }
        // The order matters: the draws collect on the camera between lock() and render(), and
        // render() turns them into the canvas commands read below.
        GxG::cameras->lock();
        parent->draw();
        GxG::cameras->render();
        const kit::Graphics& g = GxG::camera->canvas->get_graphics();
        const auto& mark = Access::restingEnd(g);
        const auto& commands = Access::commands(g);
        const auto quads = [&](std::size_t from, std::size_t to)
        {
            // The range is half-open, so the command at the mark's own index counts as after it.
            return static_cast<int>(std::count_if(commands.begin() + static_cast<std::ptrdiff_t>(from),
                                                  commands.begin() + static_cast<std::ptrdiff_t>(to),
                                                  [](const auto& k) { return k.op == Access::Op::Quads; }));
        };
        // Without a mark the split lies at 0, and the count after it covers the whole frame.
        const std::size_t at = mark ? mark->commands : 0;
        // The -1 keeps a missing mark apart from a mark with no quads before it, which would give
        // 0.
        EXPECT_EQ(mark ? quads(0, at) : -1, c.before) << c.label;
        EXPECT_EQ(quads(at, commands.size()), c.after) << c.label << ": a batch never reaches across the mark";
        parent->destroy();
        // A static that outlives this test, so it is put back for the tests that follow.
        GxG::renderTile = false;
    }
}
