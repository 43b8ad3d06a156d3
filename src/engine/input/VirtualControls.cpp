/*
 * Stores axis values and button states by name, with writers and readers meeting only in the two
 * maps. SetButtonDown and SetButtonUp change the held state at once and leave a pending edge,
 * which the next BeginFrame turns into the edge that GetButtonDown and GetButtonUp report.
 * BeginFrame therefore has to run once per frame, or edges are lost or last too long.
 */
#include "engine/input/VirtualControls.h"

void VirtualControls::BeginFrame() {
    for (auto& [name, b] : buttons_) {
        // A press and release within one frame set both edges in the next, while held is already
        // false, so a quick tap is still seen.
        b.down = b.pendingDown;
        b.up = b.pendingUp;
        b.pendingDown = b.pendingUp = false;
    }
}

// Registering a name that exists keeps its current value.
void VirtualControls::RegisterAxis(std::string_view name) { axes_.try_emplace(std::string(name), 0.f); }
void VirtualControls::UnregisterAxis(std::string_view name) { axes_.erase(std::string(name)); }
bool VirtualControls::AxisExists(std::string_view name) const {
    return axes_.contains(std::string(name));
}

void VirtualControls::SetAxis(std::string_view name, float value) {
    axes_[std::string(name)] = value;
}

float VirtualControls::GetAxis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.f : it->second;
}

void VirtualControls::RegisterButton(std::string_view name) { buttons_.try_emplace(std::string(name)); }
void VirtualControls::UnregisterButton(std::string_view name) { buttons_.erase(std::string(name)); }
bool VirtualControls::ButtonExists(std::string_view name) const {
    return buttons_.contains(std::string(name));
}

void VirtualControls::SetButtonDown(std::string_view name) {
    Button& b = buttons_[std::string(name)];
    if (b.held) return;  // a second press without a release is the same press
    b.held = true;
    b.pendingDown = true;
}

void VirtualControls::SetButtonUp(std::string_view name) {
    // An unknown name is added here too, as a button at rest, and no edge is written.
    Button& b = buttons_[std::string(name)];
    if (!b.held) return;
    b.held = false;
    b.pendingUp = true;
}

const VirtualControls::Button* VirtualControls::FindButton(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it == buttons_.end() ? nullptr : &it->second;
}

bool VirtualControls::GetButton(std::string_view name) const {
    const Button* b = FindButton(name);
    return b && b->held;
}

bool VirtualControls::GetButtonDown(std::string_view name) const {
    const Button* b = FindButton(name);
    return b && b->down;
}

bool VirtualControls::GetButtonUp(std::string_view name) const {
    const Button* b = FindButton(name);
    return b && b->up;
}

void VirtualControls::Reset() {
    for (auto& [name, v] : axes_) v = 0.f;
    // Clears held without a pending up, so readers see no release edge.
    for (auto& [name, b] : buttons_) b = Button{};
}
