#pragma once

// The input script's commands on widgets (see ScriptedInput):
//   press NAME          presses the active button on the object of that name
//   type NAME "TEXT"    puts TEXT into the active input field of that name and ends its
//                       editing, as a player typing and pressing return would
// A name no active widget has logs one error when the line runs.

namespace UiScriptCommands {
// Adds them to every input script loaded afterwards; once is enough.
void Register();
}
