/*
 * Sends mouse events to a running game's stage and checks what the mouse reports while a step
 * runs, mostly through a probe that is called inside each step. Events change button states and
 * the wheel, whereas the pointer is set on the stage and read by the mouse when the step runs.
 * Edges, the wheel delta and the swipe list last one step, so tests capture them in the probe or
 * straight after the step. Further tests cover the drawn and system cursors, replacing the mouse,
 * and record and playback. Most work on the global mouse, whose state carries over from one step
 * to the next.
 */
#include "gx/input/InputFixture.h"

#include "gx/input/GxSwipe.h"
#include "gx/input/mouse/GraphicCursor.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/input/mouse/GxMouseButton.h"
#include "gx/math/GxPoint.h"
#include "gx/system/replay/MouseRecord.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Mouse.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kit::MouseEvent;

class MouseTest : public InputFixture
{
protected:
    // The delta has a meaning for wheel events; the button tests leave it at 0.
    void send(const char* type, int delta = 0)
    {
        MouseEvent event(type);
        event.delta = delta;
        dispatch(event);
    }
    void moveTo(double x, double y) { stage().setPointerPosition(x, y); }
    GxMouse& mouse() { return *GxG::mouse; }
    // Tells whether the container of the drawn cursor is visible. The system cursor is separate
    // and is asked through kit::Mouse::isVisible(), so both, one or neither could show.
    [[nodiscard]] bool cursorShown() { return mouse().cursorContainer->get_visible(); }
};

struct Counter
{
    int count = 0;
    void onEvent(kit::Event&) { ++count; }
};

TEST_F(MouseTest, AButtonKeepsWhereAndWhenTheStepSawItGoDown)
{
    struct Seen
    {
        bool justPressed = false, pressed = false, justReleased = false;
        std::int32_t x = 0, y = 0, ticks = 0;
        std::size_t swipes = 0;
    } seen;
    // The values are copied during the step because the swipe list is emptied before step()
    // returns, so reading it afterwards would miss a release.
    ProbeState::probe = [&]
    {
        seen = {mouse().get_justPressed(),
                mouse().get_pressed(),
                mouse().get_justReleased(),
                mouse().x,
                mouse().y,
                game->ticks,
                GxG::swipes.size()};
    };
    moveTo(300, 400);
    send(MouseEvent::MOUSE_DOWN);
    moveTo(310, 410); // where the pointer is when the step runs, not at the event
    step();
    EXPECT_TRUE(seen.justPressed);
    EXPECT_EQ(seen.x, 310);
    EXPECT_EQ(seen.y, 410);
    const GxMouseButton* left = GxMouseButton::getByID(GxMouseButton::LEFT);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->justPressedPosition->x, 310);
    EXPECT_EQ(left->justPressedPosition->y, 410);
    EXPECT_EQ(left->justPressedTimeInTicks, seen.ticks);
    // Kept aside because the next probe overwrites seen.ticks with the time of the release, and
    // the swipe's duration is the difference of the two.
    const std::int32_t pressTicks = seen.ticks;

    step();
    EXPECT_FALSE(seen.justPressed);
    EXPECT_TRUE(seen.pressed);

    std::vector<std::shared_ptr<GxSwipe>> kept;
    ProbeState::probe = [&]
    {
        seen.justReleased = mouse().get_justReleased();
        seen.ticks = game->ticks;
        // Copying the vector shares ownership of the swipes, so they can still be examined after
        // the step has emptied the global list.
        kept = GxG::swipes;
    };
    moveTo(313, 414);
    send(MouseEvent::MOUSE_UP);
    step();
    EXPECT_TRUE(seen.justReleased);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->ID, GxMouseButton::LEFT);
    EXPECT_EQ(kept[0]->startPosition->x, 310);
    EXPECT_EQ(kept[0]->endPosition->x, 313);
    EXPECT_EQ(kept[0]->endPosition->y, 414);
    // The button went down at (310, 410) and came up at (313, 414), a move of 3 by 4, so the
    // distance is 5. The duration is in seconds, the ticks in milliseconds.
    EXPECT_DOUBLE_EQ(kept[0]->get_distance(), 5);
    EXPECT_DOUBLE_EQ(kept[0]->get_duration(), (seen.ticks - pressTicks) / 1000.0);
    step();
    EXPECT_TRUE(kept.empty()) << "the list is emptied at the end of the step that saw the release";

    EXPECT_EQ(GxMouseButton::getByID(GxMouseButton::MIDDLE), mouse()._middleButton.get());
    EXPECT_EQ(GxMouseButton::getByID(GxMouseButton::RIGHT), mouse()._rightButton.get());
    EXPECT_EQ(GxMouseButton::getByID(0), nullptr);
}

