/*
 * Places riders at randomly drawn spawn points, moves distant ones closer to the player, and each
 * frame lets one board or turns the near ones towards the car. The list of riders and the list of
 * taken points change together, and a rider's parent is the link between them, so the parent must
 * be read before the rider is moved or destroyed. Update first drops stale entries, then tries
 * boarding, and turns riders only if nobody boarded. The driven car is looked up afresh on each
 * call; without one there is no boarding or turning, and placing skips the clearance test.
 */
#include "activities/CrazyTaxi.h"

#include <algorithm>
#include <string>

#include "activities/RiderRandomiser.h"
#include "activities/TaxiFx.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "player/PlayerController.h"
#include "vehicles/VehicleParent.h"

namespace {

Transform* FirstChild(Transform* t) { return t && t->childCount() > 0 ? t->GetChild(0) : nullptr; }

// The looks on `t` after `depth` first children; anywhere below `t` when the model is built
// otherwise.
RiderRandomiser* LooksBelow(Transform* t, int depth) {
    if (!t) return nullptr;
    Transform* holder = t;
    for (int i = 0; i < depth && holder; ++i) holder = FirstChild(holder);
    // If the chain of first children breaks off early, holder is null and the search through
    // everything below t takes over.
    if (RiderRandomiser* r = holder ? holder->GetComponent<RiderRandomiser>() : nullptr) return r;
    return t->GetComponentInChildren<RiderRandomiser>(true);
}

// Removes every entry that refers to item; an item that is not in the list leaves it unchanged.
template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; }),
               list.end());
}

}  // namespace

void CrazyTaxi::Declare(Declarations<CrazyTaxi>& d) {
    d.Method("SpawnRiders", &CrazyTaxi::SpawnRiders);
    d.Method("RemoveRiders", &CrazyTaxi::RemoveRiders);
    d.Method("SpawnOneRider", &CrazyTaxi::SpawnOneRider);
    d.Method("BringRidersNear", &CrazyTaxi::BringRidersNear);
}

// --- Where the taxi is ---------------------------------------------------------------------

VehicleParent* CrazyTaxi::DrivenCar() {
    const GameManager* gm = GameManager::Instance();
    MobileInputGet* car = gm ? gm->carToDrive.get() : nullptr;
    if (!car) return nullptr;
    // The reference held by the input component wins; the component on the same object is only the
    // fallback.
    if (VehicleParent* vp = car->vp.get()) return vp;
    return car->GetComponent<VehicleParent>();
}

TaxiFx* CrazyTaxi::DrivenTaxiFx() {
    VehicleParent* vp = DrivenCar();
    return vp ? vp->GetComponent<TaxiFx>() : nullptr;
}

// --- The occupied points --------------------------------------------------------------------

bool CrazyTaxi::Occupied(const Transform* point) const {
    return std::any_of(activatedPoints.begin(), activatedPoints.end(),
                       [point](const Ref<Transform>& p) { return p.get() == point; });
}

void CrazyTaxi::PlaceRider(Transform* point) {
    if (!rider) {
        Debug::LogError("CrazyTaxi: no rider template; no rider placed");
        return;
    }
    // Both lists grow only after the instance exists, so a failed creation does not leave the
    // point marked as taken.
    GameObject* r = Instantiate(*rider, point->position(), Quaternion::identity, point);
    if (!r) return;
    activatedPoints.push_back(point);
    currentRiders.push_back(r->transform());
}

void CrazyTaxi::FreePoint(const Transform* point) { EraseRef(activatedPoints, point); }

// --- Riders ---------------------------------------------------------------------------------

void CrazyTaxi::SpawnRiders() {
    // Draws without replacement: each drawn point leaves the local list, so no entry is used
    // twice. With 6 free points, 6 riders are placed and the loop ends before reaching ten.
    // Random::Range excludes its upper end, which keeps the index valid.
    std::vector<Transform*> free;
    for (const Ref<Transform>& p : RiderSpawnPoints) {
        if (Transform* t = p.get(); t && !Occupied(t)) free.push_back(t);
    }
    for (int i = 0; i < kStartRiders && !free.empty(); ++i) {
        const int at = Random::Range(0, static_cast<int>(free.size()));
        PlaceRider(free[static_cast<std::size_t>(at)]);
        free.erase(free.begin() + at);
    }
}

void CrazyTaxi::RemoveRiders() {
    for (const Ref<Transform>& r : currentRiders) {
        if (Transform* t = r.get()) Destroy(t->gameObject());
    }
    currentRiders.clear();
    activatedPoints.clear();
}

// Draws at random from the full list, so the same unsuitable point can come up more than once and
// each time counts as a failure. After 16 failures it gives up, which can happen even while a free
// point remains; this bounds the loop when every point is taken.
void CrazyTaxi::SpawnOneRider() {
    const VehicleParent* car = DrivenCar();
    const int count = static_cast<int>(RiderSpawnPoints.size());
    int failed = 0;
    while (count > 0) {
        Transform* point = RiderSpawnPoints[static_cast<std::size_t>(Random::Range(0, count))].get();
        if (!point || Occupied(point)) {
            ++failed;
            Debug::Log("Try: " + std::to_string(failed));
        } else if (car && Vector3::Distance(point->position(), car->transform()->position()) < kCarClearance) {
            ++failed;
            Debug::Log("Point was same " + point->gameObject()->name());
        } else {
            PlaceRider(point);
            Debug::Log("Rider Spawned");
            break;
        }
        if (failed >= kSpawnDraws) {
            Debug::Log("Could not spawn");
            break;
        }
    }
    // Runs whether or not a rider was placed, so the riders already waiting still follow the
    // player.
    BringRidersNear();
}

