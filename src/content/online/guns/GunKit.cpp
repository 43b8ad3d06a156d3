/*
 * Turns lists of simple coloured primitives into gun models, their bounds and their side-on
 * pictures. Pieces are merged by finish into at most three meshes per key, and Build hangs these
 * under a root with one transform for each moving part. The picture takes another path: each
 * piece's surface points are flattened, wrapped in a convex hull and filled into a mask that a
 * sprite samples. Meshes and masks are cached by key for the run behind one shared lock, so a key
 * must always stand for the same shape.
 */
#include "content/online/guns/GunKit.h"

// Sections: pieces; merged meshes (cached for the run); models; the side-on picture.

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/SpriteFactory.h"

namespace GunKit {

// ---- pieces -------------------------------------------------------------------------------------

Piece Box(Vector3 pos, Vector3 size, Color c, Vector3 euler, Finish f) {
    return {PrimitiveType::Cube, pos, size, euler, c, f};
}

// With no extra rotation the tube lies along z; the caller's euler is applied after the tipping.
// The primitive has radius 0.5 and height 2, so a radius of 0.02 and a length of 0.4 give the
// scale (0.04, 0.2, 0.04).
Piece Tube(Vector3 pos, float radius, float length, Color c, Finish f, Vector3 euler) {
    // The primitive cylinder stands along y, 2 m tall: tip it onto z first.
    const Quaternion q = Quaternion::Euler(euler) * Quaternion::Euler({90.f, 0.f, 0.f});
    return {PrimitiveType::Cylinder, pos, {radius * 2.f, length * 0.5f, radius * 2.f}, q.eulerAngles(), c, f};
}

Piece Ball(Vector3 pos, Vector3 size, Color c, Finish f, Vector3 euler) {
    return {PrimitiveType::Sphere, pos, size, euler, c, f};
}

// Joins two points with a capsule centred between them that reaches one radius past each. For
// points 0.3 m apart and a radius of 0.05 it is 0.4 m from tip to tip, a y scale of 0.2.
Piece Limb(Vector3 a, Vector3 b, float radius, Color c, Finish f) {
    const Vector3 d = b - a;
    const float length = d.magnitude();
    // Points closer than 1e-5 have no usable direction, so up is taken instead of dividing by
    // almost zero.
    const Quaternion q = Quaternion::FromToRotation(Vector3::up, length > 1e-5f ? d / length : Vector3::up);
    // A capsule is 2 m tall including its round ends, radius 0.5 at scale 1.
    const float tall = std::max(length + radius * 2.f, radius * 2.f);
    return {PrimitiveType::Capsule, (a + b) * 0.5f, {radius * 2.f, tall * 0.5f, radius * 2.f}, q.eulerAngles(), c, f};
}

// Gives the first part with that name, or null. The pointer leads into the shape's own list, so it
// is good only while that list is left unchanged.
const Part* Shape::Find(const std::string& name) const {
    for (const Part& p : parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

Transform* Built::Part(const std::string& name) const {
    for (const auto& [n, t] : parts) {
        if (n == name) return t;
    }
    return nullptr;
}

// ---- merged meshes ------------------------------------------------------------------------------

namespace {

// The four vertex arrays run in parallel, one entry each per vertex, and triangles holds indices
// into them.
struct Soup {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    void Add(const Piece& p) {
        const std::shared_ptr<Mesh> m = Primitives::GetMesh(p.type);
        const Matrix4x4 place = Matrix4x4::TRS(p.pos, Quaternion::Euler(p.euler), p.scale);
        const Matrix4x4 turn = place.inverse().transpose();  // keeps squashed faces flat
        // Each primitive counts its indices from 0, so they are shifted by what is already stored:
        // with 24 vertices in, the next piece's index 0 becomes 24.
        const int base = static_cast<int>(vertices.size());
        for (std::size_t i = 0; i < m->vertices().size(); ++i) {
            vertices.push_back(place.MultiplyPoint3x4(m->vertices()[i]));
            // Missing normals or UVs get a filler value, because skipping them would put the
            // arrays out of step with the vertices.
            normals.push_back(i < m->normals().size() ? turn.MultiplyVector(m->normals()[i]).normalized() : Vector3::up);
            uv.push_back(i < m->uv().size() ? m->uv()[i] : Vector2());
            colors.push_back(p.colour);
        }
        for (int t : m->triangles()) triangles.push_back(base + t);
    }

    // Returns null when no piece had this finish, which Attach reads as nothing to draw. The
    // arrays are moved out, so a Soup can be taken only once.
    std::shared_ptr<Mesh> Take(const std::string& name) {
        if (vertices.empty()) return nullptr;
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uv));
        mesh->SetColors(std::move(colors));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }
};

// Guards both the mesh cache and the icon masks. It is not recursive, so code run while it is held
// must not call MeshesOf or Icon.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

// The mesh and material are set as shared ones, so many guns draw from the same objects; changing
// either through one gun would change the others.
GameObject* Drawn(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& mat) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
    go->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.SetSharedMaterial(mat);
        r.shadowCastingMode = ShadowCastingMode::Off;
    });
    return go;
}

}  // namespace

