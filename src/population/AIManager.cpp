/*
 * Keeps a crowd and traffic around the player by switching pooled objects on and off by distance.
 * Start fills the pedestrian pool, then sets up repeating jobs. The Optimize jobs hide what is too
 * far and show what is near again, while ManagePeopleCount moves one hidden pedestrian at a time
 * to a point in a ring around the player. Both use aiPeopleDist, as cull limit and as the ring's
 * outer edge, so changing it shifts both together. The lists hold Refs whose objects may be gone,
 * so each walk skips empty ones.
 */
#include "population/AIManager.h"

// Sections: declarations; creation and start-up; the pool and the ring; the crowd jobs;
// distances, scale and the traffic cheat.

#include <string>

#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"

// ---- declarations ----------------------------------------------------------------------------

void AIManager::Declare(Declarations<AIManager>& d) {
    d.Method("SpawnAIManRandomPos", &AIManager::SpawnAIManRandomPos);
    d.Method("SpawnAIManClosestPos", &AIManager::SpawnAIManClosestPos);
    d.Method("ManagePeopleCount", &AIManager::ManagePeopleCount);
    d.Method("PeopleZero", &AIManager::PeopleZero);
    d.Method("OptimizePeople", &AIManager::OptimizePeople);
    d.Method("OptimizeCars", &AIManager::OptimizeCars);
    d.Method("OptimizePlanes", &AIManager::OptimizePlanes);
    d.Method("MinimizeDist", &AIManager::MinimizeDist);
    d.Method("ResetDist", &AIManager::ResetDist);
    d.Method("ScalePeople", &AIManager::ScalePeople);
    d.Method("ExplodeAIandPOPOCars", &AIManager::ExplodeAIandPOPOCars);
    d.Method("MakePeople", &AIManager::MakePeople);
    d.Method("SpawnPoliceCars", &AIManager::SpawnPoliceCars);
    d.Method("SpawnPoliceCars_Big", &AIManager::SpawnPoliceCars_Big);
    d.Method("SpawnPoPoHeli", &AIManager::SpawnPoPoHeli);
    d.Method("SpawnOneHeli", &AIManager::SpawnOneHeli);
    d.Method("SpawnIdleHeli", &AIManager::SpawnIdleHeli);
    d.Method("SubtractPolice", &AIManager::SubtractPolice);
    d.Method("OptimizePolice", &AIManager::OptimizePolice);
    d.Method("RandomisePopoTarget", &AIManager::RandomisePopoTarget);
    d.Method("UpdateEscapeTimer", &AIManager::UpdateEscapeTimer);
    d.Method("EnableEscapeCheck", &AIManager::EnableEscapeCheck);
    d.Method("WantedLevelZero", &AIManager::WantedLevelZero);
}

// ---- creation and start-up -------------------------------------------------------------------

void AIManager::Awake() {
    popoTarTr = GameObject::Create("POPO_TARGET_TRANSFORM")->transform();
}

void AIManager::Start() {
    // ResetDist brings back the scene's values, whatever the quality level does below.
    ini_drivablesDist = drivablesDist;
    ini_aiCarDist = aiCarDist;
    ini_aiPeopleDist = aiPeopleDist;
    // The far clip plane is the cull limit for planes: beyond it the camera draws nothing, so
    // hiding them there is not noticed. Without a main camera a constant stands in.
    const Camera* cam = Camera::main();
    renderDist = cam ? cam->farClipPlane : kNoCameraRenderDist;

    // The pool has to exist before the jobs below run, since they only hide, show and move
    // pedestrians and never create them.
    for (int i = 0; i < manCountAtStart; ++i) SpawnAIManRandomPos();

    InvokeRepeating(&AIManager::OptimizePeople, kOptimizePeopleDelay, kOptimizePeoplePeriod);
    Invoke(&AIManager::PeopleZero, kPeopleZeroDelay);
    InvokeRepeating(&AIManager::OptimizeCars, kOptimizeCarsDelay, kOptimizeCarsPeriod);
    InvokeRepeating(&AIManager::OptimizePlanes, kOptimizeCarsDelay, kOptimizeCarsPeriod);
    InvokeRepeating(&AIManager::ManagePeopleCount, kManagePeopleDelay, kManagePeoplePeriod);
    escapeTimer = totalEscapeTime;
    InvokeRepeating(&AIManager::OptimizePolice, kOptimizePoliceDelay, kOptimizePolicePeriod);
    for (int i = 0; i < gangCount; ++i) SpawnGang();

    const ProgressManager* pm = ProgressManager::Instance();
    if (pm && pm->qualityLevel == 1) {
        aiCarDist = kLowAiCarDist;
        aiPeopleDist = kLowAiPeopleDist;
    }
}

