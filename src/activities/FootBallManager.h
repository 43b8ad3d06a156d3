#pragma once

// The football pitch: holds the ball, the red-blue score and the reset. Goals count while
// `IsPlaying`; a goal shows the score, ignores the goals for 3 s and then puts everything in
// `stuff` back where it stood when the pitch was made. No clock, no money; the HUD's mini-game
// exit leaves it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class FootBallerAI;
class Rigidbody;
class Text;
class Transform;

class FootBallManager final : public Behaviour {
public:
    static constexpr float kResetDelay = 3.f;  // s from a goal to the reset

    float kickForce = 10.f;  // m/s the kick gives the ball along its aim
    Ref<Rigidbody> ball;     // tagged "Phzx"
    Ref<FootBallerAI> player;  // the player's footballer registers itself here
    int redScore = 0, blueScore = 0;
    Ref<Text> scoreTxt;
    bool IsPlaying = true;
    std::vector<Ref<Transform>> stuff;      // what the reset puts back (footballers, ball)
    std::vector<Vector3> positions, rotations;  // their world positions and Euler angles at creation

    // The kick button; the space key does the same.
    void PlayerKick();
    // Sets the ball's velocity for a kick by `kicker` shooting at `goal`.
    void KickTheBall(FootBallerAI* kicker, Transform* goal);
    void ResetGame();

    // "Red 2  :  0 Blue".
    std::string ScoreLine() const;

    static void Declare(Declarations<FootBallManager>& d);  // "PlayerKick", "ResetGame"

protected:
    void Awake() override;
    void Update() override;
    // The goal triggers sit on the pitch's own object, one at each end.
    void OnTriggerEnter(Collider& other) override;
};
