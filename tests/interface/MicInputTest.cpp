/*
 * Runs MicInput against a scripted microphone and checks the face it drives: which mouth shows,
 * how the face parts move and when the eyes blink. Tests with sound give the microphone a function
 * of the sample index, build a face, step one frame and call StartMic; Play then writes a frame of
 * sound and steps the engine in turn. Test and component share the microphone object, so its
 * counters show how often the component starts, ends and reads the recording. Loudness is the
 * square of the amplitude, so a steady 0.5 reads as 0.25.
 */
#include "interface/MicInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kPerFrame = MicInput::kFrequency / 60;  // 735 samples a frame

// A microphone the test plays into: each device has a name; only the recorded one moves.
class ScriptedMic final : public MicSampleSource {
public:
    std::vector<std::string> names = {"Built-in Mic"};
    // The script is asked by position since the recording started, not by place in the ring, so a
    // burst happens at one moment and does not come back on the next lap.
    std::function<float(std::int64_t)> sample = [](std::int64_t) { return 0.f; };
    std::shared_ptr<AudioClip> clip;
    std::string recording;          // the device recorded, empty when none
    std::vector<std::string> asked; // devices whose position was read
    int starts = 0, ends = 0;
    std::int64_t written = 0;

    std::vector<std::string> Devices() override { return names; }
    // A new start replaces the clip and sets the count back to zero, so samples of an earlier
    // recording cannot pass for new ones.
    std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int seconds, int frequency) override {
        EXPECT_TRUE(loop);
        clip = AudioClip::Create("Scripted Mic", seconds * frequency, 1, frequency);
        recording = device;
        written = 0;
        ++starts;
        return clip;
    }
    void End(const std::string& device) override {
        if (device == recording) recording.clear();
        ++ends;
    }
    int Position(const std::string& device) override {
        asked.push_back(device);
        if (!clip || device != recording) return 0;
        return static_cast<int>(written % clip->samples());
    }
    // `n` more samples from the script, wrapping round the ring.
    void Write(int n) {
        // Nothing is written while no device records, so Play then only moves time on; the focus
        // test relies on this.
        if (!clip || recording.empty()) return;
        std::vector<float> s(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = sample(written + i);
        clip->SetData(s, static_cast<int>(written % clip->samples()));
        written += n;
    }
};

class MicInputTest : public EngineFixture {
protected:
    std::shared_ptr<ScriptedMic> mic = std::make_shared<ScriptedMic>();
    std::vector<std::string> warnings;

    MicInputTest() {
        Debug::messageReceived().Add([this](const std::string& text, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
    }

    // A face with four mouths (the closed one with four looks), brows, beard, moustache, eyes.
    MicInput* Face() {
        GameObject* face = GameObject::Create("Face");
        auto part = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(face->transform(), false);
            return go->transform();
        };
        std::array<Ref<Transform>, 4> mouths;
        for (int i = 0; i < 4; ++i) mouths[static_cast<std::size_t>(i)] = part(("Mouth " + std::to_string(i)).c_str());
        for (int i = 0; i < 4; ++i) {
            GameObject* look = GameObject::Create("Look " + std::to_string(i));
            look->transform()->SetParent(mouths[0].get(), false);
        }
        Transform* brows = part("Brows");
        Transform* beard = part("Beard");
        Transform* moustache = part("Moustache");
        Transform* left = part("Left Eye");
        Transform* right = part("Right Eye");
        return face->AddComponent<MicInput>([&](MicInput& m) {
            m.source = mic;
            m.mouthSprites = mouths;
            m.eyebrows = brows;
            m.beard = beard;
            m.moustache = moustache;
            m.Eyes = {Ref<Transform>(left), Ref<Transform>(right)};
        });
    }

    // Frames with the microphone playing its script.
    void Play(float seconds) {
        // Rounded, because 1/60 has no exact float value and cutting could lose a frame: 3 seconds
        // must give 180 frames, and 0.12 seconds gives 7.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            mic->Write(kPerFrame);
            Step(1, kDt);
        }
    }

    static int Shown(const MicInput& m) {
        int shown = -1, count = 0;
        for (int i = 0; i < 4; ++i) {
            if (m.mouthSprites[static_cast<std::size_t>(i)]->gameObject()->activeSelf()) {
                shown = i;
                ++count;
            }
        }
        // No mouth at all and two mouths at once both give -1, so a match with a shape also proves
        // that a single mouth shows.
        return count == 1 ? shown : -1;
    }
};

