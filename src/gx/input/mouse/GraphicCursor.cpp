/*
 * Fills the bitmap with the built-in cursor image; without that resource it keeps the given size
 * and colour.
 */
#include "gx/input/mouse/GraphicCursor.h"

#include "kit/EmbeddedResources.h"

GraphicCursor::GraphicCursor(int width, int height, bool transparent, std::uint32_t fillArgb)
    : kit::BitmapData(width, height, transparent, fillArgb)
{
    if (const auto bytes = kit::EmbeddedResources::find(resourceName))
        decode(*bytes, resourceName);
}
