#include "content/minigames/Football.h"

// Sections: tuning; the pitch (goal triggers, nets, optional ground); the footballers; the
// ball; the camera; Build; the world's entry.

#include <algorithm>
#include <string>
#include <vector>

#include "activities/FootBallManager.h"
#include "activities/FootBallerAI.h"
#include "content/characters/Humanoid.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldAnchors.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "interface/UIManager.h"

namespace Football {
namespace {

// ---- tuning ----------------------------------------------------------------------------------

constexpr float kBallRadius = 0.17f;   // a touch over a real ball's, so it reads on a phone
constexpr float kBallMass = 0.45f;     // kg
constexpr float kPlayerSpeed = 6.f;    // m/s: a little faster than anyone else on the pitch
constexpr float kNetDepth = 1.4f;      // m behind the goal line
constexpr float kWallHalfWidth = 24.f, kWallHalfLength = 38.5f, kWallHeight = 8.f;
constexpr float kCamBack = 6.5f, kCamUp = 3.4f, kCamLookUp = 1.f, kCamFollow = 6.f;

constexpr Color kRedShirt{0.86f, 0.14f, 0.14f}, kRedShorts{0.95f, 0.95f, 0.95f};
constexpr Color kBlueShirt{0.13f, 0.36f, 0.88f}, kBlueShorts{0.08f, 0.12f, 0.25f};
constexpr Color kSocksRed{0.75f, 0.1f, 0.1f}, kSocksBlue{0.95f, 0.95f, 0.95f};

struct Spot {
    const char* name;
    bool red;
    bool player;
    Vector3 local;  // on the pitch: z towards the red goal
    float speed;    // m/s
};

// Red kicks off from the centre line; blue waits in its own half.
constexpr Spot kSpots[] = {
    {"Red Striker", true, true, {0.f, 0.f, -2.5f}, kPlayerSpeed},
    {"Red Left", true, false, {-9.f, 0.f, -10.f}, 4.2f},
    {"Red Back", true, false, {6.f, 0.f, -22.f}, 3.8f},
    {"Blue Striker", false, false, {2.f, 0.f, 9.f}, 4.4f},
    {"Blue Right", false, false, {-8.f, 0.f, 14.f}, 4.f},
    {"Blue Back", false, false, {0.f, 0.f, 26.f}, 3.8f},
};

Transform* Child(Transform* parent, const std::string& name, Vector3 local, float yaw = 0.f) {
    return VenueKit::Group(parent, name, local, yaw);
}

// ---- the pitch -------------------------------------------------------------------------------

// A net panel: an unseen solid that stops the ball, drawn as a mesh of thin strings so the
// goal mouth reads as a net and not as a wall. `size` has one thin axis, the panel's normal.
constexpr float kMesh = 0.34f, kString = 0.025f;

void NetPanel(Transform* pitch, const char* name, Vector3 centre, Vector3 size, const std::shared_ptr<Material>& string) {
    VenueKit::Solid(pitch, name, centre, size, string)->GetComponent<MeshRenderer>()->SetEnabled(false);
    const int thin = size.x < size.y && size.x < size.z ? 0 : (size.y < size.z ? 1 : 2);
    for (int along = 0; along < 3; ++along) {
        if (along == thin) continue;
        // Strings running along `along`, spaced over the panel's other wide axis.
        const int across = 3 - thin - along;
        const int n = std::max(1, static_cast<int>(size[across] / kMesh));
        for (int i = 0; i <= n; ++i) {
            Vector3 at = centre, dims = Vector3::one * kString;
            at[across] += -0.5f * size[across] + size[across] * static_cast<float>(i) / static_cast<float>(n);
            dims[along] = size[along];
            VenueKit::Trim(pitch, "String", at, dims, string);
        }
    }
}

// The nets behind each goal mouth catch the ball; a trigger just inside them counts it.
void Goals(Transform* pitch, const Options& options) {
    const auto net = VenueKit::Paint(Color(0.92f, 0.94f, 0.96f, 1.f));
    const auto post = VenueKit::Paint(Color::white);
    for (float end : {1.f, -1.f}) {
        const float line = end * kHalfLength;
        Transform* goal = Child(pitch, end > 0 ? kRedGoal : kBlueGoal, {0.f, 0.f, line});
        // The back net and its two sides; the net's top slopes back from the crossbar.
        const float back = end * (kHalfLength + kNetDepth);
        NetPanel(pitch, "Back Net", {0.f, kGoalHeight * 0.4f, back}, {2 * kGoalHalfWidth, kGoalHeight * 0.8f, 0.05f}, net);
        for (float side : {-1.f, 1.f}) {
            NetPanel(pitch, "Side Net", {side * kGoalHalfWidth, kGoalHeight * 0.45f, end * (kHalfLength + kNetDepth * 0.5f)},
                     {0.05f, kGoalHeight * 0.9f, kNetDepth}, net);
        }
        NetPanel(pitch, "Roof Net", {0.f, kGoalHeight * 0.9f, end * (kHalfLength + kNetDepth * 0.5f)},
                 {2 * kGoalHalfWidth, 0.05f, kNetDepth}, net);
        if (options.ownGround) {
            for (float side : {-1.f, 1.f}) {
                VenueKit::Solid(pitch, "Post", {side * kGoalHalfWidth, kGoalHeight * 0.5f, line}, {0.15f, kGoalHeight, 0.15f}, post);
            }
            VenueKit::Solid(pitch, "Crossbar", {0.f, kGoalHeight, line}, {2 * kGoalHalfWidth + 0.15f, 0.15f, 0.15f}, post);
        }
        (void)goal;
    }
    // Unseen walls a little past the lines keep the ball (and everyone) on the pitch.
    const auto unseen = VenueKit::Paint(Color::white);
    for (float side : {-1.f, 1.f}) {
        VenueKit::Solid(pitch, "Touch Wall", {side * kWallHalfWidth, kWallHeight * 0.5f, 0.f},
                        {0.3f, kWallHeight, 2.f * kWallHalfLength}, unseen)->GetComponent<MeshRenderer>()->SetEnabled(false);
        VenueKit::Solid(pitch, "End Wall", {0.f, kWallHeight * 0.5f, side * kWallHalfLength},
                        {2.f * kWallHalfWidth, kWallHeight, 0.3f}, unseen)->GetComponent<MeshRenderer>()->SetEnabled(false);
    }
    // Both triggers on the pitch's own object, where its manager hears them.
    for (float end : {1.f, -1.f}) {
        pitch->gameObject()->AddComponent<BoxCollider>([&](BoxCollider& c) {
            c.SetIsTrigger(true);
            c.SetCenter({0.f, kGoalHeight * 0.45f, end * (kHalfLength + 0.3f + kNetDepth * 0.35f)});
            c.SetSize({2 * kGoalHalfWidth - 0.2f, kGoalHeight * 0.9f, kNetDepth * 0.7f});
        });
    }
}

// A flat green with its lines and a navigation bake, for scenes without the town.
void OwnGround(Transform* pitch) {
    const auto grass = VenueKit::Paint(Color(0.3f, 0.62f, 0.28f));
    const auto line = VenueKit::Paint(Color::white);
    GameObject* green = VenueKit::Solid(pitch, "Grass", {0.f, -0.25f, 0.f}, {60.f, 0.5f, 90.f}, grass);
    green->SetTag("Ground");
    for (float x : {-22.f, 22.f}) VenueKit::Trim(pitch, "Touch Line", {x, 0.005f, 0.f}, {0.2f, 0.01f, 72.f}, line);
    for (float z : {-kHalfLength, 0.f, kHalfLength}) VenueKit::Trim(pitch, "Line", {0.f, 0.005f, z}, {44.f, 0.01f, 0.2f}, line);
    pitch->gameObject()->AddComponent<NavMeshSurface>([](NavMeshSurface& n) {
        n.settings.agentRadius = 0.3f;
        n.settings.voxelSize = 0.25f;
        n.settings.tileSize = 64;
    });
}

// ---- the footballers -------------------------------------------------------------------------

// Gives the computer footballers' run to the animator from how fast their agent goes.
class FootballerGait final : public Behaviour {
protected:
    void Update() override {
        const NavMeshAgent* a = GetComponent<NavMeshAgent>();
        Animator* anim = GetComponent<Animator>();
        if (!a || !anim || !a->enabled()) return;
        anim->SetFloat("fwd", a->velocity().magnitude() > 0.6f ? 3.f : 0.f, 0.1f, Time::deltaTime());
    }
};

Humanoid::Clothes Kit(bool red) {
    Humanoid::Clothes c;
    c.shirt = red ? kRedShirt : kBlueShirt;
    c.trousers = red ? kRedShorts : kBlueShorts;
    c.shoes = red ? kSocksRed : kSocksBlue;
    return c;
}

// The player's own: a yellow marker just over the head and a yellow spot under the feet, so
// from the camera behind him he is told from the man ahead of him at a glance.
void Marker(GameObject* man) {
    const auto yellow = VenueKit::Paint(Color(1.f, 0.85f, 0.15f));
    GameObject* cone = Primitives::CreatePrimitive(PrimitiveType::Cone, "Player Marker");
    cone->transform()->SetParent(man->transform(), false);
    cone->transform()->SetLocalPosition({0.f, 2.02f, 0.f});
    cone->transform()->SetLocalEulerAngles({180.f, 0.f, 0.f});
    cone->transform()->SetLocalScale({0.24f, 0.22f, 0.24f});
    cone->GetComponent<MeshRenderer>()->SetSharedMaterial(yellow);
    GameObject* spot = Primitives::CreatePrimitive(PrimitiveType::Cylinder, "Player Spot");
    spot->transform()->SetParent(man->transform(), false);
    spot->transform()->SetLocalPosition({0.f, 0.012f, 0.f});
    spot->transform()->SetLocalScale({0.8f, 0.005f, 0.8f});
    spot->GetComponent<MeshRenderer>()->SetSharedMaterial(yellow);
    if (Collider* c = spot->GetComponent<Collider>()) c->SetEnabled(false);
}

FootBallerAI* Footballer(Transform* pitch, const Spot& s, Transform* redGoal, Transform* blueGoal,
                         const std::shared_ptr<AnimatorController>& graph, int number) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Humanoid::Build::Man);
    p.trousers = 0.42f;  // shorts
    p.sleeves = 0.3f;
    p.height = 1.72f + 0.04f * static_cast<float>(number % 3);
    GameObject* man = Humanoid::Create(s.name, p, Kit(s.red));
    man->transform()->SetParent(pitch, false);
    man->transform()->SetLocalPosition(s.local);
    man->transform()->SetLocalEulerAngles({0.f, s.red ? 0.f : 180.f, 0.f});
    man->SetTag("PPL");
    man->GetComponent<Animator>()->SetRuntimeAnimatorController(graph);
    man->GetComponent<Animator>()->cullingMode = AnimatorCullingMode::AlwaysAnimate;

