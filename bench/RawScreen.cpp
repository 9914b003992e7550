#include "RawScreen.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace bench
{
using kit::GL;

namespace
{
constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int FLOATS = 8; // x, y, u, v and the premultiplied colour, per vertex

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

void addQuad(std::vector<float>& data, const float* corners, const float* colour)
{
    static constexpr float UV[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    for (int v = 0; v < 4; ++v)
    {
        data.insert(data.end(), {corners[v * 2], corners[v * 2 + 1], UV[v * 2], UV[v * 2 + 1]});
        data.insert(data.end(), colour, colour + 4);
    }
}

// Whether an upright quad covers the whole frame.
bool coversFrame(const float* c)
{
    const bool upright = c[1] == c[3] && c[0] == c[4] && c[2] == c[6] && c[5] == c[7];
    return upright && std::min(c[0], c[2]) <= 0 && std::max(c[0], c[2]) >= WIDTH && std::min(c[1], c[5]) <= 0 &&
           std::max(c[1], c[5]) >= HEIGHT;
}

void attributes(const RawProgram& raw, bool on)
{
    for (const int a : {raw.position, raw.texCoord, raw.color})
        if (a >= 0)
        {
            if (on)
                GL::enableVertexAttribArray(a);
            else
                GL::disableVertexAttribArray(a);
        }
    if (!on)
        return;
    GL::vertexAttribPointer(raw.position, 2, GL::FLOAT, false, FLOATS * 4, 0);
    if (raw.texCoord >= 0)
        GL::vertexAttribPointer(raw.texCoord, 2, GL::FLOAT, false, FLOATS * 4, 8);
    GL::vertexAttribPointer(raw.color, 4, GL::FLOAT, false, FLOATS * 4, 16);
}
} // namespace

bool RawScreen::Picture::opaque() const
{
    if (isSolid())
        return solid[3] >= 1;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

RawScreen::RawScreen(Scene scene) : _scene(std::move(scene)), _textured(makeRawProgram(1)), _solid(makeRawProgram(0))
{
    for (const Picture& p : _scene.pictures)
    {
        _textures.push_back(p.isSolid() ? kit::GLTexture{} : makeTexture(p.rgba.data(), p.width, p.height));
        _opaque.push_back(p.opaque());
    }
    if (_scene.keptBeneath)
    {
        const std::vector<std::uint8_t> beneath = detailedFullFrame();
        _beneath = makeTexture(beneath.data(), WIDTH, HEIGHT);
    }
    std::size_t most = 1;
    for (const std::vector<Place>& places : _scene.track)
        most = std::max(most, places.size() + 1);
    _vertices = GL::createBuffer();
    _indices = makeQuadIndices(most);
    _data.reserve(most * 4 * FLOATS);
    _draws.reserve(most);
}

RawScreen::~RawScreen()
{
    for (const kit::GLTexture t : _textures)
        if (t)
            GL::deleteTexture(t);
    if (_beneath)
        GL::deleteTexture(_beneath);
    GL::deleteBuffer(_vertices);
    GL::deleteBuffer(_indices);
    GL::deleteProgram(_textured.program);
    GL::deleteProgram(_solid.program);
}

void RawScreen::frame()
{
    if (!_scene.track.empty())
    {
        draw(_next);
        _next = (_next + 1) % _scene.track.size();
    }
    GL::finish();
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}

void RawScreen::draw(std::size_t index)
{
    const std::vector<Place>& places = _scene.track[index];
    _data.clear();
    _draws.clear();
    bool clear = true;
    if (_scene.keptBeneath)
    {
        static constexpr float FULL[8] = {0, 0, WIDTH, 0, 0, HEIGHT, WIDTH, HEIGHT};
        static constexpr float WHITE[4] = {1, 1, 1, 1};
        addQuad(_data, FULL, WHITE);
        _draws.push_back({-2, false});
        clear = false;
    }
    for (const Place& place : places)
    {
        const Picture& p = _scene.pictures[place.picture];
        // The vertex colour is premultiplied: the tint alone for a picture, times the colour for a solid one.
        const float a = place.tint[3];
        const float base[4] = {p.isSolid() ? p.solid[0] : 1, p.isSolid() ? p.solid[1] : 1, p.isSolid() ? p.solid[2] : 1,
                               p.isSolid() ? p.solid[3] : 1};
        const float colour[4] = {base[0] * place.tint[0] * a, base[1] * place.tint[1] * a, base[2] * place.tint[2] * a,
                                 base[3] * a};
        const bool blend = !(_opaque[place.picture] && a >= 1);
        // An opaque picture over the whole frame hides everything before it, the clear included.
        if (!blend && coversFrame(place.corners))
        {
            _data.clear();
            _draws.clear();
            clear = false;
        }
        addQuad(_data, place.corners, colour);
        _draws.push_back({p.isSolid() ? -1 : static_cast<int>(place.picture), blend});
    }

    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    GL::viewport(0, 0, WIDTH, HEIGHT);
    GL::disable(GL::SCISSOR_TEST);
    if (clear)
    {
        GL::clearColor(0, 0, 0, 1);
        GL::clear(GL::COLOR_BUFFER_BIT);
    }
    GL::activeTexture(GL::TEXTURE0);
    GL::bindBuffer(GL::ARRAY_BUFFER, _vertices);
    GL::bufferData(GL::ARRAY_BUFFER, std::span<const float>(_data), GL::STREAM_DRAW);
    GL::bindBuffer(GL::ELEMENT_ARRAY_BUFFER, _indices);
    GL::blendEquation(GL::FUNC_ADD);
    GL::blendFunc(GL::ONE, GL::ONE_MINUS_SRC_ALPHA);
    const RawProgram* program = nullptr;
    bool blending = false;
    GL::disable(GL::BLEND);
    for (std::size_t i = 0; i < _draws.size(); ++i)
    {
        const Draw& d = _draws[i];
        const RawProgram* wanted = d.texture == -1 ? &_solid : &_textured;
        if (wanted != program)
        {
            if (program)
                attributes(*program, false);
            GL::useProgram(wanted->program);
            attributes(*wanted, true);
            program = wanted;
        }
        if (d.texture >= 0)
        {
            const auto t = static_cast<std::size_t>(d.texture);
            GL::bindTexture(GL::TEXTURE_2D, _textures[t]);
            const Picture& p = _scene.pictures[t];
            if (p.changes)
                GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, p.width, p.height, 0, GL::RGBA, GL::UNSIGNED_BYTE,
                               p.rgba.data());
        }
        else if (d.texture == -2)
            GL::bindTexture(GL::TEXTURE_2D, _beneath);
        if (d.blend != blending)
        {
            blending = d.blend;
            if (blending)
                GL::enable(GL::BLEND);
            else
                GL::disable(GL::BLEND);
        }
        GL::drawElements(GL::TRIANGLES, 6, GL::UNSIGNED_INT, static_cast<int>(i * 6 * sizeof(std::uint32_t)));
    }
    if (program)
        attributes(*program, false);
}
} // namespace bench
