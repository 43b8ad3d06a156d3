#pragma once

// The call schema as text (JSON): every call row and stream row with all its rules, in name
// order. korvath-server prints the schema it relays with --calls; the call fuzz target reads
// a copy of the game's, kept beside its corpus and checked against the declarations by a test.

#include <optional>
#include <string>
#include <string_view>

#include "platform/multiplayer/CallSchema.h"

namespace CallSchemaFile {
std::string Write(const CallSchema& schema);
// The schema the text describes; nullopt (logged) when it is not one.
std::optional<CallSchema> Read(std::string_view text);
}  // namespace CallSchemaFile
