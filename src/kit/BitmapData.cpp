/*
 * Keeps a picture's pixels as 32-bit ARGB in one of three states: a single fill colour, a full
 * array, or compressed bytes from which the array is decoded again. Code that needs the array
 * calls expand first, which leaves either of the other two states, and pixel edits call touch.
 * Static lists track the bitmaps that hold a texture, wait for one or are being decoded ahead; the
 * destructor takes a bitmap out of them. Files asked for with prepareLoad wait in a locked list
 * until load takes them or they are dropped.
 */
#include "kit/BitmapData.h"

#include "kit/DisplayRaster.h"
#include "kit/ImageDecoder.h"
#include "kit/PixelOps.h"
#include "kit/TextureRelease.h"

#include "core/Error.h"
#include "core/Number.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace kit
{
namespace
{
constexpr std::uint32_t OPAQUE = 0xFF000000u;

// An integer rectangle clipped to width x height; empty when nothing is left.
struct Span2
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

// The sums with w and h are made in 64 bits, so a large x plus a large width cannot overflow an
// int. On a bitmap 10 wide, x = -5 with width 20 gives x0 = 0 and x1 = min(15, 10) = 10. A
// negative width or height ends up as an empty span.
Span2 clipRect(const Rectangle& r, int width, int height)
{
    const int x = core::toInt32(r.x), y = core::toInt32(r.y);
    const std::int64_t w = core::toInt32(r.width), h = core::toInt32(r.height);
    Span2 s;
    s.x0 = std::max(x, 0);
    s.y0 = std::max(y, 0);
    s.x1 = static_cast<int>(std::min<std::int64_t>(x + w, width));
    s.y1 = static_cast<int>(std::min<std::int64_t>(y + h, height));
    return s;
}

// Any value that is not red, green or blue falls to the alpha shift, so copyChannel checks both
// channels with isChannel before it calls this.
std::uint32_t channelShift(int channel)
{
    switch (channel)
    {
    case BitmapDataChannel::RED:
        return 16;
    case BitmapDataChannel::GREEN:
        return 8;
    case BitmapDataChannel::BLUE:
        return 0;
    default:
        return 24;
    }
}

bool isChannel(int c)
{
    return c == BitmapDataChannel::RED || c == BitmapDataChannel::GREEN || c == BitmapDataChannel::BLUE ||
           c == BitmapDataChannel::ALPHA;
}

detail::PixelTarget targetOf(BitmapData& b, std::span<std::uint32_t> px)
{
    return detail::PixelTarget{px.data(), b.get_width(), b.get_height(), !b.get_transparent()};
}

// The bytes of the pixel arrays of all bitmaps together. It is atomic because bitmaps are made on
// more than one thread, and relaxed order is enough as no other data is published through it.
std::atomic<std::int64_t> heldBytes{0};
} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb) : _transparent(transparent)
{
    // A size below 1 returns before a size or colour is set. The loaders and clone rely on this:
    // they make an empty 0 x 0 bitmap and fill it in afterwards.
    if (width < 1 || height < 1)
        return;
    _width = width;
    _height = height;
    // One colour until a pixel is written or read in bulk: a full-screen veil costs no memory of its size.
    _solid = true;
    // An opaque bitmap has its alpha forced to 255 wherever a colour comes in: 0x00112233 is kept
    // as 0xFF112233.
    _fill = transparent ? fillArgb : fillArgb | OPAQUE;
}

// Const because reading needs it too: only the way the pixels are stored changes, not the picture.
// It may throw core::Error when released pixels cannot be decoded again. Afterwards _solid and
// _released are both false, so direct indexing into _pixels is valid for a bitmap with a size.
void BitmapData::expand() const
{
    // Whoever asks for the pixels may ask again: they stay from now on.
    _pixelsRead = true;
    if (_released)
        restorePixels();
    if (!_solid)
        return;
    holdPixels(std::vector<std::uint32_t>(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), _fill));
    _solid = false;
}

