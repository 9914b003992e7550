// The program's entry class: identifies the application to the platform, opens the window with its fixed
// configuration and, once the stage exists, starts the game's document class; when the loop has ended, however
// it ended, the game and the engine let go of everything they hold before the platform closes.
#pragma once
#include "kit/Lib.h"

class ApplicationMain
{
public:
    ApplicationMain() = delete;

    /// The window: 1920x1080 at 60 frames per second on black, resizable, hardware-rendered, vertical sync,
    /// shaders allowed, not full screen.
    static constexpr int WINDOW_FLAGS =
        kit::Lib::RESIZABLE | kit::Lib::HARDWARE | kit::Lib::VSYNC | kit::Lib::ALLOW_SHADERS;
    static_assert(WINDOW_FLAGS == 156);

    /// Runs the program from the engine's start-up to the platform's close; returns the exit status.
    static int main();
    /// Called once by the platform when the window and its stage exist.
    static void start();
    /// Called once by the platform when its loop has ended, before it closes: the game's display objects, the
    /// registry's handles and the engine's front ends go, in that order, while the kit still stands.
    static void shutdown();
};
