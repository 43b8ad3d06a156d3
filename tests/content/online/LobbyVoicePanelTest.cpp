// The lobby's voice-line panel as a player meets it: the door beside the nickname opens it
// in place of the basic panel, the word list has one button per word of the game's list,
// a slot and a word change the line, the slider's range sits around 1, and DONE goes back.

#include <gtest/gtest.h>

#include <string>

#include "content/online/LobbyParts.h"
#include "content/online/LobbyScene.h"
#include "content/online/MatchVoices.h"
#include "content/sound/SoundRecipes.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/QuoteList.h"
#include "online/interface/QuoteMaker.h"
#include "support/EngineFixture.h"

namespace {

// Loads the real lobby scene beside a kept boot object and drives the voice panel by pressing its
// buttons by name. A press travels from the button to the QuoteMaker, which writes the chosen
// words and pitch into the QuoteList on the boot object; the tests then read the labels, that
// list, the saved preferences and the audio source. The cases need the saved quote to be absent at
// the start, since they compare against the defaults.
class LobbyVoicePanelTest : public EngineFixture {
protected:
    // The boot object comes first and is marked to survive loading, so the word list is filled and
    // still alive when the lobby's components look for it. Two frames then pass before the menu is
    // fetched.
    void SetUp() override {
        GameObject* boot = GameObject::Create("Boot");
        Object::DontDestroyOnLoad(boot);
        boot->AddComponent<ProgressManager>();
        list = boot->AddComponent<QuoteList>([](QuoteList& q) { q.allWords = MatchVoices::Words(); });
        LobbyScene::Register();
        SceneManager::LoadScene(LobbyScene::kBuildIndex);
        Step(2);
        menu = Object::FindObjectOfType<MPMenuUI>();
        ASSERT_NE(menu, nullptr);
    }