// The array is swapped only through here, so that heldBytes stays right. The difference is counted
// before the move, while both sizes are still known: giving up 100 x 100 pixels adds (0 - 10000) *
// 4 = -40000.
void BitmapData::holdPixels(std::vector<std::uint32_t> pixels) const
{
    heldBytes.fetch_add((static_cast<std::int64_t>(pixels.size()) - static_cast<std::int64_t>(_pixels.size())) * 4,
                        std::memory_order_relaxed);
    _pixels = std::move(pixels);
}

std::int64_t BitmapData::heldPixelBytes()
{
    return heldBytes.load(std::memory_order_relaxed);
}

void BitmapData::releaseUploadedPixels()
{
    // Pixels are let go only if compressed bytes are there to rebuild them and nobody has asked
    // for them through expand. Edits to the array go through expand as well, so an edited picture
    // is not thrown away for its older compressed form. Whether the texture was really uploaded is
    // for the caller to know.
    if (!_encoded || _pixelsRead || _released || _pixels.empty())
        return;
    holdPixels({});
    _released = true;
}

void BitmapData::restorePixels() const
{
    if (!_released)
        return;
    // The same bytes through the same decoder give the same pixels; the version stays, so does the texture.
    int w = 0, h = 0;
    std::vector<std::uint32_t> decoded;
    if (_decodeAhead)
    {
        // The move leaves _decodeAhead null and the entry leaves the list before the job is taken.
        // If the job failed and this throws, _released is still true, so the next call decodes the
        // bytes directly instead of asking a spent job.
        const std::shared_ptr<BackgroundDecoder::Job> job = std::move(_decodeAhead);
        auto& list = decodingAhead();
        list.erase(std::find(list.begin(), list.end(), this));
        BackgroundDecoder::Decoded ahead = BackgroundDecoder::take(*job);
        if (!ahead.error.empty())
            throw core::Error(ahead.error);
        w = ahead.width;
        h = ahead.height;
        decoded = std::move(ahead.pixels);
    }
    else
        decoded = ImageDecoder::decodeArgb(*_encoded->bytes, _encoded->sourceName, w, h);
    // Every index is computed from _width and _height, so an array of another size must not be
    // installed.
    if (w != _width || h != _height)
        throw core::Error(_encoded->sourceName + ": the image decodes to another size than before");
    holdPixels(std::move(decoded));
    _released = false;
}

namespace
{
// Set once the exit handlers destroy the first of the lists below. A bitmap held by a static object made before
// them (a picture a program keeps for its run) is destroyed after them and has nothing left to leave; no frame
// walks them any more.
bool listsGone = false;

// The list types differ only in the constness of their pointers. The destructor body runs before
// entries is destroyed, so the flag is already up when the vector goes.
template <typename Entry> struct BitmapList
{
    std::vector<Entry> entries;
    BitmapList() = default;
    BitmapList(const BitmapList&) = delete;
    BitmapList& operator=(const BitmapList&) = delete;
    ~BitmapList() { listsGone = true; }
};

// Every bitmap holding a texture name, each knowing its place, so the idle check needs no search.
std::vector<BitmapData*>& texturedBitmaps()
{
    static BitmapList<BitmapData*> list;
    return list.entries;
}
} // namespace

// Removes the entry without a search by moving the last one into its place. With A, B, C, D
// listed, releasing B puts D in slot 1, sets D's _textureListed to 1 and shortens the list to
// three. The largest size_t means not listed.
void BitmapData::releaseTextureName()
{
    detail::releaseTexture(_texture, _textureContext);
    _texture = 0;
    _textureTorn = false;
    if (_textureListed == std::numeric_limits<std::size_t>::max() || listsGone)
        return;
    auto& list = texturedBitmaps();
    list[_textureListed] = list.back();
    list[_textureListed]->_textureListed = _textureListed;
    list.pop_back();
    // Reset last: when this bitmap is itself the last entry, the lines above write its own index
    // back to it.
    _textureListed = std::numeric_limits<std::size_t>::max();
}

void BitmapData::listTexture()
{
    if (_textureListed != std::numeric_limits<std::size_t>::max())
        return;
    // The index is the size before the push, which is the slot the new entry gets.
    _textureListed = texturedBitmaps().size();
    texturedBitmaps().push_back(this);
}

