/*
 * Runs the player on foot: health, falls, blasts and shocks, the swap to a ragdoll, trigger zones,
 * aiming and selfie views, and carrying props. Damage goes through TakeDamage, which calls Die
 * once health reaches zero; blasts, falls, shocks and death show their effect through
 * SpawnRagdoll, which switches this object off and the ragdoll on in its place. TakeDamage ignores
 * hits while the ragdoll is active, so code that does both must hurt first and swap second.
 * Trigger zones pass the vehicle at hand to the director and the HUD, and Grab and Drop share the
 * held body and the joint that carries it.
 */
#include "player/PlayerController.h"

// Sections: set-up and frame; damage, healing and death; the ragdoll swap; trigger zones;
// aiming, selfie and skins; grab and drop.

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/Inventory.h"
#include "director/JumpScare.h"
#include "engine/math/Random.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/FirstPersonController.h"
#include "player/Grabber.h"
#include "player/Look.h"
#include "player/PlayerRagdoll.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "population/AIManager.h"
#include "population/ManAI.h"
#include "shared/HitRoutes.h"
#include "vehicles/HeliController.h"

namespace {

constexpr float kHealDelay = 10.f, kHealPeriod = 3.f;  // seconds
// Heal tests the limit before it adds: 97 becomes 99, while 98 is already over the limit and stays
// 98.
constexpr int kHealUpTo = 97, kHealStep = 2;          // so healing never passes 99
constexpr float kEarthGravity = -9.81f;               // fall damage counts only under it
constexpr float kSafeAirTime = 1.f;                   // seconds
constexpr float kFallDamagePerSecond = 8.f;
constexpr float kRagdollBelowBody = 1.f;              // the ragdoll's origin under the body's centre
constexpr float kShockTime = 8.f;
constexpr float kScareTime = 3.f;
constexpr float kStandUpTest = 2.f;
// The selfie speed must stay exactly 5, because SetWalkSpeed takes that value as the signal to
// reverse the stick; the normal speed of 9 restores it.
constexpr float kWalkSpeed = 9.f, kSelfieWalkSpeed = 5.f;
constexpr float kAimGyroSensitivity = 0.64f, kGyroSensitivity = 0.8f;
constexpr float kFieldOfView = 60.f;
constexpr float kGrabSpring = 5000.f, kGrabDamper = 1.f, kGrabSlack = 0.01f;
constexpr float kThrowSpeed = 10.f;                   // m/s: a drop faster than this is a throw
constexpr float kPropRemovalDelay = 8.f;
constexpr int kShockEffectChild = 3;                  // of the ragdoll's root part

UIManager* Hud() { return UIManager::Instance(); }
GameManager* Director() { return GameManager::Instance(); }
AudioManager* SoundBank() { return AudioManager::Instance(); }

void Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.get()) g->SetActive(show);
}

// The shock effect of the ragdoll: child 3 of its root part.
GameObject* ShockEffect(const Transform* ragdoll) {
    // Each level is checked before it is used, and index 3 needs at least four children under the
    // root part. A rig without them gives nullptr, which StopZapping and Electrocute take as no
    // effect to switch.
    if (!ragdoll || ragdoll->childCount() == 0) return nullptr;
    const Transform* root = ragdoll->GetChild(0);
    return root->childCount() > kShockEffectChild ? root->GetChild(kShockEffectChild)->gameObject() : nullptr;
}

}  // namespace

// ---- set-up and frame ------------------------------------------------------------------------

void PlayerController::Declare(Declarations<PlayerController>& d) {
    d.Method("Heal", &PlayerController::Heal);
    d.Method("StopZapping", &PlayerController::StopZapping);
    d.Method("BeBrave", &PlayerController::BeBrave);
}

