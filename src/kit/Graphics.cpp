/*
 * Records drawing calls as a flat list of commands and works out their bounds; nothing is
 * rasterised here. Bulky data such as tile values, vertices, indices and shared images goes into
 * side stores, and a command keeps only offsets and counts into them, so those offsets hold until
 * clear() empties the list and the stores together. The current fill is also tracked outside the
 * list, because drawTriangles copies it into its own command. bounds() replays the list from the
 * start, following the pen and line thickness as it goes.
 */
#include "kit/Graphics.h"

#include "kit/BitmapData.h"
#include "kit/GraphicsPlan.h"
#include "kit/KitMath.h"
#include "kit/TileReader.h"
#include "kit/Tilesheet.h"

#include <algorithm>
#include <cmath>

namespace kit
{
Graphics::Graphics() : _plan(std::make_unique<detail::GraphicsPlan>()) {}
Graphics::~Graphics() = default;

// Every command recorded here passes through this overload, which keeps the version in step with
// the list.
void Graphics::push(const Command& c)
{
    _commands.push_back(c);
    ++_version;
}

void Graphics::push(Op op, std::initializer_list<double> values)
{
    Command c;
    c.op = op;
    // A command has room for six values, so the list must not be longer; drawRoundRect uses all
    // six. Values not given stay 0.
    std::copy(values.begin(), values.end(), c.v);
    push(c);
}

void Graphics::clear()
{
    _commands.clear();
    _values.clear();
    _ints.clear();
    _floats.clear();
    _bitmaps.clear();
    _sheets.clear();
    _restingEnd.reset();
    _filling = false;
    _fillBitmap = -1;
    // Counts on instead of starting over, so a cache made for an earlier version cannot match the
    // new contents.
    ++_version;
}

void Graphics::markRestingEnd()
{
    const auto size = [](const auto& store) { return static_cast<std::uint32_t>(store.size()); };
    // Stores sizes, not pointers or iterators, because later commands may make the vectors
    // reallocate.
    _restingEnd = Extent{size(_commands), size(_values), size(_ints), size(_floats), size(_bitmaps), size(_sheets)};
}

void Graphics::beginFill(std::uint32_t rgb, double alpha)
{
    if (_filling)
        endFill();
    Command c;
    c.op = Op::BeginFill;
    // Drops any alpha byte: 0xFF336699 is kept as 0x336699. Opacity comes from alpha alone.
    c.rgb = rgb & 0xFFFFFF;
    c.v[0] = alpha;
    push(c);
    _filling = true;
    _fillBitmap = -1;
    _fillRgb = c.rgb;
    _fillAlpha = alpha;
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat, bool smooth)
{
    if (_filling)
        endFill();
    Command c;
    c.op = Op::BeginBitmapFill;
    // Taken before the push_back, so it is the index of the entry about to be added.
    c.ref = static_cast<int>(_bitmaps.size());
    _bitmaps.push_back(std::move(bitmap));
    c.flags = (repeat ? 1 : 0) | (smooth ? 2 : 0);
    // The matrix is copied into the command, so the caller's need not outlive the call.
    const Matrix m = matrix ? *matrix : Matrix{};
    c.v[0] = m.a;
    c.v[1] = m.b;
    c.v[2] = m.c;
    c.v[3] = m.d;
    c.v[4] = m.tx;
    c.v[5] = m.ty;
    push(c);
    _filling = true;
    _fillBitmap = c.ref;
}

void Graphics::endFill()
{
    Command c;
    c.op = Op::EndFill;
    push(c);
    _filling = false;
    _fillBitmap = -1;
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha, bool pixelHinting,
                         LineScaleMode /*scaleMode*/, CapsStyle caps, JointStyle joints, double miterLimit)
{
    Command c;
    c.op = Op::LineStyle;
    c.rgb = rgb & 0xFFFFFF;
    c.v[0] = thickness;
    c.v[1] = alpha;
    c.v[2] = miterLimit;
    // Caps take the low four bits, joints the next four and hinting bit 8: SQUARE, MITER and
    // hinting give 2 | 1 << 4 | 1 << 8 = 274.
    c.flags = static_cast<int>(caps) | static_cast<int>(joints) << 4 | (pixelHinting ? 1 << 8 : 0);
    push(c);
}

void Graphics::moveTo(double x, double y)
{
    push(Op::MoveTo, {x, y});
}

void Graphics::lineTo(double x, double y)
{
    push(Op::LineTo, {x, y});
}

void Graphics::curveTo(double cx, double cy, double x, double y)
{
    push(Op::CurveTo, {cx, cy, x, y});
}

void Graphics::drawRect(double x, double y, double width, double height)
{
    push(Op::Rect, {x, y, width, height});
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight)
{
    // NaN is resolved while recording, so the command carries a usable corner height.
    push(Op::RoundRect, {x, y, width, height, ellipseWidth, std::isnan(ellipseHeight) ? ellipseWidth : ellipseHeight});
}

void Graphics::drawCircle(double x, double y, double radius)
{
    // A circle at (10, 10) of radius 5 becomes the box (5, 5, 10, 10). As an ellipse it leaves the
    // pen where it was.
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height)
{
    push(Op::Ellipse, {x, y, width, height});
}

void Graphics::drawTiles(const std::shared_ptr<Tilesheet>& sheet, std::span<const double> data, bool smooth, int flags,
                         int count)
{
    if (!sheet)
        return;
    std::size_t n = count < 0 ? data.size() : std::min(data.size(), static_cast<std::size_t>(count));
    const detail::TileLayout layout(flags);
    // An incomplete last tile is dropped: with a stride of 4, ten values become eight. The stride
    // follows from the flags.
    n -= n % static_cast<std::size_t>(layout.stride);
    if (n == 0)
        return;
    Command c;
    c.op = Op::Tiles;
    c.flags = flags;
    // Tiles have no colour of their own here, so this field carries the smoothing choice.
    c.rgb = smooth ? 1 : 0;
    // One sheet used by consecutive calls is stored once.
    if (_sheets.empty() || _sheets.back() != sheet)
        _sheets.push_back(sheet);
    c.ref = static_cast<int>(_sheets.size()) - 1;
    // Must be read before the insert below, since it marks where this call's values begin.
    c.first = static_cast<std::uint32_t>(_values.size());
    c.count = static_cast<std::uint32_t>(n);
    _values.insert(_values.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
    push(c);
}

void Graphics::drawQuads(const std::shared_ptr<BitmapData>& bitmap, std::span<const float> quads, bool smooth,
                         int blendFlags)
{
    // 70 floats become 64, two whole quads.
    const std::size_t n = quads.size() - quads.size() % QUAD_FLOATS;
    if (!bitmap || n == 0)
        return;
    Command c;
    c.op = Op::Quads;
    c.flags = blendFlags;
    // Only the last entry is compared, so drawing A, B, A stores three entries, while A, A, B
    // stores two.
    if (_bitmaps.empty() || _bitmaps.back() != bitmap)
        _bitmaps.push_back(bitmap);
    c.ref = static_cast<int>(_bitmaps.size()) - 1;
    c.first = static_cast<std::uint32_t>(_floats.size());
    c.count = static_cast<std::uint32_t>(n);
    // A colour above its alpha needs the renderer's clamping program; found once here, not every frame. Copied
    // and looked at a block at a time, so a large run comes from memory once.
    constexpr std::size_t BLOCK = 128 * QUAD_FLOATS;
    bool bright = false;
    for (std::size_t from = 0; from < n; from += BLOCK)
    {
        const std::size_t to = std::min(n, from + BLOCK);
        _floats.insert(_floats.end(), quads.begin() + static_cast<std::ptrdiff_t>(from),
                       quads.begin() + static_cast<std::ptrdiff_t>(to));
        // A quarter of a quad is one vertex of eight floats: v[4] to v[6] are red, green and blue,
        // v[7] is alpha.
        for (std::size_t k = from; k < to; k += QUAD_FLOATS / 4)
        {
            const float* v = quads.data() + k;
            // Premultiplied red 0.6 at alpha 0.5 sets the flag; 0.5 at 0.5 does not. One such
            // vertex marks the whole command.
            bright |= (v[4] > v[7]) | (v[5] > v[7]) | (v[6] > v[7]);
        }
    }
    // Bit 0 is smoothing and bit 1 the bright flag, so a smooth run with a bright tint holds 3.
    c.rgb = (smooth ? 1u : 0u) | (bright ? 2u : 0u);
    push(c);
}

void Graphics::drawTriangles(std::span<const double> vertices, std::span<const int> indices,
                             std::span<const double> uvtData, TriangleCulling culling, std::span<const int> colors,
                             int blendFlags)
{
    const std::size_t vertexCount = vertices.size() / 2;
    if (vertexCount < 3)
        return;
    Command c;
    c.op = Op::Triangles;
    c.flags = blendFlags;
    c.rgb = static_cast<std::uint32_t>(culling);
    // The fill is captured now, so a later beginFill does not change these triangles. -1 means no
    // bitmap.
    c.ref = _fillBitmap;
    c.v[0] = _fillAlpha;
    // White is the neutral tint, used when a bitmap supplies the colour or no fill is open.
    c.v[1] = static_cast<double>(_filling && _fillBitmap < 0 ? _fillRgb : 0xFFFFFF);
    c.first = static_cast<std::uint32_t>(_values.size());
    c.count = static_cast<std::uint32_t>(vertexCount);
    _values.insert(_values.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(vertexCount * 2));
    // u, v per vertex; u, v, t triples lose their t.
    c.first3 = static_cast<std::uint32_t>(_values.size());
    // The length alone tells triples from pairs. For 4 vertices, 12 to 15 values are read as
    // triples, while 8 to 11, or 16 and more, are read as pairs. Fewer than 8 leave count3 at 0,
    // meaning no texture coordinates.
    if (uvtData.size() >= vertexCount * 3 && uvtData.size() < vertexCount * 4 && uvtData.size() != vertexCount * 2)
    {
        for (std::size_t i = 0; i < vertexCount; ++i)
        {
            _values.push_back(uvtData[i * 3]);
            _values.push_back(uvtData[i * 3 + 1]);
        }
        c.count3 = static_cast<std::uint32_t>(vertexCount);
    }
    else if (uvtData.size() >= vertexCount * 2)
    {
        _values.insert(_values.end(), uvtData.begin(), uvtData.begin() + static_cast<std::ptrdiff_t>(vertexCount * 2));
        c.count3 = static_cast<std::uint32_t>(vertexCount);
    }
    c.first2 = static_cast<std::uint32_t>(_ints.size());
    if (indices.empty())
    {
        for (std::size_t i = 0; i + 2 < vertexCount; i += 3)
            for (std::size_t k = 0; k < 3; ++k)
                _ints.push_back(static_cast<int>(i + k));
    }
    else
    {
        // Indices outside the vertices drop their whole triangle.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
            // Checked here so that addBounds can use the stored indices without testing them
            // again.
            const auto valid = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < vertexCount; };
            if (!valid(i0) || !valid(i1) || !valid(i2))
                continue;
            _ints.push_back(i0);
            _ints.push_back(i1);
            _ints.push_back(i2);
        }
    }
    // _ints also holds earlier commands' data, so the difference counts just the indices kept by
    // this call.
    c.count2 = static_cast<std::uint32_t>(_ints.size()) - c.first2;
    c.first4 = static_cast<std::uint32_t>(_ints.size());
    // Colours are taken only when there is one for each vertex; a shorter list is ignored as a
    // whole.
    if (colors.size() >= vertexCount)
    {
        _ints.insert(_ints.end(), colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(vertexCount));
        c.count4 = static_cast<std::uint32_t>(vertexCount);
    }
    // Can be tested only after the filtering above, which may have dropped every triangle.
    if (c.count2 == 0)
        return;
    push(c);
}

