/*
 * Pins down the behaviour of the display tree with GoogleTest cases: child order and reparenting,
 * refused operations, stage events, coordinate conversion, bounds, properties by name and event
 * phases. Trees are built mostly from named Sprites, so an outcome can be compared as a list of
 * names or log strings. Cases that need a stage or a pointer create their own KitHarness and
 * attach objects to its root or its stage, while the rest work on detached trees. In the event
 * cases the listeners write to a local log, and the order of its entries is what is checked.
 */
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "core/Error.h"

#include "support/KitHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using kit::DisplayObject;
using kit::Event;
using kit::EventDispatcher;
using kit::Sprite;
using kit::test::KitHarness;

// The name serves as the object's identity in expected lists and logs, so names within one test
// should differ.
std::shared_ptr<Sprite> named(const std::string& name)
{
    auto s = std::make_shared<Sprite>();
    s->set_name(name);
    return s;
}

// Keeps the order of children(), index 0 first, so one comparison checks membership and order
// together.
std::vector<std::string> childNames(const kit::DisplayObjectContainer& c)
{
    std::vector<std::string> names;
    for (const auto& child : c.children())
        names.push_back(child->get_name());
    return names;
}

TEST(DisplayObjectContainer, KeepsChildrenInDrawingOrder)
{
    Sprite parent;
    const auto a = named("a"), b = named("b"), c = named("c");
    parent.addChild(a);
    parent.addChild(b);
    // Inserting at 0 shifts a and b up to 1 and 2.
    parent.addChildAt(c, 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(parent.getChildIndex(a), 1);
    parent.addChild(c); // an existing child moves to the top
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b", "c"}));
    parent.addChildAt(named("d"), 99); // past the end appends
    // Four, not five: adding c again moved it and did not duplicate it.
    EXPECT_EQ(parent.get_numChildren(), 4);
    EXPECT_EQ(parent.getChildAt(3)->get_name(), "d");
    EXPECT_EQ(parent.removeChildAt(0), a);
    EXPECT_EQ(a->get_parent(), nullptr);
    // Lookups report a miss by value, -1 here and null below, whereas removeChildAt throws on a
    // bad index.
    EXPECT_EQ(parent.getChildIndex(a), -1);
    EXPECT_EQ(parent.getChildAt(7), nullptr);

    Sprite other;
    // No removeChild call comes first: addChild itself detaches b, so parent goes from b, c, d to
    // c, d.
    other.addChild(b); // taking a child from another parent
    EXPECT_EQ(b->get_parent(), &other);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"c", "d"}));
}

TEST(DisplayObjectContainer, RefusesNullSelfAncestorsAndStrangers)
{
    auto root = named("root");
    auto child = named("child");
    root->addChild(child);
    EXPECT_THROW(root->addChild(nullptr), core::Error);
    EXPECT_THROW(root->addChild(root), core::Error);
    // Root is already child's parent, so accepting this would close a cycle in the tree.
    EXPECT_THROW(child->addChild(root), core::Error);
    EXPECT_THROW(child->removeChild(root), core::Error);
    EXPECT_THROW(root->removeChildAt(5), core::Error);
    // Only the upper end is lenient: an index past the end appends, but a negative one throws.
    EXPECT_THROW(root->addChildAt(named("x"), -1), core::Error);
    // Still one child, so none of the refused calls left a partial change behind.
    EXPECT_EQ(root->get_numChildren(), 1);
}

// The search covers the object itself and any depth below it, never upwards, and null gives false
// instead of throwing as addChild does.
TEST(DisplayObjectContainer, ContainsItselfAndItsDescendantsOnly)
{
    auto root = named("root"), child = named("child"), grandchild = named("grandchild"), stranger = named("s");
    root->addChild(child);
    child->addChild(grandchild);
    EXPECT_TRUE(root->contains(root));
    EXPECT_TRUE(root->contains(grandchild));
    EXPECT_FALSE(child->contains(root));
    EXPECT_FALSE(root->contains(stranger));
    EXPECT_FALSE(root->contains(nullptr));
}

