/*
 * Steps the photo and text sharing components through engine frames and checks what they leave
 * behind: the JPEG on disk, calls to the photo viewer and the JSON records of the share sheet. A
 * tap only starts a photo; the grab comes in a stepped frame and the viewer opens after a further
 * delay, so where Step falls between the calls decides what a test proves. A painted texture
 * stands in for the screen. The second fixture fakes the application's focus, because a share
 * begun while the focus is away stays under way until it returns or a timeout runs out.
 */
#include "services/ShareImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RawImage.h"
#include "platform/share/ShareSheet.h"
#include "services/Share.h"
#include "services/ShareIntent.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 60.f;
namespace fs = std::filesystem;

// Stands in for the phone on the same object: counts the photo viewer's openings.
class ViewerRecorder final : public Behaviour {
public:
    std::vector<bool> shown;
    std::vector<float> at;
    void ShowShareScreen(bool show) {
        shown.push_back(show);
        at.push_back(Time::time());
    }
    // ShareImage cannot name this type, which is local to these tests, so its call has to arrive
    // through the registered string. Change the string and `shown` stays empty whatever the
    // component does.
    static void Declare(Declarations<ViewerRecorder>& d) {
        d.Method("ShowShareScreen", &ViewerRecorder::ShowShareScreen);
    }
};

// A missing file gives an empty vector, because a stream that failed to open reads as ended at
// once.
std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks for the JPEG start marker FF D8 and the FF that opens the next marker. The size test comes
// first, so an empty file gives false without reading past the end.
bool IsJpeg(const std::vector<std::uint8_t>& b) {
    return b.size() > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// The share sheet's records, oldest first.
std::vector<nlohmann::json> Records() {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(ShareSheet::Folder(), ec)) return {};
    for (const auto& e : fs::directory_iterator(ShareSheet::Folder()))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no set order, so a record's position comes from this sort by path;
    // it is by age only as far as the file names sort that way.
    std::sort(files.begin(), files.end());
    std::vector<nlohmann::json> out;
    for (const fs::path& f : files) {
        std::ifstream in(f);
        out.push_back(nlohmann::json::parse(in));
    }
    return out;
}

// Puts the viewer and the ShareImage under test on one phone object. The pointers are not owned:
// EngineFixture destroys the objects in TearDown, while the members that the grabScreen lambda
// uses are still alive.
class ShareImageTest : public EngineFixture {
protected:
    // Counts requests for the screen, including those answered with nullptr, so it tells how often
    // a photo was tried, not saved.
    int grabs = 0;
    bool screen = true;
    ShareImage* share = nullptr;
    ViewerRecorder* viewer = nullptr;
    RawImage* picture = nullptr;

    void SetUp() override {
        GameObject* canvas = DefaultControls::CreateCanvas("Canvas", {1280.f, 720.f});
        GameObject* phone = GameObject::Create("Phone");
        GameObject* pic = GameObject::Create("Photo");
        pic->transform()->SetParent(canvas->transform(), false);
        picture = pic->AddComponent<RawImage>();
        viewer = phone->AddComponent<ViewerRecorder>();
        share = phone->AddComponent<ShareImage>([this](ShareImage& s) {
            s.image = picture;
            // A 64 x 36 screen: red left half, blue right half.
            s.grabScreen = [this]() -> std::shared_ptr<Texture2D> {
                ++grabs;
                if (!screen) return nullptr;
                auto t = std::make_shared<Texture2D>(64, 36);
                for (int y = 0; y < 36; ++y)
                    for (int x = 0; x < 64; ++x) t->SetPixel(x, y, x < 32 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
                return t;
            };
        });
        Step(1, kDt);
    }

    fs::path Photo() const { return Application::persistentDataPath() / "VrelSelfie.jpg"; }
};

// Three taps give two grabs: the second arrives while isProcessing is still true and is dropped,
// and the flag falls within the next frame, so the third is accepted.
TEST_F(ShareImageTest, twoTapsInOneFrameTakeOnePhoto) {
    share->CaptureScreenShot();
    share->CaptureScreenShot();
    EXPECT_TRUE(share->isProcessing);
    Step(1, kDt);
    EXPECT_FALSE(share->isProcessing);
    share->CaptureScreenShot();
    Step(1, kDt);
    EXPECT_EQ(grabs, 2) << "the second frame's tap is a new photo";
}

// The one grab belongs to the second tap: the object goes off before any frame runs, so the first
// tap never reaches the screen. If that first tap left isProcessing set, the second would be
// dropped and no file written.
TEST_F(ShareImageTest, aPhotoCutShortBySwitchingThePhoneOffDoesNotLockTheShutter) {
    share->CaptureScreenShot();
    share->gameObject()->SetActive(false);
    Step(1, kDt);
    share->gameObject()->SetActive(true);
    share->CaptureScreenShot();
    Step(1, kDt);
    EXPECT_EQ(grabs, 1);
    EXPECT_TRUE(IsJpeg(Bytes(Photo())));
}

TEST_F(ShareImageTest, thePhotoIsAJpegShownInTheViewerHalfASecondLater) {
    share->CaptureScreenShot();
    Step(1, kDt);
    const float taken = Time::time();
    EXPECT_EQ(share->url, Photo().string());
    const auto bytes = Bytes(Photo());
    ASSERT_TRUE(IsJpeg(bytes)) << "the name and the share say JPEG";
    auto decoded = Texture2D::Decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 64);
    // JPEG loses some colour, hence a threshold and not equality. Columns 8 and 56 lie deep in the
    // red and blue halves, away from the edge at 32 where compression may blend them; a mirrored
    // picture would fail both checks.
    EXPECT_GT(decoded->GetPixel(8, 18).r, 0.8f);
    EXPECT_GT(decoded->GetPixel(56, 18).b, 0.8f);