    CapsuleCollider* body = man->AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
        c.SetRadius(0.3f);
        c.SetHeight(p.height);
        c.SetCenter({0.f, p.height * 0.5f, 0.f});
    });
    man->AddComponent<Rigidbody>([&](Rigidbody& r) {
        r.SetMass(70.f);
        r.SetFreezeRotation(true);
        r.SetIsKinematic(!s.player);  // the computer's agent carries it
    });
    Humanoid::BuildRagdoll(man, 70.f);
    // The falling parts never push against the footballer's own capsule.
    for (Collider* part : man->GetComponentsInChildren<Collider>(true)) {
        if (part != body) Physics::IgnoreCollision(body, part, true);
    }
    if (!s.player) {
        man->AddComponent<NavMeshAgent>([&](NavMeshAgent& a) {
            a.radius = 0.35f;
            a.height = p.height;
            a.acceleration = 12.f;
            a.angularSpeed = 360.f;
        });
        man->AddComponent<FootballerGait>();
    } else {
        Marker(man);
    }
    return man->AddComponent<FootBallerAI>([&](FootBallerAI& f) {
        f.IsPlayer = s.player;
        f.speed = s.speed;
        f.myGoal = s.red ? redGoal : blueGoal;
        f.foot = Humanoid::Find(man, "RightFoot");
    });
}

