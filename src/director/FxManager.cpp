/*
 * Fires the shared effects, runs the power meter and changes the speed of the game. Update reads
 * the Tab key, steps the meter and then moves the props, while the environment follows its own 0.1
 * s timer. ScaleTime and RestoreTime change the time scale, physics step, look sensitivity and
 * sound pitch together, so both kinds of slow motion go through them. The freeze is requested by
 * messages to the GameManager's object, and the flags IsSlowMo, IsUsingFreezePow and powerActive
 * tell the meter what is running.
 */
#include "director/FxManager.h"

#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PropertyTable.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "interface/UIManager.h"
#include "platform/camerashake/CameraShaker.h"
#include "player/Look.h"

namespace {
constexpr float kSlowMoPitch = 0.7f;
constexpr float kMeterFull = 100.f;
constexpr float kFreezeNeedsAbove = 99.f;
constexpr float kNoShakeFrom = 100.f;       // metres
constexpr float kShakeRoughness = 4.f;
constexpr float kShakeFadeIn = 0.75f;       // seconds
constexpr float kShakeFadeOut = 1.f;
constexpr float kExplosionCopyLife = 5.f;   // seconds
constexpr int kTopQuality = 4;
constexpr float kStartTimeOfDay = 0.375f;   // 9:00
const Vector3 kFirstPersonRest{0.f, 0.8f, 0.f};
}  // namespace

void FxManager::Declare(Declarations<FxManager>& d) {
    d.Method("UpdateEnvironment", &FxManager::UpdateEnvironment);
    d.Method("SpookySounds", &FxManager::SpookySounds);
    d.Method("NormalMoShort", &FxManager::NormalMoShort);
    d.Method("StartHelicopter", &FxManager::StartHelicopter);
    d.Method("StopHelicopter", &FxManager::StopHelicopter);
    d.Method("SloMoButton", &FxManager::SloMoButton);
    d.Method("FreezePowButton", &FxManager::FreezePowButton);
    d.Method("NormalMo", &FxManager::NormalMo);
    d.Method("SwitchDay", &FxManager::SwitchDay);
    d.Property("MyTime", &FxManager::MyTime);
    d.Property("ambientColor", &FxManager::ambientColor);
    d.Property("treeTint", &FxManager::treeTint);
    d.Property("eyeTint", &FxManager::eyeTint);
    d.Property("skyTint", &FxManager::skyTint);
    d.Property("IsDay", &FxManager::IsDay);
}

void FxManager::Awake() {
    anim = GetComponent<Animator>();
}

void FxManager::Start() {
    InvokeRepeating(&FxManager::UpdateEnvironment, 0.1f, 0.1f);
    Invoke(&FxManager::SpookySounds, static_cast<float>(Random::Range(60, 120)));
    // Without a main camera at this point `look` stays empty, and slow motion leaves the
    // sensitivity alone.
    if (Camera* cam = Camera::main()) look = cam->GetComponent<Look>();
    SetTimeOfDay(kStartTimeOfDay);
    if (ParticleSystem* ps = hitPs.get()) defaultHitColor = ps->startColor;

    const ProgressManager* pm = ProgressManager::Instance();
    if (GameObject* light = houseLight.get(); light && pm && !pm->shadowStatus) light->SetActive(false);
    // Without a ProgressManager there is no blood, the simpler shader is used and the house light
    // stays as it is.
    showblood = pm && pm->enableBlood;
    // The player's chosen quality decides, not the engine's current level.
    const bool top = pm && pm->qualityLevel == kTopQuality;
    const Shader* shader = Shader::Find(top ? "Mobile/Bumped Specular" : "Mobile/Diffuse");
    for (const auto& m : UltraMats) {
        if (m) m->SetShader(shader);
    }
    UltraMats.clear();
}

