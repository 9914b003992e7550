#include "storycheck/SideEventDraw.h"

#include "storycheck/StoryChecker.h"

#include <algorithm>

namespace storycheck
{
namespace
{
const core::Dynamic NONE;

} // namespace

SideEventDraw::SideEventDraw(const StoryLibrary& library, std::mt19937& random)
{
    for (int region = 0; region < static_cast<int>(StoryLibrary::REGIONS.size()); ++region)
        for (const Side side : {Side::Vava, Side::Pigs})
        {
            core::Dynamic events = library.story(region, side)["sideEvents"].deepCopy();
            if (events.isArray())
                std::shuffle(events.mutableElements().begin(), events.mutableElements().end(), random);
            setList(region, side, events.isArray() ? events : core::Dynamic::array());
        }
}

void SideEventDraw::setList(int region, Side side, core::Dynamic sideEvents)
{
    mutableList(region, side) = std::move(sideEvents);
}

const core::Dynamic& SideEventDraw::list(int region, Side side) const
{
    return _lists[static_cast<std::size_t>(region)][static_cast<std::size_t>(side)];
}

core::Dynamic& SideEventDraw::mutableList(int region, Side side)
{
    return _lists[static_cast<std::size_t>(region)][static_cast<std::size_t>(side)];
}

const core::Dynamic& SideEventDraw::peek(int region, Side side) const
{
    const auto& events = list(region, side).elements();
    const auto found =
        std::find_if(events.rbegin(), events.rend(), [](const core::Dynamic& e) { return !StoryChecker::isLocked(e); });
    return found == events.rend() ? NONE : *found;
}

core::Dynamic SideEventDraw::draw(int region, Side side)
{
    core::Dynamic event = peek(region, side);
    if (event.isNull())
        return event;
    applyUnlocker(event);
    // The unlocker may have reordered this very list: remove the event's first occurrence now.
    auto& events = mutableList(region, side).mutableElements();
    events.erase(std::find(events.begin(), events.end(), event));
    return event;
}

void SideEventDraw::applyUnlocker(const core::Dynamic& record)
{
    const core::Dynamic& unlocker = record["sideEventUnlocker"];
    const core::Dynamic& regionKey = unlocker["unlocksAtRegion"];
    const auto id = StoryChecker::idText(unlocker["unlocksId"]);
    const int region = regionKey.isString() ? StoryLibrary::regionIndex(regionKey.asString()) : -1;
    if (region < 0 || !id)
        return;
    const core::Dynamic& character = unlocker["unlocksForCharacter"];
    const Side side = character.isString() && character.asString() == "Vava" ? Side::Vava : Side::Pigs;
    auto& events = mutableList(region, side).mutableElements();
    // Visit each position once while matching events move to the end; the length never changes.
    const std::size_t count = events.size();
    for (std::size_t p = 0; p < count; ++p)
    {
        core::Dynamic event = events[p];
        if (StoryChecker::idText(event["sideEventId"]) != id)
            continue;
        event.set("isLocked", false);
        events.push_back(event);
        events.erase(std::find(events.begin(), events.end(), event));
    }
}
} // namespace storycheck
