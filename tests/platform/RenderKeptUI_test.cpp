// A UI drawn retained takes each element's quads again while nothing they are drawn from changed.
// Seeded sequences of changes to a small UI (two canvases, one overlay and one seen through the
// main camera in the world, a panel with buttons that have shadows, icons, a pulse and a fade, an element
// under a plain transform, a text, a raw image) must give every frame exactly the pixels of the full
// redraw: a colour, sprite, picture, size, place, anchor, pivot, scale, turn, fade, tint, button
// colour, kept aspect, shadow, text, raw image, shown or hidden element or component, a reparenting,
// or the camera moving must each be drawn anew; and an element hidden while its parent moved, then
// shown, must follow where its parent went. Each change but the text, the raw image and what moves
// the structure is told at its write: a subtree told nothing is not visited at all (some are so
// kept every run). The pulse's repeated pictures are copied from those kept of its mended
// rectangle, with the same pixels.
#include "RenderTestScenes.h"

#include "platform/backends/sdl/SdlPlatform.h"
#include "platform/backends/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Engine;
using namespace RenderTest;

namespace {

constexpr int kFrames = 200, kScreenW = 160, kScreenH = 120;

struct Played {
    std::vector<Picture> frames;
    std::vector<std::string> changes;
    std::size_t kept = 0;   // UI objects taken again, over all frames
    std::size_t passed = 0; // UI subtrees kept unvisited, over all frames
    std::size_t copied = 0; // mended rectangles copied from the pictures kept of them
};

class UISequence {
public:
    UISequence(unsigned seed, bool whole) : rng(seed), whole(whole) {}

    Played Play() {
        Played run;
        World w;
        if (!Sdl::CreateHeadless(w, kScreenW, kScreenH)) return run;
        Sdl::SetFullRedraw(whole);
        camera = MainCamera();
        Build();
        for (int f = 0; f < kFrames; ++f) {
            std::string change = Change();
            w.Step(1.f / 60);
            Sdl::SetFullRedraw(whole);
            run.frames.push_back(Capture());
            run.changes.push_back(change);
            if (auto* sub = Sdl::SdlRenderSubsystem::Current()) {
                run.kept += sub->LastUIKept();
                run.passed += sub->LastUISubtreesKept();
                run.copied += sub->LastScreenCopied();
            }
        }
        Sdl::SetFullRedraw(false);
        return run;
    }

private:
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    Color AnyColour() {
        return {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), Pick(3) ? Uniform(0.4f, 1) : 1};
    }
    std::shared_ptr<Sprite> AnySprite() {
        auto s = SolidSprite(AnyColour(), 8);
        Speckle(*s->texture);
        return s;
    }
    void Speckle(Texture& t) {
        t.pixels.resize(static_cast<std::size_t>(t.width * t.height * 4));
        for (std::size_t i = 0; i < t.pixels.size(); ++i)
            t.pixels[i] = (i % 4 == 3) ? static_cast<std::uint8_t>(Pick(2) ? 255 : 128 + Pick(128))
                                       : static_cast<std::uint8_t>(rng());
    }

    RectTransform* Element(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        SceneObject* o = SceneObject::Create(name);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetParent(parent, false);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        elements.push_back(rt);
        return rt;
    }

