// The render subsystem on SDL_Renderer (see SdlPlatform.h for the drawing order). Every frame is
// drawn into a screen-sized target texture, so the frame can be read back after the GUI pass and,
// with a window, is copied to it and presented in AfterFrame.
#pragma once

#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Engine::Sdl {

class SdlRenderSubsystem : public Subsystem {
public:
    // Takes ownership of all three (window and surface may be null).
    SdlRenderSubsystem(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface);
    ~SdlRenderSubsystem() override;
    static SdlRenderSubsystem* Current() { return current; }

    int Order() const override { return 1000; }
    void Render() override;
    void AfterFrame() override;

    bool ReadScreen(std::vector<std::uint8_t>& rgba, int& w, int& h);
    // Whether the last frame's picture differs from the frame's before: a digest of everything the
    // frame drew (targets, clips, clears, vertices, colours, textures by content, and what other
    // backends add with AddToDigest) against the last one. The first frame has changed. A window
    // presents a frame only when it changed or the window asked for it (RequestPresent).
    bool LastFramePictureChanged() const { return pictureChanged; }
    // Mixes what another backend drew into this frame (the immediate-mode GUI) into its digest.
    void AddToDigest(const void* data, std::size_t size);
    // The window needs the picture again though it did not change (shown, exposed, restored).
    void RequestPresent() { presentRequested = true; }
    // Frames presented to the window so far.
    std::int64_t Presents() const { return presents; }
    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Window* Window() const { return window; }
    // The drawable size in pixels.
    void OutputSize(int& w, int& h) const;
    // The renderer's own output in pixels (a window's drawable or the surface), whatever target
    // texture is set: SDL reports the target's size while one is set. False when it cannot tell.
    static bool OutputSizeOf(SDL_Renderer* renderer, int& w, int& h);

private:
    struct CachedTexture {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    struct Target {
        SDL_Texture* texture;
        int width, height;
    };

    SDL_Texture* TextureFor(const std::shared_ptr<Texture>& tex);
    bool EnsureScreen(int w, int h);
    void DrawCamera(Camera& cam, const std::vector<Canvas*>& canvases);
    void DrawSprite(SpriteRenderer& s, Camera& cam, float targetH);
    void DrawLine(LineRenderer& l, Camera& cam, float targetH);
    // cam: the camera the canvas is seen through; null for an overlay.
    void DrawCanvas(Canvas& root, Camera* cam, float targetH);
    void DrawUIObject(SceneObject* o, Camera* cam, float targetH, float alpha);
    // Corners in target pixels: bottom-left, top-left, top-right, bottom-right; uv.y is the top row.
    void DrawQuad(const Vector2 corners[4], Rect uv, Color color, SDL_Texture* tex);
    void DrawText(const Text& text, const RectTransform& rt, Camera* cam, float targetH, Color color,
                  Vector2 offset);
    TTF_Font* FontFor(int pixelSize, bool bold);
    void Purge();
    // Draws triangles and mixes them, with the target and clip they land in, into the digest.
    void Submit(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* indices, int indexCount);
    void MixTarget();
    // Textures by content: each SDL texture made gets a new serial, so a texture remade at the
    // same address still reads as new.
    void Made(SDL_Texture* t) { serials[t] = ++lastSerial; }
    void Dropped(SDL_Texture* t) { serials.erase(t); }
    std::uint64_t SerialOf(SDL_Texture* t) const;

    static SdlRenderSubsystem* current;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Surface* surface;
    SDL_Texture* screen = nullptr;
    int screenW = 0, screenH = 0;
    std::map<const Texture*, CachedTexture> textures;
    std::map<std::tuple<std::string, int, bool, int>, CachedText> texts;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::vector<SDL_Vertex> vertexScratch;
    std::unordered_map<SDL_Texture*, std::uint64_t> serials;
    std::uint64_t lastSerial = 0;
    std::uint64_t digest, lastDigest = 0;
    bool pictureChanged = true, presentRequested = true;
    std::int64_t presents = 0;
    std::int64_t frame = 0;
    bool ttfReady = false;
};

} // namespace Engine::Sdl
