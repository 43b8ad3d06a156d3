#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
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
    AddOnce(renderers_, r);
    ++rendererChanges_;
}
void RenderSystem::Remove(Renderer* r) {
    std::erase(renderers_, r);
    ++rendererChanges_;
}

bool RenderSystem::SeenNow(const Renderer& r) const {
    if (!r.isActiveAndEnabled()) return false;
    const Bounds b = r.bounds();
    const int layer = r.gameObject()->layer();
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

void RenderSystem::UpdateVisibility() {
    std::vector<CullingVolume> volumes;
    for (Camera* c : Camera::allCameras()) volumes.push_back(c->cullingVolume());

    // Work out every change first, then call out: a callback may create, move or destroy
    // renderers, which then count from the next frame.
    std::vector<Ref<Renderer>> changed;
    for (Renderer* r : renderers_) {
        bool now = false;
        if (r->isActiveAndEnabled()) {
            const Bounds b = r->bounds();
            const int layer = r->gameObject()->layer();
            for (const CullingVolume& v : volumes) {
                if (v.Sees(b, layer)) {
                    now = true;
                    break;
                }
            }
        }
        if (now != r->isVisible()) {
            r->SetVisible(now);
            changed.emplace_back(r);
        }
    }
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
    const std::vector<Camera*> cams = Camera::allCameras();
    int viewIndex = 0;
    for (Camera* cam : cams) {
        ViewData v;
        const Rect px = cam->pixelRect();
        v.x = static_cast<int>(std::lround(px.x));
        v.y = static_cast<int>(std::lround(px.y));
        v.width = cam->pixelWidth();
        v.height = cam->pixelHeight();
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
        }
        const CullingVolume vol = cam->cullingVolume();
        for (Renderer* r : renderers_) {
            if (r->isActiveAndEnabled() && vol.Sees(r->bounds(), r->gameObject()->layer())) {
                r->CollectDraws(*cam, viewIndex, v.items);
            }
        }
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
    const std::vector<OverlayQuad>& overlay = OverlayBatch::TakeFrame();
    if (!device_) {
        for (const std::string& path : screenshots_) {
            Debug::LogErrorF("no screenshot without a window: ", path, " not written");
        }
        screenshots_.clear();
        return;
    }
    FrameData frame;
    BuildFrame(frame);
    frame.overlay = overlay;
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
