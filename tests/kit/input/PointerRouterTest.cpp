// Pointer events reach the display object under the pointer and bubble up to the stage.
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "support/KitHarness.h"
#include "support/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using kit::test::KitHarness;
using Listener = kit::EventDispatcher::Listener;

// Opaque white all over, so any point inside the w x h rectangle counts as a hit.
std::shared_ptr<kit::Bitmap> block(double x, double y, int w, int h)
{
    auto b = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(w, h, true, 0xFFFFFFFF));
    b->set_x(x);
    b->set_y(y);
    return b;
}

// A sprite that is one solid w x h block at (x, y) in its parent.
std::shared_ptr<kit::Sprite> box(const std::string& name, double x, double y, int w, int h)
{
    auto s = std::make_shared<kit::Sprite>();
    s->set_name(name);
    s->set_x(x);
    s->set_y(y);
    // At (0, 0), so the sprite's local coordinates are also the block's. The block has no name of
    // its own, and the tests expect the sprite, not the bitmap, as the target of a hit.
    s->addChild(block(0, 0, w, h));
    return s;
}

// Collects what listeners hear as strings in seen, so a test can compare target, receiver and
// order in one go. Events enter either through send, straight into the stage, or as SDL events
// that the harness pumps.
class PointerRouterTest : public ::testing::Test
{
protected:
    /// Writes "<listener name>:<type>@<target name>" for every event of the types on object.
    void log(const std::shared_ptr<kit::DisplayObject>& object, const std::string& label,
             std::vector<std::string> types = {"mouseDown", "mouseUp", "mouseMove", "mouseOver", "mouseOut"})
    {
        for (const std::string& type : types)
        {
            // The label is copied into the listener, as it outlives this call. It names the object
            // listening, while the part after the @ names the target, so a bubbled event reads
            // "outer:mouseDown@inner".
            Listener l(
                [this, label](kit::Event& e)
                {
                    const auto* d = dynamic_cast<const kit::DisplayObject*>(e.target());
                    // A target that is no display object, or has an empty name, is written as "?",
                    // which is why the tests name the stage before they expect "@stage".
                    seen.push_back(label + ":" + e.type() + "@" + (d && !d->get_name().empty() ? d->get_name() : "?"));
                    if (const auto* m = dynamic_cast<const kit::MouseEvent*>(&e))
                        lastLocal = {m->localX, m->localY};
                });
            object->addEventListener(type, l);
            // Keeps the object alive and holds the very Listener that was added, so that TearDown
            // can take it off again.
            keep.emplace_back(object, type, l);
        }
    }

    // The listeners write to seen through this. Members are destroyed in reverse order, seen
    // before h, so the listeners have to be gone before the harness and its stage are taken down.
    void TearDown() override
    {
        for (auto& [object, type, l] : keep)
            object->removeEventListener(type, l);
    }

    // Skips SDL and its translation: the position is given in stage coordinates, and the stage
    // finds the target itself.
    void send(const char* type, double x, double y)
    {
        kit::MouseEvent e(type);
        e.stageX = x;
        e.stageY = y;
        h.stage().dispatchPointerEvent(e);
    }

    KitHarness h{200, 150};
    std::vector<std::string> seen;
    // Overwritten by each logged mouse event, so it holds what the last listener to run saw.
    kit::Point lastLocal;
    std::vector<std::tuple<std::shared_ptr<kit::DisplayObject>, std::string, Listener>> keep;
};
} // namespace

TEST_F(PointerRouterTest, APressGoesToTheDeepestObjectHitAndBubblesToTheStage)
{
    auto outer = box("outer", 10, 10, 100, 100);
    auto inner = box("inner", 20, 20, 30, 30);
    outer->addChild(inner);
    h.root()->addChild(outer);
    log(inner, "inner", {"mouseDown"});
    log(outer, "outer", {"mouseDown"});
    h.stage().set_name("stage");
    log(std::static_pointer_cast<kit::DisplayObject>(h.stage().shared_from_this()), "stage", {"mouseDown"});

    // Only inner, outer and the stage are logged, so the root between outer and the stage leaves
    // no entry. The three presses give three, two and one entries as the target moves up the tree.
    send("mouseDown", 35, 35);   // inside inner (stage 30..60)
    send("mouseDown", 80, 80);   // outer's own block only
    send("mouseDown", 150, 140); // nothing: the stage itself
    EXPECT_EQ(seen,
              (std::vector<std::string>{"inner:mouseDown@inner", "outer:mouseDown@inner", "stage:mouseDown@inner",
                                        "outer:mouseDown@outer", "stage:mouseDown@outer", "stage:mouseDown@stage"}));
}

TEST_F(PointerRouterTest, LocalCoordinatesComeThroughTheInverseTransform)
{
    auto s = box("s", 40, 20, 50, 50);
    // Scaled, the 50 x 50 block covers 40..140 by 20..45 on the stage, so (60, 30) still hits it.
    s->set_scaleX(2);
    s->set_scaleY(0.5);
    h.root()->addChild(s);
    log(s, "s", {"mouseUp"});
    send("mouseUp", 60, 30); // local ((60-40)/2, (30-20)/0.5)
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(lastLocal.x, 10);
    EXPECT_DOUBLE_EQ(lastLocal.y, 20);
    // The event also moved the stage's pointer, so the object's own mouse position gives the same
    // point.
    EXPECT_DOUBLE_EQ(s->get_mouseX(), 10);
    EXPECT_DOUBLE_EQ(s->get_mouseY(), 20);
}