    // The cast drops any part frame, so this is at most 27 frames, or 0.45 s, and the viewer must
    // still be shut. The next 0.1 s brings the total to about 0.55 s, past the delay.
    Step(static_cast<int>(0.45f / kDt), kDt);
    EXPECT_TRUE(viewer->shown.empty());
    Step(static_cast<int>(0.1f / kDt), kDt);
    ASSERT_EQ(viewer->shown.size(), 1u);
    EXPECT_TRUE(viewer->shown[0]);
    EXPECT_NEAR(viewer->at[0] - taken, ShareImage::kPreviewDelay, 1.5f * kDt);
    ASSERT_TRUE(picture->texture);
    EXPECT_EQ(picture->texture->width(), 64) << "loading gives the viewer the photo's size";
    EXPECT_EQ(picture->texture->height(), 36);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShareImageTest, sharingBeforeAPhotoDoesNothing) {
    share->ShareScreenShot();
    Step(1, kDt);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShareImageTest, afterAPhotoTheSharedFolderHoldsItWithTheTextAndSubject) {
    share->CaptureScreenShot();
    Step(1, kDt);
    share->ShareScreenShot();
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    const nlohmann::json& r = records[0];
    EXPECT_EQ(r["type"], "image/jpeg");
    EXPECT_EQ(r["subject"], "Best Game Ever");
    EXPECT_EQ(r["text"], share->shareText + share->gameLink);
    // With start position 0, rfind can match only at index 0, so this is a starts-with test that
    // leaves the link at the end free.
    EXPECT_EQ(std::string(r["text"]).rfind("I Love #Korvath by #VurtoStudios\nDownload now on Play Store at \n", 0), 0u);
    EXPECT_FALSE(r["chooser"].get<bool>()) << "the photo goes straight to the sheet";
    const auto copy = Bytes(ShareSheet::Folder() / std::string(r["image"]));
    EXPECT_TRUE(IsJpeg(copy));
    EXPECT_EQ(copy, Bytes(Photo()));
}

TEST_F(ShareImageTest, aNewPhotoReplacesTheShare) {
    share->CaptureScreenShot();
    Step(1, kDt);
    share->subject = "Second";
    share->CaptureScreenShot();
    Step(1, kDt);
    share->ShareScreenShot();
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["subject"], "Second");
}

TEST_F(ShareImageTest, withNoScreenToReadThereIsNoPhotoNoViewerAndNoShare) {
    screen = false;
    share->CaptureScreenShot();
    Step(static_cast<int>(1.f / kDt), kDt);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(share->isProcessing);
    EXPECT_FALSE(fs::exists(Photo()));
    EXPECT_TRUE(viewer->shown.empty());
    share->ShareScreenShot();
    EXPECT_TRUE(Records().empty());
}

struct BrokenPhoto {
    const char* name;
    bool write;           // false: the file is gone
    const char* content;  // what is left in it
};

const BrokenPhoto kBroken[] = {
    {"photoDeletedBeforeTheViewer", false, ""},
    {"photoDamagedBeforeTheViewer", true, "not a picture"},
};

