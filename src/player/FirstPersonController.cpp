/*
 * Walks, jumps and pushes things with a CharacterController and moves the main camera to match.
 * Update watches for the jump press and for landing once a frame; FixedUpdate turns the input into
 * m_MoveDir, moves the controller, then advances the footsteps and the camera from the resulting
 * velocity. The two share m_Jump, m_Jumping and m_MoveDir.y, while the LandingDip coroutine
 * reaches the camera through m_JumpBob.offset. Start must have found the controller, or
 * FixedUpdate does nothing.
 */
#include "player/FirstPersonController.h"

#include <cmath>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TransformWrites.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kSelfieSpeed = 5.f;   // the speed the selfie camera walks at, stick reversed
constexpr float kPushFactor = 0.1f;   // impulse per m/s of the controller on what it walks into
constexpr float kPi = 3.14159265f;
}  // namespace

// ---- head bob ------------------------------------------------------------------------------

FirstPersonController::HeadBob::HeadBob()
    : Bobcurve({{0.f, 0.f, kPi, kPi}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -kPi, -kPi}, {1.5f, -1.f, 0.f, 0.f},
                {2.f, 0.f, kPi, kPi}}) {}

void FirstPersonController::HeadBob::Setup(Vector3 cameraLocalPosition, float baseInterval) {
    bobBaseInterval = baseInterval;
    originalCameraPosition = cameraLocalPosition;
}

Vector3 FirstPersonController::HeadBob::DoHeadBob(float speed, float dt) {
    const float x = originalCameraPosition.x + Bobcurve.Evaluate(cyclePositionX) * HorizontalBobRange;
    const float y = originalCameraPosition.y + Bobcurve.Evaluate(cyclePositionY) * VerticalBobRange;
    // Evaluating an empty curve's last key would be invalid, hence the check. The default curve is
    // one sine-like wave of length 2.
    const float length = Bobcurve.keys.empty() ? 0.f : Bobcurve.keys.back().time;
    // Faster movement bobs faster: dt 0.02, speed 10 and interval 5 give a step of 0.04, so the
    // default curve repeats after about 50 calls. An interval of zero stops the cycle instead of
    // dividing by it.
    const float step = bobBaseInterval > 0.f ? dt * speed / bobBaseInterval : 0.f;
    cyclePositionX += step;
    cyclePositionY += step * VerticaltoHorizontalRatio;
    // Subtracting the length, rather than resetting to 0, keeps the overshoot so the wave stays
    // smooth: 2.03 becomes 0.03. One subtraction is enough while a step is shorter than the curve.
    if (cyclePositionX > length) cyclePositionX -= length;
    if (cyclePositionY > length) cyclePositionY -= length;
    return {x, y, 0.f};
}

// ---- set-up and settings -------------------------------------------------------------------

void FirstPersonController::Declare(Declarations<FirstPersonController>& d) {
    d.Method("LandingDip", &FirstPersonController::LandingDip);
}

void FirstPersonController::Start() {
    m_CharacterController = GetComponent<CharacterController>();
    m_Camera = Camera::main();
    // Taken before any bob is applied, because this is the rest position that the bob and the
    // landing dip are measured from.
    if (Camera* cam = m_Camera.get()) m_OriginalCameraPosition = cam->transform()->localPosition();
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_StepCycle = 0.f;
    m_NextStep = m_StepCycle / 2.f;
    m_Jumping = false;
    m_AudioSource = GetComponent<AudioSource>();
    iniSpeed = m_RunSpeed;
}

void FirstPersonController::SetWalkSpeed(float speed) {
    // Changes the run speed, so it has no effect on movement while m_IsWalking is set. The stick
    // is reversed only at exactly the selfie speed; any other value restores the normal direction.
    m_RunSpeed = speed;
    inverseDirection = speed == kSelfieSpeed ? -1.f : 1.f;
}

void FirstPersonController::SetHeadBob(float bob) {
    m_HeadBob.HorizontalBobRange = bob;
    m_HeadBob.VerticalBobRange = bob;
}

bool FirstPersonController::Grounded() const {
    const CharacterController* cc = m_CharacterController.get();
    return cc && cc->isGrounded();
}

// ---- frame: jump button and landing --------------------------------------------------------

void FirstPersonController::Update() {
    // A press is kept until a physics step uses it, since a frame may pass without one. It is
    // cleared only by a jump, so a press made in the air takes effect at the next grounded step.
    if (!m_Jump) {
        const bool button = VirtualInput::ButtonExists("Jump") && VirtualInput::GetButtonDown("Jump");
        m_Jump = button || Input::GetKeyDown(KeyCode::Space);
    }
    const bool grounded = Grounded();
    if (!m_PreviouslyGrounded && grounded) {
        StartCoroutine(LandingDip());
        PlayClip(m_LandSound);
        // Pushes the next footstep half a unit away so that it does not fall together with the
        // landing sound.
        m_NextStep = m_StepCycle + 0.5f;
        m_MoveDir.y = 0.f;
        m_Jumping = false;
    }
    // Walked off an edge: the fall starts from rest.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0.f;
    // Stored last, because both tests above compare this frame with the one before.
    m_PreviouslyGrounded = grounded;
}

