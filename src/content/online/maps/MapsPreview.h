#pragma once

// Looks at the two town maps for checks and screenshots, one scene per map. The camera
// moves on every half second: from the first spawn place at eye height, from 80 m above
// the map's middle, across the map from a rooftop corner, at the airship cabin hanging
// over the map (Noob Town), and last the map's minimap picture filling the screen.

namespace MapsPreview {

inline constexpr int kNoobTownIndex = 12;
inline constexpr const char* kNoobTownName = "Noob Town Preview";
inline constexpr int kJackStreetIndex = 13;
inline constexpr const char* kJackStreetName = "Jack's Street Preview";

void Register();

}  // namespace MapsPreview
