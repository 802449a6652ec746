// Advert requests along a played session: the banner per scene, and the two interstitial cadences
// (first, then every third): the game's next, previous and trash answers counted together, the
// album's page moves (buttons, arrow keys, flings) counted apart; dot presses, settling drags and
// arrow-key shape steps in the game count for neither.
#include "tests/app/SceneDriver.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

namespace {

using namespace E2e;
using Engine::KeyCode;

// A fast horizontal swipe over the album's scroll view; dx < 0 swipes towards the next page.
void Fling(SceneDriver& d, float dx) {
    Vector2 c = d.ScreenCenter(d.Find("ScrollView"));
    Vector2 from{c.x - dx / 2, c.y};
    d.MoveTo(from);
    d.Press(from);
    for (int i = 1; i <= 3; ++i) d.MoveTo({from.x + dx * static_cast<float>(i) / 3.f, c.y});
    d.Release({from.x + dx, c.y});
}

// A slow drag of a few pixels that lets go where it is: the album settles on the nearest page.
void NudgeAndLetGo(SceneDriver& d) {
    Vector2 c = d.ScreenCenter(d.Find("ScrollView"));
    d.MoveTo(c);
    d.Press(c);
    for (int i = 1; i <= 30; ++i) d.MoveTo({c.x - static_cast<float>(i), c.y});
    d.Step(10);
    d.Release({c.x - 30, c.y});
}

void AnswerTrash(SceneDriver& d, const char* answer) {
    ASSERT_TRUE(d.TapObject("TrashButton"));
    d.Step(20);
    ASSERT_TRUE(d.TapObject(answer)) << answer << " cannot be reached";
    d.Step(20);
}

TEST(E2eAdverts, InterstitialsFollowTheirTwoCadencesAndTheBannerFollowsTheScenes) {
    SceneDriver d;
    ASSERT_TRUE(d.StartAtAlbum());
    EXPECT_EQ(d.ads.initializeCalls, 1);
    EXPECT_EQ(d.ads.showBannerCalls, 1);
    EXPECT_EQ(d.ads.interstitialCalls, 0);

    // Album page moves: 1st asks, 2nd and 3rd do not, 4th asks.
    ASSERT_TRUE(d.TapObject("NextButton")); // move 1
    d.Step(40);
    EXPECT_EQ(d.AlbumPage(), 1);
    EXPECT_EQ(d.ads.interstitialCalls, 1);
    d.Key(KeyCode::RightArrow); // move 2
    d.Step(40);
    EXPECT_EQ(d.AlbumPage(), 2);
    Fling(d, -500); // move 3
    d.Step(40);
    EXPECT_EQ(d.AlbumPage(), 3) << "a fast swipe should turn the page";
    EXPECT_EQ(d.ads.interstitialCalls, 1);

    // A dot press and a drag that settles on the nearest page do not count.
    ASSERT_TRUE(d.TapObject("Pointer-01"));
    d.Step(40);
    EXPECT_EQ(d.AlbumPage(), 0);
    NudgeAndLetGo(d);
    d.Step(40);
    EXPECT_EQ(d.AlbumPage(), 0);
    EXPECT_EQ(d.ads.interstitialCalls, 1);

    d.Key(KeyCode::LeftArrow); // move 4, wraps to the last page
    d.Step(40);
    EXPECT_EQ(d.AlbumPage(), static_cast<int>(d.Catalogue()->shapes.size()) - 1);
    EXPECT_EQ(d.ads.interstitialCalls, 2);
    ASSERT_TRUE(d.TapObject("PreviousButton")); // move 5
    d.Step(40);
    EXPECT_EQ(d.ads.interstitialCalls, 2);

    // Into the game: the banner goes, the game's own count starts.
    ASSERT_TRUE(d.OpenShownEntry());
    EXPECT_EQ(d.ads.hideBannerCalls, 1);
    EXPECT_EQ(d.ads.interstitialCalls, 2);
    ASSERT_TRUE(d.TapObject("NextShapeButton")); // tick 1
    EXPECT_EQ(d.ads.interstitialCalls, 3);
    ASSERT_TRUE(d.TapObject("PreviousShapeButton")); // tick 2
    AnswerTrash(d, "NoButton");                      // tick 3
    EXPECT_EQ(d.ads.interstitialCalls, 3);
    AnswerTrash(d, "YesButton"); // tick 4
    EXPECT_EQ(d.ads.interstitialCalls, 4);

    // Arrow keys step shapes while a press on the drawing holds the gate open, with no tick.
    Vector2 m{Engine::Screen::width * 0.5f, Engine::Screen::height * 0.5f};
    int before = d.CurrentShapeIndex();
    d.MoveTo(m);
    d.Press(m);
    d.Key(KeyCode::RightArrow);
    d.Release(m);
    EXPECT_EQ(d.CurrentShapeIndex(), before + 1);
    EXPECT_EQ(d.ads.interstitialCalls, 4);

    // Album moves in between do not move the game's count.
    ASSERT_TRUE(d.TapObject("AlbumButton"));
    ASSERT_TRUE(d.StepUntil([&] { return d.SceneName() == "Album"; }, 60));
    d.Step(30);
    EXPECT_EQ(d.ads.showBannerCalls, 2);
    const int last = static_cast<int>(d.Catalogue()->shapes.size()) - 1;
    ASSERT_EQ(d.AlbumPage(), last) << "the album should open on the shape left last";
    EXPECT_FALSE(d.ButtonOf("NextButton")->interactable);
    ASSERT_TRUE(d.TapObject("PreviousButton")); // move 6
    d.Step(40);
    EXPECT_EQ(d.AlbumPage(), last - 1);
    EXPECT_EQ(d.ads.interstitialCalls, 4);
    ASSERT_TRUE(d.OpenShownEntry());
    EXPECT_EQ(d.ads.hideBannerCalls, 2);
    ASSERT_TRUE(d.TapObject("NextShapeButton")); // tick 5
    ASSERT_TRUE(d.TapObject("NextShapeButton")); // tick 6
    EXPECT_EQ(d.ads.interstitialCalls, 4);
    ASSERT_TRUE(d.TapObject("PreviousShapeButton")); // tick 7
    EXPECT_EQ(d.ads.interstitialCalls, 5);

    // And the album's own count goes on where it was: move 7 asks.
    ASSERT_TRUE(d.TapObject("AlbumButton"));
    ASSERT_TRUE(d.StepUntil([&] { return d.SceneName() == "Album"; }, 60));
    d.Step(30);
    ASSERT_EQ(d.AlbumPage(), last);
    d.Key(KeyCode::LeftArrow); // move 7
    d.Step(5);
    EXPECT_EQ(d.AlbumPage(), last - 1);
    EXPECT_EQ(d.ads.interstitialCalls, 6);
    EXPECT_EQ(d.ads.initializeCalls, 1);
}

} // namespace
