/*
 * Builds one full-frame texture and one quad up front, then clears, draws and swaps on each
 * frame() call. The GL context must be current from construction through destruction, since both
 * ends make GL calls.
 */
#include "BareFrame.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace bench
{
using kit::GL;

namespace
{
constexpr int WIDTH = 1920, HEIGHT = 1080;
} // namespace

BareFrame::BareFrame() : _raw(makeRawProgram(1))
{
    const std::vector<std::uint8_t> pixels = detailedFullFrame();
    _texture.push_back(GL::createTexture());
    GL::activeTexture(GL::TEXTURE0);
    GL::bindTexture(GL::TEXTURE_2D, _texture.back());
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, WIDTH, HEIGHT, 0, GL::RGBA, GL::UNSIGNED_BYTE, pixels.data());
    // 1920 x 1080 is not a power of two: ES 2.0 samples such a texture as black unless the filter
    // avoids mipmaps and both wraps clamp.
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, static_cast<int>(GL::LINEAR));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, static_cast<int>(GL::LINEAR));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, static_cast<int>(GL::CLAMP_TO_EDGE));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, static_cast<int>(GL::CLAMP_TO_EDGE));
    _vertices = GL::createBuffer();
    _indices = makeQuadIndices(1);
    // Four corners of eight floats: x, y in pixels, u, v, then opaque white; the last corner is
    // 1920, 1080, 1, 1 and four ones.
    _data = {0, 0, 0, 0, 1, 1, 1, 1, WIDTH, 0, 1, 0, 1, 1, 1, 1, 0, HEIGHT, 0, 1, 1, 1, 1, 1,
             WIDTH, HEIGHT, 1, 1, 1, 1, 1, 1};
}

BareFrame::~BareFrame()
{
    GL::deleteTexture(_texture.back());
    GL::deleteBuffer(_vertices);
    GL::deleteBuffer(_indices);
    GL::deleteProgram(_raw.program);
}

void BareFrame::frame()
{
    clearRawFrame();
    drawRawQuads(_raw, _texture, _vertices, _indices, _data, 1, {});
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}
} // namespace bench
