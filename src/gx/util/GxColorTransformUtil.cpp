/*
 * Fills the multipliers or offsets of a caller's colour transform and tells whether either group
 * differs from neutral, 1 for a multiplier and 0 for an offset. The RGBA tests ask the RGB ones
 * first and then look at alpha.
 */
#include "gx/util/GxColorTransformUtil.h"

#include "kit/ColorTransform.h"

kit::ColorTransform& GxColorTransformUtil::setMultipliers(kit::ColorTransform& transform, double red, double green,
                                                          double blue, double alpha)
{
    transform.redMultiplier = red;
    transform.greenMultiplier = green;
    transform.blueMultiplier = blue;
    transform.alphaMultiplier = alpha;
    // The same object goes back out, so setOffsets can wrap a setMultipliers call.
    return transform;
}

kit::ColorTransform& GxColorTransformUtil::setOffsets(kit::ColorTransform& transform, std::int32_t red,
                                                      std::int32_t green, std::int32_t blue, std::int32_t alpha)
{
    transform.redOffset = red;
    transform.greenOffset = green;
    transform.blueOffset = blue;
    transform.alphaOffset = alpha;
    return transform;
}

bool GxColorTransformUtil::hasRGBMultipliers(const kit::ColorTransform& transform)
{
    // Alpha is left out: multipliers 1, 1, 1 with alpha 0.5 give false here and true in
    // hasRGBAMultipliers.
    return transform.redMultiplier != 1 || transform.greenMultiplier != 1 || transform.blueMultiplier != 1;
}

bool GxColorTransformUtil::hasRGBAMultipliers(const kit::ColorTransform& transform)
{
    return hasRGBMultipliers(transform) || transform.alphaMultiplier != 1;
}

bool GxColorTransformUtil::hasRGBOffsets(const kit::ColorTransform& transform)
{
    return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
}

bool GxColorTransformUtil::hasRGBAOffsets(const kit::ColorTransform& transform)
{
    return hasRGBOffsets(transform) || transform.alphaOffset != 0;
}
