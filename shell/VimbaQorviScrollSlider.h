// Turns the album's horizontal scroll view into a paged view: sizes the page and dot grids, snaps
// the content to the current page, pages by buttons, arrow keys and flings, keeps only the current
// page and its neighbours populated, and reports every page change.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/UI.h"

#include <memory>
#include <string>
#include <vector>

namespace SVimba::Zorrin::Logic {

class VimbaQorviScrollSlider : public Engine::Component {
    ENGINE_COMPONENT(VimbaQorviScrollSlider)
public:
    Engine::Ref<Engine::GridLayout> groupsGridLayout;

private:
    Engine::Ref<Engine::ScrollView> scrollRect;

public:
    Engine::Ref<Engine::RectTransform> scrollContent;
    Engine::Ref<Engine::GridLayout> pointersGridLayout;

private:
    Engine::Ref<Engine::RectTransform> rectTransform;

public:
    Engine::Ref<Engine::Transform> nextButton;
    Engine::Ref<Engine::Transform> previousButton;
    Engine::Ref<Engine::Text> currentGroupText;
    std::shared_ptr<Engine::Sprite> pointerEnabled;
    std::shared_ptr<Engine::Sprite> pointerDisabled;
    float lerpSpeed = 8;
    float groupWidthRatio = 1;
    float groupHeightRatio = 1;
    float groupSpacingRatio = 0.3f;
    float pointersWidthRatio = 0.036f;
    float pointersHeightRatio = 1;
    float pointersSpacingRatio = 0.002f;
    bool loop = true;
    // The pages and dots in name order, found at start-up.
    std::vector<Engine::Ref<Engine::SceneObject>> groups;
    std::vector<Engine::Ref<Engine::SceneObject>> pointers;
    Engine::Ref<Engine::Transform> callBackHolder;
    std::string changeGroupCallBack = "OnChangeGroup";
    int currentGroupIndex = 0;

    void OnStart() override;
    void OnUpdate() override;

    void Init();
    void SnapToGroup();
    void GoToCurrentGroup();
    void NextGroup();
    void PreviousGroup();
    void CalcualteGroupAnchoredPosition(Engine::RectTransform* group);
    void OnDragBegin();
    void OnDragEnd();
    void EnableCurrentPointer();
    void DisableCurrentPointer();
    void EnableNextButton();
    void DisableNextButton();
    void EnablePreviousButton();
    void DisablePreviousButton();
    void EnableLerping();
    void DisableLerping();

private:
    friend struct VimbaQorviScrollSliderTestAccess;

    void CalculateGridLayoutsValues();
    void HandleInput();
    void DisableFarGroups(int groupIndex);
    void SetPointerLook(float alpha, const std::shared_ptr<Engine::Sprite>& sprite);
    void SetButtonInteractable(const Engine::Ref<Engine::Transform>& button, bool interactable);
    // Counts a next or previous page move for the interstitial.
    static void InterstitialTick();

    Engine::Vector3 tempAnchoredPostion;
    Engine::Vector3 groupAnchoredPosition;
    bool isLerping = false;
    float initialAspectRatio = 0;
    float tempLerpSpeed = 0;
    inline static int loadCount = 0;
};

} // namespace SVimba::Zorrin::Logic
