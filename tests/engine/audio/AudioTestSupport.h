#pragma once

// Helpers shared by the audio tests: generated tones and measurements of rendered output.

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

constexpr int kRate = 44100;

// A full-scale sine, `seconds` long, mono.
inline std::shared_ptr<AudioClip> Tone(float hz, float seconds, int rate = kRate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = std::sin(2.f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / rate);
    }
    return AudioClip::Create("tone", s, 1, rate);
}

// Root mean square of every `stride`-th sample from `first`.
inline float Rms(std::span<const float> s, int stride = 1, int first = 0) {
    double sum = 0;
    int n = 0;
    for (std::size_t i = first; i < s.size(); i += stride, ++n) sum += double(s[i]) * s[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
}

// Frequency from upward zero crossings of a mono signal.
inline float Frequency(std::span<const float> s, int rate = kRate) {
    int first = -1, last = -1, crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.f && s[i] >= 0.f) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++crossings;
        }
    }
    if (crossings < 2) return 0.f;
    return static_cast<float>(crossings - 1) * rate / static_cast<float>(last - first);
}

}  // namespace audiotest
