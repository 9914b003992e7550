/*
 * Applies stat tokens such as {2PRE} to five running stats while turning them into readable
 * phrases, and picks texts and a leading side from those stats. parseForStats hands a text to the
 * stats in Reg::stats, or to a throwaway set; parseText cuts it at each opening brace and
 * parseStat applies and rewrites one piece. Parsing has a side effect: running the same text twice
 * on the same stats applies its tokens twice. The token finder and the fault check read the text
 * alone and change no stat.
 */
#include "vava/util/StatsUtil.h"

#include "vava/Reg.h"

#include <algorithm>
#include <array>

namespace vava
{
namespace
{
// The integer parse of a token's value: an optional "-" and decimal digits, the whole text; anything else
// gives 0.
std::int32_t parseValue(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    if (i >= text.size())
        return 0;
    std::int32_t value = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        // This cannot overflow: parseStat passes at most two characters, so the result stays
        // between -9 and 9.
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

void replaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    // An empty search matches at every position, so the loop below would keep inserting and never
    // end.
    if (search.empty())
        return;
    for (std::size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
}

// parseStat tests the same five codes in its own chain, so a new code has to go in both places.
constexpr std::array<std::string_view, 5> CODES = {StatsUtil::STATS_PIGS_REP, StatsUtil::STATS_PIGS_WEALTH,
                                                   StatsUtil::STATS_RESTAURANT_QUALITY, StatsUtil::STATS_VAVA_REP,
                                                   StatsUtil::STATS_VAVA_WEALTH};
} // namespace

std::string StatsUtil::parseStat(const std::string& piece)
{
    const std::string_view text(piece);
    const bool negative = text.starts_with(NEGATIVE_CHECK);
    const std::size_t valueLength = negative ? 2 : 1;
    // The value is one digit, or a minus and one digit: "12PRE" reads as value 1 with code "2PR",
    // which matches no stat.
    const std::int32_t value = parseValue(text.substr(0, valueLength));
    // The min keeps the start inside the text, because substr throws when it lies past the end, as
    // it would for a lone "-".
    const std::string code(text.substr(std::min(valueLength, text.size()), STAT_LENGTH));

    std::string_view word = EMPTY_STRING;
    if (code == STATS_PIGS_REP)
    {
        // Reputation stays from 0 to MAX_REP: 19 with a token of 3 ends at 20, while the phrase
        // still says 3.
        repPigs = std::clamp(repPigs + value, 0, MAX_REP);
        word = PIGS_REP;
    }
    else if (code == STATS_PIGS_WEALTH)
    {
        // Wealth has no bounds, so losses can take it below zero.
        wealthPigs += value;
        word = PIGS_WEALTH;
    }
    else if (code == STATS_RESTAURANT_QUALITY)
    {
        // Quality has a floor of 0 but no ceiling.
        restaurantQuality = std::max(restaurantQuality + value, 0);
        word = RESTAURANT_QUALITY;
    }
    else if (code == STATS_VAVA_REP)
    {
        repVava = std::clamp(repVava + value, 0, MAX_REP);
        word = VAVA_REP;
    }
    else if (code == STATS_VAVA_WEALTH)
    {
        wealthVava += value;
        word = VAVA_WEALTH;
    }

    // The phrase carries no sign: the story text around the token says whether it was a gain or a loss.
    std::string magnitude = std::to_string(value);
    std::erase(magnitude, '-');
    const std::string phrase = magnitude + " " + std::string(word);
    std::string result = piece;
    // The search text is rebuilt from the value and code, so "-2PWE!" becomes "2 wealth!" and the
    // text after the token stays.
    replaceAll(result, std::to_string(value) + code, phrase);
    return result;
}

std::string StatsUtil::parseText(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = std::min(text.find(STATS_SEPARATOR, start), text.size());
        std::string piece = text.substr(start, end - start);
        // Only a piece with a closing brace is treated as a token: "Gain {2PRE}!" splits into
        // "Gain " and "2PRE}!", and the second becomes "2 reputation!".
        if (piece.find(STATS_END) != std::string::npos)
        {
            std::erase(piece, STATS_END[0]);
            piece = parseStat(piece);
        }
        result += piece;
        if (end == text.size())
            break;
        start = end + 1;
    }
    return result;
}

std::string StatsUtil::parseForStats(const std::string& text)
{
    if (Reg::stats)
        return Reg::stats->parseText(text);
    // Outside a game there are no stats to change; the text still reads as it would in one.
    StatsUtil scratch;
    return scratch.parseText(text);
}

std::optional<std::int32_t> StatsUtil::statByName(std::string_view name) const
{
    if (name == "PigRep")
        return repPigs;
    if (name == "PigWealth")
        return wealthPigs;
    if (name == "RestaurantQuality")
        return restaurantQuality;
    if (name == "VavaRep")
        return repVava;
    if (name == "VavaWealth")
        return wealthVava;
    return std::nullopt;
}

bool StatsUtil::isStatName(std::string_view name)
{
    return std::find(STAT_NAMES.begin(), STAT_NAMES.end(), name) != STAT_NAMES.end();
}

std::optional<std::int32_t> StatsUtil::namedStat(const core::Dynamic& record) const
{
    const core::Dynamic& name = record["statCheck"];
    if (name.isNull())
        return std::nullopt;
    return statByName(name.toString());
}

bool StatsUtil::checkHiLowStat(const core::Dynamic& result) const
{
    const std::optional<std::int32_t> stat = namedStat(result);
    // Without a known stat the test fails, so resultText then shows the low text.
    if (!stat)
        return false;
    const core::Dynamic& statVal = result["statVal"];
    if (!statVal.isNumber())
        return false;
    return static_cast<double>(*stat) > statVal.asFloat();
}

core::Dynamic StatsUtil::checkThreeBranchStat(const core::Dynamic& result) const
{
    const std::optional<std::int32_t> stat = namedStat(result);
    // An unknown stat takes the low branch too. Otherwise 4 is low, 5 and 6 are moderate, and 7 or
    // more is high.
    if (!stat || *stat < STAT_VAL_MED)
        return result["resultLowBranchTxt"];
    if (*stat >= STAT_VAL_HIGH)
        return result["resultHighBranchTxt"];
    return result["resultModerateBranchTxt"];
}

// This only selects a field: tokens in the chosen text are neither applied nor replaced here.
core::Dynamic StatsUtil::resultText(const core::Dynamic& result) const
{
    const core::Dynamic& type = result["resultType"];
    if (type.isString() && type.asString() == RESULT_TYPE_HI_LOW)
        return result[checkHiLowStat(result) ? "resultHighStatTxt" : "resultLowStatTxt"];
    if (type.isString() && type.asString() == RESULT_TYPE_THREE_BRANCH)
        return checkThreeBranchStat(result);
    return result["resultTxt"];
}

std::string StatsUtil::getHeadlinePerStats() const
{
    // The order must match the index constants that the return line compares with.
    const std::array<std::int32_t, 5> stats = {repPigs, repVava, restaurantQuality, wealthPigs, wealthVava};
    // With the starting stats 5, 5, 10, 10, 10, the >= moves best on at each tie and ends at index
    // 4, so "Vava" is returned.
    std::size_t best = 0;
    for (std::size_t i = 1; i < stats.size(); ++i)
        if (stats[i] >= stats[best])
            best = i;
    const auto index = static_cast<std::int32_t>(best);
    return index == REP_PIGS_INDEX || index == WEALTH_PIGS_INDEX ? "Pigs" : "Vava";
}

bool StatsUtil::isWellFormedToken(std::string_view body)
{
    const bool negative = body.starts_with(NEGATIVE_CHECK);
    std::size_t i = negative ? 1 : 0;
    if (i >= body.size() || body[i] < '0' || body[i] > '9')
        return false;
    // A zero takes no sign: the game would show "-0 reputation", half of the sign kept.
    if (negative && body[i] == '0')
        return false;
    ++i;
    const std::string_view code = body.substr(i);
    return std::find(CODES.begin(), CODES.end(), code) != CODES.end();
}

std::vector<StatsUtil::Token> StatsUtil::findTokens(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '}')
        {
            tokens.push_back({i, 1, {}, false});
            ++i;
            continue;
        }
        if (text[i] != '{')
        {
            ++i;
            continue;
        }
        // A token runs from "{" to the first "}" before the next "{".
        const std::size_t pieceEnd = std::min(text.find('{', i + 1), text.size());
        // In "{2{1PRE}" the first closing brace lies beyond the second opening one, so the first
        // brace is recorded alone as stray and the scan goes on to find {1PRE}.
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos || close > pieceEnd)
        {
            tokens.push_back({i, 1, {}, false});
            ++i;
            continue;
        }
        std::string body(text.substr(i + 1, close - i - 1));
        const bool wellFormed = isWellFormedToken(body);
        tokens.push_back({i, close - i + 1, std::move(body), wellFormed});
        i = close + 1;
    }
    return tokens;
}

std::vector<StatsUtil::TokenFault> StatsUtil::tokenFaults(std::string_view text)
{
    std::vector<TokenFault> faults;
    for (const Token& token : findTokens(text))
    {
        if (token.wellFormed)
            continue;
        if (text[token.offset] == '{')
            faults.push_back({token.offset, "malformed stat token (want {n CODE} with one digit, no sign on a zero, "
                                            "and PRE, PWE, REQ, WRE or WWE)"});
        else
            faults.push_back({token.offset, "closing brace outside a stat token"});
    }
    return faults;
}

std::string StatsUtil::phraseOf(std::string_view body)
{
    // The scratch set takes the change, and its values do not affect the phrase, which comes from
    // the token alone.
    StatsUtil scratch;
    const std::string piece(body);
    return scratch.parseStat(piece);
}
} // namespace vava
