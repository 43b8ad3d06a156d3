#include "engine/audio/AudioClip.h"

#include <algorithm>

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

std::shared_ptr<AudioClip> AudioClip::CreateRecording(std::string_view name, int lengthSamples,
                                                      int frequency, int ringSamples) {
    if (!ValidFormat(name, 1, frequency) || lengthSamples < 1 || ringSamples < 1) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip(name, lengthSamples, 1, frequency));
    clip->recording_ = true;
    clip->samples_.assign(static_cast<std::size_t>(std::min(ringSamples, lengthSamples)), 0.f);
    return clip;
}

std::span<const float> AudioClip::data() const {
    if (recording_) return {};
    return samples_;
}

void AudioClip::WriteRecording(std::span<const float> captured) {
    if (!recording_) return;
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
    const std::int64_t absolute = newest - back;
    if (absolute < 0 || newest - absolute >= static_cast<std::int64_t>(samples_.size())) {
        return 0.f;
    }
    return samples_[static_cast<std::size_t>(absolute % static_cast<std::int64_t>(samples_.size()))];
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples >= std::max(frames_, 1)) return false;
    if (frames_ == 0) return out.empty();
    if (recording_) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = RecordingSample(static_cast<int>((offsetSamples + i) % frames_));
        }
        return true;
    }
    const std::size_t total = samples_.size();
    std::size_t from = static_cast<std::size_t>(offsetSamples) * channels_;
    for (float& s : out) {
        s = samples_[from];
        from = (from + 1) % total;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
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
