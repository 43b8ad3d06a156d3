/*
 * Builds audio clips from samples, from a deferred maker and from WAV bytes, and reads them back
 * as floats. The first tests cover reading and writing with wrap-around, and a maker that runs
 * once on first use. The WAV part assembles files in memory with the Put helpers and Wav, bends
 * single header fields through WavLayout, and checks the decoded values or the refusal. A refused
 * clip is a null result with exactly one logged error.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace {

class Clips : public EngineFixture {};

TEST_F(Clips, aGeneratedClipKnowsItsShapeAndReadsBackWrappingAtTheEnd) {
    const std::vector<float> s = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};  // 3 stereo frames
    auto clip = AudioClip::Create("beep", s, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 3.f / 8000.f);
    std::vector<float> out(4);
    // The offset counts frames, not floats. Four floats are two stereo frames, so reading from
    // frame 2 gives the last frame and then frame 0.
    ASSERT_TRUE(clip->GetData(out, 2));
    EXPECT_EQ(out, (std::vector<float>{0.3f, -0.3f, 0.1f, -0.1f}));
    // Only a read's length wraps, not its start: with 3 frames the valid offsets are 0 to 2.
    EXPECT_FALSE(clip->GetData(out, 3));
}

TEST_F(Clips, setDataWritesInPlaceAndBumpsTheVersion) {
    // This overload takes a frame count and starts out silent, as the zeros read back below show.
    auto clip = AudioClip::Create("blank", 4, 1, 8000);
    ASSERT_TRUE(clip);
    const auto before = clip->version();
    const std::vector<float> w = {1.f, 0.5f};
    // From frame 3 of 4, the 1 lands in the last place and the 0.5 in frame 0; the two frames
    // between keep their zeros.
    ASSERT_TRUE(clip->SetData(w, 3));  // wraps to the start
    EXPECT_GT(clip->version(), before);
    std::vector<float> out(4);
    clip->GetData(out, 0);
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.f, 0.f, 1.f}));
}

TEST_F(Clips, aDeferredClipIsMadeOnceWhenFirstReadFromAnyThread) {
    // Atomic because the maker runs on whichever thread reads first.
    std::atomic<int> made{0};
    auto clip = AudioClip::CreateDeferred("hum", [&] {
        ++made;
        return std::vector<float>{0.25f, 0.5f, 0.75f};
    }, 1, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(made, 0) << "nothing is made until someone reads the clip";
    EXPECT_FALSE(clip->loadedAudioData());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(made, 0) << "the format is known without the samples";

    std::vector<std::thread> readers;
    std::vector<int> lengths(4);
    // Each thread writes its own element, so the vector needs no lock. Whichever reader comes
    // first runs the maker, and the others must wait for it, since all four have to see a length
    // of 3.
    for (int i = 0; i < 4; ++i) readers.emplace_back([&, i] { lengths[i] = clip->samples(); });
    for (auto& t : readers) t.join();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lengths, (std::vector<int>{3, 3, 3, 3}));
    EXPECT_TRUE(clip->loadedAudioData());
    std::vector<float> out(2);
    ASSERT_TRUE(clip->GetData(out, 2));
    EXPECT_EQ(out, (std::vector<float>{0.75f, 0.25f}));
    // Loading again is harmless: the maker is not called a second time.
    clip->LoadAudioData();
    EXPECT_EQ(made, 1);
}

TEST_F(Clips, aDeferredClipWhoseMakerGivesPartFramesReadsAsOneSilentFrame) {
    // Three floats over two channels are one and a half frames. That cannot be known before the
    // maker runs, so creation succeeds and the error comes at loading. The caller already holds
    // the clip by then, so it reads as one frame of silence.
    auto clip = AudioClip::CreateDeferred("half", [] { return std::vector<float>{0.1f, 0.2f, 0.3f}; }, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(errors.empty());
    clip->LoadAudioData();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(clip->samples(), 1);
    EXPECT_EQ(std::vector<float>(clip->data().begin(), clip->data().end()), (std::vector<float>{0.f, 0.f}));
}

struct BadClip {
    const char* name;
    // Counts single floats, not frames: 3 floats with 2 channels leave half a frame.
    int samples;
    int channels;
    int frequency;
};

// Each row has a single thing wrong. Nine channels get nine floats, for instance, so the data is
// one whole frame and only the channel count can be the reason.
const BadClip kBadClips[] = {
    {"noChannels", 4, 0, 44100},
    {"tooManyChannels", 9, 9, 44100},
    {"zeroRate", 4, 1, 0},
    {"absurdRate", 4, 1, 10'000'000},
    {"partFrame", 3, 2, 44100},
};

// EngineFixture already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ClipRefused : public EngineFixture, public testing::WithParamInterface<BadClip> {};

TEST_P(ClipRefused, givesNoClipAndOneError) {
    const std::vector<float> s(static_cast<std::size_t>(GetParam().samples), 0.f);
    EXPECT_EQ(AudioClip::Create("bad", s, GetParam().channels, GetParam().frequency), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ClipRefused, testing::ValuesIn(kBadClips),
                         [](const auto& info) { return std::string(info.param.name); });

// --- WAV ---------------------------------------------------------------------------------

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Reads exactly four characters, so a shorter tag has to be padded with spaces, as in "fmt ".
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct WavLayout {
    // The WAV format code: 1 is integer PCM and 3 is floating point.
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0;   // 0: computed
    bool dataBeforeFormat = false;
    bool oddChunkFirst = false;     // a padded odd-sized chunk before the format
    // Zero writes the payload's true size; another value is written as it stands, while the bytes
    // stay the same.
    std::uint32_t dataSizeOverride = 0;
};

std::vector<std::uint8_t> Wav(const WavLayout& w, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> fmt;
    Put16(fmt, w.format);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    // Bytes per frame over all channels: 2 for mono 16-bit, 4 for stereo. An override is written
    // without being checked, and the byte rate below follows it.
    const std::uint16_t align = w.blockAlign ? w.blockAlign : w.channels * w.bits / 8;
    Put32(fmt, w.rate * align);
    Put16(fmt, align);
    Put16(fmt, w.bits);
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    // The size is passed separately from the bytes so that a chunk can claim a length it does not
    // have.
    auto chunk = [&](const char* tag, const std::vector<std::uint8_t>& bytes, std::uint32_t size) {
        PutTag(body, tag);
        Put32(body, size);
        body.insert(body.end(), bytes.begin(), bytes.end());
        // Chunks start at even offsets. The pad byte is not counted in the size: three bytes are
        // stored as 8 of header, 3 of data and 1 of padding.
        if (bytes.size() & 1) body.push_back(0);
    };
    if (w.oddChunkFirst) chunk("LIST", {1, 2, 3}, 3);
    const std::uint32_t dataSize =
        w.dataSizeOverride ? w.dataSizeOverride : static_cast<std::uint32_t>(payload.size());
    if (w.dataBeforeFormat) chunk("data", payload, dataSize);
    // The fields above add up to these 16 bytes: 2 + 2 + 4 + 4 + 2 + 2.
    chunk("fmt ", fmt, 16);
    if (!w.dataBeforeFormat) chunk("data", payload, dataSize);
    std::vector<std::uint8_t> file;
    PutTag(file, "RIFF");
    // The RIFF size counts from the WAVE tag on, so it is the file's length less 8.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST_F(Clips, aSixteenBitStereoWavLoadsFromAFile) {
    std::vector<std::uint8_t> pcm;
    // Samples are divided by 32768: 16384 gives 0.5 and -32768 gives -1, while 32767 falls just
    // short of 1 and is compared with a tolerance.
    for (std::int16_t v : {std::int16_t(16384), std::int16_t(-16384), std::int16_t(32767),
                           std::int16_t(-32768)}) {
        Put16(pcm, static_cast<std::uint16_t>(v));
    }
    WavLayout layout;
    layout.channels = 2;
    // The loader must step over an unknown chunk and its pad byte; without the pad it would look
    // for the format one byte too early.
    layout.oddChunkFirst = true;
    const auto bytes = Wav(layout, pcm);
    const auto path = TempPath("korvath-clip") / "korvath-clip-test.wav";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    auto clip = AudioClip::LoadWav(path);
    // Deleted before the assertions, so a failing one leaves no file behind; the clip has already
    // been read.
    std::filesystem::remove(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "korvath-clip-test");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    std::vector<float> out(4);
    clip->GetData(out, 0);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    EXPECT_NEAR(out[2], 1.f, 1e-4f);
    EXPECT_FLOAT_EQ(out[3], -1.f);
}

TEST_F(Clips, eightTwentyFourBitAndFloatSamplesAreScaledToOne) {
    WavLayout eight;
    eight.bits = 8;
    // Eight-bit samples are unsigned around 128, so a value becomes (v - 128) / 128: 0 gives -1,
    // 128 gives 0 and 64 gives -0.5.
    auto a = AudioClip::FromWavBytes(Wav(eight, {0, 128, 255, 64}), "eight");
    WavLayout twentyFour;
    twentyFour.bits = 24;
    // Two signed little-endian samples, 0x800000 and 0x400000. Divided by 8388608 they give -1 and
    // 0.5.
    auto b = AudioClip::FromWavBytes(Wav(twentyFour, {0, 0, 0x80, 0, 0, 0x40}), "twentyFour");
    WavLayout flt;
    flt.format = 3;
    flt.bits = 32;
    std::vector<std::uint8_t> f(4);
    const float quarter = 0.25f;
    std::memcpy(f.data(), &quarter, 4);
    auto c = AudioClip::FromWavBytes(Wav(flt, f), "float");
    ASSERT_TRUE(a && b && c);
    std::vector<float> out(4);
    a->GetData(out, 0);
    EXPECT_EQ(out[0], -1.f);
    EXPECT_EQ(out[1], 0.f);
    EXPECT_EQ(out[3], -0.5f);
    std::vector<float> two(2);
    b->GetData(two, 0);
    EXPECT_EQ(two[0], -1.f);
    EXPECT_EQ(two[1], 0.5f);
    std::vector<float> one(1);
    c->GetData(one, 0);
    EXPECT_EQ(one[0], 0.25f);
}

TEST_F(Clips, aTruncatedDataChunkKeepsTheWholeFramesThatArePresent) {
    WavLayout layout;
    layout.dataSizeOverride = 1000;  // claims more than the file holds
    // Four bytes of mono 16-bit data are two frames, which is all the clip may hold whatever the
    // header claims.
    auto clip = AudioClip::FromWavBytes(Wav(layout, {0, 0, 0, 0x40}), "short");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
}

struct BadWav {
    const char* name;
    WavLayout layout;
    std::size_t cutTo;   // 0: keep the whole file
};

// A cut of 0 keeps the whole file, so the shortest case here is one byte. Twelve bytes are just
// RIFF, its size and WAVE. The format's fields occupy bytes 20 to 35, so a cut at 30 leaves ten of
// the sixteen. A block size of 7 contradicts the 2 bytes that mono 16-bit frames have.
const BadWav kBadWavs[] = {
    {"emptyFile", {}, 1},
    {"headerOnly", {}, 12},
    {"dataBeforeFormat", {.dataBeforeFormat = true}, 0},
    {"noChannels", {.channels = 0}, 0},
    {"twelveBitSamples", {.bits = 12}, 0},
    {"compressedFormat", {.format = 2}, 0},
    {"blockSizeLies", {.blockAlign = 7}, 0},
    {"zeroRate", {.rate = 0}, 0},
    {"formatChunkCut", {}, 30},
};

class WavRefused : public EngineFixture, public testing::WithParamInterface<BadWav> {};

TEST_P(WavRefused, givesNoClipAndOneError) {
    // In the default layout this payload is two whole frames, so the refusal comes from the bent
    // header or the cut and not from the data.
    auto bytes = Wav(GetParam().layout, {1, 2, 3, 4});
    if (GetParam().cutTo) bytes.resize(GetParam().cutTo);
    EXPECT_EQ(AudioClip::FromWavBytes(bytes, "bad"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, WavRefused, testing::ValuesIn(kBadWavs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clips, aMissingWavFileIsOneError) {
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/korvath/sound.wav"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
