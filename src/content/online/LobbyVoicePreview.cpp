// Two stagings of the lobby's voice-line panel for pictures, without a server: the panel
// open on a chosen line at a higher pitch, and the same with the word list open on slot 2.
// A scene opened on its own has no cross-scene object, so the stager makes one with the
// game's word list first.

#include "content/online/LobbyParts.h"
#include "content/online/MatchVoices.h"
#include "director/ProgressManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/QuoteList.h"
#include "online/interface/QuoteMaker.h"

namespace LobbyScene {
namespace {

constexpr float kPreviewPitch = 1.3f;

void EnsureWordList() {
    if (QuoteList::Instance()) return;
    GameObject* boot = GameObject::Create("Preview Progress");
    boot->AddComponent<ProgressManager>();
    boot->AddComponent<QuoteList>([](QuoteList& q) { q.allWords = MatchVoices::Words(); });
}

class VoiceStager final : public Behaviour {
public:
    bool openList = false;

protected:
    void Start() override {
        MPMenuUI* m = Object::FindObjectOfType<MPMenuUI>();
        if (!m) return;
        StageOnline(*m);
        if (GameObject* door = GameObject::Find("Voice Line")) {
            if (Button* b = door->GetComponent<Button>()) b->Press();
        }
        QuoteMaker* maker = Object::FindObjectOfType<QuoteMaker>();
        if (!maker) return;
        if (Slider* s = maker->pitchSlider.get()) s->SetValue(kPreviewPitch);
        if (!openList) return;
        if (GameObject* slot = GameObject::Find("Slot 2")) {
            if (Button* b = slot->GetComponent<Button>()) b->Press();
        }
    }
};

void Build(bool openList) {
    // A line the player has chosen: "HEY", "NOOB", "HAHA".
    PlayerPrefs::SetInt(QuoteList::Key(0), 0);
    PlayerPrefs::SetInt(QuoteList::Key(1), 13);
    PlayerPrefs::SetInt(QuoteList::Key(2), 22);
    EnsureWordList();
    BuildLobby();
    GameObject::Create("Preview Stager")->AddComponent<VoiceStager>([openList](VoiceStager& s) { s.openList = openList; });
}

void BuildVoicePreview() { Build(false); }
void BuildWordsPreview() { Build(true); }

}  // namespace

void RegisterVoicePreviews() {
    SceneManager::RegisterScene(kVoicePreviewIndex, kVoicePreviewName, &BuildVoicePreview);
    SceneManager::RegisterScene(kWordsPreviewIndex, kWordsPreviewName, &BuildWordsPreview);
}

}  // namespace LobbyScene
