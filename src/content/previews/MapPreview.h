#pragma once

// Scenes for looking at the full map in the world (`korvath --scene NAME --screenshot F
// --frames N`); each loads the world, stages its moment, then opens the map:
//   "Map Chase Preview"    two stars on the main avenue: the police cars and officers on
//                          their way show on the map at zoom 8, with a waypoint set
//   "Map Island Preview"   the hero on the island's road, the island streamed in: its overlay
//                          on the minimap and on the map, zoomed out to show the base

#include "engine/core/Behaviour.h"

namespace MapPreview {

inline constexpr int kChaseIndex = 54;
inline constexpr int kIslandIndex = 55;
inline constexpr const char* kChaseName = "Map Chase Preview";
inline constexpr const char* kIslandName = "Map Island Preview";

void Register();

}  // namespace MapPreview

// Stages one of the previews above; kept across the world's load.
class MapStager final : public Behaviour {
public:
    bool island = false;
    float settle = 2.f;     // seconds after the world stands before staging
    float openAfter = 9.f;  // seconds after staging before the map opens

protected:
    void Update() override;

private:
    float waited_ = 0.f;
    bool staged_ = false, opened_ = false;
};
