/*
 * Checks the batch that gathers textured quads as a flat run of floats and hands them to a canvas
 * as one draw command. Each added quad writes four corners of eight floats, and the position marks
 * how much of the storage belongs to the current batch. Rendering passes that part on with the
 * blend flag and smoothing, and raises a static draw call counter. Resetting rewinds the batch for
 * reuse without giving its storage back, so the tests look at both the fields and the commands
 * recorded by the canvas.
 */
#include "gx/graphics/tile/GxDrawTilesItem.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/tile/GxTilesheet.h"
#include "gx/math/GxMatrix.h"

#include "kit/ColorTransform.h"
#include "kit/Graphics.h"
#include "kit/GraphicsPlan.h"

#include <vector>

namespace
{
using Access = kit::detail::GraphicsAccess;

// Holds one batch bound to a 64 x 64 sheet, together with a frame and a matrix for filling it.
class GxDrawTilesItemTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        graphic = cachedGraphic("sheet", 64, 64);
        frame = std::make_shared<GxFrame>(graphic, 4, 8, 16, 12);
        item.graphics = graphic;
        // The counter is static and outlives each test, so it has to start from zero for the exact
        // counts below to hold.
        GxTilesheet::_DRAWCALLS = 0;
    }

    /// The one tiles command the canvas holds.
    const Access::Command& tilesCommand(const kit::Graphics& canvas)
    {
        // Checking the size here makes a stray second command fail the test instead of passing
        // unnoticed behind the first.
        const auto& commands = Access::commands(canvas);
        EXPECT_EQ(commands.size(), 1u);
        return commands.front();
    }

    std::shared_ptr<GxGraphic> graphic;
    std::shared_ptr<GxFrame> frame;
    GxDrawTilesItem item;
    // All six terms differ, so swapping any two would move at least one expected corner.
    GxMatrix matrix{2, 0.5, -0.5, 3, 100, 200};
};

// A blend mode without a flag of its own, such as DIFFERENCE, falls back to 0, the same value as
// NORMAL or no blend at all.
TEST_F(GxDrawTilesItemTest, BlendModesMapToTheKitsTileBlendFlags)
{
    const struct
    {
        std::optional<kit::BlendMode> blend;
        std::int32_t flag;
    } CASES[] = {
        {std::nullopt, 0},
        {kit::BlendMode::NORMAL, 0},
        {kit::BlendMode::LAYER, 0},
        {kit::BlendMode::ADD, 0x10000},
        {kit::BlendMode::MULTIPLY, 0x20000},
        {kit::BlendMode::SCREEN, 0x40000},
        {kit::BlendMode::SUBTRACT, 0x80000},
        {kit::BlendMode::DIFFERENCE, 0},
        {kit::BlendMode::HARDLIGHT, 0},
    };
    // In a failure message, -1 stands for the case without a blend mode.
    for (const auto& c : CASES)
        EXPECT_EQ(GxDrawBaseItem::blendToInt(c.blend), c.flag) << (c.blend ? static_cast<int>(*c.blend) : -1);
}

// Each corner is x, y, u, v and then red, green, blue, alpha. Texture coordinates are fractions of
// the sheet: u runs from 4 / 64 = 0.0625 to 20 / 64 = 0.3125.
TEST_F(GxDrawTilesItemTest, AQuadIsFourCornersInVertexForm)
{
    item.addQuad(*frame, matrix, nullptr);
    // The 16 x 12 rectangle at (4, 8) of the 64 x 64 sheet: corners (0, 0), (16, 0), (0, 12), (16, 12) through
    // x' = 2x - 0.5y + 100, y' = 0.5x + 3y + 200.
    const std::vector<float> expected = {
        100, 200, 0.0625f, 0.125f,  1, 1, 1, 1, //
        132, 208, 0.3125f, 0.125f,  1, 1, 1, 1, //
        94,  236, 0.0625f, 0.3125f, 1, 1, 1, 1, //
        126, 244, 0.3125f, 0.3125f, 1, 1, 1, 1,
    };
    EXPECT_EQ(item.drawData, expected);
    EXPECT_EQ(item.position, 32);
    EXPECT_EQ(item.get_numTiles(), 1);
    EXPECT_EQ(item.get_numVertices(), 4);
    EXPECT_EQ(item.get_numTriangles(), 2);
}

TEST_F(GxDrawTilesItemTest, TheTintIsPremultipliedAndOnlyAColouredBatchKeepsItsColour)
{
    const kit::ColorTransform tint(0.25, 0.5, 0.75, 0.8, 10, 10, 10, 0);
    const kit::ColorTransform out(-1, 2, 1, 1.5);
    const struct
    {
        bool colored;
        const kit::ColorTransform* transform;
        float r, g, b, a;
    } CASES[] = {
        {false, nullptr, 1, 1, 1, 1},
        {true, nullptr, 1, 1, 1, 1},
        {false, &tint, 0.8f, 0.8f, 0.8f, 0.8f}, // alpha alone; offsets are no part of a quad
        {true, &tint, 0.2f, 0.4f, 0.6f, 0.8f},
        {true, &out, 0, 2, 1, 1}, // alpha held to 1, a negative multiplier as 0, brightening kept
    };
    for (const auto& c : CASES)
    {
        item.reset();
        // Resetting drops the graphic, so it is bound again before a quad is added.
        item.graphics = graphic;
        item.colored = c.colored;
        item.addQuad(*frame, matrix, c.transform);
        ASSERT_EQ(item.position, 32);
        for (int corner = 0; corner < 4; ++corner)
        {
            // Eight floats make one corner, and the colour sits in the last four; every corner
            // must carry the same tint.
            const float* v = item.drawData.data() + corner * 8;
            EXPECT_FLOAT_EQ(v[4], c.r) << c.colored << corner;
            EXPECT_FLOAT_EQ(v[5], c.g) << c.colored << corner;
            EXPECT_FLOAT_EQ(v[6], c.b) << c.colored << corner;
            EXPECT_FLOAT_EQ(v[7], c.a) << c.colored << corner;
        }
    }
}

