#include "platform/SceneFile.h"

#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/World.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Engine {

namespace {

struct TemplateEntry {
    Ref<SceneObject> root;
    std::map<long long, Ref<Object>> ids;
};
// Per world: templates by path. Worlds are few (one per test), so a plain map keyed by pointer serves.
std::map<const World*, std::map<std::string, TemplateEntry>> templateCache;
std::set<std::string> loadingTemplates; // guards against a template that contains itself

void ObjectError(const LoadContext& ctx, const std::string& what) {
    Debug::LogError(ctx.file + ": object '" + ctx.object + "'" +
                    (ctx.field.empty() ? "" : ", field '" + ctx.field + "'") + ": " + what);
}

bool ReadJsonFile(const std::string& assetPath, Json& out) {
    if (!Assets::IsSafePath(assetPath)) {
        Debug::LogError(assetPath + ": refused, the path leaves the assets folder");
        return false;
    }
    std::ifstream in(Assets::FullPath(assetPath));
    if (!in) {
        Debug::LogError(assetPath + ": file not found");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = Json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
        Debug::LogError(assetPath + ": not valid JSON");
        return false;
    }
    return true;
}

void ApplyTransform(SceneObject* obj, const Json& j, LoadContext& ctx) {
    if (j.contains("rect")) {
        RectTransform* rt = obj->AddComponent<RectTransform>();
        if (!j["rect"].is_object()) return ObjectError(ctx, "'rect' must be an object");
        ReadFields(RectTransform::StaticType().fields, static_cast<Component*>(rt), j["rect"], ctx, "rect");
    }
    if (j.contains("transform")) {
        if (!j["transform"].is_object()) return ObjectError(ctx, "'transform' must be an object");
        ReadFields(Transform::StaticType().fields, static_cast<Component*>(obj->transform()), j["transform"],
                   ctx, "transform");
    }
}

void ApplyObjectHeader(SceneObject* obj, const Json& j, LoadContext& ctx) {
    if (j.contains("name") && j["name"].is_string()) obj->name = j["name"].get<std::string>();
    ctx.object = obj->name;
    if (j.contains("tag")) {
        if (j["tag"].is_string())
            obj->tag = j["tag"].get<std::string>();
        else
            ObjectError(ctx, "'tag' must be a text");
    }
    if (j.contains("layer")) {
        int layer = j["layer"].is_string() ? World::NameToLayer(j["layer"].get<std::string>()) : -1;
        if (layer < 0)
            ObjectError(ctx, "unknown layer " + j["layer"].dump());
        else
            obj->layer = layer;
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            obj->SetActive(j["active"].get<bool>());
        else
            ObjectError(ctx, "'active' must be true or false");
    }
}

SceneObject* BuildObject(World& world, const Json& j, LoadContext& ctx, bool asTemplate, Transform* parent);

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
        if (!info || !info->create) {
            ObjectError(ctx, "unknown component type '" + type + "' was skipped");
            continue;
        }
        if (type == "Transform" || type == "RectTransform") {
            ObjectError(ctx, "transforms are given by 'transform' and 'rect', not as components");
            continue;
        }
        Component* c = obj->AddComponent(info->create());
        if (cj.contains("id")) {
            if (cj["id"].is_number_integer())
                ctx.ids[cj["id"].get<long long>()] = c;
            else
                ObjectError(ctx, "component id must be a whole number");
        }
        if (cj.contains("enabled")) {
            if (cj["enabled"].is_boolean()) {
                c->enabled = cj["enabled"].get<bool>();
            } else {
                ctx.field = "enabled";
                ObjectError(ctx, type + ": expected true or false");
                ctx.field.clear();
            }
        }
        Json settings = cj;
        settings.erase("type");
        settings.erase("id");
        settings.erase("enabled");
        ReadFields(info->fields, c, settings, ctx, type);
    }
    ctx.field.clear();
}

SceneObject* InstantiateTemplateEntry(World& world, const Json& j, LoadContext& ctx, Transform* parent) {
    std::string path = j["template"].is_string() ? j["template"].get<std::string>() : "";
    SceneObject* tmpl = path.empty() ? nullptr : SceneFile::LoadTemplate(world, path);
    if (!tmpl) {
        ObjectError(ctx, "template " + j["template"].dump() + " could not be used; the object was skipped");
        return nullptr;
    }
    SceneObject* obj = world.Instantiate(tmpl, std::nullopt, std::nullopt, parent);
    obj->name = tmpl->name;
    return obj;
}

