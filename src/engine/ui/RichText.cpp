/*
 * Decodes UTF-8 into code points, then walks them once, turning markup into style state and
 * everything else into styled characters. Parse drives the work: at each '<' it asks ReadTag for a
 * complete tag, which in turn uses ParseColor for colour values. Open colours and sizes sit on
 * stacks and bold and italic are counted, so a closing tag brings back the enclosing style. Encode
 * goes the other way, from code points to UTF-8, and knows nothing of markup.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

struct NamedColor {
    const char* name;
    std::uint32_t rgba;
};

// The colour names markup may use.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},      {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff},    {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},      {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

// Red is in the top byte and alpha in the lowest: 0xffa500ff gives red 1, green 165/255, blue 0
// and alpha 1.
Color FromRgba(std::uint32_t v) {
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

// Strips one matching pair of quotes. The length test keeps a lone quote from serving as both
// ends, and mismatched quotes stay, so the value then fails to parse.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

enum class Kind { Color, Bold, Italic, Size };

struct Tag {
    Kind kind;
    bool closing = false;
    Color color;
    float size = 0.f;
};

// The tag at the start of `s` (which begins with '<'), and its length; false if it is not one.
bool ReadTag(const std::vector<char32_t>& s, std::size_t at, Tag& tag, std::size_t& length) {
    // Stopping at a second '<' leaves that one to be tried as a tag of its own, as in "a < b <i>".
    // The limit allows at most 63 characters between the brackets and keeps a stray '<' from
    // scanning the whole text.
    std::size_t end = at + 1;
    while (end < s.size() && s[end] != '>' && s[end] != '<' && end - at < 64) ++end;
    if (end >= s.size() || s[end] != '>') return false;
    std::string body;
    for (std::size_t i = at + 1; i < end; ++i) {
        // Refused before the cast to char, which would cut a larger code point down to a byte that
        // might match a tag name.
        if (s[i] > 0x7f) return false;
        body.push_back(static_cast<char>(s[i]));
    }
    length = end - at + 1;
    tag.closing = !body.empty() && body[0] == '/';
    const std::string_view b = tag.closing ? std::string_view(body).substr(1) : body;
    if (tag.closing) {
        // The comma stores the kind first and then yields true. The match is exact, so a space or
        // a capital letter makes it ordinary text.
        if (b == "color") return tag.kind = Kind::Color, true;
        if (b == "b") return tag.kind = Kind::Bold, true;
        if (b == "i") return tag.kind = Kind::Italic, true;
        if (b == "size") return tag.kind = Kind::Size, true;
        return false;
    }
    if (b == "b") return tag.kind = Kind::Bold, true;
    if (b == "i") return tag.kind = Kind::Italic, true;
    const auto eq = b.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = b.substr(0, eq);
    const std::string_view value = Unquote(b.substr(eq + 1));
    if (name == "color") {
        tag.kind = Kind::Color;
        return RichText::ParseColor(value, tag.color);
    }
    if (name == "size") {
        tag.kind = Kind::Size;
        float v = 0.f;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        // The number must use up the whole value, so "12px" is refused. Refusing zero and negative
        // sizes also keeps -1 free to mean the text's own size.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size() || v <= 0.f) return false;
        tag.size = v;
        return true;
    }
    return false;
}

}  // namespace

// Writes `out` only on success. Names are matched exactly, so "red" is found and "Red" is not.
bool RichText::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        std::uint32_t v = 0;
        const auto r = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // from_chars stops quietly at the first character that is not a hex digit; the pointer
        // test turns "#12345g" into a failure.
        if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return false;
        // Six digits carry no alpha, so they move up one byte and get full opacity: 0xff0000
        // becomes 0xff0000ff.
        out = FromRgba(hex.size() == 6 ? (v << 8) | 0xffu : v);
        return true;
    }
    for (const NamedColor& n : kNamedColors) {
        if (value == n.name) {
            out = FromRgba(n.rgba);
            return true;
        }
    }
    return false;
}

std::vector<char32_t> RichText::Decode(std::string_view s) {
    std::vector<char32_t> out;
    // Each code point uses up at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xe0) == 0xc0) {
            c = b & 0x1f;
            extra = 1;
        } else if ((b & 0xf0) == 0xe0) {
            c = b & 0x0f;
            extra = 2;
        } else if ((b & 0xf8) == 0xf0) {
            c = b & 0x07;
            extra = 3;
        } else {
            // A continuation byte with no lead, or a byte no branch above accepts, costs one
            // replacement character and one byte.
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // A broken sequence reads as one replacement character, however much of it is there.
        int valid = 0;
        // Each continuation byte adds six bits. For e2 82 ac, c goes from 0x2 to 0x82 to 0x20ac.
        while (valid < extra && i + 1 + valid < s.size() &&
               (static_cast<unsigned char>(s[i + 1 + valid]) & 0xc0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(s[i + 1 + valid]) & 0x3f);
            ++valid;
        }
        if (valid < extra || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            out.push_back(0xfffd);
            // Skips the lead and only the continuation bytes that fitted; the byte that broke the
            // sequence is read afresh. So e2 82 41 gives U+FFFD and then 'A'.
            i += 1 + valid;
            continue;
        }
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

std::string RichText::Encode(const std::vector<char32_t>& text) {
    std::string out;
    for (char32_t c : text) {
        // Surrogates and values past U+10FFFF have no valid UTF-8 form, so they are swapped before
        // a length is chosen.
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) c = 0xfffd;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

std::vector<RichText::Char> RichText::Parse(std::string_view utf8, bool markup) {
    const std::vector<char32_t> s = Decode(utf8);
    std::vector<Char> out;
    out.reserve(s.size());
    // The last entry is the style in force. Each kind is tracked apart from the others, so tags of
    // different kinds may overlap: "<b><i></b></i>" closes both.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    for (std::size_t i = 0; i < s.size();) {
        // Made anew on each round, because ReadTag may fill in part of it before returning false.
        Tag tag;
        std::size_t length = 0;
        if (markup && s[i] == '<' && ReadTag(s, i, tag, length)) {
            bool handled = true;
            switch (tag.kind) {
                case Kind::Color:
                    if (!tag.closing) colors.push_back(tag.color);
                    else if (!colors.empty()) colors.pop_back();
                    else handled = false;
                    break;
                case Kind::Size:
                    if (!tag.closing) sizes.push_back(tag.size);
                    else if (!sizes.empty()) sizes.pop_back();
                    else handled = false;
                    break;
                case Kind::Bold:
                    if (!tag.closing) ++bold;
                    else if (bold > 0) --bold;
                    else handled = false;
                    break;
                case Kind::Italic:
                    if (!tag.closing) ++italic;
                    else if (italic > 0) --italic;
                    else handled = false;
                    break;
            }
            // A closing tag with nothing open falls through: its '<' is emitted here and the rest
            // follows as plain characters in later rounds.
            if (handled) {
                i += length;
                continue;
            }
        }
        Char c;
        c.c = s[i];
        c.hasColor = !colors.empty();
        if (c.hasColor) c.color = colors.back();
        c.bold = bold > 0;
        c.italic = italic > 0;
        c.size = sizes.empty() ? -1.f : sizes.back();
        out.push_back(c);
        ++i;
    }
    return out;
}
