#pragma once

// Walks its object over the navigation mesh: give it a destination and each frame (after
// Update, before LateUpdate) it steers along the path at `speed`, speeding up and braking at
// `acceleration`, turning to face where it goes at `angularSpeed`, keeping clear of the other
// agents, and stopping `stoppingDistance` short of the end.
//
// Switched on (or created), the agent binds to the mesh point nearest its object: that is
// where it walks from, wherever it was before. Off the mesh it waits, and binds as soon as
// mesh data arrives under it. Moving its transform from outside warps it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/ResetOnCopy.h"

class NavMeshWorld;
struct dtCrowdAgent;

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;             // top speed, m/s
    float acceleration = 8.f;       // m/s², for speeding up and for braking
    float angularSpeed = 120.f;     // degrees per second
    float stoppingDistance = 0.f;   // m; the agent stops this far from the end of its path
    float radius = 0.5f;            // m; how far the other agents keep off
    float height = 2.f;             // m
    int areaMask = NavMesh::AllAreas;
    bool updatePosition = true;     // the agent moves its transform
    bool updateRotation = true;     // the agent turns its transform

    bool isOnNavMesh() const;
    // Projects `target` onto the nearest mesh point (generously up and down: a point a couple
    // of metres above the ground finds the ground) and plans the path there at once (a path
    // across the city costs about a millisecond). False when the agent is off the mesh or
    // switched off, or no mesh is near the point.
    bool SetDestination(Vector3 target);
    // The projected point of the last SetDestination; the agent's position without one.
    Vector3 destination() const;

    // Path length left to the end, metres: 0 with no path (a fresh agent has arrived),
    // infinity while a path is being planned again (after the mesh under it changed).
    float remainingDistance() const;
    // remainingDistance() < metres, the same answer, but it stops walking the path as soon as
    // the corners passed add up to `metres` (a walker far from its end reads only a few).
    bool RemainingDistanceBelow(float metres) const;
    bool hasPath() const;
    bool pathPending() const;
    // Complete also when there is no path; Invalid when the last plan found none.
    NavMeshPathStatus pathStatus() const;

    // A stopped agent brakes to a halt, keeps its path and leaves its rotation alone. Does
    // nothing on an agent that is switched off or off the mesh.
    bool isStopped() const;
    void SetIsStopped(bool stopped);

    Vector3 velocity() const;          // actual, m/s
    Vector3 desiredVelocity() const;   // where the path steers, m/s
    Vector3 nextPosition() const;      // the simulated position (differs with updatePosition off)

    // Moves the agent to the mesh point nearest `position`, dropping its path. False (and
    // nothing moves) when no mesh is near.
    bool Warp(Vector3 position);
    void ResetPath();

    // For NavMeshWorld.
    void BeforeCrowdStep();
    void AfterCrowdStep(float dt);
    void TryBind();
    void Unbind();
    void UnbindIfOffMesh();
    void OnWorldGone();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Runtime {
        int crowdIndex = -1;
        int boundMeshVersion = -1;   // mesh version of the last failed bind
        Vector3 triedAt;             // where that bind was tried
        Vector3 lastWritten;         // the transform position the agent last set
        Vector3 destination;
        Vector3 pathEnd;             // where the planned path ends (short of a partial one)
        std::vector<unsigned int> path;  // the whole planned path, polygon by polygon
        bool partial = false;
        bool hasDestination = false;
        bool stopped = false;
        bool arrived = false;        // within stopping distance: brakes, keeps the path
        int filterSlot = 0;
        int filterMask = NavMesh::AllAreas;
        float appliedSpeed = -1, appliedAccel = -1, appliedRadius = -1, appliedHeight = -1;
        // remainingDistance walks the whole path: worked out once a frame at most.
        mutable int remainingFrame = -1;
        mutable float remaining = 0;
    };

    bool Bind(Vector3 at);
    bool Plan(unsigned int targetRef, Vector3 target);
    void FeedCorridor(const unsigned int* polys, int count);
    void ExtendCorridor();
    std::vector<unsigned int> RemainingPolys() const;
    void LeaveMesh();
    bool RequestTarget();
    void PushParams(bool force);
    // Puts the transform where the crowd moved the agent, turned toward where it walks.
    void PlaceTransform(float dt);
    float CornersDistance(bool& reachesEnd) const;
    // The straight path along what is left, summed; `maxCorners` below kMaxRemainingCorners
    // stops early, `whole` telling whether the sum reached the end.
    float StraightPathDistance(int maxCorners, bool& whole) const;
    const dtCrowdAgent* CrowdAgent() const;
    NavMeshWorld* World() const;

    ResetOnCopy<Runtime> rt_;
};
