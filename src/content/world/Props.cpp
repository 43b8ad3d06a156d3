/*
 * Makes street props in two ways. Trees and fence panels become game objects with their own
 * colliders and share meshes kept in `gMeshes`, each built on first use. Lamps, benches and bins
 * are only written into the caller's GeometryBatch, so they have no object to find or remove
 * later. Tree also records what it places, and TreeNear searches that record.
 */
#include "content/world/Props.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Props {
namespace {

// The mesh, the collider and FenceRun's step all use this length; they must agree or a run shows
// gaps.
constexpr float kPanelLength = 2.5f;
constexpr float kFenceHeight = 1.1f;

// Held per context through ContextLocal. An empty mesh pointer means not built yet.
struct Meshes {
    // Keyed by the TreeKind's number.
    std::map<int, std::shared_ptr<Mesh>> trees;
    std::shared_ptr<Mesh> fence;
    std::vector<Ref<GameObject>> placedTrees;  // so a broken one's look can be found
};
ContextLocal<Meshes> gMeshes;

const Color kBark(0.42f, 0.31f, 0.22f);

std::shared_ptr<Mesh> BuildTree(TreeKind kind) {
    GeometryBatch g(1e6f);
    switch (kind) {
        case TreeKind::Broadleaf:
            g.Column(Surface::Plain, {0, 0, 0}, 0.22f, 3.2f, 6, kBark, false);
            g.Ball(Surface::Plain, {0, 4.6f, 0}, {2.3f, 2.1f, 2.3f}, Color(0.30f, 0.52f, 0.22f));
            g.Ball(Surface::Plain, {0.9f, 5.6f, 0.4f}, {1.5f, 1.4f, 1.5f}, Color(0.36f, 0.60f, 0.26f));
            g.Ball(Surface::Plain, {-0.8f, 5.3f, -0.6f}, {1.4f, 1.3f, 1.4f}, Color(0.27f, 0.47f, 0.20f));
            break;
        case TreeKind::Birch:
            g.Column(Surface::Plain, {0, 0, 0}, 0.16f, 4.f, 6, Color(0.86f, 0.84f, 0.78f), false);
            g.Ball(Surface::Plain, {0, 5.3f, 0}, {1.6f, 2.4f, 1.6f}, Color(0.52f, 0.66f, 0.28f));
            break;
        case TreeKind::Conifer:
            g.Column(Surface::Plain, {0, 0, 0}, 0.2f, 1.6f, 6, kBark, false);
            g.Cone(Surface::Plain, {0, 1.2f, 0}, 2.2f, 3.4f, 8, Color(0.20f, 0.40f, 0.24f));
            g.Cone(Surface::Plain, {0, 3.0f, 0}, 1.7f, 3.f, 8, Color(0.22f, 0.44f, 0.26f));
            g.Cone(Surface::Plain, {0, 4.7f, 0}, 1.2f, 2.6f, 8, Color(0.25f, 0.48f, 0.28f));
            break;
        case TreeKind::Palm: {
            // A leaning trunk of short segments and a crown of drooping fronds.
            Vector3 p(0, 0, 0);
            for (int i = 0; i < 6; ++i) {
                // The sideways step grows from 0.12 to 0.27, so the trunk curves: after six
                // segments the crown is 1.17 to the side and 7.2 up.
                const Vector3 next = p + Vector3(0.12f + i * 0.03f, 1.2f, 0);
                g.Beam(Surface::Plain, p, next, 0.42f - i * 0.03f, Color(0.55f, 0.45f, 0.32f));
                p = next;
            }
            for (int i = 0; i < 7; ++i) {
                const float a = 2 * Mathf::PI * i / 7;
                const Vector3 dir(std::sin(a), 0, std::cos(a));
                // A frond rises 0.35 on its way out to 1.6, then falls to 0.9 below the crown at
                // 3.1, which gives the droop.
                const Vector3 mid = p + dir * 1.6f + Vector3(0, 0.35f, 0), tip = p + dir * 3.1f - Vector3(0, 0.9f, 0);
                const Color leaf = i % 2 ? Color(0.30f, 0.55f, 0.22f) : Color(0.36f, 0.62f, 0.25f);
                g.Beam(Surface::Plain, p, mid, 0.5f, leaf);
                g.Beam(Surface::Plain, mid, tip, 0.4f, leaf);
            }
            g.Ball(Surface::Plain, p, {0.45f, 0.4f, 0.45f}, Color(0.45f, 0.35f, 0.2f), 3, 5);
            break;
        }
    }
    return g.TakeMesh(Surface::Plain, "Tree");
}

std::shared_ptr<Mesh> BuildFence() {
    GeometryBatch g(1e6f);
    const Color white = Color::white;
    for (int i = 0; i < 7; ++i) {
        // Seven pickets from x 0.15 to 2.35, about 0.37 apart. The panel starts at its origin and
        // runs along +x.
        const float x = 0.15f + i * (kPanelLength - 0.3f) / 6.f;
        g.Block(Surface::Plain, {x, kFenceHeight * 0.5f, 0}, {0.1f, kFenceHeight, 0.05f}, white, false);
    }
    // The rails span the full panel, so they join up along a run, and are deeper than the pickets
    // so both faces show.
    g.Block(Surface::Plain, {kPanelLength * 0.5f, 0.35f, 0}, {kPanelLength, 0.08f, 0.07f}, white * 0.92f, false);
    g.Block(Surface::Plain, {kPanelLength * 0.5f, 0.85f, 0}, {kPanelLength, 0.08f, 0.07f}, white * 0.92f, false);
    return g.TakeMesh(Surface::Plain, "Fence Panel");
}

void Look(GameObject* go, const std::shared_ptr<Mesh>& mesh) {
    go->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
    go->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.SetSharedMaterial(WorldPalette::Get(Surface::Plain)); });
}

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* c = GameObject::Create(name);
    c->transform()->SetParent(parent->transform(), false);
    c->SetLayer(kPropsLayer);
    return c;
}

}  // namespace

