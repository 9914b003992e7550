// The content rules the game relies on, checked over a whole story folder: every story, ending and fortune file.
// It reports faults; it changes nothing.
#pragma once
#include "storycheck/Fault.h"
#include "storycheck/StoryLibrary.h"
#include "storycheck/TextRules.h"

#include "vava/Reg.h"
#include "vava/util/SaveFileUtil.h"

#include "core/Dynamic.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace storycheck
{
class StoryChecker
{
public:
    /// A side may pick the same region on every day, so each list must give this many sure draws.
    static constexpr std::size_t DAYS_PER_GAME = static_cast<std::size_t>(vava::Reg::DAYS_PER_GAME);
    /// Fortunes per side: the game's count of a full deck (a side draws at most one a day).
    static constexpr std::size_t NUM_FORTUNES = static_cast<std::size_t>(vava::SaveFileUtil::NUM_FORTUNES);
    /// Endings: one for each ordered pair of highest and lowest stat (20), and the fallback.
    static constexpr std::size_t NUM_ENDINGS = static_cast<std::size_t>(vava::SaveFileUtil::NUM_ENDINGS);
    /// Bytes of a fortune the master save keeps; a multi-byte character there would be cut.
    static constexpr std::size_t FORTUNE_PREFIX_BYTES = vava::SaveFileUtil::FORTUNE_PREFIX_BYTES;

    explicit StoryChecker(const StoryLibrary& library) : _library(library) {}

    /// Checks every file of the library; the faults come in file order, reading faults first.
    [[nodiscard]] std::vector<Fault> check();

    /// The text form of a side-event id as the game compares it ("3" for 3), or nothing for another kind.
    [[nodiscard]] static std::optional<std::string> idText(const core::Dynamic& id);
    /// True when the event is locked: only a JSON true locks, an absent field does not.
    [[nodiscard]] static bool isLocked(const core::Dynamic& event);
    /// How many draws a list is sure to give: the events that start unlocked, and those that an event-level
    /// unlocker of an event already counted is sure to unlock in the same list.
    [[nodiscard]] static std::size_t countSureDraws(const core::Dynamic& sideEvents, std::string_view regionKey,
                                                    Side side);

private:
    void checkStory(int region, Side side);
    void checkSideEvent(const std::string& file, const std::string& path, const core::Dynamic& event);
    void checkResult(const std::string& file, const std::string& path, const core::Dynamic& result);
    void checkUnlocker(const std::string& file, const std::string& path, const core::Dynamic& unlocker);
    void checkUnlockTargets();
    void checkFortunes(Side side);
    void checkEndings();
    void checkEnding(const std::string& file, const std::string& path, const core::Dynamic& ending, bool fallback);

    void checkTypedText(const std::string& file, const std::string& path, const core::Dynamic& text, bool tokensAllowed,
                        const TextBox& box);
    void checkChoiceText(const std::string& file, const std::string& path, const core::Dynamic& text,
                         bool sideEventChoice);
    void checkStatName(const std::string& file, const std::string& path, const core::Dynamic& name);
    void add(const std::string& file, const std::string& path, std::string message);

    struct Unlock
    {
        std::string file, path;
        int region;
        Side side;
        std::string id;
    };

    const StoryLibrary& _library;
    std::vector<Fault> _faults;
    std::vector<Unlock> _unlocks;
};
} // namespace storycheck
