/*
 * Builds the story's checkpoint race and animates its countdown and gate arrow. Build lays out the
 * checkpoints and start from kCourse, makes the gate and countdown rig, and wires them to a
 * RaceManager that it lists with the giver. Course, gate and countdown all come back switched off,
 * for other code to activate and move. While the countdown is on, RaceCountdown samples the pure
 * function At each frame and writes the result to the text, while GateBob moves the arrow about
 * its resting place.
 */
#include "content/story/StoryRace.h"

// Sections: the countdown's animation; the gate's bob; the gate; the countdown rig; the race.

#include <cmath>
#include <string>

#include "activities/Mission.h"
#include "activities/RaceManager.h"
#include "content/hud/HudScreensKit.h"
#include "content/sound/SoundLibrary.h"
#include "content/story/StoryCutScene.h"
#include "content/story/StoryKit.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/Props.h"
#include "director/AudioManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

using DC = DefaultControls;

// ---- the countdown's animation -----------------------------------------------------------------

namespace {

// A beat has no end of its own: it lasts until the next one's `from`. The table must therefore
// stay in strictly rising order, starting at 0.
struct Beat {
    const char* text;
    float from;  // s into the countdown
    Color colour;
};
constexpr Beat kBeats[] = {
    {"GET READY", 0.f, Color(1.f, 1.f, 1.f, 1.f)},
    {"3", 1.6f, Color(1.f, 0.32f, 0.22f, 1.f)},
    {"2", 2.7f, Color(1.f, 0.62f, 0.16f, 1.f)},
    {"1", 3.8f, Color(1.f, 0.88f, 0.2f, 1.f)},
    {"GO!", 4.9f, Color(0.35f, 1.f, 0.4f, 1.f)},
};
constexpr int kBeatCount = static_cast<int>(std::size(kBeats));

// The last beat runs to the end of the countdown, so GO! lasts 6 - 4.9 = 1.1 s, the same as "3"
// (2.7 - 1.6). Moving the last `from` to or past kCountDownLength would leave At a zero or
// negative length to divide by.
float BeatEnd(int i) { return i + 1 < kBeatCount ? kBeats[i + 1].from : StoryRace::kCountDownLength; }

}  // namespace

void RaceCountdown::Declare(Declarations<RaceCountdown>&) {}

RaceCountdown::Frame RaceCountdown::At(float t) {
    int beat = 0;
    while (beat + 1 < kBeatCount && t >= kBeats[beat + 1].from) ++beat;
    const float from = kBeats[beat].from, len = BeatEnd(beat) - from;
    const float u = Mathf::Clamp01((t - from) / len);
    // Punched in over the first quarter, held, faded over the last third (GO! stays up).
    const float grow = Mathf::SmoothStep(0.f, 1.f, Mathf::Clamp01(u / 0.25f));
    const bool last = beat + 1 == kBeatCount;
    const float alpha = last ? 1.f : 1.f - Mathf::Clamp01((u - 0.67f) / 0.33f);
    return {kBeats[beat].text, Mathf::Lerp(1.8f, 1.f, grow), alpha, beat};
}

// Each activation replays the countdown from the start. The -1 matches no beat, so the direct
// Update call must set the text again, and a rerun does not begin on the last run's GO!.
void RaceCountdown::OnEnable() {
    time = 0.f;
    shown = -1;
    Update();
}

void RaceCountdown::Update() {
    const Frame f = At(time);
    // Advanced after sampling, so the first frame shows time 0, and before the null check, so the
    // clock runs even without a text.
    time += Time::deltaTime();
    Text* t = number.get();
    if (!t) return;
    // Text and blip change only when the beat does, not every frame. A frame long enough to skip a
    // beat goes straight to the later one with a single blip.
    if (f.beat != shown) {
        shown = f.beat;
        t->SetText(f.text);
        // GET READY, beat 0, is silent; the blips belong to 3, 2, 1 and GO!.
        if (f.beat > 0) {
            if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->blip);
        }
    }
    Color c = kBeats[f.beat].colour;
    c.a = f.alpha;
    t->SetColor(c);
    if (Transform* r = numberRect.get()) r->SetLocalScale(Vector3::one * f.scale);
}

// ---- the gate's bob ----------------------------------------------------------------------------

void GateBob::Declare(Declarations<GateBob>&) {}