TEST(DisplayObject, AddedToStageIsSynchronousNestedAndOncePerObject)
{
    KitHarness h;
    std::vector<std::string> log;
    auto main = named("main"), game = named("game"), state = named("state");
    // Each listener adds the next layer from inside its own dispatch, and the first removes itself.
    EventDispatcher::Listener onMain;
    // Declared before it is assigned so that the lambda can capture the variable by reference and
    // pass it to removeEventListener.
    onMain = [&](Event& e)
    {
        log.push_back("main");
        EXPECT_EQ(e.target(), main.get());
        main->removeEventListener(Event::ADDED_TO_STAGE, onMain);
        // Main is already on the stage, so this call dispatches game's event before it returns;
        // "game" and "state" are therefore logged ahead of "main done".
        main->addChild(game);
        log.push_back("main done");
    };
    main->addEventListener(Event::ADDED_TO_STAGE, onMain);
    game->addEventListener(Event::ADDED_TO_STAGE, EventDispatcher::Listener(
                                                      [&](Event&)
                                                      {
                                                          log.push_back("game");
                                                          game->addChild(state);
                                                      }));
    state->addEventListener(Event::ADDED_TO_STAGE, EventDispatcher::Listener(
                                                       [&](Event&)
                                                       {
                                                           log.push_back("state");
                                                           EXPECT_NE(state->get_stage(), nullptr);
                                                       }));
    EXPECT_EQ(main->get_stage(), nullptr);
    h.root()->addChild(main);
    // State joins while game's own notification is still running, yet it appears once: being
    // reached both by addChild and by the walk over descendants must not notify it twice.
    EXPECT_EQ(log, (std::vector<std::string>{"main", "game", "state", "main done"}));
    EXPECT_EQ(state->get_stage(), &h.stage());
    EXPECT_FALSE(main->hasEventListener(Event::ADDED_TO_STAGE));
}

TEST(DisplayObject, JoiningTheStageReachesEveryDescendantParentFirstAndLeavingClearsTheStage)
{
    KitHarness h;
    std::vector<std::string> log;
    auto parent = named("parent"), child = named("child");
    parent->addChild(child); // off stage: nothing yet
    for (const auto& o : {parent, child})
    {
        // Captured by value below, because this local ends with each iteration while the listeners
        // run later.
        const std::string name = o->get_name();
        o->addEventListener(Event::ADDED_TO_STAGE,
                            EventDispatcher::Listener([&log, name](Event&) { log.push_back("+" + name); }));
        o->addEventListener(Event::REMOVED_FROM_STAGE,
                            EventDispatcher::Listener([&log, name](Event&) { log.push_back("-" + name); }));
    }
    EXPECT_TRUE(log.empty());
    h.stage().addChild(parent); // the stage itself is a container
    h.stage().removeChild(parent);
    // Only parent is added and removed, yet child hears both events, after its parent each time.
    EXPECT_EQ(log, (std::vector<std::string>{"+parent", "+child", "-parent", "-child"}));
    EXPECT_EQ(child->get_stage(), nullptr);
}

TEST(DisplayObject, TransformsComposeDownTheTree)
{
    auto parent = named("parent"), child = named("child");
    parent->addChild(child);
    parent->set_x(10);
    parent->set_rotation(90); // clockwise on screen
    child->set_x(5);
    child->set_scaleX(2);
    // Child's own transform applies first: x = 1 * 2 + 5 = 7, y = 0. Parent's quarter turn takes
    // (7, 0) to (0, 7), and its offset gives (10, 7). The comparisons allow a tolerance because
    // the sine and cosine of a right angle are not exact in floating point.
    const kit::Point p = child->localToGlobal(kit::Point{1, 0});
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 7, 1e-12) << "(1, 0) scaled to 2, moved to 7, turned down";
    const kit::Point back = child->globalToLocal(p);
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 0, 1e-12);
}

TEST(DisplayObject, PointerPositionReadsInLocalCoordinates)
{
    KitHarness h;
    auto s = named("s");
    s->set_x(10);
    s->set_scaleX(4);
    h.root()->addChild(s);
    h.stage().setPointerPosition(30, 7);
    // The inverse of the sprite's transform: (30 - 10) / 4 = 5, while y has no offset or scale and
    // stays 7.
    EXPECT_DOUBLE_EQ(s->get_mouseX(), 5);
    EXPECT_DOUBLE_EQ(s->get_mouseY(), 7);
}

