// A sub-state's background: one pixel of its own, stretched over the whole area of every visible camera.
#pragma once
#include "gx/GxSprite.h"

class GxBGSprite : public GxSprite
{
public:
    /// A one-pixel opaque white graphic under a unique key; the pixel is recoloured by its sub-state.
    GxBGSprite();

    /// One quad per visible camera, from its top-left corner to its full size; the sprite's own position,
    /// scale and flags play no part.
    void draw() override;
};