void FxManager::Update() {
    const float dt = Time::deltaTime();
    if (Input::GetKeyDown(KeyCode::Tab)) {
        const ProgressManager* pm = ProgressManager::Instance();
        const int hero = pm ? pm->selectedCharacter : 0;
        // A missing ProgressManager counts as hero 0; heroes other than 0 and 1 have no power on
        // Tab.
        if (hero == 0) SloMoButton();
        else if (hero == 1) FreezePowButton();
    }
    StepPowerMeter(dt);
    // The freeze stops the spinners, while doors and the helicopter keep moving.
    if (!IsUsingFreezePow) RotateSpinners();
    RotateDoor();
    if (Transform* heli = helicopter.get(); heli && heli->gameObject()->activeSelf()) MoveHelicopter();
}

void FxManager::StepPowerMeter(float dt) {
    if (powerActive) {
        // `dt` is game time, so slow motion stretches the meter: at the default factor 0.2 a drain
        // of 2 per game second is 0.4 per real second, and 100 units last 250 real seconds.
        if (powerTimer >= 0.f) powerTimer -= dt * (IsSlowMo ? slowMoDrainTime : freezePowDrainTime);
        if (powerTimer < 0.f) {
            if (IsSlowMo) {
                NormalMo();
            } else if (IsUsingFreezePow) {
                // The flags are not touched here; ending the freeze is left to the receiver of the
                // message.
                if (GameManager* gm = GameManager::Instance()) gm->gameObject()->SendMessage("UnFreezeRBs");
            }
        }
        ShowPowerBar(powerTimer);
        return;
    }
    // Exactly 100 still counts as refilling, so the last step has to carry the meter past 100
    // before the button is tinted.
    if (powerTimer <= kMeterFull) {
        powerTimer += dt * powRefillTime;
        ShowPowerBar(powerTimer);
    } else {
        TintFreezeButtonReady();
    }
}

// --- Particles and shake ---------------------------------------------------------------

void FxManager::PlayGloabalPs(ParticleSystem* ps, Vector3 pos) {
    if (!ps) return;
    // The system itself is moved, so each effect has one place at a time; PlayExplposionPs makes
    // copies for that reason.
    ps->transform()->SetPosition(pos);
    ps->Play();
}

void FxManager::PlayHit(Vector3 pos) { PlayGloabalPs(hitPs.get(), pos); }

void FxManager::PlayBloodPs(Vector3 pos) {
    if (showblood) PlayGloabalPs(bloodPs.get(), pos);
}

void FxManager::PlayFencePs(Vector3 pos, Vector3 eulerRot) {
    ParticleSystem* ps = fencePs.get();
    if (!ps) return;
    ps->transform()->SetEulerAngles(eulerRot);
    PlayGloabalPs(ps, pos);
}

void FxManager::PlayExplposionPs(Vector3 pos) {
    if (ParticleSystem* ps = explosionPs.get()) {
        if (ps->isPlaying()) {
            // The shared system is still busy with an earlier blast: this one gets a copy.
            if (ParticleSystem* copy = Instantiate(ps, pos, Quaternion::identity)) {
                copy->Play();
                Destroy(copy->gameObject(), kExplosionCopyLife);
            }
        } else {
            PlayGloabalPs(ps, pos);
        }
    }
    // The shake does not depend on the particles: it also happens when no explosion system is set.
    if (Camera* cam = Camera::main()) ShakeCam(cam->transform(), Vector3::Distance(cam->transform()->position(), pos));
}

// Falls in a straight line: 3 at 25 m, 2 at 50 m, and it reaches 0 at 100 m without a jump.
float FxManager::ShakeMagnitude(float dist) { return dist >= kNoShakeFrom ? 0.f : 4.f - 0.04f * dist; }

void FxManager::ShakeCam(Transform* t, float dist) {
    if (!t || dist >= kNoShakeFrom) return;
    CameraShaker& shaker = CameraShaker::Instance();
    if (t->gameObject()->name() == kFirstPersonCamName && t->parent()) {
        // The first-person camera is posed by the mover every frame; its parent is free.
        shaker.SetTarget(t->parent());
        shaker.RestPositionOffset = kFirstPersonRest;
        shaker.RestRotationOffset = Vector3::zero;
    } else {
        shaker.SetTarget(t);
        // The camera's present local pose becomes the rest pose, so the shake plays around where
        // the camera stands now.
        shaker.RestPositionOffset = t->localPosition();
        shaker.RestRotationOffset = t->localEulerAngles();
    }
    shaker.ShakeOnce(ShakeMagnitude(dist), kShakeRoughness, kShakeFadeIn, kShakeFadeOut);
}

