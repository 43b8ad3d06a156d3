/*
 * A gun or melee hit on a prop tagged "Act" and a call of "Interact" by name end in the same
 * method, which picks one effect from the prop's flags. Waking registers the hit routes, which
 * pass on the point hit.
 */
#include "director/Interactable.h"

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "shared/HitRoutes.h"

void Interactable::Declare(Declarations<Interactable>& d) { d.Method("Interact", &Interactable::Interact); }

void Interactable::Awake() { RegisterHitRoutes(); }

void Interactable::RegisterHitRoutes() {
    HitRoutes& routes = HitRoutes::Get();
    for (HitSource s : {HitSource::Gun, HitSource::Melee}) {
        routes.Receive<Interactable>(s, HitKey::Tag("Act"), [](Interactable& i, const Hit& h) { i.Interact(h.point); });
    }
}

void Interactable::Interact(Vector3 pos) {
    AudioManager* bank = AudioManager::Instance();
    if (Music) {
        if (bank && !voices.empty()) {
            bank->PlayGlobalAudio(voices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(voices.size())))]);
        }
        // The notes need neither a bank nor a voice: a music box with an empty list still shows
        // them.
        if (FxManager* fx = FxManager::Instance()) fx->PlayGloabalPs(fx->musicPs.get(), pos);
    } else if (switchLight) {
        if (GameObject* thing = thingToSwitch.get()) thing->SetActive(!thing->activeInHierarchy());
        if (bank && !voices.empty()) bank->PlayGlobalAudio(voices.front());
    } else if (zombieSwitch) {
        Transform* handle = thingToSwitch ? thingToSwitch->transform() : nullptr;
        if (handle) handle->SetLocalPosition(GameManager::kLeverPulled);
        // The game manager keeps the handle to move it back when the mode ends; a null one still
        // starts the mode. A pull during a running mode returns early there, but the button still
        // sounds.
        if (GameManager* gm = GameManager::Instance()) gm->StartZombieMode(handle);
        if (bank) bank->PlayGlobalAudio(bank->DigiButton);
    }
}
