// The introduction's first page text ("intro.json" of the story folder): one object whose "introTxt01" is
// typed whole on the first page, so it must open as the story does, hold two sentences, carry no stat tokens
// and fit the four lines the page leaves below its picture.
#pragma once
#include "storycheck/Fault.h"
#include "storycheck/TextRules.h"

#include <string>
#include <string_view>
#include <vector>

namespace storycheck
{
class IntroCheck
{
public:
    static constexpr std::string_view INTRO_FILE = "intro.json";
    static constexpr std::string_view OPENING =
        "After failing to thrive in the highly competitive residential demolition industry";
    static constexpr std::size_t SENTENCES = 2;
    /// 1580 px wide at 40 px from y 850: a fifth line would run off the bottom of the screen.
    static constexpr TextBox INTRO_BOX{"introduction text", static_cast<int>(1580 / (40 * TextRules::BOLD_EM)), 4};

    /// Reads and checks the file under storyDir; faults name the file as storyDir joined with INTRO_FILE.
    [[nodiscard]] static std::vector<Fault> check(const std::string& storyDir);
    /// Checks the text itself; each fault is a message for the "introTxt01" field.
    [[nodiscard]] static std::vector<std::string> textFaults(std::string_view text);
};
} // namespace storycheck
