// The player being set up on the player-selection screen.
#pragma once
#include <string_view>

namespace vava
{
enum class EPlayers
{
    PlayerOne = 0,
    PlayerTwo = 1,
};

/// The constructor's name, e.g. "PlayerOne".
[[nodiscard]] constexpr std::string_view toString(EPlayers value)
{
    switch (value)
    {
    case EPlayers::PlayerOne:
        return "PlayerOne";
    case EPlayers::PlayerTwo:
        return "PlayerTwo";
    }
    return {};
}
} // namespace vava