// ---- the mouth by loudness -------------------------------------------------------------

struct MouthCase {
    const char* name;
    float amplitude;     // of a steady tone
    float presetSmooth;  // smoothed loudness before the first update
    int shape;
};

// With the default top of 0.2 the steps sit at a smoothed loudness of 0.02, 0.06 and 0.1.
const MouthCase kMouth[] = {
    {"silenceKeepsItClosed", 0.f, 0.f, 0},
    {"whisperUnderTheFirstStep", 0.1f, 0.f, 0},   // 0.01
    {"quietTalk", 0.2f, 0.f, 1},                  // 0.04
    {"talk", 0.28f, 0.f, 2},                      // 0.078
    {"shout", 0.35f, 0.f, 3},                     // 0.1225
    {"exactlyTheTopStep", -1.f, 0.1f, 3},         // a tone whose power is 0.1 from a smoothed 0.1
};

class MicMouthTable : public MicInputTest, public testing::WithParamInterface<MouthCase> {};

TEST_P(MicMouthTable, opensTheMouthByTheSmoothedLoudness) {
    const MouthCase& c = GetParam();
    float a = c.amplitude;
    if (a < 0.f) {  // the smallest tone whose power is not below 0.1
        // The float root of 0.1 may square to slightly less than 0.1, so the loop below nudges it
        // up, one float at a time, until it does not.
        a = std::sqrt(0.1f);
        while (a * a < 0.1f) a = std::nextafter(a, 1.f);
    }
    // Switching sign at each sample keeps the square the same throughout, so the reading does not
    // depend on where the window falls: 0.35 gives 0.1225.
    mic->sample = [a](std::int64_t i) { return (i % 2 ? -a : a); };
    MicInput* m = Face();
    m->smoothVolume = c.presetSmooth;
    Step(1, kDt);
    m->StartMic();
    // From zero, the smoothing gets three seconds to settle near the tone's power. The preset row
    // already starts at the step and needs just one measurement, which 7 frames allow at ten a
    // second; its shape 3 shows that the step itself counts as reached.
    Play(c.presetSmooth > 0.f ? 0.12f : 3.f);

    EXPECT_EQ(Shown(*m), c.shape);
    EXPECT_EQ(m->MouthShape(), c.shape);
    const float v = m->smoothVolume;
    if (c.presetSmooth == 0.f) {
        EXPECT_NEAR(v, a * a, 1e-3f);
    }
    EXPECT_NEAR(m->MicLoudness, a * a, 1e-6f);
    const Transform* shown = m->mouthSprites[static_cast<std::size_t>(c.shape)].get();
    EXPECT_NEAR(shown->localScale().x, 1.f + v, 1e-5f);
    EXPECT_NEAR(shown->localScale().y, 1.f + v, 1e-5f);
    // The parts move in proportion to the smoothed loudness, brows and moustache up and the beard
    // down. At 0.1225 the brows rise by about 0.0031.
    EXPECT_NEAR(m->eyebrows->localPosition().y, 0.025f * v, 1e-6f);
    EXPECT_NEAR(m->eyebrows->localPosition().z, 0.1584f, 1e-6f);
    EXPECT_NEAR(m->beard->localPosition().y, -0.015f * v, 1e-6f);
    EXPECT_NEAR(m->moustache->localPosition().y, 0.015f * v, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, MicMouthTable, testing::ValuesIn(kMouth),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MicInputTest, theMouthMeasuresTenTimesASecond) {
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    // Drops reads made during StartMic, so the count covers the sixty frames of Play alone, with
    // one position read for each measurement.
    mic->asked.clear();
    Play(1.f);
    EXPECT_EQ(mic->asked.size(), 10u);
}

// ---- the ring -----------------------------------------------------------------------------

TEST_F(MicInputTest, readsTheNewestWindowAcrossTheRingsEnd) {
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    const int length = mic->clip->samples();
    ASSERT_EQ(length, MicInput::kRingSeconds * MicInput::kFrequency);  // a short ring, not 999 s
    ASSERT_GE(length, 10 * kPerFrame);  // far more than a tenth of a second

    // Loud only from 20 samples before the end of the first lap to 40 samples into the next.
    mic->sample = [length](std::int64_t i) { return i >= length - 20 && i < length + 40 ? 0.5f : 0.f; };
    mic->Write(128);
    EXPECT_EQ(m->LevelMax(), 0.f) << "128 samples are not yet a window behind the writer";
    mic->Write(1);
    EXPECT_EQ(m->LevelMax(), 0.f) << "silent so far, but measured";
    mic->Write(length / 2);
    EXPECT_EQ(m->LevelMax(), 0.f);
    // The write position wraps to 40, less than one window of 128, so the reading has to join the
    // ring's last samples to its first.
    mic->Write(length + 40 - static_cast<int>(mic->written));  // the writer is 40 past the end
    ASSERT_EQ(mic->written % length, 40);
    // Just 60 of the 128 samples in the window are loud. The full 0.25 therefore means the largest
    // square is taken; a mean would be about 0.12.
    EXPECT_FLOAT_EQ(m->LevelMax(), 0.25f) << "the newest window runs across the ring's end";
    mic->Write(200);
    EXPECT_EQ(m->LevelMax(), 0.f) << "the burst is older than the window now";
    // The position has wrapped to 240, so the total can exceed the ring's length only if completed
    // laps are counted.
    EXPECT_GT(m->RecordedSamples(), length);
}

TEST_F(MicInputTest, loudnessIsZeroOnlyBeforeAWholeWindowIsRecorded) {
    mic->sample = [](std::int64_t) { return 0.5f; };
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    mic->Write(128);
    EXPECT_EQ(m->LevelMax(), 0.f);
    mic->Write(1);
    EXPECT_FLOAT_EQ(m->LevelMax(), 0.25f);
}

TEST_F(MicInputTest, readsThePositionOfTheDeviceItRecords) {
    mic->names = {"Built-in Mic", "Headset"};
    mic->sample = [](std::int64_t) { return 0.5f; };
    MicInput* m = Face();
    m->_device = "Headset";
    Step(1, kDt);
    m->StartMic();
    EXPECT_EQ(mic->recording, "Headset");
    Play(0.5f);
    // This would stay 0 if the position were read from another device, because the scripted
    // microphone answers 0 for one it does not record.
    EXPECT_FLOAT_EQ(m->MicLoudness, 0.25f);
    for (const std::string& d : mic->asked) EXPECT_EQ(d, "Headset");
}

TEST_F(MicInputTest, withNoDeviceSetItRecordsTheFirst) {
    mic->names = {"Built-in Mic", "Headset"};
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    EXPECT_EQ(m->_device, "Built-in Mic");
    EXPECT_TRUE(m->_isInitialized);
}

// ---- no microphone ------------------------------------------------------------------------

TEST_F(MicInputTest, withoutAMicrophoneItSaysSoOnceAndKeepsTheMouthShutWhileBlinking) {
    mic->names.clear();
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    m->StopMicrophone();
    m->StartMic();
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    bool blinked = false;
    // Seven seconds reach past the first blink at about five. The mouth is checked in each frame,
    // while the blink has to be seen at least once.
    for (int i = 0; i < 7 * 60; ++i) {
        Step(1, kDt);
        EXPECT_EQ(Shown(*m), 0);
        blinked = blinked || std::fabs(m->Eyes[0]->localScale().y - 0.1f) < 1e-6f;
    }
    EXPECT_FALSE(m->_isInitialized);
    EXPECT_EQ(m->MicLoudness, 0.f);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(errors.empty());
}

// ---- focus ----------------------------------------------------------------------------------

TEST_F(MicInputTest, losingAndRegainingTheFocusRestartsOnlyTheRecording) {
    mic->sample = [](std::int64_t) { return 0.5f; };
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    Play(0.5f);
    ASSERT_EQ(mic->starts, 1);

    Application::NotifyFocus(false);
    EXPECT_FALSE(m->_isInitialized);
    EXPECT_EQ(mic->ends, 1);
    EXPECT_TRUE(mic->recording.empty());
    Play(0.3f);
    EXPECT_TRUE(m->IsInvoking("UpdateMouth")) << "the mouth loop goes on";

    Application::NotifyFocus(true);
    EXPECT_TRUE(m->_isInitialized);
    EXPECT_EQ(mic->starts, 2);
    EXPECT_EQ(m->RecordedSamples(), 0) << "a fresh recording";
    mic->asked.clear();
    Play(1.f);
    EXPECT_EQ(mic->asked.size(), 10u) << "one mouth loop, not two";
    EXPECT_FLOAT_EQ(m->MicLoudness, 0.25f);
}

TEST_F(MicInputTest, regainingTheFocusNeverStartsAMicrophoneThatWasNotListening) {
    MicInput* m = Face();
    Step(1, kDt);
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    EXPECT_EQ(mic->starts, 0);
    // The second half covers a microphone that was listening and then stopped by the caller:
    // regaining the focus must not bring it back, so starts stays at 1.
    m->StartMic();
    m->StopMicrophone();
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
    EXPECT_EQ(mic->starts, 1);
    EXPECT_FALSE(m->_isInitialized);
}

TEST_F(MicInputTest, startingTwiceRunsOneMouthLoop) {
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    // If the second call added a loop of its own, the microphone would be asked twenty times in
    // the second below.
    m->StartMic();
    mic->asked.clear();
    Play(1.f);
    EXPECT_EQ(mic->asked.size(), 10u);
}

TEST_F(MicInputTest, stoppingClosesTheMouthAndDisablingStopsTheRecording) {
    mic->sample = [](std::int64_t) { return 0.5f; };
    MicInput* m = Face();
    Step(1, kDt);
    m->StartMic();
    Play(1.f);
    ASSERT_EQ(Shown(*m), 3);
    m->StopMicrophone();
    // No frame is stepped after the stop, so StopMicrophone has to close the mouth itself.
    EXPECT_EQ(Shown(*m), 0);
    EXPECT_TRUE(mic->recording.empty());
    m->StartMic();
    Play(0.5f);
    // Unlike a loss of focus, disabling the object ends the mouth loop as well as the recording.
    m->gameObject()->SetActive(false);
    EXPECT_TRUE(mic->recording.empty());
    EXPECT_FALSE(m->IsInvoking("UpdateMouth"));
}

// ---- the face at rest ------------------------------------------------------------------------

TEST_F(MicInputTest, showsOneClosedLookAndBlinksFromFiveSeconds) {
    MicInput* m = Face();
    // A fixed seed makes the run repeatable. It has to be set before the first step, after which
    // the look is already chosen.
    m->dice.Seed(7);
    Step(1, kDt);
    int looks = 0;
    for (int i = 0; i < 4; ++i) looks += m->mouthSprites[0]->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(looks, 1);

    // The steps bracket a first blink at 5 seconds: at about 4.9 the eyes are open, at about 5.05
    // they are shut, and 0.12 seconds later a blink of 0.1 is over.
    Step(static_cast<int>(4.9f / kDt), kDt);
    EXPECT_FLOAT_EQ(m->Eyes[0]->localScale().y, 1.f);
    Step(static_cast<int>(0.15f / kDt), kDt);
    EXPECT_FLOAT_EQ(m->Eyes[0]->localScale().y, 0.1f);
    EXPECT_FLOAT_EQ(m->Eyes[1]->localScale().y, 0.1f);
    Step(static_cast<int>(0.12f / kDt), kDt);
    EXPECT_FLOAT_EQ(m->Eyes[0]->localScale().y, 1.f);
    // The next blink comes after 1 to 4 whole seconds.
    float shutFor = 0.f;
    int blinks = 0;
    bool wasShut = false;
    for (int i = 0; i < 30 * 60; ++i) {
        Step(1, kDt);
        const bool shut = m->Eyes[0]->localScale().y < 0.5f;
        if (shut && !wasShut) ++blinks;
        if (shut) shutFor += kDt;
        wasShut = shut;
    }
    // Gaps of 1 to 4 seconds bound the count over 30 seconds: at least 30 / 4 = 7 in whole
    // numbers, at most 30.
    EXPECT_GE(blinks, 30 / 4);
    EXPECT_LE(blinks, 30);
    // The tolerance of 0.02 is a little more than one frame of 0.0167, since the eyes can only
    // change on a frame.
    EXPECT_NEAR(shutFor / static_cast<float>(blinks), 0.1f, 0.02f);
}

}  // namespace
