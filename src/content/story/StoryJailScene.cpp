#include "content/story/StoryJailScene.h"

// Sections: the cast's timeline; the rig both cut scenes share; the stand-ins; the jail's
// shots, captions and staging.

#include <cmath>

#include "activities/MissionControl.h"
#include "content/characters/Humanoid.h"
#include "content/hud/HudScreensKit.h"
#include "content/story/StoryGiver.h"
#include "content/story/StoryKit.h"
#include "content/world/Props.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using DC = DefaultControls;

// ---- the cast's timeline ---------------------------------------------------------------------

void CutSceneCast::Declare(Declarations<CutSceneCast>&) {}

// Picks the actor's latest started walk by scanning the list in order, so his walks must be listed
// by start time. At a shared boundary the later one wins: at t = 9 Jack has already gone over to
// the walk that begins at 9. In a gap between walks, or after the last, he stays at the end of the
// one picked.
Vector3 CutSceneCast::PositionAt(int actor, float t, float* speed, float* yaw) const {
    const Walk* last = nullptr;
    for (const Walk& w : walks) {
        if (w.actor != actor) continue;
        if (!last && t < w.at) {
            last = &w;  // before his first walk he waits at its start
            break;
        }
        if (w.at <= t) last = &w;
    }
    // Speed is cleared before the early return below, but yaw is not: for an actor with no walks
    // the caller's yaw stays as it was and the position is the world origin.
    if (speed) *speed = 0.f;
    if (!last) return Vector3::zero;
    const Vector3 d = last->to - last->from;
    const float span = last->until - last->at;
    // A walk counts as moving only if it covers ground, takes time and is under way, which also
    // keeps the division below away from a zero span.
    const bool moving = d.sqrMagnitude() > 1e-6f && span > 0.f && t >= last->at && t < last->until;
    if (speed && moving) *speed = d.magnitude() / span;
    // Yaw 0 faces +z and 90 faces +x. Mike's way out, (-0.6, 0, -3.5), gives about -170 degrees.
    // The heading depends on the walk and not on the time, so he keeps facing that way once he has
    // arrived; a walk that goes nowhere uses its own yaw.
    if (yaw) *yaw = d.sqrMagnitude() > 1e-6f ? std::atan2(d.x, d.z) * Mathf::Rad2Deg : last->yaw;
    // A walk with no duration counts as finished and puts the actor straight at its end.
    const float u = span > 0.f ? Mathf::Clamp01((t - last->at) / span) : 1.f;
    return Vector3::Lerp(last->from, last->to, u);
}

void CutSceneCast::OnEnable() {
    // Every play starts from the top.
    time = 0.f;
    // The rest rotations are read before Apply turns anything. A swing without a prop still gets
    // an entry, so that rest_ and swings keep the same indexes.
    rest_.clear();
    for (const Swing& s : swings) rest_.push_back(s.prop ? s.prop->localRotation() : Quaternion::identity);
    // Starting the window at -1 lets acts timed at exactly 0 s fire, since Apply leaves out the
    // lower end of its window.
    Apply(-1.f, 0.f);
}

// Puts swung props back at rest, so that the next OnEnable doesn't take a half-open door for its
// rest rotation and add the swing on top.
void CutSceneCast::OnDisable() {
    for (std::size_t i = 0; i < swings.size() && i < rest_.size(); ++i) {
        if (Transform* p = swings[i].prop.get()) p->SetLocalRotation(rest_[i]);
    }
}

void CutSceneCast::Update() {
    const float before = time;
    time += Time::deltaTime();
    Apply(before, time);
}