void Graphics::movePen(const Command& c, double& penX, double& penY)
{
    switch (c.op)
    {
    case Op::MoveTo:
    case Op::LineTo:
    case Op::Rect:
    case Op::RoundRect:
        penX = c.v[0];
        penY = c.v[1];
        break;
    case Op::CurveTo:
        penX = c.v[2];
        penY = c.v[3];
        break;
    // Ellipses, tiles, quads, triangles and style changes leave the pen alone.
    default:
        break;
    }
}

void Graphics::addBounds(std::uint32_t begin, std::uint32_t end, double penX, double penY, double thickness,
                         detail::BoundsBox& box, double& widestStroke) const
{
    for (std::uint32_t i = begin; i < end; ++i)
    {
        const Command& c = _commands[i];
        bool drawn = true;
        switch (c.op)
        {
        case Op::LineStyle:
            thickness = c.v[0];
            drawn = false;
            break;
        case Op::LineTo:
            // The start point is added with the segment, so a moveTo that draws nothing does not
            // widen the box.
            box.add(penX, penY);
            box.add(c.v[0], c.v[1]);
            break;
        case Op::CurveTo:
            box.add(penX, penY);
            // The curve stays inside the triangle of start, control and end, so the box is
            // sufficient but can be too large: from (0, 0) through (5, 10) to (10, 0) the curve
            // peaks at y = 5, yet the box reaches 10.
            box.add(c.v[0], c.v[1]);
            box.add(c.v[2], c.v[3]);
            break;
        case Op::Rect:
        case Op::RoundRect:
        case Op::Ellipse:
            box.add(c.v[0], c.v[1]);
            box.add(c.v[0] + c.v[2], c.v[1] + c.v[3]);
            break;
        case Op::Tiles:
        {
            // Tiles and triangles draw no stroke.
            drawn = false;
            const detail::TileLayout layout(c.flags);
            const Tilesheet& sheet = *_sheets[static_cast<std::size_t>(c.ref)];
            detail::TileQuad q;
            for (std::uint32_t k = 0; k < c.count; k += static_cast<std::uint32_t>(layout.stride))
            {
                if (!detail::readTile(layout, sheet, &_values[c.first + k], q))
                    continue;
                box.add(q.tx, q.ty);
                // The corners are the origin plus the transformed width, the transformed height,
                // and both. With a = 0, b = 1 and rw = 10 this one lies at (tx, ty + 10). All four
                // are needed because a turned tile can have its extremes at any of them.
                box.add(q.tx + q.a * q.rw, q.ty + q.b * q.rw);
                box.add(q.tx + q.c * q.rh, q.ty + q.d * q.rh);
                box.add(q.tx + q.a * q.rw + q.c * q.rh, q.ty + q.b * q.rw + q.d * q.rh);
            }
            break;
        }
        case Op::Quads:
            drawn = false;
            for (std::uint32_t k = 0; k < c.count; k += QUAD_FLOATS / 4)
                box.add(_floats[c.first + k], _floats[c.first + k + 1]);
            break;
        case Op::Triangles:
            drawn = false;
            for (std::uint32_t k = 0; k < c.count2; ++k)
            {
                // Indices count from this command's own first vertex, two values each: with first
                // = 100, index 3 reads 106 and 107.
                const auto v = static_cast<std::size_t>(_ints[c.first2 + k]);
                box.add(_values[c.first + v * 2], _values[c.first + v * 2 + 1]);
            }
            break;
        default:
            drawn = false;
            break;
        }
        // Must follow the switch, because lines and curves need the pen position from before the
        // command.
        movePen(c, penX, penY);
        // NaN means no line, and thinner lines count as one pixel, so a hairline of thickness 0
        // still adds to the bounds.
        if (drawn && !std::isnan(thickness))
            widestStroke = std::max(widestStroke, std::max(thickness, 1.0));
    }
}

std::optional<Rectangle> Graphics::bounds() const
{
    detail::BoundsBox box;
    double stroke = 0;
    // Starts with the pen at (0, 0) and lines off, the state of an empty list.
    addBounds(0, static_cast<std::uint32_t>(_commands.size()), 0, 0, std::numeric_limits<double>::quiet_NaN(), box,
              stroke);
    if (box.empty())
        return std::nullopt;
    // The widest stroke pads the whole box, whichever shape had it: a box from 0 to 10 with a
    // stroke of 4 becomes -2 with a width of 14.
    const double pad = stroke / 2;
    return Rectangle{box.x0 - pad, box.y0 - pad, box.x1 - box.x0 + 2 * pad, box.y1 - box.y0 + 2 * pad};
}
} // namespace kit
