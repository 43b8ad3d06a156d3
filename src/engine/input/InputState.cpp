/*
 * Turns the queued events into one settled state per frame, which the getters then read.
 * BeginFrame clears what lasts a single frame, applies the events in order, then works out mouse
 * motion and axis values. A key or finger goes down or up at most once a frame; a second change
 * waits in the queue, and Blocked makes later events of that key or finger wait behind it. So a
 * tap whose press and release arrive together still shows as down in one frame and up in the next.
 */
#include "engine/input/InputState.h"

#include <algorithm>

#include "engine/app/AppBackend.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"

namespace {

using Kind = InputEvent::Kind;

int KeyIndex(KeyCode key) { return static_cast<int>(key); }
// Index 0 and anything past the table are refused: Key() then gives an idle state and ApplyKey
// drops the event.
bool ValidKey(KeyCode key) { return KeyIndex(key) > 0 && KeyIndex(key) < kKeyCodeCount; }

KeyCode MouseKey(int button) {
    // Needs consecutive mouse codes and an already checked button number.
    return static_cast<KeyCode>(KeyIndex(KeyCode::Mouse0) + button);
}
constexpr int kMouseButtons = 5;

// Every program that reads or feeds input links this file, so this is where `--script FILE`
// gets its loader.
const bool kScriptHookAdded = [] {
    // The bool exists only so that this call runs during static initialization; its value is not
    // read.
    AddAppStartHook(&ScriptedInput::LoadFromOptions);
    return true;
}();

}  // namespace

bool InputState::Blocked::Finger(int id) const {
    return std::find(fingers.begin(), fingers.end(), id) != fingers.end();
}

const InputState::KeyState& InputState::Key(KeyCode key) const {
    // Static because a reference to it is returned.
    static const KeyState none;
    return ValidKey(key) ? keys_[KeyIndex(key)] : none;
}

bool InputState::anyKey() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.held; });
}

bool InputState::anyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.down; });
}

void InputState::BeginFrame() {
    // ApplyKey takes these flags as the sign that a key has already changed this frame, so they
    // must be clear before events are applied.
    for (KeyState& k : keys_) k.down = k.up = false;
    mouseDelta_ = rawDelta_ = scroll_ = Vector2::zero;
    text_.clear();
    // Saved before the events move the mouse, so the difference below covers the whole frame: x
    // going 100, 130, 120 gives 20.
    lastMousePos_ = mousePos_;
    virtual_.BeginFrame();
    touches_.BeginFrame(Time::unscaledTime());

    std::vector<InputEvent> events;
    // Emptied first, so that events which must wait can be put back, in order, while the loop runs
    // over the others.
    events.swap(pending_);
    Blocked blocked;
    for (InputEvent& e : events) {
        if (!Apply(e, blocked)) pending_.push_back(std::move(e));
    }

    touches_.EndEvents();
    // Once raw motion has been seen, a frame without any reads zero and does not fall back to the
    // position.
    mouseDelta_ = rawDeltaSeen_ ? rawDelta_ : mousePos_ - lastMousePos_;
    // Last, because axes read the keys, mouse motion and wheel settled above.
    UpdateAxes(Time::unscaledDeltaTime());
}

// Applies one event; false when it must wait for the next frame (it then blocks its
// channels, so later events of the same key or finger keep their order).
bool InputState::Apply(const InputEvent& e, Blocked& blocked) {
    // Everything fed after a waiting ReleaseAll waits too; otherwise a key pressed after it would
    // be let go by it.
    if (blocked.all) return false;
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::PointerCancel:
            return ApplyPointer(e, blocked);
        case Kind::MouseMove:
            if (SimulatingTouch() && touches_.IsDown(kMouseFingerId)) {
                // With a press applied and its release waiting, this move came after the release
                // and must not drag the touch before it.
                if (blocked.Finger(kMouseFingerId)) return false;
                touches_.Move(kMouseFingerId, e.pos);
            }
            mousePos_ = e.pos;
            return true;
        case Kind::MouseDelta:
            // Motion and wheel add up over the frame and wait only behind a ReleaseAll.
            rawDelta_ += e.pos;
            rawDeltaSeen_ = true;
            return true;
        case Kind::MouseButton:
            return ApplyMouseButton(e, blocked);
        case Kind::Wheel:
            scroll_ += e.pos;
            return true;
        case Kind::Key:
            return ApplyKey(e.key, e.down, blocked);
        case Kind::Text:
            text_ += e.text;
            return true;
        case Kind::ReleaseAll:
            return ApplyReleaseAll(blocked);
        default:
            ApplySensor(e);
            return true;
    }
}

