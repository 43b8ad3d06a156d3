#pragma once

// A sound emitter on a game object: plays its clip (once or looping) and any number of
// overlapping one-shots, at its volume and pitch, through an optional mixer group, heard
// from the active AudioListener. spatialBlend 0 is a flat 2D sound; 1 is fully placed in
// the world, fading with distance from minDistance to maxDistance and shifted by Doppler.
// Fields may be changed at any time; the audio system applies them every frame.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/audio/MotionTracker.h"
#include "engine/math/Vector3.h"

class AudioClip;
class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;   // null: straight to the listener
    float volume = 1.f;          // 0..1
    float pitch = 1.f;           // playback rate; 2 is an octave up
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;     // plays the clip whenever the source is enabled
    float spatialBlend = 0.f;    // 0 = 2D, 1 = 3D
    float minDistance = 1.f;     // metres: full volume inside
    float maxDistance = 500.f;   // metres: logarithmic fading stops here, linear reaches 0
    float dopplerLevel = 1.f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    void Play();
    void Stop();                 // the clip and every one-shot
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever else plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);
    // Plays the clip at a point from a temporary object that goes away when it ends.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                float volume = 1.f);

    // True while the clip or any one-shot is playing (not while paused).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // The audio system's view of this source.
    struct Voices {
        Voices() = default;
        // A copied source (Instantiate) starts silent: voices belong to one source.
        Voices(const Voices&) {}
        Voices& operator=(const Voices&) = delete;
        // Forgets every voice (the back end has let them go).
        void Clear() {
            main = 0;
            oneShots.clear();
            paused = registered = false;
            motion.Reset();
        }
        struct OneShot {
            int voice = 0;
            float volumeScale = 1.f;
        };
        int main = 0;
        std::vector<OneShot> oneShots;
        bool paused = false;
        bool registered = false;    // in the audio system's list of sounding sources
        MotionTracker motion;       // the object's velocity, for Doppler
    };
    Voices& voices() { return voices_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetPaused(bool paused);
    void ReleaseVoices();
    Voices voices_;
};
