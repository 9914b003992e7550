// The introduction's pages.
#pragma once
#include <string_view>

namespace vava
{
enum class EScreen
{
    ScreenOne = 0,
    ScreenTwo = 1,
    ScreenThree = 2,
};

/// The constructor's name, e.g. "ScreenOne".
[[nodiscard]] constexpr std::string_view toString(EScreen value)
{
    switch (value)
    {
    case EScreen::ScreenOne:
        return "ScreenOne";
    case EScreen::ScreenTwo:
        return "ScreenTwo";
    case EScreen::ScreenThree:
        return "ScreenThree";
    }
    return {};
}
} // namespace vava
