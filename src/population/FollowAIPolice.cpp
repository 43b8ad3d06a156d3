#include "population/FollowAI.h"

// The police car's duties: the start-up timers and minimap icon, the chase target refreshed
// every second, the driver's shouts, the roof lights near the player, the head turned toward
// the camera, the driver shot out and replaced, and the car's removal after a chase.

#include <algorithm>

#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "interface/PoliceLocatorUI.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "engine/ui/RectTransform.h"

void FollowAI::StartPolice() {
    if (popoAnim) Invoke(&FollowAI::PopoScream, kScreamFirst);
    // The lowest quality level starts with the roof lights off (the 2 s check may show them).
    const ProgressManager* progress = ProgressManager::Instance();
    if (progress && progress->qualityLevel == 1) {
        if (GameObject* lights = flashyLights.get()) lights->SetActive(false);
    }
    InvokeRepeating(&FollowAI::UpdatePoliceTarget, kPoliceTargetFirst, kPoliceTargetPeriod);
    const UIManager* ui = UIManager::Instance();
    const GameObject* icon = ui ? ui->popoCarLocator.get() : nullptr;
    Transform* map = ui && ui->miniMap ? ui->miniMap->transform() : nullptr;
    if (icon && map) {
        if (GameObject* copy = Instantiate(icon, map)) {
            gameObject()->AddComponent<PoliceLocatorUI>([copy](PoliceLocatorUI& l) { l.uiCar = copy->transform(); });
        }
    }
}

float FollowAI::DistanceToPlayer() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->DistanceFromPlayer(transform()->position()) : 0.f;
}

void FollowAI::UpdatePoliceTarget() {
    // A car whose driver was shot out stands until the new driver comes.
    if (health <= 0) return;
    if (const GameManager* gm = GameManager::Instance()) target = gm->policeTarget;
}

void FollowAI::PopoScream() {
    AudioSource* voice = PopoAud.get();
    const AudioManager* bank = AudioManager::Instance();
    if (voice && bank) {
        if (AudioManager::Clip clip = AudioManager::GetRandomFromArray(bank->popoStopScreams)) voice->PlayOneShot(clip);
    }
    Invoke(&FollowAI::PopoScream, static_cast<float>(Random::Range(kScreamMin, kScreamMax)));
    if (Animation* anim = popoAnim.get()) anim->Play();
}

void FollowAI::UpdateLights() {
    GameObject* lights = flashyLights.get();
    if (!lights) return;
    const bool near = DistanceToPlayer() < kPoliceLightsDist;
    if (lights->activeSelf() != near) lights->SetActive(near);
}

void FollowAI::LookAtPlayer(float dt) {
    const Camera* cam = Camera::main();
    Transform* head = popoNeck.get();
    if (!cam || !head) return;
    const Vector3 d = cam->transform()->position() - head->position();
    if (Vector3::Angle(d, transform()->forward()) >= kHeadTurnAngle) return;
    head->SetRotation(Quaternion::Slerp(head->rotation(), Quaternion::LookRotation(d), dt * kHeadTurnRate));
}

void FollowAI::TakeDamagePolice(int dmg) {
    health -= dmg;
    if (health > 0) return;
    Animation* anim = popoAnim.get();
    GameObject* driver = anim ? anim->gameObject() : nullptr;
    // The driver leaves once: shots at the empty seat until the new one comes change nothing.
    if (IsInvoking("NewDriver")) return;
    if (driver) driver->SetActive(false);
    if (pilotRagdoll) {
        const Vector3 at = driver ? driver->transform()->position() : transform()->position();
        Instantiate(*pilotRagdoll, at, Quaternion::identity);
    }
    target = {};
    Invoke(&FollowAI::NewDriver, kNewDriverDelay);
}

void FollowAI::NewDriver() {
    health = kNewDriverHealth;
    if (Animation* anim = popoAnim.get()) anim->gameObject()->SetActive(true);
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    target = p ? p->transform() : nullptr;
}

void FollowAI::CheckPoliceCarDistnce() {
    if (DistanceToPlayer() > kPoliceRemoveDist) {
        if (AIManager* crowd = AIManager::Instance()) {
            std::erase_if(crowd->popoCars, [this](const Ref<FollowAI>& r) { return r.get() == this; });
        }
        Destroy(gameObject());
        return;
    }
    Invoke(&FollowAI::CheckPoliceCarDistnce, kCheckDistanceAgain);
}
