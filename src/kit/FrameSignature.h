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
class DisplayObject;
class Graphics;

class FrameSignature
{
public:
    /// Records the frame root would draw at width x height pixels on rgb (0xRRGGBB); true when it is exactly
    /// the last recorded frame. A frame holding a GL view, or drawn into a captured framebuffer, never
    /// matches, nor does the frame after it. Calls each visible object's contentBitmap(), as a render would.
    [[nodiscard]] bool repeatsLast(DisplayObject& root, int width, int height, std::uint32_t rgb);
    /// Forgets the last frame: the next one never matches (the screen may no longer show it).
    void forget();

private:
    void node(DisplayObject& o);
    void graphics(const Graphics& g);
    void word(std::uint64_t value);
    void number(double value);
    void bytes(const void* data, std::size_t count);

    std::vector<std::uint64_t> _current; // this frame's record; capacity kept across frames
    std::vector<std::uint64_t> _last;    // the last recorded frame's
    std::size_t _used = 0;               // words of _current in use
    std::size_t _lastUsed = 0;
    bool _hasLast = false;
    bool _comparable = true; // false once the frame holds something only drawing can show
};
} // namespace kit
