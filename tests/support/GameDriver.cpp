/*
 * Plays the whole game or a single state inside a test harness, on a clock that moves one sixtieth
 * of a second per step, with input pushed as SDL events. Everything passes through step(), which
 * sets the time, mixes sound, takes in the queued events, updates the game and may draw it. The
 * queue methods only leave events for the next step, while the key, mouse and click methods also
 * take the steps that deliver them. Game coordinates are turned into stage pixels before they are
 * pushed.
 */
#include "support/GameDriver.h"

#include "support/SdlEvents.h"

#include "vava/Main.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/GxState.h"
#include "gx/GxSubState.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "kit/Assets.h"
#include "kit/GL.h"
#include "kit/Lib.h"
#include "kit/audio/SoundMixer.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace support
{
namespace
{
// An SDL key event carries both the physical key and its symbol, so each mapping supplies the
// pair.
struct SdlKey
{
    SDL_Scancode scancode;
    SDL_Keycode sym;
};

// Letters and digits are mapped by their distance from the first one, so A + 2 gives
// SDL_SCANCODE_C with 'c'. A key without a mapping throws, so a test fails at once instead of
// waiting for input that never arrives.
SdlKey sdlKeyFor(std::int32_t keyCode)
{
    if (keyCode >= GxKey::A && keyCode <= GxKey::Z)
        return {static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keyCode - GxKey::A)),
                static_cast<SDL_Keycode>('a' + (keyCode - GxKey::A))};
    // SDL's scancodes run from 1 to 9 and then 0, while its key symbols follow ASCII from '0', so
    // zero needs its own case for the scancode only.
    if (keyCode >= GxKey::ZERO && keyCode <= GxKey::NINE)
        return {keyCode == GxKey::ZERO ? SDL_SCANCODE_0
                                       : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (keyCode - GxKey::ONE)),
                static_cast<SDL_Keycode>('0' + (keyCode - GxKey::ZERO))};
    switch (keyCode)
    {
    case GxKey::ENTER:
        return {SDL_SCANCODE_RETURN, SDLK_RETURN};
    case GxKey::SPACE:
        return {SDL_SCANCODE_SPACE, SDLK_SPACE};
    case GxKey::ESCAPE:
        return {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE};
    case GxKey::BACKSPACE:
        return {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE};
    case GxKey::TAB:
        return {SDL_SCANCODE_TAB, SDLK_TAB};
    case GxKey::LEFT:
        return {SDL_SCANCODE_LEFT, SDLK_LEFT};
    case GxKey::RIGHT:
        return {SDL_SCANCODE_RIGHT, SDLK_RIGHT};
    case GxKey::UP:
        return {SDL_SCANCODE_UP, SDLK_UP};
    case GxKey::DOWN:
        return {SDL_SCANCODE_DOWN, SDLK_DOWN};
    default:
        throw std::invalid_argument("GameDriver: no SDL key for key code " + std::to_string(keyCode));
    }
}

// Sample frames of sound per update step: 44100 / 60.
constexpr std::size_t AUDIO_FRAMES_PER_STEP = static_cast<std::size_t>(kit::SoundMixer::SAMPLE_RATE / 60);
} // namespace

// A null initialState starts the complete application through vava::Main; otherwise a bare GxGame
// opens on the given state. One of _main and _game therefore stays null.
GameDriver::GameDriver(const core::ClassInfo* initialState, bool render, int windowFlags) : _render(render)
{
    // The kit keeps saves under $XDG_DATA_HOME: every game of a test starts without saves.
    setenv("XDG_DATA_HOME", _saves.path().c_str(), 1);
    _harness = std::make_unique<kit::test::KitHarness>(1920, 1080, 0x000000, windowFlags);
    // Sound advances with the stepped clock, not with an audio device's real time.
    if (!soundOnRealClock)
        kit::SoundMixer::useManualClock();
    // Two interleaved channels: 735 frames a step take 1470 floats.
    _audio.assign(AUDIO_FRAMES_PER_STEP * 2, 0.0f);
    GxG::initStatics();
    // As the application starts: the built-in fonts are registered before the game makes its first text.
    kit::Assets::initialize();
    if (initialState == nullptr)
    {
        _main = std::make_shared<vava::Main>();
        _main->zoom = 1.0;
        _harness->root()->addChild(_main);
    }
    else
    {
        _game = std::make_shared<GxGame>(1920, 1080, initialState, 1.0, 60, 60, true, false);
        _harness->root()->addChild(_game);
    }
    // The pointer starts somewhere harmless, away from every button.
    sdltest::pushMotion(1, 1);
}

// Takes things down in dependency order: the game leaves the root and is released before the
// engine's statics go, then the mixer, and the harness that owns the root comes last.
GameDriver::~GameDriver()
{
    if (_main)
        _harness->root()->removeChild(_main);
    if (_game)
        _harness->root()->removeChild(_game);
    _main.reset();
    _game.reset();
    GxG::releaseStatics();
    kit::SoundMixer::shutdown();
    _harness.reset();
}

