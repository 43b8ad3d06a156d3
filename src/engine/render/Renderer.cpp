/*
 * Ties a drawable component to RenderSystem, looks after its materials, answers culling's box
 * queries and turns a mesh into draw items. Awake registers the renderer and OnDestroy takes it
 * out again. Materials sit in two parallel vectors, the second telling whether a slot holds this
 * renderer's own instance. bounds() fills a cache that KeepFramedCover() reads, so a cover can be
 * kept only after the box was computed for the current pose; FramedCover() then answers from that
 * cover until something below its frame changes.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CoverBoxes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace {

// Drawn when a renderer has no material: plain white, lit.
const Material& DefaultMaterial() {
    // One shared instance that lives until program exit, so draw items can hold its address.
    static const Material m;
    return m;
}

}  // namespace

Renderer::~Renderer() = default;

// Registration, cached boxes and per-view meshes are not taken from the source; the copy registers
// itself in its own Awake.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      shadowCastingMode(other.shadowCastingMode),
      receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder),
      materials_(other.materials_),
      owned_(other.owned_) {}

void Renderer::Awake() {
    RenderSystem::Get().Add(this);
    registered_ = true;
}

void Renderer::OnEnable() {
    if (dormantSlot_ < 0) return;
    if (auto* rs = Engine::Get().FindService<RenderSystem>()) rs->Wake(this);
}

void Renderer::OnDestroy() {
    // Without a completed Awake there is nothing to remove, and clearing the flag makes a second
    // call harmless.
    if (!registered_) return;
    if (auto* rs = Engine::Get().FindService<RenderSystem>()) rs->Remove(this);
    registered_ = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    owned_.assign(materials_.size(), false);
}

// The first call replaces a shared material with an instance, so edits don't reach other
// renderers; later calls return that same instance. An empty list or null slot gets a fresh
// Material.
Material* Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owned_.push_back(false);
    }
    if (!owned_[0]) {
        materials_[0] = materials_[0] ? Material::Instance(*materials_[0]) : std::make_shared<Material>();
        owned_[0] = true;
    }
    return materials_[0].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (!owned_[i]) {
            materials_[i] = materials_[i] ? Material::Instance(*materials_[i]) : std::make_shared<Material>();
            owned_[i] = true;
        }
        out.push_back(materials_[i].get());
    }
    return out;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Marked as owned, so material() hands out this very object instead of cloning it.
    owned_[0] = true;
}

Bounds Renderer::bounds() const {
    Bounds local;
    // Culling asks for every renderer's box once a frame and again per camera: most of them
    // stand still, so keep the box while its inputs are the same to the bit.
    if (LocalBoxOnly(local)) {
        const Transform* t = transform();
        const std::uint64_t pose = t->version();
        const std::uint64_t hierarchy = Transform::hierarchyChanges();
        BoundsCache& c = boundsCache_;
        // The bitwise comparison can only err towards recomputing: 0.0 and -0.0 count as
        // different.
        if (c.valid && c.pose == pose && c.hierarchy == hierarchy &&
            std::memcmp(&c.local, &local, sizeof(Bounds)) == 0) {
            return c.world;
        }
        c.world = CoverBoxes::Moved(local, t->worldMatrix());
        c.local = local;
        c.pose = pose;
        c.hierarchy = hierarchy;
        c.valid = true;
        return c.world;
    }
    // Also keeps KeepFramedCover() from using a box cached earlier.
    boundsCache_.valid = false;
    Matrix4x4 toWorld;
    if (!LocalBounds(local, toWorld)) {
        Bounds b;
        b.center = transform()->position();
        return b;
    }
    return CoverBoxes::Moved(local, toWorld);
}

namespace {
constexpr int kMostCoverMisses = 6;  // a cover that keeps breaking is tried every 64th pass
}

bool Renderer::FramedCover(Bounds& world) const {
    FrameCover& c = frameCover_;
    if (!c.valid) return false;
    const Transform* frame = c.frame.get();
    Bounds local;
    // The order matters: LocalBoxOnly fills `local` before memcmp reads it.
    bool holds = frame && c.tree == Transform::hierarchyChanges() && LocalBoxOnly(local) &&
                 std::memcmp(&local, &c.local, sizeof(Bounds)) == 0;
    if (holds) {
        std::uint64_t rig = 0;
        const Transform* t = transform();
        for (; t && t != frame; t = t->parent()) rig = std::max(rig, t->ownVersion());
        // Reaching the root without meeting the frame fails. The frame's own version is left out,
        // since its movement is what the cover allows for.
        holds = t == frame && rig == c.rig;
    }
    if (!holds) {
        c.valid = false;
        // A cover that served at least once clears the count; one that broke unused adds a miss,
        // up to the cap.
        c.misses = c.used ? 0 : std::min(c.misses + 1, kMostCoverMisses);
        c.frame = Ref<Transform>();
        return false;
    }
    c.used = true;
    world = CoverBoxes::Grown(CoverBoxes::Moved(c.box, frame->worldMatrix()));
    return true;
}

void Renderer::KeepFramedCover(std::uint64_t since, std::uint64_t pass) const {
    FrameCover& c = frameCover_;
    if (c.valid) return;
    // With 3 misses the mask is 7, so only passes divisible by 8 try again.
    if (c.misses > 0 && (pass & ((std::uint64_t{1} << c.misses) - 1)) != 0) return;
    const BoundsCache& kept = boundsCache_;
    const Transform* own = transform();
    if (!kept.valid || kept.pose != own->version() || own->ownVersion() > since) return;  // stale, or it moves on its own
    std::uint64_t rig = own->ownVersion();
    const Transform* frame = own->parent();
    // Finds the nearest ancestor written after `since`. With since 60, own version 40, parent 55
    // and grandparent 72, the grandparent becomes the frame and rig is 55.
    for (; frame && frame->ownVersion() <= since; frame = frame->parent()) rig = std::max(rig, frame->ownVersion());
    if (!frame) return;
    const Matrix4x4 toWorld = frame->localToWorldMatrix();
    const Bounds box = CoverBoxes::Grown(CoverBoxes::Moved(kept.world, toWorld.inverse()));
    // A frame squashed flat has no inverse: keep nothing unless the box comes back around.
    if (!std::isfinite(box.center.magnitude()) || !std::isfinite(box.extents.magnitude()) ||
        !CoverBoxes::Holds(CoverBoxes::Moved(box, toWorld), kept.world)) {
        return;
    }
    c.valid = true;
    c.used = false;
    c.frame = const_cast<Transform*>(frame);
    c.local = kept.local;
    c.box = box;
    c.tree = Transform::hierarchyChanges();
    c.rig = rig;
}

void Renderer::CollectDraws(const Camera& /*camera*/, int /*viewIndex*/, std::vector<DrawItem>& /*out*/) {}

