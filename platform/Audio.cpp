/*
 * Plays a component's clip on the installed device, or only times it by Time::time when muted or
 * without one. Play sets two shared fields, the channel and the start time, and Stop resets both
 * to -1. While a channel is held isPlaying asks the device; otherwise it goes by the clock.
 */
#include "platform/Audio.h"

#include "platform/Reflect.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace Engine {

void AudioSource::Play() {
    // Frees the channel first: the field holds one number, so overwriting it would put the old
    // sound out of Stop's reach.
    Stop();
    if (!clip) return;
    startedAt = Time::time;
    if (AudioDevice::current && !mute) channel = AudioDevice::current->Play(*clip, volume, loop);
}

void AudioSource::Stop() {
    if (channel >= 0 && AudioDevice::current) AudioDevice::current->Stop(channel);
    channel = -1;
    startedAt = -1;
}

bool AudioSource::isPlaying() const {
    if (channel >= 0 && AudioDevice::current) return AudioDevice::current->IsPlaying(channel);
    // Silent: playing for the clip's length (or for ever when looping).
    if (startedAt < 0 || !clip) return false;
    // A 2 second clip started at 10 reads as playing at 11.5 and as finished at 12.
    return loop || Time::time - startedAt < clip->length;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    // The returned channel is not kept, so Stop and isPlaying do not cover this sound.
    if (c && AudioDevice::current && !mute) AudioDevice::current->Play(*c, volume * volumeScale, false);
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vector3 position, float vol) {
    if (!c) return;
    SceneObject* o = SceneObject::Create("One shot audio");
    o->transform()->SetPosition(position);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = c;
    s->volume = vol;
    s->Play();
    // A clip of zero length still gets a small positive delay.
    Destroy(o, c->length > 0 ? c->length : 0.01f);
}

void AudioSource::OnCreate() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

ENGINE_REFLECT(AudioSource, t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("rolloffMode", &AudioSource::rolloffMode);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    // Bindable from scene data, so a button press can play a sound.
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

} // namespace Engine