// ---- the ball --------------------------------------------------------------------------------

Rigidbody* Ball(Transform* pitch) {
    GameObject* ball = Primitives::CreatePrimitive(PrimitiveType::Sphere, kBall);
    ball->SetTag("Phzx");
    ball->transform()->SetParent(pitch, false);
    ball->transform()->SetLocalPosition({0.f, kBallRadius, 0.f});
    ball->transform()->SetLocalScale(Vector3::one * (2.f * kBallRadius));
    ball->GetComponent<MeshRenderer>()->SetSharedMaterial(VenueKit::Paint(Color(0.97f, 0.97f, 0.95f)));
    // Black patches round the ball, so its roll shows.
    const auto patch = VenueKit::Paint(Color(0.08f, 0.08f, 0.1f));
    const Vector3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vector3 d : dirs) {
        GameObject* spot = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Patch");
        spot->transform()->SetParent(ball->transform(), false);
        spot->transform()->SetLocalPosition(d * 0.33f);
        spot->transform()->SetLocalScale(Vector3::one * 0.42f);
        spot->GetComponent<MeshRenderer>()->SetSharedMaterial(patch);
    }
    ball->AddComponent<SphereCollider>([](SphereCollider& c) {
        c.SetRadius(0.5f);
        PhysicMaterial m;
        m.name = "Football";
        m.bounciness = 0.55f;
        m.dynamicFriction = m.staticFriction = 0.5f;
        c.SetMaterial(m);
    });
    return ball->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetMass(kBallMass);
        r.SetDrag(0.25f);
        r.SetAngularDrag(1.5f);
        r.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    });
}