// Walks, swings and props are worked out from `to` alone, so a long frame still lands on the right
// state. Acts are one-off events and use the window from `from` to `to`, because a trigger has to
// fire once and not on every frame after its time.
void CutSceneCast::Apply(float from, float to) {
    for (std::size_t i = 0; i < actors.size(); ++i) {
        Transform* a = actors[i].get();
        if (!a) continue;
        float speed = 0.f, yaw = 0.f;
        const Vector3 at = PositionAt(static_cast<int>(i), to, &speed, &yaw);
        // Walks are in world space, so the actor's parent has no say in where he stands. Speed is
        // sent on every frame, including the 0 that stops his walk animation.
        a->SetPositionAndRotation(at, Quaternion::Euler(0.f, yaw, 0.f));
        if (Animator* anim = a->GetComponent<Animator>()) anim->SetFloat("Speed", speed);
    }
    for (const Act& act : acts) {
        // The window leaves out `from` and includes `to`, so neighbouring frames share no moment:
        // an act at 10 s fires in the frame that goes from 9.99 to 10.01 and not in the next. A
        // frame with no time passing fires nothing. Acts without a valid actor are skipped here.
        if (act.at <= from || act.at > to || act.actor < 0 || act.actor >= static_cast<int>(actors.size())) continue;
        Transform* a = actors[static_cast<std::size_t>(act.actor)].get();
        Animator* anim = a ? a->GetComponent<Animator>() : nullptr;
        if (!anim || act.trigger.empty()) continue;
        // The dance number goes in before the trigger, so that it is already set when the animator
        // acts on the trigger.
        if (act.dance > 0) anim->SetInteger("DanceId", act.dance);
        anim->SetTrigger(act.trigger);
    }
    for (std::size_t i = 0; i < swings.size() && i < rest_.size(); ++i) {
        const Swing& s = swings[i];
        Transform* p = s.prop.get();
        if (!p) continue;
        const float span = s.until - s.at;
        // A swing with no duration snaps from its first yaw to its last at `at`.
        const float u = span > 0.f ? Mathf::Clamp01((to - s.at) / span) : (to >= s.at ? 1.f : 0.f);
        // Smoothing eases the door in and out: a quarter of the way through the time it has turned
        // about 16 percent of the angle.
        const float yaw = Mathf::Lerp(s.fromYaw, s.toYaw, Mathf::SmoothStep(0.f, 1.f, u));
        // The turn is applied to the saved rest rotation and not to the current one, so it doesn't
        // build up from frame to frame.
        p->SetLocalRotation(rest_[i] * Quaternion::Euler(0.f, yaw, 0.f));
    }
    // Props: each takes the last state given up to now (shown when none is given yet only
    // if its first entry hides it).
    for (std::size_t p = 0; p < props.size(); ++p) {
        GameObject* obj = props[p].get();
        if (!obj) continue;
        bool shown = true, seen = false;
        for (const Show& s : shows) {
            if (s.prop != static_cast<int>(p)) continue;
            // For the blast, whose entries are shown at 12.8 s and hidden at 13.9 s, this gives
            // hidden, then shown, then hidden again. A later entry in the list overrides an
            // earlier one, hence the need for time order.
            if (!seen) shown = !s.show;  // before its first change it is the other way
            seen = true;
            if (s.at <= to) shown = s.show;
        }
        // A prop with no entries keeps whatever state it had, and SetActive is called only on a
        // real change.
        if (seen && obj->activeSelf() != shown) obj->SetActive(shown);
    }
}