// The local position at this moment becomes the centre of the bob, so the object must be placed
// before Awake runs.
void GateBob::Awake() { home = transform()->localPosition(); }

void GateBob::Update() {
    time += Time::deltaTime();
    // Always worked out from `home` rather than added to the current position, so it cannot drift.
    // With the default rate and height it swings 0.35 m either way about every 2.9 s, and being
    // local it follows the gate.
    transform()->SetLocalPosition(home + Vector3::up * (std::sin(time * rate) * height));
}

namespace StoryRace {
namespace {

constexpr Color kPillar{0.14f, 0.15f, 0.18f, 1.f};
constexpr Color kBlack{0.06f, 0.06f, 0.07f, 1.f};
constexpr Color kWhite{0.95f, 0.95f, 0.93f, 1.f};
constexpr Color kOrange{1.f, 0.5f, 0.08f, 1.f};
constexpr Color kCyan{0.2f, 0.85f, 1.f, 1.f};
constexpr Color kRed{0.9f, 0.12f, 0.1f, 1.f};
constexpr Color kLime{0.45f, 1.f, 0.3f, 1.f};

constexpr float kHalfSpan = 8.5f;   // pillar centres either side of the road's centre line, m
constexpr float kPillarHeight = 7.2f;
constexpr float kHoopRadius = 3.4f;
// The ring's centre line passes 3.7 - 3.4 = 0.3 m above the gate's feet, and half the segments'
// 0.42 m thickness leaves under 0.1 m clear. A larger radius needs a higher centre.
constexpr float kHoopCentre = 3.7f;  // m up
// Keep this even, or two pieces of the same colour meet where the ring closes.
constexpr int kHoopSegments = 20;

// Takes a full Euler rotation, which the hoop and chevron pieces need to turn about z. Glowing
// pieces cast no shadow.
GameObject* Piece(Transform* parent, const std::string& name, Vector3 at, Vector3 size, Vector3 euler, Color c, bool glow) {
    GameObject* go = WeaponParts::Part(PrimitiveType::Cube, name, parent, at, size, euler,
                                       glow ? WeaponParts::Glow(c) : WeaponParts::Paint(c));
    if (glow) {
        if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) r->shadowCastingMode = ShadowCastingMode::Off;
    }
    return go;
}

}  // namespace

// ---- the gate ----------------------------------------------------------------------------------

