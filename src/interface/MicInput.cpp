/*
 * Drives a face from the microphone and blinks its eyes. StartMic opens a looping recording
 * through the sample source and sets off a mouth loop that re-arms itself; each pass takes the
 * peak of the newest samples, smooths it and picks one of four mouth shapes. One flag tells
 * whether a recording is live, and without it the level reads as 0, so the loop can outlast a
 * recording that has ended. Losing focus ends the recording and regaining it opens a new one.
 * Blinking runs on its own timers, apart from the microphone.
 */
#include "interface/MicInput.h"

#include <algorithm>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace {

constexpr float kSmoothRate = 15.f;  // share of the way per second
// Mouth shape thresholds as shares of maxVolume: below the first closed, above the last widest.
constexpr float kShapeShares[] = {0.1f, 0.3f, 0.5f};
constexpr int kFirstFaceChildren = 4;

class EngineMicrophone final : public MicSampleSource {
public:
    std::vector<std::string> Devices() override { return Microphone::devices(); }
    std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int lengthSeconds,
                                     int frequency) override {
        return Microphone::Start(device, loop, lengthSeconds, frequency);
    }
    void End(const std::string& device) override { Microphone::End(device); }
    int Position(const std::string& device) override { return Microphone::GetPosition(device); }
};

void SetActive(const Ref<Transform>& t, bool on) {
    if (Transform* tr = t.get()) tr->gameObject()->SetActive(on);
}

}  // namespace

std::shared_ptr<MicSampleSource> DeviceMicrophone() { return std::make_shared<EngineMicrophone>(); }

void MicInput::Declare(Declarations<MicInput>& d) {
    d.Method("StartMic", &MicInput::StartMic);
    d.Method("StopMicrophone", &MicInput::StopMicrophone);
    d.Method("InitMic", &MicInput::InitMic);
    d.Method("UpdateMouth", &MicInput::UpdateMouth);
    d.Method("CloseEyes", &MicInput::CloseEyes);
    d.Method("OpenEyes", &MicInput::OpenEyes);
}

void MicInput::Awake() {
    // A source set before Awake is kept; the device microphone is only the fallback.
    if (!source) source = DeviceMicrophone();
    focusToken_ = Application::focusChanged().Add([this](bool focused) { OnFocus(focused); });
}

void MicInput::Start() {
    if (Transform* face = mouthSprites[0].get()) {
        const int n = std::min(face->childCount(), kFirstFaceChildren);
        if (n > 0) {
            // The upper bound is exclusive, so with three children the pick is 0, 1 or 2.
            const int shown = dice.Range(0, n);
            for (int i = 0; i < n; ++i) face->GetChild(i)->gameObject()->SetActive(i == shown);
        }
    }
    Invoke(&MicInput::CloseEyes, kFirstBlinkSeconds);
}

void MicInput::OnDisable() {
    // The blink goes on (delayed calls outlive a disable); the mouth and the recording stop.
    CancelInvoke(&MicInput::UpdateMouth);
    EndRecording();
    // The focus listener stays registered until OnDestroy, so without this a focus return would
    // restart the recording on a disabled object.
    resumeOnFocus_ = false;
}

void MicInput::OnDestroy() {
    // The listener captures this, so it must not outlive the object.
    Application::focusChanged().Remove(focusToken_);
    EndRecording();
}

void MicInput::StartMic() {
    InitMic();
    // A second start (the camera app opened again) must not run two mouth loops.
    CancelInvoke(&MicInput::UpdateMouth);
    Invoke(&MicInput::UpdateMouth, mouthUpdateInterval);
}

void MicInput::StopMicrophone() {
    CancelInvoke(&MicInput::UpdateMouth);
    EndRecording();
    resumeOnFocus_ = false;
    CloseMouth();
}

void MicInput::InitMic() {
    // A new clip starts empty: a count left from the last one would let LevelMax read samples not
    // yet written.
    recorded_ = 0;
    lastPosition_ = 0;
    _clipRecord = nullptr;
    _isInitialized = false;
    if (_device.empty()) {
        const std::vector<std::string> names = source ? source->Devices() : std::vector<std::string>{};
        if (names.empty()) {
            if (!warnedNoMic_) Debug::LogWarning("MicInput: no microphone (or no permission): the face stays quiet");
            warnedNoMic_ = true;
            return;
        }
        _device = names.front();
    }
    _clipRecord = source->Start(_device, true, kRingSeconds, kFrequency);
    if (!_clipRecord) {
        if (!warnedNoMic_) Debug::LogWarningF("MicInput: cannot record from \"", _device, "\": the face stays quiet");
        warnedNoMic_ = true;
        return;
    }
    _isInitialized = true;
    // Set only after a successful start and kept through a focus loss, which is how OnFocus tells
    // a broken recording from a stopped one.
    resumeOnFocus_ = true;
}

