// The render subsystem on SDL_Renderer (see SdlPlatform.h for the drawing order). Every frame is
// drawn into a screen-sized picture texture; the screen texture holds the picture with what the GUI
// pass drew over it, which is what is read back and, with a window, presented in AfterFrame. A
// frame that only mended rectangles of the picture leaves the screen behind there until it is read
// or drawn over, and a window on the software renderer takes those rectangles from the picture.
//
// Drawing is retained: each frame records what the cameras and canvases would draw as a list of
// plain commands (meshes and quads kept in a RenderStore), and each render target (the screen's
// picture, every camera's target texture) draws only from the first command that differs from the
// frame before (see KeptPicture.h). A camera whose target texture no visible raw image shows
// draws nothing. The screen's list is recorded over the frame before's (CommandList): what is the
// same is not written again, and a line whose mesh and fade did not change, or a sprite nothing it is
// drawn from changed (Drawable::quiet), seen through a camera whose view did not change, is passed
// over where it stands, so a finished stroke costs a frame nothing and a still sprite the check
// that it did not change. A UI object whose transform's numbers, fade,
// view and graphics are as they were, under a parent that did not change, records the commands it
// recorded before without building them, and a UI subtree told no change (Transform::TreeStamp) is
// not visited at all. SetFullRedraw(true) draws everything every frame,
// building nothing from kept state: the plain path the retained one must match pixel for pixel.
//
// A camera drawing into a texture that is orthographic, unrotated and clears to a solid colour
// (the magnifier, whose view follows the pointer every frame) draws the world into a layer of its
// own anchored to the world instead: texels at the camera's pixels per unit on a grid fixed in
// world space, covering what the camera can see (the bounds of everything it draws, rounded out to
// kLayerStep texels, so the layer moves only when the content leaves it). The layer's commands are
// recorded through the layer's fixed view, so a camera that moves changes none of them and the
// layer's kept picture mends only the live change; the camera's output is then the layer's
// rectangle under its view, snapped to whole texels, copied into the target, with the background
// colour around it. The anchor and size follow from what is drawn (world bounds found while
// recording), the same on a full redraw, which draws the layer from scratch and crops it the same
// way. A layer larger than kMostLayerTargets targets (or than a texture may be) keeps the camera
// drawing straight into its target.
#pragma once

#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "platform/backends/sdl/CommandList.h"
#include "platform/backends/sdl/KeptPicture.h"
#include "platform/backends/sdl/RenderStore.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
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
    SDL_Renderer* Renderer() const { return renderer; }
    SDL_Window* Window() const { return window; }
    // The drawable size in pixels.
    void OutputSize(int& w, int& h) const;
    // The renderer's own output in pixels (a window's drawable or the surface), whatever target
    // texture is set: SDL reports the target's size while one is set. False when it cannot tell.
    static bool OutputSizeOf(SDL_Renderer* renderer, int& w, int& h);

    // Whether the last frame's picture differs from the frame's before: what the cameras and canvases
    // drew changed (the retained drawing tells), or what other backends drew (mixed in with
    // AddToDigest) did. The first frame has changed. A window presents a frame only when it changed
    // or the window asked for it (RequestPresent).
    bool LastFramePictureChanged() const { return pictureChanged; }
    bool LastFrameChanged() const { return pictureChanged; }
    // Whether anything the last frame recorded differs from the frame before, though its pixels
    // may not (a quad moved less than a pixel): something is moving, so the loop keeps its pace.
    bool LastFrameMoved() const { return moved; }
    // Mixes what another backend drew into this frame (the immediate-mode GUI) into its digest.
    void AddToDigest(const void* data, std::size_t size);
    // The window needs the picture again though it did not change (shown, exposed, restored).
    void RequestPresent() { presentRequested = true; }
    // Frames presented to the window so far.
    std::int64_t Presents() const { return presents; }
    // Something else (the immediate-mode GUI) is about to draw over this frame's screen: the screen
    // catches up with the picture now, and the next frame puts the kept picture back first.
    void ScreenDrawnOver();
    static void SetFullRedraw(bool on) { fullRedraw = on; }
    static bool FullRedraw() { return fullRedraw; }
    // Commands drawn by the last frame into the screen's picture (0: it was kept as it was).
    std::size_t LastScreenCommandsDrawn() const { return screenKept.LastDrawn(); }
    // The rectangles the last frame mended in the screen's picture (empty: drawn whole or kept).
    const std::vector<SDL_Rect>& LastScreenMended() const { return screenKept.LastMended(); }
    // Quads the last frame drew into the screen's picture with the pixel blitter.
    std::size_t LastScreenBlitted() const { return screenKept.LastBlitted(); }
    // Rectangles the last frame copied into the screen's picture from those it kept (a pulse's).
    std::size_t LastScreenCopied() const { return screenKept.LastCopied(); }
    // UI objects whose quads the last frame took again as they were, built from nothing.
    std::size_t LastUIKept() const { return uiKept; }
    // UI subtrees the last frame kept as they stood without visiting them (see UIMemo).
    std::size_t LastUISubtreesKept() const { return uiSubtreesPassed; }
    // Cameras the last frame drew through a layer, and the texels their layers hold now.
    int LastLayeredCameras() const { return layeredCameras; }
    std::size_t LayerTexels() const;