// ---- the pool and the ring -------------------------------------------------------------------

void AIManager::SpawnAIMan(Vector3 pos) {
    if (!man) {
        Debug::LogError("AIManager: no pedestrian template");
        return;
    }
    GameObject* guy = Instantiate(*man, pos, Quaternion::identity);
    if (!guy) return;
    // The suffix is the pool size before the newcomer is added, so the first gets 0 and the
    // thirteenth gets 12.
    guy->SetName(guy->name() + std::to_string(alivePeople.size()));
    // The newcomer's own start replaces this with its random scale; only a crowd rescaled
    // later keeps one size.
    if (!alivePeople.empty()) {
        if (const Transform* first = alivePeople.front().get()) guy->transform()->SetLocalScale(first->localScale());
    }
    alivePeople.push_back(guy->transform());
}

void AIManager::SpawnAIManRandomPos() {
    if (const Transform* t = GetRandomTarget()) SpawnAIMan(t->position());
}

// Reuses a hidden pedestrian instead of creating one. With nobody hidden or no point available it
// does nothing, and the next ManagePeopleCount call tries again.
void AIManager::SpawnAIManClosestPos() {
    const Transform* point = GetClosestAiPointTarget();
    Transform* guy = GetDeActivatedMan();
    if (!point || !guy) return;
    // Moved while still off, so the pedestrian is never seen at its old place or jumping to the
    // new one.
    guy->SetPosition(point->position());
    guy->gameObject()->SetActive(true);
}

// Returns the first point in list order that lies inside the ring, not the nearest one. The inner
// edge keeps people from appearing right beside the player; the outer edge is the cull limit, so
// OptimizePeople does not hide them again at once.
Transform* AIManager::GetClosestAiPointTarget() const {
    const float outer = static_cast<float>(aiPeopleDist), inner = kRingInner * outer;
    for (const Ref<Transform>& ref : manTargets) {
        Transform* t = ref.get();
        if (!t) continue;
        const float d = DistanceFromPlayer(t->position());
        if (d > inner && d < outer) return t;
    }
    // No point in the ring: any point will do. One beyond aiPeopleDist only means that the next
    // OptimizePeople pass hides the pedestrian again.
    return GetRandomTarget();
}

Transform* AIManager::GetDeActivatedMan() const {
    // Tests activeSelf, the pedestrian's own switch, which is the one Cull and
    // SpawnAIManClosestPos set.
    for (const Ref<Transform>& ref : alivePeople) {
        Transform* t = ref.get();
        if (t && !t->gameObject()->activeSelf()) return t;
    }
    return nullptr;
}

Transform* AIManager::GetRandomTarget() const {
    if (manTargets.empty()) return nullptr;
    // The upper bound is exclusive, so the index stays within the list. The chosen entry can still
    // be null if its object is gone.
    return manTargets[static_cast<std::size_t>(Random::Range(0, static_cast<int>(manTargets.size())))].get();
}

// The argument is itself the index to read; nothing is added to it. With 5 targets, 0 to 4 give a
// point and 5 gives null, so the caller must handle the end of the list.
Transform* AIManager::GetNextCarTarget(int currentTar) const {
    if (currentTar < 0 || currentTar >= static_cast<int>(carTargets.size())) return nullptr;
    return carTargets[static_cast<std::size_t>(currentTar)].get();
}

// Adds a further manCountAtStart people on each call without checking maxManCount. Once the pool
// reaches that maximum, OptimizePeople stops showing hidden pedestrians where they stand.
void AIManager::MakePeople() {
    for (int i = 0; i < manCountAtStart; ++i) SpawnAIManRandomPos();
}

// ---- the crowd jobs --------------------------------------------------------------------------

float AIManager::DistanceFromPlayer(Vector3 pos) const {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    // Without a player everything counts as 0 away, so Cull hides nothing, and no point passes the
    // ring's inner edge, which leaves the random fallback.
    return p ? Vector3::Distance(p->transform()->position(), pos) : 0.f;
}