GameObject* Tree(Vector3 pos, TreeKind kind, float scale, Transform* parent) {
    auto& mesh = gMeshes.get().trees[static_cast<int>(kind)];
    if (!mesh) mesh = BuildTree(kind);
    GameObject* tree = GameObject::Create("Tree");
    tree->SetTag("Tree");
    tree->SetLayer(kPropsLayer);
    if (parent) tree->transform()->SetParent(parent, false);
    // Set after parenting, so `pos` is a world position even under a parent.
    tree->transform()->SetPosition(pos);
    // The turn comes from the position, so a tree looks the same in each build: x 10, z 5 gives
    // 825, which wraps to 105 degrees.
    tree->transform()->SetRotation(Quaternion::Euler(0, std::fmod(pos.x * 37.f + pos.z * 91.f, 360.f), 0));
    tree->transform()->SetLocalScale(Vector3::one * scale);
    Look(tree, mesh);
    gMeshes.get().placedTrees.emplace_back(tree);
    Child(tree, "Trunk")->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({0.5f, 4.f, 0.5f});
        c.SetCenter({0, 2.f, 0});
    });
    // The zone vehicles drive into; fast ones break the tree. Shots and other rays pass it.
    GameObject* zone = Child(tree, "Break Zone");
    // Replaces the props layer that Child has just set.
    zone->SetLayer(Physics::kIgnoreRaycastLayer);
    zone->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({1.4f, 3.f, 1.4f});
        c.SetCenter({0, 1.5f, 0});
        c.SetIsTrigger(true);
    });
    return tree;
}

// Gives the nearest recorded tree within `within` of `pos`, or null. Distance is taken in three
// dimensions to the tree's origin at its foot.
GameObject* TreeNear(Vector3 pos, float within) {
    auto& placed = gMeshes.get().placedTrees;
    // Destroyed trees leave empty references; they are dropped first because the loop below
    // follows each one.
    std::erase_if(placed, [](const Ref<GameObject>& t) { return !t; });
    GameObject* best = nullptr;
    float bestSq = within * within;
    for (const Ref<GameObject>& t : placed) {
        const float sq = (t->transform()->position() - pos).sqrMagnitude();
        // The limit shrinks with each hit: within 3 starts at 9, and a tree 2 m away lowers it to
        // 4. A tree exactly on the limit counts, and a tie goes to the one placed later.
        if (sq <= bestSq) best = t.get(), bestSq = sq;
    }
    return best;
}

