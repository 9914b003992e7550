// Whether and how the stage reports touch input. Touch events are sent only in TOUCH_POINT mode.
#pragma once
#include <cstdint>

namespace kit
{
enum class MultitouchInputMode : std::uint8_t
{
    NONE = 0,
    GESTURE = 1,
    TOUCH_POINT = 2
};

class Multitouch
{
public:
    Multitouch() = delete;

    /// The number of fingers the kit reports it can follow at once; it does not limit the touch events.
    static constexpr int maxTouchPoints = 2;

    [[nodiscard]] static MultitouchInputMode get_inputMode();
    /// TOUCH_POINT switches "touchBegin", "touchMove" and "touchEnd" on; any other mode switches them off.
    static void set_inputMode(MultitouchInputMode mode);
};
} // namespace kit
