#include "engine/nav/NavMeshWorld.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

namespace {

// Enough for a path across a few kilometres of streets (the most a node pool holds).
constexpr int kQueryNodes = 65535;
constexpr int kMaxPathPolys = 2048;
// Ends of CalculatePath are looked for this far around the given points, metres.
constexpr float kPathEndExtents[3] = {2.f, 4.f, 2.f};

dtQueryFilter MakeFilter(int areaMask, const std::array<float, NavMesh::kMaxAreas>& cost) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    for (int a = 0; a < NavMesh::kMaxAreas; ++a) f.setAreaCost(a, cost[a]);
    return f;
}

}  // namespace

void NavMeshWorld::DtMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMeshWorld::DtQueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavMeshWorld::DtCrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavMeshWorld::NavMeshWorld() : EngineSystem(0) {
    areaCost_.fill(1.f);
    filterMasks_.push_back(NavMesh::AllAreas);
}

NavMeshWorld::~NavMeshWorld() {
    // Agents outlive nothing here: the context destroys objects before its services.
    for (NavMeshAgent* a : agents_) a->OnWorldGone();
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

NavMeshWorld& NavMeshWorld::Get() { return Engine::Get().Service<NavMeshWorld>(); }

NavMeshWorld* NavMeshWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<NavMeshWorld>() : nullptr;
}

// ---- data ----------------------------------------------------------------------------------

void NavMeshWorld::ResetMesh(float tileWorldSize) {
    for (NavMeshAgent* a : agents_) a->Unbind();
    crowd_.reset();
    query_.reset();
    mesh_.reset(dtAllocNavMesh());
    dtNavMeshParams p{};
    p.tileWidth = tileWorldSize;
    p.tileHeight = tileWorldSize;
    p.maxTiles = NavMeshData::kMaxTiles;
    p.maxPolys = NavMeshData::kMaxPolysPerTile;
    if (dtStatusFailed(mesh_->init(&p))) {
        Debug::LogError("navigation mesh could not be set up");
        mesh_.reset();
        return;
    }
    query_.reset(dtAllocNavMeshQuery());
    query_->init(mesh_.get(), kQueryNodes);
    crowd_.reset(dtAllocCrowd());
    crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.get());
    crowdSlotsUsed_ = 0;
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    // Medium quality: good enough for a street of walkers, cheap enough for a hundred.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    tileWorldSize_ = tileWorldSize;
    RefreshFilters();
}

bool NavMeshWorld::EnsureMesh(const NavMeshData& data) {
    const float tw = data.settings.tileWorldSize();
    if (mesh_ && tw == tileWorldSize_) return true;
    if (mesh_ && tileCount() > 0) {
        Debug::LogErrorF("navigation data with ", tw, " m tiles does not fit the running mesh of ",
                         tileWorldSize_, " m tiles; not added");
        return false;
    }
    ResetMesh(tw);
    return mesh_ != nullptr;
}

NavMeshDataInstance NavMeshWorld::Add(std::shared_ptr<const NavMeshData> data) {
    if (!data) {
        Debug::LogError("NavMesh.AddNavMeshData: no data");
        return {};
    }
    if (!EnsureMesh(*data)) return {};
    Instance inst;
    inst.data = data;
    for (const NavMeshData::Tile& t : data->tiles) {
        std::vector<std::uint8_t> bytes = t.bytes;
        if (!data->CheckTile(t).empty() || bytes.size() < sizeof(dtMeshHeader)) {
            Debug::LogErrorF("navigation tile (", t.x, ", ", t.z, ") is damaged; left out");
            continue;
        }
        // Bakes of different scenes may share a grid square: each takes the next free layer.
        int layer = 0;
        while (mesh_->getTileAt(t.x, t.z, layer)) ++layer;
        auto* header = reinterpret_cast<dtMeshHeader*>(bytes.data());
        header->layer = layer;
        dtTileRef ref = 0;
        const dtStatus st = mesh_->addTile(bytes.data(), static_cast<int>(bytes.size()), 0, 0, &ref);
        if (dtStatusFailed(st)) {
            Debug::LogErrorF("navigation tile (", t.x, ", ", t.z, ") could not be added",
                             (st & DT_OUT_OF_MEMORY) ? ": the mesh is full" : "");
            continue;
        }
        inst.bytes.push_back(std::move(bytes));
        inst.tiles.push_back(ref);
    }
    const int id = nextInstance_++;
    instances_.emplace(id, std::move(inst));
    ++meshVersion_;
    BindWaitingAgents();
    return {id};
}

