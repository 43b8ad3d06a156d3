#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Opaque geometry by state (fewer switches), blended far to near.
void SortItems(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool blendA = a.queue >= 2500, blendB = b.queue >= 2500;
        if (blendA != blendB) return blendB;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (blendA) {
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.material != b.material) return a.material < b.material;
        return a.mesh < b.mesh;
    });
}

// A renderer's box counts as still after this many frames running unchanged.
constexpr int kStillFrames = 8;
constexpr float kCellSize = 32.f;  // metres on the ground

Light* FindSun(const std::vector<Light*>& lights) {
    Light* chosen = RenderSettings::current().sun.get();
    if (chosen && chosen->isActiveAndEnabled()) return chosen;
    chosen = nullptr;
    for (Light* l : lights) {
        if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
        if (!chosen || l->intensity * l->color.grayscale() > chosen->intensity * chosen->color.grayscale()) {
            chosen = l;
        }
    }
    return chosen;
}

}  // namespace

RenderSystem::RenderSystem() : EngineSystem(kOrder) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get() { return Engine::Get().Service<RenderSystem>(); }

void RenderSystem::Add(Renderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end()) {
        renderers_.push_back(r);
        r->order_ = ++nextOrder_;
        r->dynamicSlot_ = static_cast<int>(moving_.size());
        r->stillFrames_ = 0;
        moving_.push_back(r);
    }
    ++rendererChanges_;
}
void RenderSystem::Remove(Renderer* r) {
    const auto at = std::find(renderers_.begin(), renderers_.end(), r);
    if (at != renderers_.end()) {
        renderers_.erase(at);
        if (r->cell_ >= 0) {
            LeaveCell(r);
        } else if (r->dormantSlot_ >= 0) {
            RemoveDormant(r);
        } else {
            RemoveMoving(r);
        }
        std::erase(stillVisible_, r);
    }
    ++rendererChanges_;
}

// ---- Still renderers -------------------------------------------------------------------

void RenderSystem::RemoveMoving(Renderer* r) {
    if (r->dynamicSlot_ < 0) return;
    const std::size_t slot = static_cast<std::size_t>(r->dynamicSlot_);
    moving_[slot] = moving_.back();
    moving_[slot]->dynamicSlot_ = static_cast<int>(slot);
    moving_.pop_back();
    r->dynamicSlot_ = -1;
}

void RenderSystem::MakeDormant(Renderer* r) {
    RemoveMoving(r);
    r->dormantSlot_ = static_cast<int>(dormant_.size());
    dormant_.push_back(r);
}

void RenderSystem::RemoveDormant(Renderer* r) {
    if (r->dormantSlot_ < 0) return;
    const std::size_t slot = static_cast<std::size_t>(r->dormantSlot_);
    dormant_[slot] = dormant_.back();
    dormant_[slot]->dormantSlot_ = static_cast<int>(slot);
    dormant_.pop_back();
    r->dormantSlot_ = -1;
}

void RenderSystem::Wake(Renderer* r) {
    if (r->dormantSlot_ < 0) return;
    RemoveDormant(r);
    r->stillFrames_ = 0;
    r->boxless_ = false;  // asked for its box on the next pass, as a new renderer is
    r->dynamicSlot_ = static_cast<int>(moving_.size());
    moving_.push_back(r);
}

void RenderSystem::LeaveCell(Renderer* r) {
    Cell& c = cells_[static_cast<std::size_t>(r->cell_)];
    const std::size_t slot = static_cast<std::size_t>(r->cellSlot_);
    c.members[slot] = c.members.back();
    c.members[slot].renderer->cellSlot_ = static_cast<int>(slot);
    c.members.pop_back();
    ++c.version;
    if (c.members.empty()) {
        c.box = Bounds();
        c.layers = 0;
    }
    r->cell_ = r->cellSlot_ = -1;
    --stillCount_;
    const Transform* t = r->transform();
    auto [lo, hi] = watched_.equal_range(t);
    bool others = false;
    for (auto it = lo; it != hi;) {
        if (it->second == r) {
            it = watched_.erase(it);
        } else {
            others = true;
            ++it;
        }
    }
    if (!others) t->WatchMoves(nullptr);
}

