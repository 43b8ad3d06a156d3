/*
 * Lets the player put together a three-word voice line, choose its pitch and hear it. Start fills
 * the panel with a button per word, then shows the stored words and the current pitch.
 * OpenWordList selects a slot, and SetWord, called from a word button, fills that slot, so the
 * selection has to come first. The line and pitch live in the shared QuoteList, which outlasts
 * this screen, and the picked words also go to PlayerPrefs. PlayQuote speaks the line by
 * rescheduling itself until the last slot is done.
 */
#include "online/interface/QuoteMaker.h"

#include <string>

#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/interface/QuoteList.h"

namespace {
// Bounds the indexes into wordButtons and QuoteList's myQuote. myQuote has three elements, so a
// larger value here would read and write past its end.
constexpr int kSlots = 3;
}  // namespace

// The name "SetWord" is also the string BuildWordButtons gives its listeners, so the two must be
// changed together.
void QuoteMaker::Declare(Declarations<QuoteMaker>& d) {
    d.Method("OpenWordList", &QuoteMaker::OpenWordList);
    d.Method("SetWord", &QuoteMaker::SetWord);
    d.Method("SetPitch", &QuoteMaker::SetPitch);
    d.Method("PlayMyQuote", &QuoteMaker::PlayMyQuote);
    d.Method("PlayQuote", &QuoteMaker::PlayQuote);
}

// ---- creation and first frame ------------------------------------------------------------------

void QuoteMaker::Awake() {
    // May still be null here; List() repeats the search on later use.
    list = QuoteList::Instance();
    aud = gameObject()->GetComponent<AudioSource>();
}

QuoteList* QuoteMaker::List() {
    // The cross-scene object is made by the boot scene; a lobby opened on its own finds none.
    if (!list) list = QuoteList::Instance();
    // Once found, the list is kept and not searched for again. The result can be null, so callers
    // have to test it.
    return list.get();
}

// Finds the panel by position, as the first child of the first child, so reordering the hierarchy
// changes what is returned. Null when either level is missing.
GameObject* QuoteMaker::WordList() const {
    Transform* holder = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    Transform* panel = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
    return panel ? panel->gameObject() : nullptr;
}

void QuoteMaker::Start() {
    BuildWordButtons();
    const QuoteList* words = List();
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        Text* label = wordButtons[i].get();
        // Without a label or a list the slot is skipped and its text stays as the scene has it.
        if (!label || !words) continue;
        const std::int32_t id = PlayerPrefs::GetInt(QuoteList::Key(slot), kLabelDefaults[i]);
        // A stored word the list lacks was replaced in the line (QuoteList): show that one.
        const QuoteWord* w = words->Word(id);
        if (!w) w = words->Word(words->myQuote[i]);
        if (w) label->SetText(w->word);
    }
    // The slider shows the line's pitch: 1 on a new run, what was chosen when the lobby
    // comes back after a match.
    const float pitch = words ? words->myPitch : 1.f;
    // Set without notifying, so that showing the pitch does not run the slider's change callback.
    if (Slider* s = pitchSlider.get()) s->SetValueWithoutNotify(pitch);
    if (AudioSource* a = aud.get()) a->pitch = pitch;
}

void QuoteMaker::BuildWordButtons() {
    const QuoteList* words = List();
    GameObject* panel = WordList();
    // The buttons go under the panel's second child, so the panel needs at least two children.
    Transform* holder = panel && panel->transform()->childCount() > 1 ? panel->transform()->GetChild(1) : nullptr;
    const GameObject* templ = wordButton.get();
    if (!words || !holder || !templ) {
        Debug::LogError("voice line: the word list is not built, its word list, holder or button template is missing");
        return;
    }
    // A word's index in allWords is its id, and stored choices refer to it. Reordering the list
    // would therefore change which words saved lines speak.
    for (std::size_t id = 0; id < words->allWords.size(); ++id) {
        GameObject* copy = Object::Instantiate(templ, holder);
        copy->SetName(words->allWords[id].word);
        copy->SetActive(true);
        if (copy->transform()->childCount() > 0) {
            if (Text* t = copy->transform()->GetChild(0)->gameObject()->GetComponent<Text>())
                t->SetText(words->allWords[id].word);
        }
        // The id is bound to the button: the copy made for index 7 calls SetWord(7).
        if (Button* b = copy->GetComponent<Button>()) b->onClick.AddPersistentListener(this, "SetWord", static_cast<int>(id));
    }
}

