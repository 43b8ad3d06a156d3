/*
 * Keeps a clip position for each voice without making sound. Play sets the position in frames,
 * Advance moves it by time and pitch, and a voice reaching the end wraps round or stops. The
 * paused flag counts only while playing is set, so a voice is playing, paused or stopped.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(int voice) const {
    return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

int SilentAudioBackend::CreateVoice() {
    const int id = nextId_++;
    voices_.emplace(id, Voice{});
    return id;
}

void SilentAudioBackend::Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop,
                              float fromSeconds) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    v->clip = clip;
    v->loop = loop;
    // Seconds become frames within the clip: 0.5 s at 44100 Hz is frame 22050. A start past the
    // end is held at the end, and the next Advance finishes or wraps the voice.
    v->frame = std::clamp(static_cast<double>(fromSeconds) * clip->frequency(), 0.0,
                          static_cast<double>(clip->samples()));
    v->playing = clip->samples() > 0;
    v->paused = false;
}

void SilentAudioBackend::Stop(int voice) {
    if (Voice* v = Find(voice)) {
        v->playing = v->paused = false;
        v->frame = 0;
    }
}

void SilentAudioBackend::SetPaused(int voice, bool paused) {
    if (Voice* v = Find(voice); v && v->playing) v->paused = paused;
}

void SilentAudioBackend::SetLoop(int voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void SilentAudioBackend::Apply(int voice, const VoiceParams& params) {
    // Gain and direction do not affect timing, so pitch is the one value kept.
    if (Voice* v = Find(voice)) v->pitch = params.pitch;
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing && !v->paused;
}

bool SilentAudioBackend::IsPaused(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing && v->paused;
}

float SilentAudioBackend::Time(int voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->clip || !v->playing) return 0.f;
    return static_cast<float>(v->frame / v->clip->frequency());
}

void SilentAudioBackend::SetTime(int voice, float seconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    v->frame = std::clamp(static_cast<double>(seconds) * v->clip->frequency(), 0.0,
                          static_cast<double>(v->clip->samples()));
}

void SilentAudioBackend::Advance(float seconds) {
    for (auto& [id, v] : voices_) {
        if (!v.playing || v.paused || !v.clip) continue;
        const double length = v.clip->samples();
        // Half a second at pitch 2 moves a 44100 Hz clip by 44100 frames. A negative pitch holds
        // the position still.
        v.frame += static_cast<double>(seconds) * std::max(v.pitch, 0.f) * v.clip->frequency();
        if (v.frame < length) continue;
        if (v.loop && length > 0) {
            // One step can pass the end several times: frame 250 of a 100-frame clip becomes 50.
            v.frame = std::fmod(v.frame, length);
        } else {
            v.playing = false;
            v.frame = 0;
        }
    }
}
