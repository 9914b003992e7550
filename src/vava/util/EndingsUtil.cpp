/*
 * Picks the record that closes the game by testing each ending's two stat conditions against the
 * five current stats. Construction does the whole job: the records are read from the file or taken
 * from the caller and kept in endings, and the choice is kept in ending. The choice narrows from
 * records whose conditions hold, to the heaviest of them, to a random one among equals. Stats that
 * change after construction do not alter ending. The sound helpers are static and need no object.
 */
#include "vava/util/EndingsUtil.h"

#include "vava/Reg.h"
#include "vava/states/ScreenUtil.h"
#include "vava/util/StatsUtil.h"
#include "vava/util/StoryFiles.h"

#include "gx/GxG.h"
#include "gx/math/GxRandom.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"

#include "core/Error.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vava
{
namespace
{

// The game's stats, or the start values when no game has set them.
const StatsUtil& currentStats()
{
    static const StatsUtil startValues;
    return Reg::stats ? *Reg::stats : startValues;
}

std::optional<std::int32_t> statNamed(const core::Dynamic& name)
{
    // A null name, as in the built-in ending, has no stat, so a check on it fails instead of
    // comparing.
    if (!name.isString())
        return std::nullopt;
    return currentStats().statByName(name.asString());
}

std::array<std::int32_t, 5> allStats()
{
    const StatsUtil& s = currentStats();
    return {s.repPigs, s.repVava, s.restaurantQuality, s.wealthPigs, s.wealthVava};
}

} // namespace

core::Dynamic EndingsUtil::readEndings()
{
    core::Dynamic parsed = StoryFiles::read(ENDINGS_JSON);
    if (!parsed.isArray())
        throw core::Error(ENDINGS_JSON + ": expected an array of endings, found " +
                          core::Dynamic::kindName(parsed.kind()));
    // Every field is a text; a number would be typed as its digits or show nothing.
    using Holds = StoryFiles::Holds;
    static constexpr StoryFiles::FieldRule ENDING_FIELDS[] = {
        {"statOne", Holds::Text},      {"statOneCheck", Holds::Text}, {"statTwo", Holds::Text},
        {"statTwoCheck", Holds::Text}, {"statOneImg", Holds::Text},   {"statTwoImg", Holds::Text},
        {"statOneSnd", Holds::Text},   {"statTwoSnd", Holds::Text},   {"endingTxt", Holds::Text},
    };
    // The whole file is checked before any record is used, so one bad record rejects it all; at
    // marks the place, for example [2] for the third record.
    for (std::size_t i = 0; i < parsed.size(); ++i)
    {
        // Appended, not "[" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal before a temporary.
        std::string at = "[";
        at += std::to_string(i);
        at += ']';
        StoryFiles::expectRecord(parsed[i], ENDINGS_JSON, at);
        StoryFiles::checkFields(parsed[i], ENDING_FIELDS, ENDINGS_JSON, at);
    }
    return parsed;
}

EndingsUtil::EndingsUtil() : EndingsUtil(readEndings()) {}

EndingsUtil::EndingsUtil(core::Dynamic endingRecords) : endings(std::move(endingRecords))
{
    // Must come before retrieveEnding, which takes the size of endings; an empty array leads it to
    // the built-in ending.
    if (!endings.isArray())
        endings = core::Dynamic::array();
    ending = retrieveEnding();
}

core::Dynamic EndingsUtil::retrieveEnding()
{
    const std::size_t count = endings.size();
    // An empty file still has to end the game somehow.
    if (count == 0)
        return builtInEnding();
    core::Dynamic candidates = core::Dynamic::array();
    // Stops before the last record, which is the fallback and is never tested: with 4 records,
    // indexes 0 to 2 can become candidates.
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        const core::Dynamic& record = endings[i];
        if (checkEndingStat(record["statOne"], record["statOneCheck"]) &&
            checkEndingStat(record["statTwo"], record["statTwoCheck"]))
            candidates.push(record);
    }
    const auto stats = allStats();
    // When the five values are equal, each stat is both highest and lowest, so the conditions tell
    // nothing apart and the fallback is used.
    const bool allEqual = std::all_of(stats.begin(), stats.end(), [&](std::int32_t v) { return v == stats[0]; });
    if (!allEqual && candidates.size() > 0)
        return getWeightedEnding(candidates);
    return endings[count - 1];
}