class ShareImageBrokenPhoto : public ShareImageTest, public testing::WithParamInterface<BrokenPhoto> {};

TEST_P(ShareImageBrokenPhoto, theViewerStaysShutWithOneError) {
    share->CaptureScreenShot();
    Step(1, kDt);
    std::error_code ec;
    // Both cases remove the photo; the damaged one then writes text in its place. That temporary
    // stream closes at the end of its statement, so the content is in the file before the next
    // frame.
    fs::remove(Photo(), ec);
    if (GetParam().write) std::ofstream(Photo()) << GetParam().content;
    errors.clear();
    Step(static_cast<int>(0.6f / kDt), kDt);
    EXPECT_TRUE(viewer->shown.empty());
    EXPECT_GE(errors.size(), 1u);
    EXPECT_FALSE(picture->texture);
}

INSTANTIATE_TEST_SUITE_P(Table, ShareImageBrokenPhoto, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareImageTest, theRoomNameShareIsTextWithoutAType) {
    share->ShareString();
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["subject"], "Join Me in Korvath Online");
    EXPECT_EQ(records[0]["type"], "");
    EXPECT_EQ(records[0]["text"], "") << "outside a room the name is empty";
    EXPECT_FALSE(records[0].contains("image"));
}

// ---- the room code button ------------------------------------------------------------------

class ShareIntentTest : public EngineFixture {
protected:
    ShareIntent* intent = nullptr;
    Button* button = nullptr;

    void SetUp() override {
        GameObject* canvas = DefaultControls::CreateCanvas("Canvas", {1280.f, 720.f});
        button = DefaultControls::CreateButton(canvas, "Share Code", "SHARE");
        intent = button->gameObject()->AddComponent<ShareIntent>([this](ShareIntent& s) { s.shareButton = button; });
        button->gameObject()->AddComponent<Share>();
        Step(1, kDt);
    }
};

TEST_F(ShareIntentTest, theButtonSharesTheRoomThroughATitledChooser) {
    button->onClick.Invoke();
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["type"], "text/plain");
    EXPECT_EQ(records[0]["subject"], "Join my room in Korvath: \n");
    EXPECT_TRUE(records[0]["chooser"].get<bool>());
    EXPECT_EQ(records[0]["chooserTitle"], "Share your high score");
    Step(1, kDt);
    EXPECT_FALSE(intent->isProcessing) << "a desktop sheet never took the focus";
}

TEST_F(ShareIntentTest, aShareThatKeepsTheFocusAwayEndsAfterTheTimeout) {
    Application::NotifyFocus(false);
    EXPECT_FALSE(intent->isFocus);
    intent->ShareText();
    intent->ShareText();
    Step(1, kDt);
    EXPECT_TRUE(intent->isProcessing);
    EXPECT_EQ(Records().size(), 1u) << "a second tap while one is under way does nothing";
    // Real seconds: a share from a paused game still ends.
    Time::SetTimeScale(0.f);
    // This stops about 0.2 s short of the timeout, and the 0.4 s after it ends about 0.2 s beyond.
    // With the time scale at 0 game time stands still, so a wait counted in game time would never
    // end.
    Step(static_cast<int>((ShareIntent::kFocusWaitSeconds - 0.2f) / kDt), kDt);
    EXPECT_TRUE(intent->isProcessing);
    Step(static_cast<int>(0.4f / kDt), kDt);
    EXPECT_FALSE(intent->isProcessing);
    intent->ShareText();
    EXPECT_EQ(Records().size(), 2u);
}

// Both shares are recorded, so switching the object off has to end the first one; a share still
// under way would make the second ShareText do nothing.
TEST_F(ShareIntentTest, aButtonSwitchedOffMidShareWorksWhenItComesBack) {
    Application::NotifyFocus(false);
    intent->ShareText();
    button->gameObject()->SetActive(false);
    Step(1, kDt);
    button->gameObject()->SetActive(true);
    intent->ShareText();
    EXPECT_EQ(Records().size(), 2u);
}

TEST_F(ShareIntentTest, theFocusComingBackEndsTheShare) {
    Application::NotifyFocus(false);
    intent->ShareText();
    Step(10, kDt);
    ASSERT_TRUE(intent->isProcessing);
    Application::NotifyFocus(true);
    Step(1, kDt);
    EXPECT_TRUE(intent->isFocus);
    EXPECT_FALSE(intent->isProcessing);
}

}  // namespace
