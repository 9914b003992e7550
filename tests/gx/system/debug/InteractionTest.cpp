// The "Tools" window and its tools on a running game, driven by pointer and key events injected through
// the kit, which sends them to the object under the pointer: buttons, selection, dragging and erasing.
#include "gx/system/debug/DebuggerFixture.h"

#include "gx/GxCamera.h"
#include "gx/GxSprite.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/debug/interaction/Interaction.h"
#include "gx/system/debug/interaction/tools/Eraser.h"
#include "gx/system/debug/interaction/tools/Mover.h"
#include "gx/system/debug/interaction/tools/Pointer.h"
#include "gx/system/frontEnds/DebuggerFrontEnd.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/system/ui/GxSystemButton.h"
#include "gx/util/GxSpriteUtil.h"

#include "kit/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Exercises the Interaction window and its three tools on a running game. Injected pointer and key
// events are recorded by the window as they arrive, and the tools act on them when tools->update()
// runs, so the tests place their updates with care between events. A key's state is tied to the
// window's turn, which advances with an update only while the debugger is visible. The tools share
// the window's selectedItems: the Pointer fills it, the Mover drags what is in it and the Eraser
// deletes it. Tests not about picking fill it directly.
constexpr int SHIFT = 16, CONTROL = 17, DELETE = 46;

// Provides two red 100 by 100 sprites: a covers 300 to 400 on both axes and b covers 350 to 450,
// so they overlap between 350 and 400. b is added later and therefore lies on top.
class InteractionTest : public DebuggerFixture
{
protected:
    // The base set-up runs first because the rest needs the current kit::Lib, GxG::debugger and a
    // game state. The debugger is then shown, since the window's update does nothing while it is
    // hidden.
    void SetUp() override
    {
        DebuggerFixture::SetUp();
        container = std::make_shared<kit::Sprite>();
        kit::Lib::current()->addChild(container);
        tools = std::make_shared<Interaction>(container);
        container->addChild(tools);
        GxG::debugger->set_visible(true);
        step();
        a = sprite(300, 300);
        b = sprite(350, 350);
    }

    // The window goes before the engine it listens to. Some tests have already destroyed it, so
    // destroy() must bear being called twice.
    void TearDown() override
    {
        tools->destroy();
        tools.reset();
        DebuggerFixture::TearDown();
    }

    std::shared_ptr<GxSprite> sprite(double x, double y)
    {
        auto s = std::make_shared<GxSprite>(x, y);
        s->makeGraphic(100, 100, 0xFFFF0000);
        GxG::get_state()->add(s);
        return s;
    }

    // Copies the selection in order and skips null entries, as a group's member list can contain
    // emptied slots.
    [[nodiscard]] std::vector<std::shared_ptr<GxObject>> selection() const
    {
        std::vector<std::shared_ptr<GxObject>> out;
        for (const auto& m : tools->selectedItems->members)
            if (m)
                out.push_back(m);
        return out;
    }

    /// Press and release at a stage point, one tools update after each.
    void pick(double x, double y)
    {
        // The move comes first so that the press goes to whatever lies at the new point. The
        // update between press and release matters too: without it the release would replace the
        // press within the same turn, and the tools would never see the press.
        pointer("mouseMove", x, y);
        pointer("mouseDown", x, y);
        tools->update();
        pointer("mouseUp", x, y);
        tools->update();
    }

    std::shared_ptr<Tool> pointerTool() const { return tools->getTool<Pointer>(); }
    std::shared_ptr<Tool> moverTool() const { return tools->getTool<Mover>(); }

    std::shared_ptr<kit::Sprite> container;
    std::shared_ptr<Interaction> tools;
    // These pointers keep the sprites' memory valid after the game has dropped them, so a test can
    // still inspect an erased sprite.
    std::shared_ptr<GxSprite> a, b;
};
} // namespace

