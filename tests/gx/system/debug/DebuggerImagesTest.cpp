// The seventeen built-in debugger images: found by exact name, stored as 8-bit RGBA PNGs, decoded at their
// listed sizes whatever size is asked for.
#include "gx/system/debug/GraphicArrowLeft.h"
#include "gx/system/debug/GraphicArrowRight.h"
#include "gx/system/debug/GraphicBitmapLog.h"
#include "gx/system/debug/GraphicCloseButton.h"
#include "gx/system/debug/GraphicConsole.h"
#include "gx/system/debug/GraphicDrawDebug.h"
#include "gx/system/debug/GraphicEngine.h"
#include "gx/system/debug/GraphicInteractive.h"
#include "gx/system/debug/GraphicLog.h"
#include "gx/system/debug/GraphicStats.h"
#include "gx/system/debug/GraphicWatch.h"
#include "gx/system/debug/GraphicWindowHandle.h"
#include "gx/system/debug/interaction/tools/GraphicCursorCross.h"
#include "gx/system/debug/interaction/tools/GraphicEraserTool.h"
#include "gx/system/debug/interaction/tools/GraphicMoverTool.h"
#include "gx/system/debug/stats/GraphicMaximizeButton.h"
#include "gx/system/debug/stats/GraphicMinimizeButton.h"

#include "kit/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// One row of the table below. The className and resource fields are the expected texts, while
// resourceName and info refer to what the image class itself declares, so the tests can compare
// the two sides.
struct Image
{
    const char* className;
    const char* resource;
    int width, height;
    const std::string& resourceName;
    const core::ClassInfo& info;
    // Hides the concrete class behind a common signature, so that one loop can construct each
    // image with any requested size.
    std::function<std::shared_ptr<kit::BitmapData>(int, int)> make;
};

// Takes the declared name, class info and constructor from the same T, so an entry cannot mix two
// classes. Only the expected texts and the size are typed by hand.
template <typename T> Image image(const char* className, const char* resource, int w, int h)
{
    return {className, resource, w, h, T::resourceName, T::CLASS_INFO(), [](int width, int height) {
                return std::make_shared<T>(width, height);
            }};
}

