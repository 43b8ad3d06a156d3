#pragma once

// The input of one engine context. Events fed since the last frame (InputFeed) wait here
// and are turned into this frame's touches, keys, mouse, named axes and sensor readings at
// BeginFrame, which runs before any other system. Each key, mouse button and finger
// changes state at most once per frame: a press and release fed between two frames are
// seen as "down" in one frame and "up" in the next, never lost. Reached through
// Engine::Service<InputState>(); game code reads it through Input and VirtualInput.

#include <array>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/VirtualControls.h"

class InputState final : public EngineSystem {
public:
    // Input comes first in the frame; scripted input (ScriptedInput) feeds just before.
    static constexpr int kOrder = -1000;
    // The finger id the mouse uses while it stands in for touch.
    static constexpr int kMouseFingerId = 0;

    InputState() : EngineSystem(kOrder) {}

    void Push(InputEvent e) { pending_.push_back(std::move(e)); }
    void BeginFrame() override;

    // Keys and mouse buttons (as KeyCode::Mouse0..Mouse4).
    bool GetKey(KeyCode key) const { return Key(key).held; }
    bool GetKeyDown(KeyCode key) const { return Key(key).down; }
    bool GetKeyUp(KeyCode key) const { return Key(key).up; }
    bool anyKey() const;
    bool anyKeyDown() const;

    Vector2 mousePosition() const { return mousePos_; }
    Vector2 mouseDelta() const { return mouseDelta_; }   // pixels this frame
    Vector2 mouseScrollDelta() const { return scroll_; } // notches this frame
    const std::string& inputString() const { return text_; }

    const std::vector<Touch>& touches() const { return touches_.touches(); }
    // True once a real touch arrived; until then the mouse acts as touch 0.
    bool touchSupported() const { return realTouchSeen_; }

    // Named axis row (InputAxes index): smoothed or raw value, and read as a button.
    float AxisValue(int row, bool raw) const;
    bool AxisHeld(int row) const;
    bool AxisDown(int row) const;
    bool AxisUp(int row) const;
    // Axes back to rest, virtual controls released.
    void ResetAxes();

    VirtualControls& virtualControls() { return virtual_; }
    Gyroscope& gyro() { return gyro_; }
    bool accelerometerAvailable() const { return accelAvailable_; }
    Vector3 acceleration() const { return accelAvailable_ ? acceleration_ : Vector3::zero; }

private:
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    // Channels already changed, or held back, this frame.
    struct Blocked {
        std::array<bool, kKeyCodeCount> keys{};
        std::vector<int> fingers;
        bool all = false;
        bool Finger(int id) const;
    };

    const KeyState& Key(KeyCode key) const;
    bool Apply(const InputEvent& e, Blocked& blocked);
    bool ApplyPointer(const InputEvent& e, Blocked& blocked);
    bool ApplyMouseButton(const InputEvent& e, Blocked& blocked);
    bool ApplyKey(KeyCode key, bool down, Blocked& blocked);
    bool ApplyReleaseAll(Blocked& blocked);
    void ApplySensor(const InputEvent& e);
    void UpdateAxes(float dt);
    bool SimulatingTouch() const { return !realTouchSeen_; }

    std::vector<InputEvent> pending_;
    std::array<KeyState, kKeyCodeCount> keys_{};
    TouchTracker touches_;
    bool realTouchSeen_ = false;

    Vector2 mousePos_;
    Vector2 lastMousePos_;
    Vector2 mouseDelta_;
    Vector2 rawDelta_;
    bool rawDeltaSeen_ = false;
    Vector2 scroll_;
    std::string text_;

    std::vector<float> axisValues_ = std::vector<float>(InputAxes::All().size(), 0.f);
    std::vector<float> axisRaw_ = std::vector<float>(InputAxes::All().size(), 0.f);

    VirtualControls virtual_;
    Gyroscope gyro_;
    bool accelAvailable_ = false;
    Vector3 acceleration_;
};
