#include "content/online/FeedPreview.h"

#include <array>
#include <vector>

#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "shared/MapName.h"

namespace FeedPreview {
namespace {

constexpr int kTown = static_cast<int>(MapName::NoobTown);
constexpr int kRifle = 1, kPistol = 6, kGrenade = 2, kSniper = 4;
const Vector3 kMeSpot{6.f, 0.f, -2.f}, kVictimSpot{12.f, 0.f, 0.f}, kMateSpot{15.f, 0.f, 6.f};
constexpr float kMeYaw = 75.f;
constexpr std::array<int, 8> kMiraLooks{3, 2, 0, 0, 4, 8, 7, 1}, kRookLooks{6, 1, 2, 0, 1, 9, 3, 2};

Vector3 OnStreet(Vector3 local) { return MatchPreviewKit::Ground(MatchWorld::MapCentre(kTown) + local, 2.5f); }

// A team deathmatch on Noob Town, the local player on team 1.
MPGameManager* Match(const MatchWorld::Built& world) {
    return MatchPreviewKit::RoundDirector([&world](MPGameManager& g) {
        g.deathCam = world.deathCam;
        g.MatchInProgress = true;
        g.waitingForPlayers = false;
        g.localTeam_Id = 1;
    });
}

void TeamMatch() {
    LumoManager* lumo = LumoManager::Instance();
    if (!lumo) lumo = GameObject::Create("Connection")->AddComponent<LumoManager>();
    lumo->selectedMapId = kTown;
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
}

// Ten players ranked, the local one third; the first five are his side.
const MatchPreviewKit::BoardRow kBoard[] = {{"Rook", 11, 5}, {"BlueFox", 9, 0}, {"Vrel554", 8, 3},
                                            {"Tarn", 7, 0},  {"Mika_07", 6, 0}, {"Nessa", 5, 0},
                                            {"Mira_K", 4, 0}, {"Dusk", 3, 0},  {"Oakley", 2, 0},
                                            {"Pip", 0, 0}};
constexpr int kPlayers = 10;

class Stager final : public Behaviour {
public:
    bool results = false;  // the match's end, else the middle of its round
    Ref<MPGameManager> director;

protected:
    void Start() override {
        MPUIManager* ui = MPUIManager::Instance();
        MPGameManager* gm = director.get();
        if (!ui || !gm) return;
        if (results) {
            Results(*ui, *gm);
            return;
        }
        ui->myname = "Vrel554";
        MatchPreviewKit::MidMatchHud(*ui, kBoard, 3, "4:12");
        for (int i = 0; i < kPlayers; ++i) ui->SetBlockColor(10 + i, i % 2 == 0);
        gm->score_team_1 = 27;
        gm->score_team_2 = 22;
        ui->UpdateTDMScore();
        // More than eight: the board shows eight rows and the hint.
        if (RectTransform* panel = ui->scoreboard.get()) panel->SetSizeDelta({183.f, 8 * 20.f + 20.f});
        if (GameObject* hint = ui->tapToShow.get()) hint->SetActive(true);

        victim_ = MatchPreviewKit::RemotePlayer("Dusk", OnStreet(kVictimSpot), 200.f, kMiraLooks);
        MPPlayerController* rook = MatchPreviewKit::RemotePlayer("Rook", OnStreet(kMateSpot), 230.f, kRookLooks);
        rook->SwitchWeaponRPC(kRifle);
        // Their tags and bars as the teams show them: Rook at our side, Dusk the other.
        rook->UpdateTeamInfo(1);
        if (MPPlayerController* dusk = victim_.get()) dusk->UpdateTeamInfo(2);
        MPPlayerController* me = MatchPreviewKit::OwnCopy("Vrel554", OnStreet(kMeSpot), kMeYaw, 6.f);
        gm->playerAvatar = me;
        MatchPreviewKit::GunInHand(*me, kRifle);
        ui->SelectWeapon(MPUIManager::kPrimarySlot);
        // The feed so far: mates blue, enemies red, the local player green.
        ui->ShowKillFeed("Tarn", "Oakley", kPistol, false);
        ui->ShowKillFeed("Rook", "BlueFox", kSniper, true);
        ui->ShowKillFeed("Vrel554", "Pip", kRifle, true);
        ui->ShowKillFeed("Nessa", "Nessa", kGrenade, false);
    }

    void Update() override {
        const float before = clock_;
        clock_ += Time::deltaTime();
        auto passes = [&](float at) { return before < at && clock_ >= at; };
        MPUIManager* ui = MPUIManager::Instance();
        if (!ui || results) return;
        if (passes(0.1f)) Kill(*ui);
        if (passes(2.f)) Tap(*ui);
    }

private:
    // The third kill in a row, as the kill confirmation and the feed show it.
    void Kill(MPUIManager& ui) {
        if (MPPlayerController* v = victim_.get()) v->ShowDeathRagdoll();
        ui.ShowKillFeed("Vrel554", "Dusk", kRifle, true);
        ui.ShowKillUI("Dusk");
        ui.currentStreak = 3;
        ui.badgesToShow = {4, 7};
        ui.ShowKillBadge();
    }
    // The hint's tap as the room's ten players would have it answered: every row for 3 s.
    static void Tap(MPUIManager& ui) {
        ui.showFullScores = true;
        if (GameObject* hint = ui.tapToShow.get()) hint->SetActive(false);
        if (RectTransform* panel = ui.scoreboard.get()) panel->SetSizeDelta({183.f, kPlayers * 20.f + 20.f});
    }

    // The end of the match, the result table shown at once rather than 6 s on.
    static void Results(MPUIManager& ui, MPGameManager& gm) {
        MatchPreviewKit::MidMatchHud(ui, kBoard, 3, "0:00");
        gm.score_team_1 = 40;
        gm.score_team_2 = 34;
        gm.MatchInProgress = false;
        gm.gameEnded = true;
        MatchPreviewKit::Watcher(OnStreet({4.f, 1.7f, -6.f}), OnStreet({20.f, 2.f, 4.f}));
        // The ranking as the coordinator sorts it; odd places are the local player's side.
        std::vector<PlayerScore> scores;
        const int deaths[] = {2, 4, 5, 3, 6, 7, 5, 9, 8, 10};
        for (int i = 0; i < kPlayers; ++i) {
            const MatchPreviewKit::BoardRow& r = kBoard[i];
            scores.push_back({i + 1, r.name, r.kills, deaths[i], i % 2 == 0 ? 1 : 2});
        }
        ui.ShowMatchResult(scores);
        ui.ShowFinalScoreBoard();
    }

    Ref<MPPlayerController> victim_;
    float clock_ = 0.f;
};

void Build(bool results) {
    TeamMatch();
    const MatchWorld::Built world = MatchPreviewKit::Scenery(kTown);
    MPGameManager* gm = Match(world);
    GameObject::Create("Stager")->AddComponent<Stager>([gm, results](Stager& s) {
        s.director = gm;
        s.results = results;
    });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kFeedIndex, kFeedName, [] { Build(false); });
    SceneManager::RegisterScene(kResultsIndex, kResultsName, [] { Build(true); });
}

}  // namespace FeedPreview