GameObject* BuildGate(Transform** spinnerOut) {
    GameObject* gate = GameObject::Create("Race Gate");
    Transform* g = gate->transform();
    // Two pillars on the kerbs with glowing strips on their inner faces, feet in a plinth.
    for (float side : {-1.f, 1.f}) {
        const float x = side * kHalfSpan;
        StoryKit::Box(g, "Pillar", {x, kPillarHeight * 0.5f, 0.f}, {0.9f, kPillarHeight, 0.9f}, kPillar, false);
        StoryKit::Box(g, "Plinth", {x, 0.3f, 0.f}, {1.5f, 0.6f, 1.5f}, kOrange, false);
        // The pillar's face is 0.45 m from its centre, so 0.47 sets the strip slightly proud of
        // it, towards the road. It runs from 0.9 to 6.9 m, clear of the 0.6 m plinth.
        StoryKit::Glow(g, "Pillar Strip", {x - side * 0.47f, kPillarHeight * 0.5f + 0.3f, 0.f}, {0.06f, kPillarHeight - 1.2f, 0.3f}, kOrange);
        for (float z : {-0.47f, 0.47f}) {
            StoryKit::Glow(g, "Pillar Edge", {x, kPillarHeight * 0.5f + 0.3f, z}, {0.3f, kPillarHeight - 1.2f, 0.05f}, kOrange);
        }
        StoryKit::Ball(g, "Pillar Lamp", {x, kPillarHeight + 0.35f, 0.f}, 0.7f, kLime, true);
    }
    // The chequered banner across the top, two rows of squares, with glowing trim above and under.
    constexpr int kSquares = 18;
    // 17 m over 18 squares gives about 0.94 m each, so the banner reaches exactly from one pillar
    // centre to the other.
    constexpr float kSquare = 2.f * kHalfSpan / kSquares;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < kSquares; ++i) {
            const float x = -kHalfSpan + kSquare * (static_cast<float>(i) + 0.5f);
            const float y = kPillarHeight - 0.35f - kSquare * static_cast<float>(row);
            // Adding the row to the parity shifts the second row by one square, which makes the
            // chequer.
            StoryKit::Box(g, "Chequer", {x, y, 0.f}, {kSquare, kSquare, 0.3f}, (i + row) % 2 ? kBlack : kWhite, false);
        }
    }
    for (float y : {kPillarHeight + 0.05f, kPillarHeight - 0.75f - 2.f * kSquare + 0.35f}) {
        StoryKit::Glow(g, "Banner Trim", {0.f, y, 0.f}, {2.f * kHalfSpan, 0.12f, 0.36f}, kOrange);
    }
    // The hoop the car drives through: glowing segments on a ring that spins about the way
    // through (its own forward), alternating colours so the turning shows.
    GameObject* hoop = GameObject::Create("Gate Hoop");
    hoop->transform()->SetParent(g, false);
    hoop->transform()->SetLocalPosition({0.f, kHoopCentre, 0.f});
    // An equal share of the circumference is about 1.07 m; the extra 4% makes the straight pieces
    // overlap along the ring's centre line instead of leaving gaps.
    const float segment = 2.f * Mathf::PI * kHoopRadius / kHoopSegments * 1.04f;
    for (int i = 0; i < kHoopSegments; ++i) {
        const float a = 360.f * static_cast<float>(i) / kHoopSegments;
        const float rad = a * Mathf::Deg2Rad;
        // Turning a piece by the same angle `a` lays its long y side along the tangent: at 0
        // degrees it stands upright at the ring's right.
        const Vector3 at{std::cos(rad) * kHoopRadius, std::sin(rad) * kHoopRadius, 0.f};
        Piece(hoop->transform(), "Hoop Segment", at, {0.42f, segment, 0.42f}, {0.f, 0.f, a}, i % 2 ? kRed : kWhite, false);
        Piece(hoop->transform(), "Hoop Glow", at * 0.93f, {0.1f, segment, 0.46f}, {0.f, 0.f, a}, kCyan, true);
    }
    // Each spoke spans the full diameter, so four of them 45 degrees apart show as eight arms.
    for (int i = 0; i < 4; ++i) {
        Piece(hoop->transform(), "Hoop Spoke", Vector3::zero, {0.06f, 2.f * kHoopRadius, 0.06f}, {0.f, 0.f, 45.f * i + 22.5f},
              Color(0.1f, 0.42f, 0.5f, 1.f), true);
    }
    // A chevron over the banner bobbing and pointing down at the way through.
    GameObject* arrow = GameObject::Create("Gate Arrow");
    arrow->transform()->SetParent(g, false);
    arrow->transform()->SetLocalPosition({0.f, kPillarHeight + 1.9f, 0.f});
    for (float side : {-1.f, 1.f}) {
        Piece(arrow->transform(), "Chevron", {side * 0.42f, 0.3f, 0.f}, {0.3f, 1.3f, 0.3f}, {0.f, 0.f, side * 40.f}, kLime, true);
    }
    // Added only after the arrow is placed, because GateBob takes its centre from the local
    // position.
    arrow->AddComponent<GateBob>();
    // Lit from both pillars so it reads at dusk too.
    for (float side : {-1.f, 1.f}) StoryKit::Lamp(g, "Gate Light", {side * (kHalfSpan - 1.f), 5.f, -1.5f}, kOrange, 14.f, 1.6f);
    // The hoop is its own object so it can turn without the pillars and banner. Nothing here spins
    // it; a caller that doesn't need it may pass null.
    if (spinnerOut) *spinnerOut = hoop->transform();
    return gate;
}

// ---- the countdown rig -------------------------------------------------------------------------

