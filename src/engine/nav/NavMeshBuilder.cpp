/*
 * Turns a list of triangle sources into Detour tile bytes. Build flattens the sources into one
 * triangle soup, PlanTiles hands each grid square the triangles that reach it, and BakeTile runs
 * Recast and Detour on one square at a time. The soup and the job list are finished before any
 * thread starts and are only read afterwards. Each job writes its own result and error slot, so
 * the workers share nothing else but a counter. ContentHash covers the raw inputs rather than the
 * result, so it can be computed without baking.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/Debug.h"
#include "engine/nav/ContentHash.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"

// Contents: the flattened input, one tile's bake (Recast from heightfield to polygons, then
// Detour's tile bytes), the parallel driver, the content hash. The cache is in
// NavMeshBuilderCache.cpp and the scene walk in NavMeshBuilderSources.cpp.

namespace {

// Bump when the bake changes in a way that makes old cache files wrong.
constexpr std::uint32_t kBakeVersion = 1;
// Counts the calling thread too, so at most seven extra threads are started.
constexpr int kMaxBakeThreads = 8;

// Every source's triangles in one array, each with its Recast area code: 0 blocks (Not
// Walkable, or too steep), area + 1 otherwise.
struct Soup {
    // Three floats per vertex, so vertex i starts at verts[i * 3].
    std::vector<float> verts;
    // Indices into the joined vertex array, no longer into the source's own.
    std::vector<int> tris;
    // One entry per triangle; its size serves as the triangle count.
    std::vector<std::uint8_t> areas;
    // Kept apart from the area code because a steep triangle also has code 0 but belongs in the
    // first pass.
    std::vector<std::uint8_t> notWalkable;  // 1 for Not Walkable geometry: rasterised last
    std::vector<float> triBox;  // per triangle: min x, min z, max x, max z
    // Grows over the vertices of accepted sources, including those no triangle uses.
    Bounds bounds;
};

// A source is checked completely before any of it is appended, so a rejected one leaves no stray
// vertices or triangles behind.
Soup Flatten(const NavMeshBuildSettings& s, std::span<const NavMeshBuildSource> sources) {
    Soup soup;
    // Comparing the unit normal's y with this cosine avoids an angle per triangle: at 45 degrees
    // the limit is about 0.707, and a steeper face has a smaller y.
    const float walkableY = std::cos(s.agentSlope * 3.14159265f / 180.f);
    bool first = true;
    for (std::size_t si = 0; si < sources.size(); ++si) {
        const NavMeshBuildSource& src = sources[si];
        const int nv = static_cast<int>(src.vertices.size());
        // The area range matters further on: BakeTile turns the area into a single bit of a 16-bit
        // flag word.
        if (src.triangles.size() % 3 != 0 || src.area < 0 || src.area >= NavMesh::kMaxAreas) {
            Debug::LogErrorF("navigation bake: source ", si, " has a broken triangle list or area; left out");
            continue;
        }
        bool ok = true;
        // Must hold before the triangle loop below, which indexes the vertices without checking
        // again.
        for (int i : src.triangles) ok = ok && i >= 0 && i < nv;
        for (const Vector3& v : src.vertices)
            ok = ok && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        if (!ok) {
            Debug::LogErrorF("navigation bake: source ", si, " has an index out of range or a non-finite vertex; left out");
            continue;
        }
        // Added to each index of this source: if 100 vertices are already in the soup, its index 2
        // becomes 102.
        const int base = static_cast<int>(soup.verts.size() / 3);
        for (const Vector3& v : src.vertices) {
            soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
            // The first vertex starts the box at zero size, so the default box never widens the
            // result.
            if (first) soup.bounds = Bounds(v, Vector3::zero);
            else soup.bounds.Encapsulate(v);
            first = false;
        }
        for (std::size_t t = 0; t + 2 < src.triangles.size(); t += 3) {
            const Vector3 a = src.vertices[src.triangles[t]], b = src.vertices[src.triangles[t + 1]],
                          c = src.vertices[src.triangles[t + 2]];
            const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
            // Either winding: content meshes come both ways round, and a closed solid's
            // underside never decides a span's top.
            const bool flatEnough = std::fabs(n.y) > walkableY;
            const bool blocks = src.area == NavMesh::kNotWalkableArea || !flatEnough;
            soup.tris.insert(soup.tris.end(), {base + src.triangles[t], base + src.triangles[t + 1],
                                               base + src.triangles[t + 2]});
            // The shift by one keeps area 0 apart from Recast's null area: area 0 is stored as 1,
            // area 3 as 4. BakeTile takes the one off again.
            soup.areas.push_back(blocks ? RC_NULL_AREA : static_cast<std::uint8_t>(src.area + 1));
            soup.notWalkable.push_back(src.area == NavMesh::kNotWalkableArea ? 1 : 0);
            soup.triBox.insert(soup.triBox.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                                   std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
        }
    }
    return soup;
}

// One grid square to bake. With 32 m tiles, square (2, -1) covers x 64 to 96 and z -32 to 0.
struct TileJob {
    int x = 0, z = 0;
    std::vector<int> triangles;  // indices into the soup's triangle list
};

// Converts metres to whole cells, rounding against the agent: height and radius go up, climb goes
// down. The defaults give 20 cells of height, 4 of climb and a radius of 2. PlanTiles and BakeTile
// both call this, so they agree on the border width.
rcConfig TileConfig(const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.voxelSize;
    cfg.ch = s.voxelHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast wants areas in cells: 2 m² of 0.25 m voxels is 2 / 0.0625 = 32.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(25.f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The tile is sampled past its own edge so that erosion and region building see the
    // neighbouring geometry. Without this, the edge of the square would be treated like a wall and
    // adjacent tiles would not meet. With the defaults the border is 5 cells and the grid 138
    // cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// Owns Recast's intermediate results for one tile.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Runs on every return from BakeTile, so the failure paths need no cleanup of their own.
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Empty bytes when the tile has nothing walkable; `error` says why a tile failed.
std::vector<std::uint8_t> BakeTile(const NavMeshBuildSettings& s, const Soup& soup, const TileJob& job,
                                   std::string& error) {
    // Logging and timers are off; a failure is reported only through `error`, which Build logs
    // after the threads have joined.
    rcContext ctx(false);
    rcConfig cfg = TileConfig(s);
    const float tw = s.tileWorldSize();
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The box must match cfg.width cells: with the defaults, tile 2 spans 64 - 1.25 to 96 + 1.25
    // m, which is 34.5 m or 138 cells.
    cfg.bmin[0] = static_cast<float>(job.x) * tw - pad;
    // The vertical range comes from the whole soup rather than this tile's triangles, so height
    // cells line up between neighbouring tiles.
    cfg.bmin[1] = soup.bounds.min().y - 1.f;
    cfg.bmin[2] = static_cast<float>(job.z) * tw - pad;
    cfg.bmax[0] = static_cast<float>(job.x + 1) * tw + pad;
    cfg.bmax[1] = soup.bounds.max().y + s.agentHeight + 1.f;
    cfg.bmax[2] = static_cast<float>(job.z + 1) * tw + pad;

    RecastParts r;
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the heightfield";
        return {};
    }
    // Two passes: first everything that may be walked (and steep faces), then the low-obstacle
    // filter that lets agents step onto kerbs, then Not Walkable geometry, merged without the
    // climb allowance so a low "Not Walkable" slab stays unwalked instead of becoming a kerb.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> tris;
        std::vector<std::uint8_t> areas;
        for (int t : job.triangles) {
            // The flag is 0 or 1 and is compared with the pass number itself; steep faces have 0
            // and go in with the walkable ones.
            if (soup.notWalkable[t] != pass) continue;
            // Only the indices are copied; they still point into the soup's full vertex array,
            // which is passed whole.
            tris.insert(tris.end(), soup.tris.begin() + t * 3, soup.tris.begin() + t * 3 + 3);
            areas.push_back(soup.areas[t]);
        }
        if (!areas.empty() &&
            !rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3), tris.data(),
                                  areas.data(), static_cast<int>(areas.size()), *r.solid,
                                  pass == 0 ? cfg.walkableClimb : 0)) {
            error = "rasterising failed";
            return {};
        }
        if (pass == 0) rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    }
    // These two filters wait for both passes, because Not Walkable geometry also forms ledges and
    // low ceilings.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    // The order is fixed: erosion shrinks the walkable area by the agent radius, the distance
    // field measures what is left, and the regions are grown from that field. The first failure
    // stops the chain.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf) || !rcBuildDistanceField(&ctx, *r.chf) ||
        !rcBuildRegions(&ctx, *r.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset)) {
        error = "building regions failed";
        return {};
    }
    // No contour means nothing walkable survived. That is not a failure, so `error` stays empty
    // and Build skips the tile silently.
    if (r.cset->nconts == 0) return {};
    if (!rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh)) {
        error = "building polygons failed";
        return {};
    }
    rcPolyMesh& pm = *r.pmesh;
    if (pm.npolys == 0) return {};
    if (pm.npolys > NavMeshData::kMaxPolysPerTile) {
        error = std::to_string(pm.npolys) + " polygons, more than a tile may hold; use smaller tiles";
        return {};
    }
    // Undoes the shift made in Flatten and gives each polygon one flag bit for its area: code 4
    // becomes area 3 with flags 8.
    for (int i = 0; i < pm.npolys; ++i) {
        const int area = pm.areas[i] == RC_NULL_AREA ? 0 : pm.areas[i] - 1;
        pm.areas[i] = static_cast<unsigned char>(area);
        pm.flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    // Metres straight from the settings, not the rounded cell counts; NavMeshData::CheckTile
    // compares these header values with the settings when a cached bake is loaded.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = job.x;
    // Detour's tile y is the grid's z.
    p.tileY = job.z;
    p.tileLayer = 0;
    // Taken from the polygon mesh and not from cfg, because Recast has removed the border by now
    // and these are the bounds of the square itself.
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &bytes, &size)) {
        error = "Detour refused the tile (too many vertices?)";
        return {};
    }
    // Detour allocated the buffer, so it is copied out and released with dtFree rather than
    // delete.
    std::vector<std::uint8_t> out(bytes, bytes + size);
    dtFree(bytes);
    return out;
}

// One job per grid square that some triangle (grown by the tile border) touches, in row order.
std::vector<TileJob> PlanTiles(const NavMeshBuildSettings& s, const Soup& soup) {
    const float tw = s.tileWorldSize();
    const rcConfig cfg = TileConfig(s);
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Floor, not a plain cast, which would round towards zero: x = -5 with 32 m tiles belongs to
    // column -1, not 0.
    const int x0 = static_cast<int>(std::floor(soup.bounds.min().x / tw));
    const int z0 = static_cast<int>(std::floor(soup.bounds.min().z / tw));
    const int x1 = static_cast<int>(std::floor(soup.bounds.max().x / tw));
    const int z1 = static_cast<int>(std::floor(soup.bounds.max().z / tw));
    const int cols = x1 - x0 + 1, rows = z1 - z0 + 1;
    // Multiplied in 64 bits so the test itself cannot overflow; it must come before the int
    // product that sizes the grid.
    if (static_cast<long long>(cols) * rows > NavMeshData::kMaxTiles) {
        Debug::LogErrorF("navigation bake: ", cols, " x ", rows, " tiles is more than the mesh holds; use larger tiles");
        return {};
    }
    std::vector<TileJob> grid(static_cast<std::size_t>(cols * rows));
    const int ntris = static_cast<int>(soup.areas.size());
    for (int t = 0; t < ntris; ++t) {
        const float* b = &soup.triBox[t * 4];
        // The growth puts a triangle near an edge into both tiles: with the defaults, one starting
        // at x = 32.5 gives (32.5 - 1.25) / 32, so column 0 gets it as well as column 1. Clamping
        // keeps the indices inside the grid.
        const int tx0 = std::max(x0, static_cast<int>(std::floor((b[0] - pad) / tw)));
        const int tz0 = std::max(z0, static_cast<int>(std::floor((b[1] - pad) / tw)));
        const int tx1 = std::min(x1, static_cast<int>(std::floor((b[2] + pad) / tw)));
        const int tz1 = std::min(z1, static_cast<int>(std::floor((b[3] + pad) / tw)));
        // Triangles are visited in soup order, so each tile's list is ascending and the input to
        // Recast is the same on every run.
        for (int z = tz0; z <= tz1; ++z)
            for (int x = tx0; x <= tx1; ++x) grid[(z - z0) * cols + (x - x0)].triangles.push_back(t);
    }
    std::vector<TileJob> jobs;
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < cols; ++x) {
            TileJob& j = grid[z * cols + x];
            // A tile touched only by blocking triangles has nothing to walk on.
            const bool walkable = std::any_of(j.triangles.begin(), j.triangles.end(),
                                              [&](int t) { return soup.areas[t] != RC_NULL_AREA; });
            if (!walkable) continue;
            j.x = x0 + x;
            j.z = z0 + z;
            jobs.push_back(std::move(j));
        }
    return jobs;
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildSettings& settings,
                                                   std::span<const NavMeshBuildSource> sources) {
    if (!settings.IsValid()) {
        Debug::LogError("navigation bake: settings out of range; nothing baked");
        return nullptr;
    }
    auto data = std::make_shared<NavMeshData>();
    data->settings = settings;
    // Hash and bounds are filled in before the early return below, so a bake without triangles
    // still carries its identity.
    data->contentHash = ContentHash(settings, sources);
    const Soup soup = Flatten(settings, sources);
    data->sourceBounds = soup.bounds;
    if (soup.areas.empty()) return data;

    const std::vector<TileJob> jobs = PlanTiles(settings, soup);
    std::vector<std::vector<std::uint8_t>> baked(jobs.size());
    std::vector<std::string> errors(jobs.size());
    // Workers draw the next job number from here, so a slow tile holds up only the thread baking
    // it.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Needs no lock: each index is handed out once, and neither vector changes size while
        // threads run.
        for (std::size_t i = next++; i < jobs.size(); i = next++) baked[i] = BakeTile(settings, soup, jobs[i], errors[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    // Never more threads than jobs: 16 cores and 3 tiles give 3, two started here plus the caller.
    // With no jobs none is started and work() returns at once.
    const std::size_t threads = std::min<std::size_t>({hw, kMaxBakeThreads, jobs.size()});
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    // Collecting in job order, not in order of completion, keeps the tile list independent of
    // thread timing. A failed tile leaves a gap and the others are kept.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (!errors[i].empty())
            Debug::LogErrorF("navigation bake: tile (", jobs[i].x, ", ", jobs[i].z, ") left out: ", errors[i]);
        if (baked[i].empty()) continue;
        data->tiles.push_back({jobs[i].x, jobs[i].z, std::move(baked[i])});
    }
    return data;
}

// Field order and source order are part of the result, so the same geometry listed differently
// hashes differently. The leading :: picks the hash class, since the plain name means this method
// here.
std::uint64_t NavMeshBuilder::ContentHash(const NavMeshBuildSettings& s, std::span<const NavMeshBuildSource> sources) {
    ::ContentHash h;
    h.AddValue(kBakeVersion);
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.voxelSize, s.voxelHeight,
                    s.minRegionArea})
        h.AddValue(v);
    h.AddValue(s.tileSize);
    h.AddValue(static_cast<std::uint64_t>(sources.size()));
    for (const NavMeshBuildSource& src : sources) {
        // Each list is preceded by its length, so values cannot slide from one list into the next
        // and give the same byte stream.
        h.AddValue(static_cast<std::uint64_t>(src.vertices.size()));
        for (const Vector3& v : src.vertices) {
            h.AddValue(v.x);
            h.AddValue(v.y);
            h.AddValue(v.z);
        }
        h.AddValue(static_cast<std::uint64_t>(src.triangles.size()));
        h.Add({reinterpret_cast<const std::uint8_t*>(src.triangles.data()), src.triangles.size() * sizeof(int)});
        h.AddValue(src.area);
    }
    return h.value();
}
