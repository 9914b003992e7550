/*
 * Opens each joystick SDL announces and republishes its input on the stage under a small device
 * id. Control enters through onSdlEvent, which hands each joystick event to one handler; the
 * handlers for input look their device up by SDL's instance id and drop the event when _devices
 * has no entry for it. Axis changes go out through one reused event, the rest through dispatch.
 * The destructor undoes the constructor's work in reverse, and only if SDL's joystick support came
 * up.
 */
#include "kit/input/SdlJoystickTranslator.h"

#include "kit/Stage.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace
{
// Dividing by 32767 makes the high end exactly 1; -32768 would come out just below -1, so it is
// clamped.
double normalisedAxis(Sint16 value)
{
    // SDL's range is -32768 to 32767; a trigger at rest reports the low end, -1.
    return std::max(-1.0, static_cast<double>(value) / 32767.0);
}

// Case-sensitive, so both the name and the part must already be in lower case.
bool contains(const std::string& lowerName, const char* part)
{
    return lowerName.find(part) != std::string::npos;
}

constexpr std::uint16_t VENDOR_SONY = 0x054C;
constexpr std::uint16_t VENDOR_MICROSOFT = 0x045E;
// Compared only together with VENDOR_SONY, because a USB product id means something only within
// its vendor.
constexpr std::uint16_t DUALSHOCK4_PRODUCTS[] = {0x05C4, 0x09CC, 0x0BA0};
} // namespace

namespace kit
{
SdlJoystickTranslator::SdlJoystickTranslator(Stage& stage) : _stage(stage)
{
    // Joystick events reach a window that has no keyboard focus too (a headless stage never has it); while the
    // window is unfocused the engine does not update, and it resets its gamepads when focus goes.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
    {
        std::fprintf(stderr, "kit: no joystick support (%s); game controllers are ignored\n", SDL_GetError());
        return;
    }
    // Set only after SDL's start succeeded; the destructor reads it to know whether there is a
    // sink to remove and a subsystem to quit.
    _joysticksUp = true;
    addSdlEventSink(this);
}

SdlJoystickTranslator::~SdlJoystickTranslator()
{
    if (!_joysticksUp)
        return;
    // Unregistered first, so no event can reach the handlers while the devices are being closed;
    // the subsystem goes last, after its joysticks.
    removeSdlEventSink(this);
    for (const Device& d : _devices)
        if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(d.instanceId))
            SDL_JoystickClose(joystick);
    _devices.clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void SdlJoystickTranslator::onSdlEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_JOYDEVICEADDED:
        onAdded(event.jdevice);
        break;
    case SDL_JOYDEVICEREMOVED:
        onRemoved(event.jdevice);
        break;
    case SDL_JOYAXISMOTION:
        onAxis(event.jaxis);
        break;
    case SDL_JOYBALLMOTION:
        onBall(event.jball);
        break;
    case SDL_JOYHATMOTION:
        onHat(event.jhat);
        break;
    case SDL_JOYBUTTONDOWN:
        onButton(event.jbutton, true);
        break;
    case SDL_JOYBUTTONUP:
        onButton(event.jbutton, false);
        break;
    default:
        break;
    }
}

// The first match wins, so the order of the tests matters. A name holding both "mayflash" and
// "wiimote" gives 4; with the first two tests swapped it would give 5.
int SdlJoystickTranslator::modelCode(std::string_view name, std::uint16_t vendor, std::uint16_t product)
{
    std::string lower(name);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which the bytes of a UTF-8 name can be where char is signed.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (contains(lower, "mayflash") && contains(lower, "wii"))
        return 4;
    if (contains(lower, "wii remote") || contains(lower, "wiimote") || contains(lower, "rvl-cnt"))
        return 5;
    if (contains(lower, "ouya"))
        return 3;
    // The USB ids catch a pad whose name says nothing of its model: "Wireless Controller" with
    // 0x054C and 0x09CC gives 2.
    const bool dualShock4 =
        vendor == VENDOR_SONY && std::find(std::begin(DUALSHOCK4_PRODUCTS), std::end(DUALSHOCK4_PRODUCTS), product) !=
                                     std::end(DUALSHOCK4_PRODUCTS);
    if (dualShock4 || contains(lower, "ps4") || contains(lower, "dualshock 4"))
        return 2;
    if (vendor == VENDOR_MICROSOFT || contains(lower, "xbox") || contains(lower, "x-box") || contains(lower, "xinput"))
        return 0;
    return 1;
}

