// A region's map pin: lights up while the pointer is on its opaque pixels or its region is highlighted, and
// can be clicked instead of the region. Owned, updated and drawn by its region.
#pragma once
#include "gx/GxSprite.h"

#include <string>

namespace vava
{
class Region;

class Pin : public GxSprite
{
public:
    static inline const std::string PIN = "assets/images/gameState/hud/pin00.png";
    static inline const std::string PIN_HOVER = "assets/images/gameState/hud/pin01.png";

    /// A transparent, hidden pin at (x, y) for the region (not owned: the region owns the pin).
    Pin(double pinX, double pinY, Region* owner, const std::string& regionKey);

    /// Hover test, picture swap and click test.
    void update(double elapsed) override;
    /// Records the choice and opens the story screen for the pin's region.
    void handlePinClick();

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }

    /// The pointer is on the pin's opaque pixels this frame.
    bool hover = false;
    /// The owning region is highlighted; written by the region.
    bool regionHover = false;
    /// Not owned; cleared when the region is destroyed.
    Region* region = nullptr;
    std::string eRegion;
};
} // namespace vava