TEST_F(InteractionTest, TheWindowHoldsTwoToolButtons)
{
    EXPECT_EQ(tools->get_windowWidth(), 55);
    EXPECT_EQ(tools->get_windowHeight(), 35);
    EXPECT_EQ(tools->get_x(), 2);
    EXPECT_EQ(tools->get_y(), 100);
    // Three tools but two buttons: the Eraser has none and is reached by key or by setActiveTool.
    ASSERT_EQ(tools->tools().size(), 3u);
    // Button positions are relative to the window at (2, 100). The Pointer button thus starts at
    // stage (12, 120) and the Mover button at (32, 120), which is where the clicks at (15, 125)
    // and (35, 125) land.
    EXPECT_EQ(pointerTool()->button->get_x(), 10);
    EXPECT_EQ(moverTool()->button->get_x(), 30);
    EXPECT_EQ(pointerTool()->button->get_y(), 20);
    EXPECT_EQ(tools->getTool<Eraser>()->button, nullptr);
    EXPECT_TRUE(pointerTool()->button->toggled && moverTool()->button->toggled) << "both off, dimmed";
}

TEST_F(InteractionTest, ClickingAToolButtonSwitchesTheToolOnAndOff)
{
    click(15, 125); // the Pointer button at window (10, 20)
    EXPECT_EQ(tools->activeTool, pointerTool());
    // For tool buttons toggled means off, so the active tool's button is the one that is not
    // toggled.
    EXPECT_FALSE(pointerTool()->button->toggled);
    EXPECT_TRUE(moverTool()->button->toggled);
    EXPECT_TRUE(tools->debuggerInteraction());
    EXPECT_TRUE(GxG::mouse->useSystemCursor) << "over the debugger the system cursor stays";
    EXPECT_FALSE(tools->pointerPressed || tools->pointerJustPressed || tools->pointerJustReleased)
        << "presses on debugger buttons are not game presses";

    click(35, 125); // over to the Mover
    EXPECT_EQ(tools->activeTool, moverTool());
    EXPECT_TRUE(pointerTool()->button->toggled);
    click(35, 125); // and off again
    EXPECT_EQ(tools->activeTool, nullptr);
    EXPECT_TRUE(pointerTool()->button->toggled && moverTool()->button->toggled);
    EXPECT_TRUE(GxG::mouse->useSystemCursor);
}

TEST_F(InteractionTest, ThePointerPicksTheTopmostSprite)
{
    tools->setActiveTool(pointerTool());
    pick(360, 360); // over both: b is later in the state
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<GxObject>>{b}));

    // No key-up follows. Control reads as pressed only in the turn of its key-down, so it has
    // lapsed by the pick at (390, 390).
    key("keyDown", CONTROL);
    pick(310, 310); // a alone, with Control
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<GxObject>>{b, a}));
    // The topmost sprite here is b, which is already selected, so both stay. An unselected sprite
    // would have replaced them.
    pick(390, 390); // an already selected one, without Control, keeps them all
    EXPECT_EQ(selection().size(), 2u);

    auto c = sprite(700, 300);
    pick(720, 320); // an unselected one replaces the selection
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<GxObject>>{c}));

    pointer("mouseMove", 310, 310); // pressed on a, released on c
    pointer("mouseDown", 310, 310);
    tools->update();
    pointer("mouseMove", 720, 320);
    pointer("mouseUp", 720, 320);
    tools->update();
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<GxObject>>{c}));

    pointer("mouseMove", 1500, 900); // a release over nothing keeps it
    pointer("mouseUp", 1500, 900);
    tools->update();
    EXPECT_EQ(selection().size(), 1u);
    // No release is sent, which shows that the update after the press does the clearing.
    pointer("mouseDown", 1500, 900); // a press over nothing clears it
    tools->update();
    EXPECT_TRUE(selection().empty());
}

TEST_F(InteractionTest, HiddenOrAbsentSpritesAreNeverPicked)
{
    auto group = std::make_shared<GxTypedGroup<GxBasic>>();
    // This sprite's own visible flag is left on; its group's flag alone must keep it from being
    // picked.
    auto inHiddenGroup = std::make_shared<GxSprite>(300, 300);
    inHiddenGroup->makeGraphic(100, 100, 0xFF00FF00);
    group->add(inHiddenGroup);
    group->set_visible(false);
    GxG::get_state()->add(group);
    // Both this sprite and the next lie exactly over a and were added after it, so they would win
    // the pick if their flags were ignored.
    auto hidden = sprite(300, 300);
    hidden->set_visible(false);
    auto gone = sprite(300, 300);
    gone->set_exists(false);
    auto inGroup = std::make_shared<GxSprite>(310, 310);
    inGroup->makeGraphic(10, 10, 0xFF0000FF);
    auto shownGroup = std::make_shared<GxTypedGroup<GxBasic>>();
    shownGroup->add(inGroup);
    GxG::get_state()->add(shownGroup);

    tools->setActiveTool(pointerTool());
    pick(310, 310); // world (315.5, 315.5): a, and the shown group's sprite on top
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<GxObject>>{inGroup}));
    // The active tool shifts the point by 5.5 to (345.5, 345.5). That is outside the small sprite,
    // which ends at 320, and short of b, which starts at 350, so a is the one sprite left to find.
    pick(340, 340); // past the small sprite: through the hidden ones to a
    EXPECT_EQ(selection(), (std::vector<std::shared_ptr<GxObject>>{a}));
}

