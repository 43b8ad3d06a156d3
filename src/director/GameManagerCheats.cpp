#include "director/GameManager.h"

// The phone's cheats: one id and one value each, applied here and reported on the HUD as
// "Cheat Activated!" when they switched something on, "Cheat DeActivated!" otherwise.
//
// Sections: the cheat table; the toggles.

#include <cmath>

#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/UIManager.h"
#include "player/FirstPersonController.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "population/AIManager.h"

namespace {

constexpr const char* kCheatOn = "Cheat Activated!";
constexpr const char* kCheatOff = "Cheat DeActivated!";

constexpr float kTinyPlayer = 0.45f, kGiantPlayer = 3.f;
constexpr float kGiantPeople = 3.f, kTinyPeople = 0.4f;
constexpr int kFreeCar = 2;  // the garage's sports car
constexpr float kMorning = 0.375f, kEvening = 0.66f, kNight = 0.83f;

}  // namespace

// ---- the cheat table ----------------------------------------------------------------------------

void GameManager::ActivateCheat(int id, int cheatValue) {
    bool on = false;
    const int words = static_cast<int>(cheatCodes.size());
    switch (id) {
    case 0: on = LowGravity(); break;
    case 1: on = ScalePlayer(kTinyPlayer); break;
    case 2: on = ScalePlayer(kGiantPlayer); break;
    case 3: on = SuperSpeed(); break;
    case 4: on = SuperSlap(); break;
    case 5: on = ScaleAIPeople(kGiantPeople); break;
    case 6: on = ScaleAIPeople(kTinyPeople); break;
    case 7:
        SpawnCar(kFreeCar);
        on = true;
        break;
    case 8:
        StartCoroutine("SetWantedLevel_Max");
        on = true;
        break;
    case 9:
        UnlimitedNos = !UnlimitedNos;
        on = UnlimitedNos;
        break;
    case 10:
    case 11:
    case 12:
        if (FxManager* fx = FxManager::Instance()) fx->SetTimeOfDay(id == 10 ? kMorning : id == 11 ? kEvening : kNight);
        on = true;
        break;
    case 13:
        PlayerPrefs::SetInt(MyPlayerPrefs::Heros, 0);
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 0);
        on = true;
        break;
    case 14:
        if (AIManager* crowd = AIManager::Instance()) crowd->ExplodeAIandPOPOCars();
        on = true;
        break;
    default:
        // The numeric words come after the word list: the crowd size, the cash and the car.
        if (id < kWordCheats) break;
        if (id == words) {
            if (AIManager* crowd = AIManager::Instance()) crowd->maxManCount = cheatValue / 2;
            on = true;
        } else if (id == words + 1 && cheatValue > 0) {
            if (Bank* bank = Bank::Instance()) bank->CollectMoney(cheatValue);
            on = true;
        } else if (id == words + 2 && cheatValue >= 0 && cheatValue < static_cast<int>(garageCars.size())) {
            SpawnCar(cheatValue);
            on = true;
        }
        break;
    }
    if (UIManager* hud = UIManager::Instance()) hud->ShowOtherMessage(on ? kCheatOn : kCheatOff);
}

// ---- the toggles --------------------------------------------------------------------------------

bool GameManager::LowGravity() {
    // Only the normal gravity is lowered: any other (a world set up with its own) goes back
    // to normal first.
    const bool lower = Physics::gravity().y == kNormalGravity;
    Physics::SetGravity({0.f, lower ? kLowGravity : kNormalGravity, 0.f});
    return lower;
}

bool GameManager::ScalePlayer(float scale) {
    PlayerController* p = player.get();
    if (!p) return false;
    Transform* t = p->transform();
    if (t->localScale().y == scale) {
        t->SetLocalScale({1.f, 1.f, 1.f});
        return false;
    }
    t->SetLocalScale({scale, scale, scale});
    return true;
}

bool GameManager::SuperSpeed() {
    PlayerController* p = player.get();
    FirstPersonController* mover = p ? p->controller.get() : nullptr;
    if (!mover) return false;
    // A gun that slows the run leaves another speed: that counts as off and goes back to 9.
    if (mover->GetSpeed() != kRunSpeed) {
        mover->SetWalkSpeed(kRunSpeed);
        return false;
    }
    mover->SetWalkSpeed(kSuperRunSpeed);
    return true;
}

bool GameManager::SuperSlap() {
    Shooter* s = shooter.get();
    Weapon* hand = s && !s->Guns.empty() ? s->Guns.front().get() : nullptr;
    if (!hand) return false;
    const bool super = hand->gunDamage == kSlapDamage;
    hand->damageForce = super ? kSuperSlapForce : kSlapForce;
    hand->gunDamage = super ? kSuperSlapDamage : kSlapDamage;
    if (GameObject* fire = s->slapFire.get()) fire->SetActive(super);
    return super;
}

bool GameManager::ScaleAIPeople(float scale) {
    AIManager* crowd = AIManager::Instance();
    if (!crowd) return false;
    const Transform* first = nullptr;
    for (const Ref<Transform>& ref : crowd->alivePeople) {
        if ((first = ref.get())) break;
    }
    // Nobody alive: nothing to compare with, nothing scaled.
    if (!first) return false;
    if (first->localScale().y != scale) {
        crowd->ScalePeople(scale);
        return true;
    }
    crowd->ScalePeople(1.f);
    return false;
}

bool GameManager::NosForever() {
    UnlimitedNos = !UnlimitedNos;
    return UnlimitedNos;
}