void SdlJoystickTranslator::onAdded(const SDL_JoyDeviceEvent& added)
{
    // For this event, which is a device index, valid for opening only; in the other joystick
    // events it is the instance id.
    SDL_Joystick* joystick = SDL_JoystickOpen(added.which);
    if (joystick == nullptr)
        return;
    const SDL_JoystickID instanceId = SDL_JoystickInstanceID(joystick);
    // SDL may announce a device twice (once at start-up, once on the queue); it is opened only once.
    if (find(instanceId) != nullptr)
    {
        // SDL counts opens of the same device, so this gives back the extra one and leaves the
        // first open.
        SDL_JoystickClose(joystick);
        return;
    }
    Device d;
    d.instanceId = instanceId;
    d.device = freeDeviceId();
    // SDL returns a negative count on failure; it becomes 0 before the conversion to an unsigned
    // size.
    const int axisCount = std::max(0, SDL_JoystickNumAxes(joystick));
    d.axes.reserve(static_cast<std::size_t>(axisCount));
    // Seeded with the present positions, so that the first axis event, which carries all axes, is
    // right for those that have not moved.
    for (int i = 0; i < axisCount; ++i)
        d.axes.push_back(normalisedAxis(SDL_JoystickGetAxis(joystick, i)));
    const char* name = SDL_JoystickName(joystick);
    // SDL may have no name for the device; a null pointer must not reach the string_view.
    const int code = modelCode(name ? name : "", SDL_JoystickGetVendor(joystick), SDL_JoystickGetProduct(joystick));
    const int device = d.device;
    // Listed before the event goes out, so the id already counts as taken while listeners run.
    _devices.push_back(std::move(d));
    // The model code travels as the event's x value; id stays 0.
    dispatch(JoystickEvent::DEVICE_ADDED, device, 0, code);
}

void SdlJoystickTranslator::onRemoved(const SDL_JoyDeviceEvent& removed)
{
    auto it =
        std::find_if(_devices.begin(), _devices.end(), [&](const Device& d) { return d.instanceId == removed.which; });
    if (it == _devices.end())
        return;
    // Copied out because the erase below invalidates the iterator.
    const int device = it->device;
    if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(it->instanceId))
        SDL_JoystickClose(joystick);
    // Freed before the event, so that a listener sees the id as free again.
    _devices.erase(it);
    dispatch(JoystickEvent::DEVICE_REMOVED, device);
}

void SdlJoystickTranslator::onAxis(const SDL_JoyAxisEvent& motion)
{
    Device* d = find(motion.which);
    if (d == nullptr)
        return;
    const auto index = static_cast<std::size_t>(motion.axis);
    // An axis beyond the count given at opening extends the list: with 2 axes, index 4 makes it 5
    // long, and axes 2 and 3 read 0 until they move.
    if (index >= d->axes.size())
        d->axes.resize(index + 1, 0.0);
    d->axes[index] = normalisedAxis(motion.value);
    _axisEvent.device = d->device;
    _axisEvent.axis.assign(d->axes.begin(), d->axes.end());
    _stage.dispatchEvent(_axisEvent);
}

void SdlJoystickTranslator::onBall(const SDL_JoyBallEvent& motion)
{
    const Device* d = find(motion.which);
    if (d == nullptr)
        return;
    // The scale is a double, so the division keeps fractions: 16 units give 0.5, and 64 are
    // clamped to 1.
    const double x = std::clamp(motion.xrel / BALL_FULL_SCALE, -1.0, 1.0);
    const double y = std::clamp(motion.yrel / BALL_FULL_SCALE, -1.0, 1.0);
    dispatch(JoystickEvent::BALL_MOVE, d->device, motion.ball, x, y);
}

void SdlJoystickTranslator::onHat(const SDL_JoyHatEvent& motion)
{
    const Device* d = find(motion.which);
    if (d == nullptr)
        return;
    // The hat's value is a bit mask, so a diagonal sets both axes: left and up together give (-1,
    // -1), the centre (0, 0). Up is negative.
    const double x = (motion.value & SDL_HAT_LEFT) ? -1 : (motion.value & SDL_HAT_RIGHT) ? 1 : 0;
    const double y = (motion.value & SDL_HAT_UP) ? -1 : (motion.value & SDL_HAT_DOWN) ? 1 : 0;
    dispatch(JoystickEvent::HAT_MOVE, d->device, motion.hat, x, y);
}

void SdlJoystickTranslator::onButton(const SDL_JoyButtonEvent& button, bool down)
{
    const Device* d = find(button.which);
    if (d == nullptr)
        return;
    dispatch(down ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP, d->device, button.button);
}

// The pointer leads into _devices and holds only until a device is added or removed; null for an
// unknown id.
SdlJoystickTranslator::Device* SdlJoystickTranslator::find(std::int32_t instanceId)
{
    auto it =
        std::find_if(_devices.begin(), _devices.end(), [&](const Device& d) { return d.instanceId == instanceId; });
    return it == _devices.end() ? nullptr : &*it;
}

// Tries ids upwards from 0: with 0 and 2 in use it returns 1. The loop ends because the list is
// finite.
int SdlJoystickTranslator::freeDeviceId() const
{
    for (int id = 0;; ++id)
        if (std::none_of(_devices.begin(), _devices.end(), [id](const Device& d) { return d.device == id; }))
            return id;
}

void SdlJoystickTranslator::dispatch(const char* type, int device, int id, double x, double y)
{
    JoystickEvent event(type, false, false, device, id, x, y);
    _stage.dispatchEvent(event);
}
} // namespace kit