TEST_F(InteractionTest, TheMoverDragsTheSelectionWhileTheButtonIsDown)
{
    tools->selectedItems->add(a);
    tools->setActiveTool(moverTool());
    pointer("mouseMove", 310, 310);
    tools->update();
    pointer("mouseDown", 310, 310);
    // The first update with the button down records where the drag began. Later updates move the
    // selection by the pointer's travel: from (310, 310) to (320, 315) is 10 and 5, taking a from
    // (300, 300) to (310, 305).
    tools->update(); // the drag starts; nothing moves yet
    EXPECT_EQ(a->x, 300);
    pointer("mouseMove", 320, 315);
    tools->update();
    EXPECT_EQ(a->x, 310);
    EXPECT_EQ(a->y, 305);
    EXPECT_EQ(b->x, 350) << "only the selection moves";
    pointer("mouseUp", 320, 315);
    tools->update();
    pointer("mouseMove", 400, 400);
    tools->update();
    EXPECT_EQ(a->x, 310) << "the release ended the drag";
}

TEST_F(InteractionTest, ShiftDragsWithTheMoverSwitchedOff)
{
    tools->selectedItems->add(a);
    pointer("mouseMove", 300, 300);
    pointer("mouseDown", 300, 300);
    key("keyDown", SHIFT);
    tools->update();       // the drag starts
    // Shift runs the Mover only in a turn that has a key-down, so a held key works through its
    // repeats. With this one the sprite follows by 10; the next move has none and a stays at 310.
    key("keyDown", SHIFT); // a key repeat
    pointer("mouseMove", 310, 300);
    tools->update();
    EXPECT_EQ(a->x, 310);
    pointer("mouseMove", 330, 300);
    tools->update(); // no key-down this turn: the Mover does not run
    EXPECT_EQ(a->x, 310);
}

TEST_F(InteractionTest, ReleasingDeleteKillsTheSelectionInTheSecondUpdate)
{
    tools->setActiveTool(moverTool()); // whichever tool is active
    tools->selectedItems->add(a);
    tools->selectedItems->add(b);
    key("keyDown", DELETE);
    key("keyUp", DELETE);
    // This update only makes the key's release readable as just pressed. The Eraser acts on it in
    // the following one, so a is still alive in between.
    tools->update();
    EXPECT_TRUE(a->alive);
    tools->update();
    EXPECT_FALSE(a->alive || a->exists || b->alive || b->exists);
    EXPECT_TRUE(selection().empty());
    const auto& members = GxG::get_state()->members;
    EXPECT_NE(std::find(members.begin(), members.end(), a), members.end()) << "killed, still in the state";
    tools->update();
    EXPECT_FALSE(tools->keyJustPressed(DELETE));
}

TEST_F(InteractionTest, WithShiftTheErasedObjectsLeaveEveryGroupAndAreDestroyed)
{
    auto group = std::make_shared<GxTypedGroup<GxBasic>>();
    // Being in two groups, one nested in the other, shows that erasing looks through the whole
    // tree and not just the state's own list.
    group->add(a); // a is in the state and in a nested group
    GxG::get_state()->add(group);
    const std::int32_t length = GxG::get_state()->length;
    tools->selectedItems->add(a);
    key("keyUp", DELETE);
    tools->update();
    // Shift goes down after the first update so that it belongs to the turn in which the deletion
    // runs. Sent earlier, it would have lapsed by then.
    key("keyDown", SHIFT);
    tools->update();
    const auto& members = GxG::get_state()->members;
    EXPECT_EQ(std::find(members.begin(), members.end(), a), members.end());
    EXPECT_EQ(GxG::get_state()->length, length) << "the slot is emptied, not closed up";
    EXPECT_EQ(group->members[0], nullptr);
    // A null scale is the sign of a destroyed sprite, while a merely killed one keeps its scale. b
    // was not selected and keeps its own.
    EXPECT_EQ(a->scale, nullptr) << "nothing owns it any more: destroyed";
    EXPECT_NE(b->scale, nullptr);
}

