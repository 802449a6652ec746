/*
 * Checks how a hand-placed entry gets its number: each case creates an entry with a name and a
 * preset number, runs one frame so that it starts, and compares the result.
 */
#include "shell/VimbaQorviTableShape.h"

#include "CaseName.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>

using SVimba::Zorrin::Logic::VimbaQorviTableShape;

namespace {

struct IdCase {
    const char* name;
    int presetId;
    int expected;
};

class TableShapeStart : public ::testing::TestWithParam<IdCase> {};

TEST_P(TableShapeStart, HandPlacedEntryTakesItsNumberFromItsName) {
    const IdCase c = GetParam();
    Engine::World world;
    auto* entry = Engine::SceneObject::Create(c.name)->AddComponent<VimbaQorviTableShape>();
    EXPECT_EQ(entry->ID, -1);
    // Set before the frame that reads the name. A number already present wins: "QorviShape-3" with
    // 5 preset keeps 5.
    entry->ID = c.presetId;
    world.Step(1 / 60.f);
    EXPECT_EQ(entry->ID, c.expected);
}

// Only the text between the first and second "-" counts, so "A-7-2" gives 7 and "A--7" nothing.
// The eleven-digit number does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Names, TableShapeStart,
    ::testing::Values(IdCase{"Star-7", -1, 7}, IdCase{"A-7-2", -1, 7}, IdCase{"QorviShape-12", -1, 12},
                      IdCase{"QorviShape-3", 5, 5},
                      // No number after the first "-": the entry stays without one.
                      IdCase{"Star", -1, -1}, IdCase{"Star-", -1, -1}, IdCase{"Star-x", -1, -1},
                      IdCase{"Star-7b", -1, -1}, IdCase{"A--7", -1, -1}, IdCase{"Star-99999999999", -1, -1}),
    [](const auto& info) {
        return CaseNames::Verbatim(info.param.name) +
               (info.param.presetId < 0 ? std::string() : "_Preset" + CaseNames::Number(info.param.presetId));
    });

} // namespace
