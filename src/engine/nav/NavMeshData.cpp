#include "engine/nav/NavMeshData.h"

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstring>

#include "engine/nav/ContentHash.h"
#include "engine/nav/NavMesh.h"

// Cache file layout, little-endian as the machine writes it (the cache never leaves it):
//   "KNAV"  u32 format  u64 content hash  8 × settings value  6 × f32 source bounds
//   u32 tile count, then per tile: i32 x  i32 z  u32 byte count  bytes
//   u64 checksum of everything before it

namespace {

constexpr char kMagic[4] = {'K', 'N', 'A', 'V'};
constexpr std::uint32_t kFormat = 1;
// A tile of a 1024-cell square at the finest voxel stays well under this.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

class Writer {
public:
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
    void PutBytes(std::span<const std::uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
    std::vector<std::uint8_t> out;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}
    template <class T>
    bool Get(T& v) {
        if (bytes_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool GetBytes(std::size_t n, std::vector<std::uint8_t>& v) {
        if (bytes_.size() - pos_ < n) return false;
        v.assign(bytes_.begin() + pos_, bytes_.begin() + pos_ + n);
        pos_ += n;
        return true;
    }
    std::size_t pos() const { return pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

void PutSettings(Writer& w, const NavMeshBuildSettings& s) {
    w.Put(s.agentRadius);
    w.Put(s.agentHeight);
    w.Put(s.agentClimb);
    w.Put(s.agentSlope);
    w.Put(s.voxelSize);
    w.Put(s.voxelHeight);
    w.Put(static_cast<std::int32_t>(s.tileSize));
    w.Put(s.minRegionArea);
}

bool GetSettings(Reader& r, NavMeshBuildSettings& s) {
    std::int32_t tile = 0;
    bool ok = r.Get(s.agentRadius) && r.Get(s.agentHeight) && r.Get(s.agentClimb) &&
              r.Get(s.agentSlope) && r.Get(s.voxelSize) && r.Get(s.voxelHeight) && r.Get(tile) &&
              r.Get(s.minRegionArea);
    s.tileSize = tile;
    return ok;
}

bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.agentClimb == b.agentClimb && a.agentSlope == b.agentSlope &&
           a.voxelSize == b.voxelSize && a.voxelHeight == b.voxelHeight &&
           a.tileSize == b.tileSize && a.minRegionArea == b.minRegionArea;
}

// A detail triangle's fourth byte holds two bits per edge; DT_DETAIL_EDGE_BOUNDARY in any.
constexpr std::uint8_t kAnyBoundaryEdge = (DT_DETAIL_EDGE_BOUNDARY << 0) | (DT_DETAIL_EDGE_BOUNDARY << 2) |
                                          (DT_DETAIL_EDGE_BOUNDARY << 4);

constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

bool Finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// `count` points at `p` (which may be unaligned) all lie in the box, give or take a metre.
// Detour's nearest-point searches turn huge coordinates into NaN and then read through null
// pointers, so a point may not stray from its tile.
bool AllInside(const std::uint8_t* p, int count, const float* lo, const float* hi) {
    for (int i = 0; i < count * 3; ++i) {
        float v;
        std::memcpy(&v, p + i * sizeof(float), sizeof v);
        if (!(v >= lo[i % 3] - 1.f && v <= hi[i % 3] + 1.f)) return false;
    }
    return true;
}

// Polygons laid out as Detour's ray and surface walks assume: convex, all wound one way, each
// shared edge seen from both sides with the two polygons on opposite sides of it, and each
// edge to a neighbouring tile lying on that side of the tile's square. A walk over polygons
// that break this can go round in a circle for ever.
std::string CheckLayout(const std::vector<dtPoly>& polys, const std::vector<float>& v, float x0, float z0,
                        float side) {
    constexpr float kSlack = 0.01f;  // m; corners sit on the square's edge, give or take rounding
    for (std::size_t i = 0; i < v.size(); i += 3)
        if (v[i] < x0 - kSlack || v[i] > x0 + side + kSlack || v[i + 2] < z0 - kSlack || v[i + 2] > z0 + side + kSlack)
            return "vertex outside the tile";
    auto at = [&](unsigned short index) { return &v[index * 3]; };
    int winding = 0;
    for (std::size_t i = 0; i < polys.size(); ++i) {
        const dtPoly& poly = polys[i];
        const int n = poly.vertCount;
        float area = 0;
        for (int j = 0; j < n; ++j) {
            const float* a = at(poly.verts[j]);
            const float* b = at(poly.verts[(j + 1) % n]);
            const float* c = at(poly.verts[(j + 2) % n]);
            area += a[0] * b[2] - b[0] * a[2];
            const float turn = (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0]);
            const int s = turn > 1e-6f ? 1 : turn < -1e-6f ? -1 : 0;
            if (s != 0 && winding != 0 && s != winding) return "polygon not convex or wound the other way";
            if (s != 0) winding = s;
        }
        if (std::fabs(area) < 1e-6f || (area > 0 ? 1 : -1) != winding) return "polygon without area";
        for (int j = 0; j < n; ++j) {
            const unsigned short va = poly.verts[j], vb = poly.verts[(j + 1) % n], nei = poly.neis[j];
            if (nei & DT_EXT_LINK) {
                // 0 is the +x side, 2 the +z side, 4 the -x side, 6 the -z side.
                const int dir = nei & 0xff;
                const int axis = dir == 0 || dir == 4 ? 0 : 2;
                const float edge = (axis == 0 ? x0 : z0) + (dir == 0 || dir == 2 ? side : 0.f);
                if ((dir & 1) || dir > 6 || std::fabs(at(va)[axis] - edge) > kSlack || std::fabs(at(vb)[axis] - edge) > kSlack)
                    return "portal off the tile's edge";
            } else if (nei != 0) {
                const dtPoly& other = polys[nei - 1];
                bool mirrored = false;
                for (int k = 0; k < other.vertCount && !mirrored; ++k)
                    mirrored = other.verts[k] == vb && other.verts[(k + 1) % other.vertCount] == va &&
                               other.neis[k] == i + 1;
                if (!mirrored) return "neighbours disagree";
            }
        }
    }
    return {};
}

}  // namespace

std::vector<std::uint8_t> NavMeshData::Serialize() const {
    Writer w;
    w.PutBytes({reinterpret_cast<const std::uint8_t*>(kMagic), 4});
    w.Put(kFormat);
    w.Put(contentHash);
    PutSettings(w, settings);
    const Vector3 lo = sourceBounds.min(), hi = sourceBounds.max();
    for (float v : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}) w.Put(v);
    w.Put(static_cast<std::uint32_t>(tiles.size()));
    for (const Tile& t : tiles) {
        w.Put(static_cast<std::int32_t>(t.x));
        w.Put(static_cast<std::int32_t>(t.z));
        w.Put(static_cast<std::uint32_t>(t.bytes.size()));
        w.PutBytes(t.bytes);
    }
    w.Put(ContentHash::Of(w.out));
    return std::move(w.out);
}

std::shared_ptr<NavMeshData> NavMeshData::Deserialize(std::span<const std::uint8_t> bytes,
                                                      const NavMeshBuildSettings& expectedSettings,
                                                      std::uint64_t expectedHash, std::string& error) {
    constexpr std::size_t kChecksum = sizeof(std::uint64_t);
    if (bytes.size() < 4 + kChecksum || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a navigation mesh cache file";
        return nullptr;
    }
    const auto payload = bytes.first(bytes.size() - kChecksum);
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + payload.size(), kChecksum);
    if (stored != ContentHash::Of(payload)) {
        error = "checksum does not match (damaged file)";
        return nullptr;
    }
    Reader r(payload);
    std::uint32_t magicWord = 0, format = 0;
    if (!r.Get(magicWord) || !r.Get(format) || format != kFormat) {
        error = "unknown format " + std::to_string(format);
        return nullptr;
    }
    auto data = std::make_shared<NavMeshData>();
    float b[6];
    std::uint32_t count = 0;
    if (!r.Get(data->contentHash) || !GetSettings(r, data->settings) || !r.Get(b) || !r.Get(count)) {
        error = "header cut short";
        return nullptr;
    }
    if (data->contentHash != expectedHash) {
        error = "baked from other content";
        return nullptr;
    }
    if (!SameSettings(data->settings, expectedSettings)) {
        error = "baked with other settings";
        return nullptr;
    }
    if (!Finite3(b) || !Finite3(b + 3)) {
        error = "bounds are not finite";
        return nullptr;
    }
    data->sourceBounds.SetMinMax({b[0], b[1], b[2]}, {b[3], b[4], b[5]});
    if (count > static_cast<std::uint32_t>(kMaxTiles)) {
        error = "too many tiles";
        return nullptr;
    }
    data->tiles.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Tile& t = data->tiles[i];
        std::int32_t x = 0, z = 0;
        std::uint32_t n = 0;
        if (!r.Get(x) || !r.Get(z) || !r.Get(n) || n > kMaxTileBytes || !r.GetBytes(n, t.bytes)) {
            error = "tile " + std::to_string(i) + " cut short";
            return nullptr;
        }
        t.x = x;
        t.z = z;
        if (std::string why = data->CheckTile(t); !why.empty()) {
            error = "tile " + std::to_string(i) + ": " + why;
            return nullptr;
        }
    }
    if (r.pos() != payload.size()) {
        error = "bytes after the last tile";
        return nullptr;
    }
    return data;
}