private:
    struct UIMemo;
    struct CachedTexture {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::uint64_t serial = 0;  // a new value for every SDL texture made
        std::uint64_t content = 0; // render targets: the version of the picture drawn into it
        // Pictures: the box of texels with alpha > 0 (rows top-down, ends exclusive), found at upload.
        bool opaqueKnown = false;
        int opaque[4]{};
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
        std::uint64_t serial = 0;
    };
    // A texture as a draw command names it.
    struct TexRef {
        SDL_Texture* texture = nullptr;
        CachedTexture* entry = nullptr;
    };
    // One camera's draw, recorded.
    struct Drawable {
        Component* component;
        int kind; // 0 sprite, 1 line, 2 canvas
        int layer;
        int order;
        std::uint32_t line = 0;   // a line's slot in the store, its mesh found this frame
        std::uint32_t sprite = 0; // a sprite's place in the draw list's sprites
        // A line that nothing it is drawn from changed this frame (mesh, fade; no texture), or a
        // sprite that nothing it is drawn from changed since it was last drawn: through a camera
        // whose view did not change it records what it recorded the frame before.
        bool quiet = false;
    };
    // Where a camera's layer lies on the world's texel grid.
    struct LayerPlace {
        float scale = 0; // texels per world unit
        int left = 0, top = 0, width = 0, height = 0;
        bool operator==(const LayerPlace&) const = default;
    };
    struct CameraTarget {
        KeptPicture kept;
        CommandList list; // drawn straight into the target
        CommandList layerList;
        std::uint64_t serial = 0;
        std::int64_t lastUsed = 0;
        // The layer, while the camera draws through one (layer non-null).
        SDL_Texture* layer = nullptr;
        LayerPlace place;
        KeptPicture layerKept;
        SDL_Rect crop{}; // the layer's rectangle last copied into the target
        bool cropped = false;

        CameraTarget() = default;
        CameraTarget(const CameraTarget&) = delete;
        CameraTarget& operator=(const CameraTarget&) = delete;
        ~CameraTarget();
        void DropLayer();
    };
    // World bounds of what a camera records, gathered while it records.
    struct WorldBox {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool any = false, far = false; // far: a point that is not a finite number
        void Add(float x, float y);
        void Add(const WorldBox& o); // the same as adding every point o was given
    };
    struct Target {
        SDL_Texture* texture;
        int width, height;
    };

    TexRef TextureFor(const std::shared_ptr<Texture>& tex);
    // Copies the rectangles where the screen lags the picture into it; leaves the screen the target.
    void SyncScreen();
    bool EnsureScreen(int w, int h);
    // Records a camera's draw into `out` (tw x th: its target's size).
    void RecordCamera(Camera& cam, const std::vector<Canvas*>& canvases, float tw, float th);
    // The same through a given view and clip rectangle (th: the height of what is drawn into).
    void RecordView(Camera& cam, const std::vector<Canvas*>& canvases, const SDL_Rect& clip,
                    const ViewProjection& projection, float th);
    // Draws a camera into its target texture, through a layer when it suits (see above); true when
    // the target was drawn to.
    bool ComposeTarget(Camera& cam, CameraTarget& target, TexRef t, const std::vector<Canvas*>& canvases,
                       bool clears, bool alone);
    // Where the layer of a camera seeing `box` at `scale` texels per unit lies; false when it
    // would be too large (for a tw x th target) or far.
    static bool PlaceLayer(const WorldBox& box, float scale, int tw, int th, LayerPlace& place);
    void DrawSprite(SpriteRenderer& s, Camera& cam, float targetH);
    void DrawLine(LineRenderer& l, std::uint32_t slot, Camera& cam);
    // cam: the camera the canvas is seen through; null for an overlay.
    void DrawCanvas(Canvas& root, Camera* cam, float targetH);
    // parentChanged: when the parent's place, rect or fade last changed (a UI visit's count; 0 for a
    // root). True when everything in its subtree was taken as it stood (nothing drawn every time).
    bool DrawUIObject(SceneObject* o, Camera* cam, float targetH, float alpha, std::uint64_t parentChanged,
                      UIMemo* memo = nullptr);
    // The objects between a canvas and the graphics on active objects below it, so that drawing a
    // canvas visits only those (a canvas holding thousands of strokes, which draw through their
    // renderers, has few graphics); the full redraw walks every object.
    void FindGraphicPaths(World& world);
    // Corners in target pixels: bottom-left, top-left, top-right, bottom-right; uv.y is the top row.
    void DrawQuad(const Vector2 corners[4], Rect uv, Color color, TexRef tex);
    void DrawQuad(const Vector2 corners[4], Rect uv, Color color, SDL_Texture* tex, std::uint64_t textId);
    // The quad's command; false when it draws nothing.
    bool MakeQuad(const Vector2 corners[4], Rect uv, Color color, SDL_Texture* tex, std::uint64_t textId,
                  DrawCommand& q);
    Vector2 Project(const Camera* cam, Vector3 world, float targetH);
    const Matrix4x4 WorldMatrix(const Transform* t);
    float Alpha(const SceneObject* o);
    void DrawText(const Text& text, const RectTransform& rt, Camera* cam, float targetH, Color color,
                  Vector2 offset);
    TTF_Font* FontFor(int pixelSize, bool bold);
    void Purge();

    static SdlRenderSubsystem* current;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Surface* surface;
    SDL_Texture* screen = nullptr;
    int screenW = 0, screenH = 0;
    std::unordered_map<const Texture*, CachedTexture> textures;
    std::map<std::tuple<std::string, int, bool, int>, CachedText> texts;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::int64_t frame = 0;
    bool ttfReady = false;

    static inline bool fullRedraw = false;
    RenderStore store;
    std::vector<Drawable> drawables;          // this frame's, in scene order
    std::vector<Engine::Renderer*> renderers; // this frame's active ones, in scene order
    // What lets a frame take the frame before's drawables as they stand but for the renderers told
    // changed (RenderChanges): the world's structure and the frame they were found in, the ones
    // looked at every frame ("loud": canvases, lines that changed then or are always checked:
    // points not in world space, an animator of their own), the canvases, what the quiet lines
    // were drawn with that is not told (their materials, their parents' fades), and every sprite
    // with what it was last drawn from that is not told.
    struct DrawList {
        std::uint64_t build = 0; // counts the times drawables were found anew
        std::uint64_t structure = 0;
        std::int64_t frame = -1;
        std::vector<std::uint32_t> loud; // indices into drawables, ascending
        std::vector<Canvas*> canvases;
        struct MaterialState {
            std::shared_ptr<const Material> material; // held: the lines may let it go
            const Texture* texture;
            Color color;
        };
        std::vector<MaterialState> materials;
        std::vector<std::pair<const Animator*, float>> fades; // every active animator's (-1: disabled)
        std::uint64_t fadeChanges = 0; // Animator::FadeChanges() when the fades were last looked at
        std::vector<std::pair<const SceneObject*, float>> parents; // of quiet lines, with their fade
        std::unordered_set<const SceneObject*> parentSet;
        const Material* lastMaterial = nullptr;
        const SceneObject* lastParent = nullptr;
        // A sprite is drawn again only when told changed or when one of these moved: its
        // transform's world stamp, its sprite's rectangle, pivot and picture (its upload's version
        // and size), its material's colour and its fade. One whose picture is not uploaded yet or
        // is a render target (drawn into unseen) never stands.
        struct SpriteState {
            std::uint32_t index = 0; // into drawables
            const Transform* transform = nullptr;
            std::uint64_t stamp = 0;
            // Held, so that a sprite whose renderer was told of another still reads what it had,
            // and no other comes to their addresses.
            std::shared_ptr<const Sprite> sprite;
            std::shared_ptr<const Texture> texture;
            std::shared_ptr<const Material> material;
            Rect rect;
            Vector2 pivot;
            float pixelsPerUnit = 0;
            std::uint64_t version = 0;
            int width = 0, height = 0;
            Color materialColor;
            float alpha = 1;
            bool stands = false;
            // Whether the sprite, picture and material are as taken.
            bool Holds() const;
        };
        std::vector<SpriteState> sprites;
        std::vector<std::uint32_t> spritesDrawn; // this frame's sprites not taken as they stood
    } drawList;
    bool drawablesKept = false; // this frame's drawables are the frame before's, refreshed in place
    // Finds this frame's drawables from the frame before's and the changes told; false when they
    // must be found anew (a change it cannot take in place).
    bool KeepDrawables(World& world, const RenderChanges::Taken& changes,
                       const std::vector<Canvas*>& canvases);
    // Notes what KeepDrawables needs of drawables found anew.
    void NoteDrawables(World& world, const std::vector<Canvas*>& canvases);
    // A line taken as it stands from now on: what it is drawn with that no one tells is watched.
    void NoteQuiet(const LineRenderer& l, const RenderStore::Line& e);
    // What a sprite about to be drawn is drawn from that no one tells.
    void TakeSprite(DrawList::SpriteState& state, const SpriteRenderer& s);
    struct GraphicPath {
        const SceneObject* parent;
        SceneObject* child; // on the way to a graphic
        std::int64_t sceneIndex;
        UIMemo* memo = nullptr; // the child's, once found (until a memo is given up)
    };
    std::vector<GraphicPath> graphicPaths; // by parent, then in scene order
    // What a UI object drew when last visited, and what it was drawn from: what its children's
    // place follows (the list, view and fade it is drawn into, its transform's own numbers; tkey)
    // and what only its own quads follow (its graphics, tint and shadows; gkey). While both are the
    // same, and its parent did not change since, its quads are its commands again. The pictures the
    // keys name are held, so no other can come to their address. Text and quads showing a render
    // target are drawn every time (held: false).
    //
    // A subtree is not visited at all while nothing in it was told changed (its transform's
    // TreeStamp held), its parent did not change, everything in it was taken as it stood, and the
    // list being recorded stands where the subtree's commands began the recording before: they are
    // passed over where they stand (CommandList::Skip), even after a change before them (a pulse).
    struct UIMemo {
        std::vector<std::uint32_t> tkey, gkey;
        std::vector<std::shared_ptr<const void>> holds;
        std::vector<DrawCommand> commands;
        std::uint64_t seenAt = 0, changedAt = 0; // visit counts
        std::int64_t lastUsed = 0;
        bool held = false;
        // The subtree as last recorded or kept: its tree stamp then, the recording and the commands
        // it gave there, the objects in it that drew, and whether all of it was taken as it stood.
        std::uint64_t treeSeen = 0;
        const CommandList* list = nullptr;
        std::uint64_t recording = 0;
        std::size_t begin = 0, end = 0;
        std::size_t drawn = 0;
        bool subtreeHeld = false;
    };
    std::unordered_map<const SceneObject*, UIMemo> uiMemos;
    std::vector<std::uint32_t> uiKey;                 // the key being written
    std::vector<std::shared_ptr<const void>> uiHolds; // and the pictures it names
    std::uint64_t uiVisits = 0;
    std::size_t uiKept = 0, uiSubtreesPassed = 0;
    bool uiUnheld = false;   // what is being drawn cannot be taken again as it stands
    std::size_t uiDrawn = 0; // objects that drew in the subtrees being visited
    // Subtrees may be kept unvisited this frame: the structure and every texture's pixels are as
    // they were the frame before (what is not told to a tree).
    bool uiSubtreesKept = false;
    std::uint64_t uiStructure = 0, uiTextureChanges = 0;
    std::unordered_set<const SceneObject*> onGraphicPath;
    std::uint64_t graphicPathsStamp = 0; // the structure stamp they were found under
    CommandList* out = nullptr;          // the list being recorded
    std::vector<std::pair<std::size_t, CachedTexture*>> targetUses; // render targets the screen shows
    // The camera being recorded, and its projection.
    const Camera* viewCamera = nullptr;
    ViewProjection view;
    SDL_Rect viewClip{}; // its clip rectangle in target pixels
    std::uint64_t viewStamp = 0;
    WorldBox* seen = nullptr; // the bounds being gathered, while a layer's camera records
    float seenScale = 1;      // and its texels per world unit
    int layeredCameras = 0;
    CommandList screenList;
    std::int64_t lastChecked = -1; // the frame before this one that checked the lines
    KeptPicture screenKept;
    SDL_Texture* picture = nullptr; // the screen without the GUI drawn over it
    // Where the screen still shows an older picture: a mended frame leaves the screen behind until
    // it is read or drawn over, so a window's mended rectangles are copied once, from the picture.
    std::vector<SDL_Rect> screenBehind;
    std::map<std::int64_t, CameraTarget> cameraTargets;
    // A camera's items as last sorted: what they were (renderer, sorting order) and their order;
    // and, from its last kept recording, into which list, where each item's commands ended there
    // and (recording a layer) the world bounds each gave, so that a run of quiet lines is passed
    // over as it stands.
    struct SortedItems {
        std::vector<std::pair<const Component*, int>> keys;
        std::vector<std::uint32_t> order;
        bool inOrder = true; // order is 0, 1, 2, ...
        std::int64_t lastUsed = 0;
        const CommandList* list = nullptr;
        std::uint64_t recording = 0; // the list's
        std::int64_t frame = -1;
        std::uint64_t viewStamp = 0;
        SDL_Rect clip{};
        std::size_t begin = 0;           // where its items' commands began
        std::vector<std::uint32_t> ends; // after each sorted item
        std::vector<WorldBox> boxes;     // of each sorted item, while a layer's bounds are found
        // The sorted items themselves, found from drawables of build `build` through a camera of
        // this mask with these canvases; and each drawable's place among them (-1: not seen).
        std::uint64_t build = 0;
        int cullingMask = 0;
        std::vector<Canvas*> canvases;
        std::vector<const Drawable*> items;
        std::vector<std::int32_t> itemOf;
    };
    std::unordered_map<std::int64_t, SortedItems> sortedItems;
    std::uint64_t serials = 0;
    bool screenDrawnOver = false, drawnOverBefore = false;
    bool drawnChanged = true; // what Render drew this frame changed
    bool drawnMoved = true;   // what Render recorded this frame differs from the frame before's
    bool moved = true;
    std::uint64_t digest, lastDigest = 0;
    bool pictureChanged = true, presentRequested = true;
    // The rectangles of the screen changed since the last present (or the whole of it), and whether
    // the window is the software renderer's own surface (then only those rectangles are sent).
    std::vector<SDL_Rect> unpresented;
    bool unpresentedWhole = true;
    bool softwareWindow = false;
    bool softwareDrawing = false; // SDL's software renderer draws (headless, or on a window's surface)
    std::int64_t presents = 0;
};

} // namespace Engine::Sdl
