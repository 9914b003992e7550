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

struct Word
{
    std::string text;  // lower-cased, numbers read as "#"
    bool plain = true; // neither part of an amount nor a name
};

// The words of one sentence, as phrases compare them.
std::vector<Word> wordsOf(std::string_view sentence)
{
    std::vector<Word> words;
    std::string word;
    bool capital = false;
    const auto finish = [&]
    {
        // Apostrophes that only open or close a word are quotation marks, not part of it.
        while (word.starts_with(APOSTROPHE))
            word.erase(0, APOSTROPHE.size());
        while (word.ends_with(APOSTROPHE))
            word.erase(word.size() - APOSTROPHE.size());
        if (!word.empty())
        {
            const bool number = std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
            // A capital after the sentence's first word marks a name; the word after a number belongs to its
            // amount ("2 wealth").
            const bool amount = number || (!words.empty() && words.back().text == "#");
            words.push_back({number ? std::string("#") : word, !amount && !(capital && !words.empty())});
        }
        word.clear();
        capital = false;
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
        {
            if (c >= 'A' && c <= 'Z' && word.empty())
                capital = true;
            word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        else
            finish();
    }
    finish();
    return words;
}

// The distinct runs of `length` words within the sentences of a text as it is shown, only of plain words when
// `plainOnly`.
std::vector<std::string> runsOf(std::string_view text, std::size_t length, bool plainOnly)
{
    std::set<std::string> seen;
    std::vector<std::string> runs;
    for (const auto& sentence : TextRules::splitSentences(TextRules::renderTokens(text)))
    {
        const auto words = wordsOf(sentence);
        for (std::size_t start = 0; start + length <= words.size(); ++start)
        {
            const auto first = words.begin() + static_cast<std::ptrdiff_t>(start);
            if (plainOnly && !std::all_of(first, first + static_cast<std::ptrdiff_t>(length),
                                          [](const Word& word) { return word.plain; }))
                continue;
            std::string run = first->text;
            for (std::size_t i = 1; i < length; ++i)
                run += " " + words[start + i].text;
            if (seen.insert(run).second)
                runs.push_back(std::move(run));
        }
    }
    return runs;
}
} // namespace

std::vector<std::string> PhraseCheck::phrasesOf(std::string_view text)
{
    return runsOf(text, PHRASE_WORDS, false);
}

std::vector<std::string> PhraseCheck::beatsOf(std::string_view text)
{
    return runsOf(text, BEAT_WORDS, true);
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
    struct Kind
    {
        std::vector<std::string> (*runsOf)(std::string_view);
        std::size_t maxTexts;
        std::map<std::string, std::vector<Place>> places; // run -> the texts holding it, in reading order
        std::vector<std::string> order;                   // runs in order of first appearance
    };
    std::array<Kind, 2> kinds{Kind{&PhraseCheck::phrasesOf, MAX_TEXTS, {}, {}},
                              Kind{&PhraseCheck::beatsOf, MAX_BEAT_TEXTS, {}, {}}};
    forEachTypedText(library,
                     [&](const std::string& file, const std::string& path, const std::string& text)
                     {
                         for (auto& kind : kinds)
                             for (auto& run : kind.runsOf(text))
                             {
                                 auto& list = kind.places[run];
                                 if (list.empty())
                                     kind.order.push_back(run);
                                 list.push_back({file, path});
                             }
                     });

    std::vector<Fault> faults;
    for (const auto& kind : kinds)
        for (const auto& phrase : kind.order)
        {
            const auto& where = kind.places.at(phrase);
            if (where.size() <= kind.maxTexts)
                continue;
            std::string others;
            for (std::size_t i = 1; i < where.size() && i <= 3; ++i)
                others += (i == 1 ? "" : ", ") + where[i].file + " " + where[i].path;
            if (where.size() > 4)
                others += " and " + std::to_string(where.size() - 4) + " more";
            faults.push_back({where.front().file, where.front().path.empty() ? "(file)" : where.front().path,
                              "the phrase \"" + phrase + "\" stands in " + std::to_string(where.size()) +
                                  " texts, more than the " + std::to_string(kind.maxTexts) +
                                  " that may share one; write the moment in this story's own words (also in " +
                                  others + ")"});
        }
    return faults;
}
} // namespace storycheck