void AIManager::ManagePeopleCount() {
    // Brings back at most one pedestrian per call, so the crowd refills gradually.
    if (ActivePeopleCount < maxManCount) SpawnAIManClosestPos();
}

// Start schedules this once, after the pool is filled, so that ManagePeopleCount then compares
// from zero.
void AIManager::PeopleZero() { ActivePeopleCount = 0; }

namespace {

// Hides what is farther than `limit` and shows again what is at it or nearer, when `mayShow`.
void Cull(const std::vector<Ref<Transform>>& list, float limit, bool mayShow, const AIManager& m) {
    for (const Ref<Transform>& ref : list) {
        Transform* t = ref.get();
        if (!t) continue;
        GameObject* go = t->gameObject();
        const float d = m.DistanceFromPlayer(t->position());
        if (d > limit) {
            // The switch is touched only when the state really changes, which spares objects a
            // needless SetActive on every pass.
            if (go->activeSelf()) go->SetActive(false);
        } else if (mayShow && !go->activeSelf()) {
            go->SetActive(true);
        }
    }
}

}  // namespace

void AIManager::OptimizePeople() {
    // The pool's size, not the shown count, lets hidden pedestrians back where they stand:
    // with a full pool they return on the ring through ManagePeopleCount instead.
    const bool poolSmall = static_cast<int>(alivePeople.size()) < maxManCount;
    Cull(alivePeople, static_cast<float>(aiPeopleDist), poolSmall, *this);
    // Idle and shop people are not in the pool that ManagePeopleCount draws from, so they must
    // always be allowed to come back here.
    Cull(idlePeople, static_cast<float>(idleDist), true, *this);
    Cull(shopPeople, static_cast<float>(shopDist), true, *this);
}

void AIManager::OptimizeCars() { Cull(aiCars, static_cast<float>(aiCarDist), true, *this); }

void AIManager::OptimizePlanes() { Cull(planes, renderDist, true, *this); }

// ---- distances, scale and the traffic cheat --------------------------------------------------

void AIManager::MinimizeDist() {
    drivablesDist = kInterDrivablesDist;
    aiCarDist = kInterAiCarDist;
    aiPeopleDist = kInterAiPeopleDist;
}

// Relies on the copies made in Start, so it must not run before then. It also undoes the shorter
// distances set there for quality level 1.
void AIManager::ResetDist() {
    drivablesDist = ini_drivablesDist;
    aiCarDist = ini_aiCarDist;
    aiPeopleDist = ini_aiPeopleDist;
}

float AIManager::PitchForScale(float scale) {
    // An exact comparison: 1 keeps the normal voice, but even 1.01 already gives 0.7, and 0.5
    // gives 1.5.
    if (scale == 1.f) return 1.f;
    return scale > 1.f ? 0.7f : 1.5f;  // big people speak low, small ones squeak
}

void AIManager::ScalePeople(float scale) {
    const float pitch = PitchForScale(scale);
    // Hidden pedestrians are rescaled as well, so they come back at the right size. Shop people
    // keep theirs.
    for (const auto* list : {&alivePeople, &idlePeople}) {
        for (const Ref<Transform>& ref : *list) {
            Transform* t = ref.get();
            if (!t) continue;
            // Scale and pitch are set outright, not multiplied, so repeated calls do not add up: 2
            // and then 1 returns to normal.
            t->SetLocalScale({scale, scale, scale});
            if (AudioSource* aud = t->gameObject()->GetComponent<AudioSource>()) aud->pitch = pitch;
        }
    }
}

void AIManager::ExplodeAIandPOPOCars() {
    if (aiCars.empty()) return;
    // Only the cars on now: the replacements their blasts bring register later and stay.
    std::vector<Ref<Transform>> targets;
    for (const Ref<Transform>& ref : aiCars) {
        if (Transform* t = ref.get(); t && t->gameObject()->activeInHierarchy()) targets.push_back(ref);
    }
    for (const Ref<Transform>& ref : targets) {
        Transform* t = ref.get();
        // An earlier blast in this loop may already have destroyed this car.
        if (!t) continue;
        // Taken off the list before the blast, so the distance job no longer switches the wreck on
        // or off.
        std::erase(aiCars, ref);
        // Copied first, because the object may not outlive the message and the log line still
        // needs its name.
        const std::string name = t->gameObject()->name();
        // The car's root (VehicleParent) declares ExplodeCar.
        t->gameObject()->SendMessage("ExplodeCar");
        Debug::Log(name + " exploded");
    }
}
