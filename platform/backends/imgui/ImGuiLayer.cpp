#include "platform/backends/imgui/ImGuiLayer.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/backends/imgui/AdPlaceholders.h"
#include "platform/backends/imgui/ImGuiBackend.h"
#include "platform/backends/sdl/SdlPlatform.h"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>
#include <memory>
#include <vector>

namespace Engine {

namespace {

const char guiCapture = 0; // its address identifies the GUI's pointer capture

struct LayerState {
    ImGuiContext* context = nullptr;
    SDL_Renderer* attached = nullptr;
    bool explicitAttach = false;
    bool inFrame = false;
    bool releasePending = false; // a press and release seen in one frame: release on the next
    bool drewLast = false;       // the last GUI frame drew something
};
LayerState layer;

// Contexts whose renderer vanished before they could be shut down: kept, never touched again.
std::vector<ImGuiContext*>& AbandonedContexts() {
    static std::vector<ImGuiContext*> v;
    return v;
}

void AttachRenderer(SDL_Renderer* renderer) {
    if (layer.attached == renderer) return;
    if (layer.attached) ImGui_ImplSDLRenderer_Shutdown();
    layer.attached = renderer;
    if (renderer) ImGui_ImplSDLRenderer_Init(renderer);
}

class ImGuiSubsystem : public Subsystem {
public:
    ImGuiSubsystem() : previous(GUI::backend) { GUI::backend = &backend; }
    ~ImGuiSubsystem() override {
        GUI::backend = previous;
        if (layer.explicitAttach || !layer.attached) return;
        // The SDL screen closes with its world; the world's subsystems go in order, this one first.
        if (Sdl::Renderer() == layer.attached) {
            AttachRenderer(nullptr);
        } else {
            AbandonedContexts().push_back(layer.context);
            ImGui::SetCurrentContext(nullptr);
            layer.context = nullptr;
            layer.attached = nullptr;
        }
    }
    ImGuiSubsystem(const ImGuiSubsystem&) = delete;
    ImGuiSubsystem& operator=(const ImGuiSubsystem&) = delete;

    int Order() const override { return 100; }

    void InputStep() override {
        TickAdPlaceholders();
        // A press that begins on a GUI area belongs to the GUI, to its release.
        bool began = false;
        for (int b = 0; b < 3; ++b) began = began || Input::RawMouseButtonDown(b);
        if (!began) return;
        Vector3 m = Input::mousePosition();
        if (backend.Covers({m.x, static_cast<float>(Screen::height) - m.y})) Input::Capture(&guiCapture);
    }

    void GUI() override {
        // With no hook to call and no placeholder shown, a GUI frame draws nothing; after one that
        // drew nothing as well it changes nothing either, and ImGui's own frame is not free.
        if (!World::Current().HasGUIHooks() && !AdPlaceholdersShown() && !layer.drewLast) return;
        if (!layer.explicitAttach) AttachRendererIfChanged();
        ImGuiLayer::NewFrame();
        backend.BeginFrame();
        World::Current().CallOnGUI();
        backend.EndFrame();
        DrawAdPlaceholders();
        ImGuiLayer::Render();
    }

private:
    static void AttachRendererIfChanged() {
        SDL_Renderer* r = Sdl::Renderer();
        if (r == layer.attached) return;
        ImGuiLayer::EnsureContext();
        AttachRenderer(r);
    }
    ImGuiBackend backend;
    GUI::Backend* previous;
};

const bool registered = [] {
    World::RegisterSubsystemFactory([] { return std::make_unique<ImGuiSubsystem>(); });
    return true;
}();

} // namespace

void ImGuiLayer::EnsureContext() {
    if (layer.context) return;
    IMGUI_CHECKVERSION();
    layer.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing is written next to the program
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h); // builds the atlas: measuring works headless
    ImGui::StyleColorsDark();
}

void ImGuiLayer::Attach(SDL_Window* /*window*/, SDL_Renderer* renderer) {
    EnsureContext();
    layer.explicitAttach = renderer != nullptr;
    AttachRenderer(renderer);
}

void ImGuiLayer::Detach() {
    if (!layer.context) return;
    AttachRenderer(nullptr);
    layer.explicitAttach = false;
}

void ImGuiLayer::NewFrame() {
    EnsureContext();
    if (layer.inFrame) Render();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(std::max(Screen::width, 1)),
                      static_cast<float>(std::max(Screen::height, 1))};
    io.DeltaTime = Time::deltaTime > 0 ? Time::deltaTime : 1.f / 60;
    // The pointer as the input model sees it, its own capture included; GUI y runs from the top.
    // Under the advert placeholders the GUI sees no pointer at all.
    bool blocked = AdPlaceholdersHoldPointer();
    Vector3 m = Input::mousePosition();
    io.MousePos =
        blocked ? ImVec2{-FLT_MAX, -FLT_MAX} : ImVec2{m.x, static_cast<float>(Screen::height) - m.y};
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = !blocked && Input::RawMouseButton(b);
    if (layer.releasePending)
        layer.releasePending = false;
    else if (!blocked && Input::RawMouseButtonDown(0) && !Input::RawMouseButton(0)) {
        io.MouseDown[0] = true; // ImGui sees presses by state: hold it one frame
        layer.releasePending = true;
    }
    io.MouseWheel = blocked ? 0 : Input::mouseScrollDelta().y;
    if (layer.attached) ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    layer.inFrame = true;
}

void ImGuiLayer::Render() {
    if (!layer.inFrame) return;
    layer.inFrame = false;
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    layer.drewLast = data && data->TotalVtxCount > 0;
    if (!layer.attached) return;
    if (layer.drewLast) Sdl::ScreenDrawnOver();
    ImGui_ImplSDLRenderer_RenderDrawData(data);
    // What the GUI drew is part of the frame's picture: an unchanged GUI keeps an idle frame idle.
    if (Sdl::Renderer() != layer.attached) return;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        Sdl::AddToFrameDigest(list->VtxBuffer.Data,
                              sizeof(ImDrawVert) * static_cast<std::size_t>(list->VtxBuffer.Size));
        Sdl::AddToFrameDigest(list->IdxBuffer.Data,
                              sizeof(ImDrawIdx) * static_cast<std::size_t>(list->IdxBuffer.Size));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            const void* texture = cmd.GetTexID();
            Sdl::AddToFrameDigest(&cmd.ClipRect, sizeof cmd.ClipRect);
            Sdl::AddToFrameDigest(&texture, sizeof texture);
            Sdl::AddToFrameDigest(&cmd.ElemCount, sizeof cmd.ElemCount);
        }
    }
}

bool ImGuiLayer::InFrame() {
    return layer.inFrame;
}

bool ImGuiLayer::WantsPointer() {
    return layer.context && ImGui::GetIO().WantCaptureMouse;
}

} // namespace Engine
