/*
 * Plays a timed preview of the mission giver's talk or of the gadget hunt in the loaded world.
 * Build creates a stager that survives the load. Its Update waits for the player, the interface
 * and the settling time, closes the intro and tutorial, and calls BuildStory, which makes a giver,
 * gadgets and story controller if the world has none. From then on the elapsed time picks a
 * numbered moment, and Stage moves the player or advances the dialogue for it. Stage finds the
 * giver through the story controller, so BuildStory must run first.
 */
#include "content/previews/StoryPreview.h"

#include <memory>
#include <string>

#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "content/characters/Humanoid.h"
#include "content/world/WorldScene.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"

namespace {

constexpr Vector3 kGiverFallback{-5.f, 1.2f, -651.f};  // the mission giver's anchor
// Moment n begins n times this after staging, so moment 3 comes at 4.5 seconds.
constexpr float kStep = 1.5f;                          // seconds between moments

// The giver's talks of steps 0 and 2, as the preview shows them.
const char* const kStepZero[] = {
    "So you're the new guy. You look like you lose fights with vending machines.",
    "My car is parked across town. Bring it to my yard without a scratch and we talk business.",
    "And if you scratch it, you're paying in kidneys."};
const char* const kStepTwo[] = {
    "Three of my little gadgets went missing. One is on a roof, one by the harbour, one under the bridge.",
    "They glow. They hum. Don't lick them."};

// A plain colour; `glow` of it shines on its own (0: none).
std::shared_ptr<Material> Paint(Color c, float glow = 0.f) {
    auto m = Material::Create("Mobile/Diffuse");
    m->SetColor(c);
    // The emission keyword is left off for plain colours; a glow of 0.25 sets an emission of a
    // quarter of the colour.
    if (glow > 0.f) {
        m->EnableKeyword("_EMISSION");
        m->SetColor("_EmissionColor", c * glow);
    }
    return m;
}

GameObject* Piece(Transform* parent, PrimitiveType type, Vector3 local, Vector3 scale, std::shared_ptr<Material> m) {
    GameObject* go = Primitives::CreatePrimitive(type);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale(scale);
    // The primitive's own collider is removed at once, so the pieces do not block the player and
    // the zone's trigger box is what gets touched.
    if (Collider* c = go->GetComponent<Collider>()) Object::DestroyImmediate(c);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return go;
}

// A gadget (a dark case with a glowing orb) over a pedestal inside its pickup volume, whose
// centre stands a metre above the floor.
Transform* Collectible(Transform* parent, Vector3 at) {
    GameObject* zone = GameObject::Create("CLT");
    zone->transform()->SetParent(parent, false);
    // Set as a world position after parenting, so the caller passes world coordinates whatever the
    // parent's place.
    zone->transform()->SetPosition(at);
    zone->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetSize({1.5f, 2.f, 1.5f});
        b.SetIsTrigger(true);
    });
    Piece(zone->transform(), PrimitiveType::Cylinder, {0.f, -0.55f, 0.f}, {0.45f, 0.45f, 0.45f}, Paint(Color(0.32f, 0.3f, 0.34f)));
    Piece(zone->transform(), PrimitiveType::Cylinder, {0.f, -0.09f, 0.f}, {0.55f, 0.02f, 0.55f}, Paint(Color(1.f, 0.72f, 0.12f), 0.25f));
    GameObject* gadget = Piece(zone->transform(), PrimitiveType::Cube, {0.f, 0.34f, 0.f}, {0.34f, 0.26f, 0.34f},
                               Paint(Color(0.16f, 0.17f, 0.2f)));
    // The band and the orb hang on the scaled case, so their numbers are multiples of its size:
    // the band is 1.06 x 0.34, about 0.36 wide, and the orb sits 0.85 x 0.26, about 0.22, above
    // the case's centre.
    Piece(gadget->transform(), PrimitiveType::Cube, {0.f, 0.f, 0.f}, {1.06f, 0.25f, 1.06f}, Paint(Color(1.f, 0.72f, 0.12f), 0.3f));
    Piece(gadget->transform(), PrimitiveType::Sphere, {0.f, 0.85f, 0.f}, {0.6f, 0.8f, 0.6f}, Paint(Color(0.35f, 0.95f, 1.f), 0.6f));
    // Hands back the gadget, not its zone, so whoever moves it takes the band and orb along and
    // leaves pedestal and trigger in place.
    return gadget->transform();
}

std::shared_ptr<AnimatorController> GiverGraph() {
    auto c = std::make_shared<AnimatorController>("Giver");
    // Triggers and states share their names, which lets the loops below build both from the same
    // string.
    for (const char* t : {"Talk1", "Talk2", "Talk3", "Talk4", "Idle"}) c->AddTrigger(t);
    auto& base = c->AddLayer("Base Layer").IKPass();
    // Idle must be added first: it takes index 0, so Talk1 to Talk4 land on indices 1 to 4, as the
    // transition loop expects.
    base.AddState("Idle", Humanoid::Clip("Idle"));
    const char* clips[] = {"Talk", "Wave", "Talk", "Phone"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Talk" + std::to_string(i + 1);
        base.AddState(name, Humanoid::Clip(clips[i]));
    }
    base.DefaultState("Idle");
    for (int i = 1; i <= 4; ++i) {
        const std::string t = "Talk" + std::to_string(i);
        base.AddAnyStateTransition(t).If(t).Duration(0.3f);
        // A talk gesture plays through once and then blends back to Idle by itself; the Idle
        // trigger below can cut it short.
        base.states[static_cast<std::size_t>(i)].AddTransition("Idle").ExitTime(1.f).Duration(0.3f);
    }
    base.AddAnyStateTransition("Idle").If("Idle").Duration(0.3f);
    return c;
}

