// The debugger window: size and bounds arithmetic, dragging and resizing by injected pointer events, the
// close button, and the visibility list in the engine's save slot.
#include "gx/system/debug/DebuggerFixture.h"

#include "gx/system/debug/Window.h"
#include "gx/system/debug/watch/Tracker.h"
#include "gx/system/ui/GxSystemButton.h"

#include "kit/Bitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/// A window whose parts the tests may look at.
class ProbeWindow : public Window
{
public:
    using Window::Window;
    // The accessors give raw pointers to parts the window owns. Closing resets the header and
    // close button to null, so a pointer fetched earlier must not be used after that; the tests
    // call the accessor again each time.
    [[nodiscard]] kit::Bitmap* header() const { return _header.get(); }
    [[nodiscard]] kit::Bitmap* handle() const { return _handle.get(); }
    [[nodiscard]] GxSystemButton* closeButton() const { return _closeButton.get(); }
    [[nodiscard]] std::int32_t id() const { return _id; }
};

class WindowTest : public DebuggerFixture
{
protected:
    // Puts the window on the stage and runs one frame. Pointer events injected before that frame
    // would find no listener, so tests that drag, resize or click get their window through here.
    std::shared_ptr<ProbeWindow> onStage(std::shared_ptr<ProbeWindow> window)
    {
        kit::Lib::current()->addChild(window);
        step(); // the first frame on the stage installs its pointer listeners
        return window;
    }
};
} // namespace

