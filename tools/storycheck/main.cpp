// storycheck: checks every story, ending and fortune file of a story folder and prints each fault as
// "file: field path: what is wrong". Exit status 0 when clean, 1 with faults, 2 on a usage error.
#include "storycheck/IntroCheck.h"
#include "storycheck/NewspaperCheck.h"
#include "storycheck/PhraseCheck.h"
#include "storycheck/StoryChecker.h"
#include "storycheck/StoryLibrary.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    constexpr const char* USAGE = "usage: storycheck <story folder>\n";
    const std::string_view argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h")
    {
        std::cout << USAGE;
        return 0;
    }
    // An option is never a folder name: a folder that starts with '-' can be given as ./-name.
    if (argc != 2 || argument.starts_with('-'))
    {
        std::cerr << USAGE;
        return 2;
    }
    const storycheck::StoryLibrary library(argv[1]);
    auto faults = storycheck::StoryChecker(library).check();
    for (auto& fault : storycheck::IntroCheck::check(argv[1]))
        faults.push_back(std::move(fault));
    for (auto& fault : storycheck::NewspaperCheck::check(argv[1]))
        faults.push_back(std::move(fault));
    for (auto& fault : storycheck::PhraseCheck::check(library))
        faults.push_back(std::move(fault));
    for (const auto& fault : faults)
        std::cout << fault.toString() << '\n';
    if (!faults.empty())
        std::cerr << "storycheck: " << faults.size() << (faults.size() == 1 ? " fault\n" : " faults\n");
    return faults.empty() ? 0 : 1;
}
