/*
 * Builds two small demonstration scenes, one for rifle fire and one for an explosion, and
 * registers them by index and name. Each builder lays down daylight and ground, places its
 * scenery, calls Player for the director, effects, HUD and weapons, and finally adds a behaviour
 * that runs the action. Those behaviours count their own updates instead of seconds, so the action
 * starts on a known frame whatever the frame rate, which suits screenshots taken at a frame
 * number. RangeDemo steers the player's view and gun directly, while BlastDemo asks the director
 * for the explosion.
 */
#include "content/weapons/WeaponsRange.h"

#include "content/director/WorldDirector.h"
#include "content/fx/WorldEffects.h"
#include "content/hud/Hud.h"
#include "content/weapons/WeaponParts.h"
#include "content/weapons/WeaponRigs.h"
#include "content/world/Props.h"
#include "director/GameManager.h"
#include "content/common/GradientSky.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "player/Weapon.h"

namespace WeaponsRange {
namespace {

using WeaponParts::Paint;

constexpr int kRifleId = 3;

void SkyAndSun() { ApplyPreviewDaylight(Vector3(0.45f, -0.78f, 0.42f), 0.6f); }

// Cast concrete blocks with dark joints, readable so hits take their colour.
std::shared_ptr<Material> Concrete() {
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Courses are 32 pixels high and blocks 64 wide, with joints 2 pixels thick. Every
            // second course is shifted by half a block: at y = 10 the upright joints are at x = 0
            // and 64, at y = 40 they are at x = 32 and 96.
            const bool joint = y % 32 < 2 || (x + (y / 32 % 2) * 32) % 64 < 2;
            // The remainder runs from 0 to 4, so a pixel is brightened by at most 0.12. The
            // pattern is fixed, so the wall looks the same on each run.
            const float grain = 0.03f * static_cast<float>((x * 7 + y * 13) % 5);
            tex->SetPixel(x, y, joint ? Color(0.42f, 0.41f, 0.39f) : Color(0.72f + grain, 0.7f + grain, 0.66f + grain));
        }
    }
    tex->Apply();
    auto m = Material::Create("Mobile/Diffuse");
    m->SetMainTexture(tex);
    // On the 10 by 4 m wall one repeat covers 2.5 by 2 m, which makes a block 1.25 m long and 0.5
    // m high.
    m->SetMainTextureScale({4.f, 2.f});
    return m;
}

// A scenery cube with no parent. `pos` is its centre, so a block standing on the ground needs y at
// half its height, as the range wall has 2 for a height of 4. The collider is what shots and loose
// bodies meet.
GameObject* Block(const char* name, Vector3 pos, Vector3 size, const std::shared_ptr<Material>& mat) {
    GameObject* go = WeaponParts::Part(PrimitiveType::Cube, name, nullptr, pos, size, Vector3::zero, mat);
    go->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::On;
    go->AddComponent<BoxCollider>();
    return go;
}

// The player with the world's services, standing at `stand` looking along `yaw`.
Shooter* Player(Vector3 stand, float yaw) {
    // The director is set up first because the later steps rely on it; the weapons come last,
    // after the HUD, as WeaponRigs::Build requires.
    WorldDirector::Setup setup;
    setup.heroPoints[0] = stand;
    setup.heroPoints[1] = stand + Vector3(5.f, 0.f, 0.f);
    setup.heroYaw[0] = yaw;
    setup.heroYaw[1] = yaw;
    GameManager* gm = WorldDirector::Build(setup);
    // Without a director or a player the placement is skipped, but the remaining services are
    // still built.
    if (gm && gm->player) gm->player->transform()->SetPositionAndRotation(stand, Quaternion::Euler(0.f, yaw, 0.f));
    WorldEffects::Build();
    Hud::Build();
    return WeaponRigs::Build();
}

void Ground() {
    Block("Ground", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}, Paint(Color(0.5f, 0.56f, 0.4f, 1.f)));
    // Its top is at 0.01, one centimetre above the ground's top at 0, so the two surfaces do not
    // flicker through each other.
    Block("Range Floor", {0.f, -0.49f, 8.f}, {12.f, 1.f, 24.f}, Paint(Color(0.55f, 0.54f, 0.52f, 1.f)));
}