// Distances are measured from the on-foot body, while the clearance is measured from the car. A
// rider 450 m away moves to the first point in list order that is under 400 m, free and more than
// 10 m from the car, not to the nearest one. If none fits, it stays where it is.
void CrazyTaxi::BringRidersNear() {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* body = gm ? gm->player.get() : nullptr;
    if (!body) return;
    const Vector3 from = body->transform()->position();
    const VehicleParent* car = DrivenCar();
    for (const Ref<Transform>& r : currentRiders) {
        Transform* waiting = r.get();
        if (!waiting || Vector3::Distance(waiting->position(), from) <= kNearBody) continue;
        for (const Ref<Transform>& p : RiderSpawnPoints) {
            Transform* point = p.get();
            if (!point || Vector3::Distance(point->position(), from) >= kNearBody || Occupied(point)) continue;
            if (car && Vector3::Distance(point->position(), car->transform()->position()) <= kCarClearance) {
                Debug::Log("Point was same " + point->gameObject()->name());
                continue;
            }
            // The rider changes points: the old one is free, the new one taken, and the
            // rider hangs under its new point so its point is always its parent.
            FreePoint(waiting->parent());
            waiting->SetParent(point, true);
            waiting->SetPosition(point->position());
            activatedPoints.push_back(point);
            Debug::Log("Moved : " + waiting->gameObject()->name());
            break;
        }
    }
}

Vector3 CrazyTaxi::ShowTaxiDestination() {
    GameManager* gm = GameManager::Instance();
    const int count = static_cast<int>(RiderSpawnPoints.size());
    const Transform* point = count > 0 ? RiderSpawnPoints[static_cast<std::size_t>(Random::Range(0, count))].get() : nullptr;
    if (!point) {
        Debug::LogError("CrazyTaxi: no rider spawn point to drive to");
        return Vector3::zero;
    }
    // The position is returned even without a GameManager; only the marker is skipped then.
    const Vector3 at = point->position();
    if (gm) {
        if (Transform* marker = gm->worldMarker.get()) marker->SetPosition(at);
        gm->ActivateMarker(true);
    }
    return at;
}

// --- Each frame: boarding, then facing --------------------------------------------------------

void CrazyTaxi::Update() {
    // Riders destroyed by something else give their points back.
    for (std::size_t i = currentRiders.size(); i-- > 0;) {
        // Walking backwards keeps the remaining indices valid after an erase.
        if (!currentRiders[i]) currentRiders.erase(currentRiders.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A point stays taken only while some rider is its child. The riders must be pruned first,
    // because the inner test dereferences every entry.
    std::erase_if(activatedPoints, [this](const Ref<Transform>& p) {
        return !p || std::none_of(currentRiders.begin(), currentRiders.end(),
                                  [&p](const Ref<Transform>& r) { return r->parent() == p.get(); });
    });
    if (currentRiders.empty()) return;
    if (Board()) return;
    FaceTaxi(Time::deltaTime());
}

bool CrazyTaxi::Board() {
    const VehicleParent* car = DrivenCar();
    if (!car) return false;
    // The assigned taxiRB takes precedence over the car's own body for the speed test.
    const Rigidbody* body = taxiRB ? taxiRB.get() : car->rb.get();
    if (!body || body->velocity().magnitude() >= kBoardSpeed) return false;
    const Vector3 at = car->transform()->position();
    for (std::size_t i = 0; i < currentRiders.size(); ++i) {
        Transform* waiting = currentRiders[i].get();
        if (!waiting || Vector3::Distance(waiting->position(), at) >= kBoardReach) continue;
        TaxiFx* fx = DrivenTaxiFx();
        if (!fx) return false;  // not a taxi: nobody gets in
        FreePoint(waiting->parent());
        // Rider → model → looks; the passenger's looks are on its first child.
        const RiderRandomiser* looks = LooksBelow(waiting, 2);
        const Animator* seat = fx->passenger.get();
        RiderRandomiser* passengerLooks = seat ? LooksBelow(seat->transform(), 1) : nullptr;
        // The looks are copied before the rider is destroyed, so the seated passenger matches the
        // one who was waiting. If either side has none, boarding goes ahead without the copy.
        if (looks && passengerLooks) {
            passengerLooks->SetVisuals(looks->headId, looks->eyeId, looks->moustId, looks->beardId, looks->cloths);
        }
        // Erasing shifts the later entries, which does no harm here because the loop ends with
        // this rider.
        currentRiders.erase(currentRiders.begin() + static_cast<std::ptrdiff_t>(i));
        Destroy(waiting->gameObject());
        Debug::Log(std::to_string(i));
        fx->PlaySittingAnimation();
        return true;
    }
    return false;
}

void CrazyTaxi::FaceTaxi(float dt) {
    const VehicleParent* car = DrivenCar();
    if (!car) return;
    const Vector3 at = car->transform()->position();
    for (const Ref<Transform>& r : currentRiders) {
        Transform* waiting = r.get();
        if (!waiting || Vector3::Distance(waiting->position(), at) >= kFaceReach) continue;
        Transform* model = waiting->childCount() > 0 ? waiting->GetChild(0) : nullptr;
        if (!model) continue;
        Vector3 look = at - model->position();
        // Dropping the height difference keeps the model upright on slopes; what remains may be
        // too short to give a direction, hence the next check.
        look.y = 0.f;
        if (look.sqrMagnitude() < 1e-6f) continue;
        // Turns by a share of the remaining angle, so the motion eases out. At dt 0.02 the share
        // is 0.1, and a model 90 degrees off is 81 degrees off after the frame.
        model->SetRotation(Quaternion::Slerp(model->rotation(), Quaternion::LookRotation(look), dt * kFaceRate));
    }
}
