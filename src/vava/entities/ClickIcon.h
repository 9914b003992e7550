// The small "click to go on" icon of the story screen, the introduction and the ending: the pig or the
// vava, chosen once at construction.
#pragma once
#include "gx/GxSprite.h"

#include <cstdint>
#include <string>

namespace vava
{
class ClickIcon : public GxSprite
{
public:
    static constexpr std::int32_t X_COORD = 1800;
    static constexpr std::int32_t Y_COORD = 945;
    static inline const std::string PIGS_ICON = "assets/images/icons/click_pig.png";
    static inline const std::string VAVA_ICON = "assets/images/icons/click_vava.png";

    /// At (x, y), the pig when the side (Reg::playerOne with usePlayerOne, else Reg::curPlayer) is "Pigs",
    /// else the vava.
    explicit ClickIcon(bool usePlayerOne = false, double iconX = 0, double iconY = 0);

    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const override { return &CLASS_INFO(); }
};
} // namespace vava
