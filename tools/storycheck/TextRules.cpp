/*
 * Predicts how a story text will be cut, rewritten and wrapped on screen, and turns each problem
 * it finds into a message for the writer. Typed text is checked in two stages: tokens and
 * quotation marks on the raw text, where byte offsets still match what was written, then fit and
 * sentence starts on the rendered and split text, which is what the player sees. Choice text skips
 * rendering and splitting and is only checked for braces, emptiness and size. The functions keep
 * no state between calls; faults pile up in the returned vector, so one text can yield several.
 */
#include "storycheck/TextRules.h"

#include "vava/states/StoryState.h"
#include "vava/util/StatsUtil.h"

#include <array>
#include <optional>

namespace storycheck
{
namespace
{
// The ASCII double quote counts as a mark because the split cuts after it too; callers that need
// real end punctuation exclude it themselves.
bool isSentenceMark(char c)
{
    return c == '?' || c == '!' || c == '.' || c == '"';
}

// The split's white space: space, tab, line feed, form feed, carriage return.
bool isSplitSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Only a to z, so a sentence that opens with an accented letter, a digit or a quotation mark does
// not count as lower case.
bool isLowerAscii(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isUpperAscii(char c)
{
    return c >= 'A' && c <= 'Z';
}

// A short quotation of the text around a byte position, for messages.
std::string excerpt(std::string_view text, std::size_t at)
{
    // Takes up to 20 bytes on each side: a position of 50 gives bytes 30 to 69. Both ends then
    // only move forward, so a character cut at the front is dropped and one cut at the back is
    // completed.
    const std::size_t start = at > 20 ? at - 20 : 0;
    std::size_t end = std::min(text.size(), at + 20);
    // Keep whole UTF-8 sequences at both ends.
    std::size_t first = start;
    while (first < at && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80)
        ++first;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    // Appended, not "\"" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal before a temporary.
    std::string quoted = "\"";
    quoted += text.substr(first, end - first);
    quoted += '"';
    return quoted;
}

std::string opening(std::string_view sentence)
{
    std::string words;
    std::size_t points = 0;
    for (std::size_t i = 0; i < sentence.size(); ++i)
    {
        // Only lead bytes are counted, so the cut falls between characters. A sentence of exactly
        // 40 code points is quoted whole; the 41st brings the dots.
        if ((static_cast<unsigned char>(sentence[i]) & 0xC0) != 0x80 && ++points > 40)
            return "\"" + words + "...\"";
        words += sentence[i];
    }
    return "\"" + words + "\"";
}

bool endsWithAbbreviation(std::string_view sentence)
{
    static constexpr std::array<std::string_view, 7> ABBREVIATIONS{"Mr.", "Mrs.", "Ms.", "Dr.", "St.", "Mt.", "No."};
    for (const auto abbreviation : ABBREVIATIONS)
    {
        if (sentence.size() < abbreviation.size() || !sentence.ends_with(abbreviation))
            continue;
        const std::size_t before = sentence.size() - abbreviation.size();
        // The abbreviation must stand as its own word: at the start, after a space or after an
        // opening parenthesis.
        if (before == 0 || sentence[before - 1] == ' ' || sentence[before - 1] == '(')
            return true;
    }
    return false;
}

// The typographic closing double quote, U+201D.
constexpr std::string_view CLOSING_QUOTE = "\xE2\x80\x9D";
} // namespace

std::vector<std::string> TextRules::splitSentences(std::string_view text)
{
    // The story screen's own split.
    return vava::StoryState::breakIntoSentences(std::string(text));
}

std::string TextRules::renderTokens(std::string_view text)
{
    // Well-formed tokens read as the game shows them; malformed ones stay as they are, to be reported.
    std::string shown;
    // Marks the end of what has been copied. A malformed token does not move it, so its bytes go
    // out with the next plain stretch; this relies on tokens arriving in text order.
    std::size_t done = 0;
    for (const auto& token : vava::StatsUtil::findTokens(text))
    {
        if (!token.wellFormed)
            continue;
        shown += text.substr(done, token.offset - done);
        shown += vava::StatsUtil::phraseOf(token.body);
        done = token.offset + token.length;
    }
    shown += text.substr(done);
    return shown;
}

std::size_t TextRules::countCodePoints(std::string_view text)
{
    std::size_t points = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++points;
    return points;
}

// The width must be above zero, or the loop that breaks long words would never end. Empty text
// counts as one line, and a final line feed adds an empty one.
int TextRules::countLines(std::string_view text, int charsPerLine)
{
    const auto width = static_cast<std::size_t>(charsPerLine);
    int lines = 0;
    std::size_t lineStart = 0;
    while (true)
    {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view paragraph = text.substr(lineStart, lineEnd - lineStart);
        // Greedy word wrap: a word goes on the current line when it still fits after one space.
        ++lines;
        std::size_t used = 0;
        bool empty = true;
        std::size_t wordStart = 0;
        // The bound includes the paragraph's size so that an empty paragraph or a trailing space
        // still yields a last, empty word. Each extra space therefore takes one column.
        while (wordStart <= paragraph.size())
        {
            const std::size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
            std::size_t word = countCodePoints(paragraph.substr(wordStart, wordEnd - wordStart));
            if (empty)
                used = word;
            else if (used + 1 + word <= width)
                used += 1 + word;
            else
            {
                ++lines;
                used = word;
            }
            empty = false;
            // A word longer than a line is broken wherever the line ends.
            while (used > width)
            {
                ++lines;
                used -= width;
            }
            wordStart = wordEnd + 1;
        }
        if (lineEnd == text.size())
            break;
        lineStart = lineEnd + 1;
    }
    return lines;
}

std::vector<std::string> TextRules::tokenFaults(std::string_view text, bool tokensAllowed)
{
    std::vector<std::string> faults;
    if (!tokensAllowed)
    {
        // Only the first brace is reported, since one is enough to reject the text.
        const std::size_t brace = text.find_first_of("{}");
        if (brace != std::string_view::npos)
            faults.push_back("stat token or brace in a text the game shows unchanged, at " + excerpt(text, brace));
        return faults;
    }
    for (const auto& fault : vava::StatsUtil::tokenFaults(text))
        faults.push_back(fault.reason + " at " + excerpt(text, fault.offset));
    return faults;
}

std::vector<std::string> TextRules::typedTextFaults(std::string_view text, bool tokensAllowed, const TextBox& box)
{
    std::vector<std::string> faults = tokenFaults(text, tokensAllowed);
    // Returning here also guarantees that text.back() below has a character to read.
    if (text.empty())
    {
        faults.emplace_back("empty text");
        return faults;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // In: He said "no" twice. the second quote follows a plain letter and precedes a space, so
        // the split would cut there. A quote after . ! or ? is let through here; if the sentence
        // goes on in lower case, the check on split sentences catches it.
        if (text[i] == '"' && i + 1 < text.size() && isSplitSpace(text[i + 1]) &&
            (i == 0 || !isSentenceMark(text[i - 1]) || text[i - 1] == '"'))
            faults.push_back("an ASCII double quote here splits the text in mid-sentence; use typographic quotes "
                             "inside a sentence, at " +
                             excerpt(text, i));
        // The reverse case: after “Go!” She left. the mark is followed by the curly quote rather
        // than white space, so no cut happens.
        if (text.substr(i, CLOSING_QUOTE.size()) == CLOSING_QUOTE && i > 0 && isSentenceMark(text[i - 1]) &&
            text[i - 1] != '"')
        {
            std::size_t next = i + CLOSING_QUOTE.size();
            const bool spaced = next < text.size() && isSplitSpace(text[next]);
            while (next < text.size() && isSplitSpace(text[next]))
                ++next;
            // A capital after the space is taken as the start of a new sentence; with “Go!” she
            // said, staying in one piece is right.
            if (spaced && next < text.size() && isUpperAscii(text[next]))
                faults.push_back("a typographic quote ends this sentence, but the game only splits after an ASCII "
                                 "double quote, at " +
                                 excerpt(text, i));
        }
    }
    // Rendering comes first because a token and its phrase differ in length, which would distort
    // the line count.
    const std::vector<std::string> sentences = splitSentences(renderTokens(text));
    for (std::size_t n = 0; n < sentences.size(); ++n)
    {
        const std::string& sentence = sentences[n];
        const int lines = countLines(sentence, box.charsPerLine);
        if (lines > box.maxLines)
            faults.push_back("sentence " + std::to_string(n + 1) + " takes about " + std::to_string(lines) +
                             " lines of the " + box.name + ", which holds " + std::to_string(box.maxLines) + ": " +
                             opening(sentence));
        // The first sentence is exempt, as no split produced its start.
        if (n > 0 && !sentence.empty() && isLowerAscii(sentence.front()))
            faults.push_back("sentence " + std::to_string(n + 1) +
                             " starts in lower case, so the text splits in mid-sentence: " + opening(sentence));
        // The last sentence may end at an abbreviation, since nothing follows to be torn off. In
        // "Mr.### Hog" the stop is not followed by white space, so the split passes over it and
        // then removes the ###.
        if (n + 1 < sentences.size() && endsWithAbbreviation(sentence))
            faults.push_back("sentence " + std::to_string(n + 1) +
                             " ends at an abbreviation; write ### right after its full stop: " + opening(sentence));
    }
    // Looks at the very last byte, so a trailing space or a closing typographic quote is reported
    // as well.
    if (!isSentenceMark(text.back()))
        faults.emplace_back("does not end with . ! ? or an ASCII double quote, so its last sentence is not split "
                            "off as the game expects");
    return faults;
}

std::vector<std::string> TextRules::choiceTextFaults(std::string_view text, const TextBox& box)
{
    std::vector<std::string> faults = tokenFaults(text, false);
    if (text.empty())
        faults.emplace_back("empty text");
    else if (const int lines = countLines(text, box.charsPerLine); lines > box.maxLines)
        faults.push_back("takes about " + std::to_string(lines) + " lines of the " + box.name + ", which holds " +
                         std::to_string(box.maxLines) + " (" + std::to_string(countCodePoints(text)) +
                         " characters, at most " + std::to_string(box.charsPerLine) + " a line)");
    return faults;
}
} // namespace storycheck