    // Null both when no object is found by that name and when it has no Button. A closed panel's
    // objects are not found, so the panel has to be opened before its buttons are pressed.
    static Button* ButtonNamed(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    // Calls the component directly instead of tapping a screen position; a missing button gives
    // false, which the callers assert on.
    static bool Press(const std::string& name) {
        Button* b = ButtonNamed(name);
        if (!b) return false;
        b->Press();
        return true;
    }
    static std::string WordOf(int id) { return SoundRecipes::VoiceWordText(id); }

    QuoteList* list = nullptr;
    MPMenuUI* menu = nullptr;
};

TEST_F(LobbyVoicePanelTest, theDoorOpensThePanelInPlaceOfTheBasicOneAndDoneGoesBack) {
    EXPECT_EQ(GameObject::Find("Voice Panel"), nullptr) << "the panel starts closed";
    ASSERT_TRUE(Press("Voice Line"));
    Step();
    GameObject* panel = GameObject::Find("Voice Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(menu->anim->GetBool("ShowBasic"));
    EXPECT_NE(panel->GetComponent<QuoteMaker>(), nullptr);
    ASSERT_TRUE(Press("Voice Done"));
    Step();
    // Uses the pointer kept from when the panel was open, because a search by name would return
    // null for the closed panel.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(menu->anim->GetBool("ShowBasic"));
}

TEST_F(LobbyVoicePanelTest, aFirstVisitShowsItsLabelsAndTheSliderAtOne) {
    ASSERT_TRUE(Press("Voice Line"));
    Step();
    QuoteMaker* maker = Object::FindObjectOfType<QuoteMaker>();
    ASSERT_NE(maker, nullptr);
    for (int slot = 0; slot < 3; ++slot) {
        // The labels are compared with their own table of defaults, separate from the default
        // quote checked below.
        EXPECT_EQ(maker->wordButtons[static_cast<std::size_t>(slot)]->text(),
                  WordOf(QuoteMaker::kLabelDefaults[static_cast<std::size_t>(slot)]));
    }
    EXPECT_EQ(list->myQuote, QuoteList::kDefaultQuote);
    const Slider* s = maker->pitchSlider.get();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 1.f);
    EXPECT_LT(s->minValue, 1.f);
    EXPECT_GE(s->minValue, 0.5f);  // a deep voice, still words
    EXPECT_GT(s->maxValue, 1.f);
    EXPECT_LE(s->maxValue, 2.f);
    EXPECT_FALSE(s->wholeNumbers);
    EXPECT_EQ(maker->aud.get(), maker->GetComponent<AudioSource>());
    EXPECT_FLOAT_EQ(maker->aud->spatialBlend, 0.f);  // a preview is heard flat, wherever the camera is
}

TEST_F(LobbyVoicePanelTest, aSlotOpensTheScrollingListAndAWordThereChangesTheLine) {
    ASSERT_TRUE(Press("Voice Line"));
    Step();
    QuoteMaker* maker = Object::FindObjectOfType<QuoteMaker>();
    ASSERT_NE(maker, nullptr);
    GameObject* wordList = maker->WordList();
    ASSERT_NE(wordList, nullptr);
    EXPECT_FALSE(wordList->activeSelf());
    EXPECT_NE(wordList->GetComponent<ScrollRect>(), nullptr);
    // The word buttons hang under the list's second child, so the order of its children matters
    // here.
    Transform* holder = wordList->transform()->GetChild(1);
    ASSERT_EQ(holder->childCount(), static_cast<int>(list->allWords.size()));
    // The button count must match both the loaded list and the recipes' word count, as a child's
    // index serves as the word id below.
    ASSERT_EQ(holder->childCount(), SoundRecipes::kVoiceWords);

    ASSERT_TRUE(Press("Slot 3"));
    EXPECT_TRUE(wordList->activeSelf());
    // Slots are numbered from 1 on screen and from 0 in code: "Slot 3" selects index 2, so word 12
    // lands in myQuote[2] and under Key(2).
    EXPECT_EQ(maker->wordToSelect, 2);
    constexpr int kGg = 12;
    Button* word = holder->GetChild(kGg)->gameObject()->GetComponent<Button>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(holder->GetChild(kGg)->GetChild(0)->gameObject()->GetComponent<Text>()->text(), WordOf(kGg));
    word->Press();
    EXPECT_FALSE(wordList->activeSelf());
    EXPECT_EQ(maker->wordButtons[2]->text(), WordOf(kGg));
    EXPECT_EQ(list->myQuote[2], kGg);
    // The fallback of -1 is no word id, so a choice that was never saved cannot pass for one.
    EXPECT_EQ(PlayerPrefs::GetInt(QuoteList::Key(2), -1), kGg);

    // The list's own close button puts it away without changing anything.
    ASSERT_TRUE(Press("Slot 1"));
    ASSERT_TRUE(Press("Word List Close"));
    EXPECT_FALSE(wordList->activeSelf());
    EXPECT_EQ(list->myQuote[0], QuoteList::kDefaultQuote[0]);
    // An absent key shows that closing stored nothing, which comparing values alone would miss if
    // the default had been written.
    EXPECT_FALSE(PlayerPrefs::HasKey(QuoteList::Key(0)));

    // The slider and the play button reach the maker.
    maker->pitchSlider->SetValue(1.3f);
    // One slider change must reach both the stored pitch and the preview's source at once; no
    // frame is stepped in between.
    EXPECT_FLOAT_EQ(list->myPitch, 1.3f);
    EXPECT_FLOAT_EQ(maker->aud->pitch, 1.3f);
    ASSERT_TRUE(Press("Play Line"));
    // After one press the index already stands at 1 while PlayQuote is still scheduled, so the
    // line goes on word by word through timed calls.
    EXPECT_EQ(maker->currentWord, 1);
    EXPECT_TRUE(maker->IsInvoking("PlayQuote"));
    // Only errors that mention a voice line fail the test; others collected by the fixture are
    // ignored here.
    for (const std::string& e : errors) EXPECT_EQ(e.find("voice line"), std::string::npos) << e;
}

}  // namespace
