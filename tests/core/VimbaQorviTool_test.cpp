/*
 * Checks the settings components of the drawing tools: their defaults, their reading from scene
 * text and how they show that they are selected. Tools and content entries use an animator flag,
 * while thickness sizes use the alpha of their image. A mark looks only at its own object and does
 * nothing when the component it needs is not there. Selecting twice has the same effect as
 * selecting once.
 */
#include "core/VimbaQorviTool.h"

#include "platform/SceneFile.h"
#include "platform/UI.h"
#include "platform/World.h"

#include <gtest/gtest.h>

namespace L = SVimba::Zorrin::Logic;

TEST(VimbaQorviTool, NewComponentsHaveTheirDefaults) {
    // Built without a world or an owning object, so the values come from construction alone and
    // not from a hook or a scene.
    L::VimbaQorviTool tool;
    EXPECT_EQ(tool.feature, L::VimbaQorviTool::ToolFeature::Line);
    EXPECT_TRUE(tool.roundedEdges);
    EXPECT_TRUE(tool.enableContentsShadow);
    // The flags are joined into one expectation, which fails if one of them is true but does not
    // tell which.
    EXPECT_FALSE(tool.useAsCursor || tool.useAsToolContent || tool.createPaintLines || tool.repeatedTexture ||
                 tool.showContents);
    EXPECT_EQ(tool.lineThicknessFactor, 1.0f);
    EXPECT_EQ(tool.lineTextureMode, Engine::LineTextureMode::Stretch);
    EXPECT_EQ(tool.sliderContentsCellSize, (Engine::Vector2{90, 115}));
    EXPECT_EQ(tool.sliderContentsSpacing, (Engine::Vector2{0, 10}));
    EXPECT_EQ(tool.selectedContentIndex, 0);
    EXPECT_EQ(tool.contentRotation, 135.f);
    EXPECT_EQ(tool.cursorRotation, 50.f);
    EXPECT_EQ(tool.drawMaterial, nullptr);
    EXPECT_EQ(tool.audioClip, nullptr);
    EXPECT_TRUE(tool.contents.empty());

    L::VimbaQorviToolContent content;
    EXPECT_TRUE(content.applyColor);
    EXPECT_TRUE(content.gradientColor.colorKeys.empty()); // no gradient
    EXPECT_EQ(content.sprite, nullptr);

    EXPECT_EQ(L::VimbaQorviThicknessSize{}.value, 0.025f);
    // Scene text gives the feature as a number, so the enum values must keep their positions.
    EXPECT_EQ(static_cast<int>(L::VimbaQorviTool::ToolFeature::Hand), 3);
}

TEST(VimbaQorviTool, SelectionMarkIsRunScaleAndIdempotent) {
    Engine::World world;
    auto* toolObj = Engine::SceneObject::Create("Tool");
    auto* toolAnim = toolObj->AddComponent<Engine::Animator>();
    // The mark sets this flag by name, so both animators declare a parameter with exactly this
    // spelling.
    toolAnim->parameters = {"RunScale"};
    auto* tool = toolObj->AddComponent<L::VimbaQorviTool>();
    auto* entryObj = Engine::SceneObject::Create("Entry");
    auto* entryAnim = entryObj->AddComponent<Engine::Animator>();
    entryAnim->parameters = {"RunScale"};
    auto* entry = entryObj->AddComponent<L::VimbaQorviToolContent>();

    // The second pass selects what is already selected. The flag has to stay true, so it must be
    // set and not toggled.
    for (int i = 0; i < 2; ++i) {
        tool->EnableSelection();
        entry->EnableSelection();
        EXPECT_TRUE(toolAnim->GetBool("RunScale"));
        EXPECT_TRUE(entryAnim->GetBool("RunScale"));
    }
    tool->DisableSelection();
    entry->DisableSelection();
    EXPECT_FALSE(toolAnim->GetBool("RunScale"));
    EXPECT_FALSE(entryAnim->GetBool("RunScale"));
}

TEST(VimbaQorviThicknessSize, SelectionIsTheImageAlpha) {
    Engine::World world;
    auto* obj = Engine::SceneObject::Create("Thickness");
    auto* image = obj->AddComponent<Engine::Image>();
    // Plain red at full alpha, so that a change to the colour channels would show as well as the
    // change in alpha.
    image->color = {1, 0, 0, 1};
    auto* size = obj->AddComponent<L::VimbaQorviThicknessSize>();
    for (int i = 0; i < 2; ++i) {
        size->EnableSelection();
        // The second pass must give 0.5 again. Halving the current alpha instead of assigning it
        // would give 0.25.
        EXPECT_EQ(image->color, (Engine::Color{1, 0, 0, 0.5f}));
    }
    for (int i = 0; i < 2; ++i) {
        size->DisableSelection();
        // Alpha returns to exactly 1 and stays there on the second pass, with red unchanged.
        EXPECT_EQ(image->color, (Engine::Color{1, 0, 0, 1}));
    }
}

