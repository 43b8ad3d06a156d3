/*
 * Pairs each clip of the sound library's "word" group with its text, using the clip's position in
 * the group as the word id.
 */
#include "content/online/MatchVoices.h"

#include "content/sound/SoundLibrary.h"
#include "content/sound/SoundRecipes.h"

namespace MatchVoices {

std::vector<QuoteWord> Words() {
    const auto clips = SoundLibrary::Group("word");
    std::vector<QuoteWord> words;
    words.reserve(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        words.push_back({SoundRecipes::VoiceWordText(static_cast<int>(i)), clips[i]});
    }
    return words;
}

}  // namespace MatchVoices
