#include "activities/BowlingMGR.h"

// Sections: declarations and start-up; one throw's cycle; taps, spin and the frame; the
// release and its comment; hits and the result; quitting.

#include <cmath>
#include <string>

#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "activities/BowlingVrel.h"

namespace {

constexpr float kIdleSeconds = 3.f;      // from a new throw to the aim marker
constexpr float kCamDelay = 3.f;         // from the throw to the camera move
constexpr float kResultDelay = 3.f;      // from the camera move to the result
constexpr float kNextThrowDelay = 3.f;   // from the result to the next throw
constexpr float kSpinTap = 0.5f;
constexpr float kMarkerSwing = 100.f;    // the aim marker's reach either side, canvas units
constexpr float kMarkerHeight = 2.5f;
constexpr float kBarBase = 100.f;        // the power bar's middle height, canvas units
constexpr float kBarWidth = 10.f;
constexpr int kHappyAbove = 7;           // pins down for the happy reaction

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

void PlayBlip() {
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->blip);
}

}  // namespace

void BowlingMGR::Declare(Declarations<BowlingMGR>& d) {
    d.Method("StartGame", &BowlingMGR::StartGame);
    d.Method("ShowGameUI", &BowlingMGR::ShowGameUI);
    d.Method("ThrowBall", &BowlingMGR::ThrowBall);
    d.Method("ThrowCam", &BowlingMGR::ThrowCam);
    d.Method("CheckHits", &BowlingMGR::CheckHits);
    d.Method("CheckScore", &BowlingMGR::CheckScore);
    d.Method("ResetPins", &BowlingMGR::ResetPins);
    d.Method("SpawnBall", &BowlingMGR::SpawnBall);
    d.Method("QuitMiniGame", &BowlingMGR::QuitMiniGame);
}

// Runs on the lane's first activation, just before its first OnEnable, which starts the
// first throw (a StartGame here as well would leave two "ShowGameUI" calls pending).
void BowlingMGR::Awake() {
    pinPositions.clear();
    for (const Ref<Transform>& pin : pins) pinPositions.push_back(pin ? pin->position() : Vector3::zero);
    if (Animator* p = player.get()) {
        playerPosIni = p->transform()->position();
        playerRotini = p->transform()->eulerAngles();
    }
}

void BowlingMGR::OnEnable() {
    Show(showStuff, false);
    SetText(scoreTxt, "");
    SetUiState(0);
    gameState = kIdle;
    // The lights follow the time of day the lane is opened at.
    SetLights();
    StartGame();
}

void BowlingMGR::OnDisable() { Show(showStuff, true); }

void BowlingMGR::SetLights() {
    const FxManager* fx = FxManager::Instance();
    const bool night = fx && !fx->IsDay;
    for (const Ref<GameObject>& l : lights) Show(l, night);
}

void BowlingMGR::SetUiState(int state) {
    if (Animator* a = uiAnim.get()) a->SetInteger("state", state);
}

void BowlingMGR::PlayClip(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* own = GetComponent<AudioSource>()) {
        own->PlayOneShot(clip);
    } else if (AudioManager* sounds = AudioManager::Instance()) {
        sounds->PlayGlobalAudio(clip);
    }
}

// ---- one throw's cycle ------------------------------------------------------------------------

void BowlingMGR::StartGame() {
    ResetPins();
    gameState = kIdle;
    if (Animator* p = player.get()) p->SetInteger("React", 0);
    if (Transform* hand = fakeBall.get()) hand->gameObject()->SetActive(true);
    Show(strikeBanner, false);
    Invoke(&BowlingMGR::ShowGameUI, kIdleSeconds);
    SetText(scoreTxt, "");
}

void BowlingMGR::ResetPins() {
    for (std::size_t i = 0; i < pins.size() && i < pinPositions.size(); ++i) {
        Transform* pin = pins[i].get();
        if (!pin) continue;
        pin->SetPosition(pinPositions[i]);
        pin->SetLocalEulerAngles(Vector3::zero);
        if (Rigidbody* body = pin->GetComponent<Rigidbody>()) {
            body->SetVelocity(Vector3::zero);
            body->SetAngularVelocity(Vector3::zero);
        }
    }
    if (Rigidbody* b = ball.get()) {
        b->SetVelocity(Vector3::zero);
        b->SetAngularVelocity(Vector3::zero);
        b->transform()->SetLocalRotation(Quaternion::identity);
        b->gameObject()->SetActive(false);
    }
    spin = 0.f;
}

void BowlingMGR::ShowGameUI() {
    gameState = kAiming;
    SetUiState(1);
    SetText(scoreTxt, "Tap to Aim");
}

void BowlingMGR::ThrowBall() {
    gameState = kThrown;
    SetUiState(0);
    if (Animator* p = player.get()) p->SetTrigger("Throw");
    Invoke(&BowlingMGR::ThrowCam, kCamDelay);
    Show(spinTxts, true);
}

void BowlingMGR::ThrowCam() {
    if (Animator* c = cam.get()) c->SetTrigger("throw");
    Invoke(&BowlingMGR::CheckScore, kResultDelay);
}

// ---- taps, spin and the frame ------------------------------------------------------------------

// A finger that came down this frame, not on one of the lane's buttons; x is where.
bool BowlingMGR::Tapped(float& x) const {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase != TouchPhase::Began) continue;
        if (const EventSystem* events = EventSystem::current(); events && events->IsPointerOverGameObject(touch.fingerId)) continue;
        x = touch.position.x;
        return true;
    }
    return false;
}

