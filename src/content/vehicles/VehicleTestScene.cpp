/*
 * Sets up three developer scenes: a lot for driving cars, an airfield for a plane flown by an
 * on-screen pad, and a staged view of a gate in the world scene. On the lot, cars and chase cars
 * are registered as prefabs and handed to a VehicleMenu, whose latest vehicle the spare camera
 * rigs then follow. The plane's pad writes virtual axes every frame. The gate view loads the world
 * and waits there for a player to exist. Build order matters on the lot: the menu comes before its
 * HUD, the HUD before the rig switch, and the first car last.
 */
#include "content/vehicles/VehicleTestScene.h"

// Sections: the cars and chase cars, the camera rigs and their switch, the test lot, the
// plane scene, the tail gate preview, registration.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/common/GradientSky.h"
#include "content/vehicles/CarIgnition.h"
#include "content/vehicles/ChaseRig.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/vehicles/VehicleTestHud.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/GeometryBatch.h"
#include "content/world/PosedCamera.h"
#include "content/world/StreetKit.h"
#include "content/world/TailGates.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "population/FollowAI.h"
#include "vehicles/BasicInput.h"
#include "vehicles/CamMove.h"
#include "vehicles/CameraControl.h"
#include "vehicles/CameraControl22.h"
#include "vehicles/CarCam.h"
#include "vehicles/FreeCam.h"
#include "vehicles/MobileInputPlanes.h"
#include "vehicles/Motor.h"
#include "vehicles/PerformanceStats.h"
#include "vehicles/PlaneController.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleDebug.h"
#include "vehicles/VehicleMenu.h"

namespace VehicleTestScene {
namespace {

constexpr float kChaseFollow = 7.f;  // metres: the chase car's "caught up"

// --- The cars -------------------------------------------------------------------------------

// A garage car for the test lot: driven from the keyboard, its engine always on (the garage's
// ignition waits for the touch controls, which this scene has none of), with the resets.
GameObject* TestCar(int garageId) {
    GameObject* car = Fleet::Build(garageId, Vector3::zero, 0.f);
    // A garage id that yields no car still gives the prefab a named, empty object instead of null.
    if (!car) return GameObject::Create("Missing Car");
    if (CarIgnition* ignition = car->GetComponent<CarIgnition>()) ignition->SetEnabled(false);
    // The motor may sit on a child of the car, hence the search through the children.
    if (Motor* m = car->GetComponentInChildren<Motor>()) m->ignition = true;
    // BasicInput gets its controls by name, so these strings must match the names the input setup
    // uses.
    car->AddComponent<BasicInput>([](BasicInput& in) {
        in.accelAxis = "Accel";
        in.brakeAxis = "Brake";
        in.steerAxis = "Steer";
        in.ebrakeAxis = "Ebrake";
        in.boostButton = "Boost";
        in.upshiftButton = "Upshift";
        in.downshiftButton = "Downshift";
        in.pitchAxis = "Pitch";
        in.yawAxis = "Yaw";
        in.rollAxis = "Roll";
    });
    car->AddComponent<VehicleDebug>([](VehicleDebug& d) {
        // The template is built at the origin, so the reset pose is given separately: the lot's
        // own spawn point and direction.
        d.spawnPos = kSpawn;
        d.spawnRot = kSpawnDir;
    });
    return car;
}

// The two chase cars differ in the number passed to TrafficCars::Build and in their damage
// strength; pursuit and reset settings are the same for both.
GameObject* ChaseCar(bool dents) {
    GameObject* car = TrafficCars::Build(TrafficCars::Kind::Compact, dents ? 1 : 0, Vector3::zero, 0.f);
    if (FollowAI* ai = car->GetComponent<FollowAI>()) {
        ai->targetVelocity = -1.f;  // no town pace on a chase
        ai->followDistance = kChaseFollow;
    }
    // The plain chase car shrugs crashes off; the other dents.
    if (!dents) {
        // Only the plain car is changed; the denting one keeps the strength that
        // TrafficCars::Build gave it.
        if (VehicleDamage* d = car->GetComponent<VehicleDamage>()) d->strength = 1.f;
    }
    car->AddComponent<VehicleDebug>([](VehicleDebug& d) {
        d.spawnPos = kSpawn;
        d.spawnRot = kSpawnDir;
    });
    return car;
}

// --- The camera rigs ------------------------------------------------------------------------

GameObject* RigCamera(Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    // Passing false keeps the local pose, so the camera sits exactly at its parent's origin until
    // moved.
    go->transform()->SetParent(parent, false);
    go->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 800.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
    // Each spare camera carries its own listener, one reason why only one rig should be active at
    // a time; RigSwitch::Show sees to that.
    go->AddComponent<AudioListener>();
    return go;
}

// Cycles the scene's camera between the live chase rig and the spare rigs, aiming each at the
// menu's car: the old chase rig takes it as its target, the orbit rig rides a little above it,
// the fly camera and the axis mover start where the view was.
class RigSwitch final : public Behaviour {
public:
    Ref<VehicleMenu> menu;
    std::vector<Ref<GameObject>> rigs;  // chase, old chase, orbit, free, axis mover
    // Runs parallel to rigs: Show uses one index for both lists without a bounds check, so a new
    // rig needs a label at the same place.
    std::vector<std::string> labels;
    Ref<Text> label;
    // Starts at the chase rig, which Build switches on while SpareRigs leaves the others off.
    int current = 0;

