#include "platform/backends/sdl/SdlRenderer.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Physics.h"
#include "platform/backends/sdl/LineMesh.h"
#include "platform/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Engine::Sdl {

SdlRenderSubsystem* SdlRenderSubsystem::current = nullptr;

namespace {

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

const char* kFontDir = BRUSHWIX_FONT_DIR;

constexpr std::uint64_t kDigestSeed = 0xcbf29ce484222325ull;

// A camera's layer: its edges on multiples of this many texels (so it is placed again only when
// what the camera sees leaves it), a margin past what is drawn for SDL's snapping to whole pixels,
// the most area it may have in targets of the camera, and the farthest texel from the world's
// origin it may reach (beyond, float texel coordinates lose their fraction).
constexpr int kLayerStep = 64;
constexpr double kLayerMargin = 2;
constexpr long long kMostLayerTargets = 16;
constexpr double kFarthestTexel = 1 << 16;

void Mix(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 31;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
}

// The box of pixels with alpha > 0 of an RGBA picture (x0, y0, x1, y1; rows top-down, ends
// exclusive; x1 <= x0 when there is none). Rows are walked in from the top and the bottom, then
// only the margins of the rows between are looked at.
void OpaqueBox(const std::uint8_t* rgba, int w, int h, int box[4]) {
    auto alpha = [&](int x, int y) {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    3];
    };
    auto rowClear = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (alpha(x, y)) return false;
        return true;
    };
    int top = 0;
    while (top < h && rowClear(top)) ++top;
    if (top == h) {
        box[0] = box[1] = box[2] = box[3] = 0;
        return;
    }
    int bottom = h;
    while (rowClear(bottom - 1)) --bottom;
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < left; ++x)
            if (alpha(x, y)) {
                left = x;
                break;
            }
        for (int x = w - 1; x >= right; --x)
            if (alpha(x, y)) {
                right = x + 1;
                break;
            }
    }
    box[0] = left;
    box[1] = top;
    box[2] = right;
    box[3] = bottom;
}

} // namespace

SdlRenderSubsystem::CameraTarget::~CameraTarget() {
    DropLayer();
}

void SdlRenderSubsystem::CameraTarget::DropLayer() {
    if (layer) SDL_DestroyTexture(layer);
    layer = nullptr;
    layerKept.Release();
    cropped = false;
}

void SdlRenderSubsystem::WorldBox::Add(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        far = true;
        return;
    }
    if (!any) {
        x0 = x1 = x;
        y0 = y1 = y;
        any = true;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void SdlRenderSubsystem::WorldBox::Add(const WorldBox& o) {
    far = far || o.far;
    if (!o.any) return;
    Add(o.x0, o.y0);
    Add(o.x1, o.y1);
}

std::size_t SdlRenderSubsystem::LayerTexels() const {
    std::size_t texels = 0;
    for (const auto& [id, target] : cameraTargets)
        if (target.layer)
            texels +=
                static_cast<std::size_t>(target.place.width) * static_cast<std::size_t>(target.place.height);
    return texels;
}

SdlRenderSubsystem::SdlRenderSubsystem(SDL_Window* w, SDL_Renderer* r, SDL_Surface* s)
    : window(w), renderer(r), surface(s), digest(kDigestSeed) {
    current = this;
    // Pictures are drawn from here on: the decode worker may get them ready ahead.
    Assets::prefetchEnabled = true;
    ttfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady)
        Debug::LogError(std::string("Text disabled: SDL_ttf could not start (") + TTF_GetError() + ")");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    softwareDrawing = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    softwareWindow = window && softwareDrawing;
    int ow, oh;
    OutputSize(ow, oh);
    Screen::width = ow;
    Screen::height = oh;
}

SdlRenderSubsystem::~SdlRenderSubsystem() {
    for (auto& [k, t] : textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
    if (screen) SDL_DestroyTexture(screen);
    if (picture) SDL_DestroyTexture(picture);
    cameraTargets.clear();
    screenKept.Release();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); // balances CreateWindowed's init
    }
    if (current == this) {
        current = nullptr;
        Assets::prefetchEnabled = false;
    }
}

void SdlRenderSubsystem::OutputSize(int& w, int& h) const {
    if (!OutputSizeOf(renderer, w, h) && surface) {
        w = surface->w;
        h = surface->h;
    }
}

bool SdlRenderSubsystem::OutputSizeOf(SDL_Renderer* r, int& w, int& h) {
    w = h = 0;
    if (!r) return false;
    // The frame is drawn into the screen texture, which stays the target between frames; asked
    // with it set, SDL answers the texture's size and a resized window would never be noticed.
    SDL_Texture* target = SDL_GetRenderTarget(r);
    if (target) SDL_SetRenderTarget(r, nullptr);
    bool ok = SDL_GetRendererOutputSize(r, &w, &h) == 0;
    if (target) SDL_SetRenderTarget(r, target);
    return ok && w > 0 && h > 0;
}

bool SdlRenderSubsystem::EnsureScreen(int w, int h) {
    if (screen && picture && screenW == w && screenH == h) return true;
    unpresentedWhole = true;
    if (screen) SDL_DestroyTexture(screen);
    if (picture) SDL_DestroyTexture(picture);
    screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    screenKept.Forget();
    screenBehind.clear();
    screenW = w;
    screenH = h;
    if (!screen || !picture) {
        Debug::LogError(std::string("Screen texture could not be made: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    return true;
}

namespace {

// Whether an entry was made for this very texture (one at the same address after it was freed is
// another): the same owner, told without taking a reference, which every quad of a frame would.
bool Owns(const std::weak_ptr<Texture>& owner, const std::shared_ptr<Texture>& tex) {
    return !owner.expired() && !owner.owner_before(tex) && !tex.owner_before(owner);
}

} // namespace

SdlRenderSubsystem::TexRef SdlRenderSubsystem::TextureFor(const std::shared_ptr<Texture>& tex) {
    if (!tex || tex->width <= 0 || tex->height <= 0) return {};
    if (tex->PixelsPending() && !tex->isRenderTarget) {
        // Decoded at first use; a re-decode of released pixels keeps the version and the upload.
        auto it = textures.find(tex.get());
        bool uploaded = it != textures.end() && it->second.texture && it->second.version == tex->version &&
                        Owns(it->second.owner, tex);
        if (uploaded) return {it->second.texture, &it->second};
        tex->EnsurePixels(false);
    }
    CachedTexture& e = textures[tex.get()];
    bool stale = !Owns(e.owner, tex) || e.width != tex->width || e.height != tex->height;
    if (!tex->isRenderTarget && e.version != tex->version) stale = true;
    if (e.texture && !stale) return {e.texture, &e};
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = CachedTexture{tex, nullptr, tex->version, tex->width, tex->height, ++serials, 0};
    if (tex->isRenderTarget) {
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tex->width,
                                      tex->height);
    } else {
        std::size_t need = static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height) * 4;
        if (tex->pixels.size() < need) return {}; // not decoded: nothing to show
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width,
                                      tex->height);
        if (e.texture) SDL_UpdateTexture(e.texture, nullptr, tex->pixels.data(), tex->width * 4);
        if (e.texture) {
            e.opaqueKnown = true;
            OpaqueBox(tex->pixels.data(), tex->width, tex->height, e.opaque);
        }
        if (e.texture) tex->ReleasePixels(); // the renderer's copy is the one drawn from now on
    }
    if (!e.texture) {
        Debug::LogError("Texture could not be made: " + tex->path + " (" + SDL_GetError() + ")");
        return {};
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return {e.texture, &e};
}

void SdlRenderSubsystem::Purge() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.lastUsed < frame - 120) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cameraTargets.begin(); it != cameraTargets.end();)
        it = it->second.lastUsed < frame - 120 ? cameraTargets.erase(it) : std::next(it);
    for (auto it = sortedItems.begin(); it != sortedItems.end();)
        it = it->second.lastUsed < frame - 120 ? sortedItems.erase(it) : std::next(it);
    std::size_t memos = uiMemos.size();
    for (auto it = uiMemos.begin(); it != uiMemos.end();)
        it = it->second.lastUsed < frame - 120 ? uiMemos.erase(it) : std::next(it);
    if (uiMemos.size() != memos)
        for (GraphicPath& e : graphicPaths) e.memo = nullptr;
    store.Purge();
}