// Look has to be found first: the camera and the grabber are taken from its object, so without it
// both references stay empty. The search passes true to include inactive children.
void PlayerController::Awake() {
    anim = GetComponent<Animator>();
    look = GetComponentInChildren<Look>(true);
    if (Look* l = look.get()) fpsCam = l->gameObject()->GetComponent<Camera>();
    controller = GetComponent<FirstPersonController>();
    charCtrl = GetComponent<CharacterController>();
    if (Look* l = look.get()) gb = l->gameObject()->GetComponent<Grabber>();
    // A blast hurts the player by its distance (40 − d) and throws him as a ragdoll, harder
    // nearer the centre and always 50 up.
    HitRoutes::Get().Receive<PlayerController>(HitSource::Blast, HitKey::Tag("Player"), [](PlayerController& p, const Hit& h) {
        const Vector3 body = p.transform()->position();
        const float dBody = Vector3::Distance(h.origin, body);
        // With radius 10 and the body 4 away, the outward part is 10 + 6 * 10 = 70; at the rim it
        // is 10. The 50 upward is added after the scaling, so distance does not change it.
        const Vector3 force = (body - h.origin).normalized() * (10.f + (h.radius - dBody) * 10.f) + Vector3(0.f, 50.f, 0.f);
        // Damage is measured to the hit point, while the push above uses the body's position. It
        // comes before the ragdoll because TakeDamage returns at once when the ragdoll is already
        // active. If this hit kills, Die shows the ragdoll with zero velocity and the call below
        // then gives it the blast's push.
        p.TakeDamage(GameManager::PlayerBlastDamage(Vector3::Distance(h.origin, h.point)));
        p.SpawnRagdoll(force, false);
    });
}

void PlayerController::Start() { InvokeRepeating(&PlayerController::Heal, kHealDelay, kHealPeriod); }

void PlayerController::Update() {
    // The walk blend follows the stick; its damping steps 0.2 s a frame whatever the frame time.
    if (Animator* a = anim.get()) {
        const float walk = std::fabs(Input::GetAxis("Horizontal") + Input::GetAxis("Vertical"));
        a->SetFloat("walkSpeed", walk, 0.2f, 0.2f);
    }
}

void PlayerController::FixedUpdate() { FallDamage(Time::deltaTime()); }

void PlayerController::FallDamage(float dt) {
    // The low-gravity cheat changes the gravity, which switches fall damage off.
    if (Physics::gravity().y != kEarthGravity) return;
    // Air time adds up over physics steps and is judged on the first grounded one. A fall of 2.6 s
    // costs 2.6 * 8 = 20.8, cut to 20; exactly 1 s or less costs nothing and shows no ragdoll.
    const CharacterController* cc = charCtrl.get();
    if (!cc) return;
    if (cc->isGrounded()) {
        if (airTime > kSafeAirTime) {
            TakeDamage(static_cast<int>(airTime * kFallDamagePerSecond));
            SpawnRagdoll(Vector3::zero, false);
        }
        // Cleared on every grounded step, so short hops never add up to a damaging fall.
        airTime = 0.f;
    } else {
        airTime += dt * Time::timeScale();
    }
}

// ---- damage, healing and death ---------------------------------------------------------------

void PlayerController::TakeDamage(int damage) {
    // Hits are dropped when the player is dead, lying as a ragdoll or in a hero switch. Health may
    // end below zero, and the bar gets that raw value before Die runs.
    const GameManager* gm = Director();
    const Transform* ragdoll = PlayerRagdoll.get();
    if (!IsAlive || (ragdoll && ragdoll->gameObject()->activeSelf()) || (gm && gm->IsSwitching)) return;
    health -= damage;
    if (UIManager* ui = Hud()) ui->UpdateHealthBar(health, damage);
    if (health <= 0) Die();
}

void PlayerController::Heal() {
    if (health > kHealUpTo) return;
    health += kHealStep;
    if (UIManager* ui = Hud()) ui->UpdateHealthBar(health, 0);
}

