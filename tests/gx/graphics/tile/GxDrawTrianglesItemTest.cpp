/*
 * Checks the batch that gathers triangle meshes, which keeps vertices, texture coordinates,
 * indices and colours in separate arrays. A mesh is checked for shape and visibility before it is
 * appended, so a rejected one leaves the arrays as they were. Accepted meshes have their indices
 * shifted past the vertices already stored, which lets many meshes go out in one drawing. Quads
 * enter the same arrays as two triangles, and rendering turns everything into a single
 * bitmap-filled triangle command.
 */
#include "gx/graphics/tile/GxDrawTrianglesItem.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/tile/GxTilesheet.h"
#include "gx/math/GxMatrix.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "kit/ColorTransform.h"
#include "kit/Graphics.h"
#include "kit/GraphicsPlan.h"

#include <vector>

namespace
{
using Access = kit::detail::GraphicsAccess;

class GxDrawTrianglesItemTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        graphic = cachedGraphic("sheet", 64, 32);
        item.graphics = graphic;
        GxTilesheet::_DRAWCALLS = 0;
    }

    // Adds one triangle with no colours and no position; a null camera leaves the batch to choose
    // its own visible area.
    void addTriangle(double x0, double y0, double x1, double y1, double x2, double y2, GxRect* camera = nullptr)
    {
        const std::vector<double> vertices = {x0, y0, x1, y1, x2, y2};
        item.addTriangles(vertices, TRIANGLE, UVS, {}, nullptr, camera);
    }

    static constexpr std::int32_t TRIANGLE[] = {0, 1, 2};
    // One u, v pair per vertex, as fractions of the whole texture.
    static constexpr double UVS[] = {0, 0, 1, 0, 1, 1};
    std::shared_ptr<GxGraphic> graphic;
    GxDrawTrianglesItem item;
};

// Visibility needs a real overlap with the camera, not a shared edge: a mesh ending at x = 0 is
// dropped, while one reaching 0.5 is kept.
TEST_F(GxDrawTrianglesItemTest, MeshesOutsideTheCameraOrOnlyTouchingItAreDropped)
{
    const struct
    {
        const char* label;
        double x0, x1;
        bool kept;
    } CASES[] = {
        {"left of the camera", -50, -10, false},
        {"ending exactly at x = 0", -10, 0, false},
        {"reaching x = 0.5", -10, 0.5, true},
        {"inside", 10, 20, true},
    };
    for (const auto& c : CASES)
    {
        item.reset();
        item.graphics = graphic;
        // The y range 10 to 20 lies well inside the camera, so x alone decides each case.
        addTriangle(c.x0, 10, c.x1, 10, c.x1, 20, GxRect::weak(0, 0, 640, 480));
        EXPECT_EQ(item.get_numTriangles(), c.kept ? 1 : 0) << c.label;
        EXPECT_EQ(item.vertices.size(), c.kept ? 6u : 0u) << c.label;
    }
    item.reset();
    // Without camera bounds the game's size is used.
    addTriangle(-50, -50, -10, -50, -10, -10);
    EXPECT_TRUE(item.vertices.empty());
}

