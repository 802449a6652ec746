// The outside services: the test-mode adverts with their placeholders, adverts turned off, and the
// desktop host page that saves prints.
#include "PlatformTestLog.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/backends/sdl/SdlPlatform.h"
#include "platform/services/DesktopHostPage.h"
#include "platform/services/RecordingServices.h"
#include "platform/services/TestModeAds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A 1x1 PNG.
const char* kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

TEST(Adverts, DefaultIsTheTestModeServiceAndLogsEachRequest) {
    // Collects the messages logged from here on, so it has to exist before the first request.
    PlatformTestLog log;
    auto* ads = dynamic_cast<TestModeAdService*>(&AdService::Get());
    ASSERT_NE(ads, nullptr);
    bool done = false;
    // The callback has run by the time the later check reads done, with no Tick in between.
    ads->Initialize([&] { done = true; });
    ads->ShowBanner(AdPosition::Top, AdSize::Standard);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ads->bannerVisible());
    EXPECT_EQ(ads->bannerPosition(), AdPosition::Top);
    ads->HideBanner();
    EXPECT_FALSE(ads->bannerVisible());
    ads->ShowInterstitial();
    // One message each for initialising, showing the banner, hiding it and showing the
    // interstitial.
    EXPECT_EQ(log.Matching(LogType::Log, {"Adverts (test mode)"}), 4);
    EXPECT_EQ(log.Matching(LogType::Log, {"banner", "top", "standard"}), 1);
    // The default service outlives this test, so the interstitial is run past its time here
    // instead of being left open. The first Tick after showing starts its clock, which is why two
    // are needed.
    ads->Tick(0, false, false);
    ads->Tick(TestModeAdService::interstitialSeconds + 1, false, false);
}

// Tick takes the time in seconds, whether the button went down in this frame and whether it came
// up.
TEST(Adverts, InterstitialClosesOnTheReleaseOfALaterPressOrAfterItsTime) {
    TestModeAdService ads;
    ads.ShowInterstitial();
    ads.Tick(10, true, false); // the press that asked for it
    EXPECT_TRUE(ads.interstitialVisible());
    // The press behind this release came with the first Tick, before the advert had been on screen
    // for a frame, so it must not count as a tap on it.
    ads.Tick(10.5f, false, true); // ... and its release
    EXPECT_TRUE(ads.interstitialVisible());
    ads.Tick(11, true, false); // a press on it: shown until released
    EXPECT_TRUE(ads.interstitialVisible());
    ads.Tick(11.5f, false, true);
    EXPECT_FALSE(ads.interstitialVisible());

    ads.ShowInterstitial();
    // A first Tick without a press uses up the opening frame, so the press in the next one counts.
    ads.Tick(15, false, false);
    ads.Tick(15.5f, true, true); // a tap within one frame
    EXPECT_FALSE(ads.interstitialVisible());

    ads.ShowInterstitial();
    ads.Tick(20, false, false);
    // The time runs from the first Tick after showing, here 20, and not from the call to
    // ShowInterstitial. The advert is still up 0.1 s before the limit and gone exactly at it.
    ads.Tick(20 + TestModeAdService::interstitialSeconds - 0.1f, false, false);
    EXPECT_TRUE(ads.interstitialVisible());
    ads.Tick(20 + TestModeAdService::interstitialSeconds, false, false);
    EXPECT_FALSE(ads.interstitialVisible());
}

TEST(Adverts, TurnedOffNothingReachesTheService) {
    RecordingAdService fake;
    // The service is set by pointer to a local, so it has to be taken out again before the test
    // returns.
    AdService::Set(&fake);
    AdService::SetEnabled(false);
    bool done = false;
    AdService::Get().Initialize([&] { done = true; });
    AdService::Get().ShowBanner(AdPosition::Top, AdSize::Standard);
    AdService::Get().ShowInterstitial();
    // Enabling comes before the counts are read, and the fake stays installed throughout: the
    // switch blocks the calls without replacing the service that was set.
    AdService::SetEnabled(true);
    EXPECT_TRUE(done); // a caller waiting for initialisation is never left hanging
    EXPECT_EQ(fake.initializeCalls + fake.showBannerCalls + fake.interstitialCalls, 0);
    AdService::Get().ShowInterstitial();
    EXPECT_EQ(fake.interstitialCalls, 1);
    // Null brings the test-mode default back.
    AdService::Set(nullptr);
    EXPECT_NE(dynamic_cast<TestModeAdService*>(&AdService::Get()), nullptr);
}

