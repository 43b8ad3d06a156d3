/*
 * Answers the game's input questions by passing them to the InputState service of the current
 * engine, whose values are settled once a frame. Keys and mouse buttons are turned into a KeyCode
 * first. Named axes and buttons are looked up both in the InputAxes table and among the on-screen
 * controls, and the two answers are then merged. The only thing kept here is the set of names
 * already reported as unknown.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyNames.h"

namespace {

InputState& State() { return Engine::Get().Service<InputState>(); }

// Names already reported as unknown, so a bad name read every frame logs once.
ContextLocal<std::unordered_set<std::string>> reportedNames;

void ReportUnknown(std::string_view what, std::string_view name) {
    // The kind is part of the key, so a bad name asked for both as an axis and as a button is
    // reported once for each.
    std::string key = std::string(what) + ":" + std::string(name);
    // insert() gives true in second only when the key was not there yet.
    if (reportedNames->insert(key).second) {
        Debug::LogErrorF("input ", what, " \"", name, "\" is not set up; it reads as released");
    }
}

KeyCode KeyByName(std::string_view name) {
    const KeyCode key = KeyNames::FromName(name);
    if (key == KeyCode::None) ReportUnknown("key", name);
    return key;
}

KeyCode MouseKey(int button) {
    // Five buttons, 0 to 4, map to consecutive codes from Mouse0, so 2 gives Mouse2. Others give
    // None, which reads as released.
    if (button < 0 || button > 4) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// Looks a name up in both registries; logs when neither has it.
struct NamedInput {
    // Index into InputAxes::All(), or -1 when only a widget, or nothing, has the name. InputState
    // answers 0 or false for -1, so callers pass it on unchecked.
    int row;
    bool isVirtual;
    bool known() const { return row >= 0 || isVirtual; }
};

NamedInput FindAxis(std::string_view name) {
    NamedInput n{InputAxes::Find(name), State().virtualControls().AxisExists(name)};
    if (!n.known()) ReportUnknown("axis", name);
    return n;
}

NamedInput FindButton(std::string_view name) {
    NamedInput n{InputAxes::Find(name), State().virtualControls().ButtonExists(name)};
    if (!n.known()) ReportUnknown("button", name);
    return n;
}

float AxisOf(std::string_view name, bool raw) {
    const NamedInput n = FindAxis(name);
    const float device = State().AxisValue(n.row, raw);
    const float widget = n.isVirtual ? State().virtualControls().GetAxis(name) : 0.f;
    // The larger push wins with its sign kept: widget -0.8 against device 0.5 gives -0.8. A tie
    // goes to the device. `raw` affects only the device side.
    return std::abs(widget) > std::abs(device) ? widget : device;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[index];
}

std::vector<Touch> Input::touches() { return State().touches(); }
bool Input::touchSupported() { return State().touchSupported(); }

bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::GetKey(std::string_view name) { return State().GetKey(KeyByName(name)); }
bool Input::GetKeyDown(std::string_view name) { return State().GetKeyDown(KeyByName(name)); }
bool Input::GetKeyUp(std::string_view name) { return State().GetKeyUp(KeyByName(name)); }
bool Input::anyKey() { return State().anyKey(); }
bool Input::anyKeyDown() { return State().anyKeyDown(); }

bool Input::GetMouseButton(int button) { return State().GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return State().GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return State().GetKeyUp(MouseKey(button)); }

Vector3 Input::mousePosition() { return Vector3::FromVector2(State().mousePosition()); }
Vector2 Input::mouseScrollDelta() { return State().mouseScrollDelta(); }

float Input::GetAxis(std::string_view name) { return AxisOf(name, false); }
float Input::GetAxisRaw(std::string_view name) { return AxisOf(name, true); }

bool Input::GetButton(std::string_view name) {
    const NamedInput n = FindButton(name);
    return State().AxisHeld(n.row) || (n.isVirtual && State().virtualControls().GetButton(name));
}

bool Input::GetButtonDown(std::string_view name) {
    const NamedInput n = FindButton(name);
    // Each source is judged by itself, so a widget's press counts even while a key already holds
    // the same button.
    return State().AxisDown(n.row) ||
           (n.isVirtual && State().virtualControls().GetButtonDown(name));
}

bool Input::GetButtonUp(std::string_view name) {
    const NamedInput n = FindButton(name);
    return State().AxisUp(n.row) || (n.isVirtual && State().virtualControls().GetButtonUp(name));
}

void Input::ResetInputAxes() { State().ResetAxes(); }

std::string Input::inputString() { return State().inputString(); }

Gyroscope& Input::gyro() { return State().gyro(); }
// True also while the gyroscope is switched off; gyro() reads zero until it is enabled as well.
bool Input::supportsGyroscope() { return State().gyro().available(); }
bool Input::supportsAccelerometer() { return State().accelerometerAvailable(); }
Vector3 Input::acceleration() { return State().acceleration(); }
