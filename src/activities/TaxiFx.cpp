#include "activities/TaxiFx.h"

#include <string>

#include "activities/CrazyTaxi.h"
#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "vehicles/CameraControl.h"
#include "vehicles/VehicleParent.h"

namespace {

// The taxi whose ride is running, one per context.
ContextLocal<Ref<TaxiFx>> gRiding;

CrazyTaxi* Job() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->crazyTaxi.get() : nullptr;
}

void SetActive(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}

template <class T>
void SetActive(const Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject()->SetActive(on);
}

template <class T>
void Trigger(const Ref<T>& anim, const char* name) {
    if (T* a = anim.get()) a->SetTrigger(name);
}

void SetCarCam(bool on) {
    const GameManager* gm = GameManager::Instance();
    if (CameraControl* rig = gm ? gm->carCam.get() : nullptr) rig->gameObject()->SetActive(on);
}

void HideUI(float alpha) {
    if (UIManager* ui = UIManager::Instance()) ui->HideUI(alpha);
}

void ShowDriveButton(bool on) {
    if (UIManager* ui = UIManager::Instance()) SetActive(ui->driveButton, on);
}

// Stops the HUD's countdown where it stands and clears its text; returns the seconds left.
int StopCountdown() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return 0;
    ui->CancelInvoke("UpdateRiderTimer");
    if (Text* t = ui->riderTimerTxt.get()) t->SetText("");
    return ui->riderTimer > 0 ? ui->riderTimer : 0;
}

}  // namespace

void TaxiFx::Declare(Declarations<TaxiFx>& d) {
    d.Method("PlaySittingAnimation", &TaxiFx::PlaySittingAnimation);
    d.Method("PlayGettingOutAnimation", &TaxiFx::PlayGettingOutAnimation);
    d.Method("EnableCarCam", &TaxiFx::EnableCarCam);
    d.Method("ShowDestination", &TaxiFx::ShowDestination);
    d.Method("TakeBill", &TaxiFx::TakeBill);
    d.Method("DisablePassenger", &TaxiFx::DisablePassenger);
    d.Method("SpawnNextRider", &TaxiFx::SpawnNextRider);
}

// --- Fare -----------------------------------------------------------------------------------

int TaxiFx::FareUnits(float distance) { return static_cast<int>(distance * kFarePerMetre); }

int TaxiFx::SecondsAllowed(int f) {
    if (f <= kMinSeconds) return kMinSeconds;
    if (f <= kFullSecondsUpTo) return f;
    return static_cast<int>(static_cast<float>(f) * kLongRideRate);
}

// --- The ride's state -------------------------------------------------------------------------

TaxiFx* TaxiFx::Riding() { return gRiding.get().get(); }

bool TaxiFx::IsDestination(Vector3 at) const {
    return riding_ && Vector3::Distance(at, destination_) <= kArriveRadius;
}

bool TaxiFx::PassengerShown() const {
    const Animator* p = passenger.get();
    return p && p->gameObject()->activeSelf();
}

bool TaxiFx::IsDriven() const {
    const GameManager* gm = GameManager::Instance();
    const MobileInputGet* car = gm && gm->InTheCar ? gm->carToDrive.get() : nullptr;
    if (!car) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (t == car->transform()) return true;
    }
    return false;
}

void TaxiFx::Freeze(bool frozen) {
    const VehicleParent* vp = GetComponent<VehicleParent>();
    Rigidbody* body = vp && vp->rb ? vp->rb.get() : GetComponent<Rigidbody>();
    if (body) body->SetIsKinematic(frozen);
}

void TaxiFx::SetMusicVolume(float v) {
    const AudioManager* bank = AudioManager::Instance();
    if (AudioSource* m = bank ? bank->crazyTaxiMusic.get() : nullptr) m->volume = v;
}

// --- Boarding ---------------------------------------------------------------------------------

void TaxiFx::PlaySittingAnimation() {
    SetCarCam(false);
    SetActive(passenger, true);
    Trigger(driver, "wave");
    SetActive(cam, true);
    Invoke(&TaxiFx::EnableCarCam, kBoardShot);
    Invoke(&TaxiFx::ShowDestination, kBoardShot);
    Freeze(true);
    HideUI(0.f);
    SetMusicVolume(kQuietMusic);
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayRandomTaxiGreeting();
    if (CrazyTaxi* job = Job()) job->SetEnabled(false);
}

