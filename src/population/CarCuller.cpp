/*
 * Every tenth of a second the proxy copies the car's pose onto itself, then switches the car by
 * the player's distance. Visibility callbacks record InView, which lets that timed check show a
 * car once the player comes near.
 */
#include "population/CarCuller.h"

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "interface/MobileInputGet.h"
#include "population/AIManager.h"

void CarCuller::Declare(Declarations<CarCuller>& d) {
    d.Method("SetPos", &CarCuller::SetPos);
    d.Method("CheckDistance", &CarCuller::CheckDistance);
}

void CarCuller::Start() {
    InvokeRepeating(&CarCuller::SetPos, kFollowPeriod, kFollowPeriod);
    ShowCar(false);
}

float CarCuller::DistanceToPlayer() const {
    const GameManager* gm = GameManager::Instance();
    // Without a game manager the distance is 0, which passes as near whenever the drivables limit
    // is positive.
    return gm ? gm->DistanceFromPlayer(transform()->position()) : 0.f;
}

void CarCuller::ShowCar(bool on) const {
    Transform* t = car.get();
    if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}

bool CarCuller::IsDrivenCar() const {
    const GameManager* gm = GameManager::Instance();
    const MobileInputGet* driven = gm ? gm->carToDrive.get() : nullptr;
    return driven && car && driven->transform() == car.get();
}

static float DrivablesDistance() {
    const AIManager* crowd = AIManager::Instance();
    return crowd ? static_cast<float>(crowd->drivablesDist) : 0.f;
}

void CarCuller::SetPos() {
    if (const Transform* t = car.get()) transform()->SetPositionAndRotation(t->position(), t->rotation());
    CheckDistance();
}

void CarCuller::CheckDistance() {
    if (!car) return;
    if (DistanceToPlayer() < DrivablesDistance()) {
        // Near but unseen, the car keeps its current state; hiding is left to OnBecameInvisible.
        if (InView) ShowCar(true);
    } else {
        ShowCar(false);
    }
}

void CarCuller::OnBecameVisible() {
    if (DistanceToPlayer() < DrivablesDistance()) ShowCar(true);
    InView = true;
}

void CarCuller::OnBecameInvisible() {
    // Returning early leaves InView true, so the timed check can still show the cart.
    if (IsCart && DistanceToPlayer() < kCartKeepDist) return;
    if (!IsDrivenCar()) ShowCar(false);
    InView = false;
}

// The car must not stay switched off once its proxy is gone.
void CarCuller::OnDestroy() { ShowCar(true); }
