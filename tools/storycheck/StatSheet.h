// The five stats of one simulated game, changed and tested by the game's own rules (vava::StatsUtil); the
// content tests play games with it.
#pragma once
#include "storycheck/StoryLibrary.h"

#include "vava/util/StatsUtil.h"

#include "core/Dynamic.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace storycheck
{
class StatSheet
{
public:
    /// Positions in values(), in the order the newspaper compares them.
    enum Stat
    {
        REP_PIGS,
        REP_VAVA,
        RESTAURANT_QUALITY,
        WEALTH_PIGS,
        WEALTH_VAVA,
        STAT_COUNT
    };
    static constexpr std::int32_t MAX_REP = vava::StatsUtil::MAX_REP;
    static constexpr std::int32_t STAT_VAL_MED = vava::StatsUtil::STAT_VAL_MED;
    static constexpr std::int32_t STAT_VAL_HIGH = vava::StatsUtil::STAT_VAL_HIGH;

    /// The start of a game: reputations 5, quality and both wealths 10.
    StatSheet() = default;
    explicit StatSheet(const std::array<std::int32_t, STAT_COUNT>& values);

    [[nodiscard]] std::array<std::int32_t, STAT_COUNT> values() const;
    [[nodiscard]] std::int32_t value(Stat stat) const { return values()[stat]; }
    /// The stat a record name ("PigRep", "VavaWealth", ...) stands for; nothing for another name.
    [[nodiscard]] static std::optional<Stat> statNamed(std::string_view name);

    /// Applies every token of a text in order, as the game does when it shows the text.
    void applyTokens(std::string_view text);
    /// The text a result record shows with these stats: by a high/low test, by three branches, or plain.
    [[nodiscard]] core::Dynamic resultText(const core::Dynamic& result) const;
    /// The side the day's newspaper takes as the leader: the last of the largest stats decides.
    [[nodiscard]] Side leader() const;

private:
    vava::StatsUtil _stats;
};
} // namespace storycheck
