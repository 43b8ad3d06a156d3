#include "vehicles/HeliPropeller.h"

// Sections: creation, the physics step (kick, grinding, spin, blur), contacts, the blow-off.

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "vehicles/HeliController.h"
#include "vehicles/HeliSounds.h"

namespace {

constexpr float kKickDecay = 6.f;         // per second
constexpr float kGrindShare = 0.75f;      // of M: above it grinding blades slow the engine
constexpr float kGrindRate = 0.6f;        // of M per second
constexpr float kMainSpin = 600.f;        // degrees per second at full force
constexpr float kTailSpin = 1000.f;
constexpr float kBlurFloor = 0.2f;        // the disc shows once the engine is past this share
constexpr float kBareKick = 10.f;         // a strike on something without a body, or heavier
constexpr float kPush = 100.f;            // per unit of engine share, on a struck body
constexpr float kSparkStop = 0.5f;        // below this share the sparks stop again
constexpr float kThrowUp = 10.f;          // the thrown-out player's launch

}  // namespace

void HeliPropeller::Declare(Declarations<HeliPropeller>& d) { d.Method("Explode", &HeliPropeller::Explode); }

void HeliPropeller::Awake() {
    if (Transform* parent = transform()->parent()) _heli = parent->gameObject();
}

HeliController* HeliPropeller::Heli() const {
    GameObject* heli = _heli.get();
    return heli ? heli->GetComponent<HeliController>() : nullptr;
}

bool HeliPropeller::OwnPart(const Collider& c) const {
    const GameObject* heli = _heli.get();
    if (!heli) return false;
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        if (t == heli->transform()) return true;
    }
    return false;
}

void HeliPropeller::SetSparks(bool on) {
    GameObject* go = HitParticles.get();
    ParticleSystem* ps = go ? go->GetComponent<ParticleSystem>() : nullptr;
    if (!ps) return;
    if (on) ps->Play();
    else ps->Stop();
}

// --- Each physics step ---------------------------------------------------------------------

void HeliPropeller::FixedUpdate() {
    HeliController* heli = Heli();
    if (!heli || heli->MaxEngineForce <= 0.f) return;
    const float dt = Time::deltaTime();
    _heliEngineForceValue = heli->CurEngineForce / heli->MaxEngineForce;
    const float v = _heliEngineForceValue;

    if (_hitForce > 0.f) {
        heli->RotateAround(_hitForce);
        _hitForce -= kKickDecay * dt;
    }
    if (_hit && heli->CurEngineForce > kGrindShare * heli->MaxEngineForce) {
        heli->CurEngineForce -= kGrindRate * heli->MaxEngineForce * dt;
    }
    // A still engine leaves the blades and the disc alone: no transform or material written.
    if (GameObject* blades = HeliBlades.get(); blades && v > 0.f) {
        if (RotorType == Type::MainRotor) blades->transform()->Rotate(Vector3(0.f, kMainSpin * v * dt, 0.f));
        else blades->transform()->Rotate(Vector3(0.f, 0.f, kTailSpin * v * dt));
    }
    if (GameObject* blur = BladesBlur.get()) {
        if (Renderer* r = blur->GetComponent<Renderer>()) {
            const Color want(1.f, 1.f, 1.f, v - kBlurFloor);
            if (Material* m = r->material(); m && m->color() != want) m->SetColor(want);
        }
    }
}

// --- Contacts ------------------------------------------------------------------------------

void HeliPropeller::OnTriggerEnter(Collider& other) {
    if (other.isTrigger() || OwnPart(other)) return;
    HeliController* heli = Heli();
    if (heli && _heliEngineForceValue > kSparkShare) heli->HeliBladesHitting = true;
}

void HeliPropeller::OnTriggerStay(Collider& other) {
    if (OwnPart(other)) return;
    const float v = _heliEngineForceValue;
    if (!other.isTrigger()) {
        if (v > kSparkShare) {
            _hit = true;
            SetSparks(true);
            Rigidbody* body = other.attachedRigidbody();
            if (!body) _hitForce = kBareKick;
            else if (body->mass() < kBareKick) _hitForce = body->mass();
            if (body) {
                body->AddForce(-transform()->right() * (v * kPush));
                body->AddForce(Vector3::up * (v * kPush));
            }
        }
        if (v < kSparkStop) SetSparks(false);
    }
    if (RotorType != Type::MainRotor) return;
    // Each collider in the disc adds its own step: two wear it out twice as fast.
    dmg += Time::deltaTime();
    if (dmg > kBlowOffTime && !crashed) {
        GameManager* gm = GameManager::Instance();
        HeliController* heli = Heli();
        if (gm && heli && gm->heliToDrive.get() == heli) Explode();
    }
}

void HeliPropeller::OnTriggerExit(Collider& other) {
    if (OwnPart(other)) return;
    if (!other.isTrigger()) {
        if (HeliController* heli = Heli()) heli->HeliBladesHitting = false;
        _hit = false;
        SetSparks(false);
    }
    if (RotorType == Type::MainRotor) dmg = 0.f;
}

void HeliPropeller::OnCollisionStay(const Collision& c) {
    GameObject* sparks = HitParticles.get();
    if (sparks && c.contactCount() > 0) sparks->transform()->SetPosition(c.GetContact(0).point);
}

// --- Blown off -----------------------------------------------------------------------------

void HeliPropeller::Explode() {
    GameObject* heliObj = _heli.get();
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetIsTrigger(false);
    if (GameObject* blur = BladesBlur.get()) blur->SetActive(false);

    const Vector3 at = transform()->position();
    if (FxManager* fx = FxManager::Instance()) fx->PlayExplposionPs(at);
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGrenadeSound();

    if (heliObj) {
        if (HeliController* heli = heliObj->GetComponent<HeliController>()) heli->SetEnabled(false);
        if (HeliSounds* sound = heliObj->GetComponentInChildren<HeliSounds>(true)) sound->SetEnabled(false);
    }
    transform()->SetParent(nullptr, true);
    SetEnabled(false);
    crashed = true;

    // Only a player flying it is thrown out; one standing at the door is left alone.
    GameManager* gm = GameManager::Instance();
    UIManager* hud = UIManager::Instance();
    const GameObject* panel = hud ? hud->HeliControls.get() : nullptr;
    if (!gm || !gm->InTheCar || !panel || !panel->activeSelf()) return;
    gm->EnterExitHeli();
    if (PlayerController* p = gm->player.get()) {
        p->TakeDamage(static_cast<int>(kCrashDamage));
        p->SpawnRagdoll(Vector3::up * kThrowUp, false);
    }
}
