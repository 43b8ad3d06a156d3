// Speech, dances and the forced leave between two clients of one room on the test bed: the
// voice line heard on the other copy, a press mid-line, a dance seen by the other client
// while the dancer watches himself, a boogie bomb on a dancer, death ending a dance, and the
// master's kick (and a forged one).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "online/match/MPGameManager.h"
#include "online/interface/QuoteList.h"
#include "online/match/LumoManager.h"
#include "online/match/MatchBed.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"

using namespace match_bed;

namespace {

constexpr int kParkour = 2;
constexpr std::array<std::int32_t, 3> kAnnsLine = {3, 7, 9};  // 0.35, 0.55 and 0.65 s long
constexpr float kAnnsPitch = 1.25f;

MPPlayerController* Mine() { return Own<MPPlayerController>(); }
MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}
bool Active(const Ref<GameObject>& g) { return g && g->activeSelf(); }

class EmotesRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // Ann (the master, her line 3 7 9 at pitch 1.25) and Bob in one room, each holding both.
    void AnnAndBob() {
        a = bed.Connect("Ann");
        b = bed.Connect("Bob");
        ASSERT_TRUE(a && b);
        for (GameThread* g : {a, b}) MatchBed::Pick(*g, kParkour, LumoManager::kFreeForAll);
        a->Run([] {
            QuoteList::Instance()->myQuote = kAnnsLine;
            QuoteList::Instance()->myPitch = kAnnsPitch;
            return 0;
        });
        ASSERT_TRUE(MatchBed::Create(*a));
        ASSERT_TRUE(MatchBed::Join(*b));
        for (GameThread* g : {a, b}) {
            ASSERT_TRUE(g->WaitFor([] { return CopyOf("Ann") && CopyOf("Bob"); })) << g->name();
        }
        ASSERT_TRUE(bed.Seconds(0.5));
    }

    // Runs bed frames for `seconds` and gives the times (from now) at which `count`, read on
    // `g` after each frame, went up.
    std::vector<float> Rises(GameThread& g, float seconds, const std::function<int()>& count) {
        std::vector<float> at;
        int last = g.Run(count);
        const int frames = static_cast<int>(std::lround(seconds / bed.frameSeconds()));
        for (int i = 1; i <= frames; ++i) {
            EXPECT_TRUE(bed.Frame());
            const int now = g.Run(count);
            if (now > last) at.push_back(static_cast<float>(i) * bed.frameSeconds());
            last = now;
        }
        return at;
    }
    // Words started by the voice of Ann's copy on this client.
    static int AnnsWords() {
        AvatarIk* rig = CopyOf("Ann")->avik.get();
        AudioSource* voice = rig ? rig->Voice() : nullptr;
        return voice ? static_cast<int>(voice->voices().oneShots.size()) : -1;
    }
    // Frames from now until `pred` holds on `g` (-1: not within `limit` seconds).
    int FramesUntil(GameThread& g, const std::function<bool()>& pred, float limit) {
        const int frames = static_cast<int>(std::lround(limit / bed.frameSeconds()));
        for (int i = 0; i <= frames; ++i) {
            if (g.Run(pred)) return i;
            EXPECT_TRUE(bed.Frame());
        }
        return -1;
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
};

TEST_F(EmotesRoad, bobsCopyOfAnnSpeaksHerThreeWordsAtHerPitchAndAPressMidLineSendsNothing) {
    AnnAndBob();
    // The buffered line reached Bob's copy of her; her own copy speaks through her root.
    EXPECT_TRUE(b->Run([] {
        const AvatarIk* rig = CopyOf("Ann")->avik.get();
        return rig->myQuote == kAnnsLine && rig->aud && rig->aud->pitch == kAnnsPitch;
    }));
    EXPECT_TRUE(a->Run([] {
        MPPlayerController* me = Mine();
        return me->avik->aud.get() == me->gameObject()->GetComponent<AudioSource>() && me->avik->aud->pitch == kAnnsPitch;
    }));
    const std::uint64_t refused = bed.room().stats().refused.load();
    // Her own copy speaks at once, through her root's source.
    EXPECT_EQ(a->Run([] {
        Mine()->Speak();
        return static_cast<int>(Mine()->gameObject()->GetComponent<AudioSource>()->voices().oneShots.size());
    }), 1);
    std::vector<float> heard = Rises(*b, 0.3f, AnnsWords);
    a->Run([] {
        Mine()->Speak();  // mid-line: her own line goes on, nobody is told again
        return Mine()->avik->currentWord;
    });
    for (float t : Rises(*b, 2.7f, AnnsWords)) heard.push_back(t + 0.3f);
    // The second word waits for its own 0.55 s, the third 0.65 s more; one frame of travel.
    ASSERT_EQ(heard.size(), 3u);
    const float tick = bed.frameSeconds() * 1.5f;
    EXPECT_NEAR(heard[1] - heard[0], BedWordSeconds(7), tick);
    EXPECT_NEAR(heard[2] - heard[0], BedWordSeconds(7) + BedWordSeconds(9), 2.f * tick);
    EXPECT_EQ(a->Run([] { return Mine()->avik->currentWord; }), 0);  // her line is over too
    EXPECT_EQ(b->CountLogged("speech of Ann"), 1);  // told once
    EXPECT_EQ(bed.room().stats().refused.load(), refused);
}