void SdlRenderSubsystem::Render() {
    World& world = World::Current();
    ++frame;
    int w, h;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return;
    if (w != Screen::width || h != Screen::height) {
        Screen::width = w;
        Screen::height = h;
        CanvasLayout::UpdateAll(world);
    }
    if (!EnsureScreen(w, h)) return;
    store.BeginFrame(world, frame, !fullRedraw);

    // What every camera may draw, in scene order, from the world's per-type lists: renderers, then
    // each object's canvas (its first, as drawn) after the renderers of the same object. While the
    // world's structure holds, the frame before's are taken as they stand but for the renderers
    // told changed and the few looked at every frame.
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
    for (Camera* c : world.Active<Camera>())
        if (c->enabled) cameras.push_back(c);
    for (Canvas* cv : world.Active<Canvas>())
        if (cv->enabled) canvases.push_back(cv);
    RenderChanges::Taken changes = RenderChanges::Take(this);
    drawablesKept = !fullRedraw && KeepDrawables(world, changes, canvases);
    if (!drawablesKept) {
        ++drawList.build;
        drawables.clear();
        const TypeInfo* spriteType = &SpriteRenderer::StaticType();
        const TypeInfo* lineType = &LineRenderer::StaticType();
        // Each line's mesh is found here, while its renderer is at hand (what the cameras then record
        // of it is in the store); the renderers and what they lead to are asked for a few ahead.
        renderers.clear();
        for (Engine::Renderer* r : world.Active<Engine::Renderer>()) renderers.push_back(r);
        constexpr std::size_t kAhead = 8;
        std::size_t next = 0;
        drawables.reserve(renderers.size() + 16);
        constexpr std::int64_t kLast = std::numeric_limits<std::int64_t>::max(); // all that are left
        auto flushBefore = [&](std::int64_t sceneIndex) {
            for (; next < renderers.size(); ++next) {
                if (next + kAhead < renderers.size()) RenderStore::PrefetchRenderer(renderers[next + kAhead]);
                // Only a line renderer is given a slot in the store.
                if (next + kAhead / 2 < renderers.size() && renderers[next + kAhead / 2]->renderSlot != 0)
                    store.PrefetchLine(*static_cast<const LineRenderer*>(renderers[next + kAhead / 2]));
                Engine::Renderer* r = renderers[next];
                SceneObject* o = r->gameObject();
                if (sceneIndex != kLast && world.SceneIndex(o) > sceneIndex) break;
                const TypeInfo* type = &r->GetType();
                if (!r->enabled || (type != spriteType && type != lineType)) continue;
                std::uint32_t slot = 0;
                bool quiet = false;
                if (type == lineType &&
                    !(slot = store.CheckLine(*static_cast<const LineRenderer*>(r), quiet)))
                    continue; // no mesh: nothing to draw
                drawables.push_back({r, type == spriteType ? 0 : 1, o->layer, r->sortingOrder, slot, quiet});
            }
        };
        SceneObject* lastOwner = nullptr;
        for (Canvas* cv : world.Active<Canvas>()) {
            SceneObject* o = cv->gameObject();
            if (o == lastOwner) continue;
            lastOwner = o;
            flushBefore(world.SceneIndex(o));
            drawables.push_back({cv, 2, o->layer, cv->sortingOrder});
        }
        flushBefore(kLast);
        NoteDrawables(world, canvases);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (!fullRedraw) FindGraphicPaths(world);
    // What no tree is told of: the structure (objects shown, hidden, added, moved in the order) and
    // a texture's pixels changed in place. Either lets no UI subtree be kept unvisited this frame.
    uiSubtreesKept =
        !fullRedraw && uiStructure == world.StructureStamp() && uiTextureChanges == Texture::Changes();
    uiStructure = world.StructureStamp();
    uiTextureChanges = Texture::Changes();

    std::vector<Canvas*> roots, overlays;
    for (Canvas* c : canvases) {
        if (CanvasLayout::RootCanvas(c->gameObject()) != c) continue;
        if (CanvasLayout::CanvasCamera(c))
            roots.push_back(c);
        else
            overlays.push_back(c);
    }
    auto canvasesOf = [&](Camera* cam) {
        std::vector<Canvas*> mine;
        for (Canvas* c : roots)
            if (c->renderMode == RenderMode::WorldSpace || CanvasLayout::CanvasCamera(c) == cam)
                mine.push_back(c);
        return mine;
    };

    // The screen: cameras without a target texture, then the overlay canvases.
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    targetUses.clear();
    uiKept = uiSubtreesPassed = 0;
    out = &screenList;
    screenList.Begin(!fullRedraw);
    DrawCommand clear;
    clear.kind = DrawCommand::Kind::Clear;
    clear.color = {0, 0, 0, 255};
    screenList.Push(clear);
    for (Camera* cam : cameras)
        if (!cam->targetTexture) RecordCamera(*cam, canvasesOf(cam), fw, fh);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : overlays) DrawCanvas(*c, nullptr, fh);
    screenList.End();
    std::vector<std::pair<std::size_t, CachedTexture*>> shown;
    shown.swap(targetUses);

    // Cameras drawing into textures: only those the screen shows (all of them on a full redraw),
    // each kept unless it does not clear its viewport (then it draws over its last picture).
    std::map<SDL_Texture*, int> drawnInto;
    std::vector<std::pair<Camera*, TexRef>> targetCameras;
    for (Camera* cam : cameras) {
        if (!cam->targetTexture) continue;
        TexRef t = TextureFor(cam->targetTexture);
        if (!t.texture) continue;
        bool isShown = fullRedraw;
        for (auto& [index, entry] : shown) isShown = isShown || entry == t.entry;
        if (!isShown) {
            // Its kept pictures (the magnifier's layer between strokes) stay while the camera does.
            auto kept = cameraTargets.find(cam->GetInstanceID());
            if (kept != cameraTargets.end()) kept->second.lastUsed = frame;
            continue;
        }
        targetCameras.push_back({cam, t});
        ++drawnInto[t.texture];
    }
    layeredCameras = 0;
    for (auto& [cam, t] : targetCameras) {
        CameraTarget& target = cameraTargets[cam->GetInstanceID()];
        target.lastUsed = frame;
        if (target.serial != t.entry->serial) {
            target.kept.Forget();
            target.cropped = false;
        }
        target.serial = t.entry->serial;
        bool clears =
            cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox;
        if (ComposeTarget(*cam, target, t, canvasesOf(cam), clears, drawnInto[t.texture] == 1))
            t.entry->content = NextRenderVersion();
        drawnMoved = drawnMoved || target.kept.LastMoved();
    }
    out = nullptr;
    for (auto& [index, entry] : shown) screenList.SetContent(index, entry->content);

    bool changed = screenList.ComposeInto(screenKept, renderer, picture, w, h, !fullRedraw);
    lastChecked = frame;
    const std::vector<SDL_Rect>& mended = screenKept.LastMended();
    if (screenDrawnOver || fullRedraw || (changed && mended.empty())) {
        CopyPicture(renderer, picture, screen);
        screenBehind.clear();
        unpresentedWhole = true;
    } else if (changed) {
        // The screen catches up only when it is read or drawn over (SyncScreen); the window takes
        // these rectangles from the picture.
        screenBehind.insert(screenBehind.end(), mended.begin(), mended.end());
        if (screenBehind.size() > 32) SyncScreen();
        unpresented.insert(unpresented.end(), mended.begin(), mended.end());
        if (unpresented.size() > 32) unpresentedWhole = true; // not presented for a while
    }
    drawnChanged = changed || fullRedraw;
    drawnMoved = drawnMoved || drawnChanged || screenKept.LastMoved();
    drawnOverBefore = screenDrawnOver;
    screenDrawnOver = false;
    SDL_SetRenderTarget(renderer, screen);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (frame % 60 == 0) {
        // Lines taken as they stood were not checked, so not marked used: they are, while drawn.
        for (const Drawable& d : drawables)
            if (d.kind == 1) store.LineAt(d.line).lastUsed = frame;
        Purge();
    }
}

