#pragma once

// Which bones an animator layer may move: a layer with a mask blends only the bone tracks
// of the bones named here (an upper-body layer waves while the base layer walks). Curves on
// fields are not masked. Shared by controllers like clips.

#include <memory>
#include <set>
#include <string>
#include <string_view>

class AvatarMask {
public:
    std::set<std::string, std::less<>> bones;

    AvatarMask& Add(std::string bone) {
        bones.insert(std::move(bone));
        return *this;
    }
    bool Has(std::string_view bone) const { return bones.find(bone) != bones.end(); }
};
