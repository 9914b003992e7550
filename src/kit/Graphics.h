// A display object's retained drawing commands: vector paths (rasterised through cairo), solid and bitmap
// fills, tiles and triangles. Commands stay until clear() and are drawn in the order they were given.
#pragma once
#include "kit/Matrix.h"
#include "kit/Rectangle.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kit
{
class BitmapData;
class Tilesheet;
namespace detail
{
struct GraphicsPlan;
struct GraphicsAccess;
struct BoundsBox;
} // namespace detail

enum class LineScaleMode : std::uint8_t
{
    NORMAL,
    NONE,
    VERTICAL,
    HORIZONTAL
};
enum class CapsStyle : std::uint8_t
{
    ROUND,
    NONE,
    SQUARE
};
enum class JointStyle : std::uint8_t
{
    ROUND,
    MITER,
    BEVEL
};
enum class TriangleCulling : std::uint8_t
{
    NONE,
    NEGATIVE,
    POSITIVE
};

class Graphics
{
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    /// Drops every command, the fill and the line style; the pen returns to (0, 0). Buffers keep their capacity.
    void clear();
    /// Starts a solid fill of straight 24-bit rgb at alpha 0..1; closes an open fill first. The pen stays.
    void beginFill(std::uint32_t rgb, double alpha = 1);
    /// Starts a fill with bitmap, mapped by matrix (bitmap to local space; nullptr: identity), tiled when
    /// repeat, bilinear when smooth. Triangles drawn before endFill sample this bitmap.
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    /// Closes the fill: an open path is closed back to its start.
    void endFill();
    /// Sets the stroke for later segments; a NaN thickness (the default) turns lines off. Thickness 0 is a
    /// hairline (one pixel).
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), std::uint32_t rgb = 0, double alpha = 1,
                   bool pixelHinting = false, LineScaleMode scaleMode = LineScaleMode::NORMAL,
                   CapsStyle caps = CapsStyle::ROUND, JointStyle joints = JointStyle::ROUND, double miterLimit = 3);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// Quadratic curve from the pen through control (cx, cy) to (x, y).
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double width, double height);
    /// A rectangle with elliptic corners of ellipseWidth x ellipseHeight (NaN height: same as the width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    /// The ellipse inside the box (x, y, width, height).
    void drawEllipse(double x, double y, double width, double height);

    /// Draws count values of data (count -1: all) as tiles of sheet; the Tilesheet flags say what each tile
    /// carries. The values are copied; the sheet is shared until clear(). smooth picks bilinear sampling.
    void drawTiles(const std::shared_ptr<Tilesheet>& sheet, std::span<const double> data, bool smooth = false,
                   int flags = 0, int count = -1);
    /// Floats per quad of drawQuads: four vertices of (x, y, u, v, r, g, b, a).
    static constexpr std::size_t QUAD_FLOATS = 32;
    /// Draws quads already in the renderer's vertex form, QUAD_FLOATS floats each (a partial quad at the end is
    /// dropped): the corners (0, 0), (w, 0), (0, h), (w, h) of the quad's rectangle in local pixels, u and v in
    /// 0..1 of bitmap, and a premultiplied tint (colour times alpha, alpha clamped to 0..1). A tint colour
    /// above its alpha brightens, held to the alpha as drawTiles does. The floats are copied; the bitmap is
    /// shared until clear(). smooth picks bilinear sampling; blendFlags are the Tilesheet blend values.
    void drawQuads(const std::shared_ptr<BitmapData>& bitmap, std::span<const float> quads, bool smooth = false,
                   int blendFlags = 0);
    /// Draws triangles of vertices (x, y pairs) joined by indices (none: consecutive triples), textured by
    /// the current bitmap fill at uvtData (u, v pairs, 0..1; u, v, t triples are accepted) or filled with the
    /// solid fill colour. colors (ARGB per vertex) multiply the texel. blendFlags are the Tilesheet blend
    /// values. Triangles with an index outside the vertices are skipped.
    void drawTriangles(std::span<const double> vertices, std::span<const int> indices = {},
                       std::span<const double> uvtData = {}, TriangleCulling culling = TriangleCulling::NONE,
                       std::span<const int> colors = {}, int blendFlags = 0);

    /// Marks where what rests ends: everything the frame draws before the commands that follow (the clear, the
    /// objects drawn earlier and this object's commands so far) may be drawn once into a picture and shown
    /// again for as long as all of it stays exactly the same. A later call moves the mark; clear() drops it.
    /// The frame's first mark in drawing order counts; the picture is the same as drawing it all.
    void markRestingEnd();

    [[nodiscard]] bool isEmpty() const { return _commands.empty(); }
    /// Bounds of everything drawn, in local coordinates (lines include half their thickness); nullopt when
    /// nothing is drawn.
    [[nodiscard]] std::optional<Rectangle> bounds() const;
    /// Counts changes; renderers cache rasterised vector runs against it.
    [[nodiscard]] std::uint64_t version() const { return _version; }