void Teleport(PlayerController& p, Vector3 at, Vector3 lookAt) {
    p.transform()->SetPosition(at);
    Vector3 d = lookAt - at;
    // Height is dropped so the player turns without tilting. The two points must differ in x or z,
    // or there is no direction to face.
    d.y = 0.f;
    const float yaw = Quaternion::LookRotation(d).eulerAngles().y;
    p.transform()->SetRotation(Quaternion::Euler(0.f, yaw, 0.f));
    // The view keeps its own angles, so it gets the same yaw as the body, with a fixed pitch of 8.
    // From 6 in front of the giver along z the yaw is 0.
    if (FxManager* fx = FxManager::Instance(); fx && fx->look) fx->look->SetPitchYaw(8.f, yaw);
}

// The first mission of whichever story is active, the world's own or the one built here; null if
// there is no story or it has no missions.
Mission* Giver() {
    MissionControl* story = MissionControl::Control();
    return story && !story->missions.empty() ? story->missions.front().get() : nullptr;
}

}  // namespace

void StoryStager::BuildStory() {
    if (MissionControl::Control()) return;  // the world has its own story
    // The giver takes the place of the world's anchor if one is found by this name, else the fixed
    // fallback.
    GameObject* anchor = GameObject::Find("Mission Giver 0");
    const Vector3 at = anchor ? anchor->transform()->position() : kGiverFallback;

    GameObject* giverObj = GameObject::Create("Preview Giver");
    giverObj->transform()->SetPosition(at);
    // Half a turn makes his front face towards negative z, the side on which Stage puts the
    // player.
    giverObj->transform()->SetEulerAngles({0.f, 180.f, 0.f});
    giverObj->AddComponent<BoxCollider>([](BoxCollider& b) {
        // The box reaches 1.5 from his centre, so a player 6 away is outside it and one 1.2 away
        // is inside. Changing the size means checking the distances in Stage.
        b.SetSize({3.f, 3.f, 3.f});
        b.SetIsTrigger(true);
    });
    Humanoid::Proportions build = Humanoid::Proportions::For(Humanoid::Build::Heavy);
    build.bald = true;
    Humanoid::Clothes clothes;
    clothes.shirt = Color(0.85f, 0.85f, 0.82f);
    clothes.trousers = Color(0.12f, 0.14f, 0.5f);
    clothes.skin = Color(0.95f, 0.78f, 0.66f);
    GameObject* figure = Humanoid::Create("Giver Body", build, clothes);
    figure->transform()->SetParent(giverObj->transform(), false);
    // Lowers the body by 1, as the giver's origin stands above the ground.
    figure->transform()->SetLocalPosition({0.f, -1.f, 0.f});
    Animator* talker = figure->GetComponent<Animator>();
    if (talker) talker->SetRuntimeAnimatorController(GiverGraph());
    // The dialogue camera eases to this spot: in front of him, a little to his left, at eye
    // height, facing his face.
    GameObject* cam = GameObject::Create("Cam Target");
    cam->transform()->SetParent(giverObj->transform(), false);
    // In the giver's turned frame this comes out at (-0.9, 0.5, -2) from him in world axes, on the
    // player's side.
    cam->transform()->SetLocalPosition({0.9f, 0.5f, 2.f});
    // Aimed beside him, so he stands in the right third of the picture above the box.
    cam->transform()->LookAt(giverObj->transform()->TransformPoint({0.55f, 0.5f, 0.f}));

    GameObject* gadgets = GameObject::Create("Preview Collectibles");
    // The whole group starts switched off, so the gadgets cannot be seen or picked up until the
    // group is activated.
    gadgets->SetActive(false);
    // Stage repeats these offsets: the first two are where moments 2 and 3 send the player, the
    // third is what he looks at. Move them together.
    const Vector3 spots[] = {at + Vector3(-8.f, 0.f, -10.f), at + Vector3(8.f, 0.f, -10.f), at + Vector3(0.f, 0.f, -16.f)};
    std::vector<Ref<Transform>> devices;
    for (Vector3 s : spots) devices.push_back(Collectible(gadgets->transform(), s));

    Mission* giver = giverObj->AddComponent<Mission>([&](Mission& m) {
        m.TalkerAnim = talker;
        m.camtarget = cam->transform();
        // One dialogue for each step from 0 to 8, so the list can be indexed by step; steps
        // without a text of their own get a brush-off line.
        for (int step = 0; step < 9; ++step) {
            Dialogue d;
            if (step == 0) d.dialogue.assign(std::begin(kStepZero), std::end(kStepZero));
            else if (step == 2) d.dialogue.assign(std::begin(kStepTwo), std::end(kStepTwo));
            else d.dialogue = {"Not now, I'm busy being important."};
            m.AllDialogues.push_back(std::move(d));
        }
        m.objectCollectMission = gadgets;
        m.devices = devices;
    });
    GameObject::Create("Preview Story")->AddComponent<MissionControl>([&](MissionControl& s) {
        // The giver has to be in this list, since Giver() looks him up as its first entry.
        s.missions = {giver};
        // Counting from 0, entry 3 is the gadget hunt, the number Stage compares the current goal
        // with.
        s.missionGoals = {"Find the boss",          "Deliver the boss's car", "Win the race",
                          "Find the boss's gadgets", "Bring the boss $3000",   "Grab the battery",
                          "Deal with the gang",      "Snap the jail's number", "Three taxi fares in a row",
                          "Talk to the boss",        "Lose the cops",          "Get to Richie's house",
                          "Story complete"};
    });
}

