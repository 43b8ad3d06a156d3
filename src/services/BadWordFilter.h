#pragma once

// Cleans text one player writes before the others see it (the online nickname, chat lines):
// upper-cases it and swaps every listed word, also inside longer words, for a harmless one.

#include <array>
#include <string>
#include <string_view>

class BadWordFilter final {
public:
    // Looked for in this order, so "POOP" goes before "POO" can match inside it.
    static constexpr std::array<std::string_view, 29> badWords = {
        "FUCK", "SHIT",  "ASS",  "PENIS", "SEX",  "DICK",  "POOP",   "POO",   "PISS",  "VAGINA",
        "CUNT", "CUM",   "BOOB", "TIT",   "SUCK", "DILDO", "WTF",    "ARSE",  "GAAND", "ANAL",
        "PHUDDI", "NIGG", "CHUT", "CHOOT", "BHOSDI", "TATTI", "TATI", "PORN", "PUSSY"};
    // The replacements, with their own case: the mixed-case ones stay mixed in the result.
    static constexpr std::array<std::string_view, 11> funnyWords = {
        "POPO", "BRUH", "Chad", "Dumb", "Boi", "Morvi", "NOPE", "LOL", "PEW", "NOOB", "DUCK"};

    // Upper-cases `msg`, then for each listed word in order: when the text holds it, one
    // replacement is drawn (the engine's seeded Random) and put in place of every occurrence.
    // Later words are looked for in the text as earlier replacements left it. Main thread.
    static std::string ReplaceBadWords(std::string_view msg);

    // Upper-cases UTF-8 text letter by letter: ASCII, Latin-1, Latin Extended-A, Greek,
    // Cyrillic and full-width Latin letters get their capital; every other character, and
    // every byte that is not well-formed UTF-8, is copied unchanged.
    static std::string ToUpper(std::string_view text);

    BadWordFilter() = delete;
};