    // Wraps round, so with five rigs index 4 leads back to 0. The list must not be empty, or the
    // remainder would divide by zero.
    void Next() { Show((current + 1) % static_cast<int>(rigs.size())); }

    void Show(int index) {
        const Transform* from = nullptr;
        // The old view is read first, while `current` still names the rig being left. If that rig
        // or its camera is gone, a fixed pose behind and above the origin is used.
        if (GameObject* was = rigs[static_cast<size_t>(current)].get()) {
            if (const Camera* c = was->GetComponentInChildren<Camera>()) from = c->transform();
        }
        const Vector3 pos = from ? from->position() : Vector3(0, 5, -10);
        const Quaternion rot = from ? from->rotation() : Quaternion::identity;
        current = index;
        // One pass switches the chosen rig on and the rest off, skipping rigs that no longer
        // exist.
        for (size_t i = 0; i < rigs.size(); ++i) {
            if (GameObject* r = rigs[i].get()) r->SetActive(static_cast<int>(i) == index);
        }
        GameObject* rig = rigs[static_cast<size_t>(index)].get();
        if (!rig) return;
        // Only these two rigs take over the old view. Their cameras sit at the rig's own origin,
        // so placing the rig places the camera.
        if (rig->GetComponent<FreeCam>() || rig->GetComponent<CamMove>()) rig->transform()->SetPositionAndRotation(pos, rot);
        if (FreeCam* f = rig->GetComponent<FreeCam>()) {
            // FreeCam keeps its look angles in fields of its own, so the heading is copied there
            // as well. The vertical angle restarts at zero, whatever the old view's tilt was.
            f->rotationHorizontal = rot.eulerAngles().y;
            f->_rotationX = 0.f;
        }
        // Forgetting the car makes LateUpdate pass it to the old chase rig again, even when the
        // same car is still in use.
        followed_ = nullptr;
        if (Text* t = label.get()) t->SetText(labels[static_cast<size_t>(index)]);
    }

protected:
    // Runs after the frame's Update calls and asks the menu for its car each time, so a newly
    // spawned vehicle is picked up without any notification.
    void LateUpdate() override {
        VehicleMenu* m = menu.get();
        GameObject* car = m ? m->newVehicle.get() : nullptr;
        GameObject* rig = rigs.empty() ? nullptr : rigs[static_cast<size_t>(current)].get();
        if (!car || !rig) return;
        // Targets are set only when the car has changed or a switch has cleared followed_, not on
        // every frame.
        if (CameraControl22* old = rig->GetComponent<CameraControl22>(); old && followed_.get() != car) {
            old->SetTargets(car->transform(), car->transform());
        }
        // Only the position is written; the orbit rig's rotation is left alone here.
        if (rig->GetComponent<CarCam>()) rig->transform()->SetPosition(car->transform()->position() + Vector3(0, 1.2f, 0));
        followed_ = car;
    }

private:
    Ref<GameObject> followed_;
};

// Appends the four spare rigs behind the chase rig already in the list. The order old, orbit, fly,
// mover gives them indices 1 to 4, which the labels in Build rely on.
GameObject* SpareRigs(Transform* holder, std::vector<Ref<GameObject>>& rigs) {
    // The old chase rig: rig → anchor → camera.
    GameObject* old = GameObject::Create("Old Chase Rig");
    old->transform()->SetParent(holder, false);
    GameObject* anchor = GameObject::Create("Cam Anchor");
    anchor->transform()->SetParent(old->transform(), false);
    RigCamera(anchor->transform(), "Old Chase Camera");
    old->AddComponent<CameraControl22>([&](CameraControl22& c) {
        // Uses the live chase rig's height and distance, so the two chase cameras can be compared
        // from the same starting setup.
        c.iniHeight = ChaseRig::kHeight;
        c.iniDist = ChaseRig::kDistance;
        c.camAnchor = anchor->transform();
    });
    // The orbit rig: its first child is the camera, 6 m behind.
    GameObject* orbit = GameObject::Create("Orbit Rig");
    orbit->transform()->SetParent(holder, false);
    GameObject* orbitCam = RigCamera(orbit->transform(), "Orbit Camera");
    // Together with the 1.2 that LateUpdate adds, the camera is 1.8 m above the car's origin while
    // the rig is level.
    orbitCam->transform()->SetLocalPosition({0.f, 0.6f, -6.f});
    // The cursor stays unlocked so that the menu's buttons can still be clicked from this view.
    orbit->AddComponent<CarCam>([](CarCam& c) { c.wantedMode = CursorLockMode::None; });
    GameObject* fly = GameObject::Create("Free Cam");
    fly->transform()->SetParent(holder, false);
    RigCamera(fly->transform(), "Free Camera");
    fly->AddComponent<FreeCam>([](FreeCam& f) {
        f.AccelerationMod = 0.02f;
        f.DecelerationMod = 0.02f;
        f.MaximumMovementSpeed = 0.6f;
    });
    GameObject* mover = GameObject::Create("Cam Move");
    mover->transform()->SetParent(holder, false);
    RigCamera(mover->transform(), "Axis Camera");
    mover->AddComponent<CamMove>();
    // All four start inactive; Show turns one on when its turn comes.
    for (GameObject* r : {old, orbit, fly, mover}) {
        r->SetActive(false);
        rigs.push_back(r);
    }
    return holder->gameObject();
}

// --- The test lot ---------------------------------------------------------------------------

void Lot() {
    GeometryBatch g;
    // A wide asphalt lot with a long straight running east from the spawn point.
    StreetKit::Patch(g, Surface::Grass, -300, -300, 500, 300, -0.02f, Color::white, 8.f);
    // The ground layers are stacked by tiny steps, grass at -0.02, asphalt at 0, lines at 0.01 and
    // the start box at 0.012, because surfaces at equal height would flicker through each other.
    StreetKit::Patch(g, Surface::Asphalt, -60, -60, 60, 60, 0.f, Color(0.92f, 0.92f, 0.9f), 4.f);
    // Begins at x = 60, exactly where the lot ends, and stops at 420, inside the grass that
    // reaches 500.
    StreetKit::Road(g, {60, 0, 0}, {420, 0, 0}, 12.f);
    // Eleven lines from -50 to 50, each 0.12 m wide and 10 m apart, which also serve to judge
    // distance.
    for (float x = -50; x <= 50; x += 10) {
        StreetKit::Patch(g, Surface::Plain, x - 0.06f, -50, x + 0.06f, 50, 0.01f, Color(1, 1, 1, 0.8f), 1.f);
    }
    // The start box.
    StreetKit::Patch(g, Surface::Plain, -4, -3, 4, -2.8f, 0.012f, Color(1.f, 0.8f, 0.2f), 1.f);
    StreetKit::Patch(g, Surface::Plain, -4, 2.8f, 4, 3, 0.012f, Color(1.f, 0.8f, 0.2f), 1.f);
    // Cones round the lot and a low ramp in its far corner.
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees on a circle of radius 12 around (-30, 30). For i = 3 the
        // angle is 90 degrees and the cone stands at (-30, 42).
        const float a = static_cast<float>(i) * Mathf::PI / 6.f;
        g.Cone(Surface::Plain, {-30 + std::cos(a) * 12, 0, 30 + std::sin(a) * 12}, 0.3f, 0.75f, 8, Color(1.f, 0.45f, 0.1f));
    }
    // The y of 0.4 is half the height of 0.8, which rests the block's base on the asphalt.
    g.Box(Surface::Metal, {-35, 0.4f, -35}, {8, 0.8f, 14}, Color(0.35f, 0.4f, 0.5f));
    g.Emit("Test Lot");
}

}  // namespace

