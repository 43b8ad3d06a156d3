#include "activities/BasketBaller.h"

// Sections: declarations and start-up; the clock; the swipe and the throw; baskets; the end,
// the reward count and the exit.

#include <algorithm>
#include <string>

#include "director/AudioManager.h"
#include "director/Bank.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace {

constexpr float kClockPop = 1.25f;         // the clock's scale while it pops
constexpr float kClockPopSeconds = 0.2f;
constexpr float kTrailLinger = 1.f;        // seconds the trail stays after the finger lifts
constexpr float kGameEndDelay = 2.f;       // from the end of the clock to "GameEnd"
constexpr float kFirstRewardDelay = 1.f;   // from "GameEnd" to the first counted basket
constexpr float kRewardStep = 0.2f;        // between counted baskets
constexpr float kExitDelay = 2.f;          // from the last counted basket to the exit
constexpr float kCanvasHeight = 8.285f;    // world-space canvas, in its own units

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}

// A finger on one of the game's buttons is not a swipe.
bool OverControl(int fingerId) {
    const EventSystem* events = EventSystem::current();
    return events && events->IsPointerOverGameObject(fingerId);
}

}  // namespace

void BasketBaller::Declare(Declarations<BasketBaller>& d) {
    d.Method("StartGame", &BasketBaller::StartGame);
    d.Method("ShootBall", &BasketBaller::ShootBall);
    d.Method("CountDown", &BasketBaller::CountDown);
    d.Method("EnableThrow", &BasketBaller::EnableThrow);
    d.Method("ClearTrail", &BasketBaller::ClearTrail);
    d.Method("StartReward", &BasketBaller::StartReward);
    d.Method("GiveReward", &BasketBaller::GiveReward);
    d.Method("ExitBasketBall", &BasketBaller::ExitBasketBall);
    d.Method("PopCounter", &BasketBaller::PopCounter);
    d.Method("UnpopCounter", &BasketBaller::UnpopCounter);
}

void BasketBaller::Awake() {
    anim = GetComponent<Animator>();
    if (Rigidbody* b = ball.get()) ball_IniPos = b->transform()->localPosition();
    ScaleCanvas();
}

void BasketBaller::ScaleCanvas() {
    RectTransform* c = myCanvas.get();
    if (!c || Screen::height() <= 0) return;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    c->SetSizeDelta({aspect * 10.f - 3.f, kCanvasHeight});
}

void BasketBaller::StartGame() {
    CanThrow = true;
    gameOn = true;
    ShowClock();
    InvokeRepeating(&BasketBaller::CountDown, 1.f, 1.f);
    DisableAnimLayer();
}

void BasketBaller::DisableAnimLayer() {
    if (Animator* a = anim.get(); a && a->layerCount() > 1) a->SetLayerWeight(1, 0.f);
}

// ---- the clock ------------------------------------------------------------------------------

void BasketBaller::ShowClock() { SetText(countTxt, std::to_string(timer) + "s"); }

void BasketBaller::CountDown() {
    --timer;
    ShowClock();
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->tick);
    if (timer <= 0) GameOver();
}

void BasketBaller::PopCounter() {
    Text* t = countTxt.get();
    Transform* parent = t ? t->transform()->parent() : nullptr;
    if (!parent) return;
    parent->SetLocalScale({kClockPop, kClockPop, kClockPop});
    Invoke(&BasketBaller::UnpopCounter, kClockPopSeconds);
}

void BasketBaller::UnpopCounter() {
    Text* t = countTxt.get();
    if (Transform* parent = t ? t->transform()->parent() : nullptr) parent->SetLocalScale(Vector3::one);
}

// ---- the swipe and the throw ------------------------------------------------------------------

void BasketBaller::Update() {
    if (CanThrow) ReadSwipe();
}

// One finger: down starts the swipe and the trail, held drags the trail, up throws. Only a
// swipe that began while the game was on throws, so the tap on the start control is not one.
void BasketBaller::ReadSwipe() {
    if (Input::touchCount() <= 0) return;
    const Touch touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            if (!gameOn || OverControl(touch.fingerId)) return;
            swiping_ = true;
            touchTimeStart = Time::time();
            startPos = touch.position;
            if (TrailRenderer* trail = line.get()) {
                trail->gameObject()->SetActive(true);
                if (Camera* c = cam.get()) trail->transform()->SetPosition(c->ScreenToWorldPoint({touch.position.x, touch.position.y, kTrailDepth}));
                trail->Clear();
                trail->emitting = true;
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!swiping_) return;
            if (TrailRenderer* trail = line.get()) {
                if (Camera* c = cam.get()) trail->transform()->SetPosition(c->ScreenToWorldPoint({touch.position.x, touch.position.y, kTrailDepth}));
            }
            break;
        case TouchPhase::Ended:
            if (swiping_) FingerUp(touch.position);
            swiping_ = false;
            break;
        case TouchPhase::Canceled:
            swiping_ = false;
            break;
    }
}