bool InputState::ApplyPointer(const InputEvent& e, Blocked& blocked) {
    if (!realTouchSeen_) {
        // The first real touch: from now on the mouse is only a mouse.
        realTouchSeen_ = true;
        if (touches_.IsDown(kMouseFingerId)) touches_.Cancel(kMouseFingerId);
    }
    // Moves may share a frame with a press: down, move, move all apply at once, but a following up
    // waits, and so do later moves of that finger.
    const bool changesPhase = e.kind != Kind::PointerMove;
    if (blocked.Finger(e.id) || (changesPhase && touches_.ChangedThisFrame(e.id))) {
        if (!blocked.Finger(e.id)) blocked.fingers.push_back(e.id);
        return false;
    }
    switch (e.kind) {
        case Kind::PointerDown: touches_.Down(e.id, e.pos); break;
        case Kind::PointerMove: touches_.Move(e.id, e.pos); break;
        case Kind::PointerUp: touches_.Up(e.id, e.pos); break;
        default: touches_.Cancel(e.id); break;
    }
    return true;
}

bool InputState::ApplyMouseButton(const InputEvent& e, Blocked& blocked) {
    if (e.id < 0 || e.id >= kMouseButtons) return true;  // buttons we have no code for
    const KeyCode key = MouseKey(e.id);
    const bool asTouch = e.id == 0 && SimulatingTouch();
    // The left button and its simulated touch must change in the same frame, so if either is busy
    // both are blocked.
    const bool fingerBusy = asTouch && (blocked.Finger(kMouseFingerId) ||
                                        touches_.ChangedThisFrame(kMouseFingerId));
    if (blocked.keys[KeyIndex(key)] || keys_[KeyIndex(key)].down || keys_[KeyIndex(key)].up ||
        fingerBusy) {
        blocked.keys[KeyIndex(key)] = true;
        if (asTouch) blocked.fingers.push_back(kMouseFingerId);
        return false;
    }
    mousePos_ = e.pos;
    // The result can be ignored: the test above has ruled out the case where ApplyKey would
    // refuse.
    ApplyKey(key, e.down, blocked);
    if (asTouch) {
        if (e.down) touches_.Down(kMouseFingerId, e.pos);
        else touches_.Up(kMouseFingerId, e.pos);
    }
    return true;
}

bool InputState::ApplyKey(KeyCode key, bool down, Blocked& blocked) {
    // True means done with; false would put the event back in the queue every frame.
    if (!ValidKey(key)) return true;
    KeyState& k = keys_[KeyIndex(key)];
    // Down, up, down fed together come out over three frames, one change in each.
    if (blocked.keys[KeyIndex(key)] || k.down || k.up) {
        blocked.keys[KeyIndex(key)] = true;
        return false;
    }
    if (down == k.held) return true;  // no change (a repeat, or a release never pressed)
    k.held = down;
    (down ? k.down : k.up) = true;
    // Typed-text conventions: backspace and return reach inputString as '\b' and '\n'.
    if (down && key == KeyCode::Backspace) text_ += '\b';
    if (down && (key == KeyCode::Return || key == KeyCode::KeypadEnter)) text_ += '\n';
    return true;
}

bool InputState::ApplyReleaseAll(Blocked& blocked) {
    const bool keyBusy =
        std::any_of(keys_.begin(), keys_.end(), [](const KeyState& k) { return k.down || k.up; });
    bool fingerBusy = false;
    for (const Touch& t : touches_.touches()) fingerBusy |= touches_.ChangedThisFrame(t.fingerId);
    // blocked.keys needs no test: a key is blocked only after changing this frame, which keyBusy
    // sees, or along with the mouse finger, which is in blocked.fingers.
    if (keyBusy || fingerBusy || !blocked.fingers.empty()) {
        blocked.all = true;
        return false;
    }
    for (KeyState& k : keys_) {
        // Only held keys get `up`, so keys at rest report no release.
        if (k.held) {
            k.held = false;
            k.up = true;
        }
    }
    touches_.CancelAll();
    virtual_.Reset();
    return true;
}

