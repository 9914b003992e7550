/*
 * Tests the text button: how its label is made, placed, faded and resized with it, and how a click
 * travels from the input events to the callback. The label's position is the button's plus an
 * offset for the status, and its alpha is the button's times a status factor. Most tests use a
 * button on its own; the last adds one to the running state, because a click needs updates as well
 * as events.
 */
#include "gx/ui/ButtonFixture.h"

#include "gx/GxG.h"
#include "gx/animation/GxAnimationController.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/text/GxText.h"
#include "gx/ui/GxButton.h"

#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace
{
using GxButtonTest = ButtonFixture;

// The first and last columns of the bitmap holding any visible pixel; (-1, -1) when none does.
std::pair<int, int> inkColumns(const kit::BitmapData& bitmap)
{
    // The value -1 marks that no visible pixel has been found yet.
    int first = -1, last = -1;
    for (int column = 0; column < bitmap.get_width(); ++column)
        for (int row = 0; row < bitmap.get_height(); ++row)
            if ((bitmap.getPixel32(column, row) >> 24) != 0)
            {
                if (first < 0)
                    first = column;
                last = column;
                // One visible pixel settles the column, so this leaves only the loop over the
                // rows.
                break;
            }
    return {first, last};
}

TEST_F(GxButtonTest, APlayButtonHasItsLabelBelowAndLeftOfIt)
{
    GxButton button(10, 20, "Play");
    ASSERT_NE(button.label, nullptr);
    GxText& label = *button.label;
    // The offset of the normal status is (-1, 3), so a button at (10, 20) puts its label at (9,
    // 23).
    EXPECT_EQ(label.x, 9);
    EXPECT_EQ(label.y, 23);
    EXPECT_EQ(label.get_fieldWidth(), 80);
    EXPECT_EQ(label.get_size(), 8);
    EXPECT_EQ(label._defaultFormat.color, std::optional<std::uint32_t>(0x333333));
    EXPECT_EQ(label.get_alignment(), "center");
    EXPECT_EQ(label.get_borderStyle(), GxTextBorderStyle::NONE);
    EXPECT_DOUBLE_EQ(label.alpha, 0.8);
    EXPECT_EQ(button.get_text(), std::optional<std::string>("Play"));
    // Compares pointers: both use the same point, so a change to the button's scroll factor
    // reaches the label too.
    EXPECT_EQ(label.scrollFactor, button.scrollFactor);

    EXPECT_EQ(button.frameWidth, 80);
    EXPECT_EQ(button.frameHeight, 20);
    EXPECT_EQ(button.animation->frameIndex, 0);

    const struct
    {
        std::int32_t status;
        double x, y;
    } OFFSETS[] = {{GxButton::NORMAL, -1, 3}, {GxButton::HIGHLIGHT, -1, 3}, {GxButton::PRESSED, -1, 4}};
    // The pressed status sets the label one pixel lower than the other two.
    for (const auto& o : OFFSETS)
    {
        EXPECT_EQ(button.labelOffsets[static_cast<std::size_t>(o.status)]->x, o.x) << "status " << o.status;
        EXPECT_EQ(button.labelOffsets[static_cast<std::size_t>(o.status)]->y, o.y) << "status " << o.status;
    }
}

TEST_F(GxButtonTest, AButtonWithoutTextMakesItsLabelWithTheFirstText)
{
    GxButton button(0, 0);
    EXPECT_EQ(button.label, nullptr);
    EXPECT_EQ(button.get_text(), std::nullopt);
    // Clearing the text must not create a label just to hold nothing.
    EXPECT_EQ(button.set_text(std::nullopt), std::nullopt);
    EXPECT_EQ(button.label, nullptr) << "a null text makes no label";

    EXPECT_EQ(button.set_text("Go"), std::optional<std::string>("Go"));
    ASSERT_NE(button.label, nullptr);
    EXPECT_EQ(button.get_text(), std::optional<std::string>("Go"));
    EXPECT_EQ(button.label->x, -1);
    EXPECT_EQ(button.label->y, 3);

    // With a label, null reaches the label as the empty text.
    button.set_text(std::nullopt);
    EXPECT_EQ(button.get_text(), std::optional<std::string>(""));
}

TEST_F(GxButtonTest, ALabelMadeWhileTheButtonIsInvisibleStartsAtTheStatusFactor)
{
    GxButton button(0, 0);
    button.set_alpha(0);
    button.set_text("Back");
    ASSERT_NE(button.label, nullptr);
    EXPECT_DOUBLE_EQ(button.label->alpha, 0.8) << "the factor itself, not times the alpha 0";
    // From here the usual product applies again: 0.5 * 0.8 = 0.4.
    button.set_alpha(0.5);
    EXPECT_DOUBLE_EQ(button.label->alpha, 0.4);
}

TEST_F(GxButtonTest, TheLabelTakesTheWidthOfNewFramesAndStaysCentred)
{
    // Three statuses of 483 x 134 one above the other, as the game's own button pictures.
    auto bitmap = std::make_shared<kit::BitmapData>(483, 3 * 134, true, 0xFF808080);
    const std::shared_ptr<GxGraphic> graphic = GxG::bitmap->add(bitmap, false, "test/wide-button");
    ASSERT_NE(graphic, nullptr);
    GxButton button(0, 0, "Play");
    // Cuts the 402 pixel high picture into three frames. The label was made for the default width
    // of 80 and has to follow to 483.
    button.loadGraphic(graphic, true, 483, 134);
    ASSERT_EQ(button.numFrames, 3);
    GxText& label = *button.label;
    EXPECT_EQ(label.get_fieldWidth(), 483);
    EXPECT_EQ(label.frameWidth, 483);
    EXPECT_EQ(label.get_width(), 483) << "the text is laid out again at the new width";
    EXPECT_EQ(label.get_alignment(), "center");

    ASSERT_NE(label.graphic, nullptr);
    ASSERT_NE(label.graphic->bitmap, nullptr);
    // Reads the drawn pixels, because a correct field width alone would not show that the text was
    // drawn again in the middle.
    const auto [first, last] = inkColumns(*label.graphic->bitmap);
    ASSERT_GE(first, 0) << "the text was drawn";
    const int leftMargin = first;
    // Column 482 is the last of 483. Ink from 231 to 251 would leave 231 empty columns on both
    // sides; a few columns of difference are allowed.
    const int rightMargin = 482 - last;
    EXPECT_LE(std::abs(leftMargin - rightMargin), 3) << "ink from " << first << " to " << last;
}

TEST_F(GxButtonTest, AnEmptyLabelExistsAndFollowsTheButton)
{
    // An empty string makes a label, unlike a missing text, so there is one that must follow each
    // change of position and alpha.
    GxButton button(0, 0, "");
    ASSERT_NE(button.label, nullptr);
    EXPECT_EQ(button.get_text(), std::optional<std::string>(""));
    button.set_x(50);
    button.set_y(60);
    EXPECT_EQ(button.label->x, 49);
    EXPECT_EQ(button.label->y, 63);
    button.set_alpha(0.5);
    EXPECT_DOUBLE_EQ(button.label->alpha, 0.4);
}

TEST_F(GxButtonTest, DestroyDestroysTheLabelWithoutPoolingTheSharedScrollFactor)
{
    auto button = std::make_shared<GxButton>(0, 0, "Play");
    // A second reference keeps the label alive after the button drops it, so that its state can
    // still be examined.
    const std::shared_ptr<GxText> label = button->label;
    GxPoint* shared = button->scrollFactor;
    ASSERT_EQ(label->scrollFactor, shared);
    button->destroy();
    EXPECT_TRUE(label->isDestroyed());
    EXPECT_EQ(button->label, nullptr);
    EXPECT_EQ(label->scrollFactor, nullptr);
    EXPECT_FALSE(shared->_inPool) << "the button's own point must not be lent out while the button lives";
}

// The whole road of a click: SDL events into the kit, the mouse, the button's update and its stage listener.
TEST_F(GxButtonTest, AClickInjectedIntoTheKitRunsTheCallback)
{
    int clicks = 0;
    auto button = std::make_shared<GxButton>(100, 100, "Play", [&] { ++clicks; });
    addToState(button);
    // The default button is 80 by 20, so (120, 110) lies inside it. The step before the press lets
    // the button see the pointer over it, and the step after it lets the button see the press.
    run({moveTo(120, 110), stepOnce(), pressAt(120, 110), stepOnce()});
    EXPECT_EQ(button->status, GxButton::PRESSED);
    EXPECT_EQ(clicks, 0);
    // No step follows the release, so the count can rise only through the event itself, not
    // through an update.
    run({releaseAt(120, 110)});
    EXPECT_EQ(clicks, 1) << "the release event completes the click, between frames";
    EXPECT_EQ(button->status, GxButton::NORMAL);
    // Later updates see the released mouse as well and must not count the same click twice.
    run({stepOnce(), stepOnce()});
    EXPECT_EQ(clicks, 1);
}
} // namespace
