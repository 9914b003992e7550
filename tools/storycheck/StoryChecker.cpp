/*
 * Walks the parsed story library and turns each broken content rule into a Fault with a file, a
 * path inside it and a message. check() starts from the reading faults, then goes through the
 * stories, the unlock targets, the fortunes and the endings. While the stories are walked,
 * checkUnlocker collects references in _unlocks; they are resolved only afterwards, since an
 * unlocker may point into a story not yet visited. A value of the wrong kind is reported once and
 * not descended into, while its siblings are still checked.
 */
#include "storycheck/StoryChecker.h"

#include "storycheck/TextRules.h"
#include "storycheck/WordingRules.h"

#include "vava/enumeration/EChoice.h"
#include "vava/util/EndingsUtil.h"
#include "vava/util/SideEventUtil.h"
#include "vava/util/StatsUtil.h"

#include "core/Number.h"

#include <algorithm>
#include <array>

namespace storycheck
{
namespace
{
// The names and lists the game itself reads.
constexpr const auto& STAT_NAMES = vava::StatsUtil::STAT_NAMES;
constexpr std::array<std::string_view, 3> REACTIONS{"Good", "Bad", "Neutral"};
// Built at compile time from the game's own table, so the accepted sound names cannot differ from
// it. The size 6 is fixed here: a shorter table would not compile, and entries past the sixth
// would not be copied until it is raised.
constexpr std::array<std::string_view, 6> CHARACTER_SOUNDS = []
{
    std::array<std::string_view, 6> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = vava::EndingsUtil::CHARACTER_SOUNDS[i].name;
    return names;
}();
// The choice slots' names, as the story fields choiceOne ... resultThree spell them.
constexpr std::array<std::string_view, 3> CHOICE_NAMES{
    vava::toString(vava::EChoice::One), vava::toString(vava::EChoice::Two), vava::toString(vava::EChoice::Three)};

// The match is exact, including case. The kind is tested first, so asString is reached only for a
// string.
template <std::size_t N> bool isOneOf(const core::Dynamic& value, const std::array<std::string_view, N>& names)
{
    return value.isString() && std::find(names.begin(), names.end(), value.asString()) != names.end();
}

// Joins the names for a message: Good, Bad and Neutral become "Good", "Bad" or "Neutral".
template <std::size_t N> std::string listed(const std::array<std::string_view, N>& names)
{
    std::string text;
    for (std::size_t i = 0; i < N; ++i)
        text += (i == 0 ? "\"" : i + 1 == N ? " or \"" : ", \"") + std::string(names[i]) + "\"";
    return text;
}

// Names a value's kind for the "found ..." half of a message. An absent field reads as null and so
// appears as "nothing".
std::string kindOf(const core::Dynamic& value)
{
    switch (value.kind())
    {
    case core::Dynamic::Kind::Null:
        return "nothing";
    case core::Dynamic::Kind::Bool:
        return "a boolean";
    case core::Dynamic::Kind::Int:
    case core::Dynamic::Kind::Float:
        return "a number";
    case core::Dynamic::Kind::String:
        return "a text";
    case core::Dynamic::Kind::Array:
        return "an array";
    case core::Dynamic::Kind::Object:
        return "an object";
    case core::Dynamic::Kind::Function:
        return "a function";
    }
    return "something else";
}

// The list an unlocker targets, as the game chooses it: "Vava" picks the Vava's story, anything else the Pigs'.
Side unlockSide(const core::Dynamic& unlocker)
{
    return vava::SideEventUtil::unlocksVava(unlocker) ? Side::Vava : Side::Pigs;
}

// Under assets/ and staying there: no ".." segment climbs out, and no NUL cuts the name short when the
// game hands it to the file system.
bool isPicturePath(const std::string& path)
{
    if (!path.starts_with("assets/") || !(path.ends_with(".png") || path.ends_with(".jpg")))
        return false;
    // Windows also takes a backslash as a separator, while the split below looks only for '/', so
    // a path holding one is refused outright.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    // Compares whole segments: "assets/../a.png" splits into "assets", ".." and "a.png" and is
    // refused, while "assets/a..b.png" passes. The last segment sets end to the size, so start
    // moves past it and the loop ends.
    for (std::size_t start = 0; start <= path.size();)
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (std::string_view(path).substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// A text as a fault message quotes it: NUL and other control bytes shown as \xNN.
std::string quoted(const std::string& text)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char ch : text)
    {
        // char may be signed. Without the cast, bytes from 0x80 up would be negative, pass the <
        // 0x20 test and be escaped, and the shift below would give a negative index. With it,
        // UTF-8 text goes through unchanged and byte 0x1B becomes \x1B.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
        {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
        else
            out += ch;
    }
    return out + "\"";
}

// The game's texts end at a NUL wherever they reach C code (layout, the font renderer).
void noteNul(std::vector<std::string>& faults, std::string_view text)
{
    // Reports the first NUL only, with its offset counted in bytes from 0.
    if (const auto at = text.find('\0'); at != std::string_view::npos)
        faults.push_back("a NUL character at byte " + std::to_string(at));
}
} // namespace

bool StoryChecker::isLocked(const core::Dynamic& event)
{
    return vava::SideEventUtil::isLocked(event);
}

std::optional<std::string> StoryChecker::idText(const core::Dynamic& id)
{
    return vava::SideEventUtil::idText(id);
}

// Grows a set of ids until a pass adds nothing. With A unlocked, A unlocking B, and B unlocking C,
// the set goes from {A} to {A, B, C} and the result is 3. Unlockers inside results are left out,
// because they depend on which choice is taken. Since ids are counted, two events with the same id
// count once, and an event without a usable id does not count.
std::size_t StoryChecker::countSureDraws(const core::Dynamic& sideEvents, std::string_view regionKey, Side side)
{
    std::set<std::string> sure;
    for (const auto& event : sideEvents.elements())
        if (!isLocked(event))
            if (const auto id = idText(event["sideEventId"]))
                sure.insert(*id);
    // An unlocker of a sure event runs whenever that event is drawn, so its target in this list is sure too.
    for (bool grew = true; grew;)
    {
        // One pass is not enough when an unlocker stands after its target's own entry: in the
        // order C, B, A of a chain from A to C, B's unlocker is looked at before A has made B
        // sure. Each further pass needs a new id from this finite list, so the loop ends.
        grew = false;
        for (const auto& event : sideEvents.elements())
        {
            const auto id = idText(event["sideEventId"]);
            const core::Dynamic& unlocker = event["sideEventUnlocker"];
            if (!id || !sure.contains(*id) || !unlocker.isObject())
                continue;
            const core::Dynamic& region = unlocker["unlocksAtRegion"];
            const auto target = idText(unlocker["unlocksId"]);
            // Only unlockers aimed at this same region and side add to the count. Skipping targets
            // already in the set also keeps events that unlock each other from setting grew
            // forever.
            if (!region.isString() || region.asString() != regionKey || unlockSide(unlocker) != side || !target ||
                sure.contains(*target))
                continue;
            // A target id that no event in the list carries would otherwise be counted as a draw.
            const bool exists =
                std::any_of(sideEvents.elements().begin(), sideEvents.elements().end(),
                            [&](const core::Dynamic& other) { return idText(other["sideEventId"]) == target; });
            if (exists)
            {
                sure.insert(*target);
                grew = true;
            }
        }
    }
    return sure.size();
}

std::vector<Fault> StoryChecker::check()
{
    // Both members are reset, so a second call to check() does not repeat the faults or unlocks of
    // the first.
    _faults = _library.readFaults();
    _unlocks.clear();
    for (int region = 0; region < static_cast<int>(StoryLibrary::REGIONS.size()); ++region)
        for (const Side side : {Side::Vava, Side::Pigs})
            checkStory(region, side);
    // Has to follow the loop over all stories, which fills _unlocks.
    checkUnlockTargets();
    for (const Side side : {Side::Vava, Side::Pigs})
        checkFortunes(side);
    checkEndings();
    return _faults;
}

void StoryChecker::checkStory(int region, Side side)
{
    const std::string file = _library.displayPath(StoryLibrary::storyFile(region, side));
    const core::Dynamic& story = _library.story(region, side);
    if (story.isNull())
        return; // already reported by the reader
    if (!story.isObject())
    {
        add(file, "(file)", "expected one story object, found " + kindOf(story));
        return;
    }
    // The false selects the box of the main choices, not the one for side-event choices.
    checkChoiceText(file, "choiceOne", story["choiceOne"], false);
    checkChoiceText(file, "choiceTwo", story["choiceTwo"], false);
    // Result texts may hold stat tokens, hence the true; the side-event text in checkSideEvent may
    // not.
    checkTypedText(file, "choiceOneResult", story["choiceOneResult"], true, TextRules::STORY_BOX);
    checkTypedText(file, "choiceTwoResult", story["choiceTwoResult"], true, TextRules::STORY_BOX);

    const core::Dynamic& events = story["sideEvents"];
    if (!events.isArray())
    {
        add(file, "sideEvents", "expected an array of side events, found " + kindOf(events));
        return;
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const std::string path = "sideEvents[" + std::to_string(i) + "]";
        const core::Dynamic& event = events[i];
        if (!event.isObject())
        {
            add(file, path, "expected a side-event object, found " + kindOf(event));
            continue;
        }
        if (const auto id = idText(event["sideEventId"]))
        {
            // Compares the text forms, so the number 3 and the string "3" are the same id and
            // count as a duplicate. Unlockers find their targets by this form too.
            if (!ids.insert(*id).second)
                add(file, path + ".sideEventId", "id \"" + *id + "\" is used twice in this list");
        }
        else
            add(file, path + ".sideEventId", "expected a string or a number, found " + kindOf(event["sideEventId"]));
        // Runs even when the id is missing or repeated, so one bad id does not hide the event's
        // other faults.
        checkSideEvent(file, path, event);
    }
    const std::string_view key = StoryLibrary::REGIONS[static_cast<std::size_t>(region)].key;
    const std::size_t sure = countSureDraws(events, key, side);
    // A drawn event leaves its list, so a side that visits this region every day needs a different
    // event each time. With fewer sure draws than days, whether the list lasts depends on the
    // choices made.
    if (sure < DAYS_PER_GAME)
        add(file, "sideEvents",
            "only " + std::to_string(sure) +
                " draws are sure (events that start unlocked, and those an event of "
                "this list is sure to unlock), but a side can visit on all " +
                std::to_string(DAYS_PER_GAME) + " days");
}

void StoryChecker::checkSideEvent(const std::string& file, const std::string& path, const core::Dynamic& event)
{
    // Only a JSON true locks, so the string "true" would leave the event open from the start. An
    // absent field is fine and is not reported.
    if (event.has("isLocked") && !event["isLocked"].isBool())
        add(file, path + ".isLocked", "expected true or false, found " + kindOf(event["isLocked"]));
    checkTypedText(file, path + ".sideEventTxt", event["sideEventTxt"], false, TextRules::STORY_BOX);

    // The game offers a third choice whenever choiceThree is not null.
    const bool three = !event["choiceThree"].isNull();
    // Only the third slot is optional. A missing choiceOne or choiceTwo is reported by
    // checkChoiceText, and a missing result by checkResult.
    for (std::size_t c = 0; c < CHOICE_NAMES.size(); ++c)
    {
        const std::string choice = "choice" + std::string(CHOICE_NAMES[c]);
        const std::string result = "result" + std::string(CHOICE_NAMES[c]);
        if (c == 2 && !three)
        {
            if (event.has(result))
                add(file, path + "." + result, "a third result without a third choice");
            continue;
        }
        checkChoiceText(file, path + "." + choice, event[choice], true);
        checkResult(file, path + "." + result, event[result]);
    }
    // Tests for the field and not for its kind, so an unlocker of the wrong kind is reported while
    // an absent one is accepted.
    if (event.has("sideEventUnlocker"))
        checkUnlocker(file, path + ".sideEventUnlocker", event["sideEventUnlocker"]);
}

void StoryChecker::checkResult(const std::string& file, const std::string& path, const core::Dynamic& result)
{
    if (!result.isObject())
    {
        add(file, path, "expected a result record, found " + kindOf(result));
        return;
    }
    if (!isOneOf(result["reaction"], REACTIONS))
        add(file, path + ".reaction",
            "expected " + listed(REACTIONS) + ", found " +
                (result["reaction"].isString() ? "\"" + result["reaction"].asString() + "\""
                                               : kindOf(result["reaction"])));
    // The type decides which fields are read, and only those are checked: HiLowStat needs a stat,
    // a threshold and two texts, ThreeBranch a stat and three texts but no threshold, and a result
    // without a type just resultTxt.
    const core::Dynamic& type = result["resultType"];
    if (type.isString() && type.asString() == "HiLowStat")
    {
        checkStatName(file, path + ".statCheck", result["statCheck"]);
        if (!result["statVal"].isNumber())
            add(file, path + ".statVal", "expected the threshold as a number, found " + kindOf(result["statVal"]));
        checkTypedText(file, path + ".resultHighStatTxt", result["resultHighStatTxt"], true, TextRules::STORY_BOX);
        checkTypedText(file, path + ".resultLowStatTxt", result["resultLowStatTxt"], true, TextRules::STORY_BOX);
    }
    else if (type.isString() && type.asString() == "ThreeBranch")
    {
        checkStatName(file, path + ".statCheck", result["statCheck"]);
        for (const char* field : {"resultHighBranchTxt", "resultModerateBranchTxt", "resultLowBranchTxt"})
            checkTypedText(file, path + "." + field, result[field], true, TextRules::STORY_BOX);
    }
    else
    {
        // Any other type silently falls back to resultTxt: a misspelt type is a fault, not a choice.
        if (!type.isNull())
            add(file, path + ".resultType",
                "expected \"HiLowStat\", \"ThreeBranch\" or no type, found " +
                    (type.isString() ? "\"" + type.asString() + "\"" : kindOf(type)));
        // Still checked after a misspelt type, because this is the text the game then shows.
        checkTypedText(file, path + ".resultTxt", result["resultTxt"], true, TextRules::STORY_BOX);
    }
    // This unlocker is recorded in _unlocks like an event's own and so counts as naming its
    // target, though countSureDraws does not follow it.
    if (result.has("sideEventUnlocker"))
        checkUnlocker(file, path + ".sideEventUnlocker", result["sideEventUnlocker"]);
}

void StoryChecker::checkUnlocker(const std::string& file, const std::string& path, const core::Dynamic& unlocker)
{
    if (!unlocker.isObject())
    {
        add(file, path, "expected an unlocker record, found " + kindOf(unlocker));
        return;
    }
    const core::Dynamic& region = unlocker["unlocksAtRegion"];
    // Both a value that is not a string and an unknown key end as -1, so one test covers the two
    // and the message tells them apart.
    const int regionIndex = region.isString() ? StoryLibrary::regionIndex(region.asString()) : -1;
    if (regionIndex < 0)
        add(file, path + ".unlocksAtRegion",
            "expected one of the nine region keys, spelt exactly, found " +
                (region.isString() ? "\"" + region.asString() + "\"" : kindOf(region)));
    const core::Dynamic& character = unlocker["unlocksForCharacter"];
    // unlockSide takes anything but "Vava" as the Pigs, so a misspelling such as "vava" would
    // quietly aim at the wrong list. That is why both spellings are demanded here.
    if (!character.isString() || (character.asString() != "Vava" && character.asString() != "Pigs"))
        add(file, path + ".unlocksForCharacter",
            "expected \"Vava\" or \"Pigs\", found " +
                (character.isString() ? "\"" + character.asString() + "\"" : kindOf(character)));
    const auto id = idText(unlocker["unlocksId"]);
    if (!id)
        add(file, path + ".unlocksId", "expected a string or a number, found " + kindOf(unlocker["unlocksId"]));
    // Recorded only when the region and the id are usable, as the later lookup needs both. A wrong
    // character does not prevent it: the side is then the one the game would choose.
    if (regionIndex >= 0 && id)
        _unlocks.push_back({file, path + ".unlocksId", regionIndex, unlockSide(unlocker), *id});
}

void StoryChecker::checkUnlockTargets()
{
    // Holds every recorded target by region, side and id, because the same id may occur in several
    // lists and an unlocker reaches only one of them.
    std::set<std::tuple<int, Side, std::string>> targeted;
    for (const Unlock& unlock : _unlocks)
    {
        const core::Dynamic& events = _library.story(unlock.region, unlock.side)["sideEvents"];
        // An event without a usable id gives an empty optional, which never equals the wanted
        // text.
        const bool found =
            std::any_of(events.elements().begin(), events.elements().end(),
                        [&](const core::Dynamic& event) { return idText(event["sideEventId"]) == unlock.id; });
        // If the target's list is not an array, that has been reported already, and a fault for
        // each unlocker pointing there would only repeat it.
        if (events.isArray() && !found)
            add(unlock.file, unlock.path,
                "no side event \"" + unlock.id + "\" in " + StoryLibrary::storyFile(unlock.region, unlock.side));
        targeted.insert({unlock.region, unlock.side, unlock.id});
    }
    // A locked event that nothing unlocks can never be drawn.
    for (int region = 0; region < static_cast<int>(StoryLibrary::REGIONS.size()); ++region)
        for (const Side side : {Side::Vava, Side::Pigs})
        {
            const core::Dynamic& events = _library.story(region, side)["sideEvents"];
            for (std::size_t i = 0; i < events.size(); ++i)
            {
                const auto id = idText(events[i]["sideEventId"]);
                // Asks whether some unlocker names the event, not whether that unlocker is sure to
                // run; countSureDraws deals with the latter. An event without a usable id is
                // skipped, since checkStory has reported the id.
                if (isLocked(events[i]) && id && !targeted.contains({region, side, *id}))
                    add(_library.displayPath(StoryLibrary::storyFile(region, side)),
                        "sideEvents[" + std::to_string(i) + "].isLocked",
                        "locked, and no unlocker anywhere names \"" + *id + "\", so it is never drawn");
            }
        }
}

void StoryChecker::checkFortunes(Side side)
{
    const std::string file = _library.displayPath(StoryLibrary::fortuneFile(side));
    const core::Dynamic& deck = _library.fortunes(side);
    if (deck.isNull())
        return;
    if (!deck.isArray())
    {
        add(file, "(file)", "expected an array of fortunes, found " + kindOf(deck));
        return;
    }
    // A short deck is a fault and a larger one is not. There is no return here, so the fortunes
    // that do exist are still checked.
    if (deck.size() < NUM_FORTUNES)
        add(file, "(file)",
            "holds " + std::to_string(deck.size()) + " fortunes; a full deck has at least " +
                std::to_string(NUM_FORTUNES));
    for (std::size_t i = 0; i < deck.size(); ++i)
    {
        const std::string path = "[" + std::to_string(i) + "]";
        if (!deck[i].isString())
        {
            add(file, path, "expected a fortune text, found " + kindOf(deck[i]));
            continue;
        }
        const std::string& fortune = deck[i].asString();
        // Limits the range to the text's length; a fortune shorter than the prefix would otherwise
        // be read past its end.
        const std::size_t prefix = std::min(fortune.size(), FORTUNE_PREFIX_BYTES);
        // In UTF-8 every byte of a multi-byte character is 0x80 or above: "é" is 0xC3 0xA9. One
        // such byte in the prefix is enough for a fault, wherever in the prefix it stands.
        if (std::any_of(fortune.begin(), fortune.begin() + static_cast<std::ptrdiff_t>(prefix),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            add(file, path,
                "a multi-byte character within the first " + std::to_string(FORTUNE_PREFIX_BYTES) +
                    " bytes, which the master save would cut");
        checkTypedText(file, path, deck[i], true, TextRules::STORY_BOX);
    }
}

void StoryChecker::checkEndings()
{
    const std::string file = _library.displayPath(StoryLibrary::ENDINGS_FILE);
    const core::Dynamic& endings = _library.endings();
    if (endings.isNull())
        return;
    // An empty array stops here too. Going on would add a fault for each of the twenty stat pairs
    // below on top of this one.
    if (!endings.isArray() || endings.size() == 0)
    {
        add(file, "(file)",
            "expected an array of ending records, found " +
                (endings.isArray() ? std::string("an empty array") : kindOf(endings)));
        return;
    }
    if (endings.size() < NUM_ENDINGS)
        add(file, "(file)",
            "holds " + std::to_string(endings.size()) + " endings; the game counts " + std::to_string(NUM_ENDINGS) +
                ", one for each highest and lowest stat and a fallback");
    // The position alone makes an ending the fallback: the last record is it, whatever its fields
    // say. An ending appended after it would therefore turn the old fallback into an ordinary one,
    // with its stat fields checked.
    for (std::size_t i = 0; i < endings.size(); ++i)
        checkEnding(file, "[" + std::to_string(i) + "]", endings[i], i + 1 == endings.size());

    // Unless all five stats are equal there is a highest and a different lowest stat: each such pair needs an
    // ending before the fallback, or the fallback shows for an ordinary game.
    const auto holds = [&](const core::Dynamic& e, std::string_view high, std::string_view low)
    {
        // Tests one half of an ending: does it name this stat with the wanted check? Every check
        // but "High" counts as low here, and checkEnding reports the values that are neither
        // "High" nor "Low".
        const auto is = [&](const char* stat, const char* check, std::string_view name, bool wantHigh)
        {
            const bool isHigh = e[check].isString() && e[check].asString() == "High";
            return e[stat].isString() && e[stat].asString() == name && isHigh == wantHigh;
        };
        // An ending may name its two stats in either order, so the highest may stand in statOne or
        // in statTwo.
        return (is("statOne", "statOneCheck", high, true) && is("statTwo", "statTwoCheck", low, false)) ||
               (is("statTwo", "statTwoCheck", high, true) && is("statOne", "statOneCheck", low, false));
    };
    // Five names give 25 ordered pairs; leaving out the five where both are the same stat makes
    // 20. The order matters: A highest with B lowest needs another ending than B highest with A
    // lowest.
    for (const auto high : STAT_NAMES)
        for (const auto low : STAT_NAMES)
        {
            if (high == low)
                continue;
            bool covered = false;
            // i + 1 leaves the last record, the fallback, out of the search, since it would hide a
            // missing pair. The search ends at the first match, so several endings for one pair
            // are accepted.
            for (std::size_t i = 0; i + 1 < endings.size() && !covered; ++i)
                covered = endings[i].isObject() && holds(endings[i], high, low);
            if (!covered)
                add(file, "(file)",
                    "no ending before the fallback for " + std::string(high) + " highest and " + std::string(low) +
                        " lowest");
        }
}

void StoryChecker::checkEnding(const std::string& file, const std::string& path, const core::Dynamic& ending,
                               bool fallback)
{
    if (!ending.isObject())
    {
        add(file, path, "expected an ending record, found " + kindOf(ending));
        return;
    }
    // The fallback's stat fields are never tested.
    if (!fallback)
        for (const char* stat : {"statOne", "statTwo"})
        {
            // The check fields are named after the stat fields, so "statOne" leads to
            // "statOneCheck" below.
            checkStatName(file, path + "." + stat, ending[stat]);
            const std::string check = std::string(stat) + "Check";
            const core::Dynamic& value = ending[check];
            if (!value.isString() || (value.asString() != "High" && value.asString() != "Low"))
                add(file, path + "." + check,
                    "expected \"High\" or \"Low\", found " +
                        (value.isString() ? "\"" + value.asString() + "\"" : kindOf(value)));
        }
    // The second picture is optional and decides whether the second sound is too.
    const bool twoPictures = !ending["statTwoImg"].isNull();
    for (const char* picture : {"statOneImg", "statTwoImg"})
    {
        const core::Dynamic& value = ending[picture];
        if (std::string_view(picture) == "statTwoImg" && value.isNull())
            continue;
        // The path is quoted with control bytes escaped, because a NUL inside it may be the very
        // reason it was refused and would not show otherwise.
        if (!value.isString() || !isPicturePath(value.asString()))
            add(file, path + "." + picture,
                "expected a picture path under assets/ (.png or .jpg), found " +
                    (value.isString() ? quoted(value.asString()) : kindOf(value)));
    }
    for (const char* sound : {"statOneSnd", "statTwoSnd"})
    {
        const core::Dynamic& value = ending[sound];
        // Without a second picture the second sound may be absent, but one that is given must
        // still be a known name. With a second picture, an absent sound is reported as "nothing".
        if (std::string_view(sound) == "statTwoSnd" && !twoPictures && value.isNull())
            continue;
        if (!isOneOf(value, CHARACTER_SOUNDS))
            add(file, path + "." + sound,
                "expected " + listed(CHARACTER_SOUNDS) + ", found " +
                    (value.isString() ? "\"" + value.asString() + "\"" : kindOf(value)));
    }
    // The false forbids stat tokens in an ending's text, which is also measured against a box of
    // its own.
    checkTypedText(file, path + ".endingTxt", ending["endingTxt"], false, TextRules::ENDING_BOX);
}

// The common check for texts other than choices. Each rule set returns plain messages, which are
// gathered first and then filed under the same path, so one text can give several faults: the NUL
// first, then the layout and token rules, then the wording.
void StoryChecker::checkTypedText(const std::string& file, const std::string& path, const core::Dynamic& text,
                                  bool tokensAllowed, const TextBox& box)
{
    if (!text.isString())
    {
        add(file, path, "expected a text, found " + kindOf(text));
        return;
    }
    std::vector<std::string> faults;
    noteNul(faults, text.asString());
    for (auto& message : TextRules::typedTextFaults(text.asString(), tokensAllowed, box))
        faults.push_back(std::move(message));
    for (auto& message : WordingRules::statFaults(text.asString()))
        faults.push_back(std::move(message));
    for (auto& message : WordingRules::slipFaults(text.asString()))
        faults.push_back(std::move(message));
    for (auto& message : faults)
        add(file, path, std::move(message));
}

void StoryChecker::checkChoiceText(const std::string& file, const std::string& path, const core::Dynamic& text,
                                   bool sideEventChoice)
{
    if (!text.isString())
    {
        add(file, path, "expected a choice text, found " + kindOf(text));
        return;
    }
    const std::string& choice = text.asString();
    // The small box starts at the threshold itself, as the test is a strict less-than. The length
    // is in bytes and not characters, so an "é" counts as two and accented text reaches the small
    // box sooner. Main choices keep one box at any length.
    const TextBox& box = !sideEventChoice                                     ? TextRules::MAIN_CHOICE_BOX
                         : choice.size() < TextRules::SIDE_CHOICE_SMALL_BYTES ? TextRules::SIDE_CHOICE_BOX
                                                                              : TextRules::SIDE_CHOICE_SMALL_BOX;
    std::vector<std::string> faults;
    noteNul(faults, choice);
    // Choices get the NUL test and the rules for choice texts, but not the WordingRules that
    // checkTypedText applies.
    for (auto& message : TextRules::choiceTextFaults(choice, box))
        faults.push_back(std::move(message));
    for (auto& message : faults)
        add(file, path, std::move(message));
}

void StoryChecker::checkStatName(const std::string& file, const std::string& path, const core::Dynamic& name)
{
    // The names are compared exactly, so a stat in other letter case is a fault.
    if (!isOneOf(name, STAT_NAMES))
        add(file, path,
            "expected " + listed(STAT_NAMES) + ", found " +
                (name.isString() ? "\"" + name.asString() + "\"" : kindOf(name)));
}

void StoryChecker::add(const std::string& file, const std::string& path, std::string message)
{
    // Faults are appended as they are found and never sorted, so the order of the report is the
    // order of the calls in check().
    _faults.push_back({file, path, std::move(message)});
}
} // namespace storycheck
