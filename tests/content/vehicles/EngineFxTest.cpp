/*
 * Checks the sounds and effects that come with a built car: that they are wired to the engine and
 * wheels, that they answer to boost, damage and a burst tyre, and that clips are made only when
 * first played. EngineFxScene prepares silent audio, the physics step, the vehicle globals and a
 * flat slab, then builds a saloon whose parts the tests reach through shared pointers. Suites that
 * turn off BuildAtSetUp get the slab alone and build a car when they need one. Tables of named
 * cases drive the parameterised suites. The engine loop suite needs no scene and studies the
 * samples themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/fx/EngineParticles.h"
#include "content/fx/RimGlowLight.h"
#include "content/sound/SoundLibrary.h"
#include "content/vehicles/EngineFx.h"
#include "content/vehicles/Kart.h"
#include "content/vehicles/Saloon.h"
#include "content/vehicles/SportsCar.h"
#include "content/vehicles/Truck.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"
#include "vehicles/GasMotor.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

constexpr float kStep = 0.02f;

// The saloon as its builder makes it (engine, gearbox and fx) on a flat slab, stepped at the
// physics rate. Built in SetUp unless a test builds it itself.
class EngineFxScene : public EngineFixture {
protected:
    // Called from SetUp, when the test object is fully constructed, so an override takes effect.
    // Where it returns false, the car pointers stay null and the wheel list empty until BuildCar
    // runs.
    virtual bool BuildAtSetUp() const { return true; }
    void SetUp() override {
        // Comes before any car, because the engine loop starts playing by itself once a car runs.
        AudioSystem::Get().UseSilent();
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        GameObject* ground = GameObject::Create("Slab");
        // The top of the slab lies at y = 0. It reaches 200 m each way, so a saloon starting at z
        // = -150 has 350 m of ground ahead of it.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400.f, 1.f, 400.f}); });
        if (BuildAtSetUp()) BuildCar();
    }
    // Needs the vehicle globals and the slab from SetUp. The pointers it stores are plain ones and
    // hold only as long as the car does.
    void BuildCar() {
        car = Saloon::Build({0.f, 0.75f, -150.f}, 0.f);
        vp = car->GetComponent<VehicleParent>();
        motor = car->GetComponentInChildren<GasMotor>();
        wheels = car->GetComponentsInChildren<Wheel>();
    }
    // Rounds instead of truncating, because a quotient just under a whole number would lose a
    // step: 0.5 s must give 25 steps.
    void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kStep)), kStep); }

    GameObject* car = nullptr;
    VehicleParent* vp = nullptr;
    GasMotor* motor = nullptr;
    std::vector<Wheel*> wheels;
};

// ---- every slot is wired ---------------------------------------------------------------------

struct Slot {
    // Becomes part of the test's name, so it must be unique in its table and use only letters,
    // digits and underscores.
    const char* name;
    // Asked once for each wheel. Rows about the engine ignore the wheel and simply repeat the same
    // answer.
    std::function<bool(const GasMotor&, const Wheel&)> wired;
};

// Looks at how a source is set up, not at whether it is sounding. The clip must be the library's
// own shared object, not a copy, and it is tested for null first because two null clips would
// compare equal. A spatialBlend of 1 makes the sound fully positional.
bool Plays(const Ref<AudioSource>& s, const char* clip, bool loop) {
    const AudioSource* a = s.get();
    return a && a->clip && a->clip == SoundLibrary::Get(clip) && a->loop == loop && a->spatialBlend == 1.f;
}

// True when there is at least one system and each is stopped, empty and drawn additively. The
// empty list is turned away first, since all_of is true for an empty range and a car without
// flames would pass.
bool AllAdditiveAndStill(const std::vector<Ref<ParticleSystem>>& list) {
    if (list.empty()) return false;
    return std::all_of(list.begin(), list.end(), [](const Ref<ParticleSystem>& p) {
        const ParticleSystem* s = p.get();
        return s && !s->isPlaying() && s->particleCount() == 0 && s->sharedMaterial() &&
               s->sharedMaterial()->shader()->name == "Particles/Additive";
    });
}

// One row for each wiring rule, so a slot left unwired fails under its own name.
const Slot kSlots[] = {
    {"engineLoopOnTheEnginesOwnSource",
     [](const GasMotor& m, const Wheel&) {
         // The pitch range has to straddle 1, so that the loop's own pitch lies inside it.
         return m.snd && m.snd->clip == SoundLibrary::EngineLoop(SoundRecipes::EngineKind::Saloon) && m.snd->loop &&
                m.snd->gameObject() == m.gameObject() && m.minPitch < 1.f && m.maxPitch > 1.f;
     }},
    {"boostLoop", [](const GasMotor& m, const Wheel&) { return Plays(m.boostLoopSnd, "boost_loop", true); }},
    {"boostTwinForStartAndEnd",
     [](const GasMotor& m, const Wheel&) {
         // The start and end sounds need a source apart from the loop's, because a source has one
         // clip and one loop setting at a time.
         return m.boostSnd && m.boostSnd.get() != m.boostLoopSnd.get() && !m.boostSnd->loop;
     }},
    {"boostStartAndEndClips",
     [](const GasMotor& m, const Wheel&) {
         return m.boostStart == SoundLibrary::Get("boost_start") && m.boostEnd == SoundLibrary::Get("boost_end");
     }},
    {"exhaustFlamesStopped", [](const GasMotor& m, const Wheel&) { return AllAdditiveAndStill(m.boostParticles); }},
    {"smokeAuthoredRate",
     [](const GasMotor& m, const Wheel&) {
         // World space leaves the smoke where it was emitted instead of carrying it along with the
         // car.
         return m.smoke && m.initialSmokeEmission == EngineParticles::kSmokeRate &&
                m.smoke->simulationSpace == ParticleSystemSimulationSpace::World;
     }},
    {"wheelSource", [](const GasMotor&, const Wheel& w) { return w.impactSnd && w.impactSnd->gameObject() == w.gameObject(); }},
    {"everyTyreLandingClip",
     [](const GasMotor&, const Wheel& w) {
         // The size is checked too, so two empty lists cannot pass as equal.
         return w.tireHitClips.size() == 3 && w.tireHitClips == SoundLibrary::Group("tyre_land");
     }},
    {"rimLandingClip", [](const GasMotor&, const Wheel& w) { return w.rimHitClip == SoundLibrary::Get("rim_land"); }},
    {"hissClip", [](const GasMotor&, const Wheel& w) { return w.tireAirClip == SoundLibrary::Get("tyre_hiss"); }},
    {"burstClip", [](const GasMotor&, const Wheel& w) { return w.tirePopClip == SoundLibrary::Get("tyre_burst"); }},
    {"rimGlowsOnItsOwnMaterial",
     [](const GasMotor&, const Wheel& w) {
         return w.rimGlow > 0.f && w.rimMat && w.rimMat->IsKeywordEnabled("_EMISSION") &&
                w.rimMat->HasProperty("_EmissionColor");
     }},
    {"rimGlowLightDarkWhileWhole",
     [](const GasMotor&, const Wheel& w) {
         // The light hangs under the wheel's first child. That child's own first child must still
         // be the tyre, so a light inserted ahead of it fails this row.
         const Transform* t = w.transform()->GetChild(0)->Find("Rim Glow Light");
         const Light* l = t ? t->GetComponent<Light>() : nullptr;
         return t && t->GetComponent<RimGlowLight>() && l && !l->enabled() && w.transform()->GetChild(0)->GetChild(0)->name() == "Tire";
     }},
};

class EngineFxSlots : public EngineFxScene, public testing::WithParamInterface<Slot> {};

TEST_P(EngineFxSlots, theSaloonComesWithItWired) {
    Step(2, kStep);  // past every Start
    ASSERT_NE(motor, nullptr);
    // An exact count, because the loop below would pass without checking anything if there were no
    // wheels.
    ASSERT_EQ(wheels.size(), 4u);
    for (const Wheel* w : wheels) EXPECT_TRUE(GetParam().wired(*motor, *w)) << w->gameObject()->name();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, EngineFxSlots, testing::ValuesIn(kSlots),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- every kind of car --------------------------------------------------------------------------

struct KindCase {
    const char* name;
    // A plain function pointer is enough because the four builders share one signature.
    GameObject* (*build)(Vector3, float, const Saloon::Options&);
    SoundRecipes::EngineKind engine;
    int pipes;  // "Exhaust" objects the builder places (the saloon gets one made for it)
};

// The pipe count sets how many flame systems are expected, at two a pipe: four on the sports car
// and two on each of the others.
const KindCase kKinds[] = {
    {"saloon", &Saloon::Build, SoundRecipes::EngineKind::Saloon, 1},
    {"sportsCar", &SportsCar::Build, SoundRecipes::EngineKind::Sports, 2},
    {"truck", &Truck::Build, SoundRecipes::EngineKind::Truck, 1},
    {"kart", &Kart::Build, SoundRecipes::EngineKind::Kart, 1},
};

class EngineFxKinds : public EngineFxScene, public testing::WithParamInterface<KindCase> {
protected:
    // Each case builds its own kind of car, so the fixture's saloon is left out.
    bool BuildAtSetUp() const override { return false; }
};

TEST_P(EngineFxKinds, eachCarGetsItsOwnEngineAndFlamesAtItsPipes) {
    // Kept in a local, with default options. The fixture's car, vp and motor stay null in this
    // suite and must not be used here.
    GameObject* built = GetParam().build({0.f, 1.5f, 0.f}, 0.f, {});
    Step(2, kStep);
    const GasMotor* m = built->GetComponentInChildren<GasMotor>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->snd->clip, SoundLibrary::EngineLoop(GetParam().engine));
    EXPECT_LT(m->minPitch, 1.f);
    EXPECT_GT(m->maxPitch, 1.f);
    // Two flame layers at each pipe, every one under an "Exhaust".
    EXPECT_EQ(m->boostParticles.size(), 2u * static_cast<std::size_t>(GetParam().pipes));
    for (const auto& p : m->boostParticles) EXPECT_EQ(p->transform()->parent()->gameObject()->name(), "Exhaust");
    EXPECT_TRUE(m->boostLoopSnd && m->smoke);
    const auto wheels = built->GetComponentsInChildren<Wheel>();
    ASSERT_FALSE(wheels.empty());
    for (const Wheel* w : wheels) EXPECT_TRUE(w->impactSnd && w->tirePopClip && w->rimMat) << w->gameObject()->name();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, EngineFxKinds, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- boosting --------------------------------------------------------------------------------

TEST_F(EngineFxScene, boostingThrowsFlamesAndRunsTheLoopUntilReleased) {
    Run(1.f);  // settle on the springs
    // A second of throttle without boost comes first, to show that accelerating alone lights no
    // flames.
    vp->SetAccel(1.f);
    Run(1.f);
    ASSERT_FALSE(motor->boosting);
    for (const auto& p : motor->boostParticles) EXPECT_EQ(p->particleCount(), 0);

    vp->SetBoost(true);
    Run(0.5f);
    ASSERT_TRUE(motor->boosting);
    EXPECT_TRUE(motor->boostLoopSnd->isPlaying());
    // Summed over all the systems: each must be playing, but no single one has to supply the
    // particles.
    int flames = 0;
    for (const auto& p : motor->boostParticles) {
        EXPECT_TRUE(p->isPlaying());
        flames += p->particleCount();
    }
    EXPECT_GT(flames, 10);
    // The flames stand out behind the car: every particle is behind the tailpipe's plane.
    const ParticleSystem* tongue = motor->boostParticles.front().get();
    const Vector3 back = -car->transform()->forward();
    for (const auto& particle : tongue->particles()) {
        // Particle positions are taken as local to their system, so they are moved into world
        // space before being measured along the car's backward direction. The limit allows 5 cm
        // ahead of the pipe.
        const Vector3 world = tongue->transform()->TransformPoint(particle.position);
        EXPECT_GT(Vector3::Dot(world - tongue->transform()->position(), back), -0.05f);
    }

    vp->SetBoost(false);
    // Half a second has to outlast the flames already in the air, as the checks below want the
    // systems both stopped and empty.
    Run(0.5f);
    EXPECT_FALSE(motor->boosting);
    EXPECT_FALSE(motor->boostLoopSnd->isPlaying());
    for (const auto& p : motor->boostParticles) {
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(p->particleCount(), 0) << "the last flames have died";
    }
}

// ---- a burst rim at night ----------------------------------------------------------------------

TEST_F(EngineFxScene, aBurstRimScrapingRoundATurnGlowsAndLightsTheRoad) {
    Wheel* burst = nullptr;
    for (Wheel* w : wheels) {
        if (w->gameObject()->name() == "Front Right Wheel") burst = w;
    }
    ASSERT_NE(burst, nullptr);
    // Sets the burst state directly, without going through Deflate, and gives the wheel two steps
    // to take it up before the car moves.
    burst->popped = true;
    Step(2, kStep);
    vp->SetAccel(0.7f);
    // Full lock under power for four seconds keeps the bare rim scraping on the slab, which is
    // what heats it.
    vp->SetSteer(1.f);
    Run(4.f);
    // The three whole wheels are checked as well, so a rim material shared between wheels would
    // show up as a glow on the wrong one.
    for (const Wheel* w : wheels) {
        SCOPED_TRACE(w->gameObject()->name());
        const Light* l = w->transform()->GetChild(0)->Find("Rim Glow Light")->GetComponent<Light>();
        const Color e = w->rimMat->GetColor("_EmissionColor");
        if (w == burst) {
            EXPECT_GT(w->glowAmount, 0.2f);
            EXPECT_GT(e.r, 0.2f);
            // Green at half of red is what makes the colour: a red of 0.8 needs a green of 0.4.
            EXPECT_NEAR(e.g, e.r * 0.5f, 1e-3f);  // orange
            EXPECT_TRUE(l->enabled());
            EXPECT_GT(l->intensity, 0.5f);
        } else {
            EXPECT_EQ(e.r, 0.f);
            EXPECT_FALSE(l->enabled());
        }
    }
}

// ---- smoke by damage ---------------------------------------------------------------------------

struct SmokeCase {
    const char* name;
    float health;
};

// The cases fall on both sides of 0.7, the health below which smoke begins: 1 and 0.75 lie above
// it, the other three below.
const SmokeCase kSmoke[] = {
    {"healthyNone", 1.f}, {"scratchedNone", 0.75f}, {"halfHalf", 0.5f}, {"wreckedMost", 0.1f}, {"deadFull", 0.f},
};

class EngineSmoke : public EngineFxScene, public testing::WithParamInterface<SmokeCase> {};

TEST_P(EngineSmoke, pourFollowsTheDamage) {
    const float health = GetParam().health;
    // Lets each Start run on a healthy engine before the health is overwritten.
    Step(2, kStep);
    motor->health = health;
    Run(2.f);
    // At 0.7 or more there is no smoke. Below that the rate follows the damage, so 0.5 gives half
    // the full rate, 0.1 gives nine tenths and 0 gives all of it. The rate does not grow from
    // nothing: just under 0.7 it is already about 0.3 of full.
    const float want = health < 0.7f ? (1.f - health) * EngineParticles::kSmokeRate : 0.f;
    EXPECT_NEAR(motor->smoke->rateOverTime, want, 1e-3f);
    if (want == 0.f) EXPECT_EQ(motor->smoke->particleCount(), 0);
    // Two seconds of smoke at that rate, give or take the particles already gone.
    else EXPECT_NEAR(motor->smoke->particleCount(), want * 2.f, want * 2.f * 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Table, EngineSmoke, testing::ValuesIn(kSmoke),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- clips are made when first played ----------------------------------------------------------

class EngineFxClips : public EngineFxScene {
protected:
    // The car must wait, because the test first notes which clips have been made.
    bool BuildAtSetUp() const override { return false; }
};

TEST_F(EngineFxClips, areOnlySynthesisedWhenFirstPlayed) {
    // Clips are shared for the run, and another test in this process may have played some
    // already: only those not yet made can show the rule.
    std::vector<std::shared_ptr<AudioClip>> unplayed = {SoundLibrary::Get("boost_loop"), SoundLibrary::Get("boost_start"),
                                                        SoundLibrary::Get("boost_end"), SoundLibrary::Get("tyre_burst"),
                                                        SoundLibrary::Get("rim_land")};
    // If earlier tests have played them all, the list ends up empty and the loop below checks
    // nothing.
    std::erase_if(unplayed, [](const auto& c) { return c->loadedAudioData(); });
    // Kept out of the list because this clip is played on purpose later. Fetching a clip from the
    // library is not supposed to make its samples.
    const std::shared_ptr<AudioClip> hiss = SoundLibrary::Get("tyre_hiss");
    const bool hissMadeBefore = hiss->loadedAudioData();

    BuildCar();
    // A second with the car standing, neither boosting nor burst: the effects are wired and the
    // engine runs, yet nothing should have called for these clips.
    Run(1.f);
    for (const auto& c : unplayed) EXPECT_FALSE(c->loadedAudioData()) << c->name() << " was made before it played";
    if (!hissMadeBefore) {
        EXPECT_FALSE(hiss->loadedAudioData());
    }
    // The engine loop plays from the start, so it is made by now.
    EXPECT_TRUE(SoundLibrary::EngineLoop(SoundRecipes::EngineKind::Saloon)->loadedAudioData());

    // No step follows, so the hiss has to be made and started within this very call.
    wheels.front()->Deflate();
    EXPECT_TRUE(hiss->loadedAudioData());
    EXPECT_TRUE(wheels.front()->impactSnd->isPlaying());
}

// ---- the engine loops --------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    SoundRecipes::EngineKind kind;
};

const LoopCase kLoops[] = {
    {"saloon", SoundRecipes::EngineKind::Saloon},
    {"sports", SoundRecipes::EngineKind::Sports},
    {"truck", SoundRecipes::EngineKind::Truck},
    {"kart", SoundRecipes::EngineKind::Kart},
};

class EngineLoop : public testing::TestWithParam<LoopCase> {
protected:
    // Root mean square of the samples from `from` up to but not including `to`: 0.3 and -0.3 give
    // 0.3. The max keeps an empty range from dividing by zero.
    static float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
        return static_cast<float>(std::sqrt(sum / double(std::max<std::size_t>(1, to - from))));
    }
    // How alike the wave is to itself `lag` samples on, -1..1.
    static float SelfLikeness(const std::vector<float>& s, std::size_t lag) {
        // The product sum is divided by the strengths of both waves, so loudness cancels out and
        // only shape counts. The index wraps, treating the clip as the endless loop it is played
        // as. The tiny floor makes a silent clip score 0 instead of dividing by zero.
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double a = s[i], b = s[(i + lag) % s.size()];
            ab += a * b, aa += a * a, bb += b * b;
        }
        return static_cast<float>(ab / std::sqrt(std::max(aa * bb, 1e-12)));
    }
};

TEST_P(EngineLoop, isSteadyAndJoinsItselfWithoutAClick) {
    const auto clip = SoundLibrary::EngineLoop(GetParam().kind);
    ASSERT_NE(clip, nullptr);
    const auto data = clip->data();
    const std::vector<float> w(data.begin(), data.end());
    ASSERT_GT(w.size(), 1000u);
    const std::size_t n = w.size();

    // Not silent, and just as loud all the way round: no quarter dips.
    const float rms = Rms(w, 0, n);
    EXPECT_GT(rms, 0.1f);
    // The bounds are worked out from n each time, so the quarters meet without gaps and the last
    // ends exactly at n. With an overall level of 0.2, each quarter must lie between 0.17 and
    // 0.23.
    for (int q = 0; q < 4; ++q) EXPECT_NEAR(Rms(w, n * q / 4, n * (q + 1) / 4), rms, rms * 0.15f) << "quarter " << q;

    // The seam: played round, the curvature across the join is no bigger than the loop's own.
    auto bend = [&](std::size_t i) { return std::fabs(w[(i + 1) % n] - 2.f * w[i % n] + w[(i + n - 1) % n]); };
    // bend is the second difference, which is zero on a straight run and large at a jump. This
    // maximum covers the positions whose three samples stay inside the clip. Positions 0 and n -
    // 1, whose neighbours lie across the join, are then held against it.
    float biggest = 0.f;
    for (std::size_t i = 1; i + 1 < n; ++i) biggest = std::max(biggest, bend(i));
    EXPECT_LE(bend(0), biggest);
    EXPECT_LE(bend(n - 1), biggest);
    // Played round, the last sample is followed by the first, so this limits the step between
    // them.
    EXPECT_LE(std::fabs(w.front() - w.back()), 0.05f);

    // An engine, not a rush of noise: it repeats firing after firing. Somewhere between 20
    // and 200 firings a second the wave is very like itself one firing (or one turn of the
    // firing pattern) on.
    float best = 0.f;
    std::size_t period = 0;
    // Lags count samples at 44100 a second. Whole-number division makes the range 220 to 2205,
    // from 200 firings a second down to 20.
    for (std::size_t lag = 44100 / 200; lag <= 44100 / 20; ++lag) {
        const float like = SelfLikeness(w, lag);
        // Strictly greater, so on an exact tie the shorter lag is kept. The comma puts both
        // assignments under the if, so best and period stay a pair.
        if (like > best) best = like, period = lag;
    }
    EXPECT_GT(best, 0.6f);

    // And the loop holds whole turns of it: the turn that starts the loop follows on from the
    // one that ends it as well as two neighbouring turns in the middle follow each other.
    auto likeness = [&](std::size_t a, std::size_t b) {
        // The same measure as SelfLikeness, but over a single period from two chosen starting
        // points, so a fault at the join is not averaged away across the whole loop.
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 0; i < period; ++i) {
            const double x = w[(a + i) % n], y = w[(b + i) % n];
            ab += x * y, aa += x * x, bb += y * y;
        }
        return static_cast<float>(ab / std::sqrt(std::max(aa * bb, 1e-12)));
    };
    // With n = 44100 and a period of 441, this compares the turn starting at 43659 with the one at
    // 0, and the next line compares 21609 with 22050.
    const float acrossSeam = likeness(n - period, 0);
    const float inside = likeness(n / 2 - period, n / 2);
    // The bar is the loop's own likeness in the middle, less 0.1, because neighbouring turns need
    // not be identical even away from the join.
    EXPECT_GT(acrossSeam, inside - 0.1f) << "one turn is " << period << " samples";
}

INSTANTIATE_TEST_SUITE_P(Table, EngineLoop, testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
