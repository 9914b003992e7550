// Kit-internal: draws the display list with OpenGL ES 2.0. The frame's vertices are uploaded once and drawn
// as recorded draw calls, in submission order: tiles, triangles, bitmaps and fills of one blend mode, program
// and clip share a draw of up to eight textures, each vertex naming the texture it samples. Vector runs are
// rasterised through cairo and cached as textures. An opaque rectangle over the whole frame becomes the clear
// colour. The frame as it stands at a resting mark is kept as a picture and copied in place of drawing it,
// while what it shows stays the same; what comes to rest after the mark goes into a second such picture.
// Buffers live across frames, so a warm frame allocates nothing.
#pragma once
#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit
{
class BitmapData;
class DisplayObject;
class Graphics;
class Stage;
class Tilesheet;

class Renderer
{
public:
    /// Builds the programs and buffers; needs the context current. Throws core::Error when a shader fails.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Clears the screen to rgb and draws root's tree into the framebuffer bound through GL (the screen
    /// unless a GL view captured the frame), width x height pixels.
    void renderFrame(DisplayObject& root, int width, int height, std::uint32_t rgb);
    /// A frame the loop keeps instead of drawing (it repeats the picture shown): textures released are deleted,
    /// and once the screen has rested a while their memory goes back to the system. Needs the context current.
    void keepFrame();
    /// Times the memory of deleted textures was handed back to the system, since the process began.
    [[nodiscard]] static std::uint64_t heapTrims();
    /// The pixels of the bound framebuffer as ARGB, top row first.
    [[nodiscard]] std::vector<std::uint32_t> readPixels(int width, int height) const;
    /// Draw calls of the last frame.
    [[nodiscard]] int drawCalls() const { return _drawCalls; }
    /// Texels of bitmaps uploaded in the last frame, ahead or when drawn (vector rasters not counted).
    [[nodiscard]] std::int64_t uploadedTexels() const { return _uploadedTexels; }
    /// Vector runs rasterised since the renderer was made (a cached run drawn again does not count).
    [[nodiscard]] int vectorRasterizations() const;

    /// Makes sure bitmap's texture holds its current pixels, with the wanted sampling; returns the GL name
    /// (0 when the bitmap has no pixels).
    unsigned textureOf(BitmapData& bitmap, bool smooth, bool repeat);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _drawCalls = 0;
    std::int64_t _uploadedTexels = 0;
};
} // namespace kit
