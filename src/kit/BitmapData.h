// One bitmap's pixels in memory: 32-bit ARGB, not premultiplied, read back exactly as written. Every pixel
// operation runs on the CPU; the renderer uploads a premultiplied texture lazily when the pixels changed. A
// decoded picture whose pixels nothing has read or written lets go of them once uploaded and decodes its file's
// bytes again, to the same pixels, when they are next needed.
#pragma once
#include "kit/BackgroundDecoder.h"
#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "kit/TextureCoverage.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kit
{
class DisplayObject;

/// Channel bits for copyChannel.
struct BitmapDataChannel
{
    static constexpr int RED = 1;
    static constexpr int GREEN = 2;
    static constexpr int BLUE = 4;
    static constexpr int ALPHA = 8;
};

class BitmapData
{
public:
    /// A width * height bitmap filled with fillArgb. A size below 1 gives an empty bitmap (no pixels). An
    /// opaque bitmap (transparent false) keeps every pixel's alpha at 0xFF.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);
    virtual ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    /// Decodes a PNG or JPG file. Throws core::Error "path: reason" when it cannot be read or decoded.
    [[nodiscard]] static std::shared_ptr<BitmapData> load(const std::string& path);
    /// Asks the background decoder to read and decode the file ahead, for a load() of the same path to come:
    /// that load takes the pixels, waiting only for a decode under way, and throws what load() would; a file
    /// changed since it was read ahead (its identity, size or time differ, or it came or went) is read again.
    /// Pictures asked for and not loaded are held, at most PREPARED_LOADS of them, the oldest dropped first, and
    /// for PREPARED_LOAD_MS of the kit's clock after the last ask (the screens ask on a hover that may lead
    /// nowhere).
    static void prepareLoad(const std::string& path);
    static constexpr std::size_t PREPARED_LOADS = 24;
    static constexpr double PREPARED_LOAD_MS = 30000;
    /// Whether a load() of path now would wait for a decode asked for ahead and not finished.
    [[nodiscard]] static bool loadWaits(const std::string& path);
    /// Decodes PNG or JPG bytes; sourceName names them in the error thrown on failure.
    [[nodiscard]] static std::shared_ptr<BitmapData> fromBytes(std::span<const std::uint8_t> bytes,
                                                               const std::string& sourceName);
    /// Replaces the pixels and the size with the decoded image; on failure throws and leaves this unchanged.
    void decode(std::span<const std::uint8_t> bytes, const std::string& sourceName);

    [[nodiscard]] int get_width() const { return _width; }
    [[nodiscard]] int get_height() const { return _height; }
    /// (0, 0, width, height).
    [[nodiscard]] Rectangle get_rect() const;
    [[nodiscard]] bool get_transparent() const { return _transparent; }
    /// True after dispose(): the bitmap reads as 0 x 0, every read gives 0 and every write does nothing.
    [[nodiscard]] bool isDisposed() const { return _disposed; }

    /// RGB at (x, y) with alpha dropped; 0 outside the bitmap.
    [[nodiscard]] std::uint32_t getPixel(int x, int y) const;
    /// ARGB at (x, y); 0 outside the bitmap.
    [[nodiscard]] std::uint32_t getPixel32(int x, int y) const;
    /// Writes the RGB of rgb and keeps the pixel's alpha; nothing outside the bitmap.
    void setPixel(int x, int y, std::uint32_t rgb);
    /// Writes all four channels; nothing outside the bitmap.
    void setPixel32(int x, int y, std::uint32_t argb);
    /// The pixels of rect (clipped to the bitmap), row by row, 4 bytes each: A, R, G, B.
    [[nodiscard]] std::vector<std::uint8_t> getPixels(const Rectangle& rect) const;
    /// Writes A, R, G, B byte quads into rect (clipped) row by row, until the bytes run out.
    void setPixels(const Rectangle& rect, std::span<const std::uint8_t> bytes);

    /// Replaces the pixels of rect (clipped) with argb; no blending.
    void fillRect(const Rectangle& rect, std::uint32_t argb);
    /// Copies sourceRect of source to destPoint, both clipped; source may be this bitmap. With mergeAlpha the
    /// source is blended over the destination; without, all four channels are copied exactly. When
    /// alphaBitmap is given, its alpha (read at alphaPoint plus the offset into sourceRect) multiplies the
    /// source alpha.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                    const BitmapData* alphaBitmap = nullptr, const Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    /// Copies one channel of sourceRect of source into one channel at destPoint; channels are
    /// BitmapDataChannel bits. Pixels outside either bitmap are left as they are.
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint, int sourceChannel,
                     int destChannel);
    /// Per channel, alpha included: clamp(value * multiplier + offset, 0, 255), over rect (clipped).
    void colorTransform(const Rectangle& rect, const ColorTransform& transform);
    /// Draws source through matrix (source to this bitmap), colour transform, blend mode and clipRect (this
    /// bitmap's coordinates), sampled at pixel centres: nearest without smoothing, so quarter turns are exact;
    /// bilinear with it. Source and destination may be the same bitmap.
    void draw(const BitmapData& source, const Matrix* matrix = nullptr, const ColorTransform* transform = nullptr,
              BlendMode blendMode = BlendMode::NORMAL, const Rectangle* clipRect = nullptr, bool smoothing = false);
    /// Draws a display object and its children as the renderer would, vector graphics anti-aliased through
    /// cairo. The object's own transform, alpha, colour transform, scrollRect and visibility are ignored (matrix
    /// places its local space); its children's apply, and invisible children draw nothing.
    void draw(DisplayObject& source, const Matrix* matrix = nullptr, const ColorTransform* transform = nullptr,
              BlendMode blendMode = BlendMode::NORMAL, const Rectangle* clipRect = nullptr, bool smoothing = false);

    /// A deep copy with its own pixels; a disposed bitmap clones to a disposed one.
    [[nodiscard]] std::shared_ptr<BitmapData> clone() const;
    /// Frees the pixels and the texture; the object stays valid and inert.
    void dispose();
    /// Kept for the API: the pixels stay in memory, so later reads and re-uploads keep working.
    void dumpBits() {}
    /// Puts off the texture upload until the matching unlock(); pairs nest.
    void lock();
    void unlock(const Rectangle* changeRect = nullptr);

    /// The pixels, row-major ARGB, width * height.
    [[nodiscard]] std::span<const std::uint32_t> pixels() const;
    /// Writable pixels for bulk writers (text rendering); marks the texture stale. Do not keep the span
    /// across calls that change the size.
    [[nodiscard]] std::span<std::uint32_t> editPixels();
    /// Whether the pixels are let go of (the texture holds them); any read brings them back.
    [[nodiscard]] bool pixelsReleased() const { return _released; }
    /// Bytes of pixels every bitmap holds on the CPU now, one texel of a one-colour bitmap not counted.
    [[nodiscard]] static std::int64_t heldPixelBytes();

    /// Changes with every pixel change; the renderer re-uploads when it differs from the uploaded one. Never
    /// repeats across bitmaps, so a version names one bitmap's pixels even after its memory is reused.
    [[nodiscard]] std::uint64_t version() const { return _version; }
    /// Whether the renderer should re-upload now (changed and not locked).
    [[nodiscard]] bool hasPendingUpload() const { return _version != _uploadedVersion && _lockDepth == 0; }
    /// Records that the bitmap is on screen in the frame being made, though not drawn (a kept frame or a kept
    /// picture of what lies beneath shows it), so its texture is not given back as idle.
    void markShown() const { _shownMs = frameMs; }
    /// Whether the bitmap holds a texture now.
    [[nodiscard]] bool hasTexture() const { return _texture != 0; }
    /// Asks for the texture to be made before a frame draws the bitmap: at the start of each frame the renderer
    /// uploads the next rows of the pictures asked for, at most AHEAD_TEXELS_PER_FRAME texels, so a large picture
    /// that is to come on screen costs no frame of its own. A bitmap drawn before it is done is uploaded whole
    /// then, as any other. Until done, it counts as shown (its texture is not given back as idle). A picture
    /// whose pixels were let go of is decoded again on the background decoder first; its rows go up once the
    /// pixels are back (picked up at a frame's start), or it is waited for when drawn before.
    void prepareTexture();
    /// Whether its texture holds its current pixels.
    [[nodiscard]] bool textureReady() const { return _texture != 0 && _uploadedVersion == _version; }
    /// Texels the renderer uploads ahead in one frame: about 1 ms of a core on software GL, once the texture's
    /// storage is made.
    static constexpr std::int64_t AHEAD_TEXELS_PER_FRAME = std::int64_t{1} << 18;
    /// Bytes of a large picture's texture storage made present in one frame before the texture is made, on
    /// software GL (which zero-fills the storage as it makes it), a byte on a huge page counted as a sixteenth:
    /// 4-7 ms of a core in first-touch faults on a machine at a load of 5.
    static constexpr std::size_t AHEAD_STORAGE_BYTES_PER_FRAME = std::size_t{1} << 20;

protected:
    /// Replaces size and pixels (for subclasses filled from built-in resources).
    void replacePixels(int width, int height, std::vector<std::uint32_t> pixels);

private:
    friend class Renderer;

    void touch()
    {
        _version = nextVersion();
        _encoded.reset();
        if (_decodeAhead)
            dropDecodeAhead();
    }
    static std::uint64_t nextVersion();
    [[nodiscard]] bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    /// A bitmap still of one colour, or one whose pixels were let go of, gets its pixels.
    void expand() const;
    /// After an upload: lets go of the pixels when they can be decoded again and nothing has read them.
    void releaseUploadedPixels();
    /// Replaces _pixels, keeping the count of held bytes.
    void holdPixels(std::vector<std::uint32_t> pixels) const;
    /// Decodes the file's bytes again into the pixels let go of; the version stays.
    void restorePixels() const;
    void decodeHeld(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& sourceName);
    /// Takes decoded pixels and the bytes they came from as this bitmap's.
    void adoptDecoded(std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& sourceName,
                      int width, int height, std::vector<std::uint32_t> pixels);
    /// Drops the decode asked of the background decoder; its result, if any, is thrown away.
    void dropDecodeAhead() const;
    /// The bitmaps whose pixels are being decoded again on the background decoder.
    static std::vector<const BitmapData*>& decodingAhead();
    /// At a frame's start: the pictures the background decoder has finished take their pixels back.
    static void collectDecoded();
    /// At a frame's start: files asked for ahead and not loaded within PREPARED_LOAD_MS are let go of.
    static void dropUntakenLoads();
    /// Whether a decode asked ahead is still under way or queued.
    [[nodiscard]] bool awaitingDecode() const;
    /// Queues the texture for deletion when it belongs to the current GL context; forgets it either way.
    void releaseTextureName();
    /// A new texture name joins the list of textured bitmaps the idle check walks.
    void listTexture();
    /// Leaves the list of bitmaps whose textures are made ahead.
    void stopPreparing();
    /// The bitmaps whose textures are made ahead, in the order asked.
    static std::vector<BitmapData*>& preparing();
    /// Starts a frame the renderer makes at the kit clock's nowMs; bitmaps shown in it record that time.
    static void startFrame(double nowMs) { frameMs = nowMs; }
    /// Gives back the textures of bitmaps not shown for idleMs of the kit's clock whose pixels can be had
    /// again (held, or decoded again from the file's bytes); drawn again, they are uploaded again.
    static void dropIdleTextures(double idleMs);

    static inline double frameMs = 0; // the kit clock's time of the frame being made

    int _width = 0, _height = 0;
    bool _transparent = true;
    bool _disposed = false;
    int _lockDepth = 0;
    std::uint64_t _version = nextVersion(); // renewed on every pixel change
    std::uint64_t _uploadedVersion = 0;     // the version the texture holds
    unsigned _texture = 0;                  // GL texture name, owned; 0 when none
    unsigned _textureContext = 0;           // the GL context the name belongs to
    int _textureWidth = 0, _textureHeight = 0;
    bool _textureSmooth = false;
    bool _textureRepeat = false;
    TextureCoverage _coverage;             // of the uploaded pixels, for large pictures only
    bool _textureBlank = false;            // every uploaded texel is fully transparent
    mutable double _shownMs = 0;           // the clock's time of the last frame it was drawn or shown in
    std::size_t _textureListed = std::numeric_limits<std::size_t>::max(); // its place in the textured list
    bool _preparing = false;          // in the list of textures made ahead
    std::uint64_t _aheadVersion = 0;  // the version whose rows are being uploaded ahead
    int _aheadRows = 0;               // rows of it uploaded so far
    std::uint32_t _aheadAlphas = 0;   // the alphas of those rows, or-ed
    bool _textureTorn = false;        // the texture holds some rows of a newer version than the rest
    // Row-major, _width * _height; empty while let go of (_released) or of one colour (_solid, every pixel
    // _fill), which is how a bitmap starts and stays until a pixel is written or the pixels are read in bulk.
    mutable std::vector<std::uint32_t> _pixels;
    mutable bool _solid = false;
    std::uint32_t _fill = 0;
    // The file's bytes the pixels were decoded from, kept only while no pixel was written since.
    struct Encoded
    {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::string sourceName;
    };
    std::optional<Encoded> _encoded;
    mutable bool _released = false;   // _pixels let go of; _encoded decodes to them
    mutable bool _pixelsRead = false; // something asked for the pixels: they stay
    // The decode again of pixels let go of, asked of the background decoder; null when none is.
    mutable std::shared_ptr<BackgroundDecoder::Job> _decodeAhead;
};
} // namespace kit