// The prefabs are registered once, on the first call, and looked up by position in kCars
// afterwards. An index outside the list returns null.
const Prefab* CarTemplate(int menuIndex) {
    static const std::vector<const Prefab*> templates = [] {
        std::vector<const Prefab*> t;
        for (const MenuCar& c : kCars) {
            // Copied out of the loop so that the factory holds the id by value and can run long
            // after the loop has ended.
            const int id = c.garageId;
            t.push_back(Prefab::Register(std::string("Vehicle Test/") + c.label, [id] { return TestCar(id); }));
        }
        return t;
    }();
    if (menuIndex < 0 || menuIndex >= static_cast<int>(templates.size())) return nullptr;
    return templates[static_cast<size_t>(menuIndex)];
}

// The first call registers both chase prefabs, whichever one was asked for.
const Prefab* ChaseTemplate(bool dents) {
    static const Prefab* plain = Prefab::Register("Vehicle Test/Chase Car", [] { return ChaseCar(false); });
    static const Prefab* denting = Prefab::Register("Vehicle Test/Chase Car Dents", [] { return ChaseCar(true); });
    return dents ? denting : plain;
}

VehicleMenu* Build() {
    ApplyPreviewDaylight(Vector3(-0.45f, -0.8f, 0.4f), 0.55f);
    VehicleGlobals::Build(true);
    Lot();

    GameObject* spawn = GameObject::Create("Spawn Point");
    spawn->transform()->SetPosition(kSpawn);

    ChaseRig::Rig chase = ChaseRig::Build();
    // The chase rig is the switch's entry 0, so it has to be active before any other rig is
    // chosen.
    chase.root->SetActive(true);

    GameObject* tools = GameObject::Create("Vehicle Test Tools");
    PerformanceStats* stats = tools->AddComponent<PerformanceStats>();
    VehicleMenu* menu = tools->AddComponent<VehicleMenu>([&](VehicleMenu& m) {
        m.cam = chase.control;
        m.spawnPoint = spawn->transform();
        m.spawnRot = kSpawnDir;
        // Filled in the order of kCars, so that SpawnVehicle(i) from the i-th car button gets the
        // car named on it.
        for (int i = 0; i < static_cast<int>(std::size(kCars)); ++i) m.vehicles.push_back(CarTemplate(i));
        m.chaseVehicle = ChaseTemplate(false);
        m.chaseVehicleDamage = ChaseTemplate(true);
    });
    // The menu must exist by now: the HUD reads its toggle states and stores the readout texts and
    // bars in it.
    VehicleTestHud::Menu hud = VehicleTestHud::Build(*menu, *stats);

    // The chase root goes in first, ahead of the rigs SpareRigs appends, to match the first label
    // below.
    std::vector<Ref<GameObject>> rigs = {chase.root};
    SpareRigs(GameObject::Create("Spare Camera Rigs")->transform(), rigs);
    RigSwitch* rigSwitch = tools->AddComponent<RigSwitch>([&](RigSwitch& s) {
        s.menu = menu;
        s.rigs = rigs;
        s.labels = {"Chase Cam", "Old Chase", "Orbit Cam", "Free Cam", "Axis Cam"};
        s.label = hud.cameraLabel;
    });
    // The callback holds a plain pointer, so the switch must live as long as the camera button can
    // be pressed.
    hud.camera->onClick.AddListener([rigSwitch] { rigSwitch->Next(); });

    // Spawned last, when the readouts, camera and spawn point that the menu uses are all in place.
    menu->SpawnVehicle(0);
    return menu;
}

