// Every press a child makes is heard: each kind of button plays its own interface sound through
// the kept sound players, in both scenes and after coming back to a scene.
#include "tests/app/SceneDriver.h"

#include "platform/Audio.h"

#include <gtest/gtest.h>

namespace {

using namespace E2e;

// Stands in for the sound card: remembers which clip each play asked for.
class RecordingAudioDevice : public Engine::AudioDevice {
public:
    RecordingAudioDevice() : previous(current) { current = this; }
    ~RecordingAudioDevice() override { current = previous; }
    RecordingAudioDevice(const RecordingAudioDevice&) = delete;
    RecordingAudioDevice& operator=(const RecordingAudioDevice&) = delete;
    int Play(const Engine::AudioClip& clip, float volume, bool) override {
        played.push_back(clip.path);
        if (volume <= 0 || volume > 1) badVolumes++;
        return -1;
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return false; }
    // The clips played since the last call.
    std::vector<std::string> Take() { return std::exchange(played, {}); }

    std::vector<std::string> played;
    int badVolumes = 0;

private:
    Engine::AudioDevice* previous;
};

std::vector<std::string> Just(const char* clip) {
    return {std::string("sound/") + clip};
}

TEST(E2eSounds, EachKindOfPressPlaysItsSound) {
    SceneDriver d;
    RecordingAudioDevice audio;
    ASSERT_TRUE(d.StartAtAlbum());
    audio.Take();

    ASSERT_TRUE(d.TapObject("NextButton"));
    EXPECT_EQ(audio.Take(), Just("page.wav")) << "album arrow";
    d.Step(40);
    ASSERT_TRUE(d.TapObject("Pointer-01"));
    EXPECT_EQ(audio.Take(), Just("page.wav")) << "page dot";
    d.Step(40);
    ASSERT_TRUE(d.OpenShownEntry());
    EXPECT_EQ(audio.Take(), Just("click.wav")) << "album entry";

    struct Press {
        std::string target;
        const char* clip;
    };
    const Press presses[] = {{"tool:Brush", "tool.wav"},       {"Brush-red", "colour.wav"},
                             {"Thickness-3", "thickness.wav"}, {"ZoomResetButton", "click.wav"},
                             {"TrashButton", "click.wav"},     {"NoButton", "no.wav"},
                             {"TrashButton", "click.wav"},     {"YesButton", "yes.wav"}};
    for (const Press& p : presses) {
        bool tapped = p.target.rfind("tool:", 0) == 0 ? d.TapTool(p.target.substr(5)) : d.TapObject(p.target);
        ASSERT_TRUE(tapped) << p.target;
        EXPECT_EQ(audio.Take(), Just(p.clip)) << p.target;
        d.Step(30);
        audio.Take(); // the dialog's advert and easing may not play anything, but nothing else counts
    }

    // Back in the album (a scene loaded a second time), the kept players still answer.
    ASSERT_TRUE(d.TapObject("AlbumButton"));
    EXPECT_EQ(audio.Take(), Just("click.wav"));
    ASSERT_TRUE(d.StepUntil([&] { return d.SceneName() == "Album"; }, 120));
    d.Step(40);
    ASSERT_TRUE(d.TapObject("NextButton"));
    EXPECT_EQ(audio.Take(), Just("page.wav"));
    d.Step(40);
    ASSERT_TRUE(d.TapObject("PreviousButton"));
    EXPECT_EQ(audio.Take(), Just("page.wav"));
    EXPECT_EQ(audio.badVolumes, 0);
}

} // namespace