TEST_F(WindowTest, ResizeKeepsTheSizeBetweenMinimumAndMaximum)
{
    struct Case
    {
        const char* what;
        // std::nullopt means no maximum at all; otherwise the size of the rectangle is the upper
        // limit.
        std::optional<kit::Rectangle> bounds;
        double w, h;
        int expectedW, expectedH;
    };
    // The limits apply in a fixed order: magnitude first, then the minimum of 50x30, then the
    // maximum. A request of 10x10 is raised to 50x30, but with bounds of 40x20 it ends at 40x20,
    // below the minimum. Fractions are cut off, not rounded: -120.7 becomes 120.
    const Case cases[] = {
        {"below the minimum", std::nullopt, 10, 10, 50, 30},
        {"negative sizes count by their magnitude", std::nullopt, -120.7, -80.2, 120, 80},
        {"the maximum wins over the minimum", kit::Rectangle{0, 0, 40, 20}, 10, 10, 40, 20},
        {"above the bounds' size", kit::Rectangle{0, 0, 300, 200}, 500, 500, 300, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProbeWindow window("w", nullptr, 0, 0, true, c.bounds, true);
        window.resize(c.w, c.h);
        EXPECT_EQ(window.get_windowWidth(), c.expectedW);
        EXPECT_EQ(window.get_windowHeight(), c.expectedH);
        EXPECT_EQ(window.header()->get_scaleX(), c.expectedW);
        // The grip is placed 10 pixels in from the right and bottom edges, so at the minimum width
        // of 50 its x is 40.
        EXPECT_EQ(window.handle()->get_x(), c.expectedW - 10) << "the grip sits in the corner";
        EXPECT_EQ(window.handle()->get_y(), c.expectedH - 10);
    }
}

TEST_F(WindowTest, RepositionKeepsTheWindowInsideItsBounds)
{
    // The far limit is the bounds' size less the window's own: 640 - 200 = 440 and 480 - 100 =
    // 380. The request for (600, 450) therefore stops at (440, 380), while negative positions stop
    // at the bounds' origin.
    ProbeWindow window("w", nullptr, 200, 100, true, kit::Rectangle{0, 0, 640, 480}, true);
    window.reposition(-100, -100);
    EXPECT_EQ(window.get_x(), 0);
    EXPECT_EQ(window.get_y(), 0);
    window.reposition(600, 450);
    EXPECT_EQ(window.get_x(), 440);
    EXPECT_EQ(window.get_y(), 380);

    // A window made with size 0x0 keeps its parts unscaled, yet it is still moved to the left edge
    // of its bounds at x = 10.
    ProbeWindow empty("e", nullptr, 0, 0, true, kit::Rectangle{10, 10, 100, 100}, true);
    EXPECT_EQ(empty.header()->get_scaleX(), 1) << "one-pixel parts until the first resize";
    EXPECT_EQ(empty.get_x(), 10) << "bound still applies";
}

TEST_F(WindowTest, TheGripResizesAndTheHeaderDrags)
{
    auto window = onStage(std::make_shared<ProbeWindow>("w", nullptr, 200, 100, true, std::nullopt, true));
    // The offset position makes local and stage coordinates differ, so a mix-up of the two would
    // show in the numbers below.
    window->set_x(100);
    window->set_y(50);

    pointer("mouseMove", 295, 145); // local (195, 95), on the grip
    pointer("mouseDown", 295, 145); // the offset to the corner is (5, 5)
    pointer("mouseMove", 345, 195); // local (245, 145)
    // The new size is the local pointer position less the offset kept from the press: 245 - 5 =
    // 240 and 145 - 5 = 140.
    EXPECT_EQ(window->get_windowWidth(), 240);
    EXPECT_EQ(window->get_windowHeight(), 140);
    pointer("mouseUp", 345, 195);

    pointer("mouseMove", 120, 55); // local (20, 5), on the header
    pointer("mouseDown", 120, 55);
    // The pointer moves by (50, 50) since the press, so the window goes from (100, 50) to (150,
    // 100).
    pointer("mouseMove", 170, 105);
    EXPECT_EQ(window->get_x(), 150);
    EXPECT_EQ(window->get_y(), 100);
    pointer("mouseUp", 170, 105);
    pointer("mouseMove", 400, 400);
    EXPECT_EQ(window->get_x(), 150) << "released: the window stays";
    EXPECT_EQ(window->get_windowWidth(), 240);

    // With the window now at (150, 100) and 240x140 in size, this point is local (50, 80); the
    // grip only begins at (230, 130).
    pointer("mouseMove", 200, 180); // the body is neither header nor grip
    pointer("mouseDown", 200, 180);
    pointer("mouseMove", 260, 200);
    EXPECT_EQ(window->get_x(), 150);
    EXPECT_EQ(window->get_windowWidth(), 240);
}

TEST_F(WindowTest, TheCloseButtonEmptiesTheWindowAndStopsItsListeners)
{
    // The last argument makes the window closable. Such a window takes no number and so has no
    // entry in the saved list.
    auto window = onStage(std::make_shared<ProbeWindow>("w", nullptr, 200, 100, false, std::nullopt, true));
    EXPECT_EQ(Window::WINDOW_AMOUNT, 0) << "a closable window is not numbered";
    EXPECT_TRUE(window->get_visible());
    EXPECT_TRUE(savedSettings().isNull()) << "nor saved";
    ASSERT_NE(window->closeButton(), nullptr);
    // The button's x is 200 - 8 - 3 = 189. The click below adds 4 to the button's corner and lands
    // at (193, 7), inside it.
    EXPECT_EQ(window->closeButton()->get_x(), 200 - 8 - 3);
    EXPECT_TRUE(stage().hasEventListener("mouseMove"));

    click(200 - 8 - 3 + 4, 3 + 4);
    EXPECT_EQ(window->closeButton(), nullptr);
    EXPECT_EQ(window->header(), nullptr);
    EXPECT_EQ(window->get_parent(), kit::Lib::current().get()) << "the empty window stays in its parent";
    EXPECT_FALSE(stage().hasEventListener("mouseMove"));
    // A move after closing must not reach the parts that are gone.
    pointer("mouseMove", 50, 50);
    window->destroy(); // twice is harmless
}

TEST_F(WindowTest, AWindowDestroyedBeforeTheStageNeverStartsListening)
{
    auto window = std::make_shared<ProbeWindow>("w", nullptr, 100, 60, true, std::nullopt, true);
    window->destroy();
    kit::Lib::current()->addChild(window);
    // The first frame on the stage is when a live window would add its listeners. The second step
    // makes sure the installation was not merely put off by a frame.
    step();
    step();
    EXPECT_FALSE(stage().hasEventListener("mouseMove"));
    pointer("mouseMove", 10, 10);
    pointer("mouseDown", 10, 10);
    pointer("mouseMove", 40, 40);
    EXPECT_EQ(window->get_x(), 0);
}

TEST_F(WindowTest, NumberedWindowsRememberTheirVisibility)
{
    ProbeWindow first("first");
    EXPECT_EQ(first.id(), 0);
    EXPECT_TRUE(first.get_visible());
    core::Dynamic saved = savedSettings();
    ASSERT_TRUE(saved.isArray());
    ASSERT_EQ(saved.size(), 10u) << "made with ten shown entries";
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(saved[i].asBool());

    // Toggling writes the new state to the save at once, and only to the window's own entry:
    // number 0 changes, number 1 stays true.
    first.toggleVisible();
    EXPECT_FALSE(first.get_visible());
    EXPECT_FALSE(savedSettings()[0].asBool());
    EXPECT_TRUE(savedSettings()[1].asBool());

    ProbeWindow second("second");
    EXPECT_EQ(second.id(), 1);
    EXPECT_EQ(Window::WINDOW_AMOUNT, 2);
    // Entries are found by number, not by title, so hiding the first window has no effect here.
    ProbeWindow again("first again"); // number 2 reads its own entry
    EXPECT_TRUE(again.get_visible());

    // A fresh run: the numbers start again and read the list the last run left.
    Window::WINDOW_AMOUNT = 0;
    // It takes number 0 again and so finds the false that the toggle above stored.
    ProbeWindow reopened("first");
    EXPECT_FALSE(reopened.get_visible());
}

TEST_F(WindowTest, AWindowNumberedPastTheListStartsHiddenAndGrowsTheList)
{
    (void)savedSettings();
    // The next window becomes number 12, beyond the ten entries the list starts with. A number
    // without an entry reads as hidden.
    Window::WINDOW_AMOUNT = 12;
    ProbeWindow late("late");
    EXPECT_FALSE(late.get_visible());
    late.setVisible(true);
    const core::Dynamic saved = savedSettings();
    // Writing entry 12 stretches the list to 12 + 1 = 13 entries and leaves the older ones, such
    // as entry 9, as they were.
    ASSERT_EQ(saved.size(), 13u);
    EXPECT_TRUE(saved[12].asBool());
    EXPECT_TRUE(saved[9].asBool());
}

TEST_F(WindowTest, ASavedListThatIsNotAListOfBooleansReadsAsHidden)
{
    GxG::save->data.set("windowSettings", "all shown");
    ProbeWindow notAList("a");
    EXPECT_FALSE(notAList.get_visible());
    notAList.setVisible(true);
    ASSERT_TRUE(savedSettings().isArray()) << "writing replaces the damaged value";
    EXPECT_TRUE(savedSettings()[0].asBool());

    // Only a real Boolean true counts as shown. The number 1, the text "true" and an empty value
    // all read as hidden, with no conversion.
    GxG::save->data.set("windowSettings", core::Dynamic::array({true, 1, "true", core::Dynamic()}));
    Window::WINDOW_AMOUNT = 0;
    const bool expected[] = {true, false, false, false};
    // Each window made in the loop takes the next number, from 0 to 3, and so reads the entry at
    // the same position as its expected value.
    for (bool shown : expected)
    {
        ProbeWindow window("w");
        SCOPED_TRACE(window.id());
        EXPECT_EQ(window.get_visible(), shown);
    }
}

TEST_F(WindowTest, ATrackerWithATitleAloneIsAPlainNumberedResizableWindow)
{
    Tracker tracker("Tracker");
    EXPECT_EQ(Window::WINDOW_AMOUNT, 1);
    EXPECT_TRUE(tracker.get_visible());
    // There is no sixth child because a numbered window has no close button.
    EXPECT_EQ(tracker.get_numChildren(), 5) << "shadow, body, header, title and grip";
    EXPECT_EQ(tracker.get_windowWidth(), 0);
    tracker.setVisible(false);
    EXPECT_FALSE(savedSettings()[0].asBool());
}
