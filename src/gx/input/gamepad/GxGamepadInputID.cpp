/*
 * Translates between input ids and their names in both directions. One table, NAMES, feeds two
 * hash maps, each built on its first request, and the two lookups search those maps. A new id
 * therefore needs one new row to be found both ways.
 */
#include "gx/input/gamepad/GxGamepadInputID.h"

namespace
{
using ID = GxGamepadInputID;

// Names must be unique and in upper case, as fromString searches with an upper-cased key. NONE has
// no row, so both lookups treat it as unknown.
const struct
{
    const char* name;
    std::int32_t id;
} NAMES[] = {
    {"ANY", ID::ANY},
    {"A", ID::A},
    {"B", ID::B},
    {"X", ID::X},
    {"Y", ID::Y},
    {"LEFT_SHOULDER", ID::LEFT_SHOULDER},
    {"RIGHT_SHOULDER", ID::RIGHT_SHOULDER},
    {"BACK", ID::BACK},
    {"START", ID::START},
    {"LEFT_STICK_CLICK", ID::LEFT_STICK_CLICK},
    {"RIGHT_STICK_CLICK", ID::RIGHT_STICK_CLICK},
    {"GUIDE", ID::GUIDE},
    {"DPAD_UP", ID::DPAD_UP},
    {"DPAD_DOWN", ID::DPAD_DOWN},
    {"DPAD_LEFT", ID::DPAD_LEFT},
    {"DPAD_RIGHT", ID::DPAD_RIGHT},
    {"LEFT_TRIGGER_BUTTON", ID::LEFT_TRIGGER_BUTTON},
    {"RIGHT_TRIGGER_BUTTON", ID::RIGHT_TRIGGER_BUTTON},
    {"LEFT_TRIGGER", ID::LEFT_TRIGGER},
    {"RIGHT_TRIGGER", ID::RIGHT_TRIGGER},
    {"LEFT_ANALOG_STICK", ID::LEFT_ANALOG_STICK},
    {"RIGHT_ANALOG_STICK", ID::RIGHT_ANALOG_STICK},
    {"DPAD", ID::DPAD},
    {"LEFT_TRIGGER_FAKE", ID::LEFT_TRIGGER_FAKE},
    {"RIGHT_TRIGGER_FAKE", ID::RIGHT_TRIGGER_FAKE},
    {"LEFT_STICK_FAKE", ID::LEFT_STICK_FAKE},
    {"RIGHT_STICK_FAKE", ID::RIGHT_STICK_FAKE},
    {"TILT_PITCH", ID::TILT_PITCH},
    {"TILT_ROLL", ID::TILT_ROLL},
    {"POINTER_X", ID::POINTER_X},
    {"POINTER_Y", ID::POINTER_Y},
    {"EXTRA_0", ID::EXTRA_0},
    {"EXTRA_1", ID::EXTRA_1},
    {"EXTRA_2", ID::EXTRA_2},
    {"EXTRA_3", ID::EXTRA_3},
    {"LEFT_STICK_DIGITAL_UP", ID::LEFT_STICK_DIGITAL_UP},
    {"LEFT_STICK_DIGITAL_RIGHT", ID::LEFT_STICK_DIGITAL_RIGHT},
    {"LEFT_STICK_DIGITAL_DOWN", ID::LEFT_STICK_DIGITAL_DOWN},
    {"LEFT_STICK_DIGITAL_LEFT", ID::LEFT_STICK_DIGITAL_LEFT},
    {"RIGHT_STICK_DIGITAL_UP", ID::RIGHT_STICK_DIGITAL_UP},
    {"RIGHT_STICK_DIGITAL_RIGHT", ID::RIGHT_STICK_DIGITAL_RIGHT},
    {"RIGHT_STICK_DIGITAL_DOWN", ID::RIGHT_STICK_DIGITAL_DOWN},
    {"RIGHT_STICK_DIGITAL_LEFT", ID::RIGHT_STICK_DIGITAL_LEFT},
};
} // namespace

std::int32_t GxGamepadInputID::fromString(std::string_view name)
{
    // Works on a copy, since the view is read-only: "dpad_up" becomes "DPAD_UP" and finds 11.
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const auto& map = fromStringMap();
    const auto found = map.find(upper);
    return found == map.end() ? NONE : found->second;
}

std::optional<std::string> GxGamepadInputID::toString(std::int32_t id)
{
    const auto& map = toStringMap();
    const auto found = map.find(id);
    // Ids are plain ints, so a miss is an ordinary case: 11 gives "DPAD_UP", 42 gives nullopt.
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

const std::unordered_map<std::string, std::int32_t>& GxGamepadInputID::fromStringMap()
{
    // The lambda runs once, on the first call; other threads arriving meanwhile wait for it to
    // finish.
    static const std::unordered_map<std::string, std::int32_t> map = []
    {
        std::unordered_map<std::string, std::int32_t> m;
        for (const auto& entry : NAMES)
            m.emplace(entry.name, entry.id);
        return m;
    }();
    return map;
}

const std::unordered_map<std::int32_t, std::string>& GxGamepadInputID::toStringMap()
{
    static const std::unordered_map<std::int32_t, std::string> map = []
    {
        std::unordered_map<std::int32_t, std::string> m;
        // emplace keeps the first pair of a key, so a second name for one id would be dropped here
        // while fromStringMap still accepted it.
        for (const auto& entry : NAMES)
            m.emplace(entry.id, entry.name);
        return m;
    }();
    return map;
}
