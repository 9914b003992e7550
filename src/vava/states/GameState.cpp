/*
 * Builds the town map, plays its opening animation and then runs the game turn by turn from the
 * update loop. The opening is a chain of tweens whose callbacks lead to finishIntro, which places
 * both stamps and requests the first turn banner. From then on update reads flags in Reg:
 * switchPlayer ends a turn and sets introPlayer, and a later update turns that into the next
 * banner. In a one-player game the second side's turn is a chain of timed hops over a shuffled
 * region list, ending in a recorded pick and a story screen. Picks are stored per side and indexed
 * by day, so a pick must be recorded before the turn switch and the day count raised after it.
 */
#include "vava/states/GameState.h"

#include "vava/Reg.h"
#include "vava/entities/Decoration.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/PigsHud.h"
#include "vava/entities/hud/RegionLabel.h"
#include "vava/entities/hud/VavaHud.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/ScreenUtil.h"
#include "vava/states/StoryState.h"
#include "vava/util/FortuneTeller.h"
#include "vava/util/StatsUtil.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKeyboard.h"
#include "gx/input/keyboard/GxKeyList.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/tweens/GxEase.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/misc/VarTween.h"
#include "gx/util/GxTimer.h"

#include "core/Trace.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace vava
{
namespace
{
// These names are compared with Reg::curPlayer and Reg::playerOne, so they must match the values
// stored there exactly.
const std::string VAVA = "Vava";
const std::string PIGS = "Pigs";
// The homes are region keys and must stay in getRegionPoint's table, or the stamps would find no
// point at the end of the opening.
const std::string HOME_VAVA = "Marrowick";
const std::string HOME_PIGS = "Neighborhood";

// The generator is seeded once, on the first call, and keeps its state between calls, so later
// draws continue one sequence.
double standardRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    static std::uniform_real_distribution<double> distribution(0.0, 1.0);
    return distribution(generator);
}

// The entry at index, or none when the index is outside the list.
std::optional<std::string> entryAt(const std::vector<std::string>& list, std::int32_t index)
{
    // Callers pass the day minus 1 or minus 2, so the index can be negative as well as past the
    // end.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

GxTweenOptions options(double startDelay = 0, GxEaseFunction ease = nullptr, GxTweenCallback onComplete = nullptr)
{
    GxTweenOptions result;
    result.startDelay = startDelay;
    result.ease = std::move(ease);
    result.onComplete = std::move(onComplete);
    return result;
}
} // namespace

// Binds a method as a tween or timer callback. The weak reference does not prolong the screen's
// life, while the lock keeps it alive for the length of the call. The _destroyed test covers a
// screen that was destroyed but is still referenced somewhere. The screen must be owned by a
// shared_ptr, otherwise the weak reference is empty and every callback silently does nothing.
template <typename Arg> auto GameState::guarded(void (GameState::*method)(Arg&))
{
    // Tweens and timers outlive a screen that is switched away from; the callback must not reach it then.
    std::weak_ptr<GxBasic> self = weak_from_this();
    return [self, method](Arg& arg) {
        const std::shared_ptr<GxBasic> held = self.lock();
        auto* state = static_cast<GameState*>(held.get());
        if (state != nullptr && !state->_destroyed)
            (state->*method)(arg);
    };
}

// The order matches allRegions; a new region needs an entry in both, and in getRegionPoint's
// table.
const std::vector<std::string>& GameState::regionKeys()
{
    static const std::vector<std::string> keys{"BadSide",      "Barn", "CityHall",     "CulinaryInstitute", "GroceryStore",
                                               "Lake",         "Neighborhood", "WitchsHut", "Marrowick"};
    return keys;
}

GameState::GameState(std::int32_t stateMaxSize) : VavaState(stateMaxSize), regions(regionKeys()) {}

GameState::~GameState() = default;

// Creates the sprites and regions, resets the shared game data, adds everything in drawing order
// and only then starts the tweens, which need the objects to exist. The opening takes about three
// seconds: cover, regions one by one, Marrowick with the paw, then the paw's retreat.
void GameState::create()
{
    VavaState::create();

    regionSnd = GxG::sound->load(SndRegion);
    regionSndMrw = GxG::sound->load(SndRegionMrw);

    // The cover reaches 200 pixels past the screen on each side, hence the extra 400 in width and
    // height.
    transitionSprite = std::make_shared<GxSprite>(-200, -200);
    transitionSprite->makeGraphic(GxG::width + 400, GxG::height + 400, 0xFF000000);

    bg = std::make_shared<GxSprite>(0, 0, MapBg);

    badSide = std::make_shared<Region>("BadSide", ImgBadSide, HoverBadSide, LabelBadSide, jsonBadSide, 1104, 476,
                                       PinBadX, PinBadY, 1335, 715);
    barn = std::make_shared<Region>("Barn", ImgBarn, HoverBarn, LabelBarn, jsonBarn, 284, 238, PinBarX, PinBarY, 238,
                                    282);
    cityHall = std::make_shared<Region>("CityHall", ImgCityHall, HoverCityHall, LabelCityHall, jsonCityHall, 1095, 362,
                                        PinCitX, PinCitY, 1160, 605);
    culinaryInstitute = std::make_shared<Region>("CulinaryInstitute", ImgCulinaryInstitute, HoverCulinaryInstitute,
                                                 LabelCulinaryInstitute, jsonCulinaryInstitute, 950, 85, PinCulX,
                                                 PinCulY, 858, 18);
    groceryStore = std::make_shared<Region>("GroceryStore", ImgGroceryStore, HoverGroceryStore, LabelGroceryStore,
                                            jsonGroceryStore, 645, 215, PinGroX, PinGroY, 565, 190);
    lake = std::make_shared<Region>("Lake", ImgLake, HoverLake, LabelLake, jsonLake, 195, 480, PinLakX, PinLakY, 365,
                                    510);
    neighborhood = std::make_shared<Region>("Neighborhood", ImgNeighborhood, HoverNeighborhood, LabelNeighborhood,
                                            jsonNeighborhood, 1165, 100, PinNeiX, PinNeiY, 1150, 315);
    witchsHut = std::make_shared<Region>("WitchsHut", ImgWitchsHut, HoverWitchsHut, LabelWitchsHut, jsonWitchsHut,
                                         270, 715, PinWitX, PinWitY, 250, 775);
    // The restaurant's pin differs from its stamp point.
    marrowick = std::make_shared<Region>("Marrowick", ImgMarrowick, HoverMarrowick, LabelMarrowick, jsonMarrowick,
                                         700, -535, 945, 530, 715, 860);
    // Eight regions start invisible and pop in later. Marrowick stays opaque because it starts
    // high above its place, at y -535, and is carried down.
    for (const std::shared_ptr<Region>& region : allRegions())
        if (region != marrowick)
            region->set_alpha(0);
    // Nothing on the map may be picked before the first turn banner has come and gone.
    deactivateRegions();

    cookie = std::make_shared<Decoration>(1575, 825);
    cookie->loadGraphic(ItemCookie);
    flour = std::make_shared<Decoration>(-340, 775);
    flour->loadGraphic(ItemFlour);
    herb = std::make_shared<Decoration>(-110, 425);
    herb->loadGraphic(ItemHerb);
    wheat = std::make_shared<Decoration>(1718, 285);
    wheat->loadGraphic(ItemWheat);

    pigsIcon = std::make_shared<GxSprite>(0, 0, IconPigs);
    pigsIcon->set_visible(false);
    vavaIcon = std::make_shared<GxSprite>(0, 0, IconVava);
    vavaIcon->set_visible(false);

    Reg::stats = std::make_shared<StatsUtil>();
    Reg::curPlayer = Reg::playerOne;
    vavaHud = std::make_shared<VavaHud>();
    pigsHud = std::make_shared<PigsHud>();
    // The lists are indexed by day, so picks left from an earlier game would shift every lookup.
    Reg::pigsChoices.clear();
    Reg::vavaChoices.clear();

    vavaPaw = std::make_shared<GxSprite>(0, -1400, VavaPaw);

    regionLabels = std::make_shared<GxTypedGroup<GxSprite>>();
    regionLabels->active = false;
    for (const std::shared_ptr<Region>& region : allRegions())
    {
        region->drawsLabel = false;
        regionLabels->add(region->regionLabel);
    }

    // Members are drawn in the order they are added, later ones on top. The cover comes last to
    // hide the whole map at the start, and the paw sits above the regions it carries in. The two
    // stamps' slots may be swapped later by displayIcon.
    add(bg);
    add(cityHall);
    add(badSide);
    add(barn);
    add(culinaryInstitute);
    add(groceryStore);
    add(lake);
    add(neighborhood);
    add(witchsHut);
    add(marrowick);
    add(pigsIcon);
    add(vavaIcon);
    add(cookie);
    add(flour);
    add(herb);
    add(wheat);
    add(vavaHud);
    add(pigsHud);
    add(regionLabels);
    add(vavaPaw);
    add(transitionSprite);

    transitioning = true;

    const GxTweenCallback regionSound = guarded(&GameState::playRegionSound);
    GxTween::tween(transitionSprite, {{"alpha", 0}}, 0.75, options(0, &GxEase::quadInOut, regionSound));
    // The pops are 0.1 seconds apart, from 0.75, when the cover has gone, to 1.45. Each lasts
    // about one frame at 60 frames per second, so a region appears at once, and its end plays the
    // sound.
    const std::pair<std::shared_ptr<Region>, double> pops[] = {
        {badSide, 0.75},       {barn, 0.85}, {cityHall, 0.95},     {culinaryInstitute, 1.05},
        {groceryStore, 1.15}, {lake, 1.25}, {neighborhood, 1.35}, {witchsHut, 1.45}};
    for (const auto& [region, delay] : pops)
        GxTween::tween(region, {{"alpha", 1}}, 0.0167, options(delay, nullptr, regionSound));
    // The paw and Marrowick share delay and duration, so both arrive at 1.45 + 0.75 = 2.2 seconds.
    // Change them together or the paw no longer seems to carry the restaurant.
    GxTween::tween(vavaPaw, {{"y", -300}}, 0.75, options(1.45));
    GxTween::tween(marrowick, {{"y", 615}}, 0.75, options(1.45, nullptr, guarded(&GameState::tweenOutPaw)));
    vavaHud->tween(0.75, 1.45);
    pigsHud->tween(0.75, 1.45);

    Reg::fortuneTeller = std::make_shared<FortuneTeller>();

    // Keyed by each region's own regionEnum, which must equal the key strings used elsewhere for
    // regionByKey to find it.
    regionMap.clear();
    for (const std::shared_ptr<Region>& region : allRegions())
        regionMap[region->regionEnum] = region;
}

void GameState::playRegionSound(GxTween&)
{
    // The volume setting is a percentage; dividing by 100.0 gives the fraction the player expects,
    // for example 50 becomes 0.5.
    ScreenUtil::playLoaded(regionSnd, SndRegion, Reg::soundVolume / 100.0);
}

// Runs when Marrowick has landed. The paw waits 0.1 seconds, withdraws to its starting height, and
// its arrival there ends the opening.
void GameState::tweenOutPaw(GxTween&)
{
    ScreenUtil::playLoaded(regionSndMrw, SndRegionMrw, Reg::soundVolume / 100.0);
    GxTween::tween(vavaPaw, {{"y", -1400}}, 0.75, options(0.1, nullptr, guarded(&GameState::finishIntro)));
}

// This overload has the signature guarded can bind; the one without a parameter does the work.
void GameState::finishIntro(GxTween&)
{
    finishIntro();
}

void GameState::finishIntro()
{
    // Pausing is allowed from here on, though update still holds it back while the banner
    // requested below is pending.
    transitioning = false;
    // The homes are passed explicitly because no side has a pick yet for displayIcon to fall back
    // on.
    displayIcon(VAVA, HOME_VAVA);
    displayIcon(PIGS, HOME_PIGS);
    openSubState(std::make_shared<PlayerTurnState>(Reg::curPlayer));
    if (vavaHud)
        vavaHud->tweenInDay();
}

const GxPoint* GameState::getRegionPoint(const std::optional<std::string>& regionKey)
{
    if (!regionKey)
        return nullptr;
    // The entries point at static constants, so a returned pointer stays valid after the call.
    static const std::pair<const char*, const GxPoint*> points[] = {
        {"BadSide", &pntBad},      {"Barn", &pntBar},         {"CityHall", &pntCit},
        {"CulinaryInstitute", &pntCul}, {"GroceryStore", &pntGro}, {"Lake", &pntLak},
        {"Neighborhood", &pntNei}, {"WitchsHut", &pntWit},    {"Marrowick", &pntMrw}};
    for (const auto& [key, point] : points)
        if (*regionKey == key)
            return point;
    return nullptr;
}

// Finds the point first and changes nothing until it is known, so a stamp that was still hidden
// stays hidden when the lookup fails. It then places the stamp and settles which of the two is
// drawn on top.
void GameState::displayIcon(const std::string& player, const std::optional<std::string>& regionKey)
{
    if (!vavaIcon || !pigsIcon)
        return;
    const bool vava = player == VAVA;
    std::optional<std::string> key = regionKey;
    // Day 1 is entry 0 of the side's list; a side that has not picked today yields no key.
    if (!key)
        key = entryAt(vava ? Reg::vavaChoices : Reg::pigsChoices, Reg::curDay - 1);
    const GxPoint* point = getRegionPoint(key);
    if (point == nullptr)
    {
        // No known region: the stamp keeps its place rather than jumping to a made-up one.
        CORE_TRACE("displayIcon: no region for " + player + ", the stamp stays where it is");
        return;
    }
    GxSprite& icon = vava ? *vavaIcon : *pigsIcon;
    const GxSprite& other = vava ? *pigsIcon : *vavaIcon;
    double x = point->x;
    double y = point->y;
    icon.set_visible(true);
    // Keeps both stamps visible on a shared region: with the other at Lake's 250, 460, this one
    // goes to 290, 500.
    if (other.x == x && other.y == y)
    {
        x += IconOffset;
        y += IconOffset;
    }
    icon.set_x(x);
    icon.set_y(y);

    // The current side's stamp takes the lower of the stamps' two slots, so the other side's is drawn above.
    const auto vavaSlot = std::find(members.begin(), members.end(), vavaIcon);
    const auto pigsSlot = std::find(members.begin(), members.end(), pigsIcon);
    if (vavaSlot == members.end() || pigsSlot == members.end())
        return;
    const bool vavaBelow = Reg::curPlayer == VAVA;
    const bool vavaIsLower = vavaSlot < pigsSlot;
    // Swapping the two entries leaves every other member's place in the drawing order untouched.
    if (vavaBelow != vavaIsLower)
        std::iter_swap(vavaSlot, pigsSlot);
}

// Without any earlier pick the stamp goes home. Otherwise it goes to the previous day's entry: on
// day 3 with three picks, the last is removed and index 3 - 2 = 1 is the pick of day 2.
void GameState::putIconBack()
{
    const bool vava = Reg::curPlayer == VAVA;
    std::vector<std::string>& list = vava ? Reg::vavaChoices : Reg::pigsChoices;
    std::optional<std::string> target = vava ? HOME_VAVA : HOME_PIGS;
    if (!list.empty())
    {
        list.pop_back();
        if (!list.empty())
            target = entryAt(list, Reg::curDay - 2);
    }
    displayIcon(Reg::curPlayer, target);
}

void GameState::showRegionButtons()
{
    if (transitionSprite)
        GxTween::tween(transitionSprite, {{"alpha", 0.8}}, 0.5, options(0, &GxEase::quadOut));
}

// A request to close the current overlay carries a null state and does not count as pending.
bool GameState::hasPendingSubState() const
{
    return _requestSubStateReset && _requestedSubState != nullptr && _requestedSubState != subState;
}

void GameState::update(double elapsed)
{
    VavaState::update(elapsed);
    // The base update may end in this screen being destroyed, after which the references used
    // below are null.
    if (_destroyed)
        return;
    // The map runs only while no overlay is open, so a pause flag seen here with no pause screen requested
    // was left by a pause screen that never opened; it must not freeze the map for good.
    if (Reg::paused && !hasPendingSubState())
        Reg::paused = false;
    if (Reg::paused)
        return;
    // Set by switchPlayer in an earlier update. Returning here keeps the pause key and the
    // computer's hops out of the update that requests the banner.
    if (Reg::introPlayer)
    {
        Reg::introPlayer = false;
        openSubState(std::make_shared<PlayerTurnState>(Reg::curPlayer));
        return;
    }
    // A pause never overtakes a story screen or newspaper requested in this update (a click, the computer's
    // pick) or about to be requested by the end of the turn; the player can pause once that has closed.
    if (!transitioning && !hasPendingSubState() && !Reg::switchPlayer &&
        (GxG::keys->justPressed->get_P() || GxG::keys->justPressed->get_ESCAPE()))
        openSubState(std::make_shared<PausedState>());
    if (Reg::switchPlayer)
        switchPlayer();

    if (pickingForCpu)
    {
        // The timer starts at 0.75, so the first hop comes after 0.5 seconds and the next ones
        // 1.25 apart. It also stands near 0.75 when a computer turn ends, because it keeps running
        // until the last hop has landed, so later turns begin with the same short wait.
        moveCpuIconTimer += GxG::elapsed;
        if (moveCpuIconTimer >= CpuIconDur)
        {
            moveCpuIconTimer = 0;
            // Counted before the hop starts, so that checkCpuMove sees 3 when the third hop lands.
            moveCpuIconCnt += 1;
            cpuRegion = std::nullopt;
            if (!regions.empty())
            {
                cpuRegion = regions.back();
                regions.pop_back();
            }
            moveCpuRegion(cpuRegion);
        }
    }
    else if (Reg::playerTwoTurn && Reg::singlePlayer && moveCpuIcon)
    {
        shuffleRegions();
        pickingForCpu = true;
    }
}

// The order matters: the stamp is placed while curPlayer and curDay still belong to the turn just
// ended, since displayIcon looks up the pick by both. Then the side changes and the turn count
// decides between the second side's turn and the end of the day. With two players per turn, count
// 1 passes the map on and count 2 closes the day.
void GameState::switchPlayer()
{
    std::string next;
    if (Reg::curPlayer == VAVA)
    {
        displayIcon(VAVA);
        next = PIGS;
    }
    else
    {
        displayIcon(PIGS);
        next = VAVA;
    }
    Reg::curPlayer = next;
    Reg::turnsTaken += 1;
    if (Reg::turnsTaken % Reg::PLAYERS_PER_TURN != 0)
    {
        Reg::playerTwoTurn = true;
        if (Reg::singlePlayer)
            moveCpuIcon = true;
    }
    else
    {
        Reg::openedNewspaper = true;
        // Built before the day count moves on: the page is the day just played.
        openSubState(std::make_shared<NewspaperState>());
        Reg::curDay += 1;
        Reg::playerTwoTurn = false;
    }
    // The banner is left to a later update, so it does not compete with a newspaper requested just
    // above.
    Reg::introPlayer = true;
    Reg::switchPlayer = false;
    if (!Reg::openedNewspaper)
    {
        if (vavaHud)
            vavaHud->updateVavaHud();
        if (pigsHud)
            pigsHud->updatePigsHud();
    }
}

void GameState::showStoryState(const std::string& regionKey, std::shared_ptr<Region> region, bool cpuTurn)
{
    auto story = std::make_shared<StoryState>(regionKey, std::move(region), cpuTurn);
    // The weak reference must be taken before the move below, which empties the local pointer.
    storyState = story;
    openSubState(std::move(story));
}

void GameState::activateRegions()
{
    for (const std::shared_ptr<Region>& region : allRegions())
        if (region)
            region->set_active(true);
}

void GameState::deactivateRegions()
{
    // The list holds null entries before create and after destroy, hence the test.
    for (const std::shared_ptr<Region>& region : allRegions())
        if (region)
            region->set_active(false);
}

void GameState::shuffleRegions()
{
    if (!random)
        random = &standardRandom;
    std::vector<std::string> fresh = regionKeys();
    std::vector<std::string> result;
    result.reserve(fresh.size());
    while (!fresh.empty())
    {
        const double n = static_cast<double>(fresh.size());
        // A source that returns 1 (or more) must still give a valid index.
        const auto index = std::min(static_cast<std::size_t>(std::max(0.0, std::floor(random() * n))), fresh.size() - 1);
        result.push_back(fresh[index]);
        fresh.erase(fresh.begin() + static_cast<std::ptrdiff_t>(index));
    }
    regions = result;
}

// Slides the stamp from where it stands, using the same shift as displayIcon when the other stamp
// holds the point. The timer runs even if there is nothing to move, so the hop count is still
// checked.
void GameState::moveCpuRegion(const std::optional<std::string>& regionKey)
{
    const GxPoint* point = getRegionPoint(regionKey);
    if (point != nullptr && vavaIcon && pigsIcon)
    {
        const bool vava = Reg::curPlayer == VAVA;
        const std::shared_ptr<GxSprite>& icon = vava ? vavaIcon : pigsIcon;
        const GxSprite& other = vava ? *pigsIcon : *vavaIcon;
        double x = point->x;
        double y = point->y;
        if (other.x == x && other.y == y)
        {
            x += IconOffset;
            y += IconOffset;
        }
        GxTween::tween(icon, {{"x", x}, {"y", y}}, 0.75);
    }
    _hopTimer = std::make_shared<GxTimer>();
    // Equal to the slide's duration, so the check comes as the stamp lands, and shorter than
    // CpuIconDur, so it finishes before the next hop replaces the timer.
    _hopTimer->start(0.75, guarded(&GameState::checkCpuMove), 1);
}

void GameState::checkCpuMove(GxTimer&)
{
    // Earlier hops fall through without effect. After the last one the counters are reset for the
    // next computer turn, and the stamp rests half a second on its choice before the story opens.
    if (moveCpuIconCnt == CpuIconMoves && moveCpuIcon)
    {
        pickingForCpu = false;
        moveCpuIcon = false;
        moveCpuIconCnt = 0;
        _pickTimer = std::make_shared<GxTimer>();
        _pickTimer->start(0.5, guarded(&GameState::pickCpuRegion), 1);
    }
}

void GameState::pickCpuRegion(GxTimer&)
{
    if (!cpuRegion)
        return;
    // The computer plays the side that playerOne is not. The pick is stored before the story opens
    // so that switchPlayer can later place the stamp from it.
    if (Reg::playerOne == VAVA)
        Reg::pigsChoices.push_back(*cpuRegion);
    else
        Reg::vavaChoices.push_back(*cpuRegion);
    showStoryState(*cpuRegion, regionByKey(*cpuRegion), true);
}

std::vector<std::shared_ptr<Region>> GameState::allRegions() const
{
    return {badSide, barn, cityHall, culinaryInstitute, groceryStore, lake, neighborhood, witchsHut, marrowick};
}

std::shared_ptr<Region> GameState::regionByKey(const std::string& key) const
{
    // A lookup with find leaves the map unchanged for an unknown key, where indexing would insert
    // a null region.
    const auto found = regionMap.find(key);
    return found != regionMap.end() ? found->second : nullptr;
}

void GameState::destroy()
{
    // Set first, so a callback arriving during the teardown finds the screen closed. Timers are
    // cancelled before their references go, and the region map is cleared because it also holds
    // shared ownership of the regions. The base class destroys the members last.
    _destroyed = true;
    if (_hopTimer)
        _hopTimer->cancel();
    if (_pickTimer)
        _pickTimer->cancel();
    _hopTimer = nullptr;
    _pickTimer = nullptr;
    transitionSprite = nullptr;
    bg = nullptr;
    badSide = nullptr;
    barn = nullptr;
    cityHall = nullptr;
    culinaryInstitute = nullptr;
    groceryStore = nullptr;
    lake = nullptr;
    neighborhood = nullptr;
    witchsHut = nullptr;
    marrowick = nullptr;
    vavaPaw = nullptr;
    regionLabels = nullptr;
    regionMap.clear();
    storyState.reset();
    VavaState::destroy();
}

const core::ClassInfo& GameState::CLASS_INFO()
{
    // Built once, on the first call, and linked to the parent's class info.
    static const core::ClassInfo info =
        core::makeClassInfo<GameState>("vava.states.GameState", &VavaState::CLASS_INFO());
    return info;
}
} // namespace vava