// --- The plane scene ------------------------------------------------------------------------

namespace {

// A small high-wing plane of primitives, its nose along +z.
GameObject* TestPlane(Vector3 at) {
    GameObject* root = GameObject::Create("Test Plane");
    root->transform()->SetPosition(at);
    const auto white = WeaponParts::Paint(Color(0.94f, 0.94f, 0.92f));
    const auto red = WeaponParts::Paint(Color(0.85f, 0.16f, 0.14f));
    const auto dark = WeaponParts::Paint(Color(0.12f, 0.14f, 0.18f));
    const auto glass = WeaponParts::Paint(Color(0.35f, 0.55f, 0.75f));
    Transform* t = root->transform();
    // The turn of 90 degrees about x lays the capsule's long axis along z; the spinner's cylinder
    // is turned in the same way.
    WeaponParts::Part(PrimitiveType::Capsule, "Fuselage", t, {0, 0, 0}, {1.1f, 3.4f, 1.1f}, {90, 0, 0}, white);
    // At 1.12 wide against the fuselage's 1.1, the stripe stands out 0.01 on each side and stays
    // visible.
    WeaponParts::Part(PrimitiveType::Cube, "Stripe", t, {0, 0, 0.2f}, {1.12f, 0.18f, 4.6f}, {}, red);
    WeaponParts::Part(PrimitiveType::Cube, "Canopy", t, {0, 0.45f, 1.1f}, {0.8f, 0.5f, 1.2f}, {}, glass);
    WeaponParts::Part(PrimitiveType::Cube, "Wing", t, {0, 0.6f, 0.8f}, {10.f, 0.14f, 1.6f}, {}, white);
    // The tips are slightly thicker and deeper than the wing, 0.16 against 0.14 and 1.62 against
    // 1.6, so they enclose its ends without sharing a face.
    WeaponParts::Part(PrimitiveType::Cube, "Wing Tip L", t, {-4.9f, 0.6f, 0.8f}, {0.3f, 0.16f, 1.62f}, {}, red);
    WeaponParts::Part(PrimitiveType::Cube, "Wing Tip R", t, {4.9f, 0.6f, 0.8f}, {0.3f, 0.16f, 1.62f}, {}, red);
    WeaponParts::Part(PrimitiveType::Cube, "Tailplane", t, {0, 0.15f, -3.f}, {3.6f, 0.1f, 0.9f}, {}, white);
    WeaponParts::Part(PrimitiveType::Cube, "Fin", t, {0, 0.8f, -3.1f}, {0.1f, 1.3f, 0.9f}, {}, red);
    WeaponParts::Part(PrimitiveType::Cylinder, "Spinner", t, {0, 0, 3.5f}, {0.35f, 0.2f, 0.35f}, {90, 0, 0}, dark);
    WeaponParts::Part(PrimitiveType::Cube, "Propeller", t, {0, 0, 3.62f}, {2.2f, 0.16f, 0.04f}, {0, 0, 20}, dark);
    // A single box stands in for the whole plane, as wide as the wing's span of 10.
    root->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({10.f, 1.2f, 7.f}); });
    root->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetMass(800.f);
        // Without gravity the plane holds its height and needs no lift to be simulated.
        r.SetUseGravity(false);
    });
    return root;
}

