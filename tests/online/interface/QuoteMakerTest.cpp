// The voice-line panel on a small scene of its own: what a first run shows and plays, choosing
// a word, a press of play while the line is being spoken, the pitch, and the word list's
// buttons. Words are silent takes of known lengths, so when each one ends tells them apart.

#include "online/interface/QuoteMaker.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/interface/QuoteList.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.01f;
constexpr float kLate = kDt * 1.5f;  // a timed call runs on the first frame at or after its time
constexpr int kRate = 1000;          // samples a second: lengths are exact in milliseconds
constexpr int kWords = 24;

// Word i lasts 0.2 + 0.03 i seconds: no two alike.
float LengthOf(int id) { return 0.2f + 0.03f * static_cast<float>(id); }

std::string WordText(int id) { return "word" + std::to_string(id); }

class QuoteMakerTest : public EngineFixture {
protected:
    void SetUp() override {
        MakeList();
        MakePanel();
    }

    void MakeList() {
        boot = GameObject::Create("Boot");
        boot->AddComponent<ProgressManager>();
        list = boot->AddComponent<QuoteList>([](QuoteList& q) {
            for (int i = 0; i < kWords; ++i) {
                q.allWords.push_back(
                    {WordText(i), AudioClip::Create(WordText(i), static_cast<int>(std::lround(LengthOf(i) * kRate)), 1, kRate)});
            }
        });
    }

    // The panel as the maker expects it: child 0 → child 0 is the word list, whose child 1
    // takes the buttons; each slot label is the child of its slot button's image.
    void MakePanel() {
        GameObject* canvas = DefaultControls::CreateCanvas("Canvas", {1280.f, 720.f});
        panel = DefaultControls::CreateUIObject("Voice", canvas);
        panel->SetActive(false);
        GameObject* layer = DefaultControls::CreateUIObject("Layer", panel);
        wordList = DefaultControls::CreateUIObject("Word List", layer);
        DefaultControls::CreateUIObject("Header", wordList);
        holder = DefaultControls::CreateUIObject("Words", wordList);
        Button* templ = DefaultControls::CreateButton(panel, "Word Button", "WORD");
        templ->gameObject()->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            Button* slot = DefaultControls::CreateButton(panel, "Slot " + std::to_string(i), "", Color::white);
            labels[static_cast<std::size_t>(i)] = DefaultControls::CreateText(slot->gameObject(), "Word", "");
        }
        slider = DefaultControls::CreateSlider(panel, "Pitch");
        slider->minValue = 0.5f;
        slider->maxValue = 2.f;
        slider->SetValueWithoutNotify(1.f);
        voice = panel->AddComponent<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        maker = panel->AddComponent<QuoteMaker>([&](QuoteMaker& m) {
            m.wordButton = templ->gameObject();
            for (std::size_t i = 0; i < 3; ++i) m.wordButtons[i] = labels[i];
            m.pitchSlider = slider;
        });
        slider->onValueChanged.AddPersistentListener(maker, "SetPitch");
        wordList->SetActive(false);
        panel->SetActive(true);
        Step(1, kDt);
    }

    std::array<std::string, 3> LabelTexts() const {
        return {labels[0]->text(), labels[1]->text(), labels[2]->text()};
    }
    std::size_t Shots() { return voice->voices().oneShots.size(); }

    // Runs `seconds` and returns when (from now) a word started on the panel's source.
    std::vector<float> WordStarts(float seconds) {
        std::vector<float> starts;
        const float t0 = Time::time();
        std::size_t before = Shots();
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            Step(1, kDt);
            if (Shots() > before) starts.push_back(Time::time() - t0);
            before = Shots();
        }
        return starts;
    }

    GameObject* boot = nullptr;
    QuoteList* list = nullptr;
    GameObject* panel = nullptr;
    GameObject* wordList = nullptr;
    GameObject* holder = nullptr;
    std::array<Text*, 3> labels{};
    Slider* slider = nullptr;
    AudioSource* voice = nullptr;
    QuoteMaker* maker = nullptr;
};

