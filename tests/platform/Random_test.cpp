// The shared random generator: ranges and reproducibility.
#include "CaseName.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Engine;

namespace {

// Draws numbers from the one generator behind Random and checks the bounds of float and int
// ranges, then that a seed fixes the sequence. The generator's state is shared, so each test seeds
// it before drawing and does not depend on which tests ran before. Float ranges include both ends,
// int ranges leave out the upper one.
struct FloatRange {
    float min, max;
};

class RandomFloat : public ::testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloat, StaysWithinBothEndsIncluded) {
    Random::InitState(7);
    auto [lo, hi] = GetParam();
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(lo, hi);
        // The bounds may come reversed, as in {3, -3}, so they are put in order here; the call
        // above still gets them as given.
        ASSERT_GE(v, std::min(lo, hi));
        ASSERT_LE(v, std::max(lo, hi));
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloat,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-5, 5}, FloatRange{0.1f, 0.3f},
                                           FloatRange{2, 2}, FloatRange{1e6f, 1e6f + 1}, FloatRange{3, -3}),
                         [](const auto& info) {
                             return "From" + CaseNames::Number(info.param.min) + "To" +
                                    CaseNames::Number(info.param.max);
                         });

TEST(Random, FloatRangeReachesBothEnds) {
    // value() is 23 random bits over 2^23 - 1, so both 0 and 1 occur in a long run.
    Random::InitState(1);
    bool sawZero = false, sawOne = false;
    // 2^23 is about 8.4 million values, so 40 million draws give each end nearly five expected
    // hits. The seed is fixed, so the outcome is the same on each run.
    for (int i = 0; i < 40'000'000 && !(sawZero && sawOne); ++i) {
        float v = Random::value();
        sawZero = sawZero || v == 0.f;
        sawOne = sawOne || v == 1.f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

struct IntRange {
    int min, max;
    // Equal or reversed bounds yield just min: {4, 4} and {4, 1} both give {4}.
    std::set<int> all; // every value the range yields
};

class RandomInt : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomInt, ExcludesTheUpperEnd) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(Random::Range(GetParam().min, GetParam().max));
    // Comparing whole sets catches a value outside the range as well as one that never comes up.
    EXPECT_EQ(seen, GetParam().all);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomInt,
                         ::testing::Values(IntRange{0, 3, {0, 1, 2}}, IntRange{-2, 1, {-2, -1, 0}},
                                           IntRange{5, 6, {5}}, IntRange{4, 4, {4}}, IntRange{4, 1, {4}}),
                         [](const auto& info) {
                             return "From" + CaseNames::Number(info.param.min) + "To" +
                                    CaseNames::Number(info.param.max);
                         });

TEST(Random, HugeIntRangeDoesNotOverflow) {
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i) {
        // The width, 2^32 - 1, does not fit in a signed 32-bit int.
        int v = Random::Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
    }
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    // Seeds anew on each call, and mixes int draws (even i) with float draws (odd i), so both
    // kinds must follow from the seed.
    auto run = [](std::uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(i % 2 ? Random::Range(0.f, 10.f) : float(Random::Range(0, 1000)));
        return out;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
    EXPECT_NE(run(0), run(1));
}

TEST(Random, SequenceIsPinned) {
    // The generator is ours: a given seed must give the same numbers on every machine and build.
    Random::InitState(12345);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(Random::Range(0, 1000));
    // Depends on the generator and on how Range maps its bits to 0..999; changing either breaks
    // this list.
    EXPECT_EQ(got, (std::vector<int>{904, 362, 15, 347, 943, 976}));
}

} // namespace