void RenderSystem::MakeStill(Renderer* r) {
    const Bounds& b = r->boundsCache_.world;
    const float cx = std::floor(b.center.x / kCellSize), cz = std::floor(b.center.z / kCellSize);
    if (!std::isfinite(cx) || !std::isfinite(cz) || !std::isfinite(b.extents.magnitude()) ||
        std::fabs(cx) > 1e6f || std::fabs(cz) > 1e6f) {
        return;  // stays with the moving ones
    }
    const std::int64_t key = (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(cz)));
    auto [it, fresh] = cellIndex_.try_emplace(key, static_cast<int>(cells_.size()));
    if (fresh) cells_.emplace_back();
    Cell& c = cells_[static_cast<std::size_t>(it->second)];
    if (c.members.empty()) {
        c.box = b;
    } else {
        c.box.Encapsulate(b);
    }
    const int layer = r->gameObject()->layer();
    if (layer >= 0 && layer < 32) c.layers |= 1u << layer;
    RemoveMoving(r);
    r->cell_ = it->second;
    r->cellSlot_ = static_cast<int>(c.members.size());
    c.members.push_back({r, b, layer});
    ++c.version;
    r->stillBox_ = b;
    ++stillCount_;
    r->WatchLocalBox();
    const Transform* t = r->transform();
    watched_.emplace(t, r);
    t->WatchMoves(&moved_);
}

void RenderSystem::MakeMoving(Renderer* r) {
    if (r->cell_ < 0) return;
    LeaveCell(r);
    r->stillFrames_ = 0;
    r->dynamicSlot_ = static_cast<int>(moving_.size());
    moving_.push_back(r);
    std::erase(stillVisible_, r);
}

void RenderSystem::RefreshCellLayers() {
    for (Cell& c : cells_) {
        ++c.version;
        c.layers = 0;
        for (Member& m : c.members) {
            m.layer = m.renderer->gameObject()->layer();
            if (m.layer >= 0 && m.layer < 32) c.layers |= 1u << m.layer;
        }
    }
}

// Brings the cells up to date with what moved or changed since the last look.
void RenderSystem::SyncStill() {
    if (!moved_.empty()) {
        std::vector<const Transform*> moved;
        moved.swap(moved_);
        std::vector<Renderer*> leaving;
        for (const Transform* t : moved) {
            auto [lo, hi] = watched_.equal_range(t);
            for (auto it = lo; it != hi; ++it) leaving.push_back(it->second);
        }
        for (Renderer* r : leaving) MakeMoving(r);
    }
    // Keeps a still renderer whose box is still the same, else sends it back to the moving ones.
    auto recheck = [this](Renderer* r, std::vector<Renderer*>& leaving) {
        (void)r->bounds();
        if (!r->boundsCache_.valid || !SameBits(r->boundsCache_.world, r->stillBox_)) {
            leaving.push_back(r);
        } else {
            r->WatchLocalBox();  // the same box from another mesh: watch that one
        }
    };
    if (!changedFilters_.empty()) {
        // A renderer draws the filter on its own object, so only the still ones on the objects
        // named can have changed. A transform gone since is found in no cell (its renderers
        // left theirs when they were removed) and is never read.
        std::vector<const Transform*> changed;
        changed.swap(changedFilters_);
        std::vector<Renderer*> leaving;
        for (const Transform* t : changed) {
            auto [lo, hi] = watched_.equal_range(t);
            for (auto it = lo; it != hi; ++it) recheck(it->second, leaving);
        }
        for (Renderer* r : leaving) MakeMoving(r);  // once only: a second call finds it moving
    }
    if (const std::uint64_t meshEdits = Mesh::watchedEdits(); meshEdits != meshEdits_) {
        meshEdits_ = meshEdits;
        // Some watched mesh changed: keep only the still ones whose box is the same.
        std::vector<Renderer*> leaving;
        for (const Cell& c : cells_) {
            for (const Member& m : c.members) recheck(m.renderer, leaving);
        }
        for (Renderer* r : leaving) MakeMoving(r);
    }
    if (const std::uint64_t layers = GameObject::layerChanges(); layers != layerChanges_) {
        layerChanges_ = layers;
        RefreshCellLayers();
    }
}

