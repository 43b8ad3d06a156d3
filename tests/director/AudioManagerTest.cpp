/*
 * Checks how the sound bank picks clips, plays one-shots and fades its two ambience loops, and
 * then that the director and the money store set it off. The first fixture builds a bare bank
 * whose clip lists are empty, so each test fills in just the lists it is about. The ambience
 * follows two flags that the tests set by hand, the day flag and the switch flag, while stepping
 * known frame times. The second fixture adds a bank with one-second clips to the director's world
 * and listens for its source starting and stopping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "support/EngineFixture.h"

namespace {

// 441 samples at 44100 per second last 10 ms, so such a clip is over within a frame of 1/60 s.
std::shared_ptr<AudioClip> Silence(const char* name) { return AudioClip::Create(name, 441, 1, 44100); }

class AudioManagerTest : public EngineFixture {
protected:
    // Call this first in each test, since the pointers below are null until then. The fixed seed
    // makes the random picks repeat from run to run, and both loops start at volume 0, so a later
    // level comes from the bank's fading.
    void Build() {
        Random::InitState(11);
        AudioSystem::Get().UseSilent();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->SetEnabled(false);  // the test plays the director's switch flag by hand
        fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        auto loop = [](const char* name) {
            return GameObject::Create(name)->AddComponent<AudioSource>([](AudioSource& s) {
                s.loop = true;
                s.volume = 0.f;
            });
        };
        AudioSource* day = loop("Day Ambience");
        AudioSource* night = loop("Night Ambience");
        bank = bankObj->AddComponent<AudioManager>([&](AudioManager& b) {
            b.dayAmb = day;
            b.nightAmb = night;
        });
        Step();
    }
    float Day() const { return bank->dayAmb->volume; }
    float Night() const { return bank->nightAmb->volume; }

    GameManager* gm = nullptr;
    FxManager* fx = nullptr;
    AudioManager* bank = nullptr;
};

// One clip is the edge case for the thud picker, which otherwise leaves out the last entry: here
// the last is also the only one and must still come back.
TEST_F(AudioManagerTest, everyPickerOfAOneClipListReturnsThatClip) {
    Build();
    auto only = Silence("only");
    bank->manScream = bank->zombieScream = bank->carManHits = bank->collisionHits = {only};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(bank->GetRandomScream(), only);
        EXPECT_EQ(bank->GetZombieScream(), only);
        EXPECT_EQ(bank->GetRandomThud(), only);
        EXPECT_EQ(bank->GetRandomCollision(), only);
        EXPECT_EQ(AudioManager::GetRandomFromArray(bank->manScream), only);
    }
}

TEST_F(AudioManagerTest, theThudPickerNeverGivesTheLastClipOfALongerList) {
    Build();
    bank->carManHits = {Silence("a"), Silence("b"), Silence("c")};
    bank->collisionHits = bank->carManHits;
    std::set<std::string> thuds, collisions;
    // With three equally likely clips, the chance of missing one in 300 draws is (2/3)^300,
    // practically nil, so the sets show what each picker can reach.
    for (int i = 0; i < 300; ++i) {
        thuds.insert(bank->GetRandomThud()->name());
        collisions.insert(bank->GetRandomCollision()->name());
    }
    EXPECT_EQ(thuds, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(collisions, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(AudioManagerTest, emptyGroupsAndMissingClipsPlayNothing) {
    Build();
    EXPECT_EQ(bank->GetRandomScream(), nullptr);
    EXPECT_EQ(bank->GetRandomThud(), nullptr);
    EXPECT_EQ(AudioManager::GetRandomFromArray({}), nullptr);
    bank->PlayRandomSpooky();
    bank->PlayRandomCarAHit();
    bank->PlayRandomTaxiGreeting();
    bank->PlayCarSalesman();
    bank->PlayGrenadeSound();
    // Long enough for a delayed follow-up to come due as well: the next test finds the salesman's
    // meme no longer pending after 180 frames.
    Step(200);
    EXPECT_FALSE(bank->aud->isPlaying());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioManagerTest, oneShotsPlayOnTheBanksSourceAndTheSalesmanFollowsWithAMeme) {
    Build();
    bank->thisCarCan = Silence("line");
    bank->carMemes = {AudioClip::Create("meme", 44100 * 10, 1, 44100)};
    bank->PlayCarSalesman();
    EXPECT_TRUE(bank->IsInvoking("PlayCarMeme"));
    Step(60 * 3);
    EXPECT_FALSE(bank->IsInvoking("PlayCarMeme"));
    EXPECT_TRUE(bank->aud->isPlaying());
}

TEST_F(AudioManagerTest, ambienceFollowsTheDayAndFallsSilentDuringASwitch) {
    Build();
    // By day the day loop settles at 0.03 within a few frames, the night loop stays at 0.
    Step(10);
    EXPECT_FLOAT_EQ(Day(), AudioManager::kDayAmbVolume);
    EXPECT_FLOAT_EQ(Night(), 0.f);

    // Night: the night loop rises by 1 per second to 0.1 (about 0.1 s).
    fx->IsDay = false;
    Step(3, 0.02f);
    EXPECT_NEAR(Night(), 0.06f, 1e-4f);
    EXPECT_FLOAT_EQ(Day(), 0.f);
    // Six steps of 0.02 s would give 0.12, so this also checks that the rise stops at 0.1.
    Step(3, 0.02f);
    EXPECT_FLOAT_EQ(Night(), AudioManager::kNightAmbVolume);

    // A hero switch silences both at 3 per second, then the night comes back at 1 per second.
    gm->IsSwitching = true;
    // One step takes off 3 * 0.02 = 0.06, leaving 0.04 of the 0.1. The next would pass zero, so
    // the volume has to stop there.
    Step(1, 0.02f);
    EXPECT_NEAR(Night(), 0.04f, 1e-4f);
    Step(2, 0.02f);
    EXPECT_FLOAT_EQ(Night(), 0.f);
    gm->IsSwitching = false;
    Step(5, 0.01f);
    EXPECT_NEAR(Night(), 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(Day(), 0.f);
}

}  // namespace

namespace {

// The director and the bank play the sound bank's clips at their moments.
class AudioManagerCallers : public DirectorFixture {
protected:
    // Call it after BuildWorld. Each clip lasts one second, long enough to be heard right after
    // its cue and short enough to run out in the waits between cues.
    AudioManager* AddBank() {
        AudioSystem::Get().UseSilent();
        GameObject* obj = GameObject::Create("AudioManager");
        obj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        return obj->AddComponent<AudioManager>([](AudioManager& b) {
            auto clip = [](const char* name) { return AudioClip::Create(name, 44100, 1, 44100); };
            b.wind = clip("wind");
            b.wooshLong = clip("wooshLong");
            b.blip = clip("blip");
            b.Dun = clip("Dun");
            b.cash = clip("cash");
        });
    }
};

TEST_F(AudioManagerCallers, theSwitchFlightTheMarkerAndMoneyPlayOnTheBank) {
    BuildWorld();
    AudioManager* bank = AddBank();
    Step();
    EXPECT_FALSE(bank->aud->isPlaying());
    gm->SwitchVrel(1);
    Step();
    EXPECT_TRUE(bank->aud->isPlaying());  // wind and the long whoosh as the flight climbs
    Step(60 * 2);
    EXPECT_FALSE(bank->aud->isPlaying());

    gm->ActivateMarker(true);
    EXPECT_TRUE(bank->aud->isPlaying());
    Step(90);
    gm->ActivateMarker(false);
    EXPECT_TRUE(bank->aud->isPlaying());
    // The marker's clip has to end here, or the last check would pass on its remains instead of on
    // the money's own sound.
    Step(90);

    Bank* money = GameObject::Create("Bank")->AddComponent<Bank>();
    money->CollectMoney(50);
    EXPECT_EQ(money->MyMoney, 150);
    EXPECT_TRUE(bank->aud->isPlaying());
}

}  // namespace
