#include "director/PropertyDealer.h"

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace {

void Hide(const Ref<GameObject>& go) {
    if (GameObject* g = go.get()) g->SetActive(false);
}

}  // namespace

// A bought property's dealer leaves the world switched off rather than destroyed, so the
// next save still reads its `bought` flag.
void PropertyDealer::Start() {
    if (!bought) return;
    Hide(lockObject);
    gameObject()->SetActive(false);
}

void PropertyDealer::UnlockProperty() {
    Hide(lockObject);
    bought = true;
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->cash);
    if (FxManager* fx = FxManager::Instance(); fx && particlePos) {
        fx->PlayGloabalPs(fx->carSpawnPs.get(), particlePos->position());
    }
    gameObject()->SetActive(false);
}
