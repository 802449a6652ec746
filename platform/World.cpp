/*
 * Runs a scene from loading to teardown: it owns the objects, drives the ordered passes of a frame
 * and calls the component hooks. Activation runs OnCreate and OnEnable and queues the component,
 * and a start pass later calls OnStart. Active components are kept in lists by type and by hook;
 * changes to the tree renew a stamp, and a list is put back in scene order when a visit finds its
 * stamp out of date. Ordinary destruction is queued and carried out at the frame's end, so
 * pointers used during the passes hold until then. Static entry points and free functions work on
 * the current world.
 */
#include "platform/World.h"

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/SceneFile.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#ifndef BRUSHWIX_ASSETS_DIR
#define BRUSHWIX_ASSETS_DIR "assets"
#endif

namespace Engine {

World* World::current = nullptr;

namespace {
// A function-local static is built on first use, so a factory registered from another file's
// static initialiser finds the vector ready.
std::vector<World::SubsystemFactory>& Factories() {
    static std::vector<World::SubsystemFactory> f;
    return f;
}
// Kept outside the world so that a quit asked for without one is remembered; constructing a world
// clears it.
bool quitFlag = false;
std::uint64_t structureStamps = 0; // shared by every world, so no two stamps are ever equal

// The project's layers; scenes refer to them by name.
const std::vector<std::string> kLayers = {"Default", "TransparentFX", "Ignore Raycast", "Water",
                                          "UI",      "MiddleCamera",  "Shapes"};
} // namespace

void Application::Quit() {
    quitFlag = true;
    if (World::HasCurrent()) World::Current().RequestQuit();
}
bool Application::quitRequested() {
    return quitFlag;
}

void SceneManager::LoadScene(const std::string& name) {
    // Only records the request: the scene changes at the start of the next step, so the caller's
    // objects live on through this frame.
    World::Current().RequestSceneLoad(name);
}
Scene SceneManager::GetActiveScene() {
    return {World::Current().ActiveSceneName()};
}
void SceneManager::PrefetchScene(const std::string& name) {
    if (!World::HasCurrent()) return;
    std::string file = World::Current().ScenePath(name);
    if (!file.empty()) Assets::PrefetchScene(file);
}

// Worlds nest like a stack: each remembers the one before it and puts it back when destroyed, so
// they must be destroyed in reverse order of creation.
World::World(const WorldDef& def) : previousWorld(current) {
    current = this;
    // A component stores one list index per slot kind. Kinds 0 to 2 belong to the type lists, so
    // the three hook lists take 3 to 5.
    updateList.slotKind = 3;
    lateUpdateList.slotKind = 4;
    guiList.slotKind = 5;
    StructureChanged();
    assetsRoot = def.assetsRoot.empty() ? std::string(BRUSHWIX_ASSETS_DIR) : def.assetsRoot;
    // Clock, input and random state are global, so a new world starts them afresh even if an
    // earlier world still exists.
    Time::time = Time::deltaTime = Time::smoothDeltaTime = Time::realtimeSinceStartup = 0;
    Time::frameCount = 0;
    Input::Reset();
    Random::InitState(def.seed);
    quitFlag = false;
    // Subsystems come last, when the clock, input and asset root are already set for them.
    if (def.defaultSubsystems)
        for (auto& f : Factories()) AddSubsystem(f());
}

World::~World() {
    shuttingDown = true;
    // Application end: every remaining object is destroyed and its destroy hooks run.
    while (!roots.empty()) DestroyNow(roots.back());
    while (!templateRoots.empty()) DestroyNow(templateRoots.back());
    // Cleared while the objects' storage bookkeeping still exists; current is switched back last,
    // so hooks and destructors running above still reach this world.
    routines.clear();
    SceneFile::ForgetTemplates(*this);
    subsystems.clear();
    owned.clear();
    current = previousWorld;
}

World& World::Current() {
    return *current;
}
bool World::HasCurrent() {
    return current != nullptr;
}

void World::RegisterSubsystemFactory(SubsystemFactory f) {
    Factories().push_back(std::move(f));
}

// The stable sort keeps subsystems of equal order in the sequence they were added.
void World::AddSubsystem(std::unique_ptr<Subsystem> s) {
    subsystems.push_back(std::move(s));
    std::stable_sort(subsystems.begin(), subsystems.end(),
                     [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

// ---- the frame ----------------------------------------------------------------------------

void World::Step(float dt, std::optional<float> smoothDt) {
    Time::deltaTime = dt;
    // Smoothed duration: an exponential average, seeded by the first frame.
    smoothedDt = Time::frameCount == 0 ? dt : smoothedDt + (dt - smoothedDt) * 0.2f;
    // With an average of 0.020 and a frame of 0.030 the new average is 0.020 + 0.010 * 0.2 =
    // 0.022. A value from the caller replaces only what is published; the average goes on
    // underneath.
    Time::smoothDeltaTime = smoothDt ? *smoothDt : smoothedDt;
    Time::time += dt;
    Time::realtimeSinceStartup += dt;
    // Raised after the smoothing above, which knows the first frame by a count of 0, and before
    // the routines, which compare their suspended frame with the new count.
    ++Time::frameCount;
    changedAfterDrawing = false;

    // Loading comes before any other pass, so a frame never runs half on the old scene and half on
    // the new one.
    ApplySceneLoad(); // 1

    // The queue is taken and emptied before hooks run, so input queued during this frame belongs
    // to the next.
    InputEvents events = std::move(queuedInput); // 2
    queuedInput = {};
    if (inputSource) inputSource->Poll(events);
    Input::BeginFrame(events);
    for (auto& s : subsystems) s->InputStep();

    for (auto& s : subsystems) s->TriggerStep(); // 3
    // Runs before the UI dispatch so that event handlers meet started components; the second pass
    // below starts whatever those handlers created, in time for its first update.
    StartPass();                                 // 4
    for (auto& s : subsystems) s->UIDispatch();  // 5
    StartPass();
    // A component created during this pass has not had OnStart yet, so it is skipped until a start
    // pass has reached it.
    RunHookPass(updateList, [](Component* c) { // 6
        if (c->started && !c->pendingDestroy) c->OnUpdate();
    });
    ResumeRoutines(false); // 7
    FireInvokes();
    RunHookPass(lateUpdateList, [](Component* c) { // 8
        if (c->started && !c->pendingDestroy) c->OnLateUpdate();
    });
    for (auto& s : subsystems) s->Layout(); // 9
    for (auto& s : subsystems) s->Render();
    for (auto& s : subsystems) s->GUI();
    // End-of-frame waits continue only after layout and drawing are done.
    ResumeRoutines(true);
    for (auto& s : subsystems) s->AfterFrame();
    ProcessDestroyQueue(); // 10
}

template <class Fn> void World::RunHookPass(ComponentList& list, Fn call) {
    // Objects marked for destruction before the pass began sit it out; those marked during it are
    // still visited (their components check pendingDestroy themselves).
    const std::uint64_t pass = ++passCount;
    ActiveList<Component> visit(*this, list);
    for (Component* c : visit) {
        SceneObject* o = c->owner;
        // An object marked during pass 7 carries pendingSince 7: pass 7 still visits it because 7
        // < 7 is false, and pass 8 skips it.
        if (o->pendingDestroy && o->pendingSince < pass) continue;
        if (c->isActiveAndEnabled()) call(c);
    }
}

void World::CallOnGUI() {
    RunHookPass(guiList, [](Component* c) { c->OnGUI(); });
}

// ---- the lists of active components -------------------------------------------------------------

ActiveList<Component> World::Active(const TypeInfo& type) {
    return ActiveList<Component>(*this, TypeList(type));
}

// Does nothing when the component already has a place. Otherwise it goes to the end, whatever its
// scene position, and the list is sorted when the next outermost visit begins.
void World::Join(ComponentList& list, Component* c) {
    std::int32_t& slot = c->listSlot[list.slotKind];
    if (slot >= 0) return;
    if (list.visiting > 0) {
        // Left and came back during the same visit: it takes its place again, as if it never left.
        for (auto it = list.returning.begin(); it != list.returning.end(); ++it) {
            if (it->first != c) continue;
            // The old place is reused only if it is still blank; otherwise the component is
            // appended like a new one.
            std::size_t at = it->second;
            list.returning.erase(it);
            if (at < list.items.size() && !list.items[at]) {
                list.items[at] = c;
                slot = static_cast<std::int32_t>(at);
                return;
            }
            break;
        }
    }
    slot = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(c);
    list.unsorted = true;
    // The newcomer may have no scene number yet, so numbers must be handed out again even if the
    // structure stamp is unchanged.
    numberingStale = true;
}

void World::Leave(ComponentList& list, Component* c) {
    std::int32_t& slot = c->listSlot[list.slotKind];
    if (slot < 0) return;
    auto at = static_cast<std::size_t>(slot);
    slot = -1;
    // An entry that no longer holds this component is left alone; only the component's own index
    // has been cleared.
    if (at >= list.items.size() || list.items[at] != c) return;
    // Blanked instead of erased, because erasing would shift the entries under a running visit.
    // Without a visit the gap is closed at once.
    list.items[at] = nullptr;
    list.blanks = true;
    if (list.visiting > 0)
        list.returning.emplace_back(c, at); // compared, never read: it may be gone by the visit's end
    else
        Compact(list);
}

void World::BeginVisit(ComponentList& list) {
    // A nested visit must not sort, as that would move entries beneath the outer loop.
    if (list.visiting++ > 0) return;
    if (!list.unsorted && list.orderedAt == structureStamp) return;
    if (numberedAt != structureStamp || numberingStale) NumberSceneOrder();
    auto before = [](const Component* a, const Component* b) { return a->sceneOrder < b->sceneOrder; };
    // Sorting reads every entry, so no blanks may remain here: Leave or the last EndVisit has
    // closed them. When the order already holds, the indices need no rewriting.
    if (!std::is_sorted(list.items.begin(), list.items.end(), before)) {
        std::sort(list.items.begin(), list.items.end(), before);
        for (std::size_t i = 0; i < list.items.size(); ++i)
            list.items[i]->listSlot[list.slotKind] = static_cast<std::int32_t>(i);
    }
    list.unsorted = false;
    list.orderedAt = structureStamp;
}

void World::EndVisit(ComponentList& list) {
    if (--list.visiting > 0) return;
    // Remembered places mean nothing once the list is compacted, and the component pointers may be
    // stale by now.
    list.returning.clear();
    if (list.blanks) Compact(list);
}

// Keeps the relative order, so a sorted list stays sorted: A, blank, B becomes A at 0 and B at 1,
// with B's stored index updated.
void World::Compact(ComponentList& list) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->listSlot[list.slotKind] = static_cast<std::int32_t>(kept);
        list.items[kept++] = c;
    }
    list.items.resize(kept);
    list.blanks = false;
}

// Numbers depth first, an object's components before those of its children. A root with a
// transform and one more component uses 0 and 1, and its first child starts at 2. Templates are
// not reached, as they hang under their own root list.
void World::NumberSceneOrder() {
    // Only listed objects need a place; an inactive subtree is skipped whole.
    std::int64_t objects = 0, components = 0;
    auto number = [&](auto& self, SceneObject* o) -> void {
        if (!o->listed) return;
        o->sceneIndex = objects++;
        for (auto& c : o->components) c->sceneOrder = components++;
        for (Transform* child : o->transformPtr->children) self(self, child->gameObject());
    };
    for (SceneObject* r : roots) number(number, r);
    numberedAt = structureStamp;
    numberingStale = false;
}

World::ComponentList& World::TypeList(const TypeInfo& type) {
    auto index = static_cast<std::size_t>(type.id);
    if (index >= typeLists.size())
        typeLists.resize(std::max<std::size_t>(index + 1, static_cast<std::size_t>(TypeRegistry::IdLimit())));
    if (!typeLists[index]) {
        // Lists are held by pointer, so a reference to one stays valid when typeLists grows.
        typeLists[index] = std::make_unique<ComponentList>();
        // Each type's list has its own slot in the components: its depth below Component.
        int depth = 0;
        for (const TypeInfo* t = type.base; t; t = t->base) ++depth;
        typeLists[index]->slotKind = std::min(depth, 2);
    }
    return *typeLists[index];
}

void World::ListComponent(Component* c) {
    if (c == c->owner->transformPtr) return; // transforms serve no pass
    const TypeInfo& type = c->GetType();
    // Joins the list of each base type too, so asking for a base type also finds components of
    // derived types.
    for (const TypeInfo* t = &type; t; t = t->base) Join(TypeList(*t), c);
    if (type.hooks & HookUpdate) Join(updateList, c);
    if (type.hooks & HookLateUpdate) Join(lateUpdateList, c);
    if (type.hooks & HookGUI) Join(guiList, c);
}

void World::UnlistComponent(Component* c) {
    const TypeInfo& type = c->GetType();
    // Needs no test for the transform: it never joined, and Leave ignores a component without a
    // place.
    for (const TypeInfo* t = &type; t; t = t->base) Leave(TypeList(*t), c);
    if (type.hooks & HookUpdate) Leave(updateList, c);
    if (type.hooks & HookLateUpdate) Leave(lateUpdateList, c);
    if (type.hooks & HookGUI) Leave(guiList, c);
}

// Works out whether the place above the object is live, then lets the recursive overload update
// the subtree. Call it after a change of parent, active flag or template state.
void World::Relist(SceneObject* obj) {
    Transform* parent = obj->transformPtr->parentPtr;
    // A root is live unless it is a template; below a root, the walk of the active objects decides.
    Relist(obj, parent ? parent->gameObject()->listed : !obj->isTemplate && owned.count(obj));
}

void World::Relist(SceneObject* obj, bool parentListed) {
    bool want = parentListed && obj->ownActive;
    // Relies on the rule that a child is listed exactly when its parent is listed and its own flag
    // is on; whoever changes either must relist from there.
    if (want == obj->listed) return; // then its subtree is in line too
    obj->listed = want;
    for (auto& c : obj->components) want ? ListComponent(c.get()) : UnlistComponent(c.get());
    for (Transform* child : obj->transformPtr->children) Relist(child->gameObject(), want);
}

// Sets a flag only; the next start pass puts all the waiting components back in the queue and
// sorts out which are enabled.
void Component::StartWhenEnabled() {
    if (World::HasCurrent()) World::Current().startEnabledTold = true;
}

void World::StartPass() {
    if (startEnabledTold) {
        startEnabledTold = false;
        pendingStart.insert(pendingStart.end(), startWhenEnabled.begin(), startWhenEnabled.end());
        startWhenEnabled.clear();
    }
    std::vector<Ref<Component>> waiting; // on active objects but disabled: retried once told enabled
    // OnStart may create further components, which queue themselves here; the loop starts them in
    // the same pass.
    while (!pendingStart.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart);
        // Sorts by execution order, then by creation order. References whose component is gone
        // count as 0 in both and are dropped below.
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            int oa = a ? a->GetType().executionOrder : 0, ob = b ? b->GetType().executionOrder : 0;
            if (oa != ob) return oa < ob;
            return (a ? a->order : 0) < (b ? b->order : 0);
        });
        for (auto& r : batch) {
            Component* c = r.Get();
            // A component can be queued more than once, for instance when it is switched off and
            // on before starting; the started flag lets only the first entry through.
            if (!c || c->started || c->pendingDestroy || c->owner->pendingDestroy) continue;
            if (!c->owner->activeInHierarchy()) continue; // queued again on its next activation
            if (!c->enabled) {
                waiting.push_back(r);
                continue;
            }
            // Set before the call, so a component that reactivates itself inside OnStart is not
            // started twice.
            c->started = true;
            c->OnStart();
        }
    }
    // Put back only after the loop; kept in the queue, a disabled component would make it run
    // forever.
    startWhenEnabled.insert(startWhenEnabled.end(), waiting.begin(), waiting.end());
    // Those destroyed or started meanwhile go now and then, not at each pass.
    if (startWhenEnabled.size() > 2 * startWhenEnabledKept + 64) {
        // The limit grows with what was kept last time: after 100 survivors the next sweep waits
        // for more than 264 entries, so its cost is spread over many passes.
        std::erase_if(startWhenEnabled, [](const Ref<Component>& r) { return !r || r->started; });
        startWhenEnabledKept = startWhenEnabled.size();
    }
}

