// The whole game on a headless stage with a stepped clock: the real Main and game object (or a game object
// starting on a chosen state), advanced one fixed 1/60 s update per frame without waiting, with keys and
// mouse clicks injected through the kit's SDL input. Sound keeps the same clock: each frame mixes 1/60 s of
// audio, so a sound lasts as long in game time as it does when played, whatever the machine. Saves go to a
// fresh temporary folder.
#pragma once
#include "support/KitHarness.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GxGame;
class GxState;

namespace core
{
class ClassInfo;
}
namespace vava
{
class Main;
}

namespace support
{
class GameDriver
{
public:
    /// One update step, in milliseconds of the fake clock.
    static constexpr double STEP_MS = 1000.0 / 60.0;

    /// Starts the game: the real Main (title screen first) when initialState is null, else a game object whose
    /// first state is initialState. Rendering is skipped unless render is set (pixels and screenshots need it).
    /// The window takes the kit's window flags (Lib::RESIZABLE ...).
    explicit GameDriver(const core::ClassInfo* initialState = nullptr, bool render = false, int windowFlags = 0);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    /// Advances the clock by one update step per frame and runs the frames.
    void step(int frames = 1);
    /// Runs frames until done() holds (checked before each frame) or maxSeconds of game time have passed;
    /// returns whether done() held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    /// Seconds of game time since the start.
    [[nodiscard]] double seconds() const { return static_cast<double>(_frames) / 60.0; }
    [[nodiscard]] std::int64_t frames() const { return _frames; }
    /// Set before making a driver to play sound on the audio output in real time instead (for the stage's own
    /// loop on the real clock, which the driver's frames do not step).
    static inline bool soundOnRealClock = false;
    /// Called after every frame the driver runs, however it was asked for (tests watch the game here).
    std::function<void()> onStep;

    /// Engine key codes (GxKey): down in one frame, up in the next.
    void pressKey(std::int32_t keyCode);
    void keyDown(std::int32_t keyCode);
    void keyUp(std::int32_t keyCode);
    /// Moves the pointer to the game point, presses the left button for a frame and releases it.
    void click(double gameX, double gameY);
    /// Moves the pointer to the game point (one frame).
    void moveMouse(double gameX, double gameY);
    /// Queues a key or left-button event (the button's with a move to its point), or a move of the pointer,
    /// for the next frame without running it, so several inputs can land in one update.
    void queueKey(std::int32_t keyCode, bool down);
    void queueButton(double gameX, double gameY, bool down);
    void queueMove(double gameX, double gameY);

    /// The current state and its open sub-states, outermost first.
    [[nodiscard]] std::vector<GxState*> screens() const;
    /// The innermost open screen.
    [[nodiscard]] GxState* innermost() const;

    /// Renders the current frame and writes it as a PNG; returns false when it could not be written.
    bool screenshot(const std::string& path);

    [[nodiscard]] kit::test::KitHarness& harness() { return *_harness; }
    /// The temporary folder that holds the saves.
    [[nodiscard]] const std::filesystem::path& saveFolder() const { return _saves.path(); }

private:
    [[nodiscard]] int toStage(double gameCoordinate, bool vertical) const;

    TempFolder _saves{"marrowick-game-"};
    std::unique_ptr<kit::test::KitHarness> _harness;
    std::shared_ptr<vava::Main> _main;
    std::shared_ptr<GxGame> _game;
    bool _render = false;
    std::int64_t _frames = 0;
    std::vector<float> _audio; // one frame's mixed sound, thrown away
};
} // namespace support