// Only the key is compared: once it is cached, the pieces passed in are ignored. The returned
// reference stays valid after the lock is released, because a std::map does not move its entries
// when others are added.
const Meshes& MeshesOf(const std::string& key, const Pieces& pieces) {
    // Guns are the same for every player and every client of the run: made once, shared
    // read-only (client contexts may build players on several threads at once).
    static std::map<std::string, Meshes> cache;
    // Held through the merging too, so a second thread asking for the same key waits and then
    // finds it ready.
    std::lock_guard<std::mutex> hold(CacheLock());
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    Soup matte, metal, skin;
    for (const Piece& p : pieces) {
        (p.finish == Finish::Metal ? metal : p.finish == Finish::Skin ? skin : matte).Add(p);
    }
    Meshes& m = cache[key];
    m.matte = matte.Take(key);
    m.metal = metal.Take(key + " metal");
    m.skin = skin.Take(key + " skin");
    return m;
}

// A function-local static is initialised once even when several threads arrive together, and later
// calls share that one material.
std::shared_ptr<Material> MatteMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create("Mobile/Diffuse");
        mat->SetColor(Color::white);  // the vertices carry the colours
        return mat;
    }();
    return m;
}

std::shared_ptr<Material> MetalMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create("Mobile/Bumped Specular");
        mat->SetColor(Color::white);
        mat->SetFloat("_Shininess", 0.35f);
        return mat;
    }();
    return m;
}

// Returns the skin object's transform, or null when there is none. Skin pieces are left undrawn if
// no skin material is given, though their mesh is still cached.
Transform* Attach(Transform* parent, const std::string& key, const Pieces& pieces,
                  const std::shared_ptr<Material>& skin) {
    const Meshes& m = MeshesOf(key, pieces);
    if (m.matte) Drawn(parent, "Finish", m.matte, MatteMaterial());
    if (m.metal) Drawn(parent, "Metal", m.metal, MetalMaterial());
    if (m.skin && skin) return Drawn(parent, "Skin", m.skin, skin)->transform();
    return nullptr;
}

// ---- models -------------------------------------------------------------------------------------

namespace {
Transform* Point(Transform* parent, const char* name, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    return go->transform();
}
}  // namespace

// Each part gets a cache key of its own made from the gun's key and the part's name, such as
// "rifle bolt" beside "rifle frame". So part names must be unique within a gun, and "frame" is
// taken.
Built Build(const Shape& shape, const std::string& key, Transform* parent, const char* name) {
    Built b;
    b.root = Point(parent, name, Vector3::zero);
    Attach(b.root, key + " frame", shape.frame);
    for (const GunKit::Part& p : shape.parts) {
        // The part's transform sits at its pivot and its pieces are placed relative to that, so
        // turning the transform swings the part about the pivot.
        Transform* t = Point(b.root, p.name.c_str(), p.pivot);
        t->SetLocalEulerAngles(p.euler);
        Attach(t, key + " " + p.name, p.pieces);
        b.parts.emplace_back(p.name, t);
    }
    // Muzzle and eject hang from the root, not from a part, so they stay put when a part moves.
    b.muzzle = Point(b.root, "Muzzle", shape.muzzle);
    b.eject = Point(b.root, "Eject", shape.eject);
    return b;
}

// ---- bounds and the side-on picture -------------------------------------------------------------

