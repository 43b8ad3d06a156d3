// The match scene's effect bank as its content makes it: every system there, a blast that
// still burns when the next goes off hands that one a copy of its own with smoke, sparks and
// debris, and the yard's steel and glass follow the quality setting.

#include <gtest/gtest.h>

#include "content/online/MatchEffects.h"
#include "content/online/maps/ParkourPlayGround.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "online/match/MPFxManager.h"
#include "support/EngineFixture.h"

namespace {

class MatchEffectsTest : public EngineFixture {
protected:
    void Build(int quality) {
        GameObject::Create("boot")->AddComponent<ProgressManager>([=](ProgressManager& p) {
            p.qualityLevel = quality;
            p.enableBlood = true;
        });
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        fx = MatchEffects::Build();
        Step();
    }
    MPFxManager* fx = nullptr;
};

TEST_F(MatchEffectsTest, everySystemIsThereAndPlaysNothingByItself) {
    Build(2);
    for (const Ref<ParticleSystem>* ps : {&fx->hitPs, &fx->clapPs, &fx->bloodPs, &fx->explosionPs, &fx->fencePs,
                                          &fx->treePs, &fx->rainbowXplosion}) {
        ASSERT_TRUE(*ps);
        EXPECT_FALSE((*ps)->isPlaying()) << (*ps)->gameObject()->name();
        EXPECT_EQ((*ps)->particleCount(), 0) << (*ps)->gameObject()->name();
    }
}

TEST_F(MatchEffectsTest, aBlastStillBurningWhenTheNextGoesOffGivesItACopyWithItsOwnSmokeAndDebris) {
    Build(2);
    fx->PlayExplosionPs({0.f, 0.f, 0.f});
    Step(18);  // 0.3 s: the fireball still burns
    fx->PlayExplosionPs({30.f, 0.f, 0.f});
    Step(30);
    GameObject* copy = GameObject::Find("Explosion(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(30.f, 0.f, 0.f));
    // Its cone opens upwards like the shared one's: fire and smoke climb, not blow sideways.
    EXPECT_GT(Vector3::Dot(copy->transform()->forward(), Vector3::up), 0.99f);
    EXPECT_GT(Vector3::Dot(fx->explosionPs->transform()->forward(), Vector3::up), 0.99f);
    for (const char* part : {"Smoke", "Sparks", "Debris"}) {
        Transform* p = copy->transform()->Find(part);
        ASSERT_NE(p, nullptr) << part;
        EXPECT_GT(p->GetComponent<ParticleSystem>()->particleCount(), 0) << part;
    }
    // Its fireball is its own: none of the first blast's puffs came along.
    const ParticleSystem* fire = copy->GetComponent<ParticleSystem>();
    ASSERT_GT(fire->particleCount(), 0);
    for (const auto& p : fire->particles()) EXPECT_LT(Vector3::Distance(p.position, {30.f, 0.f, 0.f}), 12.f);
    EXPECT_EQ(fx->explosionPs->transform()->position(), Vector3::zero);
    Step(5 * 60);
    EXPECT_EQ(GameObject::Find("Explosion(Clone)"), nullptr);
}

TEST_F(MatchEffectsTest, everySystemStopsByItselfAfterItsBurst) {
    // A system left looping would count as busy for ever: every blast a copy, every hit a
    // fresh stream.
    Build(2);
    for (const Ref<ParticleSystem>* ps : {&fx->hitPs, &fx->clapPs, &fx->bloodPs, &fx->explosionPs, &fx->fencePs,
                                          &fx->treePs, &fx->rainbowXplosion}) {
        (*ps)->Play();
    }
    Step(5 * 60);
    for (const Ref<ParticleSystem>* ps : {&fx->hitPs, &fx->clapPs, &fx->bloodPs, &fx->explosionPs, &fx->fencePs,
                                          &fx->treePs, &fx->rainbowXplosion}) {
        EXPECT_FALSE((*ps)->isPlaying()) << (*ps)->gameObject()->name();
    }
}

struct QualityCase {
    const char* name;
    int quality;
    const char* shader;
};
const QualityCase kQualities[] = {{"topQuality", 4, "Mobile/Bumped Specular"}, {"lowQuality", 1, "Mobile/Diffuse"}};

class MatchEffectsQuality : public MatchEffectsTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(MatchEffectsQuality, theYardsSteelAndGlassTakeTheChosenShader) {
    Build(GetParam().quality);
    for (const auto& m : ParkourPlayGround::QualityMaterials()) EXPECT_EQ(m->shader()->name, GetParam().shader);
}
INSTANTIATE_TEST_SUITE_P(Table, MatchEffectsQuality, testing::ValuesIn(kQualities),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