const std::vector<Image>& images()
{
    // Built on the first call and then shared by the tests. The resource name is the class name
    // with its dots turned into underscores, so a package part that already starts with one gives
    // two in a row: "debug._Window" becomes "debug__Window".
    static const std::vector<Image> all{
        image<GraphicArrowLeft>("gx.system.debug.GraphicArrowLeft", "__ASSET__:bitmap_gx_system_debug_GraphicArrowLeft",
                                11, 11),
        image<GraphicArrowRight>("gx.system.debug.GraphicArrowRight",
                                 "__ASSET__:bitmap_gx_system_debug_GraphicArrowRight", 11, 11),
        image<GraphicBitmapLog>("gx.system.debug.GraphicBitmapLog", "__ASSET__:bitmap_gx_system_debug_GraphicBitmapLog",
                                11, 11),
        image<GraphicCloseButton>("gx.system.debug.GraphicCloseButton",
                                  "__ASSET__:bitmap_gx_system_debug_GraphicCloseButton", 8, 8),
        image<GraphicConsole>("gx.system.debug.GraphicConsole", "__ASSET__:bitmap_gx_system_debug_GraphicConsole", 11,
                              11),
        image<GraphicInteractive>("gx.system.debug.GraphicInteractive",
                                  "__ASSET__:bitmap_gx_system_debug_GraphicInteractive", 11, 11),
        image<GraphicLog>("gx.system.debug.GraphicLog", "__ASSET__:bitmap_gx_system_debug_GraphicLog", 11, 11),
        image<GraphicStats>("gx.system.debug.GraphicStats", "__ASSET__:bitmap_gx_system_debug_GraphicStats", 11, 11),
        image<GraphicWatch>("gx.system.debug.GraphicWatch", "__ASSET__:bitmap_gx_system_debug_GraphicWatch", 11, 11),
        image<GraphicDrawDebug>("gx.system.debug._GxDebugger.GraphicDrawDebug",
                                "__ASSET__:bitmap_gx_system_debug__GxDebugger_GraphicDrawDebug", 11, 11),
        image<GraphicEngine>("gx.system.debug._GxDebugger.GraphicEngine",
                             "__ASSET__:bitmap_gx_system_debug__GxDebugger_GraphicEngine", 12, 12),
        image<GraphicWindowHandle>("gx.system.debug._Window.GraphicWindowHandle",
                                   "__ASSET__:bitmap_gx_system_debug__Window_GraphicWindowHandle", 10, 10),
        image<GraphicCursorCross>("gx.system.debug.interaction.tools.GraphicCursorCross",
                                  "__ASSET__:bitmap_gx_system_debug_interaction_tools_GraphicCursorCross", 11, 11),
        image<GraphicEraserTool>("gx.system.debug.interaction.tools.GraphicEraserTool",
                                 "__ASSET__:bitmap_gx_system_debug_interaction_tools_GraphicEraserTool", 11, 11),
        image<GraphicMoverTool>("gx.system.debug.interaction.tools.GraphicMoverTool",
                                "__ASSET__:bitmap_gx_system_debug_interaction_tools_GraphicMoverTool", 11, 11),
        image<GraphicMaximizeButton>("gx.system.debug.stats._Stats.GraphicMaximizeButton",
                                     "__ASSET__:bitmap_gx_system_debug_stats__Stats_GraphicMaximizeButton", 10, 10),
        image<GraphicMinimizeButton>("gx.system.debug.stats._Stats.GraphicMinimizeButton",
                                     "__ASSET__:bitmap_gx_system_debug_stats__Stats_GraphicMinimizeButton", 10, 10),
    };
    return all;
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 00 0B gives 11. Each byte is
// widened to 32 unsigned bits before the shift, because a plain byte would become a signed int and
// one of 0x80 or more would not fit after moving up by 24. The caller must make sure four bytes
// are there.
std::uint32_t bigEndian(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
} // namespace

TEST(DebuggerImages, EachIsABuiltInRgbaPngOfItsListedSize)
{
    // Without this count, an entry lost from the table would go unnoticed, since the loops test
    // only what is listed.
    ASSERT_EQ(images().size(), 17u);
    for (const Image& i : images())
    {
        SCOPED_TRACE(i.className);
        EXPECT_EQ(i.resourceName, i.resource);
        EXPECT_EQ(i.info.name(), i.className);
        const auto bytes = kit::EmbeddedResources::find(i.resource);
        ASSERT_TRUE(bytes.has_value()) << "the program carries the image";
        // A PNG begins with an 8-byte signature and a 25-byte header chunk, 33 bytes together.
        // Stopping here when there are fewer keeps the fixed offsets below, up to 28, inside the
        // data.
        ASSERT_GE(bytes->size(), 33u);
        const std::uint8_t* b = bytes->data();
        // The signature takes 8 bytes and the header chunk's length and type take 4 each, so the
        // width starts at 16 and the height at 20.
        EXPECT_EQ(bigEndian(b + 16), static_cast<std::uint32_t>(i.width));
        EXPECT_EQ(bigEndian(b + 20), static_cast<std::uint32_t>(i.height));
        EXPECT_EQ(b[24], 8) << "8 bits per channel";
        EXPECT_EQ(b[25], 6) << "colour type 6, red, green, blue and alpha";
        EXPECT_EQ(b[28], 0) << "not interlaced";
    }
}

TEST(DebuggerImages, DecodeToTheirSizeWhateverSizeIsAskedFor)
{
    for (const Image& i : images())
    {
        SCOPED_TRACE(i.className);
        // Neither pair is the size of a listed image: one asks for nothing, the other for a shape
        // that is too narrow and too tall. Both must be ignored in favour of the picture's own
        // size.
        for (const auto& [w, h] : {std::pair{0, 0}, std::pair{3, 40}})
        {
            const auto bitmap = i.make(w, h);
            EXPECT_EQ(bitmap->get_width(), i.width);
            EXPECT_EQ(bitmap->get_height(), i.height);
        }
        // Creates the image through its class info, with no size given, which must lead to the
        // same picture as calling the constructor.
        const auto fromClass = i.info.createAs<kit::BitmapData>();
        ASSERT_NE(fromClass, nullptr);
        EXPECT_EQ(fromClass->get_width(), i.width);
        // Two images of one class are independent bitmaps with the same pixels.
        const auto other = i.make(0, 0);
        // The pixels have to be compared before the write below, which makes the two bitmaps
        // differ on purpose.
        EXPECT_EQ(fromClass->getPixels(fromClass->get_rect()), other->getPixels(other->get_rect()));
        // A write to one bitmap must not show up in the other, so decoded pixels may not be shared
        // between images of a class.
        other->setPixel32(0, 0, 0xFF123456);
        EXPECT_NE(fromClass->getPixel32(0, 0), 0xFF123456u);
    }
}

TEST(DebuggerImages, PicturesAreWhiteOnClearExceptWhereTheyAreNot)
{
    // The cross's middle row is solid white and its corners are clear; the grip is at alpha 166.
    const auto cross = std::make_shared<GraphicCursorCross>(0, 0);
    // The cross is 11 by 11, so row 5 is the middle one, with five rows on either side.
    EXPECT_EQ(cross->getPixel32(0, 5), 0xFFFFFFFFu);
    // The top 8 bits of a pixel are its alpha. Shifting by 24 leaves only those, so the colour
    // stored under a clear pixel does not matter.
    EXPECT_EQ(cross->getPixel32(0, 0) >> 24, 0u);
    const auto grip = std::make_shared<GraphicWindowHandle>(0, 0);
    // The grip is 10 by 10, which makes (9, 9) its bottom right pixel; the opposite corner is
    // clear.
    EXPECT_EQ(grip->getPixel32(9, 9) >> 24, 166u);
    EXPECT_EQ(grip->getPixel32(0, 0) >> 24, 0u);
}