namespace {

// Whether two volumes would pass and fail the same boxes: the same fields to the bit.
bool SameVolume(const CullingVolume& a, const CullingVolume& b) {
    return SameBits(a.planes, b.planes) && SameBits(a.position, b.position) && SameBits(a.forward, b.forward) &&
           SameBits(a.layerCullDistances, b.layerCullDistances) && a.spherical == b.spherical &&
           a.mask.value == b.mask.value && SameBits(a.minAngularSize, b.minAngularSize);
}

bool SameVolumes(const std::vector<CullingVolume>& a, const std::vector<CullingVolume>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameVolume(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace

// Whether `v` may see anything in the cell: the same tests as CullingVolume::Sees on a box
// a little larger than the cell's (so rounding never hides a member it would see), with
// the farthest cull distance of the layers in the cell.
bool RenderSystem::CellSeen(const CullingVolume& v, const Cell& c) {
    const std::uint32_t layers = c.layers & static_cast<std::uint32_t>(v.mask.value);
    if (layers == 0) return false;
    const Vector3 ctr = c.box.center;
    const float pad = 0.05f + 1e-4f * (std::fabs(ctr.x) + std::fabs(ctr.y) + std::fabs(ctr.z) +
                                       c.box.extents.x + c.box.extents.y + c.box.extents.z);
    Bounds box = c.box;
    box.extents += Vector3(pad, pad, pad);
    float cull = 0;
    for (int layer = 0; layer < 32; ++layer) {
        if (!((layers >> layer) & 1u)) continue;
        const float d = v.layerCullDistances[static_cast<std::size_t>(layer)];
        if (d <= 0) {
            cull = 0;
            break;
        }
        cull = std::max(cull, d);
    }
    const Vector3 e = box.extents;
    if (cull > 0) {
        if (v.spherical) {
            if (box.SqrDistance(v.position) > cull * cull) return false;
        } else {
            const float nearest = Vector3::Dot(box.center - v.position, v.forward) -
                                  (std::fabs(v.forward.x) * e.x + std::fabs(v.forward.y) * e.y +
                                   std::fabs(v.forward.z) * e.z);
            if (nearest > cull) return false;
        }
    }
    for (const Vector4& p : v.planes) {
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        const float dist = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
        if (dist + reach < 0) return false;
    }
    return true;
}

void RenderSystem::Gather(const CullingVolume& vol, std::vector<Renderer*>& out) const {
    out.clear();
    for (Renderer* r : moving_) {
        if (r->isActiveAndEnabled() && vol.Sees(r->bounds(), r->gameObject()->layer())) out.push_back(r);
    }
    for (const Cell& c : cells_) {
        if (c.members.empty() || !CellSeen(vol, c)) continue;
        for (const Member& m : c.members) {
            if (vol.Sees(m.box, m.layer) && m.renderer->isActiveAndEnabled()) out.push_back(m.renderer);
        }
    }
    std::sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) { return a->order_ < b->order_; });
}

bool RenderSystem::SeenNow(const Renderer& r) const {
    if (!r.isActiveAndEnabled()) return false;
    const int layer = r.gameObject()->layer();
    if (Bounds cover; !r.boundsCache_.valid && r.CoverBounds(cover)) {
        bool any = false;
        for (Camera* c : cameras_) any = any || (c->isActiveAndEnabled() && c->cullingVolume().MaySee(cover, layer));
        if (!any) return false;
    }
    const Bounds b = r.bounds();
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled() && c->cullingVolume().Sees(b, layer)) return true;
    }
    return false;
}
void RenderSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { std::erase(cameras_, c); }
void RenderSystem::Add(Light* l) { AddOnce(lights_, l); }
void RenderSystem::Remove(Light* l) { std::erase(lights_, l); }

