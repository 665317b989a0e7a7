#include "platform/physics/ExactPredicates.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Engine::ExactPredicates {
namespace {

// Error-free transformations: each result is the rounded value and its exact rounding error,
// so that the two together equal the exact sum, difference or product. They rely on IEEE
// double arithmetic with round-to-nearest and no extended precision (no fast-math).
struct Pair {
    double Value;
    double Error;
};

Pair TwoSum(double a, double b) {
    const double x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    return {x, (a - aVirtual) + (b - bVirtual)};
}

Pair TwoProduct(double a, double b) {
    const double x = a * b;
    return {x, std::fma(a, b, -x)};
}

// A number held exactly as a sum of doubles of increasing magnitude that do not overlap, so
// the sign of the sum is the sign of its largest (last) part. The determinant needs at most
// 16 products of two parts each.
class Expansion {
public:
    // Adds `value` exactly, dropping parts that come out zero.
    void Add(double value) {
        size_t kept = 0;
        double carry = value;
        for (size_t i = 0; i < _count; ++i) {
            const Pair sum = TwoSum(carry, _parts[i]);
            carry = sum.Value;
            if (sum.Error != 0.0) {
                _parts[kept++] = sum.Error;
            }
        }
        if (carry != 0.0) {
            _parts[kept++] = carry;
        }
        _count = kept;
    }

    int Sign() const {
        if (_count == 0) {
            return 0;
        }
        return _parts[_count - 1] > 0.0 ? 1 : -1;
    }

private:
    std::array<double, 16> _parts{};  // one part per Add at most
    size_t _count = 0;
};

// The determinant (ax - cx)(by - cy) - (ay - cy)(bx - cx) evaluated exactly: every difference
// as a value and its error, every product of those parts as a value and its error, all summed.
int ExactOrientation(Vector2 a, Vector2 b, Vector2 c) {
    const Pair acx = TwoSum(a.x, -static_cast<double>(c.x));
    const Pair bcy = TwoSum(b.y, -static_cast<double>(c.y));
    const Pair acy = TwoSum(a.y, -static_cast<double>(c.y));
    const Pair bcx = TwoSum(b.x, -static_cast<double>(c.x));
    Expansion det;
    for (double left : {acx.Value, acx.Error}) {
        for (double right : {bcy.Value, bcy.Error}) {
            const Pair product = TwoProduct(left, right);
            det.Add(product.Error);
            det.Add(product.Value);
        }
    }
    for (double left : {acy.Value, acy.Error}) {
        for (double right : {bcx.Value, bcx.Error}) {
            const Pair product = TwoProduct(left, right);
            det.Add(-product.Error);
            det.Add(-product.Value);
        }
    }
    return det.Sign();
}

}  // namespace

int Orientation(Vector2 a, Vector2 b, Vector2 c) {
    const int fast = FastOrientation(a, b, c);
    return fast != 2 ? fast : ExactOrientation(a, b, c);
}

}  // namespace Engine::ExactPredicates
