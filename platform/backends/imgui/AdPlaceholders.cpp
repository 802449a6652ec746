/*
 * Drives and paints the test-mode adverts in two steps that share no state of their own. The input
 * step passes real time and press edges to the service, after taking the pointer if an
 * interstitial is up. The GUI pass then asks the service what is visible and paints it on ImGui's
 * foreground list, above the windows. Each step fetches the service again, so it may be replaced
 * between frames.
 */
#include "platform/backends/imgui/AdPlaceholders.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/services/TestModeAds.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace Engine {

namespace {
// Only the address matters; the value is not read.
const char captureOwner = 0; // its address identifies the placeholders' pointer capture

void CentredText(ImDrawList* dl, ImVec2 min, ImVec2 max, float size, ImU32 colour, const char* text,
                 float dy = 0) {
    ImFont* font = ImGui::GetFont();
    ImVec2 t = font->CalcTextSizeA(size, FLT_MAX, 0, text);
    dl->AddText(font, size, {(min.x + max.x - t.x) / 2, (min.y + max.y - t.y) / 2 + dy}, colour, text);
}
} // namespace

// At 1080x1920 and 320 dpi the scale is 2, so d is min(224, 360) = 224, the margin 33.6 and x
// 822.4. With a short side of 300 at 160 dpi, the third wins and d is 100.
Rect AdCloseButtonRect(float screenWidth, float screenHeight, float dpi) {
    float scale = std::max(1.f, dpi / 160.f);
    // Never wider than a third of the short side, so it stays a corner button on a tiny screen.
    float d = std::min(112 * scale, std::max(96.f, std::min(screenWidth, screenHeight) / 3));
    float margin = 0.15f * d;
    return {screenWidth - margin - d, margin, d, d};
}

void TickAdPlaceholders() {
    auto* ads = AdService::Get().AsTestMode();
    if (!ads) return;
    // Taken before the tick: the press that closes it is consumed to its release as well.
    if (ads->interstitialVisible()) {
        Input::Capture(&captureOwner);
        Input::BlockKeys(); // nothing under a full-screen advert reacts to keys or the wheel either
    }
    // Mouse and first touch are merged into one press. Stationary stands in for no touch, as it
    // counts as neither a start nor an end, and a cancelled touch counts as a release.
    bool touch = Input::RawTouchCount() > 0;
    TouchPhase phase = touch ? Input::RawTouch(0).phase : TouchPhase::Stationary;
    bool began = Input::RawMouseButtonDown(0) || (touch && phase == TouchPhase::Began);
    bool ended = Input::RawMouseButtonUp(0) ||
                 (touch && (phase == TouchPhase::Ended || phase == TouchPhase::Canceled));
    ads->Tick(Time::realtimeSinceStartup, began, ended);
}

bool AdPlaceholdersHoldPointer() {
    return Input::capturedBy() == &captureOwner;
}

bool AdPlaceholdersShown() {
    auto* ads = AdService::Get().AsTestMode();
    return ads && (ads->bannerVisible() || ads->interstitialVisible());
}

void DrawAdPlaceholders() {
    auto* ads = AdService::Get().AsTestMode();
    if (!ads) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImVec2 screen = ImGui::GetIO().DisplaySize;
    float scale = std::max(1.f, Screen::dpi / 160.f); // banner sizes are in density-independent pixels
    if (ads->bannerVisible()) {
        // On a 1080 pixel wide screen at 320 dpi a Standard banner is 640 by 100, from x 220 to
        // 860; other sizes span the width.
        float w = ads->bannerSize() == AdSize::Standard ? std::min(320 * scale, screen.x) : screen.x;
        float h = 50 * scale;
        float y = ads->bannerPosition() == AdPosition::Top ? 0 : screen.y - h;
        ImVec2 min{(screen.x - w) / 2, y}, max{(screen.x + w) / 2, y + h};
        dl->AddRectFilled(min, max, IM_COL32(250, 215, 70, 255));
        dl->AddRect(min, max, IM_COL32(120, 90, 0, 255), 0, 0, 2);
        CentredText(dl, min, max, 16 * scale, IM_COL32(40, 30, 0, 255), "TEST ADVERT - banner");
    }
    if (ads->interstitialVisible()) {
        dl->AddRectFilled({0, 0}, screen, IM_COL32(25, 25, 35, 240));
        float size = 24 * scale;
        CentredText(dl, {0, 0}, screen, size, IM_COL32(255, 255, 255, 255), "TEST ADVERT - interstitial",
                    -size);
        // The title moved up by its size and this line moved down by 0.6 of it, so the two don't
        // overlap.
        CentredText(dl, {0, 0}, screen, size * 0.6f, IM_COL32(200, 200, 200, 255), "press anywhere to close",
                    size * 0.6f);
        Rect b = AdCloseButtonRect(screen.x, screen.y, Screen::dpi);
        ImVec2 c{b.x + b.width / 2, b.y + b.height / 2};
        float r = b.width / 2, arm = r * 0.42f;
        dl->AddCircleFilled(c, r, IM_COL32(255, 255, 255, 255), 64);
        // The stroke is centred on 0.96r and 0.08r thick, so its outer edge falls exactly on the
        // disc's edge.
        dl->AddCircle(c, r - r * 0.04f, IM_COL32(230, 72, 72, 255), 64, r * 0.08f);
        dl->AddLine({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, IM_COL32(230, 72, 72, 255), r * 0.2f);
        dl->AddLine({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, IM_COL32(230, 72, 72, 255), r * 0.2f);
    }
}

} // namespace Engine
