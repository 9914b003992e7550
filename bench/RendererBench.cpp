// Renderer benchmark: N textured, blended quads through Graphics::drawTiles (what a camera does each frame)
// and, in the same run, the same quads through a hand-written GL ES 2.0 program that builds the vertices,
// uploads them once and draws them in one call. The quads use one picture, or alternate among 2 or 8
// pictures in draw order (the raw program then chooses the texture per vertex). Kit and raw frames are
// interleaved; each figure is the median of the timed frames. Headless by default (SDL's offscreen driver).
// Also counts the kit path's allocations per warm frame.
#include "AllocationCounter.h"
#include "RawGl.h"

#include "kit/BitmapData.h"
#include "kit/GL.h"
#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/Tilesheet.h"

#include <algorithm>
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
constexpr int QUAD = 8; // quad size in pixels
constexpr int PICTURE = 32;
constexpr int MAX_PICTURES = 8;
constexpr int WARM_FRAMES = 3;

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

std::uint32_t pictureColour(int p)
{
    static const std::uint32_t COLOURS[MAX_PICTURES] = {0xFFE04030, 0xFF30C060, 0xFF3050E0, 0xFFF0E020,
                                                        0xFFB040D0, 0xFF20E0E0, 0xFFF09020, 0xFFFFFFFF};
    return COLOURS[p];
}

// What a hand-written renderer does: all quads in one buffer, uploaded once, drawn in one call, the texture
// chosen per vertex by a unit number when there are several pictures.
struct RawPath
{
    int pictures = 1;
    bench::RawProgram raw;
    kit::GLBuffer vertices, indices;
    std::vector<kit::GLTexture> textures;
    std::vector<float> data;

    RawPath(int maxQuads, int pictureCount) : pictures(pictureCount), raw(bench::makeRawProgram(pictureCount))
    {
        vertices = GL::createBuffer();
        indices = bench::makeQuadIndices(static_cast<std::size_t>(maxQuads));
        for (int p = 0; p < pictures; ++p)
        {
            const kit::GLTexture t = GL::createTexture();
            GL::bindTexture(GL::TEXTURE_2D, t);
            std::vector<std::uint8_t> pixels(PICTURE * PICTURE * 4);
            const std::uint32_t c = pictureColour(p);
            for (std::size_t i = 0; i < pixels.size(); i += 4)
            {
                pixels[i] = static_cast<std::uint8_t>(c >> 16);
                pixels[i + 1] = static_cast<std::uint8_t>(c >> 8);
                pixels[i + 2] = static_cast<std::uint8_t>(c);
                pixels[i + 3] = static_cast<std::uint8_t>(c >> 24);
            }
            GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, PICTURE, PICTURE, 0, GL::RGBA, GL::UNSIGNED_BYTE,
                           pixels.data());
            GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, static_cast<int>(GL::NEAREST));
            GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, static_cast<int>(GL::NEAREST));
            textures.push_back(t);
        }
        data.reserve(static_cast<std::size_t>(maxQuads) * 36);
    }

    ~RawPath()
    {
        for (const kit::GLTexture& t : textures)
            GL::deleteTexture(t);
        GL::deleteBuffer(vertices);
        GL::deleteBuffer(indices);
        GL::deleteProgram(raw.program);
    }
    RawPath(const RawPath&) = delete;
    RawPath& operator=(const RawPath&) = delete;

    void frame(const std::vector<QuadPlace>& quads)
    {
        bench::clearRawFrame();
        const std::size_t n = quads.size();
        data.resize(n * 32 + (pictures > 1 ? n * 4 : 0));
        float* out = data.data();
        float* units = out + n * 32;
        const float u1 = static_cast<float>(QUAD) / PICTURE;
        for (std::size_t i = 0; i < n; ++i)
        {
            const QuadPlace& q = quads[i];
            const float corners[4][4] = {
                {q.x, q.y, 0, 0}, {q.x + QUAD, q.y, u1, 0}, {q.x, q.y + QUAD, 0, u1}, {q.x + QUAD, q.y + QUAD, u1, u1}};
            for (const auto& c : corners)
            {
                const float v[8] = {c[0], c[1], c[2], c[3], 0.5f, 0.5f, 0.5f, 0.5f};
                std::copy(v, v + 8, out);
                out += 8;
            }
            if (pictures > 1)
            {
                const auto u = static_cast<float>(i % static_cast<std::size_t>(pictures));
                std::fill(units + i * 4, units + i * 4 + 4, u);
            }
        }
        // The units follow the vertices as one array of their own.
        bench::drawRawQuads(raw, textures, vertices, indices, data, n, {32, static_cast<int>(n * 32 * 4), 4});
    }
};

