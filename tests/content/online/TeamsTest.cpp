// Teams on copies of the real player template with the real match HUD, headless and without
// a network: how a remote copy shows a team-mate and an enemy (tag, health bar, marker, map,
// body layer, the director's list), the member counts an announcement, a switch and a
// destroyed copy leave, and a shot, name-tag or lock-on ray meeting a body on the enemy layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchScene.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class Teams : public EngineFixture {
protected:
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        GameObject::Create("Boot")->AddComponent<LumoManager>([](LumoManager& l) {
            l.mapInfos = {MPMapInfo{}, MPMapInfo{}, MPMapInfo{}};
            l.selectedMapId = 2;
            l.selected_game_mode = LumoManager::kTeamDeathMatch;
        });
        GameObject::Create("Progress")->AddComponent<ProgressManager>();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        ui = MatchHud::Build();
        Step(1, kDt);
    }

    // Another player's copy as this client holds it: body and tag on, a minimap marker, in
    // the director's list. Made outside a room, it counts as a remote copy.
    MPPlayerController* Other(const char* name, Vector3 at = {}) {
        MPPlayerController* p = MPPlayerTemplate::Build()->GetComponent<MPPlayerController>();
        p->gameObject()->SetName(name);
        p->transform()->SetPosition(at);
        p->avatar->gameObject()->SetActive(true);
        // A remote copy keeps no mover: only the body's own colliders are left to hit.
        Object::DestroyImmediate(p->gameObject()->GetComponent<CharacterController>());
        p->NameTagText->transform()->parent()->parent()->gameObject()->SetActive(true);
        GameObject* marker = Object::Instantiate(ui->enemyLocater.get(), ui->miniMap->transform());
        marker->SetActive(false);
        p->lumoEnemyMarker = marker->transform();
        gm->otherPlayers.emplace_back(p->transform());
        return p;
    }
    bool Listed(const MPPlayerController* p) const {
        return std::any_of(gm->otherPlayers.begin(), gm->otherPlayers.end(),
                           [p](const Ref<Transform>& t) { return t.get() == p->transform(); });
    }
    // Every object of the body (its hit capsule and head among them) on `layer`.
    static bool BodyOn(const MPPlayerController& p, int layer) {
        std::vector<Transform*> open{p.avatar.get()};
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            if (t->gameObject()->layer() != layer) return false;
            for (Transform* c : t->children()) open.push_back(c);
        }
        return true;
    }
    struct Seen {
        Color tag, bar, marker;
        bool markerOn = false, onMap = false, listed = false, mateLayer = false, enemyLayer = false;
    };
    Seen Look(const MPPlayerController& p) const {
        Seen s;
        s.tag = p.NameTagText->color();
        s.bar = p.avtarhealthbar->color();
        s.marker = p.lumoEnemyMarker->gameObject()->GetComponent<Image>()->color();
        s.markerOn = p.lumoEnemyMarker->gameObject()->activeSelf();
        s.onMap = !p.InvisibleOnMap;
        s.listed = Listed(&p);
        s.mateLayer = BodyOn(p, MPPlayerController::kMateLayer);
        s.enemyLayer = BodyOn(p, MPPlayerController::kEnemyLayer);
        return s;
    }
    void ExpectMate(const MPPlayerController& p) const {
        const Seen s = Look(p);
        EXPECT_TRUE(s.tag == ui->blue && s.bar == ui->blue && s.marker == ui->blue) << p.Nick();
        EXPECT_TRUE(s.markerOn && s.onMap) << p.Nick() << ": a team-mate is always on the map";
        EXPECT_TRUE(s.mateLayer) << p.Nick();
        EXPECT_FALSE(s.listed) << p.Nick() << ": a team-mate leaves the director's list";
    }
    void ExpectEnemy(const MPPlayerController& p, bool listed = true) const {
        const Seen s = Look(p);
        EXPECT_TRUE(s.tag == ui->red && s.bar == ui->red && s.marker == ui->red) << p.Nick();
        EXPECT_FALSE(s.markerOn || s.onMap) << p.Nick() << ": an enemy shows only after a shot";
        EXPECT_TRUE(s.enemyLayer) << p.Nick();
        EXPECT_EQ(s.listed, listed) << p.Nick();
    }
    std::pair<int, int> Counts() const { return {gm->team_1_player_count, gm->team_2_player_count}; }

    MPGameManager* gm = nullptr;
    MPUIManager* ui = nullptr;
};

