// Every press a child makes is heard: each kind of button plays its own interface sound through
// the kept sound players, in both scenes and after coming back to a scene.
#include "tests/app/SceneDriver.h"

#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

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

    // A page turn is heard once the page has come to rest.
    ASSERT_TRUE(d.TapObject("NextButton"));
    d.Step(40);
    EXPECT_EQ(audio.Take(), Just("page.wav")) << "album arrow";
    ASSERT_TRUE(d.TapObject("Pointer-01"));
    d.Step(40);
    EXPECT_EQ(audio.Take(), Just("page.wav")) << "page dot";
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
    EXPECT_EQ(audio.Take(), std::vector<std::string>{}) << "back in the album";
    ASSERT_TRUE(d.TapObject("NextButton"));
    d.Step(40);
    EXPECT_EQ(audio.Take(), Just("page.wav"));
    ASSERT_TRUE(d.TapObject("PreviousButton"));
    d.Step(40);
    EXPECT_EQ(audio.Take(), Just("page.wav"));
    EXPECT_EQ(audio.badVolumes, 0);
}

// The page sound: once for each real page turn, whatever turned the page, and never for a page that
// stays (the scene's start, a drag that settles back, coming back from the game).
struct PageTurnCase {
    const char* name;
    std::function<void(SceneDriver&)> setup; // not counted
    std::function<void(SceneDriver&)> turn;  // counted, until everything has come to rest
    int page;                                // the page shown at the end
    int plays;
};
void PrintTo(const PageTurnCase& c, std::ostream* os) {
    *os << c.name;
}

class E2ePageTurnSound : public ::testing::TestWithParam<PageTurnCase> {};

Vector2 ViewCentre(SceneDriver& d) {
    return d.ScreenCenter(d.Find("ScrollView"));
}

// Press in the page view, move by each offset in turn (steps frames each), release.
void DragBy(SceneDriver& d, std::initializer_list<float> offsets, int steps) {
    Vector2 c = ViewCentre(d), at = c;
    d.Press(c);
    for (float dx : offsets) {
        Vector2 from = at;
        at = {c.x + dx, c.y};
        for (int i = 1; i <= steps; ++i) d.MoveTo(from + (at - from) * (static_cast<float>(i) / steps));
    }
    d.Release(at);
}

void Nothing(SceneDriver&) {}

TEST_P(E2ePageTurnSound, PlaysOncePerRealPageTurn) {
    const PageTurnCase& c = GetParam();
    SceneDriver d;
    RecordingAudioDevice audio;
    auto pagePlays = [&] {
        int n = 0;
        for (const std::string& clip : audio.Take()) n += clip == "sound/page.wav";
        return n;
    };
    ASSERT_TRUE(d.StartAtAlbum());
    d.Step(60);
    EXPECT_EQ(pagePlays(), 0) << "the scene's start";
    c.setup(d);
    d.Step(60);
    audio.Take();
    c.turn(d);
    d.Step(90);
    EXPECT_EQ(d.AlbumPage(), c.page);
    EXPECT_EQ(pagePlays(), c.plays);
}

INSTANTIATE_TEST_SUITE_P(
    Album, E2ePageTurnSound,
    ::testing::Values(
        PageTurnCase{"ArrowButton", Nothing, [](SceneDriver& d) { d.TapObject("NextButton"); }, 1, 1},
        PageTurnCase{"ArrowKey", Nothing, [](SceneDriver& d) { d.Key(Engine::KeyCode::RightArrow); }, 1, 1},
        PageTurnCase{"ArrowKeyBack", [](SceneDriver& d) { d.Key(Engine::KeyCode::RightArrow); },
                     [](SceneDriver& d) { d.Key(Engine::KeyCode::LeftArrow); }, 0, 1},
        PageTurnCase{"KeysOneAfterTheOther", Nothing,
                     [](SceneDriver& d) {
                         d.Key(Engine::KeyCode::RightArrow);
                         d.Step(60);
                         d.Key(Engine::KeyCode::RightArrow);
                     },
                     2, 2},
        PageTurnCase{"PageDotTwoPagesOn", Nothing, [](SceneDriver& d) { d.TapObject("Pointer-03"); }, 2, 1},
        PageTurnCase{"Swipe", Nothing, [](SceneDriver& d) { DragBy(d, {-240}, 4); }, 1, 1},
        PageTurnCase{"SwipeBack", [](SceneDriver& d) { d.TapObject("NextButton"); },
                     [](SceneDriver& d) { DragBy(d, {240}, 4); }, 0, 1},
        PageTurnCase{"SlowDragSettlesOnSamePage", Nothing, [](SceneDriver& d) { DragBy(d, {-100}, 40); }, 0,
                     0},
        // Back at the start and held still there, so the release is no fling.
        PageTurnCase{"DragPastHalfAndBack", Nothing,
                     [](SceneDriver& d) {
                         DragBy(d, {-420, 0, 0}, 30);
                     },
                     0, 0},
        PageTurnCase{"PreviousOnFirstPageLoopsToTheLast", Nothing,
                     [](SceneDriver& d) { d.Key(Engine::KeyCode::LeftArrow); }, 11, 1},
        PageTurnCase{"BackFromTheGame",
                     [](SceneDriver& d) {
                         d.Key(Engine::KeyCode::RightArrow);
                         d.Step(60);
                         d.Key(Engine::KeyCode::RightArrow);
                         d.Step(60);
                         d.OpenShownEntry();
                     },
                     [](SceneDriver& d) {
                         d.TapObject("AlbumButton");
                         d.StepUntil([&] { return d.SceneName() == "Album"; }, 120);
                     },
                     2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
