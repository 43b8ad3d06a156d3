/*
 * Runs as a chain of delayed calls: StartCountDown schedules StartRace, which builds the car, sets
 * the timer and lets CheckRaceTime repeat every second. Meanwhile FixedUpdate measures the car
 * against the gate and advances tarPoint. Either the clock or the last checkpoint leads to
 * RaceCompleted, which clears racing_ and cancels the pending calls. tarPoint and extraTime
 * outlive an attempt, so a loss changes how the next one starts.
 */
#include "activities/RaceManager.h"

// One attempt: the countdown with the body and the on-foot controls away, the launch into a
// fresh car at the start, a second-by-second clock on the mission counter, the gate moved on
// at each checkpoint the car comes within kGateRadius of, and the end, won or lost.

#include <string>

#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

namespace {

// Where the gate waits between races: high above the world's origin, switched off.
const Vector3 kGateParking{0.f, 100.f, 0.f};

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (GameObject* o = obj.get()) o->SetActive(active);
}

Transform* Gate() {
    const MissionControl* story = MissionControl::Control();
    return story ? story->checkPointGate.get() : nullptr;
}

}  // namespace

void RaceManager::Declare(Declarations<RaceManager>& d) {
    d.Method("StartCountDown", &RaceManager::StartCountDown);
    d.Method("StartRace", &RaceManager::StartRace);
    d.Method("CheckRaceTime", &RaceManager::CheckRaceTime);
    d.Method("RaceCompleted", &RaceManager::RaceCompleted);
}

// ---- the countdown ---------------------------------------------------------------------------

void RaceManager::StartCountDown() {
    SetActive(CDAnim, true);
    GameManager* gm = GameManager::Instance();
    if (PlayerController* p = gm ? gm->player.get() : nullptr) p->gameObject()->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) SetActive(ui->FPSControls, false);
    Invoke(&RaceManager::StartRace, kCountDown);
    if (AudioSource* music = GetComponent<AudioSource>()) {
        music->loop = true;
        music->Play();
    }
}

// ---- the launch ------------------------------------------------------------------------------

void RaceManager::StartRace() {
    SetActive(CDAnim, false);
    AudioManager* sounds = AudioManager::Instance();
    if (sounds && gogogo) sounds->PlayGlobalAudio(gogogo);

    // Both are needed below: tarPoint indexes checkPoints, and NewCar reads startCarPos without a
    // check. Leaving here comes before racing_ is set, so no clock starts and FixedUpdate stays
    // idle.
    if (checkPoints.empty() || !startCarPos) {
        // Give the player his body and controls back rather than leave him nowhere.
        Debug::LogError("RaceManager: the race has no checkpoints or no start; it does not start");
        GameManager* gm = GameManager::Instance();
        if (PlayerController* p = gm ? gm->player.get() : nullptr) p->gameObject()->SetActive(true);
        if (UIManager* ui = UIManager::Instance()) SetActive(ui->FPSControls, true);
        if (AudioSource* music = GetComponent<AudioSource>()) music->Stop();
        return;
    }
    NewCar();
    PlaceGate(tarPoint);

    Transform* carT = car.get();
    if (carT) {
        const Transform* start = startCarPos.get();
        carT->SetPositionAndRotation(start->position(), start->rotation());
        if (Rigidbody* rb = carT->gameObject()->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vector3::zero);
            rb->SetAngularVelocity(Vector3::zero);
        }
    }
    timer = extraTime + raceTime;
    racing_ = true;
    // The clock's first tick comes at once, after the timer is set, so the counter opens at
    // the full time less one.
    CheckRaceTime();
    // The first tick can already end the attempt, when extraTime + raceTime is 1 or less.
    // RaceCompleted has then cleared racing_ and cancelled the calls, and a clock started here
    // would go on below zero, losing again every second.
    if (racing_) InvokeRepeating(&RaceManager::CheckRaceTime, 1.f, 1.f);

    GameManager* gm = GameManager::Instance();
    if (gm) {
        if (Transform* marker = gm->worldMarker.get(); marker && checkPoints[static_cast<std::size_t>(tarPoint)]) {
            marker->SetPosition(checkPoints[static_cast<std::size_t>(tarPoint)]->position());
        }
        if (Transform* arrow = gm->worldArrow.get()) arrow->gameObject()->SetActive(true);
        MobileInputGet* bridge = carT ? carT->gameObject()->GetComponent<MobileInputGet>() : nullptr;
        if (bridge) {
            // EnterOrExitCar acts on carToDrive, so the bridge must be assigned first; NewCar uses
            // the same call to get the player out.
            gm->carToDrive = bridge;
            gm->EnterOrExitCar();
        } else {
            Debug::LogError("RaceManager: the race car has no input bridge; the player is not seated");
        }
    }
    SetActive(JumpOutBtn, false);
}

