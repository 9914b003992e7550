/*
 * Checks the newspaper record against a fixed table of pages, in both directions: each page needs
 * an article, and each key needs a page. check() settles the file, the object and the type of each
 * field, then hands every article to textFaults() along with its page, whose opening and font size
 * set part of the rules. The helpers above the table decode UTF-8 so that characters can be tested
 * one by one and named in a message.
 */
#include "storycheck/NewspaperCheck.h"

#include "storycheck/StoryLibrary.h"

#include "core/Dynamic.h"

#include <algorithm>

namespace storycheck
{
namespace
{
// Decodes one UTF-8 sequence at `at`; a malformed one gives U+FFFD and moves one byte on.
char32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The high bits of the lead byte tell how many bytes follow: 0xE2 is 1110 0010, so two. A
    // stray continuation byte such as 0x80 matches no pattern and gives -1.
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size())
    {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For E2 80 99 the value starts as 2, becomes 0x80 after the second byte and
    // 0x2019 after the third.
    char32_t value = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i)
    {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
        {
            // Only the lead is skipped, so a good character standing right after a broken one is
            // still decoded.
            ++at;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return value;
}

std::string hex(char32_t codePoint)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text = "U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(DIGITS[(codePoint >> shift) & 0xF]);
    return text;
}
} // namespace

// Faults come out in the order of this table. Openings are compared exactly, so an article with a
// straight apostrophe where the opening has the curly one does not match.
const std::array<NewspaperCheck::Page, 12> NewspaperCheck::PAGES{{
    {"01", "Vito Brasca has caught wind of the intrigue surrounding", 32},
    {"02_A", "The restaurant business is fraught with difficulties", 32},
    {"02_B", "It turns out the Vava wasn\u2019t just blowing hot air", 32},
    {"03_A", "The Vava may be in over his head with his first restaurant.", 32},
    {"03_B", "Word is spreading of the cuisinary visionary at", 32},
    {"04", "Witnesses report Vito Brasca\u2019s camera crew was seen near", 30},
    {"05_A", "With Vito Brasca a mere two days away", 32},
    {"05_B", "The Marrowick has set the culinary world ablaze.", 32},
    {"06_A", "Our contact at the Department of Restaurant Management", 28},
    {"06_B", "With filming of \u201cRestaurants, Taverns, and Bars\u201d set to begin tomorrow", 28},
    {"07_A", "Vito Brasca came expecting a rising culinary star and found three little ones instead.", 30},
    {"07_B", "Local celebrity chef the Vava was featured on a special hour long episode", 28},
}};

// Control characters, line breaks included, are refused, and so is U+FFFD, which is how malformed
// UTF-8 gets reported.
bool NewspaperCheck::isDrawable(char32_t codePoint)
{
    if (codePoint >= 0x20 && codePoint <= 0x7E)
        return true;
    // The marks a face may lack are drawn with their plain forms, so every font shows them.
    return codePoint == 0x2019 || codePoint == 0x201C || codePoint == 0x201D || codePoint == 0x2013 ||
           codePoint == 0x2014;
}

std::vector<Fault> NewspaperCheck::check(const std::string& storyDir)
{
    const std::string file = StoryLibrary::pathIn(storyDir, NEWSPAPER_FILE);
    std::vector<Fault> readFaults;
    const core::Dynamic record = StoryLibrary::readFile(file, readFaults);
    if (!readFaults.empty())
        return readFaults;
    if (!record.isObject())
        return {{file, "(file)", "expected one object with an article for each page"}};
    std::vector<Fault> faults;
    for (const Page& page : PAGES)
    {
        const std::string field(page.suffix);
        const core::Dynamic& text = record[field];
        if (!text.isString())
        {
            // The remaining pages are still checked, so one run shows every article that is
            // missing or of the wrong type.
            faults.push_back({file, field, text.isNull() ? "missing article" : "expected a text"});
            continue;
        }
        for (std::string& message : textFaults(page, text.asString()))
            faults.push_back({file, field, std::move(message)});
    }
    // Catches a mistyped suffix: an article stored as "02" instead of "02_A" gives two faults, the
    // missing "02_A" above and the unknown "02" here.
    for (const std::string& key : record.keys())
        if (std::none_of(PAGES.begin(), PAGES.end(), [&](const Page& page) { return page.suffix == key; }))
            faults.push_back({file, key, "no page has this suffix"});
    return faults;
}

std::vector<std::string> NewspaperCheck::textFaults(const Page& page, std::string_view text)
{
    std::vector<std::string> faults = TextRules::tokenFaults(text, false);
    if (!text.starts_with(page.opening))
        faults.push_back("must open with \"" + std::string(page.opening) + "\"");
    const std::size_t chars = TextRules::countCodePoints(text);
    // Both limits are inclusive: 210 and 375 pass, 209 and 376 do not.
    if (chars < MIN_CHARS || chars > MAX_CHARS)
        faults.push_back(std::to_string(chars) + " characters; an article has " + std::to_string(MIN_CHARS) + " to " +
                         std::to_string(MAX_CHARS));
    std::vector<std::string> sentences = TextRules::splitSentences(text);
    // A closing mark leaves an empty last piece; if it were counted, a proper three-sentence
    // article would be found to have four.
    if (!sentences.empty() && sentences.back().empty())
        sentences.pop_back();
    if (sentences.size() < MIN_SENTENCES || sentences.size() > MAX_SENTENCES)
        faults.push_back("expected " + std::to_string(MIN_SENTENCES) + " or " + std::to_string(MAX_SENTENCES) +
                         " sentences, found " + std::to_string(sentences.size()));
    // The loop has no step of its own: nextCodePoint moves `at` forward by at least one byte on
    // every path, which is what ends it.
    for (std::size_t at = 0; at < text.size();)
    {
        const char32_t codePoint = nextCodePoint(text, at);
        if (!isDrawable(codePoint))
        {
            faults.push_back("character " + hex(codePoint) + " is not drawn by the game's fonts");
            // One message per article is enough here; a text full of such characters would
            // otherwise bury the other faults.
            break;
        }
    }
    // Rounded down to whole characters: size 32 gives 1060 / 16 = 66, size 30 gives 70 and size 28
    // gives 75, so pages in smaller type may hold longer articles.
    const int charsPerLine = static_cast<int>(FIELD_WIDTH / (page.articleSize * ARTICLE_EM));
    const int lines = TextRules::countLines(text, charsPerLine);
    if (lines > MAX_LINES)
        faults.push_back("takes about " + std::to_string(lines) + " lines of the article field, which holds " +
                         std::to_string(MAX_LINES));
    return faults;
}
} // namespace storycheck
