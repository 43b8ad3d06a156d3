#include "content/online/MatchHudPreview.h"

#include <string>

#include "content/DemoScene.h"
#include "content/online/MatchHud.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/UI_DamageIndicator.h"
#include "online/interface/UI_EnemyDirection.h"

namespace MatchHudPreview {
namespace {

// Stages the fight on the HUD's own operations, as the match would call them.
class Stager final : public Behaviour {
public:
    bool editor = false;

protected:
    void Update() override {
        const float before = clock_;
        clock_ += Time::deltaTime();
        auto passes = [&](float at) { return before < at && clock_ >= at; };
        if (passes(0.2f)) Board();
        if (passes(0.9f)) Hit(34, {0.6f, 0.1f});
        if (passes(1.15f)) Hit(18, {-0.4f, 0.25f});
        if (passes(1.2f)) Attacked();
    }

private:
    static MPUIManager* Ui() { return MPUIManager::Instance(); }

    void Board() {
        MPUIManager* ui = Ui();
        if (!ui) return;
        const char* names[] = {"Rook", "Vrel554", "Mika_07", "BlueFox", "Tarn", "Nessa"};
        const int kills[] = {9, 7, 5, 4, 2, 1};
        const int streaks[] = {5, 3, 0, 0, 0, 0};
        for (int i = 0; i < 6; ++i) ui->UpdateScoreBoard(names[i], kills[i], i, 10 + i, streaks[i]);
        if (RectTransform* panel = ui->scoreboard.get()) panel->SetSizeDelta({183.f, 6 * 20.f + 20.f});
        if (Text* t = ui->rankTxt.get()) t->SetText("2");
        if (Text* t = ui->scoreTxt.get()) t->SetText("7");
        if (Text* t = ui->timerTxt.get()) t->SetText("3:42");
        if (GameObject* s = ui->stats.get()) s->SetActive(true);
        if (Text* t = ui->matchStatusTxt.get()) t->SetText("");
        if (Text* t = ui->pingtxt.get()) t->SetText("48ms - eu");
        Feed("Rook", "Tarn");
        Feed("Vrel554", "Nessa");
        ui->InitMyInventory(3, 24, 90, 1, 9, 36, 2, 2);
        // A public room takes the private-match settings away; the editor's look keeps them, as
        // a private room's master sees them.
        if (!editor) {
            if (GameObject* p = ui->privateMatchSettings.get()) p->SetActive(false);
        } else if (Text* code = ui->roomName.get()) {
            code->SetText("ROOM CODE 4821");
        }
        if (editor) ui->EnableControlCustomisation(true);
    }

    // A kill as the feed shows it on every client: killer, his rifle, victim.
    static void Feed(const char* killer, const char* victim) {
        if (MPUIManager* ui = Ui()) ui->ShowKillFeed(killer, victim, 1, false);
    }

    // A shot of the player's landing `at` (view-relative, metres) some way ahead.
    void Hit(int amount, Vector2 at) {
        MPUIManager* ui = Ui();
        const Camera* cam = Camera::main();
        if (!ui || !cam || !ui->damageUI) return;
        const Transform* v = cam->transform();
        ui->UpdateHealthBar(52.f, 0);
        ui->damageUI->ShowDealtDamageInUI(amount, v->position() + v->forward() * 12.f + v->right() * (at.x * 6.f) +
                                                      v->up() * (at.y * 6.f));
    }

    // Two attackers: ahead and to the left, and behind on the right.
    void Attacked() {
        MPUIManager* ui = Ui();
        if (!ui) return;
        ui->UpdateHealthBar(52.f, 12);
        for (float angle : {38.f, -135.f}) {
            if (UI_EnemyDirection* arrow = ui->GetEnemyDirectionMarker()) {
                arrow->gameObject()->SetActive(true);
                // No local player here, so the arrow keeps the turn it is given.
                arrow->transform()->SetLocalEulerAngles({0.f, 0.f, angle});
            }
        }
    }

    float clock_ = 0.f;
};

void Build(bool editor) {
    DemoScene::Build();
    MatchHud::Build();
    GameObject::Create("Match HUD Stager")->AddComponent<Stager>([editor](Stager& s) { s.editor = editor; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, [] { Build(false); });
    SceneManager::RegisterScene(kEditorIndex, kEditorName, [] { Build(true); });
}

}  // namespace MatchHudPreview
