// A player's look and voice from the lobby to the match and into the next run, with the
// game's own scenes: Alpha dresses (skin, shirt, hat, glasses) and records a new three-word
// line at pitch 1.3 through the lobby's panels; the costume file in her data folder holds
// the new outfit; in the match Bravo's copy of her wears it and speaks her words at her
// pitch when she speaks; and when she starts the game again on the same data folder, the
// lobby shows the same outfit and the same words, at pitch 1 again.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/online/GameClientsRoad.h"
#include "content/online/OutfitLine.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/interface/CharacterCustomiser.h"
#include "online/interface/QuoteList.h"
#include "online/interface/QuoteMaker.h"
#include "online/match/LumoManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"

namespace {

using outfit_line::Worn;

// What Alpha picks. Hats and glasses past the first are the chest's prizes: locked on a
// first start and wearable all the same.
constexpr int kSkin = 3, kShirt = 8, kHat = 4, kGlasses = 2;
constexpr std::array<std::int32_t, 3> kLine{13, 22, 14};  // "NOOB", "HAHA", "BOOM"
constexpr float kPitch = 1.3f;

MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}

CharacterCustomiser* Customiser() {
    const MPMenuUI* menu = LumoManager::Instance() ? LumoManager::Instance()->mpMenu.get() : nullptr;
    return menu ? menu->playerMaker.get() : nullptr;
}

// The lobby's turntable character as one line: hat, glasses, facial hair, then its four
// textures by name.
std::string LobbyOutfit() {
    const CharacterCustomiser* m = Customiser();
    if (!m || !m->playerMesh) return "no lobby character";
    std::string line = Worn(m->vrelHead.get()) + "|" + Worn(m->vrelGlasses.get()) + "|" + Worn(m->vrelMoustaches.get()) + "|";
    for (const auto& mat : m->playerMesh->sharedMaterials()) {
        line += (mat->mainTexture() ? mat->mainTexture()->name : std::string("none")) + "|";
    }
    return line;
}

