// Collision tests on pixels rather than rectangles: whether the visible pixels of two sprites overlap on a
// camera's screen (also when turned), whether a sprite's pixel under a world point is opaque enough, and the
// four tile blocks that wall a camera in. Static only; the scratch objects make it one call at a time.
#pragma once
#include "gx/group/GxTypedGroup.h"
#include "gx/math/GxMatrix.h"
#include "gx/math/GxRect.h"
#include "gx/math/GxVector.h"
#include "gx/tile/GxTileblock.h"

#include "kit/Rectangle.h"

#include <cstdint>
#include <memory>

class GxCamera;
class GxSprite;

class GxCollision
{
public:
    GxCollision() = delete;

    /// Some pixel of the two frames' overlap on the camera's screen has at least tolerance alpha in both.
    [[nodiscard]] static bool pixelPerfectCheck(GxSprite* contact, GxSprite* target, std::int32_t alphaTolerance = 1,
                                                GxCamera* camera = nullptr);
    /// The sprite's pixel at the world point (edges of its rectangle included) has at least tolerance alpha.
    [[nodiscard]] static bool pixelPerfectPointCheck(std::int32_t pointX, std::int32_t pointY, GxSprite* target,
                                                     std::int32_t alphaTolerance = 1);
    /// Left, right, top and bottom walls around (outside) or along (inside) the camera's rectangle; the group
    /// and its blocks belong to the caller.
    [[nodiscard]] static std::shared_ptr<GxTypedGroup<GxTileblock>>
    createCameraWall(GxCamera* camera, bool placeOutside, std::int32_t thickness, bool adjustWorldBounds = false);

    static inline GxVector pointA{0, 0};
    static inline GxVector pointB{0, 0};
    static inline GxVector centerA{0, 0};
    static inline GxVector centerB{0, 0};
    static inline GxMatrix matrixA{1, 0, 0, 1, 0, 0};
    static inline GxMatrix matrixB{1, 0, 0, 1, 0, 0};
    static inline GxMatrix testMatrix{1, 0, 0, 1, 0, 0};
    static inline GxRect boundsA{0, 0, 0, 0};
    static inline GxRect boundsB{0, 0, 0, 0};
    static inline GxRect intersect{0, 0, 0, 0};
    static inline kit::Rectangle flashRect;
};
