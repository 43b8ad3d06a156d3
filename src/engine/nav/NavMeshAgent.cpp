#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWrites.h"
#include "engine/math/SameBits.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// SetDestination looks this far around the given point for the mesh, metres: chasers aim at
// a point a couple of metres above the ground under their target.
constexpr float kDestinationExtents[3] = {4.f, 8.f, 4.f};
constexpr int kMaxRemainingCorners = 1024;
// RemainingDistanceBelow looks at this many points of the straight path first (the first is
// the agent's own place): mid-way along a street the next corner or two settle it.
constexpr int kFirstCorners = 3;
// The longest path planned, polygons: several kilometres of streets.
constexpr int kMaxPlanPolys = 4096;
// The crowd steers along at most this many polygons of the path at a time (its corridor);
// the rest is fed in as the agent walks, before fewer than kRefeedBelow are left.
constexpr int kCorridorPolys = 255;  // the corridor holds 256 and wants one spare
constexpr int kRefeedBelow = 64;
// A transform further than this from where the agent put it was moved from outside, metres.
constexpr float kMovedFromOutside = 1e-3f;

Vector3 BindExtents(float radius, float height) {
    const float side = std::max(1.f, radius * 2.f);
    return {side, std::max(1.f, height), side};
}

Vector3 V(const float* v) { return {v[0], v[1], v[2]}; }

bool Pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavMeshWorld* NavMeshAgent::World() const { return NavMeshWorld::Find(); }

const dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
    if (rt_.crowdIndex < 0) return nullptr;
    NavMeshWorld* w = World();
    return w && w->crowd() ? w->crowd()->getAgent(rt_.crowdIndex) : nullptr;
}

// ---- lifecycle -----------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    NavMeshWorld::Get().Register(this);
    rt_.stopped = false;
    rt_.hasDestination = false;
    rt_.boundMeshVersion = -1;
    TryBind();
}

void NavMeshAgent::OnDisable() {
    Unbind();
    rt_.stopped = false;
    if (NavMeshWorld* w = World()) w->Unregister(this);
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

void NavMeshAgent::OnWorldGone() { rt_.crowdIndex = -1; }

// ---- binding to the mesh -------------------------------------------------------------------

void NavMeshAgent::TryBind() {
    if (rt_.crowdIndex >= 0 || !isActiveAndEnabled()) return;
    NavMeshWorld* w = World();
    const Vector3 at = transform()->position();
    if (!w || (w->meshVersion() == rt_.boundMeshVersion && at == rt_.triedAt)) return;
    Bind(at);
}

bool NavMeshAgent::Bind(Vector3 at) {
    NavMeshWorld* w = World();
    rt_.triedAt = at;
    rt_.boundMeshVersion = w ? w->meshVersion() : -1;
    if (!w || !w->crowd()) return false;
    if (rt_.filterMask != areaMask || rt_.filterSlot == 0) {
        rt_.filterSlot = w->FilterSlot(areaMask);
        rt_.filterMask = areaMask;
    }
    auto hit = w->Nearest(at, BindExtents(radius, height), areaMask);
    if (!hit) return false;
    dtCrowdAgentParams p{};
    p.radius = std::max(0.f, radius);
    p.height = std::max(0.01f, height);
    p.maxAcceleration = std::max(0.f, acceleration);
    p.maxSpeed = rt_.stopped ? 0.f : std::max(0.f, speed);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(rt_.filterSlot);
    const float pos[3] = {hit->position.x, hit->position.y, hit->position.z};
    const int idx = w->AddCrowdAgent(pos, p);
    if (idx < 0) {
        Debug::LogErrorF("navigation: more than ", NavMeshWorld::kMaxAgents, " agents; ", name(), " stays off the mesh");
        return false;
    }
    rt_.crowdIndex = idx;
    rt_.arrived = false;
    rt_.appliedSpeed = p.maxSpeed;
    rt_.appliedAccel = acceleration;
    rt_.appliedRadius = radius;
    rt_.appliedHeight = height;
    if (updatePosition) transform()->SetPosition(hit->position);
    rt_.lastWritten = transform()->position();
    return true;
}

void NavMeshAgent::Unbind() {
    if (rt_.crowdIndex >= 0) {
        NavMeshWorld* w = World();
        if (w && w->crowd()) w->crowd()->removeAgent(rt_.crowdIndex);
    }
    rt_.crowdIndex = -1;
    rt_.hasDestination = false;
    rt_.arrived = false;
    rt_.path.clear();
}

void NavMeshAgent::UnbindIfOffMesh() {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag) return;
    NavMeshWorld* w = World();
    if (w->query()->isValidPolyRef(ag->corridor.getFirstPoly(), w->crowd()->getFilter(rt_.filterSlot))) return;
    LeaveMesh();
}

