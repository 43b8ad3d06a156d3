#pragma once

// The story's checkpoint race through the city: the course of gates from Kiril's yard up the
// centre avenue, east, back south and down the bridge avenue to the harbour; the one gate
// that moves along it (a chequered arch with a spinning hoop and a bobbing arrow); the 3-2-1
// countdown with its own camera over the start; the launch sound and the race music.

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class GameObject;
class Mission;
class RaceManager;
class Text;
class Transform;

namespace StoryRace {

struct Checkpoint {
    Vector3 at;  // on the street's centre line, at road height
    float yaw;   // the way the car drives through, degrees
};

// In driving order. North is +z; the city's streets run every 100 m (x = -400 + 100 i,
// z = -575 + 100 j) and the course keeps to their centre lines.
inline constexpr std::array<Checkpoint, 11> kCourse = {{
    {{0.f, 0.f, -545.f}, 0.f},   {{0.f, 0.f, -470.f}, 0.f},   {{0.f, 0.f, -395.f}, 0.f},
    {{0.f, 0.f, -320.f}, 0.f},   {{45.f, 0.f, -275.f}, 90.f}, {{135.f, 0.f, -275.f}, 90.f},
    {{200.f, 0.f, -320.f}, 180.f}, {{200.f, 0.f, -410.f}, 180.f}, {{155.f, 0.f, -475.f}, 270.f},
    {{100.f, 0.f, -510.f}, 180.f}, {{100.f, 0.f, -560.f}, 180.f},
}};
// On the apron just outside Kiril's gate, facing up the centre avenue.
inline constexpr Vector3 kStart{9.5f, 0.6f, -622.f};
inline constexpr float kStartYaw = -7.f;

// The countdown's numbers: "3", "2", "1", "GO!", each punched in big and faded out; GO! is up
// as the countdown ends at 6 s and the car is handed over.
inline constexpr float kCountDownLength = 6.f;

struct Race {
    RaceManager* race = nullptr;  // on an inactive object until the giver starts it
    Transform* gate = nullptr;    // parked and off
    Transform* spinner = nullptr; // the gate's hoop
    GameObject* countDown = nullptr;
};

// Builds everything for the giver `giver` and lists the race in his `races`. The HUD must be
// built first (the race hides its jump-out button).
Race Build(Mission* giver);

// The gate alone, at the origin facing +z: for the preview and the tests.
GameObject* BuildGate(Transform** spinner);

}  // namespace StoryRace

// The 3-2-1-GO! on the countdown's canvas: each number grows in from 1.8× to 1× over the
// first quarter of its beat, holds, and fades over the last third; a blip on each.
class RaceCountdown final : public Behaviour {
public:
    Ref<Text> number;
    Ref<Transform> numberRect;
    float time = 0.f;
    int shown = -1;  // index of the beat on screen

    // What is on screen `t` seconds in: the text, its scale and its alpha.
    struct Frame {
        const char* text;
        float scale;
        float alpha;
        int beat;
    };
    static Frame At(float t);

    static void Declare(Declarations<RaceCountdown>& d);

protected:
    void OnEnable() override;
    void Update() override;
};

// Bobs its object up and down about where it was built: the gate's arrow.
class GateBob final : public Behaviour {
public:
    Vector3 home;
    float height = 0.35f;  // metres either way
    float rate = 2.2f;     // radians a second
    float time = 0.f;

    static void Declare(Declarations<GateBob>& d);

protected:
    void Awake() override;
    void Update() override;
};
