/*
 * Keeps settings, play counts and discoveries under fixed keys in one record, and corrects odd
 * volumes, numbers and resolutions when reading them rather than when storing them. Getters and
 * setters go through data(), which finds the record or creates one in memory. Plain setters store
 * and flush at once, while list additions and play counts first test whether there is anything to
 * store. writeFirstRunValues has to fill a new record before the play counters work, because they
 * ignore a missing count.
 */
#include "vava/util/SaveFileUtil.h"

#include "vava/Reg.h"
#include "vava/enumeration/EResolution.h"

#include "gx/util/GxSave.h"

#include "core/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vava
{
namespace
{
// These texts are the keys inside the saved record: changing one makes existing saves read as if
// that value were absent.
constexpr const char* MUSIC_VOLUME = "musicVolume";
constexpr const char* SOUND_VOLUME = "soundVolume";
constexpr const char* RESOLUTION = "resolution";
constexpr const char* FULL_SCREEN = "fullScreen";
constexpr const char* NUM_VAVA_PLAYS = "numVavaPlays";
constexpr const char* NUM_PIGS_PLAYS = "numPigsPlays";
constexpr const char* REGIONS_VISITED = "regionsVisited";
constexpr const char* MAIN_CHOICES_MADE = "mainChoicesMade";
constexpr const char* VAVA_FORTUNES = "vavaFortunes";
constexpr const char* PIGS_FORTUNES = "pigsFortunes";
constexpr const char* ENDINGS_FOUND = "endingsFound";
constexpr const char* ACHIEVEMENTS_MADE = "achievementsMade";

// An integer as the getters read it: a float truncated toward zero, a Boolean 0 or 1, anything else 0.
std::int32_t readInt(const core::Dynamic& value)
{
    if (value.isInt())
        return value.asInt();
    if (value.isBool())
        return value.asBool() ? 1 : 0;
    if (value.isFloat())
    {
        const double truncated = std::trunc(value.asFloat());
        // NaN must be caught here, since clamp would let it through to the cast.
        if (std::isnan(truncated))
            return 0;
        const double low = std::numeric_limits<std::int32_t>::min();
        const double high = std::numeric_limits<std::int32_t>::max();
        // Clamped before the cast because converting a double outside the int32 range is
        // undefined: 3e9 becomes 2147483647. A value of -2.9 has already become -2.
        return static_cast<std::int32_t>(std::clamp(truncated, low, high));
    }
    return 0;
}

// A damaged save may hold any value: a volume outside 0..100 is clamped, and one that is no number would start
// the game silent, so it reads as the first-run value instead.
std::int32_t readVolume(const core::Dynamic& value)
{
    if (!value.isNumber() || (value.isFloat() && std::isnan(value.asFloat())))
        return SaveFileUtil::MAX_VOLUME;
    return std::clamp(readInt(value), 0, SaveFileUtil::MAX_VOLUME);
}

void storeAndFlush(const char* key, core::Dynamic value)
{
    SaveFileUtil::data().set(key, std::move(value));
    SaveFileUtil::flushMasterSaveFile();
}

// Appends entry to the array under key unless an equal entry is there; flushes only when it stored.
// An absent array (a record that was never given the first-run values) starts empty.
void addUnique(const char* key, const core::Dynamic& entry)
{
    // A stored array is shared with the record, so the push below already changes it there;
    // storing it again matters when the array was just created here.
    core::Dynamic list = SaveFileUtil::data()[key];
    if (!list.isArray())
        list = core::Dynamic::array();
    const auto& elements = list.elements();
    if (std::find(elements.begin(), elements.end(), entry) != elements.end())
        return;
    list.push(entry);
    storeAndFlush(key, list);
}

void increasePlays(const char* key)
{
    const core::Dynamic& count = SaveFileUtil::data()[key];
    // A missing count stays missing rather than starting at 1.
    if (!count.isNumber())
        return;
    const std::int32_t plays = readInt(count);
    // A count of 4 becomes 5 and is flushed; at 5 nothing is written. The test also keeps plays +
    // 1 from overflowing on a huge stored value.
    if (plays >= SaveFileUtil::MAX_PLAYS)
        return;
    storeAndFlush(key, plays + 1);
}

std::string fortunePrefix(const std::optional<std::string>& fortune)
{
    // Bytes, not characters: the stored prefix may end inside a multi-byte character, and the save keeps
    // it byte for byte.
    if (!fortune)
        return {};
    // A shorter fortune is kept whole. Fortunes that share their first 15 bytes end up as one
    // entry, because addUnique sees equal texts.
    return fortune->substr(0, SaveFileUtil::FORTUNE_PREFIX_BYTES);
}
} // namespace

core::Dynamic& SaveFileUtil::data()
{
    static core::Dynamic detached;
    if (Reg::masterSave == nullptr)
    {
        // No slot at all: keep the values for this run only.
        if (!detached.isObject())
            detached = core::Dynamic::object();
        return detached;
    }
    core::Dynamic& record = Reg::masterSave->data;
    // Replaces a value that is not an object, so the returned reference can take keys. Later calls
    // find the new object and do not trace again.
    if (!record.isObject())
    {
        CORE_TRACE("The master save " + Reg::MASTER_SAVE +
                   (Reg::masterSave->isBound() ? " holds no record" : " could not be opened") +
                   "; the settings start fresh and are kept for this run only unless it can be written");
        record = core::Dynamic::object();
    }
    return record;
}

void SaveFileUtil::flushMasterSaveFile()
{
    if (Reg::masterSave != nullptr)
        Reg::masterSave->flush();
}

std::int32_t SaveFileUtil::getMusicVolume()
{
    return readVolume(data()[MUSIC_VOLUME]);
}

void SaveFileUtil::setMusicVolume(std::int32_t value)
{
    // Stored as given: 150 goes into the record, and getMusicVolume returns it as 100.
    storeAndFlush(MUSIC_VOLUME, value);
}

std::int32_t SaveFileUtil::getSoundVolume()
{
    return readVolume(data()[SOUND_VOLUME]);
}

void SaveFileUtil::setSoundVolume(std::int32_t value)
{
    storeAndFlush(SOUND_VOLUME, value);
}

bool SaveFileUtil::isFullScreen()
{
    const core::Dynamic& value = data()[FULL_SCREEN];
    if (value.isBool())
        return value.asBool();
    // A number counts as true when its whole part is not 0, so 0.4 reads as false; an absent key
    // also reads as false.
    return readInt(value) != 0;
}

void SaveFileUtil::setFullScreen(bool value)
{
    storeAndFlush(FULL_SCREEN, value);
}

std::int32_t SaveFileUtil::getResoltion()
{
    // A damaged save may hold any number; only the three window sizes exist.
    return EResolution::clamp(readInt(data()[RESOLUTION]));
}

void SaveFileUtil::setResolution(std::int32_t value)
{
    storeAndFlush(RESOLUTION, value);
}

std::int32_t SaveFileUtil::getNumVavaPlays()
{
    // The MAX_PLAYS limit is applied when counting, not here, so a stored 9 is returned as 9.
    return readInt(data()[NUM_VAVA_PLAYS]);
}

void SaveFileUtil::increaseNumVavaPlays()
{
    increasePlays(NUM_VAVA_PLAYS);
}

std::int32_t SaveFileUtil::getNumPigsPlays()
{
    return readInt(data()[NUM_PIGS_PLAYS]);
}

void SaveFileUtil::increaseNumPigsPlays()
{
    increasePlays(NUM_PIGS_PLAYS);
}

core::Dynamic SaveFileUtil::getRegionsVisited()
{
    // Pushing to the returned array would change the record while skipping the duplicate test and
    // the flush.
    return data()[REGIONS_VISITED];
}

void SaveFileUtil::addToRegionsVisited(const std::string& region)
{
    addUnique(REGIONS_VISITED, region);
}

core::Dynamic SaveFileUtil::getMainChoicesMade()
{
    return data()[MAIN_CHOICES_MADE];
}

void SaveFileUtil::addToMainChoicesMade(const std::string& player, const std::string& region, EChoice choice)
{
    addUnique(MAIN_CHOICES_MADE, player + region + std::string(toString(choice)));
}

core::Dynamic SaveFileUtil::getVavaFortunes()
{
    return data()[VAVA_FORTUNES];
}

void SaveFileUtil::addVavaFortune(const std::optional<std::string>& fortune)
{
    addUnique(VAVA_FORTUNES, fortunePrefix(fortune));
}

core::Dynamic SaveFileUtil::getPigsFortunes()
{
    return data()[PIGS_FORTUNES];
}

void SaveFileUtil::addPigsFortune(const std::optional<std::string>& fortune)
{
    addUnique(PIGS_FORTUNES, fortunePrefix(fortune));
}

core::Dynamic SaveFileUtil::getEndingsFound()
{
    return data()[ENDINGS_FOUND];
}

void SaveFileUtil::addToEndingsFound(std::int32_t ending)
{
    addUnique(ENDINGS_FOUND, ending);
}

core::Dynamic SaveFileUtil::getAchievementsMade()
{
    return data()[ACHIEVEMENTS_MADE];
}

void SaveFileUtil::addToAchievementsMade(const std::string& achievement)
{
    addUnique(ACHIEVEMENTS_MADE, achievement);
}

bool SaveFileUtil::isFirstRun()
{
    // Any value but null counts as an earlier run, so setting the music volume before
    // writeFirstRunValues makes a new record look used.
    return data()[MUSIC_VOLUME].isNull();
}

void SaveFileUtil::writeFirstRunValues()
{
    core::Dynamic& record = data();
    // Old keys go first, so nothing from an earlier or damaged record outlives the reset.
    for (const std::string& key : record.keys())
        record.remove(key);
    record.set(MUSIC_VOLUME, Reg::musicVolume);
    record.set(SOUND_VOLUME, Reg::soundVolume);
    record.set(RESOLUTION, 0);
    record.set(FULL_SCREEN, true);
    record.set(NUM_VAVA_PLAYS, 0);
    record.set(NUM_PIGS_PLAYS, 0);
    // Each key needs an array of its own: arrays are shared handles, so one array under several
    // keys would collect the entries of all.
    record.set(REGIONS_VISITED, core::Dynamic::array());
    record.set(MAIN_CHOICES_MADE, core::Dynamic::array());
    record.set(VAVA_FORTUNES, core::Dynamic::array());
    record.set(PIGS_FORTUNES, core::Dynamic::array());
    record.set(ENDINGS_FOUND, core::Dynamic::array());
    record.set(ACHIEVEMENTS_MADE, core::Dynamic::array());
}
} // namespace vava