void MicInput::EndRecording() {
    if (_isInitialized && source) source->End(_device);
    _isInitialized = false;
}

float MicInput::LevelMax() {
    if (!_isInitialized || !_clipRecord || !source) return 0.f;
    const int length = _clipRecord->samples();
    // The ring must hold at least window + 1 samples, so that adding length once below is enough
    // to bring a negative start back into range.
    if (length <= _sampleWindow) return 0.f;
    // The position of the device we record, not the default one.
    const int pos = std::clamp(source->Position(_device), 0, length - 1);
    // In a ring of 1000, going from 950 to 50 gives -900, then 100 samples moved.
    int moved = pos - lastPosition_;
    if (moved < 0) moved += length;  // wrapped since the last look (a ring is far longer than a look)
    recorded_ += moved;
    lastPosition_ = pos;
    if (recorded_ < _sampleWindow + 1) return 0.f;  // not yet a whole window behind the writer
    // With a window of 128 and pos 50 in a ring of 1000, start is -79, then 921.
    int start = pos - (_sampleWindow + 1);
    if (start < 0) start += length;  // the window runs across the ring's end
    std::vector<float> window(static_cast<std::size_t>(_sampleWindow));
    if (!_clipRecord->GetData(window, start)) return 0.f;
    // Squaring drops the sign and favours loud samples: -0.5 counts as 0.25, 0.1 as 0.01.
    float peak = 0.f;
    for (float s : window) peak = std::max(peak, s * s);
    return peak;
}

void MicInput::UpdateMouth() {
    MicLoudness = LevelMax();
    smoothVolume = Mathf::Lerp(smoothVolume, MicLoudness, kSmoothRate * Time::deltaTime());
    // With maxVolume 1, a smoothed level of 0.35 passes 0.1 and 0.3 but not 0.5: shape 2, drawn at
    // scale 1.35.
    int shape = 0;
    while (shape < 3 && smoothVolume >= kShapeShares[shape] * maxVolume) ++shape;
    ShowMouth(shape, 1.f + smoothVolume);
    if (Transform* t = eyebrows.get()) t->SetLocalPosition({0.0024f, 0.025f * smoothVolume, 0.1584f});
    if (Transform* t = beard.get()) t->SetLocalPosition({0.f, -0.015f * smoothVolume, 0.f});
    if (Transform* t = moustache.get()) t->SetLocalPosition({0.f, 0.015f * smoothVolume, 0.f});
    Invoke(&MicInput::UpdateMouth, mouthUpdateInterval);
}

// The shape indexes mouthSprites directly, so it must be 0 to 3.
void MicInput::ShowMouth(int shape, float scale) {
    shape_ = shape;
    for (int i = 0; i < 4; ++i) SetActive(mouthSprites[static_cast<std::size_t>(i)], i == shape);
    if (Transform* t = mouthSprites[static_cast<std::size_t>(shape)].get())
        t->SetLocalScale(Vector3::one * scale);
}

void MicInput::CloseMouth() {
    smoothVolume = 0.f;
    MicLoudness = 0.f;
    ShowMouth(0, 1.f);
}

void MicInput::CloseEyes() {
    // With both eyes missing the blink chain ends here, as nothing re-arms it; one eye is enough
    // to keep it going.
    if (!Eyes[0] && !Eyes[1]) return;
    for (const Ref<Transform>& eye : Eyes)
        if (Transform* t = eye.get()) t->SetLocalScale({1.f, 0.1f, 1.f});
    Invoke(&MicInput::OpenEyes, kBlinkShutSeconds);
    // Whole seconds 1 to 4.
    Invoke(&MicInput::CloseEyes, static_cast<float>(dice.Range(1, 5)));
}

void MicInput::OpenEyes() {
    if (!Eyes[0] && !Eyes[1]) return;
    for (const Ref<Transform>& eye : Eyes)
        if (Transform* t = eye.get()) t->SetLocalScale(Vector3::one);
}

void MicInput::OnFocus(bool focused) {
    if (!focused) {
        EndRecording();
        return;
    }
    // Only a recording the focus loss broke comes back; the mouth loop was never stopped.
    if (!_isInitialized && resumeOnFocus_) InitMic();
}
