#include "online/player/MPWeapon.h"

// The throw of a throwable rig and its in-hand models. A rig with throwPow above 10 throws
// paid snowballs: with no money it claps instead and throws nothing.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"

namespace {
void PlayBank(MPAudioManager::Clip MPAudioManager::*clip) {
    if (MPAudioManager* bank = MPAudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}
}  // namespace

void MPWeapon::ShowHandModel(bool show) const {
    if (Transform* t = fakeGrenade.get()) t->gameObject()->SetActive(show);
}

void MPWeapon::ShowSecondHandModel(bool show) const {
    Transform* item = fakeGrenade.get();
    Transform* hand = item ? item->parent() : nullptr;
    if (hand && hand->childCount() > 1) hand->GetChild(1)->gameObject()->SetActive(show);
}

void MPWeapon::SpawnGrenade() {
    if (IsMoneyThrower() && BankBalance() < 1) {
        PlayBank(&MPAudioManager::slap);
        if (const MPFxManager* fx = MPFxManager::Instance()) {
            if (ParticleSystem* clap = fx->clapPs.get()) clap->Play();
        }
        return;
    }
    ShowHandModel(false);
    // Pushing the stick forward throws up to twice as far.
    const float push = Mathf::Clamp01(Input::GetAxis("Vertical"));
    const Vector3 force = transform()->forward() * static_cast<float>(throwPow) * (1.f + push);
    if (MPGameManager* gm = MPGameManager::Instance()) gm->SpawnGrenade(fakeGrenade.get(), force, explosionDelay, throwPow);
    PlayBank(&MPAudioManager::woosh);
    if (IsMoneyThrower()) UpdateBulletCounter();
}

void MPWeapon::ShowHandGrenade() {
    if (IsMoneyThrower()) {
        if (BankBalance() <= 0) ShowSecondHandModel(false);
        else ShowHandModel(true);
        return;
    }
    if (ammo > 0) ShowHandModel(true);
}

void MPWeapon::HideHandGrenade(bool hide) { ShowHandModel(!hide); }
