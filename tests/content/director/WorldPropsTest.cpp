// The world's small features as content builds them: the cheat words, the lever, the night
// figure's scare clip bringing it home, the singing voices, the sleeping scenery's camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "content/director/WorldProps.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/Interactable.h"
#include "director/JumpScare.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

class WorldPropsTest : public EngineFixture {};

// Building a set drops repeats, so a set as large as the list means no word occurs twice.
TEST_F(WorldPropsTest, fifteenDistinctLowerCaseCheatWords) {
    const std::vector<std::string> words = WorldProps::CheatWords();
    EXPECT_EQ(static_cast<int>(words.size()), GameManager::kWordCheats);
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
    for (const std::string& w : words) {
        // The cast matters because islower is undefined for a negative char, which a non-ASCII
        // letter can be.
        EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
            << w << ": the phone compares lower-cased";
        EXPECT_EQ(w.find_first_of("0123456789"), std::string::npos) << w << ": digits belong to the numeric words";
    }
}

TEST_F(WorldPropsTest, theLeverIsAnActPropWithItsHandleAtRest) {
    Interactable* lever = WorldProps::ZombieLever({0.f, 1.15f, 0.f}, 0.f);
    EXPECT_TRUE(lever->gameObject()->CompareTag("Act"));
    EXPECT_TRUE(lever->zombieSwitch);
    EXPECT_FALSE(lever->Music) << "the music kind would win";
    ASSERT_TRUE(lever->thingToSwitch);
    EXPECT_EQ(lever->thingToSwitch->transform()->localPosition(), GameManager::kLeverRest);
    // The rest position is a local one, so it puts the handle in the right place only while the
    // handle hangs directly under the lever.
    EXPECT_EQ(lever->thingToSwitch->transform()->parent(), lever->transform());
}

TEST_F(WorldPropsTest, theFiguresScareClipSendsItBackToItsArea) {
    GameObject* fxObj = GameObject::Create("FxManager");
    GameObject* scares = GameObject::Create("Night Scares");
    scares->transform()->SetParent(fxObj->transform(), false);
    FxManager* fx = fxObj->AddComponent<FxManager>([&](FxManager& f) { f.spookyStuff = scares; });
    (void)fx;
    GameObject* body = GameObject::Create("Player");
    PlayerController* player = body->AddComponent<PlayerController>();
    GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) { g.player = player; });
    // The four numbers bound the area as x from -10 to 10 and z from 20 to 30, the same limits the
    // landing spot is held to at the end.
    JumpScare* figure = WorldProps::NightFigure(scares->transform(), {-10.f, 10.f, 20.f, 30.f});
    EXPECT_TRUE(figure->gameObject()->CompareTag("Spooky"));
    Step(2);
    ASSERT_TRUE(figure->anim);
    figure->Scare();
    // Scaring hangs the figure on the player at once, with no frame in between.
    EXPECT_EQ(figure->transform()->parent(), body->transform());
    Step(30);  // half a second: the lunge
    Transform* model = figure->transform()->Find("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_LT(model->localPosition().z, -10.f) << "an arm's length from the player";
    // Together with the lunge this makes 120 frames, or two seconds, by which time the clip must
    // have ended and handed the figure back to the scares object.
    Step(90);
    EXPECT_EQ(figure->transform()->parent(), scares->transform()) << "the clip's end calls Reset";
    const Vector3 p = figure->transform()->position();
    EXPECT_GE(p.x, -10.f);
    EXPECT_LE(p.x, 10.f);
    EXPECT_GE(p.z, 20.f);
    EXPECT_LE(p.z, 30.f);
    // The model's own offset is checked two frames after the return, apart from the figure's
    // position, because the clip moves the child and not the figure itself.
    Step(2);
    EXPECT_NEAR(model->localPosition().z, 0.f, 1e-4f) << "standing still again";
}

TEST_F(WorldPropsTest, musicBoxesSingAudibleVoices) {
    Interactable* box = WorldProps::MusicBox(Vector3::zero, 0.f, 1);
    EXPECT_TRUE(box->gameObject()->CompareTag("Act"));
    ASSERT_EQ(box->voices.size(), 3u);
    for (const auto& v : box->voices) {
        ASSERT_TRUE(v);
        EXPECT_GT(v->length(), 1.f);
        // Samples are counted per channel, so the buffer needs samples times channels to hold the
        // whole clip.
        std::vector<float> data(static_cast<std::size_t>(v->samples() * v->channels()));
        ASSERT_TRUE(v->GetData(data, 0));
        float peak = 0.f;
        for (float s : data) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f);
    }
}

TEST_F(WorldPropsTest, theSleepingSceneryStartsHiddenWithItsOwnCamera) {
    GameObject* scene = WorldProps::SleepScenery();
    EXPECT_FALSE(scene->activeSelf());
    // The true argument includes inactive objects; the scenery is switched off, so a plain search
    // would miss its camera.
    EXPECT_NE(scene->GetComponentInChildren<Camera>(true), nullptr);
}

}  // namespace