Sequence FirstPersonController::LandingDip() {
    // The dip takes this long going down and as long again coming back. With an amount of 0.1 and
    // a duration of 0.2, the offset at t = 0.1 is 0.05. A duration of zero skips both loops and so
    // never divides by it.
    const float duration = m_JumpBob.BobDuration;
    float t = 0.f;
    while (t < duration) {
        m_JumpBob.offset = m_JumpBob.BobAmount * t / duration;
        t += Time::deltaTime();
        co_await WaitForFixedUpdate();
    }
    t = 0.f;
    while (t < duration) {
        m_JumpBob.offset = m_JumpBob.BobAmount * (1.f - t / duration);
        t += Time::deltaTime();
        co_await WaitForFixedUpdate();
    }
    // The last pass of the loop can stop short of zero, so the camera is put back exactly here.
    m_JumpBob.offset = 0.f;
}

// ---- physics step: move, footsteps, camera ---------------------------------------------------

float FirstPersonController::ReadInput() {
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    m_Input = Vector2(h, v);
    // Limits a diagonal of (1, 1) to about (0.71, 0.71). The footstep code only asks whether
    // m_Input is zero; movement reads the axes itself.
    if (m_Input.sqrMagnitude() > 1.f) m_Input = m_Input.normalized();
    return m_IsWalking ? m_WalkSpeed : m_RunSpeed;
}

void FirstPersonController::FixedUpdate() {
    CharacterController* cc = m_CharacterController.get();
    if (!cc || !cc->enabled()) return;
    const float dt = Time::deltaTime();
    const float speed = ReadInput();
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");

    // The raw axes: a diagonal push goes up to √2 times as fast.
    const Vector3 world = transform()->TransformDirection(Vector3(speed * h, m_MoveDir.y, speed * v) * inverseDirection);
    // Only x and z are taken back, so the reversed direction of the selfie mode does not flip the
    // vertical speed. Both are set anew each step, which gives full steering in the air.
    m_MoveDir.x = world.x;
    m_MoveDir.z = world.z;

    if (cc->isGrounded()) {
        // A constant downward speed holds the controller to slopes and steps. It does not build
        // up, and Update clears it when the ground is left without a jump.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            PlayClip(m_JumpSound);
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        // Vertical speed builds up over the steps: with gravity -10, a multiplier of 2 and dt
        // 0.02, each step adds -0.4.
        m_MoveDir += Physics::gravity() * m_GravityMultiplier * dt;
    }
    m_CollisionFlags = cc->Move(m_MoveDir * dt);

    // Both calls read the controller's velocity, so they come after Move.
    ProgressStepCycle(speed, dt);
    UpdateCameraPosition(speed, dt);
}

void FirstPersonController::ProgressStepCycle(float speed, float dt) {
    const CharacterController* cc = m_CharacterController.get();
    // Needs real movement as well as input: pushing against a wall without moving, or being
    // carried along without input, adds no steps.
    if (cc->velocity().sqrMagnitude() > 0.f && (m_Input.x != 0.f || m_Input.y != 0.f)) {
        m_StepCycle += (cc->velocity().magnitude() + speed * StepLengthFactor()) * dt;
    }
    if (!(m_StepCycle > m_NextStep)) return;
    // The next threshold is set even if no sound follows, so steps that come due in the air are
    // dropped and not saved up for the landing.
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
    if (!Grounded() || m_FootstepSounds.empty()) return;
    const int n = static_cast<int>(m_FootstepSounds.size());
    if (n == 1) {
        // With one clip nothing can be kept out of the draw: play it.
        PlayClip(m_FootstepSounds[0]);
        return;
    }
    // Entry 0 is the clip played last: draw from the others and swap the drawn one in.
    const int i = Random::Range(1, n);
    // Played before the swap, while slot i still holds the drawn clip. With A, B, C and i = 2, C
    // plays and the list becomes C, B, A, so C cannot come up next time.
    PlayClip(m_FootstepSounds[static_cast<std::size_t>(i)]);
    std::swap(m_FootstepSounds[static_cast<std::size_t>(i)], m_FootstepSounds[0]);
}

void FirstPersonController::PlayClip(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* s = m_AudioSource.get(); s && clip) s->PlayOneShot(clip);
}

void FirstPersonController::UpdateCameraPosition(float speed, float dt) {
    if (!m_UseHeadBob) return;
    Camera* cam = m_Camera.get();
    const CharacterController* cc = m_CharacterController.get();
    if (!cam) return;
    Transform* t = cam->transform();
    Vector3 pos;
    if (cc->velocity().magnitude() > 0.f && cc->isGrounded()) {
        // The bob advances only while moving on the ground and resumes where it paused; the
        // landing dip is taken off on top of it.
        pos = m_HeadBob.DoHeadBob(cc->velocity().magnitude() + speed * StepLengthFactor(), dt);
        pos.y -= m_JumpBob.offset;
    } else {
        // Standing or airborne, x and z stay where the bob left them, while y returns to its rest
        // height less the dip.
        pos = t->localPosition();
        pos.y = m_OriginalCameraPosition.y - m_JumpBob.offset;
    }
    // A camera already where it belongs (standing still, no bob) is not written again.
    TransformWrites::SetLocalPosition(*t, pos);
}

// ---- pushing -------------------------------------------------------------------------------

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // Standing on a body does not push it.
    if (m_CollisionFlags == CollisionFlags::Below) return;
    Rigidbody* body = hit.rigidbody.get();
    const CharacterController* cc = m_CharacterController.get();
    if (!body || body->isKinematic() || !cc) return;
    // The impulse follows the controller's velocity, not the direction of the hit: at 5 m/s it is
    // 0.5. Applied at the contact point, it can also make the body turn.
    body->AddForceAtPosition(cc->velocity() * kPushFactor, hit.point, ForceMode::Impulse);
}