namespace {

// What a draw list watches of an animator: its fade, or that it is off.
float FadeOf(const Animator* a) {
    return a->enabled ? a->alpha : -1.f;
}

// A line drawn as it stood until told changed: quiet, and nothing it follows goes untold (points in
// world space, no animator of its own).
bool TakenAsItStands(const LineRenderer& l, const RenderStore::Line& e, bool quiet) {
    return quiet && l.useWorldSpace && !e.animated;
}

} // namespace

bool SdlRenderSubsystem::KeepDrawables(World& world, const RenderChanges::Taken& changes,
                                       const std::vector<Canvas*>& canvases) {
    DrawList& dl = drawList;
    if (changes.all || dl.frame != frame - 1 || dl.structure != world.StructureStamp() ||
        canvases != dl.canvases)
        return false;
    // What the quiet lines are drawn with and no one tells: their materials, their parents' fades
    // (asked only when some animator's fade moved).
    for (const DrawList::MaterialState& m : dl.materials)
        if (m.material->mainTexture.get() != m.texture || !(m.material->color == m.color)) return false;
    bool fadesMoved = false;
    if (dl.fadeChanges != Animator::FadeChanges()) {
        dl.fadeChanges = Animator::FadeChanges();
        std::size_t i = 0;
        for (Animator* a : world.Active<Animator>()) {
            float fade = FadeOf(a);
            if (i >= dl.fades.size() || dl.fades[i].first != a) return false; // the structure holds: not met
            if (!(dl.fades[i].second == fade)) {
                dl.fades[i].second = fade;
                fadesMoved = true;
            }
            ++i;
        }
        if (i != dl.fades.size()) return false;
    }
    if (fadesMoved)
        for (auto& [parent, fade] : dl.parents)
            if (!(store.ParentAlpha(parent) == fade)) return false;

    // The renderers told changed, the loud ones and the sprites whose untold inputs moved are
    // looked at again in place; a change that moves one in the order, hides it or takes its mesh
    // away finds the drawables anew.
    std::vector<std::uint32_t> look = dl.loud;
    {
        Transform::SiblingStamps stamps; // siblings come one after another
        for (const DrawList::SpriteState& st : dl.sprites) {
            Drawable& d = drawables[st.index];
            std::uint64_t stamp = stamps.WorldStamp(*st.transform);
            d.quiet = st.stands && stamp == st.stamp && st.Holds() &&
                      (!fadesMoved || store.Alpha(d.component->gameObject()) == st.alpha);
            if (!d.quiet) look.push_back(st.index);
        }
    }
    dl.spritesDrawn.clear();
    for (const Component* c : changes.items) {
        if (!c) continue;
        std::uint32_t i = static_cast<const Engine::Renderer*>(c)->drawIndex;
        if (i >= drawables.size() || drawables[i].component != c) return false; // not drawn before
        look.push_back(i);
    }
    std::sort(look.begin(), look.end());
    look.erase(std::unique(look.begin(), look.end()), look.end());
    std::vector<std::uint32_t> loud;
    for (std::uint32_t i : look) {
        Drawable& d = drawables[i];
        SceneObject* o = d.component->gameObject();
        int order = 0;
        if (d.kind == 2) {
            order = static_cast<Canvas*>(d.component)->sortingOrder;
        } else {
            auto* r = static_cast<Engine::Renderer*>(d.component);
            if (!r->enabled) return false;
            order = r->sortingOrder;
        }
        if (o->layer != d.layer || order != d.order) return false;
        if (d.kind == 0) {
            d.quiet = false;
            TakeSprite(dl.sprites[d.sprite], *static_cast<const SpriteRenderer*>(d.component));
            dl.spritesDrawn.push_back(i);
            continue;
        }
        if (d.kind == 1) {
            auto* l = static_cast<const LineRenderer*>(d.component);
            bool quiet = false;
            std::uint32_t slot = store.CheckLine(*l, quiet);
            if (slot == 0) return false;
            d.line = slot;
            d.quiet = quiet;
            if (const RenderStore::Line& e = store.LineAt(slot); TakenAsItStands(*l, e, quiet)) {
                NoteQuiet(*l, e);
                continue;
            }
        }
        loud.push_back(i);
    }
    dl.loud.swap(loud);
    dl.frame = frame;
    return true;
}

void SdlRenderSubsystem::NoteQuiet(const LineRenderer& l, const RenderStore::Line& e) {
    DrawList& dl = drawList;
    if (const Material* m = e.key.material; m && m != dl.lastMaterial) {
        dl.lastMaterial = m;
        bool known = false;
        for (const DrawList::MaterialState& k : dl.materials) known = known || k.material.get() == m;
        if (!known) dl.materials.push_back({l.material.Value(), m->mainTexture.get(), m->color});
    }
    if (e.parent && e.parent != dl.lastParent && dl.parentSet.insert(e.parent).second)
        dl.parents.emplace_back(e.parent, store.ParentAlpha(e.parent));
    dl.lastParent = e.parent;
}

bool SdlRenderSubsystem::DrawList::SpriteState::Holds() const {
    if (!sprite) return true;
    if (sprite->texture.get() != texture.get() || !(sprite->rect == rect) || !(sprite->pivot == pivot) ||
        !(sprite->pixelsPerUnit == pixelsPerUnit))
        return false;
    if (texture && (texture->version != version || texture->width != width || texture->height != height))
        return false;
    return !material || material->color == materialColor;
}

void SdlRenderSubsystem::TakeSprite(DrawList::SpriteState& st, const SpriteRenderer& s) {
    st.transform = s.transform();
    st.stamp = st.transform->WorldStamp();
    st.sprite = s.sprite.Value();
    st.texture = st.sprite ? st.sprite->texture : nullptr;
    st.material = s.material.Value();
    st.materialColor = st.material ? st.material->color : Color{};
    st.alpha = Alpha(s.gameObject());
    st.stands = true;
    if (!st.sprite) return;
    st.rect = st.sprite->rect;
    st.pivot = st.sprite->pivot;
    st.pixelsPerUnit = st.sprite->pixelsPerUnit;
    const Texture* tex = st.texture.get();
    if (!tex) return;
    st.version = tex->version;
    st.width = tex->width;
    st.height = tex->height;
    // Drawn as it stands only from an upload made before (a first one comes in the draw).
    auto it = textures.find(tex);
    st.stands = !tex->isRenderTarget && it != textures.end() && it->second.texture &&
                it->second.version == tex->version && it->second.width == tex->width &&
                it->second.height == tex->height && Owns(it->second.owner, st.sprite->texture);
}

void SdlRenderSubsystem::NoteDrawables(World& world, const std::vector<Canvas*>& canvases) {
    DrawList& dl = drawList;
    dl.structure = world.StructureStamp();
    dl.frame = frame;
    dl.canvases = canvases;
    dl.loud.clear();
    dl.materials.clear();
    dl.parents.clear();
    dl.parentSet.clear();
    dl.lastMaterial = nullptr;
    dl.lastParent = nullptr;
    dl.fades.clear();
    dl.sprites.clear();
    dl.spritesDrawn.clear();
    dl.fadeChanges = Animator::FadeChanges();
    for (Animator* a : world.Active<Animator>()) dl.fades.emplace_back(a, FadeOf(a));
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        Drawable& d = drawables[i];
        if (d.kind != 2)
            static_cast<Engine::Renderer*>(d.component)->drawIndex = static_cast<std::uint32_t>(i);
        if (d.kind == 0) {
            d.sprite = static_cast<std::uint32_t>(dl.sprites.size());
            d.quiet = false;
            dl.sprites.emplace_back().index = static_cast<std::uint32_t>(i);
            TakeSprite(dl.sprites.back(), *static_cast<const SpriteRenderer*>(d.component));
            dl.spritesDrawn.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        if (d.kind == 1) {
            const auto* l = static_cast<const LineRenderer*>(d.component);
            const RenderStore::Line& e = store.LineAt(d.line);
            if (TakenAsItStands(*l, e, d.quiet)) {
                NoteQuiet(*l, e); // taken as it stands until told changed
                continue;
            }
        }
        dl.loud.push_back(static_cast<std::uint32_t>(i));
    }
}

