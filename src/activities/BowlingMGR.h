#pragma once

// The bowling lane: two timed taps (a swinging aim marker, then a pulsing power bar), a bowler
// who throws, taps on either half of the screen to spin the rolling ball, and 5 Vrel Bucks for
// every pin that falls. The HUD switches the lane on (StartMiniGame); the quit control leaves.
//
// Each throw: idle (3 s) → aiming → choosing power → thrown (3 s to the camera move, 3 s more
// to the result) → result (3 s) → idle again, until the player quits. Nothing is saved.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Animator;
class AudioClip;
class GameObject;
class RectTransform;
class Rigidbody;
class Text;
class Transform;

class BowlingMGR final : public Behaviour {
public:
    static constexpr int kPins = 10;
    static constexpr int kRewardPerPin = 5;
    static constexpr float kTiltedBelow = 0.97f;  // up axis's vertical part: a pin that moved
    static constexpr float kDownBelow = 0.75f;    // ... and one that fell

    enum State { kIdle = 0, kAiming = 1, kChoosingPower = 2, kThrown = 3 };

    Ref<Animator> player;    // the bowler: trigger "Throw", int "React" (0 neutral, 1 happy, 2 sad)
    Ref<Animator> uiAnim;    // the lane's interface: int "state" (0 hidden, 1 aim, 2 power)
    Ref<Animator> cam;       // the lane camera: triggers "throw" and "Cheer"
    Ref<Rigidbody> ball;
    std::vector<Ref<Transform>> pins;
    std::vector<Vector3> pinPositions;  // taken at creation
    Vector3 playerPosIni, playerRotini;
    Ref<Transform> fakeBall;            // in the bowler's hand until the release
    Ref<GameObject> showStuff;          // shown only while the lane is off
    Ref<GameObject> spinTxts;           // the spin hint while the ball rolls
    std::array<Ref<GameObject>, 2> lights;
    Ref<GameObject> strikeBanner;       // the lane's own "STRIKE!!!" (the HUD is faded out here)
    Ref<RectTransform> angleSelector, powSelector;
    float difficulty = 2.f;
    int gameState = kIdle;
    std::shared_ptr<AudioClip> bowlThrow, strikeSound;
    Ref<Text> scoreTxt;
    float xPos = 0.f, yPos = 0.f;
    float t = 0.f;
    float angle = 0.f;  // -10..10
    float power = 0.f;  // 0..40
    float spin = 0.f;   // sideways acceleration from taps while the ball rolls

    void StartGame();
    void ShowGameUI();
    void ThrowBall();
    void ThrowCam();
    void CheckHits();
    void CheckScore();
    void ResetPins();
    void SpawnBall();
    void QuitMiniGame();

    // The comment for a throw; `coin` is a whole number 1..9 (up to 5 picks a row's first text).
    static std::string Comment(float angle, float power, int coin);
    // Pins whose up axis has a vertical part below `below`.
    int CountPins(float below) const;

    static void Declare(Declarations<BowlingMGR>& d);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool Tapped(float& x) const;
    void PoseBowler();
    void SetLights();
    void SetUiState(int state);
    void PlayClip(const std::shared_ptr<AudioClip>& clip);
};
