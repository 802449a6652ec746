/*
 * Turns the JSON of scene and template files into live objects of a World. A document is read and
 * its shape checked first, then its objects are built depth-first, with names, ids and the current
 * log position kept in one LoadContext per file. Work queued in that context's fixups runs only
 * after the file's last object is built, so a reference may name an id that appears later.
 * Templates go through the same builder and are cached per world. An object entry or a reference
 * that names a template re-enters LoadTemplate in the middle of the outer build.
 */
#include "platform/SceneFile.h"

#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/World.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace Engine {

namespace {

// One loaded template file. An entry whose root tests false is not used: LoadTemplate then reads
// the file again and fills the entry anew.
struct TemplateEntry {
    Ref<SceneObject> root;
    // The ids the file declared, kept after its LoadContext is gone so that Resolve can still
    // answer {"template": ..., "ref": id}.
    std::map<long long, Ref<Object>> ids;
};
// Per world: templates by path. Worlds are few (one per test), so a plain map keyed by pointer serves.
std::map<const World*, std::map<std::string, TemplateEntry>> templateCache;
std::set<std::string> loadingTemplates; // guards against a template that contains itself

void ObjectError(const LoadContext& ctx, const std::string& what) {
    Debug::LogError(ctx.file + ": object '" + ctx.object + "'" +
                    (ctx.field.empty() ? "" : ", field '" + ctx.field + "'") + ": " + what);
}

// The order of the tests matters: operator[] on a const Json cannot add a missing key, so the key
// must be known to exist before it is read.
bool IsSceneDocument(const Json& doc) {
    return doc.is_object() && doc.contains("objects") && doc["objects"].is_array();
}
constexpr const char* kNotScene = "expected an object with an 'objects' list";

// A scene or template file that can be built: false with the reason (naming the file) when it
// cannot be used at all.
bool ReadDocument(const std::string& assetPath, Json& out, std::string& error) {
    // Checked before the file is opened, so a refused path never reaches the disk.
    if (!Assets::IsSafePath(assetPath)) {
        error = assetPath + ": refused, the path leaves the assets folder";
        return false;
    }
    std::ifstream in(Assets::FullPath(assetPath));
    if (!in) {
        error = assetPath + ": file not found";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, parse reports bad text by returning a discarded value, which has
    // to be tested before anything else is asked of it.
    out = Json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
        error = assetPath + ": not valid JSON";
        return false;
    }
    if (!IsSceneDocument(out)) {
        error = assetPath + ": " + kNotScene;
        return false;
    }
    return true;
}

// 'rect' comes first because adding a RectTransform replaces the object's transform. The
// 'transform' settings are then written through obj->transform(), which by that time is the new
// one.
void ApplyTransform(SceneObject* obj, const Json& j, LoadContext& ctx) {
    if (j.contains("rect")) {
        RectTransform* rt = obj->AddComponent<RectTransform>();
        if (!j["rect"].is_object()) return ObjectError(ctx, "'rect' must be an object");
        // ReadFields takes its owner as void*, which loses the type. The pointer is made a
        // Component* first so that the loaders receive the same kind of pointer here as from
        // BuildComponents.
        ReadFields(RectTransform::StaticType().fields, static_cast<Component*>(rt), j["rect"], ctx, "rect");
    }
    if (j.contains("transform")) {
        if (!j["transform"].is_object()) return ObjectError(ctx, "'transform' must be an object");
        ReadFields(Transform::StaticType().fields, static_cast<Component*>(obj->transform()), j["transform"],
                   ctx, "transform");
    }
}

// The object's name as written, or `fallback` (with a log line when 'name' is there but no text).
std::string NameOf(const Json& j, const std::string& fallback, LoadContext& ctx) {
    auto it = j.find("name");
    if (it == j.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    // Until now ctx.object names the enclosing object, so the log line would blame the wrong one.
    // An entry with "name": 5 is reported as 'GameObject'.
    ctx.object = fallback;
    ObjectError(ctx, "'name' must be a text, not " + ShortText(*it));
    return fallback;
}

void ApplyObjectHeader(SceneObject* obj, const Json& j, LoadContext& ctx) {
    // From here to the end of this entry log lines carry this name; Build puts the outer one back.
    ctx.object = obj->name;
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            obj->tag = j["tag"].get<std::string>();
        else
            ObjectError(ctx, "'tag' must be a text");
    }
    if (j.contains("layer")) {
        // Layers are given by name only: a number such as 3 becomes -1 here and is reported as
        // unknown, and the object keeps the layer it had.
        int layer = j["layer"].is_string() ? World::NameToLayer(j["layer"].get<std::string>()) : -1;
        if (layer < 0)
            ObjectError(ctx, "unknown layer " + ShortText(j["layer"]));
        else
            obj->layer = layer;
    }
    // Done before components and children are built, so they join an object that already has the
    // active state the file gives it.
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            obj->SetActive(j["active"].get<bool>());
        else
            ObjectError(ctx, "'active' must be true or false");
    }
}