TEST_F(QuoteMakerTest, aFirstRunShowsWords0_8_14WhileTheLinePlayedIs0_5_12) {
    EXPECT_EQ(LabelTexts(), (std::array<std::string, 3>{WordText(0), WordText(8), WordText(14)}));
    EXPECT_EQ(list->myQuote, (std::array<std::int32_t, 3>{0, 5, 12}));
    // The line spoken: the second word waits for word 5's length, the third for word 12's.
    maker->PlayMyQuote();
    EXPECT_EQ(Shots(), 1u);
    const std::vector<float> later = WordStarts(2.f);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_NEAR(later[0], LengthOf(5), kLate);
    EXPECT_NEAR(later[1], LengthOf(5) + LengthOf(12), 2.f * kLate);
    EXPECT_EQ(maker->currentWord, 0);
    // Showing the line stored nothing.
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(PlayerPrefs::HasKey(QuoteList::Key(slot)));
}

struct ChooseCase {
    const char* name;
    int slot;
    int word;
};
const ChooseCase kChoose[] = {
    {"firstSlot", 0, 21},
    {"middleSlotTakesTheWordItsLabelShowed", 1, 8},
    {"lastSlot", 2, 23},
    {"theFirstWordIsAWordToo", 2, 0},
};

class QuoteMakerChoose : public QuoteMakerTest, public testing::WithParamInterface<ChooseCase> {};

TEST_P(QuoteMakerChoose, storesTheKeyPlaysTheWordAndBringsLabelAndLineTogether) {
    const ChooseCase& row = GetParam();
    const auto slot = static_cast<std::size_t>(row.slot);
    const auto lineBefore = list->myQuote;
    const auto labelsBefore = LabelTexts();
    maker->OpenWordList(row.slot);
    wordList->SetActive(true);  // the slot button's own part
    maker->SetWord(row.word);
    EXPECT_EQ(PlayerPrefs::GetInt(QuoteList::Key(row.slot), -1), row.word);
    EXPECT_EQ(list->myQuote[slot], row.word);
    EXPECT_EQ(labels[slot]->text(), WordText(row.word));
    EXPECT_FALSE(wordList->activeSelf());
    for (std::size_t other = 0; other < 3; ++other) {
        if (other == slot) continue;
        EXPECT_EQ(list->myQuote[other], lineBefore[other]);
        EXPECT_EQ(labels[other]->text(), labelsBefore[other]);
        EXPECT_FALSE(PlayerPrefs::HasKey(QuoteList::Key(static_cast<int>(other))));
    }
    // The chosen word is heard once, for its own length.
    EXPECT_EQ(Shots(), 1u);
    Step(static_cast<int>(std::lround((LengthOf(row.word) - 0.05f) / kDt)), kDt);
    EXPECT_TRUE(voice->isPlaying());
    Step(static_cast<int>(std::lround(0.1f / kDt)), kDt);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(maker->IsInvoking("PlayQuote"));  // a preview, not the line
}