TEST_F(MouseTest, AClickBetweenTwoStepsIsSeenPressedThenReleased)
{
    struct Seen
    {
        bool justPressed, justReleased;
        std::size_t swipes;
    };
    std::vector<Seen> seen;
    Counter ups;
    // Counts the releases that reach the stage, which tells the original event apart from one the
    // mouse sends later on its own.
    stage().addEventListener(MouseEvent::MOUSE_UP, kit::EventDispatcher::Listener::bind(&ups, &Counter::onEvent));
    ProbeState::probe = [&] { seen.push_back({mouse().get_justPressed(), mouse().get_justReleased(), GxG::swipes.size()}); };
    moveTo(30, 40);
    step();
    // Drops the entry made by the step that settled the pointer, so that seen[0] is the first step
    // after the click.
    seen.clear();
    send(MouseEvent::MOUSE_DOWN);
    send(MouseEvent::MOUSE_UP);
    EXPECT_EQ(ups.count, 1) << "the kit's own event";
    step();
    step();
    step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].justPressed && !seen[0].justReleased) << "the first step sees the press";
    EXPECT_TRUE(!seen[1].justPressed && seen[1].justReleased) << "the next step sees the release";
    EXPECT_EQ(seen[1].swipes, 1u);
    EXPECT_TRUE(!seen[2].justPressed && !seen[2].justReleased && !mouse().get_pressed()) << "then it is up";
    // The up arrived before any step had seen the press, so it was held back for the button. The
    // second step delivers it by dispatching MOUSE_UP on the stage again, which takes the count
    // from 1 to 2; code that listens there must expect both.
    EXPECT_EQ(ups.count, 2) << "the held release reaches the stage's listeners once more, in the step that sees it";
    EXPECT_EQ(mouse()._leftButton->justPressedPosition->x, 30) << "where the step saw it go down";

    // Down, up and down again before a step: the button is simply held.
    send(MouseEvent::MOUSE_DOWN);
    send(MouseEvent::MOUSE_UP);
    // The second down cancels the release still owed from the first click; without that, the
    // second step would let go of a button that is physically held.
    send(MouseEvent::MOUSE_DOWN);
    step();
    step();
    EXPECT_TRUE(mouse().get_pressed());
    EXPECT_FALSE(mouse().get_justReleased());
    send(MouseEvent::MOUSE_UP);
    step();
    EXPECT_TRUE(mouse().get_justReleased());
    stage().removeEventListener(MouseEvent::MOUSE_UP, kit::EventDispatcher::Listener::bind(&ups, &Counter::onEvent));
}

TEST_F(MouseTest, AResetDropsTheReleaseAQuickClickStillOwes)
{
    // A quick click whose press one step has seen, then a reset in that step (a sub-state opening, a state
    // switch) or the window's focus regained; then the button goes down again and stays down.
    const struct
    {
        const char* label;
        bool byFocus;
    } RESETS[] = {{"reset", false}, {"focus regained", true}};
    for (const auto& r : RESETS)
    {
        SCOPED_TRACE(r.label);
        Counter ups;
        const auto listener = kit::EventDispatcher::Listener::bind(&ups, &Counter::onEvent);
        stage().addEventListener(MouseEvent::MOUSE_UP, listener);
        send(MouseEvent::MOUSE_DOWN);
        send(MouseEvent::MOUSE_UP);
        // This step sees the press, which leaves the release still owed when the reset or the
        // return of focus comes.
        step();
        ASSERT_TRUE(mouse().get_justPressed());
        if (r.byFocus)
        {
            focusOut();
            focusIn();
        }
        else
            mouse().reset();
        EXPECT_EQ(mouse()._leftButton->current, GxInputStatus::RELEASED);
        // If the owed release outlived the reset, one of the three steps below would deliver it
        // and end this new press, and the count of ups would rise to 2.
        send(MouseEvent::MOUSE_DOWN);
        for (int i = 0; i < 3; ++i)
        {
            step();
            EXPECT_TRUE(mouse().get_pressed()) << "step " << i + 1 << ": the button is held";
            EXPECT_FALSE(mouse().get_justReleased()) << "step " << i + 1;
        }
        EXPECT_EQ(ups.count, 1) << "only the kit's own release reached the stage";
        send(MouseEvent::MOUSE_UP);
        step();
        EXPECT_TRUE(mouse().get_justReleased()) << "the real release";
        // One more step takes the button from JUST_RELEASED to RELEASED, so the next round starts
        // from rest on the same mouse.
        step();
        // The counter is local to this round, so its listener must go before the round ends.
        stage().removeEventListener(MouseEvent::MOUSE_UP, listener);
    }
}

