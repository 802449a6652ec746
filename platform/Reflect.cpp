#include "platform/Reflect.h"

#include "platform/Debug.h"
#include "platform/World.h"

#include <cstdio>
#include <sstream>

namespace Engine {

namespace {
std::map<std::string, const TypeInfo*>& Registry() {
    static std::map<std::string, const TypeInfo*> r;
    return r;
}

bool ReadFloats(const Json& j, float* out, std::size_t n, LoadContext& ctx) {
    if (!j.is_array() || j.size() < n) {
        ctx.Error("expected a list of " + std::to_string(n) + " numbers");
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected numbers");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

Value JsonToValue(const Json& j, LoadContext& /*ctx*/, Value& out) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = static_cast<int>(j.get<long long>());
    else if (j.is_number())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    return out;
}
} // namespace

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

namespace {
int& IdCounter() {
    static int next = 1;
    return next;
}
} // namespace

void TypeRegistry::Add(const TypeInfo* info) {
    Registry()[info->name] = info;
}

int TypeRegistry::NewId() {
    return IdCounter()++;
}

int TypeRegistry::IdLimit() {
    return IdCounter();
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

std::string ValueToString(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            std::ostringstream ss;
            ss.imbue(std::locale::classic());
            ss << f;
            return ss.str();
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Ref<SceneObject>& r) const { return r ? r->name : "null"; }
        std::string operator()(const Ref<Component>& r) const { return r ? r->name() : "null"; }
    };
    return std::visit(V{}, v);
}

void LogBadCallArgument(const std::string& method, const std::string& type) {
    Debug::LogError("Call of " + type + "." + method + " skipped: the argument has the wrong type");
}

void FieldCodec<std::string>::Read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error("expected a text");
    out = j.get<std::string>();
}

void FieldCodec<Vector2>::Read(const Json& j, Vector2& out, LoadContext& ctx) {
    float f[2];
    if (ReadFloats(j, f, 2, ctx)) out = {f[0], f[1]};
}

void FieldCodec<Vector3>::Read(const Json& j, Vector3& out, LoadContext& ctx) {
    float f[3] = {0, 0, 0};
    if (j.is_array() && j.size() == 2) {
        if (ReadFloats(j, f, 2, ctx)) out = {f[0], f[1], 0};
        return;
    }
    if (ReadFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2]};
}

void FieldCodec<Vector4>::Read(const Json& j, Vector4& out, LoadContext& ctx) {
    float f[4];
    if (ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s.size() == 7 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
        else if (s.size() == 9 && s[0] == '#')
            n = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a);
        if (n < 3) return ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        out = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (ReadFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2], 1};
        return;
    }
    float f[4];
    if (ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& out, LoadContext& ctx) {
    Vector3 e;
    FieldCodec<Vector3>::Read(j, e, ctx);
    out = Quaternion::Euler(e);
}

