// A scripted four-step chat: each step copies the typed text into the next message line and shows
// the next canned reply. No networking is involved.
#pragma once

#include "platform/SceneObject.h"

#include <string>

class VimbaTextChat : public Engine::Component {
    ENGINE_COMPONENT(VimbaTextChat)
private:
    std::string textchat;

public:
    Engine::Ref<Engine::SceneObject> Textbox;
    Engine::Ref<Engine::SceneObject> Textt;
    Engine::Ref<Engine::SceneObject> Textt2;
    Engine::Ref<Engine::SceneObject> Textt3;
    Engine::Ref<Engine::SceneObject> Textt4;

private:
    int responsecount = 0;

public:
    std::string Response1text;
    std::string Response2text;
    std::string Response3text;
    std::string Response4text;
    Engine::Ref<Engine::SceneObject> Response1;
    Engine::Ref<Engine::SceneObject> Response3;
    Engine::Ref<Engine::SceneObject> Response2;
    Engine::Ref<Engine::SceneObject> Response4;

    void OnStart() override;
    // One step of the chat; after the fourth it does nothing.
    void ShowText();
};
