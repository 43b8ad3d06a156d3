#include "vehicles/VehicleParent.h"

// The game layer's health and its ends: start-up (the culling proxy, honking, the look),
// the hit routes, damage with smoke and fire, the explosion and the replacement of the lost
// car by its role, the wreck, the rocket and the horn.

#include <algorithm>

#include "activities/CrazyTaxi.h"
#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/Rocket.h"
#include "population/AIManager.h"
#include "population/CarCuller.h"
#include "population/FollowAI.h"
#include "shared/HitRoutes.h"
#include "vehicles/VehicleWaypoint.h"
#include "vehicles/Wheel.h"

namespace {

constexpr int kCartId = 36;
constexpr int kMaxDamagedWheels = 6;  // more wheels than this (the tank) shrug off damage
constexpr int kSmokeBelow = 100;
constexpr int kHonkFirstMin = 10, kHonkFirstMax = 20;  // whole seconds, upper bound excluded
constexpr int kHonkAgainMin = 5, kHonkAgainMax = 20;
constexpr float kExplodeMin = 2.f, kExplodeMax = 7.f;  // seconds, both ends included
constexpr int kBlastRadiusMin = 5, kBlastRadiusMax = 10;  // whole metres, upper bound excluded
constexpr float kWreckLifetime = 50.f;
constexpr int kReplacementSteps = 3;  // waypoints beyond the one the lost car was heading for
constexpr float kReplacementLift = 1.f;  // metres above the waypoint: the car drops onto its springs

// The kinds the wreck keeps: what draws it, sounds, its colliders and lights. Everything
// else that behaves (the driving parts, the drivers, the input) goes.
bool EngineKind(Component* c) {
    const ComponentType* t = c->componentType();
    return MatchComponent<Renderer>(c, t) || MatchComponent<Collider>(c, t) || MatchComponent<AudioSource>(c, t) ||
           MatchComponent<Light>(c, t) || MatchComponent<Animator>(c, t) || MatchComponent<Animation>(c, t) ||
           MatchComponent<Camera>(c, t) || MatchComponent<AudioListener>(c, t);
}

}  // namespace

void VehicleParent::Declare(Declarations<VehicleParent>& d) {
    d.Method("TakeDamage", &VehicleParent::TakeDamage);
    d.Method("ExplodeCar", &VehicleParent::ExplodeCar);
    d.Method("ShootRocket", &VehicleParent::ShootRocket);
    d.Method("EnableShoot", &VehicleParent::EnableShoot);
    d.Method("Honk", &VehicleParent::Honk);
}

// --- start-up ----------------------------------------------------------------------------

void VehicleParent::StartGameLayer() {
    RegisterHitReceivers();
    if (Cull) MakeCuller();
    if (GetComponent<FollowAI>()) {
        // The second honk chain: the first started with the component.
        ScheduleHonk(kHonkFirstMin, kHonkFirstMax);
    } else if (crazyTaxi) {
        const GameManager* gm = GameManager::Instance();
        if (CrazyTaxi* job = gm ? gm->crazyTaxi.get() : nullptr) job->taxiRB = rb;
    }
    if (MeshRenderer* r = myRenderer.get()) {
        if (!meshes.empty()) {
            if (MeshFilter* f = r->GetComponent<MeshFilter>()) {
                f->SetMesh(meshes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(meshes.size())))]);
            }
        } else if (!materials.empty()) {
            r->SetSharedMaterial(materials[static_cast<std::size_t>(Random::Range(0, static_cast<int>(materials.size())))]);
        }
    }
}

void VehicleParent::RegisterHitReceivers() {
    HitRoutes& routes = HitRoutes::Get();
    // Shots and slaps at a door zone (a direct child) hurt the car.
    for (HitSource source : {HitSource::Gun, HitSource::Melee}) {
        routes.Receive<VehicleParent>(source, HitKey::Tag("CDoor"),
                                      [](VehicleParent& car, const Hit& h) { car.TakeDamage(h.damage); });
    }
    // A blast reaching one of the car's "Car" colliders: the table throws the body, this
    // burns the car.
    routes.Receive<VehicleParent>(HitSource::Blast, HitKey::Tag("Car"),
                                  [](VehicleParent& car, const Hit& h) { car.TakeDamage(h.damage); });
    // A shot at a police car's driver (his zone is two levels below the root).
    for (HitSource source : {HitSource::Gun, HitSource::Melee}) {
        routes.Receive<FollowAI>(source, HitKey::Name("PDriver"),
                                 [](FollowAI& driver, const Hit& h) { driver.TakeDamagePolice(h.damage); });
    }
}

void VehicleParent::MakeCuller() {
    const GameManager* gm = GameManager::Instance();
    if (!gm || !gm->cullerCube) return;
    GameObject* cube = Instantiate(*gm->cullerCube);
    if (!cube) return;
    cube->SetName(gameObject()->name() + "'s Cube");
    if (CarCuller* culler = cube->GetComponent<CarCuller>()) {
        culler->car = transform();
        culler->IsCart = id == kCartId;
    }
    cube->transform()->SetLocalScale(CullerScale);
    myCullerCube = cube;
}

