#pragma once

// The running navigation mesh of one engine context: the Detour mesh that baked data is added
// to tile by tile, the queries on it, and the crowd that moves every enabled NavMeshAgent once
// a frame (after Update, before LateUpdate). Reached through NavMesh and NavMeshAgent; the
// mesh exists from the first data added.

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgentParams;
class NavMeshAgent;
class NavMeshData;

class NavMeshWorld final : public EngineSystem {
public:
    // Agents one context moves at once; more are logged and stay off the mesh.
    static constexpr int kMaxAgents = 1024;
    // Largest agent radius the crowd's neighbour grid is sized for, metres.
    static constexpr float kMaxAgentRadius = 2.f;

    NavMeshWorld();
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    static NavMeshWorld& Get();
    static NavMeshWorld* Find();

    NavMeshDataInstance Add(std::shared_ptr<const NavMeshData> data);
    void Remove(NavMeshDataInstance& instance);
    void RemoveAll();
    int tileCount() const;
    // Bumped whenever tiles come or go; agents waiting off the mesh retry when it changes.
    int meshVersion() const { return meshVersion_; }

    std::optional<NavMeshHit> SamplePosition(Vector3 p, float maxDistance, int areaMask) const;
    NavMeshPath CalculatePath(Vector3 from, Vector3 to, int areaMask) const;
    // The nearest mesh point within a box of `halfExtents` around p.
    std::optional<NavMeshHit> Nearest(Vector3 p, Vector3 halfExtents, int areaMask) const;

    void SetAreaCost(int area, float cost);
    float GetAreaCost(int area) const;

    // For NavMeshAgent.
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    dtCrowd* crowd() const { return crowd_.get(); }
    // Adds an agent to the crowd at `pos` (x, y, z); its crowd index, or -1 when full.
    int AddCrowdAgent(const float* pos, const dtCrowdAgentParams& params);
    dtNavMeshQuery* query() const { return query_.get(); }
    // The crowd's filter slot for an area mask (slot 0, all areas, once every slot is taken).
    int FilterSlot(int areaMask);

    void PreLateUpdate() override;

    // Standing agents with nowhere to go are left out of the crowd's velocity sampling (see
    // PreLateUpdate); tests switch it off to compare against the sampled answer.
    void SetSkipIdleAvoidance(bool skip) { skipIdleAvoidance_ = skip; }
    // Agents the last crowd step left out of the sampling.
    int idleAvoidanceSkipped() const { return static_cast<int>(leftOutOfAvoidance_.size()); }

private:
    struct Instance {
        std::shared_ptr<const NavMeshData> data;
        std::vector<std::vector<std::uint8_t>> bytes;  // what Detour reads in place
        std::vector<unsigned int> tiles;                // dtTileRef of each added tile
    };

    bool EnsureMesh(const NavMeshData& data);
    void ResetMesh(float tileWorldSize);
    void RefreshFilters();
    void UnbindAgentsOffMesh();
    void BindWaitingAgents();
    void LeaveIdleOutOfAvoidance();
    void RestoreAvoidance();

    struct DtMeshDeleter { void operator()(dtNavMesh* m) const; };
    struct DtQueryDeleter { void operator()(dtNavMeshQuery* q) const; };
    struct DtCrowdDeleter { void operator()(dtCrowd* c) const; };
    std::unique_ptr<dtNavMesh, DtMeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, DtQueryDeleter> query_;
    std::unique_ptr<dtCrowd, DtCrowdDeleter> crowd_;
    float tileWorldSize_ = 0;
    std::unordered_map<int, Instance> instances_;
    int nextInstance_ = 1;
    int meshVersion_ = 0;
    std::array<float, NavMesh::kMaxAreas> areaCost_{};
    std::vector<int> filterMasks_;  // area mask of each crowd filter slot in use
    std::vector<NavMeshAgent*> agents_;  // registered while enabled, in registration order
    bool skipIdleAvoidance_ = true;
    std::vector<int> leftOutOfAvoidance_;  // crowd indices, for the step running
    int crowdSlotsUsed_ = 0;               // above the highest crowd index handed out
};
