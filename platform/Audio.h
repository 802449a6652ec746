// Sound: audio sources and one-shot clips. Playback is done by an audio subsystem (SDL_mixer
// backend); without a device the sources keep their state and stay silent.
#pragma once

#include "platform/Assets.h"
#include "platform/SceneObject.h"

#include <functional>
#include <memory>

namespace Engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1, maxDistance = 500;
    float spatialBlend = 0;

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    // Plays a clip once at a world point, on a temporary object.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vector3 position, float volume = 1);

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    int channel = -1; // device channel while playing (backend)
    float startedAt = -1;
};

// The device side, installed by the audio backend.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0; // channel or -1
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    static inline AudioDevice* current = nullptr;
};

} // namespace Engine
