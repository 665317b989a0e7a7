/*
 * Checks the curves behind Easing::Evaluate, which maps progress t to an eased share of the way.
 * Fixed points pin the formulas, a walk over the EnumNames table pins both ends of the named
 * curves, and mirror relations tie out and in-out curves to their in curve. The last test covers
 * Back and Elastic, whose values leave the range 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

using namespace Engine;

namespace {

struct Known {
    Ease ease;
    float t;
    float value;
};

// Enters only the InBack case: (s + 1)t^3 - s t^2 at t = 0.5 gives 0.3377 - 0.4254 = -0.0877, so
// it has to match the constant the curve uses.
constexpr float Overshoot = 1.70158f;

}  // namespace

TEST(Easing, CurvesGiveTheirKnownValues) {
    // In-out cases squeeze the in curve into the first half: InOutBounce at 0.25 is InBounce at
    // 0.5 halved, 0.234375 / 2 = 0.1171875.
    const Known cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(0.25f * 3.14159265f)) / 2.0f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, (Overshoot + 1.0f) * 0.125f - Overshoot * 0.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.075f, 1.0f},  // first crossing of the end value
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.value, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Easing, EveryCurveStartsExactlyAtZeroAndEndsExactlyAtOne) {
    int named = 0;
    for (const auto& [ease, name] : EnumNames<Ease>::Values) {
        ++named;
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << name;
        // Progress outside 0 to 1 is clamped, so a step past the end still gives exactly the end
        // value.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << name;
    }
    // A curve added to or dropped from the name table changes this count: 1 + 3 * 10 = 31.
    EXPECT_EQ(named, 31);  // linear and in/out/in-out of ten families, all named for content
}

// The out curve mirrors the in curve, and the in-out curve is the in curve on the first
// half, the out curve on the second, meeting at 0.5 without a jump.
TEST(Easing, OutAndInOutCurvesMirrorTheirInCurve) {
    const Ease ins[] = {Ease::InSine,  Ease::InQuad, Ease::InCubic, Ease::InQuart,
                        Ease::InQuint, Ease::InExpo, Ease::InCirc,  Ease::InBounce};
    for (Ease in : ins) {
        // Relies on the enum listing each of these families as in, out, in-out with consecutive
        // values; reordering Ease breaks both casts.
        const auto out = static_cast<Ease>(static_cast<int>(in) + 1);
        const auto inOut = static_cast<Ease>(static_cast<int>(in) + 2);
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-5f)
                << static_cast<int>(in) << " at " << t;
            const float expected = t < 0.5f
                                       ? Easing::Evaluate(in, 2.0f * t) / 2.0f
                                       : (1.0f + Easing::Evaluate(out, 2.0f * t - 1.0f)) / 2.0f;
            EXPECT_NEAR(Easing::Evaluate(inOut, t), expected, 1e-5f)
                << static_cast<int>(in) << " at " << t;
        }
        // The tolerance is wide because InOutCirc is very steep here: it changes by about 0.002
        // across this tiny step.
        EXPECT_NEAR(Easing::Evaluate(inOut, 0.499999f), Easing::Evaluate(inOut, 0.500001f), 1e-2f);
    }
}

TEST(Easing, BackAndElasticCurvesOvershoot) {
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(Easing::Evaluate(Ease::InOutBack, 0.15f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::InOutBack, 0.85f), 1.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(Easing::Evaluate(Ease::InElastic, 0.9f), 0.0f);
}
