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
    _prefixOnly = false;
    _marked = nullptr;
    return record(root, width, height, rgb);
}

namespace
{
// Whether a drawn object holds a mark: most frames have none, and then nothing need be recorded.
bool holdsMark(DisplayObject& o)
{
    if (!o.get_visible())
        return false;
    if (const Graphics* g = o.graphicsOrNull(); g && detail::GraphicsAccess::restingEnd(*g))
        return true;
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : container->children())
            if (holdsMark(*child))
                return true;
    return false;
}
} // namespace

FrameSignature::Prefix FrameSignature::restingPrefix(DisplayObject& root, int width, int height, std::uint32_t rgb)
{
    _prefixOnly = true;
    _marked = nullptr;
    _reach = 0;
    if (!holdsMark(root))
    {
        _hasLast = false;
        return Prefix::Unmarked;
    }
    _ends.clear();
    _used = 0;
    _comparable = !GL::boundFramebuffer();
    word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 32 | static_cast<std::uint32_t>(height));
    word(rgb);
    node(root);
    _prefixUsed = _used;
    const bool found = _marked && _comparable;
    if (found)
        tail(*_marked);
    const bool same = found && _hasLast && _prefixUsed == _lastPrefixUsed &&
                      std::memcmp(_current.data(), _last.data(), _prefixUsed * sizeof(std::uint64_t)) == 0;
    if (same)
    {
        _reach = detail::GraphicsAccess::restingEnd(*_marked)->commands;
        std::size_t from = 0;
        for (std::size_t i = 0; i < std::min(_ends.size(), _lastEnds.size()) && _ends[i] == _lastEnds[i]; ++i)
        {
            if (std::memcmp(_current.data() + _prefixUsed + from, _last.data() + _lastPrefixUsed + from,
                            (_ends[i] - from) * sizeof(std::uint64_t)) != 0)
                break;
            from = _ends[i];
            ++_reach;
        }
    }
    std::swap(_current, _last);
    std::swap(_ends, _lastEnds);
    _lastUsed = _used;
    _lastPrefixUsed = _prefixUsed;
    // What has no mark never matches the next frame either.
    _hasLast = found;
    if (!found)
    {
        _marked = nullptr;
        return Prefix::Unmarked;
    }
    return same ? Prefix::Same : Prefix::Changed;
}

bool FrameSignature::record(DisplayObject& root, int width, int height, std::uint32_t rgb)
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
    // Past the resting mark nothing counts.
    if (_marked)
        return;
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
        b->markShown();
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
        {
            node(*child);
            if (_marked)
                break;
        }
    }
    else
        word(NONE);
}

void FrameSignature::graphics(const Graphics& g)
{
    using A = detail::GraphicsAccess;
    const auto& commands = A::commands(g);
    const auto& values = A::values(g);
    const auto& ints = A::ints(g);
    const auto& floats = A::floats(g);
    const auto& bitmaps = A::bitmaps(g);
    const auto& sheets = A::sheets(g);
    const auto size = [](const auto& store) { return static_cast<std::uint32_t>(store.size()); };
    A::Extent upTo{size(commands), size(values), size(ints), size(floats), size(bitmaps), size(sheets)};
    // Commands keep their data in order, so what comes before a mark uses only the stores as they were then.
    if (_prefixOnly && A::restingEnd(g))
    {
        upTo = *A::restingEnd(g);
        _marked = &g;
    }
    word(upTo.commands);
    for (std::uint32_t i = 0; i < upTo.commands; ++i)
    {
        const A::Command& c = commands[i];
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
    word(upTo.values);
    bytes(values.data(), upTo.values * sizeof(double));
    word(upTo.ints);
    bytes(ints.data(), upTo.ints * sizeof(int));
    word(upTo.floats);
    bytes(floats.data(), upTo.floats * sizeof(float));
    word(upTo.bitmaps);
    for (std::uint32_t i = 0; i < upTo.bitmaps; ++i)
        bitmap(bitmaps[i].get());
    word(upTo.sheets);
    for (std::uint32_t i = 0; i < upTo.sheets; ++i)
        sheet(sheets[i].get());
}

void FrameSignature::tail(const Graphics& g)
{
    using A = detail::GraphicsAccess;
    using Op = A::Op;
    const auto& commands = A::commands(g);
    const auto& values = A::values(g);
    const auto& ints = A::ints(g);
    const auto& floats = A::floats(g);
    const auto& bitmaps = A::bitmaps(g);
    const auto& sheets = A::sheets(g);
    const auto bitmapAt = [&](int ref) { bitmap(ref >= 0 ? bitmaps[static_cast<std::size_t>(ref)].get() : nullptr); };
    for (std::size_t i = A::restingEnd(g)->commands; i < commands.size(); ++i)
    {
        const A::Command& c = commands[i];
        if (!isKnown(c.op))
            return;
        // The data each command reads is recorded with it, not where it lies in the stores.
        word(static_cast<std::uint64_t>(c.op) | static_cast<std::uint64_t>(c.rgb) << 8);
        word(static_cast<std::uint32_t>(c.flags));
        for (const double v : c.v)
            number(v);
        switch (c.op)
        {
        case Op::Tiles:
            word(c.count);
            bytes(values.data() + c.first, c.count * sizeof(double));
            sheet(sheets[static_cast<std::size_t>(c.ref)].get());
            break;
        case Op::Quads:
            word(c.count);
            bytes(floats.data() + c.first, c.count * sizeof(float));
            bitmapAt(c.ref);
            break;
        case Op::Triangles:
            word(static_cast<std::uint64_t>(c.count) << 32 | c.count2);
            word(static_cast<std::uint64_t>(c.count3) << 32 | c.count4);
            bytes(values.data() + c.first, c.count * 2 * sizeof(double));
            bytes(ints.data() + c.first2, c.count2 * sizeof(int));
            bytes(values.data() + c.first3, c.count3 * 2 * sizeof(double));
            bytes(ints.data() + c.first4, c.count4 * sizeof(int));
            bitmapAt(c.ref);
            break;
        case Op::BeginBitmapFill:
            bitmapAt(c.ref);
            break;
        default:
            break;
        }
        _ends.push_back(_used - _prefixUsed);
    }
}

void FrameSignature::bitmap(const BitmapData* b)
{
    if (!b)
    {
        word(NONE);
        return;
    }
    b->markShown();
    word(b->version());
    word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(b->get_width())) << 32 |
         static_cast<std::uint32_t>(b->get_height()));
    word(static_cast<std::uint64_t>(b->hasPendingUpload()));
}

void FrameSignature::sheet(const Tilesheet* s)
{
    if (!s)
    {
        word(NONE);
        return;
    }
    // Tile rectangles are only ever added, so the serial and the count name the rectangles exactly.
    word(s->serial());
    word(static_cast<std::uint64_t>(s->get_numTiles()));
    bitmap(s->get_bitmapData().get());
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
