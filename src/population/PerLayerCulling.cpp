#include "population/PerLayerCulling.h"

#include <algorithm>

#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void PerLayerCulling::Declare(Declarations<PerLayerCulling>& d) {
    d.Method("SetMyDistances", &PerLayerCulling::SetMyDistances);
    d.Method("AssignUpdatedValues", &PerLayerCulling::AssignUpdatedValues);
    d.Method("ResetDefaults", &PerLayerCulling::ResetDefaults);
}

void PerLayerCulling::Awake() { myCamera = GetComponent<Camera>(); }

void PerLayerCulling::Start() {
    // The first pass runs before the preset is taken, so the preset's `all` reaches the
    // layers left at the scene's default on the next pass, 0.1 s later.
    StartCoroutine(&PerLayerCulling::AssignUpdatedValues);
    SetMyDistances();
}

void PerLayerCulling::SetMyDistances() {
    const ProgressManager* progress = ProgressManager::Instance();
    // No level chosen yet (0) takes the high preset quietly; a level beyond the four is
    // reported once and takes the nearest preset.
    int level = progress && progress->qualityLevel != 0 ? progress->qualityLevel : 3;
    if (level < 1 || level > 4) {
        static bool reported = false;
        if (!reported) Debug::LogError("PerLayerCulling: quality level " + std::to_string(level) + " has no preset");
        reported = true;
        level = std::clamp(level, 1, 4);
    }
    const CustomCulling* presets[4] = {&low, &medium, &high, &Ultra};
    const CustomCulling& p = *presets[level - 1];
    defaultCullDistance = static_cast<float>(p.all);
    if (layerCullInfos.size() != kLayerCount) Validate();
    const int props[4] = {p.lowest, p.medium, p.high, p.highest};
    for (int i = 0; i < 4; ++i) layerCullInfos[kFirstPropLayer + i].cullDistance = static_cast<float>(props[i]);
}

Sequence PerLayerCulling::AssignUpdatedValues() {
    for (;;) {
        Validate();
        if (Camera* cam = myCamera.get()) {
            for (int i = 0; i < kLayerCount; ++i) {
                cam->layerCullDistances[static_cast<std::size_t>(i)] =
                    layerCullInfos[static_cast<std::size_t>(i)].cullDistance * distanceMultiplier;
            }
        }
        co_await WaitForSeconds(kApplyPeriod);
    }
}

void PerLayerCulling::Validate() {
    // 1. The camera.
    if (!myCamera) myCamera = GetComponent<Camera>();
    // 2. One entry per layer; new entries start at the default.
    if (layerCullInfos.size() != kLayerCount) {
        LayerCullInfo fresh;
        fresh.cullDistance = defaultCullDistance;
        layerCullInfos.resize(kLayerCount, fresh);
    }
    Camera* cam = myCamera.get();
    if (!cam) return;
    // 3. Nothing inside the near clip plane.
    const float nearest = cam->nearClipPlane + kNearClipMargin;
    if (defaultCullDistance < cam->nearClipPlane) defaultCullDistance = nearest;
    for (LayerCullInfo& e : layerCullInfos) {
        if (e.cullDistance < cam->nearClipPlane) e.cullDistance = nearest;
    }
    // 4. A multiplier that would pull the nearest layer inside it is raised.
    const auto lo = std::min_element(layerCullInfos.begin(), layerCullInfos.end(),
        [](const LayerCullInfo& a, const LayerCullInfo& b) { return a.cullDistance < b.cullDistance; });
    if (lo->cullDistance > 0.f && lo->cullDistance * distanceMultiplier < nearest) {
        distanceMultiplier = nearest / lo->cullDistance;
    }
    // 5. Entries left at the old default follow a changed one.
    for (LayerCullInfo& e : layerCullInfos) {
        if (e.cullDistance == oldDefaultCullDistance) e.cullDistance = defaultCullDistance;
    }
    // 6. The far clip reaches the farthest layer.
    const float farthest = std::max_element(layerCullInfos.begin(), layerCullInfos.end(),
        [](const LayerCullInfo& a, const LayerCullInfo& b) { return a.cullDistance < b.cullDistance; })->cullDistance;
    cam->farClipPlane = farthest * distanceMultiplier;
    // 7.
    oldDefaultCullDistance = defaultCullDistance;
}

void PerLayerCulling::ResetDefaults() {
    for (LayerCullInfo& e : layerCullInfos) e.cullDistance = defaultCullDistance;
}
