/*
 * Runs a car sale from the trigger to the player's answer. OnTriggerEnter accepts the driven car
 * and passes it to ShowDeal, which puts it on the stage, draws the offer, hides the player and
 * starts the timers for the voice and the buttons. CompleteDeal then pays for the car or releases
 * it and restores the normal view. carToSell and currentOffer carry the deal between these steps.
 */
#include "director/CarDealer.h"

#include <string>

#include "activities/CrazyTaxi.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "vehicles/VehicleParent.h"

namespace {

void Show(const Ref<GameObject>& go, bool show) {
    if (GameObject* g = go.get()) g->SetActive(show);
}

GameObject* PlayerBody() {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    return p ? p->gameObject() : nullptr;
}

AudioSource* Voice(const Ref<GameObject>& salesman) {
    const GameObject* s = salesman.get();
    return s ? s->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

void CarDealer::Declare(Declarations<CarDealer>& d) {
    d.Method("ShowUI", &CarDealer::ShowUI);
    d.Method("CompleteDeal", &CarDealer::CompleteDeal);
}

void CarDealer::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Car")) return;
    Debug::Log(other.gameObject()->name());
    const GameManager* gm = GameManager::Instance();
    const GameObject* s = salesman.get();
    // The active salesman doubles as the mark of a running deal: ShowDeal switches him on and
    // CompleteDeal off, which lets the next car in.
    if ((s && s->activeSelf()) || !gm || !gm->InTheCar) return;
    // Only the car being driven: in a helicopter or a plane `carToDrive` is empty.
    Transform* parent = other.transform()->parent();
    const MobileInputGet* driven = gm->carToDrive.get();
    // The collider must sit directly under the car's root object; one nested deeper does not start
    // a deal.
    if (!parent || !driven || parent->gameObject() != driven->gameObject()) return;
    carToSell = parent->gameObject();
    ShowDeal();
}

void CarDealer::ShowDeal() {
    GameObject* car = carToSell.get();
    if (!car) return;
    // From here on the deal relies on carToSell, not on the manager's carToDrive.
    if (GameManager* gm = GameManager::Instance()) gm->ExitCar();
    if (const Transform* stage = carStage.get()) {
        car->transform()->SetPositionAndRotation(stage->position(), stage->rotation());
    }
    if (Rigidbody* rb = car->GetComponent<Rigidbody>()) {
        // Speed is cleared before the body turns kinematic, so none is left over when a refusal
        // makes it dynamic again.
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
        rb->SetIsKinematic(true);
    }
    if (FollowAI* driver = car->GetComponent<FollowAI>()) driver->SetEnabled(false);

    const VehicleParent* vp = car->GetComponent<VehicleParent>();
    // A car without a VehicleParent gets an offer of 0.
    currentOffer = vp ? Random::Range(vp->minValue, vp->maxValue) : 0;
    if (Text* t = offerText.get()) t->SetText("SELL FOR: " + std::to_string(currentOffer) + " $");

    if (UIManager* ui = UIManager::Instance()) ui->ShowFpsUI(false);
    if (GameObject* body = PlayerBody()) body->SetActive(false);
    Show(showroomView, true);
    Show(salesman, true);
    // Counted from the arrival, the salesman's line comes at 2.4 s, the car meme 2.8 s after it at
    // 5.2 s, and the buttons at 8 s.
    Invoke(&CarDealer::ShowUI, kShowUiDelay);
    // IsSlowMo covers both the power and the short moment; NormalMo ends either and cancels a
    // pending short end.
    if (FxManager* fx = FxManager::Instance(); fx && fx->IsSlowMo) fx->NormalMo();
    if (AudioManager* bank = AudioManager::Instance()) bank->Invoke("PlayCarSalesman", kSalesmanDelay);
}

void CarDealer::ShowUI() {
    Show(sellUi, true);
    if (AudioSource* voice = Voice(salesman)) voice->Play();
}

void CarDealer::CompleteDeal(bool acceptOffer) {
    GameObject* car = carToSell.get();
    if (acceptOffer && car) {
        const VehicleParent* vp = car->GetComponent<VehicleParent>();
        if (vp && vp->crazyTaxi) {
            // The taxi job always has a taxi waiting at its spawn.
            const GameManager* gm = GameManager::Instance();
            const AIManager* crowd = AIManager::Instance();
            const Transform* spot = crowd ? crowd->taxiSpawnPoint.get() : nullptr;
            // The list needs at least 63 entries for index 62 to exist.
            const Prefab* taxi = gm && gm->garageCars.size() > kTaxiId ? gm->garageCars[kTaxiId] : nullptr;
            GameObject* fresh = spot && taxi ? Instantiate(*taxi, spot->position(), spot->rotation()) : nullptr;
            // The new taxi is the job's, so the story's taxi check finds it on its spot.
            if (CrazyTaxi* job = gm->crazyTaxi.get(); job && fresh) job->taxiRB = fresh->GetComponent<Rigidbody>();
            if (!fresh) Debug::LogError("CarDealer: no taxi template or taxi spawn point for the sold taxi");
        }
        // The cube is reached through the car's own component, so it is dealt with before the car.
        if (vp && vp->myCullerCube) Destroy(vp->myCullerCube.get());
        Destroy(car);
        // Pays the amount drawn in ShowDeal, the same one the offer text showed.
        if (Bank* bank = Bank::Instance()) bank->CollectMoney(currentOffer);
    } else if (car) {
        if (Rigidbody* rb = car->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
    }
    // Reached after a sale, a refusal, or when the car has vanished meanwhile, so the player gets
    // the view back in each case.
    carToSell = nullptr;
    Show(salesman, false);
    Show(sellUi, false);
    Show(showroomView, false);
    if (UIManager* ui = UIManager::Instance()) ui->ShowFpsUI(true);
    if (GameObject* body = PlayerBody()) body->SetActive(true);
    if (AudioSource* voice = Voice(salesman)) voice->Stop();
}
