#include "services/BadWordFilter.h"

#include "engine/math/Random.h"

namespace {

// Capital of one code point, by simple (one-to-one) case mapping, as the phone's default
// culture gives it: "ß" keeps its form, the dotless "ı" becomes "I". Letters outside these
// blocks come back as they are.
char32_t UpperOf(char32_t c) {
    const auto oddToEven = [](char32_t x) { return (x & 1u) ? x - 1 : x; };   // lower is odd
    const auto evenToOdd = [](char32_t x) { return (x & 1u) ? x : x - 1; };   // lower is even
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    if (c == 0x00B5) return 0x039C;                                // micro sign → capital mu
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return c - 0x20;
    if (c == 0x00FF) return 0x0178;
    if (c >= 0x0100 && c <= 0x012F) return oddToEven(c);
    if (c == 0x0131) return U'I';
    if (c >= 0x0132 && c <= 0x0137) return oddToEven(c);
    if (c >= 0x0139 && c <= 0x0148) return evenToOdd(c);
    if (c >= 0x014A && c <= 0x0177) return oddToEven(c);
    if (c >= 0x0179 && c <= 0x017E) return evenToOdd(c);
    if (c == 0x017F) return U'S';                                   // long s
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return c - 0x25;
    if (c >= 0x03B1 && c <= 0x03CB) return c == 0x03C2 ? 0x03A3 : c - 0x20;  // final sigma
    if (c == 0x03CC) return 0x038C;
    if (c >= 0x03CD && c <= 0x03CE) return c - 0x3F;
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
    if (c >= 0x0460 && c <= 0x0481) return oddToEven(c);
    if (c >= 0x048A && c <= 0x04BF) return oddToEven(c);
    if (c >= 0x04C1 && c <= 0x04CE) return evenToOdd(c);
    if (c == 0x04CF) return 0x04C0;
    if (c >= 0x04D0 && c <= 0x052F) return oddToEven(c);
    if (c >= 0x0561 && c <= 0x0586) return c - 0x30;                // Armenian
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;                // full-width Latin
    return c;
}

// Length of the well-formed UTF-8 sequence at `s[i]` and its code point; 0 when the bytes
// there are not one (a stray continuation byte, a cut or over-long sequence, a surrogate).
std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string BadWordFilter::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = Decode(text, i, cp);
        if (len == 0) {
            out += text[i++];  // not UTF-8: the byte goes through as it came
            continue;
        }
        const char32_t upper = UpperOf(cp);
        if (upper == cp) out.append(text, i, len);
        else Encode(upper, out);
        i += len;
    }
    return out;
}

std::string BadWordFilter::ReplaceBadWords(std::string_view msg) {
    // The listed words and the replacements are ASCII and UTF-8 never has an ASCII byte
    // inside a longer character, so a match never splits one.
    std::string text = ToUpper(msg);
    for (const std::string_view word : badWords) {
        std::size_t at = text.find(word);
        if (at == std::string::npos) continue;
        const std::string_view with = funnyWords[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(funnyWords.size())))];
        std::string out;
        out.reserve(text.size());
        std::size_t from = 0;
        for (; at != std::string::npos; at = text.find(word, from)) {
            out.append(text, from, at - from);
            out.append(with);
            from = at + word.size();
        }
        out.append(text, from);
        text = std::move(out);
    }
    return text;
}
