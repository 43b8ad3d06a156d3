#pragma once

// The 32 object layers and masks of them. Layer names belong to the current engine
// context; `content/` names the game's layers at start-up.

#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }

    static constexpr int kEverything = -1;

    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // Unknown names are skipped (and logged).
    static int GetMask(std::initializer_list<std::string_view> names);
};
