#include "platform/tween/TweenDrivers.h"

#include <algorithm>

namespace Engine {

PunchShape::PunchShape(Vector3 amplitude, int vibrato, float elasticity)
    : _amplitude(amplitude),
      _vibrato(std::max(1, vibrato)),
      _elasticity(Mathf::Clamp01(elasticity)) {}

Vector3 PunchShape::Peak(int k) const {
    const int peaks = 2 * _vibrato;
    if (k >= peaks) {
        return {};
    }
    const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(peaks);
    const float side = k % 2 == 0 ? 1.0f : -_elasticity;
    return _amplitude * (fade * side);
}

Vector3 PunchShape::Offset(float t, Ease ease) const {
    if (t <= 0.0f || t >= 1.0f) {
        return {};
    }
    // In swing units: a half swing out to the first peak, full swings from peak to peak,
    // and a half swing from the last peak home, so the rhythm stays even.
    const int peaks = 2 * _vibrato;
    const float u = t * static_cast<float>(peaks);
    int segment;
    float local;
    if (u < 0.5f) {
        segment = 0;
        local = u / 0.5f;
    } else if (u >= static_cast<float>(peaks) - 0.5f) {
        segment = peaks;
        local = (u - (static_cast<float>(peaks) - 0.5f)) / 0.5f;
    } else {
        segment = 1 + static_cast<int>(u - 0.5f);
        local = u - 0.5f - static_cast<float>(segment - 1);
    }
    const Vector3 from = segment == 0 ? Vector3{} : Peak(segment - 1);
    return Vector3::Lerp(from, Peak(segment), Easing::Evaluate(ease, local));
}

void PunchDriver::Apply(float t, Ease ease) {
    _setter(t <= 0.0f || t >= 1.0f ? _start : _start + _shape.Offset(t, ease));
}

void RotationPunchDriver::Apply(float t, Ease ease) {
    _transform.SetLocalRotation(
        t <= 0.0f || t >= 1.0f ? _start : _start * Quaternion::Euler(_shape.Offset(t, ease)));
}

}  // namespace Engine
