/*
 * Checks what the share sheet leaves on disk: a JSON record per share in its own folder, plus a
 * copy of the image when there is one. The tests call the image and text helpers or fill a
 * ShareRequest for Start, then read the record back from the returned path. Refused requests go
 * through a table and must give no path, log one error and leave the folder empty.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ServicesFixture.h"
#include "platform/share/ShareSheet.h"

namespace {

class Share : public ServicesFixture {
protected:
    static nlohmann::json Record(const std::filesystem::path& p) {
        std::ifstream in(p);
        return nlohmann::json::parse(in);
    }
};

TEST_F(Share, anImageShareWritesARecordAndACopyUnderItsOwnName) {
    const auto photo = data / "VrelSelfie.jpg";
    // The length is given because it counts the literal's closing zero: 8 signature bytes, 8 of
    // filler and that zero make 17, the size checked on the copy.
    WriteFile(photo, std::string("\x89PNG\r\n\x1a\n-pixels-", 17));  // a PNG under a .jpg name
    const auto record = ShareSheet::ShareImage(photo, "I Love #Korvath", "Best Game Ever");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->parent_path(), ShareSheet::Folder());
    EXPECT_EQ(record->filename().string().rfind("share-", 0), 0u);
    const auto r = Record(*record);
    // The type is image/jpeg although the bytes are PNG, while the copy's extension below follows
    // the contents.
    EXPECT_EQ(r["type"], "image/jpeg");
    EXPECT_EQ(r["text"], "I Love #Korvath");
    EXPECT_EQ(r["subject"], "Best Game Ever");
    EXPECT_FALSE(r["chooser"].get<bool>());
    // The record stores a name relative to the share folder, so it has to be joined with Folder()
    // to reach the copy.
    const std::string image = r["image"];
    EXPECT_EQ(std::filesystem::path(image).extension(), ".png");
    EXPECT_EQ(std::filesystem::file_size(ShareSheet::Folder() / image), 17u);
}

TEST_F(Share, aTextShareGoesThroughAChooserWithItsTitle) {
    const auto record = ShareSheet::ShareText("ROOM42", "Join my room in Korvath: \n",
                                              "Share your high score");
    ASSERT_TRUE(record);
    const auto r = Record(*record);
    EXPECT_EQ(r["type"], "text/plain");
    EXPECT_TRUE(r["chooser"].get<bool>());
    EXPECT_EQ(r["chooserTitle"], "Share your high score");
    EXPECT_FALSE(r.contains("image"));
}

TEST_F(Share, twoSharesInOneSecondNeverOverwriteEachOther) {
    const auto a = ShareSheet::ShareText("a", "", "");
    const auto b = ShareSheet::ShareText("b", "", "");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // Reading both records back after the second share proves the first was not replaced, which
    // different paths alone would not show.
    EXPECT_EQ(Record(*a)["text"], "a");
    EXPECT_EQ(Record(*b)["text"], "b");
}

TEST_F(Share, textsFromOutsideNeverNameTheFiles) {
    ShareRequest r;
    r.text = "../../escape";
    r.subject = "/etc/passwd";
    const auto record = ShareSheet::Start(r);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->parent_path(), ShareSheet::Folder());
    EXPECT_EQ(Record(*record)["subject"], "/etc/passwd");
}

struct Refused {
    const char* name;
    const char* action;
    const char* image;  // relative to the data folder; "" for none
};

const Refused kRefused[] = {
    {"unknownAction", "view", ""},
    {"missingImage", "send", "nothing.jpg"},
    {"imageIsAFolder", "send", "shared"},
};

class ShareRefused : public Share, public testing::WithParamInterface<Refused> {};

TEST_P(ShareRefused, writesNothingAndLogsOneError) {
    // The folder must exist beforehand, since is_empty throws on a missing path.
    std::filesystem::create_directories(ShareSheet::Folder());
    ShareRequest r;
    r.action = GetParam().action;
    // An empty image name leaves the stream unset, so the unknown action is the sole reason for
    // that row to fail.
    if (*GetParam().image) r.stream = data / GetParam().image;
    EXPECT_FALSE(ShareSheet::Start(r));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(ShareSheet::Folder()));
}

INSTANTIATE_TEST_SUITE_P(Table, ShareRefused, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
