// Fits the game into the window keeping its aspect ratio: wholly visible with bars on two sides, or, with
// fillScreen, covering the whole window with parts of the game outside it.
#pragma once
#include "gx/system/scaleModes/BaseScaleMode.h"

class RatioScaleMode : public BaseScaleMode
{
public:
    explicit RatioScaleMode(bool fillTheScreen = false);

    void updateGameSize(std::int32_t width, std::int32_t height) override;

    bool fillScreen = false;
};
