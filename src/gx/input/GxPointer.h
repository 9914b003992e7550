// Where a pointer (the mouse, one touch) is: its global screen position in game pixels, and from that its
// screen and world position on the default camera, in whole numbers. Other cameras are served on demand.
#pragma once
#include <cstdint>
#include <string>

class GxBasic;
class GxCamera;
class GxPoint;

class GxPointer
{
public:
    GxPointer() = default;

    /// The screen position in camera (nullptr: the default camera), written into point (nullptr: a new pooled
    /// point, which the caller puts back) and returned; fractions kept.
    GxPoint* getScreenPosition(GxCamera* camera = nullptr, GxPoint* point = nullptr) const;
    /// The world position in camera (screen position plus scroll), with the same defaults.
    GxPoint* getWorldPosition(GxCamera* camera = nullptr, GxPoint* point = nullptr) const;
    /// (x, y) written into point (nullptr: a new pooled point) and returned.
    GxPoint* getPosition(GxPoint* point = nullptr) const;
    /// Whether the pointer is over the object, or over any existing member of the group (walked in full),
    /// compared in screen space so that objects that do not scroll are hit where they are drawn.
    [[nodiscard]] bool overlaps(GxBasic* target, GxCamera* camera = nullptr) const;
    /// Sets the global screen position from the game object's own coordinates, then updatePositions().
    void setGlobalScreenPositionUnsafe(double gameX, double gameY);
    /// Recomputes screenX, screenY, x and y from the global screen position on the default camera.
    void updatePositions();
    /// "(x: 1 | y: 2)".
    [[nodiscard]] std::string toString() const;

    /// World position on the default camera, truncated toward zero.
    std::int32_t x = 0;
    std::int32_t y = 0;
    /// Position inside the default camera's view, truncated toward zero.
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
    /// Game pixels over the whole game area, before any camera; written by the derived classes.
    std::int32_t _globalScreenX = 0;
    std::int32_t _globalScreenY = 0;

protected:
    /// The scratch point every pointer computes in; its content means nothing between calls.
    [[nodiscard]] static GxPoint& cachedPoint();
};