Mesh& Renderer::TransientMesh(int viewIndex) {
    // Asking for view 2 first makes three slots, two still null. Growing moves only the pointers,
    // so mesh references handed out earlier stay valid.
    if (static_cast<int>(transient_.size()) <= viewIndex) transient_.resize(viewIndex + 1);
    auto& m = transient_[viewIndex];
    if (!m) m = std::make_shared<Mesh>(name() + " (per view)");
    return *m;
}

// Draw items keep plain pointers to the mesh, material and bones, so these must outlive the list.
void Renderer::EmitMesh(const Mesh& mesh, const Matrix4x4& model, const Camera& camera,
                        std::vector<DrawItem>& out, const Matrix4x4* bones, int boneCount) const {
    if (mesh.triangles().empty()) return;
    const int subMeshes = mesh.subMeshCount();
    const float distance = Vector3::Distance(bones ? transform()->position() : model.GetPosition(),
                                             camera.transform()->position());
    for (int i = 0; i < subMeshes; ++i) {
        const SubMeshDescriptor sub = mesh.GetSubMesh(i);
        if (sub.indexCount == 0) continue;
        const Material* mat = nullptr;
        if (materials_.empty()) {
            mat = &DefaultMaterial();
        } else if (i < static_cast<int>(materials_.size())) {
            mat = materials_[static_cast<std::size_t>(i)] ? materials_[static_cast<std::size_t>(i)].get()
                                                          : &DefaultMaterial();
        } else {
            // With two materials and three submeshes the third is not drawn, whereas an empty list
            // draws them all with the default.
            continue;
        }
        DrawItem d;
        d.mesh = &mesh;
        d.material = mat;
        d.model = model;
        d.distance = distance;
        d.queue = mat->renderQueue();
        d.sortingOrder = sortingOrder;
        d.castShadows = shadowCastingMode != ShadowCastingMode::Off;
        d.receiveShadows = receiveShadows;
        d.indexStart = sub.indexStart;
        // A lone submesh passes -1 in place of its count.
        d.indexCount = subMeshes == 1 ? -1 : sub.indexCount;
        d.bones = bones;
        d.boneCount = boneCount;
        out.push_back(d);
    }
}
