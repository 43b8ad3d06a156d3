#pragma once

// The match scene's bank of particle effects: one reused system per kind of effect, moved
// to where it is wanted and played there; only a blast that goes off while the shared
// explosion still plays gets a copy of its own, gone 5 s later. Blasts shake the main
// camera through the camera-shake package, by distance. At start it takes the blood
// setting, the hit particles' colour and the first-person look, and puts the chosen
// quality's shader on its materials, once. Everything it shows is local to this client.
// One per match scene (Instance).

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class Look;
class Material;
class ParticleSystem;
class Transform;

class MPFxManager final : public Singleton<MPFxManager> {
public:
    // The first-person camera is posed by its mover every frame: blasts shake its parent.
    static constexpr const char* kFirstPersonCamName = "FirstPersonCharacter_Cam";
    static constexpr const char* kTopShader = "Mobile/Bumped Specular";
    static constexpr const char* kPlainShader = "Mobile/Diffuse";
    static constexpr int kTopQuality = 4;            // ProgressManager.qualityLevel's highest
    static constexpr float kExplosionCopyLife = 5.f;  // seconds
    static constexpr float kNoShakeFrom = 100.f;      // metres

    Ref<ParticleSystem> hitPs;      // bullet hits: one particle a hit
    Ref<ParticleSystem> clapPs;     // a paid throw that cannot be paid
    Ref<ParticleSystem> bloodPs;
    Ref<ParticleSystem> explosionPs;
    Ref<ParticleSystem> fencePs;    // splinters of a broken fence
    Ref<ParticleSystem> treePs;     // a broken tree
    Ref<ParticleSystem> rainbowXplosion;  // the boogie bomb's burst
    // Materials whose shader follows the chosen quality; emptied at start, so once a scene.
    std::vector<std::shared_ptr<Material>> UltraMats;
    Color defaultHitColor;   // hitPs's start colour as the scene set it, taken at start
    bool showblood = false;  // the player's blood setting, taken at start
    Ref<Look> look;          // the main camera's look at start; vehicle exits set its yaw

    // Moves the hit particles to `pos` and emits exactly one there.
    void PlayHit(Vector3 pos);
    // Only with blood on.
    void PlayBloodPs(Vector3 pos);
    // The blast's effect, then the main camera's shake by its distance from `pos`.
    void PlayExplosionPs(Vector3 pos);
    // Nothing from 100 m on; otherwise one shake of magnitude 4 at the blast down to 0 at
    // 100 m, on `t` or, for the first-person camera, on its parent.
    void ShakeCam(Transform* t, float dist);
    void PlayFencePs(Vector3 pos, Vector3 eulerRot);
    // Moves `ps` to `pos` and plays it (the tree break, the boogie burst).
    void PlayGloabalPs(ParticleSystem* ps, Vector3 pos);

    // 4 at the blast, falling by 0.04 a metre; 0 from 100 m on.
    static float ShakeMagnitude(float dist);

    static void Declare(Declarations<MPFxManager>& d);

protected:
    void Start() override;
};
