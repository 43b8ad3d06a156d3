#include "content/story/StoryFinale.h"

// Sections: the shots and captions; the house's dressing; the finale's staging.

#include "content/story/StoryGiver.h"
#include "content/story/StoryJailScene.h"
#include "content/story/StoryKit.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace StoryFinale {

namespace {

using StoryKit::Ball;
using StoryKit::Box;
using StoryKit::Cylinder;
using StoryKit::Glow;

constexpr float kFloor = WorldLayout::kKerb;  // the sidewalk
// The house's street door: its hinge on the south face, the leaf 1.2 m wide towards +x.
constexpr Vector3 kHinge{-242.6f, kFloor, -365.04f};
constexpr float kDoorMid = -242.f;
constexpr float kTerraceY = WorldLayout::kFinalMissionStandPoint.y - 1.f;

Vector3 At(float x, float z) { return {x, kFloor, z}; }

}  // namespace

std::vector<IntroCamera::Shot> Shots() {
    return {
        // From across the street: Richie comes home along the sidewalk.
        {{-236.f, 1.8f, -378.5f}, {-238.f, 1.7f, -377.f}, {-258.f, 1.3f, -367.5f}, {-243.f, 1.3f, -366.5f}, 7.f, 0},
        // Behind him at his door, which opens by itself.
        {{-242.6f, 2.f, -372.5f}, {-242.4f, 1.9f, -371.2f}, {kDoorMid, 1.5f, -365.2f}, {kDoorMid, 1.5f, -365.2f}, 6.f, 1},
        // Side on: the two heroes meet.
        {{-236.8f, 1.7f, -369.6f}, {-237.4f, 1.7f, -370.1f}, {-241.4f, 1.45f, -367.2f}, {-241.4f, 1.45f, -367.2f}, 9.f, 2},
        // The party on the sidewalk.
        {{-242.2f, 2.3f, -374.8f}, {-244.2f, 2.1f, -373.2f}, {-242.2f, 1.1f, -366.8f}, {-242.2f, 1.1f, -366.8f}, 8.f, 3},
        // Up over the street: the house and its roof terrace.
        {{-242.f, 3.f, -376.f}, {-242.f, 26.f, -379.f}, {-242.f, 1.f, -367.f}, {-242.f, 4.f, -352.f}, 7.f, 4},
    };
}

std::vector<std::string> Captions() {
    return {
        "Richie, home at last. The police never look at home.",
        "Wait. Richie did not leave the door open. Did he?",
        "Jack, meet Richie. Richie, meet Jack. Now you are both in trouble.",
        "Kiril brought a cake. Kiril also ate the cake.",
        "Richie is yours to play. The city has been warned.",
    };
}

void DressHouse() {
    Transform* t = VenueKit::Group(nullptr, "Richie's House Dressing", {});
    // The letterbox on its post beside the door step, his name on the flap.
    Cylinder(t, "Letterbox Post", At(-244.1f, -365.9f), 0.08f, 1.05f, Color(0.2f, 0.2f, 0.22f));
    Box(t, "Letterbox", {-244.1f, kFloor + 1.2f, -365.9f}, {0.34f, 0.3f, 0.46f}, Color(0.2f, 0.42f, 0.3f), false);
    Transform* name = VenueKit::Group(t, "Letterbox Name", {-244.1f, kFloor + 1.2f, -366.14f}, 180.f);
    VenueKit::Sign(name, "Name", "RICHIE", {}, 0.3f, 0.1f, 24, Color(0.95f, 0.85f, 0.4f));
    // A doormat that says so.
    Box(t, "Doormat", {kDoorMid, kFloor + 0.13f, -365.7f}, {1.1f, 0.02f, 0.6f}, Color(0.45f, 0.3f, 0.18f), false);
    // A bench on the roof terrace by the parasol, looking over the street.
    Box(t, "Bench Seat", {-251.f, kTerraceY + 0.45f, -358.f}, {1.8f, 0.08f, 0.5f}, Color(0.55f, 0.36f, 0.2f));
    Box(t, "Bench Back", {-251.f, kTerraceY + 0.75f, -357.77f}, {1.8f, 0.5f, 0.06f}, Color(0.55f, 0.36f, 0.2f), false);
    for (const float x : {-251.8f, -250.2f}) {
        Box(t, "Bench Leg", {x, kTerraceY + 0.21f, -358.f}, {0.08f, 0.42f, 0.45f}, Color(0.2f, 0.2f, 0.2f), false);
    }
}