TEST_F(InteractionTest, SwitchingTheEraserOnDeletesAtOnceAndSwitchesOff)
{
    tools->selectedItems->add(b);
    // Activating the Eraser deletes within the call itself, with no update needed. Without Shift
    // the sprite is killed, not destroyed.
    tools->setActiveTool(tools->getTool<Eraser>());
    EXPECT_FALSE(b->alive);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(tools->activeTool, nullptr);
    EXPECT_TRUE(GxG::mouse->useSystemCursor);
}

TEST_F(InteractionTest, KeysAndButtonsAreReadByTurn)
{
    EXPECT_FALSE(tools->keyPressed(65) || tools->keyJustPressed(65)) << "a key never touched";
    // A key-down reads as pressed at once and lapses at the next update even without a key-up.
    key("keyDown", 65);
    EXPECT_TRUE(tools->keyPressed(65));
    tools->update();
    EXPECT_FALSE(tools->keyPressed(65));
    // keyJustPressed follows the release: it turns true one update after the key-up and stays so
    // for a single turn.
    key("keyUp", 65);
    EXPECT_FALSE(tools->keyJustPressed(65));
    tools->update();
    EXPECT_TRUE(tools->keyJustPressed(65));
    tools->update();
    EXPECT_FALSE(tools->keyJustPressed(65));

    pointer("mouseDown", 900, 900);
    pointer("mouseUp", 900, 900);
    // Pointer flags are set by the event itself, not an update later. The release replaced the
    // press made in the same turn, so one flag remains, and the update clears it.
    EXPECT_TRUE(tools->pointerJustReleased);
    EXPECT_FALSE(tools->pointerJustPressed || tools->pointerPressed);
    tools->update();
    EXPECT_FALSE(tools->pointerJustReleased);
}

TEST_F(InteractionTest, TheCursorImageSitsHalfItsSizeFromThePointer)
{
    tools->setActiveTool(pointerTool());
    EXPECT_FALSE(GxG::mouse->useSystemCursor);
    pointer("mouseMove", 100, 100);
    // With a tool active the image sits 5.5 from the pointer: 100 + 5.5 = 105.5. The engine
    // pointer takes the same offset, so tools act at the image's position and not at the raw
    // pointer.
    EXPECT_DOUBLE_EQ(tools->customCursor()->get_x(), 105.5);
    EXPECT_DOUBLE_EQ(tools->customCursor()->get_y(), 105.5);
    EXPECT_DOUBLE_EQ(tools->enginePointer->x, 105.5);
    EXPECT_DOUBLE_EQ(tools->enginePointer->y, 105.5);
    // The update brings the image of the active tool into view and hides the other.
    tools->update();
    ASSERT_EQ(tools->customCursor()->get_numChildren(), 2);
    EXPECT_TRUE(tools->customCursor()->getChildByName("Pointer")->get_visible());
    EXPECT_FALSE(tools->customCursor()->getChildByName("Mover")->get_visible());
}

TEST_F(InteractionTest, WhileTheDebuggerIsHiddenEventsAreRecordedButNothingRuns)
{
    GxG::debugger->set_visible(false);
    const std::int32_t turn = tools->turn();
    pointer("mouseMove", 200, 200);
    pointer("mouseDown", 200, 200);
    tools->update();
    EXPECT_EQ(tools->turn(), turn);
    // No tool is active, so the position carries no 5.5 offset.
    EXPECT_DOUBLE_EQ(tools->enginePointer->x, 200);
    // The press flag survives because the skipped update did not clear it. The first update after
    // the debugger is shown again does, and moves the turn on by one.
    EXPECT_TRUE(tools->pointerJustPressed);
    GxG::debugger->set_visible(true);
    tools->update();
    EXPECT_FALSE(tools->pointerJustPressed);
    EXPECT_EQ(tools->turn(), turn + 1);
}

