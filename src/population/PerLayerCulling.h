#pragma once

// Per-layer draw distances for the camera on the same object: one entry per engine layer,
// the small props' layers 14-17 set from the preset of the quality level at start, and every
// 0.1 s the distances (times `distanceMultiplier`) handed to the camera, with the far clip at
// the largest of them. Distances inside the near clip plane are raised out of it.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"

class Camera;

// A quality level's distances, metres: `all` for every layer without its own, the others for
// the small props' layers 14 (lowest) to 17 (highest).
struct CustomCulling {
    int all = 0;
    int lowest = 0;
    int medium = 0;
    int high = 0;
    int highest = 0;
};

struct LayerCullInfo {
    std::string layerName;
    float cullDistance = 0.f;  // metres
    bool showGizmo = false;    // the editor's frustum drawing only
    Color gizmoColor = Color::cyan;
};

class PerLayerCulling final : public Behaviour {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstPropLayer = 14;  // 14..17 take the preset's four prop distances
    static constexpr float kNearClipMargin = 0.01f;
    static constexpr float kApplyPeriod = 0.1f;

    float defaultCullDistance = 0.f;
    float distanceMultiplier = 1.f;
    float oldDefaultCullDistance = 0.f;
    std::vector<LayerCullInfo> layerCullInfos = std::vector<LayerCullInfo>(kLayerCount);
    Ref<Camera> myCamera;
    CustomCulling low, medium, high, Ultra;  // quality levels 1, 2, 3 and 4

    void SetMyDistances();
    Sequence AssignUpdatedValues();
    // The checks run before every hand-over (see the .cpp for the order).
    void Validate();
    void ResetDefaults();

    static void Declare(Declarations<PerLayerCulling>& d);

protected:
    void Awake() override;
    void Start() override;
};