TEST_F(GxDrawTilesItemTest, RenderIssuesOneDrawCallWithTheBlendAndTheCount)
{
    item.colored = true;
    item.blending = GxDrawBaseItem::blendToInt(kit::BlendMode::MULTIPLY);
    item.addQuad(*frame, matrix, nullptr);
    kit::Graphics canvas;
    item.render(canvas, false);
    const auto& command = tilesCommand(canvas);
    EXPECT_EQ(command.op, Access::Op::Quads);
    EXPECT_EQ(command.flags, 0x20000);
    // The count is in floats, not quads or vertices: 4 corners of 8 floats.
    EXPECT_EQ(command.count, 32u);
    EXPECT_EQ(command.rgb & 1, 0u) << "not smoothed";
    EXPECT_EQ(Access::bitmaps(canvas).front(), graphic->get_tilesheet()->get_bitmapData());
    EXPECT_EQ(GxTilesheet::_DRAWCALLS, 1);
}

// Smoothing is on if either the camera or the batch asks for it; the lowest bit of the command's
// rgb field carries the result.
TEST_F(GxDrawTilesItemTest, TheCameraCanForceSmoothing)
{
    item.addQuad(*frame, matrix, nullptr);
    for (const auto& [cameraSmooth, itemSmooth, expected] :
         {std::tuple{true, false, 1u}, {false, true, 1u}, {false, false, 0u}})
    {
        kit::Graphics canvas;
        item.antialiasing = itemSmooth;
        // Rendering does not empty the batch, so the one quad added above is drawn again on each
        // fresh canvas.
        item.render(canvas, cameraSmooth);
        EXPECT_EQ(tilesCommand(canvas).rgb & 1, expected) << cameraSmooth << itemSmooth;
    }
}

// With no quads the batch must leave both the canvas and the draw call counter untouched.
TEST_F(GxDrawTilesItemTest, AnEmptyBatchDrawsNothing)
{
    kit::Graphics canvas;
    item.render(canvas, false);
    EXPECT_TRUE(canvas.isEmpty());
    EXPECT_EQ(GxTilesheet::_DRAWCALLS, 0);
}

TEST_F(GxDrawTilesItemTest, AReusedBatchKeepsItsStorageAndDrawsOnlyThisFramesFloats)
{
    for (int i = 0; i < 20; ++i)
        item.addQuad(*frame, matrix, nullptr);
    // Twenty quads need 20 * 32 = 640 floats; the storage may be larger, since it can grow ahead
    // of need.
    const std::size_t grown = item.drawData.size();
    EXPECT_GE(grown, 640u);
    item.reset();
    EXPECT_EQ(item.graphics, nullptr);
    item.graphics = graphic;
    for (int i = 0; i < 10; ++i)
        item.addQuad(*frame, matrix, nullptr);
    // The vector keeps its old size after the reset, so its size says nothing about the current
    // batch. Only the first position floats, 10 * 32 = 320, are current; the rest are left over
    // from the earlier quads and must not reach the canvas.
    EXPECT_EQ(item.drawData.size(), grown);
    EXPECT_EQ(item.position, 320);
    kit::Graphics canvas;
    item.render(canvas, false);
    EXPECT_EQ(tilesCommand(canvas).count, 320u);
    EXPECT_EQ(Access::floats(canvas).size(), 320u);
}

// Links, shader and antialiasing are cleared, while colour mode, blending and type survive for the
// next use. The batch belongs to the fixture and outlives the local item it points to, so no
// pointer to that item may remain. Disposing goes further and clears the type as well.
TEST_F(GxDrawTilesItemTest, ResetKeepsTheRenderStateButNotTheLinks)
{
    GxDrawTilesItem other;
    item.next = &other;
    item.nextTyped = &other;
    item.colored = true;
    item.blending = 0x10000;
    item.antialiasing = true;
    item.shader = &other;
    item.reset();
    EXPECT_EQ(item.next, nullptr);
    EXPECT_EQ(item.nextTyped, nullptr);
    EXPECT_FALSE(item.antialiasing);
    EXPECT_TRUE(item.colored);
    EXPECT_EQ(item.blending, 0x10000);
    EXPECT_EQ(item.shader, nullptr);
    EXPECT_EQ(item.type, GxDrawItemType::TILES);
    item.dispose();
    EXPECT_EQ(item.type, std::nullopt);
}
} // namespace