std::string NavMeshData::CheckTile(const Tile& tile) const {
    const auto& b = tile.bytes;
    if (b.size() < sizeof(dtMeshHeader)) return "smaller than a tile header";
    // Detour reads the tile in place, so every check works on an aligned copy of its parts.
    dtMeshHeader h;
    std::memcpy(&h, b.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not a Detour tile";
    if (h.x != tile.x || h.y != tile.z || h.layer != 0) return "grid position does not match";
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 20)) return "count out of range";
    if (h.polyCount > kMaxPolysPerTile) return "too many polygons";
    if (h.offMeshConCount != 0) return "unexpected off-mesh links";
    if (h.detailMeshCount != h.polyCount) return "detail mesh count differs from polygon count";
    constexpr float kFar = 1e6f;  // metres from the origin no world reaches
    for (int i = 0; i < 3; ++i)
        if (!(h.bmin[i] >= -kFar && h.bmax[i] <= kFar && h.bmin[i] <= h.bmax[i])) return "bad bounds";
    if (!(std::fabs(h.bvQuantFactor * settings.voxelSize - 1.f) < 0.01f)) return "bad bounding volume scale";
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    if (!near(h.walkableRadius, settings.agentRadius) || !near(h.walkableHeight, settings.agentHeight) ||
        !near(h.walkableClimb, settings.agentClimb))
        return "agent values differ from the bake settings";

    const std::size_t headerSize = Align4(sizeof(dtMeshHeader));
    const std::size_t vertsSize = Align4(sizeof(float) * 3 * h.vertCount);
    const std::size_t polysSize = Align4(sizeof(dtPoly) * h.polyCount);
    const std::size_t linksSize = Align4(sizeof(dtLink) * h.maxLinkCount);
    const std::size_t detailMeshesSize = Align4(sizeof(dtPolyDetail) * h.detailMeshCount);
    const std::size_t detailVertsSize = Align4(sizeof(float) * 3 * h.detailVertCount);
    const std::size_t detailTrisSize = Align4(4 * static_cast<std::size_t>(h.detailTriCount));
    const std::size_t bvSize = Align4(sizeof(dtBVNode) * h.bvNodeCount);
    const std::size_t total = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize +
                              detailVertsSize + detailTrisSize + bvSize;
    if (total != b.size()) return "size does not match the counts";

    const std::uint8_t* p = b.data() + headerSize;
    if (!AllInside(p, h.vertCount, h.bmin, h.bmax)) return "vertex outside the tile";
    std::vector<float> verts(static_cast<std::size_t>(h.vertCount) * 3);
    std::memcpy(verts.data(), p, verts.size() * sizeof(float));
    p += vertsSize;
    const std::uint8_t* polys = p;
    p += polysSize + linksSize;
    const std::uint8_t* details = p;
    p += detailMeshesSize;
    if (!AllInside(p, h.detailVertCount, h.bmin, h.bmax)) return "detail vertex outside the tile";
    p += detailVertsSize;
    const std::uint8_t* tris = p;
    p += detailTrisSize;
    const std::uint8_t* nodes = p;

    std::vector<dtPoly> polyList(static_cast<std::size_t>(h.polyCount));
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly& poly = polyList[i];
        std::memcpy(&poly, polys + i * sizeof(dtPoly), sizeof poly);
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return "polygon corner count";
        if (poly.getType() != DT_POLYTYPE_GROUND) return "polygon type";
        // Detour allows 64 areas, the engine 16: queries turn the area into a mask bit.
        if (poly.getArea() >= NavMesh::kMaxAreas) return "polygon area beyond the engine's areas";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "polygon corner out of range";
            const unsigned short n = poly.neis[j];
            if (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h.polyCount) return "neighbour out of range";
        }
        dtPolyDetail d;
        std::memcpy(&d, details + i * sizeof(dtPolyDetail), sizeof d);
        if (static_cast<std::uint64_t>(d.vertBase) + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
            static_cast<std::uint64_t>(d.triBase) + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
            return "detail mesh out of range";
        // Detour finds the nearest point of a polygon on its detail triangles' edges marked as
        // the polygon's boundary, and reads through null pointers when none is marked.
        bool boundary = false;
        for (int t = 0; t < d.triCount; ++t) {
            const std::uint8_t* tri = tris + (d.triBase + t) * 4;
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount) return "detail triangle out of range";
            boundary = boundary || (tri[3] & kAnyBoundaryEdge) != 0;
        }
        if (!boundary) return "polygon without a boundary edge";
    }
    const float side = settings.tileWorldSize();
    if (std::string why = CheckLayout(polyList, verts, static_cast<float>(tile.x) * side,
                                      static_cast<float>(tile.z) * side, side);
        !why.empty())
        return why;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, nodes + i * sizeof(dtBVNode), sizeof n);
        // A leaf names a polygon; a negative index skips ahead over a subtree.
        if (n.i >= h.polyCount || n.i < -(h.bvNodeCount - i)) return "bounding volume node out of range";
    }
    return {};
}