GameObject* Build(GameObject* door) {
    GameObject* root = GameObject::Create(kName);
    Transform* t = root->transform();
    GameObject* richie = StoryJailScene::Richie(t);
    GameObject* jack = StoryJailScene::Jack(t);
    GameObject* mike = StoryJailScene::Mike(t);
    GameObject* kiril = StoryGiver::KirilBody("Kiril (Finale)");
    kiril->transform()->SetParent(t, false);

    // The dark hall behind the open door.
    // (In front of the door's white frame; the shut leaf covers it.)
    Box(t, "Doorway", {kDoorMid, kFloor + 1.15f, -365.1f}, {1.16f, 2.26f, 0.005f}, Color(0.05f, 0.04f, 0.04f), false);
    // The surprise: a banner over the door and balloons either side.
    GameObject* party = GameObject::Create("Surprise");
    party->transform()->SetParent(t, false);
    Box(party->transform(), "Banner", {kDoorMid, kFloor + 3.05f, -365.25f}, {4.2f, 0.6f, 0.03f}, Color(0.95f, 0.3f, 0.45f), false);
    Transform* words = VenueKit::Group(party->transform(), "Banner Words", {kDoorMid, kFloor + 3.05f, -365.28f}, 180.f);
    VenueKit::Sign(words, "Words", "WELCOME HOME RICHIE!", {}, 4.f, 0.55f, 40, Color(1.f, 0.97f, 0.85f));
    const Color balloons[] = {Color(1.f, 0.85f, 0.1f), Color(0.2f, 0.6f, 1.f), Color(1.f, 0.25f, 0.2f), Color(0.4f, 0.85f, 0.3f)};
    for (int i = 0; i < 4; ++i) {
        const float x = i < 2 ? kDoorMid - 1.4f - 0.35f * static_cast<float>(i) : kDoorMid + 1.4f + 0.35f * static_cast<float>(i - 2);
        const float h = 2.4f + 0.35f * static_cast<float>(i % 2);
        Ball(party->transform(), "Balloon", {x, kFloor + h, -365.5f}, 0.45f, balloons[i]);
        Cylinder(party->transform(), "String", {x, kFloor + 1.2f, -365.5f}, 0.01f, h - 1.4f, Color(0.9f, 0.9f, 0.9f));
    }

    StoryJailScene::Rig(root, kSkipName, Shots(), Captions());
    root->AddComponent<CutSceneCast>([&](CutSceneCast& c) {
        c.actors = {richie->transform(), jack->transform(), mike->transform(), kiril->transform()};
        c.props = {party, jack, mike, kiril};
        using W = CutSceneCast::Walk;
        const Vector3 richieSpot = At(-242.2f, -367.6f);
        const Vector3 hall = At(kDoorMid, -365.3f);
        const Vector3 jackSpot = At(-240.5f, -366.9f), mikeSpot = At(-243.9f, -366.9f), kirilSpot = At(-241.2f, -365.7f);
        c.walks = {
            W{0, 0.f, 7.5f, At(-262.f, -367.3f), richieSpot}, W{0, 7.5f, 12.5f, richieSpot, richieSpot, 0.f},
            W{0, 12.5f, 37.f, richieSpot, richieSpot, 63.f},
            W{1, kSurpriseAt, kSurpriseAt + 2.f, hall, jackSpot}, W{1, kSurpriseAt + 2.f, 37.f, jackSpot, jackSpot, 247.f},
            W{2, kSurpriseAt, kSurpriseAt + 2.2f, hall, mikeSpot}, W{2, kSurpriseAt + 2.2f, 37.f, mikeSpot, mikeSpot, 112.f},
            W{3, kSurpriseAt, kSurpriseAt + 1.2f, hall, kirilSpot}, W{3, kSurpriseAt + 1.2f, 37.f, kirilSpot, kirilSpot, 180.f},
        };
        c.acts = {
            {1, 11.f, "Wave"}, {2, 11.2f, "Wave"}, {3, 10.6f, "Wave"},  // "Surprise!"
            {0, 13.5f, "Talk"}, {1, 15.5f, "Talk"}, {0, 18.f, "Talk"}, {1, 20.f, "Wave"},
            {0, 21.8f, "Idle"}, {1, 21.8f, "Idle"}, {2, 21.8f, "Idle"}, {3, 21.8f, "Idle"},
            {0, 22.f, "Dance", 2}, {1, 22.f, "Dance", 5}, {2, 22.2f, "Dance", 7}, {3, 22.4f, "Dance", 9},
        };
        c.shows = {{0, kSurpriseAt, true}, {1, kSurpriseAt, true}, {2, kSurpriseAt, true}, {3, kSurpriseAt, true}};
        if (door) c.swings = {{door->transform(), kDoorOpensAt, kDoorOpensAt + 1.f, 0.f, 105.f}};
    });
    root->SetActive(false);
    return root;
}

}  // namespace StoryFinale
