// The five stats of one game and the rules that change and test them: the stat tokens of story texts
// ({2PRE}, {-1WWE}), the high/low and three-branch tests of side-event results and the newspaper's leader.
#pragma once
#include "core/Dynamic.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vava
{
class StatsUtil
{
public:
    StatsUtil() = default;

    std::int32_t repPigs = 5;
    std::int32_t repVava = 5;
    std::int32_t restaurantQuality = 10;
    std::int32_t wealthPigs = 10;
    std::int32_t wealthVava = 10;

    static constexpr std::int32_t STAT_VAL_LOW = 3;
    static constexpr std::int32_t STAT_VAL_MED = 5;
    static constexpr std::int32_t STAT_VAL_HIGH = 7;
    static constexpr std::int32_t MAX_REP = 20;
    static constexpr std::int32_t REP_PIGS_INDEX = 0;
    static constexpr std::int32_t REP_VAVA_INDEX = 1;
    static constexpr std::int32_t RESTAURANT_QUALITY_INDEX = 2;
    static constexpr std::int32_t WEALTH_PIGS_INDEX = 3;
    static constexpr std::int32_t WEALTH_VAVA_INDEX = 4;

    static constexpr std::string_view PIGS_REP = "reputation";
    static constexpr std::string_view PIGS_WEALTH = "wealth";
    static constexpr std::string_view RESTAURANT_QUALITY = "quality";
    static constexpr std::string_view VAVA_REP = "reputation";
    static constexpr std::string_view VAVA_WEALTH = "wealth";
    static constexpr std::string_view NEGATIVE_CHECK = "-";
    static constexpr std::string_view STATS_END = "}";
    static constexpr std::string_view STATS_PIGS_REP = "PRE";
    static constexpr std::string_view STATS_PIGS_WEALTH = "PWE";
    static constexpr std::string_view STATS_RESTAURANT_QUALITY = "REQ";
    static constexpr std::string_view STATS_VAVA_REP = "WRE";
    static constexpr std::string_view STATS_VAVA_WEALTH = "WWE";
    static constexpr std::string_view EMPTY_STRING = "";
    static constexpr std::string_view STATS_SEPARATOR = "{";
    static constexpr std::int32_t STAT_LENGTH = 3;

    /// The stat names of result and ending records, in index order of the stats they name.
    static constexpr std::array<std::string_view, 5> STAT_NAMES = {"PigRep", "VavaRep", "RestaurantQuality",
                                                                   "PigWealth", "VavaWealth"};

    /// Applies the token that opens piece (without its braces) to these stats and returns the piece with
    /// the token replaced by its phrase ("2 reputation").
    std::string parseStat(const std::string& piece);
    /// Applies every token of text to Reg::stats and returns the text with braces dropped and tokens
    /// replaced by their phrases.
    static std::string parseForStats(const std::string& text);
    /// parseForStats on these stats instead of Reg::stats.
    std::string parseText(const std::string& text);
    /// The test of a "HiLowStat" result record: the named stat strictly above statVal.
    [[nodiscard]] bool checkHiLowStat(const core::Dynamic& result) const;
    /// The text field of a "ThreeBranch" result record chosen by the named stat; null when it is missing.
    [[nodiscard]] core::Dynamic checkThreeBranchStat(const core::Dynamic& result) const;
    /// The text a side-event result record shows with these stats: by checkHiLowStat for "HiLowStat", by
    /// checkThreeBranchStat for "ThreeBranch", else its resultTxt; null when that field is missing.
    [[nodiscard]] core::Dynamic resultText(const core::Dynamic& result) const;
    static constexpr std::string_view RESULT_TYPE_HI_LOW = "HiLowStat";
    static constexpr std::string_view RESULT_TYPE_THREE_BRANCH = "ThreeBranch";
    /// "Pigs" or "Vava": the side whose stat is highest (ties go to the later stat).
    [[nodiscard]] std::string getHeadlinePerStats() const;

    /// The stat a record names ("PigRep" ...), or nothing for any other name.
    [[nodiscard]] std::optional<std::int32_t> statByName(std::string_view name) const;
    /// Whether name is one of the five stat names of records.
    [[nodiscard]] static bool isStatName(std::string_view name);

    /// One "{...}" of a text, as the token rules read it.
    struct Token
    {
        /// Byte offset of "{" and the length through "}".
        std::size_t offset = 0;
        std::size_t length = 0;
        /// The text between the braces.
        std::string body;
        /// True when the body is "-"?, one digit, and one of the five codes.
        bool wellFormed = false;
    };
    /// Every brace pair of text, in order (what parseForStats treats as a token: a "{" up to the next "}"
    /// before any further "{"). Stray braces are reported as tokens that are not well formed.
    [[nodiscard]] static std::vector<Token> findTokens(std::string_view text);
    /// Whether body (a token without braces) is "-"?, one decimal digit, and one of the five codes; a zero
    /// takes no sign.
    [[nodiscard]] static bool isWellFormedToken(std::string_view body);
    /// A brace of a text that breaks the token rules.
    struct TokenFault
    {
        /// Byte offset of the brace.
        std::size_t offset = 0;
        /// "malformed stat token ..." or "closing brace outside a stat token".
        std::string reason;
    };
    /// Every brace of text that does not belong to a well-formed token, in order; empty when the text is sound.
    /// The one rule the game's start check and the story validator hold token texts to.
    [[nodiscard]] static std::vector<TokenFault> tokenFaults(std::string_view text);
    /// What a token body reads as in the game ("-2PWE" reads "2 wealth"), stats untouched.
    [[nodiscard]] static std::string phraseOf(std::string_view body);

private:
    /// The stat a record's statCheck names; nothing when it is missing or names no stat.
    [[nodiscard]] std::optional<std::int32_t> namedStat(const core::Dynamic& record) const;
};
} // namespace vava