void RenderSystem::QueueScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }

// For a renderer whose box is not worked out this pass (switched off, or carried out of
// view): the frames it stands still counted by its transform's version, which moves with
// its box; once it has stood long enough its box is worked out, and it settles if that box
// is kept for the same version.
void RenderSystem::CountStillByPose(Renderer* r, std::uint64_t pose, std::vector<Renderer*>& settled) {
    if (pose != r->stillPose_) {
        r->stillPose_ = pose;
        r->stillFrames_ = 0;
    } else if (r->stillFrames_ + 1 >= kStillFrames) {
        (void)r->bounds();
        const Renderer::BoundsCache& kept = r->boundsCache_;
        r->boxless_ = !kept.valid;
        if (kept.valid && kept.pose == pose) {
            ++r->stillFrames_;
            settled.push_back(r);
        } else {
            r->stillPose_ = kept.valid ? kept.pose : 0;
            r->stillFrames_ = 0;
        }
    } else {
        ++r->stillFrames_;
    }
}

void RenderSystem::UpdateVisibility() {
    std::vector<CullingVolume> volumes;
    for (Camera* c : Camera::allCameras()) volumes.push_back(c->cullingVolume());

    SyncStill();

    // Work out every change first, then call out: a callback may create, move or destroy
    // renderers, which then count from the next frame.
    std::vector<Renderer*> flipped;
    auto seen = [&](const Bounds& b, int layer) {
        for (const CullingVolume& v : volumes) {
            if (v.Sees(b, layer)) return true;
        }
        return false;
    };
    // For covers: boxes around the exact ones.
    auto maySee = [&](const Bounds& b, int layer) {
        for (const CullingVolume& v : volumes) {
            if (v.MaySee(b, layer)) return true;
        }
        return false;
    };
    std::vector<Renderer*> settled, dormant;
    const std::uint64_t stamp = ++stamp_;
    // What was written since the last pass moved this frame.
    const std::uint64_t since = passVersion_;
    passVersion_ = Transform::latestVersion();
    for (Renderer* r : moving_) {
        bool now = false;
        const bool active = r->isActiveAndEnabled();
        // Switched-off renderers go into cells too (a cell's test is only ever a shortcut to
        // "not seen", which holds for them anyway), so a pool of parked objects costs
        // nothing a frame; one that has no box kept for its transform is set aside below
        // until it is switched on again.
        if (!active && !r->boxless_) {
            // Switched off with a box kept for its transform: it cannot be seen, and its box
            // is read only to count still frames, which the transform's version tells as well
            // (a switched-off wheel spoke below a turning hub costs one read a frame). The box
            // is worked out when it has stood still long enough to settle.
            const std::uint64_t pose = r->transform()->version();
            if (Bounds local; !r->LocalBoxOnly(local)) {
                (void)r->bounds();  // no box for its transform any more: set aside below
                r->boxless_ = true;
            } else {
                CountStillByPose(r, pose, settled);
            }
        } else if (active) {
            const int layer = r->gameObject()->layer();
            const std::uint64_t pose = r->transform()->version();
            // Moved since its box was kept: the cover its moving ancestor carries, when no
            // camera can see it, hides it as the exact box would, and its still frames are
            // counted by version as a switched-off one's are.
            const bool moved = r->boundsCache_.valid && r->boundsCache_.pose != pose;
            if (Bounds carried; moved && r->FramedCover(carried) && !maySee(carried, layer)) {
                CountStillByPose(r, pose, settled);
            } else {
                // A cheap box around the exact one that no camera sees hides it as well.
                Bounds cover;
                if (r->boundsCache_.valid || !r->CoverBounds(cover) || maySee(cover, layer)) {
                    now = seen(r->bounds(), layer);
                    if (moved && !now) r->KeepFramedCover(since, stamp);
                }
                // Count the frames its box stands still (only boxes kept for the transform).
                const Renderer::BoundsCache& kept = r->boundsCache_;
                r->boxless_ = !kept.valid;
                if (kept.valid && kept.pose == r->stillPose_) {
                    if (++r->stillFrames_ >= kStillFrames) settled.push_back(r);
                } else {
                    r->stillPose_ = kept.valid ? kept.pose : 0;
                    r->stillFrames_ = 0;
                }
            }
        }
        if (now != r->isVisible()) {
            r->SetVisible(now);
            flipped.push_back(r);
        }
        if (!active && r->boxless_) dormant.push_back(r);
    }
    for (Renderer* r : dormant) MakeDormant(r);
    std::vector<Renderer*> stillVisible;
    // With the cameras where they were, a cell that did not change sees what it saw.
    const bool sameView = SameVolumes(volumes, lastVolumes_);
    if (!sameView) lastVolumes_ = volumes;
    for (Cell& c : cells_) {
        if (c.members.empty()) continue;
        if (!sameView || c.seenFor != c.version) {
            c.seen.clear();
            c.seenFor = c.version;
            bool any = false;
            for (const CullingVolume& v : volumes) {
                if (CellSeen(v, c)) {
                    any = true;
                    break;
                }
            }
            if (!any) continue;
            for (std::size_t i = 0; i < c.members.size(); ++i) {
                if (seen(c.members[i].box, c.members[i].layer)) c.seen.push_back(static_cast<int>(i));
            }
        }
        for (const int i : c.seen) {
            // One whose box no camera sees is not read: if it was visible it is in
            // stillVisible_ unstamped, and is hidden just below.
            Renderer* r = c.members[static_cast<std::size_t>(i)].renderer;
            const bool now = r->isActiveAndEnabled();
            if (now) {
                r->seenStamp_ = stamp;
                stillVisible.push_back(r);
            }
            if (now != r->isVisible()) {
                r->SetVisible(now);
                flipped.push_back(r);
            }
        }
    }
    // Still ones seen last time whose cell nobody sees now.
    for (Renderer* r : stillVisible_) {
        if (r->seenStamp_ != stamp && r->isVisible()) {
            r->SetVisible(false);
            flipped.push_back(r);
        }
    }
    stillVisible_.swap(stillVisible);
    for (Renderer* r : settled) {
        if (r->cell_ < 0) MakeStill(r);
        if (r->cell_ >= 0 && r->isVisible()) stillVisible_.push_back(r);
    }
    // Callbacks go in the order the renderers were added, as one walk over them all would.
    std::sort(flipped.begin(), flipped.end(), [](const Renderer* a, const Renderer* b) { return a->order_ < b->order_; });
    std::vector<Ref<Renderer>> changed(flipped.begin(), flipped.end());
    for (const Ref<Renderer>& ref : changed) {
        Renderer* r = ref.get();
        if (!r || !r->gameObject()->activeInHierarchy()) continue;
        std::vector<Ref<Component>> targets;
        for (Component* c : r->gameObject()->components()) targets.emplace_back(c);
        const bool visible = r->isVisible();
        for (const Ref<Component>& t : targets) {
            if (Component* c = t.get()) {
                if (visible) ComponentEvents::BecameVisible(*c);
                else ComponentEvents::BecameInvisible(*c);
            }
        }
    }
}

