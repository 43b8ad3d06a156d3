// The effects manager's world: the day and night cycle, clocks, stars, night noises, the
// ambient helicopter, doors and spinning props.

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "interface/MobileInputGet.h"
#include "player/PlayerController.h"
#include "vehicles/VehicleParent.h"

namespace {
constexpr float kOneHour = 0.041666668f;   // of the normalised day
constexpr float kStarHeight = 120.f;       // metres
constexpr float kStarHeightAboveFlyer = 80.f;
constexpr float kStarLead = 30.f;          // metres ahead of the player
constexpr float kHeliRadius = 100.f;       // metres around the world origin
constexpr float kHeliSpeed = 25.f;         // m/s
constexpr float kHeliShownFor = 60.f;      // seconds
constexpr float kDoorSwing = 9.f;          // blend factor per second
constexpr float kDoorOpenYaw = 150.f;
}  // namespace

void FxManager::SetTimeOfDay(float t) {
    if (Animator* a = anim.get()) a->Play(kDayNightState, 0, t);
}

// Reads where the current state on layer 0 stands, adds the hours as a fraction of a day and
// replays the state from there. The sum is not wrapped: 0.9 plus 6 hours goes on as 1.15.
void FxManager::SkipTime(float hours) {
    Animator* a = anim.get();
    if (!a) return;
    float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Debug::LogF("Time of day was ", t);
    t += hours * kOneHour;
    Debug::LogF("Time of day is now ", t);
    a->Play(kDayNightState, 0, t);
}

void FxManager::UpdateEnvironment() {
    RenderSettings& rs = RenderSettings::current();
    rs.ambientLight = ambientColor;
    // A scene lit by sky, horizon and ground keeps its balance and takes the tint overall.
    rs.ambientSkyColor = ambientColor;
    if (treeMat) treeMat->SetColor("_Color", treeTint);
    if (eyeMat) eyeMat->SetColor("_Color", eyeTint);
    if (spriteMat) spriteMat->SetColor("_Color", treeTint);
    if (skyMat) skyMat->SetColor("_Tint", skyTint);

    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    if (ParticleSystem* stars = starPs.get(); stars && p) {
        const Transform* body = p->transform();
        Vector3 ahead = body->forward();
        ahead.y = 0.f;
        ahead = ahead.normalized();
        // A driven car pushes the stars further ahead by its speed in m/s.
        const MobileInputGet* car = gm->InTheCar ? gm->carToDrive.get() : nullptr;
        const VehicleParent* vp = car ? car->vp.get() : nullptr;
        const float lead = kStarLead + (vp ? vp->velMag : 0.f);
        // heliToDrive can also name a helicopter merely in reach at its door, so InTheCar has to
        // hold as well.
        const bool flying = gm->InTheCar && (gm->heliToDrive || gm->planeToDrive);
        // A flyer carries the stars up with him: at 100 m they sit at 180 m. Otherwise they stay
        // at 120 m, whatever the player's own height.
        const float height = flying ? body->position().y + kStarHeightAboveFlyer : kStarHeight;
        const Vector3 at = body->position() + ahead * lead;
        stars->transform()->SetPosition({at.x, height, at.z});
    }

    const std::size_t clocks = std::min(HourArms.size(), MinuteArms.size());
    for (std::size_t i = 0; i < clocks; ++i) {
        // MyTime counts hours here: each one is a whole turn of the minute arm and 30 degrees of
        // the hour arm. At 3.5 the arms get -1440 and -285 degrees, 180 being a fixed offset in
        // both.
        if (Transform* m = MinuteArms[i].get()) m->SetLocalEulerAngles({0.f, 0.f, -360.f * MyTime - 180.f});
        if (Transform* h = HourArms[i].get()) h->SetLocalEulerAngles({0.f, 0.f, -30.f * MyTime - 180.f});
    }
}

