#pragma once

// The world's effects and atmosphere: the shared particle systems fired at a point, camera
// shake near blasts, the two hero powers (slow motion for the first hero, the freeze for the
// second) with their shared meter, short slow-motion moments on spectacular kills, the day
// and night cycle with its colours, clocks and night scares, the ambient helicopter, doors
// and spinning props. One per world scene, published through Instance.
//
// Power meter: ready/refilling (powerActive false, rises at powRefillTime up to just over
// 100) → slow motion (powerActive + IsSlowMo, drains at slowMoDrainTime) or freeze
// (powerActive + IsUsingFreezePow, drains at freezePowDrainTime) → ends by its button, the
// Tab key or when the meter falls below 0. A short slow motion sets only IsSlowMo.
//
// Sources: FxManager.cpp (start-up, frame, particles, shake, powers), FxManagerWorld.cpp
// (day and night, clocks, night noises, helicopter, doors, spinners).

#include <memory>
#include <vector>

#include "activities/Spinner.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class Animator;
class AudioMixer;
class Look;
class Material;
class ParticleSystem;
class Texture2D;

class FxManager final : public Singleton<FxManager> {
public:
    // Name of the first-person camera, which shakes through its parent.
    static constexpr const char* kFirstPersonCamName = "FirstPersonCharacter_Cam";
    static constexpr const char* kDayNightState = "DayNight";
    static constexpr float kDefaultFixedStep = 0.02f;  // seconds

    std::shared_ptr<AudioMixer> myMixer;   // "MyPitch" sets the pitch of the game's sound
    Ref<ParticleSystem> hitPs, clapPs, bloodPs, explosionPs, carSpawnPs, musicPs, fencePs, treePs,
        dustPs, starPs, smokeFirePs, rainbowXplosion, sparksPs;
    Ref<GameObject> skidPs;
    Ref<GameObject> spookyStuff;           // parent of the night scares
    std::vector<std::shared_ptr<Material>> UltraMats;  // shader by quality; dropped after start
    std::vector<std::shared_ptr<Texture2D>> clotheTextures;
    std::vector<std::shared_ptr<Texture2D>> zombieClothes;
    std::shared_ptr<Texture2D> black2x2;
    Color defaultHitColor;                 // hitPs's start colour, taken at start
    Ref<Transform> target;
    float slowMoScale = 0.2f;              // time factor of the slow-motion power
    float slowMoDrainTime = 2.f;           // meter units per game second of slow motion
    float freezePowDrainTime = 0.4f;       // meter units per game second of freeze
    std::vector<Spinner> spinners;
    Ref<Transform> helicopter;             // the ambient helicopter over the town
    Ref<GameObject> houseLight;            // switched off when shadows are off
    bool IsSlowMo = false;
    bool IsUsingFreezePow = false;         // set by the director's freeze
    bool powerActive = false;              // the meter is draining
    bool showblood = false;
    Ref<Look> look;
    float powerTimer = 100.f;              // the meter, 0..100 (briefly outside after a power)
    float powRefillTime = 0.f;             // meter units per game second while refilling
    Ref<Transform> doorToOpen;
    float doorTargetRot = 0.f;             // local yaw, degrees
    Ref<Animator> anim;
    // Driven by the "DayNight" animation over one day (normalised 0..1 = 24 h).
    float MyTime = 0.f;                    // hours, 0..24
    Color ambientColor, treeTint, eyeTint, skyTint;
    std::shared_ptr<Material> treeMat, skyMat, spriteMat, eyeMat;
    bool IsDay = true;
    std::vector<Ref<Transform>> HourArms;
    std::vector<Ref<Transform>> MinuteArms;  // one per hour hand

    void PlayHit(Vector3 pos);
    void PlayBloodPs(Vector3 pos);
    void PlayExplposionPs(Vector3 pos);
    void PlayFencePs(Vector3 pos, Vector3 eulerRot);
    void PlayGloabalPs(ParticleSystem* ps, Vector3 pos);
    void ShakeCam(Transform* t, float dist);

    void SLowMo(float scale);
    void NormalMo();
    void SloMoButton();
    void FreezePowButton();
    void SloMoShort(float scale, float delay);
    void NormalMoShort();

    void SetTimeOfDay(float t);
    void SkipTime(float hours);
    void SwitchDay();
    void UpdateEnvironment();
    void SpookySounds();
    void StartHelicopter();
    void StopHelicopter();
    void OpenDoor(Transform* door);
    std::shared_ptr<Texture2D> GetRandomSuit() const;

    void RotateSpinners();
    void RotateDoor();
    void MoveHelicopter();

    // The shake magnitude of a blast `dist` metres from the camera: 4 at the blast, 0 from
    // 100 m on.
    static float ShakeMagnitude(float dist);

    static void Declare(Declarations<FxManager>& d);  // calls by name and the day-night fields

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StepPowerMeter(float dt);
    void ScaleTime(float scale);
    void RestoreTime();
    // The HUD's power controls: the bar, the slow-motion button's highlight and the freeze
    // button's tint.
    void ShowPowerBar(float value) const;
    void HighlightSlowMoButton(bool on) const;
    void TintFreezeButtonReady() const;
};
