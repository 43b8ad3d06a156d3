#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <xmmintrin.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraQuads.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"

namespace {
constexpr float kGravity = 9.81f;

bool IsZero(Vector3 v) { return v.x == 0.f && v.y == 0.f && v.z == 0.f; }
}  // namespace

ParticleSystem::ParticleSystem() { shadowCastingMode = ShadowCastingMode::Off; }

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      fadeOut(other.fadeOut),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      endColor(other.endColor),
      gravityModifier(other.gravityModifier),
      simulationSpace(other.simulationSpace),
      maxParticles(other.maxParticles),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      randomSeed(other.randomSeed),
      renderMode(other.renderMode),
      lengthScale(other.lengthScale),
      velocityScale(other.velocityScale) {}

void ParticleSystem::Awake() {
    Renderer::Awake();
    if (!sharedMaterial()) SetSharedMaterial(DefaultMaterials::Particle());
    rng_.seed(randomSeed != 0 ? randomSeed : static_cast<std::uint32_t>(GetInstanceID() * 2654435761u + 1));
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    dead_ = 0;
    resting_ = 0;
    restAge_.clear();
    restLife_.clear();
    agesAhead_ = false;
}

void ParticleSystem::SetShortcuts(bool on) {
    ForgetRestingFront();
    shortcuts_ = on;
    boxKept_ = false;
}

// Every particle takes the full step again.
void ParticleSystem::ForgetRestingFront() {
    Settle();
    WriteBackAges();
    resting_ = 0;
    restAge_.clear();
    restLife_.clear();
}

float ParticleSystem::Pick(ParticleRange r) {
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(liveCount()) >= maxParticles) return;
    // A direction inside the cone and a start point on its base, in the emitter's space.
    const float angle = Pick({0.f, shapeAngle}) * Mathf::Deg2Rad;
    const float turn = Pick({0.f, 2.f * Mathf::PI});
    const Vector3 dir(std::sin(angle) * std::cos(turn), std::sin(angle) * std::sin(turn), std::cos(angle));
    const float r = shapeRadius * std::sqrt(Pick({0.f, 1.f}));
    const Vector3 start(std::cos(turn) * r, std::sin(turn) * r, 0.f);
    Particle p;
    const float speed = Pick(startSpeed);
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(start);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = start;
        p.velocity = dir * speed;
    }
    p.color = startColor;
    p.size = Pick(startSize);
    p.lifetime = std::max(0.01f, Pick(startLifetime));
    p.age = 0;
    if (liveCount() == 0) Settle();
    particles_.push_back(p);
    if (particles_.size() == 1) {
        boxLo_ = boxHi_ = p.position;
        boxSize_ = -std::numeric_limits<float>::infinity();
        boxKept_ = true;
    }
    if (boxKept_) FoldIntoBox(p);
}

void ParticleSystem::Emit(int n) {
    for (int i = 0; i < n; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    if (liveCount() > 0) Age(dt);
    else Settle();
    if (!playing_) return;
    const float before = time_;
    time_ += dt;
    const bool wraps = time_ >= duration;
    for (const ParticleBurst& b : bursts) {
        if (b.time >= before && b.time < time_ && b.time < duration) Emit(b.count);
    }
    if (time_ <= duration || loop) {
        // Lower quality levels thin the steady stream (smoke, flames, sparks); bursts stay whole.
        emitCarry_ += rateOverTime * QualitySettings::particleRate() * dt;
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= n;
        Emit(n);
    }
    if (wraps) {
        if (loop) {
            // Into the next cycle: its early bursts are due already.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            for (const ParticleBurst& b : bursts) {
                if (b.time < time_) Emit(b.count);
            }
        } else {
            time_ = duration;
            playing_ = false;
        }
    }
}

