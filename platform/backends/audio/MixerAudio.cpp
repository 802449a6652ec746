/*
 * Plays clips through SDL_mixer and reads their length, rate and channel count from the file.
 * Static initialization installs the decoder and a subsystem factory; the first subsystem opens
 * the device, and later ones get the same pointer, or the same null after a failure. Decode
 * attaches a ready chunk to the clip when a device is open, and Play falls back to loading by path
 * when the clip has none. Play returns a handle made of a channel and its use count, which Stop
 * and IsPlaying take apart again.
 */
#include "platform/backends/audio/MixerAudio.h"

#include "platform/Debug.h"
#include "platform/World.h"

#include <SDL.h>
#include <SDL_mixer.h>
#define STB_VORBIS_HEADER_ONLY // the decoder itself comes from libstb
#include <stb/stb_vorbis.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Engine {

namespace {

constexpr int kInitialChannels = 32;

bool EndsWithOgg(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char above 127 can be. Theme.OGG gives .OGG and then .ogg.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ogg";
}

// Keeps the device for the process: it is asked for by every world, opened by the first.
class AudioSubsystem : public Subsystem {
public:
    AudioSubsystem() : device(MixerAudioDevice::Open()) {
        if (device && !AudioDevice::current) AudioDevice::current = device;
    }
    ~AudioSubsystem() override {
        // Just the pointer is cleared; the device stays open, so the next world's subsystem can
        // install it again.
        if (AudioDevice::current == device) AudioDevice::current = nullptr;
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;

private:
    MixerAudioDevice* device;
};

const bool registered = [] {
    Assets::decodeAudio = &MixerAudioDevice::Decode;
    World::RegisterSubsystemFactory([] { return std::make_unique<AudioSubsystem>(); });
    return true;
}();

MixerAudioDevice* openDevice = nullptr;

// ALSA prints its own error lines to stderr while SDL probes a machine without a sound card, before
// SDL reports the one failure we log. Its error handler is replaced with a silent one in the same
// library instance SDL loads later; nothing changes where there is no ALSA.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL); // kept open: SDL shares it
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&SilentAlsaError);
}

void CloseAtExit() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

MixerAudioDevice* MixerAudioDevice::Open() {
    static bool tried = false;
    if (tried) return openDevice;
    // Set before any step that can fail, so a failed opening is not repeated and later calls
    // return the null openDevice.
    tried = true;
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("Audio: no audio device (") + SDL_GetError() + "); sound is off");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
        Debug::Log(std::string("Audio: no audio device (") + Mix_GetError() + "); sound is off");
        // Undoes the successful init above, because CloseAtExit is not registered on this path.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    static MixerAudioDevice device;
    // Sized by what the mixer granted, since ChannelCount reads this vector and channel numbers
    // index it.
    device.generation.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    openDevice = &device;
    // Registered after the static device is constructed, so at exit it runs before that object's
    // destructor.
    std::atexit(CloseAtExit);
    return openDevice;
}

bool MixerAudioDevice::Decode(AudioClip& clip, const std::string& fullPath) {
    if (EndsWithOgg(fullPath)) {
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_filename(fullPath.c_str(), &error, nullptr);
        if (!v) {
            Debug::LogError("Audio clip could not be read (not an OGG Vorbis file): " + clip.path);
            return false;
        }
        stb_vorbis_info info = stb_vorbis_get_info(v);
        clip.frequency = static_cast<int>(info.sample_rate);
        clip.channels = info.channels;
        clip.length = stb_vorbis_stream_length_in_seconds(v);
        stb_vorbis_close(v);
    } else {
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(fullPath.c_str(), &spec, &buffer, &bytes)) {
            Debug::LogError("Audio clip could not be read (" + std::string(SDL_GetError()) +
                            "): " + clip.path);
            return false;
        }
        // A frame holds one sample for each channel: 16-bit stereo is 16 / 8 * 2 = 4 bytes, so
        // 176400 bytes at 44100 Hz last 1 second.
        int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        clip.frequency = spec.freq;
        clip.channels = spec.channels;
        // In double: a header's rate times the frame size can pass the int range.
        clip.length = frameBytes > 0 && spec.freq > 0
                          ? static_cast<float>(static_cast<double>(bytes) / (static_cast<double>(frameBytes) *
                                                                             static_cast<double>(spec.freq)))
                          : 0;
        SDL_FreeWAV(buffer);
    }
    if (openDevice) {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) {
            Debug::LogError("Audio clip could not be prepared for playing (" + std::string(Mix_GetError()) +
                            "): " + clip.path);
            return true; // its length is known; it plays silently
        }
        // The deleter frees the chunk when the last owner of deviceData lets go of it.
        clip.deviceData =
            std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    return true;
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip) {
    if (clip.deviceData) return static_cast<Mix_Chunk*>(clip.deviceData.get());
    if (clip.path.empty()) return nullptr;
    std::string full = Assets::FullPath(clip.path);
    auto it = lazyChunks.find(full);
    // A failed load is stored as null too, so a bad file is read once and not at every Play.
    if (it == lazyChunks.end()) it = lazyChunks.emplace(full, Mix_LoadWAV(full.c_str())).first;
    return it->second;
}

int MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Doubling from 32 gives 64, 128 and 256, where growth ends: a handle has 8 bits for the
    // channel, so 255 is the highest number that fits.
    if (channel < 0 && ChannelCount() < maxChannels) {
        // Every channel busy: many short sounds at once. Grow and try again.
        int grown = Mix_AllocateChannels(std::min(maxChannels, std::max(1, ChannelCount()) * 2));
        generation.resize(static_cast<std::size_t>(grown), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= ChannelCount()) return -1;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    // Counting up makes handles from earlier uses of the channel stale. The mask keeps 23 bits, so
    // after the shift by 8 the handle stays non-negative and cannot be mistaken for -1. The first
    // sound on channel 5 gets 1 * 256 + 5 = 261.
    int gen = ++generation[static_cast<std::size_t>(channel)] & 0x7FFFFF;
    return (gen << 8) | channel;
}

void MixerAudioDevice::Stop(int handle) {
    if (IsPlaying(handle)) Mix_HaltChannel(handle & 0xFF);
}

bool MixerAudioDevice::IsPlaying(int handle) const {
    if (handle < 0) return false;
    int channel = handle & 0xFF;
    if (channel >= ChannelCount()) return false;
    // Handle 261 asks for channel 5 at count 1; once the channel is used again its count is 2, and
    // the old handle reads as finished.
    if ((generation[static_cast<std::size_t>(channel)] & 0x7FFFFF) != (handle >> 8)) return false;
    return Mix_Playing(channel) != 0;
}

int MixerAudioDevice::PlayingCount() const {
    return Mix_Playing(-1);
}

} // namespace Engine