Vector2 SdlRenderSubsystem::Project(const Camera* cam, Vector3 w, float th) {
    if (cam) return store.Project(*cam, view, w);
    return {w.x, th - w.y};
}

const Matrix4x4 SdlRenderSubsystem::WorldMatrix(const Transform* t) {
    return fullRedraw ? t->localToWorldMatrix() : store.WorldMatrix(t);
}

float SdlRenderSubsystem::Alpha(const SceneObject* o) {
    return fullRedraw ? Animator::AlphaInHierarchy(o) : store.Alpha(o);
}

namespace {

// A camera's clip rectangle in the pixels of its tw x th target.
SDL_Rect ClipOf(const Camera& cam, float tw, float th) {
    return {static_cast<int>(std::lround(cam.rect.x * tw)),
            static_cast<int>(std::lround(th - (cam.rect.y + cam.rect.height) * th)),
            static_cast<int>(std::lround(cam.rect.width * tw)),
            static_cast<int>(std::lround(cam.rect.height * th))};
}

} // namespace

bool SdlRenderSubsystem::PlaceLayer(const WorldBox& box, float scale, int tw, int th, LayerPlace& place) {
    if (!box.any || box.far) return false;
    double s = scale;
    double x0 = std::floor(box.x0 * s) - kLayerMargin, x1 = std::ceil(box.x1 * s) + kLayerMargin;
    double r0 = std::floor(-box.y1 * s) - kLayerMargin, r1 = std::ceil(-box.y0 * s) + kLayerMargin;
    for (double v : {x0, x1, r0, r1})
        if (!(std::fabs(v) <= kFarthestTexel)) return false;
    auto down = [](double v) { return static_cast<int>(std::floor(v / kLayerStep)) * kLayerStep; };
    auto up = [](double v) { return static_cast<int>(std::ceil(v / kLayerStep)) * kLayerStep; };
    place.scale = scale;
    place.left = down(x0);
    place.top = down(r0);
    place.width = up(x1) - place.left;
    place.height = up(r1) - place.top;
    long long area = static_cast<long long>(place.width) * place.height;
    return place.width <= Texture::kMaxSize && place.height <= Texture::kMaxSize &&
           area <= kMostLayerTargets * tw * th;
}

bool SdlRenderSubsystem::ComposeTarget(Camera& cam, CameraTarget& target, TexRef t,
                                       const std::vector<Canvas*>& canvases, bool clears, bool alone) {
    int tw = cam.targetTexture->width, th = cam.targetTexture->height;
    float ftw = static_cast<float>(tw), fth = static_cast<float>(th);
    ViewProjection own = ViewProjection::Of(cam, fth);
    SDL_Rect clip = ClipOf(cam, ftw, fth);
    float scale = own.pixelHeight / (2 * cam.orthographicSize);
    Vector3 at = cam.transform()->position();
    bool suits = clears && alone && cam.orthographic && own.unrotated && clip.w > 0 && clip.h > 0 &&
                 own.pixelWidth > 0 && std::isfinite(scale) && scale > 0 && std::isfinite(at.x) &&
                 std::isfinite(at.y);
    // Each kept picture is given the lists of one of them.
    auto direct = [&] {
        target.DropLayer();
        out = &target.list;
        target.list.Begin(!fullRedraw);
        RecordView(cam, canvases, clip, own, fth);
        target.list.End();
        return target.list.ComposeInto(target.kept, renderer, t.texture, tw, th,
                                       !fullRedraw && clears && alone);
    };
    if (!suits) return direct();
    // Recorded as last frame drew it (through its layer or straight), finding what it sees.
    WorldBox box;
    auto record = [&](bool layered) {
        out = layered ? &target.layerList : &target.list;
        out->Begin(!fullRedraw);
        box = {};
        seen = &box;
        seenScale = scale;
        if (layered) {
            const LayerPlace& p = target.place;
            RecordView(cam, canvases, {0, 0, p.width, p.height},
                       ViewProjection::Grid(scale, p.left, p.top, p.width, p.height),
                       static_cast<float>(p.height));
        } else {
            RecordView(cam, canvases, clip, own, fth);
        }
        out->End();
        seen = nullptr;
    };
    bool layered = target.layer != nullptr;
    record(layered);
    LayerPlace place;
    if (!PlaceLayer(box, scale, tw, th, place)) {
        if (!layered) return target.list.ComposeInto(target.kept, renderer, t.texture, tw, th, !fullRedraw);
        return direct();
    }
    if (!layered || !(place == target.place)) {
        if (!target.layer || place.width != target.place.width || place.height != target.place.height) {
            target.DropLayer();
            target.layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                             place.width, place.height);
            if (!target.layer) return direct();
            SDL_SetTextureBlendMode(target.layer, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(target.layer, SDL_ScaleModeNearest);
        }
        target.place = place;
        record(true);
    }
    ++layeredCameras;
    bool drawn = target.layerList.ComposeInto(target.layerKept, renderer, target.layer, place.width,
                                              place.height, !fullRedraw);
    // The view's left and top edges on the layer's grid, to the nearest texel.
    float viewLeft = at.x * scale - own.pixelWidth / 2 + (static_cast<float>(clip.x) - own.originX);
    float viewTop = -at.y * scale - own.pixelHeight / 2 +
                    (static_cast<float>(clip.y) - (fth - own.originY - own.pixelHeight));
    static constexpr float kFar = 1e8f;
    auto texel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar))); };
    SDL_Rect crop{texel(viewLeft) - place.left, texel(viewTop) - place.top, clip.w, clip.h};
    if (!drawn && !fullRedraw && target.cropped && SDL_RectEquals(&crop, &target.crop)) return false;
    SDL_SetRenderTarget(renderer, t.texture);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_Color bg = ToSdl(cam.backgroundColor);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRect(renderer, &clip);
    const SDL_Rect whole{0, 0, place.width, place.height};
    SDL_Rect from;
    if (SDL_IntersectRect(&crop, &whole, &from)) {
        SDL_Rect to{clip.x + from.x - crop.x, clip.y + from.y - crop.y, from.w, from.h};
        SDL_RenderCopy(renderer, target.layer, &from, &to);
    }
    target.crop = crop;
    target.cropped = true;
    target.kept.Forget();
    return true;
}

void SdlRenderSubsystem::RecordCamera(Camera& cam, const std::vector<Canvas*>& canvases, float tw, float th) {
    RecordView(cam, canvases, ClipOf(cam, tw, th), ViewProjection::Of(cam, th), th);
}

