// The Pigs' panel at the top right of the map: active or inactive frame, reputation and wealth, rewritten
// from Reg::stats every update.
#pragma once
#include "gx/GxSprite.h"
#include "gx/group/GxTypedGroup.h"

#include <cstdint>
#include <memory>
#include <string>

class GxText;

namespace vava
{
class PigsHud : public GxTypedGroup<GxSprite>
{
public:
    static inline const std::string HUD_PIGS = "assets/images/gameState/hud/hud_pigs.png";
    static inline const std::string HUD_PIGS_INACTIVE = "assets/images/gameState/hud/hud_pigs_inactive.png";
    static inline const std::string HUD_PIGS_BG = "assets/images/gameState/hud/hud_pBG.png";
    static inline const std::string HUD_PIGS_LABEL = "assets/images/gameState/hud/hud_plabel.png";
    static inline const std::string HUD_PIGS_PIC = "assets/images/gameState/hud/hud_ppic.png";
    static inline const std::string REP = "REP:";
    static inline const std::string WEALTH = "$";
    static constexpr std::int32_t PIG_HUD_Y = -45;
    static constexpr std::int32_t PIG_HUD_INACTIVE_Y = -10;
    static constexpr std::int32_t PIG_REP_Y = 87;
    static constexpr std::int32_t PIG_REPVAL_Y = 100;
    static constexpr std::int32_t PIG_WEALTH_Y = 116;
    /// Widest the reputation and the wealth may be: the reputation ends before the wealth tag, the wealth inside
    /// it.
    static constexpr double PIG_REPVAL_WIDTH = 71;
    static constexpr double PIG_WEALTH_WIDTH = 100;
    static constexpr std::int32_t TWEEN_OFFSET = 350;

    /// The panel above its resting place, from the present stats and player (Reg::stats must be set).
    PigsHud();

    /// The active frame while Reg::curPlayer is "Pigs", else the inactive one.
    void updatePigsHud();
    [[nodiscard]] std::string getPigsRepVal() const;
    [[nodiscard]] std::string getPigsWealthVal() const;
    /// The value texts from Reg::stats.
    void updateStats();
    /// Drops frames and texts into place after the start delay.
    void tween(double durationSeconds, double startDelaySeconds, std::int32_t offset = 0);
    /// The members' update, then updateStats().
    void update(double elapsed) override;

    std::shared_ptr<GxSprite> hudPigs;
    std::shared_ptr<GxSprite> hudPigsInactive;
    std::shared_ptr<GxText> pigsRep;
    std::shared_ptr<GxText> pigsRepVal;
    std::shared_ptr<GxText> pigsWealth;

private:
    std::string _repBuffer;
    std::string _wealthBuffer;
};
} // namespace vava
