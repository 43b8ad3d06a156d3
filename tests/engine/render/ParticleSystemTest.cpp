#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SameBits.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

// Two systems alike in everything but the shortcuts, stepped in the same frames: whatever the
// shortcuts skip must leave every particle, the clock and the box exactly as the full work does.
struct ShortcutCase {
    const char* name;
    std::function<void(ParticleSystem&)> setup;
    std::function<void(int frame, ParticleSystem&)> during;  // changes before a frame, on both
    int frames = 120;
    int readBoxEvery = 1;  // frames between box reads (a kept box lives through several steps)
    int readParticlesEvery = 1;  // frames between reads of the particles themselves
};

void NoChange(int, ParticleSystem&) {}

const ShortcutCase kShortcutCases[] = {
    {"stillStarsDieAtTheEdgesOfTheBox",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.rateOverTime = 300.f;
         p.startLifetime = {0.2f, 0.6f};
         p.startSize = {1.f, 3.f};
         p.shapeRadius = 5.f;
         p.shapeAngle = 0.f;
     },
     NoChange, 120, 1, 17},
    // Whole bursts born in one frame die side by side, at the front, in the middle and at the
    // end of the resting particles, with lone deaths between them.
    {"stillBurstsDieSideBySide",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.rateOverTime = 40.f;
         p.startLifetime = {0.05f, 0.9f};
         p.bursts = {{0.f, 30}, {0.25f, 12}};
         p.duration = 0.5f;
         p.shapeRadius = 3.f;
     },
     [](int frame, ParticleSystem& p) {
         if (frame % 9 == 4) p.Emit(7);
         if (frame == 60) p.startLifetime = 0.3f;  // a burst that dies all at once
         if (frame == 80) p.startLifetime = {0.05f, 0.9f};
         if (frame == 100) p.gravityModifier = 0.2f;  // the resting ones move again
         if (frame == 104) p.gravityModifier = 0.f;
         if (frame == 121) p.Clear();
         if (frame == 127) p.Stop();  // the last of them die with nothing born after
         if (frame == 140) p.Play();
     },
     150, 3, 10},
    // Among many still particles a death seldom shapes the box, so the dead wait for a read
    // through many frames.
    {"manyStillStarsReadSeldom",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.rateOverTime = 900.f;
         p.startLifetime = {0.5f, 1.5f};
         p.startSize = {1.f, 2.f};
         p.shapeRadius = 40.f;
         p.shapeAngle = 0.f;
         p.maxParticles = 700;  // reached: the dead waiting for a read take no room
         // Tilted, the disc they are born on lies flat along no axis of the box.
         p.transform()->SetRotation(Quaternion::Euler(35.f, 40.f, 0.f));
     },
     [](int frame, ParticleSystem& p) {
         if (frame == 150) p.Stop();  // the rest die away, unread
     },
     260, 1, 23},
    {"stillStarsReadNowAndThen",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.rateOverTime = 200.f;
         p.startLifetime = {0.1f, 0.5f};
         p.shapeRadius = 2.f;
     },
     NoChange, 150, 7, 13},
    {"localParticlesBornOnSignedZeros",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::Local;
         p.startSpeed = 0.f;
         p.shapeRadius = 0.f;  // every start point a zero, -0 on half the axes
         p.rateOverTime = 90.f;
         p.startLifetime = {0.3f, 1.f};
         p.transform()->SetRotation(Quaternion::Euler(30.f, 200.f, 10.f));
     },
     [](int frame, ParticleSystem& p) {
         // Turned, the emitter's local "down" of no gravity has other signed zeros.
         if (frame == 40) p.transform()->SetRotation(Quaternion::Euler(-70.f, 15.f, 170.f));
         if (frame == 80) p.transform()->SetRotation(Quaternion::identity);
     }},
    {"gravityComesAndGoes",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.shapeRadius = 0.f;
         p.rateOverTime = 60.f;
         p.startLifetime = {0.5f, 1.f};
         // Turned, the still particles' velocities are zeros of either sign.
         p.transform()->SetRotation(Quaternion::Euler(5.f, 30.f, 0.f));
     },
     [](int frame, ParticleSystem& p) {
         if (frame == 30) p.gravityModifier = 0.5f;
         if (frame == 60) p.gravityModifier = 0.f;
         if (frame == 120) p.gravityModifier = -0.f;  // a zero pull of the other sign
     },
     160},
    {"stillAndMovingParticlesTakeTurns",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.rateOverTime = 120.f;
         p.startLifetime = {0.5f, 1.5f};
     },
     [](int frame, ParticleSystem& p) {
         if (frame == 20) p.startSpeed = 2.f;
         if (frame == 35) p.startSpeed = 0.f;
         if (frame == 70) p.startSpeed = ParticleRange(0.f, 1.f);
         if (frame == 75) p.startSpeed = 0.f;
     }},
    {"risingSmokeThatGrows",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::Local;
         p.startSpeed = {1.f, 2.f};
         p.gravityModifier = -0.1f;
         p.sizeOverLifetime = 2.f;
         p.rateOverTime = 40.f;
         p.startLifetime = {0.5f, 1.f};
         p.transform()->SetRotation(Quaternion::Euler(-90.f, 0.f, 0.f));
     },
     [](int frame, ParticleSystem& p) {
         if (frame == 50) p.transform()->SetPosition({3.f, 1.f, -2.f});
     }},
    {"streaksStretchedByTheirSpeed",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.renderMode = ParticleSystemRenderMode::Stretch;
         p.lengthScale = 2.f;
         p.velocityScale = 0.3f;
         p.startSpeed = 0.f;
         p.rateOverTime = 80.f;
         p.startLifetime = {0.4f, 0.8f};
     },
     [](int frame, ParticleSystem& p) {
         if (frame == 30) p.gravityModifier = 1.f;
         if (frame == 50) p.gravityModifier = 0.f;
         if (frame == 70) p.renderMode = ParticleSystemRenderMode::Billboard;
         if (frame == 90) p.renderMode = ParticleSystemRenderMode::Stretch;
     }},
    {"sizesGrowingAndShrinkingOverLife",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.startSize = {-2.f, 1.f};  // some below zero: the box grows by no less than zero
         p.rateOverTime = 100.f;
         p.startLifetime = {0.2f, 0.7f};
     },
     [](int frame, ParticleSystem& p) {
         if (frame == 20) p.sizeOverLifetime = 3.f;
         if (frame == 40) p.sizeOverLifetime = 0.5f;
         if (frame == 60) p.startSize = {-2.f, -1.f};
     }},
    {"clearedEmittedPausedAndStopped",
     [](ParticleSystem& p) {
         p.simulationSpace = ParticleSystemSimulationSpace::World;
         p.startSpeed = 0.f;
         p.rateOverTime = 50.f;
         p.startLifetime = {0.5f, 2.f};
         p.bursts = {{0.2f, 15}};
         p.duration = 1.f;
     },
     [](int frame, ParticleSystem& p) {
         if (frame == 10) p.Emit(20);
         if (frame == 15) p.Clear();
         if (frame == 20) p.Emit(5);
         if (frame == 25) p.Pause();
         if (frame == 30) p.Play();
         if (frame == 40) p.Stop();
         if (frame == 50) p.Play();
         if (frame == 60) p.Stop(true);
         if (frame == 61) p.Emit(3);
         if (frame == 62) p.Play();
     },
     140},
};