// ---- how a copy is shown ----

TEST_F(Teams, aCopyOfTheLocalTeamIsAMateAndAnyOtherTeamAnEnemy) {
    gm->localTeam_Id = 2;
    MPPlayerController* mate = Other("Bob");
    MPPlayerController* enemy = Other("Cid");
    mate->UpdateTeamInfo(2);
    enemy->UpdateTeamInfo(1);
    ExpectMate(*mate);
    ExpectEnemy(*enemy);
    EXPECT_EQ(mate->myteamId, 2);
    EXPECT_EQ(enemy->myteamId, 1);
    // A marker left on from when he was a mate goes off when he turns out an enemy.
    mate->UpdateTeamInfo(1);
    ExpectEnemy(*mate, false);
}

TEST_F(Teams, beforeTheLocalTeamIsKnownEveryoneIsAnEnemyAndANameForTheEnemyLayerIsGiven) {
    MatchScene::NameLayers();
    EXPECT_EQ(LayerMask::NameToLayer(MPPlayerController::kEnemyLayerName), MPPlayerController::kEnemyLayer);
    MPPlayerController* bob = Other("Bob");
    bob->UpdateTeamInfo(1);  // announced while the local team is 0
    ExpectEnemy(*bob);
}

TEST_F(Teams, afterALocalSwitchTheColoursFollowButLayerAndListStay) {
    gm->localTeam_Id = 1;
    MPPlayerController* mate = Other("Bob");
    MPPlayerController* enemy = Other("Cid");
    mate->UpdateTeamInfo(1);
    enemy->UpdateTeamInfo(2);
    enemy->ShowOnMap();  // he shot a moment ago: his marker's hiding is pending

    gm->localTeam_Id = 2;  // the local player switched
    mate->UpdateTeamInfo();
    enemy->UpdateTeamInfo();
    const Seen m = Look(*mate), e = Look(*enemy);
    EXPECT_TRUE(m.tag == ui->red && m.bar == ui->red && m.marker == ui->red && !m.markerOn);
    EXPECT_TRUE(m.mateLayer && !m.listed) << "the former mate stays off the list and on his layer";
    EXPECT_TRUE(e.tag == ui->blue && e.bar == ui->blue && e.marker == ui->blue && e.markerOn && e.onMap);
    EXPECT_TRUE(e.enemyLayer && e.listed);
    // The pending hiding was called off: the new mate stays on the map.
    Step(static_cast<int>(MPPlayerController::kMarkerAfterShot / kDt) + 5, kDt);
    EXPECT_TRUE(enemy->lumoEnemyMarker->gameObject()->activeSelf() && !enemy->InvisibleOnMap);
}

// ---- member counts ----

struct CountCase {
    const char* name;
    int before;                   // the copy's team as this client knew it
    int announced;                // the team the announcement carries
    std::pair<int, int> counts;   // team 1 and team 2 afterwards, from 2 and 2
};
const CountCase kAnnouncements[] = {
    {"firstAnnouncementRaisesItsTeam", 0, 2, {2, 3}},
    {"aSwitchMovesHimAcross", 1, 2, {1, 3}},
    {"aSwitchBackMovesHimBack", 2, 1, {3, 1}},
    {"theTeamTheMasterPickedIsNotCountedTwice", 2, 2, {2, 2}},
};

class TeamAnnouncements : public Teams, public testing::WithParamInterface<CountCase> {};