// Owns the on-screen pad: updates and draws it each frame and hands its vector to the axes
// the plane reads (the pad's y grows downward; pushing up dives, as a stick does).
class PlanePad final : public Behaviour {
public:
    Ref<GameObject> layer;

protected:
    void Start() override {
        // The pad is made in Start, with the shared sprites, and Update does nothing until it
        // exists.
        pad_ = std::make_unique<MobileInputPlanes>(0.035f, 0.5f, 0.44f, 1.f, VehicleTestHud::PadSprite(),
                                                   VehicleTestHud::ThumbSprite());
        // Both axes are registered before the first Update writes to them.
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
    }
    void Update() override {
        if (!pad_) return;
        // The pad is updated before it is drawn and read, so the picture and the axes show the
        // same frame's input.
        pad_->UpdateGamePad();
        pad_->DrawGamePad(layer.get());
        const Vector2 v = pad_->GetGamepadVector();
        VirtualInput::SetAxis("Horizontal", Mathf::Clamp(v.x, -1.f, 1.f));
        // The sign is flipped for the downward y: a thumb pushed halfway up reads -0.5 and sets
        // Vertical to 0.5. Clamping keeps the axis within -1 to 1.
        VirtualInput::SetAxis("Vertical", Mathf::Clamp(-v.y, -1.f, 1.f));
    }
    void OnDestroy() override {
        // Virtual axes are registered outside this object, so they are removed with it and do not
        // linger into the next scene.
        VirtualInput::UnregisterAxis("Horizontal");
        VirtualInput::UnregisterAxis("Vertical");
    }

private:
    std::unique_ptr<MobileInputPlanes> pad_;
};

}  // namespace

