/*
 * Pages through the album by easing scrollContent until the current page is in place. Init
 * collects the pages and dots by tag; after that keys, swipes and slow drags all change
 * currentGroupIndex and end in GoToCurrentGroup, which refreshes buttons, text and dot, works out
 * the target position and turns isLerping on. OnUpdate then calls SnapToGroup each frame until the
 * content is close enough. Pages and dots are matched by their place in the two lists, and the old
 * dot must be dimmed before the index changes.
 */
#include "shell/VimbaQorviScrollSlider.h"

#include "core/VimbaJalkCommonUtil.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/Reflect.h"
#include "platform/Rendering.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "shell/VimbaGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SVimba::Zorrin::Logic {

using Kestrilo::Brushwix::Utility::VimbaJalkCommonUtil;

ENGINE_REFLECT(VimbaQorviScrollSlider, t) {
    t.Field("groupsGridLayout", &VimbaQorviScrollSlider::groupsGridLayout);
    t.Field("scrollContent", &VimbaQorviScrollSlider::scrollContent);
    t.Field("pointersGridLayout", &VimbaQorviScrollSlider::pointersGridLayout);
    t.Field("nextButton", &VimbaQorviScrollSlider::nextButton);
    t.Field("previousButton", &VimbaQorviScrollSlider::previousButton);
    t.Field("currentGroupText", &VimbaQorviScrollSlider::currentGroupText);
    t.Field("pointerEnabled", &VimbaQorviScrollSlider::pointerEnabled);
    t.Field("pointerDisabled", &VimbaQorviScrollSlider::pointerDisabled);
    t.Field("lerpSpeed", &VimbaQorviScrollSlider::lerpSpeed);
    t.Field("groupWidthRatio", &VimbaQorviScrollSlider::groupWidthRatio);
    t.Field("groupHeightRatio", &VimbaQorviScrollSlider::groupHeightRatio);
    t.Field("groupSpacingRatio", &VimbaQorviScrollSlider::groupSpacingRatio);
    t.Field("pointersWidthRatio", &VimbaQorviScrollSlider::pointersWidthRatio);
    t.Field("pointersHeightRatio", &VimbaQorviScrollSlider::pointersHeightRatio);
    t.Field("pointersSpacingRatio", &VimbaQorviScrollSlider::pointersSpacingRatio);
    t.Field("loop", &VimbaQorviScrollSlider::loop);
    t.Field("callBackHolder", &VimbaQorviScrollSlider::callBackHolder);
    t.Field("changeGroupCallBack", &VimbaQorviScrollSlider::changeGroupCallBack);
    t.Field("currentGroupIndex", &VimbaQorviScrollSlider::currentGroupIndex);
    t.Method("Init", &VimbaQorviScrollSlider::Init);
    t.Method("SnapToGroup", &VimbaQorviScrollSlider::SnapToGroup);
    t.Method("GoToCurrentGroup", &VimbaQorviScrollSlider::GoToCurrentGroup);
    t.Method("NextGroup", &VimbaQorviScrollSlider::NextGroup);
    t.Method("PreviousGroup", &VimbaQorviScrollSlider::PreviousGroup);
    t.Method("CalcualteGroupAnchoredPosition", &VimbaQorviScrollSlider::CalcualteGroupAnchoredPosition);
    t.Method("OnDragBegin", &VimbaQorviScrollSlider::OnDragBegin);
    t.Method("OnDragEnd", &VimbaQorviScrollSlider::OnDragEnd);
    t.Method("EnableCurrentPointer", &VimbaQorviScrollSlider::EnableCurrentPointer);
    t.Method("DisableCurrentPointer", &VimbaQorviScrollSlider::DisableCurrentPointer);
    t.Method("EnableNextButton", &VimbaQorviScrollSlider::EnableNextButton);
    t.Method("DisableNextButton", &VimbaQorviScrollSlider::DisableNextButton);
    t.Method("EnablePreviousButton", &VimbaQorviScrollSlider::EnablePreviousButton);
    t.Method("DisablePreviousButton", &VimbaQorviScrollSlider::DisablePreviousButton);
    t.Method("EnableLerping", &VimbaQorviScrollSlider::EnableLerping);
    t.Method("DisableLerping", &VimbaQorviScrollSlider::DisableLerping);
}