    void Build() {
        SceneObject* overlay = SceneObject::Create("Overlay");
        overlay->AddComponent<RectTransform>();
        overlay->AddComponent<Canvas>()->sortingOrder = 1;
        SceneObject* seenObj = SceneObject::Create("Seen");
        seenObj->AddComponent<RectTransform>();
        // In the world, a tenth of a unit to a canvas unit: a pixel on the screen.
        seenObj->transform()->SetLocalScale({0.1f, 0.1f, 1});
        seenObj->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;

        panel = Element("Panel", overlay->transform(), {80, 60}, {120, 80});
        panel->gameObject()->AddComponent<Image>()->sprite = AnySprite();
        for (int i = 0; i < 3; ++i) {
            RectTransform* b = Element("Button" + std::to_string(i), panel, {25.f + 35 * i, 40}, {28, 28});
            b->gameObject()->AddComponent<Image>()->sprite = AnySprite();
            b->gameObject()->AddComponent<Shadow>()->effectDistance = {2, -2};
            buttons.push_back(b->gameObject()->AddComponent<Button>());
            RectTransform* icon = Element("Icon" + std::to_string(i), b, {14, 14}, {14, 14});
            auto* img = icon->gameObject()->AddComponent<Image>();
            img->sprite = AnySprite();
            img->preserveAspect = i == 1;
            images.push_back(img);
        }
        images.push_back(panel->gameObject()->GetComponent<Image>());
        // The middle button pulses (its scale swings every frame), the last fades in and out.
        auto* pulse = buttons[1]->gameObject()->AddComponent<Animator>();
        pulse->parameters = {"on"};
        pulse->effects.push_back({"on", "pulse", 0.3f, 0.05f, {}});
        pulse->SetBool("on", true);
        blink = buttons[0]->gameObject()->AddComponent<Animator>(); // fades alone, for a moment
        blink->parameters = {"blink"};
        blink->effects.push_back({"blink", "flash", 0.7f, 0.2f, {}});
        fade = buttons[2]->gameObject()->AddComponent<Animator>();
        fade->parameters = {"shown"};
        fade->effects.push_back({"shown", "visible", 0.1f, 0.1f, {}});
        // An element under a plain transform.
        SceneObject* group = SceneObject::Create("Group");
        group->transform()->SetParent(overlay->transform(), false);
        plain = group->transform();
        RectTransform* loose = Element("Loose", plain, {20, 100}, {24, 12});
        images.push_back(loose->gameObject()->AddComponent<Image>());
        images.back()->sprite = AnySprite();
        // Seen through the camera: moves when the camera does.
        RectTransform* far = Element("Far", seenObj->transform(), {65, 30}, {30, 20});
        images.push_back(far->gameObject()->AddComponent<Image>());
        images.back()->sprite = AnySprite();
        // Its fields are not told: it is looked at every frame.
        RectTransform* rawAt = Element("Raw", overlay->transform(), {140, 100}, {16, 16});
        raw = rawAt->gameObject()->AddComponent<RawImage>();
        raw->texture = AnySprite()->texture;
        RectTransform* label = Element("Label", panel, {60, 8}, {100, 14});
        text = label->gameObject()->AddComponent<Text>();
        text->text = "ab";
        text->fontSize = 10;
    }

    RectTransform* AnyElement() {
        return elements[static_cast<std::size_t>(Pick(static_cast<int>(elements.size())))];
    }
    Image* AnyImage() { return images[static_cast<std::size_t>(Pick(static_cast<int>(images.size())))]; }

