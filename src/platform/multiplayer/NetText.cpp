/*
 * Builds a log-ready copy byte by byte; max counts input bytes, and an escape adds four characters
 * for one.
 */
#include "platform/multiplayer/NetText.h"

#include <cstdio>

std::string Printable(std::string_view text, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == max) {
            out += "...";
            break;
        }
        const auto ch = static_cast<unsigned char>(text[i]);
        // Backslash is escaped too, so literal text cannot pass for an escape.
        if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
            out += static_cast<char>(ch);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            out += buf;
        }
    }
    return out;
}
