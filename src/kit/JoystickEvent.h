// A game controller's button, axis, hat, ball or connection change, sent to the stage between frames.
// device is a small id, reused once its device is gone.
#pragma once
#include "kit/Event.h"

#include <utility>
#include <vector>

namespace kit
{
class JoystickEvent : public Event
{
public:
    /// axis holds every axis of the device, -1 to 1 (triggers rest at -1).
    static constexpr const char* AXIS_MOVE = "axisMove";
    /// x and y: the ball's motion, -1 to 1.
    static constexpr const char* BALL_MOVE = "ballMove";
    /// id: the device's own button number.
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    /// x and y each -1, 0 or 1; up is y = -1. id: the hat's number.
    static constexpr const char* HAT_MOVE = "hatMove";
    /// x: the model code (0 XInput, 2 PS4, 3 OUYA, 4 Mayflash Wii remote adapter, 5 Wii remote, 1 unknown).
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    explicit JoystickEvent(std::string type, bool bubbles = false, bool cancelable = false, int deviceValue = 0,
                           int idValue = 0, double xValue = 0, double yValue = 0, double zValue = 0)
        : Event(std::move(type), bubbles, cancelable), device(deviceValue), id(idValue), x(xValue), y(yValue), z(zValue)
    {
    }

    int device = 0;
    int id = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    std::vector<double> axis;
};
} // namespace kit
