// Where the settings screen was opened from.
#pragma once
#include <string_view>

namespace vava
{
enum class ESettingsType
{
    Title = 0,
    Game = 1,
};

/// The constructor's name, e.g. "Title".
[[nodiscard]] constexpr std::string_view toString(ESettingsType value)
{
    switch (value)
    {
    case ESettingsType::Title:
        return "Title";
    case ESettingsType::Game:
        return "Game";
    }
    return {};
}
} // namespace vava
