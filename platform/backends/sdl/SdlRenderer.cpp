#include "platform/backends/sdl/SdlRenderer.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Physics.h"
#include "platform/backends/sdl/LineMesh.h"
#include "platform/backends/sdl/SoftwareGeometry.h"
#include "platform/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Sdl {

SdlRenderSubsystem* SdlRenderSubsystem::current = nullptr;

namespace {

SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// World to target pixels (y down) through a camera, or overlay canvas space (already pixels).
Vector2 Project(const Camera* cam, Vector3 w, float targetH) {
    if (cam) {
        Vector3 s = cam->WorldToScreenPoint(w);
        return {s.x, targetH - s.y};
    }
    return {w.x, targetH - w.y};
}

const char* kFontDir = BRUSHWIX_FONT_DIR;

constexpr std::uint64_t kDigestSeed = 0xcbf29ce484222325ull;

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

template <class T> void MixValue(std::uint64_t& h, const T& value) {
    Mix(h, &value, sizeof value);
}

} // namespace

SdlRenderSubsystem::SdlRenderSubsystem(SDL_Window* w, SDL_Renderer* r, SDL_Surface* s)
    : window(w), renderer(r), surface(s), digest(kDigestSeed) {
    current = this;
    Assets::prefetchEnabled = true;
    ttfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady)
        Debug::LogError(std::string("Text disabled: SDL_ttf could not start (") + TTF_GetError() + ")");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
    if (screen && screenW == w && screenH == h) return true;
    if (screen) SDL_DestroyTexture(screen);
    screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    screenW = w;
    screenH = h;
    if (!screen) {
        Debug::LogError(std::string("Screen texture could not be made: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
    return true;
}

SDL_Texture* SdlRenderSubsystem::TextureFor(const std::shared_ptr<Texture>& tex) {
    if (!tex || tex->width <= 0 || tex->height <= 0) return nullptr;
    if (tex->PixelsPending() && !tex->isRenderTarget) {
        // Decoded at first use; a re-decode of released pixels keeps the version and the upload.
        auto it = textures.find(tex.get());
        bool uploaded = it != textures.end() && it->second.texture && it->second.version == tex->version &&
                        !it->second.owner.expired() && it->second.owner.lock() == tex;
        if (uploaded) return it->second.texture;
        tex->EnsurePixels(false);
    }
    CachedTexture& e = textures[tex.get()];
    bool stale =
        e.owner.expired() || e.owner.lock() != tex || e.width != tex->width || e.height != tex->height;
    if (!tex->isRenderTarget && e.version != tex->version) stale = true;
    if (e.texture && !stale) return e.texture;
    if (e.texture) {
        Dropped(e.texture);
        SDL_DestroyTexture(e.texture);
    }
    e = CachedTexture{tex, nullptr, tex->version, tex->width, tex->height};
    if (tex->isRenderTarget) {
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tex->width,
                                      tex->height);
    } else {
        std::size_t need = static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height) * 4;
        if (tex->pixels.size() < need) return nullptr; // not decoded: nothing to show
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width,
                                      tex->height);
        if (e.texture) SDL_UpdateTexture(e.texture, nullptr, tex->pixels.data(), tex->width * 4);
        if (e.texture) tex->ReleasePixels(); // the renderer's copy is the one drawn from now on
    }
    if (!e.texture) {
        Debug::LogError("Texture could not be made: " + tex->path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    Made(e.texture);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return e.texture;
}

void SdlRenderSubsystem::Purge() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            Dropped(it->second.texture);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.lastUsed < frame - 120) {
            Dropped(it->second.texture);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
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
    MixValue(digest, w);
    MixValue(digest, h);
    SDL_SetRenderTarget(renderer, screen);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    std::vector<Camera*> cameras;
    for (Camera* c : world.Active<Camera>())
        if (c->enabled) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    std::vector<Canvas*> roots, overlays;
    for (Canvas* c : world.Active<Canvas>()) {
        if (!c->enabled || CanvasLayout::RootCanvas(c->gameObject()) != c) continue;
        if (CanvasLayout::CanvasCamera(c))
            roots.push_back(c);
        else
            overlays.push_back(c);
    }
    for (Camera* cam : cameras) {
        std::vector<Canvas*> mine;
        for (Canvas* c : roots)
            if (c->renderMode == RenderMode::WorldSpace || CanvasLayout::CanvasCamera(c) == cam)
                mine.push_back(c);
        DrawCamera(*cam, mine);
    }
    SDL_SetRenderTarget(renderer, screen);
    SDL_RenderSetClipRect(renderer, nullptr);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : overlays) DrawCanvas(*c, nullptr, static_cast<float>(h));
    if (frame % 60 == 0) Purge();
}

