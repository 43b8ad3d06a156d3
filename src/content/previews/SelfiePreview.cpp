#include "content/previews/SelfiePreview.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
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
            s[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * syllable * accent * std::sin(t * 2.0 * 3.14159265 * 180.0));
        }
        clip_->SetData(s, static_cast<int>(written_ % clip_->samples()));
        written_ += n;
    }

private:
    std::shared_ptr<AudioClip> clip_;
    bool on_ = false;
    std::int64_t written_ = 0;
};

void CloseTutorial() {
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
        CloseTutorial();
        t_ += Time::deltaTime();
        voice_->Advance(Time::deltaTime());
        GameManager* gm = GameManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        if (!p) return;
        p->transform()->SetPosition({40.f, 1.2f, 211.f});
        p->transform()->SetEulerAngles({0.f, 200.f, 0.f});
        if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(0.f, 200.f);
        if (!opened_ && t_ > 0.6f) Open(*p);
        if (photo && !shot_ && t_ > 2.f) {
            shot_ = true;
            GameObject* cam = GameObject::Create("Preview Photo");
            cam->AddComponent<ShareImage>()->CaptureScreenShot();
        }
    }

private:
    void Open(PlayerController& p) {
        opened_ = true;
        if (ProgressManager* pm = ProgressManager::Instance()) pm->selectedCharacter = hero;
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
            // The camera app hides the on-foot HUD; its own panel is the phone's.
            for (const Ref<GameObject>& g : {ui->Hud, ui->FPSControls, ui->Map}) {
                if (GameObject* go = g.get()) go->SetActive(false);
            }
        }
        if (selfie) selfie->SwitchAperture();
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
