#include "extras/VimbaCreateRoom.h"

#include "platform/Debug.h"
#include "platform/Reflect.h"

// The panel's text is a private setting; this gives the field list its address.
struct VimbaCreateRoomFields {
    static constexpr auto roomName = &VimbaCreateRoom::_roomName;
};

ENGINE_REFLECT(VimbaCreateRoom, t) {
    t.Field("_roomName", VimbaCreateRoomFields::roomName);
    t.Method("OnClick_CreateRoom", &VimbaCreateRoom::OnClick_CreateRoom);
}

void VimbaCreateRoom::OnClick_CreateRoom() {}

void VimbaCreateRoom::OnCreateRoomFailed(const std::vector<Engine::DynamicValue>& codeAndMessage) {
    // A short array has no message: the line then ends after the prefix.
    const std::string message = codeAndMessage.size() > 1 ? codeAndMessage[1].ToString() : std::string();
    Engine::Debug::Log("create room failed: " + message);
}
