#include "activities/FootBallManager.h"

#include "activities/FootBallerAI.h"
#include "director/AudioManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kFacingGoal = 55.f;  // degrees between a computer's forward and its goal
constexpr int kPlayerLiftLow = 4, kPlayerLiftHigh = 10;  // m/s up, whole numbers, both ends
constexpr int kAimedLiftLow = 4, kAimedLiftHigh = 9;
constexpr float kBlindLift = 10.f;
constexpr float kBlindSideways = 6.f;  // m/s to world -x on half the blind kicks

}  // namespace

void FootBallManager::Declare(Declarations<FootBallManager>& d) {
    d.Method("PlayerKick", &FootBallManager::PlayerKick);
    d.Method("ResetGame", &FootBallManager::ResetGame);
}

void FootBallManager::Awake() {
    positions.clear();
    rotations.clear();
    for (const Ref<Transform>& t : stuff) {
        positions.push_back(t ? t->position() : Vector3::zero);
        rotations.push_back(t ? t->eulerAngles() : Vector3::zero);
    }
}

void FootBallManager::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) PlayerKick();
}

void FootBallManager::PlayerKick() {
    // A kick already under way, or a footballer on the ground, takes no new one.
    FootBallerAI* p = player.get();
    if (p && p->canKick && p->canRun) p->KickBall();
}

void FootBallManager::KickTheBall(FootBallerAI* kicker, Transform* goal) {
    Rigidbody* b = ball.get();
    if (!b || !kicker) return;
    const Transform* k = kicker->transform();
    Vector3 v;
    if (kicker->IsPlayer) {
        v = k->forward() * kickForce + Vector3::up * static_cast<float>(Random::Range(kPlayerLiftLow, kPlayerLiftHigh + 1));
        Debug::Log("Player");
    } else if (goal && Vector3::Angle(k->forward(), goal->position() - k->position()) < kFacingGoal) {
        v = (goal->position() - k->position()).normalized() * kickForce +
            Vector3::up * static_cast<float>(Random::Range(kAimedLiftLow, kAimedLiftHigh + 1));
        Debug::Log("samnay");
    } else {
        // Facing away from its goal it just clears the ball forward, high, now and then to the side.
        v = k->forward() * kickForce + Vector3::up * kBlindLift +
            Vector3::right * (kBlindSideways * static_cast<float>(Random::Range(-1, 1)));
        Debug::Log("Peechay");
    }
    b->SetVelocity(v);
}

void FootBallManager::OnTriggerEnter(Collider& other) {
    if (!IsPlaying || !other.gameObject()->CompareTag("Phzx")) return;
    const Rigidbody* b = ball.get();
    if (!b) return;
    // The ends are told apart by the ball's side of the pitch's middle.
    if (b->transform()->localPosition().z > 0.f) ++redScore;
    else ++blueScore;
    if (Text* t = scoreTxt.get()) t->SetText(ScoreLine());
    IsPlaying = false;
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->jingle);
    Invoke("ResetGame", kResetDelay);
}

std::string FootBallManager::ScoreLine() const {
    return "Red " + std::to_string(redScore) + "  :  " + std::to_string(blueScore) + " Blue";
}

void FootBallManager::ResetGame() {
    for (std::size_t i = 0; i < stuff.size() && i < positions.size(); ++i) {
        Transform* t = stuff[i].get();
        if (!t) continue;
        t->SetPosition(positions[i]);
        t->SetEulerAngles(rotations[i]);
    }
    if (Rigidbody* b = ball.get()) {
        b->SetVelocity(Vector3::zero);
        b->SetAngularVelocity(Vector3::zero);
    }
    IsPlaying = true;
}