TEST(Adverts, PlaceholdersDrawOnTheScreenAndThePressClosesThem) {
    World world;
    // Without an SDL screen there is nothing to read pixels from, so the test is skipped rather
    // than failed.
    if (!Sdl::CreateHeadless(world, 320, 240)) GTEST_SKIP() << "no SDL screen";
    TestModeAdService ads;
    AdService::Set(&ads);
    // Gives the red, green and blue of the middle pixel. At four bytes a pixel, a 320 x 240 screen
    // puts it at (120 * 320 + 160) * 4 = 154240. A short buffer gives an empty list instead of a
    // read past its end.
    auto centre = [&] {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Sdl::ReadScreen(px, w, h));
        std::size_t i = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(w / 2)) *
                        4;
        return px.size() > i + 2 ? std::vector<int>{px[i], px[i + 1], px[i + 2]} : std::vector<int>{};
    };
    // Samples row 5, column 3, near the top left corner, which is byte 6412 at a width of 320.
    auto top = [&] {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Sdl::ReadScreen(px, w, h));
        std::size_t i = (5 * static_cast<std::size_t>(w) + 3) * 4; // inside the banner's border
        return px.size() > i + 2 ? std::vector<int>{px[i], px[i + 1], px[i + 2]} : std::vector<int>{};
    };
    // A frame has to be drawn before there is a plain screen to compare with.
    world.Step(1 / 60.f);
    auto plainCentre = centre(), plainTop = top();

    ads.ShowBanner(AdPosition::Top, AdSize::SmartBanner);
    world.Step(1 / 60.f);
    EXPECT_NE(top(), plainTop);
    // The banner stays at its edge and leaves the middle of the screen alone.
    EXPECT_EQ(centre(), plainCentre);

    ads.ShowInterstitial();
    world.NextInput().buttons.push_back({0, true}); // the press that asked for it
    world.Step(1 / 60.f);
    EXPECT_NE(centre(), plainCentre);
    // Releasing the press that asked for the advert leaves it open, so a second press and release
    // are needed to close it.
    world.NextInput().buttons.push_back({0, false});
    world.Step(1 / 60.f);
    world.NextInput().buttons.push_back({0, true});
    world.Step(1 / 60.f);
    EXPECT_TRUE(ads.interstitialVisible()); // closes on the release
    world.NextInput().buttons.push_back({0, false});
    world.Step(1 / 60.f);
    EXPECT_FALSE(ads.interstitialVisible());
    // One more frame is drawn after the closing one, so that the pixels read back no longer hold
    // the placeholder.
    world.Step(1 / 60.f);
    EXPECT_EQ(centre(), plainCentre);
    AdService::Set(nullptr);
}

// Gives a test its own temporary folder with the pictures folder one level down. A file that
// escaped through "../" would land in the outer folder, where Files still finds it.
class HostPageFiles : public ::testing::Test {
protected:
    HostPageFiles() {
        dir = fs::temp_directory_path() /
              ("brushwix-svc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since stray files would change the
        // counts and the numbered names.
        fs::remove_all(dir);
        fs::create_directories(dir / "pics");
        host.directoryOverride = (dir / "pics").string();
    }
    ~HostPageFiles() override { fs::remove_all(dir); }
    // Searches the whole temporary folder and not just the pictures, so that misplaced files show
    // up too.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (!e.is_directory()) out.push_back(e.path());
        return out;
    }
    fs::path dir;
    DesktopHostPage host;
};