int framesFor(int quads)
{
    return quads >= 100000 ? 15 : 41;
}
} // namespace

int main()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::shared_ptr<kit::Stage> stage = kit::Lib::createStage(WIDTH, HEIGHT, 60, 0x000000, 0, "bench");
    std::vector<std::shared_ptr<kit::Tilesheet>> sheets;
    for (int p = 0; p < MAX_PICTURES; ++p)
        sheets.push_back(std::make_shared<kit::Tilesheet>(
            std::make_shared<kit::BitmapData>(PICTURE, PICTURE, true, pictureColour(p))));
    auto canvas = std::make_shared<kit::Sprite>();
    kit::Lib::current()->addChild(canvas);
    constexpr int FLAGS = kit::Tilesheet::TILE_RECT | kit::Tilesheet::TILE_TRANS_2x2 | kit::Tilesheet::TILE_ALPHA;

    std::printf("%9s %8s %10s %10s %7s %11s %9s %9s\n", "quads", "pictures", "kit ms", "raw ms", "ratio", "kit allocs",
                "kit draws", "raw draws");
    for (const int pictures : {1, 2, 8})
        for (const int n : {1000, 10000, 100000})
        {
            const std::vector<QuadPlace> quads = places(n);
            // One tile run per picture change: a run of one picture when there is one, one tile each otherwise.
            std::vector<double> tiles;
            tiles.reserve(static_cast<std::size_t>(n) * 11);
            for (const QuadPlace& q : quads)
            {
                const double tile[11] = {q.x, q.y, 0, 0, QUAD, QUAD, 1, 0, 0, 1, 0.5};
                tiles.insert(tiles.end(), tile, tile + 11);
            }
            const auto kitFrame = [&]
            {
                kit::Graphics& g = canvas->get_graphics();
                g.clear();
                if (pictures == 1)
                    g.drawTiles(sheets[0], tiles, false, FLAGS);
                else
                    for (int i = 0; i < n; ++i)
                        g.drawTiles(sheets[static_cast<std::size_t>(i % pictures)],
                                    std::span<const double>(tiles).subspan(static_cast<std::size_t>(i) * 11, 11), false,
                                    FLAGS);
                stage->render();
                GL::finish();
            };
            RawPath raw(n, pictures);
            for (int i = 0; i < WARM_FRAMES; ++i)
            {
                kitFrame();
                raw.frame(quads);
            }
            const long long allocsBefore = bench::allocationCount();
            kitFrame();
            const long long kitAllocs = bench::allocationCount() - allocsBefore;
            const int frames = framesFor(n);
            std::vector<double> kitMs, rawMs;
            for (int i = 0; i < frames; ++i)
            {
                auto start = std::chrono::steady_clock::now();
                kitFrame();
                kitMs.push_back(bench::msSince(start));
                start = std::chrono::steady_clock::now();
                raw.frame(quads);
                rawMs.push_back(bench::msSince(start));
            }
            const double kit = bench::median(kitMs), rawFigure = bench::median(rawMs);
            std::printf("%9d %8d %10.3f %10.3f %7.2f %11lld %9d %9d\n", n, pictures, kit, rawFigure, kit / rawFigure,
                        kitAllocs, stage->lastDrawCalls(), 1);
            std::fflush(stdout);
        }
    canvas->get_graphics().clear();
    kit::Lib::closeStage();
    return 0;
}