std::vector<BitmapData*>& BitmapData::preparing()
{
    static BitmapList<BitmapData*> list;
    return list.entries;
}

void BitmapData::prepareTexture()
{
    // The _preparing flag keeps a bitmap in the list at most once, which stopPreparing relies on
    // when it erases a single entry. One without a size has nothing to upload.
    if (_preparing || _disposed || _width < 1 || textureReady())
        return;
    _preparing = true;
    markShown();
    preparing().push_back(this);
    // Only released pixels need decoding; a solid or expanded bitmap has its colours at hand. The
    // job shares the compressed bytes, so they outlive this bitmap if it is destroyed meanwhile.
    // _decodeAhead and the list entry are set together and must be cleared together.
    if (_released && !_decodeAhead)
    {
        _decodeAhead = BackgroundDecoder::decodeBytes(_encoded->bytes, _encoded->sourceName);
        decodingAhead().push_back(this);
    }
}

std::vector<const BitmapData*>& BitmapData::decodingAhead()
{
    static BitmapList<const BitmapData*> list;
    return list.entries;
}

void BitmapData::dropDecodeAhead() const
{
    if (!_decodeAhead)
        return;
    // The job is cancelled even when the lists are gone, as the worker is never destroyed and can
    // still be asked.
    BackgroundDecoder::cancel(*_decodeAhead);
    _decodeAhead.reset();
    if (listsGone)
        return;
    auto& list = decodingAhead();
    list.erase(std::find(list.begin(), list.end(), this));
}

// True while the job is queued or running. Without a job it is false, so a caller does not wait
// for a decode nobody asked for.
bool BitmapData::awaitingDecode() const
{
    return _decodeAhead && !BackgroundDecoder::finished(*_decodeAhead);
}

// Takes back what the worker has finished, without blocking on the rest. It calls restorePixels
// rather than expand, so _pixelsRead stays as it was and the pixels can be released again after
// the upload. A failed decode throws from here; its entry has left the list by then.
void BitmapData::collectDecoded()
{
    auto& list = decodingAhead();
    // Backwards: taking one back removes it from the list.
    for (std::size_t i = list.size(); i-- > 0;)
        if (i < list.size() && !list[i]->awaitingDecode())
            list[i]->restorePixels();
}

void BitmapData::stopPreparing()
{
    if (!_preparing)
        return;
    _preparing = false;
    if (listsGone)
        return;
    auto& list = preparing();
    list.erase(std::find(list.begin(), list.end(), this));
}

void BitmapData::dropIdleTextures(double idleMs)
{
    auto& list = texturedBitmaps();
    // Backwards: giving one back moves the last into its place.
    for (std::size_t i = list.size(); i-- > 0;)
    {
        BitmapData& b = *list[i];
        // With idleMs at 30000, a bitmap last shown at 1000 becomes idle in the frame at 31000.
        // One being prepared is kept, since its texture is wanted soon although it has not been on
        // screen.
        const bool idle = frameMs - b._shownMs >= idleMs && !b._preparing;
        // A one-colour bitmap's texture is one texel; a locked one keeps its texture until unlocked.
        if (!idle || b._solid || b._lockDepth > 0 || (b._pixels.empty() && !b._released))
            continue;
        // The entry moved into slot i comes from the end of the list, which this loop has already
        // visited, so none is skipped.
        b.releaseTextureName();
        // nextVersion counts from 1, so 0 equals no version it hands out and the picture counts as
        // not uploaded.
        b._uploadedVersion = 0;
        b._textureWidth = b._textureHeight = 0;
    }
}

// The lists hold plain pointers to this object, so it has to leave them before its memory goes.
// Cancelling the decode also keeps the worker from starting one that nobody will read.
BitmapData::~BitmapData()
{
    dropDecodeAhead();
    stopPreparing();
    releaseTextureName();
    heldBytes.fetch_sub(static_cast<std::int64_t>(_pixels.size()) * 4, std::memory_order_relaxed);
}

