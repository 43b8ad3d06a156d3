#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ILayoutElement.h"

namespace {

// The inputs of a made-up layout: a label's text, a few settings and a child pointer, the
// way the canvases feed them in.
struct Inputs {
    std::string text = "Wanted level";
    float spacing = 4.f;
    bool active = true;
    int count = 3;
    std::uint64_t child = 0x00007f3a12345670ull;
    double scale = 1.0;
};

std::uint64_t HashOf(const Inputs& in) {
    LayoutInputHash h;
    h(std::string_view(in.text))(in.spacing)(in.active)(in.count)(in.child)(in.scale);
    return h.value;
}

struct Change {
    const char* name;
    std::function<void(Inputs&)> apply;
};

// A change in any one input, down to a single bit at either end of a word, is seen: a
// missed one would leave a tree laid out for the old values.
TEST(LayoutInputHash, anyOneChangedInputChangesTheHash) {
    const std::vector<Change> changes = {
        {"last letter", [](Inputs& in) { in.text.back() = 'm'; }},
        {"one letter longer", [](Inputs& in) { in.text += ' '; }},
        {"text emptied", [](Inputs& in) { in.text.clear(); }},
        {"spacing sign", [](Inputs& in) { in.spacing = -in.spacing; }},
        {"spacing lowest bit", [](Inputs& in) { in.spacing = 4.0000005f; }},
        {"switched off", [](Inputs& in) { in.active = false; }},
        {"count", [](Inputs& in) { in.count = 4; }},
        {"pointer top bit", [](Inputs& in) { in.child ^= 1ull << 63; }},
        {"pointer low bit", [](Inputs& in) { in.child ^= 1ull; }},
        {"scale sign", [](Inputs& in) { in.scale = -in.scale; }},
        {"two top bits", [](Inputs& in) {
             in.child ^= 1ull << 63;
             in.scale = -in.scale;
         }},
    };
    const std::uint64_t base = HashOf(Inputs{});
    EXPECT_EQ(base, HashOf(Inputs{})) << "the same inputs hash the same";
    for (const Change& c : changes) {
        Inputs in;
        c.apply(in);
        EXPECT_NE(HashOf(in), base) << c.name;
    }
}

// Where one text ends and the next begins counts: "ab" + "c" is not "a" + "bc".
TEST(LayoutInputHash, textsSplitDifferentlyHashDifferently) {
    LayoutInputHash a, b;
    a(std::string_view("ab"))(std::string_view("c"));
    b(std::string_view("a"))(std::string_view("bc"));
    EXPECT_NE(a.value, b.value);
    LayoutInputHash longer, shorter;
    longer(std::string_view("health bar 12"));
    shorter(std::string_view("health bar 1"));
    EXPECT_NE(longer.value, shorter.value);
}

}  // namespace