namespace {

GameObject* BuildCountDown() {
    GameObject* root = GameObject::Create("Race Countdown");
    // Its own camera over the start while the body is away and no car is seated yet.
    GameObject* camObj = StoryCutScene::SceneCamera(root, "Countdown Camera", 55.f);
    // Low at the apron's edge, looking up the avenue the course takes: the street and its
    // buildings fill the frame rather than the empty apron.
    const Vector3 eye = kStart + Vector3(-4.f, 2.6f, 30.f);
    camObj->transform()->SetPosition(eye);
    // LookAt turns the camera from where it stands, so the position has to be set first. The
    // target is 14 m above the third checkpoint, which tips the view up by about 3 degrees.
    camObj->transform()->LookAt(kCourse[2].at + Vector3(0.f, 14.f, 0.f));

    GameObject* canvas = DC::CreateCanvas("Countdown Canvas", {1280.f, 720.f});
    canvas->transform()->SetParent(root->transform(), false);
    canvas->GetComponent<Canvas>()->sortingOrder = 30;
    // The beat's scale goes on this holder, while text, colour and alpha go on the label inside
    // it. The hint hangs from the canvas instead, so it neither grows nor fades.
    GameObject* holder = DC::CreateUIObject("Number", canvas);
    DC::Place(holder, {0.5f, 0.58f}, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 240.f});
    Text* number = HudScreensKit::Outlined(HudKit::Label(holder, "Number Text", "", 150, TextAnchor::MiddleCenter, {0.5f, 0.5f},
                                                         {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 240.f}, true, Color::white),
                                           4.f, 0.85f);
    Text* hint = HudScreensKit::Outlined(HudKit::Label(canvas, "Hint", "DRIVE THROUGH EVERY GATE BEFORE THE CLOCK RUNS OUT", 26,
                                                       TextAnchor::MiddleCenter, {0.5f, 0.3f}, {0.5f, 0.5f}, {0.f, 0.f},
                                                       {1100.f, 40.f}, true, Color(1.f, 0.95f, 0.8f, 1.f)),
                                         2.f, 0.8f);
    (void)hint;
    root->AddComponent<RaceCountdown>([&](RaceCountdown& k) {
        k.number = number;
        k.numberRect = holder->transform();
    });
    root->SetActive(false);
    return root;
}

}  // namespace

// ---- the race ----------------------------------------------------------------------------------

Race Build(Mission* giver) {
    Race out;
    GameObject* course = GameObject::Create("Story Race");
    // Switched off before the components are added, so the race and its music are set up while
    // inactive.
    course->SetActive(false);

    GameObject* checkpoints = GameObject::Create("Checkpoints");
    checkpoints->transform()->SetParent(course->transform(), false);
    std::vector<Ref<Transform>> points;
    // The points go in kCourse order, which is the driving order; the names count from 1 but the
    // list from 0.
    for (std::size_t i = 0; i < kCourse.size(); ++i) {
        GameObject* p = GameObject::Create("Checkpoint " + std::to_string(i + 1));
        p->transform()->SetParent(checkpoints->transform(), false);
        p->transform()->SetPositionAndRotation(kCourse[i].at, Quaternion::Euler(0.f, kCourse[i].yaw, 0.f));
        points.push_back(p->transform());
    }
    GameObject* start = GameObject::Create("Race Start");
    start->transform()->SetParent(course->transform(), false);
    start->transform()->SetPositionAndRotation(kStart, Quaternion::Euler(0.f, kStartYaw, 0.f));

    Transform* spinner = nullptr;
    GameObject* gate = BuildGate(&spinner);
    // Gate and countdown are not children of the course, so activating the course does not show
    // them.
    gate->transform()->SetPosition({0.f, 100.f, 0.f});
    gate->SetActive(false);

    GameObject* countDown = BuildCountDown();
    // The HUD is built but not yet awake (no Instance) while the scene is being put together.
    const UIManager* ui = Object::FindObjectOfType<UIManager>(true);

    course->AddComponent<AudioSource>([](AudioSource& s) {
        // Activating the course must not start the music by itself. A spatial blend of 0 keeps its
        // volume the same wherever the listener is.
        s.playOnAwake = false;
        s.clip = SoundLibrary::Get("music_race");
        s.spatialBlend = 0.f;
        s.volume = 0.55f;
    });
    out.race = course->AddComponent<RaceManager>([&](RaceManager& r) {
        r.checkPoints = points;
        r.startCarPos = start->transform();
        r.raceTime = 60;
        r.myMission = giver;
        r.CDAnim = countDown;
        r.gogogo = SoundLibrary::Get("race_go");
        if (ui) r.JumpOutBtn = ui->jumpOutCarBtn;
    });
    // Replaces any list the giver already had. Without a giver the race is still built, but
    // belongs to no mission.
    if (giver) giver->races = {out.race};
    out.gate = gate->transform();
    out.spinner = spinner;
    out.countDown = countDown;
    return out;
}

}  // namespace StoryRace
