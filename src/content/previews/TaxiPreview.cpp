/*
 * Puts a taxi, its ride parts and a job in front of the player and then runs the ride's opening on
 * a timer. The registered scene makes a TaxiStager that outlives the load of the world; its Update
 * waits for the managers and the player, lets the world settle and calls Stage once. Stage creates
 * the car, adds whichever of the ride effects and the job are absent, and hands the car to
 * GameManager. After that Update counts from the moment of staging, moves the first rider up to
 * the car and keeps the countdown's chip in step with its text.
 */
#include "content/previews/TaxiPreview.h"

#include <memory>
#include <string>

#include "activities/CrazyTaxi.h"
#include "activities/MissionControl.h"
#include "activities/RiderRandomiser.h"
#include "activities/TaxiFx.h"
#include "content/characters/Humanoid.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

namespace {

// The graph has a single state and no transitions, so a figure using it holds that pose; the
// triggers and the bool can be set but do not change it by themselves.
std::shared_ptr<AnimatorController> StandGraph(const char* pose = "Idle") {
    auto c = std::make_shared<AnimatorController>(std::string("Preview Rider ") + pose);
    for (const char* t : {"Exit", "Cheer", "wave", "bye"}) c->AddTrigger(t);
    c->AddBool("Dance");
    auto& base = c->AddLayer("Base Layer");
    base.AddState(pose, Humanoid::Clip(pose));
    base.DefaultState(pose);
    return c;
}

GameObject* Piece(Transform* parent, PrimitiveType type, Vector3 local, Vector3 scale, Color c) {
    GameObject* go = Primitives::CreatePrimitive(type);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale(scale);
    // The pieces are decoration, so the collider is removed at once if the primitive has one; left
    // in place it could push whatever the piece is attached to.
    if (Collider* col = go->GetComponent<Collider>()) Object::DestroyImmediate(col);
    auto m = Material::Create("Mobile/Diffuse");
    m->SetColor(c);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    return go;
}

// A person with a cap or a hat, and shades or none, dressed at random.
GameObject* Person(const std::string& name, bool pickup) {
    Humanoid::Clothes clothes = Humanoid::Clothes::Casual();
    GameObject* figure = Humanoid::Create(name, Humanoid::Proportions::For(Humanoid::Build::Man), clothes);
    // Riders stand beside the taxi and sit in it: nothing of them pushes the car.
    while (Collider* c = figure->GetComponentInChildren<Collider>(true)) Object::DestroyImmediate(c);
    if (Animator* a = figure->GetComponent<Animator>()) a->SetRuntimeAnimatorController(StandGraph(pickup ? "Idle" : "Sit"));
    GameObject* looks = GameObject::Create("Looks");
    looks->transform()->SetParent(figure->transform(), false);
    looks->transform()->SetSiblingIndex(0);
    Transform* head = figure->transform()->Find("Head");
    // With a head, the pieces hang on it and follow it; without one they hang on the Looks object
    // at 1.8 above the figure's origin. The hat sits 0.04 above the cap's spot and the shades 0.1
    // below it and 0.1 forward, so on a head the shades end up at height 0.04.
    Transform* at = head ? head : looks->transform();
    const Vector3 top = head ? Vector3(0.f, 0.14f, 0.f) : Vector3(0.f, 1.8f, 0.f);
    GameObject* cap = Piece(at, PrimitiveType::Cylinder, top, {0.24f, 0.05f, 0.24f}, Color(0.85f, 0.15f, 0.12f));
    GameObject* hat = Piece(at, PrimitiveType::Cylinder, top + Vector3(0.f, 0.04f, 0.f), {0.3f, 0.1f, 0.3f}, Color(0.1f, 0.1f, 0.12f));
    GameObject* shades = Piece(at, PrimitiveType::Cube, top + Vector3(0.f, -0.1f, 0.1f), {0.2f, 0.05f, 0.04f}, Color(0.05f, 0.05f, 0.05f));
    // Everything starts hidden, so a figure does not wear cap and hat together before the
    // randomiser has chosen from its lists.
    for (GameObject* g : {cap, hat, shades}) g->SetActive(false);
    looks->AddComponent<RiderRandomiser>([&](RiderRandomiser& r) {
        r.Pickup = pickup;
        r.Headwear = {cap, hat};
        r.Eyewear = {shades};
    });
    return figure;
}

GameObject* MakeRider() {
    GameObject* root = GameObject::Create("Preview Rider");
    Person("Preview Rider Model", true)->transform()->SetParent(root->transform(), false);
    return root;
}

// The template is built on the first call and lives until the program ends, so the pointer to it
// kept by the job stays valid after Stage returns.
const Prefab& RiderTemplate() {
    static const Prefab tpl("Preview Rider", [] { return MakeRider(); });
    return tpl;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }

}  // namespace