namespace
{
// Files asked for ahead and not loaded yet, the oldest first; loads happen on the asset loader's thread too.
struct PreparedLoad
{
    std::string path;
    std::shared_ptr<BackgroundDecoder::Job> job;
    double askedMs = 0; // the kit clock's time of the frame it was asked in
};

struct PreparedLoads
{
    // Held while the worker's own lock is taken inside decodeFile and finished. The worker never
    // takes this one, so the two are always locked in the same order.
    std::mutex lock;
    std::vector<PreparedLoad> jobs;
};

PreparedLoads& preparedLoads()
{
    static PreparedLoads prepared;
    return prepared;
}

// The entry is removed under the lock, so two threads loading the same path cannot both get the
// job: the second gets null and reads the file itself.
std::shared_ptr<BackgroundDecoder::Job> takePreparedLoad(const std::string& path)
{
    PreparedLoads& prepared = preparedLoads();
    const std::lock_guard<std::mutex> held(prepared.lock);
    const auto found = std::find_if(prepared.jobs.begin(), prepared.jobs.end(),
                                    [&path](const PreparedLoad& entry) { return entry.path == path; });
    if (found == prepared.jobs.end())
        return nullptr;
    std::shared_ptr<BackgroundDecoder::Job> job = std::move(found->job);
    prepared.jobs.erase(found);
    return job;
}
} // namespace

void BitmapData::prepareLoad(const std::string& path)
{
    PreparedLoads& prepared = preparedLoads();
    std::shared_ptr<BackgroundDecoder::Job> dropped;
    {
        const std::lock_guard<std::mutex> held(prepared.lock);
        for (PreparedLoad& entry : prepared.jobs)
            if (entry.path == path)
            {
                // Asking again only renews the time. The entry keeps its place and its job, so the
                // file is not queued twice and the front stays the one first asked for.
                entry.askedMs = frameMs;
                return;
            }
        if (prepared.jobs.size() >= PREPARED_LOADS)
        {
            // The list is full, so the front entry makes room. Its job is only moved out here and
            // cancelled after the lock is released, because freeing decoded pixels can take a
            // while.
            dropped = std::move(prepared.jobs.front().job);
            prepared.jobs.erase(prepared.jobs.begin());
        }
        prepared.jobs.push_back({path, BackgroundDecoder::decodeFile(path), frameMs});
    }
    if (dropped)
        BackgroundDecoder::cancel(*dropped);
}

// False has two meanings: the decode is finished, or the path was never prepared, in which case
// load reads and decodes it on the calling thread.
bool BitmapData::loadWaits(const std::string& path)
{
    PreparedLoads& prepared = preparedLoads();
    const std::lock_guard<std::mutex> held(prepared.lock);
    for (const PreparedLoad& entry : prepared.jobs)
        if (entry.path == path)
            return !BackgroundDecoder::finished(*entry.job);
    return false;
}

void BitmapData::dropUntakenLoads()
{
    std::vector<std::shared_ptr<BackgroundDecoder::Job>> dropped;
    {
        PreparedLoads& prepared = preparedLoads();
        const std::lock_guard<std::mutex> held(prepared.lock);
        // A clock set back (a test's) counts from now.
        const auto stale = [](const PreparedLoad& entry)
        { return frameMs - entry.askedMs >= PREPARED_LOAD_MS || frameMs < entry.askedMs; };
        if (std::none_of(prepared.jobs.begin(), prepared.jobs.end(), stale))
            return;
        // Moving the job out leaves a null pointer in the entry, and that null marks it for
        // erase_if below. Entries still wanted hold a job, so they stay.
        for (PreparedLoad& entry : prepared.jobs)
            if (stale(entry))
                dropped.push_back(std::move(entry.job));
        std::erase_if(prepared.jobs, [](const PreparedLoad& entry) { return !entry.job; });
    }
    for (const std::shared_ptr<BackgroundDecoder::Job>& job : dropped)
        BackgroundDecoder::cancel(*job);
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path)
{
    if (const std::shared_ptr<BackgroundDecoder::Job> job = takePreparedLoad(path))
    {
        // Blocks if the worker is in the middle of this file; if it has not started, the decode
        // happens here on the calling thread.
        BackgroundDecoder::Decoded decoded = BackgroundDecoder::take(*job);
        // What was read ahead is the file as it was then: one replaced, made or removed since is read as it is now.
        if (decoded.stamp == ImageDecoder::stampOf(path))
        {
            // A failure counts only if the file is unchanged: the same file would fail again. With
            // another stamp the failure is ignored and the file is read afresh below.
            if (!decoded.error.empty())
                throw core::Error(decoded.error);
            auto b = std::make_shared<BitmapData>(0, 0, true, 0);
            b->adoptDecoded(std::move(decoded.bytes), path, decoded.width, decoded.height, std::move(decoded.pixels));
            return b;
        }
    }
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(ImageDecoder::readFile(path));
    auto b = std::make_shared<BitmapData>(0, 0, true, 0);
    b->decodeHeld(std::move(bytes), path);
    return b;
}

