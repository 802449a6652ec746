// Sound through SDL_mixer on SDL's dummy audio driver: clips with their length, sources that play
// and stop, many one-shot sounds at once, and broken clips.
#include "PlatformTestLog.h"
#include "platform/Audio.h"
#include "platform/World.h"
#include "platform/backends/audio/MixerAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include <unistd.h>

using namespace Engine;

namespace {

// Before any world opens the device: tests are always silent.
[[maybe_unused]] const int dummyDriver = ::setenv("SDL_AUDIODRIVER", "dummy", 1);

class Audio : public ::testing::Test {
protected:
    Audio() {
        Assets::ClearCache();
        device = MixerAudioDevice::Open();
    }
    ~Audio() override { Assets::ClearCache(); }
    World world;
    MixerAudioDevice* device = nullptr;
};

TEST_F(Audio, ClipKnowsItsLength) {
    ASSERT_NE(device, nullptr) << "the dummy driver always opens";
    EXPECT_EQ(AudioDevice::current, device);
    auto clip = Assets::LoadAudioClip("sound/click.wav");
    ASSERT_TRUE(clip);
    // The length from the file's own header: data bytes over bytes per second.
    std::ifstream in(Assets::FullPath("sound/click.wav"), std::ios::binary);
    std::string d{std::istreambuf_iterator<char>(in), {}};
    std::size_t data = d.find("data");
    ASSERT_NE(data, std::string::npos);
    auto le = [&](std::size_t o, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(d[o + static_cast<std::size_t>(i)]);
        return v;
    };
    float expected = static_cast<float>(le(data + 4, 4)) / static_cast<float>(le(28, 4)); // byte rate at 28
    EXPECT_NEAR(clip->length, expected, 1e-4f);
    EXPECT_GT(clip->length, 0);
    EXPECT_TRUE(clip->deviceData);
}

TEST_F(Audio, SourcePlaysAndStops) {
    ASSERT_NE(device, nullptr);
    SceneObject* o = SceneObject::Create("music");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Assets::LoadAudioClip("sound/fill.wav");
    s->loop = true;
    s->volume = 0.5f;
    s->rolloffMode = AudioRolloffMode::Linear; // kept, no effect: every game sound plays at the origin
    s->Play();
    EXPECT_GE(s->channel, 0);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(device->IsPlaying(-1));
}

TEST_F(Audio, ManyShortSoundsAtOnce) {
    ASSERT_NE(device, nullptr);
    auto clip = Assets::LoadAudioClip("sound/stamp.wav");
    ASSERT_TRUE(clip);
    const int n = MixerAudioDevice::maxChannels / 4 + 10; // more than the first allocation
    std::vector<int> handles;
    for (int i = 0; i < n; ++i) handles.push_back(device->Play(*clip, 1, true));
    for (int h : handles) EXPECT_TRUE(device->IsPlaying(h));
    EXPECT_GE(device->ChannelCount(), n);
    for (int h : handles) device->Stop(h);
    EXPECT_EQ(device->PlayingCount(), 0);

    // A channel used again never answers for the sound that had it before.
    int first = device->Play(*clip, 1, true);
    device->Stop(first);
    int second = device->Play(*clip, 1, true);
    EXPECT_EQ(first & 0xFF, second & 0xFF);
    EXPECT_FALSE(device->IsPlaying(first));
    device->Stop(first); // a stale handle leaves the new sound alone
    EXPECT_TRUE(device->IsPlaying(second));
    device->Stop(second);
}

TEST_F(Audio, PlayClipAtPointCleansUpAfterTheClip) {
    ASSERT_NE(device, nullptr);
    auto clip = Assets::LoadAudioClip("sound/flash.wav");
    ASSERT_TRUE(clip);
    AudioSource::PlayClipAtPoint(clip, {0, 0, 0}, 1);
    EXPECT_EQ(device->PlayingCount(), 1);
    world.Step(clip->length + 0.1f);
    world.Step(0.1f);
    EXPECT_EQ(world.FindObjectOfType<AudioSource>(), nullptr);
    EXPECT_EQ(device->PlayingCount(), 0); // destroying the object stopped it
}

TEST(AudioClips, BrokenFilesAreReportedAndSilent) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("brushwix-svc-audio-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sound");
    std::ofstream(root / "sound" / "broken.ogg") << "not a vorbis stream";
    std::ofstream(root / "sound" / "broken.wav") << "RIFF....WAVEjunk";
    WorldDef def;
    def.assetsRoot = root.string();
    World world(def);
    Assets::ClearCache();
    PlatformTestLog log;
    for (const char* path : {"sound/broken.ogg", "sound/broken.wav"}) {
        auto clip = Assets::LoadAudioClip(path);
        ASSERT_TRUE(clip) << path; // kept, with no length, so its users go on silently
        EXPECT_EQ(clip->length, 0) << path;
        EXPECT_EQ(log.Matching(LogType::Error, {path}), 1) << path;
        SceneObject::Create("s")->AddComponent<AudioSource>()->PlayOneShot(clip);
    }
    Assets::ClearCache();
    fs::remove_all(root);
}

