#include "content/previews/SelfiePreview.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/world/WorldScene.h"
#include "activities/MissionControl.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "interface/MicInput.h"
#include "interface/Selfie.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "services/ShareImage.h"

namespace SelfiePreview {
namespace {

// A voice for the face: syllables about four a second, loud and soft, on a buzzing tone.
class PreviewVoice final : public MicSampleSource {
public:
    std::vector<std::string> Devices() override { return {"Preview Voice"}; }
    std::shared_ptr<AudioClip> Start(const std::string&, bool, int seconds, int frequency) override {
        clip_ = AudioClip::Create("Preview Voice", seconds * frequency, 1, frequency);
        on_ = true;
        written_ = 0;
        return clip_;
    }
    void End(const std::string&) override { on_ = false; }
    int Position(const std::string&) override { return on_ ? static_cast<int>(written_ % clip_->samples()) : 0; }
    void Advance(float seconds) {
        if (!on_) return;
        const int rate = clip_->frequency();
        const int n = static_cast<int>(seconds * static_cast<float>(rate));
        std::vector<float> s(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(written_ + i) / rate;
            const double syllable = std::max(0.0, std::sin(t * 2.0 * 3.14159265 * 2.1));
            const double accent = 0.55 + 0.45 * std::sin(t * 2.0 * 3.14159265 * 0.37);
            s[static_cast<std::size_t>(i)] = static_cast<float>(0.85 * syllable * accent * std::sin(t * 2.0 * 3.14159265 * 180.0));
        }
        clip_->SetData(s, static_cast<int>(written_ % clip_->samples()));
        written_ += n;
    }

private:
    std::shared_ptr<AudioClip> clip_;
    bool on_ = false;
    std::int64_t written_ = 0;
};

// A fresh data folder plays the world's intro and opens the first launch's tutorial.
void CloseIntro() {
    if (MissionControl* world = MissionControl::Control();
        world && world->CutScene1 && world->CutScene1->activeSelf()) {
        world->EndCutScene();
    }
    UIManager* ui = UIManager::Instance();
    GameObject* card = ui ? ui->Tutorial.get() : nullptr;
    if (card && card->activeSelf()) ui->ShowTutorial(false);
}

// Stands the hero on the street facing south, opens the selfie view with focus on, and keeps
// the voice playing; optionally takes the photo.
class SelfieStage final : public Behaviour {
public:
    int hero = 0;
    bool photo = false;

protected:
    void Update() override {
        if (t_ > 0.3f) CloseIntro();
        t_ += Time::deltaTime();
        voice_->Advance(Time::deltaTime());
        GameManager* gm = GameManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        if (!p) return;
        p->transform()->SetPosition({40.f, 1.2f, 211.f});
        p->transform()->SetEulerAngles({0.f, 200.f, 0.f});
        if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(0.f, 200.f);
        if (!opened_ && t_ > 1.f) Open(*p);
        if (photo && !shot_ && t_ > 2.5f) {
            shot_ = true;
            GameObject* cam = GameObject::Create("Preview Photo");
            cam->AddComponent<ShareImage>()->CaptureScreenShot();
        }
    }

private:
    void Open(PlayerController& p) {
        opened_ = true;
        // The boot scene makes the progress keeper; a scene opened on its own has none.
        ProgressManager* pm = ProgressManager::Instance();
        if (!pm) pm = GameObject::Create("Progress")->AddComponent<ProgressManager>();
        pm->selectedCharacter = hero;
        if (hero == 1)
            p.BecomeMike();
        else
            p.BecomeJack();
        GameObject* body = p.selfieVrel.get();
        Selfie* selfie = body ? body->GetComponent<Selfie>() : nullptr;
        if (selfie) selfie->RondomiseLook();
        if (MicInput* face = body ? body->GetComponentInChildren<MicInput>(true) : nullptr) face->source = voice_;
        p.EnableSelfieMode(true);
        if (UIManager* ui = UIManager::Instance()) {
            // As the camera app does: the on-foot controls' and the map's panels and the HUD
            // go; the phone's own camera panel is not part of this preview.
            auto hide = [](GameObject* go) {
                if (go) go->SetActive(false);
            };
            if (GameObject* c = ui->FPSControls.get()) hide(c->transform()->parent() ? c->transform()->parent()->gameObject() : c);
            if (GameObject* m = ui->Map.get()) hide(m->transform()->parent() ? m->transform()->parent()->gameObject() : m);
            hide(ui->Hud.get());
        }
        if (selfie) selfie->SwitchAperture();
        // Richie's view is zoomed in, as the zoom slider two thirds up gives it.
        if (hero == 1)
            if (Camera* cam = p.selfieCam.get()) cam->fieldOfView = 40.f;
    }

    std::shared_ptr<PreviewVoice> voice_ = std::make_shared<PreviewVoice>();
    float t_ = 0.f;
    bool opened_ = false, shot_ = false;
};

void Stage(int hero, bool photo) {
    WorldScene::BuildBase();
    GameObject::Create("Selfie Stage")->AddComponent<SelfieStage>([&](SelfieStage& s) {
        s.hero = hero;
        s.photo = photo;
    });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kJackIndex, kJackName, [] { Stage(0, false); });
    SceneManager::RegisterScene(kRichieIndex, kRichieName, [] { Stage(1, false); });
    SceneManager::RegisterScene(kPhotoIndex, kPhotoName, [] { Stage(0, true); });
}

}  // namespace SelfiePreview