bool EndingsUtil::checkEndingStat(const core::Dynamic& statName, const core::Dynamic& check) const
{
    // Only the exact text High asks for the maximum; other text, or null, asks for the minimum.
    if (check.isString() && check.asString() == "High")
        return isMaxStatVal(statName);
    return isMinStatVal(statName);
}

bool EndingsUtil::isMaxStatVal(const core::Dynamic& statName) const
{
    const std::optional<std::int32_t> stat = statNamed(statName);
    if (!stat)
        return false;
    const auto stats = allStats();
    // Ties count: with stats 3, 7, 7, 2 and 1, both stats at 7 pass, so several endings can
    // qualify.
    return std::all_of(stats.begin(), stats.end(), [&](std::int32_t v) { return *stat >= v; });
}

bool EndingsUtil::isMinStatVal(const core::Dynamic& statName) const
{
    const std::optional<std::int32_t> stat = statNamed(statName);
    if (!stat)
        return false;
    const auto stats = allStats();
    return std::all_of(stats.begin(), stats.end(), [&](std::int32_t v) { return *stat <= v; });
}

core::Dynamic EndingsUtil::getWeightedEnding(const core::Dynamic& candidates) const
{
    // Starts below the lowest possible weight, 0, so the first record is taken even when neither
    // of its stat names is known.
    std::int32_t best = -1;
    std::vector<core::Dynamic> tied;
    for (const core::Dynamic& record : candidates.elements())
    {
        const std::int32_t weight = getStatWeight(record["statOne"]) + getStatWeight(record["statTwo"]);
        // A heavier record drops the ties so far and then joins the list through the next test.
        // PigRep with VavaWealth weighs 5 + 2 = 7 and PigWealth with VavaRep 4 + 3 = 7, so those
        // two tie.
        if (weight > best)
        {
            best = weight;
            tied.clear();
        }
        if (weight == best)
            tied.push_back(record);
    }
    if (tied.empty())
        return {};
    // Without a random generator the first tied record in list order wins.
    if (tied.size() == 1 || GxG::random == nullptr)
        return tied.front();
    const std::int32_t pick = GxG::random->int_(0, static_cast<std::int32_t>(tied.size()) - 1);
    // The clamp keeps the index inside tied whatever number the generator returns.
    return tied[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<std::int32_t>(tied.size()) - 1))];
}

std::int32_t EndingsUtil::getStatWeight(const core::Dynamic& statName)
{
    if (!statName.isString())
        return 0;
    const std::string& name = statName.asString();
    if (name == "PigRep")
        return PIG_REP_WEIGHT;
    if (name == "PigWealth")
        return PIG_WEALTH_WEIGHT;
    if (name == "VavaRep")
        return VAVA_REP_WEIGHT;
    if (name == "VavaWealth")
        return VAVA_WEALTH_WEIGHT;
    if (name == "RestaurantQuality")
        return RESTAURANT_QUALITY_WEIGHT;
    return 0;
}

std::string EndingsUtil::characterSoundPath(const core::Dynamic& name)
{
    if (!name.isString())
        return {};
    for (const auto& sound : CHARACTER_SOUNDS)
        if (sound.name == name.asString())
            return std::string(sound.path);
    return {};
}

bool EndingsUtil::isCharacterSoundName(std::string_view name)
{
    return std::any_of(CHARACTER_SOUNDS.begin(), CHARACTER_SOUNDS.end(),
                       [&](const CharacterSound& sound) { return sound.name == name; });
}

void EndingsUtil::playCharacterSound(const core::Dynamic& name)
{
    const std::string path = characterSoundPath(name);
    if (path.empty() || GxG::sound == nullptr)
        return;
    ScreenUtil::playEffect(path);
}

core::Dynamic EndingsUtil::builtInEnding()
{
    // Has the same nine keys as the fields checked in a file record, and its sound names are ones
    // characterSoundPath knows.
    return core::Dynamic::object({
        {"statOne", nullptr},
        {"statOneCheck", nullptr},
        {"statTwo", nullptr},
        {"statTwoCheck", nullptr},
        {"statOneImg", "assets/images/endState/balanced.png"},
        {"statTwoImg", nullptr},
        {"statOneSnd", "VavaNeutral"},
        {"statTwoSnd", "PigsNeutral"},
        {"endingTxt", "The week was over, and the town went back to its own business."},
    });
}
} // namespace vava