void PlayerController::Die() {
    GameManager* gm = Director();
    // An arrest already ends the round, so nothing below happens: IsAlive stays true and healing
    // keeps its timer.
    if (gm && gm->busted) return;
    IsAlive = false;
    if (gm && gm->InTheCar) {
        if (Camera* cam = Camera::main()) cam->gameObject()->SetActive(false);
        if (FxManager* fx = FxManager::Instance()) fx->PlayExplposionPs(transform()->position());
        if (AudioManager* bank = SoundBank()) bank->PlayGrenadeSound();
    }
    // The ragdoll may already be lying there, so it is only spawned when inactive. Coming from
    // TakeDamage, health is at or below zero here, and SpawnRagdoll therefore plans no stand-up.
    if (const Transform* ragdoll = PlayerRagdoll.get(); ragdoll && !ragdoll->gameObject()->activeSelf()) {
        SpawnRagdoll(Vector3::zero, false);
    }
    if (gm) gm->GameOver();
    // Heal looks only at the health value, not at IsAlive, so a repeat left running would raise a
    // dead player's health.
    CancelInvoke(&PlayerController::Heal);
}

// ---- the ragdoll swap ------------------------------------------------------------------------

void PlayerController::SpawnRagdoll(Vector3 force, bool jumpFromCar) {
    GameManager* gm = Director();
    if (gm && gm->IsSwitching) return;
    Transform* t = transform();
    if (jumpFromCar) {
        const float exit = gm ? gm->carExitDist : 0.f;
        // The body is moved out of the vehicle before the ragdoll is placed, since the ragdoll
        // copies this position. With carExitDist at 2 he lands 2 to the right, 1 ahead and 0.5 up.
        t->SetPosition(t->position() + t->right() * exit + Vector3(0.f, 0.5f, 0.f) + t->forward());
    }
    Transform* ragdoll = PlayerRagdoll.get();
    if (!ragdoll) {
        Debug::LogError("PlayerController: no ragdoll to show");
        return;
    }
    ragdoll->SetPosition(t->position() - Vector3(0.f, kRagdollBelowBody, 0.f));
    gameObject()->SetActive(false);
    ragdoll->gameObject()->SetActive(true);
    // The force is set directly as the root part's velocity, after activation, so it replaces any
    // earlier motion and the part's mass does not scale it.
    if (Rigidbody* root = PlayerRoot.get()) root->SetVelocity(force);
    if (UIManager* ui = Hud()) Show(ui->driveButton, false);
    ShowCrosshairGroup(false);
    // Only a living player gets up again. The timer runs on the director, as this object has just
    // been switched off.
    if (health > 0) {
        if (gm) gm->Invoke("TryStandUp", kStandUpTest);
        if (AudioManager* bank = SoundBank(); bank && !bank->manScream.empty()) bank->PlayGlobalAudio(bank->manScream[0]);
    }
}

void PlayerController::StopZapping() {
    if (GameObject* fx = ShockEffect(PlayerRagdoll.get())) fx->SetActive(false);
    // The leading :: picks the component class; inside this class the plain name means the member
    // that refers to the ragdoll's transform.
    if (Transform* ragdoll = PlayerRagdoll.get()) {
        if (::PlayerRagdoll* r = ragdoll->gameObject()->GetComponent<::PlayerRagdoll>()) r->CancelInvoke("GetShocks");
    }
}

void PlayerController::Electrocute() {
    if (AudioManager* bank = SoundBank()) bank->PlayZap();
    // The effect is switched on under the ragdoll before the swap, so it is showing when the
    // ragdoll appears. GetShocks is called after the swap, and StopZapping ends both 8 s later.
    if (GameObject* fx = ShockEffect(PlayerRagdoll.get())) fx->SetActive(true);
    SpawnRagdoll({0.f, 1.f, 0.f}, false);
    Invoke(&PlayerController::StopZapping, kShockTime);
    if (Transform* ragdoll = PlayerRagdoll.get()) {
        if (::PlayerRagdoll* r = ragdoll->gameObject()->GetComponent<::PlayerRagdoll>()) r->GetShocks();
    }
}

