#include "storycheck/WordingRules.h"

#include "storycheck/TextRules.h"

#include "vava/util/StatsUtil.h"

#include <algorithm>
#include <array>

namespace storycheck
{
namespace
{
// One piece of a text: a lower-case word, a punctuation mark, or a well-formed stat token and its sign.
struct Item
{
    enum class Kind
    {
        Word,
        Mark,
        Amount
    };
    Kind kind = Kind::Word;
    std::string text; // the word, the mark ("," ":" "." "-" ...), or the token as the game shows it
    int sign = 0;     // of an amount: +1, -1, or 0 for a zero
};

// The typographic apostrophe, U+2019, and the dashes U+2013 and U+2014; an ASCII apostrophe counts as the first.
constexpr std::string_view APOSTROPHE = "\xE2\x80\x99";
constexpr std::array<std::string_view, 2> DASHES{"\xE2\x80\x93", "\xE2\x80\x94"};

bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

std::vector<Item> itemsOf(std::string_view text)
{
    std::vector<Item> items;
    std::string word;
    const auto finish = [&]
    {
        if (!word.empty())
            items.push_back({Item::Kind::Word, word});
        word.clear();
    };
    const auto tokens = vava::StatsUtil::findTokens(text);
    auto token = tokens.begin();
    for (std::size_t i = 0; i < text.size();)
    {
        while (token != tokens.end() && token->offset < i)
            ++token;
        const auto c = static_cast<unsigned char>(text[i]);
        if (token != tokens.end() && token->offset == i)
        {
            finish();
            if (token->wellFormed)
                items.push_back({Item::Kind::Amount, vava::StatsUtil::phraseOf(token->body),
                                 token->body.starts_with('-') ? -1 : token->body.front() == '0' ? 0 : 1});
            i += token->length;
        }
        else if (c == '\'' || text.substr(i, APOSTROPHE.size()) == APOSTROPHE)
        {
            // Inside a word an apostrophe joins it; at either end it is a quotation mark.
            const std::size_t size = c == '\'' ? 1 : APOSTROPHE.size();
            if (!word.empty() && i + size < text.size() && isWordByte(static_cast<unsigned char>(text[i + size])))
                word += '\'';
            else
                finish();
            i += size;
        }
        else if (std::find(DASHES.begin(), DASHES.end(), text.substr(i, 3)) != DASHES.end())
        {
            finish();
            items.push_back({Item::Kind::Mark, "-"});
            i += 3;
        }
        else if (c == 0xE2)
        {
            // Other typographic punctuation (quotation marks, the ellipsis) only separates words.
            finish();
            i += 3;
        }
        else if (isWordByte(c))
        {
            word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            ++i;
        }
        else
        {
            finish();
            if (std::string_view(",;:.!?\"").find(static_cast<char>(c)) != std::string_view::npos)
                items.push_back({Item::Kind::Mark, std::string(1, static_cast<char>(c))});
            ++i;
        }
    }
    finish();
    return items;
}

bool isWord(const Item& item, std::string_view word)
{
    return item.kind == Item::Kind::Word && item.text == word;
}

bool isSentenceEnd(const Item& item)
{
    return item.kind == Item::Kind::Mark && std::string_view(".!?\"").find(item.text) != std::string_view::npos;
}

template <std::size_t N> bool isIn(const std::array<std::string_view, N>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Comparatives that do not end in -er, and words ending in -er that are not comparatives.
constexpr std::array<std::string_view, 5> PLAIN_COMPARATIVES{"more", "less", "worse", "fewer", "most"};
constexpr std::array<std::string_view, 16> NOT_COMPARATIVES{
    "after", "over",    "under",    "never", "ever",    "other",    "rather", "together",
    "either", "neither", "whether", "however", "whenever", "wherever", "later", "per"};

bool isComparative(std::string_view word)
{
    return isIn(PLAIN_COMPARATIVES, word) ||
           (word.size() >= 5 && word.ends_with("er") && !isIn(NOT_COMPARATIVES, word));
}

// Words that say a stat rose or fell, before the amount ("rises by", "costs the Vava") or right after it
// ("... down", "... poorer"). "More" and "less" are left out: "costs him 1 wealth more" means an extra loss.
constexpr std::array<std::string_view, 43> GAIN_BEFORE{
    "rise",  "rises",  "rising", "rose",   "raise",   "raises",   "raised",   "lift",    "lifts",
    "lifted", "lifting", "gain",  "gains",  "gained",  "gaining",  "earn",     "earns",   "earned",
    "earning", "win",   "wins",   "won",    "winning", "add",      "adds",     "added",   "adding",
    "climb", "climbs", "climbed", "improve", "improves", "improved", "grow",   "grows",   "grew",
    "boost", "boosts", "save",   "saves",  "saved",   "bring",    "brings"};
constexpr std::array<std::string_view, 44> LOSS_BEFORE{
    "lose",    "loses",   "losing", "cost",   "costs",  "costing", "drop",    "drops",   "dropped",
    "dropping", "sink",   "sinks",  "sank",   "sinking", "slip",   "slips",   "slipped", "slide",
    "slides",  "slid",    "sliding", "fall",  "falls",  "fell",    "falling", "sag",     "sags",
    "sagged",  "shrink",  "shrinks", "shrank", "spend", "spends",  "spent",   "spending", "pay",
    "pays",    "paying",  "charge", "charges", "charged", "knock", "knocks",  "empties"};
// "Up" and "down" tell the direction only right beside the amount ("is up 2 wealth"); further back they belong
// to another verb ("the diners who wake up over dessert take ...").
constexpr std::array<std::string_view, 11> GAIN_AFTER{"up",      "higher", "better", "richer", "heavier", "taller",
                                                      "braver",  "greater", "bigger", "fuller", "finer"};
constexpr std::array<std::string_view, 6> LOSS_AFTER{"down", "off", "lower", "worse", "poorer", "lighter"};
// Words that open a new clause: a direction word before one of them belongs to another amount or another verb.
constexpr std::array<std::string_view, 15> CLAUSE_WORDS{"and",  "but",  "while", "though", "although",
                                                        "yet",  "so",   "which", "who",    "that",
                                                        "as",   "when", "or",    "because", "if"};
// How far before an amount its verb may stand: "costs the Vava's kitchen" is three words.
constexpr std::size_t VERB_REACH = 4;

// +1 for a word of rising or gaining that governs the amount at `at`, -1 for one of falling or losing, 0 for none.
int directionAround(const std::vector<Item>& items, std::size_t at)
{
    if (at + 1 < items.size() && items[at + 1].kind == Item::Kind::Word)
    {
        const std::string& after = items[at + 1].text;
        if (isIn(GAIN_AFTER, after))
            return 1;
        if (isIn(LOSS_AFTER, after))
            return -1;
    }
    for (std::size_t back = 1; back <= VERB_REACH && back <= at; ++back)
    {
        const Item& item = items[at - back];
        if (item.kind != Item::Kind::Word || isIn(CLAUSE_WORDS, item.text))
            return 0;
        if (isIn(GAIN_BEFORE, item.text) || (back == 1 && item.text == "up"))
            return 1;
        if (isIn(LOSS_BEFORE, item.text) || (back == 1 && item.text == "down"))
            return -1;
    }
    return 0;
}

std::string quoted(const std::vector<Item>& items, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < items.size(); ++i)
        text += (i == from || items[i].kind == Item::Kind::Mark ? "" : " ") + items[i].text;
    return "\"" + text + "\"";
}

// The first two words of a sentence, a possessive read as its noun.
std::vector<std::string> openingOf(std::string_view sentence)
{
    std::vector<std::string> words;
    for (auto& item : itemsOf(sentence))
    {
        if (item.kind != Item::Kind::Word)
        {
            if (!words.empty())
                break;
            continue;
        }
        if (item.text.ends_with("'s"))
            item.text.resize(item.text.size() - 2);
        words.push_back(std::move(item.text));
        if (words.size() == 2)
            break;
    }
    return words;
}
} // namespace

std::vector<std::string> WordingRules::statFaults(std::string_view text)
{
    std::vector<std::string> faults;
    const std::vector<Item> items = itemsOf(text);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (items[i].kind != Item::Kind::Amount)
            continue;
        std::size_t next = i + 1;
        if (next < items.size() && isWord(items[next], "the"))
            ++next;
        if (next < items.size() && items[next].kind == Item::Kind::Word &&
            (isComparative(items[next].text) || items[next].text == "worth" || items[next].text == "of"))
            faults.push_back("the amount " + quoted(items, i, next + 1) +
                             " is used as a comparative or a measure; say plainly what rose or fell and by how "
                             "much (\"his reputation rises by 1\")");
        const bool afterPause = i > 0 && items[i - 1].kind == Item::Kind::Mark && !isSentenceEnd(items[i - 1]);
        if (afterPause && (i + 1 == items.size() || isSentenceEnd(items[i + 1])))
            faults.push_back("the amount " + quoted(items, i - 1, i + 1) +
                             " stands bare at the end of a sentence; say in the sentence what rose or fell");
        if (const int direction = directionAround(items, i); direction != 0 && items[i].sign == -direction)
            faults.push_back("the words around " + quoted(items, i >= 2 ? i - 2 : 0, i + 2) + " say it " +
                             (direction > 0 ? "rises" : "falls") + ", but the token " +
                             (items[i].sign > 0 ? "adds to" : "takes from") + " the stat");
    }
    return faults;
}

std::vector<std::string> WordingRules::slipFaults(std::string_view text)
{
    std::vector<std::string> faults;
    const auto sentences = TextRules::splitSentences(TextRules::renderTokens(text));
    for (std::size_t n = 1; n < sentences.size(); ++n)
    {
        const auto opening = openingOf(sentences[n]);
        if (opening.size() == 2 && opening == openingOf(sentences[n - 1]))
            faults.push_back("sentences " + std::to_string(n) + " and " + std::to_string(n + 1) +
                             " both open with \"" + opening[0] + " " + opening[1] + "\"");
    }
    return faults;
}
} // namespace storycheck