std::shared_ptr<BitmapData> BitmapData::fromBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    auto b = std::make_shared<BitmapData>(0, 0, true, 0);
    b->decode(bytes, sourceName);
    return b;
}

void BitmapData::decode(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    // The bytes are copied because the bitmap keeps them for later decodes, while the caller's
    // span may be gone by then.
    decodeHeld(std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()), sourceName);
}

void BitmapData::decodeHeld(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& sourceName)
{
    int w = 0, h = 0;
    std::vector<std::uint32_t> decoded = ImageDecoder::decodeArgb(*bytes, sourceName, w, h);
    // Only now, after the decode succeeded, does this bitmap change.
    adoptDecoded(std::move(bytes), sourceName, w, h, std::move(decoded));
}

void BitmapData::adoptDecoded(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& sourceName,
                              int w, int h, std::vector<std::uint32_t> decoded)
{
    // Set before replacePixels, which would otherwise force every alpha to 255 when an opaque
    // bitmap is decoded into. Clearing _pixelsRead makes the new pixels releasable again, whatever
    // was read from the old ones.
    _transparent = true;
    _disposed = false;
    _released = false;
    _pixelsRead = false;
    replacePixels(w, h, std::move(decoded));
    // The compressed bytes are a small part of the pixels; they let the pixels go once uploaded.
    if (_width > 0)
        _encoded = Encoded{std::move(bytes), sourceName};
}

void BitmapData::replacePixels(int width, int height, std::vector<std::uint32_t> pixels)
{
    // A size and an array that do not fit each other make an empty bitmap instead of a wrong one:
    // 4 x 3 needs exactly 12 pixels, and 11 give 0 x 0. The size is tested first, so no negative
    // number is turned into a huge size_t.
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    {
        width = height = 0;
        pixels.clear();
    }
    _width = width;
    _height = height;
    _solid = false;
    _released = false;
    holdPixels(std::move(pixels));
    if (!_transparent)
        for (std::uint32_t& p : _pixels)
            p |= OPAQUE;
    touch();
}

Rectangle BitmapData::get_rect() const
{
    return Rectangle{0, 0, static_cast<double>(_width), static_cast<double>(_height)};
}

std::uint32_t BitmapData::getPixel(int x, int y) const
{
    return getPixel32(x, y) & 0xFFFFFFu;
}

// A point outside reads as 0, transparent black, which copyPixels uses for points beyond its alpha
// bitmap. A one-colour bitmap answers from _fill without allocating its array.
std::uint32_t BitmapData::getPixel32(int x, int y) const
{
    if (!inside(x, y))
        return 0;
    if (_solid)
        return _fill;
    expand();
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb)
{
    if (!inside(x, y))
        return;
    expand();
    std::uint32_t& p =
        _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
    // Alpha stays as it was: 0x80112233 set to 0x445566 becomes 0x80445566.
    p = (p & OPAQUE) | (rgb & 0xFFFFFFu);
    touch();
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    if (!inside(x, y))
        return;
    expand();
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)] =
        _transparent ? argb : argb | OPAQUE;
    touch();
}