// Fires a burst at the wall, walking the aim a little between shots, then holds the last
// shot's muzzle flash on screen.
class RangeDemo final : public Behaviour {
public:
    Ref<Shooter> shooter;
    int frame = 0;

protected:
    void Update() override {
        Shooter* s = shooter.get();
        if (!s) return;
        // Counted after the null check, so the script does not advance without a shooter.
        ++frame;
        // The rifle comes out at frame 2, six frames ahead of the first shot.
        if (frame == 2) s->SwitchWeaponDirectly(kRifleId);
        // Repeated each frame from here on, so leftover recoil cannot lift the view again.
        if (frame >= 40) {
            // The thumb brings the view back down onto the holes.
            if (Look* l = s->look.get()) {
                l->pitch = 3.f;
                l->recoil = 0.f;
            }
        }
        // Even frames from 8 to 38, which makes 16 calls to Shoot.
        if (frame >= 8 && frame < 40 && frame % 2 == 0) {
            const float i = static_cast<float>(frame);
            if (Look* l = s->look.get()) {
                // The aim is set just before the shot. Pitch swings between -1 and 5 degrees and
                // yaw between -4 and 4, at different rates, so the holes scatter instead of
                // forming a line. Frame 8 gives a pitch of about 4.6 and a yaw of about 3.2.
                l->pitch = 2.f + 3.f * std::sin(i * 1.7f);
                l->yaw = 4.f * std::sin(i * 0.9f);
            }
            s->Shoot();
        }
    }
    void LateUpdate() override {
        Shooter* s = shooter.get();
        Weapon* gun = s ? s->CurrentGun.get() : nullptr;
        // Done in LateUpdate, after the frame's Update calls, so a flash switched off during
        // Update is on again before the frame is drawn.
        if (frame >= 40 && gun && gun->muzzle) gun->muzzle->gameObject()->SetActive(true);
    }
};

// Sets off a single explosion at `at` on its 30th update. The counter runs on past 30, so the
// blast does not repeat.
class BlastDemo final : public Behaviour {
public:
    Vector3 at;
    int frame = 0;

protected:
    void Update() override {
        if (++frame != 30) return;
        if (GameManager* gm = GameManager::Instance()) {
            // The radius comes from the director, so the blast reaches as far as its grenade
            // setting says.
            gm->MakeExplosion(at, static_cast<float>(gm->grenadeRadius), 1.f, false);
        }
    }
};

// A delivery van from primitives: a tall box body, a lower cab with its windscreen and side
// windows, bumpers, lights and four wheels. One box collider (2 x 2.2 x 4.6 m) round it all;
// the parts only show.
GameObject* Van(Vector3 pos, Color paint) {
    GameObject* van = GameObject::Create("Parked Van");
    van->transform()->SetPosition(pos);
    // The box reaches 1.1 m below the centre, so a van placed at y = 1.1 stands on the ground.
    van->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({2.f, 2.2f, 4.6f}); });
    Transform* t = van->transform();
    const auto body = Paint(paint), dark = Paint(Color(0.1f, 0.1f, 0.11f, 1.f));
    const auto glass = Paint(Color(0.2f, 0.28f, 0.36f, 1.f)), chrome = Paint(Color(0.75f, 0.76f, 0.78f, 1.f));
    const auto lamp = Paint(Color(1.f, 0.95f, 0.8f, 1.f)), rear = Paint(Color(0.8f, 0.1f, 0.08f, 1.f));
    auto part = [&](PrimitiveType type, const char* name, Vector3 at, Vector3 size, Vector3 euler,
                    const std::shared_ptr<Material>& m) {
        GameObject* p = WeaponParts::Part(type, name, t, at, size, euler, m);
        p->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::On;
    };
    // The floor is 1.1 m below the centre; +z is the front.
    part(PrimitiveType::Cube, "Box Body", {0.f, 0.15f, -0.55f}, {2.f, 1.9f, 3.3f}, Vector3::zero, body);
    part(PrimitiveType::Cube, "Cab", {0.f, -0.15f, 1.6f}, {1.96f, 1.3f, 1.1f}, Vector3::zero, body);
    part(PrimitiveType::Cube, "Bonnet", {0.f, -0.45f, 2.1f}, {1.94f, 0.7f, 0.4f}, Vector3::zero, body);
    // The negative turn about x leans the top of the glass back towards the cab.
    part(PrimitiveType::Cube, "Windscreen", {0.f, 0.12f, 2.06f}, {1.8f, 0.62f, 0.2f}, {-18.f, 0.f, 0.f}, glass);
    for (float side : {-1.f, 1.f}) {
        part(PrimitiveType::Cube, "Side Window", {side * 0.99f, 0.15f, 1.55f}, {0.04f, 0.5f, 0.8f}, Vector3::zero, glass);
        for (float z : {-1.45f, 1.55f}) {
            // The turn about z lays the cylinder across the van. With a diameter of 0.76 and its
            // centre at -0.72, the wheel touches the floor at -1.1.
            part(PrimitiveType::Cylinder, "Wheel", {side * 0.9f, -0.72f, z}, {0.76f, 0.14f, 0.76f}, {0.f, 0.f, 90.f}, dark);
            part(PrimitiveType::Cylinder, "Hub", {side * 1.0f, -0.72f, z}, {0.36f, 0.02f, 0.36f}, {0.f, 0.f, 90.f},
                 chrome);
        }
        part(PrimitiveType::Cube, "Headlight", {side * 0.7f, -0.4f, 2.31f}, {0.36f, 0.18f, 0.04f}, Vector3::zero, lamp);
        part(PrimitiveType::Cube, "Tail Light", {side * 0.85f, -0.3f, -2.21f}, {0.16f, 0.4f, 0.04f}, Vector3::zero, rear);
    }
    part(PrimitiveType::Cube, "Front Bumper", {0.f, -0.78f, 2.32f}, {2.02f, 0.22f, 0.14f}, Vector3::zero, dark);
    part(PrimitiveType::Cube, "Rear Bumper", {0.f, -0.8f, -2.24f}, {2.02f, 0.22f, 0.14f}, Vector3::zero, dark);
    part(PrimitiveType::Cube, "Rear Doors Seam", {0.f, 0.1f, -2.21f}, {0.03f, 1.7f, 0.02f}, Vector3::zero, dark);
    // One box right through the body: at 2.02 m wide it shows 1 cm on each flank, while its
    // shorter length keeps its ends hidden inside.
    part(PrimitiveType::Cube, "Side Stripe", {0.f, 0.25f, -0.55f}, {2.02f, 0.25f, 3.1f}, Vector3::zero,
         Paint(Color(0.97f, 0.97f, 0.95f, 1.f)));
    return van;
}

