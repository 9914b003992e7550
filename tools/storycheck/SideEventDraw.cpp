/*
 * Keeps one stack of side events for each region and side and lends them to the rules in
 * vava::SideEventUtil. The constructor fills and shuffles the stacks, or setList replaces one;
 * peek only reads. Calls that can run an unlocker, draw and applyUnlocker, first install a list
 * finder, so that the rules look up targets here, and take it out again on return.
 */
#include "storycheck/SideEventDraw.h"

#include "storycheck/StoryChecker.h"

#include "vava/util/SideEventUtil.h"

#include <algorithm>

namespace storycheck
{
namespace
{
// peek returns a reference, so its null result needs an object that outlives the call.
const core::Dynamic NONE;

} // namespace

SideEventDraw::SideEventDraw(const StoryLibrary& library, std::mt19937& random)
{
    for (int region = 0; region < static_cast<int>(StoryLibrary::REGIONS.size()); ++region)
        for (const Side side : {Side::Vava, Side::Pigs})
        {
            // The copy keeps the shuffle and later draws out of the library, which other games can
            // then start from unchanged.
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
    // Searches from the end: in [A, B, C] with C locked, it finds B.
    const auto found = std::find_if(events.rbegin(), events.rend(),
                                    [](const core::Dynamic& e) { return !vava::SideEventUtil::isLocked(e); });
    return found == events.rend() ? NONE : *found;
}

core::Dynamic SideEventDraw::draw(int region, Side side)
{
    // Must live until getSideEvent returns, because the drawn event's unlocker looks up its target
    // list through it.
    const ListsInstalled lists(*this);
    return vava::SideEventUtil::getSideEvent(list(region, side));
}

void SideEventDraw::applyUnlocker(const core::Dynamic& record)
{
    const ListsInstalled lists(*this);
    vava::SideEventUtil::checkResultForUnlocker(record);
}

SideEventDraw::ListsInstalled::ListsInstalled(const SideEventDraw& draw)
{
    vava::SideEventUtil::setListFinder(
        [&draw](const std::string& regionKey, bool vava) -> core::Dynamic
        {
            const int region = StoryLibrary::regionIndex(regionKey);
            // An unknown region key gives a null list instead of a negative index into _lists.
            if (region < 0)
                return {};
            return draw.list(region, vava ? Side::Vava : Side::Pigs);
        });
}

SideEventDraw::ListsInstalled::~ListsInstalled()
{
    // Sets the map lookup whatever finder was installed before, so these guards must not be
    // nested.
    vava::SideEventUtil::useMapRegions();
}
} // namespace storycheck