// A PCM WAV file: 44 header bytes and `dataBytes` of silence; the data chunk may claim another size.
std::string Wav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t dataBytes,
                std::uint32_t claimed) {
    auto put = [](std::string& out, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out += static_cast<char>(v >> (8 * i) & 0xff);
    };
    std::string d = "RIFF";
    put(d, 36 + dataBytes, 4);
    d += "WAVEfmt ";
    put(d, 16, 4);
    put(d, 1, 2); // PCM
    put(d, channels, 2);
    put(d, rate, 4);
    put(d, rate * channels * (bits / 8), 4);
    put(d, channels * (bits / 8), 2);
    put(d, bits, 2);
    d += "data";
    put(d, claimed, 4);
    return d + std::string(dataBytes, '\0');
}

// Without a decoder the length comes from the header; a header that gives none is one line and a
// silent clip, never a division by zero or an overflow.
TEST(AudioClips, LengthFromTheHeaderWithoutADecoder) {
    struct Case {
        const char* name;
        std::string data;
        float length;       // seconds
        const char* logged; // part of the one error line, or null for none
    };
    const Case cases[] = {
        {"plain", Wav(1, 8000, 16, 16000, 16000), 1.f, nullptr},
        {"stereo", Wav(2, 8000, 8, 8000, 8000), 0.5f, nullptr},
        {"claims more data than it holds", Wav(1, 8000, 16, 1600, 0xffffffffu), 0.1f, nullptr},
        {"four bits per sample", Wav(1, 8000, 4, 1600, 1600), 0, "4 bits per sample"},
        {"no channels", Wav(0, 8000, 16, 1600, 1600), 0, "no channels"},
        {"no sample rate", Wav(1, 0, 16, 1600, 1600), 0, "sample rate of 0"},
        {"huge sample rate", Wav(0xffff, 0xffffffffu, 16, 1600, 1600), 0, "sample rate of 4294967295"},
    };
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("brushwix-wav-header-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sound");
    WorldDef def;
    def.assetsRoot = root.string();
    def.defaultSubsystems = false;
    World world(def);
    auto decoder = std::exchange(Assets::decodeAudio, nullptr);
    Assets::ClearCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("sound/") + c.name + ".wav";
        std::ofstream(root / path, std::ios::binary) << c.data;
        PlatformTestLog log;
        auto clip = Assets::LoadAudioClip(path);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length, c.length, 1e-6f);
        EXPECT_EQ(log.Errors(), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_EQ(log.Matching(LogType::Error, {c.logged, path}), 1);
        }
    }
    Assets::decodeAudio = decoder;
    Assets::ClearCache();
    fs::remove_all(root);
}

// With the decoder: a rate near the top of the header's range still gives the data bytes over the
// byte rate.
TEST(AudioClips, LengthOfAWavWithAHugeRateIsItsBytesOverItsByteRate) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("brushwix-wav-rate-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sound");
    const std::uint32_t rate = 1933356100, dataBytes = 8; // mono, 16 bits: 2 bytes a frame
    std::ofstream(root / "sound" / "fast.wav", std::ios::binary) << Wav(1, rate, 16, dataBytes, dataBytes);
    WorldDef def;
    def.assetsRoot = root.string();
    World world(def);
    Assets::ClearCache();
    auto clip = Assets::LoadAudioClip("sound/fast.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency, static_cast<int>(rate));
    EXPECT_NEAR(clip->length, dataBytes / (2.0 * rate), 1e-6 * dataBytes / (2.0 * rate));
    Assets::ClearCache();
    fs::remove_all(root);
}

} // namespace
