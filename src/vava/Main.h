// The game's document class: a sprite that, once it is on the stage, creates the engine's game object with
// the game's settings.
#pragma once
#include "kit/Sprite.h"

#include "core/ClassRegistry.h"

#include <cstdint>

namespace kit
{
class Event;
}

namespace vava
{
class Main : public kit::Sprite
{
public:
    /// Adds a new Main to the platform's root container.
    static void main();

    /// Waits for the stage; create it with std::make_shared.
    Main();

    /// "addedToStage" handler; the event is not read.
    void init(kit::Event& event);
    /// Fits the game to the stage when zoom is -1, then adds the game object.
    void setupGame();

    /// Game size in game pixels.
    std::int32_t gameWidth = 1920;
    std::int32_t gameHeight = 1080;
    /// The first screen.
    const core::ClassInfo* initialState = nullptr;
    /// -1 fits the game to the stage.
    double zoom = 1.0;
    /// Both the update and the draw rate.
    std::int32_t framerate = 60;
    bool skipSplash = true;
    bool startFullscreen = false;
};
} // namespace vava
