// The create-room panel of the networking demo: its button command does nothing, and a failed
// room creation is written to the log.
#pragma once

#include "platform/Network.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

#include <vector>

class VimbaCreateRoom : public Engine::Component, public Engine::NetworkCallbacks {
    ENGINE_COMPONENT(VimbaCreateRoom)
public:
    void OnClick_CreateRoom();

private:
    friend struct VimbaCreateRoomFields;

    Engine::Ref<Engine::Text> _roomName;
    const Engine::Ref<Engine::Text>& RoomName() const { return _roomName; }

    // The code comes first and is not used; the message comes second.
    void OnCreateRoomFailed(const std::vector<Engine::DynamicValue>& codeAndMessage) override;
};
