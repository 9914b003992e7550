/*
 * Plays a recorded track of placed pictures with plain GL calls. The constructor uploads the
 * pictures, works out which parts of each need drawing and sizes the buffers for the fullest
 * frame. Each draw then runs in two passes: the first turns the places into vertices in _data and
 * a list of calls in _draws, the second uploads the vertices once and issues the calls in order,
 * changing GL state only where neighbours differ. Textures, opacity flags and parts are parallel
 * lists sharing the picture's index. The GL context must be current from construction to
 * destruction.
 */
#include "RawScreen.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace bench
{
using kit::GL;

namespace
{
constexpr int WIDTH = 1920, HEIGHT = 1080;
// Also fixes the byte offsets in attributes() and the quad numbering in draw(), where one quad is
// 4 * FLOATS = 32 floats.
constexpr int FLOATS = 8; // x, y, u, v and the premultiplied colour, per vertex

kit::GLTexture makeTexture(const std::uint8_t* rgba, int width, int height)
{
    const kit::GLTexture texture = GL::createTexture();
    GL::activeTexture(GL::TEXTURE0);
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, width, height, 0, GL::RGBA, GL::UNSIGNED_BYTE, rgba);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete
    // and sample as black.
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, static_cast<int>(GL::NEAREST));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, static_cast<int>(GL::NEAREST));
    // ES 2.0 needs clamping for sizes that are not powers of two, such as 1920 x 1080.
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, static_cast<int>(GL::CLAMP_TO_EDGE));
    GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, static_cast<int>(GL::CLAMP_TO_EDGE));
    return texture;
}

// A quad of corners (top left, top right, bottom left, bottom right) showing the part [s0, s1) x [t0, t1) of its
// picture, uv = {s0, t0, s1, t1}.
void addQuad(std::vector<float>& data, const float* corners, const float* uv, const float* colour)
{
    // Spreads the two ranges over the corner order: corner 1, the top right, gets (s1, t0), and
    // corner 2, the bottom left, gets (s0, t1).
    const float us[4] = {uv[0], uv[2], uv[0], uv[2]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    for (int v = 0; v < 4; ++v)
    {
        data.insert(data.end(), {corners[v * 2], corners[v * 2 + 1], us[v], vs[v]});
        data.insert(data.end(), colour, colour + 4);
    }
}

constexpr float WHOLE[4] = {0, 0, 1, 1};
constexpr int CELL = 32;
constexpr int LARGE_TEXELS = 256 * 256;

// Whether an upright quad covers the whole frame.
bool coversFrame(const float* c)
{
    // The comparisons are exact, so a slightly turned quad fails. That only costs the shortcut in
    // draw(), not the picture.
    const bool upright = c[1] == c[3] && c[0] == c[4] && c[2] == c[6] && c[5] == c[7];
    // min and max let a mirrored quad count too, whose left corners lie to the right.
    return upright && std::min(c[0], c[2]) <= 0 && std::max(c[0], c[2]) >= WIDTH && std::min(c[1], c[5]) <= 0 &&
           std::max(c[1], c[5]) >= HEIGHT;
}

// Switching on also sets the pointers, which refer to the buffer bound to ARRAY_BUFFER at that
// moment; draw() binds _vertices first.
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

// A large picture's row runs of square cells that show something, else the picture whole; none for a picture
// that shows nothing. A cell shows when a texel within one texel of it is not transparent: a pixel sampled on
// the cell's edge may read that texel.
std::vector<RawScreen::Part> RawScreen::shownParts(const Picture& p)
{
    // A default Part spans 0 to 1 both ways. Smaller pictures and solid ones skip the scan and are
    // drawn as one quad.
    if (p.isSolid() || p.width * p.height < LARGE_TEXELS)
        return {Part{}};
    // Rounds up, so a cut-off cell at the edge counts: 300 texels make 10 columns, the last 12
    // texels wide.
    const int columns = (p.width + CELL - 1) / CELL, rows = (p.height + CELL - 1) / CELL;
    std::vector<std::uint8_t> shows(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            if (p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) *
                           4 +
                       3] == 0)
                continue;
            // Marks the cells of the texel and its neighbours, kept inside the picture: x = 31
            // marks columns 30 / 32 = 0 to 32 / 32 = 1, while x = 10 marks only column 0.
            for (int row = std::max(0, y - 1) / CELL; row <= std::min(p.height - 1, y + 1) / CELL; ++row)
                for (int column = std::max(0, x - 1) / CELL; column <= std::min(p.width - 1, x + 1) / CELL; ++column)
                    shows[static_cast<std::size_t>(row * columns + column)] = 1;
        }
    // One quad does for a picture without gaps, where the runs would give one per row.
    if (std::all_of(shows.begin(), shows.end(), [](std::uint8_t s) { return s != 0; }))
        return {Part{}};
    std::vector<Part> parts;
    const auto w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns;)
        {
            if (!shows[static_cast<std::size_t>(row * columns + column)])
            {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns && shows[static_cast<std::size_t>(row * columns + column)])
                ++column;
            // The far edge is cut to the picture's size. With a width of 300, a run over columns 8
            // and 9 goes from 256 / 300 to min(300, 320) / 300 = 1.
            parts.push_back({static_cast<float>(start * CELL) / w, static_cast<float>(row * CELL) / h,
                             static_cast<float>(std::min(p.width, column * CELL)) / w,
                             static_cast<float>(std::min(p.height, (row + 1) * CELL)) / h});
        }
    return parts;
}

