#pragma once

// The selfie body the phone's camera films: after animation it turns the head to the camera
// and the right arm to the hand holding the phone, walks from the stick, and while the focus
// effect is on glides a focus point toward whatever the camera should keep sharp. It also
// dresses the body in the current hero's headwear and a random moustache, beard and eyewear.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

class Animator;
class DepthOfField;
class GameObject;
class PlayerController;
class Transform;

class Selfie final : public Behaviour {
public:
    static constexpr float kFocusEverySeconds = 0.1f;  // "UpdateDOF" period while focusing
    static constexpr float kFocusGlide = 6.f;          // share of the way per second
    static constexpr float kNothingInViewMetres = 15.f;
    static constexpr float kFrontYaw = 180.f;          // the selfie camera facing the player
    static constexpr std::uint32_t kLooksSeed = 0x5E1F1Eu;

    Ref<Animator> anim;              // the selfie body's animator, taken at start
    Ref<Transform> rightArm;         // the arm bone that holds the phone
    Ref<Transform> head;             // the head bone
    Ref<Transform> handTarget;       // what the right arm points at
    Ref<Transform> headTargetCam;    // what the head looks at (the selfie camera side)
    std::vector<Ref<GameObject>> headwear;   // one hat or hair per hero, by hero index
    std::vector<Ref<GameObject>> moustache;
    std::vector<Ref<GameObject>> beard;
    std::vector<Ref<GameObject>> eyewear;
    std::vector<Ref<GameObject>> costumes;   // only ever hidden here
    // The shown variant of each item: 0 headwear, 1 moustache, 2 beard, 3 eyewear, 4 costume.
    std::array<int, 5> wearIds{0, 0, 0, 0, 0};
    Ref<DepthOfField> dof;           // the focus effect on the selfie camera
    Ref<Transform> focusPoint;       // "_FP", made at start; the effect focuses on it
    Vector3 focusTarPos;             // where focusPoint is heading
    // The body whose selfie camera and context probe are used; the nearest parent's when
    // the scene leaves it empty.
    Ref<PlayerController> player;
    // The looks' own dice, so dressing up never moves the world's random sequence (traffic,
    // crowds and fights replay the same for a seed whatever the selfie body wears).
    RandomGenerator looks{kLooksSeed};

    void RondomiseLook();
    bool SwitchAperture();  // true when the focus effect is now on
    void UpdateDOF();

    static void Declare(Declarations<Selfie>& d);  // "RondomiseLook", "UpdateDOF"

protected:
    void Start() override;
    void LateUpdate() override;

private:
    PlayerController* Player();
    bool FrontFacing();
};
