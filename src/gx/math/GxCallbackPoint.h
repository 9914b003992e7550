// A point that reports every change of its coordinates to callbacks. It never enters a pool.
#pragma once
#include "gx/math/GxPoint.h"

#include <functional>

class GxCallbackPoint : public GxPoint
{
public:
    using Callback = std::function<void(GxPoint*)>;

    /// With only an x callback, that callback also stands in for the y and the xy callbacks.
    explicit GxCallbackPoint(Callback setXCallback, Callback setYCallback = nullptr, Callback setXYCallback = nullptr);

    /// Does nothing: a callback point is never pooled.
    void put() override {}
    /// Drops the callbacks; no change is reported afterwards.
    void destroy() override;
    /// The x and y callbacks run through the setters, then the xy callback.
    GxPoint* set(double x = 0, double y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;

private:
    Callback _setXCallback;
    Callback _setYCallback;
    Callback _setXYCallback;
};
