#include "kit/Graphics.h"

#include "kit/BitmapData.h"
#include "kit/GraphicsPlan.h"
#include "kit/TileReader.h"
#include "kit/Tilesheet.h"

#include <algorithm>
#include <cmath>

namespace kit
{
namespace
{
struct BoundsBox
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        if (!any)
        {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};
} // namespace

Graphics::Graphics() : _plan(std::make_unique<detail::GraphicsPlan>()) {}
Graphics::~Graphics() = default;

void Graphics::push(const Command& c)
{
    _commands.push_back(c);
    ++_version;
}

void Graphics::clear()
{
    _commands.clear();
    _values.clear();
    _ints.clear();
    _bitmaps.clear();
    _sheets.clear();
    _penX = _penY = 0;
    _filling = false;
    _fillBitmap = -1;
    _lineThickness = std::numeric_limits<double>::quiet_NaN();
    ++_version;
}

void Graphics::beginFill(std::uint32_t rgb, double alpha)
{
    if (_filling)
        endFill();
    Command c;
    c.op = Op::BeginFill;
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
    c.ref = static_cast<int>(_bitmaps.size());
    _bitmaps.push_back(std::move(bitmap));
    c.flags = (repeat ? 1 : 0) | (smooth ? 2 : 0);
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
    c.flags = static_cast<int>(caps) | static_cast<int>(joints) << 4 | (pixelHinting ? 1 << 8 : 0);
    push(c);
    _lineThickness = thickness;
}

void Graphics::moveTo(double x, double y)
{
    Command c;
    c.op = Op::MoveTo;
    c.v[0] = x;
    c.v[1] = y;
    push(c);
    _penX = x;
    _penY = y;
}

void Graphics::lineTo(double x, double y)
{
    Command c;
    c.op = Op::LineTo;
    c.v[0] = x;
    c.v[1] = y;
    push(c);
    _penX = x;
    _penY = y;
}

void Graphics::curveTo(double cx, double cy, double x, double y)
{
    Command c;
    c.op = Op::CurveTo;
    c.v[0] = cx;
    c.v[1] = cy;
    c.v[2] = x;
    c.v[3] = y;
    push(c);
    _penX = x;
    _penY = y;
}

void Graphics::drawRect(double x, double y, double width, double height)
{
    Command c;
    c.op = Op::Rect;
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = width;
    c.v[3] = height;
    push(c);
    _penX = x;
    _penY = y;
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight)
{
    Command c;
    c.op = Op::RoundRect;
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = width;
    c.v[3] = height;
    c.v[4] = ellipseWidth;
    c.v[5] = std::isnan(ellipseHeight) ? ellipseWidth : ellipseHeight;
    push(c);
    _penX = x;
    _penY = y;
}

void Graphics::drawCircle(double x, double y, double radius)
{
    drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

void Graphics::drawEllipse(double x, double y, double width, double height)
{
    Command c;
    c.op = Op::Ellipse;
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = width;
    c.v[3] = height;
    push(c);
}

void Graphics::drawTiles(const std::shared_ptr<Tilesheet>& sheet, std::span<const double> data, bool smooth, int flags,
                         int count)
{
    if (!sheet)
        return;
    std::size_t n = count < 0 ? data.size() : std::min(data.size(), static_cast<std::size_t>(count));
    const detail::TileLayout layout(flags);
    n -= n % static_cast<std::size_t>(layout.stride);
    if (n == 0)
        return;
    Command c;
    c.op = Op::Tiles;
    c.flags = flags;
    c.rgb = smooth ? 1 : 0;
    // One sheet used by consecutive calls is stored once.
    if (_sheets.empty() || _sheets.back() != sheet)
        _sheets.push_back(sheet);
    c.ref = static_cast<int>(_sheets.size()) - 1;
    c.first = static_cast<std::uint32_t>(_values.size());
    c.count = static_cast<std::uint32_t>(n);
    _values.insert(_values.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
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
    c.ref = _fillBitmap;
    c.v[0] = _fillAlpha;
    c.v[1] = static_cast<double>(_filling && _fillBitmap < 0 ? _fillRgb : 0xFFFFFF);
    c.first = static_cast<std::uint32_t>(_values.size());
    c.count = static_cast<std::uint32_t>(vertexCount);
    _values.insert(_values.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(vertexCount * 2));
    // u, v per vertex; u, v, t triples lose their t.
    c.first3 = static_cast<std::uint32_t>(_values.size());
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
            const auto valid = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < vertexCount; };
            if (!valid(i0) || !valid(i1) || !valid(i2))
                continue;
            _ints.push_back(i0);
            _ints.push_back(i1);
            _ints.push_back(i2);
        }
    }
    c.count2 = static_cast<std::uint32_t>(_ints.size()) - c.first2;
    c.first4 = static_cast<std::uint32_t>(_ints.size());
    if (colors.size() >= vertexCount)
    {
        _ints.insert(_ints.end(), colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(vertexCount));
        c.count4 = static_cast<std::uint32_t>(vertexCount);
    }
    if (c.count2 == 0)
        return;
    push(c);
}

