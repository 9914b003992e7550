// The game's document class: a sprite that, once it is on the stage, creates the engine's game object with
// the game's settings.
#pragma once
#include "kit/Sprite.h"

#include "core/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace kit
{
class Event;
class TextField;
} // namespace kit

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
    /// Checks the asset manifest and every story file, then fits the game to the stage when zoom is -1 and adds
    /// the game object. A faulty manifest or story file is named, with its fault, on standard error and in the
    /// window instead, and closing the window then ends the process with status 1.
    void setupGame();
    /// Throws the catalogue's manifest fault as core::Error "<manifest path>: <reason>", when it has one.
    static void checkManifest();
    /// Reads and checks every story file the game will read, as the screens that use them do; throws the
    /// first fault as core::Error naming the file.
    static void checkStoryFiles();
    /// The text standing in the window in place of the game when the manifest or a story file is faulty; null
    /// otherwise.
    std::shared_ptr<kit::TextField> faultText;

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

private:
    /// Names the fault on standard error and in the window, which then closes with status 1.
    void showStartFault(const std::string& what, const std::string& message);
};
} // namespace vava
