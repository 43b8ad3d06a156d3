/*
 * Forwards each static call to the VirtualControls object owned by the engine's InputState
 * service, so widgets and game code can reach it without holding a reference. No state is kept
 * here; edge timing and the handling of unknown names are those of VirtualControls.
 */
#include "engine/input/VirtualInput.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace {
// Looked up anew on every call. A cached reference would go on pointing at the controls of one
// engine context after another became current.
VirtualControls& Controls() { return Engine::Get().Service<InputState>().virtualControls(); }
}  // namespace

void VirtualInput::RegisterAxis(std::string_view name) { Controls().RegisterAxis(name); }
void VirtualInput::UnregisterAxis(std::string_view name) { Controls().UnregisterAxis(name); }
bool VirtualInput::AxisExists(std::string_view name) { return Controls().AxisExists(name); }
void VirtualInput::SetAxis(std::string_view name, float value) { Controls().SetAxis(name, value); }
float VirtualInput::GetAxis(std::string_view name) { return Controls().GetAxis(name); }

void VirtualInput::RegisterButton(std::string_view name) { Controls().RegisterButton(name); }
void VirtualInput::UnregisterButton(std::string_view name) { Controls().UnregisterButton(name); }
bool VirtualInput::ButtonExists(std::string_view name) { return Controls().ButtonExists(name); }
void VirtualInput::SetButtonDown(std::string_view name) { Controls().SetButtonDown(name); }
void VirtualInput::SetButtonUp(std::string_view name) { Controls().SetButtonUp(name); }
bool VirtualInput::GetButton(std::string_view name) { return Controls().GetButton(name); }
bool VirtualInput::GetButtonDown(std::string_view name) { return Controls().GetButtonDown(name); }
bool VirtualInput::GetButtonUp(std::string_view name) { return Controls().GetButtonUp(name); }
