/*
 * Turns JSON settings into typed field values, and holds the registry of reflected types and the
 * counter for object ids. Each FieldCodec reads one kind of value, mostly through the shared
 * number readers, and reports bad input to the LoadContext, whose field text says which setting is
 * meant. References in event calls cannot be filled in while reading, so they are handed to
 * ctx.Defer and resolved later. Asset codecs first reduce the JSON to a path with options and then
 * ask Assets for the object.
 */
#include "platform/Reflect.h"

#include "platform/Debug.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace Engine {

namespace {
// The map is created on first use, so types can register during static initialisation whatever
// order the source files are initialised in.
std::map<std::string, const TypeInfo*>& Registry() {
    static std::map<std::string, const TypeInfo*> r;
    return r;
}

// Numbers are checked against this as doubles before they are narrowed, because converting a
// double outside float's range is undefined: 1e39 is refused, 1e38 passes.
constexpr double kFloatLimit = std::numeric_limits<float>::max();

// Needs n to be at most 4, the size of the local buffer. A longer list is accepted and its extra
// entries are ignored, so [1, 2, 3] read with n = 2 gives 1 and 2.
bool ReadFloats(const Json& j, float* out, std::size_t n, LoadContext& ctx) {
    if (!j.is_array() || j.size() < n) {
        ctx.Error("expected a list of " + std::to_string(n) + " numbers");
        return false;
    }
    float read[4];
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected numbers");
            return false;
        }
        double v = 0;
        if (!ReadFiniteNumber(j[i], kFloatLimit, v, ctx)) return false;
        read[i] = static_cast<float>(v);
    }
    std::copy(read, read + n, out); // all or nothing: a bad number keeps the whole value
    return true;
}

// Picks the type of the argument from the way the JSON is written: 2 becomes an int, 2.0 a float.
// The integer test has to come first, since is_number is true for integers as well. A null or a
// refused number leaves out as it was.
void JsonToValue(const Json& j, LoadContext& ctx, Value& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
    } else if (j.is_number_integer()) {
        long long v = 0;
        if (ReadWholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, ctx))
            out = static_cast<int>(v);
    } else if (j.is_number()) {
        double v = 0;
        if (ReadFiniteNumber(j, kFloatLimit, v, ctx)) out = static_cast<float>(v);
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else if (!j.is_null()) {
        ctx.Error("a call argument is a number, a text, true or false, or a reference");
    }
}

} // namespace

