// Kit-internal: draws a display object tree into CPU pixels (BitmapData::draw), the way the renderer draws it
// on screen: content bitmaps, vector graphics through cairo, tiles, triangles, children, with transforms,
// alpha, colour transforms, visibility and scrollRect clips composed down the tree.
#pragma once
#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/PixelOps.h"

namespace kit
{
class DisplayObject;
class Graphics;

namespace detail
{
/// Draws source (its own transform ignored) through matrix into target.
void drawDisplayObject(const PixelTarget& target, DisplayObject& source, const Matrix& matrix,
                       const ColorTransform& transform, BlendMode mode, const ClipBox& clip, bool smoothing);
} // namespace detail
} // namespace kit
