// Renderer benchmark: N textured quads of one texture through Graphics::drawTiles and, in the same run, the
// same quads through raw GL in one draw call; prints both times per frame and their ratio. Headless by default
// (SDL's offscreen driver). Also counts the kit path's allocations per warm frame.
#include "AllocationCounter.h"

#include "kit/BitmapData.h"
#include "kit/GL.h"
#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/Tilesheet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using kit::GL;

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int QUAD = 8;    // quad size in pixels
constexpr int FRAMES = 20; // timed frames per path
constexpr int WARM_FRAMES = 3;

const char* const VERTEX_SHADER = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
varying vec2 vTexCoord;
varying vec4 vColor;
void main()
{
    vTexCoord = aTexCoord;
    vColor = aColor;
    gl_Position = vec4(aPosition * vec2(2.0 / 1920.0, -2.0 / 1080.0) + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";
const char* const FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main()
{
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

struct QuadPlace
{
    float x, y;
};

std::vector<QuadPlace> places(int n)
{
    std::vector<QuadPlace> p(static_cast<std::size_t>(n));
    const int perRow = WIDTH / QUAD;
    for (int i = 0; i < n; ++i)
        p[static_cast<std::size_t>(i)] =
            QuadPlace{static_cast<float>((i % perRow) * QUAD), static_cast<float>((i / perRow * 3) % (HEIGHT - QUAD))};
    return p;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

kit::GLShader compile(unsigned type, const char* source)
{
    const kit::GLShader s = GL::createShader(type);
    GL::shaderSource(s, source);
    GL::compileShader(s);
    if (!GL::getShaderParameter(s, GL::COMPILE_STATUS))
    {
        std::fprintf(stderr, "bench: shader: %s\n", GL::getShaderInfoLog(s).c_str());
        std::exit(1);
    }
    return s;
}

// The baseline: what a hand-written renderer does for one batch: fill the vertices, upload, one draw call.
struct RawPath
{
    kit::GLProgram program;
    kit::GLBuffer vertices, indices;
    kit::GLTexture texture;
    int position = -1, texCoord = -1, color = -1;
    std::vector<float> data;

    explicit RawPath(int maxQuads)
    {
        program = GL::createProgram();
        const kit::GLShader vs = compile(GL::VERTEX_SHADER, VERTEX_SHADER);
        const kit::GLShader fs = compile(GL::FRAGMENT_SHADER, FRAGMENT_SHADER);
        GL::attachShader(program, vs);
        GL::attachShader(program, fs);
        GL::linkProgram(program);
        GL::deleteShader(vs);
        GL::deleteShader(fs);
        position = GL::getAttribLocation(program, "aPosition");
        texCoord = GL::getAttribLocation(program, "aTexCoord");
        color = GL::getAttribLocation(program, "aColor");
        vertices = GL::createBuffer();
        indices = GL::createBuffer();
        std::vector<std::uint32_t> idx(static_cast<std::size_t>(maxQuads) * 6);
        for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(maxQuads); ++q)
        {
            const std::uint32_t v = q * 4;
            const std::uint32_t pattern[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
            for (int k = 0; k < 6; ++k)
                idx[q * 6 + static_cast<std::uint32_t>(k)] = pattern[k];
        }
        GL::bindBuffer(GL::ELEMENT_ARRAY_BUFFER, indices);
        GL::bufferData(GL::ELEMENT_ARRAY_BUFFER, std::span<const std::uint32_t>(idx), GL::STATIC_DRAW);
        texture = GL::createTexture();
        GL::bindTexture(GL::TEXTURE_2D, texture);
        std::vector<std::uint8_t> white(32 * 32 * 4, 255);
        GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, 32, 32, 0, GL::RGBA, GL::UNSIGNED_BYTE, white.data());
        GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, static_cast<int>(GL::NEAREST));
        GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, static_cast<int>(GL::NEAREST));
        data.reserve(static_cast<std::size_t>(maxQuads) * 32);
    }

    void frame(const std::vector<QuadPlace>& quads)
    {
        GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
        GL::viewport(0, 0, WIDTH, HEIGHT);
        GL::disable(GL::SCISSOR_TEST);
        GL::clearColor(0, 0, 0, 1);
        GL::clear(GL::COLOR_BUFFER_BIT);
        data.clear();
        const float u1 = static_cast<float>(QUAD) / 32.0f;
        for (const QuadPlace& q : quads)
        {
            const float corners[4][4] = {
                {q.x, q.y, 0, 0}, {q.x + QUAD, q.y, u1, 0}, {q.x, q.y + QUAD, 0, u1}, {q.x + QUAD, q.y + QUAD, u1, u1}};
            for (const auto& c : corners)
            {
                const float v[8] = {c[0], c[1], c[2], c[3], 0.5f, 0.5f, 0.5f, 0.5f};
                data.insert(data.end(), v, v + 8);
            }
        }
        GL::useProgram(program);
        GL::activeTexture(GL::TEXTURE0);
        GL::bindTexture(GL::TEXTURE_2D, texture);
        GL::enable(GL::BLEND);
        GL::blendEquation(GL::FUNC_ADD);
        GL::blendFunc(GL::ONE, GL::ONE_MINUS_SRC_ALPHA);
        GL::bindBuffer(GL::ARRAY_BUFFER, vertices);
        GL::bufferData(GL::ARRAY_BUFFER, std::span<const float>(data), GL::STREAM_DRAW);
        GL::bindBuffer(GL::ELEMENT_ARRAY_BUFFER, indices);
        GL::enableVertexAttribArray(position);
        GL::enableVertexAttribArray(texCoord);
        GL::enableVertexAttribArray(color);
        GL::vertexAttribPointer(position, 2, GL::FLOAT, false, 32, 0);
        GL::vertexAttribPointer(texCoord, 2, GL::FLOAT, false, 32, 8);
        GL::vertexAttribPointer(color, 4, GL::FLOAT, false, 32, 16);
        GL::drawElements(GL::TRIANGLES, static_cast<int>(quads.size()) * 6, GL::UNSIGNED_INT, 0);
        GL::finish();
    }
};
} // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::shared_ptr<kit::Stage> stage = kit::Lib::createStage(WIDTH, HEIGHT, 60, 0x000000, 0, "bench");
    auto image = std::make_shared<kit::BitmapData>(32, 32, true, 0xFFFFFFFF);
    auto sheet = std::make_shared<kit::Tilesheet>(image);
    auto canvas = std::make_shared<kit::Sprite>();
    kit::Lib::current()->addChild(canvas);
    constexpr int FLAGS = kit::Tilesheet::TILE_RECT | kit::Tilesheet::TILE_TRANS_2x2 | kit::Tilesheet::TILE_ALPHA;

    std::printf("%10s %12s %12s %8s %14s %10s\n", "quads", "kit ms", "raw GL ms", "ratio", "kit allocs", "draws");
    bool withinBudget = true;
    for (const int n : {1000, 10000, 100000})
    {
        const std::vector<QuadPlace> quads = places(n);
        std::vector<double> tiles;
        tiles.reserve(static_cast<std::size_t>(n) * 11);
        for (const QuadPlace& q : quads)
        {
            const double tile[11] = {q.x, q.y, 0, 0, QUAD, QUAD, 1, 0, 0, 1, 0.5};
            tiles.insert(tiles.end(), tile, tile + 11);
        }
        // The kit path: what a camera does each frame, then the whole display list is rendered.
        const auto kitFrame = [&]
        {
            kit::Graphics& g = canvas->get_graphics();
            g.clear();
            g.drawTiles(sheet, tiles, false, FLAGS);
            stage->render();
            GL::finish();
        };
        for (int i = 0; i < WARM_FRAMES; ++i)
            kitFrame();
        const long long allocsBefore = bench::allocationCount();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
            kitFrame();
        const double kitMs = msSince(start) / FRAMES;
        const double kitAllocs = static_cast<double>(bench::allocationCount() - allocsBefore) / FRAMES;
        const int draws = stage->lastDrawCalls();

        RawPath raw(n);
        for (int i = 0; i < WARM_FRAMES; ++i)
            raw.frame(quads);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
            raw.frame(quads);
        const double rawMs = msSince(start) / FRAMES;
        const double ratio = kitMs / rawMs;
        withinBudget = withinBudget && ratio <= 1.5 && kitAllocs == 0;
        std::printf("%10d %12.3f %12.3f %8.2f %14.1f %10d\n", n, kitMs, rawMs, ratio, kitAllocs, draws);
    }
    std::printf("%s\n", withinBudget ? "kit path within 1.5x of raw GL, no allocations per warm frame"
                                     : "OVER BUDGET: kit path slower than 1.5x raw GL or allocating");
    kit::Lib::closeStage();
    return withinBudget ? 0 : 1;
}