void NavMeshWorld::Remove(NavMeshDataInstance& instance) {
    auto it = instances_.find(instance.id);
    instance = {};
    if (it == instances_.end() || !mesh_) return;
    for (unsigned int ref : it->second.tiles) mesh_->removeTile(ref, nullptr, nullptr);
    instances_.erase(it);
    ++meshVersion_;
    UnbindAgentsOffMesh();
}

void NavMeshWorld::RemoveAll() {
    for (auto& [id, inst] : instances_)
        for (unsigned int ref : inst.tiles) mesh_->removeTile(ref, nullptr, nullptr);
    instances_.clear();
    ++meshVersion_;
    UnbindAgentsOffMesh();
}

int NavMeshWorld::tileCount() const {
    int n = 0;
    for (const auto& [id, inst] : instances_) n += static_cast<int>(inst.tiles.size());
    return n;
}

void NavMeshWorld::UnbindAgentsOffMesh() {
    for (NavMeshAgent* a : agents_) a->UnbindIfOffMesh();
}

void NavMeshWorld::BindWaitingAgents() {
    for (NavMeshAgent* a : agents_) a->TryBind();
}

// ---- queries -------------------------------------------------------------------------------

std::optional<NavMeshHit> NavMeshWorld::Nearest(Vector3 p, Vector3 halfExtents, int areaMask) const {
    if (!query_ || tileCount() == 0) return std::nullopt;
    const dtQueryFilter filter = MakeFilter(areaMask, areaCost_);
    const float c[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3];
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(c, ext, &filter, &ref, nearest)) || !ref) return std::nullopt;
    NavMeshHit hit;
    hit.position = {nearest[0], nearest[1], nearest[2]};
    hit.distance = Vector3::Distance(p, hit.position);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return hit;
}

std::optional<NavMeshHit> NavMeshWorld::SamplePosition(Vector3 p, float maxDistance, int areaMask) const {
    if (!(maxDistance >= 0) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    const float d = std::min(maxDistance, 1e5f);
    auto hit = Nearest(p, {d, d, d}, areaMask);
    if (!hit || hit->distance > d) return std::nullopt;
    return hit;
}

NavMeshPath NavMeshWorld::CalculatePath(Vector3 from, Vector3 to, int areaMask) const {
    NavMeshPath path;
    if (!query_ || tileCount() == 0) return path;
    const dtQueryFilter filter = MakeFilter(areaMask, areaCost_);
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    float start[3], end[3];
    dtPolyRef startRef = 0, endRef = 0;
    query_->findNearestPoly(a, kPathEndExtents, &filter, &startRef, start);
    query_->findNearestPoly(b, kPathEndExtents, &filter, &endRef, end);
    if (!startRef || !endRef) return path;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    query_->findPath(startRef, endRef, start, end, &filter, polys.data(), &npolys, kMaxPathPolys);
    if (npolys == 0) return path;
    bool partial = polys[npolys - 1] != endRef;
    if (partial) query_->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
    std::vector<float> corners(kMaxPathPolys * 3);
    int ncorners = 0;
    query_->findStraightPath(start, end, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners,
                             kMaxPathPolys);
    for (int i = 0; i < ncorners; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return path;
}

void NavMeshWorld::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= NavMesh::kMaxAreas || !(cost >= 1.f) || !std::isfinite(cost)) {
        Debug::LogErrorF("NavMesh.SetAreaCost: area ", area, " cost ", cost, " out of range; ignored");
        return;
    }
    areaCost_[area] = cost;
    RefreshFilters();
}