// Path separators, dots, spaces, control characters and non-ASCII bytes are dropped, a name with
// nothing left becomes "print", and a long one is cut to maxNameLength.
TEST_F(HostPageFiles, HostileNamesStayInThePicturesFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"../x", "x"},
        {"a/b", "ab"},
        {"", "print"},
        {"../../..", "print"},
        {"/etc/passwd", "etcpasswd"},
        {"..\\..\\evil", "evil"},
        {"Brushwix-2025-03-07_09-05-03", "Brushwix-2025-03-07_09-05-03"},
        {"a b.c\n\t:*?\"<>|", "abc"},
        {"Zeichnung\xc3\xa4", "Zeichnung"},
        {std::string(300, 'a'), std::string(DesktopHostPage::maxNameLength, 'a')},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(DesktopHostPage::SafeFileName(name), safe) << name;
        host.Call("PrintImage", kPng, name);
        fs::path saved = host.lastSavedPath;
        EXPECT_EQ(saved.parent_path(), dir / "pics") << name;
        EXPECT_EQ(saved.extension(), ".png");
    }
    auto files = Files();
    // Two of the names end up as "print", so this count also shows that the second was saved under
    // a name of its own.
    EXPECT_EQ(files.size(), std::size(cases));
    for (auto& p : files) EXPECT_EQ(p.parent_path(), dir / "pics") << p;
}

TEST_F(HostPageFiles, SavesTheDecodedPngAndNeverOverwrites) {
    PlatformTestLog log;
    host.Call("PrintImage", kPng, "Brushwix-1");
    // The same name again gets the suffix -2, leaving the first file as it was.
    host.Call("PrintImage", kPng, "Brushwix-1");
    ASSERT_TRUE(fs::exists(dir / "pics" / "Brushwix-1.png"));
    ASSERT_TRUE(fs::exists(dir / "pics" / "Brushwix-1-2.png"));
    // Binary mode keeps the bytes unchanged for the comparison.
    std::ifstream in(dir / "pics" / "Brushwix-1.png", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(DesktopHostPage::DecodeBase64(kPng, expected));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(expected.size(), 70u);
    EXPECT_EQ(log.Matching(LogType::Log, {"print saved to", "Brushwix-1-2.png"}), 1);
}

// Links planted in the pictures folder are names taken, never ways out of it: the files they
// point at are neither created nor changed.
TEST_F(HostPageFiles, LinksInThePicturesFolderAreNotFollowed) {
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "outside" / "kept.png") << "mine";
    // Link targets are relative to the folder holding the link. This one points at a file that
    // does not exist, so a check that follows links would call the name free and a write would
    // create the file outside.
    fs::create_symlink("../outside/planted.png", dir / "pics" / "cat.png");
    fs::create_symlink("../outside/kept.png", dir / "pics" / "cat-2.png");
    host.Call("PrintImage", kPng, "cat");
    // Both links use up their names, cat and cat-2, so the print takes the next number.
    EXPECT_EQ(fs::path(host.lastSavedPath), dir / "pics" / "cat-3.png");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "pics" / "cat-3.png")));
    EXPECT_FALSE(fs::exists(dir / "outside" / "planted.png"));
    std::ifstream kept(dir / "outside" / "kept.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
}

TEST_F(HostPageFiles, WhenTheNumbersRunOutNothingIsSaved) {
    PlatformTestLog log;
    // The plain name counts as the first, so numbering starts at 2. One-byte files make an
    // overwrite visible in the size.
    std::ofstream(dir / "pics" / "cat.png").put('x');
    for (int n = 2; n <= DesktopHostPage::maxNumber; ++n)
        std::ofstream(dir / "pics" / ("cat-" + std::to_string(n) + ".png")).put('x');
    host.Call("PrintImage", kPng, "cat");
    // An empty path is how the host reports that nothing was saved.
    EXPECT_TRUE(host.lastSavedPath.empty());
    EXPECT_EQ(fs::file_size(dir / "pics" / "cat-9999.png"), 1u);
    // cat.png and the numbers 2 to 9999 make 9999 files, and the failed call added none.
    EXPECT_EQ(Files().size(), 9999u);
    EXPECT_EQ(log.Matching(LogType::Error, {"cat-9999.png exist", "nothing saved"}), 1);
}

