/*
 * Loads two objects from scene text and checks that the status field keeps the value given there,
 * or its default when the text leaves it out, after two frames have run.
 */
#include "core/VimbaQorviOSCursorManager.h"

#include "platform/SceneFile.h"
#include "platform/World.h"

#include <gtest/gtest.h>

using namespace Engine;
using SVimba::Zorrin::Logic::VimbaQorviOSCursorManager;
using Status = VimbaQorviOSCursorManager::CursorStatus;

TEST(VimbaQorviOSCursorManager, StatusKeepsItsSceneValue) {
    World world;
    const char* scene = R"({"objects": [
        {"id": 1, "name": "Default", "components": [{"type": "VimbaQorviOSCursorManager"}]},
        {"id": 2, "name": "Off", "components": [{"type": "VimbaQorviOSCursorManager", "status": 1}]}
    ]})";
    for (SceneObject* root : SceneFile::LoadSceneText(world, scene, "test.json")) world.RunCreateHooks(root);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(world.FindByName("Default")->GetComponent<VimbaQorviOSCursorManager>()->status,
              Status::ENABLED);
    EXPECT_EQ(world.FindByName("Off")->GetComponent<VimbaQorviOSCursorManager>()->status, Status::DISABLED);
    // Scene text stores the status as a number, so renumbering the enum would change what existing
    // scenes mean.
    EXPECT_EQ(static_cast<int>(Status::DISABLED), 1);
}
