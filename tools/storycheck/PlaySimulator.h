// One simulated game over the story content: the side-event draws, the main results with the Witch's Hut
// fortunes, the side-event results and their unlockers, and the stats they move. Strategies live with the caller.
#pragma once
#include "storycheck/SideEventDraw.h"
#include "storycheck/StatSheet.h"
#include "storycheck/StoryLibrary.h"

#include "core/Dynamic.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace storycheck
{
/// One turn: a region, the main choice (0 or 1) and the side-event choice (0 to 2).
struct TurnPick
{
    int region = 0;
    int mainChoice = 0;
    int sideChoice = 0;
};

class PlaySimulator
{
public:
    static constexpr int WITCHS_HUT = 7;

    /// A new game: fresh stats, every side-event list and fortune deck shuffled with `seed`.
    PlaySimulator(const StoryLibrary& library, std::uint32_t seed);

    /// Side-event choices the side would be offered at the region now; 0 when no event is left to draw.
    [[nodiscard]] int sideChoiceCount(int region, Side side) const;
    /// The stats after the side played `pick`, leaving the game as it is; nothing when no event is left.
    [[nodiscard]] std::optional<StatSheet> preview(Side side, const TurnPick& pick) const;
    /// Plays the turn; false, and nothing changes, when the region has no event left for the side.
    [[nodiscard]] bool play(Side side, const TurnPick& pick);

    [[nodiscard]] const StatSheet& stats() const { return _stats; }
    [[nodiscard]] std::mt19937& random() { return _random; }

private:
    /// The main result text of the pick, with the fortune the game would append at the Witch's Hut.
    [[nodiscard]] std::string mainText(Side side, const TurnPick& pick) const;
    void applyTurn(StatSheet& stats, Side side, const TurnPick& pick, const core::Dynamic& event) const;

    const StoryLibrary& _library;
    std::mt19937 _random;
    SideEventDraw _draw;
    std::array<std::vector<std::string>, 2> _decks; // [side], the next fortune last
    StatSheet _stats;
};
} // namespace storycheck
