// How the game's logical area is fitted into the window: the size it is shown at, the factors between game
// pixels and window pixels, and where the game's display object sits. This base stretches the game to fill.
#pragma once
#include "gx/util/GxHorizontalAlign.h"
#include "gx/util/GxVerticalAlign.h"

#include <cstdint>

class GxPoint;

class BaseScaleMode
{
public:
    /// Centred on both axes; the four points come from the point pool and stay for the whole run.
    BaseScaleMode();
    virtual ~BaseScaleMode() = default;
    BaseScaleMode(const BaseScaleMode&) = delete;
    BaseScaleMode& operator=(const BaseScaleMode&) = delete;

    /// Recomputes everything for a stage of width x height pixels and moves the game object.
    void onMeasure(std::int32_t width, std::int32_t height);
    /// Sets gameSize for the stage size; the base stretches the game to the whole stage.
    virtual void updateGameSize(std::int32_t width, std::int32_t height);
    void updateDeviceSize(std::int32_t width, std::int32_t height);
    /// scale, then the offsets.
    void updateScaleOffset();
    void updateOffsetX();
    void updateOffsetY();
    /// Moves the game object (when there is one) to offset.
    void updateGamePosition();

    GxHorizontalAlign set_horizontalAlign(GxHorizontalAlign value);
    GxVerticalAlign set_verticalAlign(GxVerticalAlign value);
    [[nodiscard]] GxHorizontalAlign get_horizontalAlign() const { return _horizontalAlign; }
    [[nodiscard]] GxVerticalAlign get_verticalAlign() const { return _verticalAlign; }

    /// The stage size at the last measurement, in pixels.
    GxPoint* deviceSize = nullptr;
    /// The size in window pixels at which the game is shown (whole numbers).
    GxPoint* gameSize = nullptr;
    /// gameSize divided by the logical game size times the initial zoom.
    GxPoint* scale = nullptr;
    /// Window position of the game's top-left corner in pixels (whole numbers).
    GxPoint* offset = nullptr;

private:
    GxHorizontalAlign _horizontalAlign = GxHorizontalAlign::CENTER;
    GxVerticalAlign _verticalAlign = GxVerticalAlign::CENTER;
};