void VimbaQorviScrollSlider::OnStart() {
    Init();
}

// Both lists are rebuilt from scratch, so this can run again after the pages change. The pages and
// dots must already exist and carry their tags.
void VimbaQorviScrollSlider::Init() {
    pointers.clear();
    for (auto* o : VimbaJalkCommonUtil::FindGameObjectsOfTag("Pointer")) pointers.emplace_back(o);
    groups.clear();
    for (auto* o : VimbaJalkCommonUtil::FindGameObjectsOfTag("Group")) groups.emplace_back(o);
    scrollRect = GetComponent<Engine::ScrollView>();
    rectTransform = dynamic_cast<Engine::RectTransform*>(transform());
    if (auto* camera = Engine::Camera::main()) initialAspectRatio = camera->aspect();
    CalculateGridLayoutsValues();
    isLerping = true;
    if (groups.empty()) Engine::Debug::LogWarning("No groups found");
    // Called first for its forced layout pass: the new cell sizes have to reach the pages before
    // GoToCurrentGroup measures where they are.
    SnapToGroup();
    GoToCurrentGroup();
    // Must follow GoToCurrentGroup, which sets the normal speed. At 60 frames a second 256 gives a
    // factor above 4, clamped to 1, so the opening page appears in one step instead of sliding in.
    tempLerpSpeed = 256;
}

// Sizes are ratios of the current rects. A view 1000 wide with a width ratio of 0.8 and a spacing
// ratio of 0.1 gives cells of 800 and gaps of 100, so pages lie 900 apart.
void VimbaQorviScrollSlider::CalculateGridLayoutsValues() {
    if (groupsGridLayout && rectTransform) {
        Engine::Rect r = rectTransform->rect();
        groupsGridLayout->spacing = {r.width * groupSpacingRatio, 0};
        groupsGridLayout->cellSize = {r.width * groupWidthRatio, r.height * groupHeightRatio};
    }
    if (pointersGridLayout) {
        if (auto* dots = dynamic_cast<Engine::RectTransform*>(pointersGridLayout->transform())) {
            Engine::Rect r = dots->rect();
            pointersGridLayout->spacing = {r.width * pointersSpacingRatio, 0};
            pointersGridLayout->cellSize = {r.width * pointersWidthRatio, r.height * pointersHeightRatio};
        }
    }
}

void VimbaQorviScrollSlider::OnUpdate() {
    if (auto* camera = Engine::Camera::main()) {
        float aspect = camera->aspect();
        // The cell sizes were computed from the old rects, so a new screen shape, such as a
        // rotation, needs them computed again.
        if (aspect != initialAspectRatio) {
            CalculateGridLayoutsValues();
            initialAspectRatio = aspect;
        }
    }
    if (isLerping) SnapToGroup();
    HandleInput();
}

void VimbaQorviScrollSlider::HandleInput() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::RightArrow))
        NextGroup();
    else if (Engine::Input::GetKeyDown(Engine::KeyCode::LeftArrow))
        PreviousGroup();
}

void VimbaQorviScrollSlider::SnapToGroup() {
    if (groups.empty()) return;
    // Layout is brought up to date first, so that the content is moved against current page
    // positions.
    Engine::Canvas::ForceUpdateCanvases();
    float t = std::clamp(tempLerpSpeed * Engine::Time::smoothDeltaTime, 0.f, 1.f);
    tempAnchoredPostion.y = 0;
    // From -100 toward -500 with t at 0.25 the content goes to -200. The clamp on t keeps a long
    // frame from passing the target.
    tempAnchoredPostion.x = tempAnchoredPostion.x + (groupAnchoredPosition.x - tempAnchoredPostion.x) * t;
    if (scrollContent) scrollContent->anchoredPosition = {tempAnchoredPostion.x, 0};
    float distance = Engine::Vector2::Distance({tempAnchoredPostion.x, 0},
                                               {groupAnchoredPosition.x, groupAnchoredPosition.y});
    // The last few units are not worth more frames, so easing ends here and the content rests
    // where it is.
    if (distance <= 5) isLerping = false;
}

