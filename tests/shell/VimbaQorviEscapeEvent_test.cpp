#include "shell/VimbaQorviEscapeEvent.h"

#include "shell/VimbaQorviConfirmDialog.h"

#include "platform/World.h"

#include <gtest/gtest.h>

#include <optional>

using SVimba::Zorrin::Logic::VimbaQorviConfirmDialog;
using SVimba::Zorrin::Logic::VimbaQorviEscapeEvent;

namespace {

TEST(EscapeEvent, RaisedOncePerPressOfTheKeyAndByTheButton) {
    Engine::World world;
    auto* escape = Engine::SceneObject::Create("Escape")->AddComponent<VimbaQorviEscapeEvent>();
    int raised = 0;
    escape->escapeEvent.AddListener([&] { ++raised; });
    world.Step(0.1f);

    struct Frame {
        std::optional<bool> key; // edge queued for the frame
        int raisedAfter;
    };
    const Frame frames[] = {
        {std::nullopt, 0}, {true, 1}, {std::nullopt, 1}, {std::nullopt, 1}, {false, 1}, {true, 2},
    };
    for (const Frame& f : frames) {
        if (f.key) world.NextInput().keys.push_back({Engine::KeyCode::Escape, *f.key});
        world.Step(0.1f);
        EXPECT_EQ(raised, f.raisedAfter);
    }
    escape->OnEscapeClick();
    EXPECT_EQ(raised, 3);

    // Another key does nothing; an event with no listeners does nothing either.
    world.NextInput().keys.push_back({Engine::KeyCode::Space, true});
    world.Step(0.1f);
    EXPECT_EQ(raised, 3);
    Engine::SceneObject::Create("Bare")->AddComponent<VimbaQorviEscapeEvent>()->OnEscapeClick();
}

TEST(EscapeEvent, CallsBoundInSceneDataRun) {
    Engine::World world;
    auto* dialog = Engine::SceneObject::Create("Dialog")->AddComponent<VimbaQorviConfirmDialog>();
    auto* escape = Engine::SceneObject::Create("Escape")->AddComponent<VimbaQorviEscapeEvent>();
    escape->escapeEvent.calls.push_back({Engine::Ref<Engine::Component>(dialog), {}, "Show", {}});
    world.Step(0.1f);
    EXPECT_FALSE(dialog->visible);
    world.NextInput().keys.push_back({Engine::KeyCode::Escape, true});
    world.Step(0.1f);
    EXPECT_TRUE(dialog->visible);
}

} // namespace
