// What the tween engine's tweens change: any value through a getter and a setter, a punch
// through a getter and a setter, and a punch of a transform's rotation. Internal.
#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenCore.h"

namespace Engine {

inline float Interpolate(float a, float b, float t) {
    return Mathf::Lerp(a, b, t);
}
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) {
    return Vector2::Lerp(a, b, t);
}
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) {
    return Vector3::Lerp(a, b, t);
}
inline Color Interpolate(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// From the value at the start to an end value; the ends are set exactly, not interpolated.
template <typename T>
class ValueDriver : public TweenDriver {
public:
    // `resolveEnd` turns the requested end into the one to reach from the start value (the
    // shortest way round for angles); none keeps it.
    using EndResolver = std::function<T(T start, T end)>;

    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end,
                EndResolver resolveEnd = nullptr)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(end),
          _resolveEnd(std::move(resolveEnd)) {}

    void Begin() override {
        _start = _getter();
        if (_resolveEnd) {
            _end = _resolveEnd(_start, _end);
        }
    }
    void Apply(float t, Ease ease) override {
        const float e = Easing::Evaluate(ease, t);
        _setter(e == 0.0f ? _start : (e == 1.0f ? _end : Interpolate(_start, _end, e)));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start{};
    T _end;
    EndResolver _resolveEnd;
};

// The offset of a punch over its progress: `vibrato` oscillations, each a swing out along
// the amplitude and one back past the start scaled by the elasticity, shrinking evenly to
// nothing. The ease shapes every swing; the offset is exactly zero at both ends.
class PunchShape {
public:
    PunchShape(Vector3 amplitude, int vibrato, float elasticity);
    Vector3 Offset(float t, Ease ease) const;

private:
    // Offset at the k-th turning point; the last one (k == 2 * vibrato) is the start.
    Vector3 Peak(int k) const;

    Vector3 _amplitude;
    int _vibrato;
    float _elasticity;
};

class PunchDriver : public TweenDriver {
public:
    PunchDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                PunchShape shape)
        : _getter(std::move(getter)), _setter(std::move(setter)), _shape(shape) {}

    void Begin() override { _start = _getter(); }
    void Apply(float t, Ease ease) override;

private:
    std::function<Vector3()> _getter;
    std::function<void(Vector3)> _setter;
    PunchShape _shape;
    Vector3 _start;
};

// Punches a local rotation by Euler angles applied on top of the start rotation, so that
// it comes back to exactly that rotation.
class RotationPunchDriver : public TweenDriver {
public:
    RotationPunchDriver(Transform& transform, PunchShape shape)
        : _transform(transform), _shape(shape) {}

    void Begin() override { _start = _transform.LocalRotation(); }
    void Apply(float t, Ease ease) override;

private:
    Transform& _transform;
    PunchShape _shape;
    Quaternion _start;
};

}  // namespace Engine