void FieldCodec<Rect>::Read(const Json& j, Rect& out, LoadContext& ctx) {
    float f[4];
    if (ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Gradient>::Read(const Json& j, Gradient& out, LoadContext& ctx) {
    // A single colour is a flat gradient; otherwise {"colorKeys": [{"color":..,"time":..}], "alphaKeys":
    // [...]}.
    if (j.is_string() || j.is_array()) {
        Color c;
        FieldCodec<Color>::Read(j, c, ctx);
        out.SetKeys({{c, 0}, {c, 1}}, {{c.a, 0}, {c.a, 1}});
        return;
    }
    if (!j.is_object()) return ctx.Error("expected a gradient");
    Gradient g;
    g.colorKeys.clear();
    g.alphaKeys.clear();
    if (j.contains("colorKeys") && j["colorKeys"].is_array())
        for (auto& k : j["colorKeys"]) {
            GradientColorKey key;
            if (k.contains("color")) FieldCodec<Color>::Read(k["color"], key.color, ctx);
            key.time = k.value("time", 0.f);
            g.colorKeys.push_back(key);
        }
    if (j.contains("alphaKeys") && j["alphaKeys"].is_array())
        for (auto& k : j["alphaKeys"]) g.alphaKeys.push_back({k.value("alpha", 1.f), k.value("time", 0.f)});
    if (g.alphaKeys.empty())
        for (auto& k : g.colorKeys) g.alphaKeys.push_back({k.color.a, k.time});
    out = g;
}

void FieldCodec<Event>::Read(const Json& j, Event& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list of calls");
    out.calls.clear();
    out.calls.reserve(j.size());
    for (auto& cj : j) {
        if (!cj.is_object() || !cj.contains("method") || !cj["method"].is_string()) {
            ctx.Error("a call without a 'method' was skipped");
            continue;
        }
        out.calls.emplace_back();
        std::size_t index = out.calls.size() - 1;
        PersistentCall& call = out.calls.back();
        call.method = cj["method"].get<std::string>();
        if (cj.contains("arg")) {
            const Json& a = cj["arg"];
            if (a.is_object()) {
                Json ref = a;
                LoadContext where = ctx.Location();
                ctx.Defer([&out, index, ref, where, &ctx] {
                    Object* o = ctx.Resolve(ref);
                    if (!o) return where.Error("call argument not found: " + ref.dump());
                    if (auto* so = dynamic_cast<SceneObject*>(o))
                        out.calls[index].argument = Ref<SceneObject>(so);
                    else if (auto* c = dynamic_cast<Component*>(o))
                        out.calls[index].argument = Ref<Component>(c);
                });
            } else {
                JsonToValue(a, ctx, call.argument);
            }
        }
        if (cj.contains("target")) {
            Json target = cj["target"];
            LoadContext where = ctx.Location();
            ctx.Defer([&out, index, target, where, &ctx] {
                Object* o = ctx.Resolve(target);
                if (!o) return where.Error("call target not found: " + target.dump());
                if (auto* so = dynamic_cast<SceneObject*>(o))
                    out.calls[index].targetObject = Ref<SceneObject>(so);
                else if (auto* c = dynamic_cast<Component*>(o))
                    out.calls[index].target = Ref<Component>(c);
            });
        } else {
            ctx.Error("call of '" + call.method + "' has no target");
        }
    }
}

namespace {
struct AssetSpec {
    std::string path;
    SpriteOptions options;
    bool ok = false;
};
AssetSpec ReadAssetSpec(const Json& j, LoadContext& ctx) {
    AssetSpec s;
    if (j.is_null()) return s;
    if (j.is_string()) {
        s.path = j.get<std::string>();
    } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
        s.path = j["path"].get<std::string>();
        s.options.pixelsPerUnit = j.value("pixelsPerUnit", 100.f);
        if (j.contains("pivot")) FieldCodec<Vector2>::Read(j["pivot"], s.options.pivot, ctx);
        if (j.contains("size") && j["size"].is_array() && j["size"].size() == 2) {
            s.options.rasterWidth = j["size"][0].get<int>();
            s.options.rasterHeight = j["size"][1].get<int>();
        }
    } else {
        ctx.Error("expected an asset path");
        return s;
    }
    s.ok = true;
    return s;
}
} // namespace

void FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& out,
                                               LoadContext& ctx) {
    AssetSpec s = ReadAssetSpec(j, ctx);
    if (!s.ok) return out.reset();
    out = Assets::LoadSprite(s.path, s.options);
    if (!out) ctx.Error("sprite could not be loaded: " + s.path);
}

void FieldCodec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& out,
                                                LoadContext& ctx) {
    AssetSpec s = ReadAssetSpec(j, ctx);
    if (!s.ok) return out.reset();
    out = Assets::LoadTexture(s.path, s.options.rasterWidth, s.options.rasterHeight);
    if (!out) ctx.Error("texture could not be loaded: " + s.path);
}

void FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& out,
                                                 LoadContext& ctx) {
    // {"shader": "Sprites/Default", "texture": "art/textures/crayon.svg", "color": [...]}
    if (j.is_null()) return out.reset();
    if (!j.is_object()) return ctx.Error("expected a material {\"shader\": ..., \"texture\": ...}");
    out = Assets::LoadMaterial(j.value("shader", std::string("Sprites/Default")),
                               j.value("texture", std::string()));
    out->name = j.value("name", std::string());
    if (j.contains("color")) FieldCodec<Color>::Read(j["color"], out->color, ctx);
}

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& out,
                                                  LoadContext& ctx) {
    if (j.is_null()) return out.reset();
    if (!j.is_string()) return ctx.Error("expected a sound path");
    out = Assets::LoadAudioClip(j.get<std::string>());
    if (!out) ctx.Error("sound could not be loaded: " + j.get<std::string>());
}

void FieldCodec<std::shared_ptr<Font>>::Read(const Json& j, std::shared_ptr<Font>& out, LoadContext& ctx) {
    if (j.is_null()) return out.reset();
    if (!j.is_string()) return ctx.Error("expected a font path");
    out = Assets::LoadFont(j.get<std::string>());
}

} // namespace Engine
