/*
 * Builds clips and serves their interleaved samples, which are given up front, made on first read
 * or captured into a ring. Each factory passes ValidFormat before constructing, so later code can
 * divide by the channel count. Readers first call Made(), which runs a deferred clip's maker once
 * to fill frames_ and samples_ and does nothing for other clips. GetData and SetData then index
 * samples_ with wrap-around, while recordings are read through RecordingSample, which maps clip
 * positions to ring slots.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/app/Debug.h"

AudioClip::AudioClip(std::string_view name, int frames, int channels, int frequency)
    : name_(name), frames_(frames), channels_(channels), frequency_(frequency) {}

bool AudioClip::ValidFormat(std::string_view name, int channels, int frequency) {
    if (channels < 1 || channels > kMaxChannels) {
        Debug::LogErrorF("audio clip \"", name, "\": ", channels, " channels is not 1..",
                         kMaxChannels);
        return false;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        Debug::LogErrorF("audio clip \"", name, "\": ", frequency, " Hz is not 1..", kMaxFrequency);
        return false;
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, std::span<const float> samples,
                                             int channels, int frequency) {
    if (!ValidFormat(name, channels, frequency)) return nullptr;
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Debug::LogErrorF("audio clip \"", name, "\": ", samples.size(),
                         " samples is not a whole number of ", channels, "-channel frames");
        return nullptr;
    }
    const int frames = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
    std::shared_ptr<AudioClip> clip(new AudioClip(name, frames, channels, frequency));
    clip->samples_.assign(samples.begin(), samples.end());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, int lengthSamples, int channels,
                                             int frequency) {
    if (!ValidFormat(name, channels, frequency)) return nullptr;
    if (lengthSamples < 0) {
        Debug::LogErrorF("audio clip \"", name, "\": negative length ", lengthSamples);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(name, lengthSamples, channels, frequency));
    clip->samples_.assign(static_cast<std::size_t>(lengthSamples) * channels, 0.f);
    return clip;
}

struct AudioClip::Deferred {
    std::once_flag once;
    std::function<std::vector<float>()> make;
    std::atomic<bool> done{false};
};

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string_view name,
                                                     std::function<std::vector<float>()> make,
                                                     int channels, int frequency) {
    if (!ValidFormat(name, channels, frequency) || !make) return nullptr;
    // The length stays 0 until the maker has run, so members must call Made() before they trust
    // frames_ or samples_.
    std::shared_ptr<AudioClip> clip(new AudioClip(name, 0, channels, frequency));
    clip->deferred_ = std::make_shared<Deferred>();
    clip->deferred_->make = std::move(make);
    return clip;
}

void AudioClip::MakeDeferred() const {
    Deferred& d = *deferred_;
    // Acquire here pairs with the release store at the end, so a reader that sees done also sees
    // the finished frames_ and samples_ and skips call_once. Readers that arrive during the making
    // wait in call_once. The maker must not read this same clip, since that would re-enter the
    // flag and could hang.
    if (d.done.load(std::memory_order_acquire)) return;
    std::call_once(d.once, [&] {
        // Samples are the clip's contents, not its identity: filling them in on first read
        // is invisible to every reader, hence the const_cast.
        auto* self = const_cast<AudioClip*>(this);
        std::vector<float> made = d.make();
        // Frees whatever the maker captured, as it is not needed again.
        d.make = nullptr;
        if (made.empty() || made.size() % static_cast<std::size_t>(channels_) != 0) {
            Debug::LogErrorF("audio clip \"", name_, "\": made ", made.size(),
                             " samples, not whole ", channels_, "-channel frames; silent");
            made.assign(static_cast<std::size_t>(channels_), 0.f);
        }
        self->frames_ = static_cast<int>(made.size() / static_cast<std::size_t>(channels_));
        self->samples_ = std::move(made);
        d.done.store(true, std::memory_order_release);
    });
}

bool AudioClip::loadedAudioData() const {
    return !deferred_ || deferred_->done.load(std::memory_order_acquire);
}

std::shared_ptr<AudioClip> AudioClip::CreateRecording(std::string_view name, int lengthSamples,
                                                      int frequency, int ringSamples) {
    if (!ValidFormat(name, 1, frequency) || lengthSamples < 1 || ringSamples < 1) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(name, lengthSamples, 1, frequency));
    clip->recording_ = true;
    // RecordingSample looks back less than one clip length, so ring slots beyond that would never
    // be read.
    clip->samples_.assign(static_cast<std::size_t>(std::min(ringSamples, lengthSamples)), 0.f);
    return clip;
}

// A ring's slots are not in clip order, so recordings give nothing here and are read through
// GetData. For other clips the span shows live storage: SetData changes it in place and never
// resizes it.
std::span<const float> AudioClip::data() const {
    Made();
    if (recording_) return {};
    return samples_;
}

void AudioClip::WriteRecording(std::span<const float> captured) {
    if (!recording_) return;
    // At least 1, as CreateRecording refuses a smaller length or ring, so the modulo below cannot
    // divide by zero.
    const std::size_t ring = samples_.size();
    // The ring slot of a clip position follows the total count, so positions stay in step
    // with the clip however often it wraps.
    for (float s : captured) {
        samples_[static_cast<std::size_t>(written_ % static_cast<std::int64_t>(ring))] = s;
        ++written_;
    }
    ++version_;
}

// The newest sample recorded at clip position `frame`, or silence if the ring no longer
// holds it (or it was never written).
float AudioClip::RecordingSample(int frame) const {
    if (written_ == 0) return 0.f;
    const std::int64_t length = frames_;
    const std::int64_t newest = written_ - 1;  // absolute index of the last sample
    // The last absolute index at or before `newest` that lands on `frame`.
    const std::int64_t back = ((newest % length) - frame + length) % length;
    // With length 10, a ring of 4 and 13 samples written, newest is 12. Frame 1 gives back 1 and
    // absolute 11, still held in slot 3; frame 5 gives back 7 and absolute 5, already overwritten,
    // so it reads as silence.
    const std::int64_t absolute = newest - back;
    if (absolute < 0 || newest - absolute >= static_cast<std::int64_t>(samples_.size())) {
        return 0.f;
    }
    return samples_[static_cast<std::size_t>(absolute % static_cast<std::int64_t>(samples_.size()))];
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    Made();
    // The max lets offset 0 through for a clip of no frames, where only an empty request succeeds.
    if (offsetSamples < 0 || offsetSamples >= std::max(frames_, 1)) return false;
    if (frames_ == 0) return out.empty();
    if (recording_) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = RecordingSample(static_cast<int>((offsetSamples + i) % frames_));
        }
        return true;
    }
    const std::size_t total = samples_.size();
    // Offsets count frames but the index counts samples: frame 3 of a stereo clip starts at 6. A
    // request longer than the clip repeats it.
    std::size_t from = static_cast<std::size_t>(offsetSamples) * channels_;
    for (float& s : out) {
        s = samples_[from];
        from = (from + 1) % total;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    // Making comes first, otherwise a deferred clip would still have no frames and be refused.
    Made();
    if (recording_ || frames_ == 0 || offsetSamples < 0 || offsetSamples >= frames_) {
        Debug::LogErrorF("audio clip \"", name_, "\": cannot write at sample ", offsetSamples);
        return false;
    }
    const std::size_t total = samples_.size();
    std::size_t to = static_cast<std::size_t>(offsetSamples) * channels_;
    for (float s : data) {
        samples_[to] = s;
        to = (to + 1) % total;
    }
    ++version_;
    return true;
}
