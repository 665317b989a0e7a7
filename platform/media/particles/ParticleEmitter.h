// A particle emitter drawn on its canvas: bursts at set times of a cycle and a steady rate,
// each particle with its own sprite, lifetime, start speed and direction, spin, and a size
// and colour that change over its life. Particles live in the object's local space (canvas
// units), so they move with the emitter; they fall under gravity and slow under drag. The
// emitter draws from a generator of its own, so that effects never disturb the shared
// random stream that level generation relies on.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/media/Sprite.h"
#include "platform/render/Graphic.h"

namespace Engine {

// A value drawn uniformly between two ends, both included.
struct ParticleRange {
    float Min = 0.0f;
    float Max = 0.0f;

    void Fields(FieldVisitor& v) {
        v.Field("Min", Min);
        v.Field("Max", Max);
    }
};

// `Count` particles at once, `Time` seconds into each cycle.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 10;

    void Fields(FieldVisitor& v) {
        v.Field("Time", Time);
        v.Field("Count", Count);
    }
};

// A point of a curve over a particle's life: `Time` from 0 (born) to 1 (gone).
struct ParticleSizeKey {
    float Time = 0.0f;
    float Size = 1.0f;

    void Fields(FieldVisitor& v) {
        v.Field("Time", Time);
        v.Field("Size", Size);
    }
};

struct ParticleColorKey {
    float Time = 0.0f;
    Engine::Color Color = Engine::Color::White();

    void Fields(FieldVisitor& v) {
        v.Field("Time", Time);
        v.Field("Color", Color);
    }
};

struct Particle {
    Vector2 Position;              // local units
    Vector2 Velocity;              // local units per second
    float Rotation = 0.0f;         // degrees
    float AngularVelocity = 0.0f;  // degrees per second
    float Age = 0.0f;
    float Lifetime = 1.0f;
    float Size = 1.0f;  // width in local units at a size factor of 1
    Engine::Color Color = Engine::Color::White();
    int SpriteIndex = -1;  // into Sprites; -1 draws a plain square
    float FlutterPhase = 0.0f;

    // 0 when born, 1 at the end of its life.
    float NormalizedAge() const { return Lifetime > 0.0f ? Mathf::Clamp01(Age / Lifetime) : 1.0f; }
};

class ParticleEmitter : public Graphic {
public:
    ParticleEmitter();

    // Seconds of one emission cycle; bursts and the rate count within it.
    float Duration = 1.0f;
    bool Looping = false;
    // Starts emitting each time it is enabled.
    bool PlayOnAwake = false;
    // Emission beyond this many living particles is dropped.
    int MaxParticles = 500;
    std::vector<ParticleBurst> Bursts;
    // Particles per second over the cycle.
    float RateOverTime = 0.0f;

    ParticleRange StartLifetime{1.0f, 1.0f};
    ParticleRange StartSpeed{0.0f, 0.0f};
    // Degrees: 0 along +x, 90 straight up; each particle leaves within Spread either side.
    float Direction = 90.0f;
    float Spread = 0.0f;
    // Particles start anywhere in a box of this size centred on the object.
    Vector2 EmitBoxSize;
    // Acceleration in local units per second squared (a fall is negative y).
    Vector2 Gravity;
    // The share of its speed a particle loses per second (0: none).
    float Drag = 0.0f;
    ParticleRange StartRotation{0.0f, 0.0f};
    ParticleRange AngularVelocity{0.0f, 0.0f};
    // Width in local units; a sprite keeps its proportions.
    ParticleRange StartSize{10.0f, 10.0f};
    // Times per second a particle turns over about its long axis (a paper strip's flutter):
    // its drawn width follows |cos|. 0: flat.
    float FlutterSpeed = 0.0f;
    // Size factor and colour over life, linear between keys sorted by time; none: 1 and white.
    std::vector<ParticleSizeKey> SizeOverLife;
    std::vector<ParticleColorKey> ColorOverLife;
    // One start colour per particle, picked at random; none: white.
    std::vector<Engine::Color> StartColors;
    // One sprite per particle, picked at random; none: plain squares.
    std::vector<Engine::Sprite> Sprites;
    // 0 seeds from a counter shared by all emitters, so that two emitters differ.
    std::uint32_t Seed = 0;

    // Starts a new cycle from its beginning (bursts due at time 0 are emitted at once);
    // particles already alive carry on.
    void Play();
    // Ends emission; with `clear` the living particles go too, else they live out their lives.
    void Stop(bool clear = false);
    // Removes every living particle; emission goes on if it was going.
    void Clear();
    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds into the current cycle.
    float CycleTime() const { return _cycleTime; }

    // Advances by `seconds`: ages and moves the particles, removes the dead, emits what is due.
    void Simulate(float seconds);

    // The size factor and colour of the curves at a normalized age.
    float SizeFactorAt(float normalizedAge) const;
    Engine::Color ColorAt(float normalizedAge) const;

    void OnEnable() override;
    void Update() override;
    void Draw(DrawList& list, const ClipRect& clip) override;
    void Fields(FieldVisitor& v) override;

private:
    void Emit(int count, float age);
    void Move(Particle& particle, float seconds) const;
    float Draw(const ParticleRange& range);

    std::vector<Particle> _particles;
    std::vector<bool> _burstDone;
    std::mt19937 _random;
    float _cycleTime = 0.0f;
    float _rateDebt = 0.0f;
    bool _emitting = false;
    bool _seeded = false;
};

}  // namespace Engine