// Content like a text field's: a field box, whatever its pixels.
struct BoxedContent : kit::InteractiveObject
{
    // The box is in the object's own coordinates, so moving the object moves the box within its
    // parent.
    std::optional<kit::Rectangle> contentBounds() override { return kit::Rectangle{0, 0, 80, 30}; }
};

TEST(DisplayObject, SizesAreBoundsInTheParentSpaceIncludingScale)
{
    auto tray = named("tray");
    tray->addChild(std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(80, 30, true, 0x7F000000)));
    auto label = std::make_shared<BoxedContent>();
    label->set_y(16);
    tray->addChild(label);
    tray->set_scaleX(2);
    tray->set_scaleY(2);
    // The bounds join both children: the bitmap ends at 30 and the label at 16 + 30 = 46, so the
    // tray's own scale gives 46 * 2 = 92.
    EXPECT_DOUBLE_EQ(tray->get_height(), 92) << "box bottom 46, doubled";
    EXPECT_DOUBLE_EQ(tray->get_width(), 160);
    auto rect = named("rect");
    rect->get_graphics().beginFill(0);
    rect->get_graphics().drawRect(0, 0, 10, 20);
    // Setting a width changes the scale and not the drawing: 5 / 10 gives a scaleX of 0.5.
    rect->set_width(5);
    EXPECT_DOUBLE_EQ(rect->get_scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(rect->get_width(), 5);
}

TEST(DisplayObject, NumericPropertiesReadAndWriteByName)
{
    Sprite s;
    EXPECT_TRUE(s.setNumericProperty("alpha", 0.25));
    EXPECT_TRUE(s.setNumericProperty("x", 3));
    EXPECT_DOUBLE_EQ(s.get_alpha(), 0.25);
    // The getter returns an optional, and an empty one would compare unequal, so this also checks
    // that a value is present.
    EXPECT_EQ(s.getNumericProperty("x"), 3.0);
    // An unknown name is reported through the result, false or an empty optional, and does not
    // throw.
    EXPECT_FALSE(s.setNumericProperty("colour", 1));
    EXPECT_FALSE(s.getNumericProperty("colour").has_value());
}

TEST(DisplayObject, BubblingEventsRunCaptureDownThenBubbleUp)
{
    auto root = named("root"), parent = named("parent"), target = named("target");
    root->addChild(parent);
    parent->addChild(target);
    std::vector<std::string> log;
    // Logs each call as tag@phase, where the phases seen are 1 for capture, 2 at the target and 3
    // for bubbling.
    const auto add = [&](const std::shared_ptr<Sprite>& o, bool capture)
    {
        const std::string tag = o->get_name() + (capture ? " capture" : "");
        o->addEventListener(
            kit::MouseEvent::MOUSE_DOWN,
            EventDispatcher::Listener([&log, tag](Event& e)
                                      { log.push_back(tag + "@" + std::to_string(static_cast<int>(e.eventPhase()))); }),
            capture);
    };
    add(root, true);
    add(parent, true);
    add(target, false);
    add(parent, false);
    add(root, false);
    kit::MouseEvent down(kit::MouseEvent::MOUSE_DOWN);
    target->dispatchEvent(down);
    EXPECT_EQ(log, (std::vector<std::string>{"root capture@1", "parent capture@1", "target@2", "parent@3", "root@3"}));
    EXPECT_EQ(down.target(), target.get());

    log.clear();
    // Added after parent's logging listener and without capture, so it acts in the bubble phase
    // and keeps the event from reaching root.
    parent->addEventListener(kit::MouseEvent::MOUSE_DOWN,
                             EventDispatcher::Listener([](Event& e) { e.stopPropagation(); }));
    kit::MouseEvent again(kit::MouseEvent::MOUSE_DOWN);
    target->dispatchEvent(again);
    EXPECT_EQ(log.back(), "parent@3") << "the parent's listeners finish; the root never hears it";

    log.clear();
    // With bubbling off, the capture phase and the target still run; only the way back up is
    // skipped, so parent's stopping listener plays no part.
    kit::MouseEvent flat(kit::MouseEvent::MOUSE_DOWN, false);
    target->dispatchEvent(flat);
    EXPECT_EQ(log, (std::vector<std::string>{"root capture@1", "parent capture@1", "target@2"}));
}
} // namespace
