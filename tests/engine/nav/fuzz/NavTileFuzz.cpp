// libFuzzer target for the navigation tile check: a tile read from a cache file is handed to
// Detour, which reads it in place and trusts every count and index in it, so whatever the
// check accepts must be safe to add, query and walk on. The input patches a real baked tile
// (three bytes per patch: offset low, offset high, new value), which keeps most inputs close
// enough to a good tile to get past the first checks. The seeds in corpus/ are finds that
// showed a fault (a polygon area past the engine's sixteen):
//   fuzz_nav_tile -max_total_time=30 NEW_FINDS_DIR tests/engine/nav/fuzz/corpus

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

namespace {

NavMeshBuildSource Box(Vector3 c, Vector3 size) {
    NavMeshBuildSource s;
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back(c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    s.triangles = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                   2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return s;
}

// The tiles of a floor with a wall and a pillar, baked once.
const NavMeshData& Baked() {
    static const std::shared_ptr<NavMeshData> data = [] {
        const NavMeshBuildSource sources[] = {Box({0, -0.1f, 0}, {20, 0.2f, 20}),
                                              Box({-5.5f, 1.5f, 0}, {9, 3, 0.4f}), Box({5, 1, 5}, {1, 2, 1})};
        NavMeshBuildSettings s;
        s.tileSize = 32;
        return NavMeshBuilder::Build(s, sources);
    }();
    return *data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Debug::SetEcho(false);
    const NavMeshData& baked = Baked();
    if (size < 1 || baked.tiles.empty()) return 0;
    auto patched = std::make_shared<NavMeshData>();
    patched->settings = baked.settings;
    NavMeshData::Tile tile = baked.tiles[data[0] % baked.tiles.size()];
    for (std::size_t i = 1; i + 2 < size; i += 3) {
        const std::size_t at = (data[i] | (data[i + 1] << 8)) % tile.bytes.size();
        tile.bytes[at] = data[i + 2];
    }
    if (!patched->CheckTile(tile).empty()) return 0;
    patched->tiles.push_back(tile);

    Engine engine;
    Engine::Scope scope(engine);
    if (!NavMesh::AddNavMeshData(patched).valid()) return 0;
    const float tw = patched->settings.tileWorldSize();
    const Vector3 lo(tile.x * tw, 0, tile.z * tw), hi = lo + Vector3(tw, 0, tw);
    NavMesh::SamplePosition((lo + hi) * 0.5f, 5);
    NavMesh::CalculatePath(lo + Vector3(1, 0, 1), hi - Vector3(1, 0, 1));
    GameObject* g = GameObject::Create("Walker");
    g->transform()->SetPosition(lo + Vector3(2, 0, 2));
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->SetDestination(hi - Vector3(2, 0, 2));
    for (int i = 0; i < 3; ++i) engine.Step(1 / 30.f);
    agent->remainingDistance();
    return 0;
}