void PlayerController::ShowCrosshairGroup(bool show) const {
    const UIManager* ui = Hud();
    const GameObject* dot = ui ? ui->ch_dot.get() : nullptr;
    if (Transform* group = dot ? dot->transform()->parent() : nullptr) group->gameObject()->SetActive(show);
}

// ---- trigger zones ---------------------------------------------------------------------------
// The first matching row applies.

void PlayerController::OnTriggerEnter(Collider& other) {
    // Tags are tested before the plain names, so a zone with one of these tags never reaches the
    // name rows. Within a door, a car on the parent wins over a helicopter, and the plane is told
    // by the door's name alone.
    GameObject* zone = other.gameObject();
    GameManager* gm = Director();
    UIManager* ui = Hud();
    const std::string& name = zone->name();
    if (zone->CompareTag("CDoor")) {
        Transform* parent = zone->transform()->parent();
        MobileInputGet* car = parent ? parent->gameObject()->GetComponent<MobileInputGet>() : nullptr;
        HeliController* heli = parent ? parent->gameObject()->GetComponent<HeliController>() : nullptr;
        if (car) {
            // The director's vehicle and the HUD's vType are set as a pair, so the drive button's
            // type matches the vehicle stored.
            if (gm) gm->carToDrive = car;
            if (ui) ui->vType = VehicleType::Car;
        } else if (heli) {
            if (gm) gm->heliToDrive = heli;
            if (ui) ui->vType = VehicleType::Helicopter;
        } else if (name == "PDoor" && parent) {
            if (gm) gm->planeToDrive = parent;
            if (ui) ui->vType = VehicleType::Plane;
        }
        if (ui) Show(ui->driveButton, true);
    } else if (zone->CompareTag("Save")) {
        Inventory* shop = Inventory::Instance();
        const bool saved = shop && shop->SaveGameAll();
        if (ui) ui->ShowMessage(saved ? UIManager::kGameSaved : UIManager::kGameNotSaved);
    } else if (zone->CompareTag("Inter")) {
        if (AIManager* crowd = AIManager::Instance()) crowd->MinimizeDist();
    } else if (zone->CompareTag("Finish")) {
        if (ui) {
            ui->RemoveMarker();
            ui->ShowMessage("Destination Reached");
        }
    } else if (zone->CompareTag("Spooky")) {
        // Entering again while scared is set starts no second scare. The longest wait for the
        // figure, 2 s, is shorter than the 3 s before BeBrave runs, so the jump comes first.
        if (!scared) {
            // The figure jumps a whole 0, 1 or 2 s later.
            if (JumpScare* figure = zone->GetComponentInParent<JumpScare>()) {
                figure->Invoke("Scare", static_cast<float>(Random::Range(0, 3)));
            }
            scared = true;
            Invoke(&PlayerController::BeBrave, kScareTime);
            Debug::Log("scared");
        }
        Debug::Log("triggerred spooked");
    } else if (name == "CLT") {
        // A story collectible; the zone goes either way.
        if (MissionControl* story = MissionControl::Control()) story->PickUP();
        zone->SetActive(false);
    } else if (name == "GANG") {
        // The gang among the zone's children turns hostile. The zone's box goes off, so each
        // gang alerts once.
        for (ManAI* man : zone->GetComponentsInChildren<ManAI>()) man->BecomePolice();
        if (AudioManager* bank = SoundBank()) bank->PlayGlobalAudio(bank->shockSound);
        if (BoxCollider* box = zone->GetComponent<BoxCollider>()) box->SetEnabled(false);
    } else if (name == "CutS") {
        if (MissionControl* story = MissionControl::Control()) story->StartCutScene();
    } else if (name == "Electricity") {
        Electrocute();
    }
}

