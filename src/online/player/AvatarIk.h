#pragma once

// The rig on every player object's third-person body. This much of it keeps what the player
// is dressed in and his voice line; dressing the body, the head's look-at, the gun's aim
// and the left hand, speech and the spawn-protection outline come with the avatar rig.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "shared/Costume.h"

class Animator;
class AudioClip;
class AudioSource;

class AvatarIk final : public Behaviour {
public:
    // On the owner's copy the cross-scene costume itself (handed over at creation), so a
    // change in the store shows here too; elsewhere this copy's own.
    std::shared_ptr<Costume> myCostume = std::make_shared<Costume>();
    std::array<std::int32_t, 3> myQuote{};  // the voice line's word ids
    float quotePitch = 1.f;                 // the voice's pitch
    Vector3 lookAtPos;                      // where the player looks
    bool IsAiming = false;
    int costumesShown = 0;  // how many times the body was dressed

    void SetMyCostume(std::int32_t head, std::int32_t eye, std::int32_t moustache, std::int32_t beard,
                      std::int32_t skin, std::int32_t shirt, std::int32_t pant, std::int32_t shoes);
    void SetMyQuote(std::int32_t w1, std::int32_t w2, std::int32_t w3, float p);

    // ---- speaking the voice line (AvatarIkVoice.cpp) ----
    Ref<AudioSource> aud;      // the voice; the owner's copy speaks through the root's source
    Ref<Animator> faceAnim;    // the face's animator (trigger "Speak"); none: no mouth moves
    int currentWord = 0;       // index in myQuote of the next word to speak
    // Speaks the next word of the line and schedules the one after it by that word's own
    // length; back at the first word after the third. Does nothing while a word is pending.
    void PlayQuote();
    // Plays `clip` once on the voice (the dance tune).
    void PlayAudio(const std::shared_ptr<AudioClip>& clip);
    // Whether the next word of a line is still to come.
    bool IsSpeaking() const;
    // The voice: `aud`, or the rig object's own source when none was given.
    AudioSource* Voice();
    static void Declare(Declarations<AvatarIk>& d);  // "PlayQuote"
    // ---- end of speaking the voice line ----
};
