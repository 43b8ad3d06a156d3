#include "content/online/PodiumPreview.h"

#include <array>
#include <deque>
#include <string>

#include "content/online/MatchEffects.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/WinnerManager.h"
#include "online/player/AvatarIk.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "shared/Costume.h"

namespace PodiumPreview {
namespace {

constexpr int kMap = 1;  // the podium stands where the scene puts it

struct Winner {
    const char* name;
    Costume costume;
};
// A team in its finery: hats, glasses, moustaches, skins and clothes all different.
const std::array<Winner, 6> kTeam = {{
    {"VrelKing", {6, 1, 2, 0, 1, 3, 5, 2}},
    {"Zoomer", {1, 3, 0, 0, 3, 7, 1, 6}},
    {"Pixie", {3, 2, 0, 0, 0, 9, 10, 4}},
    {"BigTony", {4, 0, 4, 0, 4, 2, 6, 8}},
    {"Nova", {2, 4, 0, 0, 2, 11, 8, 1}},
    {"Moose", {7, 0, 5, 0, 1, 5, 0, 9}},
}};

// Each winner's body as his own copy would carry it: an avatar rig holding his costume.
GameObject* Avatar(const Winner& w) {
    GameObject* body = GameObject::Create(std::string(w.name) + "'s avatar");
    body->SetActive(false);
    body->AddComponent<AvatarIk>([&](AvatarIk& ik) { *ik.myCostume = w.costume; });
    return body;
}

// Shows the podium once the scene has started, as the director does at the end of a match.
class PodiumStager final : public Behaviour {
public:
    bool team = false;

protected:
    void Start() override {
        MPGameManager* gm = MPGameManager::Instance();
        GameObject* podium = gm ? gm->victoryScene.get() : nullptr;
        WinnerManager* w = podium ? podium->GetComponent<WinnerManager>() : nullptr;
        if (!w) return;
        podium->SetActive(true);
        NetworkClient& net = NetworkClient::Get();
        NetPlayer& me = net.LocalPlayer();
        net.SetNickName(kTeam[0].name);
        me.TagObject = Ref<GameObject>(Avatar(kTeam[0]));
        if (!team) {
            me.SetCustomProperties({{"Kills", 23}});
            w->ShowWinner(me);
            return;
        }
        // No room here, so no teams to ask: the title as a won team match has it, then the
        // team's members one by one.
        w->ShowWinner(me);
        w->SetUpWinner(me);
        for (std::size_t i = 1; i < kTeam.size(); ++i) {
            NetPlayer& p = records_.emplace_back(net, static_cast<int>(i) + 1, kTeam[i].name, false);
            p.TagObject = Ref<GameObject>(Avatar(kTeam[i]));
            w->SetUpWinner(p);
        }
    }

private:
    std::deque<NetPlayer> records_;
};

void Build(bool team) {
    MatchScene::NameLayers();
    MatchScene::Sky();
    MatchSounds::Build();
    MatchEffects::Build();
    const MatchWorld::Built world = MatchWorld::Build();
    Object::Instantiate(*world.mapPrefabs[kMap], Vector3::zero, Quaternion::identity);
    // The round took the waiting cabin's inside (and its clouds) away long before the end.
    Object::Destroy(world.airShipInterior);
    LumoManager* lumo = LumoManager::Instance();
    if (!lumo) lumo = GameObject::Create("Connection")->AddComponent<LumoManager>();
    lumo->selectedMapId = kMap;
    lumo->selected_game_mode = team ? LumoManager::kTeamDeathMatch : LumoManager::kFreeForAll;
    GameObject::Create("Game Manager")->AddComponent<MPGameManager>([&](MPGameManager& g) {
        g.victoryScene = world.podium;
        g.we_won = true;
        g.score_team_1 = 40;
        g.score_team_2 = 31;
        g.localTeam_Id = 1;
    });
    GameObject::Create("Podium Stager")->AddComponent<PodiumStager>([team](PodiumStager& s) { s.team = team; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kSoloIndex, kSoloName, [] { Build(false); });
    SceneManager::RegisterScene(kTeamIndex, kTeamName, [] { Build(true); });
}

}  // namespace PodiumPreview