// Testing the object's own flag is enough, since the walk goes down only through active parents.
void World::ForEachActive(const std::function<void(SceneObject*)>& fn) const {
    std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
        if (!o->ownActive) return;
        fn(o);
        // Index loop: fn may not reparent, but be robust to children appended meanwhile.
        for (std::size_t i = 0; i < o->transformPtr->children.size(); ++i)
            visit(o->transformPtr->children[i]->gameObject());
    };
    // A copy of the root list lets fn add or remove roots. The copy holds plain pointers, so fn
    // must not free objects at once.
    std::vector<SceneObject*> snapshot = roots;
    for (SceneObject* r : snapshot) visit(r);
}

// ---- scenes -----------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, const std::string& assetPath) {
    // Registering a name again replaces its path.
    scenes[name] = assetPath;
}

// The file name without its extension becomes the scene name, and the stored path stays relative
// to the asset root: menu.json in the directory becomes "menu". A directory that cannot be opened
// gives an empty loop through the error code.
void World::RegisterScenesIn(const std::string& assetDir) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(assetsRoot) / assetDir;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json")
            RegisterScene(e.path().stem().string(), (fs::path(assetDir) / e.path().filename()).string());
}

void World::RequestSceneLoad(const std::string& name) {
    if (!scenes.count(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
        return;
    }
    // Only one request is held, so the last one before the next step wins.
    pendingScene = name;
}

// Loads at once and frees the old scene's objects, so it must not be called from a hook of one of
// them; RequestSceneLoad is for that. Any waiting request is replaced.
bool World::LoadSceneNow(const std::string& name) {
    if (!scenes.count(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
        return false;
    }
    pendingScene = name;
    return ApplySceneLoad();
}

bool World::ApplySceneLoad() {
    if (!pendingScene) return false;
    std::string name = *pendingScene;
    // Cleared first, so a failed file is not tried again each frame and a load requested by the
    // new scene's hooks is kept for the next step.
    pendingScene.reset();
    // The file is read before anything is torn down: one that cannot be used at all leaves the
    // current scene standing rather than an empty world.
    std::string error;
    auto doc = SceneFile::ReadScene(scenes[name], error);
    if (!doc) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: " + error +
                        (activeScene.empty() ? std::string() : "; scene '" + activeScene + "' stays"));
        return false;
    }
    Assets::BeginSceneLoad();
    // Clears what is already queued before plain pointers to the old roots are collected.
    ProcessDestroyQueue();
    std::vector<SceneObject*> old;
    for (SceneObject* r : roots)
        if (!r->kept) old.push_back(r);
    // Goes from the last root to the first. DestroyNow looks the pointer up before using it, so a
    // root that a hook has already removed is passed over.
    for (auto it = old.rbegin(); it != old.rend(); ++it) DestroyNow(*it);
    // Destroy hooks of the old scene may have queued more, which must not be left over into the
    // new one.
    ProcessDestroyQueue();

    activeScene = name;
    std::vector<SceneObject*> built;
    {
        // Hooks are held back until the whole scene stands, so that OnCreate can find objects
        // built later than its own.
        HookSuspend suspend(*this);
        built = SceneFile::BuildScene(*this, *doc);
    }
    for (SceneObject* r : built)
        if (r && r->activeInHierarchy()) RunCreateHooks(r);
    Assets::EndSceneLoad();
    // Subsystems hear of the scene after its create hooks have run, but before its components are
    // started.
    for (auto& s : subsystems) s->SceneLoaded(name);
    return true;
}

