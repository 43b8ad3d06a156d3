#pragma once

// Named quality levels and the current one. Content defines the levels (the menu picks
// levels 5 to 9); each sets the level-of-detail bias, shadows, shadow distance and how many
// point lights light a surface and the multisampling, which the renderer reads every frame. With no levels defined
// there is one, "Default".

#include <string>
#include <vector>

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

struct QualityLevel {
    std::string name;
    float lodBias = 1.f;
    ShadowQuality shadows = ShadowQuality::HardOnly;
    float shadowDistance = 60.f;  // metres from the camera that shadows reach
    int pixelLightCount = 4;      // point and spot lights per surface, 0..4
    float renderScale = 1.f;      // informational on desktops
    int antiAliasing = 0;         // multisample count for the 3D view: 0 (off), 2, 4 or 8
    int vSyncCount = 1;           // 0: frames not tied to the display; 1 or 2: every 1st / 2nd refresh
};

class QualitySettings {
public:
    // Replaces the table and keeps the current index when it is still valid (else level 0).
    static void SetLevels(std::vector<QualityLevel> levels);
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();

    static int GetQualityLevel();
    // Out-of-range indices are clamped to the table and logged.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void IncreaseLevel();
    static void DecreaseLevel();

    // The current level's values; the setters change the current level only until the next
    // SetQualityLevel.
    static float lodBias();
    static void SetLodBias(float bias);
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality q);
    static float shadowDistance();
    static void SetShadowDistance(float metres);
    static int pixelLightCount();
    static void SetPixelLightCount(int n);
    static int antiAliasing();
    // 0 or 1 turn multisampling off; other counts round down to 2, 4 or 8.
    static void SetAntiAliasing(int samples);
    // Read by the window back end before each frame goes to the screen. Clamped to 0..2.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static const QualityLevel& current();
};