void RenderSystem::BuildLighting(FrameData& frame, const Camera* shadowCamera) {
    LightingData& L = frame.lighting;
    const RenderSettings& rs = RenderSettings::current();
    L.ambientMode = rs.ambientMode;
    L.ambient = rs.ambientLight * rs.ambientIntensity;
    L.ambientSky = rs.ambientSkyColor * rs.ambientIntensity;
    L.ambientEquator = rs.ambientEquatorColor * rs.ambientIntensity;
    L.ambientGround = rs.ambientGroundColor * rs.ambientIntensity;
    L.fog = rs.fog;
    L.fogColor = rs.fogColor;
    L.fogMode = rs.fogMode;
    L.fogDensity = rs.fogDensity;
    L.fogStart = rs.fogStartDistance;
    L.fogEnd = rs.fogEndDistance;

    Light* sun = FindSun(lights_);
    if (sun) {
        L.hasSun = true;
        L.sunDirection = sun->transform()->forward();
        L.sunColor = sun->color * sun->intensity;
        L.shadowStrength = std::clamp(sun->shadowStrength, 0.f, 1.f);
    }

    const Vector3 eye = shadowCamera ? shadowCamera->transform()->position() : Vector3::zero;
    std::vector<Light*> points;
    if (QualitySettings::pixelLightCount() > 0) {
        for (Light* l : lights_) {
            if (l->isActiveAndEnabled() && l->type != LightType::Directional && l->range > 0 && l->intensity > 0) {
                points.push_back(l);
            }
        }
    }
    std::stable_sort(points.begin(), points.end(), [&](Light* a, Light* b) {
        return Vector3::Distance(a->transform()->position(), eye) - a->range <
               Vector3::Distance(b->transform()->position(), eye) - b->range;
    });
    for (Light* l : points) {
        if (L.pointLights.size() >= LightingData::kMaxFrameLights) break;
        PointLightData p;
        p.position = l->transform()->position();
        p.direction = l->transform()->forward();
        p.color = l->color * l->intensity;
        p.range = l->range;
        p.spotCosine = l->type == LightType::Spot
                           ? std::cos(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f * Mathf::Deg2Rad)
                           : -1.f;
        L.pointLights.push_back(p);
    }

    // Hard shadows from the sun: one map covering a sphere ahead of the main view.
    const float reach = QualitySettings::shadowDistance();
    if (!sun || !shadowCamera || sun->shadows == LightShadows::None ||
        QualitySettings::shadows() == ShadowQuality::Disable || reach <= 0) {
        return;
    }
    const float radius = reach * 0.5f;
    const Vector3 centre = eye + shadowCamera->transform()->forward() * radius;
    const Quaternion rot = Quaternion::LookRotation(L.sunDirection,
                                                    std::fabs(L.sunDirection.y) > 0.99f ? Vector3::forward : Vector3::up);
    const Vector3 lightPos = centre - L.sunDirection * (radius * 4.f);
    const Matrix4x4 view = Matrix4x4::View(lightPos, rot);
    const Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.f);
    L.shadows = true;
    L.shadowViewProj = proj * view;
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled() || r->shadowCastingMode == ShadowCastingMode::Off) continue;
        const Bounds b = r->bounds();
        const float near = std::sqrt(b.SqrDistance(centre));
        // Casters behind the covered sphere (towards the sun) still throw shadows into it.
        const Vector3 toward = b.center - centre;
        const float along = Vector3::Dot(toward, L.sunDirection);
        if (near > radius && !(along < 0 && (toward - L.sunDirection * along).magnitude() < radius + b.extents.magnitude())) continue;
        r->CollectDraws(*shadowCamera, 0, L.shadowCasters);
    }
    std::erase_if(L.shadowCasters, [](const DrawItem& d) { return !d.castShadows || d.queue >= 2500; });
}

