// What the benchmarks' hand-written GL counterparts share: the timing helpers and the program a plain
// renderer would write, the texture chosen per vertex by a unit number when there are several pictures.
#pragma once
#include "kit/GL.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bench
{
[[nodiscard]] double msSince(std::chrono::steady_clock::time_point start);
/// The middle value (the mean of the two middle ones for an even count); 0 for none.
[[nodiscard]] double median(std::vector<double> values);
/// Compiles or exits with the driver's message: a benchmark has no way on without its program.
[[nodiscard]] kit::GLShader compile(unsigned type, const std::string& source);

/// Attributes aPosition, aColor, for pictures aTexCoord and, for more than one picture, aUnit; samplers
/// uTexture0.. bound to units 0..; positions in pixels of a 1920 x 1080 frame. For no picture the colour alone.
struct RawProgram
{
    kit::GLProgram program;
    int position = -1, texCoord = -1, color = -1, unit = -1;
};
/// Linked and in use, its samplers set (an absent attribute's location is -1).
[[nodiscard]] RawProgram makeRawProgram(int pictures);

/// Where the vertex store keeps its attributes, in bytes: position, texture corner and colour at 0, 8 and 16 of
/// each `stride`, the unit (several pictures only) at `unitOffset` onwards, every `unitStride`.
struct RawLayout
{
    int stride = 32;
    int unitOffset = 0;
    int unitStride = 0;
};
/// An index buffer for `quads` quads of four vertices each (0 1 2, 2 1 3), uploaded.
[[nodiscard]] kit::GLBuffer makeQuadIndices(std::size_t quads);
/// An opaque 1920 x 1080 picture with some detail (so sampling has something to read), RGBA, top row first.
[[nodiscard]] std::vector<std::uint8_t> detailedFullFrame();
/// The default framebuffer, the whole frame, cleared to black.
void clearRawFrame();
/// Uploads data and draws `quads` quads in one call with the program and its textures (texture i on unit i),
/// blended as normal; waits for the GL to finish and leaves every attribute off, so the next path starts clean.
void drawRawQuads(const RawProgram& raw, const std::vector<kit::GLTexture>& textures, kit::GLBuffer vertices,
                  kit::GLBuffer indices, std::span<const float> data, std::size_t quads, const RawLayout& layout);
} // namespace bench
