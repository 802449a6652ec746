// A line's kept mesh follows every change of what it is built from: after each change below, the
// kept frame equals the same frame drawn from scratch, and differs from the frame before (so a
// mesh kept by mistake shows, as does a line taken as it stood when it should have been looked at). The
// gradient is changed in place, key by key; a copy of a line must get its own mesh; its fade follows a new
// parent or animator; a line whose kept entry was dropped while another line took its place must get a mesh
// again when it is drawn again.
#include "RenderTestScenes.h"

#include "platform/backends/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Engine;
using namespace RenderTest;

namespace {

struct Change {
    const char* name;
    std::function<void(World&, LineRenderer&)> apply;
};

void Frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(1.f / 60);
}

// An animator whose subtree is hidden (faded out) until "Shown" is set.
void AddHidingAnimator(SceneObject* o) {
    auto* an = o->AddComponent<Animator>();
    an->startVisible = false;
    AnimatorEffect shown;
    shown.parameter = "Shown";
    shown.kind = "visible";
    an->effects = {shown};
}

TEST(RenderKeptLines, KeptFrameEqualsFullRedrawAfterEachChange) {
    const Change cases[] = {
        {"colour of a colour key",
         [](World&, LineRenderer& l) {
             l.colorGradient.Edit().colorKeys[0].color = {0, 1, 0, 1};
         }},
        {"time of a colour key",
         [](World&, LineRenderer& l) { l.colorGradient.Edit().colorKeys[1].time = 0.3f; }},
        {"colour key added",
         [](World&, LineRenderer& l) {
             auto& keys = l.colorGradient.Edit().colorKeys;
             keys.insert(keys.begin() + 1, GradientColorKey{{0, 1, 0, 1}, 0.5f});
         }},
        {"keys set anew",
         [](World&, LineRenderer& l) {
             l.colorGradient.Edit().SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0.5f, 1}});
         }},
        {"one of many colour keys",
         [](World& w, LineRenderer& l) {
             std::vector<GradientColorKey> keys;
             for (int i = 0; i < 7; ++i)
                 keys.push_back({{1, static_cast<float>(i) / 6, 0, 1}, static_cast<float>(i) / 6});
             l.colorGradient.Edit().colorKeys = keys;
             Frames(w, 1);
             l.colorGradient.Edit().colorKeys[3].color = {0, 0, 1, 1};
         }},
        {"alpha of an alpha key",
         [](World&, LineRenderer& l) { l.colorGradient.Edit().alphaKeys[1].alpha = 0.2f; }},
        {"time of an alpha key",
         [](World& w, LineRenderer& l) {
             l.colorGradient.Edit().alphaKeys = {{1, 0}, {0, 1}};
             Frames(w, 1);
             l.colorGradient.Edit().alphaKeys[1].time = 0.5f;
         }},
        {"moved under a faded parent",
         [](World& w, LineRenderer& l) {
             SceneObject* faded = SceneObject::Create("Faded");
             AddHidingAnimator(faded);
             Frames(w, 1);
             l.transform()->SetParent(faded->transform());
         }},
        {"animator added to its object", [](World&, LineRenderer& l) { AddHidingAnimator(l.gameObject()); }},
        {"its material's colour",
         [](World&, LineRenderer& l) {
             l.material->color = {0, 0, 1, 1};
         }},
        {"disabled, then enabled again",
         [](World& w, LineRenderer& l) {
             l.enabled = false;
             Frames(w, 1);
             l.SetPositions({{-4, -2, 0}, {4, 2, 0}});
             Frames(w, 1);
             l.enabled = true;
         }},
        {"its parent's fade, with nothing else changed",
         [](World& w, LineRenderer& l) {
             SceneObject* faded = SceneObject::Create("Faded");
             AddHidingAnimator(faded);
             faded->GetComponent<Animator>()->enabled = false;
             l.transform()->SetParent(faded->transform());
             Frames(w, 3);
             faded->GetComponent<Animator>()->enabled = true; // hides the line
         }},
        {"copy of the line",
         [](World& w, LineRenderer& l) {
             SceneObject* copy = w.Instantiate(l.gameObject());
             auto* c = copy->GetComponent<LineRenderer>();
             c->colorGradient.Edit().colorKeys[0].color = {0, 1, 0, 1};
             c->sortingOrder = 1;
         }},
        {"drawn again after its entry went to another line",
         [](World& w, LineRenderer& l) {
             l.gameObject()->SetActive(false);
             Frames(w, 200); // long enough for the hidden line's entry to be dropped
             auto* other = SceneObject::Create("Other")->AddComponent<LineRenderer>();
             other->SetPositions({{-5, -5.5f, 0}, {5, -5.5f, 0}}); // clear of the first line
             other->material = l.material;
             Frames(w, 1);
             l.gameObject()->SetActive(true);
         }},
        {"shown again over a line added while it was hidden",
         [](World& w, LineRenderer& l) {
             l.gameObject()->SetActive(false);
             Frames(w, 2);
             auto* other = SceneObject::Create("Other")->AddComponent<LineRenderer>();
             other->SetPositions({{-5, 3, 0}, {5, 3, 0}});
             other->material = l.material;
             Frames(w, 1);
             l.gameObject()->SetActive(true);
         }},
        {"moved back after a frame drawn whole that moved it",
         [](World& w, LineRenderer& l) {
             auto* small = SceneObject::Create("Small")->AddComponent<LineRenderer>();
             small->SetPositions({{-7, 5, 0}, {-5, 5, 0}});
             small->material = l.material;
             small->sortingOrder = 1;
             Frames(w, 1);
             Sdl::SetFullRedraw(true);
             small->SetPositions({{-6, 5, 0}, {-4, 5, 0}});
             Frames(w, 1);
             Sdl::SetFullRedraw(false);
             Frames(w, 1);
             small->SetPositions({{-7, 5, 0}, {-5, 5, 0}});
         }},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        ASSERT_TRUE(Sdl::CreateHeadless(w, 160, 120));
        LineRenderer* line = StrokeScene();
        Frames(w, 2);
        Picture before = Capture();
        c.apply(w, *line);
        Frames(w, 1);
        Picture kept = Capture();
        Sdl::SetFullRedraw(true);
        Frames(w, 1);
        Picture whole = Capture();
        Sdl::SetFullRedraw(false);
        EXPECT_NE(before.rgba, whole.rgba);
        EXPECT_EQ(kept.rgba, whole.rgba);
    }
}

} // namespace