// ---- objects ----------------------------------------------------------------------------------

SceneObject* World::CreateObject(const std::string& name, bool asTemplate) {
    auto obj = std::make_unique<SceneObject>(name);
    SceneObject* raw = obj.get();
    // This map owns the object; the root lists and other containers hold plain pointers, so
    // erasing the entry frees it.
    owned[raw] = std::move(obj);
    raw->isTemplate = asTemplate;
    auto t = std::make_unique<Transform>();
    t->owner = raw;
    t->order = NextOrder();
    raw->transformPtr = t.get();
    // The transform is always the first component, and transformPtr points to it; CopyInto counts
    // on this.
    raw->components.push_back(std::move(t));
    (asTemplate ? templateRoots : roots).push_back(raw);
    if (!asTemplate) Relist(raw);
    return raw;
}

void World::AddRoot(SceneObject* obj) {
    auto& list = obj->isTemplate ? templateRoots : roots;
    if (std::find(list.begin(), list.end(), obj) == list.end()) list.push_back(obj);
}

void World::RemoveRoot(SceneObject* obj) {
    std::erase(roots, obj);
    std::erase(templateRoots, obj);
}

// Gives 0 for an object that is no root, the same as for the first root, so the result does not
// tell the two apart.
int World::RootIndex(const SceneObject* obj) const {
    auto it = std::find(roots.begin(), roots.end(), obj);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void World::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    // Marks the root, because a scene load decides root by root what to keep; the whole tree
    // around obj therefore survives.
    obj->transformPtr->root()->gameObject()->kept = true;
}