// --- honking -----------------------------------------------------------------------------

void VehicleParent::OnEnable() { ScheduleHonk(kHonkFirstMin, kHonkFirstMax); }

void VehicleParent::OnDisable() { CancelInvoke("Honk"); }

void VehicleParent::ScheduleHonk(int minSeconds, int maxSeconds) {
    Invoke("Honk", static_cast<float>(Random::Range(minSeconds, maxSeconds)));
}

void VehicleParent::Honk() {
    ++honks_;
    const AudioManager* bank = AudioManager::Instance();
    if (AudioSource* s = crashSnd.get(); s && bank && !bank->horns.empty()) {
        s->PlayOneShot(AudioManager::GetRandomFromArray(bank->horns));
    }
    ScheduleHonk(kHonkAgainMin, kHonkAgainMax);
}

// --- damage --------------------------------------------------------------------------------

void VehicleParent::TakeDamage(int dmg) {
    if (static_cast<int>(wheels.size()) > kMaxDamagedWheels || carHealth <= 0) return;
    carHealth -= dmg;
    if (carHealth >= kSmokeBelow) return;

    const Wheel* first = wheels.empty() ? nullptr : wheels.front().get();
    if (fireLevel == 0) {
        const FxManager* fx = FxManager::Instance();
        if (const ParticleSystem* source = fx ? fx->smokeFirePs.get() : nullptr) {
            // Turned as the effect is (its cone opens upwards), wherever the car points.
            ParticleSystem* smoke = Instantiate(source, transform()->position(), source->transform()->rotation(), transform());
            Transform* st = smoke->transform();
            st->SetPosition(first ? first->transform()->position() : transform()->position());
            const Vector3 local = st->localPosition();
            st->SetLocalPosition({0.f, local.y + 0.5f, local.z});
            smoke->gameObject()->SetActive(true);
            smoke->Play();
            fire = smoke;
        }
        fireLevel = 1;
    }
    // Hover vehicles (no wheels) smoke but never burn or blow up from damage.
    if (carHealth > 0 || wheels.empty()) return;

    if (GameManager* gm = GameManager::Instance()) gm->WantedLevelUp(1);
    if (first && first->gameObject()->activeInHierarchy()) {
        if (ParticleSystem* smoke = fire.get(); smoke && smoke->transform()->childCount() > 0) {
            smoke->transform()->GetChild(0)->gameObject()->SetActive(true);
        }
        fireLevel = 2;
    }
    if (!IsInvoking("ExplodeCar")) Invoke("ExplodeCar", Random::Range(kExplodeMin, kExplodeMax));
    if (GameObject* cube = myCullerCube.get()) Destroy(cube);
    if (GetComponent<FollowAI>()) {
        if (AIManager* crowd = AIManager::Instance()) std::erase(crowd->aiCars, Ref<Transform>(transform()));
    }
}

// --- the explosion -------------------------------------------------------------------------

void VehicleParent::ExplodeCar() {
    // The cheat and the scheduled explosion can both ask: a car blows up once.
    if (exploded_) return;
    exploded_ = true;
    CancelInvoke("ExplodeCar");
    // A parked car asleep on its springs (ParkedCarSleep) must move when it blows up.
    SendMessage("Wake");
    GameManager* gm = GameManager::Instance();
    if (gm && gm->InTheCar) {
        const MobileInputGet* driven = gm->carToDrive.get();
        if (driven && driven->gameObject() == gameObject()) gm->EnterOrExitCar();
    }
    for (const Ref<Wheel>& w : wheels) {
        if (Wheel* wheel = w.get()) wheel->gameObject()->SetActive(false);
    }
    if (gm) {
        const Vector3 at = transform()->position() +
                           Vector3(Random::Range(-1.f, 1.f), -1.f, Random::Range(-1.f, 1.f));
        gm->MakeExplosion(at, static_cast<float>(Random::Range(kBlastRadiusMin, kBlastRadiusMax)), 1.f, false);
    }
    if (crazyTaxi && gm) {
        const AIManager* crowd = AIManager::Instance();
        const Transform* spot = crowd ? crowd->taxiSpawnPoint.get() : nullptr;
        const Prefab* taxi = gm->garageCars.size() > 62 ? gm->garageCars[62] : nullptr;
        GameObject* fresh = spot && taxi ? Instantiate(*taxi, spot->position(), spot->rotation()) : nullptr;
        // The new taxi is the job's from now on, so the story's taxi check finds it where it
        // stands and makes no second one on the same spot.
        if (CrazyTaxi* job = gm->crazyTaxi.get(); job && fresh) job->taxiRB = fresh->GetComponent<Rigidbody>();
    }
    ReplaceByRole();
    StripWreck();
}

