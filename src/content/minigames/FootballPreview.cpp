/*
 * Registers three preview scenes for the football mini-game: the pitch alone under its own sky and
 * sun, and two on the world base with a MatchStager component. The stager polls in Update until
 * the managers and the player exist, places the player once, then either starts the match through
 * the HUD or stops and leaves him free to walk.
 */
#include "content/minigames/FootballPreview.h"

#include "content/common/GradientSky.h"
#include "content/minigames/Football.h"
#include "content/world/WorldAnchors.h"
#include "content/world/WorldScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace FootballPreview {
namespace {

// Stands the player at the pitch and, once the town is in, starts the match from the HUD
// (or, with `startMatch` off, leaves that to the player).
class MatchStager final : public Behaviour {
public:
    // Same x as kWorldCentre, with z = 24 against its 35, so the player stands 11 m to the side of
    // the centre spot.
    Vector3 stand{1011.f, 1.2f, 24.f};
    bool startMatch = true;

protected:
    void Update() override {
        GameManager* gm = GameManager::Instance();
        UIManager* ui = UIManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        // Anything missing is tried again next frame, so wait_ counts only from the first frame
        // with both HUD and player. Once set, started_ ends the work for good.
        if (!ui || !p || started_) return;
        if (GameObject* card = ui->Tutorial.get(); card && card->activeSelf()) ui->ShowTutorial(false);
        // Done once, or the player would be pulled back to the spot on every frame of the wait.
        if (!placed_) {
            p->transform()->SetPosition(stand);
            if (Look* look = p->GetComponentInChildren<Look>(true)) look->SetPitchYaw(0.f, 0.f);
            placed_ = true;
        }
        wait_ += Time::deltaTime();
        if (!startMatch) {
            started_ = wait_ > 1.f;  // past the first-launch card
            return;
        }
        // Both conditions must hold; wait_ keeps growing, so a town that loads after 4 seconds is
        // picked up on the next frame.
        if (wait_ < 4.f || !SceneManager::GetSceneByName("Small_Town").isLoaded()) return;
        Transform* game = WorldAnchors::Find(Football::kAnchor);
        if (!game) return;
        // StartMiniGame takes only a flag, so the game to play is set before the call.
        ui->currentMiniGame = game->gameObject();
        ui->StartMiniGame(true);
        started_ = true;
    }

private:
    bool placed_ = false, started_ = false;
    float wait_ = 0.f;
};

// These scenes look at the pitch, not the story: a new game's intro would hold the body.
void PastTheIntro() {
    // Only raises a missing or zero value to 1; a saved story at 3 stays at 3.
    if (PlayerPrefs::GetInt(MyPlayerPrefs::Story, 0) < 1) PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);
}

void Build() {
    ApplyGradientSky({.ambientSky = Color(0.50f, 0.58f, 0.70f),
                      .ambientEquator = Color(0.46f, 0.47f, 0.48f),
                      .ambientGround = Color(0.30f, 0.28f, 0.25f),
                      .top = Color(0.26f, 0.50f, 0.85f),
                      .horizon = Color(0.74f, 0.83f, 0.92f),
                      .below = Color(0.74f, 0.83f, 0.92f),
                      .exponent = 0.5f,
                      .name = "Preview Sky"});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.45f, -0.78f, 0.42f)));
    sun->AddComponent<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.color = Color(1.f, 0.95f, 0.86f);
        l.shadows = LightShadows::Hard;
        l.shadowStrength = 0.7f;
    });
    RenderSettings::current().sun = sun->GetComponent<Light>();
    // Centred on the origin and unturned, so the goal lines lie at z = 36 and z = -36.
    Football::Build(GameObject::Create("Football"), Vector3::zero, 0.f, {.ownGround = true});
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, &Build);
    SceneManager::RegisterScene(kWorldIndex, kWorldName, [] {
        // Comes before the world is built, so whatever reads the story value there already finds
        // it past 0.
        PastTheIntro();
        WorldScene::BuildBase();
        GameObject::Create("Match Stager")->AddComponent<MatchStager>();
    });
    SceneManager::RegisterScene(kWalkIndex, kWalkName, [] {
        PastTheIntro();
        WorldScene::BuildBase();
        GameObject::Create("Walk-up Stager")->AddComponent<MatchStager>([](MatchStager& m) {
            m.stand = {1011.f, 1.2f, -6.f};  // on the road north out of the town
            m.startMatch = false;
        });
    });
}

}  // namespace FootballPreview