TEST_F(EmotesRoad, bobSeesAnnDanceWithTheEmojiForThreeAndAHalfSecondsWhileSheWatchesThroughTheDanceCamera) {
    AnnAndBob();
    a->Run([] {
        Mine()->Dance(1);
        return 0;
    });
    // Her view is the dance camera: the first-person camera off, the dance camera drawing.
    EXPECT_TRUE(a->Run([] {
        MPPlayerController* me = Mine();
        const Camera* dance = me->danceCam->GetComponent<Camera>();
        const auto all = Camera::allCameras();
        return !me->fpsCam->isActiveAndEnabled() && dance && dance->isActiveAndEnabled() && !all.empty() &&
               all.back() == dance && me->avatar->gameObject()->activeSelf();
    }));
    const int arrives = FramesUntil(*b, [] { return Active(CopyOf("Ann")->emoji); }, 1.f);
    ASSERT_GE(arrives, 0);
    EXPECT_EQ(b->Run([] { return CopyOf("Ann")->avatarAnim->GetInteger("DanceId"); }), 1);
    const int shown = FramesUntil(*b, [] { return !Active(CopyOf("Ann")->emoji); }, 5.f);
    EXPECT_NEAR(static_cast<float>(shown) * bed.frameSeconds(), MPPlayerController::kDanceSeconds,
                bed.frameSeconds() * 1.5f);
    // The emoji grew to half size while it was up; hers is off again and her view is back.
    EXPECT_NEAR(b->Run([] { return CopyOf("Ann")->emoji->transform()->localScale().x; }), 0.5f, 0.01f);
    EXPECT_TRUE(a->Run([] {
        MPPlayerController* me = Mine();
        return me->fpsCam->isActiveAndEnabled() && !Active(me->danceCam) && !Active(me->emoji);
    }));
}

TEST_F(EmotesRoad, aBoogieBombOnADancerKeepsHisDanceAndMakesAnyoneElseDance) {
    AnnAndBob();
    a->Run([] {
        Mine()->Dance(1);
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(1.0));
    // Bob's bomb catches her mid-dance: nothing changes, and her dance still ends on time.
    auto bomb = [](const char* victim) {
        return [victim] {
            MPPlayerController* copy = CopyOf(victim);
            copy->networkView()->RPC("DanceToBoogieNade", *copy->networkView()->Owner());
            return 0;
        };
    };
    b->Run(bomb("Ann"));
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_EQ(a->Run([] { return Mine()->avatarAnim->GetInteger("DanceId"); }), 1);
    const int left = FramesUntil(*a, [] { return !Mine()->IsDancing(); }, 4.f);
    EXPECT_NEAR(static_cast<float>(left) * bed.frameSeconds(), 2.f, bed.frameSeconds() * 1.5f);
    // Not dancing, the same bomb makes her dance the boogie.
    b->Run(bomb("Ann"));
    EXPECT_GE(FramesUntil(*a, [] { return Mine()->IsDancing(); }, 1.f), 0);
    EXPECT_EQ(a->Run([] { return Mine()->avatarAnim->GetInteger("DanceId"); }), 2);
    EXPECT_GE(FramesUntil(*b, [] { return CopyOf("Ann")->avatarAnim->GetInteger("DanceId") == 2; }, 1.f), 0);
}

TEST_F(EmotesRoad, dyingEndsADanceAtOnce) {
    AnnAndBob();
    a->Run([] {
        Mine()->Dance(1);
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.5));
    b->Run([] {
        MPGameManager::Instance()->gameStarted = true;  // hits land only once the round runs
        Mine()->SendDamageToEnemy(CopyOf("Ann")->networkView(), 100, {0.f, 1.f, 0.f}, 5, false);
        return 0;
    });
    const int ended = FramesUntil(*a, [] { return !Mine()->IsDancing(); }, 1.f);
    ASSERT_GE(ended, 0);
    EXPECT_LE(ended, 3);  // as soon as the hit arrives
    EXPECT_TRUE(a->Run([] {
        MPPlayerController* me = Mine();
        return !me->IsInvoking("StopDancing") && !Active(me->emoji) && me->armRig->gameObject()->activeSelf();
    }));
}

TEST_F(EmotesRoad, theMastersKickSendsBobToTheMenuAndTheSameCallFromBobIsRefused) {
    AnnAndBob();
    // Bob, who is not the master, tries it on Ann: the server refuses it and she stays.
    const std::uint64_t refused = bed.room().stats().refused.load();
    b->Run([] {
        CopyOf("Ann")->KickPlayer();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_EQ(bed.room().stats().refused.load(), refused + 1);
    EXPECT_TRUE(a->Run([] { return NetworkClient::Get().InRoom(); }));
    EXPECT_FALSE(a->Logged("player: told to leave the room"));
    // Ann kicks Bob: he leaves the room and goes back to the online menu.
    a->Run([] {
        CopyOf("Bob")->KickPlayer();
        return 0;
    });
    EXPECT_TRUE(b->WaitFor([] {
        return !NetworkClient::Get().InRoom() &&
               SceneManager::GetActiveScene().buildIndex() == LumoManager::kOnlineMenuScene;
    }));
    EXPECT_TRUE(b->Logged("player: told to leave the room"));
    EXPECT_TRUE(a->Run([] { return NetworkClient::Get().InRoom(); }));
    EXPECT_TRUE(a->WaitFor([] { return CopyOf("Bob") == nullptr; }));
}

}  // namespace