TEST_F(MouseTest, TheWheelLastsOneStep)
{
    std::vector<std::int32_t> wheels;
    ProbeState::probe = [&] { wheels.push_back(mouse().wheel); };
    send(MouseEvent::MOUSE_WHEEL, 3);
    step();
    step();
    send(MouseEvent::MOUSE_WHEEL, 3);
    send(MouseEvent::MOUSE_WHEEL, -1);
    step();
    step();
    // The first event gives 3 and then 0. The next two arrive before one step, and the later -1
    // replaces the 3 instead of making 2; the step after that reads 0 again.
    EXPECT_EQ(wheels, (std::vector<std::int32_t>{3, 0, -1, 0})) << "the last event counts, deltas not added";
    // Two steps of one frame: only the first sees the delta.
    send(MouseEvent::MOUSE_WHEEL, 2);
    // Calling update() directly stands in for a frame that runs two steps with no new event
    // between them.
    mouse().update();
    EXPECT_EQ(mouse().wheel, 2);
    mouse().update();
    EXPECT_EQ(mouse().wheel, 0);
}

TEST_F(MouseTest, WhileDisabledButtonsAndWheelAreDroppedButThePointerFollows)
{
    mouse().enabled = false;
    moveTo(50, 60);
    send(MouseEvent::MOUSE_DOWN);
    send(MouseEvent::RIGHT_MOUSE_DOWN);
    send(MouseEvent::MOUSE_WHEEL, 4);
    step();
    EXPECT_FALSE(mouse().get_pressed());
    EXPECT_FALSE(mouse().get_pressedRight());
    EXPECT_EQ(mouse().wheel, 0);
    // The position is read from the stage at each update and not from events, so disabling the
    // mouse does not freeze it.
    EXPECT_EQ(mouse().x, 50);
    EXPECT_EQ(mouse().screenY, 60);
}

TEST_F(MouseTest, LeavingTheWindowReleasesRightAndMiddleOnly)
{
    send(MouseEvent::MOUSE_DOWN);
    send(MouseEvent::RIGHT_MOUSE_DOWN);
    send(MouseEvent::MIDDLE_MOUSE_DOWN);
    step();
    // The second step takes the buttons past JUST_PRESSED to a plain hold before the pointer
    // leaves.
    step();
    kit::Event leave(kit::Event::MOUSE_LEAVE);
    dispatch(leave);
    step();
    EXPECT_TRUE(mouse().get_justReleasedRight());
    EXPECT_TRUE(mouse().get_justReleasedMiddle());
    EXPECT_TRUE(mouse().get_pressed()) << "the kit reports the left release wherever it happens";
}

TEST_F(MouseTest, FocusLossHidesTheImageAndItsReturnReleasesTheButtons)
{
    send(MouseEvent::MOUSE_DOWN);
    step();
    ASSERT_TRUE(cursorShown());
    focusOut();
    EXPECT_FALSE(mouse().visible);
    EXPECT_FALSE(cursorShown());
    EXPECT_TRUE(kit::Mouse::isVisible()) << "the system cursor shows while the window is away";
    EXPECT_TRUE(mouse().get_pressed()) << "the buttons keep their states";
    focusIn();
    // The button goes straight from held to RELEASED, unlike a key, which passes through
    // JUST_RELEASED on focus loss; code waiting for a release edge gets none here.
    EXPECT_EQ(mouse()._leftButton->current, GxInputStatus::RELEASED) << "at once, no just-released step";
    EXPECT_TRUE(mouse().visible);
    EXPECT_TRUE(cursorShown());
    EXPECT_FALSE(kit::Mouse::isVisible());
    step();
    EXPECT_FALSE(mouse().get_justReleased());
}

