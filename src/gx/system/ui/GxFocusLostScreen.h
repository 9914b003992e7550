// The overlay shown while the window has lost focus and the game is paused: the whole window darkened, a
// white play triangle in its centre and a small, faint engine logo in its top-left corner. A plain display
// object; it takes no part in the frame loop's update or draw passes.
#pragma once
#include "kit/Sprite.h"

class GxFocusLostScreen : public kit::Sprite
{
public:
    /// Drawn for the current window size, with the logo, and hidden.
    GxFocusLostScreen();

    /// Redraws the backdrop and the triangle for the current window size and moves the screen to the window's
    /// top-left corner; the logo keeps its place.
    virtual void draw();
};
