/*
 * Wraps vava::StatsUtil so that tests can address its five named fields by position. The Stat enum
 * fixes one order, which the constructor, values() and statNamed all share.
 */
#include "storycheck/StatSheet.h"

#include <string>

namespace storycheck
{
// The sheet's positions are the game's stat indices.
static_assert(StatSheet::REP_PIGS == vava::StatsUtil::REP_PIGS_INDEX);
// These stop the build if the game's indices and the enum drift apart.
static_assert(StatSheet::REP_VAVA == vava::StatsUtil::REP_VAVA_INDEX);
static_assert(StatSheet::RESTAURANT_QUALITY == vava::StatsUtil::RESTAURANT_QUALITY_INDEX);
static_assert(StatSheet::WEALTH_PIGS == vava::StatsUtil::WEALTH_PIGS_INDEX);
static_assert(StatSheet::WEALTH_VAVA == vava::StatsUtil::WEALTH_VAVA_INDEX);

StatSheet::StatSheet(const std::array<std::int32_t, STAT_COUNT>& values)
{
    _stats.repPigs = values[REP_PIGS];
    _stats.repVava = values[REP_VAVA];
    _stats.restaurantQuality = values[RESTAURANT_QUALITY];
    _stats.wealthPigs = values[WEALTH_PIGS];
    _stats.wealthVava = values[WEALTH_VAVA];
}

std::array<std::int32_t, StatSheet::STAT_COUNT> StatSheet::values() const
{
    // Must follow the order of Stat, since value() indexes this array with it: WEALTH_PIGS is 3,
    // the fourth element.
    return {_stats.repPigs, _stats.repVava, _stats.restaurantQuality, _stats.wealthPigs, _stats.wealthVava};
}

std::optional<StatSheet::Stat> StatSheet::statNamed(std::string_view name)
{
    const auto& names = vava::StatsUtil::STAT_NAMES;
    // The position in STAT_NAMES becomes the Stat, so both must be in the same order.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<Stat>(i);
    return std::nullopt;
}

void StatSheet::applyTokens(std::string_view text)
{
    (void)_stats.parseText(std::string(text));
}

core::Dynamic StatSheet::resultText(const core::Dynamic& result) const
{
    return _stats.resultText(result);
}

Side StatSheet::leader() const
{
    // Every headline but "Pigs" counts as the Vava's.
    return _stats.getHeadlinePerStats() == "Pigs" ? Side::Pigs : Side::Vava;
}
} // namespace storycheck