void BowlingMGR::Update() {
    t += Time::deltaTime() * difficulty;
    float tapX = 0.f;
    const bool tap = Tapped(tapX);
    switch (gameState) {
        case kAiming:
            xPos = std::sin(t) * kMarkerSwing;
            if (RectTransform* marker = angleSelector.get()) marker->transform()->SetLocalPosition({xPos, kMarkerHeight, 0.f});
            if (tap) {
                angle = xPos / 10.f;
                gameState = kChoosingPower;
                SetUiState(2);
                SetText(scoreTxt, "Select Power");
                PlayBlip();
            }
            break;
        case kChoosingPower:
            yPos = kBarBase + std::sin(t) * kBarBase;
            if (RectTransform* bar = powSelector.get()) bar->SetSizeDelta({kBarWidth, yPos});
            if (tap) {
                power = yPos / 5.f;
                ThrowBall();
                PlayBlip();
            }
            break;
        case kThrown:
            if (GameObject* hint = spinTxts.get()) {
                const float s = 1.f + std::sin(t) * 0.02f;
                hint->transform()->SetLocalScale({s, s, s});
            }
            break;
        default:
            break;
    }
    Rigidbody* b = ball.get();
    if (tap && b && b->gameObject()->activeInHierarchy()) spin += tapX > Screen::width() / 2.f ? kSpinTap : -kSpinTap;
}

// The spin pushes the rolling ball sideways every physics step (the same at any frame rate).
void BowlingMGR::FixedUpdate() {
    Rigidbody* b = ball.get();
    if (b && spin != 0.f && b->gameObject()->activeInHierarchy()) b->AddForce(transform()->right() * spin, ForceMode::Acceleration);
}

// ---- the release and its comment -----------------------------------------------------------------

void BowlingMGR::SpawnBall() {
    Transform* hand = fakeBall.get();
    Rigidbody* b = ball.get();
    if (hand) hand->gameObject()->SetActive(false);
    if (b) {
        if (hand) b->transform()->SetPositionAndRotation(hand->position(), hand->rotation());
        b->gameObject()->SetActive(true);
        const Transform* lane = transform();
        b->SetVelocity(lane->forward() * (power / 3.f) + lane->right() * (angle / 4.f) - lane->up() * 3.f);
    }
    PlayClip(bowlThrow);
    SetText(scoreTxt, Comment(angle, power, Random::Range(1, 10)));
}

std::string BowlingMGR::Comment(float angle, float power, int coin) {
    const bool heads = coin <= 5;
    const float aim = std::abs(angle);
    if (aim > 5.f) return heads ? "LOL Can You even see Vrel" : "Lolololol";
    if (power <= 20.f) return heads ? "You weak bruh!" : "Eat Much Vrel?";
    const bool strong = power > 30.f;
    if (aim > 1.f) return strong ? (heads ? "Goal..!!" : "Easy there vrel!!") : "Noice";
    return strong ? "That's the Power!" : "Nice Aiming!!!";
}

// ---- hits and the result -------------------------------------------------------------------------

int BowlingMGR::CountPins(float below) const {
    int n = 0;
    for (const Ref<Transform>& pin : pins) {
        if (pin && pin->up().y < below) ++n;
    }
    return n;
}

void BowlingMGR::CheckHits() {
    const int hit = CountPins(kTiltedBelow);
    Debug::Log("H" + std::to_string(hit));
    if (hit > 0) PlayClip(strikeSound);
}

void BowlingMGR::PoseBowler() {
    if (Animator* p = player.get()) p->transform()->SetPositionAndRotation(playerPosIni, Quaternion::Euler(playerRotini));
}

void BowlingMGR::CheckScore() {
    const int n = CountPins(kDownBelow);
    if (n == kPins) {
        if (UIManager* hud = UIManager::Instance()) hud->ShowOtherMessage("STRIKE!!!");
        Show(strikeBanner, true);
    }
    if (Animator* c = cam.get()) c->SetTrigger("Cheer");
    PoseBowler();
    if (Animator* p = player.get()) p->SetInteger("React", n > kHappyAbove ? 1 : 2);
    if (n > kHappyAbove) {
        if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayRandomHappyCheer();
    }
    Show(spinTxts, false);
    Invoke(&BowlingMGR::StartGame, kNextThrowDelay);
    const int reward = n * kRewardPerPin;
    SetText(scoreTxt, "Pins: " + std::to_string(n) + "\nReward : " + std::to_string(reward) + " $");
    if (n > 0) {
        if (Bank* bank = Bank::Instance()) bank->CollectMoney(reward);
    }
}

// ---- quitting ---------------------------------------------------------------------------------------

void BowlingMGR::QuitMiniGame() {
    gameState = kIdle;
    CancelInvoke();
    // The relays' own timers too, so a contact after the quit cannot reach a later throw.
    for (BowlingVrel* relay : GetComponentsInChildren<BowlingVrel>(true)) {
        relay->CancelInvoke();
        relay->canHit = true;
    }
    // Mid-throw the bowler would finish his swing (and release the ball) when the lane opens
    // again, and the camera would still be down the lane: both start over from rest.
    if (Animator* p = player.get()) {
        p->Rebind();
        p->ResetTrigger("Throw");
    }
    if (Animator* c = cam.get()) {
        c->Rebind();
        c->ResetTrigger("throw");
        c->ResetTrigger("Cheer");
    }
    Show(spinTxts, false);
    PoseBowler();
    if (UIManager* hud = UIManager::Instance()) hud->StartMiniGame(false);
}
