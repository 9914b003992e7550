// One finger on the screen: a pointer placed by its touch events, its own press state, and where and when
// the update steps first saw it down. Seen lifted, it leaves a swipe in GxG::swipes.
#pragma once
#include "gx/input/GxPointer.h"
#include "gx/input/IGxInput.h"
#include "gx/math/GxPoint.h"
#include "gx/util/IGxDestroyable.h"

#include "kit/Point.h"

#include <cstdint>
#include <memory>

class GxInput;

class GxTouch : public GxPointer, public IGxInput, public IGxDestroyable
{
public:
    /// A released touch for the touch point id at stage position (x, y).
    explicit GxTouch(std::int32_t touchX = 0, std::int32_t touchY = 0, std::int32_t pointID = 0);
    GxTouch(const GxTouch&) = delete;
    GxTouch& operator=(const GxTouch&) = delete;

    /// Moves the touch to stage position (x, y): into the game object's coordinates, then game pixels.
    void setXY(std::int32_t touchX, std::int32_t touchY);
    /// Reused for another finger: placed, given the id and released at once. The press position and time
    /// of its previous use stay.
    void recycle(std::int32_t touchX, std::int32_t touchY, std::int32_t pointID);
    /// Settles the state; seen just released it appends a swipe, seen just pressed it keeps the position and
    /// the game's ticks.
    void update();
    /// Drops the input and the press position.
    void destroy() override;

    [[nodiscard]] std::int32_t get_touchPointID() const;
    [[nodiscard]] bool get_justReleased() const override;
    [[nodiscard]] bool get_released() const override;
    [[nodiscard]] bool get_pressed() const override;
    [[nodiscard]] bool get_justPressed() const override;

    /// The finger's state; its ID is the touch point id. nullptr after destroy().
    std::unique_ptr<GxInput> input;
    /// Scratch for the coordinate conversion.
    kit::Point flashPoint;
    /// Screen position on the default camera at the step that last saw the touch just pressed; the touch's own
    /// point, nullptr after destroy().
    GxPoint* justPressedPosition = &_pressPosition;
    /// Game ticks at that step; -1 until the touch is first seen pressed.
    double justPressedTimeInTicks = -1;

private:
    // Not from the pool: a touch can outlive it at program exit.
    GxPoint _pressPosition;
};