// Page and content are both taken in the view's local space and scroll together, so their
// difference is the same wherever the content stands, even in the middle of a slide. Content at
// -500, page at 1300 and a width of 1000 give -500 - 1300 + 500 = -1300. A null group keeps the
// earlier target.
void VimbaQorviScrollSlider::CalcualteGroupAnchoredPosition(Engine::RectTransform* group) {
    if (!group) return;
    Engine::Transform* view = transform();
    Engine::Vector3 a =
        scrollContent ? view->InverseTransformPoint(scrollContent->position()) : Engine::Vector3{};
    Engine::Vector3 b = view->InverseTransformPoint(group->position());
    float width = rectTransform ? rectTransform->rect().width : 0;
    groupAnchoredPosition = {a.x - b.x + width * 0.5f, a.y - b.y, 0};
}

// Every page change ends here, and so do calls that leave the index as it was: a drag that stops
// short still needs the page eased back into place.
void VimbaQorviScrollSlider::GoToCurrentGroup() {
    if (groups.empty()) return;
    int count = static_cast<int>(groups.size());
    // The table may hand over an index from the shape catalogue that names no page.
    currentGroupIndex = std::clamp(currentGroupIndex, 0, count - 1);
    tempLerpSpeed = lerpSpeed;
    DisableFarGroups(currentGroupIndex);

    // A single page is first and last at once, so it needs its own case to switch both buttons
    // off. loop plays no part here; it acts in NextGroup and PreviousGroup, which the arrow keys
    // and swipes also reach.
    if (count == 1) {
        DisablePreviousButton();
        DisableNextButton();
    } else if (currentGroupIndex == 0) {
        DisablePreviousButton();
        EnableNextButton();
    } else if (currentGroupIndex == count - 1) {
        EnablePreviousButton();
        DisableNextButton();
    } else {
        EnablePreviousButton();
        EnableNextButton();
    }

    if (currentGroupText)
        currentGroupText->text = std::to_string(currentGroupIndex + 1) + "/" + std::to_string(count);
    // Left-over scroll speed would work against the easing. OnDragEnd has read the velocity by
    // now.
    if (scrollRect) scrollRect->StopMovement();

    const auto& page = groups[static_cast<std::size_t>(currentGroupIndex)];
    if (page) CalcualteGroupAnchoredPosition(dynamic_cast<Engine::RectTransform*>(page->transform()));
    // Easing starts from where the content is now. Without this, a slide after a drag would jump
    // back to the last eased position.
    if (scrollContent)
        tempAnchoredPostion = {scrollContent->anchoredPosition->x, scrollContent->anchoredPosition->y, 0};
    EnableCurrentPointer();
    // OnDragBegin or an earlier finished slide may have switched easing off.
    isLerping = true;

    // Sent after the clamp, so the receiver gets an index that names a page. It is also sent when
    // the index did not change, including from Init.
    if (callBackHolder && !changeGroupCallBack.empty())
        callBackHolder->gameObject()->SendMessage(changeGroupCallBack, Engine::Value(currentGroupIndex));
}

void VimbaQorviScrollSlider::DisableFarGroups(int groupIndex) {
    int count = static_cast<int>(groups.size());
    if (groupIndex < 0 || count == 0 || groupIndex >= count) return;
    for (int i = 0; i < count; ++i) {
        const auto& page = groups[static_cast<std::size_t>(i)];
        if (!page) continue;
        // With five pages and index 2, pages 1 to 3 are enabled and 0 and 4 disabled. The
        // neighbours stay on because a drag can bring them into view.
        if (i >= groupIndex - 1 && i <= groupIndex + 1)
            VimbaJalkCommonUtil::EnableChildern(page->transform());
        else
            VimbaJalkCommonUtil::DisableChildern(page->transform());
    }
}

// On the last page of four, loop goes from index 3 to 0. Without loop the index stays, but
// GoToCurrentGroup still runs to bring a dragged page back, and the advert tick still counts.
void VimbaQorviScrollSlider::NextGroup() {
    if (groups.empty()) return;
    int count = static_cast<int>(groups.size());
    if (currentGroupIndex + 1 < count) {
        // Works on currentGroupIndex, so it has to come before the increment or the wrong dot is
        // dimmed.
        DisableCurrentPointer();
        ++currentGroupIndex;
    } else if (loop) {
        DisableCurrentPointer();
        currentGroupIndex = 0;
    }
    GoToCurrentGroup();
    InterstitialTick();
}