// Ids are unique in a file: a repeated one is reported and the first keeps it, so references
// resolve to the first.
void TakeId(const Json& id, Object* o, const char* what, LoadContext& ctx) {
    // Only JSON integers count: 12 is accepted, while 12.0 and "12" are reported and the item
    // stays without an id.
    if (!id.is_number_integer()) return ObjectError(ctx, std::string(what) + " must be a whole number");
    auto [it, added] = ctx.ids.emplace(id.get<long long>(), o);
    if (!added)
        ObjectError(ctx, std::string(what) + " " + ShortText(id) +
                             " is already taken by an earlier object or component of the file; references "
                             "to it go to the first");
}

// A text for the log line of an exception thrown while reading an item.
std::string Thrown(const std::exception& e) {
    return std::string("could not be read (") + e.what() + ") and was skipped";
}

// Each entry is checked and built on its own, so a bad one costs only itself. ctx.field is cleared
// at the start of each round because the log line for an entry must not carry the setting of the
// one before.
void BuildComponents(SceneObject* obj, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) return ObjectError(ctx, "'components' must be a list");
    for (const Json& cj : list) {
        ctx.field.clear();
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ObjectError(ctx, "a component without a 'type' was skipped");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        // A registered type may have no create function; such a type cannot be built from a file
        // and is treated like an unknown one.
        if (!info || !info->create) {
            ObjectError(ctx, "unknown component type '" + type + "' was skipped");
            continue;
        }
        // A transform has its own keys in the object entry, and adding one here would replace the
        // transform that ApplyTransform has just filled.
        if (type == "Transform" || type == "RectTransform") {
            ObjectError(ctx, "transforms are given by 'transform' and 'rect', not as components");
            continue;
        }
        try {
            Component* c = obj->AddComponent(info->create());
            if (cj.contains("id")) TakeId(cj["id"], c, "component id", ctx);
            if (cj.contains("enabled")) {
                if (cj["enabled"].is_boolean()) {
                    c->enabled = cj["enabled"].get<bool>();
                } else {
                    ctx.field = "enabled";
                    ObjectError(ctx, type + ": expected true or false");
                    ctx.field.clear();
                }
            }
            // The three names listed are handled above or are not settings. Without the list they
            // would be looked up among the type's fields and reported as unknown when not found
            // there.
            ReadFields(info->fields, c, cj, ctx, type, {"type", "id", "enabled"});
        } catch (const std::exception& e) {
            ctx.field.clear();
            ObjectError(ctx, "component " + type + " " + Thrown(e));
        }
    }
    ctx.field.clear();
}

// Builds the objects of one file. Children deeper than kMaxDepth are skipped (one line per file), so
// the recursion stays within the stack whatever the file holds.
class FileBuilder {
public:
    // Objects in the file's 'objects' list are at depth 1, so one at depth 256 is still built but
    // its children are not. A template's file has a builder of its own, which counts from 1 again.
    static constexpr int kMaxDepth = 256;

    FileBuilder(World& w, LoadContext& c, bool t) : world(w), ctx(c), asTemplate(t) {}

    // One entry of 'objects' or 'children'; null when it was skipped. Whatever it throws skips it
    // alone.
    SceneObject* Build(const Json& j, Transform* parent, int depth) {
        // Building a child overwrites ctx.object. Restoring it lets later messages about the
        // parent, such as those for its next children, name the parent again.
        std::string savedObject = ctx.object;
        SceneObject* obj = nullptr;
        try {
            obj = BuildObject(j, parent, depth);
        } catch (const std::exception& e) {
            ctx.field.clear();
            ObjectError(ctx, Thrown(e));
        }
        ctx.object = savedObject;
        return obj;
    }

private:
    SceneObject* InstantiateTemplate(const Json& j, Transform* parent) {
        // A 'template' that is no text becomes an empty path and so ends in the same message as a
        // file that failed to load.
        std::string path = j["template"].is_string() ? j["template"].get<std::string>() : "";
        SceneObject* tmpl = path.empty() ? nullptr : SceneFile::LoadTemplate(world, path);
        if (!tmpl) {
            ObjectError(ctx, "template " + ShortText(j["template"]) +
                                 " could not be used; the object was skipped");
            return nullptr;
        }
        SceneObject* obj = world.Instantiate(tmpl, std::nullopt, std::nullopt, parent);
        // The instance carries the template root's name whatever Instantiate gave it; BuildObject
        // replaces it when the entry has a name of its own.
        obj->name = tmpl->name;
        return obj;
    }

