// A game controller that exists only in SDL (a virtual joystick), plugged in and out by a test, so that the
// kit's joystick road runs headless: its axes, hat and buttons reach the stage at the next event pump.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

namespace sdltest
{
class VirtualJoystick
{
public:
    /// Plugged in at once; the stage hears of it at its next pump.
    VirtualJoystick(const char* name, std::uint16_t vendor = 0, std::uint16_t product = 0, int axes = 6,
                    int buttons = 11, int hats = 1)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0)
            return;
        _instance = SDL_JoystickGetDeviceInstanceID(index);
        _joystick = SDL_JoystickOpen(index);
    }
    ~VirtualJoystick() { unplug(); }
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    [[nodiscard]] bool isPlugged() const { return _joystick != nullptr; }
    [[nodiscard]] SDL_JoystickID instanceId() const { return _instance; }

    // Values take effect at the next event pump, as SDL reads the device then.
    void setAxis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(_joystick, axis, value); }
    void setButton(int button, bool down) { SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0); }
    void setHat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(_joystick, hat, value); }

    /// Unplugged at once; the stage hears of it at its next pump.
    void unplug()
    {
        if (_joystick == nullptr)
            return;
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == _instance)
            {
                SDL_JoystickDetachVirtual(i);
                break;
            }
    }

private:
    SDL_JoystickID _instance = -1;
    SDL_Joystick* _joystick = nullptr;
};
} // namespace sdltest
