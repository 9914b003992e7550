// A model's translations between raw ids and input ids as data, and the one lookup every mapping answers
// getID and getRawID with. A table only points at its entries and sticks: they are constants of the mapping's file.
#pragma once
#include "gx/input/gamepad/GxGamepadAttachment.h"

#include <cstdint>
#include <span>

class GxGamepadAnalogStick;

class GxGamepadMappingTable
{
public:
    /// Which translations an entry answers.
    enum class Way : std::uint8_t
    {
        BOTH,
        /// Only input id -> raw id (getRawID).
        TO_RAW,
        /// Only raw id -> input id (getID).
        TO_ID
    };

    /// One translation.
    struct Entry
    {
        std::int32_t input;
        std::int32_t raw;
        Way way = Way::BOTH;
    };

    /// The tables of a controller whose layout follows its attachment, one per attachment.
    struct ByAttachment
    {
        const GxGamepadMappingTable& bare;
        const GxGamepadMappingTable& nunchuck;
        const GxGamepadMappingTable& classic;

        /// The table of attachment (bare for NONE).
        [[nodiscard]] const GxGamepadMappingTable& of(GxGamepadAttachment attachment) const;
    };

    /// A table of its entries alone.
    constexpr explicit GxGamepadMappingTable(std::span<const Entry> entries) : _entries(entries) {}
    /// A table whose stick digital ids (LEFT_STICK_DIGITAL_UP to RIGHT_STICK_DIGITAL_LEFT) follow the sticks where
    /// no entry answers: getRawID reads left and right (the model's static sticks, kept by address), getID the
    /// sticks the mapping holds at the time.
    constexpr GxGamepadMappingTable(std::span<const Entry> entries, const GxGamepadAnalogStick& left,
                                    const GxGamepadAnalogStick& right)
        : _entries(entries), _left(&left), _right(&right)
    {
    }

    /// The input id of the first entry for rawID that answers getID; else, in a table that follows the sticks, the
    /// digital id of the raw id of left (up, down, left, right), then of right, a null stick skipped; else NONE.
    [[nodiscard]] std::int32_t idOf(std::int32_t rawID, const GxGamepadAnalogStick* left,
                                    const GxGamepadAnalogStick* right) const;
    /// The raw id of the first entry for inputID that answers getRawID; else, in a table that follows the sticks,
    /// the raw id of a stick digital id on the table's sticks; else -1.
    [[nodiscard]] std::int32_t rawOf(std::int32_t inputID) const;

private:
    std::span<const Entry> _entries;
    const GxGamepadAnalogStick* _left = nullptr;
    const GxGamepadAnalogStick* _right = nullptr;
};