namespace {

// Points on the piece's surface in the gun's space, enough for its outline from any side.
std::vector<Vector3> Outline(const Piece& p, const Matrix4x4& outer) {
    // Applies the piece's own placing first and then the outer one, which is the part's pivot and
    // angle, or identity for the frame.
    const Matrix4x4 place = outer * Matrix4x4::TRS(p.pos, Quaternion::Euler(p.euler), p.scale);
    std::vector<Vector3> pts;
    constexpr int kRound = 16;
    // Adds a circle of sixteen points around the primitive's y axis, before the piece's scale and
    // rotation are applied.
    auto ring = [&](float y, float r) {
        for (int i = 0; i < kRound; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kRound;
            pts.push_back(place.MultiplyPoint3x4({std::cos(a) * r, y, std::sin(a) * r}));
        }
    };
    switch (p.type) {
        case PrimitiveType::Cube:
            // The three low bits of i pick the side on x, y and z, so 5 is +x, -y, +z and the loop
            // visits the eight corners.
            for (int i = 0; i < 8; ++i) {
                pts.push_back(place.MultiplyPoint3x4(
                    {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}));
            }
            break;
        case PrimitiveType::Cylinder:
            ring(-1.f, 0.5f);
            ring(1.f, 0.5f);
            break;
        case PrimitiveType::Capsule:
            for (float y : {-1.f, -0.85f, -0.5f, 0.5f, 0.85f, 1.f}) {
                // Between -0.5 and 0.5 the radius is the full 0.5; beyond that it follows the
                // round end. At 0.85 it is sqrt(0.25 - 0.1225), about 0.36, and at 1 it is 0. The
                // max keeps rounding from putting a negative number under the root.
                const float cap = std::fabs(y) > 0.5f ? std::sqrt(std::max(0.f, 0.25f - (std::fabs(y) - 0.5f) * (std::fabs(y) - 0.5f))) : 0.5f;
                ring(y, cap);
            }
            break;
        case PrimitiveType::Cone:
            // The cone runs from -0.5 to 0.5 in y, unlike the cylinder's -1 to 1, so its base ring
            // and tip use other heights.
            ring(-0.5f, 0.5f);
            pts.push_back(place.MultiplyPoint3x4({0.f, 0.5f, 0.f}));
            break;
        default:  // spheres and anything round
            for (float y : {-0.5f, -0.43f, -0.25f, 0.f, 0.25f, 0.43f, 0.5f}) ring(y, std::sqrt(std::max(0.f, 0.25f - y * y)));
            break;
    }
    return pts;
}

// Every piece that shows in the outline: skin pieces only when the shape is nothing else
// (the slap's open hand).
template <class F>
void EachPiece(const Shape& shape, F&& f) {
    // Settled by a first pass that only looks at finishes; the second pass hands out the pieces.
    // One pass would not do, since a non-skin piece may come after skin ones.
    bool onlySkin = true;
    auto visit = [&](bool counting) {
        for (const Piece& p : shape.frame) {
            if (counting) onlySkin = onlySkin && p.finish == Finish::Skin;
            else if (onlySkin || p.finish != Finish::Skin) f(p, Matrix4x4::identity);
        }
        for (const Part& part : shape.parts) {
            const Matrix4x4 m = Matrix4x4::TRS(part.pivot, Quaternion::Euler(part.euler), Vector3::one);
            for (const Piece& p : part.pieces) {
                if (counting) onlySkin = onlySkin && p.finish == Finish::Skin;
                else if (onlySkin || p.finish != Finish::Skin) f(p, m);
            }
        }
    };
    visit(true);
    visit(false);
}

// Convex hull of 2D points (monotone chain), counter-clockwise.
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    // The chain needs the points ordered by x and then y. Below, a point that makes no left turn
    // is dropped, which also removes duplicates and points along a straight edge.
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vector2> h(p.size() * 2);
    std::size_t k = 0;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0.f) --k;
        h[k++] = p[i];
    }
    // Builds the upper side back from the right end. The limit t protects the finished lower side
    // from being popped.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0.f) --k;
        h[k++] = p[i - 1];
    }
    // The last point repeats the first and is cut off: a unit square ends with k at 5 and keeps 4
    // corners. Points on one line leave only two, which Draw skips.
    h.resize(k - 1);
    return h;
}

constexpr int kMaskW = 640, kMaskH = 448;  // the picture's 160 x 112 at 4 x 4 samples

struct Mask {
    std::vector<unsigned char> on = std::vector<unsigned char>(kMaskW * kMaskH, 0);
};

