// The runner's command line, its input script, and headless runs of the built-in scene.
#include "app/InputScript.h"
#include "app/Runner.h"

#include "CaseName.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace BrushwixApp;
using Engine::KeyCode;

namespace {

// One command line, without the program name, and the expected verdict. Accepted cases leave
// errorPiece empty because the test reads it only when ok is false.
struct ArgsCase {
    std::vector<std::string> args;
    bool ok;
    std::string errorPiece; // part of the reason when refused
};

class RunnerArguments : public ::testing::TestWithParam<ArgsCase> {};

TEST(RunnerOptions, AdvertsAreOnUnlessTurnedOff) {
    EXPECT_FALSE(ParseArguments({}).options.noAdverts);
    EXPECT_TRUE(ParseArguments({"--scene", "Album", "--no-adverts"}).options.noAdverts);
}

TEST(RunnerOptions, FullRedrawIsOffUnlessAsked) {
    EXPECT_FALSE(ParseArguments({}).options.fullRedraw);
    EXPECT_TRUE(ParseArguments({"--scene", "Game", "--full-redraw"}).options.fullRedraw);
}

// The reason is matched by a piece of its text, so the message may be reworded as long as it still
// names the option or word at fault.
TEST_P(RunnerArguments, AreAcceptedOrRefusedWithAReason) {
    ParsedArguments p = ParseArguments(GetParam().args);
    EXPECT_EQ(p.ok, GetParam().ok) << p.error;
    if (!GetParam().ok) {
        EXPECT_NE(p.error.find(GetParam().errorPiece), std::string::npos) << p.error;
    }
}

// The table sits on the edges of each rule. 4294967295, the largest 32-bit unsigned value, is a
// good seed and 4294967296 is refused; 0 frames is accepted and -1 is not. "10x" checks that the
// whole word must be a number, not just its start. "nan" needs a case of its own because every
// ordered comparison with it is false, so a plain "dt <= 0" test would let it through.
INSTANTIATE_TEST_SUITE_P(
    Lines, RunnerArguments,
    ::testing::Values(
        ArgsCase{{}, true, ""}, ArgsCase{{"--scene", "Game"}, true, ""}, ArgsCase{{"--no-adverts"}, true, ""},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "10"}, true, ""},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "0", "--dt", "0.02", "--seed", "4294967295",
                  "--input", "in.txt", "--screenshot", "out.png", "--assets", "assets"},
                 true,
                 ""},
        ArgsCase{{"--help"}, true, ""}, ArgsCase{{"--headless", "--frames", "10"}, false, "--scene"},
        ArgsCase{{"--headless", "--scene", "Sandbox"}, false, "--frames"},
        ArgsCase{{"--headless", "--scene"}, false, "needs a value"},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "-1"}, false, "--frames"},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "ten"}, false, "--frames"},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "10x"}, false, "--frames"},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "10", "--dt", "0"}, false, "--dt"},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "10", "--dt", "nan"}, false, "--dt"},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "10", "--seed", "-3"}, false, "--seed"},
        ArgsCase{
            {"--headless", "--scene", "Sandbox", "--frames", "10", "--seed", "4294967296"}, false, "--seed"},
        ArgsCase{{"--headless", "--scene", "Sandbox", "--frames", "10", "--fast"}, false, "'--fast'"},
        ArgsCase{{"Sandbox"}, false, "'Sandbox'"}),
    [](const auto& info) {
        // GoogleTest needs a unique, non-empty name for each case, so the joined words of the
        // command line serve as one. With no arguments the loop adds nothing and a fixed name
        // steps in.
        std::string line;
        for (const std::string& a : info.param.args) line += a + " ";
        return line.empty() ? std::string("NoArguments") : CaseNames::Name(line);
    });

// Main returns its exit code instead of ending the process, which lets these tests call it
// directly. The three lines fail for different reasons: required options left out, an option
// without its value, and an unknown option.
TEST(Runner, BadArgumentsExitWithTwo) {
    EXPECT_EQ(Main({"--headless"}), 2);
    EXPECT_EQ(Main({"--frames"}), 2);
    EXPECT_EQ(Main({"--bogus"}), 2);
}

TEST(Runner, ParsedValues) {
    ParsedArguments p =
        ParseArguments({"--headless", "--scene", "Game", "--frames", "30", "--dt", "0.5", "--seed", "7"});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.scene, "Game");
    EXPECT_EQ(p.options.frames, 30);
    // Exact comparison of floats works here because 0.5 has an exact binary form. The default
    // below is compared with the same float expression, 1 / 60.f, so a default rounded
    // differently, such as 0.0167, would fail.
    EXPECT_EQ(p.options.dt, 0.5f);
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(ParseArguments({}).options.dt, 1 / 60.f);
}

