// One fault found in the story content: the file, the field path inside it and what is wrong.
#pragma once
#include <string>

namespace storycheck
{
struct Fault
{
    std::string file;    // as the tool was given it, e.g. "assets/story/barn/vava.json"
    std::string path;    // field path, e.g. "sideEvents[3].resultTwo.reaction"; "(file)" for the whole file
    std::string message; // what is wrong

    /// "file: field path: what is wrong", the form the tool prints.
    [[nodiscard]] std::string toString() const { return file + ": " + path + ": " + message; }
};
} // namespace storycheck
