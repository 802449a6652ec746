// Sound on SDL_mixer. The device opens once per process, when the first world is made, and stays
// open until the program ends; with no audio device it writes one information line and the game
// stays silent (sources keep their state, as platform/Audio.h says). Clips are read from WAV and
// OGG files with their length in seconds, whether or not a device is open. Many short sounds play at
// once: the mixer grows its channels when all are busy.
#pragma once

#include "platform/Audio.h"

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

class MixerAudioDevice : public AudioDevice {
public:
    // The process's device, opened on the first call; nullptr when there is none.
    static MixerAudioDevice* Open();

    int Play(const AudioClip& clip, float volume, bool loop) override; // a handle, or -1
    void Stop(int handle) override;
    bool IsPlaying(int handle) const override;
    int PlayingCount() const;
    int ChannelCount() const { return static_cast<int>(generation.size()); }

    // The clip decoder installed as Assets::decodeAudio: length, rate and channels; with a device,
    // also the mixer's sound.
    static bool Decode(AudioClip& clip, const std::string& fullPath);

    static constexpr int maxChannels = 256;

private:
    MixerAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // Handles carry the channel and its use count, so a reused channel never answers for an old sound.
    std::vector<int> generation;
    std::map<std::string, Mix_Chunk*> lazyChunks; // clips decoded before the device opened
};

} // namespace Engine