namespace StoryJailScene {

using namespace HudScreensKit;

// ---- the rig both cut scenes share -------------------------------------------------------------

IntroCamera* Rig(GameObject* root, const std::string& skipName, std::vector<IntroCamera::Shot> shots,
                 std::vector<std::string> captions) {
    GameObject* camObj = GameObject::Create(root->name() + " Camera");
    camObj->transform()->SetParent(root->transform(), false);
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.farClipPlane = 2000.f;
        c.clearFlags = CameraClearFlags::Skybox;
        c.layerCullDistances[Props::kPropsLayer] = Props::kPropsCullDistance;
        c.layerCullSpherical = true;
        // Has to stay above the player's camera for the cut scene to be drawn over the game's
        // view.
        c.depth = 5.f;
    });
    camObj->AddComponent<AudioListener>();

    GameObject* canvas = DC::CreateCanvas(root->name() + " Canvas", {1280.f, 720.f});
    canvas->transform()->SetParent(root->transform(), false);
    canvas->GetComponent<Canvas>()->sortingOrder = 40;
    // Each bar is anchored across the full width of its edge with its pivot on that same edge, so
    // the zero width delta stretches it from side to side and the 78 units of height grow inwards.
    for (const bool top : {true, false}) {
        Image* bar = DC::CreateImage(canvas, top ? "Letterbox Top" : "Letterbox Bottom", Color(0.f, 0.f, 0.f, 0.92f));
        RectTransform* r = bar->rectTransform();
        r->SetAnchors({0.f, top ? 1.f : 0.f}, {1.f, top ? 1.f : 0.f});
        r->SetPivot({0.5f, top ? 1.f : 0.f});
        r->SetAnchoredPosition({0.f, 0.f});
        r->SetSizeDelta({0.f, 78.f});
        bar->raycastTarget = false;
    }
    // The caption is 44 high and starts 18 up, so it ends at 62, inside the 78 high lower bar.
    Text* line = Outlined(Label(canvas, "Caption", "", 30, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 18.f},
                                {1100.f, 44.f}, true, Color(1.f, 0.96f, 0.86f)),
                          2.f, 0.8f);
    // Starts fully black, so the scene opens dark until the camera component fades it. It fills
    // the canvas, so as a raycast target it could catch presses meant for the skip control.
    Image* black = DC::CreateImage(canvas, "Fade", Color(0.f, 0.f, 0.f, 1.f));
    DC::Fill(black->gameObject());
    black->raycastTarget = false;

    Button* skip = Pill(canvas, skipName, "SKIP", kGold, kInk, {150.f, 52.f}, PlayIcon());
    // At 52 high and 13 down from the top, the control sits centred in the 78 high upper bar.
    DC::Place(skip->gameObject(), kTopRight, kTopRight, {-24.f, -13.f}, {150.f, 52.f});
    // Looks the story director up at the moment of the press and captures nothing, so the press
    // does nothing if there is no director.
    skip->onClick.AddListener([] {
        if (MissionControl* story = MissionControl::Control()) story->EndCutScene();
    });

    // The initialiser captures locals by reference and moves the shots and captions out of the
    // parameters, so it must run before AddComponent returns and neither may be used afterwards.
    return root->AddComponent<IntroCamera>([&](IntroCamera& k) {
        k.shots = std::move(shots);
        k.captions = std::move(captions);
        k.cam = camObj->transform();
        k.caption = line;
        k.fade = black;
    });
}

// ---- the stand-ins ---------------------------------------------------------------------------

GameObject* Actor(Transform* parent, const std::string& name, float height, Color skin, Color shirt, Color trousers,
                  Color hair, bool bald) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Humanoid::Build::Man);
    p.height = height;
    p.sleeves = 1.f;
    p.hair = hair;
    p.bald = bald;
    Humanoid::Clothes c;
    c.skin = skin;
    c.shirt = shirt;
    c.trousers = trousers;
    c.shoes = Color(0.12f, 0.1f, 0.09f);
    GameObject* a = Humanoid::Create(name, p, c);
    a->transform()->SetParent(parent, false);
    return a;
}

GameObject* Jack(Transform* parent) {
    return Actor(parent, "Jack (Cut Scene)", 1.8f, Color(0.93f, 0.74f, 0.6f), Color(0.78f, 0.16f, 0.14f),
                 Color(0.2f, 0.3f, 0.52f), Color(0.33f, 0.22f, 0.13f));
}

GameObject* Richie(Transform* parent) {
    return Actor(parent, "Richie (Cut Scene)", 1.83f, Color(0.55f, 0.38f, 0.27f), Color(0.34f, 0.4f, 0.22f),
                 Color(0.72f, 0.64f, 0.48f), Color(0.08f, 0.07f, 0.07f));
}

