// The five stats of one simulated game and the rules that change and test them, as the game applies them to
// result texts; the content tests play games with it.
#pragma once
#include "storycheck/StoryLibrary.h"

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
    static constexpr std::int32_t MAX_REP = 20;
    static constexpr std::int32_t STAT_VAL_MED = 5;
    static constexpr std::int32_t STAT_VAL_HIGH = 7;

    /// The start of a game: reputations 5, quality and both wealths 10.
    StatSheet() = default;
    explicit StatSheet(const std::array<std::int32_t, STAT_COUNT>& values) : _values(values) {}

    [[nodiscard]] const std::array<std::int32_t, STAT_COUNT>& values() const { return _values; }
    [[nodiscard]] std::int32_t value(Stat stat) const { return _values[stat]; }
    /// The stat a record name ("PigRep", "VavaWealth", ...) stands for; nothing for another name.
    [[nodiscard]] static std::optional<Stat> statNamed(std::string_view name);

    /// Applies every well-formed token of a text in order, with the game's clamps: reputations 0 to 20,
    /// quality not below 0, wealth unbounded. Malformed tokens change nothing.
    void applyTokens(std::string_view text);
    /// The text a result record shows with these stats: by a high/low test, by three branches, or plain.
    [[nodiscard]] const core::Dynamic& resultText(const core::Dynamic& result) const;
    /// The side the day's newspaper takes as the leader: the last of the largest stats decides.
    [[nodiscard]] Side leader() const;

private:
    std::array<std::int32_t, STAT_COUNT> _values{5, 5, 10, 10, 10};
};
} // namespace storycheck
