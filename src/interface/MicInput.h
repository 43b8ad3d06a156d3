#pragma once

// A cartoon face worked by the microphone: it records into a short ring, measures the
// newest samples ten times a second, opens the mouth in four steps by loudness, swells the
// shown mouth, lifts the eyebrows and moustache and drops the beard with the smoothed
// loudness, and blinks at random. With no microphone (or no permission) it says so once
// and keeps the mouth closed; the blinking goes on.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"

class AudioClip;
class Transform;

// Where the face's samples come from: the device microphone in the game, a script in tests.
class MicSampleSource {
public:
    virtual ~MicSampleSource() = default;
    // Capture device names; empty with no microphone or no permission.
    virtual std::vector<std::string> Devices() = 0;
    // Starts recording `device` into a clip `lengthSeconds` long (wrapping when `loop`);
    // null when it cannot.
    virtual std::shared_ptr<AudioClip> Start(const std::string& device, bool loop,
                                             int lengthSeconds, int frequency) = 0;
    virtual void End(const std::string& device) = 0;
    // The write position in `device`'s recording clip, 0..length-1.
    virtual int Position(const std::string& device) = 0;
};

// The engine's microphone.
std::shared_ptr<MicSampleSource> DeviceMicrophone();

class MicInput final : public Behaviour {
public:
    static constexpr int kRingSeconds = 1;      // the recording ring, far longer than a window
    static constexpr int kFrequency = 44100;
    static constexpr float kFirstBlinkSeconds = 5.f;
    static constexpr float kBlinkShutSeconds = 0.1f;

    float MicLoudness = 0.f;            // the last measured peak power
    float mouthUpdateInterval = 0.1f;   // seconds between loudness updates
    float maxVolume = 0.2f;             // the loudness that counts as full
    // Closed (0) to widest (3); the first has at least four children, one shown at start.
    std::array<Ref<Transform>, 4> mouthSprites;
    Ref<Transform> eyebrows;
    Ref<Transform> beard;
    Ref<Transform> moustache;
    std::array<Ref<Transform>, 2> Eyes;
    std::string _device;                // empty: the first device
    bool _isInitialized = false;        // recording runs
    std::shared_ptr<AudioClip> _clipRecord;
    int _sampleWindow = 128;            // samples per measurement
    float smoothVolume = 0.f;
    // Where samples come from; the device microphone when the scene leaves it empty.
    std::shared_ptr<MicSampleSource> source;
    // The face's own dice (the closed look, the blinks), apart from the world's sequence.
    RandomGenerator dice{0xB11Cu};

    void StartMic();
    void StopMicrophone();
    void InitMic();
    float LevelMax();
    void UpdateMouth();
    void CloseEyes();
    void OpenEyes();

    // Samples recorded since InitMic, counted across the ring's wraps.
    std::int64_t RecordedSamples() const { return recorded_; }
    int MouthShape() const { return shape_; }

    static void Declare(Declarations<MicInput>& d);
    // "StartMic", "StopMicrophone", "InitMic", "UpdateMouth", "CloseEyes", "OpenEyes"

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnFocus(bool focused);
    void EndRecording();
    void ShowMouth(int shape, float scale);
    void CloseMouth();

    std::uint64_t focusToken_ = 0;
    std::int64_t recorded_ = 0;
    int lastPosition_ = 0;
    int shape_ = 0;
    bool warnedNoMic_ = false;
    bool resumeOnFocus_ = false;  // a recording runs that a focus loss may break
};