// Four bytes a pixel in the order alpha, red, green, blue, whatever the machine's byte order:
// 0x80FF0010 gives 80 FF 00 10. Only the part of rect inside the bitmap is written, so the result
// can be shorter than the rectangle asked for.
std::vector<std::uint8_t> BitmapData::getPixels(const Rectangle& rect) const
{
    std::vector<std::uint8_t> out;
    const Span2 s = clipRect(rect, _width, _height);
    if (s.isEmpty())
        return out;
    out.reserve(static_cast<std::size_t>(s.x1 - s.x0) * static_cast<std::size_t>(s.y1 - s.y0) * 4);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
        {
            const std::uint32_t p = getPixel32(x, y);
            out.push_back(static_cast<std::uint8_t>(p >> 24));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p));
        }
    return out;
}

// The bytes fill the clipped rectangle row by row, just as getPixels writes it, so the two match
// for the same rect and bitmap size.
void BitmapData::setPixels(const Rectangle& rect, std::span<const std::uint8_t> bytes)
{
    const Span2 s = clipRect(rect, _width, _height);
    if (s.isEmpty())
        return;
    expand();
    std::size_t i = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
        {
            // Input that runs out ends the work: pixels already written stay and one to three
            // leftover bytes are ignored. The change still has to be announced with touch.
            if (i + 4 > bytes.size())
            {
                touch();
                return;
            }
            const std::uint32_t p = static_cast<std::uint32_t>(bytes[i]) << 24 |
                                    static_cast<std::uint32_t>(bytes[i + 1]) << 16 |
                                    static_cast<std::uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3];
            _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)] =
                _transparent ? p : p | OPAQUE;
            i += 4;
        }
    touch();
}

