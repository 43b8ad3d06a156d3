#pragma once

// CPU particles drawn as quads that face the camera (or as streaks along their velocity): a cone emitter with a rate and timed
// bursts, Emit(n) for one-off puffs, start colour, size, speed and lifetime (each a range
// picked per particle), gravity, and world or local simulation (world: particles stay where
// they were born when the emitter moves). Particles fade out over their life, and may grow
// or shrink and change colour as they age. Steps in
// Update with the scaled frame time; headless runs simulate the same.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

enum class ParticleSystemSimulationSpace { Local, World };
// Billboard: squares facing the camera. Stretch: each particle drawn as a streak along its
// velocity, turned about it to face the camera (sparks, rain, rushing air).
enum class ParticleSystemRenderMode { Billboard, Stretch };

// A value picked uniformly between min and max per particle; a single number sets both.
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange() = default;
    constexpr ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads as one number
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

class ParticleSystem final : public Renderer {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    // Main module.
    float duration = 5.f;   // seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    ParticleRange startLifetime = 5.f;  // seconds
    ParticleRange startSpeed = 5.f;     // metres per second
    ParticleRange startSize = 1.f;      // metres
    Color startColor = Color::white;
    bool fadeOut = true;                // alpha falls to 0 over each particle's life
    float sizeOverLifetime = 1.f;       // size at the end of a particle's life, times its start
    bool colorOverLifetime = false;     // the colour turns to endColor's over the life
    Color endColor = Color::white;      // (its alpha is ignored: fadeOut handles alpha)
    float gravityModifier = 0.f;        // times 9.81 m/s^2 downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    // Shape: a cone along the object's forward axis.
    float shapeAngle = 25.f;    // degrees from the axis
    float shapeRadius = 0.1f;   // metres, the cone's base
    std::uint32_t randomSeed = 0;  // 0: seeded from the instance
    // Drawing. A stretched particle is its size wide and size x lengthScale + speed x
    // velocityScale long (metres; speed in m/s), centred on the particle.
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    float lengthScale = 1.f;
    float velocityScale = 0.f;

    void Play();
    // Stops emitting; live particles go on unless `clear`.
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear();
    // Emits n particles now (also when stopped).
    void Emit(int n);
    // Advances by dt seconds (Update does this each frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && liveCount() == 0; }
    bool isEmitting() const { return playing_ && !paused_ && (loop || time_ < duration); }
    int particleCount() const { return static_cast<int>(liveCount()); }
    float time() const { return time_; }

    struct Particle {
        Vector3 position;  // world or local, by simulationSpace
        Vector3 velocity;
        Color color;
        float size;
        float lifetime;
        float age;
    };
    const std::vector<Particle>& particles() const {
        Settle();
        WriteBackAges();
        return particles_;
    }

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;

    // Shortcuts that change no result, on by default: particles at rest (no velocity, no
    // gravity) are not moved again, and the box around the particles is kept from call to call
    // while no particle that shapes it has moved or died. Off, every particle is moved each
    // step and the box is worked out anew on every call; tests run both side by side.
    void SetShortcuts(bool on);

protected:
    void Awake() override;
    void Update() override;

private:
    float Pick(ParticleRange r);
    void Spawn();
    void Age(float dt);
    // The kept box: the particles' lowest and highest position and largest start size.
    void FoldIntoBox(const Particle& p) const;
    void WorkOutBox() const;
    bool ShapesBox(const Particle& p) const;
    std::size_t liveCount() const { return particles_.size() - dead_; }
    // Drops the resting particles that died but still hold their place.
    void Settle() const;
    // Puts the resting particles' ages back into particles_.
    void WriteBackAges() const;
    void ForgetRestingFront();

    // A resting particle that dies keeps its place, its lifetime set to -infinity, until the
    // particles are next read or a quarter of them are dead: a few die each frame anywhere
    // among the resting ones, and closing up behind each would move the rest every frame.
    // Only [0, resting_) holds such places; `dead_` counts them.
    mutable std::vector<Particle> particles_;
    mutable std::size_t dead_ = 0;
    // Particles [0, resting_) have no velocity and have taken a step under `restFall_` (the
    // gravity of one step, a signed zero on each axis): more steps under it leave them as they
    // are to the bit. The first step may still turn a -0 position into 0, so it is taken.
    mutable std::size_t resting_ = 0;
    // The resting front's ages and lifetimes side by side, so a frame ages them four at a time:
    // restAge_[i] is particle i's age (its own field holds it only after WriteBackAges while
    // `agesAhead_`); restLife_[i] is its lifetime, or +infinity once it died.
    mutable std::vector<float> restAge_, restLife_;
    mutable bool agesAhead_ = false;
    Vector3 restFall_;
    bool shortcuts_ = true;
    mutable bool boxKept_ = false;  // boxLo_, boxHi_, boxSize_ hold for particles_ as it stands
    mutable Vector3 boxLo_, boxHi_;
    mutable float boxSize_ = 0;
    std::minstd_rand rng_;
    float time_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};
