/*
 * Parses two input script commands and turns each into an action that runs later. Register hands
 * both parsers to ScriptedInput; a parser only checks the argument count and packs the strings
 * into a lambda. The lambda looks its widget up by name when it runs, so the object need not exist
 * at parse time.
 */
#include "engine/ui/UiScriptCommands.h"

#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace UiScriptCommands {
namespace {

// Null stands for a missing object as well as one without a W. Both are logged here, so callers
// simply return.
template <class W>
W* FindWidget(const std::string& name, const char* kind) {
    GameObject* go = GameObject::Find(name);
    W* w = go ? go->GetComponent<W>() : nullptr;
    if (!w) Debug::LogErrorF("input script: no active ", kind, " named \"", name, "\"");
    return w;
}

std::optional<ScriptedInput::Parsed> ParsePress(std::span<const std::string> a) {
    if (a.size() != 1) return std::nullopt;
    // The strings are captured by copy because the span does not own them.
    return ScriptedInput::Parsed{[name = a[0]] {
                                     // A switch is pressed as a tap flips it.
                                     GameObject* go = GameObject::Find(name);
                                     // Tested without FindWidget, so that a plain button logs no
                                     // error for lacking a toggle.
                                     if (Toggle* t = go ? go->GetComponent<Toggle>() : nullptr) {
                                         if (t->IsInteractable()) t->SetIsOn(!t->isOn());
                                         return;
                                     }
                                     if (Button* b = FindWidget<Button>(name, "button")) b->Press();
                                 },
                                 {}};
}

std::optional<ScriptedInput::Parsed> ParseType(std::span<const std::string> a) {
    if (a.size() != 2) return std::nullopt;
    return ScriptedInput::Parsed{[name = a[0], text = a[1]] {
                                     InputField* f = FindWidget<InputField>(name, "input field");
                                     if (!f) return;
                                     // Set first, because the listeners are given the field's own
                                     // text.
                                     f->SetText(text);
                                     f->onEndEdit.Invoke(f->text());
                                 },
                                 {}};
}

}  // namespace

void Register() {
    ScriptedInput::AddCommand("press", "press NAME", &ParsePress);
    ScriptedInput::AddCommand("type", "type NAME \"TEXT\"", &ParseType);
}

}  // namespace UiScriptCommands
