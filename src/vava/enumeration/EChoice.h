// A choice slot of a main choice (One, Two) or a side-event choice (One to Three).
#pragma once
#include <string_view>

namespace vava
{
enum class EChoice
{
    One = 0,
    Two = 1,
    Three = 2,
};

/// The constructor's name, e.g. "One".
[[nodiscard]] constexpr std::string_view toString(EChoice value)
{
    switch (value)
    {
    case EChoice::One:
        return "One";
    case EChoice::Two:
        return "Two";
    case EChoice::Three:
        return "Three";
    }
    return {};
}
} // namespace vava
