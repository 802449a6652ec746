#include "tests/fuzz/JsonMutator.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace BrushwixFuzz {

namespace {

using Json = nlohmann::json;

void Collect(Json& j, std::vector<Json*>& out) {
    out.push_back(&j);
    if (j.is_object() || j.is_array())
        for (auto& v : j) Collect(v, out);
}

// Values of every type, and numbers at the edges of what the settings hold.
Json OddValue(std::mt19937& rng) {
    static const char* values[] = {"0",
                                   "-1",
                                   "1",
                                   "0.5",
                                   "-0.5",
                                   "1e30",
                                   "-1e30",
                                   "1e300",
                                   "1e-40",
                                   "2147483648",
                                   "-2147483649",
                                   "4294967296",
                                   "\"\"",
                                   "\"x\"",
                                   "\"#zz\"",
                                   "true",
                                   "null",
                                   "[]",
                                   "{}",
                                   "[0,0]",
                                   "{\"ref\": 1}",
                                   "{\"template\": \"templates/Missing.json\"}",
                                   "[1e30, 1e30, 1e30]"};
    return Json::parse(values[rng() % (sizeof values / sizeof *values)]);
}

// A value wrapped `depth` times, alternating arrays and objects with children.
Json Nest(Json inner, int depth) {
    for (int i = 0; i < depth; ++i) {
        Json obj = Json::object();
        obj["children"] = Json::array({std::move(inner)});
        inner = std::move(obj);
    }
    return inner;
}

} // namespace

std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::mt19937 rng(seed);
    std::vector<Json*> nodes;
    Collect(doc, nodes);
    Json& target = *nodes[rng() % nodes.size()];
    const Json& other = *nodes[rng() % nodes.size()];
    switch (rng() % 7) {
    case 0: // another type or an absurd number
        target = OddValue(rng);
        break;
    case 1: // a number nudged, negated or blown up
        if (target.is_number()) {
            double v = target.get<double>();
            double choices[] = {v + 1, v - 1, -v, v * 1e6, v / 3};
            target = choices[rng() % 5];
        } else {
            target = OddValue(rng);
        }
        break;
    case 2: // a copy of another subtree: repeated ids, references to the wrong kind of thing
        if (&other != &target) target = Json(other);
        break;
    case 3: // an element or a key gone
        if (target.is_array() && !target.empty()) {
            target.erase(target.begin() + static_cast<std::ptrdiff_t>(rng() % target.size()));
        } else if (target.is_object() && !target.empty()) {
            auto it = target.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(rng() % target.size()));
            target.erase(it);
        }
        break;
    case 4: // an element doubled, or a key given the value of another
        if (target.is_array() && !target.empty()) {
            target.push_back(Json(target[rng() % target.size()]));
        } else if (target.is_object() && !target.empty()) {
            auto it = target.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(rng() % target.size()));
            it.value() = Json(other);
        }
        break;
    case 5: // nested deep, below or beyond the loader's limit
        target = Nest(Json(target), static_cast<int>(rng() % 2 ? rng() % 40 : 250 + rng() % 20));
        break;
    default: // a string changed into a path, a colour or a type name taken from elsewhere
        if (target.is_string() && other.is_string())
            target = other.get<std::string>() + (rng() % 2 ? "" : "x");
        else
            target = OddValue(rng);
        break;
    }
    std::string text = doc.dump(rng() % 2 ? -1 : 1);
    if (text.size() > maxSize) return 0;
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

} // namespace BrushwixFuzz
