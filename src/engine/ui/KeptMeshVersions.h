#pragma once

// Numbers naming the meshes graphics keep (Graphic::KeptMeshVersion): one counter for every
// kind of graphic, so a number is never handed out twice in a process.

#include <cstdint>

std::uint64_t NewKeptMeshVersion();

// What a graphic keeps of the last mesh it made: the inputs it was made from and the number
// naming it. A copy of the graphic starts without one, so no number names two graphics' meshes.
template <class Inputs>
struct KeptMeshOf {
    KeptMeshOf() = default;
    KeptMeshOf(const KeptMeshOf&) {}
    KeptMeshOf& operator=(const KeptMeshOf&) {
        valid = false;
        return *this;
    }
    bool valid = false;
    Inputs inputs{};
    std::uint64_t version = 0;
};