void NavMeshAgent::LeaveMesh() {
    Unbind();
    // Stays off until the mesh changes again or the agent is moved.
    NavMeshWorld* w = World();
    rt_.boundMeshVersion = w ? w->meshVersion() : -1;
    rt_.triedAt = transform()->position();
}

// ---- per frame -----------------------------------------------------------------------------

void NavMeshAgent::PushParams(bool force) {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag) return;
    const float want = (rt_.stopped || rt_.arrived) ? 0.f : std::max(0.f, speed);
    if (!force && want == rt_.appliedSpeed && acceleration == rt_.appliedAccel && radius == rt_.appliedRadius &&
        height == rt_.appliedHeight)
        return;
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = want;
    p.maxAcceleration = std::max(0.f, acceleration);
    p.radius = std::max(0.f, radius);
    p.height = std::max(0.01f, height);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.queryFilterType = static_cast<unsigned char>(rt_.filterSlot);
    World()->crowd()->updateAgentParameters(rt_.crowdIndex, &p);
    rt_.appliedSpeed = want;
    rt_.appliedAccel = acceleration;
    rt_.appliedRadius = radius;
    rt_.appliedHeight = height;
}

void NavMeshAgent::BeforeCrowdStep() {
    if (rt_.crowdIndex < 0) TryBind();
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag) return;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        LeaveMesh();
        return;
    }
    // Someone else moved the object: the agent goes with it, keeping its destination.
    const Vector3 at = transform()->position();
    if (updatePosition && Vector3::Distance(at, rt_.lastWritten) > kMovedFromOutside) {
        const bool hadDestination = rt_.hasDestination;
        const Vector3 dest = rt_.destination;
        Unbind();
        if (Bind(at) && hadDestination) SetDestination(dest);
        return;
    }
    if (areaMask != rt_.filterMask) {
        rt_.filterSlot = World()->FilterSlot(areaMask);
        rt_.filterMask = areaMask;
        PushParams(true);
        if (rt_.hasDestination) SetDestination(rt_.destination);
    }
    ExtendCorridor();
    PushParams(false);
}

void NavMeshAgent::AfterCrowdStep(float dt) {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag) return;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        LeaveMesh();
        return;
    }
    rt_.remainingFrame = -1;  // the agent moved
    PlaceTransform(dt);
    if (rt_.hasDestination && !rt_.arrived && stoppingDistance > 0 && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        bool reachesEnd = false;
        float left = CornersDistance(reachesEnd);
        if (left <= stoppingDistance && !reachesEnd) left = remainingDistance();
        if (left <= stoppingDistance) {
            rt_.arrived = true;
            PushParams(false);
        }
    }
}

// A crowd stands still most of the time: an agent that would put its transform where it
// already is, to the bit, leaves it alone, so its body (bones, skin bounds, colliders) keeps
// its version and nothing kept against it is redone. The physics is still told, and places
// and wakes what lies below just as the write would have had it.
void NavMeshAgent::PlaceTransform(float dt) {
    const dtCrowdAgent* ag = CrowdAgent();
    Transform* t = transform();
    bool writes = false;  // a plain write would have been made
    bool wrote = false;
    if (updatePosition) {
        writes = true;
        const Vector3 to = V(ag->npos);
        if (!SameBits(TransformWrites::LocalPositionFor(*t, to), t->localPosition())) {
            t->SetPosition(to);
            wrote = true;
        }
        rt_.lastWritten = t->position();
    }
    if (updateRotation && !rt_.stopped && dt > 0) {
        const Vector3 flat(ag->vel[0], 0.f, ag->vel[2]);
        if (flat.sqrMagnitude() > 1e-4f) {
            writes = true;
            wrote = TransformWrites::SetRotation(
                        *t, Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat), angularSpeed * dt)) ||
                    wrote;
        }
    }
    if (!writes || wrote) return;
    if (PhysicsWorld* physics = PhysicsWorld::Find()) physics->StoodStill(*t);
}