void BitmapData::fillRect(const Rectangle& rect, std::uint32_t argb)
{
    const Span2 s = clipRect(rect, _width, _height);
    if (s.isEmpty())
        return;
    const std::uint32_t value = _transparent ? argb : argb | OPAQUE;
    // Only a fill covering the whole bitmap may skip expand; a smaller one leaves two colours,
    // which _fill cannot hold.
    if (_solid && s.x0 == 0 && s.y0 == 0 && s.x1 == _width && s.y1 == _height)
    {
        // Still one colour, only another; pixels once there stay, as spans of them may be held.
        _fill = value;
        touch();
        return;
    }
    expand();
    for (int y = s.y0; y < s.y1; ++y)
    {
        std::uint32_t* row = &_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width)];
        std::fill(row + s.x0, row + s.x1, value);
    }
    touch();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point* alphaPoint, bool mergeAlpha)
{
    // All arrays are made before the loop, so no getPixel32 call inside it can replace _pixels
    // while a reference into it is held.
    expand();
    source.expand();
    if (alphaBitmap != nullptr)
        alphaBitmap->expand();
    if (_pixels.empty() || source._pixels.empty())
        return;
    int sx = core::toInt32(sourceRect.x), sy = core::toInt32(sourceRect.y);
    int w = core::toInt32(sourceRect.width), h = core::toInt32(sourceRect.height);
    int dx = core::toInt32(destPoint.x), dy = core::toInt32(destPoint.y);
    // The corner before clipping, kept because the alpha bitmap is lined up with the rectangle as
    // asked, not with what is left of it.
    const int originX = sx, originY = sy;
    // Clip against the source, then the destination, moving both corners together.
    const auto clipLow = [](int& start, int& otherStart, int& length)
    {
        if (start < 0)
        {
            length += start;
            otherStart -= start;
            start = 0;
        }
    };
    clipLow(sx, dx, w);
    clipLow(sy, dy, h);
    w = std::min(w, source._width - sx);
    h = std::min(h, source._height - sy);
    // Raising sx here takes as much off w, so sx + w stays within the source. The upper limit of
    // the destination comes last because the first clipping may have moved dx to the right.
    clipLow(dx, sx, w);
    clipLow(dy, sy, h);
    w = std::min(w, _width - dx);
    h = std::min(h, _height - dy);
    if (w <= 0 || h <= 0)
        return;
    const int alphaOffsetX = alphaPoint ? core::toInt32(alphaPoint->x) : 0;
    const int alphaOffsetY = alphaPoint ? core::toInt32(alphaPoint->y) : 0;
    const bool same = &source == this;
    // Within one bitmap, walk away from the overlap so no pixel is read after it was written.
    const bool rowsUp = same && dy > sy;
    // Columns matter only for a shift within the same rows. If the rows differ, the row order
    // alone ensures that a source row is read before it is overwritten.
    const bool colsLeft = same && dy == sy && dx > sx;
    for (int j = 0; j < h; ++j)
    {
        const int row = rowsUp ? h - 1 - j : j;
        for (int k = 0; k < w; ++k)
        {
            const int col = colsLeft ? w - 1 - k : k;
            std::uint32_t src = source.getPixel32(sx + col, sy + row);
            if (!source._transparent)
                src |= OPAQUE;
            if (alphaBitmap)
            {
                // If the copy began at source column -3, column 0 reads the mask 3 to the right of
                // alphaPoint.
                const std::uint32_t mask =
                    alphaBitmap->getPixel32(alphaOffsetX + (sx + col - originX), alphaOffsetY + (sy + row - originY)) >>
                    24;
                // Scales one alpha by the other and rounds to the nearest: 128 and 128 give (16384
                // + 127) / 255 = 64. Colour bits are left as they are, even where the mask is 0.
                const std::uint32_t a = ((src >> 24) * mask + 127) / 255;
                src = (src & 0xFFFFFFu) | a << 24;
            }
            std::uint32_t& d = _pixels[static_cast<std::size_t>(dy + row) * static_cast<std::size_t>(_width) +
                                       static_cast<std::size_t>(dx + col)];
            std::uint32_t out = mergeAlpha ? detail::blendOver(src, d) : src;
            if (!_transparent)
                out |= OPAQUE;
            d = out;
        }
    }
    touch();
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             int sourceChannel, int destChannel)
{
    expand();
    source.expand();
    if (_pixels.empty() || source._pixels.empty() || !isChannel(sourceChannel) || !isChannel(destChannel))
        return;
    // An opaque bitmap must keep alpha 255 in every pixel, so writing to that channel does
    // nothing.
    if (destChannel == BitmapDataChannel::ALPHA && !_transparent)
        return;
    const int sx = core::toInt32(sourceRect.x), sy = core::toInt32(sourceRect.y);
    const int w = core::toInt32(sourceRect.width), h = core::toInt32(sourceRect.height);
    const int dx = core::toInt32(destPoint.x), dy = core::toInt32(destPoint.y);
    const std::uint32_t from = channelShift(sourceChannel), to = channelShift(destChannel);
    const bool same = &source == this;
    const bool rowsUp = same && dy > sy;
    const bool colsLeft = same && dy == sy && dx > sx;
    for (int j = 0; j < h; ++j)
    {
        const int row = rowsUp ? h - 1 - j : j;
        for (int k = 0; k < w; ++k)
        {
            const int col = colsLeft ? w - 1 - k : k;
            // Bounds are tested for each pixel instead of clipping the rectangle first, so parts
            // outside either bitmap are just skipped.
            if (!source.inside(sx + col, sy + row) || !inside(dx + col, dy + row))
                continue;
            std::uint32_t src = source.getPixel32(sx + col, sy + row);
            if (!source._transparent)
                src |= OPAQUE;
            const std::uint32_t value = (src >> from) & 0xFFu;
            std::uint32_t& d = _pixels[static_cast<std::size_t>(dy + row) * static_cast<std::size_t>(_width) +
                                       static_cast<std::size_t>(dx + col)];
            // Clears the target byte, then puts the value in: red 0xAB copied to the blue of
            // 0x80112233 gives 0x801122AB.
            d = (d & ~(0xFFu << to)) | value << to;
        }
    }
    touch();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& transform)
{
    const Span2 s = clipRect(rect, _width, _height);
    if (s.isEmpty())
        return;
    expand();
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
        {
            std::uint32_t& p =
                _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
            // The transform may change alpha too, so an opaque bitmap gets 255 back right after
            // it.
            p = detail::transformColor(p, transform);
            if (!_transparent)
                p |= OPAQUE;
        }
    touch();
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* transform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing)
{
    expand();
    source.expand();
    if (_pixels.empty() || source._pixels.empty())
        return;
    // Drawing a bitmap onto itself reads from a snapshot.
    std::vector<std::uint32_t> snapshot;
    // Taken after both expand calls, as expanding can replace the array this points into.
    const std::uint32_t* src = source._pixels.data();
    if (&source == this)
    {
        snapshot = _pixels;
        src = snapshot.data();
    }
    const detail::PixelTarget target = targetOf(*this, _pixels);
    // Here clipRect is the parameter, which hides the helper function of the same name. Null means
    // the whole bitmap.
    const detail::ClipBox clip =
        clipRect ? detail::clipBoxOf(target, clipRect->x, clipRect->y, clipRect->width, clipRect->height)
                 : detail::fullBox(target);
    const detail::PixelSource from{src, source._width, source._height};
    const Matrix m = matrix ? *matrix : Matrix{};
    const ColorTransform* ct = transform && !transform->isIdentity() ? transform : nullptr;
    detail::drawImage(target, from, 0, 0, source._width, source._height, m, ct, blendMode, clip, smoothing);
    touch();
}