void SdlRenderSubsystem::RecordView(Camera& cam, const std::vector<Canvas*>& canvases, const SDL_Rect& clip,
                                    const ViewProjection& projection, float th) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clip;
    c.clipped = true;
    c.rect = clip;
    out->Push(c);
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        DrawCommand b;
        b.kind = DrawCommand::Kind::Blend;
        b.blend = SDL_BLENDMODE_NONE;
        out->Push(b);
        DrawCommand fill;
        fill.kind = DrawCommand::Kind::Fill;
        fill.rect = clip;
        fill.color = ToSdl(cam.backgroundColor);
        out->Push(fill);
    }
    DrawCommand blend;
    blend.kind = DrawCommand::Kind::Blend;
    blend.blend = SDL_BLENDMODE_BLEND;
    out->Push(blend);

    viewCamera = &cam;
    viewClip = clip;
    view = projection;
    viewStamp = store.ViewStamp(cam, view);
    auto byOrder = [](const Drawable* a, const Drawable* b) { return a->order < b->order; };
    SortedItems* record = nullptr; // kept recordings into the screen's list
    bool sameItems = false;
    std::vector<const Drawable*> fresh;
    const std::vector<const Drawable*>* sortedList = &fresh;
    SortedItems* held = fullRedraw ? nullptr : &sortedItems[cam.GetInstanceID()];
    if (held && drawablesKept && held->build == drawList.build && held->cullingMask == cam.cullingMask &&
        held->canvases == canvases) {
        // The frame before's drawables refreshed in place, none moved in the order: its items stand.
        held->lastUsed = frame;
        record = held;
        sameItems = true;
        sortedList = &held->items;
    } else {
        std::vector<const Drawable*>& items = fresh;
        for (const Drawable& d : drawables) {
            if (d.layer < 0 || d.layer >= 32 || (cam.cullingMask & (1 << d.layer)) == 0) continue;
            if (d.kind == 2 && std::find(canvases.begin(), canvases.end(), d.component) == canvases.end())
                continue;
            items.push_back(&d);
        }
        if (fullRedraw) {
            std::stable_sort(items.begin(), items.end(), byOrder);
        } else {
            // The same items with the same orders as the frame before sort the same: the order found
            // then is taken again.
            SortedItems& sorted = *held;
            sorted.lastUsed = frame;
            bool same = sorted.keys.size() == items.size();
            for (std::size_t i = 0; same && i < items.size(); ++i)
                same =
                    sorted.keys[i].first == items[i]->component && sorted.keys[i].second == items[i]->order;
            sameItems = same;
            record = &sorted;
            if (!same) {
                sorted.keys.clear();
                for (const Drawable* d : items) sorted.keys.emplace_back(d->component, d->order);
                sorted.order.resize(items.size());
                for (std::size_t i = 0; i < items.size(); ++i)
                    sorted.order[i] = static_cast<std::uint32_t>(i);
                std::stable_sort(
                    sorted.order.begin(), sorted.order.end(),
                    [&](std::uint32_t a, std::uint32_t b) { return items[a]->order < items[b]->order; });
                sorted.inOrder = true;
                for (std::size_t i = 0; sorted.inOrder && i < items.size(); ++i)
                    sorted.inOrder = sorted.order[i] == i;
            }
            // Strokes come in scene order with rising sorting orders: then there is nothing to move.
            sorted.items.clear();
            if (sorted.inOrder)
                sorted.items.swap(items);
            else
                for (std::uint32_t i : sorted.order) sorted.items.push_back(items[i]);
            sorted.build = drawList.build;
            sorted.cullingMask = cam.cullingMask;
            sorted.canvases = canvases;
            sorted.itemOf.assign(drawables.size(), -1);
            for (std::size_t i = 0; i < sorted.items.size(); ++i)
                sorted.itemOf[static_cast<std::size_t>(sorted.items[i] - drawables.data())] =
                    static_cast<std::int32_t>(i);
            sortedList = &sorted.items;
        }
    }
    const std::vector<const Drawable*>& items = *sortedList;
    // The same items through the same view as in this camera's recording into the list the frame
    // before: a quiet line whose commands begin where they began then records them again as they
    // stand, so it is passed over (its entry is not even reached).
    // (The frame of that recording checked the lines last before this one: a line that changed since
    // is not quiet. The list's recording before this one was it: what the list holds is what it
    // recorded.)
    bool passOver = record && sameItems && record->list == out && record->recording + 1 == out->Recording() &&
                    record->frame >= 0 && record->frame == lastChecked && record->viewStamp == viewStamp &&
                    record->clip.x == clip.x && record->clip.y == clip.y && record->clip.w == clip.w &&
                    record->clip.h == clip.h && view.orthographic && view.unrotated &&
                    record->ends.size() == items.size() && (!seen || record->boxes.size() == items.size()) &&
                    out->Position() == record->begin;
    std::size_t wasEnd = passOver ? record->begin : 0; // where the item's commands began then
    WorldBox* bounds = seen;                           // what the whole view gives
    if (record) {
        record->begin = out->Position();
        record->ends.resize(items.size());
        record->boxes.resize(seen ? items.size() : 0);
    }
    // A line's entry in the store is asked for a few lines ahead, so it is at hand when reached.
    constexpr std::size_t kAhead = 8;
    auto recordItem = [&](std::size_t i) {
        const Drawable* it = items[i];
        if (passOver && it->quiet && out->Position() == wasEnd) {
            wasEnd = record->ends[i];
            out->Skip(wasEnd, true);
            if (bounds) bounds->Add(record->boxes[i]);
            return; // ends[i] and boxes[i] stay
        }
        WorldBox mine; // what this item gives of the view's bounds
        if (bounds && record) seen = &mine;
        if (passOver) wasEnd = record->ends[i];
        if (!fullRedraw && i + kAhead < items.size() && items[i + kAhead]->kind == 1 &&
            !(passOver && items[i + kAhead]->quiet))
            store.PrefetchEntry(items[i + kAhead]->line);
        if (it->kind == 0)
            DrawSprite(*static_cast<SpriteRenderer*>(it->component), cam, th);
        else if (it->kind == 1)
            DrawLine(*static_cast<LineRenderer*>(it->component), it->line, cam);
        else
            DrawCanvas(*static_cast<Canvas*>(it->component), &cam, th);
        if (bounds && record) {
            seen = bounds;
            bounds->Add(mine);
            record->boxes[i] = mine;
        }
        if (record) record->ends[i] = static_cast<std::uint32_t>(out->Position());
    };
    if (passOver && record->build == drawList.build && record->itemOf.size() == drawables.size()) {
        // Only the loud items are looked at: the quiet lines and still sprites between two of them
        // are passed over as one run while what was recorded before them ends where they began.
        std::vector<std::size_t> loud;
        for (const std::vector<std::uint32_t>* list : {&drawList.loud, &drawList.spritesDrawn})
            for (std::uint32_t d : *list)
                if (std::int32_t at = record->itemOf[d]; at >= 0)
                    loud.push_back(static_cast<std::size_t>(at));
        std::sort(loud.begin(), loud.end());
        loud.push_back(items.size());
        std::size_t i = 0;
        for (std::size_t next : loud) {
            if (next > i) {
                if (out->Position() == wasEnd) {
                    if (bounds)
                        for (std::size_t k = i; k < next; ++k) bounds->Add(record->boxes[k]);
                    wasEnd = record->ends[next - 1];
                    out->Skip(wasEnd, true);
                } else {
                    for (std::size_t k = i; k < next; ++k) recordItem(k);
                }
            }
            if (next < items.size()) recordItem(next);
            i = next + 1;
        }
    } else {
        for (std::size_t i = 0; i < items.size(); ++i) recordItem(i);
    }
    if (record) {
        record->list = out;
        record->recording = out->Recording();
        record->frame = frame;
        record->viewStamp = viewStamp;
        record->clip = clip;
    }
    DrawCommand unclip;
    unclip.kind = DrawCommand::Kind::Clip;
    out->Push(unclip);
    viewCamera = nullptr;
}

void SdlRenderSubsystem::DrawQuad(const Vector2 c[4], Rect uv, Color color, TexRef tex) {
    DrawCommand q;
    if (!MakeQuad(c, uv, color, tex.texture, tex.entry ? tex.entry->serial : 0, q)) return;
    if (tex.entry) {
        // The full redraw stays the plain draw the clipped one is checked against.
        if (tex.entry->opaqueKnown && !fullRedraw)
            q.ClipToOpaque(tex.entry->width, tex.entry->height, tex.entry->opaque[0], tex.entry->opaque[1],
                           tex.entry->opaque[2], tex.entry->opaque[3]);
        if (tex.entry->owner.lock()->isRenderTarget) {
            uiUnheld = true; // its content is set once its camera has drawn
            q.renderTarget = true;
            q.content = tex.entry->content;
            if (out == &screenList) targetUses.push_back({out->Position(), tex.entry});
        }
    }
    out->Push(q);
}

void SdlRenderSubsystem::DrawQuad(const Vector2 c[4], Rect uv, Color color, SDL_Texture* tex,
                                  std::uint64_t textureId) {
    DrawCommand q;
    if (MakeQuad(c, uv, color, tex, textureId, q)) out->Push(q);
}