// Copies components and children into an object that already has a placeholder transform. Each
// original is mapped to its copy, so that references inside the copied tree can be redirected once
// everything exists.
void World::CopyInto(const SceneObject* src, SceneObject* dst, CloneScope& scope) {
    scope.Map(src, dst);
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->ownActive = src->ownActive;
    for (auto& c : src->components) {
        std::unique_ptr<Component> copy = c->Clone();
        scope.Map(c.get(), copy.get());
        copy->owner = dst;
        copy->order = NextOrder();
        if (c.get() == src->transformPtr) {
            // Keep the transform at the front, as CreateObject put it.
            auto* t = static_cast<Transform*>(copy.get());
            // Frees the placeholder transform, so any pointer taken to it before this call is dead
            // afterwards.
            dst->components.erase(dst->components.begin());
            dst->transformPtr = t;
            dst->components.insert(dst->components.begin(), std::move(copy));
        } else {
            dst->components.push_back(std::move(copy));
        }
    }
    for (Transform* child : src->transformPtr->children) {
        auto obj = std::make_unique<SceneObject>(child->gameObject()->name);
        SceneObject* raw = obj.get();
        owned[raw] = std::move(obj);
        auto t = std::make_unique<Transform>();
        t->owner = raw;
        raw->transformPtr = t.get();
        raw->components.push_back(std::move(t));
        CopyInto(child->gameObject(), raw, scope);
        // Linked only after the recursive call, because that call replaces the child's transform
        // with the copied one.
        raw->transformPtr->parentPtr = dst->transformPtr;
        dst->transformPtr->children.push_back(raw->transformPtr);
    }
}

