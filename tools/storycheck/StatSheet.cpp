#include "storycheck/StatSheet.h"

#include <algorithm>

namespace storycheck
{
std::optional<StatSheet::Stat> StatSheet::statNamed(std::string_view name)
{
    if (name == "PigRep")
        return REP_PIGS;
    if (name == "PigWealth")
        return WEALTH_PIGS;
    if (name == "RestaurantQuality")
        return RESTAURANT_QUALITY;
    if (name == "VavaRep")
        return REP_VAVA;
    if (name == "VavaWealth")
        return WEALTH_VAVA;
    return std::nullopt;
}

void StatSheet::applyTokens(std::string_view text)
{
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1))
    {
        std::size_t i = at + 1;
        const bool negative = i < text.size() && text[i] == '-';
        if (negative)
            ++i;
        if (i + 4 >= text.size() || text[i] < '0' || text[i] > '9' || text[i + 4] != '}')
            continue;
        const std::int32_t amount = (negative ? -1 : 1) * (text[i] - '0');
        const std::string_view code = text.substr(i + 1, 3);
        if (code == "PRE")
            _values[REP_PIGS] = std::clamp(_values[REP_PIGS] + amount, 0, MAX_REP);
        else if (code == "PWE")
            _values[WEALTH_PIGS] += amount;
        else if (code == "REQ")
            _values[RESTAURANT_QUALITY] = std::max(_values[RESTAURANT_QUALITY] + amount, 0);
        else if (code == "WRE")
            _values[REP_VAVA] = std::clamp(_values[REP_VAVA] + amount, 0, MAX_REP);
        else if (code == "WWE")
            _values[WEALTH_VAVA] += amount;
    }
}

const core::Dynamic& StatSheet::resultText(const core::Dynamic& result) const
{
    const core::Dynamic& type = result["resultType"];
    const core::Dynamic& statName = result["statCheck"];
    const std::optional<Stat> stat = statName.isString() ? statNamed(statName.asString()) : std::nullopt;
    const std::int32_t value = stat ? _values[*stat] : 0;
    if (type.isString() && type.asString() == "HiLowStat")
    {
        const bool high =
            stat && result["statVal"].isNumber() && static_cast<double>(value) > result["statVal"].asFloat();
        return result[high ? "resultHighStatTxt" : "resultLowStatTxt"];
    }
    if (type.isString() && type.asString() == "ThreeBranch")
    {
        if (!stat || value < STAT_VAL_MED)
            return result["resultLowBranchTxt"];
        return result[value >= STAT_VAL_HIGH ? "resultHighBranchTxt" : "resultModerateBranchTxt"];
    }
    return result["resultTxt"];
}

Side StatSheet::leader() const
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < STAT_COUNT; ++i)
        if (_values[i] >= _values[best])
            best = i;
    return best == REP_PIGS || best == WEALTH_PIGS ? Side::Pigs : Side::Vava;
}
} // namespace storycheck
