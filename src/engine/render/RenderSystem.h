#pragma once

// The rendering part of the frame loop for one engine context: it knows every renderer,
// camera and light, works out visibility (also headless), gathers and sorts what each
// camera sees, lights it, queues screenshots and hands the frame to the drawing device.
// Runs in the render phase, after every other system with a lower order (kOrder), so
// overlay quads added in their Render() are drawn this frame.

#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"

#include "engine/core/EngineSystem.h"

class Camera;
class Light;
class Renderer;
class RenderDevice;
class Transform;
struct CullingVolume;
struct FrameData;

class RenderSystem final : public EngineSystem {
public:
    static constexpr int kOrder = 1000;

    RenderSystem();
    ~RenderSystem() override;

    // The current context's render system (created on first use).
    static RenderSystem& Get();

    void Add(Renderer* r);
    void Remove(Renderer* r);
    // A set-aside renderer was switched on again (from Renderer::OnEnable).
    void Wake(Renderer* r);
    // A watched MeshFilter on the object of `t` was handed another mesh or destroyed
    // (from the filter): the still renderers there are checked at the next pass.
    void FilterChanged(const Transform* t) { changedFilters_.push_back(t); }
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // Moves whenever a renderer is added or removed, so a cached list of renderers can tell
    // it is still complete.
    std::uint64_t rendererChanges() const { return rendererChanges_; }
    // Whether an enabled camera sees `r` where the cameras stand now (visibility itself is
    // updated once a frame, in Render); false while no camera is on.
    bool SeenNow(const Renderer& r) const;

    // The device that draws (not owned; null headless). Remove it before destroying it.
    void SetDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* device() const { return device_; }

    // Saves the next drawn frame to `path` (PNG or JPEG by extension) at the end of that
    // frame's rendering; headless runs log an error instead.
    void QueueScreenshot(std::string path);

    // Sends visibility changes (also done by Render).
    void UpdateVisibility();
    // How many renderers are kept as standing still (in cells), for tests and benches.
    int stillCount() const { return stillCount_; }
    // How many switched-off renderers are set aside until switched on, for tests and benches.
    int setAsideCount() const { return static_cast<int>(dormant_.size()); }
    // What the device would be given this frame (exposed for tests).
    void BuildFrame(FrameData& frame);
    void Render() override;

private:
    void BuildLighting(FrameData& frame, const Camera* shadowCamera);
    void AssignLights(FrameData& frame);
    void WriteScreenshots();

    // Renderers whose box stood still for a few frames are kept in cells of a grid over
    // the ground, each with a box around its members' boxes: a cell no camera can see
    // hides all of its members without reading them. A still renderer goes back to the
    // moving list when its transform or an ancestor is written or reparented (the
    // transform reports it), when a watched mesh or filter is edited and its box differs,
    // or when it is removed. Every seen cell's members are tested exactly as before, so
    // the results are the same.
    // A member with the kept box and layer beside it, so a pass tests a cell's members
    // without reading the renderers (or their objects) that no camera sees.
    struct Member {
        Renderer* renderer;
        Bounds box;  // the renderer's stillBox_
        int layer;   // its object's layer as of the last SyncStill
    };
    struct Cell {
        std::vector<Member> members;
        Bounds box;  // around every member's box since the cell was last emptied
        std::uint32_t layers = 0;  // the members' layers
        // Moves whenever a member joins or leaves or a member's layer is read again.
        std::uint64_t version = 1;
        // The members (by slot, in slot order) whose box some camera saw at the last pass,
        // kept for the cell's version and the cameras' volumes then: while neither changes,
        // the same boxes pass the same tests, and a pass only reads whether each is on.
        std::vector<int> seen;
        std::uint64_t seenFor = 0;  // the version `seen` was found for; 0: none
    };
    void SyncStill();
    void MakeStill(Renderer* r);
    void MakeMoving(Renderer* r);
    void LeaveCell(Renderer* r);
    void RemoveMoving(Renderer* r);
    void MakeDormant(Renderer* r);
    void RemoveDormant(Renderer* r);
    void RefreshCellLayers();
    static void CountStillByPose(Renderer* r, std::uint64_t pose, std::vector<Renderer*>& settled);
    static bool CellSeen(const CullingVolume& v, const Cell& c);
    // Every enabled renderer `vol` sees, in the order they were added.
    void Gather(const CullingVolume& vol, std::vector<Renderer*>& out) const;

    std::vector<Renderer*> renderers_;
    std::uint64_t rendererChanges_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Renderer*> moving_;
    // Switched-off renderers with no box kept for their transform (pooled people's skinned
    // meshes, sprites, particles): they cannot be seen, so no pass reads them until they are
    // switched on again, when Renderer::OnEnable hands them back to the moving list.
    std::vector<Renderer*> dormant_;
    std::vector<Cell> cells_;
    std::unordered_map<std::int64_t, int> cellIndex_;
    std::unordered_multimap<const Transform*, Renderer*> watched_;
    std::vector<const Transform*> moved_;  // filled by the watched transforms
    std::vector<const Transform*> changedFilters_;  // where watched filters changed; may be gone
    std::vector<Renderer*> stillVisible_;  // still renderers visible after the last pass
    // The cameras' volumes at the last pass: while the next pass's are the same to the bit,
    // each cell's kept list of seen members stands.
    std::vector<CullingVolume> lastVolumes_;
    std::uint64_t meshEdits_ = 0, layerChanges_ = 0;
    std::uint64_t stamp_ = 0;
    std::uint64_t passVersion_ = 0;  // Transform::latestVersion() at the last pass
    int stillCount_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<std::string> screenshots_;
    RenderDevice* device_ = nullptr;
};
