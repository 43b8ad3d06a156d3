#pragma once

// The player's voice line: three words from the game's word list, spoken one after another
// at a chosen pitch. It lives on the cross-scene object (beside ProgressManager) for the whole
// run; the networked player sends it to the others and the body rig speaks it in the match.
// The chosen words are kept between runs in "W0", "W1" and "W2"; the pitch only for the run.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class AudioClip;

// One word of the list: the text on its buttons and its recording.
struct QuoteWord {
    std::string word;
    std::shared_ptr<AudioClip> clip;
};

class QuoteList final : public Behaviour {
public:
    // What a line is before the player picks any word (no key stored yet).
    static constexpr std::array<std::int32_t, 3> kDefaultQuote{0, 5, 12};

    std::vector<QuoteWord> allWords;         // the word list, in id order (content)
    std::array<std::int32_t, 3> myQuote{};   // the word ids of slots 0, 1, 2
    float myPitch = 1.f;                     // the voice's pitch

    // The preference key of slot `slot` (0-2): "W0", "W1", "W2".
    static std::string Key(int slot);
    // The word with id `id`, or null (logged) when the list has none.
    const QuoteWord* Word(std::int32_t id) const;
    // The clip of word `id`, or null when there is no such word or it has no recording.
    std::shared_ptr<AudioClip> ClipOf(std::int32_t id) const;

    // The one on the cross-scene object, or null when the boot scene made none.
    static QuoteList* Instance();

protected:
    void Start() override;
};
