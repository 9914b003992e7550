/*
 * Tests sprites for contact by the alpha of their painted pixels and builds walls around a
 * camera's area. Both pixel tests start with a cheap rectangle check and paint frames only if that
 * passes. The sprite-to-sprite test works in screen positions, borrows pooled bitmaps when a
 * sprite is turned, and keeps its points, rectangles and matrices in scratch objects that outlive
 * the call, so two runs must not overlap.
 */
#include "gx/util/GxCollision.h"

#include "gx/GxCamera.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"
#include "gx/util/GxBitmapDataPool.h"

#include "core/Number.h"

#include "kit/BitmapData.h"

#include <cmath>
#include <numbers>
#include <vector>

bool GxCollision::pixelPerfectCheck(GxSprite* contact, GxSprite* target, std::int32_t alphaTolerance,
                                    GxCamera* camera)
{
    if (contact == nullptr || target == nullptr)
        return false;
    const bool considerRotation = contact->angle != 0 || target->angle != 0;
    if (camera == nullptr)
        camera = GxG::camera.get();
    // A missing camera or scroll counts as no scrolling.
    const double scrollX = camera && camera->scroll ? camera->scroll->x : 0;
    const double scrollY = camera && camera->scroll ? camera->scroll->y : 0;

    // The sprite's place on screen: the scroll is weighted by the sprite's own factor and
    // truncated to whole pixels before it is subtracted.
    pointA.set(contact->x - std::trunc(scrollX * contact->scrollFactor->x) - contact->offset->x,
               contact->y - std::trunc(scrollY * contact->scrollFactor->y) - contact->offset->y);
    pointB.set(target->x - std::trunc(scrollX * target->scrollFactor->x) - target->offset->x,
               target->y - std::trunc(scrollY * target->scrollFactor->y) - target->offset->y);

    // One turned sprite is enough to treat both this way. Each gets a square centred on its
    // origin, with half a side equal to the distance from the origin to the frame's top left
    // corner. An origin of (3, 4) gives a length of 5 and a 10 x 10 square, whatever the angle.
    if (considerRotation)
    {
        centerA.set(contact->origin->x, contact->origin->y);
        centerB.set(target->origin->x, target->origin->y);
        const double lengthA = std::sqrt(centerA.x * centerA.x + centerA.y * centerA.y);
        const double lengthB = std::sqrt(centerB.x * centerB.x + centerB.y * centerB.y);
        boundsA.set(pointA.x + centerA.x - lengthA, pointA.y + centerA.y - lengthA, 2 * lengthA, 2 * lengthA);
        boundsB.set(pointB.x + centerB.x - lengthB, pointB.y + centerB.y - lengthB, 2 * lengthB, 2 * lengthB);
    }
    else
    {
        boundsA.set(pointA.x, pointA.y, contact->frameWidth, contact->frameHeight);
        boundsB.set(pointB.x, pointB.y, target->frameWidth, target->frameHeight);
    }

    intersect.set(0, 0, 0, 0);
    boundsA.intersection(&boundsB, &intersect);
    // An overlap narrower or lower than one pixel counts as no contact, and leaving here saves
    // painting the frames.
    if (intersect.get_isEmpty() || intersect.width < 1 || intersect.height < 1)
        return false;

    matrixA.identity();
    // Holds, negated, where the overlap starts inside each sprite's bounds. With bounds at x = 10
    // and the overlap at x = 14, tx is -4.
    matrixA.translate(-(intersect.x - boundsA.x), -(intersect.y - boundsA.y));
    matrixB.identity();
    matrixB.translate(-(intersect.x - boundsB.x), -(intersect.y - boundsB.y));

    contact->drawFrame();
    target->drawFrame();
    std::shared_ptr<kit::BitmapData> testA = contact->framePixels;
    std::shared_ptr<kit::BitmapData> testB = target->framePixels;
    if (!testA || !testB)
        return false;

    const double overlapWidth = std::trunc(intersect.width);
    const double overlapHeight = std::trunc(intersect.height);

    if (considerRotation)
    {
        // Draws the frame turned about its origin, which lands in the middle of the square. The
        // pooled bitmap may be larger than requested and is cleared only over the requested size;
        // the area read later stays within that size.
        auto turned = [](GxSprite& sprite, const GxRect& bounds, const kit::BitmapData& source) {
            testMatrix.identity();
            testMatrix.translate(-sprite.origin->x, -sprite.origin->y);
            testMatrix.rotate(sprite.angle * std::numbers::pi / 180);
            testMatrix.translate(bounds.width * 0.5, bounds.height * 0.5);
            std::shared_ptr<kit::BitmapData> bitmap = GxBitmapDataPool::get(
                core::toInt32(std::floor(bounds.width)), core::toInt32(std::floor(bounds.height)), true, 0, false);
            bitmap->draw(source, &testMatrix, nullptr, kit::BlendMode::NORMAL, nullptr, false);
            return bitmap;
        };
        testA = turned(*contact, boundsA, *testA);
        testB = turned(*target, boundsB, *testB);
    }

    // From here the bounds are reused for the area to read in each bitmap, so the turned copies,
    // which need the old sizes, have to be made earlier. The tx of -4 becomes a start at column 4.
    boundsA.set(std::trunc(-matrixA.tx), std::trunc(-matrixA.ty), overlapWidth, overlapHeight);
    boundsB.set(std::trunc(-matrixB.tx), std::trunc(-matrixB.ty), overlapWidth, overlapHeight);
    boundsA.copyToFlash(flashRect);
    const std::vector<std::uint8_t> pixelsA = testA->getPixels(flashRect);
    // The same rectangle serves both reads, so the first must be finished before it is
    // overwritten.
    boundsB.copyToFlash(flashRect);
    const std::vector<std::uint8_t> pixelsB = testB->getPixels(flashRect);

    // Every even pixel first, then the odd ones: large opaque overlaps end after few reads.
    const auto count = static_cast<std::size_t>(overlapWidth * overlapHeight);
    const std::size_t available = std::min(pixelsA.size(), pixelsB.size());
    // Both pixels must reach the tolerance at the same place, so a tolerance of 0 accepts the
    // first pair read. The bound keeps the index inside the shorter of the two lists.
    auto opaqueAt = [&](std::size_t byte) {
        return byte < available && pixelsA[byte] >= alphaTolerance && pixelsB[byte] >= alphaTolerance;
    };
    bool hit = false;
    // Pixels take four bytes with alpha first, so steps of 8 visit every second one. Five pixels
    // are read at bytes 0, 8 and 16, then at 4 and 12.
    for (std::size_t i = 0; !hit && i < (count + 1) / 2; ++i)
        hit = opaqueAt(8 * i);
    for (std::size_t i = 0; !hit && i < count / 2; ++i)
        hit = opaqueAt(8 * i + 4);

    // Only the borrowed copies go to the pool. Without rotation these are the sprites' own frame
    // bitmaps, which the pool could later dispose.
    if (considerRotation)
    {
        GxBitmapDataPool::put(testA);
        GxBitmapDataPool::put(testB);
    }
    return hit;
}

