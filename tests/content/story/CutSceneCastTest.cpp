// The staging of the jail and finale cut scenes: what each shows at which second, where the
// stand-ins are, and the real house door swinging open and back to rest.

#include <gtest/gtest.h>

#include <string>

#include "content/story/StoryFinale.h"
#include "content/story/StoryJailScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.05f;
constexpr float kBarsZ = -248.02f;  // cell 17's bars; the cell lies on the +z side

int Frames(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

GameObject* Child(GameObject* root, const std::string& name) {
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
        if (t->gameObject()->name() == name) return t->gameObject();
    }
    return nullptr;
}

class CutSceneStaging : public EngineFixture {
protected:
    // Plays `scene` from its start up to `seconds`.
    void PlayTo(GameObject* scene, float seconds) {
        scene->SetActive(true);
        Step(Frames(seconds), kDt);
    }
};

struct JailMoment {
    const char* name;
    float at;  // s into the scene
    bool barsUp, barsDown, blast, alarmWash, police, mikeInCell;
};

const JailMoment kJailMoments[] = {
    {"creepingUp", 5.f, true, false, false, false, false, true},
    {"theBang", 13.3f, false, true, true, false, false, true},
    {"mikeOut", 20.f, false, true, false, false, false, false},
    {"justBeforeTheAlarm", 24.2f, false, true, false, false, false, false},
    {"theAlarm", 24.4f, false, true, false, true, false, false},
    {"thePoliceComeRunning", 30.f, false, true, false, true, true, false},
};

class JailStaging : public CutSceneStaging, public testing::WithParamInterface<JailMoment> {};

TEST_P(JailStaging, showsWhatTheMomentNeeds) {
    const JailMoment& m = GetParam();
    GameObject* jail = StoryJailScene::Build();
    PlayTo(jail, m.at);
    EXPECT_EQ(Child(jail, "Cell 17 Bars")->activeSelf(), m.barsUp);
    EXPECT_EQ(Child(jail, "Cell 17 Bars (Blown)")->activeSelf(), m.barsDown);
    EXPECT_EQ(Child(jail, "Blast")->activeSelf(), m.blast);
    EXPECT_EQ(Child(jail, "Alarm Wash")->activeSelf(), m.alarmWash) << "the wash comes with the station's alarm";
    const GameObject* cop = Child(jail, "Officer (Cut Scene)");
    ASSERT_NE(cop, nullptr);
    EXPECT_EQ(cop->activeSelf(), m.police);
    const GameObject* mike = Child(jail, "Mike (Cut Scene)");
    ASSERT_NE(mike, nullptr);
    EXPECT_EQ(mike->transform()->position().z > kBarsZ, m.mikeInCell) << "z " << mike->transform()->position().z;
}

INSTANTIATE_TEST_SUITE_P(Table, JailStaging, testing::ValuesIn(kJailMoments),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CutSceneStaging, theOfficersWaitRoundTheCornerUntilTheyRun) {
    // Before his first run an officer stands where it starts, not at the world's origin.
    GameObject* jail = StoryJailScene::Build();
    const CutSceneCast* cast = jail->GetComponent<CutSceneCast>();
    ASSERT_NE(cast, nullptr);
    ASSERT_GE(cast->actors.size(), 4u);
    const Vector3 waiting = cast->PositionAt(3, 10.f);
    const Vector3 start = cast->PositionAt(3, 24.6f);
    EXPECT_LT(Vector3::Distance(waiting, start), 1e-3f);
    EXPECT_GT(waiting.magnitude(), 100.f);
    float speed = 0.f;
    cast->PositionAt(3, 30.f, &speed);
    EXPECT_GT(speed, 2.f) << "they run after the trio";
    cast->PositionAt(2, 20.f, &speed);
    EXPECT_EQ(speed, 0.f) << "Mike stands outside his cell until the alarm";
}

TEST_F(CutSceneStaging, theHouseDoorSwingsOpenAndIsBackAtRestOnceTheFinaleEnds) {
    GameObject* door = GameObject::Create("Richie Door");
    door->transform()->SetRotation(Quaternion::Euler(0.f, 10.f, 0.f));
    const Quaternion rest = door->transform()->localRotation();
    GameObject* finale = StoryFinale::Build(door);
    PlayTo(finale, StoryFinale::kDoorOpensAt + 2.f);
    EXPECT_GT(Quaternion::Angle(door->transform()->localRotation(), rest), 90.f) << "open for the surprise";
    EXPECT_TRUE(Child(finale, "Surprise")->activeSelf());
    finale->SetActive(false);
    EXPECT_LT(Quaternion::Angle(door->transform()->localRotation(), rest), 0.01f) << "shut again for the context probe";
    // A second play starts from the top: the door shut, the party not yet out.
    finale->SetActive(true);
    Step(1, kDt);
    EXPECT_LT(Quaternion::Angle(door->transform()->localRotation(), rest), 0.01f);
    EXPECT_FALSE(Child(finale, "Surprise")->activeSelf());
}

}  // namespace
