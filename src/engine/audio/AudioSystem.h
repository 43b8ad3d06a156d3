#pragma once

// The audio of one engine context: owns the back end (OpenAL on the sound device; silence
// when headless or when the machine has none, logged once; a loopback device for tests),
// knows the sounding sources and the listeners, and once a frame turns every source's
// fields, its mixer group, the listener and their motion into each voice's gain, pitch and
// direction. Voices keep real time: slow motion does not slow them unless a mixer pitch
// says so.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class AudioSource;
class AudioListener;
class OpenALAudioBackend;

class AudioSystem final : public EngineSystem {
public:
    // After LateUpdate's camera moves, as the frame's last word on positions.
    static constexpr int kOrder = 900;
    static constexpr float kSpeedOfSound = 343.3f;  // m/s, for Doppler

    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Get();

    // Back end choice. The first sound picks one by itself; these replace it (voices of the
    // old one are dropped, so call them before playing anything).
    void UseSilent();
    // False (and the back end unchanged) when the library has no loopback device.
    bool UseLoopback(int frequency, int channels);
    // Loopback only: mixes the next out.size() / channels frames.
    bool RenderLoopback(std::span<float> out);
    std::string_view backendName();
    AudioBackend& backend();

    // Sources call these as they start sounding.
    void Track(AudioSource& source);
    // Works out and applies the source's voice parameters now.
    void Refresh(AudioSource& source);

    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    AudioListener* activeListener() const;
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);

    void BeginFrame() override;
    void FixedStep(float dt) override;
    void PostLateUpdate() override;

private:
    void Replace(std::unique_ptr<AudioBackend> backend);
    VoiceParams ParamsFor(AudioSource& source) const;
    // Drops finished one-shots; false once nothing of the source sounds any more.
    bool Prune(AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    OpenALAudioBackend* loopback_ = nullptr;   // backend_ when it is a loopback device
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    float listenerVolume_ = 1.f;
    bool warnedManyListeners_ = false;
};
