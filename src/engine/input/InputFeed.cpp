/*
 * Packs each call's arguments into an InputEvent and queues it on the current engine's InputState.
 * No key, touch or sensor state changes here; that happens when InputState::BeginFrame applies the
 * queue. An event fills only the fields its kind needs, so a new kind also needs a case in
 * InputState, where unhandled kinds end up ignored in ApplySensor.
 */
#include "engine/input/InputFeed.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace {

using Kind = InputEvent::Kind;

// Taken by value and moved on, so a Text event's string is not copied again here.
void Push(InputEvent e) {
    if (Engine* engine = Engine::Current()) engine->Service<InputState>().Push(std::move(e));
}

// Also serves the mouse: `pos` is then a place for MouseMove but an amount of motion for
// MouseDelta and Wheel.
InputEvent Pointer(Kind kind, int id, Vector2 pos) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.pos = pos;
    return e;
}

InputEvent Sensor(Kind kind, const Vector3& v) {
    InputEvent e;
    e.kind = kind;
    e.vec = v;
    return e;
}

InputEvent Flag(Kind kind, bool on) {
    InputEvent e;
    e.kind = kind;
    e.down = on;
    return e;
}

}  // namespace

void InputFeed::PointerDown(int fingerId, Vector2 pos) { Push(Pointer(Kind::PointerDown, fingerId, pos)); }
void InputFeed::PointerMove(int fingerId, Vector2 pos) { Push(Pointer(Kind::PointerMove, fingerId, pos)); }
void InputFeed::PointerUp(int fingerId, Vector2 pos) { Push(Pointer(Kind::PointerUp, fingerId, pos)); }
void InputFeed::PointerCancel(int fingerId) { Push(Pointer(Kind::PointerCancel, fingerId, {})); }

void InputFeed::MouseMove(Vector2 pos) { Push(Pointer(Kind::MouseMove, 0, pos)); }
void InputFeed::MouseDelta(Vector2 pixels) { Push(Pointer(Kind::MouseDelta, 0, pixels)); }

void InputFeed::MouseButton(int button, bool down, Vector2 pos) {
    // The button number travels in `id`, where InputState checks its range.
    InputEvent e = Pointer(Kind::MouseButton, button, pos);
    e.down = down;
    Push(std::move(e));
}

// Notches go into y, the part the wheel axis reads.
void InputFeed::Wheel(float dy) { Push(Pointer(Kind::Wheel, 0, {0.f, dy})); }

void InputFeed::Key(KeyCode key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.down = down;
    Push(std::move(e));
}

void InputFeed::TextInput(std::string_view utf8) {
    InputEvent e;
    e.kind = Kind::Text;
    // Copied because the event waits for the next frame, by which time the caller's text may be
    // gone.
    e.text = std::string(utf8);
    Push(std::move(e));
}

void InputFeed::ReleaseAll() {
    InputEvent e;
    // Queued like any other event, so presses fed before it are still seen before they are let go.
    e.kind = Kind::ReleaseAll;
    Push(std::move(e));
}

void InputFeed::GyroAvailable(bool available) { Push(Flag(Kind::GyroAvailable, available)); }
void InputFeed::AccelerometerAvailable(bool available) {
    Push(Flag(Kind::AccelerometerAvailable, available));
}

void InputFeed::GyroAttitude(const Quaternion& attitude) {
    InputEvent e;
    e.kind = Kind::GyroAttitude;
    e.rotation = attitude;
    Push(std::move(e));
}

void InputFeed::GyroRotationRate(const Vector3& r) { Push(Sensor(Kind::GyroRate, r)); }
// From the first such reading on, Gyroscope reports this value in place of the plain rate.
void InputFeed::GyroRotationRateUnbiased(const Vector3& r) { Push(Sensor(Kind::GyroRateUnbiased, r)); }
void InputFeed::GyroGravity(const Vector3& g) { Push(Sensor(Kind::GyroGravity, g)); }
void InputFeed::GyroUserAcceleration(const Vector3& g) { Push(Sensor(Kind::GyroUserAcceleration, g)); }
void InputFeed::Accelerometer(const Vector3& g) { Push(Sensor(Kind::Accelerometer, g)); }
