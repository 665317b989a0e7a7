/*
 * Simulates particles and queues one quad for each visible one. Play starts a cycle and emits the
 * bursts due at once; Update then feeds frame time to Simulate, which ages and moves the living,
 * removes the dead and only then emits what the bursts and the rate owe. Emit gives newcomers
 * random starting values and, through Move, the motion they missed when born part-way through a
 * step. Play resets cycle time, burst flags and rate debt together, while living particles do not
 * depend on the cycle and go on after it ends.
 */
#include "platform/media/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Time.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(ParticleEmitter);

namespace {

// Seeds for emitters without one of their own: each emitter gets the next.
std::uint32_t NextSharedSeed() {
    // The state is shared by the whole process, so an emitter's seed depends on the order in which
    // unseeded emitters first play. Unsigned arithmetic wraps at 32 bits, so the step has no
    // undefined overflow.
    static std::uint32_t next = 0x9E3779B9u;
    next = next * 1664525u + 1013904223u;
    return next;
}

// Two overloads let Curve call one Lerp for sizes and colours. This one must stay above Curve: a
// call on floats is looked up only where the template is written.
float Lerp(float a, float b, float t) {
    return Mathf::Lerp(a, b, t);
}

Color Lerp(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}

template <typename Key, typename Value, typename Get>
Value Curve(const std::vector<Key>& keys, float t, Value none, Get get) {
    // The caller passes the value that changes nothing in its product: 1 for a size, white for a
    // colour.
    if (keys.empty()) {
        return none;
    }
    if (t <= keys.front().Time) {
        return get(keys.front());
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t ends the segment. With keys at 0, 0.5 and 1, t = 0.25 gives
        // k = 0.5. Where two keys share a time, that exact time takes the earlier key's value and
        // anything past it starts from the later one, which makes a jump.
        if (t <= keys[i].Time) {
            const float span = keys[i].Time - keys[i - 1].Time;
            const float k = span > 0.0f ? (t - keys[i - 1].Time) / span : 1.0f;
            return Lerp(get(keys[i - 1]), get(keys[i]), k);
        }
    }
    return get(keys.back());
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Canvas units per native pixel, as images use them.
float UnitsPerPixel(const Sprite& sprite) {
    return Sprite::DefaultPixelsPerUnit / sprite.PixelsPerUnit();
}

}  // namespace

ParticleEmitter::ParticleEmitter() {
    // Effects never catch the pointer.
    RaycastTarget = false;
}

void ParticleEmitter::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

void ParticleEmitter::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleEmitter::Play() {
    // Seeded on first use, once the authored fields are in.
    if (!_seeded) {
        _seeded = true;
        // The generator is seeded once per emitter, so a second Play continues the random sequence
        // instead of repeating the first effect, and a Seed changed after the first Play is not
        // read.
        _random.seed(Seed != 0 ? Seed : NextSharedSeed());
    }
    _emitting = true;
    _cycleTime = 0.0f;
    _rateDebt = 0.0f;
    _burstDone.assign(Bursts.size(), false);
    for (size_t i = 0; i < Bursts.size(); ++i) {
        if (Bursts[i].Time <= 0.0f) {
            // Marked as done so that Simulate, whose test is Time <= end, does not emit the same
            // burst again.
            _burstDone[i] = true;
            Emit(Bursts[i].Count, 0.0f);
        }
    }
}

void ParticleEmitter::Stop(bool clear) {
    _emitting = false;
    if (clear) {
        Clear();
    }
}

void ParticleEmitter::Clear() {
    _particles.clear();
}

// Each call takes one number from _random, so the order of the draws in Emit decides what a given
// Seed looks like; reordering them changes every seeded effect.
float ParticleEmitter::Draw(const ParticleRange& range) {
    // 24 random bits to [0, 1], both ends reachable.
    const float u = static_cast<float>(_random() >> 8) / 16777215.0f;
    return range.Min + (range.Max - range.Min) * u;
}

void ParticleEmitter::Move(Particle& particle, float seconds) const {
    particle.Velocity += Gravity * seconds;
    // The factor stops at zero so that strong drag halts a particle instead of reversing it: Drag
    // 20 over 0.1 s would give -1. Position then uses the updated velocity, so results depend
    // slightly on the step length.
    particle.Velocity = particle.Velocity * std::max(0.0f, 1.0f - Drag * seconds);
    particle.Position += particle.Velocity * seconds;
    particle.Rotation += particle.AngularVelocity * seconds;
}

void ParticleEmitter::Emit(int count, float age) {
    // The limit is checked before each particle, so a burst that meets it is cut short rather than
    // refused whole.
    for (int i = 0; i < count && ParticleCount() < MaxParticles; ++i) {
        Particle p;
        p.Position = {(Draw({-0.5f, 0.5f})) * EmitBoxSize.x, (Draw({-0.5f, 0.5f})) * EmitBoxSize.y};
        const float angle = (Direction + Draw({-Spread, Spread})) * Mathf::Deg2Rad;
        const float speed = Draw(StartSpeed);
        p.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.Rotation = Draw(StartRotation);
        p.AngularVelocity = Draw(AngularVelocity);
        p.Lifetime = Draw(StartLifetime);
        p.Size = Draw(StartSize);
        p.FlutterPhase = Draw({0.0f, 2.0f * Mathf::PI});
        // A number is drawn only when there is a list to pick from, so filling an empty list
        // shifts the sequence for the particles that follow.
        if (!StartColors.empty()) {
            p.Color = StartColors[static_cast<size_t>(_random() % StartColors.size())];
        }
        if (!Sprites.empty()) {
            p.SpriteIndex = static_cast<int>(_random() % Sprites.size());
        }
        // Born part-way through a step: it has lived the rest of it already.
        if (age >= p.Lifetime) {
            continue;
        }
        p.Age = age;
        // The time already lived is made up in one Move, so particles born in the same step are
        // spread along their paths instead of bunched at the start.
        if (age > 0.0f) {
            Move(p, age);
        }
        _particles.push_back(p);
    }
}

void ParticleEmitter::Simulate(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    for (Particle& p : _particles) {
        p.Age += seconds;
        if (p.Age < p.Lifetime) {
            Move(p, seconds);
        }
    }
    // Must come before emission: it frees places under MaxParticles, and newcomers, whose age
    // already covers this step, are not aged twice.
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

    float left = seconds;
    while (_emitting && left > 0.0f) {
        if (Duration <= 0.0f) {
            // A cycle of no length emits its time-0 bursts on Play and nothing more.
            _emitting = false;
            break;
        }
        // A step is cut at the end of the cycle. With Duration 1, _cycleTime 0.8 and 0.5 s left,
        // this pass covers 0.2 and leaves 0.3 for the next cycle.
        const float step = std::min(left, Duration - _cycleTime);
        const float end = _cycleTime + step;
        // What is emitted in this step has lived to its end and through the time after it.
        const float after = left - step;
        for (size_t i = 0; i < Bursts.size(); ++i) {
            // A burst timed exactly at Duration still fires, on the last step of the cycle; one
            // timed later is not reached. In the example above, a burst at 0.9 is born with age
            // 0.1 + 0.3 = 0.4.
            if (!_burstDone[i] && Bursts[i].Time <= end) {
                _burstDone[i] = true;
                Emit(Bursts[i].Count, end - std::max(Bursts[i].Time, _cycleTime) + after);
            }
        }
        _rateDebt += RateOverTime * step;
        // Only whole particles are emitted; the fraction waits. At 25 per second and a step of 0.1
        // the debt is 2.5: two are emitted, aged 0.067 and 0.033 plus `after`, and 0.5 carries
        // over, so the next such step emits three.
        const int due = static_cast<int>(_rateDebt);
        for (int k = 0; k < due; ++k) {
            // Spread evenly over the step, the earliest having lived longest.
            Emit(1, step * static_cast<float>(due - k) / static_cast<float>(due + 1) + after);
        }
        // The debt is paid even for particles MaxParticles turned away, so they are not made up
        // later.
        _rateDebt -= static_cast<float>(due);
        _cycleTime = end;
        left = after;
        if (_cycleTime >= Duration) {
            if (!Looping) {
                _emitting = false;
                break;
            }
            // _rateDebt is deliberately not reset here: its fraction crosses into the next cycle,
            // so looping loses no particles.
            _cycleTime = 0.0f;
            _burstDone.assign(Bursts.size(), false);
            for (size_t i = 0; i < Bursts.size(); ++i) {
                if (Bursts[i].Time <= 0.0f) {
                    _burstDone[i] = true;
                    Emit(Bursts[i].Count, left);
                }
            }
        }
    }
}

float ParticleEmitter::SizeFactorAt(float normalizedAge) const {
    return Curve(SizeOverLife, normalizedAge, 1.0f,
                 [](const ParticleSizeKey& k) { return k.Size; });
}

Color ParticleEmitter::ColorAt(float normalizedAge) const {
    return Curve(ColorOverLife, normalizedAge, Color::White(),
                 [](const ParticleColorKey& k) { return k.Color; });
}

void ParticleEmitter::Draw(DrawList& list, const ClipRect& clip) {
    const Engine::Color base = DrawColor();
    const Transform& t = GetTransform();
    for (size_t i = 0; i < _particles.size(); ++i) {
        const Particle& p = _particles[i];
        const float age = p.NormalizedAge();
        // The emitter's colour, the particle's own and the colour for its age are multiplied, so a
        // zero alpha in any of them hides it.
        const Engine::Color color = Multiply(Multiply(base, p.Color), ColorAt(age));
        if (color.a <= 0.0f) {
            continue;
        }
        // The index was picked at birth and Sprites may have changed since, so it is checked
        // again; an index out of range or an empty sprite falls back to a plain square.
        const Sprite* sprite = p.SpriteIndex >= 0 &&
                                       p.SpriteIndex < static_cast<int>(Sprites.size()) &&
                                       Sprites[static_cast<size_t>(p.SpriteIndex)]
                                   ? &Sprites[static_cast<size_t>(p.SpriteIndex)]
                                   : nullptr;
        const float width = p.Size * SizeFactorAt(age);
        float height = width;
        if (sprite != nullptr) {
            const Vector2 native = sprite->NativeSize() * UnitsPerPixel(*sprite);
            // Only the proportions of the sprite matter: a native size of 40 by 80 with width 10
            // gives height 20. A sprite without width is drawn square.
            height = native.x > 0.0f ? width * native.y / native.x : width;
        }
        // With FlutterSpeed 1 and phase 0, the factor is 1 at age 0, 0 (edge-on) at 0.25 and 1
        // again at 0.5. The random phase keeps particles from turning in unison.
        const float flutter =
            FlutterSpeed > 0.0f
                ? std::abs(std::cos(2.0f * Mathf::PI * FlutterSpeed * p.Age + p.FlutterPhase))
                : 1.0f;
        const float hx = 0.5f * width * flutter;
        const float hy = 0.5f * height;
        if (hx <= 0.0f || hy <= 0.0f) {
            continue;
        }
        const float angle = p.Rotation * Mathf::Deg2Rad;
        const Vector2 ax{std::cos(angle), std::sin(angle)};
        // ax turned a quarter turn, so the quad stays a rectangle at every angle; flutter narrows
        // it only along ax.
        const Vector2 ay{-ax.y, ax.x};
        const Vector2 local[4] = {p.Position - ax * hx - ay * hy, p.Position + ax * hx - ay * hy,
                                  p.Position + ax * hx + ay * hy, p.Position - ax * hx + ay * hy};
        Vector2 screen[4];
        for (int c = 0; c < 4; ++c) {
            screen[c] = t.TransformPoint(Vector3(local[c])).XY();
        }
        if (sprite != nullptr) {
            list.AddSprite(this, static_cast<int>(i) + 1, *sprite, screen, {0.0f, 0.0f, 1.0f, 1.0f},
                           color, clip);
        } else {
            list.AddQuad(this, {}, screen, {0.0f, 0.0f, 1.0f, 1.0f}, color, clip);
        }
    }
}

void ParticleEmitter::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("Duration", Duration);
    v.Field("Looping", Looping);
    v.Field("PlayOnAwake", PlayOnAwake);
    v.Field("MaxParticles", MaxParticles);
    v.Field("Bursts", Bursts);
    v.Field("RateOverTime", RateOverTime);
    v.Field("StartLifetime", StartLifetime);
    v.Field("StartSpeed", StartSpeed);
    v.Field("Direction", Direction);
    v.Field("Spread", Spread);
    v.Field("EmitBoxSize", EmitBoxSize);
    v.Field("Gravity", Gravity);
    v.Field("Drag", Drag);
    v.Field("StartRotation", StartRotation);
    v.Field("AngularVelocity", AngularVelocity);
    v.Field("StartSize", StartSize);
    v.Field("FlutterSpeed", FlutterSpeed);
    v.Field("SizeOverLife", SizeOverLife);
    v.Field("ColorOverLife", ColorOverLife);
    v.Field("StartColors", StartColors);
    v.Field("Sprites", Sprites);
    v.Field("Seed", Seed);
}

}  // namespace Engine