class ParticleShortcutTest : public EngineFixture, public testing::WithParamInterface<ShortcutCase> {
protected:
    ParticleSystem* Make(const char* name, bool shortcuts) {
        GameObject* go = GameObject::Create(name);
        auto* p = go->AddComponent<ParticleSystem>([](ParticleSystem& s) { s.randomSeed = 11; });
        p->SetShortcuts(shortcuts);
        GetParam().setup(*p);
        return p;
    }
};

void ExpectSameParticles(const ParticleSystem& quick, const ParticleSystem& full, int frame) {
    ASSERT_EQ(quick.particleCount(), full.particleCount()) << "frame " << frame;
    for (int i = 0; i < full.particleCount(); ++i) {
        ASSERT_TRUE(SameBits(quick.particles()[i], full.particles()[i])) << "particle " << i << ", frame " << frame;
    }
    EXPECT_TRUE(SameBits(quick.time(), full.time())) << "frame " << frame;
    EXPECT_EQ(quick.isPlaying(), full.isPlaying()) << "frame " << frame;
}

void ExpectSameBox(const ParticleSystem& quick, const ParticleSystem& full, int frame) {
    Bounds qb, fb;
    Matrix4x4 qm, fm;
    const bool q = quick.LocalBounds(qb, qm);
    ASSERT_EQ(q, full.LocalBounds(fb, fm)) << "frame " << frame;
    if (!q) return;
    EXPECT_TRUE(SameBits(qb, fb)) << "frame " << frame;
    EXPECT_TRUE(SameBits(qm, fm)) << "frame " << frame;
}

TEST_P(ParticleShortcutTest, leaveEveryParticleAndTheBoxAsTheFullWorkDoes) {
    ParticleSystem* quick = Make("quick", true);
    ParticleSystem* full = Make("full", false);
    const ShortcutCase& c = GetParam();
    // Uneven frames, as a real frame clock gives.
    const float dts[] = {1.f / 60.f, 1.f / 30.f, 0.0123f, 1.f / 45.f};
    int peak = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
        c.during(frame, *quick);
        c.during(frame, *full);
        Step(1, dts[frame % 4]);
        ASSERT_EQ(quick->particleCount(), full->particleCount()) << "frame " << frame;
        ASSERT_EQ(quick->isStopped(), full->isStopped()) << "frame " << frame;
        if (frame % c.readParticlesEvery == 0) ExpectSameParticles(*quick, *full, frame);
        if (HasFatalFailure()) return;
        peak = std::max(peak, full->particleCount());
        if (frame % c.readBoxEvery == 0) ExpectSameBox(*quick, *full, frame);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(peak, 5) << "the case has particles to compare";
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleShortcutTest, testing::ValuesIn(kShortcutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