    SceneObject* BuildObject(const Json& j, Transform* parent, int depth) {
        if (!j.is_object()) {
            ObjectError(ctx, "an entry of 'objects' or 'children' is not an object and was skipped");
            return nullptr;
        }
        SceneObject* obj = nullptr;
        if (j.contains("template")) {
            // Set before the template is loaded so that a failure is logged under the entry's
            // name, or as '(template instance)' when it has none.
            ctx.object = NameOf(j, "(template instance)", ctx);
            obj = InstantiateTemplate(j, parent);
            if (!obj) return nullptr;
            // Everything built for a template file must itself be a template, including instances
            // of other templates nested in it.
            if (asTemplate && !obj->IsTemplate()) world.MakeTemplate(obj);
            if (j.contains("name") && j["name"].is_string()) obj->name = j["name"].get<std::string>();
        } else {
            obj = world.CreateObject(NameOf(j, "GameObject", ctx), asTemplate);
            if (parent) obj->transform()->SetParent(parent, false);
        }
        // The header goes first because it sets the name used in the log lines of all the steps
        // after it.
        ApplyObjectHeader(obj, j, ctx);
        // For a template instance this id stands for its root. The ids inside the template belong
        // to that file's own context and neither clash with nor resolve in this one.
        if (j.contains("id")) TakeId(j["id"], obj, "'id'", ctx);
        ApplyTransform(obj, j, ctx);
        if (j.contains("components")) BuildComponents(obj, j["components"], ctx);
        if (j.contains("children")) {
            const Json& children = j["children"];
            if (!children.is_array()) {
                ObjectError(ctx, "'children' must be a list");
            } else if (depth >= kMaxDepth) {
                if (!children.empty() && !deepReported) {
                    ObjectError(ctx, "children are nested deeper than " + std::to_string(kMaxDepth) +
                                         " levels; the objects below this one were skipped");
                    deepReported = true;
                }
            } else {
                // The transform is fetched here, after ApplyTransform, because a 'rect' destroys
                // the transform the object started with and an earlier pointer would dangle. For a
                // template instance these children are added to those the template brought.
                for (const Json& c : children) Build(c, obj->transform(), depth + 1);
            }
        }
        return obj;
    }

    World& world;
    LoadContext& ctx;
    bool asTemplate;
    bool deepReported = false;
};

// Returns the root objects only, without the entries that were skipped. The shape is checked again
// because LoadSceneText gets here without ReadDocument.
std::vector<SceneObject*> BuildFile(World& world, const Json& doc, LoadContext& ctx, bool asTemplate) {
    std::vector<SceneObject*> built;
    if (!IsSceneDocument(doc)) {
        Debug::LogError(ctx.file + ": " + kNotScene);
        return built;
    }
    FileBuilder builder(world, ctx, asTemplate);
    for (const Json& o : doc["objects"])
        if (SceneObject* obj = builder.Build(o, nullptr, 1)) built.push_back(obj);
    // Must wait until the loop is done: only now does ctx.ids hold every id of the file.
    ctx.RunFixups();
    return built;
}

} // namespace

void LoadContext::Error(const std::string& what) const {
    // Counts the problem as well as logging it; calling ObjectError directly only logs.
    ++errors;
    ObjectError(*this, what);
}

void LoadContext::RunFixups() {
    // Fixups may add more (nested lists); run until none is left.
    while (!fixups.empty()) {
        // The batch is moved out first because a running fixup may append to `fixups`, which would
        // upset a loop over it. The clear is needed since a moved-from container is not guaranteed
        // to be empty.
        auto batch = std::move(fixups);
        fixups.clear();
        for (auto& f : batch) {
            try {
                f();
            } catch (const std::exception& e) {
                Debug::LogError(file + ": a reference " + Thrown(e));
            }
        }
    }
}

// Finds what a reference names, or null when it names nothing. 12 and {"ref": 12} both mean id 12
// of this file.
Object* LoadContext::Resolve(const Json& v) {
    if (v.is_number_integer()) {
        auto it = ids.find(v.get<long long>());
        return it == ids.end() ? nullptr : it->second;
    }
    if (!v.is_object()) return nullptr;
    // Tested before a plain 'ref', because next to 'template' the ref is an id in the template's
    // file, not in this one.
    if (v.contains("template")) {
        if (!v["template"].is_string() || !world) return nullptr;
        std::string path = v["template"].get<std::string>();
        SceneObject* root = SceneFile::LoadTemplate(*world, path);
        if (!root) return nullptr;
        if (!v.contains("ref")) return root;
        if (!v["ref"].is_number_integer()) return nullptr;
        // LoadTemplate has just succeeded, so the entry is present and its ids are filled.
        auto& entry = templateCache[world][path];
        auto it = entry.ids.find(v["ref"].get<long long>());
        return it == entry.ids.end() ? nullptr : it->second.Get();
    }
    if (v.contains("ref")) return Resolve(v["ref"]);
    return nullptr;
}

