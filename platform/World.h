// The running world: every scene object, the frame loop, scene loading, instancing, deferred
// destruction, routines, delayed calls and the lookups.
//
// ---------------------------------------------------------------------------------------------
// The frame, in order (World::Step):
//   1. Scene load: a load requested during the previous frame takes effect. Every object not kept
//      across loads is destroyed (OnDisable, OnDestroy), then the new scene's objects are built and
//      created in scene order (OnCreate, OnEnable per object). They start in step 4. A scene file
//      that cannot be used at all (missing, not JSON, no object list) is one error line and the
//      current scene stays as it is.
//   2. Input: the input source's events become this frame's fixed input state (platform/Input.h;
//      a release in the frame of its press waits for the next frame).
//      Then each subsystem's InputStep may capture the pointer (Input::Capture): a press on a
//      full-screen advert or a GUI window then reads as no press to the UI dispatch and the
//      components from here on, so it is decided before any of them sees the frame's input.
//   3. Trigger contacts: subsystems report 2D trigger enter, stay and exit.
//   4. Start pass: every component that is active, enabled, not started and not pending destruction
//      gets OnStart, lower TypeInfo::executionOrder first, then creation order. Components activated
//      during the pass start in the same pass, before their first update.
//   5. UI event dispatch: pointer enter, exit, down, up, click, drag and scroll go to the widgets'
//      bound listeners. It runs before the updates, so a press that opens a gate in a UI handler is
//      seen by the update of the same frame.
//   6. Update pass: OnUpdate on every started, active, enabled component, in scene order.
//   7. Routines whose wait has run out resume (a 0-second or one-frame wait never resumes in the
//      frame it began); delayed calls by name that are due fire.
//   8. Late-update pass: OnLateUpdate, in scene order.
//   9. Layout, rendering and the immediate-mode GUI pass (OnGUI), then end-of-frame routines resume.
//  10. Deferred destruction: objects and components destroyed this frame, and delayed destructions
//      that are due, are destroyed now (OnDisable, OnDestroy), subtree first; handles to them read
//      as unset from here on. Until this step a destroyed object stays readable and copyable.
// Between two frames a window loop that found nothing to do may sleep and let that time pass
// (PassIdleTime): game time moves on without a frame, so timed waits and delayed calls come due.
// ---------------------------------------------------------------------------------------------
//
// Every pass visits only the components it serves: the world keeps, per component type and per hook
// (update, late update, GUI), the components on active objects, in scene order (World::Active).
// Components join at the lifecycle points (added, copied, activated, reparented) and leave at them
// (deactivated, destroyed); one that leaves while its list is being visited leaves a blank slot,
// compacted when the visit ends, so a pass visits what was listed when it began.
//
// Object lifecycle (every component):
//   OnCreate   once, when the object is first active in the hierarchy: synchronously inside
//              Instantiate, AddComponent or SetActive(true); for a scene, right after it is built.
//              An object copied or built inactive gets it when first activated.
//   OnEnable   after OnCreate, and on every later activation while the component is enabled.
//   OnStart    once, in the next start pass; never for inactive objects or objects pending destruction.
//   OnUpdate / OnLateUpdate   every frame while started, active and enabled.
//   OnDisable  when the object leaves the active hierarchy or is destroyed while active. Routines
//              hosted on its components stop.
//   OnDestroy  at actual destruction (end of frame, scene unload, world shutdown), only if OnCreate ran.
// Templates (objects loaded from template files) never get any hook; copies of them do.
#pragma once

#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class World;
template <class T> class ActiveList;

// A piece of the engine that takes part in the frame (layout, physics, rendering, GUI, audio).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int Order() const { return 0; } // lower runs first within each step
    virtual void InputStep() {}
    virtual void TriggerStep() {}
    virtual void UIDispatch() {}
    virtual void Layout() {}
    virtual void Render() {}
    virtual void GUI() {}
    virtual void AfterFrame() {}
    virtual void SceneLoaded(const std::string& /*scene*/) {}
};

// Fills the next frame's raw input events.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(InputEvents& out) = 0;
};

struct WorldDef {
    bool defaultSubsystems = true; // create every registered subsystem factory (layout, physics, ...)
    std::uint32_t seed = 12345;
    std::string assetsRoot; // empty: the build's assets folder
};

