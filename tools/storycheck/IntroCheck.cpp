/*
 * Loads the introduction record and turns each broken rule of its text into a Fault. check()
 * returns early while the file, the object or the field is unusable, because the text rules need a
 * string to work on. After that textFaults() looks at the bare text and gathers its messages, so
 * one run can report several, and check() adds the file and field to each.
 */
#include "storycheck/IntroCheck.h"

#include "storycheck/StoryLibrary.h"

#include "core/Dynamic.h"

namespace storycheck
{
std::vector<Fault> IntroCheck::check(const std::string& storyDir)
{
    const std::string file = StoryLibrary::pathIn(storyDir, INTRO_FILE);
    std::vector<Fault> readFaults;
    const core::Dynamic record = StoryLibrary::readFile(file, readFaults);
    if (!readFaults.empty())
        return readFaults;
    if (!record.isObject())
        return {{file, "(file)", "expected one object with the field introTxt01"}};
    const core::Dynamic& text = record["introTxt01"];
    if (!text.isString())
        return {{file, "introTxt01", "expected a text"}};
    std::vector<Fault> faults;
    for (std::string& message : textFaults(text.asString()))
        faults.push_back({file, "introTxt01", std::move(message)});
    return faults;
}

std::vector<std::string> IntroCheck::textFaults(std::string_view text)
{
    std::vector<std::string> faults = TextRules::tokenFaults(text, false);
    if (text.empty())
    {
        // Without this return an empty text would also be reported for its opening and its
        // sentence count, two more messages for one cause.
        faults.emplace_back("empty text");
        return faults;
    }
    if (!text.starts_with(OPENING))
        faults.push_back("must open with \"" + std::string(OPENING) + "\"");
    // The page types the text whole; sentences are counted the way the game cuts story texts, where a final
    // mark leaves an empty piece behind.
    std::vector<std::string> sentences = TextRules::splitSentences(text);
    if (!sentences.empty() && sentences.back().empty())
        sentences.pop_back();
    if (sentences.size() != SENTENCES)
        faults.push_back("expected " + std::to_string(SENTENCES) + " sentences, found " +
                         std::to_string(sentences.size()));
    // The count is an estimate from the box's characters per line; exactly four lines still pass.
    const int lines = TextRules::countLines(text, INTRO_BOX.charsPerLine);
    if (lines > INTRO_BOX.maxLines)
        faults.push_back("takes about " + std::to_string(lines) + " lines of the " + INTRO_BOX.name + ", which holds " +
                         std::to_string(INTRO_BOX.maxLines));
    return faults;
}
} // namespace storycheck