INSTANTIATE_TEST_SUITE_P(Table, QuoteMakerChoose, testing::ValuesIn(kChoose),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuoteMakerTest, openingASlotMarksItRedAndTheOthersPale) {
    auto colourOf = [&](int slot) { return labels[static_cast<std::size_t>(slot)]->transform()->parent()->gameObject()->GetComponent<Image>()->color(); };
    maker->OpenWordList(2);
    maker->OpenWordList(1);
    EXPECT_EQ(maker->wordToSelect, 1);
    EXPECT_EQ(colourOf(1), QuoteMaker::kChosenSlotColour);
    EXPECT_EQ(colourOf(0), QuoteMaker::kSlotColour);
    EXPECT_EQ(colourOf(2), QuoteMaker::kSlotColour);  // the slot chosen before is pale again
    // A slot that does not exist changes nothing.
    maker->OpenWordList(3);
    maker->OpenWordList(-1);
    EXPECT_EQ(maker->wordToSelect, 1);
    EXPECT_EQ(colourOf(1), QuoteMaker::kChosenSlotColour);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(QuoteMakerTest, aWordTheListDoesNotHaveIsRefusedAndNothingIsKept) {
    maker->OpenWordList(0);
    wordList->SetActive(true);
    maker->SetWord(kWords);
    maker->SetWord(-3);
    EXPECT_EQ(list->myQuote, (std::array<std::int32_t, 3>{0, 5, 12}));
    EXPECT_FALSE(PlayerPrefs::HasKey(QuoteList::Key(0)));
    EXPECT_EQ(labels[0]->text(), WordText(0));
    EXPECT_EQ(Shots(), 0u);
    EXPECT_FALSE(errors.empty());
}

TEST_F(QuoteMakerTest, aStoredWordTheListLacksShowsTheWordTheLineSpeaksInstead) {
    Object::DestroyImmediate(panel->transform()->root()->gameObject());
    Object::DestroyImmediate(boot);
    PlayerPrefs::SetInt(QuoteList::Key(1), kWords + 3);
    Step(1, kDt);
    MakeList();
    MakePanel();
    EXPECT_EQ(list->myQuote, (std::array<std::int32_t, 3>{0, 5, 12}));
    EXPECT_EQ(LabelTexts(), (std::array<std::string, 3>{WordText(0), WordText(5), WordText(14)}));
    EXPECT_FALSE(errors.empty());
}

TEST_F(QuoteMakerTest, playWhileTheLineIsSpokenStartsNoSecondLine) {
    maker->PlayMyQuote();
    WordStarts(0.1f);
    maker->PlayMyQuote();  // within the first word
    maker->PlayQuote();    // by name or not, the same
    EXPECT_EQ(Shots(), 1u);
    EXPECT_EQ(maker->currentWord, 1);
    const std::vector<float> later = WordStarts(2.f);
    ASSERT_EQ(later.size(), 2u);  // the line goes on as it was
    EXPECT_NEAR(later[0], LengthOf(5) - 0.1f, kLate);
    EXPECT_EQ(maker->currentWord, 0);
    // Once the third word has started, play speaks the line again from its first word.
    maker->PlayMyQuote();
    EXPECT_EQ(maker->currentWord, 1);
    EXPECT_TRUE(maker->IsInvoking("PlayQuote"));
}

TEST_F(QuoteMakerTest, thePitchStartsAtOneEveryRunAndTheSliderSetsLineAndPreviews) {
    EXPECT_FLOAT_EQ(list->myPitch, 1.f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_FLOAT_EQ(voice->pitch, 1.f);
    slider->SetValue(1.3f);
    EXPECT_FLOAT_EQ(list->myPitch, 1.3f);
    EXPECT_FLOAT_EQ(voice->pitch, 1.3f);
    maker->OpenWordList(0);
    maker->SetWord(3);
    // The next run: the words come back from their keys, the pitch does not.
    PlayerPrefs::Save();
    Object::DestroyImmediate(panel->transform()->root()->gameObject());
    Object::DestroyImmediate(boot);
    Step(1, kDt);
    MakeList();
    MakePanel();
    EXPECT_FLOAT_EQ(list->myPitch, 1.f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_FLOAT_EQ(voice->pitch, 1.f);
    EXPECT_EQ(list->myQuote[0], 3);
    EXPECT_EQ(labels[0]->text(), WordText(3));
}

TEST_F(QuoteMakerTest, theSliderShowsThePitchChosenEarlierInTheRun) {
    // Back in the lobby after a match: the line keeps its pitch, and the slider says so.
    list->myPitch = 1.6f;
    Object::DestroyImmediate(panel->transform()->root()->gameObject());
    MakePanel();
    EXPECT_FLOAT_EQ(slider->value(), 1.6f);
    EXPECT_FLOAT_EQ(voice->pitch, 1.6f);
    EXPECT_FLOAT_EQ(list->myPitch, 1.6f);
}

TEST_F(QuoteMakerTest, theWordListHoldsOneButtonPerWordBoundToItsId) {
    ASSERT_EQ(holder->transform()->childCount(), kWords);
    maker->OpenWordList(1);
    for (int id = 0; id < kWords; ++id) {
        SCOPED_TRACE(id);
        GameObject* b = holder->transform()->GetChild(id)->gameObject();
        EXPECT_TRUE(b->activeSelf());
        EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text(), WordText(id));
        wordList->SetActive(true);
        b->GetComponent<Button>()->Press();
        EXPECT_EQ(list->myQuote[1], id);
        EXPECT_EQ(labels[1]->text(), WordText(id));
    }
    // The template stays as it was, out of the list.
    EXPECT_FALSE(maker->wordButton->activeSelf());
    EXPECT_NE(maker->wordButton->transform()->parent(), holder->transform());
}

}  // namespace
