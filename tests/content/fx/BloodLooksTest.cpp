/*
 * Plays wounds through the effects manager on an empty, flat street and follows the blood from the
 * air to the ground. A burst is checked at set moments: particles after one frame, splats once the
 * drops have landed, and nothing left when the splats have dried. Splats are counted both by the
 * look component and by searching the scene for their renderers. The last test shoots two
 * bystanders and follows the pool from the fatal hit until the corpse is destroyed.
 */
#include <string>

#include "../../population/CrowdFixture.h"
#include "content/fx/BloodLooks.h"
#include "content/fx/WorldEffects.h"
#include "content/population/Pedestrians.h"
#include "director/FxManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

// The shared blood system's look on a flat street: what a wound throws and leaves on the
// ground, and the pool under someone shot dead.

namespace {

class BloodLooksTest : public CrowdFixture {
protected:
    void SetUp() override {
        BuildCrowd({{0.f, 0.f, 40.f}}, [](AIManager& m) { m.manCountAtStart = 0; });
        mixer->ExposeParameter("MasterPitch", mixer->master(), AudioMixerProperty::Pitch);
        AudioSystem::Get().UseSilent();
        fx = WorldEffects::Build().fx;
        GameObject* street = GameObject::Create("Street");
        street->transform()->SetPosition({0.f, -0.5f, 0.f});
        // The top of the street is at height 0, which the height checks on splats and pools rely
        // on.
        street->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60.f, 1.f, 60.f}); });
        playerCam->gameObject()->SetTag("MainCamera");  // the onlooker, at the origin
        Run(0.1f);
        fx->showblood = true;
    }

    // The drops system is the root of the effect and the other parts are its children, so its name
    // is answered directly instead of being searched for. A missing part gives null.
    ParticleSystem* Part(const char* name) const {
        ParticleSystem* drops = fx->bloodPs.get();
        if (std::string(name) == "Drops") return drops;
        Transform* t = drops->transform()->Find(name);
        return t ? t->GetComponent<ParticleSystem>() : nullptr;
    }
    // Finds objects by their mesh renderer, so it sees what is really in the scene, whatever the
    // look component's own count says.
    static std::vector<GameObject*> Named(const char* name) {
        std::vector<GameObject*> out;
        for (MeshRenderer* r : Object::FindObjectsOfType<MeshRenderer>()) {
            if (r->gameObject()->name() == name) out.push_back(r->gameObject());
        }
        return out;
    }
    BloodLook* Look() const { return fx->bloodPs->GetComponent<BloodLook>(); }

    FxManager* fx = nullptr;
};

TEST_F(BloodLooksTest, aWoundSpraysDropsAndMistAndSpattersTheGroundUnderIt) {
    const Vector3 wound{2.f, 1.3f, 5.f};
    fx->PlayBloodPs(wound);
    Run(kFrame);
    for (const char* part : {"Drops", "Mist", "Heavy Drops"}) {
        ASSERT_NE(Part(part), nullptr) << part;
        EXPECT_GT(Part(part)->particleCount(), 4) << part;
    }
    EXPECT_EQ(Look()->splatCount(), 0) << "the drops are still in the air";
    Run(0.35f);
    EXPECT_EQ(Look()->splatCount(), 3);
    for (GameObject* s : Named("Blood Splat")) {
        const Vector3 p = s->transform()->position();
        EXPECT_NEAR(p.y, 0.02f, 0.02f) << "it lies on the street";
        // Both heights are set to 0, so only the distance along the ground counts.
        EXPECT_LT(Vector3::Distance({p.x, 0.f, p.z}, {wound.x, 0.f, wound.z}), 1.3f);
        // The onlooker is at the origin and the wound at z 5, so away from him means a larger z.
        EXPECT_GT(p.z, wound.z - 0.05f) << "thrown the way the spray flew, away from the onlooker";
    }
    Run(1.5f);
    EXPECT_EQ(Part("Drops")->particleCount(), 0) << "the drops have fallen";
    EXPECT_EQ(Look()->splatCount(), 3) << "the splats stay";
}

TEST_F(BloodLooksTest, withBloodOffAWoundLeavesNothing) {
    fx->showblood = false;
    fx->PlayBloodPs({0.f, 1.3f, 5.f});
    Run(0.5f);
    EXPECT_EQ(Part("Mist")->particleCount(), 0);
    EXPECT_TRUE(Named("Blood Splat").empty());
}

TEST_F(BloodLooksTest, woundsInQuickSuccessionEachBleedAndOldSplatsGo) {
    fx->PlayBloodPs({0.f, 1.3f, 5.f});
    Run(kFrame);
    fx->PlayBloodPs({4.f, 1.3f, 5.f});  // while the first burst still plays
    Run(0.4f);
    // Three splats for each of two wounds: the second burst must not cut the first one short.
    EXPECT_EQ(Look()->splatCount(), 6);
    // Twenty more wounds at three splats each would bring the total to 66, so the cap has to
    // remove older ones.
    for (int i = 0; i < 20; ++i) {
        fx->PlayBloodPs({-10.f + i, 1.3f, -5.f});
        Run(kFrame);
    }
    Run(0.4f);
    EXPECT_EQ(Look()->splatCount(), BloodLook::kMaxSplats) << "a long fight does not pile up decals";
    Run(46.f);
    EXPECT_TRUE(Named("Blood Splat").empty()) << "splats dry up and go";
}

TEST_F(BloodLooksTest, aFatalShotLeavesAPoolThatSpreadsUnderTheCorpseOnceItLiesStill) {
    ManAI* wounded = Pedestrians::Place({{3.f, 0.f, 6.f}, 0.f, Pedestrians::Pose::Phone})->GetComponent<ManAI>();
    ManAI* victim = Pedestrians::Place({{-3.f, 0.f, 6.f}, 0.f, Pedestrians::Pose::Phone})->GetComponent<ManAI>();
    Run(0.5f);
    wounded->health = 150;
    // 40 off 150 leaves 110, so this one is hurt but lives, while the other takes a fatal 100.
    wounded->TakeDamage(40, Vector3::forward, false);
    victim->TakeDamage(100, Vector3(0.f, 5.f, 40.f), false);
    Run(kFrame);
    EXPECT_EQ(wounded->GetComponent<BloodPool>(), nullptr) << "only the dead leave a pool";
    BloodPool* pool = victim->GetComponent<BloodPool>();
    // The component is there one frame after the death, but its pool stays null until the body has
    // settled.
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->pool(), nullptr) << "the body is still falling";
    Run(5.f);
    ASSERT_NE(pool->pool(), nullptr);
    const Vector3 hips = victim->bodies.front()->position();
    const Vector3 at = pool->pool()->position();
    EXPECT_NEAR(at.y, 0.03f, 0.02f);
    EXPECT_LT(Vector3::Distance({at.x, 0.f, at.z}, {hips.x, 0.f, hips.z}), 0.4f) << "right under the body";
    // Sampled while the pool is still growing, so the later reading can show both that it grew and
    // that it stopped at its full size.
    const float spreading = pool->pool()->localScale().x;
    Run(6.f);
    const float spread = pool->pool()->localScale().x;
    EXPECT_GT(spread, spreading);
    EXPECT_NEAR(spread, pool->size, 1e-3f);
    Object::Destroy(victim->gameObject());
    // Destruction takes effect as the frame runs, so one must pass before the pool is looked for.
    Run(kFrame);
    EXPECT_TRUE(Named("Blood Pool").empty()) << "the pool goes with the corpse";
}

}  // namespace
