// Seeded sequences of changes to a few overlapping lines and sprites (hidden, shown, added,
// removed, moved, turned, resized, recoloured, reordered, faded with a group, one pulsing over
// several frames, a frame drawn whole now and then; sprites speckled, flipped, with clear margins),
// seen by the main camera and by a magnifier camera drawing into a texture shown on the screen
// (panned, and turned now and then, which takes it off its layer fixed to the world), give, drawn
// retained (kept copies, mending in place, the layers under a change, the pixel filler, quads
// clipped to their pictures' opaque part, lines that did not change passed over), every frame
// exactly the pixels of the full redraw. Each sequence is played twice from the same start, once
// retained and once with the full redraw, and compared frame by frame; the retained run must have
// mended some of its frames, or the mending went untested.
#include "RenderTestScenes.h"

#include "platform/backends/sdl/SdlPlatform.h"
#include "platform/backends/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Engine;
using namespace RenderTest;

namespace {

constexpr int kFrames = 240, kScreenW = 160, kScreenH = 120;

struct Played {
    std::vector<Picture> frames;
    std::vector<std::string> changes; // what each frame changed, for the report
    int mended = 0;
};

class Sequence {
public:
    Sequence(unsigned seed, bool whole) : rng(seed), whole(whole) {}

    Played Play() {
        Played run;
        World w;
        if (!Sdl::CreateHeadless(w, kScreenW, kScreenH)) return run;
        Sdl::SetFullRedraw(whole);
        MainCamera();
        AddMagnifier();
        material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
        for (int i = 0; i < 3; ++i) AddLine(i == 1);
        for (int i = 0; i < 2; ++i) AddSprite();
        for (int f = 0; f < kFrames; ++f) {
            std::string change = Change();
            if (pulseFrames > 0 && pulse < objects.size()) {
                Recolour(pulse);
                change += " +pulse";
                --pulseFrames;
            }
            w.Step(1.f / 60);
            Sdl::SetFullRedraw(whole);
            run.frames.push_back(Capture());
            run.changes.push_back(change);
            auto* sub = Sdl::SdlRenderSubsystem::Current();
            run.mended += sub && !sub->LastScreenMended().empty();
        }
        Sdl::SetFullRedraw(false);
        return run;
    }

private:
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    Color AnyColour() {
        return {Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), Pick(3) ? Uniform(0.3f, 1) : 1};
    }