TEST(VimbaQorviTool, MarksWithoutAnAnimatorOrImageDoNothing) {
    Engine::World world;
    // The tool has an image but no animator; the size has an animator but no image; each has a child
    // with the kind it lacks. None of these belongs to the mark.
    auto* toolObj = Engine::SceneObject::Create("Bare");
    auto* toolImage = toolObj->AddComponent<Engine::Image>();
    toolImage->color = {1, 0, 0, 1};
    auto* tool = toolObj->AddComponent<L::VimbaQorviTool>();
    auto* toolChild = Engine::SceneObject::Create("BareChild");
    toolChild->transform()->SetParent(toolObj->transform());
    auto* childAnim = toolChild->AddComponent<Engine::Animator>();
    // The child could take the flag, so a search that reached into children would set it and fail
    // the test.
    childAnim->parameters = {"RunScale"};

    auto* sizeObj = Engine::SceneObject::Create("BareSize");
    auto* sizeAnim = sizeObj->AddComponent<Engine::Animator>();
    // This animator also has the flag. If a thickness size marked itself the way a tool does, the
    // flag would turn true.
    sizeAnim->parameters = {"RunScale"};
    auto* size = sizeObj->AddComponent<L::VimbaQorviThicknessSize>();
    auto* sizeChild = Engine::SceneObject::Create("BareSizeChild");
    sizeChild->transform()->SetParent(sizeObj->transform());
    auto* childImage = sizeChild->AddComponent<Engine::Image>();
    childImage->color = {0, 1, 0, 1};

    tool->EnableSelection();
    size->EnableSelection();
    EXPECT_FALSE(childAnim->GetBool("RunScale"));
    EXPECT_FALSE(sizeAnim->GetBool("RunScale"));
    // An alpha of 0.5 here would mean that the tool had used the mark of a thickness size.
    EXPECT_EQ(toolImage->color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(childImage->color, (Engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(toolObj->GetComponent<Engine::Animator>(), nullptr) << "no animator was added";
    EXPECT_EQ(sizeObj->GetComponent<Engine::Image>(), nullptr) << "no image was added";
}

TEST(VimbaQorviTool, SettingsAreReadFromSceneData) {
    Engine::World world;
    // The values checked below all differ from the defaults, so a field that the loader skipped
    // would fail its expectation.
    const char* json = R"({ "objects": [
        { "id": 1, "name": "Entry", "components": [
            { "type": "VimbaQorviToolContent", "gradientColor": [0.2, 0.4, 0.6, 0.5], "applyColor": false } ] },
        { "id": 2, "name": "Tool", "components": [
            { "type": "VimbaQorviTool", "feature": 2, "useAsCursor": true, "roundedEdges": false,
              "lineThicknessFactor": 3, "lineTextureMode": 1, "sliderContentsCellSize": [10, 20],
              "selectedContentIndex": 1, "contentRotation": 90, "cursorRotation": 10, "contents": [1] } ] },
        { "id": 3, "name": "Size", "components": [ { "type": "VimbaQorviThicknessSize", "value": 0.5 } ] }
    ] })";
    // No creation hooks are run here: the settings must be in the fields as soon as loading
    // returns.
    auto roots = Engine::SceneFile::LoadSceneText(world, json, "tools.json");
    // The roots are indexed in the order of the scene text, so the count is asserted before they
    // are used.
    ASSERT_EQ(roots.size(), 3u);
    auto* tool = roots[1]->GetComponent<L::VimbaQorviTool>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->feature, L::VimbaQorviTool::ToolFeature::Stamp);
    EXPECT_TRUE(tool->useAsCursor);
    EXPECT_FALSE(tool->roundedEdges);
    EXPECT_EQ(tool->lineThicknessFactor, 3.f);
    // The enum is written as a number too: 1 becomes Tile.
    EXPECT_EQ(tool->lineTextureMode, Engine::LineTextureMode::Tile);
    EXPECT_EQ(tool->sliderContentsCellSize, (Engine::Vector2{10, 20}));
    // Index 1 lies past the single entry in contents, and loading keeps it as written without
    // clamping it.
    EXPECT_EQ(tool->selectedContentIndex, 1);
    EXPECT_EQ(tool->contentRotation, 90.f);
    EXPECT_EQ(tool->cursorRotation, 10.f);
    ASSERT_EQ(tool->contents.size(), 1u);
    // The list gives object id 1, which resolves to the transform of that object because the
    // entries are transforms.
    EXPECT_EQ(tool->contents[0].Get(), roots[0]->transform());
    auto* entry = roots[0]->GetComponent<L::VimbaQorviToolContent>();
    EXPECT_FALSE(entry->applyColor);
    // Four plain numbers in the scene text become a gradient whose first key holds that colour,
    // alpha included.
    EXPECT_EQ(entry->gradientColor.colorKeys.front().color, (Engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(roots[2]->GetComponent<L::VimbaQorviThicknessSize>()->value, 0.5f);
}
