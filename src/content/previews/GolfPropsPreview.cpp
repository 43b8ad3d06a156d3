#include "content/previews/GolfPropsPreview.h"

#include <cmath>

#include "activities/GolfManager.h"
#include "activities/Golfer.h"
#include "content/minigames/Golf.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"

namespace GolfPropsPreview {
namespace {

// Closes the first-launch card the world shows.
void CloseTutorial() {
    UIManager* ui = UIManager::Instance();
    GameObject* card = ui ? ui->Tutorial.get() : nullptr;
    if (card && card->activeSelf()) ui->ShowTutorial(false);
}

// Stands the hero by the tee, starts the mini-game after a second, aims a little right for
// a second and swings at 5 s.
class GolfRound final : public Behaviour {
protected:
    void Update() override {
        CloseTutorial();
        t_ += Time::deltaTime();
        GameManager* gm = GameManager::Instance();
        UIManager* ui = UIManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        if (!gm || !ui || !p) return;
        GameObject* tee = Tee(*ui);
        if (!started_ && t_ < 1.f) {
            if (tee) p->transform()->SetPosition(tee->transform()->position() + Vector3(6.f, 1.2f, 0.f));
            return;
        }
        if (!started_) {
            started_ = true;
            if (tee) ui->currentMiniGame = tee;
            ui->StartMiniGame(true);
        }
        VirtualInput::SetAxis("Horizontal", t_ > 3.f && t_ < 3.6f ? 1.f : 0.f);
        if (!swung_ && t_ > 5.f) {
            swung_ = true;
            GolfManager* m = tee ? tee->GetComponent<GolfManager>() : nullptr;
            Golfer* g = m && m->golfer ? m->golfer->GetComponentInChildren<Golfer>() : nullptr;
            if (g) g->PlayStroke();
        }
    }

private:
    // The tee is hidden until started, so it is found among the HUD's mini-games.
    static GameObject* Tee(const UIManager& ui) {
        for (const Ref<GameObject>& g : ui.MiniGames) {
            if (g && g->name() == Golf::kTeeName) return g.get();
        }
        return nullptr;
    }
    float t_ = 0.f;
    bool started_ = false, swung_ = false;
};

// Puts the hero once, just after the start, on the fairway below the tee, facing up the hill to it; the rest is
// the player's (or a script's): walking up, the prompt, the round, leaving and coming back.
class GolfWalkUp final : public Behaviour {
protected:
    void Update() override {
        CloseTutorial();
        // After the first moments, once a new game's intro (skipped) has put the hero down.
        t_ += Time::deltaTime();
        if (placed_ || t_ < 0.8f) return;
        GameManager* gm = GameManager::Instance();
        UIManager* ui = UIManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        GameObject* tee = nullptr;
        for (const Ref<GameObject>& g : ui ? ui->MiniGames : std::vector<Ref<GameObject>>{}) {
            if (g && g->name() == Golf::kTeeName) tee = g.get();
        }
        if (!p || !tee) return;
        placed_ = true;
        const Vector3 at = tee->transform()->position();
        const Vector3 from{at.x - 4.f, at.y, at.z - 34.f};
        p->transform()->SetPosition({from.x, WorldScene::LandHeight(from.x, from.z) + 1.2f, from.z});
        const float yaw = std::atan2(at.x - from.x, at.z - from.z) * Mathf::Rad2Deg;
        p->transform()->SetEulerAngles({0.f, yaw, 0.f});
        if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(-8.f, yaw);
    }

private:
    float t_ = 0.f;
    bool placed_ = false;
};

// Holds the hero on the north edge street's south sidewalk, looking north at the wheel.
class StreetView final : public Behaviour {
protected:
    void Update() override {
        CloseTutorial();
        GameManager* gm = GameManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        if (!p) return;
        p->transform()->SetPosition({40.f, 1.2f, 218.f});
        if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(-10.f, 0.f);
    }
};

}  // namespace

void Register() {
    SceneManager::RegisterScene(kGolfIndex, kGolfName, [] {
        WorldScene::BuildBase();
        GameObject::Create("Golf Round")->AddComponent<GolfRound>();
    });
    SceneManager::RegisterScene(kWalkUpIndex, kWalkUpName, [] {
        WorldScene::BuildBase();
        GameObject::Create("Golf Walk-up")->AddComponent<GolfWalkUp>();
    });
    SceneManager::RegisterScene(kStreetIndex, kStreetName, [] {
        WorldScene::BuildBase();
        GameObject::Create("Street View")->AddComponent<StreetView>();
    });
}

}  // namespace GolfPropsPreview