// ---- orders --------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled() || rt_.crowdIndex < 0) return false;
    NavMeshWorld* w = World();
    const float c[3] = {target.x, target.y, target.z};
    float nearest[3];
    dtPolyRef ref = 0;
    w->query()->findNearestPoly(c, kDestinationExtents, w->crowd()->getFilter(rt_.filterSlot), &ref, nearest);
    if (!ref || !Plan(ref, V(nearest))) return false;
    rt_.destination = V(nearest);
    rt_.hasDestination = true;
    rt_.arrived = false;
    PushParams(false);
    return true;
}

// The crowd's own planner works through a shared queue a hundred steps a frame, which leaves
// agents waiting for seconds in a city; the path is planned here in one go instead and handed
// to the crowd as if its planner had made it.
bool NavMeshAgent::Plan(unsigned int targetRef, Vector3 target) {
    const dtCrowdAgent* ag = CrowdAgent();
    NavMeshWorld* w = World();
    const dtQueryFilter* filter = w->crowd()->getFilter(rt_.filterSlot);
    const float end[3] = {target.x, target.y, target.z};
    std::vector<dtPolyRef> path(kMaxPlanPolys);
    int n = 0;
    const dtStatus st = w->query()->findPath(ag->corridor.getFirstPoly(), targetRef, ag->npos, end, filter,
                                             path.data(), &n, kMaxPlanPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    path.resize(n);
    rt_.partial = path.back() != targetRef;
    float last[3] = {end[0], end[1], end[2]};
    if (rt_.partial) w->query()->closestPointOnPoly(path.back(), end, last, nullptr);
    rt_.pathEnd = V(last);
    rt_.path = std::move(path);
    FeedCorridor(rt_.path.data(), n);
    return true;
}

// Puts the first kCorridorPolys of `polys` (which start under the agent) into the crowd's
// corridor. The crowd is told the corridor's end is its target, so it never replans a long
// path on its own; ExtendCorridor moves that end along the whole path.
void NavMeshAgent::FeedCorridor(const unsigned int* polys, int count) {
    NavMeshWorld* w = World();
    dtCrowdAgent* ag = w->crowd()->getEditableAgent(rt_.crowdIndex);
    const int fed = std::min(count, kCorridorPolys);
    float target[3] = {rt_.pathEnd.x, rt_.pathEnd.y, rt_.pathEnd.z};
    if (fed < count) {
        const float end[3] = {rt_.pathEnd.x, rt_.pathEnd.y, rt_.pathEnd.z};
        w->query()->closestPointOnPoly(polys[fed - 1], end, target, nullptr);
    }
    ag->corridor.setCorridor(target, polys, fed);
    rt_.remainingFrame = -1;
    ag->targetRef = polys[fed - 1];
    dtVcopy(ag->targetPos, target);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->partial = rt_.partial && fed == count;
}

void NavMeshAgent::ExtendCorridor() {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!rt_.hasDestination || rt_.path.empty() || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    const dtPathCorridor& c = ag->corridor;
    if (c.getLastPoly() == rt_.path.back() || c.getPathCount() >= kRefeedBelow) return;
    const std::vector<unsigned int> rest = RemainingPolys();
    if (rest.empty()) {
        // The crowd planned a detour of its own (the mesh changed): plan the whole way again.
        Plan(rt_.path.back(), rt_.pathEnd);
        return;
    }
    FeedCorridor(rest.data(), static_cast<int>(rest.size()));
}

// The corridor's polygons followed by the planned path beyond the corridor's end; empty when
// that end is not on the planned path.
std::vector<unsigned int> NavMeshAgent::RemainingPolys() const {
    const dtCrowdAgent* ag = CrowdAgent();
    const dtPathCorridor& c = ag->corridor;
    const auto at = std::find(rt_.path.rbegin(), rt_.path.rend(), c.getLastPoly());
    if (at == rt_.path.rend()) return {};
    std::vector<unsigned int> out(c.getPath(), c.getPath() + c.getPathCount());
    out.insert(out.end(), at.base(), rt_.path.end());
    return out;
}

Vector3 NavMeshAgent::destination() const {
    return rt_.hasDestination ? rt_.destination : transform()->position();
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshWorld* w = World();
    if (!isActiveAndEnabled() || !w || !w->Nearest(position, BindExtents(radius, height), areaMask)) return false;
    Unbind();
    return Bind(position);
}

void NavMeshAgent::ResetPath() {
    if (rt_.crowdIndex < 0) return;
    World()->crowd()->resetMoveTarget(rt_.crowdIndex);
    rt_.hasDestination = false;
    rt_.path.clear();
    rt_.arrived = false;
    PushParams(false);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (!isActiveAndEnabled() || rt_.crowdIndex < 0) return;
    rt_.stopped = stopped;
    PushParams(false);
}

// ---- state ---------------------------------------------------------------------------------

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::isStopped() const { return rt_.crowdIndex >= 0 && rt_.stopped; }

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag && rt_.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag && rt_.hasDestination && Pending(ag->targetState);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag || !rt_.hasDestination) return NavMeshPathStatus::PathComplete;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::PathInvalid;
    return rt_.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag ? V(ag->vel) : Vector3::zero;
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag ? V(ag->dvel) : Vector3::zero;
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag ? V(ag->npos) : transform()->position();
}