class World {
public:
    explicit World(const WorldDef& def = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // One frame of duration dt; smoothDt pins Time::smoothDeltaTime for this frame.
    void Step(float dt, std::optional<float> smoothDt = std::nullopt);

    // Input: a source polled every frame, and/or events queued for the next frame.
    void SetInputSource(InputSource* source) { inputSource = source; }
    InputEvents& NextInput() { return queuedInput; }

    // Subsystems. Owned ones are destroyed with the world; factories registered by backends are
    // instantiated by every world created with defaultSubsystems.
    void AddSubsystem(std::unique_ptr<Subsystem> s);
    template <class T> T* GetSubsystem() const {
        for (auto& s : subsystems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    using SubsystemFactory = std::function<std::unique_ptr<Subsystem>()>;
    static void RegisterSubsystemFactory(SubsystemFactory f);

    // Scenes are known by exact name; a name never becomes a path.
    void RegisterScene(const std::string& name, const std::string& assetPath);
    void RegisterScenesIn(const std::string& assetDir); // every *.json there, named by file stem
    bool HasScene(const std::string& name) const { return scenes.count(name) > 0; }
    // The scene's file under the assets root; empty when it is not registered.
    std::string ScenePath(const std::string& name) const {
        auto it = scenes.find(name);
        return it == scenes.end() ? std::string() : it->second;
    }
    void RequestSceneLoad(const std::string& name);
    // Applies a load immediately (tests, the runner's first scene); false when the scene is not
    // listed or its file cannot be used at all (the current scene then stays).
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene; }
    const std::string& AssetsRoot() const { return assetsRoot; }
    bool QuitRequested() const { return quitRequested; }
    // True while the world is being torn down (its objects are destroyed one by one).
    bool ShuttingDown() const { return shuttingDown; }
    void RequestQuit() { quitRequested = true; }

    // Objects.
    SceneObject* CreateObject(const std::string& name, bool asTemplate = false);
    SceneObject* Instantiate(const SceneObject* original, std::optional<Vector3> position = std::nullopt,
                             std::optional<Quaternion> rotation = std::nullopt, Transform* parent = nullptr);
    void Destroy(SceneObject* obj, float delay = 0);
    void Destroy(Component* c);
    void DontDestroyOnLoad(SceneObject* obj);

    // Roots in scene order; templates are kept apart and never found by lookups.
    const std::vector<SceneObject*>& Roots() const { return roots; }
    // Every component of type T (or derived from it) on an active object, in scene order (depth
    // first, then component order): what a walk of the active objects finds, objects pending
    // destruction included. Components listed after the visit began are not visited by it.
    //   for (Canvas* c : world.Active<Canvas>()) ...
    template <class T> ActiveList<T> Active();
    // The same for a type known by its information (a base type the caller names at run time).
    ActiveList<Component> Active(const TypeInfo& type);
    // An object's place in scene order, among active objects; comparable while the structure stamp
    // holds (Active brings it up to date).
    std::int64_t SceneIndex(const SceneObject* obj) const { return obj->sceneIndex; }
    // OnGUI on every started or not, active and enabled component that overrides it, in scene order.
    void CallOnGUI();
    // Whether any component on an active object has a GUI hook (OnGUI).
    bool HasGUIHooks() const { return !guiList.items.empty(); }
    // Every active object, depth first in scene order.
    void ForEachActive(const std::function<void(SceneObject*)>& fn) const;
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    SceneObject* FindByName(const std::string& name) const;
    std::vector<SceneObject*> FindWithTag(const std::string& tag) const;

    // Layers and tags: a table of named layers (index = position); tags are free text.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static const std::vector<std::string>& Layers();
    static int IgnoreRaycastLayer() { return 2; }

    // Routines and delayed calls (used through Component).
    void StartRoutine(Component* host, Routine routine);
    void StopRoutines(const Component* host);
    void InvokeLater(Component* host, const std::string& method, float seconds);
    void CancelInvokes(const Component* host);

    // Game seconds until the world has work of its own whatever the input: 0 when the next frame
    // has some (a scene load, components to start, a routine waiting for a frame or its end, objects
    // to destroy, or the last frame changed the scene after it was drawn: objects destroyed at its
    // end, end-of-frame routines resumed), else until the first timed wait, delayed call or delayed
    // destruction comes due; infinity when nothing is scheduled.
    float SecondsUntilScheduledWork() const;
    // Lets game time pass between frames, no frame running (a window loop that slept while nothing
    // moved): Time::time and Time::realtimeSinceStartup move on by the seconds.
    void PassIdleTime(float seconds);

    // Calls an operation registered under a name on one component; false when there is none.
    static bool CallByName(Component& target, const std::string& method, const Value& arg = {});

    // Internal bookkeeping, used by SceneObject, Transform and the scene loader.
    void AddRoot(SceneObject* obj);
    void RemoveRoot(SceneObject* obj);
    int RootIndex(const SceneObject* obj) const;
    void ActiveStateChanged(SceneObject* obj, bool wasActive);
    void ComponentAdded(Component* c);
    // While suspended, building objects runs no hooks (scene and template loading).
    struct HookSuspend {
        explicit HookSuspend(World& w) : world(w) { ++world.hooksSuspended; }
        ~HookSuspend() { --world.hooksSuspended; }
        World& world;
    };
    // Runs OnCreate and OnEnable over an active subtree that was built with hooks suspended.
    void RunCreateHooks(SceneObject* root);
    // Moves an object and its subtree to the templates (a template instance inside a template file).
    void MakeTemplate(SceneObject* obj);
    std::int64_t NextOrder() { return ++orderCounter; }
    // A sibling list was reordered (the lists follow scene order).
    void SiblingOrderChanged() { StructureChanged(); }
    // Changes (to a value no world had before) whenever components are added or destroyed, objects
    // are copied or destroyed, or an object's activity, parent or sibling order changes: a lookup
    // cached under one stamp is recomputed when it differs. Tags and enabled flags leave it alone:
    // check those on each use.
    std::uint64_t StructureStamp() const { return structureStamp; }

    // The lists behind Active: one per type id and one per hook.
    struct ComponentList {
        std::vector<Component*> items; // null: left while being visited
        int slotKind = 0;              // which of Component::listSlot holds the place in items
        int visiting = 0;              // open visits
        bool blanks = false;
        bool unsorted = false;       // joined since it was last put in scene order
        std::uint64_t orderedAt = 0; // the structure stamp it was last put in order under
        std::vector<std::pair<const Component*, std::size_t>> returning; // left during this visit
    };
    // Opens and closes a visit of a list (ActiveList does).
    void BeginVisit(ComponentList& list);
    void EndVisit(ComponentList& list);

private:
    friend class Component; // tells the start pass of an unstarted component enabled
    struct RoutineEntry {
        Ref<Component> host;
        Routine routine;
        std::int64_t suspendedFrame = 0;
        std::int64_t suspendedPass = 0; // the resume pass in which it last waited
        float wakeTime = 0;
        bool running = false;
        bool killed = false;
    };
    struct InvokeEntry {
        Ref<Component> host;
        std::string method;
        float due;
    };

    bool ApplySceneLoad();
    void StartPass();
    void ResumeRoutines(bool endOfFrame);
    void FireInvokes();
    void ProcessDestroyQueue();
    void DestroyNow(SceneObject* obj);
    void DestroyComponentNow(Component* c);
    void Deactivate(SceneObject* obj);
    void Activate(SceneObject* obj);
    void CopyInto(const SceneObject* src, SceneObject* dst, CloneScope& scope);
    void MarkPending(SceneObject* obj);
    void KillRoutinesOf(const Component* host);
    void StructureChanged();
    // List membership follows the active hierarchy: Relist brings an object and its subtree in line
    // after its activity, parent or template state changed.
    void Relist(SceneObject* obj);
    void Relist(SceneObject* obj, bool parentListed);
    void ListComponent(Component* c);
    void UnlistComponent(Component* c);
    void Join(ComponentList& list, Component* c);
    void Leave(ComponentList& list, Component* c);
    static void Compact(ComponentList& list);
    ComponentList& TypeList(const TypeInfo& type);
    void NumberSceneOrder();
    // Visits the components overriding a hook that are due for it, as the update passes do.
    template <class Fn> void RunHookPass(ComponentList& list, Fn call);

    static World* current;
    World* previousWorld;
    std::string assetsRoot;
    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> owned;
    std::vector<SceneObject*> roots;
    std::vector<SceneObject*> templateRoots;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    std::vector<Ref<Component>> pendingStart;
    // Not started for being disabled: looked at again only once some unstarted component's
    // `enabled` was written true since.
    std::vector<Ref<Component>> startWhenEnabled;
    std::size_t startWhenEnabledKept = 0; // its size when last pruned
    bool startEnabledTold = false;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<std::pair<Ref<SceneObject>, float>> delayedDestroy;
    std::list<RoutineEntry> routines;
    std::vector<InvokeEntry> invokes;
    std::map<std::string, std::string> scenes;
    std::optional<std::string> pendingScene;
    std::string activeScene;
    InputSource* inputSource = nullptr;
    InputEvents queuedInput;
    int hooksSuspended = 0;
    std::int64_t orderCounter = 0;
    std::int64_t resumePass = 0;
    std::uint64_t structureStamp = 0;
    std::uint64_t numberedAt = 0; // the structure stamp scene order was last numbered under
    bool numberingStale = false;  // a component joined a list since
    std::uint64_t passCount = 0;  // hook passes begun
    std::vector<std::unique_ptr<ComponentList>> typeLists; // by TypeInfo::id
    ComponentList updateList, lateUpdateList, guiList;
    bool quitRequested = false;
    bool shuttingDown = false;
    bool changedAfterDrawing = false; // this frame, after its rendering (see SecondsUntilScheduledWork)
    float smoothedDt = 0;
};

// A visit of one of the world's lists (World::Active); open while it lives, so use it in place.
template <class T> class ActiveList {
public:
    ActiveList(World& w, World::ComponentList& l) : world(w), list(l), count(l.items.size()) {
        world.BeginVisit(list);
    }
    ~ActiveList() { world.EndVisit(list); }
    ActiveList(const ActiveList&) = delete;
    ActiveList& operator=(const ActiveList&) = delete;

    class Iterator {
    public:
        Iterator(const World::ComponentList& l, std::size_t i, std::size_t n) : list(&l), at(i), end(n) {
            Skip();
        }
        T* operator*() const { return static_cast<T*>(list->items[at]); }
        Iterator& operator++() {
            ++at;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return at != o.at; }

    private:
        void Skip() {
            while (at < end && !list->items[at]) ++at;
        }
        const World::ComponentList* list;
        std::size_t at, end;
    };
    Iterator begin() const { return {list, 0, count}; }
    Iterator end() const { return {list, count, count}; }

private:
    World& world;
    World::ComponentList& list;
    std::size_t count; // joiners after the visit began are not visited
};

template <class T> ActiveList<T> World::Active() {
    static_assert(OwnTypeInfo<T>, "Active<T> needs a class with its own type information");
    return ActiveList<T>(*this, TypeList(T::StaticType()));
}

template <class T> T* World::FindObjectOfType() const {
    if constexpr (OwnTypeInfo<T> && !std::is_base_of_v<Transform, T>) {
        for (T* c : const_cast<World*>(this)->Active<T>()) return c;
        return nullptr;
    } else {
        T* found = nullptr;
        ForEachActive([&](SceneObject* o) {
            if (!found) found = o->GetComponent<T>();
        });
        return found;
    }
}

template <class T> std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    if constexpr (OwnTypeInfo<T> && !std::is_base_of_v<Transform, T>) {
        for (T* c : const_cast<World*>(this)->Active<T>()) out.push_back(c);
    } else {
        ForEachActive([&](SceneObject* o) {
            for (T* c : o->GetComponents<T>()) out.push_back(c);
        });
    }
    return out;
}

// The C#-style free functions game code calls; they act on the current world.
SceneObject* Instantiate(const SceneObject* original);
SceneObject* Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation);
SceneObject* Instantiate(const SceneObject* original, Transform* parent);
template <class T> T* Instantiate(const T* component, Vector3 position, Quaternion rotation) {
    if (!component) return nullptr;
    SceneObject* copy = World::Current().Instantiate(component->gameObject(), position, rotation);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
void Destroy(SceneObject* obj, float delay = 0);
void Destroy(Component* c);
void DontDestroyOnLoad(SceneObject* obj);
template <class T> T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}
template <class T> std::vector<T*> FindObjectsOfType() {
    return World::Current().FindObjectsOfType<T>();
}

} // namespace Engine
