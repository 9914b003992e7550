// Kit-internal: tells whether a frame would draw exactly what the last recorded frame drew, by content (the
// tree, matrices, colour transforms, visibility, blends, clips, graphics commands and values, bitmap and sheet
// versions, stage size and colour), so the loop can keep the picture on screen instead of drawing it again.
// Content, not dirty flags: the engine re-issues the same graphics every frame. No GL call happens here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit
{
class BitmapData;
class DisplayObject;
class Graphics;
class Tilesheet;

class FrameSignature
{
public:
    /// Records the frame root would draw at width x height pixels on rgb (0xRRGGBB); true when it is exactly
    /// the last recorded frame. A frame holding a GL view, or drawn into a captured framebuffer, never
    /// matches, nor does the frame after it. Calls each visible object's contentBitmap(), as a render would.
    [[nodiscard]] bool repeatsLast(DisplayObject& root, int width, int height, std::uint32_t rgb);
    /// Forgets the last frame: the next one never matches (the screen may no longer show it).
    void forget();

    enum class Prefix : std::uint8_t
    {
        Unmarked, // no resting mark, or something before it only drawing can show
        Changed,
        Same
    };
    /// Records, as repeatsLast does, only what root draws before the first resting mark
    /// (Graphics::markRestingEnd) in drawing order, and compares it with what the last call recorded. A
    /// signature is used for whole frames or for prefixes, not both.
    [[nodiscard]] Prefix restingPrefix(DisplayObject& root, int width, int height, std::uint32_t rgb);
    /// The Graphics holding the mark restingPrefix stopped at; null when it found none.
    [[nodiscard]] const Graphics* restingGraphics() const { return _marked; }
    /// When the prefix is the same: how many of that Graphics' commands, from its first on, are the same as
    /// the last call's (the mark's own position at least); 0 otherwise. What repeats past the mark rests too.
    [[nodiscard]] std::uint32_t restingReach() const { return _reach; }

private:
    void node(DisplayObject& o);
    /// Records the frame; true when it is the last one recorded.
    bool record(DisplayObject& root, int width, int height, std::uint32_t rgb);
    void graphics(const Graphics& g);
    /// Records the commands past the mark one by one, each with its data, ending each in _ends.
    void tail(const Graphics& g);
    void bitmap(const BitmapData* b);
    void sheet(const Tilesheet* s);
    void word(std::uint64_t value);
    void number(double value);
    void bytes(const void* data, std::size_t count);

    std::vector<std::uint64_t> _current; // this frame's record; capacity kept across frames
    std::vector<std::uint64_t> _last;    // the last recorded frame's
    std::size_t _used = 0;               // words of _current in use
    std::size_t _lastUsed = 0;
    std::vector<std::size_t> _ends, _lastEnds; // restingPrefix: where each command past the mark ends
    std::size_t _prefixUsed = 0, _lastPrefixUsed = 0;
    std::uint32_t _reach = 0;
    bool _hasLast = false;
    bool _comparable = true;           // false once the frame holds something only drawing can show
    bool _prefixOnly = false;          // restingPrefix: recording stops at the first mark
    const Graphics* _marked = nullptr; // where it stopped
};
} // namespace kit
