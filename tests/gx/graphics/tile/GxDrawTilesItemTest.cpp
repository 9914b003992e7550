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

class GxDrawTilesItemTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        graphic = cachedGraphic("sheet", 64, 64);
        frame = std::make_shared<GxFrame>(graphic, 4, 8, 16, 12);
        item.graphics = graphic;
        GxTilesheet::_DRAWCALLS = 0;
    }

    /// The one tiles command the canvas holds.
    const Access::Command& tilesCommand(const kit::Graphics& canvas)
    {
        const auto& commands = Access::commands(canvas);
        EXPECT_EQ(commands.size(), 1u);
        return commands.front();
    }

    std::shared_ptr<GxGraphic> graphic;
    std::shared_ptr<GxFrame> frame;
    GxDrawTilesItem item;
    GxMatrix matrix{2, 0.5, -0.5, 3, 100, 200};
};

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
    for (const auto& c : CASES)
        EXPECT_EQ(GxDrawBaseItem::blendToInt(c.blend), c.flag) << (c.blend ? static_cast<int>(*c.blend) : -1);
}

TEST_F(GxDrawTilesItemTest, AnUncolouredQuadIsElevenFloatsEndingWithAlpha)
{
    item.addQuad(*frame, matrix, nullptr);
    kit::ColorTransform half(1, 1, 1, 0.5);
    item.addQuad(*frame, matrix, &half);
    const std::vector<double> quad = {100, 200, 4, 8, 16, 12, 2, 0.5, -0.5, 3};
    std::vector<double> expected = quad;
    expected.push_back(1.0);
    expected.insert(expected.end(), quad.begin(), quad.end());
    expected.push_back(0.5);
    EXPECT_EQ(item.drawData, expected);
    EXPECT_EQ(item.get_numTiles(), 2);
    EXPECT_EQ(item.get_flags(), 0x38);
}

TEST_F(GxDrawTilesItemTest, AColouredQuadIsFourteenFloatsEvenWithoutATransform)
{
    item.colored = true;
    kit::ColorTransform tint(0.25, 0.5, 0.75, 0.9, 10, 10, 10, 0);
    item.addQuad(*frame, matrix, &tint);
    item.addQuad(*frame, matrix, nullptr);
    ASSERT_EQ(item.position, 28);
    EXPECT_EQ(std::vector<double>(item.drawData.begin() + 10, item.drawData.begin() + 14),
              (std::vector<double>{0.25, 0.5, 0.75, 0.9}));
    EXPECT_EQ(std::vector<double>(item.drawData.begin() + 24, item.drawData.begin() + 28),
              (std::vector<double>{1, 1, 1, 1}))
        << "a missing transform still writes its multipliers, so the quads stay aligned";
    EXPECT_EQ(item.get_numTiles(), 2);
    EXPECT_EQ(item.get_numVertices(), 8);
    EXPECT_EQ(item.get_numTriangles(), 4);
}

TEST_F(GxDrawTilesItemTest, RenderIssuesOneDrawCallWithTheFlagsAndTheCount)
{
    item.colored = true;
    item.blending = GxDrawBaseItem::blendToInt(kit::BlendMode::MULTIPLY);
    item.addQuad(*frame, matrix, nullptr);
    kit::Graphics canvas;
    item.render(canvas, false);
    const auto& command = tilesCommand(canvas);
    EXPECT_EQ(command.flags, 0x2003C);
    EXPECT_EQ(command.count, 14u);
    EXPECT_EQ(command.rgb, 0u) << "not smoothed";
    EXPECT_EQ(Access::sheets(canvas).front(), graphic->get_tilesheet());
    EXPECT_EQ(GxTilesheet::_DRAWCALLS, 1);
}

TEST_F(GxDrawTilesItemTest, TheCameraCanForceSmoothing)
{
    item.addQuad(*frame, matrix, nullptr);
    for (const auto& [cameraSmooth, itemSmooth, expected] :
         {std::tuple{true, false, 1u}, {false, true, 1u}, {false, false, 0u}})
    {
        kit::Graphics canvas;
        item.antialiasing = itemSmooth;
        item.render(canvas, cameraSmooth);
        EXPECT_EQ(tilesCommand(canvas).rgb, expected) << cameraSmooth << itemSmooth;
    }
}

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
    item.reset();
    EXPECT_EQ(item.graphics, nullptr);
    item.graphics = graphic;
    for (int i = 0; i < 10; ++i)
        item.addQuad(*frame, matrix, nullptr);
    EXPECT_EQ(item.drawData.size(), 220u);
    EXPECT_EQ(item.position, 110);
    kit::Graphics canvas;
    item.render(canvas, false);
    EXPECT_EQ(tilesCommand(canvas).count, 110u);
    EXPECT_EQ(Access::values(canvas).size(), 110u);
}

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