void StoryStager::Update() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p || !ui) return;
    // Unscaled time keeps the moments coming even if the game's time scale is slowed or stopped.
    waited_ += Time::unscaledDeltaTime();
    if (!ready_) {
        if (waited_ < StoryPreview::kSettle) return;
        ready_ = true;
        // Restarts the clock, so moments are counted from the staging and not from the world's
        // start.
        waited_ = 0.f;
        // A fresh data folder plays the world's intro; this preview stages its own story over it.
        if (MissionControl* world = MissionControl::Control();
            world && world->CutScene1 && world->CutScene1->activeSelf()) {
            world->EndCutScene();
        }
        // Comes after the intro is ended and before Stage(0), which does nothing without a giver.
        BuildStory();
        ui->ShowTutorial(false);  // a fresh data folder opens the first launch's tutorial
        Debug::LogF("Story preview staged at frame ", Time::frameCount());
        Stage(0);
        moment_ = 0;
        return;
    }
    // The fraction is cut off: 3.2 seconds gives 3.2 / 1.5 = 2.13, so moment 2. Comparing with the
    // last moment makes Stage run once per change, and past 5 nothing more is staged.
    const int moment = static_cast<int>(waited_ / kStep);
    if (moment != moment_ && moment <= 5) {
        moment_ = moment;
        Stage(moment);
    }
}

void StoryStager::Stage(int moment) {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    Mission* giver = Giver();
    // Looked up afresh at each moment; if something is gone, that moment is dropped and not
    // repeated.
    if (!p || !ui || !giver) return;
    const Vector3 at = giver->transform()->position();
    MissionControl* story = MissionControl::Control();
    Debug::LogF("Story preview moment ", moment, " at frame ", Time::frameCount());
    if (!collect) {
        if (moment == 0) Teleport(*p, at + Vector3(0.f, 0.f, -6.f), at);
        if (moment == 1) Teleport(*p, at + Vector3(0.f, 0.f, -1.2f), at);  // into his trigger: the talk opens
        // By now the talk opened at moment 1 has been up for 3 seconds; this moves it on.
        if (moment == 3) ui->NextDialouge();
        return;
    }
    switch (moment) {
        case 0:
            // Chosen before the player enters the trigger, so that the talk that opens is the
            // gadget one.
            giver->currDlg = 2;
            Teleport(*p, at + Vector3(0.f, 0.f, -1.2f), at);
            break;
        // Clicks through the talk until its flag drops, all within one frame; the loop ends only
        // because NextDialouge clears the flag at the last line. The player then steps back to
        // look towards the third gadget.
        case 1:
            while (ui->anim && ui->anim->GetBool("ShowDLG")) ui->NextDialouge();
            Teleport(*p, at + Vector3(0.f, 0.f, -5.f), at + Vector3(0.f, 0.f, -16.f));
            break;
        case 2:
            // Walks into the first gadget's zone, but only once the hunt is the current goal;
            // otherwise the player stays where he is.
            if (story && story->currGoal == 3) Teleport(*p, at + Vector3(-8.f, 0.f, -10.f), at + Vector3(0.f, 0.f, -16.f));
            break;
        case 3:
            // The same for the second gadget, on the other side, under the same condition.
            if (story && story->currGoal == 3) Teleport(*p, at + Vector3(8.f, 0.f, -10.f), at + Vector3(0.f, 0.f, -16.f));
            break;
        case 4:
            // The third gadget ahead, bobbing.
            Teleport(*p, at + Vector3(0.f, 0.f, -11.5f), at + Vector3(0.f, 0.f, -16.f));
            break;
        default:
            break;
    }
}

namespace StoryPreview {
namespace {

void Build(bool collect) {
    GameObject* go = GameObject::Create("Story Stager");
    go->AddComponent<StoryStager>([collect](StoryStager& s) { s.collect = collect; });
    // Needed before the load, which would otherwise remove the stager before its first moment.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kTalkIndex, kTalkName, [] { Build(false); });
    SceneManager::RegisterScene(kCollectIndex, kCollectName, [] { Build(true); });
}

}  // namespace StoryPreview