bool RawScreen::Picture::opaque() const
{
    if (isSolid())
        return solid[3] >= 1;
    // Alpha is every fourth byte, starting at 3; a single value below 255 makes the picture need
    // blending.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255)
            return false;
    return true;
}

RawScreen::RawScreen(Scene scene) : _scene(std::move(scene)), _textured(makeRawProgram(1)), _solid(makeRawProgram(0))
{
    for (const Picture& p : _scene.pictures)
    {
        // A solid picture still takes a slot, so that a picture's index fits _textures, _opaque
        // and _parts alike.
        _textures.push_back(p.isSolid() ? kit::GLTexture{} : makeTexture(p.rgba.data(), p.width, p.height));
        _opaque.push_back(p.opaque());
        _parts.push_back(shownParts(p));
    }
    if (!_scene.beneath.empty())
    {
        _beneath = makeTexture(_scene.beneath.data(), WIDTH, HEIGHT);
        // From here on draw() asks _beneath, not these pixels, whether there is a picture beneath.
        _scene.beneath = {}; // on the GPU now, as a program would leave it
    }
    std::size_t most = 1;
    for (const std::vector<Place>& places : _scene.track)
    {
        // Starts at one for the quad of the picture beneath. A frame with one whole picture and
        // one of 5 parts counts 1 + 1 + 5 = 7. The index buffer has this size, so a frame with
        // more quads would read past its end.
        std::size_t quads = 1;
        for (const Place& place : places)
            quads += _parts[place.picture].size();
        most = std::max(most, quads);
    }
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
    // An empty track has no frame to draw and would make the remainder below divide by zero; the
    // swap still happens.
    if (!_scene.track.empty())
    {
        draw(_next);
        _next = (_next + 1) % _scene.track.size();
    }
    GL::finish();
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
}

