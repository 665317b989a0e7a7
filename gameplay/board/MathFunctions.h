// Small numeric helpers for game code, such as mapping a value from one range onto another.
#pragma once

namespace Utils {

class MathFunctions {
public:
    // Linear map of `value` from [a0, a1] onto [b0, b1]; values outside the range are not clamped.
    static float Map(float value, float a0, float a1, float b0, float b1) {
        return (value - a0) / (a1 - a0) * (b1 - b0) + b0;
    }
};

}  // namespace Utils
