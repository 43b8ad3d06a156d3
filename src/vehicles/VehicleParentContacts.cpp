#include "vehicles/VehicleParent.h"

// The car against the world: the crash rule (sounds and sparks when it lands on something
// with no wheel down), lying on its roof or side, hitting the player on foot, a bike rider
// thrown over the bars, and the trigger zones it drives through.

#include <cmath>

#include "activities/MissionControl.h"
#include "activities/TaxiFx.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "interface/MobileInputGet.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/Wheel.h"

namespace {

constexpr float kCrashDot = 0.2f;          // the impact must come at the surface this squarely
constexpr float kCrashSqrSpeed = 20.f;     // (m/s)² of relative velocity for a crash
constexpr float kRestingSqrSpeed = 5.f;    // (m/s)² below which a wheel-less contact is lying there
constexpr float kPoliceHitsPlayerAbove = 3.f;  // m/s
constexpr float kCarHitsPlayerAbove = 7.f;     // m/s
constexpr float kMaxPlayerHit = 25.f;
constexpr float kBikeThrowSpeed = 200.f;   // `speed` units (twice m/s)
constexpr int kTreeProofWheels = 6;        // at most this many wheels and
constexpr float kTreeProofMass = 799.f;    // at most this mass, a car breaks a tree only
constexpr float kTreeBreakSpeed = 25.f;    // above this speed, m/s

bool UnderOf(const Transform* t, const Transform* root) {
    for (; t; t = t->parent()) {
        if (t == root) return true;
    }
    return false;
}

}  // namespace

bool VehicleParent::OnTow(const Collider* other) const {
    const GameObject* tow = newTow.get();
    return tow && other && UnderOf(other->transform(), tow->transform());
}

// A contact counts for the crash rules unless it is on the car's underside or on a part that
// the wheels' ground casts ignore.
bool VehicleParent::CrashPointCounts(const ContactPoint& p) const {
    const Collider* mine = p.thisCollider.get();
    if (!mine) return true;
    return !mine->CompareTag("Underside") && mine->gameObject()->layer() != VehicleLayers::kIgnoreWheelCast;
}

void VehicleParent::OnCollisionEnter(const Collision& c) {
    if (c.contactCount() > 0 && groundedWheels == 0) {
        const Vector3 rel = c.relativeVelocity;
        const Vector3 dir = rel.normalized();
        for (const ContactPoint& p : c.contacts) {
            if (!CrashPointCounts(p)) continue;
            if (Vector3::Dot(p.normal, dir) <= kCrashDot || rel.sqrMagnitude() <= kCrashSqrSpeed) continue;
            if (OnTow(p.otherCollider.get())) continue;
            crashing = canCrash;
            if (AudioSource* snd = crashSnd.get(); snd && !crashClips.empty() && playCrashSounds) {
                const auto& clip = crashClips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(crashClips.size())))];
                snd->PlayOneShot(clip, Mathf::Clamp(rel.magnitude() * 0.1f, 0.f, 1.f));
            }
            if (sparks && playCrashSparks) {
                const FxManager* fx = FxManager::Instance();
                if (ParticleSystem* shared = fx ? fx->sparksPs.get() : nullptr) {
                    shared->transform()->SetPositionAndRotation(p.point, Quaternion::LookRotation(dir, p.normal));
                    shared->Play();
                }
            }
        }
    }
    HitPlayer(c);
}

void VehicleParent::HitPlayer(const Collision& c) {
    GameObject* other = c.gameObject();
    const Rigidbody* body = rb.get();
    if (other && other->CompareTag("Player")) {
        const FollowAI* ai = GetComponent<FollowAI>();
        const float threshold = ai && ai->popoNeck ? kPoliceHitsPlayerAbove : kCarHitsPlayerAbove;
        const float v = body ? body->velocity().magnitude() : 0.f;
        if (v <= threshold) return;
        PlayerController* player = other->GetComponent<PlayerController>();
        if (!player) player = other->GetComponentInParent<PlayerController>();
        if (!player) return;
        player->TakeDamage(static_cast<int>(std::min(v, kMaxPlayerHit)));
        player->SpawnRagdoll(c.relativeVelocity, false);
        return;
    }
    // A bike (one or two wheels) whose rider meets something above the wheel at speed.
    GameManager* gm = GameManager::Instance();
    const MobileInputGet* driven = gm ? gm->carToDrive.get() : nullptr;
    if (!driven || driven->gameObject() != gameObject()) return;
    if (wheels.empty() || wheels.size() > 2 || c.contactCount() == 0) return;
    const Wheel* first = wheels.front().get();
    if (!first) return;
    if (c.contacts.front().point.y > first->transform()->position().y && speed > kBikeThrowSpeed) gm->JumpFromVehicle();
}

void VehicleParent::OnCollisionStay(const Collision& c) {
    if (groundedWheels != 0) return;
    for (const ContactPoint& p : c.contacts) {
        if (!CrashPointCounts(p)) continue;
        if (c.relativeVelocity.sqrMagnitude() < kRestingSqrSpeed && !OnTow(p.otherCollider.get())) crashing = canCrash;
    }
}

// --- trigger zones ---------------------------------------------------------------------------

void VehicleParent::OnTriggerEnter(Collider& other) {
    GameManager* gm = GameManager::Instance();
    const AudioManager* bank = AudioManager::Instance();
    auto bang = [&] {
        if (AudioSource* s = crashSnd.get(); s && bank) {
            if (auto clip = bank->GetRandomCollision()) s->PlayOneShot(clip);
        }
    };
    const MobileInputGet* driven = gm ? gm->carToDrive.get() : nullptr;
    const bool isDriven = driven && driven->gameObject() == gameObject();
    if (other.CompareTag("Fence")) {
        bang();
        if (gm) gm->BreakFence(other.transform());
    } else if (other.CompareTag("Finish")) {
        // A ride ends as arrived only at its own destination, with its passenger aboard; any
        // other "Finish" it passes leaves the ride and its waypoint alone.
        TaxiFx* fx = isDriven && crazyTaxi ? GetComponent<TaxiFx>() : nullptr;
        const bool elsewhere = fx && fx->riding() && !fx->IsDestination(other.transform()->position());
        if (isDriven && gm && !elsewhere) gm->ActivateMarker(false);
        if (fx && !elsewhere && fx->PassengerShown()) fx->PlayGettingOutAnimation(true);
    } else if (other.CompareTag("Park")) {
        if (carToDeliver) {
            if (MissionControl* story = MissionControl::Control()) story->CarMissionComplete();
            Debug::Log("parked");
            carToDeliver = false;
        }
    } else if (Transform* parent = other.transform()->parent(); parent && parent->CompareTag("Tree")) {
        const Rigidbody* body = rb.get();
        const bool light = static_cast<int>(wheels.size()) <= kTreeProofWheels && body && body->mass() <= kTreeProofMass;
        const float v = body ? body->velocity().magnitude() : 0.f;
        if (light && v <= kTreeBreakSpeed) return;
        bang();
        if (gm) gm->BreakTree(parent);
    }
}

void VehicleParent::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Inter")) return;
    if (AIManager* crowd = AIManager::Instance()) crowd->ResetDist();
    Debug::Log("exit car");
}