SceneObject* World::Instantiate(const SceneObject* original, std::optional<Vector3> position,
                                std::optional<Quaternion> rotation, Transform* parent) {
    if (!original) return nullptr;
    SceneObject* copy = CreateObject(original->name + "(Clone)");
    {
        HookSuspend suspend(*this);
        CloneScope scope;
        CopyInto(original, copy, scope);
        // Done once the whole subtree is copied, since an early component may refer to a later
        // child.
        scope.Remap();
    }
    // Under a parent and without a position, the copy keeps the original's local placement.
    Transform* t = copy->transformPtr;
    if (parent) {
        bool keep = position.has_value();
        // CreateObject made the copy a root; it must leave that list before it hangs under a
        // parent.
        std::erase(roots, copy);
        t->parentPtr = parent;
        parent->children.push_back(t);
        // Under a parent, a rotation is applied only together with a position.
        if (keep) {
            t->SetPosition(*position);
            if (rotation) t->SetRotation(*rotation);
        }
    } else {
        // A root copy of a child keeps the original's world placement, not its local values.
        Transform* o = original->transformPtr;
        t->SetPosition(position ? *position : o->position());
        t->SetRotation(rotation ? *rotation : o->rotation());
    }
    if (parent && parent->gameObject()->isTemplate) MakeTemplate(copy);
    // CreateObject turned this flag on for the bare object; left on, Relist would see nothing to
    // change and the copied components would miss every pass.
    copy->listed = false; // its copied components are in no list yet
    Relist(copy);
    StructureChanged();
    // While an outer build holds hooks back, the copy gets none here; whoever suspended them runs
    // them later.
    if (!hooksSuspended && copy->activeInHierarchy()) RunCreateHooks(copy);
    return copy;
}

// Marks the whole subtree. A root also moves to the template list, which scene walks do not visit;
// a child stays where it is under its parent.
void World::MakeTemplate(SceneObject* obj) {
    bool wasRoot = !obj->transformPtr->parentPtr;
    if (wasRoot) RemoveRoot(obj);
    std::function<void(SceneObject*)> mark = [&](SceneObject* o) {
        o->isTemplate = true;
        for (Transform* c : o->transformPtr->children) mark(c->gameObject());
    };
    mark(obj);
    if (wasRoot) templateRoots.push_back(obj);
    Relist(obj);
}

// Marks descendants as well, so the passes skip them too, while only the top object is queued:
// DestroyNow takes the children along.
void World::MarkPending(SceneObject* obj) {
    obj->pendingDestroy = true;
    obj->pendingSince = passCount;
    for (Transform* c : obj->transformPtr->children) MarkPending(c->gameObject());
}

