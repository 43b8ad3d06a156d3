/*
 * Registers three scenes that show rifle fire at a wall with no network behind them. Build lays
 * out sky, sounds, effects, map, HUD and game manager, and adds a Stager last. The Stager's Start
 * puts up the wall and then takes one of two routes. For a watcher's view it makes a remote-style
 * copy and a Burst that calls the copy's hit relay directly on a timer; for the shooter's own view
 * it builds the local player and HeldFire keeps the HUD's fire button down.
 */
#include "content/online/RelayPreview.h"

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchEffects.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchWorld.h"
#include "content/weapons/WeaponParts.h"
#include "content/weapons/WeaponTemplates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "interface/TouchControls.h"

namespace RelayPreview {
namespace {

// Serves both as the map number for MapCentre and as the index into the built world's mapPrefabs.
constexpr int kYardMap = 2;
constexpr int kRifle = 1;
constexpr float kShotGap = 0.1f;          // the assault rifle's time between shots
// Width, height and thickness. Positions refer to the wall's centre, so half the height stands it
// on the ground and half the thickness finds its face.
const Vector3 kWallSize{6.f, 3.f, 0.3f};

Vector3 Ground(Vector3 at) { return MatchPreviewKit::Ground(at); }
Camera* Watcher(Vector3 from, Vector3 at) { return MatchPreviewKit::Watcher(from, at, 55.f); }

// The shooter's copy as a remote copy shows him, rifle in hand.
MPPlayerController* Shooter(Vector3 at, float yaw) {
    MPPlayerController* p = MatchPreviewKit::RemotePlayer("Rook", at, yaw, {6, 1, 2, 0, 1, 9, 3, 2});
    p->yRot = yaw;
    p->SwitchWeaponRPC(kRifle);
    return p;
}

// Fires the shooter's rifle at the wall every gap, as his hit relays arrive.
class Burst final : public Behaviour {
public:
    Ref<MPPlayerController> shooter;
    Vector3 wallFace;    // centre of the wall's face toward him
    Vector3 wallNormal;  // out of that face
    Vector3 wallRight;
    int shotsAtOnce = 1;  // the close-up fires its whole burst on the first frame

protected:
    // The timer starts at zero, so the first frame fires at once. It is then set to the gap, not
    // topped up, so a frame fires at most one volley and the overshoot is dropped: with 0.04 s
    // frames the shots come 0.12 s apart.
    void Update() override {
        MPPlayerController* p = shooter.get();
        if (!p) return;
        timer_ -= Time::deltaTime();
        if (timer_ > 0.f) return;
        timer_ = kShotGap;
        // The relay takes the surface direction as Euler angles, so the normal is first turned
        // into a rotation that looks out of the wall.
        const Vector3 euler = Quaternion::LookRotation(wallNormal).eulerAngles();
        for (int i = 0; i < shotsAtOnce; ++i) {
            // With the face centre 1.45 m above the wall's foot, the holes land between 1.10 and
            // 1.90 m up. The last millimetre along the normal keeps the point from lying in the
            // face itself.
            const Vector3 point = wallFace + wallRight * Random::Range(-0.7f, 0.7f) +
                                  Vector3(0.f, Random::Range(-0.35f, 0.45f), 0.f) + wallNormal * 0.001f;
            p->ShootHitRPC(point, euler, kRifle);
        }
        shotsAtOnce = 1;
    }

private:
    float timer_ = 0.f;
};

// The local player's own view, rifle in hand, the HUD's fire button held.
class HeldFire final : public Behaviour {
protected:
    // Pressed is set again each frame, so a release by other code does not last. Without a HUD or
    // a button it does nothing.
    void Update() override {
        MPUIManager* ui = MPUIManager::Instance();
        if (TouchControls* fire = ui ? ui->fireButton.get() : nullptr) fire->pressed = true;
    }
};

void OwnBurst(Vector3 at) {
    if (MPUIManager* ui = MPUIManager::Instance()) {
        if (GameObject* panel = ui->privateMatchSettings.get()) panel->SetActive(false);
    }
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName("Rook");
    root->transform()->SetPositionAndRotation(at, Quaternion::identity);
    auto* player = root->GetComponent<MPPlayerController>();
    MPShooter* shooter = player ? player->myShooter.get() : nullptr;
    if (!shooter) return;
    // The guns are reset before the rifle is drawn and before HeldFire exists, so the trigger goes
    // down only once the weapon is ready.
    for (const Ref<MPWeapon>& w : shooter->Guns) {
        if (w) w->ResetAmmo();
    }
    shooter->SwitchWeaponDirectly(kRifle);
    GameObject::Create("Trigger Finger")->AddComponent<HeldFire>();
}

class Stager final : public Behaviour {
public:
    bool closeUp = false;
    bool own = false;  // the shooter's own view

protected:
    void Start() override {
        // The shooter's own view keeps the HUD because HeldFire works through its fire button.
        if (MPUIManager* ui = MPUIManager::Instance(); ui && !own) ui->gameObject()->SetActive(false);  // a watcher's view
        // The fixed seed comes before Burst draws its scatter, so the holes start from the same
        // random sequence on each run.
        Random::InitState(59);
        const Vector3 yard = Ground(MatchWorld::MapCentre(kYardMap) + Vector3(-10.f, 0.f, 4.f));
        // The wall stands 7 m ahead of him along +z; its face looks back at him.
        const Vector3 shooterAt = yard;
        const Vector3 wallAt = yard + Vector3(0.f, kWallSize.y * 0.5f, 7.f);
        GameObject* wall = WeaponParts::Part(PrimitiveType::Cube, "Target Wall", nullptr, wallAt, kWallSize,
                                             Vector3::zero, WeaponParts::Paint(Color(0.78f, 0.74f, 0.66f, 1.f)));
        wall->AddComponent<BoxCollider>();
        if (own) {
            OwnBurst(shooterAt);
            return;
        }
        MPPlayerController* rook = Shooter(shooterAt, 0.f);
        // Lowers the centre from 1.5 m to 1.45 m above the foot and moves it 0.15 m toward the
        // shooter, onto the near face.
        const Vector3 face = wallAt - Vector3(0.f, kWallSize.y * 0.5f - 1.45f, kWallSize.z * 0.5f);
        GameObject::Create("Burst")->AddComponent<Burst>([&](Burst& b) {
            b.shooter = rook;
            b.wallFace = face;
            // Must agree with the wall's place: it stands along +z from the shooter, so the near
            // face points to -z.
            b.wallNormal = Vector3(0.f, 0.f, -1.f);
            b.wallRight = Vector3(1.f, 0.f, 0.f);
            b.shotsAtOnce = closeUp ? 14 : 1;
        });
        if (closeUp) {
            Watcher(face + Vector3(0.9f, 0.25f, -2.4f), face);
        } else {
            Watcher(shooterAt + Vector3(-2.4f, 1.6f, -1.2f), shooterAt + Vector3(0.6f, 1.2f, 5.f));
        }
    }
};

void Build(bool closeUp, bool own = false) {
    MatchScene::Sky();
    MatchSounds::Build();
    MatchEffects::Build();
    const MatchWorld::Built world = MatchWorld::Build();
    // A missing yard prefab leaves the scene without a map but still lets the rest be built.
    if (kYardMap < static_cast<int>(world.mapPrefabs.size()) && world.mapPrefabs[kYardMap]) {
        Object::Instantiate(*world.mapPrefabs[kYardMap], Vector3::zero, Quaternion::identity);
    }
    MatchHud::Build();
    GameObject::Create("Game Manager")->AddComponent<MPGameManager>(
        [](MPGameManager& g) { g.bulletMark = WeaponTemplates::BulletMark(); });
    GameObject::Create("Relay Stager")->AddComponent<Stager>([closeUp, own](Stager& s) {
        s.closeUp = closeUp;
        s.own = own;
    });
}

}  // namespace

// The own view passes false for closeUp, though Start returns before reading it there.
void Register() {
    SceneManager::RegisterScene(kFireIndex, kFireName, [] { Build(false); });
    SceneManager::RegisterScene(kDecalIndex, kDecalName, [] { Build(true); });
    SceneManager::RegisterScene(kOwnIndex, kOwnName, [] { Build(false, true); });
}

}  // namespace RelayPreview