// --- Powers --------------------------------------------------------------------------------

void FxManager::ScaleTime(float scale) {
    Time::SetTimeScale(Time::timeScale() * scale);
    // The physics step shrinks with the time scale, so motion stays smooth: at 0.2 it goes from
    // 0.02 to 0.004 s, still 50 steps per real second.
    Time::SetFixedDeltaTime(Time::fixedDeltaTime() * scale);
    // Slower time gets a faster look: 0.2 multiplies the sensitivity by 2.5, and 0.5 leaves it
    // unchanged. `scale` must be above zero, which both callers check.
    if (Look* l = look.get()) l->sensitivity *= 0.5f / scale;
    // The pitch is the same for every factor.
    if (myMixer) myMixer->SetFloat("MyPitch", kSlowMoPitch);
}

void FxManager::RestoreTime() {
    // Sets fixed values instead of dividing the factor out, so scalings that piled up are undone
    // in one call.
    Time::SetTimeScale(1.f);
    Time::SetFixedDeltaTime(kDefaultFixedStep);
    if (Look* l = look.get()) l->sensitivity = l->iniSensitivity;
    if (myMixer) myMixer->SetFloat("MyPitch", 1.f);
}

void FxManager::SLowMo(float scale) {
    if (scale <= 0.f) return;  // a zero factor would stop the game and divide the look by zero
    // A short slow motion may still be pending: its end must not cut this one short.
    CancelInvoke(&FxManager::NormalMoShort);
    powerActive = true;
    IsSlowMo = true;
    ScaleTime(scale);
    HighlightSlowMoButton(true);
    // The meter refills at the rate of the power last used: at 2 per game second, an empty meter
    // needs 50 s at normal speed.
    powRefillTime = slowMoDrainTime;
}

void FxManager::NormalMo() {
    // A short end left pending would fire later and could cut off the next slow motion.
    CancelInvoke(&FxManager::NormalMoShort);
    powerActive = false;
    IsSlowMo = false;
    RestoreTime();
    HighlightSlowMoButton(false);
}

void FxManager::SloMoButton() {
    // The test is on IsSlowMo, so a press during a short slow motion ends that moment instead of
    // starting the power.
    if (IsSlowMo) NormalMo();
    else SLowMo(slowMoScale);
}

void FxManager::FreezePowButton() {
    // The director carries out the freeze, so without it the button does nothing.
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Ending is possible at any meter level; starting needs more than 99, just short of full.
    if (IsUsingFreezePow) gm->gameObject()->SendMessage("UnFreezeRBs");
    else if (powerTimer > kFreezeNeedsAbove) gm->gameObject()->SendMessage("FreezeStuffAround");
}

void FxManager::SloMoShort(float scale, float delay) {
    // A short moment never stacks on a running slow motion, which would multiply the factors.
    if (IsSlowMo || scale <= 0.f) return;
    // powerActive and the button's highlight are left alone, so the moment does not start a meter
    // drain.
    IsSlowMo = true;
    ScaleTime(scale);
    Invoke(&FxManager::NormalMoShort, delay);
}

void FxManager::NormalMoShort() {
    // Undoes just what SloMoShort set, unlike NormalMo, which also ends the power and its
    // highlight.
    IsSlowMo = false;
    RestoreTime();
}

void FxManager::ShowPowerBar(float value) const {
    // The meter keeps running without a HUD; only its display is skipped.
    if (UIManager* hud = UIManager::Instance()) hud->UpdatePowerBar(value);
}

void FxManager::HighlightSlowMoButton(bool on) const {
    if (UIManager* hud = UIManager::Instance()) hud->HighlightPowBtn(hud->SlowMoBTN.get(), on);
}

void FxManager::TintFreezeButtonReady() const {
    UIManager* hud = UIManager::Instance();
    // Runs on every idle frame with the meter above 100, so the tint is reapplied until a power
    // starts.
    if (Image* btn = hud ? hud->freezeBtn.get() : nullptr) btn->SetColor(Color::white);
}
