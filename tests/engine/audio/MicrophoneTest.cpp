/*
 * Checks recording into a clip by feeding the microphone a scripted driver whose samples count
 * upward, so a value read from the clip tells which sample was written there. A test installs the
 * driver, starts a recording, lets Step run the frames in which samples are pulled from the
 * driver, and then looks at the position and the clip's contents. Starts that must fail are run
 * from a table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/CaptureDriver.h"
#include "engine/audio/Microphone.h"
#include "support/EngineFixture.h"

namespace {

// A microphone that hears a counting ramp: sample n is n / 1e6, `perRead` samples a frame.
class RampMic final : public CaptureDriver {
public:
    explicit RampMic(int perRead) : perRead_(perRead) {}
    std::vector<std::string> Devices() override { return {"Ramp Mic", "Other Mic"}; }
    bool Open(const std::string& device, int frequency) override {
        opened = device;
        rate = frequency;
        return true;
    }
    // Hands out at most perRead_ samples, over as many calls as the caller's buffer needs, then
    // returns 0 once to end the frame's batch and resets. The caller must therefore read until it
    // gets 0: with perRead_ 1000 and a buffer of 400, the calls give 400, 400, 200 and 0. The ramp
    // itself runs on across batches.
    int Read(std::span<float> out) override {
        if (served_ >= perRead_) {
            served_ = 0;  // one batch per frame
            return 0;
        }
        const int n = std::min<int>(static_cast<int>(out.size()), perRead_ - served_);
        for (int i = 0; i < n; ++i) out[i] = static_cast<float>(next_++) / 1e6f;
        served_ += n;
        return n;
    }
    void Close() override { opened.clear(); }

    std::string opened;
    int rate = 0;

private:
    int perRead_;
    int served_ = 0;
    int next_ = 0;
};

class Mic : public EngineFixture {
protected:
    RampMic* Install(int perFrame) {
        auto mic = std::make_unique<RampMic>(perFrame);
        // Ownership moves to Microphone on the next line, so tests keep this plain pointer to look
        // at the driver; it is valid only as long as the driver stays installed.
        RampMic* raw = mic.get();
        Microphone::SetDriver(std::move(mic));
        return raw;
    }
};

TEST_F(Mic, aHeadlessRunHasNoMicrophoneAndStartingOneIsHarmless) {
    Application::SetHeadless(true);
    EXPECT_TRUE(Microphone::devices().empty());
    EXPECT_EQ(Microphone::Start("", true, 999, 44100), nullptr);
    EXPECT_EQ(Microphone::Start("", true, 999, 44100), nullptr);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    Microphone::End("");
    Step();
    EXPECT_TRUE(errors.empty());  // a warning, once
}

TEST_F(Mic, theDefaultDeviceIsTheFirstAndThePositionFollowsTheSamples) {
    RampMic* mic = Install(1000);
    auto clip = Microphone::Start("", true, 999, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(mic->opened, "Ramp Mic");
    EXPECT_EQ(clip->samples(), 999 * 44100);
    EXPECT_EQ(clip->frequency(), 44100);
    Step(3);
    EXPECT_TRUE(Microphone::IsRecording(""));
    EXPECT_TRUE(Microphone::IsRecording("Ramp Mic"));
    EXPECT_FALSE(Microphone::IsRecording("Other Mic"));
    EXPECT_EQ(Microphone::GetPosition(""), 3000);

    // The newest window reads back exactly what was heard.
    std::vector<float> window(128);
    // Starts at 3000 - 129 = 2871 and ends at 2871 + 127 = 2998, one short of the newest sample,
    // 2999.
    ASSERT_TRUE(clip->GetData(window, Microphone::GetPosition("") - 129));
    EXPECT_FLOAT_EQ(window[0], 2871 / 1e6f);
    EXPECT_FLOAT_EQ(window[127], 2998 / 1e6f);
}

TEST_F(Mic, aLoopingRecordingWrapsAndOnlyTheNewestSecondsAreKept) {
    Install(20000);
    auto clip = Microphone::Start("", true, 3, 10000);  // 30000 samples, a 20000 ring
    ASSERT_TRUE(clip);
    Step(2);
    EXPECT_EQ(Microphone::GetPosition(""), 10000);  // 40000 written, wrapped once
    std::vector<float> s(1);
    // Sample 39999 landed here on the second pass: 30000 + 9999.
    clip->GetData(s, 9999);
    EXPECT_FLOAT_EQ(s[0], 39999 / 1e6f);
    // Written 20000 samples ago, so it is the oldest the ring still holds.
    clip->GetData(s, 20000);
    EXPECT_FLOAT_EQ(s[0], 20000 / 1e6f);
    clip->GetData(s, 15000);  // written 25000 samples ago: beyond the ring
    EXPECT_EQ(s[0], 0.f);
}

TEST_F(Mic, aRecordingThatDoesNotLoopStopsWhenItsClipIsFull) {
    RampMic* mic = Install(6000);
    auto clip = Microphone::Start("Other Mic", false, 1, 10000);
    ASSERT_TRUE(clip);
    Step();
    EXPECT_TRUE(Microphone::IsRecording("Other Mic"));
    // The first frame stores 6000 samples; of the next 6000 only 4000 fit, which fills the
    // 10000-sample clip, ends the recording and closes the driver.
    Step();
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_TRUE(mic->opened.empty());
    std::vector<float> last(1);
    clip->GetData(last, 9999);
    EXPECT_FLOAT_EQ(last[0], 9999 / 1e6f);
}

struct BadStart {
    const char* name;
    const char* device;
    int seconds;
    int frequency;
};

const BadStart kBadStarts[] = {
    {"unknownDevice", "Nobody's Mic", 1, 44100},
    {"zeroLength", "", 0, 44100},
    {"overAnHour", "", 3601, 44100},
    {"zeroRate", "", 1, 0},
};

class MicRefused : public Mic, public testing::WithParamInterface<BadStart> {};

TEST_P(MicRefused, givesNoClipAndOneError) {
    // With a driver in place, a refusal comes from the arguments of the row and not from the lack
    // of a microphone.
    Install(100);
    const BadStart& c = GetParam();
    EXPECT_EQ(Microphone::Start(c.device, true, c.seconds, c.frequency), nullptr);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, MicRefused, testing::ValuesIn(kBadStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mic, endStopsTheRecording) {
    RampMic* mic = Install(100);
    ASSERT_TRUE(Microphone::Start("", true, 1, 8000));
    Step();
    Microphone::End("Ramp Mic");
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    EXPECT_TRUE(mic->opened.empty());
}

}  // namespace