// ---- editing -------------------------------------------------------------------------------------

void QuoteMaker::OpenWordList(int id) {
    if (id < 0 || id >= kSlots) {
        Debug::LogErrorF("voice line: there is no slot ", id);
        return;
    }
    // Remembered until SetWord uses it; the word buttons carry a word id but no slot.
    wordToSelect = id;
    // Resets the tint of all slots first, then colours the chosen one, so a slot picked earlier
    // does not stay marked. The tint goes on the label's parent image.
    for (const Ref<Text>& label : wordButtons) {
        Transform* parent = label ? label->transform()->parent() : nullptr;
        if (Image* img = parent ? parent->gameObject()->GetComponent<Image>() : nullptr) img->SetColor(kSlotColour);
    }
    Transform* parent = wordButtons[static_cast<std::size_t>(id)] ? wordButtons[static_cast<std::size_t>(id)]->transform()->parent() : nullptr;
    if (Image* img = parent ? parent->gameObject()->GetComponent<Image>() : nullptr) img->SetColor(kChosenSlotColour);
}

void QuoteMaker::SetWord(int wordId) {
    QuoteList* words = List();
    if (!words) {
        Debug::LogError("voice line: no word list on the cross-scene object, the word is not kept");
        return;
    }
    // A word the list does not have would be sent to every player and spoken by none.
    const QuoteWord* w = words->Word(wordId);
    // Checked before anything is written: a rejected word or slot leaves the line, label, panel
    // and stored choice unchanged.
    if (!w || wordToSelect < 0 || wordToSelect >= kSlots) return;
    const auto slot = static_cast<std::size_t>(wordToSelect);
    // Updates the line for this run; the preference written below keeps the choice for the next
    // one.
    words->myQuote[slot] = wordId;
    if (Text* label = wordButtons[slot].get()) label->SetText(w->word);
    if (GameObject* panel = WordList()) panel->SetActive(false);
    PlayerPrefs::SetInt(QuoteList::Key(wordToSelect), wordId);
    if (AudioSource* a = aud.get(); a && w->clip) a->PlayOneShot(w->clip);
}

// The list's copy keeps the pitch for the rest of the run, and the audio source's copy makes it
// audible at once. Nothing is written to PlayerPrefs.
void QuoteMaker::SetPitch() {
    const Slider* s = pitchSlider.get();
    if (!s) return;
    if (QuoteList* words = List()) words->myPitch = s->value();
    if (AudioSource* a = aud.get()) a->pitch = s->value();
}

// ---- playing -------------------------------------------------------------------------------------

void QuoteMaker::PlayMyQuote() { PlayQuote(); }

void QuoteMaker::PlayQuote() {
    // A word still to come: the line is being spoken, another press changes nothing.
    if (IsInvoking(&QuoteMaker::PlayQuote)) return;
    const QuoteList* words = List();
    if (!words) {
        Debug::LogError("voice line: no word list on the cross-scene object, nothing to play");
        return;
    }
    if (currentWord < 0 || currentWord >= kSlots) currentWord = 0;
    // A word without a clip is silent, but currentWord still advances, so one missing recording
    // does not stop the line.
    const auto clip = words->ClipOf(words->myQuote[static_cast<std::size_t>(currentWord)]);
    if (AudioSource* a = aud.get(); a && clip) a->PlayOneShot(clip);
    // Over a full line the counter goes 1, 2, 3: at 1 and 2 another call is scheduled, at 3 it
    // returns to 0 and the next press starts from the first word.
    ++currentWord;
    if (currentWord < kSlots) {
        // The wait is the coming word's own length, not the one just started.
        const auto next = words->ClipOf(words->myQuote[static_cast<std::size_t>(currentWord)]);
        Invoke(&QuoteMaker::PlayQuote, next ? next->length() : 0.f);
    } else {
        currentWord = 0;
    }
}
