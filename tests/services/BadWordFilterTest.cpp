/*
 * Checks how the filter cleans a text: it is upper-cased, then the listed words are taken in list
 * order and replaced with randomly drawn ones. The draws come from the shared generator, so an
 * expected text is written as a pattern with placeholders, and the generator is seeded alike
 * before filtering and before filling the pattern in. The draws made here must therefore follow
 * the filter's own, one for one. The remaining tests cover the word lists, a long text and the
 * upper-casing of single characters.
 */
#include "services/BadWordFilter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"

namespace {

// The replacements the seeded generator hands out, in draw order, as the filter draws them.
std::vector<std::string> Draws(int seed, int n) {
    Random::InitState(seed);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        out.emplace_back(BadWordFilter::funnyWords[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(BadWordFilter::funnyWords.size())))]);
    }
    return out;
}

// "{0}", "{1}", ... stand for the first, second, ... replacement drawn after seeding.
std::string Expand(const std::string& pattern, int seed) {
    // Ten draws serve the placeholders {0} to {9}. Drawing reseeds the shared generator, so its
    // earlier state is lost to the caller.
    const std::vector<std::string> draws = Draws(seed, 10);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The character between the braces must be a digit, as it becomes an index. In "CL{0}", C
        // and L are copied, the brace at index 2 appends draws[0], and i moves on to 4, the
        // closing brace, which the loop then steps past.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
            out += draws[static_cast<std::size_t>(pattern[i + 1] - '0')];
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string Filter(const std::string& text, int seed) {
    // Seeding right before the call makes the first replacement drawn inside the filter the one
    // that {0} stands for.
    Random::InitState(seed);
    return BadWordFilter::ReplaceBadWords(text);
}

struct FilterCase {
    const char* name;
    const char* text;
    int seed;
    const char* becomes;  // with {n} for the n-th replacement drawn
};

// A word draws only when it is found: "class" gets {0} although FUCK stands first in the list. In
// "poo poop", POOP is looked for first and takes {0}, which leaves {1} to POO. In "assex", ASS
// goes first and the EX left over no longer makes SEX.
const FilterCase kFilter[] = {
    {"cleanTextIsUpperCased", "hello", 1, "HELLO"},
    {"emptyTextStaysEmpty", "", 1, ""},
    {"wordInsideALongerWordIsReplaced", "class", 1, "CL{0}"},
    {"mixedCaseInputIsCaught", "PeNiS", 1, "{0}"},
    {"poopGoesWholeBeforePoo", "poop", 1, "{0}"},
    {"pooAloneIsStillCaught", "poo poop", 1, "{1} {0}"},
    {"twoOccurrencesShareOneReplacement", "sex and more sex", 1, "{0} AND MORE {0}"},
    {"twoWordsDrawIndependently", "shit ass", 1, "{0} {1}"},
    {"wordsAreTakenInListOrderNotTextOrder", "ass shit", 1, "{1} {0}"},
    {"anEarlierWordConsumesALaterOne", "assex", 1, "{0}EX"},
    // Seed 7 draws "Chad" first: the replacement keeps its own case.
    {"mixedCaseReplacementKeepsItsCase", "sex", 7, "Chad"},
    // Seed 8 draws "POPO" for ASS; "POPOO" then holds POO, which draws "Dumb".
    {"laterWordsSeeEarlierReplacements", "asso", 8, "PODumb"},
    {"onlySpacesComeBackAsTheyWere", "   ", 1, "   "},
    {"accentedLettersAreUpperCased", "café ass", 1, "CAFÉ {0}"},
    {"cyrillicIsUpperCased", "привет", 1, "ПРИВЕТ"},
    {"greekFinalSigmaBecomesCapitalSigma", "λόγος", 1, "ΛΌΓΟΣ"},
    {"sharpSKeepsItsForm", "straße", 1, "STRAßE"},
    {"dotlessIBecomesIAndIsFiltered", "pıss", 1, "{0}"},
    // One row per run of the case tables, so a wrong offset in any of them shows.
    {"polishLettersGetTheirCapitals", "zażółć gęślą jaźń", 1, "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
    {"yWithDiaeresisBecomesItsCapitalNotSharpS", "ÿ", 1, "Ÿ"},
    {"greekLettersWithTonos", "έήί ύώ ά", 1, "ΈΉΊ ΎΏ Ά"},
    {"cyrillicBeyondTheBasicAlphabet", "ёђѣ ӂ ӏ ӑ", 1, "ЁЂѢ Ӂ Ӏ Ӑ"},
    {"armenian", "աբգ", 1, "ԱԲԳ"},
    {"fullWidthLettersAreUpperCasedButNeverMatched", "ａｂｃ ａｓｓ", 1, "ＡＢＣ ＡＳＳ"},
    {"microSignAndLongS", "µ ſex", 1, "Μ {0}"},
    {"lettersWithoutASingleCapitalStay", "ĳ ŉ ĸ", 1, "Ĳ ŉ ĸ"},
    {"emojiAndCjkPassUntouched", "😀 日本 sex", 1, "😀 日本 {0}"},
    {"brokenUtf8BytesPassUntouched", "\xff\xfe" "abc\xc3", 1, "\xff\xfe" "ABC\xc3"},
    {"aCutCharacterMidTextPassesUntouched", "\xd0" "bc\xe2\x82" "d", 1, "\xd0" "BC\xe2\x82" "D"},
    {"encodedSurrogatePassesUntouched", "\xed\xa0\x80" "ass", 1, "\xed\xa0\x80" "{0}"},
    {"overlongEncodingIsNotDecoded", "\xc1\xa1" "a", 1, "\xc1\xa1" "A"},
};

class FilterTable : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, cleansAsTheRulesSay) {
    const FilterCase& c = GetParam();
    // Both sides seed the generator for themselves, so the order in which the arguments are
    // evaluated does not matter.
    EXPECT_EQ(Filter(c.text, c.seed), Expand(c.becomes, c.seed));
}

INSTANTIATE_TEST_SUITE_P(Table, FilterTable, testing::ValuesIn(kFilter),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadWordFilter, theListsAreTheGamesInTheirOrder) {
    EXPECT_EQ(BadWordFilter::badWords.front(), "FUCK");
    // POOP has to stand before POO, or "poop" would come out as a replacement with a stray P
    // behind it.
    EXPECT_EQ(BadWordFilter::badWords[6], "POOP");
    EXPECT_EQ(BadWordFilter::badWords[7], "POO");
    EXPECT_EQ(BadWordFilter::badWords.back(), "PUSSY");
    // Matching runs on upper-cased text, so a listed word that is not its own upper case could
    // never be found.
    for (const auto w : BadWordFilter::badWords) EXPECT_EQ(BadWordFilter::ToUpper(w), w) << w;
    EXPECT_EQ(BadWordFilter::funnyWords.front(), "POPO");
    EXPECT_EQ(BadWordFilter::funnyWords[5], "Morvi");
    EXPECT_EQ(BadWordFilter::funnyWords.back(), "DUCK");
}

TEST(BadWordFilter, everyReplacementCanComeUpExactlyAsWritten) {
    std::set<std::string> seen;
    const std::set<std::string> all(BadWordFilter::funnyWords.begin(), BadWordFilter::funnyWords.end());
    for (int seed = 1; seed <= 400; ++seed) {
        const std::string got = Filter("dick", seed);
        // An exact match also shows that no later word was found inside the replacement and
        // changed it again.
        EXPECT_TRUE(all.contains(got)) << got;
        seen.insert(got);
    }
    EXPECT_EQ(seen, all);
}

TEST(BadWordFilter, everyListedWordIsCaughtAlone) {
    for (const auto w : BadWordFilter::badWords) {
        std::string lower(w);
        // Shifts each letter by the distance between the cases, which holds only for words made of
        // A to Z.
        for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
        const std::string got = Filter("<" + lower + ">", 3);
        EXPECT_EQ(got.find(w), std::string::npos) << w << " → " << got;
        EXPECT_NE(got, "<" + std::string(w) + ">") << w;
    }
}

TEST(BadWordFilter, aLongTextIsCleanedThroughout) {
    std::string text, pattern;
    for (int i = 0; i < 4000; ++i) {
        text += "hello ass and cum, ";
        pattern += "HELLO {0} AND {1}, ";
    }
    // The 8000 bad words here still cost two draws, since all occurrences of a word share one
    // replacement.
    const std::string got = Filter(text, 1);
    EXPECT_EQ(got, Expand(pattern, 1));
}

TEST(BadWordFilter, upperCasingNeverChangesTheCharacterCountOfWellFormedText) {
    // Every code point of the blocks with capitals, lower and upper alike.
    for (char32_t c = 0x20; c < 0x0590; ++c) {
        std::string one;
        if (c < 0x80) {
            one += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two-byte UTF-8: U+00E9 becomes C3 (C0 with the top bits, 3) and A9 (80 with the low
            // six bits, 29). The loop ends below 0x800, so no longer form is needed.
            one += static_cast<char>(0xC0 | (c >> 6));
            one += static_cast<char>(0x80 | (c & 0x3F));
        }
        const std::string up = BadWordFilter::ToUpper(one);
        ASSERT_FALSE(up.empty()) << std::hex << static_cast<unsigned>(c);
        // One well-formed character in, one out: the lead byte says how long it is.
        const auto lead = static_cast<unsigned char>(up[0]);
        // The byte count may change while the character count may not: the two-byte dotless i
        // becomes the one-byte I. A byte that cannot lead gives 0, which fails the size check.
        const std::size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
        EXPECT_EQ(up.size(), len) << std::hex << static_cast<unsigned>(c);
        // Upper-casing a second time must change nothing, or a capital would itself be mapped to
        // something else.
        EXPECT_EQ(BadWordFilter::ToUpper(up), up) << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
