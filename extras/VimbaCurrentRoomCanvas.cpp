/*
 * Start publishes this component through the static Instance, replacing one that started earlier,
 * and sets the choice to red whatever the reflected field held. Two commands then switch the
 * shared flag, where false means blue; the two start commands do nothing.
 */
#include "extras/VimbaCurrentRoomCanvas.h"

#include "platform/Reflect.h"

ENGINE_REFLECT(VimbaCurrentRoomCanvas, t) {
    t.Field("red", &VimbaCurrentRoomCanvas::red);
    t.Method("OnClickStartSync", &VimbaCurrentRoomCanvas::OnClickStartSync);
    t.Method("OnClickStartDelayed", &VimbaCurrentRoomCanvas::OnClickStartDelayed);
    t.Method("SLNVRed", &VimbaCurrentRoomCanvas::SLNVRed);
    t.Method("SLNVBlue", &VimbaCurrentRoomCanvas::SLNVBlue);
}

void VimbaCurrentRoomCanvas::OnStart() {
    Instance = this;
    red = true;
}

void VimbaCurrentRoomCanvas::OnClickStartSync() {}

void VimbaCurrentRoomCanvas::OnClickStartDelayed() {}

void VimbaCurrentRoomCanvas::SLNVRed() {
    red = true;
}

void VimbaCurrentRoomCanvas::SLNVBlue() {
    red = false;
}
