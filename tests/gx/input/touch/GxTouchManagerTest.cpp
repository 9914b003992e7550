#include "gx/input/InputFixture.h"

#include "gx/input/GxInput.h"
#include "gx/input/GxSwipe.h"
#include "gx/input/touch/GxTouch.h"
#include "gx/input/touch/GxTouchManager.h"
#include "gx/math/GxPoint.h"

#include "kit/Multitouch.h"
#include "kit/TouchEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kit::TouchEvent;

class TouchTest : public InputFixture
{
protected:
    void send(const char* type, int id, double x, double y)
    {
        TouchEvent event(type, true, false, id);
        event.stageX = x;
        event.stageY = y;
        dispatch(event);
    }
    GxTouchManager& touches() { return *GxG::touches; }
};

TEST_F(TouchTest, TheManagerSwitchesTouchReportingOn)
{
    EXPECT_EQ(kit::Multitouch::get_inputMode(), kit::MultitouchInputMode::TOUCH_POINT);
    EXPECT_EQ(GxTouchManager::maxTouchPoints, 2);
}

TEST_F(TouchTest, ATapLivesTwoStepsAfterItsLiftThenItsTouchIsReused)
{
    struct Seen
    {
        bool justPressed = false, pressed = false, justReleased = false;
        std::size_t inList = 0;
        std::vector<std::shared_ptr<GxSwipe>> swipes;
    } seen;
    ProbeState::probe = [&]
    {
        GxTouch* t = touches().getByID(4);
        seen = {t && t->get_justPressed(), t && t->get_pressed(), t && t->get_justReleased(), touches().list.size(),
                GxG::swipes};
    };
    send(TouchEvent::TOUCH_BEGIN, 4, 100.9, 40.2);
    step();
    EXPECT_TRUE(seen.justPressed);
    GxTouch* touch = touches().getByID(4);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->screenX, 100) << "stage positions are truncated";
    EXPECT_EQ(touch->justPressedPosition->x, 100);
    EXPECT_EQ(touch->justPressedTimeInTicks, game->ticks);
    step();
    EXPECT_TRUE(seen.pressed);
    EXPECT_FALSE(seen.justPressed);
    send(TouchEvent::TOUCH_MOVE, 4, 130, 80);
    send(TouchEvent::TOUCH_END, 4, 300, 300);
    step();
    EXPECT_TRUE(seen.justReleased);
    ASSERT_EQ(seen.swipes.size(), 1u);
    EXPECT_EQ(seen.swipes[0]->ID, 4);
    EXPECT_DOUBLE_EQ(seen.swipes[0]->endPosition->x, 130) << "the last move, not the end event";
    EXPECT_DOUBLE_EQ(seen.swipes[0]->get_distance(), 50);
    step();
    EXPECT_EQ(seen.inList, 1u) << "settled released, still listed";
    step();
    EXPECT_EQ(seen.inList, 0u) << "retired before the state's update";
    EXPECT_EQ(touches().getByID(4), nullptr);
    ASSERT_EQ(touches()._inactiveTouches.size(), 1u);

    send(TouchEvent::TOUCH_BEGIN, 9, 5, 6);
    EXPECT_EQ(touches().getByID(9), touch) << "the retired touch serves the next finger";
    EXPECT_EQ(touch->get_touchPointID(), 9);
    EXPECT_TRUE(touches()._inactiveTouches.empty());
}

TEST_F(TouchTest, TwoFingersAndTheLastRetiredTouchGoesFirst)
{
    send(TouchEvent::TOUCH_BEGIN, 5, 10, 10);
    send(TouchEvent::TOUCH_BEGIN, 9, 20, 20);
    ASSERT_EQ(touches().list.size(), 2u);
    EXPECT_EQ(touches().getFirst(), touches().getByID(5));
    EXPECT_EQ(touches().getByID(9), touches().list[1].get());
    GxTouch* five = touches().getByID(5);
    step();
    send(TouchEvent::TOUCH_END, 5, 0, 0);
    step();
    step();
    step();
    ASSERT_EQ(touches().list.size(), 1u) << "from the third step after the lift";
    EXPECT_EQ(touches().list[0]->get_touchPointID(), 9);
    send(TouchEvent::TOUCH_BEGIN, 11, 0, 0);
    EXPECT_EQ(touches().getByID(11), five);
}

TEST_F(TouchTest, DuplicateAndStrayEventsAreHarmless)
{
    send(TouchEvent::TOUCH_BEGIN, 1, 10, 10);
    step();
    step();
    send(TouchEvent::TOUCH_BEGIN, 1, 30, 40); // reported down twice
    EXPECT_EQ(touches().list.size(), 1u);
    EXPECT_EQ(touches().getByID(1)->input->current, GxInputStatus::PRESSED) << "a held touch stays held";
    EXPECT_EQ(touches().getByID(1)->screenX, 30);
    send(TouchEvent::TOUCH_MOVE, 2, 5, 5);
    send(TouchEvent::TOUCH_END, 2, 5, 5);
    EXPECT_EQ(touches().list.size(), 1u);
    EXPECT_EQ(touches().getByID(2), nullptr);
}

TEST_F(TouchTest, AQuickTapIsSeenReleasedNeverPressed)
{
    bool justPressed = true, justReleased = false;
    std::vector<std::shared_ptr<GxSwipe>> swipes;
    ProbeState::probe = [&]
    {
        GxTouch* t = touches().getByID(3);
        justPressed = t && t->get_justPressed();
        justReleased = t && t->get_justReleased();
        swipes = GxG::swipes;
    };
    send(TouchEvent::TOUCH_BEGIN, 3, 50, 50);
    send(TouchEvent::TOUCH_END, 3, 50, 50);
    step();
    EXPECT_FALSE(justPressed);
    EXPECT_TRUE(justReleased);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0]->startPosition->x, 0) << "a new touch's press position";
    EXPECT_EQ(swipes[0]->_startTimeInTicks, -1);
}

TEST_F(TouchTest, JustStartedFillsTheCallersList)
{
    send(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    step();
    step(); // settled: held
    send(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
    send(TouchEvent::TOUCH_BEGIN, 3, 0, 0);
    std::vector<GxTouch*> mine{nullptr, nullptr, nullptr, nullptr};
    std::vector<GxTouch*>& out = touches().justStarted(mine);
    EXPECT_EQ(&out, &mine);
    ASSERT_EQ(mine.size(), 2u) << "stale entries are gone";
    EXPECT_EQ(mine[0]->get_touchPointID(), 2);
    EXPECT_EQ(mine[1]->get_touchPointID(), 3);
    EXPECT_EQ(touches().justStarted().size(), 2u);
    EXPECT_TRUE(touches().justReleased().empty());
}

TEST_F(TouchTest, FocusLossForgetsEveryFingerWithoutSwipes)
{
    std::size_t swipes = 0;
    ProbeState::probe = [&] { swipes += GxG::swipes.size(); };
    send(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    send(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
    step();
    focusOut();
    EXPECT_TRUE(touches().list.empty());
    EXPECT_EQ(touches()._inactiveTouches.size(), 2u);
    focusIn();
    step();
    step();
    EXPECT_EQ(swipes, 0u);
}

TEST_F(TouchTest, DestroyStopsListening)
{
    send(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    touches().destroy();
    EXPECT_FALSE(stage().hasEventListener(TouchEvent::TOUCH_BEGIN));
    EXPECT_TRUE(touches().list.empty());
    send(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
    EXPECT_TRUE(touches().list.empty());
    step();
}
} // namespace