TEST_F(MouseTest, CursorSwitchesShowTheImageOrTheSystemCursor)
{
    // After the game's start the default arrow shows and the system cursor is hidden.
    ASSERT_NE(mouse()._cursor, nullptr);
    // The rows form one sequence: each action starts from what the previous one left, so
    // reordering them changes the expected results. The image column is the drawn cursor and the
    // system column the platform's. Making the mouse visible again, for example, brings back the
    // system cursor because useSystemCursor is still on from two rows earlier.
    const struct
    {
        const char* label;
        std::function<void(GxMouse&)> action;
        bool image, system;
    } STEPS[] = {
        {"hideCursor", [](GxMouse& m) { m.hideCursor(); }, false, false},
        {"showCursor", [](GxMouse& m) { m.showCursor(); }, true, false},
        {"showSystemCursor", [](GxMouse& m) { m.showSystemCursor(); }, false, true},
        {"hideSystemCursor", [](GxMouse& m) { m.hideSystemCursor(); }, true, false},
        {"useSystemCursor on", [](GxMouse& m) { m.set_useSystemCursor(true); }, false, true},
        {"then invisible: no cursor at all", [](GxMouse& m) { m.set_visible(false); }, false, false},
        {"visible again: the system cursor", [](GxMouse& m) { m.set_visible(true); }, false, true},
        {"useSystemCursor off", [](GxMouse& m) { m.set_useSystemCursor(false); }, true, false},
        {"invisible", [](GxMouse& m) { m.set_visible(false); }, false, false},
        {"hideSystemCursor while invisible", [](GxMouse& m) { m.hideSystemCursor(); }, false, false},
    };
    for (const auto& s : STEPS)
    {
        s.action(mouse());
        EXPECT_EQ(cursorShown(), s.image) << s.label;
        EXPECT_EQ(kit::Mouse::isVisible(), s.system) << s.label;
    }
}

TEST_F(MouseTest, LoadKeepsItsOwnImageAndFreesTheOneItReplaces)
{
    // Holding the bitmap here keeps it alive after it is replaced, so its disposed pixels and
    // missing parent can be checked.
    const std::shared_ptr<kit::Bitmap> arrow = mouse()._cursor;
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->get_bitmapData(), nullptr);
    EXPECT_EQ(arrow->get_bitmapData()->get_width(), 24) << "the built-in arrow";
    EXPECT_EQ(arrow->get_bitmapData()->get_height(), 32);
    EXPECT_EQ(arrow->get_scaleX(), 1);
    EXPECT_EQ(arrow->get_x(), 0) << "its tip at the pointer";

    // The game hands over a cached sprite's pixels.
    auto pixels = std::make_shared<kit::BitmapData>(8, 6, true, 0xFF112233);
    // The arguments after the pixels are the scale and the x and y offsets from the pointer. The
    // mouse copies the pixels, because it disposes of its cursor image on replacement and would
    // otherwise destroy data the caller still uses.
    mouse().load(pixels, 1.5, -4, -2);
    const std::shared_ptr<kit::Bitmap> own = mouse()._cursor;
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->get_bitmapData(), pixels) << "a copy of its own";
    // The last pixel of the 8 by 6 image, so the copy must cover the full size.
    EXPECT_EQ(own->get_bitmapData()->getPixel32(7, 5), 0xFF112233u);
    EXPECT_EQ(own->get_scaleX(), 1.5);
    EXPECT_EQ(own->get_scaleY(), 1.5);
    EXPECT_EQ(own->get_x(), -4);
    EXPECT_EQ(own->get_y(), -2);
    EXPECT_TRUE(arrow->get_bitmapData()->isDisposed()) << "the replaced image is freed";
    EXPECT_EQ(arrow->get_parent(), nullptr);
    EXPECT_EQ(mouse().cursorContainer->get_numChildren(), 1);

    // Reloading at a new window scale leaves the game's pixels whole.
    mouse().load(pixels, 2.0);
    // The second load disposed of the mouse's earlier copy, not of the source it was made from.
    EXPECT_FALSE(pixels->isDisposed());
    EXPECT_TRUE(own->get_bitmapData()->isDisposed());

    mouse().unload();
    ASSERT_NE(mouse()._cursor, nullptr);
    EXPECT_EQ(mouse()._cursor->get_bitmapData()->get_width(), 24) << "the arrow is back";
    EXPECT_EQ(mouse()._cursor->get_scaleX(), 1);

    mouse().load(std::string("no/such/asset.png"));
    ASSERT_NE(mouse()._cursor, nullptr);
    EXPECT_EQ(mouse()._cursor->get_bitmapData(), nullptr) << "an unknown id gives an empty image";

    // While the mouse is hidden, unload() does not put the arrow back, and a second unload() must
    // cope with having no cursor. Showing the mouse again creates one.
    mouse().set_visible(false);
    mouse().unload();
    EXPECT_EQ(mouse()._cursor, nullptr) << "hidden: dropped until it shows";
    EXPECT_EQ(mouse().cursorContainer->get_numChildren(), 0);
    mouse().unload();
    mouse().set_visible(true);
    EXPECT_NE(mouse()._cursor, nullptr);
}

