/*
 * Translates between layer numbers and names through a table of 32 strings kept per engine
 * context, and builds bit masks from names. An empty string marks a layer without a name.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

namespace {
struct LayerNames {
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
ContextLocal<LayerNames> gLayers;
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot, which is 3 in the
    // starting table.
    if (name.empty()) return -1;
    const auto& n = gLayers.get().names;
    for (int i = 0; i < 32; ++i) {
        if (n[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return gLayers.get().names[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Debug::LogErrorF("layer ", layer, " is outside 0..31");
        return;
    }
    gLayers.get().names[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Debug::LogErrorF("LayerMask::GetMask: no layer named \"", n, "\"");
            continue;
        }
        // The layer number is the bit number: with the starting names, "Default" (0) and "Water"
        // (4) give 1 | 16 = 17.
        mask |= 1 << layer;
    }
    return mask;
}