// Through the crowd's steering corners (at most four); `reachesEnd` when the last one is the
// end of the path, so the sum is the whole remaining length, else it is a lower bound.
float NavMeshAgent::CornersDistance(bool& reachesEnd) const {
    const dtCrowdAgent* ag = CrowdAgent();
    // No corners: not steered yet (a fresh path), or the last one dropped on arrival.
    reachesEnd = false;
    if (!ag || ag->ncorners == 0) return 0.f;
    float d = 0;
    Vector3 from = V(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = V(&ag->cornerVerts[i * 3]);
        d += Vector3::Distance(from, c);
        from = c;
    }
    reachesEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return d;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag || !rt_.hasDestination) return 0.f;
    if (Pending(ag->targetState)) return std::numeric_limits<float>::infinity();
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.f;
    bool reachesEnd = false;
    const float near = CornersDistance(reachesEnd);
    if (reachesEnd) return near;
    if (rt_.remainingFrame == Time::frameCount()) return rt_.remaining;
    bool whole = false;
    rt_.remaining = StraightPathDistance(kMaxRemainingCorners, whole);
    rt_.remainingFrame = Time::frameCount();
    return rt_.remaining;
}

bool NavMeshAgent::RemainingDistanceBelow(float metres) const {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag || !rt_.hasDestination || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
        rt_.remainingFrame == Time::frameCount()) {
        return remainingDistance() < metres;
    }
    bool reachesEnd = false;
    const float near = CornersDistance(reachesEnd);
    if (reachesEnd) return near < metres;
    // The straight path's first corners are those of the whole one (the search appends them
    // in order and stops when the buffer is full), and the sum only grows corner by corner,
    // so a few corners already at `metres` settle it.
    bool whole = false;
    const float some = StraightPathDistance(kFirstCorners, whole);
    if (whole) return some < metres;
    if (some >= metres) return false;
    return remainingDistance() < metres;
}

// The whole path, corner by corner: the corridor and what lies beyond it.
float NavMeshAgent::StraightPathDistance(int maxCorners, bool& whole) const {
    const dtCrowdAgent* ag = CrowdAgent();
    std::vector<unsigned int> polys = RemainingPolys();
    const dtPathCorridor& c = ag->corridor;
    if (polys.empty()) polys.assign(c.getPath(), c.getPath() + c.getPathCount());
    const bool toEnd = !rt_.path.empty() && polys.back() == rt_.path.back();
    const float end[3] = {rt_.pathEnd.x, rt_.pathEnd.y, rt_.pathEnd.z};
    thread_local std::vector<float> pts;
    pts.resize(static_cast<std::size_t>(maxCorners) * 3);
    int n = 0;
    World()->query()->findStraightPath(ag->npos, toEnd ? end : c.getTarget(), polys.data(),
                                       static_cast<int>(polys.size()), pts.data(), nullptr, nullptr, &n,
                                       maxCorners);
    float d = 0;
    Vector3 from = V(ag->npos);
    for (int i = 0; i < n; ++i) {
        d += Vector3::Distance(from, V(&pts[static_cast<std::size_t>(i) * 3]));
        from = V(&pts[static_cast<std::size_t>(i) * 3]);
    }
    whole = n < maxCorners;
    if (n == kMaxRemainingCorners) {
        d += Vector3::Distance(from, rt_.pathEnd);
        whole = true;
    }
    return d;
}
