// Side-event drawing and unlocking. A region's side-event list is a stack whose top is its end: the next
// event drawn is the last unlocked one, and an unlocked event moves to the end so that it is drawn next.
#pragma once
#include "core/Dynamic.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vava
{
class Region;

class SideEventUtil
{
public:
    SideEventUtil() = default;

    /// Takes the turn's side event out of sideEvents (an array shared with the region): the last unlocked
    /// one, after applying its own unlocker. Null, and the list unchanged, when none is unlocked.
    static core::Dynamic getSideEvent(const core::Dynamic& sideEvents);
    /// Applies the side event's own unlocker, if any.
    static void checkEventForUnlocker(const core::Dynamic& sideEvent);
    /// Applies a side-event result's unlocker, if any.
    static void checkResultForUnlocker(const core::Dynamic& result);
    /// The map's region for a key; nullptr for any other key or when the map is not the current state.
    static std::shared_ptr<Region> getRegion(const std::string& key);

    /// The side-event list an unlocker targets: the region's "sideEvents" of the Vava's story (vava true)
    /// or the Pigs' story; null when the region or the list does not exist. The default finds the region
    /// through getRegion; tests install their own lists.
    using ListFinder = std::function<core::Dynamic(const std::string& regionKey, bool vava)>;
    static void setListFinder(ListFinder finder);
    /// Back to the lists of the map's regions.
    static void useMapRegions();

    /// Unlocks the event whose id matches unlocker's unlocksId in the list it targets; an unlocker that
    /// names no existing region, list or id changes nothing.
    static void applyUnlocker(const core::Dynamic& unlocker);

    /// The nine region keys unlockers name.
    static constexpr std::array<std::string_view, 9> REGION_KEYS = {"BadSide",           "Barn",         "CityHall",
                                                                    "CulinaryInstitute", "GroceryStore", "Lake",
                                                                    "Neighborhood",      "WitchsHut",    "Marrowick"};
    [[nodiscard]] static bool isRegionKey(std::string_view key);
    /// Only a stored true locks an event; an absent field does not.
    [[nodiscard]] static bool isLocked(const core::Dynamic& sideEvent);
    /// A side-event id as it is compared: a string as it stands, a number in its shortest text form ("3"
    /// for 3); nothing for any other kind, which matches no id.
    [[nodiscard]] static std::optional<std::string> idText(const core::Dynamic& id);
    /// Whether an unlocker targets the Vava's story ("Vava"; any other value means the Pigs').
    [[nodiscard]] static bool unlocksVava(const core::Dynamic& unlocker);
};
} // namespace vava
