// The side-event lists of one simulated game, drawn and unlocked by the game's own rules (vava::SideEventUtil):
// lists are stacks whose top is the end, a drawn event runs its unlocker first, and an unlocked event moves to the
// end to be drawn next.
#pragma once
#include "storycheck/StoryLibrary.h"

#include "core/Dynamic.h"

#include <array>
#include <random>

namespace storycheck
{
class SideEventDraw
{
public:
    /// Empty lists everywhere; tests fill them with setList.
    SideEventDraw() = default;
    /// Deep copies of the library's lists, each shuffled once as the map does when it is built.
    SideEventDraw(const StoryLibrary& library, std::mt19937& random);

    /// Replaces a list; the draw works on this array itself.
    void setList(int region, Side side, core::Dynamic sideEvents);
    [[nodiscard]] const core::Dynamic& list(int region, Side side) const;

    /// The event the next draw would take: the last one not locked; null when there is none.
    [[nodiscard]] const core::Dynamic& peek(int region, Side side) const;
    /// Takes that event out of its list after applying its unlocker; null (and no change) when there is none.
    [[nodiscard]] core::Dynamic draw(int region, Side side);
    /// Applies the record's sideEventUnlocker, if it has one that names a known region and an existing list.
    void applyUnlocker(const core::Dynamic& record);

private:
    core::Dynamic& mutableList(int region, Side side);

    /// Points the game's unlockers at these lists for as long as it lives.
    class ListsInstalled
    {
    public:
        explicit ListsInstalled(const SideEventDraw& draw);
        ~ListsInstalled();
        ListsInstalled(const ListsInstalled&) = delete;
        ListsInstalled& operator=(const ListsInstalled&) = delete;
    };

    std::array<std::array<core::Dynamic, 2>, StoryLibrary::REGIONS.size()> _lists; // [region][side]
};
} // namespace storycheck
