#pragma once

// The simple clip player for the few objects with no state machine (a police driver's loop,
// a door swing): named clips, Play by name, a cross-fade, Stop and isPlaying. Its clips
// drive fields and send events exactly as an Animator's do; it steps on scaled frame time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipBinder.h"
#include "engine/core/Behaviour.h"

class AnimationClip;

class Animation final : public Behaviour {
public:
    // One clip's playback.
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float time = 0;  // seconds
        float speed = 1;
        float weight = 0;  // current share of the blend
        float targetWeight = 1;
        float fadeSpeed = 0;   // weight per second while cross-fading; 0 jumps
        bool enabled = false;  // playing
        bool fresh = true;     // not yet evaluated since it started
        float normalizedTime() const;
    };

    Animation();
    Animation(const Animation& other);

    std::shared_ptr<AnimationClip> clip;  // the default clip, also added under its name
    bool playAutomatically = true;        // play the default clip when first started

    // Adds or replaces the clip called `name` (the clip's own name when empty).
    void AddClip(std::shared_ptr<AnimationClip> c, std::string name = {});
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The playback of a clip, to read or set its time and speed; valid for this call only.
    State* GetState(std::string_view name);

    // Plays the clip at once, stopping the others; a clip already playing is not rewound.
    // False (and a log line) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Fades the clip in and the others out over `fadeLength` seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops and rewinds every clip, or the one named.
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Advances the playing clips by `deltaTime` seconds now, as the frame loop does.
    void Tick(float deltaTime);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;

    std::vector<State> states_;
    ClipBinder binder_;
};