    // A camera drawing part of the picture larger into a texture, shown in a corner of the screen.
    void AddMagnifier() {
        SceneObject* o = SceneObject::Create("Magnifier");
        o->transform()->SetPosition({0, 0, -10});
        magnifier = o->AddComponent<Camera>();
        magnifier->orthographicSize = 2.5f;
        magnifier->depth = -1;
        magnifier->targetTexture = std::make_shared<RenderTexture>(48, 48);
        magnifier->backgroundColor = {0.1f, 0.3f, 0.2f, 1};
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        SceneObject* view = SceneObject::Create("MagnifierView");
        auto* rt = view->AddComponent<RectTransform>();
        rt->SetParent(canvas->transform(), false);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {48, 48};
        view->AddComponent<RawImage>()->sourceCamera = magnifier;
    }
    void AddLine(bool straight) {
        auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
        float x = Uniform(-5, 3), y = Uniform(-4, 4);
        if (straight) { // one colour along a row: two triangles the renderer takes for a rectangle
            l->SetPositions({{x, y, 0}, {x + Uniform(2, 6), y, 0}});
            Color c = AnyColour();
            l->colorGradient.Edit().SetKeys({{c, 0}, {c, 1}}, {{c.a, 0}, {c.a, 1}});
        } else {
            l->SetPositions(
                {{x, y, 0}, {x + Uniform(1, 3), y + Uniform(-3, 3), 0}, {x + Uniform(2, 5), y, 0}});
            l->colorGradient.Edit().SetKeys({{AnyColour(), 0}, {AnyColour(), 1}},
                                            {{1, 0}, {Uniform(0.3f, 1), 1}});
        }
        l->startWidth = l->endWidth = Uniform(0.3f, 1.5f);
        l->numCapVertices = Pick(2) ? 6 : 0;
        l->numCornerVertices = 4;
        l->material = material;
        l->sortingOrder = Pick(3);
        objects.push_back(l->gameObject());
    }
    void AddSprite() {
        SceneObject* o = SceneObject::Create("Sprite");
        o->transform()->SetPosition({Uniform(-6, 6), Uniform(-4, 4), 0});
        if (Pick(3) == 0) o->transform()->SetRotation(Quaternion::Euler(0, 0, Uniform(0, 90)));
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = SolidSprite(AnyColour(), 8, Pick(2) ? 4 : 3);
        if (Pick(2)) Speckle(*s->sprite->texture);
        if (Pick(2)) ClearMargin(*s->sprite->texture);
        s->flipX = Pick(4) == 0;
        s->flipY = Pick(4) == 0;
        s->sortingOrder = Pick(3);
        objects.push_back(o);
    }
    // Texels of their own colours (a picture drawn a texel off shows).
    void Speckle(Texture& t) {
        for (std::size_t i = 0; i + 3 < t.pixels.size(); i += 4)
            for (int k = 0; k < 3; ++k)
                t.pixels[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(rng());
    }
    // Clears a margin of the picture (alpha 0): the retained path draws such a quad clipped to the
    // rest, the full redraw whole.
    void ClearMargin(Texture& t) {
        int margin = 1 + Pick(2);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                if (x < margin || y < margin || x >= t.width - margin || y >= t.height - 1)
                    t.pixels[static_cast<std::size_t>((y * t.width + x) * 4 + 3)] = 0;
    }
    void Recolour(std::size_t i) {
        if (auto* s = objects[i]->GetComponent<SpriteRenderer>())
            s->color = AnyColour();
        else if (auto* l = objects[i]->GetComponent<LineRenderer>())
            l->colorGradient.Edit().colorKeys[0].color = AnyColour();
    }

    // One change to the picture (or none), chosen by the seed.
    std::string Change() {
        // Half the time the object changed last again (a change, then another of the same thing).
        std::size_t i = last;
        if (i >= objects.size() || Pick(2))
            i = objects.empty() ? 0 : static_cast<std::size_t>(Pick(static_cast<int>(objects.size())));
        last = i;
        SceneObject* o = objects.empty() ? nullptr : objects[i];
        switch (Pick(15)) {
        case 0:
            if (!o) break;
            o->SetActive(!o->activeSelf());
            return o->activeSelf() ? "show " + std::to_string(i) : "hide " + std::to_string(i);
        case 1:
            if (objects.size() >= 8) break;
            AddLine(Pick(3) == 0);
            return "add a line";
        case 2:
            if (objects.size() >= 8) break;
            AddSprite();
            return "add a sprite";
        case 3:
            if (objects.size() <= 2) break;
            World::Current().Destroy(o);
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            pulseFrames = 0;
            return "remove " + std::to_string(i);
        case 4: {
            if (!o) break;
            Vector3 by{Uniform(-0.6f, 0.6f), Uniform(-0.6f, 0.6f), 0};
            if (auto* l = o->GetComponent<LineRenderer>()) {
                std::vector<Vector3> p = l->Positions();
                for (Vector3& q : p) q = q + by;
                l->SetPositions(p);
            } else {
                o->transform()->SetPosition(o->transform()->position() + by);
            }
            return "move " + std::to_string(i);
        }
        case 5:
            if (!o) break;
            Recolour(i);
            return "recolour " + std::to_string(i);
        case 6:
            if (!o) break;
            o->GetComponent<Renderer>()->sortingOrder = Pick(3);
            return "reorder " + std::to_string(i);
        case 7:
            if (!o) break;
            pulse = i;
            pulseFrames = 3 + Pick(6);
            return "pulse " + std::to_string(i);
        case 8:
            // A frame drawn whole in the retained run, with a change of its own: what it leaves
            // behind must not be kept wrong.
            if (!whole) Sdl::SetFullRedraw(true);
            return "drawn whole: " + Change();
        case 9:
            if (!o) break;
            if (auto* l = o->GetComponent<LineRenderer>())
                l->startWidth = Uniform(0.3f, 1.5f);
            else
                o->transform()->SetLocalScale({Uniform(0.6f, 1.4f), Uniform(0.6f, 1.4f), 1});
            return "resize " + std::to_string(i);
        case 10:
            if (!o) break;
            o->transform()->SetRotation(Quaternion::Euler(0, 0, Uniform(0, 90)));
            return "turn " + std::to_string(i); // a line in world space stays as it is
        case 11:
            magnifier->transform()->SetPosition({Uniform(-5, 5), Uniform(-4, 4), -10});
            return "pan the magnifier";
        case 12: // turned, it draws its view itself rather than through a layer fixed to the world
            magnifier->transform()->SetRotation(Pick(2) ? Quaternion::Euler(0, 0, Uniform(-20, 20))
                                                        : Quaternion::Euler(0, 0, 0));
            return "turn the magnifier";
        case 13: // a fade from a parent's animator reaches a line through its hierarchy
            if (!o) break;
            if (!group) {
                group = SceneObject::Create("Group");
                fade = group->AddComponent<Animator>();
                fade->parameters = {"shown"};
                fade->effects.push_back({"shown", "visible", 0.1f, 0.1f, {}});
            }
            if (Pick(2) && !o->transform()->parent()) {
                o->transform()->SetParent(group->transform());
                return "into the group " + std::to_string(i);
            }
            fade->SetBool("shown", !fade->GetBool("shown")); // fades over the next frames
            return "fade the group";
        default:
            break;
        }
        return "nothing";
    }

    std::mt19937 rng;
    bool whole;
    std::shared_ptr<Material> material;
    Camera* magnifier = nullptr;
    SceneObject* group = nullptr;
    Animator* fade = nullptr;
    std::vector<SceneObject*> objects;
    std::size_t pulse = 0, last = 0;
    int pulseFrames = 0;
};

TEST(RenderKeptSequences, EveryFrameEqualsTheFullRedraw) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Played kept = Sequence(seed, false).Play();
        Played whole = Sequence(seed, true).Play();
        ASSERT_EQ(kept.frames.size(), static_cast<std::size_t>(kFrames));
        ASSERT_EQ(whole.frames.size(), kept.frames.size());
        EXPECT_GT(kept.mended, kFrames / 10);
        for (std::size_t f = 0; f < kept.frames.size(); ++f) {
            ASSERT_EQ(kept.frames[f].rgba.size(), std::size_t{kScreenW * kScreenH * 4});
            ASSERT_EQ(whole.frames[f].rgba.size(), kept.frames[f].rgba.size());
        }
        std::string differ = FirstDifference(kept.frames, whole.frames, kept.changes, 5);
        if (!differ.empty()) ADD_FAILURE() << differ;
    }
}

} // namespace