GameObject* FencePanel(Vector3 pos, float yaw, Color paint, Transform* parent) {
    auto& meshes = gMeshes.get();
    if (!meshes.fence) meshes.fence = BuildFence();
    GameObject* fence = GameObject::Create("Fence");
    fence->SetLayer(kPropsLayer);
    if (parent) fence->transform()->SetParent(parent, false);
    fence->transform()->SetPosition(pos);
    fence->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    Look(fence, meshes.fence);
    // Tints the renderer's own material, not the palette's shared one, which would recolour other
    // props. White panels need no tint and stay on the shared material.
    if (paint != Color::white) fence->GetComponent<MeshRenderer>()->material()->SetColor(paint);
    GameObject* col = Child(fence, "Fence Collider");
    // The tag is on the child that holds the collider, not on the fence object.
    col->SetTag("Fence");
    col->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({kPanelLength, kFenceHeight, 0.12f});
        c.SetCenter({kPanelLength * 0.5f, kFenceHeight * 0.5f, 0});
    });
    return fence;
}

int FenceRun(Vector3 a, Vector3 b, Color paint, Transform* parent) {
    const Vector3 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    // Also keeps the division by `len` below away from zero.
    if (len < 0.5f) return 0;
    // Negated because a positive yaw swings +x towards -z: a run towards +z needs -90.
    const float yaw = std::atan2(d.z, d.x) * -Mathf::Rad2Deg;  // the panel runs along its local +x
    // Rounded down, so 6 m gets two panels and the last metre stays open; a run shorter than one
    // panel still gets one.
    const int n = std::max(1, static_cast<int>(std::floor(len / kPanelLength)));
    // `len` is the ground length but `d` keeps its height, so each panel starts higher or lower on
    // a slope while staying level itself.
    const Vector3 step = d * (1.f / len) * kPanelLength;
    for (int i = 0; i < n; ++i) FencePanel(a + step * static_cast<float>(i), yaw, paint, parent);
    return n;
}

void Lamp(GeometryBatch& g, Vector3 foot, Vector3 facing) {
    const Color pole(0.24f, 0.26f, 0.28f);
    // Flattened so the arm is level; `facing` needs some horizontal part to give a direction.
    facing = Vector3(facing.x, 0, facing.z).normalized();
    g.Column(Surface::Metal, foot, 0.12f, 7.2f, 6, pole, false);
    g.SolidBox(foot + Vector3(0, 3.6f, 0), {0.25f, 7.2f, 0.25f});
    const Vector3 top = foot + Vector3(0, 7.f, 0);
    const Vector3 end = top + facing * 1.8f;
    g.Beam(Surface::Metal, top, end, 0.12f, pole);
    g.Block(Surface::Metal, end + Vector3(0, -0.05f, 0), {0.55f, 0.18f, 0.55f}, pole, false);
    // The lit plate's top is 1 cm under the lamp head's underside, so it shows from below.
    g.Box(Surface::Glow, end + Vector3(0, -0.2f, 0), {0.42f, 0.1f, 0.42f}, Color(1.f, 0.93f, 0.75f), false);
    // After dark: a halo round the head and a warm pool of light on the pavement below.
    g.AddNightLight({end + Vector3(0, -0.35f, 0), Color(1.f, 0.82f, 0.55f, 0.85f), 2.6f, 16.f, 3.4f});
}

void Bench(GeometryBatch& g, Vector3 pos, float yaw) {
    const Color wood(0.55f, 0.38f, 0.22f), iron(0.2f, 0.2f, 0.22f);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    // The offset is turned by `q` and the block by `yaw`; both are needed for the parts to stay
    // together at an angle.
    g.Block(Surface::Plain, pos + q * Vector3(0, 0.45f, 0), {1.8f, 0.08f, 0.45f}, wood, true, yaw);
    g.Block(Surface::Plain, pos + q * Vector3(0, 0.75f, -0.22f), {1.8f, 0.35f, 0.06f}, wood, false, yaw);
    for (float x : {-0.8f, 0.8f}) {
        g.Block(Surface::Plain, pos + q * Vector3(x, 0.22f, 0), {0.07f, 0.45f, 0.4f}, iron, false, yaw);
    }
}

void Bin(GeometryBatch& g, Vector3 pos) {
    // Round, so it needs no yaw; `pos` is its foot.
    g.Column(Surface::Metal, pos, 0.28f, 0.9f, 8, Color(0.18f, 0.36f, 0.24f));
}

}  // namespace Props
