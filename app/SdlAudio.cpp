// The audio output on SDL2: each frame the mixer renders what the device's queue lacks.
// Queueing from the main thread keeps the filters and the sources on one thread with the
// frame, so no audio callback ever touches an object while the frame destroys it.
#include <dlfcn.h>

#include <memory>
#include <vector>

#include "SdlDevices.h"
#include "engine/audio/AudioMixerEngine.h"
#include "engine/object/Debug.h"

namespace app {

namespace {

class SdlAudio : public engine::AudioOutput {
public:
    SdlAudio(SDL_AudioDeviceID device, const SDL_AudioSpec& spec) : device_(device), spec_(spec) {
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudio() override { SDL_CloseAudioDevice(device_); }

    void Pump() override {
        const int channels = spec_.channels;
        const Uint32 frameBytes = Uint32(channels) * sizeof(float);
        const Uint32 queued = SDL_GetQueuedAudioSize(device_) / frameBytes;
        // Keep about three device buffers queued: enough for a slow frame, little latency.
        const Uint32 target = Uint32(spec_.samples) * 3;
        if (queued >= target) return;
        const int frames = int(target - queued);
        buffer_.resize(size_t(frames) * size_t(channels));
        engine::AudioMixerEngine::Render(buffer_.data(), frames);
        SDL_QueueAudio(device_, buffer_.data(), Uint32(buffer_.size() * sizeof(float)));
    }

    void OnReset() override { SDL_ClearQueuedAudio(device_); }

private:
    SDL_AudioDeviceID device_;
    SDL_AudioSpec spec_;
    std::vector<float> buffer_;
};

// ALSA's library writes its own diagnostics to stderr (a missing card, an unknown PCM, every
// plug-in it probes) while SDL looks for a device: a dozen lines on a machine without sound, which
// SDL then reports in its own words anyway. SDL opens the library at run time, so the program
// does the same, first, and gives it a handler that says nothing; SDL's later open finds that
// same library. Without the library (another audio system) there is nothing to quiet.
extern "C" {
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
static void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
    // Kept open: SDL and the handler need the library for the rest of the run.
}

}  // namespace

bool InstallSdlAudio() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Debug::LogWarning(std::string("SDL audio not available: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        engine::Debug::LogWarning(std::string("no audio device: ") + SDL_GetError());
        return false;
    }
    engine::AudioSettings::SetDeviceFormat(have.freq, engine::AudioSpeakerMode::Stereo, have.samples, 3);
    engine::AudioMixerEngine::SetOutput(std::make_unique<SdlAudio>(device, have));
    return true;
}

}  // namespace app