void PlayerController::OnTriggerExit(Collider& other) {
    GameObject* zone = other.gameObject();
    // Undoes the MinimizeDist call made on entering the same zone.
    if (zone->CompareTag("Inter")) {
        if (AIManager* crowd = AIManager::Instance()) crowd->ResetDist();
        return;
    }
    if (!zone->CompareTag("CDoor")) return;
    if (GameManager* gm = Director()) {
        gm->carToDrive = {};
        gm->heliToDrive = {};
        if (zone->name() == "PDoor") gm->planeToDrive = {};
    }
    if (UIManager* ui = Hud()) Show(ui->driveButton, false);
}

// ---- aiming, selfie and skins ----------------------------------------------------------------

void PlayerController::Aim() {
    IsAiming = !IsAiming;
    if (Animator* a = anim.get()) a->SetBool("Aim", IsAiming);
    if (Look* l = look.get()) {
        if (IsAiming) {
            // Halves whatever is set now, for example 10 to 5; leaving aim restores the stored
            // starting value instead of doubling, so repeated toggles cannot drift.
            l->sensitivity *= 0.5f;
            l->gyroSensitivity = kAimGyroSensitivity;
        } else {
            l->ResetSensitivity();
            // Must follow ResetSensitivity, which writes the gyroscope factor too; the fixed value
            // is the one that stays.
            l->gyroSensitivity = kGyroSensitivity;
        }
    }
    // Guns without spread swap the dot for the scope while aiming.
    const GameManager* gm = Director();
    const Weapon* gun = gm && gm->shooter ? gm->shooter->CurrentGun.get() : nullptr;
    if (UIManager* ui = Hud(); ui && gun && gun->spread == 0.f) {
        Show(ui->ch_dot, !IsAiming);
        Show(ui->ch_zoom, IsAiming);
    }
}

// Sets the unaimed state outright where Aim toggles, so it can be called at any time, aiming or
// not. The arm rig also returns to its rest pose.
void PlayerController::ResetFov() {
    if (Transform* rig = armRig.get()) {
        rig->SetLocalPosition(Vector3::zero);
        rig->SetLocalRotation(Quaternion::identity);
    }
    if (Camera* cam = fpsCam.get()) cam->fieldOfView = kFieldOfView;
    IsAiming = false;
    if (Animator* a = anim.get()) a->SetBool("Aim", false);
    if (Look* l = look.get()) {
        l->ResetSensitivity();
        l->gyroSensitivity = kGyroSensitivity;
    }
    if (UIManager* ui = Hud()) {
        Show(ui->ch_dot, true);
        Show(ui->ch_zoom, false);
    }
}

void PlayerController::BlurCam(bool blur) {
    if (Animator* a = anim.get()) a->SetBool("ShowFx", blur);
}

void PlayerController::EnableSelfieMode(bool on) {
    Show(selfieVrel, on);
    if (Camera* cam = selfieCam.get()) cam->gameObject()->SetActive(on);
    if (Transform* rig = armRig.get()) rig->gameObject()->SetActive(!on);
    // Only the camera component goes off, because its object also carries Look and Grabber, which
    // keep running. The selfie camera is switched as a whole object.
    if (Camera* cam = fpsCam.get()) cam->SetEnabled(!on);
    if (FirstPersonController* c = controller.get()) c->SetWalkSpeed(on ? kSelfieWalkSpeed : kWalkSpeed);
}

void PlayerController::BecomeJack() {
    if (playerMat) playerMat->SetMainTexture(jackTex);
    LockHeroGuns(false, true);
}

void PlayerController::BecomeMike() {
    if (playerMat) playerMat->SetMainTexture(mikeTex);
    LockHeroGuns(true, false);
}

void PlayerController::LockHeroGuns(bool lockFirst, bool lockSecond) const {
    const GameManager* gm = Director();
    Shooter* s = gm ? gm->shooter.get() : nullptr;
    // Slots 1 and 2 are the hero guns, so the list needs at least three entries; with fewer,
    // neither lock changes. BecomeJack locks slot 1 and frees slot 2, BecomeMike the reverse.
    if (!s || s->Guns.size() < 3) return;
    if (Weapon* w = s->Guns[1].get()) w->IsLocked = lockFirst;
    if (Weapon* w = s->Guns[2].get()) w->IsLocked = lockSecond;
}