private:
    friend class Renderer;
    friend class GraphicsRaster;
    friend struct detail::GraphicsPlan;
    friend struct detail::GraphicsAccess;

    enum class Op : std::uint8_t
    {
        BeginFill,
        BeginBitmapFill,
        EndFill,
        LineStyle,
        MoveTo,
        LineTo,
        CurveTo,
        Rect,
        RoundRect,
        Ellipse,
        Tiles,
        Triangles,
        Quads
    };
    struct Command
    {
        Op op = Op::MoveTo;
        std::uint32_t rgb = 0;
        int flags = 0; // tiles/triangles/quads: flags; bitmap fill: repeat | smooth << 1; line: caps | joints << 4
        int ref = -1;  // index into _bitmaps or _sheets
        std::uint32_t first = 0, count = 0;   // tiles: _values range; triangles: vertices in _values; quads: _floats
        std::uint32_t first2 = 0, count2 = 0; // triangles: indices in _ints
        std::uint32_t first3 = 0, count3 = 0; // triangles: uvs in _values (pairs)
        std::uint32_t first4 = 0, count4 = 0; // triangles: colours in _ints
        double v[6] = {0, 0, 0, 0, 0, 0};     // coordinates, alpha, thickness, matrix ...
    };

    /// How much of each store is in use: a mark, or the whole.
    struct Extent
    {
        std::uint32_t commands = 0, values = 0, ints = 0, floats = 0, bitmaps = 0, sheets = 0;
    };

    void push(const Command& c);
    /// A path or shape command of the given coordinates.
    void push(Op op, std::initializer_list<double> values);
    /// Where a command leaves the pen: path commands end on their last point, rectangles on their corner.
    static void movePen(const Command& c, double& penX, double& penY);
    /// Grows box by what commands [begin, end) draw, starting from the pen and line thickness in force before
    /// them; widestStroke grows to the widest line (at least one pixel) under which anything is drawn.
    void addBounds(std::uint32_t begin, std::uint32_t end, double penX, double penY, double thickness,
                   detail::BoundsBox& box, double& widestStroke) const;

    std::vector<Command> _commands;
    std::vector<double> _values;                       // tile data and triangle vertices/uvs
    std::vector<int> _ints;                            // triangle indices and colours
    std::vector<float> _floats;                        // quads in vertex form
    std::vector<std::shared_ptr<BitmapData>> _bitmaps; // bitmap fills and quad images
    std::vector<std::shared_ptr<Tilesheet>> _sheets;   // tile sheets
    std::uint64_t _version = 1;
    std::optional<Extent> _restingEnd; // markRestingEnd(): the stores as they were then
    bool _filling = false;
    int _fillBitmap = -1; // index into _bitmaps of the current bitmap fill, -1 for a solid fill or none
    std::uint32_t _fillRgb = 0;
    double _fillAlpha = 1;
    std::unique_ptr<detail::GraphicsPlan> _plan; // how the renderer draws the commands; rebuilt on change
};
} // namespace kit