bool SdlRenderSubsystem::MakeQuad(const Vector2 c[4], Rect uv, Color color, SDL_Texture* tex,
                                  std::uint64_t textureId, DrawCommand& q) {
    SDL_Color col = ToSdl(color);
    if (col.a == 0) return false;
    float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
    q.kind = DrawCommand::Kind::Quad;
    q.quad[0] = {{c[0].x, c[0].y}, col, {u0, vBottom}};
    q.quad[1] = {{c[1].x, c[1].y}, col, {u0, vTop}};
    q.quad[2] = {{c[2].x, c[2].y}, col, {u1, vTop}};
    q.quad[3] = {{c[3].x, c[3].y}, col, {u1, vBottom}};
    q.texture = tex;
    q.textureId = textureId;
    int texW = 0, texH = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (softwareDrawing && !fullRedraw && tex && SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) == 0 &&
        SDL_GetTextureBlendMode(tex, &mode) == 0)
        q.Snap(texW, texH, mode);
    return true;
}

void SdlRenderSubsystem::DrawSprite(SpriteRenderer& s, Camera& cam, float /*th*/) {
    if (!s.sprite) return;
    const Sprite& sp = *s.sprite;
    // A sprite collider tests these pixels: keep their alpha after the upload rather than decode again.
    if (sp.texture && sp.texture->PixelsPending() && s.GetComponent<SpriteCollider2D>())
        sp.texture->readOnCpu = true;
    TexRef tex = TextureFor(sp.texture);
    if (!tex.texture) return;
    const Matrix4x4 m = WorldMatrix(s.transform());
    if (seen) {
        Vector3 local[4];
        RenderStore::SpriteLocalCorners(sp, local);
        for (const Vector3& p : local) {
            Vector3 w = m.MultiplyPoint(p);
            seen->Add(w.x, w.y);
        }
    }
    const Vector2* c = store.SpriteCorners(s, cam, m, view, viewStamp);
    float texW = static_cast<float>(sp.texture->width), texH = static_cast<float>(sp.texture->height);
    Rect uv{sp.rect.x / texW, 1 - (sp.rect.y + sp.rect.height) / texH, sp.rect.width / texW,
            sp.rect.height / texH};
    if (s.flipX) {
        uv.x += uv.width;
        uv.width = -uv.width;
    }
    if (s.flipY) {
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    Color col = s.color.Value() * (s.material ? s.material->color : Color{1, 1, 1, 1});
    col.a *= Alpha(s.gameObject());
    DrawQuad(c, uv, col, tex);
}

void SdlRenderSubsystem::DrawLine(LineRenderer& l, std::uint32_t slot, Camera& cam) {
    RenderStore::Line* line = &store.LineAt(slot);
    if (seen) {
        seen->Add(line->boundsMin.x, line->boundsMin.y);
        seen->Add(line->boundsMax.x, line->boundsMax.y);
    }
    // Through an orthographic camera that is not turned, the depth moves no vertex: it is not found.
    float z = 0;
    if (fullRedraw || !view.orthographic || !view.unrotated) {
        Transform* parent = l.transform()->parent();
        z = fullRedraw || !parent ? l.transform()->position().z
                                  : WorldMatrix(parent).MultiplyPoint(l.transform()->localPosition()).z;
    }
    const RenderStore::LineDraw* d =
        store.DrawFor(*line, cam, view, viewStamp, z,
                      fullRedraw ? Animator::AlphaInHierarchy(l.gameObject()) : line->alpha, viewClip);
    if (!d) return;
    // The entry holds the material's texture as this frame found it: the renderer is not reached again.
    TexRef tex = line->key.texture ? TextureFor(l.material->mainTexture) : TexRef{};
    // Copied from a blank mesh command: filling a new one with zeros goes through a slow string store.
    static const DrawCommand blank = [] {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Mesh;
        return c;
    }();
    DrawCommand m = blank;
    m.texture = tex.texture;
    m.textureId = tex.entry ? tex.entry->serial : 0;
    m.content = tex.entry ? tex.entry->content : 0;
    m.view = d->view;
    m.viewVersion = d->version;
    std::copy(d->bounds, d->bounds + 4, m.meshBounds);
    m.indices = d->indices;
    m.indexCount = d->indexCount;
    m.safe = !tex.texture && d->safe;
    m.asTriangles = d->asTriangles;
    out->Push(m);
}

void SdlRenderSubsystem::DrawCanvas(Canvas& root, Camera* cam, float th) {
    Transform* parent = root.transform()->parent();
    float alpha = parent ? Animator::AlphaInHierarchy(parent->gameObject()) : 1.f;
    DrawUIObject(root.gameObject(), cam, th, alpha, 0);
}

namespace {

// Writes the numbers a UI object's drawing follows into a key of 32-bit words, bit for bit.
struct KeyWriter {
    std::vector<std::uint32_t>& words; // grown as needed, never shrunk
    std::size_t n = 0;
    template <typename T> [[gnu::always_inline]] void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0);
        if (n + sizeof(T) / 4 > words.size()) words.resize(2 * words.size() + sizeof(T) / 4);
        std::memcpy(words.data() + n, &v, sizeof(T));
        n += sizeof(T) / 4;
    }
    [[gnu::always_inline]] void Put(bool b) { Put(b ? 1u : 0u); }
    template <typename T, typename O> [[gnu::always_inline]] void Put(const Watched<T, O>& w) {
        Put(w.Value());
    }
    [[gnu::always_inline]] void Put(const void* p) { Put(reinterpret_cast<std::uintptr_t>(p)); }
    [[gnu::always_inline]] void Put(const Vector2& v) { Put(v.x), Put(v.y); }
    [[gnu::always_inline]] void Put(const Vector3& v) { Put(v.x), Put(v.y), Put(v.z); }
    [[gnu::always_inline]] void Put(const Color& c) { Put(c.r), Put(c.g), Put(c.b), Put(c.a); }
    [[gnu::always_inline]] void Put(const Rect& r) { Put(r.x), Put(r.y), Put(r.width), Put(r.height); }
    [[gnu::always_inline]] void Put(const Quaternion& q) { Put(q.x), Put(q.y), Put(q.z), Put(q.w); }
    bool Equals(const std::vector<std::uint32_t>& key) const {
        return key.size() == n && (n == 0 || std::memcmp(key.data(), words.data(), n * 4) == 0);
    }
    void Start() { n = 0; }
    void CopyTo(std::vector<std::uint32_t>& key) const { key.assign(words.begin(), words.begin() + n); }
};

// A texture as a UI quad names it: which one (held, so that no other comes to its address), its
// pixels' version and size.
void PutTexture(KeyWriter& k, std::vector<std::shared_ptr<const void>>& holds,
                const std::shared_ptr<Texture>& tex) {
    k.Put(tex.get());
    if (!tex) return;
    holds.push_back(tex);
    k.Put(tex->version);
    k.Put(tex->width);
    k.Put(tex->height);
    k.Put(tex->isRenderTarget);
}

} // namespace

