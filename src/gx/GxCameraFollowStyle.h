// How a camera follows its target: each style fixes the dead zone the target may move in without the view
// moving. The index of a value is its declaration order.
#pragma once
#include <optional>
#include <string_view>

enum class GxCameraFollowStyle
{
    /// The target's own size, centred, a quarter of its height above the middle.
    LOCKON,
    /// A narrow, tall zone for side views.
    PLATFORMER,
    /// A square of a quarter of the larger side.
    TOPDOWN,
    /// A square of an eighth of the larger side.
    TOPDOWN_TIGHT,
    /// The whole view: the view moves a screen at a time.
    SCREEN_BY_SCREEN,
    /// None: the view keeps the target's middle at its centre.
    NO_DEAD_ZONE
};

/// The style of that name, or nullopt.
[[nodiscard]] inline std::optional<GxCameraFollowStyle> followStyleByName(std::string_view name)
{
    constexpr struct
    {
        std::string_view name;
        GxCameraFollowStyle style;
    } STYLES[] = {{"LOCKON", GxCameraFollowStyle::LOCKON},
                  {"PLATFORMER", GxCameraFollowStyle::PLATFORMER},
                  {"TOPDOWN", GxCameraFollowStyle::TOPDOWN},
                  {"TOPDOWN_TIGHT", GxCameraFollowStyle::TOPDOWN_TIGHT},
                  {"SCREEN_BY_SCREEN", GxCameraFollowStyle::SCREEN_BY_SCREEN},
                  {"NO_DEAD_ZONE", GxCameraFollowStyle::NO_DEAD_ZONE}};
    for (const auto& entry : STYLES)
        if (entry.name == name)
            return entry.style;
    return std::nullopt;
}
