/*
 * Pins down how StoryState::breakIntoSentences cuts a story text into the pieces that are typed
 * one after another, with its marks, blanks, quotes and empty rests.
 */
#include "vava/states/StoryState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StorySentences, SplitAfterAMarkFollowedByABlankOrTheEnd)
{
    using Pieces = std::vector<std::string>;
    // The mark stays with the piece before it, and a split swallows a single space or tab: "A.\tB"
    // gives "A." and "B", while the second of two spaces stays and opens " No.".
    const struct
    {
        const char* label;
        std::string text;
        Pieces pieces;
    } CASES[] = {
        {"two sentences", "We won. Then we left.", {"We won.", "Then we left."}},
        // The only match is the empty one at the end, and the rest after it is empty.
        {"one sentence", "It works.", {"It works.", ""}},
        {"no final mark", "No stop here", {"No stop here"}},
        {"marker stops a split and vanishes", "Mr.### Smith left.", {"Mr. Smith left.", ""}},
        {"second blank begins the next piece", "Yes.  No.", {"Yes.", " No."}},
        {"mark then line feed", "Done.\n", {"Done.", "\n", ""}},
        {"split after the closing quote", "He said \"Go.\" Then left.", {"He said \"Go.\"", "Then left."}},
        {"typographic quote does not split", "He said \u201cGo.\u201d Then left.",
         {"He said \u201cGo.\u201d Then left.", ""}},
        {"question and exclamation", "Why? Because! Fine", {"Why?", "Because!", "Fine"}},
        {"tab is a blank", "A.\tB", {"A.", "B"}},
        {"empty text", "", {""}},
        {"mark inside a word", "v1.2 is out", {"v1.2 is out"}},
    };
    // Pieces are compared as whole lists, so an extra empty piece fails too.
    for (const auto& c : CASES)
        EXPECT_EQ(vava::StoryState::breakIntoSentences(c.text), c.pieces) << c.label;
}
