/*
 * Heading passes through one number, yRot: steering and the timed obstacle check only change it,
 * and each frame's update eases the body towards it after moving and grounding the walker. Both
 * probes overwrite the same hit field, so it holds whichever ran last.
 */
#include "population/NPCWalk.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void NPCWalk::Declare(Declarations<NPCWalk>& d) { d.Method("CheckObstacle", &NPCWalk::CheckObstacle); }

void NPCWalk::Start() {
    smoothY = transform()->position().y;
    // Starting from the placed yaw keeps the first frames from swinging the walker round to 0.
    yRot = transform()->eulerAngles().y;
    InvokeRepeating(&NPCWalk::CheckObstacle, kObstaclePeriod, kObstaclePeriod);
}

void NPCWalk::Update() {
    Transform* t = transform();
    const float dt = Time::deltaTime();
    yRot += Input::GetAxis("Horizontal") * dt * kSteerRate;
    t->Translate(Vector3::forward * (speed * dt), Space::Self);
    // Cast after the move, from 2 m up, so ground that has risen above the feet is still found; on
    // a miss the height stays.
    hit = Probe(t->position() + t->up() * kGroundProbeHeight, -t->up(), kGroundProbeLength);
    if (hit) {
        tarY = hit->point.y;
        Vector3 p = t->position();
        p.y = tarY;
        t->SetPosition(p);
    }
    t->SetRotation(Quaternion::Lerp(t->rotation(), Quaternion::Euler(0.f, yRot, 0.f), kTurnRate * dt));
}

void NPCWalk::CheckObstacle() {
    const Transform* t = transform();
    hit = Probe(t->position() + Vector3::up * kObstacleProbeHeight, t->forward(), kObstacleProbeLength);
    // Turns add up while the way stays blocked: three hits in a row ask for 135 degrees.
    if (hit) yRot += turnAngle;
}

// A walker with a collider on the probed layers would otherwise stand on its own head and
// climb a little every frame, or see itself as an obstacle and spin on the spot.
std::optional<RaycastHit> NPCWalk::Probe(Vector3 from, Vector3 dir, float length) const {
    std::vector<RaycastHit> hits = Physics::RaycastAll(from, dir, length, layerMask);
    // RaycastAll promises no order, and the loop returns the first foreign hit.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& h : hits) {
        const Collider* c = h.collider.get();
        if (c && !c->transform()->IsChildOf(transform())) return h;
    }
    return std::nullopt;
}
