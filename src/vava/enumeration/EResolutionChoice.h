// The direction of a resolution arrow on the settings screen.
#pragma once
#include <string_view>

namespace vava
{
enum class EResolutionChoice
{
    Previous = 0,
    Next = 1,
};

/// The constructor's name, e.g. "Previous".
[[nodiscard]] constexpr std::string_view toString(EResolutionChoice value)
{
    switch (value)
    {
    case EResolutionChoice::Previous:
        return "Previous";
    case EResolutionChoice::Next:
        return "Next";
    }
    return {};
}
} // namespace vava
