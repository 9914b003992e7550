/*
 * Checks the text rules one layer at a time: splitting into sentences, replacing tokens by
 * phrases, judging tokens, counting wrapped lines, and then the two checks that combine these for
 * typed texts and for choices. Expected faults are given as fragments of the message. Lengths are
 * counted in characters, not bytes, and after token replacement, which several rows are built to
 * tell apart.
 */
#include "storycheck/TextRules.h"

#include "FaultMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using storycheck::TextBox;
using storycheck::TextRules;

namespace
{
// Two lines of 20 characters, small enough that the line counts below can be worked out by hand.
constexpr TextBox SMALL_BOX{"test box", 20, 2};
} // namespace

TEST(TextRules, SplitsSentencesAsTheGameDoes)
{
    // Empty pieces belong to the result: a lone sentence is followed by one, while two sentences
    // are not, so code that walks the pieces has to allow for them. The blank at a split is
    // dropped, and "###" both prevents the split and vanishes from the text.
    const struct
    {
        const char* label;
        std::string text;
        std::vector<std::string> sentences;
    } CASES[] = {
        {"two sentences", "We won. Then we left.", {"We won.", "Then we left."}},
        {"one sentence leaves an empty piece", "It works.", {"It works.", ""}},
        {"no final mark stays whole", "No stop here", {"No stop here"}},
        {"### keeps a sentence together", "Mr.### Smith left.", {"Mr. Smith left.", ""}},
        {"the second of two blanks starts the next piece", "A.  B", {"A.", " B"}},
        {"a final line feed", "Hi.\n", {"Hi.", "\n", ""}},
        {"after a closing ASCII quote, not its full stop",
         "He said \"Go.\" Then he went.",
         {"He said \"Go.\"", "Then he went."}},
        {"several sentences end without an empty piece", "We won. The town cheered!", {"We won.", "The town cheered!"}},
        {"a trailing blank leaves an empty piece", "It ends here. ", {"It ends here.", ""}},
        {"an ellipsis splits", "Wait... what?", {"Wait...", "what?"}},
        {"a typographic quote does not split",
         "She said \xE2\x80\x9CGo.\xE2\x80\x9D Then she went.",
         {"She said \xE2\x80\x9CGo.\xE2\x80\x9D Then she went.", ""}},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(TextRules::splitSentences(c.text), c.sentences) << c.label;
}

TEST(TextRules, RendersTokensAsThePhrasesTheGameShows)
{
    // The sign is dropped, so the words around a token must say whether it is a gain or a loss.
    // The phrase does not name a side either: PWE and WWE both become "wealth".
    EXPECT_EQ(TextRules::renderTokens("Sales rise {2PWE} but {-1WRE}."), "Sales rise 2 wealth but 1 reputation.");
    EXPECT_EQ(TextRules::renderTokens("{0PRE} and {9REQ}"), "0 reputation and 9 quality");
    EXPECT_EQ(TextRules::renderTokens("{-3WWE}"), "3 wealth");
    EXPECT_EQ(TextRules::renderTokens("a {10PRE} b"), "a {10PRE} b") << "malformed tokens stay as they are";
}

TEST(TextRules, AcceptsOnlyWellFormedTokensWhereTokensBelong)
{
    // With tokens not allowed, even a well-formed token or a lone brace is a fault. With tokens
    // allowed, the form is judged more strictly than StatSheet applies it: "{2PRE, he said}" is a
    // fault here although applyTokens adds 2 for it.
    const struct
    {
        const char* text;
        bool allowed;
        bool sound;
    } CASES[] = {
        {"gain {3REQ} now", true, true},
        {"lose {-2PWE}.", true, true},
        {"{10PRE}", true, false},
        {"{2ABC}", true, false},
        {"{2PRE", true, false},
        {"a } b", true, false},
        {"{}", true, false},
        {"{-PRE}", true, false},
        {"{-0PRE}", true, false},
        {"{0PRE}", true, true},
        {"{2pre}", true, false},
        {"{2PRE, he said}", true, false},
        {"{2PRE}}", true, false},
        {"a {2PRE} b", false, false},
        {"a } b", false, false},
        {"plain text", false, true},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(TextRules::tokenFaults(c.text, c.allowed).empty(), c.sound)
            << c.text << (c.allowed ? " (tokens allowed)" : " (no tokens)");
}

TEST(TextRules, CountsWrappedLinesInCodePoints)
{
    // The first two words take 9 characters; a blank and the third would make 14, so it wraps.
    EXPECT_EQ(TextRules::countLines("aaaa bbbb cccc", 10), 2) << "aaaa bbbb | cccc";
    EXPECT_EQ(TextRules::countLines("aaaa bbbbb", 10), 1) << "exactly ten fits";
    EXPECT_EQ(TextRules::countLines(std::string(21, 'a'), 10), 3) << "a long word breaks at the line end";
    EXPECT_EQ(TextRules::countLines("a\nb", 10), 2);
    // An empty text still takes up one line, not zero.
    EXPECT_EQ(TextRules::countLines("", 10), 1);
    // "it’s" is four characters although its apostrophe takes three bytes.
    EXPECT_EQ(TextRules::countCodePoints("it\xE2\x80\x99s"), 4u);
    // Both words and the blank make 4 + 1 + 4 = 9 characters and just fit, although they take 13
    // bytes.
    EXPECT_EQ(TextRules::countLines("it\xE2\x80\x99s it\xE2\x80\x99s", 9), 1);
}

TEST(TextRules, FindsTheFaultsOfTypedTexts)
{
    // Sentences are numbered from 1 in the messages. The long one has 45 + 1 = 46 characters,
    // which fill lines of 20, 20 and 6.
    const struct
    {
        const char* label;
        std::string text;
        const char* fault; // nullptr: no fault at all
    } CASES[] = {
        {"sound", "One two. Three four!", nullptr},
        {"a sentence longer than the box", "One two. " + std::string(45, 'x') + ".", "sentence 2 takes about 3 lines"},
        {"an ASCII quote inside a sentence", "He said \"no\" and left.", "splits the text in mid-sentence"},
        {"an ASCII quote closing a sentence is fine", "He said \"No.\" Then left.", nullptr},
        {"a typographic quote ending a sentence", "He said \xE2\x80\x9CNo.\xE2\x80\x9D Then left.",
         "only splits after an ASCII double quote"},
        {"a typographic quote inside a sentence is fine", "\xE2\x80\x9CNo?\xE2\x80\x9D he asked.", nullptr},
        {"a split before a lower-case word", "Well... maybe.", "starts in lower case"},
        {"a split after an abbreviation", "Dr. Bo came.", "ends at an abbreviation"},
        {"no final mark", "It ends", "does not end with"},
        {"an empty text", "", "empty text"},
    };
    for (const auto& c : CASES)
    {
        const auto faults = TextRules::typedTextFaults(c.text, false, SMALL_BOX);
        if (c.fault)
            EXPECT_TRUE(hasFault(faults, c.fault)) << c.label;
        else
            EXPECT_TRUE(faults.empty()) << c.label << ": " << (faults.empty() ? "" : faults.front());
    }
}

TEST(TextRules, MeasuresSentencesAfterTheirTokensAreReplaced)
{
    // "{2REQ}" is six characters but shows as "2 quality", nine: the rendered text is what must fit.
    const TextBox box{"test box", 12, 1};
    // The raw text has exactly 12 characters and would fit, but "2 quality more." has 15. The next
    // text shows as "2 quality.", which is 10 and fits.
    EXPECT_FALSE(TextRules::typedTextFaults("{2REQ} more.", true, box).empty());
    EXPECT_TRUE(TextRules::typedTextFaults("{2REQ}.", true, box).empty());
}

TEST(TextRules, FitsChoiceTextsOnTheirLines)
{
    // Choices need no final mark, unlike typed texts.
    EXPECT_TRUE(TextRules::choiceTextFaults("Short and sweet", SMALL_BOX).empty());
    // The first word breaks into 20 + 10 characters. The second would bring that line to 10 + 1 +
    // 15 = 26, so it moves to a third.
    EXPECT_TRUE(hasFault(TextRules::choiceTextFaults(std::string(30, 'a') + " " + std::string(15, 'b'), SMALL_BOX),
                         "takes about 3 lines of the test box, which holds 2"));
    // The token is well formed; it is a fault because choices may not hold any.
    EXPECT_TRUE(hasFault(TextRules::choiceTextFaults("Gain {1PRE}", SMALL_BOX), "stat token"));
}
