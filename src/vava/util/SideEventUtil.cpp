/*
 * Deals side events from the end of a list and lets events and results unlock others. getSideEvent
 * takes the last unlocked event, applies its unlocker, then removes it, so an event dealt is gone
 * from the list. Lists are shared handles, which is why changes made here reach the list's owner.
 * The list to unlock in comes from a replaceable finder, by default one that looks in the regions
 * of the current GameState.
 */
#include "vava/util/SideEventUtil.h"

#include "vava/entities/Region.h"
#include "vava/states/GameState.h"

#include "gx/GxG.h"

#include "core/Number.h"

#include <algorithm>

namespace vava
{
namespace
{
core::Dynamic mapRegionList(const std::string& regionKey, bool vava)
{
    const std::shared_ptr<Region> region = SideEventUtil::getRegion(regionKey);
    if (!region)
        return {};
    return (vava ? region->storyVava : region->storyPigs)["sideEvents"];
}

SideEventUtil::ListFinder& listFinder()
{
    static SideEventUtil::ListFinder finder = mapRegionList;
    return finder;
}
} // namespace

bool SideEventUtil::isLocked(const core::Dynamic& sideEvent)
{
    const core::Dynamic& locked = sideEvent["isLocked"];
    // Only a Boolean true locks; an absent field or any other kind leaves the event open.
    return locked.isBool() && locked.asBool();
}

std::optional<std::string> SideEventUtil::idText(const core::Dynamic& id)
{
    if (id.isString())
        return id.asString();
    // Numeric ids get a text form, so they can be compared with ids written as text.
    if (id.isNumber())
        return core::formatNumber(id.asFloat());
    return std::nullopt;
}

bool SideEventUtil::unlocksVava(const core::Dynamic& unlocker)
{
    const core::Dynamic& character = unlocker["unlocksForCharacter"];
    // Anything but Vava, a missing field included, selects the Pigs' list.
    return character.isString() && character.asString() == "Vava";
}

bool SideEventUtil::isRegionKey(std::string_view key)
{
    return std::find(REGION_KEYS.begin(), REGION_KEYS.end(), key) != REGION_KEYS.end();
}

core::Dynamic SideEventUtil::getSideEvent(const core::Dynamic& sideEvents)
{
    if (!sideEvents.isArray())
        return {};
    const auto& events = sideEvents.elements();
    // Searches from the back: in [A, B, locked C], B is returned and [A, C] remains.
    const auto found =
        std::find_if(events.rbegin(), events.rend(), [](const core::Dynamic& e) { return !isLocked(e); });
    if (found == events.rend())
        return {};
    // Copied because the unlocker may push to and erase from this list, which would leave found
    // invalid.
    core::Dynamic event = *found;
    checkEventForUnlocker(event);
    // The unlocker may have reordered this very list, so look the event up again.
    core::Dynamic list = sideEvents;
    auto& elements = list.mutableElements();
    const auto at = std::find(elements.begin(), elements.end(), event);
    if (at != elements.end())
        elements.erase(at);
    return event;
}

void SideEventUtil::checkEventForUnlocker(const core::Dynamic& sideEvent)
{
    applyUnlocker(sideEvent["sideEventUnlocker"]);
}

void SideEventUtil::checkResultForUnlocker(const core::Dynamic& result)
{
    applyUnlocker(result["sideEventUnlocker"]);
}

void SideEventUtil::applyUnlocker(const core::Dynamic& unlocker)
{
    if (!unlocker.isObject())
        return;
    const core::Dynamic& regionKey = unlocker["unlocksAtRegion"];
    const std::optional<std::string> id = idText(unlocker["unlocksId"]);
    if (!regionKey.isString() || !id)
        return;
    core::Dynamic list = listFinder()(regionKey.asString(), unlocksVava(unlocker));
    if (!list.isArray())
        return;
    auto& events = list.mutableElements();
    // Visit each position once while matching events move to the end; the length never changes. The
    // event is copied out (a shared handle) before the list changes under it.
    const std::size_t count = events.size();
    for (std::size_t p = 0; p < count; ++p)
    {
        core::Dynamic event = events[p];
        // id holds a value here, so events without a usable id never match.
        if (idText(event["sideEventId"]) != id)
            continue;
        if (event.isObject())
            event.set("isLocked", false);
        // An event at the end is the first one getSideEvent looks at. With one match X, [A, X, B]
        // becomes [A, X, B, X], and erasing the earlier X leaves [A, B, X].
        events.push_back(event);
        events.erase(std::find(events.begin(), events.end(), event));
    }
}

std::shared_ptr<Region> SideEventUtil::getRegion(const std::string& key)
{
    // Null unless the current state is a GameState; with the default finder, applyUnlocker then
    // gets no list and does nothing.
    const auto map = std::dynamic_pointer_cast<GameState>(GxG::get_state());
    if (!map)
        return nullptr;
    if (key == "BadSide")
        return map->badSide;
    if (key == "Barn")
        return map->barn;
    if (key == "CityHall")
        return map->cityHall;
    if (key == "CulinaryInstitute")
        return map->culinaryInstitute;
    if (key == "GroceryStore")
        return map->groceryStore;
    if (key == "Lake")
        return map->lake;
    if (key == "Neighborhood")
        return map->neighborhood;
    if (key == "WitchsHut")
        return map->witchsHut;
    if (key == "Marrowick")
        return map->marrowick;
    return nullptr;
}

void SideEventUtil::setListFinder(ListFinder finder)
{
    // Calling an empty function would throw, so passing one restores the map lookup.
    listFinder() = finder ? std::move(finder) : ListFinder(mapRegionList);
}

void SideEventUtil::useMapRegions()
{
    listFinder() = mapRegionList;
}
} // namespace vava
