/*
 * Equips a camera object with per-layer culling, filling one table entry for each layer and four
 * quality presets whose distances grow from low to Ultra.
 */
#include "content/world/DrawDistances.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "population/PerLayerCulling.h"

namespace DrawDistances {

void NameLayers() {
    for (int i = 0; i < 4; ++i) LayerMask::SetLayerName(kSmallPropLayers[i], kSmallPropLayerNames[i]);
}

PerLayerCulling* Attach(GameObject* camera) {
    // Must run before the table below is filled, because each entry copies its layer's name
    // through LayerToName.
    NameLayers();
    return camera->AddComponent<PerLayerCulling>([](PerLayerCulling& p) {
        p.defaultCullDistance = kSceneDefault;
        // Until a preset replaces it, every layer starts at the same 1500 metres, small props
        // included.
        for (int i = 0; i < PerLayerCulling::kLayerCount; ++i) {
            p.layerCullInfos[static_cast<std::size_t>(i)].layerName = LayerMask::LayerToName(i);
            p.layerCullInfos[static_cast<std::size_t>(i)].cullDistance = kSceneDefault;
        }
        // all, then layers 14 (tiny props) to 17 (big props), metres.
        p.low = {600, 40, 70, 110, 160};
        p.medium = {900, 60, 100, 150, 220};
        p.high = {1200, 80, 130, 200, 300};
        p.Ultra = {1500, 100, 160, 250, 400};
    });
}

}  // namespace DrawDistances