void FxManager::SwitchDay() {
    GameObject* scares = spookyStuff.get();
    if (!scares) return;
    // Day switches it off for certain. At night the values 0 to 4 out of 0 to 99 switch it on, a 5
    // in 100 chance, and the others leave it as it was.
    if (IsDay) scares->SetActive(false);
    else if (Random::Range(0, 100) <= 4) scares->SetActive(true);
}

void FxManager::SpookySounds() {
    if (!IsDay) {
        AudioManager* bank = AudioManager::Instance();
        if (Random::Range(0, 100) < 30) {
            if (Animator* a = anim.get()) a->SetTrigger("t");
            if (bank) bank->PlayGlobalAudio(bank->thunder);
        } else if (bank) {
            bank->PlayRandomSpooky();
        }
    }
    // Outside the night test, so the chain goes on through the day and can sound again after dark;
    // the wait is 25 to 74 whole seconds.
    Invoke(&FxManager::SpookySounds, static_cast<float>(Random::Range(25, 75)));
}

void FxManager::StartHelicopter() {
    Transform* heli = helicopter.get();
    // Returning before the Invoke below ends the cycle of showing and hiding when there is no
    // helicopter.
    if (!heli) return;
    const Vector3 onSphere = Random::onUnitSphere() * kHeliRadius;
    // The sphere point's own height is dropped, so the start lies at most 100 m from the origin
    // over the ground, and nearer when the point is close to a pole.
    heli->SetPosition({onSphere.x, static_cast<float>(Random::Range(35, 60)), onSphere.z});
    const GameManager* gm = GameManager::Instance();
    if (const PlayerController* p = gm ? gm->player.get() : nullptr) heli->LookAt(p->transform()->position());
    Vector3 euler = heli->eulerAngles();
    // LookAt also tilts the nose towards the player's height; clearing the pitch keeps the flight
    // level, because MoveHelicopter follows the nose.
    heli->SetEulerAngles({0.f, euler.y, euler.z});
    heli->gameObject()->SetActive(true);
    Invoke(&FxManager::StopHelicopter, kHeliShownFor);
}

void FxManager::StopHelicopter() {
    if (Transform* heli = helicopter.get()) heli->gameObject()->SetActive(false);
    Invoke(&FxManager::StartHelicopter, static_cast<float>(Random::Range(30, 120)));
}

void FxManager::MoveHelicopter() {
    Transform* heli = helicopter.get();
    if (!heli) return;
    heli->SetPosition(heli->position() + heli->forward() * (kHeliSpeed * Time::deltaTime()));
}

void FxManager::OpenDoor(Transform* door) {
    // Stored before the null test, so a call with null also makes RotateDoor stop turning the
    // previous door.
    doorToOpen = door;
    if (!door) return;
    float yaw = door->localEulerAngles().y;
    // Folding turns 359.5 into -0.5, which then counts as closed.
    if (yaw > 180.f) yaw -= 360.f;
    // Only a door within a degree of closed or open gets a new target. At other angles, as in mid
    // swing, the old target stays.
    if (yaw > -1.f && yaw < 1.f) doorTargetRot = kDoorOpenYaw;
    else if (yaw > kDoorOpenYaw - 1.f && yaw < kDoorOpenYaw + 1.f) doorTargetRot = 0.f;
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->door);
}

void FxManager::RotateDoor() {
    Transform* door = doorToOpen.get();
    if (!door) return;
    // Blends from the present rotation each time, so the swing slows as it nears the target: at
    // 0.02 s a frame it covers 18 % of what is left.
    door->SetLocalRotation(Quaternion::Lerp(door->localRotation(), Quaternion::Euler(0.f, doorTargetRot, 0.f),
                                            kDoorSwing * Time::deltaTime()));
}

void FxManager::RotateSpinners() {
    const float dt = Time::deltaTime();
    for (const Spinner& s : spinners) {
        if (Transform* t = s.obj.get()) t->Rotate(s.axis * (s.speed * dt));
    }
}

std::shared_ptr<Texture2D> FxManager::GetRandomSuit() const {
    if (clotheTextures.empty()) return nullptr;
    return clotheTextures[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clotheTextures.size())))];
}
