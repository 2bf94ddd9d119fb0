/*
 * Plays voices through OpenAL, with each voice id mapped to one AL source. The constructor settles
 * the driver for the whole process, then opens the device and makes its context current, which the
 * later AL calls rely on. Play uploads a clip on first use, takes an idle or new source and starts
 * it; Stop and Update hand sources back for reuse. AL errors surface through Check, which counts
 * and logs them.
 */
#include "engine/audio/OpenALAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The browser's OpenAL (over Web Audio) has no extension header and no device pause: the pause
// functions are looked up by name and found absent.
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice* device);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice* device);
#endif
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/NullAudio.h"

namespace engine {
namespace {

// OpenAL Soft reads ALSOFT_DRIVERS once, at the first ALC call of the process.
bool g_driversChosen = false;
// Process-wide like the choice itself, so every instance gives the same answer from
// onNullDevice().
bool g_nullDriver = false;

// Pitch must stay above zero for OpenAL; a near-frozen time scale asks for less.
constexpr float kMinPitch = 1e-4f;
// Counted in sleeps of 10 ms, so at most 300 rounds; the real wait can run a little longer.
constexpr int kProbeTimeoutMs = 3000;

// Tries the default device in a child, so a failure leaves this process free to choose the null
// driver. The child's stderr is silenced: a machine without sound makes the drivers complain.
bool DefaultDeviceOpensInChild() {
    const pid_t child = fork();
    if (child < 0) return true;  // cannot probe: let the real open decide
    if (child == 0) {
        if (int devNull = open("/dev/null", O_WRONLY); devNull >= 0) dup2(devNull, STDERR_FILENO);
        // _exit skips the exit handlers and buffered output that the child inherited from the
        // parent.
        _exit(alcOpenDevice(nullptr) ? 0 : 1);
    }
    for (int waited = 0; waited < kProbeTimeoutMs; waited += 10) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs. A child ended by a signal,
        // such as a crash in a driver, fails WIFEXITED and counts as no device.
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        usleep(10'000);
    }
    // A sound server that does not answer counts as no device.
    kill(child, SIGKILL);
    // Reaps the killed child, which would otherwise stay behind as a zombie.
    waitpid(child, nullptr, 0);
    return false;
}

// The first call decides for the process, so a later instance's nullDevice has no effect. A
// requested null device wins over ALSOFT_DRIVERS; otherwise an existing setting is respected, and
// only without one is the default device probed.
void ChooseDrivers(bool nullDevice, const Log::Sink& log) {
    if (g_driversChosen) return;
    g_driversChosen = true;
    if (!nullDevice && std::getenv("ALSOFT_DRIVERS")) {
        // Only the exact value counts: a list such as "pulse,null" leaves the flag false.
        g_nullDriver = std::string_view(std::getenv("ALSOFT_DRIVERS")) == "null";
        return;
    }
    if (!nullDevice && DefaultDeviceOpensInChild()) return;
    if (!nullDevice && log) log("No sound device could be opened; sound plays on the silent null device.");
    // Still in time, because the probe made its ALC call in the child and not in this process.
    setenv("ALSOFT_DRIVERS", "null", 1);
    g_nullDriver = true;
}

// Our axes are +X right, +Y up, +Z forward; OpenAL's are right-handed with -Z forward.
void ToAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

} // namespace

// The AL state and its helpers. Outside of Play's set-up, a source is either in `voices` or in
// `idleSources`, never in both. Buffers stay until the backend is destroyed.
struct OpenALAudio::Impl {
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;  // held so the address cannot be reused by another clip
        ALuint id = 0;
    };

    Log::Sink log;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    std::string deviceName;
    bool paused = false;
    float masterVolume = 1;
    int errors = 0;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::unordered_map<VoiceId, ALuint> voices;
    std::vector<ALuint> idleSources;
    VoiceId nextVoice = 1;

    // alGetError returns the first error since it was last read and clears it, so one Check covers
    // all AL calls made since the previous one.
    bool Check(std::string_view what) {
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR) return true;
        ++errors;
        if (log) log(fmt::format("OpenAL error 0x{:x} while {}", error, what));
        return false;
    }

    // Returns the clip's cached buffer, uploading it on first use. AL copies the samples, so later
    // edits to a cached clip are not heard. A failure gives 0 and is not cached, so the next Play
    // tries again.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.id;
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
        if (!Check(fmt::format("loading clip \"{}\"", clip->name))) {
            alDeleteBuffers(1, &id);
            // Clears any error from the delete, which the next Check would otherwise blame on its
            // own work.
            alGetError();
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, id});
        return id;
    }

    // Idle sources go first because a device offers only a limited number. Returns 0 if a new one
    // cannot be made.
    ALuint TakeSource() {
        if (!idleSources.empty()) {
            const ALuint source = idleSources.back();
            idleSources.pop_back();
            return source;
        }
        ALuint source = 0;
        alGenSources(1, &source);
        return Check("creating a source") ? source : 0;
    }

    // The stop must come first, as AL refuses to change the buffer of a playing source. Detaching
    // matters too: a buffer still attached to a source cannot be deleted.
    void Release(ALuint source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        idleSources.push_back(source);
    }

    static void Apply(ALuint source, const VoiceParams& params) {
        alSourcef(source, AL_GAIN, std::clamp(params.volume, 0.0f, 1.0f));
        alSourcef(source, AL_PITCH, std::max(params.pitch, kMinPitch));
        alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
        // A voice that is not spatial sits at the origin relative to the listener, so it follows
        // the ears.
        alSourcei(source, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
        ALfloat position[3] = {0, 0, 0};
        if (params.spatial) ToAl(params.position, position);
        alSourcefv(source, AL_POSITION, position);
    }

    bool IsSounding(ALuint source) const {
        // Stays at this value if the query fails, so an unreadable source counts as ended.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }
};

OpenALAudio::OpenALAudio(Options options) : impl_(std::make_unique<Impl>()) {
    Impl& a = *impl_;
    a.log = std::move(options.log);
    ChooseDrivers(options.nullDevice, a.log);

    a.device = alcOpenDevice(nullptr);
    if (!a.device) throw std::runtime_error("no OpenAL device could be opened");
    a.context = alcCreateContext(a.device, nullptr);
    if (!a.context || !alcMakeContextCurrent(a.context)) {
        // Cleaned up by hand, because the destructor does not run when the constructor throws.
        if (a.context) alcDestroyContext(a.context);
        alcCloseDevice(a.device);
        throw std::runtime_error("the OpenAL device opened but no context could be made on it");
    }
    a.deviceName = alcGetString(a.device, ALC_DEVICE_SPECIFIER);
    // Without the extension both pointers stay null, and SetPaused only records the state.
    if (alcIsExtensionPresent(a.device, "ALC_SOFT_pause_device")) {
        a.pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(a.device, "alcDevicePauseSOFT"));
        a.resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(a.device, "alcDeviceResumeSOFT"));
    }
    if ((!a.pauseDevice || !a.resumeDevice) && a.log)
        a.log(fmt::format("OpenAL device \"{}\" cannot pause; the global audio pause will not silence it",
                          a.deviceName));
    // Drops errors left over from set-up, so the first Check reports only its own.
    alGetError();
}