bool GxCollision::pixelPerfectPointCheck(std::int32_t pointX, std::int32_t pointY, GxSprite* target,
                                         std::int32_t alphaTolerance)
{
    if (target == nullptr)
        return false;
    // No scroll is applied, so the point must be in the same coordinates as the sprite's position.
    if (!GxMath::pointInCoordinates(pointX, pointY, std::floor(target->x), std::floor(target->y),
                                    std::trunc(target->get_width()), std::trunc(target->get_height())))
        return false;
    target->drawFrame();
    if (!target->framePixels)
        return false;
    const std::uint32_t argb = target->framePixels->getPixel32(core::floorInt(pointX - target->x),
                                                               core::floorInt(pointY - target->y));
    // The painted frame already carries a translucent sprite's alpha (its colour transform); it is applied
    // once, not a second time.
    double alpha = static_cast<double>(argb >> 24);
    // A pixel alpha of 200 on a sprite with alpha 0.5 counts as 100 and misses a tolerance of 128.
    if (!target->useColorTransform)
        alpha = std::trunc(alpha * target->alpha);
    return alpha >= alphaTolerance;
}

std::shared_ptr<GxTypedGroup<GxTileblock>> GxCollision::createCameraWall(GxCamera* camera, bool placeOutside,
                                                                        std::int32_t thickness,
                                                                        bool adjustWorldBounds)
{
    // A null camera yields an empty group, never a null one.
    auto walls = std::make_shared<GxTypedGroup<GxTileblock>>();
    if (camera == nullptr)
        return walls;
    const double cx = camera->x;
    const double cy = camera->y;
    const std::int32_t cw = camera->width;
    const std::int32_t ch = camera->height;
    const std::int32_t t = thickness;
    auto floorI = [](double v) { return core::floorInt(v); };
    std::shared_ptr<GxTileblock> left, right, top, bottom;
    // The top and bottom walls own the corners in both layouts, so no walls overlap. For a 320 x
    // 240 camera and thickness 16, outside walls are 352 wide with sides 240 high; inside ones are
    // 320 wide with sides 208 high.
    if (placeOutside)
    {
        // The side walls close the frame between the top and the bottom wall.
        left = std::make_shared<GxTileblock>(floorI(cx - t), floorI(cy), t, ch);
        right = std::make_shared<GxTileblock>(floorI(cx + cw), floorI(cy), t, ch);
        top = std::make_shared<GxTileblock>(floorI(cx - t), floorI(cy - t), cw + 2 * t, t);
        bottom = std::make_shared<GxTileblock>(floorI(cx - t), floorI(cy + ch), cw + 2 * t, t);
        // The bounds grow by one thickness on each side, so the outside walls lie within the
        // world.
        if (adjustWorldBounds && GxG::worldBounds != nullptr)
            GxG::worldBounds->set(cx - t, cy - t, cw + 2.0 * t, ch + 2.0 * t);
    }
    else
    {
        left = std::make_shared<GxTileblock>(floorI(cx), floorI(cy + t), t, ch - 2 * t);
        right = std::make_shared<GxTileblock>(floorI(cx + cw - t), floorI(cy + t), t, ch - 2 * t);
        top = std::make_shared<GxTileblock>(floorI(cx), floorI(cy), cw, t);
        bottom = std::make_shared<GxTileblock>(floorI(cx), floorI(cy + ch - t), cw, t);
        if (adjustWorldBounds && GxG::worldBounds != nullptr)
            GxG::worldBounds->set(cx, cy, cw, ch);
    }
    walls->add(left);
    walls->add(right);
    walls->add(top);
    walls->add(bottom);
    return walls;
}