void World::Destroy(SceneObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        for (auto& [ref, due] : delayedDestroy)
            if (ref.Get() == obj) {
                // The earliest time wins: due at 15, then asked again at time 11 with a delay of
                // 1, the object goes at 12.
                due = std::min(due, Time::time + delay);
                return;
            }
        delayedDestroy.emplace_back(Ref<SceneObject>(obj), Time::time + delay);
        return;
    }
    if (obj->pendingDestroy) return;
    MarkPending(obj);
    destroyQueue.emplace_back(obj);
}

void World::Destroy(Component* c) {
    if (!c) return;
    if (auto* so = dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroying the transform is not allowed; destroy the object " + so->name() +
                        " instead");
        return;
    }
    if (c->pendingDestroy) return;
    c->pendingDestroy = true;
    componentDestroyQueue.emplace_back(c);
}

void World::ProcessDestroyQueue() {
    // This runs after drawing, so what is removed here is still on screen; the flag makes
    // SecondsUntilScheduledWork ask for another frame at once.
    changedAfterDrawing = changedAfterDrawing || !destroyQueue.empty() || !componentDestroyQueue.empty();
    for (auto it = delayedDestroy.begin(); it != delayedDestroy.end();) {
        if (!it->first) {
            it = delayedDestroy.erase(it);
        } else if (it->second <= Time::time) {
            changedAfterDrawing = true;
            // This only adds to the queue emptied below, so the iterator over the delayed entries
            // stays valid.
            Destroy(it->first.Get());
            it = delayedDestroy.erase(it);
        } else {
            ++it;
        }
    }
    // Destroy hooks may destroy more; loop until nothing is left.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        // Each queue is moved to a local first, because hooks may add to it during the loop.
        // References turn null when an earlier destruction has taken the object along, hence the
        // test on each.
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& c : comps)
            if (c) DestroyComponentNow(c.Get());
        auto objs = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& o : objs)
            if (o) DestroyNow(o.Get());
    }
}