void TaxiStager::Update() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    // The clock below does not start until both managers and the player exist, so a slow load does
    // not eat into the settling time.
    if (!gm || !ui || !gm->player) return;
    // Unscaled time keeps the staging on schedule when the game is slowed or paused.
    waited_ += Time::unscaledDeltaTime();
    if (!ready_) {
        if (waited_ < TaxiPreview::kSettle) return;
        // Set before Stage runs, so staging is tried once even if it gives up early. Resetting the
        // clock makes the boarding time below count from staging, not from the start of the world.
        ready_ = true;
        waited_ = 0.f;
        // A fresh data folder plays the world's intro; the preview skips it.
        if (MissionControl* story = MissionControl::Control(); story && story->CutScene1 && story->CutScene1->activeSelf()) {
            story->EndCutScene();
        }
        ui->ShowTutorial(false);
        Stage();
        return;
    }
    CrazyTaxi* job = gm->crazyTaxi.get();
    if (!boarded_ && waited_ > 3.5f && job && !job->currentRiders.empty()) {
        // Set before the car and the rider's point are checked, so the rider is moved at most once
        // and a later frame does not drag him back to the car.
        boarded_ = true;
        // The nearest rider steps up beside the taxi.
        const MobileInputGet* car = gm->carToDrive.get();
        Transform* point = job->currentRiders.front()->parent();
        if (car && point) {
            // Moving the parent point carries the rider with it. The target is 3.2 to the car's
            // left and 0.5 forward: for a level, unscaled car at x 10, z 20 facing +z that is x
            // 6.8, z 20.5. The point keeps its own height, so the rider is not lifted to the car's
            // origin.
            const Vector3 side = car->transform()->TransformPoint({-3.2f, 0.f, 0.5f});
            point->SetPosition({side.x, point->position().y, side.z});
        }
        Debug::LogF("Taxi preview boarding at frame ", Time::frameCount());
    }
    // The countdown's chip shows while it has seconds to show.
    if (Text* t = ui->riderTimerTxt.get()) {
        if (Transform* chip = t->transform()->parent()) chip->gameObject()->SetActive(!t->text().empty());
    }
}