void VimbaQorviScrollSlider::PreviousGroup() {
    if (groups.empty()) return;
    int count = static_cast<int>(groups.size());
    if (currentGroupIndex - 1 >= 0) {
        DisableCurrentPointer();
        --currentGroupIndex;
    } else if (loop) {
        DisableCurrentPointer();
        currentGroupIndex = count - 1;
    }
    GoToCurrentGroup();
    InterstitialTick();
}

// One step in three asks for an advert: a count of 3 does, 4 and 5 don't, 6 does. Falling back to
// the nearest page after a slow drag is not counted.
void VimbaQorviScrollSlider::InterstitialTick() {
    if (loadCount % 3 == 0) Engine::AdService::Get().ShowInterstitial();
    ++loadCount;
}

void VimbaQorviScrollSlider::OnDragBegin() {
    // Otherwise SnapToGroup would pull the content away from the finger on each frame.
    isLerping = false;
}

void VimbaQorviScrollSlider::OnDragEnd() {
    if (groups.empty()) return;
    float velocity = scrollRect ? scrollRect->velocity.x : 0;
    // Content flung left moves on to the next page, flung right to the previous one. At 350 or
    // less either way the nearest page is chosen instead.
    if (velocity < -350) {
        NextGroup();
        return;
    }
    if (velocity > 350) {
        PreviousGroup();
        return;
    }
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    float sliderX = transform()->position().x;
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        const auto& page = groups[static_cast<std::size_t>(i)];
        if (!page) continue;
        float d = std::fabs(page->transform()->position().x - sliderX);
        // The strict comparison gives a tie to the lower index. If no page in the list is alive,
        // best stays 0.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    DisableCurrentPointer();
    const auto& bestPage = groups[static_cast<std::size_t>(best)];
    auto* group = bestPage ? bestPage->GetComponent<VimbaGroup>() : nullptr;
    // The page's own Index is preferred over its place in the list, which serves when the page has
    // no VimbaGroup. GoToCurrentGroup clamps either one.
    currentGroupIndex = group ? group->Index : best;
    GoToCurrentGroup();
}

void VimbaQorviScrollSlider::SetPointerLook(float alpha, const std::shared_ptr<Engine::Sprite>& sprite) {
    // There may be fewer dots than pages: with three dots, page index 4 changes nothing.
    if (pointers.empty() || currentGroupIndex < 0 || currentGroupIndex >= static_cast<int>(pointers.size()))
        return;
    const auto& dot = pointers[static_cast<std::size_t>(currentGroupIndex)];
    auto* image = dot ? dot->GetComponent<Engine::Image>() : nullptr;
    if (!image) return;
    // Only the alpha is replaced, so a tint set on the dot survives.
    Engine::Color c = image->color;
    c.a = alpha;
    image->color = c;
    image->sprite = sprite;
}

void VimbaQorviScrollSlider::EnableCurrentPointer() {
    SetPointerLook(1.0f, pointerEnabled);
}
void VimbaQorviScrollSlider::DisableCurrentPointer() {
    SetPointerLook(0.3f, pointerDisabled);
}

void VimbaQorviScrollSlider::SetButtonInteractable(const Engine::Ref<Engine::Transform>& button,
                                                   bool interactable) {
    // Both buttons are optional: an empty reference, or an object without a Button, is passed
    // over.
    if (!button) return;
    if (auto* b = button->GetComponent<Engine::Button>()) b->interactable = interactable;
}

void VimbaQorviScrollSlider::EnableNextButton() {
    SetButtonInteractable(nextButton, true);
}
void VimbaQorviScrollSlider::DisableNextButton() {
    SetButtonInteractable(nextButton, false);
}
void VimbaQorviScrollSlider::EnablePreviousButton() {
    SetButtonInteractable(previousButton, true);
}
void VimbaQorviScrollSlider::DisablePreviousButton() {
    SetButtonInteractable(previousButton, false);
}
// Easing resumes from the last eased position toward the last target. Neither is measured again
// here; GoToCurrentGroup does that.
void VimbaQorviScrollSlider::EnableLerping() {
    isLerping = true;
}
void VimbaQorviScrollSlider::DisableLerping() {
    isLerping = false;
}

} // namespace SVimba::Zorrin::Logic
