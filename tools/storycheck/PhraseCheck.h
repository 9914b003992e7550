// Phrases worn out by repetition: a run of words that stands in many typed texts across the story folder reads as
// a formula, not as the story. Stat lines are the usual case ("good name grows by 1 reputation" in thirty texts);
// a stock beat of plain words ("looks at him for a long time") is the other.
#pragma once
#include "storycheck/Fault.h"
#include "storycheck/StoryLibrary.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace storycheck
{
class PhraseCheck
{
public:
    /// Words in a phrase: long enough that ordinary English ("in the middle of") passes, short enough to catch a
    /// stat formula written around a token.
    static constexpr std::size_t PHRASE_WORDS = 5;
    /// Texts that may share one phrase.
    static constexpr std::size_t MAX_TEXTS = 4;
    /// Words in a stock beat: a shorter run made only of plain words, without a name or an amount. Names and
    /// amounts are the world's own vocabulary and repeat in any story ("on the Bad Side", "the brothers 2
    /// reputation"); a run of plain words repeated across the texts is an idiom used as a formula.
    static constexpr std::size_t BEAT_WORDS = 4;
    /// Texts that may share one beat: ordinary English shares short runs more often ("in the middle of the").
    static constexpr std::size_t MAX_BEAT_TEXTS = 5;

    /// The phrases of a text as it is shown (tokens read as their phrases), one entry per distinct phrase:
    /// words lower-cased, both apostrophes alike, every number read as "#", and no phrase spanning two sentences.
    [[nodiscard]] static std::vector<std::string> phrasesOf(std::string_view text);
    /// The stock beats of a text, compared as phrases are: runs of BEAT_WORDS words none of which is an amount (a
    /// number and the word after it) or a name (a capitalised word after a sentence's first).
    [[nodiscard]] static std::vector<std::string> beatsOf(std::string_view text);
    using TextVisitor = std::function<void(const std::string& file, const std::string& path, const std::string& text)>;

    /// Calls `visit` for every typed text of the library, in reading order: the story files' results and side
    /// events (region by region, the Vava's file first), the fortunes, then the endings.
    static void forEachTypedText(const StoryLibrary& library, const TextVisitor& visit);
    /// Every phrase that stands in more than MAX_TEXTS typed texts of the library (story results and side events,
    /// fortunes, endings), and every beat in more than MAX_BEAT_TEXTS, reported once, at the first text that holds
    /// it.
    [[nodiscard]] static std::vector<Fault> check(const StoryLibrary& library);
};
} // namespace storycheck
