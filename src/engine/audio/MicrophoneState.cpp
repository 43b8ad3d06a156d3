/*
 * Runs one recording at a time and feeds it once a frame. Start checks the request, ends the
 * recording in progress, opens the driver and creates the clip; BeginFrame then drains the driver
 * into that clip, and End closes the device. The count of frames written since Start drives both
 * the reported position and the end of a recording that does not loop.
 */
#include "engine/audio/MicrophoneState.h"

#include <algorithm>
#include <array>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/CaptureDriver.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SdlCaptureDriver.h"

namespace {

// Headless runs have no microphone.
class NoCapture final : public CaptureDriver {
public:
    std::vector<std::string> Devices() override { return {}; }
    bool Open(const std::string&, int) override { return false; }
    int Read(std::span<float>) override { return 0; }
    void Close() override {}
};

constexpr int kMaxFrequency = 192000;

}  // namespace

// Right after input, so the game's Update sees this frame's samples.
MicrophoneState::MicrophoneState() : EngineSystem(-900) {}

MicrophoneState::~MicrophoneState() {
    if (driver_) driver_->Close();
}

CaptureDriver& MicrophoneState::driver() {
    // Created on first use, so a driver set beforehand means the SDL one is never made.
    if (!driver_) {
        if (Application::isHeadless()) driver_ = std::make_unique<NoCapture>();
        else driver_ = std::make_unique<SdlCaptureDriver>();
    }
    return *driver_;
}

void MicrophoneState::SetDriver(std::unique_ptr<CaptureDriver> driver) {
    // The recording has to end while the old driver still exists, because End closes the device
    // through it.
    End();
    driver_ = std::move(driver);
}

bool MicrophoneState::Matches(std::string_view device) const {
    return device.empty() || device == device_;
}

std::shared_ptr<AudioClip> MicrophoneState::Start(std::string_view device, bool loop,
                                                  int lengthSeconds, int frequency) {
    if (lengthSeconds < 1 || lengthSeconds > Microphone::kMaxLengthSeconds) {
        Debug::LogErrorF("microphone recording of ", lengthSeconds, " s refused: the length must be 1..",
                         Microphone::kMaxLengthSeconds, " s");
        return nullptr;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        Debug::LogErrorF("microphone recording at ", frequency, " Hz refused: the rate must be 1..",
                         kMaxFrequency, " Hz");
        return nullptr;
    }
    const auto names = driver().Devices();
    if (names.empty()) {
        if (!warnedNoDevice_) {
            warnedNoDevice_ = true;
            Debug::LogWarning("no microphone; nothing is recorded");
        }
        return nullptr;
    }
    const std::string name = device.empty() ? names.front() : std::string(device);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        Debug::LogErrorF("no microphone named \"", name, "\"");
        return nullptr;
    }
    // Reached only when the request has passed the checks, so a refused one leaves the running
    // recording alone. It must come before Open, as a driver has one device open at a time; if
    // Open then fails, the earlier recording is already over.
    End();
    if (!driver().Open(name, frequency)) return nullptr;
    // The limits checked above keep this within an int: 3600 s at 192000 Hz is 691,200,000 frames.
    const int length = lengthSeconds * frequency;
    clip_ = AudioClip::CreateRecording("Microphone", length, frequency,
                                       Microphone::kRingSeconds * frequency);
    device_ = name;
    loop_ = loop;
    written_ = 0;
    recording_ = true;
    return clip_;
}

void MicrophoneState::End() {
    if (!recording_) return;
    recording_ = false;
    if (driver_) driver_->Close();
}

bool MicrophoneState::IsRecording(std::string_view device) const {
    // The device name is kept after End, so a matching name alone does not mean that a recording
    // is running.
    return recording_ && Matches(device);
}

int MicrophoneState::Position(std::string_view device) const {
    if (!IsRecording(device) || !clip_) return 0;
    // A looping one-second clip at 16000 Hz with 40000 frames written reports 8000.
    return static_cast<int>(written_ % clip_->samples());
}

void MicrophoneState::BeginFrame() {
    if (!recording_ || !clip_) return;
    std::array<float, 4096> chunk{};
    const std::int64_t length = clip_->samples();
    for (;;) {
        // Repeated until the driver has nothing left, since a slow frame can leave more than one
        // chunk waiting.
        int n = driver_->Read(chunk);
        if (n <= 0) break;
        // Only what still fits is taken: with 15000 of 16000 frames written, a chunk of 4096 is
        // cut to 1000 and the rest is dropped. A looping clip takes the whole chunk.
        if (!loop_) n = static_cast<int>(std::min<std::int64_t>(n, length - written_));
        clip_->WriteRecording(std::span<const float>(chunk.data(), static_cast<std::size_t>(n)));
        written_ += n;
        if (!loop_ && written_ >= length) {
            End();  // a recording that does not loop stops when its clip is full
            break;
        }
    }
}
