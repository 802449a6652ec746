// The room canvas of the networking demo: records the instance that started last and keeps a
// red/blue choice set by its buttons.
#pragma once

#include "platform/SceneObject.h"

class VimbaCurrentRoomCanvas : public Engine::Component {
    ENGINE_COMPONENT(VimbaCurrentRoomCanvas)
public:
    static inline Engine::Ref<VimbaCurrentRoomCanvas> Instance;
    bool red = false;

    void OnStart() override;
    void OnClickStartSync();
    void OnClickStartDelayed();
    void SLNVRed();
    void SLNVBlue();
};
