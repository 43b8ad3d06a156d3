#pragma once

// The phone's insides on the world HUD: the home screen's four app icons under the clock, the
// vehicle app's 18 tiles, the coin app, the cheat app with its text field, and beside the
// phone the camera's full-screen panel (zoom, switch, focus faces, shutter, close), the
// watermark that only the photo shows and the photo viewer with share and close. The phone
// logic (`IVrel`) and its photo share sit on the phone holder's always-on companion object.

#include <string>
#include <vector>

class GameObject;
class IVrel;
class UIManager;

namespace HudPhone {

inline constexpr const char* kPhoneLogic = "Phone Apps";
inline constexpr const char* kSelfiePanel = "Selfie Camera";
inline constexpr const char* kWatermark = "Watermark";
inline constexpr const char* kViewer = "Photo Viewer";
inline constexpr const char* kReadouts = "Readouts";
inline constexpr const char* kMapHolder = "Map Holder";

// The vehicle app's tiles, in the order of the app's buttons.
struct VehicleTile {
    const char* name;
    int glyph;  // which drawing: 0 car, 1 sports car, 2 bike, 3 board, 4 kart, 5 plane, 6 tank, 7 truck, 8 sleigh
};
const std::vector<VehicleTile>& VehicleTiles();

// Builds it all under the HUD canvas, once every other HUD piece exists; returns the phone.
IVrel* Build(GameObject* hud, UIManager& ui);

}  // namespace HudPhone
