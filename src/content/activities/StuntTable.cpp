#include "content/activities/StuntTable.h"

#include <array>

#include "activities/StuntManager.h"
#include "engine/core/GameObject.h"

namespace StuntTable {
namespace {

// Car-local axes: x right (a front flip turns about +x), y up (flat spins), z forward (rolls).
constexpr float kDiag = 0.70710678f;

// One row per flip. Rates are score per degree per completed turn; boost is nitro per degree
// (× 0.01), so one 360° turn fills about a tenth of a tank.
struct FlipRow {
    const char* name;
    Vector3 axis;
    float precision, scoreRate, multiplier, angleThreshold, boostAdd;
};

const std::array<FlipRow, 8> kFlips = {{
    {"Left Roll", {0, 0, 1}, 0.8f, 2.f, 1.f, 360.f, 0.03f},
    {"Right Roll", {0, 0, -1}, 0.8f, 2.f, 1.f, 360.f, 0.03f},
    {"Front Flip", {1, 0, 0}, 0.8f, 2.5f, 1.f, 360.f, 0.03f},
    {"Back Flip", {-1, 0, 0}, 0.8f, 3.f, 1.f, 360.f, 0.03f},
    {"Left Flat Spin", {0, 1, 0}, 0.8f, 1.5f, 1.f, 360.f, 0.02f},
    {"Right Flat Spin", {0, -1, 0}, 0.8f, 1.5f, 1.f, 360.f, 0.02f},
    // Rolling and spinning at once: harder to hold, paid higher.
    {"Corkscrew", {0, kDiag, kDiag}, 0.9f, 2.5f, 1.5f, 360.f, 0.03f},
    {"Reverse Corkscrew", {0, kDiag, -kDiag}, 0.9f, 2.5f, 1.5f, 360.f, 0.03f},
}};

}  // namespace

StuntManager* Build() {
    return GameObject::Create("Stunt Manager")->AddComponent<StuntManager>([](StuntManager& m) {
        // 0.2 per m/s of slide per 0.01 s: four seconds sliding at 7 m/s is 560 points, 56 Bucks.
        m.driftScoreRate = 0.2f;
        // Counted down by 1 per 0.01 s: a drift survives 0.8 s of straight driving.
        m.driftConnectDelay = 80.f;
        // A tank in about seven seconds of a 7 m/s slide.
        m.driftBoostAdd = 1.f;
        // A 20 m jump of 1.8 s is 545 points, 54 Bucks, before its flips.
        m.jumpScoreRate = 25.f;
        // A tenth of a tank per second in the air, and a little more at the landing.
        m.jumpBoostAdd = 0.1f;
        for (const FlipRow& r : kFlips) {
            Stunt s;
            s.name = r.name;
            s.rotationAxis = r.axis;
            s.precision = r.precision;
            s.scoreRate = r.scoreRate;
            s.multiplier = r.multiplier;
            s.angleThreshold = r.angleThreshold;
            s.boostAdd = r.boostAdd;
            m.stunts.push_back(s);
        }
    });
}

}  // namespace StuntTable
