#pragma once

// A view into the world: field of view, clip planes, clear colour or sky, culling mask and
// per-layer cull distances. Screen points are pixels with the origin at the bottom-left
// (y up) and z the distance in metres in front of the camera; viewport points run 0..1.
// Several cameras may be enabled; they draw in ascending `depth`. The main camera is the
// first enabled one tagged "MainCamera".

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct Bounds;

// A camera's culling test taken once per frame: clip planes, cull distances and mask.
struct CullingVolume {
    std::array<Vector4, 6> planes;  // a*x + b*y + c*z + d >= 0 inside
    // The planes again, for testing four at a time: a lane per plane (planes 0-3, then 4-5
    // with lanes 2-3 repeating them), the normals' magnitudes kept beside them. Fill them
    // from `planes` with KeepPlanes() after setting those (Camera::cullingVolume does).
    struct PlaneLanes {
        alignas(16) float x[4], y[4], z[4], w[4], absX[4], absY[4], absZ[4];
    };
    std::array<PlaneLanes, 2> lanes{};
    void KeepPlanes();
    Vector3 position, forward;
    std::array<float, 32> layerCullDistances{};
    bool spherical = false;
    LayerMask mask = LayerMask::kEverything;
    // Things whose bounding radius over their distance is below this are too small to draw
    // (the level-of-detail bias sets it; 0 keeps everything).
    float minAngularSize = 0.f;

    bool Sees(const Bounds& world, int layer) const;
    // Sees without the size test: for a box around the exact one (a cover), which may be too
    // small when the exact one is not (a far bigger box can sit farther off), but whose
    // every other test passes whenever the exact one's does.
    bool MaySee(const Bounds& world, int layer) const;
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };


class Camera final : public Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other);

    // Curves may drive "fieldOfView" (an aim zoom) and "enabled".
    static void Declare(Declarations<Camera>& d);

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height, metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.53f, 0.71f, 0.89f, 1.f};
    LayerMask cullingMask = LayerMask::kEverything;
    // Per layer: objects farther than this (metres) are culled; 0 uses the far clip.
    std::array<float, 32> layerCullDistances{};
    // Distance measured straight to the object, or (false) along the view axis like the far clip.
    bool layerCullSpherical = false;
    float depth = 0;                 // draw order among cameras
    Rect rect{0.f, 0.f, 1.f, 1.f};   // normalised part of the screen

    // The main camera: the first enabled camera on an active object tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, by depth.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // What WorldToScreenPoint reads, taken once, for projecting many points while the camera,
    // its transform and the screen stay as they are (a HUD canvas drawn through it): the
    // same numbers to the bit, without looking the screen and the matrices up per point.
    struct ScreenMapping {
        Matrix4x4 view, projection;
        Rect pixels;
        Vector3 WorldToScreenPoint(Vector3 world) const;
        // WorldToScreenPoint in two halves, the same numbers to the bit: the point in the
        // camera's own space (z its depth in front, metres), then that point on the screen.
        // A caller dropping what lies behind the camera reads the depth before paying for
        // the rest.
        Vector3 WorldToCameraPoint(Vector3 world) const { return view.MultiplyPoint3x4(world); }
        Vector3 CameraToScreenPoint(Vector3 cameraPoint) const;
    };
    ScreenMapping screenMapping() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2(screen.x, screen.y)); }
    Ray ViewportPointToRay(Vector2 viewport) const;

    // Whether a world box is inside the frustum, the far clip and its layer's cull distance.
    bool Sees(const Bounds& world, int layer) const { return cullingVolume().Sees(world, layer); }
    CullingVolume cullingVolume() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The HUD's world markers project many points a frame through the same camera: keep the
    // matrices while what they are built from is the same to the bit (the transform's
    // version and the hierarchy for the view; the lens fields, the rectangle and the screen
    // size for the projection). A copy starts without them.
    const Matrix4x4& CachedView() const;
    const Matrix4x4& CachedProjection() const;
    Matrix4x4 BuildProjection() const;
    struct ViewCache {
        bool valid = false;
        std::uint64_t pose = 0, hierarchy = 0;
        Matrix4x4 view;
    };
    struct LensCache {
        bool valid = false;
        float fieldOfView = 0, nearClip = 0, farClip = 0, orthographicSize = 0;
        bool orthographic = false;
        Rect rect;
        int screenWidth = 0, screenHeight = 0;
        Matrix4x4 projection;
    };
    mutable ViewCache viewCache_;
    mutable LensCache lensCache_;
};
