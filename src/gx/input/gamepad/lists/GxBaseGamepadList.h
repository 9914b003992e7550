// The base of a gamepad's button lists: one state tested exactly (a PRESSED list is false in the step a
// button went down, while it is JUST_PRESSED). Holds its gamepad without owning it.
#pragma once
#include <cstdint>

class GxGamepad;

class GxBaseGamepadList
{
public:
    GxBaseGamepadList(std::int32_t listStatus, GxGamepad* owner) : status(listStatus), gamepad(owner) {}

    /// Whether the button of input id is in this list's state (through the gamepad's current mapping).
    [[nodiscard]] bool check(std::int32_t id) const;
    /// The same for a raw button number, without the mapping.
    [[nodiscard]] bool checkRaw(std::int32_t rawID) const;
    /// Whether any existing button, mapped or not, is in this list's state.
    [[nodiscard]] bool get_ANY() const;

    /// The GxInputStatus this list tests.
    std::int32_t status = 0;
    GxGamepad* gamepad = nullptr;
};
