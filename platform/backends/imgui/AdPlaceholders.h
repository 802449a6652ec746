// Draws the test-mode advertising service's placeholders in the GUI pass: a labelled banner at the
// requested edge and a full-screen interstitial with a large round close button in its top-right
// corner (a child who cannot read the caption sees where to press), which closes when a press on it is
// released or after a few seconds. While the interstitial is shown it captures the pointer, so a press on it
// (with its drag and release) never reaches the UI or the game beneath. Nothing is drawn while another
// service is installed or adverts are off.
#pragma once

#include "platform/Math.h"

namespace Engine {

// The interstitial's close button in GUI pixels (y from the top) on a screen of the given size and
// density: at least 112 points across, in the top-right corner.
Rect AdCloseButtonRect(float screenWidth, float screenHeight, float dpi);

// In the frame's input step: advances the service with this frame's press and captures the pointer
// while the interstitial is shown.
void TickAdPlaceholders();
// Whether the advert placeholders hold the pointer (nothing under them may react to it).
bool AdPlaceholdersHoldPointer();
// Whether a placeholder is shown (the GUI pass draws it).
bool AdPlaceholdersShown();

// Inside an ImGui frame, after the components' GUI hooks (on top of them).
void DrawAdPlaceholders();

} // namespace Engine
