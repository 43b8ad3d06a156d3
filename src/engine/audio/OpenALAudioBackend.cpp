/*
 * Turns voice ids into OpenAL sources and clips into OpenAL buffers. Play gets the clip's buffer
 * from a cache, uploading it as 16-bit samples when it is new or changed, then attaches it to the
 * voice's source and starts it. Buffers that no longer match a live clip go to a retired list, and
 * Advance deletes them once no voice holds them, so it has to be called regularly. The public
 * methods share one Impl, and its context must be current on the calling thread before AL calls
 * are made.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"

namespace {

// +20 dB, the loudest a mixer group can push a sound.
constexpr float kMaxSourceGain = 10.f;
// OpenAL rejects a pitch of zero or less, so Apply raises such values to this floor: a pitch of 0
// plays at 0.001, almost standing still.
constexpr float kMinPitch = 0.001f;
constexpr float kMaxPitch = 100.f;

// The library's own extension entry points, looked up at run time.
struct LoopbackCalls {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

using SetThreadContextFn = ALCboolean(ALC_APIENTRY*)(ALCcontext*);

// Anything but two channels counts as mono, so BufferFor turns away clips with more than two
// before asking.
ALenum Format(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

struct OpenALAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int channels = 2;
    LoopbackCalls calls;
    SetThreadContextFn setThreadContext = nullptr;

    // A cached upload. The weak pointer lets the cache notice that a clip is gone without keeping
    // it alive; id 0 means nothing was uploaded.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
        std::uint64_t version = 0;
    };
    struct Voice {
        ALuint source = 0;
        // What the source has attached, 0 for nothing. DeleteUnusedBuffers relies on it to tell
        // which retired buffers are still held.
        ALuint buffer = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the samples alive while queued
    };
    // The raw pointer is just a key and is not dereferenced; Buffer::clip tells whether it still
    // means the same clip.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<ALuint> retired;  // buffers of changed or freed clips, deleted once unused
    std::unordered_map<int, Voice> voices;
    int nextVoice = 1;

    ~Impl() {
        if (!context) return;
        MakeCurrent();
        // Sources go first, because OpenAL refuses to delete a buffer that is still attached to
        // one. The context is then released from the thread before it is destroyed, and the device
        // closes last.
        for (auto& [id, v] : voices) alDeleteSources(1, &v.source);
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        for (ALuint b : retired) alDeleteBuffers(1, &b);
        if (setThreadContext) setThreadContext(nullptr);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    // Several engine contexts may each hold a device on their own thread, so the AL context
    // is made current on this thread before every batch of calls.
    void MakeCurrent() const {
        if (setThreadContext) setThreadContext(context);
        else if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool Init(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context) return false;
        if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
            setThreadContext =
                reinterpret_cast<SetThreadContextFn>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
        }
        MakeCurrent();
        alDistanceModel(AL_NONE);
        alDopplerFactor(0.f);
        alListenerf(AL_GAIN, 1.f);
        // Covers the settings above too: an error raised by one of them makes the opening fail.
        return alGetError() == AL_NO_ERROR;
    }

    Voice* Find(int id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // The AL buffer holding the clip's current samples, uploaded when new or changed.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        Buffer& b = buffers[clip.get()];
        // The pointer alone is not enough: a new clip can be allocated at a freed clip's address.
        // Comparing the locked weak pointer catches that, and the version catches samples changed
        // in place.
        if (b.id && b.clip.lock() == clip && b.version == clip->version()) return b.id;
        // Another voice may still be playing the old samples, so the buffer is set aside here and
        // not deleted.
        if (b.id) retired.push_back(b.id);
        // Overwriting the entry drops the old id, so the same buffer cannot be retired twice, even
        // when the channel check below returns early.
        b = Buffer{clip, 0, clip->version()};
        const int channels = clip->channels();
        if (channels > 2) {
            Debug::LogErrorF("audio clip \"", clip->name(), "\" has ", channels,
                             " channels; only mono and stereo clips play");
            return 0;
        }
        const auto samples = clip->data();
        std::vector<ALshort> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            // Clamping first keeps loud samples from wrapping round in 16 bits: 1.5 becomes 32767,
            // 0.5 becomes 16384 and -1 becomes -32767.
            return static_cast<ALshort>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        });
        alGenBuffers(1, &b.id);
        alBufferData(b.id, Format(channels), pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->frequency());
        return b.id;
    }

    // Needs the context current, which Advance sees to. A clip loaded in a voice cannot expire,
    // since the voice shares ownership of it.
    void DeleteUnusedBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                retired.push_back(it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
        // A stopped voice still holds its buffer. If voice 3 has buffer 7 and the clip changes,
        // playing it on voice 4 uploads a new buffer and retires 7, which stays until voice 3 is
        // destroyed or plays something else.
        std::erase_if(retired, [this](ALuint b) {
            for (const auto& [id, v] : voices) {
                if (v.buffer == b) return false;
            }
            // Id 0 comes from clips refused for their channel count; it leaves the list with
            // nothing to delete.
            if (b) alDeleteBuffers(1, &b);
            return true;
        });
    }

    ALint State(int id) const {
        auto it = voices.find(id);
        // An unknown id reads as stopped, so IsPlaying and IsPaused are both false for it.
        if (it == voices.end()) return AL_STOPPED;
        MakeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        return state;
    }
};

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting Impl needs its full definition, which the header does not have.
OpenALAudioBackend::~OpenALAudioBackend() = default;

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenDefault() {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) return nullptr;
    if (!impl->Init(nullptr)) return nullptr;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(int frequency, int channels) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    // A count other than 1 becomes stereo, so outputChannels can differ from what was asked.
    impl->channels = channels == 1 ? 1 : 2;
    LoopbackCalls& c = impl->calls;
    c.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    c.formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    c.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!c.open || !c.formatSupported || !c.render) return nullptr;
    impl->device = c.open(nullptr);
    if (!impl->device) return nullptr;
    const ALCint layout = impl->channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (!c.formatSupported(impl->device, frequency, layout, ALC_FLOAT_SOFT)) {
        // The Impl destructor returns early when there is no context, so the device is closed by
        // hand.
        alcCloseDevice(impl->device);
        impl->device = nullptr;
        return nullptr;
    }
    // Pairs of key and value, ended by 0. The layout, sample type and frequency are the ones just
    // checked.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, frequency, 0};
    if (!impl->Init(attributes)) return nullptr;
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

bool OpenALAudioBackend::Render(std::span<float> out) {
    if (!impl_->loopback) return false;
    impl_->MakeCurrent();
    // Whole frames only: 1025 floats in stereo give 512 frames, and the last float is left
    // untouched.
    const auto frames = static_cast<ALCsizei>(out.size() / static_cast<std::size_t>(impl_->channels));
    impl_->calls.render(impl_->device, out.data(), frames);
    return true;
}

int OpenALAudioBackend::outputChannels() const { return impl_->channels; }

std::string_view OpenALAudioBackend::name() const {
    return impl_->loopback ? "openal-loopback" : "openal";
}

int OpenALAudioBackend::CreateVoice() {
    impl_->MakeCurrent();
    // Clears an older error, so that the check below speaks for alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
    // A source's maximum gain is 1 by default, which would cut off the boosts that Apply lets
    // through.
    alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
    // Ids start at 1, which leaves 0 free to report failure.
    const int id = impl_->nextVoice++;
    impl_->voices.emplace(id, Impl::Voice{source, 0, nullptr});
    return id;
}

void OpenALAudioBackend::DestroyVoice(int voice) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    alSourceStop(v->source);
    alDeleteSources(1, &v->source);
    impl_->voices.erase(voice);
}

void OpenALAudioBackend::Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop,
                              float fromSeconds) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v || !clip) return;
    impl_->MakeCurrent();
    // OpenAL does not accept a new buffer on a playing or paused source, so the voice is stopped
    // before the swap.
    alSourceStop(v->source);
    const ALuint buffer = impl_->BufferFor(clip);
    v->buffer = buffer;
    v->clip = clip;
    // For a refused clip the id is 0, which detaches the previous buffer; the voice then stays
    // silent instead of replaying the old sound.
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    if (!buffer) return;
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Set while the source is stopped, the offset takes effect when alSourcePlay starts it.
    alSourcef(v->source, AL_SEC_OFFSET, std::max(fromSeconds, 0.f));
    alSourcePlay(v->source);
}

void OpenALAudioBackend::Stop(int voice) {
    if (Impl::Voice* v = impl_->Find(voice)) {
        impl_->MakeCurrent();
        alSourceStop(v->source);
    }
}

void OpenALAudioBackend::SetPaused(int voice, bool paused) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    // State also makes the context current for the calls below. Its answer matters, because
    // alSourcePlay on a source already playing would start it again from the beginning.
    const ALint state = impl_->State(voice);
    if (paused && state == AL_PLAYING) alSourcePause(v->source);
    if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
}

void OpenALAudioBackend::SetLoop(int voice, bool loop) {
    if (Impl::Voice* v = impl_->Find(voice)) {
        impl_->MakeCurrent();
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenALAudioBackend::Apply(int voice, const VoiceParams& p) {
    Impl::Voice* v = impl_->Find(voice);
    if (!v) return;
    impl_->MakeCurrent();
    alSourcef(v->source, AL_GAIN, std::clamp(p.gain, 0.f, kMaxSourceGain));
    alSourcef(v->source, AL_PITCH, std::clamp(p.pitch, kMinPitch, kMaxPitch));
    // Our listener space looks down +z; OpenAL's looks down -z.
    alSource3f(v->source, AL_POSITION, p.direction.x, p.direction.y, -p.direction.z);
}

bool OpenALAudioBackend::IsPlaying(int voice) const { return impl_->State(voice) == AL_PLAYING; }
bool OpenALAudioBackend::IsPaused(int voice) const { return impl_->State(voice) == AL_PAUSED; }

float OpenALAudioBackend::Time(int voice) const {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return 0.f;
    impl_->MakeCurrent();
    ALfloat seconds = 0.f;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

// Moves a voice that is playing or paused. A position set before Play is lost, since Play sets its
// own start offset.
void OpenALAudioBackend::SetTime(int voice, float seconds) {
    if (Impl::Voice* v = impl_->Find(voice)) {
        impl_->MakeCurrent();
        alSourcef(v->source, AL_SEC_OFFSET, std::max(seconds, 0.f));
    }
}

// The time step is ignored: the device keeps its own clock, and a loopback device moves on with
// Render. What is left to do is free buffers.
void OpenALAudioBackend::Advance(float /*seconds*/) {
    impl_->MakeCurrent();
    impl_->DeleteUnusedBuffers();
}