void BuildPlane() {
    ApplyPreviewDaylight(Vector3(-0.4f, -0.75f, 0.5f), 0.5f);
    VehicleGlobals::Build(true);
    GeometryBatch g;
    StreetKit::Patch(g, Surface::Grass, -1500, -1500, 1500, 3000, 0.f, Color::white, 8.f);
    StreetKit::Patch(g, Surface::Asphalt, -15, -200, 15, 1400, 0.02f, Color(0.9f, 0.9f, 0.88f), 4.f);
    // Centre dashes 20 long with gaps of 20. The last one starts at 1380 and ends at 1400, level
    // with the end of the asphalt.
    for (float z = -180; z < 1400; z += 40) {
        StreetKit::Patch(g, Surface::Plain, -0.4f, z, 0.4f, z + 20, 0.03f, Color::white, 1.f);
    }
    for (int k = 0; k < 40; ++k) {
        // Blocks alternate sides every 70 units, their distance from the centre line cycling
        // through 60, 95, 130, 165 and 200. For k = 3 this gives x = 165 and z = 60. The nearest
        // face is 53 from the centre, well clear of the runway's 15.
        const float z = -150.f + static_cast<float>(k) * 70.f, x = (k % 2 == 0 ? -1.f : 1.f) * (60.f + static_cast<float>(k % 5) * 35.f);
        g.Block(Surface::Plain, {x, 4.f, z}, {14.f, 8.f, 10.f}, Color(0.8f, 0.78f, 0.72f));
    }
    g.Emit("Airfield");

    GameObject* camObj = GameObject::Create("Plane Camera");
    camObj->SetTag("MainCamera");
    // Starts 9 above and 20 behind the plane, which is created at height 60, so the first frame
    // already has it in view range.
    camObj->transform()->SetPosition({0.f, 69.f, -20.f});
    camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.3f;
        c.farClipPlane = 3000.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
    camObj->AddComponent<AudioListener>();

    GameObject* tools = GameObject::Create("Plane Test Tools");
    PerformanceStats* stats = tools->AddComponent<PerformanceStats>();
    VehicleTestHud::PlaneHud hud = VehicleTestHud::BuildPlaneHud(*stats);
    GameObject* plane = TestPlane({0.f, 60.f, 0.f});
    // The controller receives the camera and the HUD's slider here, so both have to be created
    // before it.
    plane->AddComponent<PlaneController>([&](PlaneController& p) {
        p.cam = camObj->transform();
        p.speedSlider = hud.speed;
        p.speed = 60.f;
        p.up = 1.2f;  // degrees per physics step at full input
    });
    tools->AddComponent<PlanePad>([&](PlanePad& p) { p.layer = hud.padLayer; });
}

// --- The tail gate preview ------------------------------------------------------------------

namespace {

// Once the world is up, stands the player a few steps south of the car park's gate, facing
// it, and holds the camera off to one side.
class GateStager final : public Behaviour {
public:
    // Seconds to wait once a player exists, giving the freshly loaded world time to come to rest.
    float settle = 1.f;
    bool staged = false;

protected:
    void Update() override {
        if (staged) return;
        GameManager* gm = GameManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        // The player is checked before the timer is advanced, so time spent loading without one
        // does not count towards the wait.
        if (!p) return;
        if ((waited_ += Time::deltaTime()) < settle) return;
        // Makes the staging happen once; later frames return at the top and leave the player free
        // to move.
        staged = true;
        const Vector3 gate = TailGates::CarParkGateSpot();
        // Stands 1.2 to the side of the gate and 2.6 before it in z; the identity rotation looks
        // along +z, towards the gate.
        p->transform()->SetPositionAndRotation(gate + Vector3(1.2f, 0.1f, -2.6f), Quaternion::identity);
        GameObject* cam = GameObject::Create("Gate Camera");
        cam->AddComponent<PosedCamera>([&](PosedCamera& c) {
            c.pose.position = gate + Vector3(7.5f, 2.4f, -9.f);
            // Aims at a point 0.8 above the gate spot. The offset is (-7.5, -1.6, 9), which gives
            // a yaw of about -39.8 degrees and a pitch of about 7.8, positive meaning downwards.
            const Vector3 d = gate + Vector3(0.f, 0.8f, 0.f) - c.pose.position;
            c.pose.yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
            c.pose.pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
        });
        Debug::LogF("tail gate preview staged at frame ", Time::frameCount());
    }

private:
    float waited_ = 0.f;
};

}  // namespace

void BuildGatePreview() {
    GameObject* go = GameObject::Create("Tail Gate Stager");
    go->AddComponent<GateStager>();
    // Loading the world replaces this scene, so the stager must be marked to survive before
    // LoadScene is called, or it would be gone before it could act.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

void Register() {
    // The lambda drops the menu pointer that Build returns; the other two builders return nothing
    // and are passed directly.
    SceneManager::RegisterScene(kIndex, kName, [] { Build(); });
    SceneManager::RegisterScene(kPlaneIndex, kPlaneName, &BuildPlane);
    SceneManager::RegisterScene(kGateIndex, kGateName, &BuildGatePreview);
}

}  // namespace VehicleTestScene
