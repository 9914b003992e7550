// Kit-internal: turns SDL's joystick events (the joystick API, not the game-controller one) into the stage's
// joystick events ("deviceAdded", "axisMove", "buttonDown", "hatMove" ...), dispatched at once, between
// frames. Devices are opened as they are plugged in and get small ids, the lowest free one, reused once their
// device is gone. The stage owns one.
#pragma once
#include "kit/JoystickEvent.h"
#include "kit/SdlEventSink.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct SDL_JoyDeviceEvent;
struct SDL_JoyAxisEvent;
struct SDL_JoyBallEvent;
struct SDL_JoyHatEvent;
struct SDL_JoyButtonEvent;

namespace kit
{
class Stage;

class SdlJoystickTranslator : public SdlEventSink
{
public:
    /// A ball moving this many units in one event reads as a full -1 or 1.
    static constexpr double BALL_FULL_SCALE = 32;

    /// Starts SDL's joystick support (a warning on stderr and no joystick events when it cannot) and registers
    /// itself as an SDL event sink for stage, which must outlive it.
    explicit SdlJoystickTranslator(Stage& stage);
    ~SdlJoystickTranslator() override;
    SdlJoystickTranslator(const SdlJoystickTranslator&) = delete;
    SdlJoystickTranslator& operator=(const SdlJoystickTranslator&) = delete;

    void onSdlEvent(const SDL_Event& event) override;

    /// The model code a "deviceAdded" event carries for a device of that name and USB ids: 0 XInput, 2 PS4,
    /// 3 OUYA, 4 Mayflash Wii remote adapter, 5 Wii remote, 1 for anything else.
    [[nodiscard]] static int modelCode(std::string_view name, std::uint16_t vendor, std::uint16_t product);

private:
    struct Device
    {
        std::int32_t instanceId = -1; // SDL's id of the opened joystick; grows with every plug-in
        int device = 0;               // the small id the stage's events carry
        std::vector<double> axes;     // every axis, -1 to 1, sent whole with each axis change
    };

    void onAdded(const SDL_JoyDeviceEvent& added);
    void onRemoved(const SDL_JoyDeviceEvent& removed);
    void onAxis(const SDL_JoyAxisEvent& motion);
    void onBall(const SDL_JoyBallEvent& motion);
    void onHat(const SDL_JoyHatEvent& motion);
    void onButton(const SDL_JoyButtonEvent& button, bool down);
    [[nodiscard]] Device* find(std::int32_t instanceId);
    [[nodiscard]] int freeDeviceId() const;
    void dispatch(const char* type, int device, int id = 0, double x = 0, double y = 0);

    Stage& _stage;
    bool _joysticksUp = false;
    std::vector<Device> _devices;
    JoystickEvent _axisEvent{JoystickEvent::AXIS_MOVE}; // reused, so an axis change allocates nothing
};
} // namespace kit