void BitmapData::draw(DisplayObject& source, const Matrix* matrix, const ColorTransform* transform, BlendMode blendMode,
                      const Rectangle* clipRect, bool smoothing)
{
    expand();
    if (_pixels.empty())
        return;
    const detail::PixelTarget target = targetOf(*this, _pixels);
    const detail::ClipBox clip =
        clipRect ? detail::clipBoxOf(target, clipRect->x, clipRect->y, clipRect->width, clipRect->height)
                 : detail::fullBox(target);
    // A missing matrix or colour transform is replaced by a default-made one.
    detail::drawDisplayObject(target, source, matrix ? *matrix : Matrix{}, transform ? *transform : ColorTransform{},
                              blendMode, clip, smoothing);
    touch();
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    // Starts as an empty bitmap and takes over the state field by field, so a one-colour copy
    // stays without an array. The texture, the lock depth and a decode under way are not carried
    // over.
    auto copy = std::make_shared<BitmapData>(0, 0, _transparent, 0);
    copy->_width = _width;
    copy->_height = _height;
    // A copy of pixels let go of is let go of too: it decodes the same bytes when read.
    if (!_released)
        copy->holdPixels(_pixels);
    copy->_released = _released;
    copy->_encoded = _encoded;
    copy->_solid = _solid;
    copy->_fill = _fill;
    copy->_disposed = _disposed;
    return copy;
}

// Leaves a usable 0 x 0 bitmap: drawing and copying return early on its empty array, and a later
// decode brings it back to life.
void BitmapData::dispose()
{
    holdPixels({});
    _solid = false;
    _released = false;
    _width = _height = 0;
    _disposed = true;
    releaseTextureName();
    touch();
}

void BitmapData::lock()
{
    // Calls nest, and dropIdleTextures keeps the texture until each lock has been matched by an
    // unlock.
    ++_lockDepth;
}

void BitmapData::unlock(const Rectangle* /*changeRect*/)
{
    assert(_lockDepth > 0 && "unlock() without lock()");
    // Where assert is compiled out, an unmatched unlock is ignored and the depth does not go below
    // 0.
    if (_lockDepth > 0)
        --_lockDepth;
}

std::uint64_t BitmapData::nextVersion()
{
    // Bitmaps are also made on the asset loader's thread.
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the old value, so the first version is 1. Each call gets a number of its
    // own, even from two threads at once.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The span points into _pixels and is valid until the array is replaced, as dispose or a new
// decode does. releaseUploadedPixels leaves it alone, since expand marked the pixels as read.
std::span<const std::uint32_t> BitmapData::pixels() const
{
    expand();
    return _pixels;
}

std::span<std::uint32_t> BitmapData::editPixels()
{
    expand();
    // Called once, before the caller writes; later writes through a span that was kept are not
    // announced again.
    touch();
    return _pixels;
}
} // namespace kit
