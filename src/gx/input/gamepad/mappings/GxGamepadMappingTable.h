// A model's translations as a table, for the mappings that read theirs from data rather than a switch.
#pragma once
#include <cstdint>
#include <span>

class GxGamepadMappingTable
{
public:
    /// One translation; a one-way entry answers only input id -> raw id.
    struct Entry
    {
        std::int32_t input;
        std::int32_t raw;
        bool twoWay = true;
    };

    GxGamepadMappingTable() = delete;

    /// The input id of the first two-way entry for rawID, else GxGamepadInputID::NONE.
    [[nodiscard]] static std::int32_t idOf(std::span<const Entry> table, std::int32_t rawID);
    /// The raw id of the first entry for inputID, else -1.
    [[nodiscard]] static std::int32_t rawOf(std::span<const Entry> table, std::int32_t inputID);
};