TEST(Runner, WindowSizeOrFullscreen) {
    ParsedArguments p = ParseArguments({"--window", "900x700"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.windowWidth, 900);
    EXPECT_EQ(p.options.windowHeight, 700);
    EXPECT_FALSE(p.options.fullscreen);
    EXPECT_TRUE(ParseArguments({"--fullscreen"}).options.fullscreen);
    EXPECT_EQ(ParseArguments({}).options.windowWidth, 0); // fit the display
    // Besides malformed text, the list holds well-formed sizes that are out of range: 100x700 is
    // too narrow and 900x20000 too high. Runs further down use 320x180 and 450x800, so a raised
    // minimum must still let those through. "9e2x700" shows that an exponent is not taken as 900.
    for (const char* bad :
         {"900", "900x", "x700", "0x0", "100x700", "900x20000", "900x700x1", "-900x700", "9e2x700"})
        EXPECT_NE(ParseArguments({"--window", bad}).error.find("WIDTHxHEIGHT"), std::string::npos) << bad;
    // Each option is accepted alone; only the pair is refused, so this check has to come from
    // looking at the options together.
    EXPECT_NE(ParseArguments({"--window", "900x700", "--fullscreen"}).error.find("exclude"),
              std::string::npos);
}

// ---- input scripts -------------------------------------------------------------------------

struct ScriptCase {
    const char* text;
    // Counted from 1, which leaves 0 free to mean that no line is bad.
    int badLine; // 0: the script is good
    const char* why;
};

class RunnerScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(RunnerScript, ParsesOrNamesTheBadLine) {
    std::vector<InputCommand> commands;
    InputScriptError err;
    bool ok = ParseInputScript(GetParam().text, commands, err);
    EXPECT_EQ(ok, GetParam().badLine == 0) << err.message;
    if (GetParam().badLine) {
        EXPECT_EQ(err.line, GetParam().badLine);
        EXPECT_NE(err.message.find(GetParam().why), std::string::npos) << err.message;
        EXPECT_TRUE(commands.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RunnerScript,
    ::testing::Values(
        ScriptCase{"", 0, ""}, ScriptCase{"# only a comment\n\n   \n", 0, ""},
        ScriptCase{"down 10 20\nmove 11.5 20\nup 12 20 # released\nwait 3\n", 0, ""},
        ScriptCase{"touch 0 down 1 2\ntouch 0 move 3 4\ntouch 0 up 3 4\nkey down RightArrow\nkey up Escape\n"
                   "key down Menu\nkey down A\nkey down Alpha7\nwheel -0.5\nwait 0\n",
                   0, ""},
        ScriptCase{"down 1 2\njump 3 4\n", 2, "unknown command 'jump'"}, ScriptCase{"down 1\n", 1, "X Y"},
        ScriptCase{"move 1 two\n", 1, "not a point"}, ScriptCase{"up 1 2 3\n", 1, "X Y"},
        ScriptCase{"\n\ntouch x down 1 2\n", 3, "finger id"},
        ScriptCase{"touch -1 down 1 2\n", 1, "finger id"},
        ScriptCase{"touch 0 press 1 2\n", 1, "down, move or up"}, ScriptCase{"touch 0 down 1\n", 1, "touch"},
        ScriptCase{"key down Enterr\n", 1, "unknown key 'Enterr'"},
        ScriptCase{"key press Escape\n", 1, "down|up"}, ScriptCase{"key down\n", 1, "down|up"},
        ScriptCase{"wheel\n", 1, "wheel"}, ScriptCase{"wheel up\n", 1, "wheel"},
        ScriptCase{"wait -2\n", 1, "wait"}, ScriptCase{"wait 1.5\n", 1, "wait"},
        ScriptCase{"DOWN 1 2\n", 1, "unknown command"}, ScriptCase{"down inf 2\n", 1, "not a point"}),
    CaseNames::ByField(&ScriptCase::text));

// Names match by exact case, so "escape" is unknown although "Escape" is a key. An unknown name
// gives an empty result that tests as false, not some default key.
TEST(RunnerScript, KeyNames) {
    EXPECT_EQ(KeyCodeFromName("RightArrow"), KeyCode::RightArrow);
    EXPECT_EQ(KeyCodeFromName("LeftArrow"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Menu"), KeyCode::Menu);
    EXPECT_EQ(KeyCodeFromName("Z"), KeyCode::Z);
    EXPECT_EQ(KeyCodeFromName("Alpha0"), KeyCode::Alpha0);
    EXPECT_FALSE(KeyCodeFromName("escape"));
    EXPECT_FALSE(KeyCodeFromName("AlphaX"));
}

// Commands up to a wait fall into one frame, and the wait's count includes that frame. So "down,
// wait 2" fills frames 1 and 2, "move, key down, wait 1" fills frame 3, and everything after it
// lands in frame 4. Only the end of the tap spills over, into frame 5.
TEST(RunnerScript, ReplaysFrameByFrame) {
    std::vector<InputCommand> commands;
    InputScriptError err;
    ASSERT_TRUE(ParseInputScript("down 10 20\nwait 2\nmove 30 40\nkey down RightArrow\nwait 1\n"
                                 "up 30 40\nkey up RightArrow\ntouch 1 down 5 5\ntouch 1 up 5 5\nwheel 1\n",
                                 commands, err));
    Engine::WorldDef def;
    // Input is all this test looks at, so the world starts without its default subsystems.
    def.defaultSubsystems = false;
    Engine::World world(def);
    InputScriptSource source(std::move(commands));
    world.SetInputSource(&source);
    using Engine::Input;
    world.Step(0.1f); // frame 1: the press
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Engine::Vector3{10, 20, 0}));
    world.Step(0.1f); // frame 2: the rest of "wait 2"
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Engine::Vector3{10, 20, 0}));
    world.Step(0.1f); // frame 3: move and key
    EXPECT_EQ(Input::mousePosition(), (Engine::Vector3{30, 40, 0}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
    // Frame 3 has played, but the commands after "wait 1" are still pending.
    EXPECT_FALSE(source.Finished());
    world.Step(0.1f); // frame 4: release, a tap of finger 1 and the wheel, all in one frame
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Began); // the tap ends in the next frame
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.f);
    // Finished turns true once the last command has been taken, although the tap's Ended phase
    // shows only in the next step. A loop that stopped stepping at this point would not see the
    // finger lift.
    EXPECT_TRUE(source.Finished());
    world.Step(0.1f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Ended);
    world.Step(0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
    // The world was given the address of a local. source is declared after world and so is
    // destroyed first; detaching it here keeps the world from holding a dangling pointer.
    world.SetInputSource(nullptr);
}

// ---- headless runs ---------------------------------------------------------------------------

class RunnerRun : public ::testing::Test {
protected:
    // The process id and the test name make the folder unique, so tests running at the same time
    // in separate processes do not share files. It is cleared first because process ids are reused
    // and an aborted run may have left a folder of that name.
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("runner_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // GoogleTest calls this after a failed ASSERT or a skip in the test body too, so the folder
    // goes away in those cases as well.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned. A second call in the same test overwrites the first script.
    std::string WriteScript(const std::string& text) {
        auto p = dir / "input.txt";
        std::ofstream(p) << text;
        return p.string();
    }
    std::filesystem::path dir;
};

// Listens to the log for as long as it lives. The handler captures this and is registered under
// the address of owner, so the object must stay where it was built: a copy would not be the one
// that receives messages. Declare it before the call to Main whose messages are to be counted.
struct ErrorCount {
    Engine::Object owner;
    int errors = 0;
    std::vector<std::string> lines;
    ErrorCount() {
        Engine::Debug::AddHandler(&owner,
                                  [this](const std::string& m, const std::string&, Engine::LogType t) {
                                      // Only messages of type Error are counted, while the text of
                                      // every message is kept, so tests can also look for ordinary
                                      // lines such as the closing "Ran 30 frames".
                                      errors += t == Engine::LogType::Error;
                                      lines.push_back(m);
                                  });
    }
    ~ErrorCount() { Engine::Debug::RemoveHandler(&owner); }
};

// The script is used up at frame 11: the press holds frames 1 to 5, the move 6 to 10, then the
// release and the key come together. The run must still go on to 30, since --frames sets its
// length and not the script.
TEST_F(RunnerRun, SandboxRunsHeadlessWithoutErrors) {
    ErrorCount log;
    std::string script =
        WriteScript("down 640 360\nwait 5\nmove 700 360\nwait 5\nup 700 360\nkey down RightArrow\n");
    EXPECT_EQ(Main({"--headless", "--scene", "Sandbox", "--frames", "30", "--seed", "3", "--input", script}),
              0);
    EXPECT_EQ(log.errors, 0);
    bool ran = false;
    for (auto& l : log.lines) ran = ran || l.find("Ran 30 frames of scene 'Sandbox'") != std::string::npos;
    EXPECT_TRUE(ran);
}

TEST_F(RunnerRun, BadScriptLineExitsWithTwoAndNamesTheLine) {
    ErrorCount log;
    std::string script = WriteScript("down 1 2\n# fine\nfly 3 4\n");
    EXPECT_EQ(Main({"--headless", "--scene", "Sandbox", "--frames", "3", "--input", script}), 2);
    ASSERT_EQ(log.errors, 1);
    bool named = false;
    for (auto& l : log.lines)
        named = named || l.find("input.txt:3: unknown command 'fly'") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(RunnerRun, MissingScriptOrSceneOrAssetsExitWithTwo) {
    ErrorCount log;
    EXPECT_EQ(
        Main({"--headless", "--scene", "Sandbox", "--frames", "3", "--input", (dir / "none.txt").string()}),
        2);
    EXPECT_EQ(Main({"--headless", "--scene", "NoSuchScene", "--frames", "3"}), 2);
    // Seen from the scenes folder this path leads back to the real Sandbox scene, yet it must be
    // refused: a scene is given by name, not by path.
    EXPECT_EQ(Main({"--headless", "--scene", "../scenes/Sandbox", "--frames", "3"}), 2);
    EXPECT_EQ(
        Main({"--headless", "--scene", "Sandbox", "--frames", "3", "--assets", (dir / "nowhere").string()}),
        2);
    // Four failing runs, one error each; a failure logged twice would break this sum.
    EXPECT_EQ(log.errors, 4);
}

// A folder, a device that never ends and an oversized file are refused before anything runs,
// each with one line naming it.
TEST_F(RunnerRun, InputThatIsNotABoundedRegularFileExitsWithTwo) {
    auto big = dir / "big.txt";
    std::ofstream(big) << "wait 1\n";
    // 64u << 20 is 67108864 bytes, so the file is one byte over the limit.
    std::filesystem::resize_file(big, (64u << 20) + 1); // sparse: costs no disk
    auto folder = dir / "folder";
    std::filesystem::create_directories(folder);
    const std::pair<std::string, const char*> cases[] = {
        {folder.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {big.string(), "larger than 64 MiB"},
    };
    for (const auto& [path, why] : cases) {
        // Built anew for each case so that its count starts at zero.
        ErrorCount log;
        EXPECT_EQ(Main({"--headless", "--scene", "Sandbox", "--frames", "3", "--input", path}), 2) << path;
        ASSERT_EQ(log.errors, 1) << path;
        bool named = false;
        for (auto& l : log.lines)
            named = named || (l.find(why) != std::string::npos && l.find(path) != std::string::npos);
        EXPECT_TRUE(named) << path;
    }
}

// A file that cannot be used as a scene at all, in a copy of the assets.
struct DamagedCase {
    const char* what;
    std::string text;
};
// The binary entry passes its length, 8, because building the string from a plain literal would
// stop at the zero byte in the middle. The last two entries are valid JSON of the wrong shape, so
// a loader that checked only the syntax would let them through.
const DamagedCase kDamaged[] = {
    {"empty", ""},
    {"truncated", R"({"objects": [{"name": "A")"},
    {"binary", std::string("\x89PNG\0\x01\xff\xfe", 8)},
    {"a list", "[]"},
    {"objects that are no list", R"({"objects": 5})"},
};

TEST_F(RunnerRun, StartSceneThatCannotBeReadExitsWithTwo) {
    auto assets = dir / "assets";
    // The test overwrites a scene file, so it works on a copy and leaves the real assets alone.
    // One copy serves all cases, since each truncates and rewrites the same file.
    std::filesystem::copy(BRUSHWIX_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.what);
        std::ofstream(assets / "scenes" / "Sandbox.json", std::ios::binary | std::ios::trunc) << c.text;
        ErrorCount log;
        EXPECT_EQ(Main({"--headless", "--scene", "Sandbox", "--frames", "3", "--assets", assets.string()}),
                  2);
        EXPECT_EQ(log.errors, 1);
        // Counted instead of noted as a bool, so that a message repeated for the same scene fails
        // too.
        int named = 0;
        for (auto& l : log.lines)
            named += l.find("Scene 'Sandbox'") != std::string::npos &&
                     l.find("scenes/Sandbox.json") != std::string::npos;
        EXPECT_EQ(named, 1);
    }
}

// Unlike a bad start scene, this is no reason to end the run, hence exit code 0. At the default
// 1/60 s a frame, 240 frames last 4 s; the album is asked for near frame 150, which leaves about
// 90 frames to show that the logo scene keeps running and that the failure is logged just once.
TEST_F(RunnerRun, LaterSceneThatCannotBeReadLeavesTheCurrentOneShowing) {
    auto assets = dir / "assets";
    std::filesystem::copy(BRUSHWIX_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.what);
        std::ofstream(assets / "scenes" / "Album.json", std::ios::binary | std::ios::trunc) << c.text;
        ErrorCount log;
        // The logo asks for the album after its delay (2.5 s).
        EXPECT_EQ(Main({"--headless", "--scene", "Logo", "--frames", "240", "--assets", assets.string()}), 0);
        int stayed = 0, ran = 0;
        for (auto& l : log.lines) {
            stayed += l.find("Scene 'Album'") != std::string::npos &&
                      l.find("scenes/Album.json") != std::string::npos &&
                      l.find("scene 'Logo' stays") != std::string::npos;
            ran += l.find("Ran 240 frames of scene 'Logo'") != std::string::npos;
        }
        EXPECT_EQ(stayed, 1);
        EXPECT_EQ(ran, 1);
    }
}

TEST_F(RunnerRun, ScreenshotThatCannotBeWrittenIsReportedOnce) {
    ErrorCount log;
    auto png = dir / "no such folder" / "shot.png";
    int code = Main({"--headless", "--scene", "Sandbox", "--frames", "2", "--screenshot", png.string()});
    // Must come before the check of the exit code: where screenshots are not available the run
    // ends with 0, not 1.
    for (auto& l : log.lines)
        if (l.find("Screenshots are not available") != std::string::npos) GTEST_SKIP() << l;
    // 1 stands for a run that played but could not save its result; the refused arguments and
    // inputs above give 2.
    EXPECT_EQ(code, 1);
    int reports = 0;
    for (auto& l : log.lines) reports += l.find("Screenshot could not be written") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(log.errors, 1);
}

// Both outcomes are good and exit with 0. A build that cannot take screenshots must say so without
// logging an error and must leave no file behind.
TEST_F(RunnerRun, ScreenshotIsWrittenOrReportedUnavailable) {
    ErrorCount log;
    auto png = dir / "shot.png";
    int code = Main({"--headless", "--scene", "Sandbox", "--frames", "2", "--screenshot", png.string()});
    bool unavailable = false;
    for (auto& l : log.lines)
        unavailable = unavailable || l.find("Screenshots are not available") != std::string::npos;
    if (unavailable) {
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(std::filesystem::exists(png));
    } else {
        EXPECT_EQ(code, 0);
        ASSERT_TRUE(std::filesystem::exists(png));
        std::ifstream in(png, std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        // The PNG signature starts with a byte that is not a letter; the three letters follow at
        // offsets 1 to 3.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    }
    EXPECT_EQ(log.errors, 0);
}

TEST_F(RunnerRun, HeadlessScreenTakesTheWindowSize) {
    auto png = dir / "upright.png";
    int code = Main({"--headless", "--scene", "Sandbox", "--frames", "1", "--window", "450x800",
                     "--screenshot", png.string()});
    // The screen size is static and outlives the run, so it is put back for later tests. This
    // stands before the ASSERT and the skip because either of them would leave the function.
    Engine::Screen::width = 1280, Engine::Screen::height = 720;
    ASSERT_EQ(code, 0);
    if (!std::filesystem::exists(png)) GTEST_SKIP() << "no render backend in this build";
    std::ifstream in(png, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // PNG stores numbers with the highest byte first. The signature, the chunk length and the
    // chunk type take 16 bytes, so the width is at 16 and the height at 20. A width of 450 is
    // stored as 0, 0, 1, 194, and 1 * 256 + 194 = 450. head must stay unsigned, or 194 would be
    // read as a negative number.
    auto be = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be(16), 450) << "IHDR width";
    EXPECT_EQ(be(20), 800) << "IHDR height";
}

// A window no one sees (SDL's dummy driver) still ends after --frames, and its last frame can be
// saved.
TEST_F(RunnerRun, FramesEndAWindowedRun) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The null check comes first because a std::string must not be built from a null pointer.
    // Under any other driver the run could open a real window, so the test is skipped.
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs under SDL_VIDEODRIVER=dummy only";
    ErrorCount log;
    auto png = dir / "window.png";
    EXPECT_EQ(
        Main({"--scene", "Sandbox", "--frames", "3", "--window", "320x180", "--screenshot", png.string()}),
        0);
    bool ran = false;
    for (auto& l : log.lines)
        ran = ran || l.find("Ran 3 frames of scene 'Sandbox' in a window") != std::string::npos;
    EXPECT_TRUE(ran);
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_EQ(log.errors, 0);
}

} // namespace