std::string ExpectedLobbyOutfit(const Costume& c) {
    using namespace Costumes;
    auto at = [](const auto& names, std::int32_t id) { return std::string(names[static_cast<std::size_t>(id)]); };
    return at(kHatNames, c.hatId) + "(Clone)|" + at(kGlassesNames, c.eyewearId) + "(Clone)|" +
           at(kMoustacheNames, c.facialHair) + "(Clone)|" + at(kSkinNames, c.skinId) + "|" + at(kClothNames, c.shirtId) +
           "|" + at(kClothNames, c.pantId) + "|" + at(kClothNames, c.shoesId) + "|";
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LookAndVoiceRoad : public GameClientsRoad {
protected:
    LookAndVoiceRoad() : GameClientsRoad("lookvoiceroad") {}

    // Presses `button` once it can be pressed (its panel has faded in).
    static bool PressWhenReady(GameThread& g, const std::string& button) {
        const bool ready = g.WaitFor([&] {
            GameObject* go = GameObject::Find(button);
            const Button* b = go ? go->GetComponent<Button>() : nullptr;
            return b && b->IsInteractable();
        }, 600);
        if (!ready) {
            ADD_FAILURE() << g.name() << ": " << button << " never came up";
            return false;
        }
        Press(g, button);
        return true;
    }

    // Opens the tab and presses entry `id` of the customisation list at place `list`.
    static bool PickEntry(GameThread& g, const std::string& tab, int list, int id) {
        if (!PressWhenReady(g, tab)) return false;
        return g.Run([&] {
            const CharacterCustomiser* m = Customiser();
            Transform* entries = m ? m->List(list) : nullptr;
            Button* b = entries && id < entries->childCount() ? entries->GetChild(id)->gameObject()->GetComponent<Button>() : nullptr;
            if (!b || !b->IsInteractable()) return false;
            b->Press();
            return true;
        });
    }

    // Through the customisation door: skin, shirt, hat and glasses, then DONE.
    static void Dress(GameThread& g) {
        ASSERT_TRUE(PressWhenReady(g, "Customise"));
        EXPECT_TRUE(PickEntry(g, "SKIN Tab", 0, kSkin));
        EXPECT_TRUE(PickEntry(g, "TOP Tab", 2, kShirt));
        EXPECT_TRUE(PickEntry(g, "HATS Tab", CharacterCustomiser::kHatsList, kHat));
        EXPECT_TRUE(PickEntry(g, "SHADES Tab", CharacterCustomiser::kGlassesList, kGlasses));
        ASSERT_TRUE(PressWhenReady(g, "Done Customising"));
    }

    // Through the voice-line door: each slot, its word, the pitch slider, DONE.
    static void Record(GameThread& g) {
        ASSERT_TRUE(PressWhenReady(g, "Voice Line"));
        for (int slot = 0; slot < 3; ++slot) {
            ASSERT_TRUE(PressWhenReady(g, "Slot " + std::to_string(slot + 1)));
            const bool picked = g.Run([slot] {
                QuoteMaker* m = Object::FindObjectOfType<QuoteMaker>();
                GameObject* list = m ? m->WordList() : nullptr;
                if (!list || !list->activeSelf()) return false;
                Transform* words = list->transform()->GetChild(1);
                Button* b = words->GetChild(kLine[static_cast<std::size_t>(slot)])->gameObject()->GetComponent<Button>();
                if (!b->IsInteractable()) return false;
                b->Press();
                return true;
            });
            EXPECT_TRUE(picked) << "slot " << slot;
        }
        g.Run([] {
            Slider* s = Object::FindObjectOfType<QuoteMaker>()->pitchSlider.get();
            s->SetValue(kPitch);  // where the finger lets go
            return 0;
        });
        ASSERT_TRUE(PressWhenReady(g, "Voice Done"));
    }

};

TEST_F(LookAndVoiceRoad, aNewOutfitAndLineAreWornAndHeardInTheMatchAndKeptForTheNextRun) {
    auto a = Boot("A");
    auto b = Boot("B");
    for (GameThread* g : {a.get(), b.get()}) {
        Press(*g, "Give Consent");
        ASSERT_TRUE(GoOnline(*g)) << g->name();
    }
    TypeName(*a, "Alpha");
    TypeName(*b, "Bravo");
    const std::filesystem::path aDir = a->Run([] { return Application::persistentDataPath(); });
    const std::filesystem::path costumeFile = aDir / std::string(CharacterCustomiser::kCostumeFile).substr(1);

    // ---- in the lobby ----
    Dress(*a);
    Record(*a);
    const Costume dressed = a->Run([] { return *ProgressManager::Instance()->myCostume; });
    EXPECT_EQ(dressed.skinId, kSkin);
    EXPECT_EQ(dressed.shirtId, kShirt);
    EXPECT_EQ(dressed.hatId, kHat);
    EXPECT_EQ(dressed.eyewearId, kGlasses);
    EXPECT_EQ(a->Run([] { return LobbyOutfit(); }), ExpectedLobbyOutfit(dressed));
    a->Run([] {
        const QuoteList* q = QuoteList::Instance();
        EXPECT_EQ(q->myQuote, kLine);
        EXPECT_FLOAT_EQ(q->myPitch, kPitch);
        const QuoteMaker* m = Object::FindObjectOfType<QuoteMaker>(true);
        EXPECT_FALSE(m->gameObject()->activeSelf()) << "the voice panel is closed";
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(m->wordButtons[i]->text(),
                      q->allWords[static_cast<std::size_t>(kLine[i])].word);
        return 0;
    });
    // Closing the customisation wrote the new outfit to the costume file.
    ASSERT_TRUE(std::filesystem::exists(costumeFile)) << costumeFile;
    EXPECT_EQ(ReadFile(costumeFile), CharacterCustomiser::CostumeFileBytes(dressed));

    // ---- in the match ----
    Press(*a, "Play");
    ASSERT_TRUE(EnterMatch(*a));
    Press(*b, "Play");
    ASSERT_TRUE(EnterMatch(*b));
    ASSERT_TRUE(b->WaitFor([] { return CopyOf("ALPHA") != nullptr; }));
    const std::string alphaWears = outfit_line::Expected(dressed);
    EXPECT_TRUE(b->WaitFor([&] { return outfit_line::OutfitOf(CopyOf("ALPHA")) == alphaWears; }, 600))
        << b->Run([] { return outfit_line::OutfitOf(CopyOf("ALPHA")); });
    EXPECT_EQ(b->Run([] {
        const AvatarIk* rig = CopyOf("ALPHA") ? CopyOf("ALPHA")->avik.get() : nullptr;
        return rig && rig->myCostume ? *rig->myCostume : Costume{-1};
    }), dressed);
    EXPECT_TRUE(b->WaitFor([] {
        AvatarIk* rig = CopyOf("ALPHA") ? CopyOf("ALPHA")->avik.get() : nullptr;
        return rig && rig->myQuote == kLine && rig->quotePitch == kPitch && rig->Voice() && rig->Voice()->pitch == kPitch;
    }, 600));

    // Alpha speaks: Bravo's copy of her says her three words, one after another.
    ASSERT_TRUE(PressWhenReady(*a, "Speak"));
    std::vector<int> wordsSpoken;
    const bool spoken = b->WaitFor([&] {
        AvatarIk* rig = CopyOf("ALPHA") ? CopyOf("ALPHA")->avik.get() : nullptr;
        if (!rig) return false;
        if (wordsSpoken.empty() || wordsSpoken.back() != rig->currentWord) wordsSpoken.push_back(rig->currentWord);
        return wordsSpoken.size() >= 4 && !rig->IsSpeaking();
    }, 600);
    EXPECT_TRUE(spoken);
    EXPECT_EQ(wordsSpoken, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_TRUE(b->Logged("speech of ALPHA"));

    // ---- the next run ----
    for (GameThread* g : {a.get(), b.get()}) EXPECT_TRUE(BackInLobby(*g)) << g->name();
    b.reset();
    a.reset();
    ASSERT_TRUE(std::filesystem::exists(costumeFile));
    auto again = BootOn("A again", aDir);
    ASSERT_TRUE(GoOnline(*again));
    EXPECT_EQ(again->Run([] { return *ProgressManager::Instance()->myCostume; }), dressed);
    EXPECT_TRUE(again->WaitFor([&] { return LobbyOutfit() == ExpectedLobbyOutfit(dressed); }, 120))
        << again->Run([] { return LobbyOutfit(); });
    ASSERT_TRUE(PressWhenReady(*again, "Voice Line"));
    again->Run([] {
        const QuoteList* q = QuoteList::Instance();
        EXPECT_EQ(q->myQuote, kLine);
        EXPECT_FLOAT_EQ(q->myPitch, 1.f);  // the pitch is the run's only
        const QuoteMaker* m = Object::FindObjectOfType<QuoteMaker>();
        EXPECT_FLOAT_EQ(m->pitchSlider->value(), 1.f);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(m->wordButtons[i]->text(), q->allWords[static_cast<std::size_t>(kLine[i])].word);
        return 0;
    });
}

}  // namespace
