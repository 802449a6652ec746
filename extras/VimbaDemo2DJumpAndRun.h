// The jump-and-run component of the networking demo: joining a room does nothing.
#pragma once

#include "platform/Network.h"
#include "platform/SceneObject.h"

class VimbaDemo2DJumpAndRun : public Engine::Component, public Engine::NetworkCallbacks {
    ENGINE_COMPONENT(VimbaDemo2DJumpAndRun)
private:
    void OnJoinedRoom() override;
};