OpenALAudio::~OpenALAudio() {
    Impl& a = *impl_;
    // Releasing puts every source on the idle list and detaches its buffer. One call can then
    // delete all sources, and after them the buffers, while the context is still current.
    for (const auto& [voice, source] : a.voices) a.Release(source);
    alDeleteSources(static_cast<ALsizei>(a.idleSources.size()), a.idleSources.data());
    for (const auto& [clip, buffer] : a.buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(a.context);
    alcCloseDevice(a.device);
}

std::unique_ptr<AudioBackend> OpenALAudio::Create(Options options) {
    // Copied before `options` is moved from, since the handler below still needs it.
    Log::Sink log = options.log;
    try {
        return std::make_unique<OpenALAudio>(std::move(options));
    } catch (const std::runtime_error& error) {
        if (log) log(fmt::format("Sound is off: {}", error.what()));
        return std::make_unique<NullAudio>();
    }
}

const std::string& OpenALAudio::deviceName() const { return impl_->deviceName; }
bool OpenALAudio::onNullDevice() const { return g_nullDriver; }
int OpenALAudio::errorCount() const { return impl_->errors; }

VoiceId OpenALAudio::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    Impl& a = *impl_;
    if (!clip || clip->samples.empty()) return 0;
    const ALuint buffer = a.BufferFor(clip);
    if (!buffer) return 0;
    const ALuint source = a.TakeSource();
    if (!source) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::Apply(source, params);
    alSourcePlay(source);
    // Covers attaching, parameters and start together. On failure the source goes back to the idle
    // list and no voice id is used up.
    if (!a.Check(fmt::format("playing clip \"{}\"", clip->name))) {
        a.Release(source);
        return 0;
    }
    const VoiceId voice = a.nextVoice++;
    a.voices.emplace(voice, source);
    return voice;
}

void OpenALAudio::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end()) {
        Impl::Apply(it->second, params);
        impl_->Check("changing a voice");
    }
}

void OpenALAudio::Stop(VoiceId voice) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end()) {
        impl_->Release(it->second);
        impl_->voices.erase(it);
    }
}

// Already false for a voice that has ended but that Update has not yet released.
bool OpenALAudio::IsPlaying(VoiceId voice) const {
    const auto it = impl_->voices.find(voice);
    return it != impl_->voices.end() && impl_->IsSounding(it->second);
}

void OpenALAudio::SetListener(const Vec3& position, const Quat& rotation) {
    ALfloat at[3], orientation[6];
    ToAl(position, at);
    alListenerfv(AL_POSITION, at);
    // AL_ORIENTATION takes six floats, forward then up. With the identity rotation, forward (0, 0,
    // 1) becomes (0, 0, -1), which is OpenAL's default.
    ToAl(rotation * Vec3{0, 0, 1}, orientation);
    ToAl(rotation * Vec3{0, 1, 0}, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    impl_->Check("placing the listener");
}

void OpenALAudio::SetPaused(bool paused) {
    Impl& a = *impl_;
    if (paused == a.paused) return;
    a.paused = paused;
    // Pausing the device leaves each source in its AL_PLAYING state, so Update does not release
    // voices during a pause.
    if (paused && a.pauseDevice) a.pauseDevice(a.device);
    if (!paused && a.resumeDevice) a.resumeDevice(a.device);
}

bool OpenALAudio::paused() const { return impl_->paused; }

void OpenALAudio::SetMasterVolume(float volume) {
    impl_->masterVolume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    // Listener gain scales the whole mix, so the gains of single voices stay untouched.
    alListenerf(AL_GAIN, impl_->masterVolume);
    impl_->Check("setting the master volume");
}

float OpenALAudio::masterVolume() const { return impl_->masterVolume; }

void OpenALAudio::Update(float /*realSeconds*/) {
    // The device keeps its own time; only voices that ended need releasing.
    Impl& a = *impl_;
    for (auto it = a.voices.begin(); it != a.voices.end();) {
        if (a.IsSounding(it->second)) {
            ++it;
        } else {
            a.Release(it->second);
            // erase returns the next entry, so the loop steps forward itself only when the voice
            // stays.
            it = a.voices.erase(it);
        }
    }
}

} // namespace engine