void World::DestroyComponentNow(Component* c) {
    SceneObject* o = c->owner;
    // Routines go first, so none can resume on a component that is being taken down.
    KillRoutinesOf(c);
    if (c->enabledHookRan) {
        // Cleared before the call, so a hook that leads back to deactivation does not get
        // OnDisable twice.
        c->enabledHookRan = false;
        c->OnDisable();
    }
    // OnDestroy pairs with OnCreate: a component that was never activated gets neither.
    if (c->created) c->OnDestroy();
    UnlistComponent(c);
    StructureChanged();
    auto& comps = o->components;
    // Looked up only now, because the hooks above may have added or removed components.
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void World::DestroyNow(SceneObject* obj) {
    // The pointer is only compared here, so one that has already been freed is turned away without
    // being read.
    if (!owned.count(obj)) return;
    obj->pendingDestroy = true;
    // Children first, last child first.
    while (!obj->transformPtr->children.empty()) DestroyNow(obj->transformPtr->children.back()->gameObject());
    // Read before any hook runs, so that a hook changing the state does not alter which components
    // get OnDisable.
    bool active = obj->activeInHierarchy() && !obj->isTemplate;
    for (auto& c : obj->components) KillRoutinesOf(c.get());
    for (std::size_t i = 0; i < obj->components.size(); ++i) {
        Component* c = obj->components[i].get();
        if (active && c->enabledHookRan) {
            c->enabledHookRan = false;
            c->OnDisable();
        }
        if (c->created) c->OnDestroy();
    }
    if (obj->listed) {
        obj->listed = false;
        for (auto& c : obj->components) UnlistComponent(c.get());
    }
    StructureChanged();
    if (Transform* p = obj->transformPtr->parentPtr) {
        std::erase(p->children, obj->transformPtr);
        obj->transformPtr->parentPtr = nullptr;
    } else {
        RemoveRoot(obj);
    }
    // Frees the object and its components; nothing may touch obj after this line.
    owned.erase(obj);
}

// ---- lifecycle --------------------------------------------------------------------------------

void World::StructureChanged() {
    // Compare stamps for equality only: another world may have used the numbers in between.
    structureStamp = ++structureStamps;
}

void World::ComponentAdded(Component* c) {
    StructureChanged();
    if (c->owner->listed) ListComponent(c);
    // On an inactive object or during a build the hooks wait for Activate, which finds created
    // still false.
    if (hooksSuspended || !c->owner->activeInHierarchy() || c->owner->pendingDestroy) return;
    c->created = true;
    c->OnCreate();
    // Tested after OnCreate, which may have disabled the component or switched the object off.
    if (c->enabled && c->owner->activeInHierarchy() && !c->enabledHookRan) {
        c->enabledHookRan = true;
        c->OnEnable();
    }
    // Disabled components are queued as well; the start pass sets them aside until told of an
    // enabling.
    if (!c->started) pendingStart.emplace_back(c);
}

void World::RunCreateHooks(SceneObject* root) {
    Activate(root);
}

// OnCreate runs once in a component's life, OnEnable at each activation. Parents come before
// children, and a child whose own flag is off is left out with its subtree.
void World::Activate(SceneObject* obj) {
    if (!obj->ownActive || obj->isTemplate) return;
    // Index loops: a hook may add components or children.
    for (std::size_t i = 0; i < obj->components.size(); ++i) {
        Component* c = obj->components[i].get();
        // A hook may have switched the object off; its remaining components then wait for the next
        // activation.
        if (!obj->activeInHierarchy()) return;
        if (!c->created) {
            c->created = true;
            c->OnCreate();
        }
        if (c->enabled && !c->enabledHookRan && obj->activeInHierarchy()) {
            c->enabledHookRan = true;
            c->OnEnable();
        }
        if (!c->started) pendingStart.emplace_back(c);
    }
    for (std::size_t i = 0; i < obj->transformPtr->children.size(); ++i)
        Activate(obj->transformPtr->children[i]->gameObject());
}

void World::Deactivate(SceneObject* obj) {
    if (!obj->ownActive) return; // its subtree was already inactive
    for (auto& c : obj->components) {
        // Routines end when their host's object is switched off and do not come back with it.
        // Delayed calls made through InvokeLater are kept.
        KillRoutinesOf(c.get());
        if (c->enabledHookRan) {
            c->enabledHookRan = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < obj->transformPtr->children.size(); ++i)
        Deactivate(obj->transformPtr->children[i]->gameObject());
}

void World::ActiveStateChanged(SceneObject* obj, bool wasActive) {
    StructureChanged(); // also after a reparent, which calls this
    // Lists are updated before any hook runs, so a hook that asks for active components sees the
    // new state.
    Relist(obj);
    if (obj->isTemplate || hooksSuspended) return;
    bool now = obj->activeInHierarchy();
    // A move between two active parents ends here: the order is stale, but no hook is due.
    if (now == wasActive) return;
    if (now) {
        Activate(obj);
    } else {
        // Deactivate walks from obj; its own flag may already be off (SetActive(false)).
        bool own = obj->ownActive;
        // Deactivate returns at once for an object whose own flag is off, so the flag is lent to
        // it for the walk and then restored.
        obj->ownActive = true;
        Deactivate(obj);
        obj->ownActive = own;
    }
}

// ---- routines and delayed calls ---------------------------------------------------------------

void World::StartRoutine(Component* host, Routine routine) {
    if (!host || !routine.Valid()) return;
    if (!host->owner->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + host->name() +
                        "' is inactive!");
        return;
    }
    // Entered in the list, marked as running, before the first resume, so a routine that stops its
    // own host is found and only flagged. That first stretch runs right here, inside the caller.
    routines.push_back(
        {Ref<Component>(host), std::move(routine), Time::frameCount, resumePass, 0, true, false});
    auto it = std::prev(routines.end());
    it->routine.Resume();
    it->running = false;
    if (it->killed || it->routine.Done()) {
        routines.erase(it);
        return;
    }
    it->suspendedFrame = Time::frameCount;
    // Holds the current pass number, which keeps a routine begun during a resume pass out of that
    // same pass.
    it->suspendedPass = resumePass;
    it->wakeTime = Time::time + it->routine.Promise().seconds;
}

void World::ResumeRoutines(bool endOfFrame) {
    // A routine that starts or waits during this pass is resumed by a later pass, never this one
    // (an end-of-frame wait begun at the end of a frame waits for the next frame's end).
    const std::int64_t pass = ++resumePass;
    for (auto it = routines.begin(); it != routines.end();) {
        auto& e = *it;
        bool due = false;
        // A wait of 0.5 seconds begun at time 10 is due in the first later frame whose time is
        // 10.5 or more. A next-frame wait begun in frame 8 continues in frame 9.
        if (e.host && !e.killed && !e.running && e.suspendedPass < pass) {
            WaitKind w = e.routine.Promise().wait;
            if (endOfFrame)
                due = w == WaitKind::EndOfFrame;
            else if (w == WaitKind::NextFrame)
                due = e.suspendedFrame < Time::frameCount;
            else if (w == WaitKind::Seconds)
                due = e.suspendedFrame < Time::frameCount && Time::time >= e.wakeTime;
        }
        if (due) {
            // Work done after drawing may have changed what should be seen, so another frame is
            // asked for.
            changedAfterDrawing = changedAfterDrawing || endOfFrame;
            // While this is set, KillRoutinesOf only marks the entry; destroying a coroutine that
            // is still executing would pull its frame from under it.
            e.running = true;
            e.routine.Resume();
            e.running = false;
            e.suspendedFrame = Time::frameCount;
            e.suspendedPass = pass;
            e.wakeTime = Time::time + e.routine.Promise().seconds;
        }
        if (!e.host || e.killed || e.routine.Done())
            it = routines.erase(it);
        else
            ++it;
    }
}

void World::KillRoutinesOf(const Component* host) {
    for (auto it = routines.begin(); it != routines.end();) {
        if (it->host.Get() == host) {
            if (it->running) {
                it->killed = true; // destroyed after it returns
                ++it;
            } else {
                it = routines.erase(it);
            }
        } else {
            ++it;
        }
    }
}

void World::StopRoutines(const Component* host) {
    KillRoutinesOf(host);
}

// The method is looked up by name only when the call falls due, so a wrong name is reported then.
void World::InvokeLater(Component* host, const std::string& method, float seconds) {
    invokes.push_back({Ref<Component>(host), method, Time::time + seconds});
}

void World::CancelInvokes(const Component* host) {
    std::erase_if(invokes, [&](const InvokeEntry& e) { return e.host.Get() == host; });
}

// Tells how long the world may stay idle: 0 means a frame is needed now, infinity that nothing is
// scheduled. At time 10, a routine waking at 10.5 and a call due at 12 give 0.5.
float World::SecondsUntilScheduledWork() const {
    if (changedAfterDrawing || pendingScene || !destroyQueue.empty() || !componentDestroyQueue.empty())
        return 0;
    if (startEnabledTold) return 0;
    for (const Ref<Component>& r : pendingStart) {
        const Component* c = r.Get();
        // Mirrors the tests in StartPass, so entries it would not start, such as disabled ones, do
        // not keep frames running.
        if (c && !c->started && c->enabled && !c->pendingDestroy && c->owner->activeInHierarchy()) return 0;
    }
    float soonest = std::numeric_limits<float>::infinity();
    for (const RoutineEntry& e : routines) {
        if (!e.host || e.killed) continue;
        // Waits for the next frame or a frame's end depend on frames, not on time, so they need
        // one at once.
        if (e.routine.Promise().wait != WaitKind::Seconds) return 0;
        soonest = std::min(soonest, e.wakeTime - Time::time);
    }
    for (const InvokeEntry& e : invokes)
        if (e.host) soonest = std::min(soonest, e.due - Time::time);
    for (const auto& [obj, due] : delayedDestroy)
        if (obj) soonest = std::min(soonest, due - Time::time);
    // Work that is already overdue gives a negative time, which is raised to 0.
    return std::max(0.f, soonest);
}

void World::PassIdleTime(float seconds) {
    // Written this way round so that NaN is refused along with zero and negative times. Only the
    // clocks move; no frame is counted.
    if (!(seconds > 0)) return;
    Time::time += seconds;
    Time::realtimeSinceStartup += seconds;
}

// Due calls are taken out of the list before any runs, so a method may schedule or cancel others
// freely; one scheduled now waits for a later frame. They run in the order they were scheduled,
// not by due time.
void World::FireInvokes() {
    std::vector<InvokeEntry> due;
    std::erase_if(invokes, [&](const InvokeEntry& e) {
        if (!e.host) return true;
        if (e.due <= Time::time) {
            due.push_back(e);
            return true;
        }
        return false;
    });
    for (auto& e : due)
        if (e.host && !CallByName(*e.host, e.method))
            Debug::LogError("Trying to Invoke method: " + e.host->GetType().name + "." + e.method +
                            " couldn't be called.");
}

// A plain method wins over a routine of the same name. True means the name was found; a routine
// may still be under way.
bool World::CallByName(Component& target, const std::string& method, const Value& arg) {
    const TypeInfo& t = target.GetType();
    auto it = t.methods.find(method);
    if (it != t.methods.end()) {
        it->second(target, arg);
        return true;
    }
    auto r = t.routines.find(method);
    if (r != t.routines.end()) {
        target.StartCoroutine(r->second(target));
        return true;
    }
    return false;
}

// ---- lookups ----------------------------------------------------------------------------------

SceneObject* World::FindByName(const std::string& name) const {
    SceneObject* found = nullptr;
    ForEachActive([&](SceneObject* o) {
        // The walk cannot be stopped early, so later matches are ignored: the first in scene order
        // is returned, and inactive objects are not found.
        if (!found && o->name == name) found = o;
    });
    return found;
}

std::vector<SceneObject*> World::FindWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    ForEachActive([&](SceneObject* o) {
        if (o->tag == tag) out.push_back(o);
    });
    return out;
}

// The number is the place in the layer list: "Water" gives 3, "UI" gives 4, an unknown name -1.
int World::NameToLayer(const std::string& name) {
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == name) return static_cast<int>(i);
    return -1;
}

std::string World::LayerToName(int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= kLayers.size()) return "";
    return kLayers[static_cast<std::size_t>(layer)];
}

const std::vector<std::string>& World::Layers() {
    return kLayers;
}

// ---- free functions ---------------------------------------------------------------------------

SceneObject* Instantiate(const SceneObject* original) {
    // These free functions use the current world without a test, so one must exist.
    return World::Current().Instantiate(original);
}
SceneObject* Instantiate(const SceneObject* original, Vector3 position, Quaternion rotation) {
    return World::Current().Instantiate(original, position, rotation);
}
SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
    // Passing no position keeps the original's local placement under the new parent.
    return World::Current().Instantiate(original, std::nullopt, std::nullopt, parent);
}
void Destroy(SceneObject* obj, float delay) {
    World::Current().Destroy(obj, delay);
}
void Destroy(Component* c) {
    World::Current().Destroy(c);
}
void DontDestroyOnLoad(SceneObject* obj) {
    World::Current().DontDestroyOnLoad(obj);
}

} // namespace Engine
