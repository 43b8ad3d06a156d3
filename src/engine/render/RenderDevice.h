#pragma once

// What the render system hands a drawing back end each frame, and the back-end interface.
// The render system decides what is seen, sorted and lit; a device only draws it. Headless
// runs have no device (nothing is drawn; visibility still runs). Pointers in a frame are
// valid for the DrawFrame call only.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

class Material;
class Mesh;
class Texture2D;
struct OverlayQuad;

// Bones a skinned draw may hand the device; the GL ES back end blends that many in its vertex
// shader. Renderers skin larger rigs on the CPU.
constexpr int kMaxGpuBones = 32;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model;
    float distance = 0;   // from the camera, metres (blended items draw far to near)
    int queue = 2000;
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    // The part of the mesh's index list to draw (one sub-mesh); a count of -1 draws it all.
    int indexStart = 0;
    int indexCount = -1;
    // Skinned draws: world matrices of the bones (each already times its bind pose), which
    // the vertex shader blends by the mesh's bone weights; `model` is then identity.
    const Matrix4x4* bones = nullptr;
    int boneCount = 0;
    // The point and spot lights that reach this item, as indices into the frame's lights,
    // nearest the camera first; the renderer fills them in after collecting the items.
    std::uint8_t lightCount = 0;
    std::array<std::uint8_t, 4> lights{};
    // Shown in place of the material's "_MainTex" (a sprite's sheet); null keeps the material's.
    const Texture2D* mainTexture = nullptr;
};

// Items at or below this queue are the background (stars, far backdrops): they draw right
// after the sky with no depth test and leave the depth untouched, so every surface covers them.
constexpr int kBackgroundQueueEnd = 1500;

struct PointLightData {
    Vector3 position;
    Vector3 direction;   // spot lights
    Color color;         // times intensity
    float range = 10;
    float spotCosine = -1;  // cosine of half the cone; -1 for point lights
};

struct LightingData {
    bool hasSun = false;
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor;                  // times intensity
    float shadowStrength = 1;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambient, ambientSky, ambientEquator, ambientGround;
    bool fog = false;
    Color fogColor;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0, fogStart = 0, fogEnd = 0;
    // The lights in play this frame (the nearest to the camera first, at most kMaxFrameLights);
    // each item names the few of them that reach it.
    std::vector<PointLightData> pointLights;
    static constexpr std::size_t kMaxFrameLights = 64;

    bool shadows = false;          // hard shadows from the sun this frame
    Matrix4x4 shadowViewProj;      // world to the sun's shadow clip space
    std::vector<DrawItem> shadowCasters;
};

struct DepthOfFieldData {
    bool enabled = false;
    float focusDistance = 10;  // metres from the camera
    float focusRange = 5;      // metres around it that stay sharp
    float maxBlur = 4;         // pixels
};

struct ViewData {
    Matrix4x4 view, proj;
    Vector3 position, forward;
    int x = 0, y = 0, width = 0, height = 0;  // render pixels (see FrameData), bottom-left origin
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color background;
    const Material* skybox = nullptr;
    float nearClip = 0.3f, farClip = 1000;
    std::vector<DrawItem> items;  // opaque first (by state), then blended far to near
    DepthOfFieldData depthOfField;
};

struct FrameData {
    int width = 0, height = 0;  // the screen, pixels; the overlay draws at this size
    // The 3D views draw at this size and are then scaled to the screen (linear filtering);
    // equal to the screen's size when no lower render resolution was chosen.
    int renderWidth = 0, renderHeight = 0;
    int msaaSamples = 0;        // 0 or 1: no multisampling; the device clamps to what it offers
    LightingData lighting;
    std::vector<ViewData> views;
    std::span<const OverlayQuad> overlay;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void DrawFrame(const FrameData& frame) = 0;
    // What is on screen now, RGBA, top row first; false when it cannot be read.
    virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgbaTopDown) = 0;
    // Waits until everything sent so far has been drawn (for timing).
    virtual void Finish() {}
    // For logs: the GPU and API in use.
    virtual std::string Describe() const = 0;
};
