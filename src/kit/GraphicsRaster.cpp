/*
 * Draws the commands of one plan item into a caller's pixel buffer through cairo, and works out
 * the device box those pixels must cover. rasterize() wraps the buffer in a cairo surface and
 * hands the item to a Replayer, which starts from the fill, line and pen stored in the item. The
 * Replayer collects segments into a fill path and a stroke path side by side and paints them when
 * a style changes or the item ends. Paths are kept in local coordinates, and the matrix is applied
 * when they are handed to cairo.
 */
#include "kit/GraphicsRaster.h"

#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/GraphicsPlan.h"
#include "kit/KitMath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace kit
{
namespace
{
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

// One step of a pending path in local coordinates: x, y is the end point, and the two control
// points are read for Curve alone. A step has no start point; it continues from the one before.
struct Seg
{
    enum class Kind : std::uint8_t
    {
        Move,
        Line,
        Curve
    };
    Kind kind = Kind::Move;
    double x = 0, y = 0, c1x = 0, c1y = 0, c2x = 0, c2y = 0;
};

// Cairo takes its coefficients in the same order, so x' = a*x + c*y + tx and y' = b*x + d*y + ty.
cairo_matrix_t toCairo(const Matrix& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

// x, y is the corner of the bounding box, not the centre. The outline starts at the rightmost
// point and goes through bottom, left and top: for 0, 0, 100, 50 it starts at (100, 25) and the
// first arc ends at (50, 50).
void addEllipse(std::vector<Seg>& path, double x, double y, double w, double h)
{
    // Four cubic quarter arcs.
    constexpr double K = 0.5522847498307936;
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    path.push_back({Seg::Kind::Move, cx + rx, cy, 0, 0, 0, 0});
    path.push_back({Seg::Kind::Curve, cx, cy + ry, cx + rx, cy + K * ry, cx + K * rx, cy + ry});
    path.push_back({Seg::Kind::Curve, cx - rx, cy, cx - K * rx, cy + ry, cx - rx, cy + K * ry});
    path.push_back({Seg::Kind::Curve, cx, cy - ry, cx - rx, cy - K * ry, cx - K * rx, cy - ry});
    path.push_back({Seg::Kind::Curve, cx + rx, cy, cx + K * rx, cy - ry, cx + rx, cy - K * ry});
}

void addRoundRect(std::vector<Seg>& path, double x, double y, double w, double h, double ew, double eh)
{
    // ew and eh are full corner diameters, and a radius is capped at half the side: with w = 20
    // and ew = 30, rx is 10 rather than 15, so the top edge shrinks to nothing instead of running
    // backwards.
    const double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    // One zero radius is enough to give square corners, which is how Rect uses this function. The
    // negated test also sends a NaN corner size this way.
    if (!(rx > 0) || !(ry > 0))
    {
        path.push_back({Seg::Kind::Move, x, y, 0, 0, 0, 0});
        path.push_back({Seg::Kind::Line, x + w, y, 0, 0, 0, 0});
        path.push_back({Seg::Kind::Line, x + w, y + h, 0, 0, 0, 0});
        path.push_back({Seg::Kind::Line, x, y + h, 0, 0, 0, 0});
        // buildPath() never closes a subpath, so the line back to the start is needed for the
        // fourth side to be stroked.
        path.push_back({Seg::Kind::Line, x, y, 0, 0, 0, 0});
        return;
    }
    constexpr double K = 0.5522847498307936;
    const double r = x + w, b = y + h;
    path.push_back({Seg::Kind::Move, x + rx, y, 0, 0, 0, 0});
    path.push_back({Seg::Kind::Line, r - rx, y, 0, 0, 0, 0});
    path.push_back({Seg::Kind::Curve, r, y + ry, r - rx + K * rx, y, r, y + ry - K * ry});
    path.push_back({Seg::Kind::Line, r, b - ry, 0, 0, 0, 0});
    path.push_back({Seg::Kind::Curve, r - rx, b, r, b - ry + K * ry, r - rx + K * rx, b});
    path.push_back({Seg::Kind::Line, x + rx, b, 0, 0, 0, 0});
    path.push_back({Seg::Kind::Curve, x, b - ry, x + rx - K * rx, b, x, b - ry + K * ry});
    path.push_back({Seg::Kind::Line, x, y + ry, 0, 0, 0, 0});
    path.push_back({Seg::Kind::Curve, x + rx, y, x, y + ry - K * ry, x + rx - K * rx, y});
}

// Cairo transforms points as they are added, so the caller must set the matrix first. The path is
// reset because flushFill() can build one and then paint nothing, and cairo_restore() does not
// remove it.
void buildPath(cairo_t* cr, const std::vector<Seg>& path)
{
    cairo_new_path(cr);
    for (const Seg& s : path)
        switch (s.kind)
        {
        case Seg::Kind::Move:
            cairo_move_to(cr, s.x, s.y);
            break;
        case Seg::Kind::Line:
            cairo_line_to(cr, s.x, s.y);
            break;
        case Seg::Kind::Curve:
            cairo_curve_to(cr, s.c1x, s.c1y, s.c2x, s.c2y, s.x, s.y);
            break;
        }
}

// A premultiplied cairo copy of a bitmap, for bitmap fills.
CairoSurfacePtr surfaceOf(const BitmapData& bitmap)
{
    const int w = bitmap.get_width(), h = bitmap.get_height();
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1)),
                            &cairo_surface_destroy);
    // Direct writes to the pixels must sit between this flush and the mark_dirty below, or cairo
    // may work from stale contents.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const auto px = bitmap.pixels();
    for (int y = 0; y < h; ++y)
    {
        // The stride is in bytes and may exceed w * 4, so the row is located before the cast to
        // 32-bit pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
        {
            const std::uint32_t p =
                px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            const std::uint32_t a = p >> 24;
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. Alpha 255 leaves a channel unchanged and alpha 0 makes it 0.
            const auto pre = [&](int shift) { return ((((p >> shift) & 0xFFu) * a) + 127) / 255; };
            row[x] = a << 24 | pre(16) << 16 | pre(8) << 8 | pre(0);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Replays one item onto a context it does not own. _fill and _line are indexes of the commands
// that set the current styles, so the command list must stay unchanged during run().
class Replayer
{
public:
    explicit Replayer(cairo_t* cr) : _cr(cr) {}

    template <typename Commands, typename Bitmaps>
    void run(const Commands& cmds, const Bitmaps& bitmaps, const detail::PlanItem& item, const Matrix& m)
    {
        _m = m;
        _fill = item.fillCommand;
        _line = item.lineCommand;
        _penX = item.penX;
        _penY = item.penY;
        // A run can begin in the middle of a figure; the Move makes its first LineTo start at the
        // pen carried in from earlier commands.
        if (_fill >= 0)
            _fillPath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
        if (lineOn(cmds))
            _strokePath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
        for (std::uint32_t i = item.begin; i < item.end; ++i)
        {
            const auto& c = cmds[i];
            using Op = std::remove_cvref_t<decltype(c.op)>;
            switch (c.op)
            {
            case Op::BeginFill:
            case Op::BeginBitmapFill:
                // Flushing comes before _fill changes because flushFill() reads its style through
                // that index. The fill goes first so that its outline lies on top of it.
                flushFill(cmds, bitmaps);
                flushStroke(cmds);
                _fill = static_cast<int>(i);
                _fillPath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
                break;
            case Op::EndFill:
                flushFill(cmds, bitmaps);
                flushStroke(cmds);
                _fill = -1;
                break;
            case Op::LineStyle:
                // The pending segments belong to the old style, so they are painted before _line
                // moves on; the fill path stays open.
                flushStroke(cmds);
                _line = static_cast<int>(i);
                _strokePath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
                break;
            case Op::MoveTo:
                _penX = c.v[0];
                _penY = c.v[1];
                if (_fill >= 0)
                    _fillPath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
                _strokePath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
                break;
            case Op::LineTo:
                segment(cmds, {Seg::Kind::Line, c.v[0], c.v[1], 0, 0, 0, 0});
                break;
            case Op::CurveTo:
            {
                // The quadratic as a cubic: control points two thirds of the way to the quadratic one.
                const double cx = c.v[0], cy = c.v[1], x = c.v[2], y = c.v[3];
                // With the pen at (0, 0), control (30, 60) and end (60, 0), the cubic control
                // points are (20, 40) and (40, 40). The pen must still be at the curve's start
                // here; segment() moves it afterwards.
                segment(cmds, {Seg::Kind::Curve, x, y, _penX + 2.0 / 3.0 * (cx - _penX),
                               _penY + 2.0 / 3.0 * (cy - _penY), x + 2.0 / 3.0 * (cx - x), y + 2.0 / 3.0 * (cy - y)});
                break;
            }
            case Op::Rect:
                shape(cmds, [&](std::vector<Seg>& p) { addRoundRect(p, c.v[0], c.v[1], c.v[2], c.v[3], 0, 0); });
                // The rectangle's path ends at its starting corner, and the pen is put there too,
                // so a following LineTo continues from the same point.
                _penX = c.v[0];
                _penY = c.v[1];
                break;
            case Op::RoundRect:
                shape(cmds,
                      [&](std::vector<Seg>& p) { addRoundRect(p, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); });
                _penX = c.v[0];
                _penY = c.v[1];
                break;
            case Op::Ellipse:
                shape(cmds, [&](std::vector<Seg>& p) { addEllipse(p, c.v[0], c.v[1], c.v[2], c.v[3]); });
                break;
            default:
                break;
            }
        }
        // An item may end with its fill still open, so whatever is pending is painted here.
        flushFill(cmds, bitmaps);
        flushStroke(cmds);
    }

private:
    // The line is off when no LineStyle is in force or its thickness is NaN. A thickness of 0
    // counts as on and gives a hairline.
    template <typename Commands> bool lineOn(const Commands& cmds) const
    {
        return _line >= 0 && !std::isnan(cmds[static_cast<std::size_t>(_line)].v[0]);
    }

    template <typename Commands> void segment(const Commands& cmds, const Seg& s)
    {
        if (_fill >= 0)
        {
            // Without a current point cairo treats a line as a move, and the first edge would be
            // lost.
            if (_fillPath.empty())
                _fillPath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
            _fillPath.push_back(s);
        }
        if (lineOn(cmds))
        {
            if (_strokePath.empty())
                _strokePath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
            _strokePath.push_back(s);
        }
        _penX = s.x;
        _penY = s.y;
    }

    // make may run twice, once for each path, so it should do no more than append. Moving the pen
    // is left to the caller.
    template <typename Commands, typename Make> void shape(const Commands& cmds, Make make)
    {
        if (_fill >= 0)
            make(_fillPath);
        if (lineOn(cmds))
            make(_strokePath);
    }

    template <typename Commands, typename Bitmaps> void flushFill(const Commands& cmds, const Bitmaps& bitmaps)
    {
        // A path of bare Moves has no area, so it is dropped before any bitmap is copied.
        const bool drawsSomething =
            std::any_of(_fillPath.begin(), _fillPath.end(), [](const Seg& s) { return s.kind != Seg::Kind::Move; });
        if (_fill >= 0 && drawsSomething)
        {
            const auto& f = cmds[static_cast<std::size_t>(_fill)];
            cairo_save(_cr);
            const cairo_matrix_t cm = toCairo(_m);
            cairo_set_matrix(_cr, &cm);
            buildPath(_cr, _fillPath);
            // Overlapping shapes in one fill cancel out: with a rectangle 0, 0, 100, 100 and
            // another 25, 25, 50, 50, the inner one becomes a hole.
            cairo_set_fill_rule(_cr, CAIRO_FILL_RULE_EVEN_ODD);
            using Op = std::remove_cvref_t<decltype(f.op)>;
            CairoSurfacePtr surface(nullptr, &cairo_surface_destroy);
            if (f.op == Op::BeginBitmapFill && f.ref >= 0 && bitmaps[static_cast<std::size_t>(f.ref)] &&
                bitmaps[static_cast<std::size_t>(f.ref)]->get_width() > 0)
            {
                // The pattern and the context take their own references, so the smart pointers
                // here just drop the local ones. A null or zero-width bitmap skips this branch and
                // paints nothing.
                surface = surfaceOf(*bitmaps[static_cast<std::size_t>(f.ref)]);
                CairoPatternPtr pattern(cairo_pattern_create_for_surface(surface.get()), &cairo_pattern_destroy);
                Matrix fm;
                fm.a = f.v[0];
                fm.b = f.v[1];
                fm.c = f.v[2];
                fm.d = f.v[3];
                fm.tx = f.v[4];
                fm.ty = f.v[5];
                // The command's matrix maps bitmap to local space, while cairo wants local to
                // bitmap, hence the inverse: at scale 2, local (10, 10) samples bitmap pixel (5,
                // 5). If it can't be inverted, the pattern keeps its identity matrix.
                if (fm.invert())
                {
                    const cairo_matrix_t pm = toCairo(fm);
                    cairo_pattern_set_matrix(pattern.get(), &pm);
                }
                cairo_pattern_set_extend(pattern.get(), (f.flags & 1) ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
                cairo_pattern_set_filter(pattern.get(), (f.flags & 2) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
                // Cairo ties the pattern to the matrix in force at this call, so _m has to be set
                // already.
                cairo_set_source(_cr, pattern.get());
                cairo_fill(_cr);
            }
            else if (f.op == Op::BeginFill)
            {
                setColor(f.rgb, f.v[0]);
                cairo_fill(_cr);
            }
            cairo_restore(_cr);
        }
        _fillPath.clear();
    }

    template <typename Commands> void flushStroke(const Commands& cmds)
    {
        const bool drawsSomething =
            std::any_of(_strokePath.begin(), _strokePath.end(), [](const Seg& s) { return s.kind != Seg::Kind::Move; });
        if (lineOn(cmds) && drawsSomething)
        {
            const auto& l = cmds[static_cast<std::size_t>(_line)];
            cairo_save(_cr);
            const cairo_matrix_t cm = toCairo(_m);
            cairo_set_matrix(_cr, &cm);
            buildPath(_cr, _strokePath);
            const double thickness = l.v[0];
            // The low four bits hold the caps and the next four the joints: 0x21 gives caps 1 and
            // joints 2. Values not matched below become round.
            const int caps = l.flags & 0xF, joints = (l.flags >> 4) & 0xF;
            cairo_set_line_cap(_cr, caps == static_cast<int>(CapsStyle::NONE)     ? CAIRO_LINE_CAP_BUTT
                                    : caps == static_cast<int>(CapsStyle::SQUARE) ? CAIRO_LINE_CAP_SQUARE
                                                                                  : CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(_cr, joints == static_cast<int>(JointStyle::MITER)   ? CAIRO_LINE_JOIN_MITER
                                     : joints == static_cast<int>(JointStyle::BEVEL) ? CAIRO_LINE_JOIN_BEVEL
                                                                                     : CAIRO_LINE_JOIN_ROUND);
            // A limit that is zero, negative or NaN falls back to 3.
            cairo_set_miter_limit(_cr, l.v[2] > 0 ? l.v[2] : 3);
            setColor(l.rgb, l.v[1]);
            if (thickness > 0)
            {
                cairo_set_line_width(_cr, thickness);
            }
            else
            {
                // A hairline is one device pixel whatever the scale.
                cairo_identity_matrix(_cr);
                // buildPath() already converted the points to device space, so resetting the
                // matrix affects the pen width and not the shape.
                cairo_set_line_width(_cr, 1);
            }
            cairo_stroke(_cr);
            cairo_restore(_cr);
        }
        _strokePath.clear();
        // The next stroke starts where this one stopped, so a line stays connected across a style
        // change.
        _strokePath.push_back({Seg::Kind::Move, _penX, _penY, 0, 0, 0, 0});
    }

    void setColor(std::uint32_t rgb, double alpha)
    {
        // NaN is caught before the clamp and drawn as fully transparent. The colour is passed
        // unpremultiplied, as cairo expects here; 0xFF8000 becomes about 1, 0.5, 0.
        const double a = std::isnan(alpha) ? 0.0 : detail::clamp01(alpha);
        cairo_set_source_rgba(_cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a);
    }

    cairo_t* _cr;
    Matrix _m;
    int _fill = -1, _line = -1;
    double _penX = 0, _penY = 0;
    std::vector<Seg> _fillPath, _strokePath;
};
} // namespace

bool GraphicsRaster::itemBounds(const Graphics& g, const detail::PlanItem& item, const Matrix& m, double& x0,
                                double& y0, double& x1, double& y1)
{
    // NaN stands for no line, the same convention as in lineOn().
    const double thickness = item.lineCommand >= 0 ? g._commands[static_cast<std::size_t>(item.lineCommand)].v[0]
                                                   : std::numeric_limits<double>::quiet_NaN();
    detail::BoundsBox box;
    double stroke = 0;
    g.addBounds(item.begin, item.end, item.penX, item.penY, thickness, box, stroke);
    if (box.empty())
        return false;
    // Half the stroke lies outside the outline, and it is added in local units so that it scales
    // too. A 0 to 10 span with stroke 4 at scale 2 becomes -2 to 12, then -4 to 24, and -5 to 25
    // with the extra pixel.
    const double pad = stroke / 2;
    const detail::DeviceBox d = detail::transformedBox(m, box.x0 - pad, box.y0 - pad, box.x1 + pad, box.y1 + pad);
    // Strokes scale with the matrix; a hairline stays one pixel. One more pixel for the anti-aliased edge.
    x0 = d.x0 - 1;
    y0 = d.y0 - 1;
    x1 = d.x1 + 1;
    y1 = d.y1 + 1;
    // NaN or infinite edges count as nothing to draw; the outputs have been written by then, so
    // they mean something only when this returns true.
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

void GraphicsRaster::rasterize(const Graphics& g, const detail::PlanItem& item, const Matrix& m, std::uint32_t* pixels,
                               int width, int height)
{
    std::fill(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height, 0u);
    // Cairo draws straight into the caller's memory, which must hold width * height pixels with no
    // gap between rows.
    CairoSurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                CAIRO_FORMAT_ARGB32, width, height, width * 4),
                            &cairo_surface_destroy);
    CairoPtr cr(cairo_create(surface.get()), &cairo_destroy);
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_DEFAULT);
    Replayer replayer(cr.get());
    replayer.run(g._commands, g._bitmaps, item, m);
    // Makes cairo finish pending drawing, so the result is in pixels before the caller reads them.
    cairo_surface_flush(surface.get());
}
} // namespace kit
