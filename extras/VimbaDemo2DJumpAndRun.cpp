/*
 * Registers the component without any fields; its room-joined callback is empty.
 */
#include "extras/VimbaDemo2DJumpAndRun.h"

#include "platform/Reflect.h"

ENGINE_REFLECT(VimbaDemo2DJumpAndRun, t) {}

void VimbaDemo2DJumpAndRun::OnJoinedRoom() {}
