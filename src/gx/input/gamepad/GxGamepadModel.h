// The controller models the engine knows; the model decides which mapping a gamepad reads through.
// The index of a value is its declaration order.
#pragma once
#include <string>

enum class GxGamepadModel
{
    LOGITECH,
    OUYA,
    PS4,
    PSVITA,
    XINPUT,
    MAYFLASH_WII_REMOTE,
    WII_REMOTE,
    MFI,
    UNKNOWN
};

/// The value's position in declaration order.
[[nodiscard]] inline int toIndex(GxGamepadModel value)
{
    return static_cast<int>(value);
}

/// The value's name ("XINPUT").
[[nodiscard]] inline std::string toString(GxGamepadModel value)
{
    switch (value)
    {
    case GxGamepadModel::LOGITECH:
        return "LOGITECH";
    case GxGamepadModel::OUYA:
        return "OUYA";
    case GxGamepadModel::PS4:
        return "PS4";
    case GxGamepadModel::PSVITA:
        return "PSVITA";
    case GxGamepadModel::XINPUT:
        return "XINPUT";
    case GxGamepadModel::MAYFLASH_WII_REMOTE:
        return "MAYFLASH_WII_REMOTE";
    case GxGamepadModel::WII_REMOTE:
        return "WII_REMOTE";
    case GxGamepadModel::MFI:
        return "MFI";
    case GxGamepadModel::UNKNOWN:
        return "UNKNOWN";
    }
    return "UNKNOWN";
}
