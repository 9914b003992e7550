// The whole engine path against raw GL: N moving sprites of 26 x 37 translucent pixels in a state, updated,
// drawn by the camera and rendered through the kit's stage into the offscreen framebuffer at 1920 x 1080,
// against a hand-written OpenGL ES 2.0 program moving and drawing the same quads with one upload and one call.
// Sprites show one picture, or alternate among eight (raw: one call, the texture unit chosen per vertex).
// Frames of both paths are interleaved in one process; both end with glFinish so the GL work counts.
#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/GxState.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/CameraFrontEnd.h"

#include "kit/GL.h"
#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include "support/EngineSetup.h"

#include "RawGl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using kit::GL;

constexpr int WIDTH = 1920, HEIGHT = 1080;
constexpr int SPRITE_W = 26, SPRITE_H = 37;
constexpr int MAX_PICTURES = 8;
constexpr double STEP_S = 1.0 / 60;
constexpr std::uint32_t COLOURS[MAX_PICTURES] = {0xC0E04030, 0xC030C060, 0xC03050E0, 0xC0F0E020,
                                                 0xC0B040D0, 0xC020E0E0, 0xC0F09020, 0xC0FFFFFF};

struct Mover
{
    float x, y, vx, vy;
    int picture;
};

// Where the sprites start and how they move, the same for both paths.
std::vector<Mover> movers(int n, int pictures)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(0, WIDTH - SPRITE_W), y(0, HEIGHT - SPRITE_H), v(-30, 30);
    std::vector<Mover> m(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        m[static_cast<std::size_t>(i)] = Mover{x(random), y(random), v(random), v(random), i % pictures};
    return m;
}

// The baseline: what a hand-written program does each frame: move the quads, write their vertices, upload
// them once and draw them in one call.
class RawPath
{
public:
    RawPath(std::vector<Mover> quads, int pictures) : _quads(std::move(quads)), _raw(bench::makeRawProgram(pictures))
    {
        for (int u = 0; u < pictures; ++u)
        {
            // The picture as the kit uploads it: premultiplied.
            const std::uint32_t c = COLOURS[u];
            const std::uint32_t a = c >> 24;
            const auto premultiply = [a](std::uint32_t channel)
            { return static_cast<std::uint8_t>((channel * a + 127) / 255); };
            const std::uint8_t texel[4] = {premultiply((c >> 16) & 0xFF), premultiply((c >> 8) & 0xFF),
                                           premultiply(c & 0xFF), static_cast<std::uint8_t>(a)};
            std::vector<std::uint8_t> pixels(SPRITE_W * SPRITE_H * 4);
            for (std::size_t p = 0; p < pixels.size(); p += 4)
                std::copy(texel, texel + 4, pixels.begin() + static_cast<std::ptrdiff_t>(p));
            _textures.push_back(GL::createTexture());
            GL::activeTexture(GL::TEXTURE0 + static_cast<unsigned>(u));
            GL::bindTexture(GL::TEXTURE_2D, _textures.back());
            GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, SPRITE_W, SPRITE_H, 0, GL::RGBA, GL::UNSIGNED_BYTE,
                           pixels.data());
            GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MIN_FILTER, static_cast<int>(GL::NEAREST));
            GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_MAG_FILTER, static_cast<int>(GL::NEAREST));
            GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_S, static_cast<int>(GL::CLAMP_TO_EDGE));
            GL::texParameteri(GL::TEXTURE_2D, GL::TEXTURE_WRAP_T, static_cast<int>(GL::CLAMP_TO_EDGE));
        }
        _vertices = GL::createBuffer();
        _indices = bench::makeQuadIndices(_quads.size());
        _data.resize(_quads.size() * 4 * FLOATS);
    }

    void frame()
    {
        bench::clearRawFrame();
        float* p = _data.data();
        for (Mover& q : _quads)
        {
            q.x += q.vx * static_cast<float>(STEP_S);
            q.y += q.vy * static_cast<float>(STEP_S);
            const auto unit = static_cast<float>(q.picture);
            const float corners[4][4] = {{q.x, q.y, 0, 0},
                                         {q.x + SPRITE_W, q.y, 1, 0},
                                         {q.x, q.y + SPRITE_H, 0, 1},
                                         {q.x + SPRITE_W, q.y + SPRITE_H, 1, 1}};
            for (const auto& c : corners)
            {
                const float v[FLOATS] = {c[0], c[1], c[2], c[3], 1, 1, 1, 1, unit};
                std::copy(v, v + FLOATS, p);
                p += FLOATS;
            }
        }
        constexpr int STRIDE = FLOATS * 4;
        bench::drawRawQuads(_raw, _textures, _vertices, _indices, _data, _quads.size(), {STRIDE, 32, STRIDE});
    }

