// How a typed text reads as English: a stat token stands where an amount can stand and agrees in direction with
// the words around it, and no slip of a hurried edit repeats an opening. Pure text functions; nothing reads files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace storycheck
{
class WordingRules
{
public:
    /// Faults of the stat tokens' sentences: an amount used as a comparative or a measure ("1 reputation
    /// better of", "2 quality taller", "1 wealth worth of"), an amount standing bare after a colon, comma or
    /// dash at the end of a sentence ("...: 1 reputation."), and a word of rising or gaining next to a negative
    /// token, or of falling or losing next to a positive one. Empty when the text is sound or has no token.
    [[nodiscard]] static std::vector<std::string> statFaults(std::string_view text);
    /// Slips of editing: two sentences in a row (as the story screen splits them) that open with the same two
    /// words, a possessive counting as its noun ("Even Beatrix ... Even Beatrix's ...").
    [[nodiscard]] static std::vector<std::string> slipFaults(std::string_view text);
};
} // namespace storycheck
