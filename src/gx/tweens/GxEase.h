// The easing curves: each maps a tween's linear progress t (0 to 1) to an eased progress. Stateless apart from
// the two elastic settings; inputs are not clamped, so a t outside 0..1 runs through the same formula.
#pragma once
#include "core/Delegate.h"

#include <numbers>

/// An ease as a tween holds it: a function of one number, any function value of that shape.
using GxEaseFunction = core::Delegate<double(double)>;

class GxEase
{
public:
    GxEase() = delete;

    static constexpr double PI2 = std::numbers::pi * 0.5;
    /// The break points and offsets of the bounce curve.
    static constexpr double B1 = 1 / 2.75;
    static constexpr double B2 = 2 / 2.75;
    static constexpr double B3 = 1.5 / 2.75;
    static constexpr double B4 = 2.5 / 2.75;
    static constexpr double B5 = 2.25 / 2.75;
    static constexpr double B6 = 2.625 / 2.75;
    /// Read by the elastic eases at every call, so a change applies to every later one.
    static inline double ELASTIC_AMPLITUDE = 1;
    static inline double ELASTIC_PERIOD = 0.4;

    [[nodiscard]] static double quadIn(double t);
    [[nodiscard]] static double quadOut(double t);
    [[nodiscard]] static double quadInOut(double t);
    [[nodiscard]] static double cubeIn(double t);
    [[nodiscard]] static double cubeOut(double t);
    [[nodiscard]] static double cubeInOut(double t);
    [[nodiscard]] static double quartIn(double t);
    [[nodiscard]] static double quartOut(double t);
    [[nodiscard]] static double quartInOut(double t);
    [[nodiscard]] static double quintIn(double t);
    [[nodiscard]] static double quintOut(double t);
    [[nodiscard]] static double quintInOut(double t);
    [[nodiscard]] static double sineIn(double t);
    [[nodiscard]] static double sineOut(double t);
    [[nodiscard]] static double sineInOut(double t);
    [[nodiscard]] static double bounceIn(double t);
    [[nodiscard]] static double bounceOut(double t);
    [[nodiscard]] static double bounceInOut(double t);
    [[nodiscard]] static double circIn(double t);
    [[nodiscard]] static double circOut(double t);
    [[nodiscard]] static double circInOut(double t);
    /// Starts at 2^-10, not 0; a tween still ends on its target, since its last update skips the ease.
    [[nodiscard]] static double expoIn(double t);
    /// Ends at 1 - 2^-10.
    [[nodiscard]] static double expoOut(double t);
    [[nodiscard]] static double expoInOut(double t);
    /// Dips to about -0.1 before rising.
    [[nodiscard]] static double backIn(double t);
    /// Overshoots to about 1.1 before settling.
    [[nodiscard]] static double backOut(double t);
    [[nodiscard]] static double backInOut(double t);
    [[nodiscard]] static double elasticIn(double t);
    /// Swings to about 1.2748 near t = 0.1735 with the default settings.
    [[nodiscard]] static double elasticOut(double t);
    [[nodiscard]] static double elasticInOut(double t);
};
