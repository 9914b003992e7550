// How the game cuts, rewrites and lays out the texts of the story files, and the faults a text can have there.
// Pure text functions: nothing here reads files or knows about records.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace storycheck
{
/// A place where the game shows a text, reduced to characters per line and lines available.
struct TextBox
{
    const char* name;
    int charsPerLine;
    int maxLines;
};

class TextRules
{
public:
    // Fit is estimated by counting code points against an average glyph advance. The story and ending fonts are
    // bold sans faces; the widest candidates on these machines average about 0.57 em over English prose, so 0.6 em
    // is used. The choice font is a regular sans averaging about 0.45 to 0.5 em, so 0.55 em is used.
    static constexpr double BOLD_EM = 0.6;
    static constexpr double REGULAR_EM = 0.55;

    /// Typed story text: 1030 px wide at 36 px; four lines fill the text box below the story picture.
    static constexpr TextBox STORY_BOX{"story text box", static_cast<int>(1030 / (36 * BOLD_EM)), 4};
    /// Ending text: 1580 px wide at 48 px from y 890; a fourth line would run off the bottom of the screen.
    static constexpr TextBox ENDING_BOX{"ending text", static_cast<int>(1580 / (48 * BOLD_EM)), 3};
    /// Main choice: the text is centred on its 1120 px box, whose notched ends leave about 1000 px usable, at
    /// 32 px; the next box starts below the second line.
    static constexpr TextBox MAIN_CHOICE_BOX{"main choice box", static_cast<int>(1000 / (32 * REGULAR_EM)), 2};
    /// Side-event choice under 40 bytes: drawn at 40 px, centred on its box, which the story frame's window keeps to
    /// about 870 px, so about 828 px stay usable; the field is as wide as the screen, so nothing wraps inside the box.
    static constexpr TextBox SIDE_CHOICE_BOX{"side-event choice box", static_cast<int>(828 / (40 * REGULAR_EM)), 1};
    /// Side-event choice of 40 bytes or more: drawn at 34 px, same box.
    static constexpr TextBox SIDE_CHOICE_SMALL_BOX{"side-event choice box", static_cast<int>(828 / (34 * REGULAR_EM)),
                                                   1};
    /// Byte length from which a side-event choice is drawn at the smaller size.
    static constexpr std::size_t SIDE_CHOICE_SMALL_BYTES = 40;

    /// The story screen's own sentence split: cut after ? ! . or an ASCII double quote followed by one white-space
    /// character (dropped) or the end of the text, then remove every "###". Positions count bytes.
    [[nodiscard]] static std::vector<std::string> splitSentences(std::string_view text);
    /// The text as the game shows it once its stat tokens are applied: {-2PWE} reads "2 wealth".
    /// Malformed tokens are left as they are.
    [[nodiscard]] static std::string renderTokens(std::string_view text);
    /// Code points of a UTF-8 text (continuation bytes are not counted).
    [[nodiscard]] static std::size_t countCodePoints(std::string_view text);
    /// Lines the text takes when word-wrapped at `charsPerLine` code points; a line feed starts a new line.
    [[nodiscard]] static int countLines(std::string_view text, int charsPerLine);

    /// Faults of the stat tokens: with `tokensAllowed` every brace must belong to a well-formed token; without it
    /// no brace may appear at all. Empty when the text is sound.
    [[nodiscard]] static std::vector<std::string> tokenFaults(std::string_view text, bool tokensAllowed);
    /// Faults of a text that is typed sentence by sentence into `box`: tokens, quotation marks that split or fail
    /// to split, sentences that do not fit, splits in the middle of a sentence, and a missing final mark.
    [[nodiscard]] static std::vector<std::string> typedTextFaults(std::string_view text, bool tokensAllowed,
                                                                  const TextBox& box);
    /// Faults of a choice text, shown unchanged on one box.
    [[nodiscard]] static std::vector<std::string> choiceTextFaults(std::string_view text, const TextBox& box);
};
} // namespace storycheck
