#include "engine/render/Renderer.h"

#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace {

// Drawn when a renderer has no material: plain white, lit.
const Material& DefaultMaterial() {
    static const Material m;
    return m;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The box around the transformed box: centre moves, extents through |M|.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row) {
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    }
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

}  // namespace

Renderer::~Renderer() = default;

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
        if (c.valid && c.pose == pose && c.hierarchy == hierarchy &&
            std::memcmp(&c.local, &local, sizeof(Bounds)) == 0) {
            return c.world;
        }
        c.world = TransformBounds(local, t->localToWorldMatrix());
        c.local = local;
        c.pose = pose;
        c.hierarchy = hierarchy;
        c.valid = true;
        return c.world;
    }
    boundsCache_.valid = false;
    Matrix4x4 toWorld;
    if (!LocalBounds(local, toWorld)) {
        Bounds b;
        b.center = transform()->position();
        return b;
    }
    return TransformBounds(local, toWorld);
}

void Renderer::CollectDraws(const Camera& /*camera*/, int /*viewIndex*/, std::vector<DrawItem>& /*out*/) {}

Mesh& Renderer::TransientMesh(int viewIndex) {
    if (static_cast<int>(transient_.size()) <= viewIndex) transient_.resize(viewIndex + 1);
    auto& m = transient_[viewIndex];
    if (!m) m = std::make_shared<Mesh>(name() + " (per view)");
    return *m;
}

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
        d.indexCount = subMeshes == 1 ? -1 : sub.indexCount;
        d.bones = bones;
        d.boneCount = boneCount;
        out.push_back(d);
    }
}
