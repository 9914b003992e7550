// The Vava's panel at the top left of the map: active or inactive frame, reputation, wealth, the
// restaurant's quality as five stars and the current day. Rewrites its values from Reg::stats every update.
#pragma once
#include "gx/GxSprite.h"
#include "gx/group/GxTypedGroup.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class GxText;
class GxTween;

namespace vava
{
class VavaHud : public GxTypedGroup<GxSprite>
{
public:
    static inline const std::string HUD_VAVA = "assets/images/gameState/hud/hud_vava.png";
    static inline const std::string HUD_VAVA_INACTIVE = "assets/images/gameState/hud/hud_vava_inactive.png";
    static inline const std::string HUD_STAR_00 = "assets/images/gameState/hud/star00.png";
    static inline const std::string HUD_STAR_01 = "assets/images/gameState/hud/star01.png";
    static inline const std::string HUD_STAR_02 = "assets/images/gameState/hud/star02.png";
    static inline const std::string HUD_STAR_03 = "assets/images/gameState/hud/star03.png";
    static inline const std::string HUD_STAR_04 = "assets/images/gameState/hud/star04.png";
    static inline const std::string HUD_STAR_05 = "assets/images/gameState/hud/star05.png";
    static inline const std::string DAY_ONE = "DAY ONE";
    static inline const std::string DAY_TWO = "DAY TWO";
    static inline const std::string DAY_THREE = "DAY THREE";
    static inline const std::string DAY_FOUR = "DAY FOUR";
    static inline const std::string DAY_FIVE = "DAY FIVE";
    static inline const std::string DAY_SIX = "DAY SIX";
    static inline const std::string DAY_SEVEN = "DAY SEVEN";
    static inline const std::string REP = "REP:";
    static inline const std::string WEALTH = "$";
    static constexpr std::int32_t QUALITY_PER_STAR = 5;
    static constexpr std::int32_t VAVA_HUD_Y = -40;
    static constexpr std::int32_t VAVA_HUD_Y_INACTIVE = -5;
    static constexpr std::int32_t VAVA_REP_Y = 84;
    static constexpr std::int32_t VAVA_REPVAL_Y = 69;
    static constexpr std::int32_t VAVA_WEALTH_Y = 53;
    static constexpr std::int32_t TWEEN_OFFSET = 350;
    /// Widest the reputation and the wealth may be: the reputation ends before the dark wealth tag, the wealth
    /// inside it.
    static constexpr double VAVA_REPVAL_WIDTH = 69;
    static constexpr double VAVA_WEALTH_WIDTH = 79;

    /// The panel above its resting place, from the present stats, day and player (Reg::stats must be set).
    VavaHud();

    /// The active frame while Reg::curPlayer is "Vava", else the inactive one.
    void updateVavaHud();
    /// A new day text for Reg::curDay at its place, transparent.
    [[nodiscard]] std::shared_ptr<GxText> getCurDayText() const;
    /// "35%" for a reputation of 7.
    [[nodiscard]] std::string getVavaRepVal() const;
    /// "$-3" for a wealth of -3.
    [[nodiscard]] std::string getVavaWealthVal() const;
    /// The value texts and the stars from Reg::stats.
    void updateStats();
    /// Each star's picture from the restaurant's quality.
    void updateStars();
    /// The day text's words from Reg::curDay; its place stays.
    void updateDay();
    /// Fades the day text in (0.25 s, back out).
    void tweenInDay();
    /// Drops frames and texts into place after the start delay; the frames' end starts the stars.
    void tween(double durationSeconds, double startDelaySeconds, std::int32_t offset = 0);
    /// The stars spin and grow in one after another.
    void tweenStars(GxTween& tween);
    /// The members' update, then updateStats().
    void update(double elapsed) override;

    /// The words for a day: "DAY ONE" .. "DAY SIX", "DAY SEVEN" for any other day.
    [[nodiscard]] static const std::string& dayName(std::int32_t day);
    /// The picture of star k (1..5) for a quality.
    [[nodiscard]] static const std::string& starPicture(std::int32_t star, std::int32_t quality);
    /// Reputation 0..20 as a whole percentage with "%".
    [[nodiscard]] static std::string repText(std::int32_t reputation);
    /// "$" and the wealth in decimal.
    [[nodiscard]] static std::string wealthText(std::int32_t wealth);

    std::shared_ptr<GxSprite> hudVava;
    std::shared_ptr<GxSprite> hudVavaInactive;
    std::shared_ptr<GxText> curDay;
    std::shared_ptr<GxText> vavaRep;
    std::shared_ptr<GxText> vavaRepVal;
    std::shared_ptr<GxText> vavaWealth;
    std::shared_ptr<GxSprite> star01;
    std::shared_ptr<GxSprite> star02;
    std::shared_ptr<GxSprite> star03;
    std::shared_ptr<GxSprite> star04;
    std::shared_ptr<GxSprite> star05;

private:
    [[nodiscard]] std::array<GxSprite*, 5> stars() const;
    // Reused every frame, so the per-frame texts allocate nothing once they have grown.
    std::string _repBuffer;
    std::string _wealthBuffer;
};
} // namespace vava
