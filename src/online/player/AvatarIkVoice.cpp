// The body rig's voice: the player's three-word line and the dance tune, on every copy (the
// owner's too, whose rig is switched off: timed calls run on regardless).

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "online/interface/QuoteList.h"
#include "online/player/AvatarIk.h"

void AvatarIk::DeclareVoice(Declarations<AvatarIk>& d) { d.Method("PlayQuote", &AvatarIk::PlayQuote); }

AudioSource* AvatarIk::Voice() {
    if (!aud) aud = gameObject()->GetComponent<AudioSource>();
    return aud.get();
}

bool AvatarIk::IsSpeaking() const { return IsInvoking(&AvatarIk::PlayQuote); }

void AvatarIk::PlayQuote() {
    // A word still to come: the line is being spoken, a new request changes nothing.
    if (IsSpeaking()) return;
    const QuoteList* list = QuoteList::Instance();
    if (!list) {
        Debug::LogError("voice line: no word list on the cross-scene object");
        return;
    }
    if (currentWord < 0 || currentWord > 2) currentWord = 0;
    const auto clip = list->ClipOf(myQuote[static_cast<std::size_t>(currentWord)]);
    AudioSource* v = Voice();
    if (v && clip) v->PlayOneShot(clip);
    if (Animator* face = faceAnim.get()) face->SetTrigger("Speak");
    ++currentWord;
    if (currentWord <= 2) {
        // The wait is the coming word's own length, not the one just started.
        const auto next = list->ClipOf(myQuote[static_cast<std::size_t>(currentWord)]);
        Invoke(&AvatarIk::PlayQuote, next ? next->length() : 0.f);
    } else {
        currentWord = 0;
    }
}

void AvatarIk::PlayAudio(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* v = Voice();
    if (!v || !clip) return;
    v->PlayOneShot(clip);
}
