// The game's screens for the benchmarks, each reached with the stepped clock of the end-to-end tests on a
// 1920 x 1080 stage: a display of that size is faked, so the title's full-screen setting keeps the stage at
// the game's own size instead of the headless display's.
#pragma once
#include "RawScreen.h"

#include "support/GameDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
/// A screen reached and ready to be measured; `keepGoing` (may be empty) runs before every measured frame,
/// so a screen that would move on (a sentence typed out) stays what its name says. Where the screen has a
/// hand-written counterpart, `record` runs after each of the frames before the measured ones, taking down
/// where the screen's pictures lie, and `scene` then gives what the counterpart draws (both empty otherwise).
struct GameScreen
{
    std::unique_ptr<support::GameDriver> driver;
    std::function<void()> keepGoing;
    std::function<void()> record;
    std::function<RawScreen::Scene()> scene;
};

struct GameScreenRecipe
{
    std::string name;
    std::function<GameScreen()> open;
};

/// Title, town map at rest, story while typing, newspaper at rest, pause over the story, settings over the
/// title, ending while typing and credits: every screen the player rests on.
[[nodiscard]] std::vector<GameScreenRecipe> gameScreens();
/// The town map past its opening with the first turn banner dismissed.
[[nodiscard]] std::unique_ptr<support::GameDriver> mapAtRest(bool render);
/// The story screen of the lake while its result text types; keepGoing restarts the text once it is out.
[[nodiscard]] GameScreen storyWhileTyping(bool render);

/// The whole process's CPU seconds (every thread, the GL driver's raster threads included).
[[nodiscard]] double processCpuSeconds();
/// The machine's load average over the last minute.
[[nodiscard]] double loadAverage();
} // namespace bench
