/*
 * Opens a real SDL window, renders frames into it and reads them back as saved pictures. The
 * fixture opens the backend before each test and closes it afterwards; a test sets up cameras and
 * overlay rectangles, runs Frame, and then inspects the screen values or a screenshot's pixels.
 * Two further tests take the display away and check when a run may go on headless and when it must
 * stop. The last test follows the display sync setting through Present.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/window/SdlWindowBackend.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

// Runs under the Xvfb that scripts/test starts; with no display at all it skips, but with
// one it must open.
class SdlWindow : public EngineFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        options.width = 400;
        options.height = 240;
        options.frames = 10;
        ASSERT_TRUE(backend.Init(options));
        // Init alone proves little here: with a frame limit it also succeeds without a window, by
        // falling back to headless.
        ASSERT_TRUE(backend.hasWindow()) << "a display is set but no GL ES 3.0 window opened";
    }
    // The objects go first, while the window still exists, so that whatever they release from GL
    // still has its context. GoogleTest also calls this after a skipped SetUp, so Shutdown has to
    // cope with a backend that was never opened.
    void TearDown() override {
        engine().DestroyAllObjects();
        backend.Shutdown();
    }
    // Events come before the step, as in a running game. A failed assertion here leaves only this
    // helper, so the step is skipped but the calling test carries on. Present is not part of it; a
    // test that needs it calls it afterwards.
    void Frame() {
        ASSERT_TRUE(backend.PumpEvents());
        engine().Step(backend.FrameTime());
    }

    AppOptions options;
    SdlWindowBackend backend;
};

TEST_F(SdlWindow, opensAtTheAskedSizeAndIsNotHeadless) {
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 240);
    EXPECT_FALSE(Application::isHeadless());
    EXPECT_NE(backend.Describe(), "");
    EXPECT_GT(Screen::currentResolution().width, 0);
}

TEST_F(SdlWindow, aFrameLimitedRunStepsAtTheFixedFrameTime) {
    // With a frame limit the step is the configured time and not a measured one, so a run does not
    // depend on the machine's speed.
    EXPECT_FLOAT_EQ(backend.FrameTime(), options.frameTime);
}

TEST_F(SdlWindow, theScreenshotHoldsTheFinalFrameWithItsOverlay) {
    GameObject::Create("cam")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color(0, 0, 1);
    });
    OverlayBatch::AddRect({0, 0, 50, 40}, Color::red);  // bottom-left corner
    Frame();
    // The process id keeps test runs that go on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("korvath-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The file's extension picks the format. JPEG is lossy, so the colour checks below use limits
    // of 230 and 25 where exact values would be too strict.
    for (const char* name : {"shot.png", "shot.jpg"}) {
        const std::string path = (dir / name).string();
        ASSERT_TRUE(backend.SaveScreenshot(path));
        auto img = Texture2D::Load(path);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), 400);
        EXPECT_EQ(img->height(), 240);
        const Color32 corner = img->GetPixel32(10, 10);  // bottom-left, where the overlay is
        EXPECT_GT(corner.r, 230) << name;
        EXPECT_LT(corner.b, 25) << name;
        // The window's centre lies outside the 50 by 40 rectangle, so only the camera's blue
        // background can be there.
        const Color32 middle = img->GetPixel32(200, 120);
        EXPECT_GT(middle.b, 230) << name;
        EXPECT_LT(middle.r, 25) << name;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SdlWindow, anUnknownImageKindIsRefused) {
    Frame();
    EXPECT_FALSE(backend.SaveScreenshot("/tmp/korvath-shot.bmp"));
    EXPECT_FALSE(errors.empty());
}

TEST_F(SdlWindow, closingTheWindowEndsTheRun) {
    Frame();
    // The request only takes effect at the next PumpEvents, whose false result is the signal to
    // stop; the Frame above has shown that it was true until then.
    backend.PushCloseRequest();
    EXPECT_FALSE(backend.PumpEvents());
}

// A green view on the left half over a blue screen, and a red overlay rectangle in the
// bottom-left corner; the frame as a picture.
std::shared_ptr<Texture2D> SplitFrame(SdlWindowBackend& backend, const std::string& name) {
    // Only the red rectangle is added here; the green and blue have to come from cameras the
    // caller has set up and rendered.
    OverlayBatch::AddRect({0, 0, 50, 40}, Color::red);
    const auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".png");
    // Null means that the picture could not be saved or loaded, so callers assert on the result
    // before reading pixels.
    if (!backend.SaveScreenshot(path.string())) return nullptr;
    auto img = Texture2D::Load(path.string());
    std::filesystem::remove(path);
    return img;
}

// Pixels along the middle row near the split that are neither view's colour but a blend.
int BlendedNearSplit(const Texture2D& img) {
    int blended = 0;
    // The split of a 400 pixel wide window is at x = 200, and this looks at 15 columns on either
    // side.
    for (int x = 185; x < 215; ++x) {
        const Color32 p = img.GetPixel32(x, 120);
        // Pure green has no blue and pure blue has no green, so a pixel passes only when both are
        // present in middling strength.
        if (p.g > 40 && p.g < 215 && p.b > 40 && p.b < 215) ++blended;
    }
    return blended;
}

TEST_F(SdlWindow, setResolutionKeepsTheWindowAndScalesTheViewsButNotTheOverlay) {
    GameObject::Create("back")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color(0, 0, 1);
    });
    GameObject::Create("left")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color(0, 1, 0);
        // The rectangle is in fractions of the window: half the width and the full height. Depth 1
        // puts this view on top of the blue one, which covers everything.
        c.rect = Rect(0.f, 0.f, 0.5f, 1.f);
        c.depth = 1;
    });
    Frame();
    auto sharp = SplitFrame(backend, "korvath-native-");
    ASSERT_TRUE(sharp);
    EXPECT_EQ(BlendedNearSplit(*sharp), 0) << "at the window's own resolution the split is one pixel";

    // A tenth of the window in both directions, so a render pixel covers 10 by 10 window pixels.
    // With linear filtering the blend would run from x = 195 to 205, and six of those pixels would
    // fall between the limits of BlendedNearSplit, enough for the check for more than 4.
    Screen::SetResolution(40, 24, true);
    Frame();
    EXPECT_EQ(Screen::width(), 400) << "the window keeps its size";
    EXPECT_EQ(Screen::height(), 240);
    EXPECT_FALSE(Screen::fullScreen()) << "and stays a window";
    EXPECT_EQ(Screen::renderWidth(), 40);
    EXPECT_EQ(Screen::renderHeight(), 24);
    auto soft = SplitFrame(backend, "korvath-scaled-");
    ASSERT_TRUE(soft);
    ASSERT_EQ(soft->width(), 400) << "the picture is the window's";
    EXPECT_GT(BlendedNearSplit(*soft), 4) << "ten window pixels per render pixel, filtered";
    EXPECT_GT(soft->GetPixel32(100, 200).g, 230) << "the left view still covers its half";
    EXPECT_GT(soft->GetPixel32(390, 230).b, 230) << "the back view the whole window, not a corner";
    // The rectangle ends at x = 50, so 48 is inside and 53 outside. Drawn into the 40 by 24
    // picture instead, a 50 by 40 rectangle would have covered all of it, and both pixels would be
    // red.
    EXPECT_GT(soft->GetPixel32(48, 10).r, 230) << "the overlay is drawn at the window's size";
    EXPECT_LT(soft->GetPixel32(53, 10).r, 25) << "with its edge still sharp";

    Screen::SetResolution(4000, 2400, true);
    EXPECT_EQ(Screen::renderWidth(), 400) << "never more pixels than the window";
    EXPECT_EQ(Screen::renderHeight(), 240);
}

TEST(SdlWindowWithoutDisplay, aLimitedRunFallsBackToHeadlessAndSaysSo) {
    // SDL's dummy video driver has no GL: what a machine without a display or GPU gives.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine;
    Engine::Scope scope(engine);
    Debug::SetEcho(false);
    std::vector<std::string> errors;
    Debug::messageReceived().Add([&](const std::string& t, LogType type) {
        if (type == LogType::Error) errors.push_back(t);
    });
    SdlWindowBackend backend;
    AppOptions o;
    // The limit is what permits the fallback: such a run can finish with nobody watching, so Init
    // succeeds, but it still logs an error about the window.
    o.frames = 3;
    EXPECT_TRUE(backend.Init(o));
    EXPECT_FALSE(backend.hasWindow());
    EXPECT_TRUE(Application::isHeadless());
    EXPECT_FALSE(errors.empty());
    EXPECT_FALSE(backend.SaveScreenshot("/tmp/never.png"));
    backend.Shutdown();
    SdlWindowBackend openEnded;
    AppOptions forever;  // no frame limit: nothing to fall back to
    EXPECT_FALSE(openEnded.Init(forever));
    Debug::SetEcho(true);
    // Left in place, the setting would also steer window tests that run later in this process to
    // the dummy driver.
    unsetenv("SDL_VIDEODRIVER");
}

// Unsets an environment variable for one test and puts it back.
class WithoutEnv {
public:
    explicit WithoutEnv(const char* name) : name_(name) {
        // The value is copied before the variable is unset, since the pointer from getenv may not
        // survive that. A variable that was not set leaves saved_ without a value, and the
        // destructor then leaves it unset.
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~WithoutEnv() {
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SdlWindowWithoutDisplay, noDisplayIsToldApartFromAnInvisibleWindow) {
    // The driver variable goes too, or a forced driver could decide the outcome in place of the
    // missing display. The destructors restore all three even if an assertion ends the test early.
    WithoutEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    Engine engine;
    Engine::Scope scope(engine);
    Debug::SetEcho(false);
    std::vector<std::string> errors;
    Debug::messageReceived().Add([&](const std::string& t, LogType type) {
        if (type == LogType::Error) errors.push_back(t);
    });
    SdlWindowBackend openEnded;
    EXPECT_FALSE(openEnded.Init(AppOptions{})) << "an endless run with nothing to show it on stops";
    ASSERT_FALSE(errors.empty());
    // The first error has to name the cause, so that a later and more general message cannot stand
    // in for it.
    EXPECT_NE(errors[0].find("no display"), std::string::npos) << errors[0];
    openEnded.Shutdown();

    SdlWindowBackend limited;
    AppOptions o;
    o.frames = 3;
    EXPECT_TRUE(limited.Init(o));
    EXPECT_FALSE(limited.hasWindow());
    EXPECT_TRUE(Application::isHeadless());
    limited.Shutdown();
    Debug::SetEcho(true);
}

}  // namespace

namespace {

// The frame-rate step of an online room turns the display sync off; the menu's setting may
// turn it back on. The window follows at the next frame it shows.
TEST_F(SdlWindow, theDisplaySyncFollowsTheQualitySettingsFromFrameToFrame) {
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    QualitySettings::SetVSyncCount(0);
    Frame();
    // The interval is read only after Present, because stepping the engine does not show the
    // frame.
    backend.Present();
    EXPECT_EQ(backend.swapInterval(), 0);
    QualitySettings::SetVSyncCount(1);
    Frame();
    backend.Present();
    // Some drivers under a virtual display offer no sync at all.
    if (backend.swapInterval() != 1) GTEST_SKIP() << "this display offers no sync";
    EXPECT_EQ(backend.swapInterval(), 1);
    QualitySettings::SetVSyncCount(7);
    EXPECT_EQ(QualitySettings::vSyncCount(), 2) << "clamped";
}

}  // namespace
