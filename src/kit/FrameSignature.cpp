#include "kit/FrameSignature.h"

#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/GL.h"
#include "kit/Graphics.h"
#include "kit/GraphicsPlan.h"
#include "kit/OpenGLView.h"
#include "kit/Tilesheet.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kit
{
namespace
{
// Marks where records start, so a value can never be read as the start of another record.
constexpr std::uint64_t NODE = 0x4E4F4445;
constexpr std::uint64_t HIDDEN = 0x48494445;
constexpr std::uint64_t NONE = 0;

// The commands whose data this file records. One that keeps its data elsewhere must be added here, with that
// data, before frames holding it can be kept; until then they are always drawn.
bool isKnown(detail::GraphicsAccess::Op op)
{
    using Op = detail::GraphicsAccess::Op;
    switch (op)
    {
    case Op::BeginFill:
    case Op::BeginBitmapFill:
    case Op::EndFill:
    case Op::LineStyle:
    case Op::MoveTo:
    case Op::LineTo:
    case Op::CurveTo:
    case Op::Rect:
    case Op::RoundRect:
    case Op::Ellipse:
    case Op::Tiles:
    case Op::Triangles:
    case Op::Quads:
        return true;
    default:
        return false;
    }
}
} // namespace

bool FrameSignature::repeatsLast(DisplayObject& root, int width, int height, std::uint32_t rgb)
{
    _used = 0;
    // Drawn into a post-processing capture, the picture also depends on what the passes do with it.
    _comparable = !GL::boundFramebuffer();
    word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 32 | static_cast<std::uint32_t>(height));
    word(rgb);
    node(root);
    const bool same = _comparable && _hasLast && _used == _lastUsed &&
                      std::memcmp(_current.data(), _last.data(), _used * sizeof(std::uint64_t)) == 0;
    std::swap(_current, _last);
    _lastUsed = _used;
    _hasLast = _comparable;
    return same;
}

void FrameSignature::forget()
{
    _hasLast = false;
}

void FrameSignature::node(DisplayObject& o)
{
    // The renderer draws nothing of a hidden object or its children, whatever they hold.
    if (!o.get_visible())
    {
        word(HIDDEN);
        return;
    }
    word(NODE);
    if (dynamic_cast<OpenGLView*>(&o))
        _comparable = false;
    const Matrix m = o.contentMatrix();
    for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        number(v);
    const ColorTransform ct = o.effectiveColorTransform();
    for (const double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                           ct.greenOffset, ct.blueOffset, ct.alphaOffset})
        number(v);
    word(static_cast<std::uint64_t>(o.get_blendMode()));
    if (const auto& sr = o.get_scrollRect())
    {
        word(1);
        for (const double v : {sr->x, sr->y, sr->width, sr->height})
            number(v);
    }
    else
        word(NONE);
    if (BitmapData* b = o.contentBitmap())
    {
        // Versions never repeat across bitmaps, so a new bitmap in a freed one's memory still differs. A bitmap
        // unlocked with changes is drawn with its new pixels from then on.
        word(b->version());
        word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(b->get_width())) << 32 |
             static_cast<std::uint32_t>(b->get_height()));
        word(static_cast<std::uint64_t>(o.contentSmoothing()) |
             static_cast<std::uint64_t>(o.contentPixelSnapping()) << 1 |
             static_cast<std::uint64_t>(b->hasPendingUpload()) << 2);
    }
    else
        word(NONE);
    if (const Graphics* g = o.graphicsOrNull())
        graphics(*g);
    else
        word(NONE);
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&o))
    {
        const auto& children = container->children();
        word(children.size());
        for (const auto& child : children)
            node(*child);
    }
    else
        word(NONE);
}

void FrameSignature::graphics(const Graphics& g)
{
    using A = detail::GraphicsAccess;
    const auto& commands = A::commands(g);
    word(commands.size());
    for (const A::Command& c : commands)
    {
        if (!isKnown(c.op))
            _comparable = false;
        // Field by field: the padding of a command holds nothing that can be compared.
        word(static_cast<std::uint64_t>(c.op) | static_cast<std::uint64_t>(c.rgb) << 8 |
             static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.ref)) << 32);
        word(static_cast<std::uint32_t>(c.flags));
        word(static_cast<std::uint64_t>(c.first) << 32 | c.count);
        word(static_cast<std::uint64_t>(c.first2) << 32 | c.count2);
        word(static_cast<std::uint64_t>(c.first3) << 32 | c.count3);
        word(static_cast<std::uint64_t>(c.first4) << 32 | c.count4);
        for (const double v : c.v)
            number(v);
    }
    const auto& values = A::values(g);
    word(values.size());
    bytes(values.data(), values.size() * sizeof(double));
    const auto& ints = A::ints(g);
    word(ints.size());
    bytes(ints.data(), ints.size() * sizeof(int));
    const auto& floats = A::floats(g);
    word(floats.size());
    bytes(floats.data(), floats.size() * sizeof(float));
    const auto bitmap = [this](const BitmapData* b)
    {
        if (!b)
        {
            word(NONE);
            return;
        }
        word(b->version());
        word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(b->get_width())) << 32 |
             static_cast<std::uint32_t>(b->get_height()));
        word(static_cast<std::uint64_t>(b->hasPendingUpload()));
    };
    const auto& bitmaps = A::bitmaps(g);
    word(bitmaps.size());
    for (const auto& b : bitmaps)
        bitmap(b.get());
    const auto& sheets = A::sheets(g);
    word(sheets.size());
    for (const auto& sheet : sheets)
    {
        if (!sheet)
        {
            word(NONE);
            continue;
        }
        // Tile rectangles are only ever added, so the serial and the count name the rectangles exactly.
        word(sheet->serial());
        word(static_cast<std::uint64_t>(sheet->get_numTiles()));
        bitmap(sheet->get_bitmapData().get());
    }
}

void FrameSignature::word(std::uint64_t value)
{
    if (_used == _current.size())
        _current.resize(std::max<std::size_t>(_current.size() * 2, 1024));
    _current[_used++] = value;
}

void FrameSignature::number(double value)
{
    // Bit for bit: -0 and 0 differ, which at worst draws a frame that was not needed.
    word(std::bit_cast<std::uint64_t>(value));
}

void FrameSignature::bytes(const void* data, std::size_t count)
{
    const std::size_t words = (count + 7) / 8;
    if (words == 0)
        return;
    if (_used + words > _current.size())
        _current.resize(std::max(_current.size() * 2, _used + words));
    // The last word's tail stays zero, so only the bytes given are compared.
    _current[_used + words - 1] = 0;
    std::memcpy(_current.data() + _used, data, count);
    _used += words;
}
} // namespace kit