GameObject* Mike(Transform* parent) {
    GameObject* m = Actor(parent, "Mike (Cut Scene)", 1.78f, Color(0.78f, 0.56f, 0.42f), Color(0.98f, 0.5f, 0.12f),
                          Color(0.98f, 0.5f, 0.12f), Color(0.2f, 0.15f, 0.1f), true);
    return m;
}

namespace {

// The index varies the bodies: officers 0 and 2 are 1.76 tall and officer 1 is 1.80 with another
// skin colour. The cap hangs from the headwear node so that it follows the head; a body without
// that node simply goes bareheaded.
GameObject* Officer(Transform* parent, int i) {
    GameObject* o = Actor(parent, "Officer (Cut Scene)", 1.76f + 0.04f * static_cast<float>(i % 2),
                          i == 1 ? Color(0.55f, 0.4f, 0.3f) : Color(0.9f, 0.72f, 0.6f), Color(0.16f, 0.22f, 0.4f),
                          Color(0.1f, 0.12f, 0.2f), Color(0.1f, 0.08f, 0.06f));
    if (Transform* head = Humanoid::Find(o, Humanoid::kHeadwear)) {
        StoryKit::Cylinder(head, "Cap", {0.f, -0.02f, 0.f}, 0.24f, 0.09f, Color(0.1f, 0.12f, 0.22f));
        StoryKit::Box(head, "Cap Peak", {0.f, 0.f, 0.12f}, {0.2f, 0.02f, 0.1f}, Color(0.05f, 0.05f, 0.08f), false);
    }
    return o;
}

// ---- the jail's staging ----------------------------------------------------------------------

constexpr float kFloor = WorldLayout::kKerb;               // the car park and the cells' floor
constexpr float kCellX = -49.f;               // cell 17
// The cell lies on the +z side of this line and the car park on the -z side, so the staging below
// adds to kBarsZ to go in and subtracts from it to go out.
constexpr float kBarsZ = -248.02f;            // its bars, on the car park side
constexpr float kCellW = 3.4f, kCellH = 3.f;

Vector3 At(float x, float z) { return {x, kFloor, z}; }

// Both doors are built around their own middle, so one set of bar and band offsets serves the
// upright and the fallen pose.
GameObject* StandInBars(Transform* t, const std::string& name, bool fallen) {
    // The cell's door as the scene shows it: upright in its frame, then flat on the car park
    // after the blast.
    GameObject* bars = GameObject::Create(name);
    bars->transform()->SetParent(t, false);
    if (fallen) {
        // The lift of 0.08 allows for the last two degrees of tilt: the ends of the 3 high door
        // dip by about 0.05, which leaves the middle of each bar just above the ground.
        bars->transform()->SetPositionAndRotation({kCellX + 0.6f, kFloor + 0.08f, kBarsZ - 2.4f},
                                                  Quaternion::Euler(-88.f, 14.f, 0.f));
    } else {
        bars->transform()->SetPosition({kCellX, kFloor + kCellH * 0.5f, kBarsZ});
    }
    // Fifteen bars at 0.225 apart run from -1.57 to 1.58, just inside the 3.4 wide door. Changing
    // the width calls for a new count or spacing.
    for (int k = 0; k < 15; ++k) {
        StoryKit::Cylinder(bars->transform(), "Bar", {-kCellW * 0.5f + 0.13f + 0.225f * static_cast<float>(k), -kCellH * 0.5f, 0.f},
                           0.05f, kCellH, Color(0.2f, 0.2f, 0.22f));
    }
    for (const float y : {-1.2f, 0.3f, 1.42f}) {
        StoryKit::Box(bars->transform(), "Band", {0.f, y, 0.f}, {kCellW, 0.08f, 0.08f}, Color(0.18f, 0.18f, 0.2f), false);
    }
    return bars;
}

GameObject* Machine(Transform* t) {
    // Kiril's machine: a battered box on little legs, a coil, an aerial and a blinking lamp.
    Transform* m = VenueKit::Group(t, "Kiril's Machine", At(kCellX + 0.9f, kBarsZ - 0.9f));
    StoryKit::Box(m, "Case", {0.f, 0.35f, 0.f}, {0.6f, 0.45f, 0.4f}, Color(0.45f, 0.5f, 0.42f), false);
    StoryKit::Box(m, "Toast Slot", {0.f, 0.58f, 0.f}, {0.36f, 0.02f, 0.08f}, Color(0.1f, 0.1f, 0.1f), false);
    StoryKit::Cylinder(m, "Coil", {-0.18f, 0.58f, 0.06f}, 0.16f, 0.22f, Color(0.8f, 0.5f, 0.2f));
    StoryKit::Cylinder(m, "Aerial", {0.2f, 0.58f, -0.1f}, 0.02f, 0.6f, Color(0.7f, 0.7f, 0.72f));
    for (const float x : {-0.25f, 0.25f}) {
        for (const float z : {-0.15f, 0.15f}) StoryKit::Cylinder(m, "Leg", {x, 0.f, z}, 0.05f, 0.13f, Color(0.2f, 0.2f, 0.2f));
    }
    // The blinker flashes what its children hold.
    GameObject* lamp = GameObject::Create("Machine Lamp");
    lamp->transform()->SetParent(m, false);
    // AlarmBlink switches the children of its children, so the lamp head needs this group in
    // between. At 1.2 up it sits on the tip of the aerial, which ends at 1.18.
    Transform* head = VenueKit::Group(lamp->transform(), "Lamp", {0.2f, 1.2f, -0.1f});
    StoryKit::Ball(head, "Lamp Head", {}, 0.09f, Color(1.f, 0.2f, 0.1f), true);
    lamp->AddComponent<AlarmBlink>([](AlarmBlink& b) { b.period = 0.3f; });
    return m->gameObject();
}

}  // namespace

