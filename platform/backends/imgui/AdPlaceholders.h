// Draws the test-mode advertising service's placeholders in the GUI pass: a labelled banner at the
// requested edge and a full-screen interstitial, which closes on a press or after a few seconds.
// Nothing is drawn while another service is installed or adverts are off.
#pragma once

namespace Engine {

// Inside an ImGui frame, after the components' GUI hooks (on top of them).
void DrawAdPlaceholders();

} // namespace Engine
