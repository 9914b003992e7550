/*
 * Extends the point's setters so that a callback runs after the new coordinate is stored and can
 * read it from the point it receives.
 */
#include "gx/math/GxCallbackPoint.h"

GxCallbackPoint::GxCallbackPoint(Callback setXCallback, Callback setYCallback, Callback setXYCallback)
    : _setXCallback(std::move(setXCallback)), _setYCallback(std::move(setYCallback)),
      _setXYCallback(std::move(setXYCallback))
{
    if (_setXCallback)
    {
        if (!_setYCallback)
            _setYCallback = _setXCallback;
        if (!_setXYCallback)
            _setXYCallback = _setXCallback;
    }
}

void GxCallbackPoint::destroy()
{
    GxPoint::destroy();
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

GxPoint* GxCallbackPoint::set(double newX, double newY)
{
    // The base method calls the virtual setters, so set(3, 4) with only an x callback given runs
    // that callback three times. The first run still sees the old y.
    GxPoint::set(newX, newY);
    if (_setXYCallback)
        _setXYCallback(this);
    return this;
}

double GxCallbackPoint::set_x(double value)
{
    GxPoint::set_x(value);
    if (_setXCallback)
        _setXCallback(this);
    return value;
}

double GxCallbackPoint::set_y(double value)
{
    GxPoint::set_y(value);
    if (_setYCallback)
        _setYCallback(this);
    return value;
}