TEST_F(MouseTest, AReplacedMouseTakesItsCursorAndListenersAlong)
{
    const std::shared_ptr<kit::Sprite> container = mouse().cursorContainer;
    // This second reference keeps the replaced mouse alive so that its cleared buttons can be
    // inspected.
    const std::shared_ptr<GxMouse> old = GxG::mouse;
    ASSERT_EQ(container->get_numChildren(), 1);
    // Both mice share one container, and setting the new one destroys the old, which takes its
    // cursor out. The new mouse adds none until it is shown, hence 0 children.
    GxG::set_mouse(std::make_shared<GxMouse>(container));
    EXPECT_EQ(container->get_numChildren(), 0) << "no second cursor";
    EXPECT_EQ(old->_leftButton, nullptr);
    send(MouseEvent::MOUSE_DOWN); // the old mouse's buttons no longer listen
    step();
    EXPECT_TRUE(GxG::mouse->get_justPressed());
    GxG::mouse->destroy();
    // The old mouse was replaced and the new one destroyed, so a listener left by either would
    // show up here.
    EXPECT_FALSE(stage().hasEventListener(MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(stage().hasEventListener(MouseEvent::MOUSE_WHEEL));
    EXPECT_FALSE(stage().hasEventListener(kit::Event::MOUSE_LEAVE));
    step(); // a destroyed mouse still takes its update
}

TEST_F(MouseTest, RecordsChangesAndPlaysThemBack)
{
    moveTo(20, 30);
    step();
    // record() compares with what it last recorded, so the move gives a record and an immediate
    // second call gives an empty optional.
    const auto first = mouse().record();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->x, 20);
    EXPECT_EQ(first->y, 30);
    EXPECT_EQ(first->button, GxInputStatus::RELEASED);
    EXPECT_EQ(mouse().record(), std::nullopt) << "nothing changed: no record";

    Counter ups;
    stage().addEventListener(MouseEvent::MOUSE_UP, kit::EventDispatcher::Listener::bind(&ups, &Counter::onEvent));
    // The record holds x, y, the left button's state and the wheel. Playback writes them straight
    // into the mouse, and a press sends no event of its own.
    mouse().playback(MouseRecord(5, 6, GxInputStatus::PRESSED, 1));
    EXPECT_EQ(ups.count, 0);
    EXPECT_TRUE(mouse().get_pressed());
    EXPECT_EQ(mouse().x, 5);
    EXPECT_EQ(mouse().wheel, 1);
    // The button state before this call matters: the MOUSE_UP is dispatched because the previous
    // record left the button pressed.
    mouse().playback(MouseRecord(7, 8, GxInputStatus::JUST_RELEASED, 0));
    EXPECT_EQ(ups.count, 1) << "a recorded release after a press reaches the stage's listeners";
    EXPECT_TRUE(mouse().get_justReleased());
    stage().removeEventListener(MouseEvent::MOUSE_UP, kit::EventDispatcher::Listener::bind(&ups, &Counter::onEvent));
}

TEST(GraphicCursor, IsTheBuiltInArrowWhateverSizeIsAsked)
{
    // The requested 100 by 3 is ignored, as the bitmap has the fixed size of the arrow.
    GraphicCursor cursor(100, 3);
    EXPECT_EQ(cursor.get_width(), 24);
    EXPECT_EQ(cursor.get_height(), 32);
    // Pixels are ARGB, so shifting right by 24 bits leaves the alpha; anything but 0 means the tip
    // is drawn.
    EXPECT_NE(cursor.getPixel32(0, 0) >> 24, 0u) << "the tip, the hot spot, is the top-left pixel";
}
} // namespace
