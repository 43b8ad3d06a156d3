#include "online/interface/QuoteList.h"

#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

std::string QuoteList::Key(int slot) { return "W" + std::to_string(slot); }

void QuoteList::Start() {
    for (int slot = 0; slot < 3; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        std::int32_t id = PlayerPrefs::GetInt(Key(slot), kDefaultQuote[i]);
        // A stored id the list does not have (a damaged file, a list grown shorter) would
        // leave the slot silent on every client: the slot takes its first-run word.
        if (!allWords.empty() && (id < 0 || static_cast<std::size_t>(id) >= allWords.size())) {
            Debug::LogErrorF("voice line: stored word ", id, " of slot ", slot, " is not in the list, using ",
                             kDefaultQuote[i]);
            id = kDefaultQuote[i];
        }
        myQuote[i] = id;
    }
}

const QuoteWord* QuoteList::Word(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= allWords.size()) {
        Debug::LogErrorF("voice line: no word ", id, " in a list of ", allWords.size());
        return nullptr;
    }
    return &allWords[static_cast<std::size_t>(id)];
}

std::shared_ptr<AudioClip> QuoteList::ClipOf(std::int32_t id) const {
    const QuoteWord* w = Word(id);
    return w ? w->clip : nullptr;
}

QuoteList* QuoteList::Instance() {
    ProgressManager* pm = ProgressManager::Instance();
    return pm ? pm->gameObject()->GetComponent<QuoteList>() : nullptr;
}
