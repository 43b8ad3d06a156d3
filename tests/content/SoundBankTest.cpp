/*
 * Tests the game's sounds at two levels. The loopback fixture plays each library clip through an
 * AudioSource, captures the mixed samples and measures their peak, loudness and shape against what
 * the clip's use demands. The scene tests switch audio to silent, build the single-player and
 * match banks, run one frame and check that clips are assigned and that the right loops are
 * playing. Loopback rendering and the WAV files share one mono format at 44100 samples a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "content/online/MatchSounds.h"
#include "content/sound/SoundBank.h"
#include "content/sound/SoundLibrary.h"
#include "director/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "online/match/MPAudioManager.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kRate = 44100;

// Root mean square over the half-open range [from, to). The end is cut to the buffer's size and an
// empty range gives 0, so callers can't divide by zero. For samples 0.3 and -0.4 the mean square
// is 0.125 and the result about 0.354.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    if (to <= from) return 0.f;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

// Takes absolute values, so a deep negative swing counts as much as a positive one; an empty
// buffer gives 0.
float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

// 16-bit mono WAV, for listening to and for `sox FILE -n stat`.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& s) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    // Bytes per second: 44100 samples of 2 bytes each, 88200. The block size and bit depth after
    // it must agree with this.
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // Clamping comes first because a float beyond the int16 range has no defined conversion. Full
    // scale maps to 32767 and -32767, and the cast to unsigned keeps the bit pattern of negative
    // samples.
    for (float v : s) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -1.f, 1.f) * 32767.f)));
}

// Every clip played through OpenAL's loopback device on its own, as the bank plays it.
class SoundBankLoopback : public EngineFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so Render never runs with a
        // null source.
        ASSERT_TRUE(AudioSystem::Get().UseLoopback(kRate, 1)) << "OpenAL's loopback device is missing";
        GameObject::Create("ears")->AddComponent<AudioListener>();
        source = GameObject::Create("speaker")->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    }
    // Plays one clip from its start and returns what the device mixed. The shared source is
    // stopped before its clip is swapped, so the previous clip doesn't run into this one.
    std::vector<float> Render(const std::shared_ptr<AudioClip>& clip, bool loop) {
        source->Stop();
        source->clip = clip;
        source->loop = loop;
        source->Play();
        Step(1, 0.001f);
        // Room for the clip plus a tenth of a second: a 2 s clip gets 88200 + 4410 samples. The
        // extra also means the buffer is never shorter than the clip, which the iterator ranges in
        // the test rely on.
        std::vector<float> out(static_cast<std::size_t>(clip->length() * kRate) + kRate / 10);
        EXPECT_TRUE(AudioSystem::Get().RenderLoopback(out));
        return out;
    }
    AudioSource* source = nullptr;
};

TEST_F(SoundBankLoopback, everyClipHasTheLengthAndLoudnessItsUseNeeds) {
    const auto& all = SoundLibrary::All();
    ASSERT_GT(all.size(), 80u);
    const auto dir = TempPath("korvath-sounds");
    // An ofstream doesn't create missing directories, so this must come before the first WriteWav.
    std::filesystem::create_directories(dir);
    const std::set<std::string> written = {"gun_pistol", "gun_shotgun", "explosion", "step_concrete_1",
                                           "cash", "music_run", "ambience_day", "scream_1",
                                           "taxi_hello_2", "step_grass_1", "ambience_night", "crash_1"};
    for (const auto& e : all) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.clip, nullptr);
        EXPECT_GE(e.clip->length(), e.minSeconds);
        EXPECT_LE(e.clip->length(), e.maxSeconds);

        const bool loop = e.use == SoundLibrary::Use::Loop;
        const std::vector<float> out = Render(e.clip, loop);
        // Samples in the clip itself. The loudness checks stop here, since the silent tail after a
        // one-shot would drag the average down.
        const std::size_t n = static_cast<std::size_t>(e.clip->length() * kRate);
        const float peak = Peak(out);
        const float rms = Rms(out, 0, n);
        EXPECT_GT(peak, 0.4f);    // loud enough to be heard over the world
        EXPECT_LE(peak, 1.0f);    // never clipped
        EXPECT_GT(rms, 0.015f);   // not a lone click
        if (written.count(e.name)) WriteWav(dir / (e.name + ".wav"), std::vector<float>(out.begin(), out.begin() + n));

        if (loop) {
            // Sounds all the way round: no quarter of the loop falls silent.
            for (int q = 0; q < 4; ++q) {
                // Multiplying before dividing makes the quarters meet without gaps: for n = 10
                // they are 0-2, 2-5, 5-7 and 7-10. With an overall loudness of 0.1, each quarter
                // must exceed 0.02.
                EXPECT_GT(Rms(out, n * q / 4, n * (q + 1) / 4), rms * 0.2f) << "quarter " << q;
            }
            // Meets itself at the seam: the wrap is no bigger a jump than the loop's own steps.
            const auto data = e.clip->data();
            // Works on the clip's own data rather than the render, whose last samples lie past the
            // seam.
            float biggest = 0.f;
            for (std::size_t i = 1; i < data.size(); ++i) biggest = std::max(biggest, std::fabs(data[i] - data[i - 1]));
            EXPECT_LE(std::fabs(data.front() - data.back()), biggest + 1e-4f);
        } else {
            // A one-shot starts at once (sound in its first 60 ms); it and a swell die away:
            // the last tenth quieter than the loudest tenth.
            const std::size_t start = static_cast<std::size_t>(0.06f * kRate);
            if (e.use == SoundLibrary::Use::OneShot) {
                // 60 ms is about 2646 samples; the min keeps the range inside a clip shorter than
                // that.
                EXPECT_GT(Peak(std::vector<float>(out.begin(), out.begin() + std::min(start, n))), 0.05f);
            }
            float loudest = 0.f;
            for (int t = 0; t < 10; ++t) loudest = std::max(loudest, Rms(out, n * t / 10, n * (t + 1) / 10));
            // If the loudest tenth measures 0.2, the last must stay under 0.1.
            EXPECT_LT(Rms(out, n * 9 / 10, n), loudest * 0.5f);
        }
    }
}

TEST(SoundLibrary, namesAreUniqueAndUnknownNamesAreReported) {
    std::set<std::string> names;
    // insert returns false in second when the name is already in the set, so a duplicate fails
    // with its name.
    for (const auto& e : SoundLibrary::All()) EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_EQ(SoundLibrary::Group("scream").size(), 4u);
    // Step 5 must give variant 2, so the step number a caller passes is not the clip's number.
    EXPECT_EQ(SoundLibrary::Footstep(SoundRecipes::Surface::Wood, 5), SoundLibrary::Get("step_wood_2"));
    EXPECT_NE(SoundLibrary::Gunshot(SoundRecipes::GunKind::Sniper), SoundLibrary::Gunshot(SoundRecipes::GunKind::Pistol));
}

// Adds nothing to the fixture, but keeps these tests apart from the loopback SetUp; each one picks
// the silent device before building its bank.
class SoundBankScene : public EngineFixture {};

TEST_F(SoundBankScene, theBankHasEveryClipAndItsLoopsReady) {
    AudioSystem::Get().UseSilent();
    const SoundBank::Built built = SoundBank::Build();
    // Exactly one default frame: the ambience volume checked below is the fade rate times 1/60 s,
    // so a further Step would change the expected value.
    Step();
    AudioManager* b = built.bank;
    ASSERT_NE(b, nullptr);
    // The list holds the addresses of the bank's fields, so a clip added to the bank is checked
    // once it is listed here.
    for (const auto* clip : {&b->grenadeSound, &b->slap, &b->punch, &b->woosh, &b->DigiButton, &b->shoot,
                             &b->wasted, &b->happySong, &b->beatBox, &b->shockSound, &b->runMusic, &b->cash,
                             &b->orderSound, &b->shutter, &b->tick, &b->rocketLaunch, &b->throwSound, &b->blip,
                             &b->Dun, &b->cycleJump, &b->door, &b->golfHit, &b->jumpScare, &b->thunder, &b->plane,
                             &b->wind, &b->wooshLong, &b->missionComplete, &b->pizza, &b->thisCarCan, &b->crickets,
                             &b->machineGunStart, &b->machineGunEnd, &b->zombieModeStart, &b->jingle,
                             &b->RocketLockBlip, &b->heliBullet, &b->missileLaunch, &b->zap}) {
        EXPECT_NE(*clip, nullptr);
    }
    for (const auto* group : {&b->manScream, &b->fearSounds, &b->carManHits, &b->collisionHits, &b->spookySounds,
                              &b->horns, &b->carMemes, &b->taxiGreetings, &b->taxiByes, &b->happyCheers,
                              &b->gestureSounds, &b->popoStopScreams, &b->zombieScream}) {
        EXPECT_GE(group->size(), 3u);
    }
    // The bank's general source must be the one on its own object, not one belonging to a loop.
    EXPECT_EQ(b->aud.get(), b->gameObject()->GetComponent<AudioSource>());
    EXPECT_TRUE(b->dayAmb->isPlaying());
    EXPECT_TRUE(b->nightAmb->isPlaying());
    EXPECT_FALSE(b->gangMusic->isPlaying());
    EXPECT_FLOAT_EQ(b->dayAmb->volume, AudioManager::kAmbFadeRate / 60.f);  // on its way up to 0.03
    EXPECT_TRUE(built.mixer->SetFloat("MyPitch", 0.7f));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SoundBankScene, theMatchBankHasEveryClipAndItsLoopsReady) {
    AudioSystem::Get().UseSilent();
    MPAudioManager* b = MatchSounds::Build();
    Step();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MPAudioManager::Instance(), b);
    for (const auto* clip : {&b->grenadeSound, &b->slap, &b->woosh, &b->DigiButton, &b->shoot, &b->machineGunStart,
                             &b->machineGunEnd, &b->rocketLaunch, &b->RocketLockBlip, &b->blip, &b->Dun, &b->crickets,
                             &b->runMusic, &b->shockSound, &b->pickup, &b->switchGunSound, &b->fleshHit,
                             &b->badgeSound, &b->danceClip, &b->join, &b->leave, &b->missionComplete, &b->cash,
                             &b->oof}) {
        EXPECT_NE(*clip, nullptr);
    }
    EXPECT_GE(b->manScream.size(), 3u);
    EXPECT_GE(b->happyCheers.size(), 3u);
    // Joining and leaving must be told apart by ear, so sharing one clip fails even though both
    // are set.
    EXPECT_NE(b->join, b->leave);
    EXPECT_EQ(b->aud.get(), b->gameObject()->GetComponent<AudioSource>());
    EXPECT_TRUE(b->dayAmb->isPlaying());
    for (AudioSource* music : {b->driftMusic.get(), b->danceMusic.get(), b->gangMusic.get()}) {
        // Fatal, because the next lines dereference the pointer. Music has to be set to loop yet
        // stay stopped until something starts it.
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->loop);
        EXPECT_FALSE(music->isPlaying());
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