TEST_F(HostPageFiles, RefusesWhatIsNoBase64Png) {
    PlatformTestLog log;
    // Four ways to fail: no data, characters outside the alphabet, valid Base64 that holds no PNG,
    // and a character after the padding.
    const char* bad[] = {"", "not base64!", "aGVsbG8gd29ybGQ=" /* "hello world" */, "iVBORw0KGgo=A"};
    for (const char* b : bad) host.Call("PrintImage", b, "x");
    host.Call("Unknown", kPng, "x");
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(log.Matching(LogType::Error, {"not given a base64 PNG"}), 4);
    // An unknown function is logged as a plain message, not as an error, and saves nothing.
    EXPECT_EQ(log.Matching(LogType::Log, {"no host function Unknown"}), 1);
}

// Padding is optional: "Zm9vYg" decodes like "Zm9vYg==".
TEST(Base64, DecodesTheStandardAlphabet) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYg", "foob"}, {"+/8=", "\xfb\xff"}};
    for (const auto& [in, out] : cases) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(DesktopHostPage::DecodeBase64(in, bytes)) << in;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), out) << in;
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(DesktopHostPage::DecodeBase64("Zm9v-A==", bytes)); // url-safe alphabet is not ours
    // One character carries six bits, too few for a byte.
    EXPECT_FALSE(DesktopHostPage::DecodeBase64("Z", bytes));
}

TEST(PicturesFolder, XdgDirectoryThenHome) {
    fs::path root = fs::temp_directory_path() / "brushwix-svc-xdg";
    fs::remove_all(root);
    fs::create_directories(root / "home" / ".config");
    fs::create_directories(root / "home" / "Bilder");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the old pointers serve just to tell a variable that was set from one that was
    // not.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldXdg = std::getenv("XDG_PICTURES_DIR");
    std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    std::string savedConfig = oldConfig ? oldConfig : "";
    ::unsetenv("XDG_PICTURES_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", (root / "home").c_str(), 1);

    DesktopHostPage host;
    // The checks from here on are EXPECT: an ASSERT would return before the environment is put
    // back.
    EXPECT_EQ(host.PicturesDirectory(), (root / "home").string()); // no user-dirs file
    // The directory is looked up again on the next call, with $HOME in the entry replaced by the
    // home folder.
    std::ofstream(root / "home" / ".config" / "user-dirs.dirs")
        << "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(host.PicturesDirectory(), (root / "home" / "Bilder").string());
    ::setenv("XDG_PICTURES_DIR", (root / "missing").c_str(), 1);
    // The variable takes priority over the user-dirs file. That file still names Bilder, which
    // exists, yet a missing folder falls back to home and not to the file's entry.
    EXPECT_EQ(host.PicturesDirectory(), (root / "home").string()); // a missing folder is not used

    ::setenv("HOME", oldHome.c_str(), 1);
    // A variable that was unset is removed again, because setting it to an empty string is not the
    // same.
    if (oldXdg)
        ::setenv("XDG_PICTURES_DIR", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_PICTURES_DIR");
    if (oldConfig)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(root);
}

TEST(HostPageDefault, IsTheDesktopHostAndFakesReplaceIt) {
    EXPECT_NE(dynamic_cast<DesktopHostPage*>(&HostPage::Get()), nullptr);
    RecordingHostPage fake;
    HostPage::Set(&fake);
    HostPage::Get().Call("PrintImage", "data", "name");
    // The local fake is taken out before the ASSERT below, which could otherwise return with it
    // still installed.
    HostPage::Set(nullptr);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].arg2, "name");
    EXPECT_NE(dynamic_cast<DesktopHostPage*>(&HostPage::Get()), nullptr);
}

} // namespace
