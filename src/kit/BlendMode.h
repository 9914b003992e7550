// How a drawn pixel combines with what is beneath. The renderer and BitmapData::draw honour NORMAL, ADD,
// MULTIPLY, SCREEN and SUBTRACT; every other mode draws as NORMAL.
#pragma once
#include <cstdint>

namespace kit
{
enum class BlendMode : std::uint8_t
{
    NORMAL,
    LAYER,
    MULTIPLY,
    SCREEN,
    LIGHTEN,
    DARKEN,
    DIFFERENCE,
    ADD,
    SUBTRACT,
    INVERT,
    ALPHA,
    ERASE,
    OVERLAY,
    HARDLIGHT
};
} // namespace kit
