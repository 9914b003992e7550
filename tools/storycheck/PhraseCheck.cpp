#include "storycheck/PhraseCheck.h"

#include "storycheck/TextRules.h"

#include "core/Dynamic.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace storycheck
{
namespace
{
// The fields of the story and ending records that are typed for the player to read.
constexpr std::array<std::string_view, 10> TYPED_FIELDS{
    "choiceOneResult",    "choiceTwoResult",  "sideEventTxt",        "resultTxt",
    "resultHighStatTxt",  "resultLowStatTxt", "resultHighBranchTxt", "resultModerateBranchTxt",
    "resultLowBranchTxt", "endingTxt"};

// The typographic apostrophe, U+2019; an ASCII one counts as the same.
constexpr std::string_view APOSTROPHE = "\xE2\x80\x99";

struct Place
{
    std::string file, path;
};

// Typed fields anywhere inside a record, found by name, and every text of a plain array of texts.
void walk(const std::string& file, const std::string& path, const core::Dynamic& value, bool typed,
          const PhraseCheck::TextVisitor& visit)
{
    if (value.isString() && typed)
        visit(file, path, value.asString());
    else if (value.isArray())
        for (std::size_t i = 0; i < value.size(); ++i)
            walk(file, path + "[" + std::to_string(i) + "]", value[i], typed, visit);
    else if (value.isObject())
        for (const auto& [key, field] : value.fields())
            walk(file, path.empty() ? key : path + "." + key, field,
                 std::find(TYPED_FIELDS.begin(), TYPED_FIELDS.end(), key) != TYPED_FIELDS.end(), visit);
}

bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c >= 0x80;
}

// The words of one sentence, as phrases compare them.
std::vector<std::string> wordsOf(std::string_view sentence)
{
    std::vector<std::string> words;
    std::string word;
    const auto finish = [&]
    {
        // Apostrophes that only open or close a word are quotation marks, not part of it.
        while (word.starts_with(APOSTROPHE))
            word.erase(0, APOSTROPHE.size());
        while (word.ends_with(APOSTROPHE))
            word.erase(word.size() - APOSTROPHE.size());
        if (!word.empty())
            words.push_back(std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })
                                ? std::string("#")
                                : word);
        word.clear();
    };
    for (std::size_t i = 0; i < sentence.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(sentence[i]);
        // Other typographic punctuation (quotes, dashes) separates words; only the apostrophe joins them.
        if (c == 0xE2 && sentence.substr(i, 3) != APOSTROPHE && i + 2 < sentence.size())
        {
            finish();
            i += 2;
        }
        else if (c == '\'')
            word += APOSTROPHE;
        else if (isWordByte(c))
            word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else
            finish();
    }
    finish();
    return words;
}
} // namespace

std::vector<std::string> PhraseCheck::phrasesOf(std::string_view text)
{
    std::set<std::string> seen;
    std::vector<std::string> phrases;
    for (const auto& sentence : TextRules::splitSentences(TextRules::renderTokens(text)))
    {
        const auto words = wordsOf(sentence);
        for (std::size_t start = 0; start + PHRASE_WORDS <= words.size(); ++start)
        {
            std::string phrase = words[start];
            for (std::size_t i = 1; i < PHRASE_WORDS; ++i)
                phrase += " " + words[start + i];
            if (seen.insert(phrase).second)
                phrases.push_back(std::move(phrase));
        }
    }
    return phrases;
}

void PhraseCheck::forEachTypedText(const StoryLibrary& library, const TextVisitor& visit)
{
    for (int region = 0; region < static_cast<int>(StoryLibrary::REGIONS.size()); ++region)
        for (const Side side : {Side::Vava, Side::Pigs})
            walk(library.displayPath(StoryLibrary::storyFile(region, side)), "", library.story(region, side), false,
                 visit);
    for (const Side side : {Side::Vava, Side::Pigs})
        walk(library.displayPath(StoryLibrary::fortuneFile(side)), "", library.fortunes(side), true, visit);
    walk(library.displayPath(StoryLibrary::ENDINGS_FILE), "", library.endings(), false, visit);
}

std::vector<Fault> PhraseCheck::check(const StoryLibrary& library)
{
    std::map<std::string, std::vector<Place>> places; // phrase -> the texts holding it, in reading order
    std::vector<std::string> order;                   // phrases in order of first appearance
    forEachTypedText(library,
                     [&](const std::string& file, const std::string& path, const std::string& text)
                     {
                         for (auto& phrase : phrasesOf(text))
                         {
                             auto& list = places[phrase];
                             if (list.empty())
                                 order.push_back(phrase);
                             list.push_back({file, path});
                         }
                     });

    std::vector<Fault> faults;
    for (const auto& phrase : order)
    {
        const auto& where = places[phrase];
        if (where.size() <= MAX_TEXTS)
            continue;
        std::string others;
        for (std::size_t i = 1; i < where.size() && i <= 3; ++i)
            others += (i == 1 ? "" : ", ") + where[i].file + " " + where[i].path;
        if (where.size() > 4)
            others += " and " + std::to_string(where.size() - 4) + " more";
        faults.push_back({where.front().file, where.front().path.empty() ? "(file)" : where.front().path,
                          "the phrase \"" + phrase + "\" stands in " + std::to_string(where.size()) +
                              " texts, more than the " + std::to_string(MAX_TEXTS) +
                              " that may share one; write the moment in this story's own words (also in " + others +
                              ")"});
    }
    return faults;
}
} // namespace storycheck
