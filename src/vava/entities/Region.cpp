/*
 * Runs one clickable place on the map, from its story files to the click that opens its story.
 * Construction reads and checks a story for each side, shuffles their side events, then builds the
 * sound, pin and label. After that update drives everything: it tests the pointer, swaps between
 * plain and hover picture, and passes a release to handleRegionMouseClick, which records the
 * choice and calls the map's showStoryState. Regions share Reg::lastHoverRegion, which lets a
 * newly hovered one silence the last, and a step counter that gives each release to a single
 * taker.
 */
#include "vava/entities/Region.h"

#include "vava/Reg.h"
#include "vava/entities/hud/Pin.h"
#include "vava/entities/hud/RegionLabel.h"
#include "vava/states/GameState.h"
#include "vava/states/StoryState.h"
#include "vava/util/StoryFiles.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"

#include "kit/Assets.h"

#include "core/Error.h"
#include "core/Json.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace vava
{
namespace
{
// One row per known region. hoverSound points at the Region constant instead of copying it, so the
// text is read only when the sound is loaded.
struct RegionRow
{
    const char* key;
    const char* prefix;
    const std::string* hoverSound;
};

const RegionRow* findRegion(const std::string& key)
{
    static const RegionRow TABLE[] = {
        {"BadSide", "bad", &Region::SND_BAD},
        {"Barn", "bar", &Region::SND_BAR},
        {"CityHall", "cit", &Region::SND_CIT},
        {"CulinaryInstitute", "cul", &Region::SND_CUL},
        {"GroceryStore", "gro", &Region::SND_GRO},
        {"Lake", "lak", &Region::SND_LAK},
        {"Neighborhood", "nei", &Region::SND_NEI},
        {"WitchsHut", "wh", &Region::SND_WIT},
        {"Marrowick", "mk", &Region::SND_MRW},
    };
    for (const auto& row : TABLE)
        if (key == row.key)
            return &row;
    // An unknown key is no error: the callers then go without a prefix, a sound or a hitbox
    // change.
    return nullptr;
}

using Holds = StoryFiles::Holds;

// Every field of the story file's records, with what it holds.
constexpr StoryFiles::FieldRule STORY_FIELDS[] = {
    {"choiceOne", Holds::Text},
    {"choiceTwo", Holds::Text},
    {"choiceOneResult", Holds::Text},
    {"choiceTwoResult", Holds::Text},
};
// Holds::Record covers only the kind of a nested value; checkStoryFields goes into the results and
// unlockers with their own tables.
constexpr StoryFiles::FieldRule SIDE_EVENT_FIELDS[] = {
    {"sideEventId", Holds::TextOrNumber}, {"isLocked", Holds::Boolean}, {"sideEventTxt", Holds::Text},
    {"choiceOne", Holds::Text},           {"choiceTwo", Holds::Text},   {"choiceThree", Holds::Text},
    {"resultOne", Holds::Record},         {"resultTwo", Holds::Record}, {"resultThree", Holds::Record},
    {"sideEventUnlocker", Holds::Record},
};
constexpr StoryFiles::FieldRule RESULT_FIELDS[] = {
    {"resultType", Holds::Text},          {"resultTxt", Holds::Text},
    {"resultHighStatTxt", Holds::Text},   {"resultLowStatTxt", Holds::Text},
    {"statCheck", Holds::Text},           {"statVal", Holds::Number},
    {"resultHighBranchTxt", Holds::Text}, {"resultModerateBranchTxt", Holds::Text},
    {"resultLowBranchTxt", Holds::Text},  {"reaction", Holds::Text},
    {"sideEventUnlocker", Holds::Record},
};
constexpr StoryFiles::FieldRule UNLOCKER_FIELDS[] = {
    {"unlocksAtRegion", Holds::Text},
    {"unlocksForCharacter", Holds::Text},
    {"unlocksId", Holds::TextOrNumber},
};

// The texts whose stat tokens the story screen applies.
constexpr const char* STORY_TOKEN_TEXTS[] = {"choiceOneResult", "choiceTwoResult"};
constexpr const char* RESULT_TOKEN_TEXTS[] = {"resultTxt",           "resultHighStatTxt",       "resultLowStatTxt",
                                              "resultHighBranchTxt", "resultModerateBranchTxt", "resultLowBranchTxt"};

// The unlocker is optional and may sit on an event or on one of its results, so the caller passes
// the place for the message, as in "sideEvents[2].resultOne.sideEventUnlocker".
void checkUnlocker(const core::Dynamic& record, const std::string& path, const std::string& at)
{
    if (record.has("sideEventUnlocker"))
        StoryFiles::checkFields(record["sideEventUnlocker"], UNLOCKER_FIELDS, path, at + ".sideEventUnlocker");
}

// The story screen shows a number or a record where it wants a text as what its text form happens to be, or
// not at all: such a field is refused when the file is read.
void checkStoryFields(const core::Dynamic& story, const std::string& path)
{
    StoryFiles::checkFields(story, STORY_FIELDS, path, "");
    for (const char* field : STORY_TOKEN_TEXTS)
        StoryFiles::checkTokens(story[field], path, field);
    // readStory has already made sure that this is an array.
    const core::Dynamic& events = story["sideEvents"];
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const std::string at = "sideEvents[" + std::to_string(i) + "]";
        const core::Dynamic& event = events[i];
        // Comes first because the checks below look up fields inside the event.
        StoryFiles::expectRecord(event, path, at);
        StoryFiles::checkFields(event, SIDE_EVENT_FIELDS, path, at);
        checkUnlocker(event, path, at);
        for (const char* result : {"resultOne", "resultTwo", "resultThree"})
            if (event.has(result))
            {
                StoryFiles::checkFields(event[result], RESULT_FIELDS, path, at + "." + result);
                for (const char* field : RESULT_TOKEN_TEXTS)
                    StoryFiles::checkTokens(event[result][field], path, at + "." + result + "." + field);
                checkUnlocker(event[result], path, at + "." + result);
            }
    }
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Draws from 0 up to but not including 1. The engine is seeded once and shared by the regions that
// have no random function of their own.
double platformRandom()
{
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// One left-button release counts for one region or pin: the update steps are numbered through the engine's
// pre-update signal, and the first taker of a step's release claims it.
std::uint64_t updateStep = 0;
std::uint64_t claimedStep = 0;
// Needed because both step numbers start at 0: without it a release before the first counted step
// would look already taken.
bool claimed = false;
// Weak, so the counter does not keep the signals alive and claimClick can tell when they are gone.
std::weak_ptr<SignalFrontEnd> countingSignals;

void countStep()
{
    ++updateStep;
}

// Called by each region built, but adds the handler only once per SignalFrontEnd; a new one gets
// its own handler.
void countStepsOn(const std::shared_ptr<SignalFrontEnd>& signals)
{
    if (!signals || countingSignals.lock() == signals)
        return;
    signals->preUpdate.add(core::Delegate<void()>(&countStep));
    countingSignals = signals;
}

// Throws when the current state is not the map, unlike fadeOutPriorHover, which then just does
// nothing.
GameState& currentMap()
{
    auto map = std::dynamic_pointer_cast<GameState>(GxG::get_state());
    if (!map)
        throw core::Error("Invalid Cast");
    return *map;
}
} // namespace

Region::Region(const std::string& key, const std::string& regionImage, const std::string& regionHoverImage,
               const std::string& labelImage, const std::string& storyJson, double regionX, double regionY,
               double pinX, double pinY, double labelX, double labelY)
    : GxSprite(regionX, regionY)
{
    // While this is false, isCoveredAbove passes over the region when it looks for others on top.
    active = false;
    regionEnum = key;
    image = regionImage;
    hoverImage = regionHoverImage;
    // Throws when either story is missing or malformed, before any sound, pin or label is made.
    parseStoryText(storyJson);
    loadRegionAssets();
    loadGraphic(image);
    regionSnd = loadRegionSound();
    // The pin gets a plain pointer back to this region, which the destructor and destroy clear.
    // The key must be set by now, as the assets and the sound above also depend on it.
    pin = std::make_shared<Pin>(pinX, pinY, this, regionEnum);
    regionLabel = std::make_shared<RegionLabel>(labelX, labelY, labelImage);
    setHitbox();
    // Runs once, here only: it adds to the position, so repeating it as update repeats setHitbox
    // would make the Lake drift.
    adjustHitboxOffset();
    countStepsOn(GxG::signals);
}

Region::~Region()
{
    // The pin is shared and may outlive the region; its pointer back must not dangle.
    if (pin)
        pin->region = nullptr;
}

core::Dynamic Region::readStory(const std::string& path)
{
    core::Dynamic story = StoryFiles::read(path);
    if (!story.isObject())
        throw core::Error(path + ": (file): expected an object");
    // Checked before the fields, since both the field checks and the shuffle walk this list.
    if (!story["sideEvents"].isArray())
        throw core::Error(path + ": sideEvents: expected an array");
    checkStoryFields(story, path);
    return story;
}

void Region::parseStoryText(const std::string& storyJson)
{
    // The pigs' path is derived from the vava's: "barn_vava.json" gives "barn_pigs.json". A path
    // without "vava.json" would read the same file for both sides.
    const std::string pigsJson = replaceAll(storyJson, "vava.json", "pigs.json");
    core::Dynamic vava = readStory(storyJson);
    core::Dynamic pigs = readStory(pigsJson);
    // Both read before either is kept, so a failure leaves the region's stories as they were.
    core::Dynamic pigsEvents = pigs["sideEvents"];
    // The pigs' events are shuffled before the vava's. With a fixed random function, swapping the
    // two would change both orders.
    pigs.set("sideEvents", shuffleSideEvents(pigsEvents));
    core::Dynamic vavaEvents = vava["sideEvents"];
    vava.set("sideEvents", shuffleSideEvents(vavaEvents));
    storyVava = std::move(vava);
    storyPigs = std::move(pigs);
}

// Moves the elements one by one, at random, into a new array and leaves the given list empty. With
// four elements a draw of 0.6 gives floor(2.4) = 2, the third; the next draw of 0.6 gives
// floor(1.8) = 1 among the three left.
core::Dynamic Region::shuffleSideEvents(core::Dynamic& list)
{
    core::Dynamic result = core::Dynamic::array();
    if (!list.isArray())
        return result;
    auto& elements = list.mutableElements();
    while (!elements.empty())
    {
        // A random function set on the region replaces the built-in one. It must not return a
        // negative number, which cannot be cast to an index.
        const double draw = random ? random() : platformRandom();
        const auto remaining = static_cast<double>(elements.size());
        auto index = static_cast<std::size_t>(std::floor(draw * remaining));
        // A draw of exactly 1 would point one past the end: with four elements it gives 4, cut
        // back to 3.
        if (index >= elements.size())
            index = elements.size() - 1;
        result.push(elements[index]);
        elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}

void Region::loadRegionAssets()
{
    // An unknown key leaves the prefix empty; the paths are still built, just without it. In each
    // pair below the first entry is A or 01, the second B or 02.
    const std::string p = getRegionPrefix().value_or(std::string());
    artPigs = {StoryArtPigsFolder + p + Pigs + StrA + PngFileExt, StoryArtPigsFolder + p + Pigs + StrB + PngFileExt};
    artVava = {StoryArtVavaFolder + p + Vava + StrA + PngFileExt, StoryArtVavaFolder + p + Vava + StrB + PngFileExt};
    sndPigs = {RegionSoundsLoc + p + RegionSndSuffix01 + RegionSndPigs + OggFileExt,
               RegionSoundsLoc + p + RegionSndSuffix02 + RegionSndPigs + OggFileExt};
    sndVava = {RegionSoundsLoc + p + RegionSndSuffix01 + RegionSndVava + OggFileExt,
               RegionSoundsLoc + p + RegionSndSuffix02 + RegionSndVava + OggFileExt};
}

std::optional<std::string> Region::getRegionPrefix() const
{
    const RegionRow* row = findRegion(regionEnum);
    return row != nullptr ? std::optional<std::string>(row->prefix) : std::nullopt;
}

std::shared_ptr<GxSound> Region::loadRegionSound()
{
    const RegionRow* row = findRegion(regionEnum);
    // Without a sound the region stays silent; update and fadeOutPriorHover both test for null.
    if (row == nullptr || !GxG::sound)
        return nullptr;
    return GxG::sound->load(*row->hoverSound);
}

void Region::setHitbox()
{
    if (regionEnum == "Lake")
    {
        pixelPerfect = false;
        set_width(HITBOX_LAKE_WIDTH);
        set_height(HITBOX_LAKE_HEIGHT);
        offset->set((width - HITBOX_LAKE_WIDTH) / 2 + HITBOX_LAKE_OFFSET,
                    (height - HITBOX_LAKE_HEIGHT) / 2 + HITBOX_LAKE_OFFSET);
    }
    else if (regionEnum == "Marrowick")
    {
        pixelPerfect = false;
        set_width(HITBOX_MRW_WIDTH);
        set_height(HITBOX_MRW_HEIGHT);
        // Centres the box in the frame, then shifts it: a frame 100 wider and 60 higher than the
        // box gives 50 + 10 = 60 and 30 - 25 = 5.
        offset->set((frameWidth - width) / 2 + 10, (frameHeight - height) / 2 - 25);
    }
    else if (findRegion(regionEnum) != nullptr)
        pixelPerfect = true;
}

// Shifts the Lake's position by the same constant that setHitbox puts into its offset.
void Region::adjustHitboxOffset()
{
    if (regionEnum != "Lake")
        return;
    set_x(x + HITBOX_LAKE_OFFSET);
    set_y(y + HITBOX_LAKE_OFFSET);
}

void Region::update(double elapsed)
{
    // Worked out again on each update, before the hover test, because the picture and with it the
    // frame size may have been swapped since.
    setHitbox();
    GxSprite::update(elapsed);
    pin->update(elapsed);
    regionLabel->update(elapsed);
    pin->set_alpha(alpha);

    // On the second player's turn in a single-player game the pointer is ignored, though the
    // sprite, pin and label above still update.
    if (Reg::singlePlayer && Reg::playerTwoTurn)
        return;

    // A point of the stack: nothing is taken from the pool in a frame.
    GxPoint point(GxG::mouse->x, GxG::mouse->y);
    const bool over = checkHover(point);

    if (over && !Reg::lastHoverRegion.empty() && Reg::lastHoverRegion != regionEnum)
        fadeOutPriorHover();

    if (over || pin->hover)
    {
        // Once the hover picture is loaded showsPicture is true, so the sound and the label start
        // once per hover, not on each update. Dragging or a hovered decoration only puts this off.
        if (!showsPicture(hoverImage) && !Reg::dragging && !Reg::decorationHover)
        {
            loadGraphic(hoverImage);
            regionLabel->tweenIn();
            pin->regionHover = true;
            if (regionSnd)
            {
                // The setting runs from 0 to 100 and the sound takes a fraction: 50 gives 0.5.
                regionSnd->set_volume(Reg::soundVolume / 100.0);
                regionSnd->play();
            }
            // Leaving the region does not clear this, so the next region hovered can still find
            // this one and stop its sound.
            Reg::lastHoverRegion = regionEnum;
            // A click may follow: the story screen's pictures are decoded ahead, off the main thread.
            StoryState::preparePictures(regionEnum);
        }
    }

    if (over)
    {
        // Brings the label back when the pointer is over the region but the block above did not
        // run, as after a click has faded it out.
        if (regionLabel->alpha == 0)
            regionLabel->tweenIn();
        // claimClick must stay last: it uses up the step's release, so it may run only when this
        // region is really going to act on it.
        if (!pin->hover && GxG::mouse->get_justReleased() && !isCoveredAbove(point) && claimClick())
            handleRegionMouseClick();
    }
    else if (!pin->hover && !regionLabel->tweening && !showsPicture(image))
    {
        loadGraphic(image);
        regionLabel->tweenOut();
        pin->regionHover = false;
    }
}

bool Region::checkHover(GxPoint& point)
{
    if (pixelPerfect)
        return pixelsOverlapPoint(&point);
    // The left and top edges count, the right and bottom do not: with x 100 and width 50, 100 is
    // inside and 150 outside.
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

// Stops the earlier region's sound at once, with no fade; its picture and label are left to its
// own update.
void Region::fadeOutPriorHover()
{
    const auto map = std::dynamic_pointer_cast<GameState>(GxG::get_state());
    if (!map)
        return;
    const std::shared_ptr<Region> fields[] = {map->badSide,       map->barn,         map->cityHall,
                                              map->culinaryInstitute, map->groceryStore, map->lake,
                                              map->neighborhood,  map->witchsHut,    map->marrowick};
    for (const auto& other : fields)
        if (other && other->regionEnum == Reg::lastHoverRegion)
        {
            if (other->regionSnd)
                other->regionSnd->stop();
            return;
        }
}

void Region::handleRegionMouseClick()
{
    if (Reg::singlePlayer && Reg::playerTwoTurn)
        return;
    // Fetched before anything changes, so a wrong state throws without a choice being recorded.
    GameState& map = currentMap();
    (Reg::curPlayer == "Vava" ? Reg::vavaChoices : Reg::pigsChoices).push_back(regionEnum);
    regionLabel->tweenOut();
    pin->regionHover = false;
    // shared_from_this throws unless a shared_ptr already owns the region.
    map.showStoryState(regionEnum, std::static_pointer_cast<Region>(shared_from_this()));
}

// Any character other than "Vava" goes to the pigs' story. The event is added at the end, behind
// the shuffled ones.
void Region::putBackSideEvent(const core::Dynamic& sideEvent, const std::string& character)
{
    core::Dynamic& story = character == "Vava" ? storyVava : storyPigs;
    core::Dynamic events = story["sideEvents"];
    if (!events.isArray())
    {
        events = core::Dynamic::array();
        story.set("sideEvents", events);
    }
    // Relies on copies of a core::Dynamic array sharing their elements: nothing writes the list
    // back into the story afterwards.
    events.push(sideEvent);
}

void Region::draw()
{
    GxSprite::draw();
    if (pin)
        pin->draw();
    // Drawn last, over the picture and the pin, and skipped when drawsLabel is off.
    if (regionLabel && drawsLabel)
        regionLabel->draw();
}

void Region::destroy()
{
    if (pin)
    {
        // Cleared first, so the pin cannot reach the region while both are being taken down.
        pin->region = nullptr;
        pin->destroy();
    }
    if (regionLabel)
        regionLabel->destroy();
    GxSprite::destroy();
}

bool Region::claimClick()
{
    // Without the engine's step signal there is no telling frames apart: every release counts.
    if (countingSignals.expired())
        return true;
    // If one region claims step 7, a second asking in step 7 is refused, and step 8 is free again.
    if (claimed && claimedStep == updateStep)
        return false;
    claimed = true;
    claimedStep = updateStep;
    return true;
}

// Later members of a state are drawn over earlier ones, so only regions after this one can cover
// it: in the order A, this, B only B is tested. Only direct members are searched; if this region
// is not among them, the result is false.
bool Region::isCoveredAbove(GxPoint& point) const
{
    const std::shared_ptr<GxState> state = GxG::get_state();
    if (!state)
        return false;
    bool above = false;
    for (const std::shared_ptr<GxBasic>& member : state->members)
    {
        if (member.get() == this)
        {
            above = true;
            continue;
        }
        auto* other = above ? dynamic_cast<Region*>(member.get()) : nullptr;
        if (other == nullptr || !other->exists || !other->active || !other->visible)
            continue;
        // A pin can reach beyond its region's own shape, so its pixels cover as well.
        if (other->checkHover(point) || (other->pin && other->pin->pixelsOverlapPoint(&point)))
            return true;
    }
    return false;
}

// Compares the asset key of the loaded graphic with the path; without a graphic or key the answer
// is false. The swaps in update depend on it to avoid reloading.
bool Region::showsPicture(const std::string& picture) const
{
    return graphic && graphic->assetsKey && *graphic->assetsKey == picture;
}

const core::ClassInfo& Region::CLASS_INFO()
{
    static const core::ClassInfo info("vava.entities.Region", &GxSprite::CLASS_INFO(), nullptr);
    return info;
}
} // namespace vava