// Ages and moves every live particle by dt, then drops those past their lifetime, keeping the
// order of the rest. The kept box survives when no particle moved and none that died held
// one of its sides.
void ParticleSystem::Age(float dt) {
    // Gravity pulls down the world; in local space that is down in the emitter's axes.
    Vector3 gravity = Vector3::down * (kGravity * gravityModifier);
    if (simulationSpace == ParticleSystemSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
    const Vector3 fall = gravity * dt;
    // With no gravity a still particle gains no speed: a zero plus a signed zero is a zero
    // again, and so is its step. Another signed zero on an axis changes a -0 sum, so then
    // every particle takes its step once more.
    const bool still = shortcuts_ && IsZero(fall);
    if (!still || !SameBits(fall, restFall_)) ForgetRestingFront();
    restFall_ = fall;

    // The resting front only ages, and its dead keep their places (see `dead_`). Then one
    // pass over the rest: each particle steps, and the living close up over the dead as it
    // goes (the copy of a plain struct is cheaper than a second pass or a move of the tail).
    Particle* ps = particles_.data();
    const std::size_t n = particles_.size();
    bool boxHolds = boxKept_ && shortcuts_;
    constexpr float kDied = -std::numeric_limits<float>::infinity();
    float* ages = restAge_.data();
    float* lives = restLife_.data();
    const auto die = [&](std::size_t i) {
        if (ps[i].lifetime == kDied) return;  // +infinity was reached: it died before
        if (boxHolds && ShapesBox(ps[i])) boxHolds = false;
        ps[i].lifetime = kDied;
        lives[i] = std::numeric_limits<float>::infinity();
        ++dead_;
    };
    const std::size_t fours = resting_ & ~std::size_t{3};
    const __m128 step = _mm_set1_ps(dt);
    for (std::size_t i = 0; i < fours; i += 4) {
        const __m128 a = _mm_add_ps(_mm_loadu_ps(ages + i), step);
        _mm_storeu_ps(ages + i, a);
        const int due = _mm_movemask_ps(_mm_cmpge_ps(a, _mm_loadu_ps(lives + i)));
        if (due == 0) continue;
        for (int k = 0; k < 4; ++k) {
            if (due & (1 << k)) die(i + static_cast<std::size_t>(k));
        }
    }
    for (std::size_t i = fours; i < resting_; ++i) {
        ages[i] += dt;
        if (ages[i] >= lives[i]) die(i);
    }
    if (resting_ > 0) agesAhead_ = true;
    std::size_t kept = resting_;
    std::size_t resting = kept;
    bool restingRun = still;  // the ones after the resting front that came to rest with it
    for (std::size_t i = resting_; i < n; ++i) {
        Particle& p = ps[i];
        const Vector3 was = p.position;
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
        if (boxHolds && !SameBits(was, p.position)) boxHolds = false;
        if (p.age >= p.lifetime) {
            if (boxHolds && ShapesBox(p)) boxHolds = false;
            continue;
        }
        if (restingRun && IsZero(p.velocity)) {
            resting = kept + 1;
        } else {
            restingRun = false;
        }
        if (kept != i) ps[kept] = p;
        ++kept;
    }
    particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(kept), particles_.end());
    for (std::size_t i = resting_; i < resting; ++i) {
        restAge_.push_back(particles_[i].age);
        restLife_.push_back(particles_[i].lifetime);
    }
    resting_ = resting;
    boxKept_ = boxHolds;
    if (dead_ * 4 > particles_.size()) Settle();
}

void ParticleSystem::Settle() const {
    if (dead_ == 0) return;
    WriteBackAges();
    const auto died = [](const Particle& p) { return p.lifetime == -std::numeric_limits<float>::infinity(); };
    const auto end = std::remove_if(particles_.begin(), particles_.end(), died);
    particles_.erase(end, particles_.end());
    resting_ -= dead_;
    dead_ = 0;
    restAge_.resize(resting_);
    restLife_.resize(resting_);
    for (std::size_t i = 0; i < resting_; ++i) {
        restAge_[i] = particles_[i].age;
        restLife_[i] = particles_[i].lifetime;
    }
}