SceneObject* BuildObject(World& world, const Json& j, LoadContext& ctx, bool asTemplate, Transform* parent) {
    if (!j.is_object()) {
        ObjectError(ctx, "an entry of 'objects' or 'children' is not an object and was skipped");
        return nullptr;
    }
    std::string savedObject = ctx.object;
    SceneObject* obj = nullptr;
    if (j.contains("template")) {
        ctx.object = j.value("name", std::string("(template instance)"));
        obj = InstantiateTemplateEntry(world, j, ctx, parent);
        if (!obj) {
            ctx.object = savedObject;
            return nullptr;
        }
        if (asTemplate && !obj->IsTemplate()) world.MakeTemplate(obj);
    } else {
        obj = world.CreateObject(j.value("name", std::string("GameObject")), asTemplate);
        if (parent) obj->transform()->SetParent(parent, false);
    }
    ApplyObjectHeader(obj, j, ctx);
    if (j.contains("id")) {
        if (j["id"].is_number_integer())
            ctx.ids[j["id"].get<long long>()] = obj;
        else
            ObjectError(ctx, "'id' must be a whole number");
    }
    ApplyTransform(obj, j, ctx);
    if (j.contains("components")) BuildComponents(obj, j["components"], ctx);
    if (j.contains("children")) {
        if (!j["children"].is_array())
            ObjectError(ctx, "'children' must be a list");
        else
            for (const Json& c : j["children"]) BuildObject(world, c, ctx, asTemplate, obj->transform());
    }
    ctx.object = savedObject;
    return obj;
}

std::vector<SceneObject*> BuildFile(World& world, const Json& doc, LoadContext& ctx, bool asTemplate) {
    std::vector<SceneObject*> built;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Debug::LogError(ctx.file + ": expected an object with an 'objects' list");
        return built;
    }
    for (const Json& o : doc["objects"])
        if (SceneObject* obj = BuildObject(world, o, ctx, asTemplate, nullptr)) built.push_back(obj);
    ctx.RunFixups();
    return built;
}

} // namespace

void LoadContext::Error(const std::string& what) const {
    ObjectError(*this, what);
}

void LoadContext::RunFixups() {
    // Fixups may add more (nested lists); run until none is left.
    while (!fixups.empty()) {
        auto batch = std::move(fixups);
        fixups.clear();
        for (auto& f : batch) f();
    }
}

Object* LoadContext::Resolve(const Json& v) {
    if (v.is_number_integer()) {
        auto it = ids.find(v.get<long long>());
        return it == ids.end() ? nullptr : it->second;
    }
    if (!v.is_object()) return nullptr;
    if (v.contains("template")) {
        if (!v["template"].is_string() || !world) return nullptr;
        std::string path = v["template"].get<std::string>();
        SceneObject* root = SceneFile::LoadTemplate(*world, path);
        if (!root) return nullptr;
        if (!v.contains("ref")) return root;
        if (!v["ref"].is_number_integer()) return nullptr;
        auto& entry = templateCache[world][path];
        auto it = entry.ids.find(v["ref"].get<long long>());
        return it == entry.ids.end() ? nullptr : it->second.Get();
    }
    if (v.contains("ref")) return Resolve(v["ref"]);
    return nullptr;
}

void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const Json& obj, LoadContext& ctx,
                const std::string& typeName) {
    std::string saved = ctx.field;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
        if (!f) {
            ctx.Error("unknown setting of " + typeName + " was skipped");
            continue;
        }
        f->load(owner, &it.value(), ctx);
    }
    ctx.field = saved;
}

std::vector<SceneObject*> SceneFile::LoadScene(World& world, const std::string& assetPath) {
    Json doc;
    if (!ReadJsonFile(assetPath, doc)) return {};
    LoadContext ctx;
    ctx.file = assetPath;
    ctx.world = &world;
    return BuildFile(world, doc, ctx, false);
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
    World::HookSuspend suspend(world);
    return BuildFile(world, doc, ctx, false);
}

SceneObject* SceneFile::LoadTemplate(World& world, const std::string& assetPath) {
    auto& cache = templateCache[&world];
    if (auto it = cache.find(assetPath); it != cache.end() && it->second.root) return it->second.root.Get();
    if (loadingTemplates.count(assetPath)) {
        Debug::LogError(assetPath + ": the template contains itself");
        return nullptr;
    }
    Json doc;
    if (!ReadJsonFile(assetPath, doc)) return nullptr;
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
    TemplateEntry& e = templateCache[&world][assetPath];
    e.root = Ref<SceneObject>(built.front());
    for (auto& [id, o] : ctx.ids) e.ids[id] = Ref<Object>(o);
    return built.front();
}

void SceneFile::ForgetTemplates(World& world) {
    templateCache.erase(&world);
}

} // namespace Engine
