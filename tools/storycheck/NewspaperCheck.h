// The daily newspaper's articles ("newspaper.json" of the story folder): one object with a text for each of
// the twelve pages, by page suffix. Each must open with its page's fixed words, hold two or three sentences
// of 210 to 375 characters, carry no stat tokens, use only characters every game font draws and fit the
// article field.
#pragma once
#include "storycheck/Fault.h"
#include "storycheck/TextRules.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace storycheck
{
class NewspaperCheck
{
public:
    static constexpr std::string_view NEWSPAPER_FILE = "newspaper.json";
    static constexpr std::size_t MIN_CHARS = 210;
    static constexpr std::size_t MAX_CHARS = 375;
    static constexpr std::size_t MIN_SENTENCES = 2;
    static constexpr std::size_t MAX_SENTENCES = 3;
    /// The article field is 1060 px wide and starts at y 660; the side pictures start at y 850, so four lines
    /// of the article's size fit above them.
    static constexpr int FIELD_WIDTH = 1060;
    static constexpr int MAX_LINES = 4;
    /// The article face is narrower than the story text's: about half an em per character over English prose
    /// (the game's own layout of the shipped articles, which the entity tests check, agrees).
    static constexpr double ARTICLE_EM = 0.5;

    struct Page
    {
        std::string_view suffix;
        std::string_view opening;
        int articleSize;
    };
    /// The twelve pages: suffix, fixed first words and the article's font size.
    static const std::array<Page, 12> PAGES;

    /// Reads and checks the file under storyDir; faults name the file as storyDir joined with NEWSPAPER_FILE.
    [[nodiscard]] static std::vector<Fault> check(const std::string& storyDir);
    /// Checks one article; each fault is a message for the page's field.
    [[nodiscard]] static std::vector<std::string> textFaults(const Page& page, std::string_view text);
    /// The characters outside printable ASCII that every game font draws (the typographic marks).
    [[nodiscard]] static bool isDrawable(char32_t codePoint);
};
} // namespace storycheck
