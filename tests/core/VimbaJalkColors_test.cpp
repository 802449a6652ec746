/*
 * Pins the constant colours and fixed texts of the utility headers, so a changed value shows up as
 * a failure. The colour test walks a table of byte values and compares each channel with its
 * fraction of 255. The text test derives the expected document paths from the data folder at run
 * time, so it holds wherever that folder is.
 */
#include "core/VimbaJalkColors.h"
#include "core/VimbaJalkDirtyUtil.h"
#include "core/VimbaJalkLinks.h"

#include <gtest/gtest.h>

#include <string>

using Engine::Color;
using namespace Kestrilo::Brushwix::Utility;

TEST(VimbaJalkColors, NamedColoursAreFractionsOf255) {
    struct Named {
        const char* name;
        Color value;
        int r, g, b, a;
    };
    const Named colours[] = {
        {"paleGreen", VimbaJalkColors::paleGreen, 181, 250, 152, 1},
        {"greenColor", VimbaJalkColors::greenColor, 0, 255, 0, 1},
        {"whiteColor", VimbaJalkColors::whiteColor, 255, 255, 255, 1},
        {"yellowColor", VimbaJalkColors::yellowColor, 255, 235, 4, 1},
        {"redColor", VimbaJalkColors::redColor, 255, 0, 0, 1},
        {"cyanColor", VimbaJalkColors::cyanColor, 0, 255, 255, 1},
        {"blueColor", VimbaJalkColors::blueColor, 0, 80, 255, 1},
        {"orangleColor", VimbaJalkColors::orangleColor, 255, 165, 0, 1},
        {"transparent", VimbaJalkColors::transparent, 0, 0, 0, 0},
    };
    for (const Named& c : colours) {
        EXPECT_FLOAT_EQ(c.value.r, c.r / 255.f) << c.name;
        EXPECT_FLOAT_EQ(c.value.g, c.g / 255.f) << c.name;
        EXPECT_FLOAT_EQ(c.value.b, c.b / 255.f) << c.name;
        // Alpha is listed as 0 or 1 rather than as a byte, so it skips the division that turns a
        // red of 181 into about 0.71.
        EXPECT_FLOAT_EQ(c.value.a, static_cast<float>(c.a)) << c.name;
    }
}

TEST(VimbaJalkLinks, FixedTexts) {
    EXPECT_EQ(VimbaJalkLinks::versionCode, "v1.1.1");
    EXPECT_TRUE(VimbaJalkLinks::kestriloWebsiteURL.empty());
    EXPECT_TRUE(VimbaJalkLinks::packageURL.empty());
    EXPECT_FALSE(VimbaJalkLinks::storeName.empty());
    const std::string folder = VimbaJalkLinks::DataFolder();
    EXPECT_EQ(VimbaJalkLinks::docPath, folder + "/Brushwix Extra/Docs/Manual.pdf");
    EXPECT_EQ(VimbaJalkLinks::readMePath, folder + "/Brushwix Extra/ReadMe.txt");
    VimbaJalkDirtyUtil::MarkSceneDirty();
}