std::optional<Rectangle> Graphics::bounds() const
{
    BoundsBox box;
    double maxThickness = 0;
    double thickness = std::numeric_limits<double>::quiet_NaN();
    double penX = 0, penY = 0;
    const auto strokePad = [&]
    {
        if (!std::isnan(thickness))
            maxThickness = std::max(maxThickness, std::max(thickness, 1.0));
    };
    for (const Command& c : _commands)
    {
        switch (c.op)
        {
        case Op::LineStyle:
            thickness = c.v[0];
            break;
        case Op::MoveTo:
            penX = c.v[0];
            penY = c.v[1];
            break;
        case Op::LineTo:
        case Op::CurveTo:
            box.add(penX, penY);
            box.add(c.v[0], c.v[1]);
            if (c.op == Op::CurveTo)
                box.add(c.v[2], c.v[3]);
            penX = c.op == Op::CurveTo ? c.v[2] : c.v[0];
            penY = c.op == Op::CurveTo ? c.v[3] : c.v[1];
            strokePad();
            break;
        case Op::Rect:
        case Op::RoundRect:
        case Op::Ellipse:
            box.add(c.v[0], c.v[1]);
            box.add(c.v[0] + c.v[2], c.v[1] + c.v[3]);
            strokePad();
            break;
        case Op::Tiles:
        {
            const detail::TileLayout layout(c.flags);
            const Tilesheet& sheet = *_sheets[static_cast<std::size_t>(c.ref)];
            detail::TileQuad q;
            for (std::uint32_t i = 0; i < c.count; i += static_cast<std::uint32_t>(layout.stride))
            {
                if (!detail::readTile(layout, sheet, &_values[c.first + i], q))
                    continue;
                box.add(q.tx, q.ty);
                box.add(q.tx + q.a * q.rw, q.ty + q.b * q.rw);
                box.add(q.tx + q.c * q.rh, q.ty + q.d * q.rh);
                box.add(q.tx + q.a * q.rw + q.c * q.rh, q.ty + q.b * q.rw + q.d * q.rh);
            }
            break;
        }
        case Op::Triangles:
            for (std::uint32_t i = 0; i < c.count2; ++i)
            {
                const auto k = static_cast<std::size_t>(_ints[c.first2 + i]);
                box.add(_values[c.first + k * 2], _values[c.first + k * 2 + 1]);
            }
            break;
        default:
            break;
        }
    }
    if (!box.any)
        return std::nullopt;
    const double pad = maxThickness / 2;
    return Rectangle{box.minX - pad, box.minY - pad, box.maxX - box.minX + 2 * pad, box.maxY - box.minY + 2 * pad};
}
} // namespace kit