// The durations, second from last in each row, add up to 37, the same as kLength, so the shots
// begin at 0, 7, 12, 17, 23 and 30 s. The blast at 13 s thus falls in the third shot and the alarm
// in the fifth; a changed duration shifts every later shot against the cast.
std::vector<IntroCamera::Shot> Shots() {
    return {
        // High over the car park: two figures and a box creep up to the back of the jail.
        {{-12.f, 20.f, -300.f}, {-20.f, 14.f, -290.f}, {-42.f, 1.f, -262.f}, {-47.f, 1.5f, -250.f}, 7.f, 0},
        // Over Kiril's shoulder at the bars of cell 17, Mike inside.
        {{-44.f, 2.1f, -256.f}, {-45.5f, 1.9f, -254.5f}, {-49.f, 1.4f, -248.f}, {-49.f, 1.3f, -248.5f}, 5.f, 1},
        // Back for the bang: the bars come off and Mike steps out.
        {{-49.f, 2.8f, -261.f}, {-49.3f, 2.2f, -258.5f}, {-49.f, 1.4f, -249.f}, {-49.f, 1.4f, -250.f}, 5.f, 2},
        // The three of them together on the car park.
        {{-53.f, 1.8f, -256.f}, {-45.f, 1.8f, -256.8f}, {-49.f, 1.4f, -251.f}, {-49.f, 1.4f, -251.f}, 6.f, 3},
        // Low on the car park as the alarm goes off and the police come round the corner.
        {{-41.f, 1.7f, -267.f}, {-45.f, 2.4f, -265.f}, {-38.f, 5.f, -247.f}, {-36.f, 2.5f, -251.f}, 7.f, 4},
        // Running for it, the police close behind.
        {{-58.f, 6.f, -262.f}, {-82.f, 5.f, -272.f}, {-54.f, 1.f, -262.f}, {-92.f, 1.f, -287.f}, 7.f, 5},
    };
}