bool SdlRenderSubsystem::DrawUIObject(SceneObject* o, Camera* cam, float th, float alpha,
                                      std::uint64_t parentChanged, UIMemo* memo) {
    if (!o->activeSelf()) return true;
    Transform* ot = o->transform();
    if (fullRedraw || seen) {
        memo = nullptr;
    } else {
        if (!memo) memo = &uiMemos[o];
        memo->lastUsed = frame;
        if (parentChanged != 0 && uiSubtreesKept && parentChanged < memo->seenAt && memo->subtreeHeld &&
            memo->treeSeen == ot->TreeStamp() && memo->list == out &&
            memo->recording + 1 == out->Recording() && out->Position() == memo->begin) {
            memo->seenAt = ++uiVisits;
            memo->recording = out->Recording();
            out->Skip(memo->end, true);
            ++uiSubtreesPassed;
            uiKept += memo->drawn;
            uiDrawn += memo->drawn;
            return true;
        }
    }
    std::uint64_t treeSeen = ot->TreeStamp();
    std::size_t subtreeBegin = out->Position(), drawnBefore = uiDrawn;
    bool subtreeHeld = true;
    const auto& components = o->Components();
    for (const auto& c : components)
        if (&c->GetType() == &Animator::StaticType() && c->enabled)
            alpha *= static_cast<Animator*>(c.get())->alpha;
    auto* rt = &ot->GetType() == &RectTransform::StaticType() ? static_cast<RectTransform*>(ot) : nullptr;
    bool draws = rt && alpha > 0;

    // Kept from the last visit while what it is drawn from is the same (the full redraw and a
    // layer's recording, which gathers bounds, draw it all).
    std::uint64_t visit = ++uiVisits;
    std::uint64_t changedAt = visit;
    bool again = false;
    if (memo) {
        KeyWriter k{uiKey};
        k.Put(out);
        k.Put(cam);
        k.Put(cam ? viewStamp : 0);
        k.Put(th);
        k.Put(alpha);
        k.Put(ot->parent());
        k.Put(ot->localRotation());
        k.Put(ot->localScale());
        if (rt) {
            k.Put(rt->anchorMin);
            k.Put(rt->anchorMax);
            k.Put(rt->pivot);
            k.Put(rt->sizeDelta);
            k.Put(rt->anchoredPosition3D());
        } else {
            k.Put(ot->localPosition());
        }
        if (parentChanged == 0) { // a root: what lies above it is not visited
            const Matrix4x4 m = WorldMatrix(ot);
            k.Put(m);
            if (rt) k.Put(rt->rect());
        }
        bool placed = parentChanged < memo->seenAt && k.Equals(memo->tkey);
        if (!placed) {
            k.CopyTo(memo->tkey);
            memo->changedAt = visit;
        }
        changedAt = memo->changedAt;
        memo->seenAt = visit;
        if (draws) {
            k.Start();
            uiHolds.clear();
            for (const auto& c : components) {
                const TypeInfo* type = &c->GetType();
                if (type == &Button::StaticType()) {
                    auto* b = static_cast<Button*>(c.get());
                    k.Put(type), k.Put(c->enabled.Value()), k.Put(b->interactable), k.Put(b->pressed);
                    k.Put(b->normalColor), k.Put(b->pressedColor), k.Put(b->disabledColor);
                } else if (type == &Shadow::StaticType()) {
                    auto* sh = static_cast<Shadow*>(c.get());
                    k.Put(type), k.Put(c->enabled.Value()), k.Put(sh->effectColor), k.Put(sh->effectDistance);
                } else if (type == &Image::StaticType()) {
                    auto* img = static_cast<Image*>(c.get());
                    k.Put(type), k.Put(c->enabled.Value()), k.Put(img->color), k.Put(img->preserveAspect);
                    k.Put(img->sprite.Value().get());
                    if (img->sprite) {
                        uiHolds.push_back(img->sprite.Value());
                        k.Put(img->sprite->rect);
                        PutTexture(k, uiHolds, img->sprite->texture);
                    }
                } else if (type == &RawImage::StaticType()) {
                    auto* raw = static_cast<RawImage*>(c.get());
                    k.Put(type), k.Put(c->enabled.Value()), k.Put(raw->color), k.Put(raw->uvRect);
                    PutTexture(k, uiHolds, raw->mainTexture());
                } else if (type == &Text::StaticType()) {
                    k.Put(type), k.Put(c->enabled.Value());
                }
            }
            again = placed && memo->held && k.Equals(memo->gkey);
            if (!again) {
                k.CopyTo(memo->gkey);
                memo->holds.swap(uiHolds);
            }
        }
    }

    if (draws) ++uiDrawn;
    if (draws && again) {
        ++uiKept;
        for (const DrawCommand& c : memo->commands) out->Push(c);
    } else if (draws) {
        std::size_t begin = out->Position();
        uiUnheld = false;
        Color tint{1, 1, 1, 1};
        std::vector<Shadow*> shadows;
        for (const auto& c : components) {
            if (!c->enabled) continue;
            const TypeInfo* type = &c->GetType();
            if (type == &Button::StaticType()) {
                auto* b = static_cast<Button*>(c.get());
                tint = b->interactable ? (b->pressed ? b->pressedColor : b->normalColor) : b->disabledColor;
            } else if (type == &Shadow::StaticType()) {
                shadows.push_back(static_cast<Shadow*>(c.get()));
            }
        }
        Matrix4x4 m = WorldMatrix(rt);
        for (const auto& component : components) {
            const TypeInfo* type = &component->GetType();
            bool isText = type == &Text::StaticType(), isImage = type == &Image::StaticType(),
                 isRaw = type == &RawImage::StaticType();
            if (!(isText || isImage || isRaw) || !component->enabled) continue;
            auto* g = static_cast<Graphic*>(component.get());
            Color color = g->color * tint;
            color.a *= alpha;
            if (isText) {
                // Its picture is found by its text each time (and kept in use so).
                uiUnheld = true;
                auto* text = static_cast<Text*>(g);
                for (Shadow* s : shadows) {
                    Color sc = s->effectColor;
                    sc.a *= color.a;
                    DrawText(*text, *rt, cam, th, sc, s->effectDistance);
                }
                DrawText(*text, *rt, cam, th, color, {});
                continue;
            }
            Rect r = rt->rect();
            TexRef tex;
            Rect uv{0, 0, 1, 1};
            if (isImage) {
                auto* img = static_cast<Image*>(g);
                if (img->sprite) {
                    const Sprite& sp = *img->sprite;
                    tex = TextureFor(sp.texture);
                    if (tex.texture) {
                        float texW = static_cast<float>(sp.texture->width),
                              texH = static_cast<float>(sp.texture->height);
                        uv = {sp.rect.x / texW, 1 - (sp.rect.y + sp.rect.height) / texH, sp.rect.width / texW,
                              sp.rect.height / texH};
                    } else if (sp.texture) {
                        uiUnheld = true; // not made this time: perhaps the next
                    }
                    if (img->preserveAspect && sp.rect.width > 0 && sp.rect.height > 0 && r.width > 0 &&
                        r.height > 0) {
                        float aspect = sp.rect.width / sp.rect.height;
                        if (r.width / r.height > aspect) {
                            float nw = r.height * aspect;
                            r.x += (r.width - nw) * rt->pivot->x;
                            r.width = nw;
                        } else {
                            float nh = r.width / aspect;
                            r.y += (r.height - nh) * rt->pivot->y;
                            r.height = nh;
                        }
                    }
                }
            } else {
                // Its fields are not told (it may show a camera's picture): looked at every frame.
                uiUnheld = true;
                auto* raw = static_cast<RawImage*>(g);
                auto t = raw->mainTexture();
                tex = TextureFor(t);
                uv = {raw->uvRect.x, 1 - (raw->uvRect.y + raw->uvRect.height), raw->uvRect.width,
                      raw->uvRect.height};
            }
            auto corners = [&](Vector2 offset, Vector2 out[4]) {
                Vector3 local[4] = {{r.xMin() + offset.x, r.yMin() + offset.y, 0},
                                    {r.xMin() + offset.x, r.yMax() + offset.y, 0},
                                    {r.xMax() + offset.x, r.yMax() + offset.y, 0},
                                    {r.xMax() + offset.x, r.yMin() + offset.y, 0}};
                for (int i = 0; i < 4; ++i) {
                    Vector3 w = m.MultiplyPoint(local[i]);
                    if (seen) seen->Add(w.x, w.y);
                    out[i] = Project(cam, w, th);
                }
            };
            Vector2 c[4];
            for (Shadow* s : shadows) {
                Color sc = s->effectColor;
                sc.a *= color.a;
                corners(s->effectDistance, c);
                DrawQuad(c, uv, sc, tex);
            }
            corners({}, c);
            DrawQuad(c, uv, color, tex);
        }
        if (memo) {
            const std::vector<DrawCommand>& list = out->Commands();
            memo->commands.assign(list.begin() + static_cast<std::ptrdiff_t>(begin),
                                  list.begin() + static_cast<std::ptrdiff_t>(out->Position()));
            memo->held = !uiUnheld;
        }
        subtreeHeld = !uiUnheld;
    }
    if (!fullRedraw) {
        auto first =
            std::lower_bound(graphicPaths.begin(), graphicPaths.end(), o,
                             [](const GraphicPath& e, const SceneObject* p) { return e.parent < p; });
        for (auto e = first; e != graphicPaths.end() && e->parent == o; ++e) {
            if (memo && !e->memo) e->memo = &uiMemos[e->child];
            subtreeHeld =
                DrawUIObject(e->child, cam, th, alpha, changedAt, memo ? e->memo : nullptr) && subtreeHeld;
        }
        if (memo) {
            memo->treeSeen = treeSeen;
            memo->list = out;
            memo->recording = out->Recording();
            memo->begin = subtreeBegin;
            memo->end = out->Position();
            memo->drawn = uiDrawn - drawnBefore;
            memo->subtreeHeld = subtreeHeld;
        }
        return subtreeHeld;
    }
    Transform* t = o->transform();
    for (int i = 0; i < t->childCount(); ++i)
        DrawUIObject(t->GetChild(i)->gameObject(), cam, th, alpha, changedAt);
    return false;
}