    std::string Change() {
        // An element hidden while its parent moved is shown again two frames later.
        if (hiddenFor > 0 && --hiddenFor == 0) {
            hidden->SetActive(true);
            return "show the hidden icon";
        }
        if (hiddenFor == 1) {
            panel->anchoredPosition = panel->anchoredPosition + Vector2{Uniform(-6, 6), Uniform(-6, 6)};
            return "move the panel while an icon is hidden";
        }
        // Two frames in three the pulse alone moves, repeating its pictures.
        if (Pick(3)) return "nothing";
        RectTransform* e = AnyElement();
        switch (Pick(22)) {
        case 0:
            AnyImage()->color = AnyColour();
            return "recolour";
        case 1:
            AnyImage()->sprite = AnySprite();
            return "another sprite";
        case 2: {
            Image* img = AnyImage();
            Texture& t = *img->sprite->texture;
            Speckle(t);
            ++t.version;
            return "new pixels";
        }
        case 3:
            e->sizeDelta = {Uniform(6, 40), Uniform(6, 40)};
            return "resize " + e->gameObject()->name;
        case 4:
            e->anchoredPosition = e->anchoredPosition + Vector2{Uniform(-5, 5), Uniform(-5, 5)};
            return "move " + e->gameObject()->name;
        case 5:
            e->anchorMax = {Uniform(0, 1), Uniform(0, 1)};
            return "anchor " + e->gameObject()->name;
        case 6:
            e->SetLocalScale({Uniform(0.7f, 1.3f), Uniform(0.7f, 1.3f), 1});
            return "scale " + e->gameObject()->name;
        case 7:
            e->SetLocalRotation(Quaternion::Euler(0, 0, Pick(2) ? Uniform(-30, 30) : 0));
            return "turn " + e->gameObject()->name;
        case 8:
            if (Pick(2)) {
                blink->SetTrigger("blink");
                return "flash a button";
            }
            fade->SetBool("shown", !fade->GetBool("shown"));
            return "fade a button";
        case 9: {
            Button* b = buttons[static_cast<std::size_t>(Pick(3))];
            if (Pick(2))
                b->pressed = !b->pressed;
            else
                b->interactable = !b->interactable;
            return "tint a button";
        }
        case 10: {
            auto* s = buttons[static_cast<std::size_t>(Pick(3))]->GetComponent<Shadow>();
            s->effectColor = AnyColour();
            s->effectDistance = {Uniform(-3, 3), Uniform(-3, 3)};
            return "shadow";
        }
        case 11:
            text->text = Pick(2) ? "ab" : "xyz";
            text->color = AnyColour();
            return "text";
        case 12:
            if (hiddenFor > 0) break;
            hidden = images[static_cast<std::size_t>(Pick(3))]->gameObject();
            hidden->SetActive(false);
            hiddenFor = 3;
            return "hide an icon";
        case 13: {
            RectTransform* to =
                Pick(2) ? panel : buttons[static_cast<std::size_t>(Pick(3))]->GetComponent<RectTransform>();
            RectTransform* icon = images[static_cast<std::size_t>(Pick(3))]->GetComponent<RectTransform>();
            icon->SetParent(to, false);
            return "reparent an icon";
        }
        case 14: {
            Image* img = AnyImage();
            img->enabled = !img->enabled;
            return "toggle an image";
        }
        case 15:
            camera->transform()->SetPosition({Uniform(-1, 1), Uniform(-1, 1), -10});
            return "move the camera";
        case 16:
            plain->SetLocalPosition({Uniform(-8, 8), Uniform(-8, 8), 0});
            return "move the plain transform";
        case 17:
            if (Pick(2)) {
                e->pivot = Vector2{Uniform(0, 1), Uniform(0, 1)};
                return "pivot " + e->gameObject()->name;
            }
            e->anchorMin = Vector2{Uniform(0, 1), Uniform(0, 1)};
            return "anchor from " + e->gameObject()->name;
        case 18: {
            Button* b = buttons[static_cast<std::size_t>(Pick(3))];
            int which = Pick(3);
            (which == 0 ? b->normalColor : which == 1 ? b->pressedColor : b->disabledColor) = AnyColour();
            return "a button's colour";
        }
        case 19: {
            Image* img = AnyImage();
            img->preserveAspect = !img->preserveAspect;
            return "keep an aspect";
        }
        case 20: {
            auto* s = buttons[static_cast<std::size_t>(Pick(3))]->GetComponent<Shadow>();
            s->enabled = !s->enabled;
            return "toggle a shadow";
        }
        case 21:
            // Written in place, told to no one.
            raw->uvRect.x = Uniform(0, 0.5f);
            return "the raw image's part";
        default:
            break;
        }
        return "nothing";
    }

    std::mt19937 rng;
    bool whole;
    Camera* camera = nullptr;
    RectTransform* panel = nullptr;
    Transform* plain = nullptr;
    Animator* fade = nullptr;
    Animator* blink = nullptr;
    Text* text = nullptr;
    RawImage* raw = nullptr;
    std::vector<RectTransform*> elements;
    std::vector<Button*> buttons;
    std::vector<Image*> images;
    SceneObject* hidden = nullptr;
    int hiddenFor = 0;
};

TEST(RenderKeptUI, EveryFrameEqualsTheFullRedraw) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Played kept = UISequence(seed, false).Play();
        Played whole = UISequence(seed, true).Play();
        ASSERT_EQ(kept.frames.size(), static_cast<std::size_t>(kFrames));
        ASSERT_EQ(whole.frames.size(), kept.frames.size());
        // Most elements are taken again most frames, or the keeping went untested.
        EXPECT_GT(kept.kept, static_cast<std::size_t>(kFrames) * 3);
        EXPECT_EQ(whole.kept, 0u);
        // Subtrees told nothing were passed over unvisited.
        EXPECT_GT(kept.passed, static_cast<std::size_t>(kFrames));
        EXPECT_EQ(whole.passed, 0u);
        // The pulse repeats its pictures: some are copied.
        EXPECT_GT(kept.copied, 0u);
        for (std::size_t f = 0; f < kept.frames.size(); ++f) {
            ASSERT_EQ(kept.frames[f].rgba.size(), std::size_t{kScreenW * kScreenH * 4});
            ASSERT_EQ(whole.frames[f].rgba.size(), kept.frames[f].rgba.size());
        }
        std::string differ = FirstDifference(kept.frames, whole.frames, kept.changes, 4);
        if (!differ.empty()) ADD_FAILURE() << differ;
    }
}

} // namespace