void VehicleParent::ReplaceByRole() {
    AIManager* crowd = AIManager::Instance();
    if (FollowAI* ai = GetComponent<FollowAI>()) {
        const Ref<FollowAI> self(ai);
        if (Animation* figure = ai->popoAnim.get()) {
            // A regular police car: its driver and his shot zone go, the car's voice and
            // siren fall silent, and a fresh car joins the chase.
            figure->gameObject()->SetActive(false);
            if (Transform* holder = figure->transform()->parent(); holder && holder->childCount() > 0) {
                holder->GetChild(0)->gameObject()->SetActive(false);
            }
            if (AudioSource* voice = ai->PopoAud.get()) voice->SetEnabled(false);
            if (AudioSource* siren = ai->sirenAud.get()) siren->SetEnabled(false);
            if (crowd) {
                std::erase(crowd->popoCars, self);
                crowd->SpawnPoliceCars(1);
            }
            Debug::Log("spawning popocar");
        } else if (ai->IsPoliceCar) {
            if (crowd) {
                std::erase(crowd->popoCars, self);
                crowd->activePopoCars -= 1;
                crowd->SpawnPoliceCars_Big(1);
            }
        } else {
            SpawnTrafficReplacement(*ai);
        }
        return;
    }
    if (carToDeliver) {
        // The story's delivery car comes back at `kirilCarLocation`, marked as the one to deliver.
        if (MissionControl* story = MissionControl::Control()) story->ReplaceDeliveryCar();
    }
}

VehicleWaypoint* VehicleParent::ReplacementPoint(VehicleWaypoint* from) {
    VehicleWaypoint* wp = from;
    if (!wp) {
        const std::vector<VehicleWaypoint*> all = FindObjectsOfType<VehicleWaypoint>();
        if (all.empty()) return nullptr;
        wp = all[static_cast<std::size_t>(Random::Range(0, static_cast<int>(all.size())))];
    }
    for (int i = 0; i < kReplacementSteps; ++i) {
        VehicleWaypoint* next = wp->nextPoint.get();
        if (!next) break;  // the route ends here
        wp = next;
    }
    return wp;
}

void VehicleParent::SpawnTrafficReplacement(FollowAI& ai) {
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->aiCars.empty()) return;
    const Transform* target = ai.target.get();
    VehicleWaypoint* wp = ReplacementPoint(target ? target->gameObject()->GetComponent<VehicleWaypoint>() : nullptr);
    if (!wp) {
        Debug::LogWarning("VehicleParent: no traffic route to put a replacement car on");
        return;
    }
    const Prefab* tpl = gm->aiCars[static_cast<std::size_t>(Random::Range(0, static_cast<int>(gm->aiCars.size())))];
    if (!tpl) return;
    const VehicleWaypoint* next = wp->nextPoint.get();
    const Transform* at = wp->transform();
    // Facing along the route when it goes on, else as the point is turned.
    Quaternion facing = at->rotation();
    if (next) {
        Vector3 along = next->transform()->position() - at->position();
        along.y = 0.f;
        if (along.sqrMagnitude() > 1e-4f) facing = Quaternion::LookRotation(along);
    }
    GameObject* car = Instantiate(*tpl, at->position() + Vector3::up * kReplacementLift, facing);
    if (!car) return;
    FollowAI* driver = car->GetComponent<FollowAI>();
    if (!driver) {
        Debug::LogWarning("VehicleParent: a traffic template has no driver");
        return;
    }
    // Heading for the point after the one it stands on; at a route's end, for that point.
    driver->target = next ? next->transform() : wp->transform();
}

void VehicleParent::StripWreck() {
    for (Behaviour* b : GetComponentsInChildren<Behaviour>()) {
        if (b == this || EngineKind(b)) continue;
        Destroy(b);
    }
    if (SphereCollider* s = GetComponentInChildren<SphereCollider>()) s->SetEnabled(false);
    if (Transform* n = norm.get()) Destroy(n->gameObject());
    Destroy(gameObject(), kWreckLifetime);
    SetEnabled(false);
}

// --- the rocket ----------------------------------------------------------------------------

void VehicleParent::ShootRocket() {
    if (!rocket) return;
    GameObject* shot = Instantiate(*rocket);
    if (!shot) return;
    if (Rocket* r = shot->GetComponent<Rocket>()) {
        r->rocketSpawn = rocketSpawnPos;
        shot->SetActive(true);
        r->DestroyOnCollision = true;
        r->Fire(2.f);
    } else {
        Debug::LogWarning("VehicleParent: the car's rocket template has no Rocket");
        Destroy(shot);
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (GameObject* btn = ui->carShootBtn.get()) btn->SetActive(false);
    }
    Invoke("EnableShoot", rateOfFire);
}

void VehicleParent::EnableShoot() {
    if (UIManager* ui = UIManager::Instance()) {
        if (GameObject* btn = ui->carShootBtn.get()) btn->SetActive(true);
    }
}