TEST_F(PointerRouterTest, DisabledHiddenAndClosedObjectsDecideWhoIsHit)
{
    struct Case
    {
        const char* what;
        bool topEnabled, topVisible, groupChildren;
        const char* expected;
    };
    const Case cases[] = {
        {"the top sprite takes it", true, true, true, "top"},
        {"mouseEnabled false passes through to the sprite beneath", false, true, true, "under"},
        {"a hidden sprite is never hit", true, false, true, "under"},
        {"mouseChildren false gives the child's hit to the group", true, true, false, "group"},
    };
    h.stage().set_name("stage");
    // Only the stage listens, and it is logged once outside the loop. Each case therefore gives a
    // single entry, whose target name is the answer.
    log(std::static_pointer_cast<kit::DisplayObject>(h.stage().shared_from_this()), "stage", {"mouseDown"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The stage outlives each case, so the last case's sprites and log entries must go first,
        // or the old ones could take the hit.
        h.root()->removeChildren();
        seen.clear();
        auto under = box("under", 0, 0, 100, 100);
        // The group has no block of its own. When it is the target, in the last case, it was hit
        // through top's pixels.
        auto group = std::make_shared<kit::Sprite>();
        group->set_name("group");
        auto top = box("top", 10, 10, 20, 20);
        group->addChild(top);
        h.root()->addChild(under);
        h.root()->addChild(group);
        top->set_mouseEnabled(c.topEnabled);
        top->set_visible(c.topVisible);
        group->set_mouseChildren(c.groupChildren);
        // Inside both top (10..30) and under (0..100), so the flags alone decide between them.
        send("mouseDown", 15, 15);
        EXPECT_EQ(seen, (std::vector<std::string>{std::string("stage:mouseDown@") + c.expected}));
    }
}

TEST_F(PointerRouterTest, OverAndOutFollowTheObjectUnderThePointer)
{
    auto a = box("a", 0, 0, 50, 50);
    auto b = box("b", 60, 0, 50, 50);
    auto holder = std::make_shared<kit::Sprite>();
    holder->set_name("holder");
    holder->addChild(a);
    h.root()->addChild(holder);
    h.root()->addChild(b);
    h.stage().set_name("stage");
    log(std::static_pointer_cast<kit::DisplayObject>(h.stage().shared_from_this()), "stage",
        {"mouseOver", "mouseOut", "mouseMove"});
    // The holder keeps its over and out to itself.
    Listener stop([](kit::Event& e) { e.stopPropagation(); });
    // Added before the logging listener, yet "holder:mouseOver@a" is still expected:
    // stopPropagation keeps the event from the stage, not from the other listeners on the holder.
    holder->addEventListener("mouseOver", stop);
    holder->addEventListener("mouseOut", stop);
    log(holder, "holder", {"mouseOver", "mouseOut"});

    send("mouseMove", 10, 10);   // onto a
    send("mouseMove", 20, 20);   // still a: no over again
    send("mouseMove", 70, 10);   // a to b
    send("mouseMove", 150, 120); // b to empty stage
    // An out comes before the next over, and both before the move that caused them. Over and out
    // for a stop at the holder, those for b reach the stage, and moving onto the bare stage gives
    // an out but no over.
    EXPECT_EQ(seen, (std::vector<std::string>{"holder:mouseOver@a", "stage:mouseMove@a", "stage:mouseMove@a",
                                              "holder:mouseOut@a", "stage:mouseOver@b", "stage:mouseMove@b",
                                              "stage:mouseOut@b", "stage:mouseMove@stage"}));
    // This listener was not added through log, so TearDown does not know of it.
    holder->removeEventListener("mouseOver", stop);
    holder->removeEventListener("mouseOut", stop);
}

TEST_F(PointerRouterTest, SdlMotionAndButtonsArriveAtTheObjectAndTheStage)
{
    auto s = box("s", 30, 30, 40, 40);
    h.root()->addChild(s);
    log(s, "s");
    h.stage().set_name("stage");
    log(std::static_pointer_cast<kit::DisplayObject>(h.stage().shared_from_this()), "stage",
        {"mouseDown", "mouseMove"});
    // Pushed events wait in SDL's queue, and nothing is dispatched until pumpEvents. The one
    // motion gives both an over and a move, and no second over comes with the press.
    sdltest::pushMotion(40, 40);
    sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40);
    h.pumpEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"s:mouseOver@s", "s:mouseMove@s", "stage:mouseMove@s", "s:mouseDown@s",
                                              "stage:mouseDown@s"}));
    // The stage's listener ran last, yet the point is 40 - 30 = 10: local coordinates stay the
    // target's while the event bubbles.
    EXPECT_DOUBLE_EQ(lastLocal.x, 10);
    EXPECT_DOUBLE_EQ(lastLocal.y, 10);
}