void RaceManager::NewCar() {
    GameManager* gm = GameManager::Instance();
    // The car of an ended attempt stays in the world until the next launch removes it here.
    if (Transform* old = car.get()) {
        // Never leave the player seated in a car that is about to go.
        if (gm && gm->InTheCar && gm->carToDrive && gm->carToDrive->transform() == old) gm->EnterOrExitCar();
        Object::Destroy(old->gameObject());
        // Cleared so that, if no new car is made, StartRace finds null and skips the placing and
        // seating.
        car = {};
    }
    // Index 56 needs a garage of at least 57 entries; a shorter one gives null.
    const Prefab* tpl = gm && gm->garageCars.size() > static_cast<std::size_t>(kRaceCar) ? gm->garageCars[kRaceCar] : nullptr;
    if (!tpl) {
        Debug::LogError("RaceManager: no race car in the garage; the attempt runs without one");
        return;
    }
    const Transform* start = startCarPos.get();
    if (GameObject* made = Object::Instantiate(*tpl, start->position(), start->rotation())) car = made->transform();
}

// An index out of range or a null checkpoint leaves the gate where it stands. Otherwise the gate
// is also switched on, since RaceCompleted switches it off.
void RaceManager::PlaceGate(int index) {
    Transform* gate = Gate();
    const Transform* at = index >= 0 && index < static_cast<int>(checkPoints.size())
                              ? checkPoints[static_cast<std::size_t>(index)].get()
                              : nullptr;
    if (!gate || !at) return;
    gate->SetPositionAndRotation(at->position(), at->rotation());
    gate->gameObject()->SetActive(true);
}

// ---- the clock -------------------------------------------------------------------------------

void RaceManager::CheckRaceTime() {
    // With raceTime 60 and no extra, the launch tick shows 59 and the attempt is lost at 0, 59
    // seconds later.
    --timer;
    if (UIManager* ui = UIManager::Instance()) ui->UpdateMissionCounter(std::to_string(timer) + kSecLeft);
    if (timer <= 0) RaceCompleted(false);
}

// ---- the gates and the spinner ---------------------------------------------------------------

void RaceManager::FixedUpdate() {
    // Only while an attempt runs: the parked gate must not finish a race that is over.
    if (!racing_) return;
    const Transform* carT = car.get();
    Transform* gate = Gate();
    if (!carT || !gate) return;
    // The distance is between the two positions, height included; exactly 16 m does not count yet.
    if (Vector3::Distance(carT->position(), gate->position()) >= kGateRadius) return;

    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->Dun);
    ++tarPoint;
    // With three checkpoints tarPoint runs 0, 1, 2; reaching the last makes it 3, which is no
    // longer below the size, and the race is won.
    if (tarPoint < static_cast<int>(checkPoints.size())) {
        PlaceGate(tarPoint);
        GameManager* gm = GameManager::Instance();
        const Transform* next = checkPoints[static_cast<std::size_t>(tarPoint)].get();
        if (Transform* marker = gm ? gm->worldMarker.get() : nullptr; marker && next) marker->SetPosition(next->position());
    } else {
        RaceCompleted(true);
    }
    Debug::Log(kReached);
}

void RaceManager::Update() {
    const MissionControl* story = MissionControl::Control();
    Transform* spinner = story ? story->spinner.get() : nullptr;
    // Turns whether or not an attempt is on; 30 degrees a second makes a full turn in 12 s.
    if (spinner) spinner->Rotate(Vector3::forward, kSpinRate * Time::deltaTime(), Space::Self);
}

// ---- the end ---------------------------------------------------------------------------------

void RaceManager::RaceCompleted(bool won) {
    racing_ = false;
    UIManager* ui = UIManager::Instance();
    if (ui) {
        SetActive(ui->driveButton, true);
        ui->Flash();
    }
    if (Transform* gate = Gate()) {
        gate->SetPosition(kGateParking);
        gate->gameObject()->SetActive(false);
    }
    if (won) {
        if (Mission* giver = myMission.get()) giver->EndRace();
    } else {
        if (ui) ui->ShowMessage(kMissionFailed);
        tarPoint = 0;
        // From 0 the losses give 3, 6 and so on to 18; 18 still passes the test against 19 and
        // becomes 21, after which nothing is added.
        if (extraTime <= kMaxExtraBeforeAdd) extraTime += kExtraPerLoss;
        if (ui) {
            ui->ShowMissionStatus(false);
            ui->UpdateMissionCounter("");
        }
    }
    if (GameManager* gm = GameManager::Instance()) {
        if (Transform* arrow = gm->worldArrow.get()) arrow->gameObject()->SetActive(false);
    }
    // Only the looping ends, so the music plays its current pass out instead of breaking off;
    // StartRace's early return stops it outright.
    if (AudioSource* music = GetComponent<AudioSource>()) music->loop = false;
    // Drops the repeating clock. After a win it would otherwise run on to 0 and report a loss.
    CancelInvoke();
    SetActive(JumpOutBtn, true);
}