// Loads each key of `obj` into the field of that name. An unknown key or a failing loader is
// logged and the rest still load.
void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& obj, LoadContext& ctx,
                const std::string& typeName, std::initializer_list<std::string_view> skipped) {
    std::string saved = ctx.field;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::find(skipped.begin(), skipped.end(), it.key()) != skipped.end()) continue;
        const FieldInfo* f = nullptr;
        // The scan does not stop at a match, so if two fields share a name the later one in the
        // list is loaded.
        for (auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        // A nested call extends the path of the outer one: inside setting 'a', key 'b' is logged
        // as 'a.b'.
        ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
        if (!f) {
            ctx.Error("unknown setting of " + typeName + " was skipped");
            continue;
        }
        try {
            f->load(owner, &it.value(), ctx);
        } catch (const std::exception& e) {
            // Set again because a nested ReadFields that was left by an exception has not restored
            // the path, which would then point too deep.
            ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
            ctx.Error("the setting " + Thrown(e));
        }
    }
    ctx.field = saved;
}

// Defined here so that the header can declare it without knowing the JSON type.
class SceneFile::Document {
public:
    std::string file;
    Json json;
};

// Neither logs nor touches a world: the caller decides what to do with `error`.
std::shared_ptr<const SceneFile::Document> SceneFile::ReadScene(const std::string& assetPath,
                                                                std::string& error) {
    auto doc = std::make_shared<Document>();
    doc->file = assetPath;
    if (!ReadDocument(assetPath, doc->json, error)) return nullptr;
    return doc;
}

std::vector<SceneObject*> SceneFile::BuildScene(World& world, const Document& doc) {
    LoadContext ctx;
    ctx.file = doc.file;
    ctx.world = &world;
    return BuildFile(world, doc.json, ctx, false);
}

std::vector<SceneObject*> SceneFile::LoadScene(World& world, const std::string& assetPath) {
    std::string error;
    auto doc = ReadScene(assetPath, error);
    if (!doc) {
        Debug::LogError(error);
        return {};
    }
    return BuildScene(world, *doc);
}

std::vector<SceneObject*> SceneFile::LoadSceneText(World& world, const std::string& text,
                                                   const std::string& file) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Debug::LogError(file + ": not valid JSON");
        return {};
    }
    LoadContext ctx;
    ctx.file = file;
    ctx.world = &world;
    // Held for the whole build here, whereas BuildScene leaves hooks to its caller.
    World::HookSuspend suspend(world);
    return BuildFile(world, doc, ctx, false);
}

SceneObject* SceneFile::LoadTemplate(World& world, const std::string& assetPath) {
    auto& cache = templateCache[&world];
    if (auto it = cache.find(assetPath); it != cache.end() && it->second.root) return it->second.root.Get();
    // If A holds an instance of B and B one of A, the second request for A stops here and returns
    // null, so B's entry is skipped and both files still finish.
    if (loadingTemplates.count(assetPath)) {
        Debug::LogError(assetPath + ": the template contains itself");
        return nullptr;
    }
    Json doc;
    if (std::string error; !ReadDocument(assetPath, doc, error)) {
        Debug::LogError(error);
        return nullptr;
    }
    // Stays set while BuildFile runs the fixups too, so a reference from a template to its own
    // file by path also ends in null; a bare id is the way to name its own objects.
    loadingTemplates.insert(assetPath);
    LoadContext ctx;
    ctx.file = assetPath;
    ctx.world = &world;
    std::vector<SceneObject*> built;
    {
        World::HookSuspend suspend(world);
        built = BuildFile(world, doc, ctx, true);
    }
    loadingTemplates.erase(assetPath);
    if (built.empty()) {
        Debug::LogError(assetPath + ": the template holds no object");
        return nullptr;
    }
    for (std::size_t i = 1; i < built.size(); ++i)
        Debug::LogWarning(assetPath + ": only the first object is the template; '" + built[i]->name +
                          "' is ignored");
    // Written only after a successful build, so a failed load caches no root and the next request
    // tries the file again.
    TemplateEntry& e = templateCache[&world][assetPath];
    e.root = Ref<SceneObject>(built.front());
    for (auto& [id, o] : ctx.ids) e.ids[id] = Ref<Object>(o);
    return built.front();
}

void SceneFile::ForgetTemplates(World& world) {
    // The cache is keyed by address. A later world placed at the same address would find these
    // entries if they were left behind.
    templateCache.erase(&world);
}

} // namespace Engine
