// The volume overlay: a half-transparent box at the top of the game showing the master volume as ten bars
// for about a second after it changes, then sliding up out of view and storing volume and mute in the
// engine's save slot. A display object of the kit, drawn above the engine's own display.
#pragma once
#include "kit/Sprite.h"

#include <memory>
#include <vector>

namespace kit
{
class Bitmap;
}

class GxSoundTray : public kit::Sprite
{
public:
    /// Builds the tray hidden above the top edge.
    GxSoundTray();

    /// Shows the tray for a second with the current volume, beeping unless silent.
    virtual void show(bool silent = false);
    /// Counts down, then slides out by ms milliseconds' worth; saves and hides once out of view.
    virtual void update(double ms);
    /// Rescales the tray and centres it horizontally on the stage.
    virtual void screenCenter();

    /// The game object updates the tray only while this is true.
    bool active = false;

protected:
    double _timer = 0;                               // seconds left before the tray slides out
    std::vector<std::shared_ptr<kit::Bitmap>> _bars; // the ten volume bars, left to right
    int _width = 80;                                 // the box's width before scaling
    double _defaultScale = 2.0;
};
