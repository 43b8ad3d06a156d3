#pragma once

// Numbers naming the meshes graphics keep (Graphic::KeptMeshVersion): one counter for every
// kind of graphic, so a number is never handed out twice in a process.

#include <cstdint>

std::uint64_t NewKeptMeshVersion();