private:
    static constexpr int FLOATS = 9; // x, y, u, v, r, g, b, a, unit

    std::vector<Mover> _quads;
    bench::RawProgram _raw;
    kit::GLBuffer _vertices, _indices;
    std::vector<kit::GLTexture> _textures;
    std::vector<float> _data;
};

// The engine path: the sprites are members of a state; a frame is what the game object does each step (update,
// draw into the camera, render the cameras), then the kit draws the whole display list.
class EnginePath
{
public:
    EnginePath(kit::Stage& stage, const std::vector<Mover>& quads, int pictures) : _stage(stage)
    {
        _state = std::make_shared<GxState>();
        for (int p = 0; p < pictures; ++p)
        {
            auto source = std::make_shared<GxSprite>();
            source->makeGraphic(SPRITE_W, SPRITE_H, COLOURS[p], true, "engine-bench-" + std::to_string(p));
            _sources.push_back(source);
        }
        for (const Mover& q : quads)
        {
            auto sprite = std::make_shared<GxSprite>(q.x, q.y);
            sprite->loadGraphicFromSprite(*_sources[static_cast<std::size_t>(q.picture)]);
            sprite->velocity->set(q.vx, q.vy);
            _state->add(sprite);
        }
    }
    ~EnginePath() { _state->destroy(); }
    EnginePath(const EnginePath&) = delete;
    EnginePath& operator=(const EnginePath&) = delete;

    void frame()
    {
        GxG::elapsed = STEP_S;
        _state->update(STEP_S);
        GxG::cameras->lock();
        _state->draw();
        GxG::cameras->render();
        GxG::cameras->unlock();
        _stage.render();
        GL::finish();
    }

private:
    kit::Stage& _stage;
    std::vector<std::shared_ptr<GxSprite>> _sources; // one per picture
    std::shared_ptr<GxState> _state;
};
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const std::shared_ptr<kit::Stage> stage = kit::Lib::createStage(WIDTH, HEIGHT, 60, 0x000000, 0, "bench");
    support::setUpEngine(WIDTH, HEIGHT);
    kit::Lib::current()->addChild(GxG::camera->flashSprite);

    std::printf("%-9s %8s %11s %11s %7s %12s %10s\n", "pictures", "sprites", "engine ms", "raw ms", "ratio",
                "engine draws", "raw draws");
    for (const int pictures : {1, MAX_PICTURES})
        for (const int n : {1000, 10000, 100000})
        {
            const std::vector<Mover> quads = movers(n, pictures);
            EnginePath engine(*stage, quads, pictures);
            RawPath raw(quads, pictures);
            for (int warm = 0; warm < 3; ++warm)
            {
                engine.frame();
                raw.frame();
            }
            std::vector<double> engineMs, rawMs;
            for (int i = 0; i < frames; ++i)
            {
                auto start = std::chrono::steady_clock::now();
                engine.frame();
                engineMs.push_back(bench::msSince(start));
                start = std::chrono::steady_clock::now();
                raw.frame();
                rawMs.push_back(bench::msSince(start));
            }
            const double e = bench::median(engineMs), r = bench::median(rawMs);
            std::printf("%-9d %8d %11.2f %11.2f %7.2f %12d %10d\n", pictures, n, e, r, e / r, stage->lastDrawCalls(),
                        1);
            std::fflush(stdout);
        }
    kit::Lib::current()->removeChild(GxG::camera->flashSprite);
    return 0;
}
