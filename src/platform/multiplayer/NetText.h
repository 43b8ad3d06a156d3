#pragma once

// Text that came off the wire, made safe for one log line: control characters and
// anything outside printable ASCII are shown as \xNN, and long text is cut.

#include <string>
#include <string_view>

std::string Printable(std::string_view text, std::size_t max = 64);