TEST_F(InteractionTest, HidingTheWindowSwitchesTheToolOffAndRestoresTheCursor)
{
    GxG::mouse->set_visible(false);
    GxG::mouse->set_useSystemCursor(true);
    // set_visible does not dispatch this signal, so it is sent by hand. The window then saves the
    // mouse as hidden with the system cursor on.
    GxG::debugger->visibilityChanged.dispatch(); // the debugger is shown: the cursor flags are saved
    // Differs from the saved flag on purpose: the mouse being hidden again at the end proves that
    // the saved value was restored.
    GxG::mouse->set_visible(true);
    tools->setActiveTool(moverTool());
    EXPECT_FALSE(GxG::mouse->useSystemCursor);
    tools->toggleVisible();
    EXPECT_FALSE(tools->get_visible());
    EXPECT_EQ(tools->activeTool, nullptr);
    EXPECT_TRUE(moverTool()->button->toggled);
    EXPECT_TRUE(GxG::mouse->useSystemCursor);
    EXPECT_FALSE(GxG::mouse->visible);
    EXPECT_FALSE(tools->customCursor()->get_visible());
    EXPECT_FALSE(savedSettings()[0].asBool()) << "the window's own entry";
}

TEST_F(InteractionTest, OutlinesAreDrawnOnlyWithTheBlitRenderMethod)
{
    tools->selectedItems->add(a);
    // This drawing surface is shared, so it is cleared before the check and again after it.
    kit::Graphics& gfx = GxSpriteUtil::flashGfx();
    gfx.clear();
    GxG::signals->postDraw.dispatch();
    EXPECT_FALSE(gfx.bounds().has_value());
    GxG::renderBlit = true;
    GxG::signals->postDraw.dispatch();
    // Switched back before the checks, because a fatal one would leave the test with the global
    // flag still set.
    GxG::renderBlit = false;
    const auto bounds = gfx.bounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->x, 300, 1);
    EXPECT_NEAR(bounds->y, 300, 1);
    EXPECT_NEAR(bounds->width, 100, 2);
    gfx.clear();
}

TEST_F(InteractionTest, TheDebuggerAreaStopsItsOverAndOut)
{
    // The point is inside the window, which spans 2 to 57 across and 100 to 135 down, but above
    // its buttons.
    pointer("mouseMove", 20, 110); // over the window's header
    EXPECT_TRUE(tools->debuggerInteraction());
    pointer("mouseMove", 900, 900);
    EXPECT_FALSE(tools->debuggerInteraction());
    tools->setActiveTool(pointerTool());
    pointer("mouseMove", 20, 110);
    tools->update();
    EXPECT_TRUE(GxG::mouse->useSystemCursor) << "over the debugger the system cursor returns";
}

TEST_F(InteractionTest, DestroyingTheWindowLeavesTheSelectedObjectsAlone)
{
    tools->selectedItems->add(a);
    // Holding the tool here lets it outlive the window, so the calls below can show that it is
    // then inactive.
    const std::shared_ptr<Tool> mover = moverTool();
    tools->destroy();
    EXPECT_NE(a->scale, nullptr) << "the state still owns it";
    EXPECT_TRUE(a->exists);
    EXPECT_EQ(tools->selectedItems, nullptr);
    EXPECT_EQ(tools->customCursor(), nullptr);
    EXPECT_FALSE(mover->isActive());
    mover->update(); // a tool outliving its window does nothing
    // From here nothing is asserted. The test passes if the destroyed window has detached from
    // pointer, key and draw events and its own update still returns.
    pointer("mouseMove", 100, 100);
    key("keyDown", 65);
    GxG::signals->postDraw.dispatch();
    tools->update();
}

TEST_F(InteractionTest, ADestroyedWindowsToolButtonsAreGoneAndSilent)
{
    // Weak pointers, so that the test does not itself keep the tool or its button alive.
    std::weak_ptr<Tool> pointerWeak = pointerTool();
    std::weak_ptr<GxSystemButton> buttonWeak = pointerTool()->button;
    tools->destroy();
    ASSERT_TRUE(pointerWeak.expired()) << "the window let its tools go";
    // The button may have been freed with its tool or may still be held elsewhere. If it survives,
    // it must be out of the window and without a handler.
    if (const auto button = buttonWeak.lock())
    {
        EXPECT_EQ(button->get_parent(), nullptr) << "a tool's button leaves the window with it";
        EXPECT_EQ(button->upHandler, nullptr) << "and calls nothing";
    }
    click(15, 125); // where the Pointer button stood: nothing may reach the freed tool
    EXPECT_EQ(tools->activeTool, nullptr);
}
