#pragma once

// The world's people: the pedestrian template "man" (the humanoid with sprite eyes and mouth,
// look parts, a navigation agent, a hittable capsule, a ragdoll under its rig and a culled
// renderer), its animator graph with every parameter the behaviour sets, the suits people
// are dressed in, and the crowd manager with the idle people and shopkeepers of the city.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "engine/math/Vector3.h"

class AIManager;
class AnimatorController;
class FxManager;
class GameObject;
class ManAI;
class Prefab;
class Sprite;
class Texture2D;

namespace Pedestrians {

inline constexpr const char* kTemplateName = "man";
inline constexpr float kCapsuleHeight = 1.8f, kCapsuleRadius = 0.3f;

// The graph: int "Walk" 1..3 walks, int "Dance" (1..10, 12, 16) dances, triggers
// "UseMobile", "SitNAim", "Angry", "Talk", "Hi_0".."Hi_5", "Dance1"/"Dance2" (the boogie),
// "Run1", "Run2", "Run3", "Tumble", "Idle", "Duck", "Fight", "Attack", bools "Stand",
// "Hit_1", "Hit_2". The base layer runs the IK pass (head look-at); greetings play on the
// upper body over walking legs.
std::shared_ptr<AnimatorController> Controller();
// The walk and dance numbers, triggers and flags every person's code sets on its animator
// (greetings, moods, the phone, dances, runs, the tumble and the fight), for graphs of
// people built elsewhere.
void AddPersonParameters(AnimatorController& c);

// Every walking person's body: the humanoid on `graph` with its ragdoll under "rig", the hit
// capsule (tag "PPL"), a navigation agent (off until the behaviour's start), a voice, sprite
// eyes and mouth, and the culled renderer. `setup` fills the behaviour before its Awake.
GameObject* BuildPerson(const std::string& name, const Humanoid::Proportions& p, const Humanoid::Clothes& c,
                        std::shared_ptr<AnimatorController> graph, const std::function<void(GameObject*, ManAI&)>& setup);

// Registers the template (once per process) and returns it.
const Prefab* Template();

// How a placed person stands.
enum class Pose { Walk, Phone, Sit, Angry, Dance, Shopkeeper };
struct Placement {
    Vector3 position;   // feet
    float yaw = 0.f;    // degrees
    Pose pose = Pose::Walk;
    int danceId = 0;    // for Pose::Dance: the dance held (-1 a random one)
};
// A person of the template set up for `p`: idle poses are IsIdle, shopkeepers IsShopkeeper.
GameObject* Place(const Placement& p);

// Suits for FxManager.clotheTextures and the zombie clothes (shooter, fighter).
std::vector<std::shared_ptr<Texture2D>> Suits();
std::vector<std::shared_ptr<Texture2D>> ZombieClothes();
void Dress(FxManager& fx);
std::shared_ptr<Sprite> AngryEyes();

// The crowd manager of the world, with its targets, and the city's idle people and shops.
AIManager* Build(const std::vector<Vector3>& manTargets);
// The idle people and shopkeepers placed in the city (used by Build).
std::vector<Placement> CityPeople();

}  // namespace Pedestrians
