// A sprite that nothing changed is taken as it stood; after each change below, made behind quiet
// frames, the kept frame equals the same frame drawn from scratch and differs from the frame
// before (so a sprite taken as it stood when it should have been drawn again shows). The changes
// cover what the renderer tells (its fields), and what no one tells and the draw list watches: the
// transform up its chain, the fade of an animator on it or above it, the material's colour, and the
// sprite's rectangle, pivot and picture changed in place; each with the sprite under it still and
// pulsing.
#include "RenderTestScenes.h"

#include "platform/backends/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Engine;
using namespace RenderTest;

namespace {

void Frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(1.f / 60);
}

// A picture of four coloured quarters, so that a flip, a texel off or another rectangle shows.
std::shared_ptr<Sprite> QuarteredSprite() {
    auto s = SolidSprite({1, 0, 0, 1}, 8, 2);
    std::vector<std::uint8_t>& px = s->texture->pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * 8 + x) * 4)];
            p[0] = x < 4 ? 255 : 0;
            p[1] = y < 4 ? 255 : 0;
            p[2] = (x < 4) == (y < 4) ? 255 : 0;
        }
    return s;
}

// An animator showing its subtree while "Shown" is set; cleared, it fades it out over half a
// second. Its scale goes to an object of its own, so that the fade alone reaches the sprite, and no
// component is added or enabled: the world's structure holds.
Animator* AddFadingAnimator(SceneObject* o) {
    auto* an = o->AddComponent<Animator>();
    an->parameters = {"Shown"};
    an->effects = {AnimatorEffect{"Shown", "visible", 0, 0.5f, SceneObject::Create("Scaled")}};
    an->SetBool("Shown", true);
    return an;
}

// The sprite under test, two levels down, over another sprite it overlaps in part.
struct SpriteScene {
    SpriteRenderer* under;
    SceneObject* grandparent;
    SceneObject* parent;
    SpriteRenderer* sprite;
    Animator* parentFade;
    Animator* ownFade;
};

SpriteScene MakeScene() {
    MainCamera();
    SpriteScene s;
    s.under = AddSprite("under", {0.9f, 0.9f, 0.2f, 1}, {1, 1, 0}, 0);
    s.grandparent = SceneObject::Create("Grandparent");
    s.parent = SceneObject::Create("Parent");
    s.parent->transform()->SetParent(s.grandparent->transform());
    s.parentFade = AddFadingAnimator(s.parent);
    SceneObject* o = SceneObject::Create("Sprite");
    o->transform()->SetParent(s.parent->transform());
    o->transform()->SetLocalPosition({-1, 0, 0});
    s.ownFade = AddFadingAnimator(o);
    s.sprite = o->AddComponent<SpriteRenderer>();
    s.sprite->sprite = QuarteredSprite();
    s.sprite->material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    s.sprite->sortingOrder = 1;
    return s;
}

struct Change {
    const char* name;
    std::function<void(World&, SpriteScene&)> apply;
    bool shows = true; // the frame differs from the one before (with the sprite under it still)
};

