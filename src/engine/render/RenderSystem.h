#pragma once

// The rendering part of the frame loop for one engine context: it knows every renderer,
// camera and light, works out visibility (also headless), gathers and sorts what each
// camera sees, lights it, queues screenshots and hands the frame to the drawing device.
// Runs in the render phase, after every other system with a lower order (kOrder), so
// overlay quads added in their Render() are drawn this frame.

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

class Camera;
class Light;
class Renderer;
class RenderDevice;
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
    // What the device would be given this frame (exposed for tests).
    void BuildFrame(FrameData& frame);
    void Render() override;

private:
    void BuildLighting(FrameData& frame, const Camera* shadowCamera);
    void AssignLights(FrameData& frame);
    void WriteScreenshots();

    std::vector<Renderer*> renderers_;
    std::uint64_t rendererChanges_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<std::string> screenshots_;
    RenderDevice* device_ = nullptr;
};
