#pragma once

// A sound: PCM samples in -1..1, interleaved by channel, at a sample rate. Clips are shared
// assets (std::shared_ptr) that sources play; content synthesises most of the game's clips
// and a few come from WAV files. A microphone recording is a clip too: its samples are a
// ring of the newest couple of seconds inside a longer clip (see Microphone).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AudioClip {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 384000;

    // A clip holding `samples` (interleaved, channels × frames long). Null, with an error,
    // for a bad channel count or frequency or a length that is not whole frames.
    static std::shared_ptr<AudioClip> Create(std::string_view name, std::span<const float> samples,
                                             int channels, int frequency);
    // A silent clip `lengthSamples` frames long, to fill with SetData.
    static std::shared_ptr<AudioClip> Create(std::string_view name, int lengthSamples, int channels,
                                             int frequency);
    // PCM (8, 16, 24, 32 bit) or float (32, 64 bit) WAV. Null, with one error line, for a
    // file that cannot be read or is not such a WAV.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> FromWavBytes(std::span<const std::uint8_t> bytes,
                                                   std::string_view name);
    // A clip whose samples `make` produces (interleaved, whole frames) the first time anyone
    // reads them: its length, its data, or LoadAudioData. Synthesised sounds are made this
    // way, so a run pays only for the sounds it plays. Safe to read from several threads;
    // `make` runs once. A result that is not whole frames reads as one silent frame.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string_view name,
                                                     std::function<std::vector<float>()> make,
                                                     int channels, int frequency);

    const std::string& name() const { return name_; }
    int samples() const { Made(); return frames_; }  // frames: samples per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }

    // Makes a deferred clip's samples now (a loading screen's time is a good moment); does
    // nothing for a clip that has them. loadedAudioData() is false until they exist.
    void LoadAudioData() const { Made(); }
    bool loadedAudioData() const;

    // Copies interleaved samples starting at frame `offsetSamples` into `out`, wrapping
    // around the end of the clip. False (and nothing copied) for an offset outside the clip.
    bool GetData(std::span<float> out, int offsetSamples) const;
    // Writes interleaved samples from frame `offsetSamples` on, wrapping around the end.
    bool SetData(std::span<const float> data, int offsetSamples);

    // Bumped by every SetData, so back ends know to upload the samples again.
    std::uint64_t version() const { return version_; }
    // The whole clip, interleaved; empty for a recording.
    std::span<const float> data() const;

    // A mono recording clip `lengthSamples` long that keeps only the newest
    // `ringSamples`; older positions read as silence.
    static std::shared_ptr<AudioClip> CreateRecording(std::string_view name, int lengthSamples,
                                                      int frequency, int ringSamples);
    // Appends captured samples at the write position, wrapping at the clip's end; the
    // write position is the number written so far modulo the length.
    void WriteRecording(std::span<const float> captured);

private:
    AudioClip(std::string_view name, int frames, int channels, int frequency);
    static bool ValidFormat(std::string_view name, int channels, int frequency);
    float RecordingSample(int frame) const;
    void Made() const {
        if (deferred_) MakeDeferred();
    }
    void MakeDeferred() const;

    std::string name_;
    int frames_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> samples_;
    std::uint64_t version_ = 0;
    // Recordings only: the ring of the newest samples and the total written so far.
    bool recording_ = false;
    std::int64_t written_ = 0;
    // Deferred clips only: the maker and the flag that runs it once. frames_ and samples_
    // are written inside that one run, before any reader past Made() sees them.
    struct Deferred;
    std::shared_ptr<Deferred> deferred_;
};
