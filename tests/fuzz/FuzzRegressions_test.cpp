// Every input a fuzz target ever crashed on (regressions/<Target>/) and the hand-written seeds
// (seeds/<Target>/) go through the same entry function as the libFuzzer program, in every build
// configuration: a fault that comes back crashes or trips a sanitizer here. A target also takes
// the real assets of its kind without complaint.
#include "tests/fuzz/FuzzTargets.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Entry = int (*)(const std::uint8_t*, std::size_t);

struct FuzzTarget {
    std::string name;
    Entry entry;
    std::vector<std::string> assetFolders; // real files of the target's kind, under assets/
};

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

int Replay(const FuzzTarget& target, const fs::path& dir) {
    int count = 0;
    for (const fs::path& file : FilesIn(dir)) {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Named before the run: a crash ends the program, and this line says which input did it.
        std::fprintf(stderr, "replaying %s\n", file.c_str());
        EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0) << file;
        ++count;
    }
    return count;
}

class FuzzRegressions : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegressions, KeptCrashInputsAndSeedsRunClean) {
    const fs::path fuzzDir = fs::path(BRUSHWIX_SOURCE_DIR) / "tests" / "fuzz";
    Replay(GetParam(), fuzzDir / "regressions" / GetParam().name);
    Replay(GetParam(), fuzzDir / "seeds" / GetParam().name);
}

TEST_P(FuzzRegressions, RealAssetsAndEmptyInputRunClean) {
    int count = 0;
    for (const std::string& folder : GetParam().assetFolders)
        count += Replay(GetParam(), fs::path(BRUSHWIX_ASSETS_DIR) / folder);
    EXPECT_EQ(GetParam().entry(nullptr, 0), 0);
    if (!GetParam().assetFolders.empty()) {
        EXPECT_GT(count, 0) << "no assets found";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions,
                         ::testing::Values(FuzzTarget{"SceneFile", BrushwixFuzz::FuzzSceneFile, {"scenes"}},
                                           FuzzTarget{"InputScript", BrushwixFuzz::FuzzInputScript, {}},
                                           FuzzTarget{"AssetFile", BrushwixFuzz::FuzzAssetFile, {"sound"}},
                                           FuzzTarget{"Codecs", BrushwixFuzz::FuzzCodecs, {}}),
                         CaseNames::ByField(&FuzzTarget::name));

} // namespace
