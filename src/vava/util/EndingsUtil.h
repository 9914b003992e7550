// The ending chosen from the five stats when the game is over: among the endings whose two stat
// conditions hold, the one whose stats weigh most (random among equals); the file's last ending is the
// fallback.
#pragma once
#include "core/Dynamic.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vava
{
class EndingsUtil
{
public:
    static inline const std::string ENDINGS_JSON = "assets/story/endings.json";
    static constexpr std::int32_t PIG_REP_WEIGHT = 5;
    static constexpr std::int32_t PIG_WEALTH_WEIGHT = 4;
    static constexpr std::int32_t VAVA_REP_WEIGHT = 3;
    static constexpr std::int32_t VAVA_WEALTH_WEIGHT = 2;
    static constexpr std::int32_t RESTAURANT_QUALITY_WEIGHT = 1;

    /// The character sounds of the ending pictures, by the names ending records use.
    struct CharacterSound
    {
        std::string_view name;
        std::string_view path;
    };
    static constexpr std::array<CharacterSound, 6> CHARACTER_SOUNDS{{
        {"PigsBad", "assets/sounds/ogg/event_pig_bad.ogg"},
        {"PigsGood", "assets/sounds/ogg/event_pig_good.ogg"},
        {"PigsNeutral", "assets/sounds/ogg/event_pig_neutral.ogg"},
        {"VavaBad", "assets/sounds/ogg/event_vava_bad.ogg"},
        {"VavaGood", "assets/sounds/ogg/event_vava_good.ogg"},
        {"VavaNeutral", "assets/sounds/ogg/event_vava_neutral.ogg"},
    }};

    /// ENDINGS_JSON, read and checked (StoryFiles::read, then an array of records whose fields are texts); throws
    /// core::Error naming it and the field.
    [[nodiscard]] static core::Dynamic readEndings();
    /// Reads ENDINGS_JSON and chooses the ending from Reg::stats. A missing or malformed file throws
    /// core::Error naming it.
    EndingsUtil();
    /// Chooses among the given ending records (an array) instead of the file's; anything else counts as
    /// an empty list.
    explicit EndingsUtil(core::Dynamic endingRecords);

    [[nodiscard]] core::Dynamic retrieveEnding();
    [[nodiscard]] bool checkEndingStat(const core::Dynamic& statName, const core::Dynamic& check) const;
    [[nodiscard]] bool isMaxStatVal(const core::Dynamic& statName) const;
    [[nodiscard]] bool isMinStatVal(const core::Dynamic& statName) const;
    [[nodiscard]] core::Dynamic getWeightedEnding(const core::Dynamic& candidates) const;
    [[nodiscard]] static std::int32_t getStatWeight(const core::Dynamic& statName);
    /// Plays the character sound for a name ("PigsBad" ... "VavaNeutral") at the sound volume, as a screen's
    /// effect (ScreenUtil::playEffect); any other name plays nothing.
    static void playCharacterSound(const core::Dynamic& name);
    /// The sound path for a character-sound name; empty for any other name.
    [[nodiscard]] static std::string characterSoundPath(const core::Dynamic& name);
    /// Whether name is one of the six character-sound names.
    [[nodiscard]] static bool isCharacterSoundName(std::string_view name);

    /// The ending used when the list holds none: a neutral close with the balanced picture.
    [[nodiscard]] static core::Dynamic builtInEnding();

    /// The parsed file, in file order.
    core::Dynamic endings;
    /// The chosen ending.
    core::Dynamic ending;
};
} // namespace vava
