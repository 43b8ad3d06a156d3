#pragma once

// The voice-line panel of the online menu: three slot buttons show the words of the line,
// a slot opens the word list, choosing a word plays it and keeps it ("W0", "W1", "W2"), a
// slider sets the voice's pitch for the run and a play button speaks the whole line.
// The line itself belongs to the cross-scene QuoteList; this panel only edits it.
//
// What the scene gives it:
// - on its own object, an AudioSource for the previews;
// - the word list panel as child 0 of its child 0, whose child 1 takes the word buttons;
// - `wordButton`, a button template whose first child carries its Text;
// - `wordButtons`, the three slot labels, each the child of its slot button's Image;
// - `pitchSlider`, starting at 1.

#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class AudioSource;
class GameObject;
class QuoteList;
class Slider;
class Text;

class QuoteMaker final : public Behaviour {
public:
    // The words the slot labels show before any is chosen. They differ from the words the
    // line holds then (QuoteList::kDefaultQuote): a first run shows one line and plays another.
    static constexpr std::array<std::int32_t, 3> kLabelDefaults{0, 8, 14};
    static constexpr Color kSlotColour{1.f, 1.f, 1.f, 0.392f};
    static constexpr Color kChosenSlotColour{1.f, 0.117f, 0.116f, 0.75f};  // red, half see-through

    Ref<GameObject> wordButton;          // template of one button of the word list
    std::array<Ref<Text>, 3> wordButtons;  // the slot labels
    Ref<Slider> pitchSlider;
    int wordToSelect = 0;                // the slot being edited
    Ref<QuoteList> list;                 // the line being edited
    Ref<AudioSource> aud;                // the previews' source
    int currentWord = 0;                 // the slot PlayQuote speaks next (0-2)

    // Makes slot `id` (0-2) the one being edited and marks it red; the slot button itself
    // shows the word list.
    void OpenWordList(int id);
    // Puts word `wordId` into the slot being edited, hides the list, keeps it and plays it.
    void SetWord(int wordId);
    // The pitch of the line and of the previews, from the slider.
    void SetPitch();
    // Speaks the whole line.
    void PlayMyQuote();
    // Speaks the next word of the line and schedules the one after it; nothing while a word
    // is still scheduled.
    void PlayQuote();

    // The word list panel, or null when the panel is not laid out as expected.
    GameObject* WordList() const;

    // "OpenWordList", "SetWord", "SetPitch", "PlayMyQuote", "PlayQuote"
    static void Declare(Declarations<QuoteMaker>& d);

protected:
    void Awake() override;
    void Start() override;

private:
    QuoteList* List();
    void BuildWordButtons();
};
