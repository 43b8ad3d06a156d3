#pragma once

// The rig on every player object's third-person body. On remote copies it dresses the body
// in the player's costume, turns the head toward where he looks, points the held gun and
// eases the left hand onto it while he aims or shoots, and draws the spawn-protection
// outline. The owner's copy keeps it disabled (he never sees his own body) but still calls
// it to dress the body in the local costume and to speak.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "shared/Costume.h"

class Animator;
class AudioClip;
class AudioSource;
class SkinnedMeshRenderer;
class Texture2D;
class VrelTemplate;

class AvatarIk final : public Behaviour {
public:
    // ---- costume ----
    Ref<VrelTemplate> vrelTemplate;  // the catalogue the pieces and textures come from
    // Attachment points on the body's head, and the same on the death ragdoll.
    Ref<Transform> headwear, eyewear, moustaches;
    Ref<Transform> rHead, rEyeWear, rMoustache;
    Ref<SkinnedMeshRenderer> ragdollRend;  // the death ragdoll's mesh
    Ref<SkinnedMeshRenderer> smr;          // the body's mesh: the rig object's first child
    // On the owner's copy the cross-scene costume itself (handed over at creation), so a
    // change in the store shows here too; elsewhere this copy's own.
    std::shared_ptr<Costume> myCostume = std::make_shared<Costume>();
    int costumesShown = 0;  // how many times the body was dressed

    // ---- look, gun and left hand ----
    Ref<Animator> anim;          // the body's animator, taken at start
    Ref<Animator> faceAnim;      // the face's animator (trigger "Speak")
    Ref<AudioSource> aud;        // the voice; the rig object's own when none is given
    Vector3 lookAtPos;           // where the player looks, written every frame by the player
    Ref<Transform> LookTarget;   // follows lookAtPos smoothly; made at start, goes with the rig
    bool applyIK = false;        // gun pointing and IK, on 4 s after start
    bool IsAiming = false;
    bool IsShooting = false;     // true for 0.3 s after each shot relay
    Ref<Transform> leftHandPos;  // left-hand hold on the held gun; none for melee and throwables
    Quaternion gunDefaultRot = Quaternion::identity;  // the held gun's local turn at creation
    Ref<Transform> myGun;        // the held gun model
    float ikWeight = 0.f;        // the left hand's current IK weight

    // ---- voice ----
    std::array<std::int32_t, 3> myQuote{};  // the voice line's word ids
    float quotePitch = 1.f;                 // the voice's pitch

    // Dresses the body and the death ragdoll. Pieces are only added: twice puts two sets on.
    void SetMyCostume(std::int32_t head, std::int32_t eye, std::int32_t moustache, std::int32_t beard,
                      std::int32_t skin, std::int32_t shirt, std::int32_t pant, std::int32_t shoes);
    // The catalogue's skin at myCostume's skinId (the first-person arms wear the local one).
    std::shared_ptr<Texture2D> GetSkinTexture() const;
    void SetMyQuote(std::int32_t w1, std::int32_t w2, std::int32_t w3, float p);

    void SetShootingTrue();  // from the shot relays; holds the hand on the gun for 0.3 s
    void UnShoot();          // by name, 0.3 s after the last shot
    void EnableIK();         // by name, 4 s after start
    void EnableSpawnProtection();   // every body material outlined in cyan
    void DisableSpawnProtection();  // back to the plain diffuse shader

    void OnAnimatorIK(int layer);

    static constexpr float kIKDelay = 4.f;        // seconds after start
    static constexpr float kShotHold = 0.3f;      // seconds the hand stays on after a shot
    static constexpr float kLookFollow = 20.f;    // look target's easing, per second
    static constexpr float kGunReturn = 8.f;      // gun's easing back to rest, per second
    static constexpr float kHandOn = 3.f;         // left hand onto the gun, per second
    static constexpr float kHandOff = 10.f;       // and off it
    // The root's name and "'s lookTarget" name the look target.
    static constexpr const char* kLookTargetSuffix = "'s lookTarget";

    // ---- speaking the voice line (AvatarIkVoice.cpp) ----
    // (`aud` and `faceAnim` above are the voice and the face.)
    int currentWord = 0;       // index in myQuote of the next word to speak
    // Speaks the next word of the line and schedules the one after it by that word's own
    // length; back at the first word after the third. Does nothing while a word is pending.
    void PlayQuote();
    // Plays `clip` once on the voice (the dance tune).
    void PlayAudio(const std::shared_ptr<AudioClip>& clip);
    // Whether the next word of a line is still to come.
    bool IsSpeaking() const;
    // The voice: `aud`, or the rig object's own source when none was given.
    AudioSource* Voice();
    // ---- end of speaking the voice line ----

    // "OnAnimatorIK", "EnableIK", "UnShoot", and the voice's "PlayQuote" (DeclareVoice).
    static void Declare(Declarations<AvatarIk>& d);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetBodyCapsule();
    void FindBodyMesh();
    void WearItem(Transform* parent, std::int32_t id, Transform* onBody, Transform* onRagdoll, const char* what);
    void Paint(SkinnedMeshRenderer* mesh, const std::array<std::shared_ptr<Texture2D>, 4>& textures);
    void SetShader(const char* shaderName, bool outlined);
    bool clampLogged_ = false;  // a costume id outside the catalogue is logged once per rig
    static void DeclareVoice(Declarations<AvatarIk>& d);  // AvatarIkVoice.cpp
};
