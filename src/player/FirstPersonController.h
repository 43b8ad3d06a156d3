#pragma once

// Walks and jumps a body on its character controller: reads the on-screen stick, moves
// relative to the body's heading, holds it to the ground, applies gravity, jumps, plays the
// footstep, jump and landing clips, bobs the camera while walking, dips it on landing and
// pushes loose bodies it walks into. It never turns the view (Look does).
//
// Grounded ↔ airborne (a jump or an edge) → landing (dip and sound). A jump pressed in the
// air stays pending until the body is grounded at a physics step.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

class AudioClip;
class AudioSource;
class Camera;
class CharacterController;

class FirstPersonController final : public Behaviour {
public:
    // The walking bob: the camera follows a curve sideways and up and down.
    struct HeadBob {
        float HorizontalBobRange = 0.33f;
        float VerticalBobRange = 0.33f;
        float VerticaltoHorizontalRatio = 1.f;
        AnimationCurve Bobcurve;  // through (0,0) (0.5,1) (1,0) (1.5,-1) (2,0)
        float cyclePositionX = 0.f, cyclePositionY = 0.f;
        float bobBaseInterval = 0.f;
        Vector3 originalCameraPosition;

        HeadBob();
        void Setup(Vector3 cameraLocalPosition, float baseInterval);
        // The camera's local position for bob speed `speed`, advancing the cycle by `dt`.
        Vector3 DoHeadBob(float speed, float dt);
    };
    // The dip after a landing: down by `BobAmount` over `BobDuration`, then back up.
    struct JumpBob {
        float BobDuration = 0.2f;  // seconds each way
        float BobAmount = 0.1f;    // metres
        float offset = 0.f;
    };

    bool m_IsWalking = false;  // the game runs with the run values
    float m_WalkSpeed = 5.f;
    float m_RunSpeed = 9.f;    // metres per second at full stick
    float m_RunstepLenghten = 0.7f;
    float m_JumpSpeed = 6.f;
    float m_StickToGroundForce = 10.f;
    float m_GravityMultiplier = 2.f;
    bool m_UseHeadBob = true;
    HeadBob m_HeadBob;
    JumpBob m_JumpBob;
    float m_StepInterval = 5.f;  // step-cycle units between footsteps
    std::vector<std::shared_ptr<AudioClip>> m_FootstepSounds;
    std::shared_ptr<AudioClip> m_JumpSound, m_LandSound;
    Ref<Camera> m_Camera;
    bool m_Jump = false;
    Vector2 m_Input;
    Vector3 m_MoveDir;
    Ref<CharacterController> m_CharacterController;
    CollisionFlags m_CollisionFlags = CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    Vector3 m_OriginalCameraPosition;
    float m_StepCycle = 0.f, m_NextStep = 0.f;
    bool m_Jumping = false;
    Ref<AudioSource> m_AudioSource;
    float iniSpeed = 0.f;
    float inverseDirection = 1.f;  // -1 reverses the stick (selfie camera)

    // 5 exactly reverses the stick, as the selfie camera wants; anything else restores it.
    void SetWalkSpeed(float speed);
    void SetHeadBob(float bob);
    float GetSpeed() const { return m_RunSpeed; }
    float GetHeadBob() const { return m_HeadBob.HorizontalBobRange; }

    Sequence LandingDip();
    static void Declare(Declarations<FirstPersonController>& d);  // "LandingDip"

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

private:
    float ReadInput();  // the speed for this step
    float StepLengthFactor() const { return m_IsWalking ? 1.f : m_RunstepLenghten; }
    void ProgressStepCycle(float speed, float dt);
    void PlayFootStepAudio();
    void PlayClip(const std::shared_ptr<AudioClip>& clip);
    void UpdateCameraPosition(float speed, float dt);
    bool Grounded() const;
};