// ---- the camera ------------------------------------------------------------------------------

// Stays behind and above the player's footballer, looking a little over his head.
class FootballCamera final : public Behaviour {
public:
    Ref<FootBallManager> pitch;
    Ref<GameObject> canvas;  // the pitch's canvas, shown exactly while the match is

protected:
    void OnEnable() override {
        snap_ = true;
        if (GameObject* c = canvas.get()) c->SetActive(true);
    }
    void OnDisable() override {
        if (GameObject* c = canvas.get()) c->SetActive(false);
    }
    void LateUpdate() override {
        const FootBallManager* m = pitch.get();
        const FootBallerAI* p = m ? m->player.get() : nullptr;
        if (!p) return;
        const Transform* t = p->transform();
        Vector3 flat = t->forward();
        flat.y = 0.f;
        flat = flat.normalized();
        const Vector3 want = t->position() - flat * kCamBack + Vector3::up * kCamUp;
        const float k = snap_ ? 1.f : Mathf::Clamp01(Time::deltaTime() * kCamFollow);
        transform()->SetPosition(Vector3::Lerp(transform()->position(), want, k));
        transform()->LookAt(t->position() + Vector3::up * kCamLookUp + flat * 2.f);
        snap_ = false;
    }

private:
    bool snap_ = true;
};

GameObject* MakeCamera(GameObject* miniGame, FootBallManager* pitch) {
    GameObject* cam = GameObject::Create(kCamera);
    cam->transform()->SetParent(miniGame->transform(), false);
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.nearClipPlane = 0.2f;
        c.farClipPlane = 1500.f;
        c.depth = 5.f;
    });
    cam->AddComponent<AudioListener>();
    cam->AddComponent<FootballCamera>([&](FootballCamera& f) { f.pitch = pitch; });
    return cam;
}

}  // namespace

// ---- Build -----------------------------------------------------------------------------------

FootBallManager* Build(GameObject* miniGame, Vector3 centre, float yaw, const Options& options) {
    // Built switched off, so the pitch records its places and the footballers take their
    // parts only once everything is there.
    const bool wasActive = miniGame->activeSelf();
    miniGame->SetActive(false);
    GameObject* pitchObject = GameObject::Create(kPitch);
    Transform* pitch = pitchObject->transform();
    pitch->SetParent(miniGame->transform(), false);
    pitch->SetPositionAndRotation(centre, Quaternion::Euler(0.f, yaw, 0.f));
    if (options.ownGround) OwnGround(pitch);
    Goals(pitch, options);
    Transform* redGoal = pitch->Find(kRedGoal);
    Transform* blueGoal = pitch->Find(kBlueGoal);
    Rigidbody* ball = Ball(pitch);

    // The manager first, so every footballer finds the ball on it when made.
    FootBallManager* manager = pitchObject->AddComponent<FootBallManager>([&](FootBallManager& m) { m.ball = ball; });
    const auto graph = Controller();
    int number = 0;
    for (const Spot& s : kSpots) {
        FootBallerAI* f = Footballer(pitch, s, redGoal, blueGoal, graph, number++);
        manager->stuff.emplace_back(f->transform());
    }
    manager->stuff.emplace_back(ball->transform());
    GameObject* canvas = BuildCanvas(miniGame, *manager);
    MakeCamera(miniGame, manager)->GetComponent<FootballCamera>()->canvas = canvas;
    miniGame->SetActive(wasActive);
    return manager;
}

void BuildInWorld(UIManager* hud) {
    Transform* anchor = WorldAnchors::Find(kAnchor);
    if (!anchor || !hud) return;
    Build(anchor->gameObject(), kWorldCentre, kWorldYaw);
    anchor->gameObject()->SetActive(false);
    hud->MiniGames.emplace_back(anchor->gameObject());
}

}  // namespace Football