void ParticleSystem::WriteBackAges() const {
    if (!agesAhead_) return;
    for (std::size_t i = 0; i < resting_; ++i) particles_[i].age = restAge_[i];
    agesAhead_ = false;
}

void ParticleSystem::CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) {
    Settle();
    WriteBackAges();
    if (particles_.empty()) return;
    const bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    CameraQuads quads(camera, particles_.size());
    const bool stretch = renderMode == ParticleSystemRenderMode::Stretch;
    const Vector3 eye = camera.transform()->position();
    for (const Particle& p : particles_) {
        const Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const float h = p.size * (1.f + (sizeOverLifetime - 1.f) * life) * 0.5f;
        Color col = p.color;
        if (colorOverLifetime) {
            col.r += (endColor.r - col.r) * life;
            col.g += (endColor.g - col.g) * life;
            col.b += (endColor.b - col.b) * life;
        }
        if (fadeOut) col.a *= 1.f - life;
        if (stretch) {
            const Vector3 v = local ? toWorld.MultiplyVector(p.velocity) : p.velocity;
            const float speed = v.magnitude();
            const float half = h * lengthScale + 0.5f * speed * velocityScale;
            const Vector3 along = speed > 1e-6f ? v / speed : Vector3::up;
            quads.AddStretched(centre, along * half, h, eye, col);
        } else {
            quads.Add(centre, h, col);
        }
    }
    Mesh& mesh = TransientMesh(viewIndex);
    quads.MoveInto(mesh);
    const std::size_t before = out.size();
    EmitMesh(mesh, Matrix4x4::identity, camera, out);
    if (out.size() > before) out.back().distance = Vector3::Distance(transform()->position(), camera.transform()->position());
}

// The box folds the particles in order, as the box's sides do (a tie or a NaN takes the later
// one), so a particle added at the end folds into a kept box just as a new pass would.
void ParticleSystem::FoldIntoBox(const Particle& p) const {
    boxLo_ = Vector3::Min(boxLo_, p.position);
    boxHi_ = Vector3::Max(boxHi_, p.position);
    boxSize_ = std::max(boxSize_, p.size);
}

void ParticleSystem::WorkOutBox() const {
    Settle();
    boxLo_ = boxHi_ = particles_[0].position;
    boxSize_ = -std::numeric_limits<float>::infinity();
    for (const Particle& p : particles_) FoldIntoBox(p);
    boxKept_ = true;
}

// Whether taking `p` out could change the box: it lies on a side (or is not a number there).
bool ParticleSystem::ShapesBox(const Particle& p) const {
    return !(p.position.x > boxLo_.x && p.position.y > boxLo_.y && p.position.z > boxLo_.z &&
             p.position.x < boxHi_.x && p.position.y < boxHi_.y && p.position.z < boxHi_.z && p.size < boxSize_);
}

bool ParticleSystem::LocalBounds(Bounds& local, Matrix4x4& toWorld) const {
    if (liveCount() == 0) return false;
    if (!boxKept_ || !shortcuts_) WorkOutBox();
    const float grow = std::max(1.f, sizeOverLifetime);
    float size = 0;
    if (renderMode == ParticleSystemRenderMode::Stretch) {
        Settle();
        for (const Particle& p : particles_) {
            const float reach = p.size * grow * std::max(1.f, lengthScale) + p.velocity.magnitude() * velocityScale;
            size = std::max(size, reach);
        }
    } else {
        // Scaling by a factor of at least 1 keeps the order of sizes, so the largest scaled
        // size is the largest size scaled.
        size = std::max(size, boxSize_ * grow);
    }
    local.SetMinMax(boxLo_, boxHi_);
    local.Expand(size);
    toWorld = simulationSpace == ParticleSystemSimulationSpace::Local ? transform()->localToWorldMatrix()
                                                                       : Matrix4x4::identity;
    return true;
}