TEST_P(TeamAnnouncements, leaveTheCountsAsTheCopysTeamMoved) {
    const CountCase& c = GetParam();
    gm->team_1_player_count = gm->team_2_player_count = 2;
    MPPlayerController* bob = Other("Bob");
    bob->myteamId = c.before;
    bob->RPC_UpdateTeamInfo(static_cast<std::uint8_t>(c.announced));
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_EQ(bob->myteamId, c.announced);
}

INSTANTIATE_TEST_SUITE_P(Table, TeamAnnouncements, testing::ValuesIn(kAnnouncements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Teams, aDestroyedCopyLowersOnlyItsOwnTeamsCount) {
    struct Gone {
        int team;
        std::pair<int, int> counts;
    };
    for (const Gone g : {Gone{0, {2, 2}}, Gone{1, {1, 2}}, Gone{2, {2, 1}}}) {
        gm->team_1_player_count = gm->team_2_player_count = 2;
        MPPlayerController* p = Other("Leaver");
        p->myteamId = g.team;
        Object::Destroy(p->gameObject());
        Step(1, kDt);
        EXPECT_EQ(Counts(), g.counts) << "team " << g.team;
        EXPECT_TRUE(std::none_of(gm->otherPlayers.begin(), gm->otherPlayers.end(),
                                 [](const Ref<Transform>& t) { return !t; }));
    }
}

TEST_F(Teams, countsMoveBetweenTheTeamsAndNeverForNoTeam) {
    struct Move {
        int from, to;
        std::pair<int, int> counts;
    };
    for (const Move m : {Move{0, 1, {3, 2}}, Move{0, 2, {2, 3}}, Move{1, 2, {1, 3}}, Move{2, 1, {3, 1}},
                         Move{1, 0, {1, 2}}, Move{2, 2, {2, 2}}, Move{0, 0, {2, 2}}}) {
        gm->team_1_player_count = gm->team_2_player_count = 2;
        MPPlayerController::MoveTeamCount(m.from, m.to);
        EXPECT_EQ(Counts(), m.counts) << m.from << " to " << m.to;
    }
}

// ---- rays meet enemy bodies ----

TEST_F(Teams, theShotNameTagAndLockOnRaysMeetABodyOnTheEnemyLayer) {
    gm->localTeam_Id = 1;
    MPPlayerController* enemy = Other("Cid", {0.f, 0.f, 10.f});
    enemy->UpdateTeamInfo(2);
    ASSERT_TRUE(BodyOn(*enemy, MPPlayerController::kEnemyLayer));
    // The masks the template gives every shooter, and the cameras that draw the body.
    GameObject* shooterCopy = MPPlayerTemplate::Build();
    const MPShooter* shooter = shooterCopy->GetComponentInChildren<MPShooter>(true);
    ASSERT_TRUE(shooter);
    shooterCopy->transform()->SetPosition({0.f, 0.f, -50.f});  // well out of the way
    Step(1, kDt);
    const Ray ray({0.f, 1.f, 0.f}, Vector3::forward);
    for (const auto& [what, mask] : {std::pair{"shot", shooter->layers}, {"name tag", shooter->enemyLM},
                                     {"lock-on", shooter->rocketLayers}}) {
        const auto hit = Physics::Raycast(ray, 30.f, mask.value);
        ASSERT_TRUE(hit) << what;
        EXPECT_TRUE(hit->collider->transform()->IsChildOf(enemy->avatar.get())) << what << " met "
                                                                                 << hit->collider->gameObject()->name();
    }
    // The layer is really the enemy one: a ray blind to it goes straight through.
    EXPECT_FALSE(Physics::Raycast(ray, 30.f, ~(1 << MPPlayerController::kEnemyLayer)));
    for (const Camera* cam : shooterCopy->GetComponentsInChildren<Camera>(true)) {
        EXPECT_TRUE(cam->cullingMask.Contains(MPPlayerController::kEnemyLayer)) << cam->gameObject()->name();
    }
}

}  // namespace