void TaxiFx::EnableCarCam() {
    SetActive(cam, false);
    // The player may have got out while the shot ran: the car camera is for driving only.
    if (IsDriven()) SetCarCam(true);
    Freeze(false);
    HideUI(1.f);
    SetMusicVolume(1.f);
}

void TaxiFx::ShowDestination() {
    CrazyTaxi* job = Job();
    if (!job) {
        Debug::LogError("TaxiFx: no taxi job in the scene; the ride has no destination");
        return;
    }
    destination_ = job->ShowTaxiDestination();
    riding_ = true;
    leftBehind_ = false;
    gRiding = Ref<TaxiFx>(this);
    const int f = FareUnits(Vector3::Distance(transform()->position(), destination_));
    currBill = 2 * f;
    if (UIManager* ui = UIManager::Instance()) {
        ui->SetRiderTimerTxt(riderTimer.get(), SecondsAllowed(f));
        SetActive(ui->driveButton, false);
    }
}

// --- The end of a ride ------------------------------------------------------------------------

void TaxiFx::PlayGettingOutAnimation(bool success) {
    if (!riding_) return;  // a second "Finish" contact or a stale countdown: the ride is over
    riding_ = false;
    if (Riding() == this) gRiding = Ref<TaxiFx>();
    secondsLeft_ = StopCountdown();
    rideSuccess = success;
    leftBehind_ = !IsDriven();

    Trigger(passenger, "Exit");
    if (Animation* door = doorAnim.get()) door->Play();
    Invoke(&TaxiFx::DisablePassenger, kExitPassenger);
    Invoke(&TaxiFx::TakeBill, kExitBill);
    if (leftBehind_) {
        // Nobody is in this taxi: the rider just walks off, with no shot, HUD or music of
        // its own, and no new rider appears (the job's riders went when the player left).
        return;
    }
    Trigger(driver, "bye");
    SetActive(cam, true);
    Trigger(cam, "Exit");
    SetCarCam(false);
    Invoke(&TaxiFx::EnableCarCam, kExitCarCam);
    Freeze(true);
    HideUI(0.f);
    ShowDriveButton(true);
    SetMusicVolume(kQuietMusic);
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayRandomTaxiGoodByes();
    Invoke(&TaxiFx::SpawnNextRider, kExitNextRider);
}

void TaxiFx::TakeBill() {
    Bank* bank = Bank::Instance();
    CrazyTaxi* job = Job();
    if (!rideSuccess) {
        if (bank) bank->DeductMoney(currBill / 2);
        if (job) job->streak = 0;
        return;
    }
    if (bank) bank->CollectMoney(currBill + 2 * secondsLeft_);
    if (!job) return;
    ++job->streak;
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ShowOtherMessage(kStreakText + std::to_string(job->streak));
    MissionControl* story = MissionControl::Control();
    Mission* giver = story && !story->missions.empty() ? story->missions.front().get() : nullptr;
    // Once per story: a later run of three after the step is done changes nothing.
    if (story && giver && story->currGoal == CrazyTaxi::kStoryGoal && job->streak == CrazyTaxi::kStoryStreak &&
        giver->currDlg < CrazyTaxi::kStoryStepDone) {
        giver->currDlg = CrazyTaxi::kStoryStepDone;
        if (ui) ui->ShowMessage(Mission::kMissionComplete);
    }
}

void TaxiFx::DisablePassenger() { SetActive(passenger, false); }

void TaxiFx::SpawnNextRider() {
    // Out of the taxi by now: the job stays off until the player gets back in.
    if (!IsDriven()) return;
    CrazyTaxi* job = Job();
    if (!job) return;
    job->SetEnabled(true);
    job->SpawnOneRider();
}

// --- While a ride runs ------------------------------------------------------------------------

void TaxiFx::LateUpdate() {
    // The ride owns the waypoint while the player drives it: anything that moved it (a story
    // call, a tap) is undone, so its "Finish" trigger stands at this ride's destination.
    if (!riding_ || !IsDriven()) return;
    const GameManager* gm = GameManager::Instance();
    Transform* marker = gm ? gm->worldMarker.get() : nullptr;
    if (marker && marker->position() != destination_) marker->SetPosition(destination_);
}

void TaxiFx::OnDestroy() {
    if (!riding_) return;
    riding_ = false;
    // A taxi gone mid-ride (wrecked, sold) ends its countdown; nothing is paid or fined.
    if (Riding() == this) {
        gRiding = Ref<TaxiFx>();
        StopCountdown();
    }
}