void SdlRenderSubsystem::FindGraphicPaths(World& world) {
    // The paths follow the world's structure alone (which objects are active, their parents, their
    // order): found again only when it changed.
    if (graphicPathsStamp == world.StructureStamp()) return;
    graphicPathsStamp = world.StructureStamp();
    graphicPaths.clear();
    onGraphicPath.clear();
    // Up from every graphic on an active object until an object already on a path.
    for (Graphic* g : world.Active<Graphic>())
        for (SceneObject* o = g->gameObject(); onGraphicPath.insert(o).second;) {
            Transform* parent = o->transform()->parent();
            if (!parent) break;
            graphicPaths.push_back({parent->gameObject(), o, world.SceneIndex(o)});
            o = parent->gameObject();
        }
    std::sort(graphicPaths.begin(), graphicPaths.end(), [](const GraphicPath& a, const GraphicPath& b) {
        return a.parent != b.parent ? a.parent < b.parent : a.sceneIndex < b.sceneIndex;
    });
}

TTF_Font* SdlRenderSubsystem::FontFor(int px, bool bold) {
    if (!ttfReady) return nullptr;
    auto key = std::make_pair(px, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    std::string path = std::string(kFontDir) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) Debug::LogError("Font could not be opened: " + path + " (" + TTF_GetError() + ")");
    fonts[key] = f;
    return f;
}

void SdlRenderSubsystem::DrawText(const Text& text, const RectTransform& rt, Camera* cam, float th,
                                  Color color, Vector2 offset) {
    if (text.text.empty() || color.a <= 0) return;
    Rect r = rt.rect();
    Matrix4x4 m = WorldMatrix(&rt);
    Vector2 bl = Project(cam, m.MultiplyPoint({r.xMin() + offset.x, r.yMin() + offset.y, 0}), th);
    Vector2 tr = Project(cam, m.MultiplyPoint({r.xMax() + offset.x, r.yMax() + offset.y, 0}), th);
    Vector2 tl = Project(cam, m.MultiplyPoint({r.xMin() + offset.x, r.yMax() + offset.y, 0}), th);
    float pxPerUnit = r.height > 0 ? Vector2::Distance(bl, tl) / r.height : 1;
    int px = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pxPerUnit));
    if (px < 1) return;
    px = std::min(px, 512);
    float left = std::min(bl.x, tr.x), right = std::max(bl.x, tr.x);
    float top = std::min(bl.y, tr.y), bottom = std::max(bl.y, tr.y);
    int col = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    int wrap = std::max(0, static_cast<int>(right - left));
    auto key = std::make_tuple(text.text, px, text.bold, wrap * 4 + col);
    CachedText& ct = texts[key];
    if (!ct.texture) {
        TTF_Font* font = FontFor(px, text.bold);
        if (!font) return;
        TTF_SetFontWrappedAlign(font, col == 0
                                          ? TTF_WRAPPED_ALIGN_LEFT
                                          : (col == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT));
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), {255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        if (!s) return;
        ct.texture = SDL_CreateTextureFromSurface(renderer, s);
        ct.serial = ++serials;
        ct.width = s->w;
        ct.height = s->h;
        SDL_FreeSurface(s);
        if (!ct.texture) return;
        SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
    }
    ct.lastUsed = frame;
    float w = static_cast<float>(ct.width), h = static_cast<float>(ct.height);
    if (seen) {
        // The text's picture is placed in the rect by its alignment: within its own size of it.
        float ex = w / seenScale, ey = h / seenScale;
        for (Vector3 p : {Vector3{r.xMin() + offset.x, r.yMin() + offset.y, 0},
                          Vector3{r.xMax() + offset.x, r.yMax() + offset.y, 0},
                          Vector3{r.xMin() + offset.x, r.yMax() + offset.y, 0},
                          Vector3{r.xMax() + offset.x, r.yMin() + offset.y, 0}}) {
            Vector3 c = m.MultiplyPoint(p);
            seen->Add(c.x - ex, c.y - ey);
            seen->Add(c.x + ex, c.y + ey);
        }
    }
    float x = col == 0 ? left : (col == 1 ? (left + right - w) / 2 : right - w);
    float y = row == 0 ? top : (row == 1 ? (top + bottom - h) / 2 : bottom - h);
    Vector2 c[4] = {{x, y + h}, {x, y}, {x + w, y}, {x + w, y + h}};
    DrawQuad(c, {0, 0, 1, 1}, color, ct.texture, ct.serial);
}

void SdlRenderSubsystem::SyncScreen() {
    if (screenBehind.empty()) return;
    SDL_SetRenderTarget(renderer, screen);
    SDL_RenderSetClipRect(renderer, nullptr);
    for (const SDL_Rect& d : screenBehind) SDL_RenderCopy(renderer, picture, &d, &d);
    screenBehind.clear();
}

void SdlRenderSubsystem::ScreenDrawnOver() {
    SyncScreen();
    screenDrawnOver = true;
}

void SdlRenderSubsystem::AddToDigest(const void* data, std::size_t size) {
    Mix(digest, data, size);
}

void SdlRenderSubsystem::AfterFrame() {
    // Drawn over last frame but not this one: the kept picture put back is a change too.
    bool overdrawChanged = drawnOverBefore != screenDrawnOver;
    bool otherChanged = digest != lastDigest;
    pictureChanged = drawnChanged || otherChanged || overdrawChanged;
    moved = pictureChanged || drawnMoved;
    drawnChanged = drawnMoved = false;
    lastDigest = digest;
    digest = kDigestSeed;
    if (!window || !screen) return;
    // Nobody sees a hidden or minimised window; some drivers block its present until it is shown.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
        presentRequested = presentRequested || pictureChanged;
        return;
    }
    // The window keeps showing the last picture presented: the same picture is not presented again.
    if (!pictureChanged && !presentRequested) return;
    // What another backend drew over the screen is not among the mended rectangles.
    bool whole = unpresentedWhole || presentRequested || otherChanged || overdrawChanged || screenDrawnOver;
    presentRequested = false;
    ++presents;
    if (softwareWindow && !whole) {
        // The window's surface is the renderer's output: only the changed rectangles go to the
        // display, straight from the picture (nothing drew over this frame's screen or the last's).
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        for (const SDL_Rect& d : unpresented) SDL_RenderCopy(renderer, picture, &d, &d);
        SDL_RenderFlush(renderer);
        if (!unpresented.empty())
            SDL_UpdateWindowSurfaceRects(window, unpresented.data(), static_cast<int>(unpresented.size()));
    } else {
        SyncScreen();
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, screen, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    unpresented.clear();
    unpresentedWhole = false;
    SDL_SetRenderTarget(renderer, screen);
}

bool SdlRenderSubsystem::ReadScreen(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    if (!screen) {
        int ow, oh;
        OutputSize(ow, oh);
        if (ow <= 0 || oh <= 0 || !EnsureScreen(ow, oh)) return false;
        SDL_SetRenderTarget(renderer, screen);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SyncScreen();
    w = screenW;
    h = screenH;
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, screen);
    int rc = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    SDL_SetRenderTarget(renderer, previous);
    if (rc != 0) {
        Debug::LogError(std::string("Screen could not be read: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace Engine::Sdl
