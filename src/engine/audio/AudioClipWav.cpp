// AudioClip: reading WAV files. Every chunk size, format field and sample count is checked
// against the bytes actually present before anything is read.

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"

namespace {

constexpr std::uintmax_t kMaxWavBytes = 256u << 20;  // no game sound comes near this
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value byte by byte, so p needs no alignment and the host's byte order does not
// matter: 0x34 0x12 gives 0x1234.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, as a top byte of 0x80 or more shifted by
    // 24 would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WavFormat {
    std::uint16_t format = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// One sample at p in -1..1.
float Sample(const std::uint8_t* p, const WavFormat& f) {
    if (f.format == kFormatFloat) {
        // Uses memcpy because p may be unaligned. Float samples are taken as stored, with no
        // scaling or clamping to -1..1.
        if (f.bits == 32) {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        double v;
        std::memcpy(&v, p, 8);
        return static_cast<float>(v);
    }
    switch (f.bits) {
        // Eight-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
        // gives 127/128.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.f;
        case 16: return static_cast<std::int16_t>(U16(p)) / 32768.f;
        case 24: {
            std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Sign-extends 24 bits: 0xFFFFFF is 16777215, less 16777216 is -1, which scales to
            // just under zero.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.f;
    }
}

// Sample has no error path and treats an unknown width as 32-bit PCM or 64-bit float, so only
// formats passed here may reach it.
bool SupportedSampleType(const WavFormat& f) {
    if (f.format == kFormatPcm) return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (f.format == kFormatFloat) return f.bits == 32 || f.bits == 64;
    return false;
}

}  // namespace

// Walks the chunks up to the sample data, skipping unknown ones, then checks the format as a whole
// before converting. Each failure logs one line and returns null.
std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const std::uint8_t> bytes,
                                                   std::string_view name) {
    auto fail = [&](std::string_view why) -> std::shared_ptr<AudioClip> {
        Debug::LogErrorF("WAV \"", name, "\" not loaded: ", why);
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a RIFF WAVE file");
    }
    WavFormat fmt;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataBytes = 0;

    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        // Cannot wrap below zero, as the loop condition leaves room for the 8-byte chunk header.
        const std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return fail("format chunk too short");
            const std::uint8_t* p = chunk + 8;
            fmt.format = U16(p);
            fmt.channels = U16(p + 2);
            // A rate above the int range would turn negative in the cast. The cap keeps it
            // positive yet still above kMaxFrequency, so ValidFormat refuses it.
            fmt.frequency = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 1u << 30));
            fmt.blockAlign = U16(p + 12);
            fmt.bits = U16(p + 14);
            if (fmt.format == kFormatExtensible) {
                if (size < 40) return fail("extensible format chunk too short");
                fmt.format = U16(p + 24);  // the sub-format GUID starts with the plain tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("sample data before the format chunk");
            data = chunk + 8;
            dataBytes = std::min(size, available);  // a truncated file keeps what it has
            break;
        }
        // A chunk that claims more bytes than remain must be the last, so the walk stops with what
        // it has found.
        if (size > available) break;
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no sample data");
    if (!SupportedSampleType(fmt)) {
        return fail("sample format " + std::to_string(fmt.format) + " at " +
                    std::to_string(fmt.bits) + " bits is not supported");
    }
    if (!ValidFormat(name, fmt.channels, fmt.frequency)) return nullptr;
    // Channels and bits are both non-zero by now, so a matching block size is too, and the
    // division below cannot be by zero.
    if (fmt.blockAlign != fmt.channels * fmt.bits / 8) return fail("inconsistent block size");

    // Rounds down, dropping a cut-off last frame: 10 bytes of 16-bit stereo at 4 bytes a frame
    // give 2 frames and 4 samples.
    const std::size_t frames = dataBytes / static_cast<std::size_t>(fmt.blockAlign);
    std::vector<float> samples(frames * static_cast<std::size_t>(fmt.channels));
    const std::size_t step = static_cast<std::size_t>(fmt.bits / 8);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Sample(data + i * step, fmt);
    return Create(name, samples, fmt.channels, fmt.frequency);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Debug::LogErrorF("WAV ", path.string(), " cannot be read: ", ec.message());
        return nullptr;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxWavBytes) {
        Debug::LogErrorF("WAV ", path.string(), " is ", size, " bytes; the limit is ", kMaxWavBytes);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        Debug::LogErrorF("WAV ", path.string(), " cannot be read");
        return nullptr;
    }
    return FromWavBytes(bytes, name);
}