// The last reading of a frame stands. Gyroscope values are stored even while it is off; its
// getters hide them.
void InputState::ApplySensor(const InputEvent& e) {
    switch (e.kind) {
        case Kind::GyroAvailable: gyro_.SetAvailable(e.down); break;
        case Kind::AccelerometerAvailable: accelAvailable_ = e.down; break;
        case Kind::GyroAttitude: gyro_.SetAttitude(e.rotation); break;
        case Kind::GyroRate: gyro_.SetRotationRate(e.vec); break;
        case Kind::GyroRateUnbiased: gyro_.SetRotationRateUnbiased(e.vec); break;
        case Kind::GyroGravity: gyro_.SetGravity(e.vec); break;
        case Kind::GyroUserAcceleration: gyro_.SetUserAcceleration(e.vec); break;
        case Kind::Accelerometer: acceleration_ = e.vec; break;
        default: break;
    }
}

void InputState::UpdateAxes(float dt) {
    const auto rows = InputAxes::All();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InputAxis& a = rows[i];
        switch (a.source) {
            // Mouse and wheel rows are not smoothed or scaled by dt, as they are already amounts
            // per frame: 30 pixels at 0.1 give 3.
            case AxisSource::MouseX: axisRaw_[i] = axisValues_[i] = mouseDelta_.x * a.sensitivity; continue;
            case AxisSource::MouseY: axisRaw_[i] = axisValues_[i] = mouseDelta_.y * a.sensitivity; continue;
            case AxisSource::Wheel: axisRaw_[i] = axisValues_[i] = scroll_.y * a.sensitivity; continue;
            case AxisSource::Keys: break;
        }
        auto anyHeld = [this](const std::array<KeyCode, 3>& keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [this](KeyCode k) { return k != KeyCode::None && GetKey(k); });
        };
        // Opposite keys held together cancel to 0, so the value then drifts back to rest.
        const float raw = (anyHeld(a.positive) ? 1.f : 0.f) - (anyHeld(a.negative) ? 1.f : 0.f);
        float& v = axisValues_[i];
        if (raw != 0.f) {
            // At 0.6 with the opposite key pressed, sensitivity 3 and dt 0.02, the value drops to
            // 0 and ends the frame at -0.06; without snap it would be 0.54.
            if (a.snap && v * raw < 0.f) v = 0.f;
            v = Mathf::MoveTowards(v, raw, a.sensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0.f, a.gravity * dt);
        }
        axisRaw_[i] = raw;
    }
}

float InputState::AxisValue(int row, bool raw) const {
    if (row < 0 || row >= static_cast<int>(axisValues_.size())) return 0.f;
    return raw ? axisRaw_[row] : axisValues_[row];
}

namespace {
// Stops at the first key `pred` accepts, so a `pred` that returns false visits every bound key, as
// AxisDown does. Keys of both directions count.
template <class Pred>
bool AnyKeyOfRow(int row, Pred pred) {
    const auto rows = InputAxes::All();
    if (row < 0 || row >= static_cast<int>(rows.size())) return false;
    for (KeyCode k : rows[row].positive) {
        if (k != KeyCode::None && pred(k)) return true;
    }
    for (KeyCode k : rows[row].negative) {
        if (k != KeyCode::None && pred(k)) return true;
    }
    return false;
}
}  // namespace

bool InputState::AxisHeld(int row) const {
    return AnyKeyOfRow(row, [this](KeyCode k) { return GetKey(k); });
}

// A button goes down when its first key does, and up when its last key is let go.
bool InputState::AxisDown(int row) const {
    bool heldBefore = false;
    AnyKeyOfRow(row, [&](KeyCode k) {
        heldBefore |= GetKey(k) && !GetKeyDown(k);
        // A key let go this frame was held before it. With "Fire1", releasing LeftControl as
        // Mouse0 goes down therefore gives neither a down nor an up.
        heldBefore |= GetKeyUp(k);
        return false;
    });
    return !heldBefore && AnyKeyOfRow(row, [this](KeyCode k) { return GetKeyDown(k); });
}

bool InputState::AxisUp(int row) const {
    // The second test is needed because a row at rest is not held either.
    return !AxisHeld(row) && AnyKeyOfRow(row, [this](KeyCode k) { return GetKeyUp(k); });
}

// Keys stay held, so one still pressed starts moving its axis from 0 again at the next BeginFrame.
void InputState::ResetAxes() {
    std::fill(axisValues_.begin(), axisValues_.end(), 0.f);
    std::fill(axisRaw_.begin(), axisRaw_.end(), 0.f);
    virtual_.Reset();
}
