#pragma once

// Reads a text's markup into styled characters: <color=#rrggbb[aa]> or <color=red> ...
// </color>, <b>, <i> and <size=N> (canvas units). Tags nest; a tag that is not one of these,
// or a closing tag with nothing open, shows as typed. With markup off (text typed by
// players: names, chat) every character shows as typed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

class RichText {
public:
    struct Char {
        char32_t c = 0;
        bool hasColor = false;
        Color color;
        bool bold = false;
        bool italic = false;
        float size = -1.f;  // -1: the text's own size
    };

    static std::vector<Char> Parse(std::string_view utf8, bool markup);
    // Decodes UTF-8; malformed bytes read as U+FFFD.
    static std::vector<char32_t> Decode(std::string_view utf8);
    static std::string Encode(const std::vector<char32_t>& text);
    // "#rrggbb", "#rrggbbaa" or a colour name; false when it is neither.
    static bool ParseColor(std::string_view value, Color& out);
};
