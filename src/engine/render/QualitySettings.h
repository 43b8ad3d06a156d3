#pragma once

// Named quality levels and the current one. Content defines the levels (the menu picks
// levels 5 to 9); each sets the level-of-detail bias (how small a thing may get on screen
// before the cameras skip it), shadows, shadow distance, how many point lights light a
// surface, the multisampling and the share of particle effects, which the renderer and the
// particle systems read every frame. With no levels defined there is one, "Default".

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
    float particleRate = 1.f;     // share of the particle systems' steady emission, 0..1 (bursts stay whole)
};

// The smallest size on screen a thing keeps at level-of-detail bias 1: its bounding radius
// over its distance (radians; about 0.7 pixels on a 720-pixel-high 60-degree view). A bias
// of b keeps things down to kDetailAngle / b; 0.3 loses a 20 cm box beyond some 50 m. A bias
// of 0 keeps everything.
inline constexpr float kDetailAngle = 0.001f;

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
    static float particleRate();
    static void SetParticleRate(float share);
    static const QualityLevel& current();
};
