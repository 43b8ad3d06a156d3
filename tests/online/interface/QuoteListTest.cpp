// The voice line kept for the run: the words a first run speaks, the stored keys, and a
// stored word the list does not have.

#include "online/interface/QuoteList.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

struct QuoteCase {
    const char* name;
    std::array<std::optional<int>, 3> stored;  // "W0", "W1", "W2"; none: no key
    std::array<std::int32_t, 3> expected;
    bool logs;
};

const QuoteCase kCases[] = {
    {"firstRun", {std::nullopt, std::nullopt, std::nullopt}, {0, 5, 12}, false},
    {"allStored", {3, 19, 23}, {3, 19, 23}, false},
    {"onlyTheMiddleStored", {std::nullopt, 2, std::nullopt}, {0, 2, 12}, false},
    {"zeroIsAWordNotAMissingKey", {0, 0, 0}, {0, 0, 0}, false},
    {"pastTheListTakesTheFirstRunWord", {4, 24, 1}, {4, 5, 1}, true},
    {"negativeTakesTheFirstRunWord", {-1, 6, 7}, {0, 6, 7}, true},
};

class QuoteListTest : public EngineFixture, public testing::WithParamInterface<QuoteCase> {};

TEST_P(QuoteListTest, readsTheStoredWordsOnItsFirstFrame) {
    const QuoteCase& row = GetParam();
    for (int slot = 0; slot < 3; ++slot) {
        if (const auto& v = row.stored[static_cast<std::size_t>(slot)]) PlayerPrefs::SetInt(QuoteList::Key(slot), *v);
    }
    QuoteList* list = GameObject::Create("Boot")->AddComponent<QuoteList>([](QuoteList& q) {
        q.allWords.resize(24);
    });
    EXPECT_EQ(list->myQuote, (std::array<std::int32_t, 3>{0, 0, 0}));  // not before its first frame
    Step();
    EXPECT_EQ(list->myQuote, row.expected);
    EXPECT_FLOAT_EQ(list->myPitch, 1.f);
    EXPECT_EQ(!errors.empty(), row.logs);
    // Nothing stored is changed by reading it.
    for (int slot = 0; slot < 3; ++slot) {
        const auto& v = row.stored[static_cast<std::size_t>(slot)];
        EXPECT_EQ(PlayerPrefs::HasKey(QuoteList::Key(slot)), v.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, QuoteListTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuoteListKeys, areW0W1W2) {
    EXPECT_EQ(QuoteList::Key(0), "W0");
    EXPECT_EQ(QuoteList::Key(1), "W1");
    EXPECT_EQ(QuoteList::Key(2), "W2");
}

}  // namespace