void BasketBaller::FingerUp(Vector2 pos) {
    touchTimeFinish = Time::time();
    timeInterval = touchTimeFinish - touchTimeStart;
    // A swipe of no measurable length in time (the clock stood still) counts as one frame.
    if (timeInterval <= 0.f) timeInterval = Time::unscaledDeltaTime() > 0.f ? Time::unscaledDeltaTime() : 1.f / 60.f;
    endPos = pos;
    const Vector2 d = startPos - endPos;
    // A flat or downward swipe counts as the shortest upward one (one pixel), so it throws no
    // harder than a flick instead of dividing by zero or turning the force round.
    const float upward = std::max(-d.y, 1.f);
    forwardPower = static_cast<float>(std::max(Screen::height(), 1)) / upward;
    direction = d.normalized();
    currentForce = -direction / timeInterval;
    AnimateThrow();
    Invoke(&BasketBaller::ClearTrail, kTrailLinger);
}

void BasketBaller::AnimateThrow() {
    if (Animator* a = anim.get()) a->SetTrigger("Throw");
    CanThrow = false;
    Invoke(&BasketBaller::EnableThrow, kThrowPause);
}

void BasketBaller::EnableThrow() {
    if (gameOn) CanThrow = true;
}

void BasketBaller::ClearTrail() {
    if (TrailRenderer* trail = line.get()) {
        trail->Clear();
        trail->gameObject()->SetActive(false);
    }
}

float BasketBaller::UpwardForce(float power, float forwardPower, float timeInterval) {
    float up = std::max(power - 100.f * (forwardPower - 2.f), kLowestUp);
    if (timeInterval > kSlowSwipe) up /= timeInterval + 0.5f;
    return up;
}

Vector3 BasketBaller::ThrowForce() const {
    const Transform* d = dir.get();
    const Vector3 forward = d ? d->forward() : transform()->forward();
    const Vector3 right = d ? d->right() : transform()->right();
    return Vector3::up * UpwardForce(power, forwardPower, timeInterval) + forward * (power / 1.5f) +
           right * (currentForce.x * powX);
}

// The throw animation's release: the ball back into the hand, then off with one step's force.
void BasketBaller::ShootBall() {
    Rigidbody* b = ball.get();
    if (!b) return;
    b->gameObject()->SetActive(true);
    if (Transform* hand = Arm.get()) b->transform()->SetParent(hand, false);
    b->transform()->SetLocalPosition(ball_IniPos);
    // Made dynamic before it is stopped: a held (kinematic) body keeps the speed it was
    // frozen with, which would come back with the next throw.
    b->SetIsKinematic(false);
    b->SetVelocity(Vector3::zero);
    b->SetAngularVelocity(Vector3::zero);
    b->AddForce(ThrowForce(), ForceMode::Force);
    b->transform()->SetParent(nullptr, true);
}

void BasketBaller::FixedUpdate() {
    Rigidbody* b = ball.get();
    if (b && !b->isKinematic() && b->gameObject()->activeInHierarchy()) b->AddForce(transform()->forward() * wind);
}

// ---- baskets -----------------------------------------------------------------------------------

void BasketBaller::OnTriggerEnter(Collider& other) { Dunk(other); }

void BasketBaller::Dunk(Collider& other) {
    if (!other.CompareTag("Phzx")) return;
    if (ParticleSystem* ps = dunkPs.get()) ps->Play();
    if (Animator* guy = cheerGuy.get()) guy->SetTrigger("Cheer");
    if (AudioManager* sounds = AudioManager::Instance()) {
        sounds->PlayGlobalAudio(sounds->Dun);
        sounds->PlayRandomHappyCheer();
    }
    // Once the clock has run out nothing scores: the money was paid at the end.
    if (!gameOn) return;
    if (timer > 0) {
        timer += kBasketBonus;
        ShowClock();
        PopCounter();
    }
    ++score;
    SetText(scoreTxt, std::to_string(score));
}

// ---- the end, the reward count and the exit ------------------------------------------------------

void BasketBaller::GameOver() {
    CancelInvoke(&BasketBaller::CountDown);
    CanThrow = false;
    gameOn = false;
    swiping_ = false;
    if (ParticleSystem* ps = gameOverPs.get()) ps->Play();
    Invoke(&BasketBaller::StartReward, kGameEndDelay);
    // Paid at once; the count that follows only shows it.
    if (Bank* bank = Bank::Instance(); bank && score > 0) bank->CollectMoney(score * scoreReward);
}

void BasketBaller::StartReward() {
    if (Animator* a = anim.get()) a->SetTrigger("GameEnd");
    // Repeating rather than re-asked each step, so the count keeps a steady 0.2 s beat.
    InvokeRepeating(&BasketBaller::GiveReward, kFirstRewardDelay, kRewardStep);
}

void BasketBaller::GiveReward() {
    if (score > 0) {
        --score;
        reward += scoreReward;
        SetText(rewardTxt, std::to_string(reward));
        if (ParticleSystem* ps = cashPs.get()) ps->Play();
        if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->cash);
    }
    if (score <= 0) {
        CancelInvoke(&BasketBaller::GiveReward);
        Invoke(&BasketBaller::ExitBasketBall, kExitDelay);
    }
}

void BasketBaller::ExitBasketBall() {
    timer = kStartTime;
    score = 0;
    reward = 0;
    SetText(scoreTxt, "0");
    SetText(rewardTxt, "0");
    // The arms end the game in their last pose, which has no way back: the next game starts
    // from the hold again.
    if (Animator* a = anim.get()) {
        a->Rebind();
        a->ResetTrigger("Throw");
        a->ResetTrigger("GameEnd");
    }
    if (UIManager* hud = UIManager::Instance()) hud->StartMiniGame(false);
}