// Each lit item takes the few lights whose reach touches its bounds, nearest the camera first
// (the frame's list is in that order), so a street of lamps lights each stretch of pavement
// with its own lamps and costs one short loop per item.
void RenderSystem::AssignLights(FrameData& frame) {
    const std::vector<PointLightData>& lights = frame.lighting.pointLights;
    if (lights.empty()) return;
    const std::size_t most = static_cast<std::size_t>(std::clamp(QualitySettings::pixelLightCount(), 0, 4));
    for (ViewData& v : frame.views) {
        for (DrawItem& d : v.items) {
            if (d.queue <= kBackgroundQueueEnd) continue;
            const Bounds& local = d.mesh->bounds();
            // A skinned item's model is identity; its first bone (a character's hips) places it.
            const Matrix4x4& m = d.bones && d.boneCount > 0 ? d.bones[0] : d.model;
            const Vector3 centre = m.MultiplyPoint3x4(local.center);
            const Vector3 e = local.extents;
            Vector3 ext;
            for (int r = 0; r < 3; ++r) {
                ext[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
            }
            for (std::size_t i = 0; i < lights.size() && d.lightCount < most; ++i) {
                const PointLightData& p = lights[i];
                float sq = 0;
                for (int a = 0; a < 3; ++a) {
                    const float out = std::fabs(p.position[a] - centre[a]) - ext[a];
                    if (out > 0) sq += out * out;
                }
                if (sq < p.range * p.range) d.lights[d.lightCount++] = static_cast<std::uint8_t>(i);
            }
        }
    }
}

void RenderSystem::BuildFrame(FrameData& frame) {
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.renderWidth = Screen::renderWidth();
    frame.renderHeight = Screen::renderHeight();
    // Cameras place their views in screen pixels; the views are drawn in render pixels.
    const float sx = static_cast<float>(frame.renderWidth) / static_cast<float>(std::max(frame.width, 1));
    const float sy = static_cast<float>(frame.renderHeight) / static_cast<float>(std::max(frame.height, 1));
    const std::vector<Camera*> cams = Camera::allCameras();
    SyncStill();
    std::vector<Renderer*> seen;
    int viewIndex = 0;
    for (Camera* cam : cams) {
        ViewData v;
        const Rect px = cam->pixelRect();
        if (frame.renderWidth == frame.width && frame.renderHeight == frame.height) {
            v.x = static_cast<int>(std::lround(px.x));
            v.y = static_cast<int>(std::lround(px.y));
            v.width = cam->pixelWidth();
            v.height = cam->pixelHeight();
        } else {
            // Edges rounded on their own, so views side by side still meet.
            v.x = static_cast<int>(std::lround(px.x * sx));
            v.y = static_cast<int>(std::lround(px.y * sy));
            v.width = std::max(1, static_cast<int>(std::lround((px.x + px.width) * sx)) - v.x);
            v.height = std::max(1, static_cast<int>(std::lround((px.y + px.height) * sy)) - v.y);
        }
        v.view = cam->worldToCameraMatrix();
        v.proj = cam->projectionMatrix();
        v.position = cam->transform()->position();
        v.forward = cam->transform()->forward();
        v.clearFlags = cam->clearFlags;
        v.background = cam->backgroundColor;
        v.nearClip = cam->nearClipPlane;
        v.farClip = cam->farClipPlane;
        if (cam->clearFlags == CameraClearFlags::Skybox) v.skybox = RenderSettings::current().skybox.get();
        if (const DepthOfField* dof = cam->GetComponent<DepthOfField>(); dof && dof->isActiveAndEnabled()) {
            v.depthOfField = dof->Settings(*cam);
            v.depthOfField.maxBlur *= sy;  // pixels of the render target
        }
        const CullingVolume vol = cam->cullingVolume();
        Gather(vol, seen);
        for (Renderer* r : seen) r->CollectDraws(*cam, viewIndex, v.items);
        std::erase_if(v.items, [](const DrawItem& d) { return d.mesh == nullptr; });
        SortItems(v.items);
        frame.views.push_back(std::move(v));
        ++viewIndex;
    }
    BuildLighting(frame, cams.empty() ? nullptr : (Camera::main() ? Camera::main() : cams.front()));
    AssignLights(frame);
    frame.msaaSamples = QualitySettings::antiAliasing();
}

void RenderSystem::Render() {
    UpdateVisibility();
    OverlayBatch::TakeFrame();
    if (!device_) {
        for (const std::string& path : screenshots_) {
            Debug::LogErrorF("no screenshot without a window: ", path, " not written");
        }
        screenshots_.clear();
        return;
    }
    FrameData frame;
    BuildFrame(frame);
    frame.overlay = OverlayBatch::lastFrame();
    device_->DrawFrame(frame);
    WriteScreenshots();
}

void RenderSystem::WriteScreenshots() {
    if (screenshots_.empty()) return;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const bool read = device_->ReadPixels(w, h, rgba);
    for (const std::string& path : screenshots_) {
        if (!read) {
            Debug::LogErrorF("screenshot ", path, ": the screen could not be read");
        } else {
            Texture2D::WriteImageFile(path, w, h, rgba);
        }
    }
    screenshots_.clear();
}
