#pragma once

// The one person every character of the game is made from: a low-poly skinned body on a
// named bone hierarchy, four material slots (skin, shirt, trousers, shoes), attachment
// points for headwear, eyewear, moustaches, beards and held items, proportions by parameter
// and a library of clips made in code, played by an animator with a humanoid avatar.
//
//   GameObject* man = Humanoid::Create("Pedestrian", Humanoid::Proportions::For(Humanoid::Build::Man),
//                                      Humanoid::Clothes::Casual());
//   man->GetComponent<Animator>()->SetTrigger("Wave");
//
// The object's children: 0 "Body" (the SkinnedMeshRenderer, materials by Slot), 1 "Armature"
// (the bones, from "Hips" down; every bone keeps its name for clips and lookups). The head is
// the armature's child 2, 0, 0, 1, 0, 1. The bones rest with no rotation, so a clip's key is
// the turn from standing straight, arms hanging.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Avatar.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class AnimationClip;
class AnimatorController;
class AvatarMask;
class GameObject;
class Material;
class Mesh;
class Transform;

namespace Humanoid {

// Material slots of the body, in sub-mesh order.
enum Slot { kSkin = 0, kShirt = 1, kTrousers = 2, kShoes = 3, kSlotCount = 4 };

enum class Build { Man, Woman, Child, Heavy, Zombie };

// The body's shape. Lengths in metres; the other numbers scale the man's measures.
struct Proportions {
    float height = 1.8f;      // feet to the top of the head
    float shoulders = 1.f;    // width
    float hips = 1.f;         // width
    float girth = 1.f;        // thickness of the trunk
    float belly = 0.f;        // 0..1, forward and round
    float bust = 0.f;         // 0..1
    float head = 1.f;         // size against the body
    float limbs = 1.f;        // thickness of arms and legs
    float armLength = 1.f;
    float sleeves = 0.35f;    // share of the arm the shirt covers (0.35 short sleeves, 1 long)
    float trousers = 1.f;     // share of the leg the trousers cover (1 to the ankle, 0.45 shorts)
    bool skirt = false;       // the trousers slot is a skirt to the knee
    bool longHair = false;
    bool bald = false;
    Color hair{0.16f, 0.11f, 0.07f};

    static Proportions For(Build build);
};

// Plain colours for the four slots (costumes put textures on the same materials).
struct Clothes {
    Color skin{0.93f, 0.74f, 0.6f};
    Color shirt{0.25f, 0.45f, 0.75f};
    Color trousers{0.22f, 0.24f, 0.3f};
    Color shoes{0.15f, 0.12f, 0.1f};

    static Clothes Casual();
};

// Bone names, in the order of HumanBodyBones (bone index i of the mesh is body part i).
inline constexpr std::array<const char*, Avatar::kBoneCount> kBoneNames = {
    "Hips", "Spine", "Chest", "UpperChest", "Neck", "Head", "LeftEye", "RightEye",
    "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot", "RightToes"};

// Attachment points (empty objects below the bones), by name.
inline constexpr const char* kHeadwear = "Headwear";
inline constexpr const char* kEyewear = "Eyewear";
inline constexpr const char* kMoustache = "Moustache";
inline constexpr const char* kBeard = "Beard";
inline constexpr const char* kHeldItemRight = "HeldItemR";
inline constexpr const char* kHeldItemLeft = "HeldItemL";
inline constexpr const char* kBack = "Back";            // on the chest: bags, a slung gun
inline constexpr const char* kCollar = "Collar";        // on the neck: ties, chains
inline constexpr const char* kLeftFootGoal = "LeftFootGoal";    // beside the hips, for foot IK
inline constexpr const char* kRightFootGoal = "RightFootGoal";

// Where each bone stands when the body is bound (metres, the character's own space).
std::array<Vector3, Avatar::kBoneCount> BindPositions(const Proportions& p);
// The skinned body for these proportions: four sub-meshes, 24 bones, bind poses set.
std::shared_ptr<Mesh> BuildMesh(const Proportions& p);

// The avatar naming the bones above, shared by every humanoid animator.
std::shared_ptr<Avatar> HumanAvatar();
// The bones from the spine up (for a gesture layer over walking legs).
std::shared_ptr<AvatarMask> UpperBodyMask();

// The clip library: "Idle", "WalkSlow", "Walk", "WalkFast", "Run", "Sit", "Phone", "Wave",
// "Talk", "Fight", "Hit", "Fall", "Die", "ZombieWalk", "Dance1".."Dance10", the boogie bomb's
// "Boogie1" and "Boogie2", the people's "Tumble" (the fall, for people), and the fighters'
// "Aim", "AimThrow", "Baton", "BatSwing", "Claw", "Bite", "Roar", "ZombieRun", "Lurk",
// "Swagger" and "Duck". The people's fighting clips and "Tumble" carry the people's hooks as
// events ("Shoot", "ThrowGrenade", "ApplyDamage", "HitPlayer", "StopAgent", "StopAgentAnim",
// "BecomeIdle", "Duck"); the other clips carry none. Built once.
const std::map<std::string, std::shared_ptr<AnimationClip>>& Clips();
std::shared_ptr<AnimationClip> Clip(const std::string& name);
// A graph over the library: float "Speed" (m/s) moves between idle, walking and running;
// triggers "Wave", "Talk", "Phone", "Sit", "Fight", "Hit", "Fall", "Die", "Idle" and
// "Dance" (with int "DanceId" 1..10) jump to those states; the base layer runs the IK pass;
// layer "Gesture" (upper body, weight 0 until raised) plays "Wave" over walking legs.
std::shared_ptr<AnimatorController> DefaultController();

// The whole character: mesh, bones, attachment points, materials and an animator. People of
// the same proportions share one body mesh (never changed by its renderers).
GameObject* Create(const std::string& name, const Proportions& p, const Clothes& c);
// The four slot materials for these clothes (each its own material).
std::vector<std::shared_ptr<Material>> Materials(const Clothes& c);
// A bone or attachment point of a character made by Create (null when none).
Transform* Find(GameObject* character, const char* boneOrPoint);

// Ragdoll: bodies, capsules and character joints on the character's own bones (pelvis,
// spine, head, arms, legs), kinematic until `SetRagdoll(character, true)`.
void BuildRagdoll(GameObject* character, float totalMass = 70.f);
void SetRagdoll(GameObject* character, bool on);
// Copies every bone's local pose from one humanoid rig onto another of the same names (the
// living body's pose onto its ragdoll at the moment of death).
void CopyPose(Transform* fromRoot, Transform* toRoot);

}  // namespace Humanoid
