#include "platform/tween/Ease.h"

#include <cmath>

namespace Engine {
namespace {

constexpr double Pi = 3.14159265358979323846;
// Overshoot of the back curves (about 10 %), and its scaled form for the in-out curve.
constexpr double BackOvershoot = 1.70158;
constexpr double BackOvershootInOut = BackOvershoot * 1.525;

double Power(double t, int exponent) {
    double r = 1.0;
    for (int i = 0; i < exponent; ++i) {
        r *= t;
    }
    return r;
}

double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return n * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The in-curve of each family; out and in-out curves are built from it where the family
// is symmetric, so that the three always agree.
double In(Ease family, double t) {
    switch (family) {
        case Ease::InSine:
            return 1.0 - std::cos(t * Pi / 2.0);
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::InExpo:
            return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::InBack:
            return (BackOvershoot + 1.0) * t * t * t - BackOvershoot * t * t;
        case Ease::InElastic:
            return -std::pow(2.0, 10.0 * t - 10.0) *
                   std::sin((t * 10.0 - 10.75) * (2.0 * Pi / 3.0));
        case Ease::InBounce:
            return 1.0 - OutBounce(1.0 - t);
        default:
            return t;
    }
}

double Out(Ease family, double t) {
    if (family == Ease::InBounce) {
        return OutBounce(t);
    }
    return 1.0 - In(family, 1.0 - t);
}

double InOut(Ease family, double t) {
    switch (family) {
        case Ease::InBack: {
            // The in-out back curve overshoots by a larger factor than the in curve.
            constexpr double c = BackOvershootInOut;
            if (t < 0.5) {
                return Power(2.0 * t, 2) * ((c + 1.0) * 2.0 * t - c) / 2.0;
            }
            return (Power(2.0 * t - 2.0, 2) * ((c + 1.0) * (2.0 * t - 2.0) + c) + 2.0) / 2.0;
        }
        case Ease::InElastic: {
            // The in-out elastic curve swings with a longer period than the in curve.
            const double w = 2.0 * Pi / 4.5;
            if (t < 0.5) {
                return -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * w)) / 2.0;
            }
            return std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * w) / 2.0 + 1.0;
        }
        default:
            return t < 0.5 ? In(family, 2.0 * t) / 2.0 : 1.0 - In(family, 2.0 - 2.0 * t) / 2.0;
    }
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    if (ease == Ease::Linear) {
        return t;
    }
    // Within a family the values run In, Out, InOut.
    const int offset = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const auto family = static_cast<Ease>(static_cast<int>(Ease::InSine) + offset / 3 * 3);
    const double x = t;
    switch (offset % 3) {
        case 0:
            return static_cast<float>(In(family, x));
        case 1:
            return static_cast<float>(Out(family, x));
        default:
            return static_cast<float>(InOut(family, x));
    }
}

}  // namespace Engine
