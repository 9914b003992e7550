// The master save: the only way the game touches the keys of Reg::masterSave. Every value stored is
// flushed at once. Getters read the data record each time; an absent key reads as 0, false or null.
#pragma once
#include "vava/enumeration/EChoice.h"

#include "core/Dynamic.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vava
{
class SaveFileUtil
{
public:
    SaveFileUtil() = default;

    static constexpr std::int32_t NUM_CHARACTERS = 2;
    static constexpr std::int32_t NUM_CHOICES_PER_REGION = 2;
    static constexpr std::int32_t NUM_ENDINGS = 21;
    static constexpr std::int32_t NUM_FORTUNES = 10;
    static constexpr std::int32_t NUM_MAIN_CHOICES = 36;
    static constexpr std::int32_t NUM_REGIONS = 9;

    /// Bytes of a fortune kept in the save.
    static constexpr std::size_t FORTUNE_PREFIX_BYTES = 15;
    /// Most plays the counters record.
    static constexpr std::int32_t MAX_PLAYS = 5;

    /// Volumes are percent; a stored volume that is no number reads as this, its first-run value.
    static constexpr std::int32_t MAX_VOLUME = 100;

    static void flushMasterSaveFile();
    /// The stored volume clamped to 0..MAX_VOLUME; MAX_VOLUME when absent or no number.
    [[nodiscard]] static std::int32_t getMusicVolume();
    static void setMusicVolume(std::int32_t value);
    [[nodiscard]] static std::int32_t getSoundVolume();
    static void setSoundVolume(std::int32_t value);
    [[nodiscard]] static bool isFullScreen();
    static void setFullScreen(bool value);
    /// The saved EResolution value, brought into 0..2 (name kept as the game has always spelt it).
    [[nodiscard]] static std::int32_t getResoltion();
    static void setResolution(std::int32_t value);
    [[nodiscard]] static std::int32_t getNumVavaPlays();
    static void increaseNumVavaPlays();
    [[nodiscard]] static std::int32_t getNumPigsPlays();
    static void increaseNumPigsPlays();
    /// Array getters: the stored array (shared with the record), or null when the key is absent.
    [[nodiscard]] static core::Dynamic getRegionsVisited();
    static void addToRegionsVisited(const std::string& region);
    [[nodiscard]] static core::Dynamic getMainChoicesMade();
    /// Records player + region + the choice's name, e.g. "VavaBarnOne".
    static void addToMainChoicesMade(const std::string& player, const std::string& region, EChoice choice);
    [[nodiscard]] static core::Dynamic getVavaFortunes();
    /// Records the fortune's first 15 bytes (the empty string for no fortune).
    static void addVavaFortune(const std::optional<std::string>& fortune);
    [[nodiscard]] static core::Dynamic getPigsFortunes();
    static void addPigsFortune(const std::optional<std::string>& fortune);
    [[nodiscard]] static core::Dynamic getEndingsFound();
    static void addToEndingsFound(std::int32_t ending);
    [[nodiscard]] static core::Dynamic getAchievementsMade();
    static void addToAchievementsMade(const std::string& achievement);

    /// The first-run values of all twelve keys, in order, written into the record without a flush
    /// (musicVolume and soundVolume from Reg).
    static void writeFirstRunValues();
    /// Whether the record counts as new: it has no musicVolume.
    [[nodiscard]] static bool isFirstRun();
    /// The data record the operations work on: Reg::masterSave's, or, when there is no bound slot, an
    /// in-memory record that lives for the run.
    [[nodiscard]] static core::Dynamic& data();
};
} // namespace vava
