#pragma once

// A subsystem that hooks into the frame loop of one engine context (physics, input,
// audio, rendering, the multiplayer client). Register it with Engine::AddSystem; systems
// run in ascending `order` within each phase. The frame is:
//
//   BeginFrame            input is polled here
//   fixed steps, each:    FixedUpdate of every behaviour, then FixedStep(dt), then
//                         sequences waiting for the fixed step resume
//   Update, delayed calls, sequences
//   PreLateUpdate         animation and the like
//   LateUpdate
//   PostLateUpdate        audio listener, network send
//   end of frame          destroys, scene loads, then EndFrame
//   Render
class EngineSystem {
public:
    explicit EngineSystem(int order = 0) : order_(order) {}
    virtual ~EngineSystem() = default;

    int order() const { return order_; }

    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void PreLateUpdate() {}
    virtual void PostLateUpdate() {}
    virtual void EndFrame() {}
    virtual void Render() {}

private:
    int order_;
};