void TaxiStager::Stage() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerController* p = gm->player.get();
    // The size is checked before slot 62 is read, and an empty slot counts as no taxi too; in both
    // cases Stage logs an error and leaves the player on foot.
    const Prefab* taxiTpl = gm->garageCars.size() > 62 ? gm->garageCars[62] : nullptr;
    if (!taxiTpl) {
        Debug::LogError("Taxi preview: the world has no taxi template");
        return;
    }
    const Vector3 at = p->transform()->position();
    // Height is dropped before normalizing, so the distances below are measured along the ground
    // even if the player's forward tilts: (0, -0.6, 0.8) becomes (0, 0, 0.8) and then (0, 0, 1).
    const Vector3 ahead = Flat(p->transform()->forward()).normalized();
    const Quaternion heading = Quaternion::LookRotation(ahead);
    GameObject* car = Instantiate(*taxiTpl, at + ahead * 6.f + Vector3(0.f, 0.6f, 0.f), heading);
    if (!car) return;
    TaxiFx* fx = car->GetComponent<TaxiFx>();
    // A taxi that already carries its own ride effects keeps them; the seat, camera and animators
    // below are made only when it has none.
    if (!fx) {
        GameObject* seat = Person("Taxi Passenger", false);
        seat->transform()->SetParent(car->transform(), false);
        seat->transform()->SetLocalPosition({0.4f, -1.f, -0.7f});
        seat->SetActive(false);
        GameObject* camObj = GameObject::Create("Taxi Ride Cam");
        camObj->transform()->SetParent(car->transform(), false);
        camObj->transform()->SetLocalPosition({-4.2f, 1.4f, 4.2f});
        // The camera is aimed after it is parented and placed, since LookAt works from its current
        // position; being a child of the car, it then keeps this view as the car drives.
        camObj->transform()->LookAt(car->transform()->TransformPoint({0.f, 0.5f, 0.f}));
        camObj->AddComponent<Camera>([](Camera& c) {
            c.fieldOfView = 50.f;
            c.depth = 5.f;
        });
        Animator* camAnim = camObj->AddComponent<Animator>();
        auto shot = std::make_shared<AnimatorController>("Preview Ride Cam");
        shot->AddTrigger("Exit");
        // The one state has no clip, so the animator leaves the camera at the offset set above.
        shot->AddLayer("Base Layer").AddState("Hold");
        camAnim->SetRuntimeAnimatorController(shot);
        camObj->SetActive(false);
        fx = car->AddComponent<TaxiFx>([&](TaxiFx& t) {
            t.passenger = seat->GetComponent<Animator>();
            t.cam = camAnim;
            t.riderTimer = ui->riderTimerTxt ? ui->riderTimerTxt->gameObject() : nullptr;
        });
    }
    // A job the world already has is used as it stands, with its own riders and points, and only a
    // job made here is switched off below.
    if (!gm->crazyTaxi) {
        GameObject* jobObj = GameObject::Create("Preview Taxi Job");
        gm->crazyTaxi = jobObj->AddComponent<CrazyTaxi>([&](CrazyTaxi& j) {
            j.rider = &RiderTemplate();
            const Vector3 right = Vector3::Cross(Vector3::up, ahead);
            // Three on the pavements ahead, each more than 7 m from the taxi, and two far
            // destinations.
            const Vector3 spots[] = {at + ahead * 18.f - right * 4.f, at + ahead * 24.f + right * 4.5f,
                                     at + ahead * 15.f + right * 5.f, at + ahead * 240.f, at - right * 260.f};
            // The points take only x and z from the spots and share one height, 0.9 below the
            // player's origin. The first one is 12 beyond the taxi and 4 to the left, about 12.6
            // away.
            for (int i = 0; i < 5; ++i) {
                GameObject* point = GameObject::Create("Preview Rider Point " + std::to_string(i));
                point->transform()->SetPosition(Vector3(spots[i].x, at.y - 0.9f, spots[i].z));
                j.RiderSpawnPoints.push_back(point->transform());
            }
        });
        gm->crazyTaxi->SetEnabled(false);
    }
    // An empty text also hides the chip, because Update shows it only while the text has something
    // in it.
    if (Text* t = ui->riderTimerTxt.get()) t->SetText("");  // no ride yet
    // EnterOrExitCar is not told which car to use, so carToDrive has to be set before the call.
    gm->carToDrive = car->GetComponent<MobileInputGet>();
    gm->EnterOrExitCar();
    Debug::LogF("Taxi preview staged at frame ", Time::frameCount());
}

namespace TaxiPreview {

void Register() {
    SceneManager::RegisterScene(kRideIndex, kRideName, [] {
        GameObject* go = GameObject::Create("Taxi Stager");
        go->AddComponent<TaxiStager>();
        // Without this the stager would be destroyed with its own scene by the load on the next
        // line, and nothing would be staged.
        Object::DontDestroyOnLoad(go);
        SceneManager::LoadScene(WorldScene::kName);
    });
}

}  // namespace TaxiPreview
