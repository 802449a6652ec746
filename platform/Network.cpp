/*
 * Delivers service callbacks to the running world's components and converts the values they carry
 * to text. The three public Raise functions only choose the callback; the shared helper finds the
 * receivers, calls them one after another and counts them.
 */
#include "platform/Network.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

namespace Engine {

namespace {
std::string Number(double v) {
    // Handled first because to_chars would write these as "nan" and "inf".
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

std::string Fixed2(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// Gathers the receivers before calling any, since a callback may change the scene during the walk.
// A component added by a callback is therefore not reached in this round.
int Raise(const std::function<void(NetworkCallbacks&)>& call) {
    if (!World::HasCurrent()) return 0;
    std::vector<Ref<Component>> receivers;
    World::Current().ForEachActive([&](SceneObject* o) {
        for (auto& c : o->Components())
            if (dynamic_cast<NetworkCallbacks*>(c.get())) receivers.emplace_back(c.get());
    });
    int n = 0;
    for (auto& r : receivers) {
        Component* c = r.Get();
        // An earlier callback may have destroyed or disabled this one; it is then skipped and not
        // counted.
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<NetworkCallbacks*>(c));
        ++n;
    }
    return n;
}
} // namespace

// Goes through the shortest text: 0.1f widened directly would be 0.10000000149, but "0.1" parsed
// as a double is 0.1. Infinity and NaN are widened directly.
DynamicValue::DynamicValue(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    if (std::isfinite(v)) std::from_chars(buf, r.ptr, d);
    value = d;
}

std::string DynamicValue::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return Number(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vector3 v) const {
            return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ", " + Fixed2(v.z) + ")";
        }
        std::string operator()(Quaternion q) const {
            return "(" + Fixed2(q.x) + ", " + Fixed2(q.y) + ", " + Fixed2(q.z) + ", " + Fixed2(q.w) + ")";
        }
    };
    return std::visit(Visitor{}, value);
}

int Network::RaiseJoinedRoom() {
    return Raise([](NetworkCallbacks& n) { n.OnJoinedRoom(); });
}

int Network::RaiseCreateRoomFailed(const std::vector<DynamicValue>& codeAndMessage) {
    return Raise([&](NetworkCallbacks& n) { n.OnCreateRoomFailed(codeAndMessage); });
}

// All receivers share one stream, so reading must visit them in the order of writing, each taking
// as many values as it sent.
int Network::RaiseSerializeState(NetworkStream& stream) {
    return Raise([&](NetworkCallbacks& n) { n.OnSerializeState(stream); });
}

} // namespace Engine
