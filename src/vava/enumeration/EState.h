// The phase of the story screen.
#pragma once
#include <string_view>

namespace vava
{
// Seven phases numbered 0 to 6, which toString() turns into their own spelling. Its switch has no
// default, so a phase added here needs a case there too; a value without one ends in the empty
// view.
enum class EState
{
    Choices = 0,
    Outro = 1,
    SideEventChoices = 2,
    SideEventResult = 3,
    SideEventWrite = 4,
    StoryWrite = 5,
    StoryComplete = 6,
};

/// The constructor's name, e.g. "Choices".
[[nodiscard]] constexpr std::string_view toString(EState value)
{
    switch (value)
    {
    case EState::Choices:
        return "Choices";
    case EState::Outro:
        return "Outro";
    case EState::SideEventChoices:
        return "SideEventChoices";
    case EState::SideEventResult:
        return "SideEventResult";
    case EState::SideEventWrite:
        return "SideEventWrite";
    case EState::StoryWrite:
        return "StoryWrite";
    case EState::StoryComplete:
        return "StoryComplete";
    }
    return {};
}
} // namespace vava