// Fills the mask with the union of the pieces' hulls. Bounds and drawing go through the same
// EachPiece and Outline, so what is drawn is what was measured.
Mask Draw(const Shape& shape) {
    Vector3 lo, hi;
    ShapeBounds(shape, lo, hi);
    // Side-on: the gun's z runs to the right, y up; the longer side fills the picture with a
    // small margin, the other is centred.
    const float w = std::max(hi.z - lo.z, 1e-3f), h = std::max(hi.y - lo.y, 1e-3f);
    // The smaller factor wins so that both sides fit. A gun 0.8 long and 0.25 high gets 736 from
    // its length and about 1613 from its height; at 736 it is about 589 samples wide and 184 high.
    const float scale = std::min(kMaskW * 0.92f / w, kMaskH * 0.9f / h);
    const Vector2 centre((lo.z + hi.z) * 0.5f, (lo.y + hi.y) * 0.5f);
    Mask m;
    EachPiece(shape, [&](const Piece& p, const Matrix4x4& outer) {
        std::vector<Vector2> flat;
        for (const Vector3& v : Outline(p, outer)) {
            flat.emplace_back((v.z - centre.x) * scale + kMaskW * 0.5f, (v.y - centre.y) * scale + kMaskH * 0.5f);
        }
        const std::vector<Vector2> hull = Hull(flat);
        if (hull.size() < 3) return;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (Vector2 v : hull) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        // The hull's box, clamped to the mask, limits the samples tested and keeps the writes
        // below in range.
        const int ix0 = std::max(0, static_cast<int>(x0)), ix1 = std::min(kMaskW - 1, static_cast<int>(x1) + 1);
        const int iy0 = std::max(0, static_cast<int>(y0)), iy1 = std::min(kMaskH - 1, static_cast<int>(y1) + 1);
        for (int y = iy0; y <= iy1; ++y) {
            for (int x = ix0; x <= ix1; ++x) {
                const Vector2 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                bool inside = true;
                for (std::size_t i = 0; i < hull.size() && inside; ++i) {
                    const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
                    // The hull runs counter-clockwise, so an inside point is on the left of each
                    // edge or on it. With the other winding the test would reject the interior.
                    inside = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) >= 0.f;
                }
                // Samples are only ever switched on, so overlapping pieces merge and their order
                // does not matter.
                if (inside) m.on[static_cast<std::size_t>(y * kMaskW + x)] = 1;
            }
        }
    });
    return m;
}

}  // namespace

// The box starts inside out so that the first point sets both ends. It covers the same pieces as
// the picture, so skin counts only when the shape has nothing else.
void ShapeBounds(const Shape& shape, Vector3& min, Vector3& max) {
    min = Vector3(1e9f, 1e9f, 1e9f);
    max = Vector3(-1e9f, -1e9f, -1e9f);
    EachPiece(shape, [&](const Piece& p, const Matrix4x4& outer) {
        for (const Vector3& v : Outline(p, outer)) {
            min = Vector3::Min(min, v);
            max = Vector3::Max(max, v);
        }
    });
    // Still inside out means no point was visited, and an empty shape gives a zero box.
    if (min.x > max.x) min = max = Vector3::zero;
}

std::shared_ptr<Sprite> Icon(const std::string& key, const Shape& shape) {
    static std::map<std::string, std::shared_ptr<const Mask>> masks;
    std::shared_ptr<const Mask> mask;
    {
        std::lock_guard<std::mutex> hold(CacheLock());
        auto& slot = masks[key];
        // Drawn on the first request for the key only; a later call with another shape under that
        // key gets the first picture.
        if (!slot) slot = std::make_shared<const Mask>(Draw(shape));
        mask = slot;
    }
    // The sampler holds its own share of the mask, so it can read it without the lock for as long
    // as the function lives.
    return SpriteFactory::Get().FromCoverage("match gun " + key, kMaskW / 4, kMaskH / 4, [mask](Vector2 p) {
        // Maps -1 to 1 onto the mask's columns: 0 gives 320, while 1 gives 640, one past the end,
        // which the clamp brings back to 639.
        const int x = std::clamp(static_cast<int>((p.x + 1.f) * 0.5f * kMaskW), 0, kMaskW - 1);
        const int y = std::clamp(static_cast<int>((p.y + 1.f) * 0.5f * kMaskH), 0, kMaskH - 1);
        return mask->on[static_cast<std::size_t>(y * kMaskW + x)] != 0;
    });
}

}  // namespace GunKit
