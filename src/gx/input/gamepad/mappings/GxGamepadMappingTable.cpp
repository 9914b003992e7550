#include "gx/input/gamepad/mappings/GxGamepadMappingTable.h"

#include "gx/input/gamepad/GxGamepadInputID.h"

std::int32_t GxGamepadMappingTable::idOf(std::span<const Entry> table, std::int32_t rawID)
{
    for (const Entry& e : table)
        if (e.twoWay && e.raw == rawID)
            return e.input;
    return GxGamepadInputID::NONE;
}

std::int32_t GxGamepadMappingTable::rawOf(std::span<const Entry> table, std::int32_t inputID)
{
    for (const Entry& e : table)
        if (e.input == inputID)
            return e.raw;
    return -1;
}