TEST(RenderKeptSprites, KeptFrameEqualsFullRedrawAfterEachChange) {
    const Change cases[] = {
        {"nothing", [](World&, SpriteScene&) {}, false},
        {"colour",
         [](World&, SpriteScene& s) {
             s.sprite->color = {0.2f, 0.5f, 1, 0.8f};
         }},
        {"flipped across", [](World&, SpriteScene& s) { s.sprite->flipX = true; }},
        {"flipped upside down", [](World&, SpriteScene& s) { s.sprite->flipY = true; }},
        {"another sprite",
         [](World&, SpriteScene& s) {
             s.sprite->sprite = SolidSprite({0, 0, 1, 1});
         }},
        {"another material",
         [](World&, SpriteScene& s) {
             auto m = std::make_shared<Material>(Shader::Find("Sprites/Default"));
             m->color = {0, 1, 0, 1};
             s.sprite->material = m;
         }},
        {"its material's colour, in place",
         [](World&, SpriteScene& s) {
             s.sprite->material->color = {0.3f, 0.3f, 1, 1};
         }},
        {"placed under the other sprite", [](World&, SpriteScene& s) { s.sprite->sortingOrder = -1; }},
        {"moved",
         [](World&, SpriteScene& s) {
             s.sprite->transform()->SetLocalPosition({-3, -1, 0});
         }},
        {"its parent moved",
         [](World&, SpriteScene& s) {
             s.parent->transform()->SetLocalPosition({2, 1, 0});
         }},
        {"its grandparent turned",
         [](World&, SpriteScene& s) {
             s.grandparent->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
         }},
        {"its grandparent scaled",
         [](World&, SpriteScene& s) {
             s.grandparent->transform()->SetLocalScale({1.5f, 0.7f, 1});
         }},
        {"its parent's fade", [](World&, SpriteScene& s) { s.parentFade->SetBool("Shown", false); }},
        {"its own animator's fade", [](World&, SpriteScene& s) { s.ownFade->SetBool("Shown", false); }},
        {"its sprite's rectangle, in place",
         [](World&, SpriteScene& s) {
             s.sprite->sprite->rect = {0, 0, 4, 8};
         }},
        {"its sprite's pivot, in place",
         [](World&, SpriteScene& s) {
             s.sprite->sprite->pivot = {0, 0};
         }},
        {"its sprite's pixels per unit, in place",
         [](World&, SpriteScene& s) { s.sprite->sprite->pixelsPerUnit = 1; }},
        {"its sprite's picture, in place",
         [](World&, SpriteScene& s) {
             s.sprite->sprite->texture = SolidSprite({0, 1, 1, 1})->texture;
         }},
        {"its picture's pixels, a new version",
         [](World&, SpriteScene& s) {
             Texture& t = *s.sprite->sprite->texture;
             t.pixels.assign(t.pixels.size(), 255);
             for (std::size_t i = 1; i < t.pixels.size(); i += 4) t.pixels[i] = 0;
             ++t.version;
         }},
        {"recoloured while hidden, then shown",
         [](World& w, SpriteScene& s) {
             s.sprite->gameObject()->SetActive(false);
             Frames(w, 2);
             s.sprite->color = {0, 0, 0, 1};
             Frames(w, 2);
             s.sprite->gameObject()->SetActive(true);
         }},
        {"a copy, recoloured",
         [](World& w, SpriteScene& s) {
             SceneObject* copy = w.Instantiate(s.sprite->gameObject());
             copy->transform()->SetLocalPosition({3, -2, 0});
             copy->GetComponent<SpriteRenderer>()->color = {0, 1, 0, 1};
         }},
    };
    // Each change with the sprite under it still, and pulsing (shown and hidden by its colour every
    // other frame: the sprite is then taken as it stood past a difference in what came before it,
    // or not, when what came before it does not end where it ended the frame before).
    for (bool pulse : {false, true})
        for (const Change& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pulse ? ", over a pulse" : ""));
            World w;
            ASSERT_TRUE(Sdl::CreateHeadless(w, 160, 120));
            SpriteScene scene = MakeScene();
            int frame = 0;
            auto step = [&](int n) {
                for (int i = 0; i < n; ++i, ++frame) {
                    if (pulse)
                        scene.under->color =
                            frame % 2 ? Color{0.2f, 0.9f, 0.9f, 0} : Color{0.9f, 0.9f, 0.2f, 1};
                    w.Step(1.f / 60);
                }
            };
            step(3); // drawn, then taken as it stood
            Picture before = Capture();
            c.apply(w, scene);
            step(1);
            Picture kept = Capture();
            Sdl::SetFullRedraw(true);
            w.Step(0); // the same frame again (a fade stands still), drawn from scratch
            Picture whole = Capture();
            Sdl::SetFullRedraw(false);
            if (c.shows && !pulse) {
                EXPECT_NE(before.rgba, whole.rgba);
            }
            EXPECT_EQ(kept.rgba, whole.rgba);
        }
}

} // namespace
