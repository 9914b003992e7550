// The model-independent ids of a gamepad's inputs; every mapping translates them to and from the device's own
// raw numbers. An id is a plain int: any integer may be passed where an id is expected.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class GxGamepadInputID
{
public:
    GxGamepadInputID() = delete;

    static constexpr std::int32_t ANY = -2;
    static constexpr std::int32_t NONE = -1;
    static constexpr std::int32_t A = 0;
    static constexpr std::int32_t B = 1;
    static constexpr std::int32_t X = 2;
    static constexpr std::int32_t Y = 3;
    static constexpr std::int32_t LEFT_SHOULDER = 4;
    static constexpr std::int32_t RIGHT_SHOULDER = 5;
    static constexpr std::int32_t BACK = 6;
    static constexpr std::int32_t START = 7;
    static constexpr std::int32_t LEFT_STICK_CLICK = 8;
    static constexpr std::int32_t RIGHT_STICK_CLICK = 9;
    static constexpr std::int32_t GUIDE = 10;
    static constexpr std::int32_t DPAD_UP = 11;
    static constexpr std::int32_t DPAD_DOWN = 12;
    static constexpr std::int32_t DPAD_LEFT = 13;
    static constexpr std::int32_t DPAD_RIGHT = 14;
    static constexpr std::int32_t LEFT_TRIGGER_BUTTON = 15;
    static constexpr std::int32_t RIGHT_TRIGGER_BUTTON = 16;
    static constexpr std::int32_t LEFT_TRIGGER = 17;
    static constexpr std::int32_t RIGHT_TRIGGER = 18;
    static constexpr std::int32_t LEFT_ANALOG_STICK = 19;
    static constexpr std::int32_t RIGHT_ANALOG_STICK = 20;
    static constexpr std::int32_t DPAD = 21;
    static constexpr std::int32_t LEFT_TRIGGER_FAKE = 22;
    static constexpr std::int32_t RIGHT_TRIGGER_FAKE = 23;
    static constexpr std::int32_t LEFT_STICK_FAKE = 24;
    static constexpr std::int32_t RIGHT_STICK_FAKE = 25;
    static constexpr std::int32_t TILT_PITCH = 26;
    static constexpr std::int32_t TILT_ROLL = 27;
    static constexpr std::int32_t POINTER_X = 28;
    static constexpr std::int32_t POINTER_Y = 29;
    static constexpr std::int32_t EXTRA_0 = 30;
    static constexpr std::int32_t EXTRA_1 = 31;
    static constexpr std::int32_t EXTRA_2 = 32;
    static constexpr std::int32_t EXTRA_3 = 33;
    static constexpr std::int32_t LEFT_STICK_DIGITAL_UP = 34;
    static constexpr std::int32_t LEFT_STICK_DIGITAL_RIGHT = 35;
    static constexpr std::int32_t LEFT_STICK_DIGITAL_DOWN = 36;
    static constexpr std::int32_t LEFT_STICK_DIGITAL_LEFT = 37;
    static constexpr std::int32_t RIGHT_STICK_DIGITAL_UP = 38;
    static constexpr std::int32_t RIGHT_STICK_DIGITAL_RIGHT = 39;
    static constexpr std::int32_t RIGHT_STICK_DIGITAL_DOWN = 40;
    static constexpr std::int32_t RIGHT_STICK_DIGITAL_LEFT = 41;

    /// The id named name, ASCII letters compared without case; NONE for a name outside the table ("NONE" too).
    [[nodiscard]] static std::int32_t fromString(std::string_view name);
    /// The name of id; nullopt for an id without one (NONE, below ANY, above RIGHT_STICK_DIGITAL_LEFT).
    [[nodiscard]] static std::optional<std::string> toString(std::int32_t id);

    /// Name to id, every name of the table but NONE (43 entries); built on first use, never changed.
    [[nodiscard]] static const std::unordered_map<std::string, std::int32_t>& fromStringMap();
    /// The same pairs the other way round.
    [[nodiscard]] static const std::unordered_map<std::int32_t, std::string>& toStringMap();
};