// Needs index below the track's length and leaves _next alone, so a frame can be drawn out of
// turn.
void RawScreen::draw(std::size_t index)
{
    const std::vector<Place>& places = _scene.track[index];
    _data.clear();
    _draws.clear();
    bool clear = true;
    if (_beneath)
    {
        static constexpr float FULL[8] = {0, 0, WIDTH, 0, 0, HEIGHT, WIDTH, HEIGHT};
        static constexpr float WHITE[4] = {1, 1, 1, 1};
        addQuad(_data, FULL, WHOLE, WHITE);
        _draws.push_back({-2, false, 0, 1});
        clear = false;
    }
    for (const Place& place : places)
    {
        const Picture& p = _scene.pictures[place.picture];
        // The vertex colour is premultiplied: the tint alone for a picture, times the colour for a solid one.
        const float a = place.tint[3];
        const float base[4] = {p.isSolid() ? p.solid[0] : 1, p.isSolid() ? p.solid[1] : 1, p.isSolid() ? p.solid[2] : 1,
                               p.isSolid() ? p.solid[3] : 1};
        // The tint is straight, so its colour is multiplied by its alpha here: a textured picture
        // with tint (1, 0.5, 1, 0.5) gets (0.5, 0.25, 0.5, 0.5).
        const float colour[4] = {base[0] * place.tint[0] * a, base[1] * place.tint[1] * a, base[2] * place.tint[2] * a,
                                 base[3] * a};
        // Blending is left out only if both the picture and the tint are fully opaque.
        const bool blend = !(_opaque[place.picture] && a >= 1);
        // An opaque picture over the whole frame hides everything before it, the clear included.
        if (!blend && coversFrame(place.corners))
        {
            // Emptying both lists together keeps the quad numbers right: the next draw starts at
            // quad 0 again. An opaque picture has no gaps, so its parts hide what is dropped.
            _data.clear();
            _draws.clear();
            clear = false;
        }
        // The loop variable hides the method's name, hence this->. The first quad is the number
        // already in _data, and the count starts at 0 for place() to raise.
        this->place(place, colour,
                    {p.isSolid() ? -1 : static_cast<int>(place.picture), blend, _data.size() / (4 * FLOATS), 0});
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
    // Makes GL agree with blending = false, as the loop only calls GL when the wanted value
    // differs.
    GL::disable(GL::BLEND);
    for (std::size_t i = 0; i < _draws.size(); ++i)
    {
        const Draw& d = _draws[i];
        const RawProgram* wanted = d.texture == -1 ? &_solid : &_textured;
        if (wanted != program)
        {
            // The two programs may number their attributes differently, so the old ones go off
            // before the new ones are set.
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
        // The offset is in bytes: first = 3 and count = 2 draw 12 indices from byte 3 * 6 * 4 =
        // 72.
        GL::drawElements(GL::TRIANGLES, static_cast<int>(d.count * 6), GL::UNSIGNED_INT,
                         static_cast<int>(d.first * 6 * sizeof(std::uint32_t)));
    }
    if (program)
        attributes(*program, false);
}

void RawScreen::place(const Place& place, const float* colour, Draw draw)
{
    const float* c = place.corners;
    // A point of the quad by the same blend of its four corners, so neighbouring parts meet exactly.
    const auto at = [c](float s, float t, float* xy)
    {
        // Blends along the top and bottom edges by s, then between them by t: corners at x = 0 and
        // 600 put s = 0.25 at 150.
        xy[0] = (1 - t) * ((1 - s) * c[0] + s * c[2]) + t * ((1 - s) * c[4] + s * c[6]);
        xy[1] = (1 - t) * ((1 - s) * c[1] + s * c[3]) + t * ((1 - s) * c[5] + s * c[7]);
    };
    for (const Part& part : _parts[place.picture])
    {
        float corners[8];
        at(part.s0, part.t0, corners);
        at(part.s1, part.t0, corners + 2);
        at(part.s0, part.t1, corners + 4);
        at(part.s1, part.t1, corners + 6);
        const float uv[4] = {part.s0, part.t0, part.s1, part.t1};
        addQuad(_data, corners, uv, colour);
        // The quads lie one after another in _data, which lets a single call draw them all.
        ++draw.count;
    }
    // A picture without parts adds no vertices, so it gets no call either.
    if (draw.count > 0)
        _draws.push_back(draw);
}
} // namespace bench