float NavMeshWorld::GetAreaCost(int area) const {
    return area >= 0 && area < NavMesh::kMaxAreas ? areaCost_[area] : 1.f;
}

int NavMeshWorld::FilterSlot(int areaMask) {
    auto it = std::find(filterMasks_.begin(), filterMasks_.end(), areaMask);
    if (it != filterMasks_.end()) return static_cast<int>(it - filterMasks_.begin());
    if (static_cast<int>(filterMasks_.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Debug::LogWarningF("navigation: more than ", DT_CROWD_MAX_QUERY_FILTER_TYPE,
                           " area masks in use; an agent walks all areas instead");
        return 0;
    }
    filterMasks_.push_back(areaMask);
    RefreshFilters();
    return static_cast<int>(filterMasks_.size()) - 1;
}

void NavMeshWorld::RefreshFilters() {
    if (!crowd_) return;
    for (std::size_t i = 0; i < filterMasks_.size(); ++i)
        *crowd_->getEditableFilter(static_cast<int>(i)) = MakeFilter(filterMasks_[i], areaCost_);
}

// ---- agents --------------------------------------------------------------------------------

void NavMeshWorld::Register(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavMeshWorld::Unregister(NavMeshAgent* agent) { std::erase(agents_, agent); }

// Every agent in use sits below the highest index handed out, and the crowd hands out the
// lowest free one, so the per-step look over the crowd reads about as many as are in use.
int NavMeshWorld::AddCrowdAgent(const float* pos, const dtCrowdAgentParams& params) {
    if (!crowd_) return -1;
    const int idx = crowd_->addAgent(pos, &params);
    if (idx >= 0) crowdSlotsUsed_ = std::max(crowdSlotsUsed_, idx + 1);
    return idx;
}

void NavMeshWorld::PreLateUpdate() {
    if (agents_.empty()) return;
    const float dt = Time::deltaTime();
    // A copy: an agent's step may not register or unregister others, but be safe.
    const std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* a : agents) a->BeforeCrowdStep();
    if (crowd_ && dt > 0) {
        LeaveIdleOutOfAvoidance();
        crowd_->update(dt, nullptr);
        RestoreAvoidance();
    }
    for (NavMeshAgent* a : agents) a->AfterCrowdStep(dt);
}

namespace {

bool IsZero(const float* v) { return v[0] == 0.f && v[1] == 0.f && v[2] == 0.f; }

// An agent with no target, no desired speed and no velocity comes out of the crowd's velocity
// sampling at rest whatever stands around it: with a top speed of zero every candidate the
// sampler tries is the zero velocity itself, so the step integrates it to a stop. Without the
// sampling the step takes its desired velocity instead, the same zero, and a street of people
// standing about costs a fraction of it. The step changes none of these values before it
// samples (it sets a desired speed and velocity only for agents with a target), so what is
// read here is what the sampler would see. The agent still stands in the others' sampling,
// and pushes between neighbours are untouched: those move positions, not velocities.
bool RestsWithoutSampling(const dtCrowdAgent& ag) {
    return ag.active && ag.state == DT_CROWDAGENT_STATE_WALKING && ag.targetState == DT_CROWDAGENT_TARGET_NONE &&
           (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && ag.desiredSpeed == 0.f && IsZero(ag.dvel) &&
           IsZero(ag.vel);
}

}  // namespace

void NavMeshWorld::LeaveIdleOutOfAvoidance() {
    leftOutOfAvoidance_.clear();
    if (!skipIdleAvoidance_) return;
    for (int i = 0; i < crowdSlotsUsed_; ++i) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        if (!ag || !RestsWithoutSampling(*ag)) continue;
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        leftOutOfAvoidance_.push_back(i);
    }
}

// The flag comes back right after the step, so the agent's parameters read as set.
void NavMeshWorld::RestoreAvoidance() {
    for (const int i : leftOutOfAvoidance_) {
        if (dtCrowdAgent* ag = crowd_->getEditableAgent(i)) ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
}
