/*
 * Turns linear progress into eased progress by pure arithmetic. The in and out forms mirror each
 * other, out(t) = 1 - in(1 - t), though the elastic pair does so just at amplitude 1. Apart from
 * elasticInOut, an in-out form is a half-size in curve followed by a half-size out curve, meeting
 * at 0.5.
 */
#include "gx/tweens/GxEase.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double PI = std::numbers::pi;

// The overshoot constant of the back eases is 1.70158; the formulas carry it as 1.70158 and 1 + 1.70158.
constexpr double BACK_A = 2.70158;
constexpr double BACK_B = 1.70158;

double pow4(double v)
{
    return v * v * v * v;
}

// The odd power keeps the sign of t - 1 where pow4 drops it, so quintOut adds the power and
// quartOut subtracts it.
double pow5(double v)
{
    return v * v * v * v * v;
}
} // namespace

double GxEase::quadIn(double t)
{
    return t * t;
}

double GxEase::quadOut(double t)
{
    return -t * (t - 2);
}

double GxEase::quadInOut(double t)
{
    return t <= 0.5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2;
}

double GxEase::cubeIn(double t)
{
    return t * t * t;
}

double GxEase::cubeOut(double t)
{
    return 1 + (t - 1) * (t - 1) * (t - 1);
}

double GxEase::cubeInOut(double t)
{
    return t <= 0.5 ? t * t * t * 4 : 1 + (t - 1) * (t - 1) * (t - 1) * 4;
}

double GxEase::quartIn(double t)
{
    return pow4(t);
}

double GxEase::quartOut(double t)
{
    return 1 - pow4(t - 1);
}

double GxEase::quartInOut(double t)
{
    return t <= 0.5 ? pow4(t) * 8 : (1 - pow4(t * 2 - 2)) / 2 + 0.5;
}

double GxEase::quintIn(double t)
{
    return pow5(t);
}

double GxEase::quintOut(double t)
{
    return pow5(t - 1) + 1;
}

double GxEase::quintInOut(double t)
{
    const double u = t * 2;
    return u < 1 ? pow5(u) / 2 : (pow5(u - 2) + 2) / 2;
}

double GxEase::sineIn(double t)
{
    return -std::cos(PI2 * t) + 1;
}

double GxEase::sineOut(double t)
{
    return std::sin(PI2 * t);
}

double GxEase::sineInOut(double t)
{
    return -std::cos(PI * t) / 2 + 0.5;
}

double GxEase::bounceIn(double t)
{
    return 1 - bounceOut(1 - t);
}

double GxEase::bounceOut(double t)
{
    // 7.5625 is 2.75 squared, so the first parabola reaches 1 at B1. The later arcs dip to 0.75,
    // 0.9375 and 0.984375 at B3, B5 and B6, and touch 1 again at the break points and at t = 1.
    if (t < B1)
        return 7.5625 * t * t;
    if (t < B2)
        return 7.5625 * (t - B3) * (t - B3) + 0.75;
    if (t < B4)
        return 7.5625 * (t - B5) * (t - B5) + 0.9375;
    return 7.5625 * (t - B6) * (t - B6) + 0.984375;
}

double GxEase::bounceInOut(double t)
{
    return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : bounceOut(2 * t - 1) / 2 + 0.5;
}

double GxEase::circIn(double t)
{
    return -(std::sqrt(1 - t * t) - 1);
}

double GxEase::circOut(double t)
{
    return std::sqrt(1 - (t - 1) * (t - 1));
}

double GxEase::circInOut(double t)
{
    return t <= 0.5 ? (std::sqrt(1 - t * t * 4) - 1) / -2 : (std::sqrt(1 - (t * 2 - 2) * (t * 2 - 2)) + 1) / 2;
}

double GxEase::expoIn(double t)
{
    return std::exp2(10 * (t - 1));
}

double GxEase::expoOut(double t)
{
    return -std::exp2(-10 * t) + 1;
}

double GxEase::expoInOut(double t)
{
    return t < 0.5 ? std::exp2(10 * (t * 2 - 1)) / 2 : (-std::exp2(-10 * (t * 2 - 1)) + 2) / 2;
}

double GxEase::backIn(double t)
{
    // Ends on 1 because the constants differ by 1, and is negative until t passes 1.70158 /
    // 2.70158, about 0.63.
    return t * t * (BACK_A * t - BACK_B);
}

double GxEase::backOut(double t)
{
    const double u = t - 1;
    return 1 - u * u * (-BACK_A * u - BACK_B);
}

double GxEase::backInOut(double t)
{
    const double u = t * 2;
    if (u < 1)
        return u * u * (BACK_A * u - BACK_B) / 2;
    const double v = u - 2;
    return (1 + v * v * (BACK_A * v + BACK_B)) / 2 + 0.5;
}

double GxEase::elasticIn(double t)
{
    // This phase shift (0.1 with the defaults) makes the curve end on 1, as the sine at t = 1 is
    // -1 / amplitude. An amplitude strictly between -1 and 1 gives NaN.
    const double s = std::asin(1 / ELASTIC_AMPLITUDE) * (ELASTIC_PERIOD / (2 * PI));
    return -(ELASTIC_AMPLITUDE * std::exp2(10 * (t - 1)) * std::sin((t - 1 - s) * (2 * PI) / ELASTIC_PERIOD));
}

double GxEase::elasticOut(double t)
{
    const double s = std::asin(1 / ELASTIC_AMPLITUDE) * (ELASTIC_PERIOD / (2 * PI));
    return ELASTIC_AMPLITUDE * std::exp2(-10 * t) * std::sin((t - s) * (2 * PI) / ELASTIC_PERIOD) + 1;
}

double GxEase::elasticInOut(double t)
{
    const double u = t - 0.5;
    // The amplitude setting plays no part here; the quarter-period shift makes the wave -1 at t =
    // 0.5, where both branches give 0.5.
    const double wave = std::sin((u - ELASTIC_PERIOD / 4) * (2 * PI) / ELASTIC_PERIOD);
    if (t < 0.5)
        return -0.5 * std::exp2(10 * u) * wave;
    return 0.5 * std::exp2(-10 * u) * wave + 1;
}