void SdlRenderSubsystem::DrawCamera(Camera& cam, const std::vector<Canvas*>& canvases) {
    float tw = static_cast<float>(screenW), th = static_cast<float>(screenH);
    if (cam.targetTexture) {
        SDL_Texture* t = TextureFor(cam.targetTexture);
        if (!t) return;
        SDL_SetRenderTarget(renderer, t);
        tw = static_cast<float>(cam.targetTexture->width);
        th = static_cast<float>(cam.targetTexture->height);
    } else {
        SDL_SetRenderTarget(renderer, screen);
    }
    SDL_Rect clip{static_cast<int>(std::lround(cam.rect.x * tw)),
                  static_cast<int>(std::lround(th - (cam.rect.y + cam.rect.height) * th)),
                  static_cast<int>(std::lround(cam.rect.width * tw)),
                  static_cast<int>(std::lround(cam.rect.height * th))};
    SDL_RenderSetClipRect(renderer, &clip);
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_Color bg = ToSdl(cam.backgroundColor);
        SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRect(renderer, &clip);
        MixTarget();
        MixValue(digest, bg);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    struct Item {
        int order;
        Component* c;
    };
    std::vector<Item> items;
    auto visible = [&](const SceneObject* o) {
        return o->layer >= 0 && o->layer < 32 && (cam.cullingMask & (1 << o->layer)) != 0;
    };
    // The active renderers in scene order, each object's canvas (when it is one of this camera's)
    // after its renderers.
    World& world = World::Current();
    auto canvasAfter = [&](std::size_t& next, std::int64_t upTo) {
        for (; next < canvases.size() && world.SceneIndex(canvases[next]->gameObject()) <= upTo; ++next)
            if (visible(canvases[next]->gameObject()))
                items.push_back({canvases[next]->sortingOrder, canvases[next]});
    };
    std::size_t nextCanvas = 0;
    for (Engine::Renderer* r : world.Active<Engine::Renderer>()) {
        canvasAfter(nextCanvas, world.SceneIndex(r->gameObject()) - 1);
        if (r->enabled && visible(r->gameObject())) items.push_back({r->sortingOrder, r});
    }
    canvasAfter(nextCanvas, INT64_MAX);
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    for (auto& it : items) {
        if (auto* s = ComponentCast<SpriteRenderer>(it.c))
            DrawSprite(*s, cam, th);
        else if (auto* l = ComponentCast<LineRenderer>(it.c))
            DrawLine(*l, cam, th);
        else if (auto* cv = ComponentCast<Canvas>(it.c))
            DrawCanvas(*cv, &cam, th);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderSubsystem::DrawQuad(const Vector2 c[4], Rect uv, Color color, SDL_Texture* tex) {
    SDL_Color col = ToSdl(color);
    if (col.a == 0) return;
    float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
    SDL_Vertex v[4] = {
        {{c[0].x, c[0].y}, col, {u0, vBottom}},
        {{c[1].x, c[1].y}, col, {u0, vTop}},
        {{c[2].x, c[2].y}, col, {u1, vTop}},
        {{c[3].x, c[3].y}, col, {u1, vBottom}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Submit(tex, v, 4, idx, 6);
}

std::uint64_t SdlRenderSubsystem::SerialOf(SDL_Texture* t) const {
    auto it = serials.find(t);
    return it == serials.end() ? 0 : it->second;
}

void SdlRenderSubsystem::MixTarget() {
    MixValue(digest, SerialOf(SDL_GetRenderTarget(renderer)));
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(renderer, &clip);
    MixValue(digest, clip);
}

void SdlRenderSubsystem::Submit(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* indices,
                                int indexCount) {
    MixTarget();
    MixValue(digest, SerialOf(tex));
    Mix(digest, v, sizeof(SDL_Vertex) * static_cast<std::size_t>(count));
    Mix(digest, indices, sizeof(int) * static_cast<std::size_t>(indexCount));
    SoftwareGeometry::Submit(renderer, tex, v, count, indices, indexCount);
}

void SdlRenderSubsystem::AddToDigest(const void* data, std::size_t size) {
    Mix(digest, data, size);
}

void SdlRenderSubsystem::DrawSprite(SpriteRenderer& s, Camera& cam, float th) {
    if (!s.sprite) return;
    const Sprite& sp = *s.sprite;
    // A sprite collider tests these pixels: keep them after the upload rather than decode again.
    if (sp.texture && sp.texture->PixelsPending() && s.GetComponent<SpriteCollider2D>())
        sp.texture->readOnCpu = true;
    SDL_Texture* tex = TextureFor(sp.texture);
    if (!tex) return;
    float ppu = sp.pixelsPerUnit > 0 ? sp.pixelsPerUnit : 100;
    float w = sp.rect.width / ppu, h = sp.rect.height / ppu;
    float x0 = -sp.pivot.x * w, y0 = -sp.pivot.y * h;
    Matrix4x4 m = s.transform()->localToWorldMatrix();
    Vector3 local[4] = {{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
    Vector2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = Project(&cam, m.MultiplyPoint(local[i]), th);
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
    Color col = s.color * (s.material ? s.material->color : Color{1, 1, 1, 1});
    col.a *= Animator::AlphaInHierarchy(s.gameObject());
    DrawQuad(c, uv, col, tex);
}

void SdlRenderSubsystem::DrawLine(LineRenderer& l, Camera& cam, float th) {
    LineMesh mesh = LineMesh::Build(l);
    if (mesh.Empty()) return;
    SDL_Texture* tex = l.material ? TextureFor(l.material->mainTexture) : nullptr;
    float alpha = Animator::AlphaInHierarchy(l.gameObject());
    vertexScratch.clear();
    vertexScratch.reserve(mesh.vertices.size());
    float z = l.transform()->position().z;
    for (auto& v : mesh.vertices) {
        Vector2 p = Project(&cam, {v.position.x, v.position.y, z}, th);
        Color c = v.color;
        c.a *= alpha;
        vertexScratch.push_back({{p.x, p.y}, ToSdl(c), {v.uv.x, v.uv.y}});
    }
    Submit(tex, vertexScratch.data(), static_cast<int>(vertexScratch.size()), mesh.indices.data(),
           static_cast<int>(mesh.indices.size()));
}

void SdlRenderSubsystem::DrawCanvas(Canvas& root, Camera* cam, float th) {
    Transform* parent = root.transform()->parent();
    float alpha = parent ? Animator::AlphaInHierarchy(parent->gameObject()) : 1.f;
    DrawUIObject(root.gameObject(), cam, th, alpha);
}

void SdlRenderSubsystem::DrawUIObject(SceneObject* o, Camera* cam, float th, float alpha) {
    if (!o->activeSelf()) return;
    for (Animator* a : o->GetComponents<Animator>())
        if (a->enabled) alpha *= a->alpha;
    auto* rt = dynamic_cast<RectTransform*>(o->transform());
    if (rt && alpha > 0) {
        Color tint{1, 1, 1, 1};
        for (Button* b : o->GetComponents<Button>())
            if (b->enabled)
                tint = b->interactable ? (b->pressed ? b->pressedColor : b->normalColor) : b->disabledColor;
        std::vector<Shadow*> shadows;
        for (Shadow* s : o->GetComponents<Shadow>())
            if (s->enabled) shadows.push_back(s);
        Matrix4x4 m = rt->localToWorldMatrix();
        for (Graphic* g : o->GetComponents<Graphic>()) {
            if (!g->enabled) continue;
            Color color = g->color * tint;
            color.a *= alpha;
            if (auto* text = dynamic_cast<Text*>(g)) {
                for (Shadow* s : shadows) {
                    Color sc = s->effectColor;
                    sc.a *= color.a;
                    DrawText(*text, *rt, cam, th, sc, s->effectDistance);
                }
                DrawText(*text, *rt, cam, th, color, {});
                continue;
            }
            Rect r = rt->rect();
            SDL_Texture* tex = nullptr;
            Rect uv{0, 0, 1, 1};
            if (auto* img = dynamic_cast<Image*>(g)) {
                if (img->sprite) {
                    const Sprite& sp = *img->sprite;
                    tex = TextureFor(sp.texture);
                    if (tex) {
                        float texW = static_cast<float>(sp.texture->width),
                              texH = static_cast<float>(sp.texture->height);
                        uv = {sp.rect.x / texW, 1 - (sp.rect.y + sp.rect.height) / texH, sp.rect.width / texW,
                              sp.rect.height / texH};
                    }
                    if (img->preserveAspect && sp.rect.width > 0 && sp.rect.height > 0 && r.width > 0 &&
                        r.height > 0) {
                        float aspect = sp.rect.width / sp.rect.height;
                        if (r.width / r.height > aspect) {
                            float nw = r.height * aspect;
                            r.x += (r.width - nw) * rt->pivot.x;
                            r.width = nw;
                        } else {
                            float nh = r.width / aspect;
                            r.y += (r.height - nh) * rt->pivot.y;
                            r.height = nh;
                        }
                    }
                }
            } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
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
                for (int i = 0; i < 4; ++i) out[i] = Project(cam, m.MultiplyPoint(local[i]), th);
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
    }
    Transform* t = o->transform();
    for (int i = 0; i < t->childCount(); ++i) DrawUIObject(t->GetChild(i)->gameObject(), cam, th, alpha);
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
    Matrix4x4 m = rt.localToWorldMatrix();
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
        ct.width = s->w;
        ct.height = s->h;
        SDL_FreeSurface(s);
        if (!ct.texture) return;
        Made(ct.texture);
        SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
    }
    ct.lastUsed = frame;
    float w = static_cast<float>(ct.width), h = static_cast<float>(ct.height);
    float x = col == 0 ? left : (col == 1 ? (left + right - w) / 2 : right - w);
    float y = row == 0 ? top : (row == 1 ? (top + bottom - h) / 2 : bottom - h);
    Vector2 c[4] = {{x, y + h}, {x, y}, {x + w, y}, {x + w, y + h}};
    DrawQuad(c, {0, 0, 1, 1}, color, ct.texture);
}

void SdlRenderSubsystem::AfterFrame() {
    pictureChanged = digest != lastDigest;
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
    presentRequested = false;
    ++presents;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, screen, nullptr, nullptr);
    SDL_RenderPresent(renderer);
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