// ---- grab and drop ---------------------------------------------------------------------------

void PlayerController::Grab() {
    if (const Grabber* g = gb.get()) GrabObject(g->GetObjectInView());
}

void PlayerController::GrabObject(GameObject* target) {
    Rigidbody* anchor = grabBody.get();
    if (!target || !anchor) return;
    // An object without a body is given one here so that the joint has something to pull.
    Rigidbody* body = target->GetComponent<Rigidbody>();
    if (!body) body = target->AddComponent<Rigidbody>();
    grabbedRB = body;
    if (GameManager* gm = Director()) {
        auto it = std::find_if(gm->grabRbs.begin(), gm->grabRbs.end(),
                               [body](const Ref<Rigidbody>& r) { return r.get() == body; });
        // Picked up again: its removal test stops, the other dropped props keep theirs.
        if (it != gm->grabRbs.end()) gm->RemoveGrabRb(body);
    }
    // The object is stopped and moved to the anchor before the joint is made, so the joint does
    // not have to drag it across the view.
    body->SetVelocity(Vector3::zero);
    target->transform()->SetPosition(anchor->transform()->position());
    if (target->GetComponent<CharacterJoint>()) {
        // A ragdoll limb is held rigidly.
        FixedJoint* joint = target->GetComponent<FixedJoint>();
        // A joint already on the object is reused, so grabbing it twice does not stack a second
        // one.
        if (!joint) joint = target->AddComponent<FixedJoint>();
        joint->connectedBody = anchor;
        grabbedfixedJoint = joint;
        Debug::Log(target->name() + " ragdoll");
    } else {
        SpringJoint* joint = target->GetComponent<SpringJoint>();
        if (!joint) joint = target->AddComponent<SpringJoint>();
        joint->spring = kGrabSpring;
        joint->damper = kGrabDamper;
        joint->maxDistance = kGrabSlack;
        // Automatic set-up has to be off for the zero anchor below to hold; that anchor ties the
        // spring to the origin of the holding body.
        joint->autoConfigureConnectedAnchor = false;
        joint->connectedAnchor = Vector3::zero;
        joint->connectedBody = anchor;
        grabbedSpring = joint;
    }
    // While this is set, the probe keeps the grab button up and stops looking for other objects.
    if (Grabber* g = gb.get()) g->IsGrabbing = true;
    if (AudioManager* bank = SoundBank()) bank->PlayGlobalAudio(bank->woosh);
}

void PlayerController::Drop() {
    // Removing the spring also makes the prop grabbable again, since the probe offers no grab for
    // an object that has a SpringJoint.
    if (SpringJoint* s = grabbedSpring.get()) Destroy(s);
    else if (FixedJoint* f = grabbedfixedJoint.get()) Destroy(f);
    grabbedSpring = {};
    grabbedfixedJoint = {};
    // Cleared before the body is checked, so the probe resumes even if the held object was
    // destroyed in the hand.
    if (Grabber* g = gb.get()) g->IsGrabbing = false;
    Rigidbody* body = grabbedRB.get();
    if (!body) return;
    // NPC bodies are not handed to the director's removal list, so they keep their rigidbody.
    if (!body->gameObject()->CompareTag("NPC")) {
        if (GameManager* gm = Director()) {
            // The director takes the body off again once the prop is left far away.
            gm->AddGrabRb(body);
        }
    }
    // The prop leaves with the speed it had in the hand; this test only picks the sound. A
    // velocity of (6, 0, 8) has length 10, which is not above the limit and stays silent.
    if (body->velocity().magnitude() > kThrowSpeed) {
        if (AudioManager* bank = SoundBank()) bank->PlayGlobalAudio(bank->throwSound);
    }
    grabbedRB = {};
}