void BuildRange() {
    SkyAndSun();
    Ground();
    const auto concrete = Concrete();
    Block("Range Wall", {0.f, 2.f, 10.f}, {10.f, 4.f, 0.6f}, concrete);
    Block("Left Baffle", {-5.5f, 1.5f, 8.f}, {0.4f, 3.f, 12.f}, concrete);
    Block("Right Baffle", {5.5f, 1.5f, 8.f}, {0.4f, 3.f, 12.f}, concrete);
    Block("Bench", {0.f, 0.45f, 1.2f}, {3.f, 0.9f, 0.6f}, Paint(Color(0.45f, 0.3f, 0.18f, 1.f)));
    // Yaw 0 looks along +z, over the bench to the wall, whose near face is at z = 9.7.
    Shooter* s = Player({0.f, 0.f, 0.f}, 0.f);
    GameObject::Create("Range Demo")->AddComponent<RangeDemo>([&](RangeDemo& d) { d.shooter = s; });
}

void BuildBlast() {
    SkyAndSun();
    Ground();
    const Vector3 blast{0.f, 0.3f, 11.f};
    Props::FenceRun({-12.f, 0.f, 17.f}, {12.f, 0.f, 17.f}, Color(0.92f, 0.9f, 0.85f), nullptr);
    Props::Tree({5.f, 0.f, 18.f}, Props::TreeKind::Broadleaf, 1.f, nullptr);
    Props::Tree({-9.f, 0.f, 19.f}, Props::TreeKind::Conifer, 1.1f, nullptr);
    // A parked van the blast flings.
    GameObject* van = Van({-4.f, 1.1f, 12.f}, Color(0.85f, 0.3f, 0.2f, 1.f));
    // Van gives just a collider; the rigidbody added here is what lets the blast move it.
    van->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(1500.f); });
    for (int i = 0; i < 4; ++i) {
        // Two stacks of two: i % 2 picks the stack and i / 2 the layer. Crate 3 is at x = 3.2, y =
        // 0.9, resting on crate 1 at y = 0.3.
        GameObject* crate = Block("Crate", {2.5f + 0.7f * static_cast<float>(i % 2), 0.3f + 0.6f * static_cast<float>(i / 2), 11.f},
                                  Vector3::one * 0.6f, Paint(Color(0.6f, 0.45f, 0.25f, 1.f)));
        crate->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(20.f); });
    }
    Player({0.f, 0.f, -2.f}, 0.f);
    GameObject::Create("Blast Demo")->AddComponent<BlastDemo>([&](BlastDemo& d) { d.at = blast; });
}

}  // namespace

// Hands over the builder functions without calling them here.
void Register() {
    SceneManager::RegisterScene(kRangeIndex, kRangeName, &BuildRange);
    SceneManager::RegisterScene(kBlastIndex, kBlastName, &BuildBlast);
}

}  // namespace WeaponsRange