// The order matters: the last number in each row of Shots runs from 0 to 5, matching these six
// lines.
std::vector<std::string> Captions() {
    return {
        "Lunchtime at the city jail. Nobody ever checks the back.",
        "Kiril's machine: part toaster, part radio, part crime.",
        "It works! Nobody is more surprised than Kiril.",
        "Mike is free. Mike would like a sandwich.",
        "Ah. Somebody noticed.",
        "Run! Split up! Somebody go and get Richie!",
    };
}

// The root stays at the origin, unturned, because the blast and the alarm lamps are given world
// coordinates as local offsets. Moving the root would shift them away from the walks, which are in
// world space.
GameObject* Build() {
    GameObject* root = GameObject::Create(kName);
    Transform* t = root->transform();
    GameObject* jack = Jack(t);
    GameObject* kiril = StoryGiver::KirilBody("Kiril (Jail)");
    kiril->transform()->SetParent(t, false);
    GameObject* mike = Mike(t);
    GameObject* cops[3] = {Officer(t, 0), Officer(t, 1), Officer(t, 2)};

    GameObject* bars = StandInBars(t, "Cell 17 Bars", false);
    // The door isn't animated: the upright copy is swapped for the fallen one at kDoorBlownAt,
    // while the blast is showing.
    GameObject* fallen = StandInBars(t, "Cell 17 Bars (Blown)", true);
    GameObject* machine = Machine(t);
    GameObject* bang = GameObject::Create("Blast");
    bang->transform()->SetParent(t, false);
    StoryKit::Ball(bang->transform(), "Flash", {kCellX, kFloor + 1.2f, kBarsZ - 0.6f}, 2.4f, Color(1.f, 0.85f, 0.4f), true);
    StoryKit::Ball(bang->transform(), "Smoke", {kCellX + 0.4f, kFloor + 1.8f, kBarsZ - 1.f}, 2.8f, Color(0.55f, 0.55f, 0.55f));
    StoryKit::Lamp(bang->transform(), "Flash Light", {kCellX, kFloor + 1.5f, kBarsZ - 1.5f}, Color(1.f, 0.8f, 0.4f), 14.f, 6.f);

    // The alarm washing the wing red and blue: the station's own beacons are small by day.
    GameObject* wash = GameObject::Create("Alarm Wash");
    wash->transform()->SetParent(t, false);
    // Each colour has its own group, so the blinker treats them as neighbours half a period apart:
    // red for 0.25 s, then blue for 0.25 s.
    StoryKit::Lamp(VenueKit::Group(wash->transform(), "Red", {}), "Red Wash", {kCellX - 6.f, kFloor + 5.f, kBarsZ - 5.f},
                   Color(1.f, 0.1f, 0.08f), 16.f, 1.8f);
    StoryKit::Lamp(VenueKit::Group(wash->transform(), "Blue", {}), "Blue Wash", {kCellX + 8.f, kFloor + 5.f, kBarsZ - 5.f},
                   Color(0.15f, 0.3f, 1.f), 16.f, 1.8f);
    wash->AddComponent<AlarmBlink>([](AlarmBlink& b) { b.period = 0.5f; });

    Rig(root, kSkipName, Shots(), Captions());
    root->AddComponent<CutSceneCast>([&](CutSceneCast& c) {
        // Walks and acts count in this list: 0 Jack, 1 Kiril, 2 Mike, 3 to 5 the police.
        c.actors = {jack->transform(), kiril->transform(), mike->transform(), cops[0]->transform(),
                    cops[1]->transform(), cops[2]->transform()};
        // Shows count in this one, where the police are 4 to 6, so officer 0 is actor 3 but prop
        // 4.
        c.props = {bars, fallen, machine, bang, cops[0], cops[1], cops[2], wash};
        using W = CutSceneCast::Walk;
        const Vector3 jackSpot = At(kCellX + 1.9f, kBarsZ - 3.2f), kirilSpot = At(kCellX + 1.4f, kBarsZ - 1.6f);
        const Vector3 mikeIn = At(kCellX + 0.3f, kBarsZ + 0.9f), mikeOut = At(kCellX - 0.3f, kBarsZ - 2.6f);
        const Vector3 away = At(-96.f, -290.f);
        // Each walk starts at the second and the spot where the actor's previous one ended, so
        // nobody jumps. Distance over time sets the animator's speed: Jack's escape covers about
        // 60 units in 12.4 s, or 4.9 a second, so moving a spot or a time also changes how fast he
        // runs. Mike's start at 15 s repeats kMikeOutAt by value and must stay after kDoorBlownAt.
        c.walks = {
            // Jack: up to the bars, waits, runs.
            W{0, 0.f, 9.f, At(-28.f, -276.f), jackSpot}, W{0, 9.f, 24.6f, jackSpot, jackSpot, 330.f},
            W{0, 24.6f, 37.f, jackSpot, away + Vector3(2.f, 0.f, 1.f)},
            // Kiril: with his machine, sets it down, talks to it, runs.
            W{1, 0.f, 9.5f, At(-30.f, -277.5f), kirilSpot}, W{1, 9.5f, 25.f, kirilSpot, kirilSpot, 315.f},
            W{1, 25.f, 37.f, kirilSpot, away + Vector3(-1.f, 0.f, -2.f)},
            // Mike: in his cell, out through the hole, runs with them.
            W{2, 0.f, 15.f, mikeIn, mikeIn, 180.f}, W{2, 15.f, 17.5f, mikeIn, mikeOut},
            W{2, 17.5f, 24.8f, mikeOut, mikeOut, 160.f}, W{2, 24.8f, 37.f, mikeOut, away},
            // The police out of the station's side, across the car park after them.
            // (down the wing's east side past its steps, then across the car park)
            W{3, 24.6f, 26.6f, At(-32.f, -234.f), At(-32.5f, -250.f)}, W{3, 26.6f, 37.f, At(-32.5f, -250.f), At(-70.f, -274.f)},
            W{4, 25.1f, 27.3f, At(-31.f, -233.f), At(-31.5f, -251.f)}, W{4, 27.3f, 37.f, At(-31.5f, -251.f), At(-72.f, -277.f)},
            W{5, 25.6f, 27.6f, At(-33.f, -235.f), At(-33.f, -251.5f)}, W{5, 27.6f, 37.f, At(-33.f, -251.5f), At(-68.f, -279.f)},
        };
        // These needn't be in time order, as each is checked against the frame's window on its
        // own.
        c.acts = {
            {1, 10.f, "Talk"},  // Kiril explains his machine to nobody
            {2, 18.2f, "Wave"}, {0, 18.6f, "Wave"},
            // Everybody back on his feet for the run.
            {0, 24.4f, "Idle"}, {1, 24.4f, "Idle"}, {2, 24.4f, "Idle"},
        };
        // The machine appears at the second Kiril's first walk ends. The blast shows from 12.8 to
        // 13.9 s, on both sides of the door swap at 13. The police are shown 0.1 s before the
        // first of them moves and wait at the start of their walks until then.
        c.shows = {
            {0, kDoorBlownAt, false}, {1, kDoorBlownAt, true},  // the bars fly
            {2, 9.5f, true},                                    // the machine set down
            {3, kDoorBlownAt - 0.2f, true}, {3, kDoorBlownAt + 0.9f, false},
            {4, 24.5f, true}, {5, 24.5f, true}, {6, 24.5f, true},
            {7, 24.3f, true},  // with the station's alarm
        };
    });
    // Left off until the story wants it; switching it on makes the cast's OnEnable rewind the
    // clock.
    root->SetActive(false);
    return root;
}

}  // namespace StoryJailScene