// The clock is set first, so events and update see the new time. Events are pumped before the
// enter frame, so input queued before a step is acted on within it. onStep runs last, when the
// frame is finished.
void GameDriver::step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        ++_frames;
        // Whole-step times from a frame count, so rounding never drifts into a frame with two or no updates.
        _harness->setTime(static_cast<double>(_frames) * STEP_MS);
        kit::SoundMixer::instance().render(_audio.data(), AUDIO_FRAMES_PER_STEP);
        _harness->stage().pumpEvents();
        _harness->stage().dispatchEnterFrame();
        if (_render)
        {
            _harness->stage().render();
            // As the stage's loop does when it shows a frame: unflushed frames pile up in the driver's queue.
            kit::GL::flush();
        }
        if (onStep)
            onStep();
    }
}

// done is tested before the first step and again after the last one, so a condition that already
// holds costs no step. The limit rounds up to whole steps: 0.51 seconds is 30.6 steps and allows
// 31.
bool GameDriver::runUntil(const std::function<bool()>& done, double maxSeconds)
{
    const auto limit = _frames + static_cast<std::int64_t>(std::ceil(maxSeconds * 60));
    while (!done())
    {
        if (_frames >= limit)
            return false;
        step();
    }
    return true;
}

void GameDriver::queueKey(std::int32_t keyCode, bool down)
{
    const SdlKey key = sdlKeyFor(keyCode);
    sdltest::pushKey(down ? SDL_KEYDOWN : SDL_KEYUP, key.scancode, key.sym);
}

void GameDriver::keyDown(std::int32_t keyCode)
{
    queueKey(keyCode, true);
    step();
}

void GameDriver::keyUp(std::int32_t keyCode)
{
    queueKey(keyCode, false);
    step();
}

// Down and up fall in separate steps, so at least one update sees the key held.
void GameDriver::pressKey(std::int32_t keyCode)
{
    keyDown(keyCode);
    keyUp(keyCode);
}

int GameDriver::toStage(double gameCoordinate, bool vertical) const
{
    // The stage may be smaller than the game (a headless display is 1024 x 768): the scale mode fits the game
    // into it, so a game point goes through its scale and offset.
    double scale = 1;
    double offset = 0;
    // Without a scale mode the scale of 1 and offset of 0 stand, and game points are taken as
    // stage pixels.
    if (GxG::scaleMode && GxG::scaleMode->scale != nullptr && GxG::scaleMode->offset != nullptr)
    {
        scale = vertical ? GxG::scaleMode->scale->y : GxG::scaleMode->scale->x;
        offset = vertical ? GxG::scaleMode->offset->y : GxG::scaleMode->offset->x;
    }
    const double stageSize = vertical ? _harness->stage().get_stageHeight() : _harness->stage().get_stageWidth();
    // With a scale of 0.5 and an offset of 90, game coordinate 400 becomes 290. The clamp keeps
    // the result on the stage: 1920 on a stage 1920 wide gives 1919, the last column.
    const long value = std::lround(offset + gameCoordinate * scale);
    return static_cast<int>(std::clamp<long>(value, 0, static_cast<long>(stageSize) - 1));
}

void GameDriver::moveMouse(double gameX, double gameY)
{
    queueMove(gameX, gameY);
    step();
}

// The motion comes first so that the pointer is already in place when the button event is handled.
void GameDriver::queueButton(double gameX, double gameY, bool down)
{
    const int x = toStage(gameX, false);
    const int y = toStage(gameY, true);
    sdltest::pushMotion(x, y);
    sdltest::pushButton(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
}

void GameDriver::queueMove(double gameX, double gameY)
{
    sdltest::pushMotion(toStage(gameX, false), toStage(gameY, true));
}

// The stage point is worked out once, so press and release land on the same pixel even if the step
// between them changes the scaling.
void GameDriver::click(double gameX, double gameY)
{
    const int x = toStage(gameX, false);
    const int y = toStage(gameY, true);
    sdltest::pushMotion(x, y);
    sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    step();
    sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    step();
}

// Follows the substates from the current state inwards, outermost first; empty when there is no
// state. The pointers own nothing, so they should not be kept across a step that may switch
// states.
std::vector<GxState*> GameDriver::screens() const
{
    std::vector<GxState*> chain;
    GxState* state = GxG::get_state().get();
    while (state != nullptr)
    {
        chain.push_back(state);
        state = state->subState.get();
    }
    return chain;
}

GxState* GameDriver::innermost() const
{
    const std::vector<GxState*> chain = screens();
    return chain.empty() ? nullptr : chain.back();
}

// Draws afresh, so it works for a driver that does not render its steps, and neither the clock nor
// the game advances. Returns false when the PNG could not be written.
bool GameDriver::screenshot(const std::string& path)
{
    _harness->stage().render();
    const std::vector<std::uint32_t> argb = _harness->pixels();
    const int width = static_cast<int>(_harness->stage().get_stageWidth());
    const int height = static_cast<int>(_harness->stage().get_stageHeight());
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Drops alpha and splits the colour: 0xFF123456 becomes the bytes 0x12, 0x34, 0x56. Both
    // bounds are checked, so a pixel count that differs from the stage size cannot overrun; pixels
    // not supplied stay black.
    for (std::size_t i = 0; i < argb.size() && i * 3 + 2 < rgb.size(); ++i)
    {
        rgb[i * 3] = static_cast<unsigned char>((argb[i] >> 16) & 0xFF);
        rgb[i * 3 + 1] = static_cast<unsigned char>((argb[i] >> 8) & 0xFF);
        rgb[i * 3 + 2] = static_cast<unsigned char>(argb[i] & 0xFF);
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}
} // namespace support