// Each mesh numbers its own vertices from 0, so the second mesh's 0, 1, 2 must be raised by the 3
// vertices already present. Without the shift it would redraw the first triangle.
TEST_F(GxDrawTrianglesItemTest, IndicesOfLaterMeshesNumberTheBatchesVertices)
{
    addTriangle(0, 0, 10, 0, 10, 10);
    addTriangle(20, 0, 30, 0, 30, 10);
    EXPECT_EQ(item.indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    // Positions count array entries: 6 vertices take 12 coordinates, while the 6 indices count one
    // each.
    EXPECT_EQ(item.verticesPosition, 12);
    EXPECT_EQ(item.indicesPosition, 6);
    // The bounds describe the mesh added last, not the union of the batch.
    EXPECT_EQ(item.bounds->toString(), "(x: 20 | y: 0 | w: 10 | h: 10)");
}

// The position is added to every vertex as it is stored: (1, 2) moved by (100, 50) becomes (101,
// 52).
TEST_F(GxDrawTrianglesItemTest, APositionMovesTheMesh)
{
    const std::vector<double> vertices = {1, 2, 11, 2, 11, 12};
    item.addTriangles(vertices, TRIANGLE, UVS, {}, GxPoint::weak(100, 50));
    EXPECT_EQ(item.vertices[0], 101);
    EXPECT_EQ(item.vertices[1], 52);
}

// Three ways to be malformed: an index of 3 where the vertices are 0 to 2, two texture pairs for
// three vertices, and an odd number of coordinates. Each mesh is refused as a whole, so the arrays
// never fall out of step with one another.
TEST_F(GxDrawTrianglesItemTest, AMalformedMeshIsDropped)
{
    const std::vector<double> vertices = {0, 0, 10, 0, 10, 10};
    const std::int32_t badIndex[] = {0, 1, 3};
    item.addTriangles(vertices, badIndex, UVS);
    const double shortUvs[] = {0, 0, 1, 0};
    item.addTriangles(vertices, TRIANGLE, shortUvs);
    const std::vector<double> odd = {0, 0, 10, 0, 10};
    item.addTriangles(odd, TRIANGLE, UVS);
    EXPECT_TRUE(item.vertices.empty());
    EXPECT_TRUE(item.uvtData.empty());
    EXPECT_EQ(item.get_numTriangles(), 0);
}

// The triangle added first shows that a quad is also numbered after what is there: its corners are
// vertices 3 to 6, going round from the top left, and the triangles 3, 4, 5 and 5, 6, 3 share the
// diagonal.
TEST_F(GxDrawTrianglesItemTest, AQuadIsTwoTrianglesOverTheFramesTexture)
{
    auto frame = std::make_shared<GxFrame>(graphic, 16, 8, 32, 16);
    addTriangle(0, 0, 10, 0, 10, 10);
    item.addQuad(*frame, GxMatrix(), nullptr);
    EXPECT_EQ(std::vector<double>(item.vertices.begin() + 6, item.vertices.end()),
              (std::vector<double>{0, 0, 32, 0, 32, 16, 0, 16}));
    // The first 6 entries belong to the triangle. The frame spans 16 to 48 of 64 pixels across and
    // 8 to 24 of 32 down, so both axes run from 0.25 to 0.75.
    EXPECT_EQ(std::vector<double>(item.uvtData.begin() + 6, item.uvtData.end()),
              (std::vector<double>{0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75}));
    EXPECT_EQ(std::vector<std::int32_t>(item.indices.begin() + 3, item.indices.end()),
              (std::vector<std::int32_t>{3, 4, 5, 5, 6, 3}));
}

TEST_F(GxDrawTrianglesItemTest, AColouredQuadCarriesItsMultipliersAsArgb)
{
    auto frame = std::make_shared<GxFrame>(graphic, 0, 0, 8, 8);
    item.colored = true;
    const struct
    {
        std::optional<kit::ColorTransform> transform;
        std::uint32_t argb;
    } CASES[] = {
        {kit::ColorTransform(1, 1, 1, 0.5), 0x80FFFFFFu},
        {std::nullopt, 0xFFFFFFFFu},
        {kit::ColorTransform(2, -1, 0.5, 1), 0xFFFF0080u},
    };
    for (const auto& c : CASES)
    {
        item.reset();
        item.addQuad(*frame, GxMatrix(), c.transform ? &*c.transform : nullptr);
        ASSERT_EQ(item.colors.size(), 4u);
        // Colours are stored as signed integers; the cast lets values with a high alpha compare
        // with the unsigned constants.
        for (const std::int32_t colour : item.colors)
            EXPECT_EQ(static_cast<std::uint32_t>(colour), c.argb);
        EXPECT_EQ(item.colorsPosition, 4);
    }
}

TEST_F(GxDrawTrianglesItemTest, RenderIsOneBitmapFilledDrawing)
{
    kit::Graphics canvas;
    item.render(canvas, false);
    EXPECT_TRUE(canvas.isEmpty()) << "no triangles, no drawing";
    EXPECT_EQ(GxTilesheet::_DRAWCALLS, 0);

    item.blending = 0x10000;
    addTriangle(0, 0, 10, 0, 10, 10);
    item.render(canvas, false);
    bool drewTriangles = false;
    // A bitmap fill may take other commands besides the triangles, so the one of interest is
    // searched for rather than assumed to be first.
    for (const auto& command : Access::commands(canvas))
        if (command.op == Access::Op::Triangles)
        {
            drewTriangles = true;
            EXPECT_EQ(command.flags, 0x10000);
            // Counts indices, three for the one triangle.
            EXPECT_EQ(command.count, 3u);
        }
    EXPECT_TRUE(drewTriangles);
    EXPECT_EQ(Access::bitmaps(canvas).front(), graphic->bitmap);
    EXPECT_EQ(GxTilesheet::_DRAWCALLS, 1);
}
} // namespace
