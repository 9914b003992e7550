/*
 * Supplies what the draw batches have in common: the blend mapping, the release of image and links
 * on reset or dispose, and empty render and addQuad bodies that concrete batches override.
 */
#include "gx/graphics/tile/GxDrawBaseItem.h"

#include "gx/graphics/GxGraphic.h"

#include "kit/Tilesheet.h"

std::int32_t GxDrawBaseItem::blendToInt(std::optional<kit::BlendMode> blend)
{
    if (!blend)
        return kit::Tilesheet::TILE_BLEND_NORMAL;
    switch (*blend)
    {
    case kit::BlendMode::ADD:
        return kit::Tilesheet::TILE_BLEND_ADD;
    case kit::BlendMode::MULTIPLY:
        return kit::Tilesheet::TILE_BLEND_MULTIPLY;
    case kit::BlendMode::SCREEN:
        return kit::Tilesheet::TILE_BLEND_SCREEN;
    case kit::BlendMode::SUBTRACT:
        return kit::Tilesheet::TILE_BLEND_SUBTRACT;
    default:
        return kit::Tilesheet::TILE_BLEND_NORMAL;
    }
}

// colored, hasColorOffsets, blending and type survive, so a reused batch carries the old values
// until they are overwritten.
void GxDrawBaseItem::reset()
{
    antialiasing = false;
    graphics = nullptr;
    next = nullptr;
}

void GxDrawBaseItem::dispose()
{
    type.reset();
    graphics = nullptr;
    next = nullptr;
}

void GxDrawBaseItem::render(kit::Graphics&, bool) {}

void GxDrawBaseItem::addQuad(const GxFrame&, const kit::Matrix&, const kit::ColorTransform*) {}
