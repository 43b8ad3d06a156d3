#pragma once

// The street-court basketball game, played first-person: swipe up to throw, a 50 s clock that
// each basket stretches by 3 s, and 15 Vrel Bucks a basket paid when the clock runs out. The
// HUD switches the game's object on (StartMiniGame) and the game switches itself off again.
//
// Idle (object off) → started (clock running, a throw every 2 s at most) → over (no throws,
// the reward counted up on the canvas) → exit (values back to the start, object off).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Animator;
class Camera;
class Collider;
class ParticleSystem;
class RectTransform;
class Rigidbody;
class Text;
class TrailRenderer;
class Transform;

class BasketBaller final : public Behaviour {
public:
    static constexpr int kStartTime = 50;       // seconds on the clock
    static constexpr int kBasketBonus = 3;      // seconds a basket adds while time is left
    static constexpr float kThrowPause = 2.f;   // seconds from one throw to the next
    static constexpr float kTrailDepth = 0.4f;  // metres in front of the camera
    static constexpr float kSlowSwipe = 0.4f;   // seconds; slower swipes throw softer
    static constexpr float kLowestUp = -800.f;  // the upward force never goes below this

    Ref<Rigidbody> ball;  // tagged "Phzx"
    Ref<Transform> dir;   // throwing direction: forward and right
    Ref<Transform> Arm;   // the hand the ball goes back into before each throw
    float power = 5.f;    // forward force, and the base of the upward force
    float powX = 0.f;     // sideways force per unit of sideways swipe speed
    float wind = 0.f;     // force along this object's forward on a flying ball, each physics step
    Ref<ParticleSystem> dunkPs, cashPs, gameOverPs;
    bool CanThrow = true;
    bool gameOn = false;
    Ref<Animator> anim;   // the arms: "Throw", "GameEnd"; layer 1 off once the game starts
    Vector2 startPos, endPos;  // screen pixels
    Vector2 direction;
    Vector3 ball_IniPos;  // the ball's local position in the hand
    float touchTimeStart = 0.f, touchTimeFinish = 0.f, timeInterval = 0.f;
    Ref<RectTransform> myCanvas;
    Ref<Text> countTxt, scoreTxt, rewardTxt;
    Ref<Animator> cheerGuy;  // the spectator: "Cheer"
    Ref<TrailRenderer> line; // the finger trail
    Ref<Camera> cam;
    int timer = kStartTime;
    int score = 0;
    int reward = 0;
    int scoreReward = 15;
    Vector2 currentForce;
    float forwardPower = 0.f;

    void StartGame();
    void ShootBall();
    void CountDown();
    void EnableThrow();
    void ClearTrail();
    void StartReward();
    void GiveReward();
    void ExitBasketBall();
    void PopCounter();
    void GameOver();
    void Dunk(Collider& other);
    void ScaleCanvas();
    void DisableAnimLayer();

    // The upward force of a throw: `power` less 100 for each step of forwardPower past 2, never
    // below kLowestUp, and softened for swipes slower than kSlowSwipe.
    static float UpwardForce(float power, float forwardPower, float timeInterval);
    // The one-step force ShootBall gives the ball for the last swipe.
    Vector3 ThrowForce() const;

    static void Declare(Declarations<BasketBaller>& d);

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void ReadSwipe();
    void FingerUp(Vector2 pos);
    void AnimateThrow();
    void ShowClock();
    void UnpopCounter();

    bool swiping_ = false;  // a finger came down while throws were allowed
};
