#include "RawScreen.h"

#include <SDL2/SDL.h>

namespace bench
{
using kit::GL;

namespace
{
constexpr int WIDTH = 1920, HEIGHT = 1080;

kit::GLTexture makeTexture(const std::uint8_t* rgba, int width, int height)
{
    const kit::GLTexture texture = GL::createTexture();
    GL::activeTexture(GL::TEXTURE0);
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, width, height, 0, GL::RGBA, GL::UNSIGNED_BYTE, rgba);
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, static_cast<int>(GL::NEAREST));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, static_cast<int>(GL::NEAREST));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, static_cast<int>(GL::CLAMP_TO_EDGE));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, static_cast<int>(GL::CLAMP_TO_EDGE));
    return texture;
}

void addQuad(std::vector<float>& data, double x, double y, double w, double h, double alpha)
{
    const auto x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const auto x1 = static_cast<float>(x + w), y1 = static_cast<float>(y + h);
    const auto a = static_cast<float>(alpha);
    data.insert(data.end(), {x0, y0, 0, 0, a, a, a, a, x1, y0, 1, 0, a, a, a, a,
                             x0, y1, 0, 1, a, a, a, a, x1, y1, 1, 1, a, a, a, a});
}
} // namespace

RawScreen::RawScreen(std::vector<Picture> pictures) : _raw(makeRawProgram(1)), _pictures(std::move(pictures))
{
    const std::vector<std::uint8_t> beneath = detailedFullFrame();
    _textures.push_back(makeTexture(beneath.data(), WIDTH, HEIGHT));
    addQuad(_data, 0, 0, WIDTH, HEIGHT, 1);
    for (const Picture& p : _pictures)
    {
        _textures.push_back(makeTexture(p.rgba.data(), p.width, p.height));
        addQuad(_data, p.x, p.y, p.width, p.height, p.alpha);
    }
    _vertices = GL::createBuffer();
    _indices = makeQuadIndices(_textures.size());
}

RawScreen::~RawScreen()
{
    for (const kit::GLTexture t : _textures)
        GL::deleteTexture(t);
    GL::deleteBuffer(_vertices);
    GL::deleteBuffer(_indices);
    GL::deleteProgram(_raw.program);
}

void RawScreen::frame()
{
    // The opaque picture covers the frame: no clear, no blending for it.
    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    GL::viewport(0, 0, WIDTH, HEIGHT);
    GL::disable(GL::SCISSOR_TEST);
    GL::useProgram(_raw.program);
    GL::activeTexture(GL::TEXTURE0);
    GL::bindBuffer(GL::ARRAY_BUFFER, _vertices);
    GL::bufferData(GL::ARRAY_BUFFER, std::span<const float>(_data), GL::STREAM_DRAW);
    GL::bindBuffer(GL::ELEMENT_ARRAY_BUFFER, _indices);
    for (const int a : {_raw.position, _raw.texCoord, _raw.color})
        GL::enableVertexAttribArray(a);
    GL::vertexAttribPointer(_raw.position, 2, GL::FLOAT, false, 32, 0);
    GL::vertexAttribPointer(_raw.texCoord, 2, GL::FLOAT, false, 32, 8);
    GL::vertexAttribPointer(_raw.color, 4, GL::FLOAT, false, 32, 16);
    GL::disable(GL::BLEND);
    for (std::size_t i = 0; i < _textures.size(); ++i)
    {
        GL::bindTexture(GL::TEXTURE_2D, _textures[i]);
        if (i > 0)
        {
            const Picture& p = _pictures[i - 1];
            if (p.changes)
                GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, p.width, p.height, 0, GL::RGBA, GL::UNSIGNED_BYTE,
                               p.rgba.data());
        }
        if (i == 1)
        {
            GL::enable(GL::BLEND);
            GL::blendEquation(GL::FUNC_ADD);
            GL::blendFunc(GL::ONE, GL::ONE_MINUS_SRC_ALPHA);
        }
        GL::drawElements(GL::TRIANGLES, 6, GL::UNSIGNED_INT, static_cast<int>(i * 6 * sizeof(std::uint32_t)));
    }
    GL::finish();
    for (const int a : {_raw.position, _raw.texCoord, _raw.color})
        GL::disableVertexAttribArray(a);
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}
} // namespace bench