std::string ShortText(const Json& j) {
    if (!j.is_structured()) return j.dump();
    // Measures the nesting with a list of its own instead of recursion, so that deeply nested
    // input is summarised before dump has to descend into it. The outermost container has depth 1;
    // a ninth level gives the summary.
    std::vector<std::pair<const Json*, int>> open{{&j, 1}};
    while (!open.empty()) {
        auto [v, depth] = open.back();
        open.pop_back();
        if (depth > 8) return j.is_array() ? "(a list)" : "(an object)";
        for (const Json& e : *v)
            if (e.is_structured()) open.push_back({&e, depth + 1});
    }
    std::string text = j.dump();
    // 80 characters are kept whole; 81 are cut to 77 plus the dots, which is 80 again.
    return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

namespace {

// Runs `read` with the field naming a part of the current setting ("sprite.size").
template <class Fn> void InPart(LoadContext& ctx, const std::string& part, Fn read) {
    // The old name is copied because read may itself call InPart and extend the field further;
    // each level puts back what it found.
    std::string field = ctx.field;
    ctx.field = field + "." + part;
    read();
    ctx.field = field;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(char c) {
    // Valid only for characters that passed IsHexDigit. Setting bit 0x20 turns capitals into small
    // letters, so 'F' and 'f' both give 15.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}
} // namespace

// Accepts any number whose value is whole, so 3.0 reads as 3 while 3.5 is refused. Both bounds are
// included, and out changes only on success.
bool ReadWholeNumber(const Json& j, long long lo, long long hi, long long& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    auto refuse = [&] {
        ctx.Error("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", not " + ShortText(j));
        return false;
    };
    long long v = 0;
    // Has to come before the integer test, which is true for unsigned values too: a number above
    // the long long maximum would otherwise turn negative and could pass the range check.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return refuse();
        v = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else {
        double d = j.get<double>();
        // Reported apart from the other refusals because JSON has no text for these values:
        // ShortText would show them as null.
        if (!std::isfinite(d)) {
            ctx.Error("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                      ", not infinite or NaN");
            return false;
        }
        // Exact bounds of long long as doubles: -2^63 is one, 2^63 is the first past the top.
        if (d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return refuse();
        v = static_cast<long long>(d);
    }
    if (v < lo || v > hi) return refuse();
    out = v;
    return true;
}

// limit applies to the size without the sign and is itself allowed. out keeps its value on every
// failure, which lets callers preload a default.
bool ReadFiniteNumber(const Json& j, double limit, double& out, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    double d = j.get<double>();
    if (!std::isfinite(d)) {
        ctx.Error("expected a finite number, not infinite or NaN");
        return false;
    }
    if (std::fabs(d) > limit) {
        ctx.Error("the number " + ShortText(j) + " is out of range");
        return false;
    }
    out = d;
    return true;
}

// Reduces a reference to the parts that matter: an integer id is taken as is, and from an object
// only plain ref and template values are copied. {"ref": 5, "note": [1]} becomes {"ref": 5}, so
// what is kept for later and printed in errors stays small. Whether the target exists is not
// checked here.
bool ReferenceValue(const Json& j, Json& out, LoadContext& ctx) {
    auto primitive = [](const Json& v) { return !v.is_structured(); };
    if (j.is_number_integer()) {
        out = j;
        return true;
    }
    if (j.is_object()) {
        out = Json::object();
        auto ref = j.find("ref");
        auto tmpl = j.find("template");
        if (ref != j.end() && primitive(*ref)) out["ref"] = *ref;
        if (tmpl != j.end() && primitive(*tmpl)) out["template"] = *tmpl;
        // Still empty when neither key is there or both hold a list or an object; that falls
        // through to the error.
        if (!out.empty()) return true;
    }
    ctx.Error("expected a reference (an id, {\"ref\": id} or {\"template\": path}), not " + ShortText(j));
    return false;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    // The result points into this TypeInfo and must not outlive it. Of two fields with the same
    // name the first is found.
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

namespace {
int& IdCounter() {
    // Starts at 1, so 0 is never handed out as an id.
    static int next = 1;
    return next;
}
} // namespace

void TypeRegistry::Add(const TypeInfo* info) {
    // Only the pointer is stored, so info has to live as long as the registry is used. A second
    // type with the same name replaces the first.
    Registry()[info->name] = info;
}

int TypeRegistry::NewId() {
    return IdCounter()++;
}

int TypeRegistry::IdLimit() {
    // One past the last id handed out, without using one up: after ids 1, 2 and 3 this is 4.
    return IdCounter();
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    // Uses find because operator[] would insert a null entry for an unknown name, and All would
    // then return it.
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the types come out sorted by name, whatever order they were added in.
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

std::string ValueToString(const Value& v) {
    // std::visit needs a fitting overload for each alternative of Value, so a type added there
    // needs a line here. An unset value prints as empty text, an empty reference as "null".
    struct V {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            std::ostringstream ss;
            // Keeps the decimal point a point under any global locale. The stream's default
            // precision gives six significant digits: 0.1f prints as 0.1, 1234567 as 1.23457e+06.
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
    // Two numbers are allowed for flat positions and set z to 0. They need this branch because
    // ReadFloats refuses a list shorter than asked for.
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
        // Exactly '#' and six or eight hex digits: no sign, space or other character.
        const std::string& s = j.get_ref<const std::string&>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(), IsHexDigit);
        if (!ok) return ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Alpha is preset to 255 for the six-digit form, where the loop stops after three pairs.
        // "#ff8000" gives 255, 128, 0, 255, which is about (1, 0.5, 0, 1).
        unsigned c[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i)
            c[i] = static_cast<unsigned>(HexValue(s[1 + 2 * i]) * 16 + HexValue(s[2 + 2 * i]));
        out = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
        return;
    }
    // Three numbers make an opaque colour. Components given as numbers are stored as they are,
    // without being limited to 0..1.
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (ReadFloats(j, f, 3, ctx)) out = {f[0], f[1], f[2], 1};
        return;
    }
    float f[4];
    if (ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& out, LoadContext& ctx) {
    // The JSON holds Euler angles, not the four quaternion components. Reading them as a Vector3
    // also lets a two-number list leave z at 0.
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
        // Two equal keys at times 0 and 1 make the gradient flat, with the colour's own alpha
        // carried into the alpha keys.
        out.SetKeys({{c, 0}, {c, 1}}, {{c.a, 0}, {c.a, 1}});
        return;
    }
    if (!j.is_object()) return ctx.Error("expected a gradient");
    Gradient g;
    // Drops any keys a new Gradient starts with, so that only keys from the JSON remain. The work
    // is done on g and out is assigned at the very end.
    g.colorKeys.clear();
    g.alphaKeys.clear();
    // A copy, because readKeys rewrites ctx.field for each list and key and needs the original to
    // build on and to restore.
    const std::string field = ctx.field;
    // Each key is read on its own: a bad one is reported (as "field.colorKeys[i].time") and left out,
    // a bad number in it keeps that number's default.
    auto readKeys = [&](const char* list, auto&& readKey) {
        auto it = j.find(list);
        // A missing list is no error; the gradient simply gets no keys from it.
        if (it == j.end()) return;
        ctx.field = field + "." + list;
        if (!it->is_array()) {
            ctx.Error("expected a list of keys");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& k = (*it)[i];
                ctx.field = field + "." + list + "[" + std::to_string(i) + "]";
                if (!k.is_object()) {
                    ctx.Error("expected a key {\"time\": ...}; it was skipped");
                    continue;
                }
                readKey(k);
            }
        }
        ctx.field = field;
    };
    auto readNumber = [&](const Json& k, const char* name, float& value) {
        auto it = k.find(name);
        if (it == k.end()) return;
        InPart(ctx, name, [&] {
            double v = 0;
            if (ReadFiniteNumber(*it, kFloatLimit, v, ctx)) value = static_cast<float>(v);
        });
    };
    readKeys("colorKeys", [&](const Json& k) {
        GradientColorKey key;
        if (auto c = k.find("color"); c != k.end())
            InPart(ctx, "color", [&] { FieldCodec<Color>::Read(*c, key.color, ctx); });
        readNumber(k, "time", key.time);
        g.colorKeys.push_back(key);
    });
    readKeys("alphaKeys", [&](const Json& k) {
        GradientAlphaKey key;
        readNumber(k, "alpha", key.alpha);
        readNumber(k, "time", key.time);
        g.alphaKeys.push_back(key);
    });
    // Without alpha keys of its own the gradient takes alpha from the colours: a colour key with
    // alpha 0.5 at time 0.25 adds the alpha key {0.5, 0.25}. This also applies when every alpha
    // key was skipped.
    if (g.alphaKeys.empty())
        for (auto& k : g.colorKeys) g.alphaKeys.push_back({k.color.a, k.time});
    out = g;
}

void FieldCodec<Event>::Read(const Json& j, Event& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list of calls");
    // The calls read here replace the earlier ones; a value that is not a list was refused above
    // and leaves them alone.
    out.calls.clear();
    out.calls.reserve(j.size());
    for (auto& cj : j) {
        if (!cj.is_object() || !cj.contains("method") || !cj["method"].is_string()) {
            ctx.Error("a call without a 'method' was skipped");
            continue;
        }
        out.calls.emplace_back();
        // The position in out.calls, which falls behind the position in the JSON once a bad entry
        // is skipped. The deferred steps find their call by this index.
        std::size_t index = out.calls.size() - 1;
        PersistentCall& call = out.calls.back();
        call.method = cj["method"].get<std::string>();
        if (cj.contains("arg")) {
            const Json& a = cj["arg"];
            // Only an object is taken as a reference here. A bare 5 as arg is the number 5,
            // whereas a bare 5 as target is an object id.
            if (a.is_object()) {
                // A bad reference leaves the call without its argument, as a missing one does.
                Json ref;
                if (ReferenceValue(a, ref, ctx)) {
                    // Copies the current location, since ctx will have moved on to other settings
                    // by the time the deferred step reports an error.
                    LoadContext where = ctx.Location();
                    // Runs later and writes through out and ctx, so both must still exist at the
                    // same address by then, and the calls must not be removed or reordered in
                    // between.
                    ctx.Defer([&out, index, ref, where, &ctx] {
                        Object* o = ctx.Resolve(ref);
                        if (!o) return where.Error("call argument not found: " + ref.dump());
                        if (auto* so = dynamic_cast<SceneObject*>(o))
                            out.calls[index].argument = Ref<SceneObject>(so);
                        else if (auto* c = dynamic_cast<Component*>(o))
                            out.calls[index].argument = Ref<Component>(c);
                    });
                }
            } else {
                JsonToValue(a, ctx, call.argument);
            }
        }
        if (cj.contains("target")) {
            Json target;
            // The call stays in the list, so the indices held by deferred steps remain right.
            if (!ReferenceValue(cj["target"], target, ctx)) continue; // the call keeps no target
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
            // Reported, but the call is kept with its method and argument.
            ctx.Error("call of '" + call.method + "' has no target");
        }
    }
}

namespace {
// ok stays false for null, which is a silent way to clear the field, and for a malformed value,
// which is reported; callers reset the asset in both cases.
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
        if (auto it = j.find("pixelsPerUnit"); it != j.end())
            InPart(ctx, "pixelsPerUnit", [&] {
                double v = 0;
                if (!ReadFiniteNumber(*it, kFloatLimit, v, ctx)) return;
                // Zero and negative values are refused, since sizes are divided by this number.
                // The default then stays, and the asset is still loaded.
                if (v > 0)
                    s.options.pixelsPerUnit = static_cast<float>(v);
                else
                    ctx.Error("expected a number above 0, not " + ShortText(*it));
            });
        if (j.contains("pivot"))
            InPart(ctx, "pivot", [&] { FieldCodec<Vector2>::Read(j["pivot"], s.options.pivot, ctx); });
        if (auto it = j.find("size"); it != j.end())
            InPart(ctx, "size", [&] {
                // A raster size in pixels; 0 is the picture's own size.
                long long w = 0, h = 0;
                if (!it->is_array() || it->size() != 2)
                    ctx.Error("expected [width, height]");
                else if (ReadWholeNumber((*it)[0], 0, Texture::kMaxSize, w, ctx) &&
                         ReadWholeNumber((*it)[1], 0, Texture::kMaxSize, h, ctx)) {
                    // Set only after both numbers were accepted, so a bad height does not leave a
                    // new width beside the default height.
                    s.options.rasterWidth = static_cast<int>(w);
                    s.options.rasterHeight = static_cast<int>(h);
                }
            });
    } else {
        ctx.Error("expected an asset path");
        return s;
    }
    // Reached even when an option was refused: a bad pivot or size costs only that option, not the
    // asset.
    s.ok = true;
    return s;
}
} // namespace

void FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& out,
                                               LoadContext& ctx) {
    AssetSpec s = ReadAssetSpec(j, ctx);
    if (!s.ok) return out.reset();
    // out is assigned before the test, so a failed load leaves no sprite rather than the previous
    // one.
    out = Assets::LoadSprite(s.path, s.options);
    if (!out) ctx.Error("sprite could not be loaded: " + s.path);
}

void FieldCodec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& out,
                                                LoadContext& ctx) {
    AssetSpec s = ReadAssetSpec(j, ctx);
    if (!s.ok) return out.reset();
    // Of the options only the raster size matters for a texture; pivot and pixelsPerUnit are read
    // and checked but not used.
    out = Assets::LoadTexture(s.path, s.options.rasterWidth, s.options.rasterHeight);
    if (!out) ctx.Error("texture could not be loaded: " + s.path);
}

void FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& out,
                                                 LoadContext& ctx) {
    // {"shader": "Sprites/Default", "texture": "art/textures/crayon.svg", "color": [...]}
    if (j.is_null()) return out.reset();
    if (!j.is_object()) return ctx.Error("expected a material {\"shader\": ..., \"texture\": ...}");
    // Reads an optional text. A missing key gives the fallback silently, a value of another type
    // gives it with an error, and the material is built either way.
    auto text = [&](const char* key, std::string fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (it->is_string()) return it->get<std::string>();
        InPart(ctx, key, [&] { ctx.Error("expected a text"); });
        return fallback;
    };
    std::string shader = text("shader", "Sprites/Default");
    std::string texture = text("texture", "");
    std::string name = text("name", "");
    out = Assets::LoadMaterial(shader, texture);
    out->name = name;
    if (j.contains("color"))
        InPart(ctx, "color", [&] { FieldCodec<Color>::Read(j["color"], out->color, ctx); });
}

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& out,
                                                  LoadContext& ctx) {
    if (j.is_null()) return out.reset();
    // A value of the wrong type keeps the previous clip, whereas a path that fails to load below
    // leaves none.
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
