#include "platform/backends/sdl/LineMesh.h"

#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct Builder {
    LineMesh mesh;

    int Add(Vector2 p, Color c, Vector2 uv) {
        mesh.vertices.push_back({p, c, uv});
        return static_cast<int>(mesh.vertices.size()) - 1;
    }
    void Tri(int a, int b, int c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    void Quad(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, Color ca, Color cb, float ua, float ub) {
        int i0 = Add(a0, ca, {ua, 0}), i1 = Add(a1, ca, {ua, 1});
        int i2 = Add(b0, cb, {ub, 0}), i3 = Add(b1, cb, {ub, 1});
        Tri(i0, i1, i3);
        Tri(i0, i3, i2);
    }
    // A fan from angle a0 to a1 (radians) around a centre.
    void Fan(Vector2 c, float r, float a0, float a1, int segments, Color col, float u) {
        int center = Add(c, col, {u, 0.5f});
        int prev = Add(c + Vector2{std::cos(a0), std::sin(a0)} * r, col, {u, 0});
        for (int s = 1; s <= segments; ++s) {
            float a = a0 + (a1 - a0) * static_cast<float>(s) / static_cast<float>(segments);
            int next = Add(c + Vector2{std::cos(a), std::sin(a)} * r, col, {u, 1});
            Tri(center, prev, next);
            prev = next;
        }
    }
    // A half disc beyond an end of a segment: its straight side is the segment's end edge, from
    // c + o to c - o, and bulges towards `out` (unit). The fan is anchored on that edge's first
    // vertex rather than on the centre, so the edge is one edge with the very same end points as
    // the segment's: the rasteriser then fills every pixel along it exactly once (a fan around the
    // centre would meet the edge at a third, separately rounded point and leave a hairline).
    void Cap(Vector2 c, Vector2 o, Vector2 out, int segments, Color col, float u) {
        float r = o.Magnitude();
        int first = Add(c + o, col, {u, 0});
        int prev = -1;
        for (int s = 1; s <= segments; ++s) {
            float a = Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector2 q = s == segments ? c - o : c + o * std::cos(a) + out * (r * std::sin(a));
            int next = Add(q, col, {u, 0.5f - 0.5f * std::cos(a)});
            if (prev >= 0) Tri(first, prev, next);
            prev = next;
        }
    }
};

Vector2 Normalized(Vector2 v) {
    float m = v.Magnitude();
    return m > 1e-12f ? v / m : Vector2{};
}

float Angle(Vector2 v) {
    return std::atan2(v.y, v.x);
}

} // namespace

void LineMesh::Bounds(Vector2& mn, Vector2& mx) const {
    mn = {INFINITY, INFINITY};
    mx = {-INFINITY, -INFINITY};
    for (auto& v : vertices) {
        mn = {std::min(mn.x, v.position.x), std::min(mn.y, v.position.y)};
        mx = {std::max(mx.x, v.position.x), std::max(mx.y, v.position.y)};
    }
}

LineMesh LineMesh::Build(const LineRenderer& line) {
    std::vector<Vector3> pts = line.Positions();
    if (!line.useWorldSpace && line.transform())
        for (auto& p : pts) p = line.transform()->TransformPoint(p);
    return Build(line, pts);
}

LineMesh LineMesh::Build(const LineRenderer& line, const std::vector<Vector3>& world) {
    Builder b;
    if (world.size() < 2) return b.mesh;
    Color tint = line.material ? line.material->color : Color{1, 1, 1, 1};
    bool textured = line.material && line.material->mainTexture;

    // Consecutive points at one place make no segment.
    std::vector<Vector2> p;
    std::vector<int> sourceIndex;
    for (std::size_t i = 0; i < world.size(); ++i) {
        Vector2 q{world[i].x, world[i].y};
        if (!p.empty() && (q - p.back()).SqrMagnitude() < 1e-12f) continue;
        p.push_back(q);
        sourceIndex.push_back(static_cast<int>(i));
    }
    if (line.loop && p.size() >= 3) {
        p.push_back(p.front());
        sourceIndex.push_back(static_cast<int>(world.size()));
    }

    if (p.size() == 1) {
        // Every point at one place: a dot of the start width.
        float r = std::max(0.f, line.startWidth.Value()) / 2;
        Color c = line.colorGradient->Evaluate(0) * tint;
        if (r <= 0) return b.mesh;
        if (line.numCapVertices > 0) {
            b.Fan(p[0], r, 0, 2 * Mathf::PI, std::max(8, 2 * (line.numCapVertices + 1)), c, 0.5f);
        } else {
            Vector2 o = p[0];
            b.Quad(o + Vector2{-r, -r}, o + Vector2{-r, r}, o + Vector2{r, -r}, o + Vector2{r, r}, c, c, 0,
                   1);
        }
        return b.mesh;
    }

    std::size_t n = p.size();
    std::vector<float> len(n, 0);
    for (std::size_t i = 1; i < n; ++i) len[i] = len[i - 1] + Vector2::Distance(p[i - 1], p[i]);
    float total = len.back();
    int lastSource = static_cast<int>(world.size()) - 1 + (line.loop && world.size() >= 3 ? 1 : 0);
    std::vector<float> t(n), w(n), u(n);
    std::vector<Color> col(n);
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = total > 0 ? len[i] / total : 0;
        w[i] = std::max(0.f, Mathf::LerpUnclamped(line.startWidth, line.endWidth, t[i]));
        col[i] = line.colorGradient->Evaluate(t[i]) * tint;
        switch (line.textureMode) {
        case LineTextureMode::Stretch:
            u[i] = t[i];
            break;
        case LineTextureMode::Tile:
            u[i] = len[i];
            break;
        case LineTextureMode::DistributePerSegment:
            u[i] = lastSource > 0 ? static_cast<float>(sourceIndex[i]) / static_cast<float>(lastSource) : 0;
            break;
        case LineTextureMode::RepeatPerSegment:
            u[i] = static_cast<float>(sourceIndex[i]);
            break;
        }
    }
    // Repeating texture coordinates are cut at whole repeats, so each piece maps into [0, 1].
    bool repeat = textured && (line.textureMode == LineTextureMode::Tile ||
                               line.textureMode == LineTextureMode::RepeatPerSegment);

    for (std::size_t i = 0; i + 1 < n; ++i) {
        Vector2 d = Normalized(p[i + 1] - p[i]);
        Vector2 nrm{-d.y, d.x};
        // The ends are the points themselves (not a + (b - a)), so the next piece, a join or a cap
        // meets the segment on the very same vertices.
        auto at = [&](float s, Vector2& pos, float& width, Color& c) {
            if (s >= 1) {
                pos = p[i + 1];
                width = w[i + 1];
                c = col[i + 1];
                return;
            }
            pos = Vector2::Lerp(p[i], p[i + 1], s);
            width = Mathf::LerpUnclamped(w[i], w[i + 1], s);
            c = Color::Lerp(col[i], col[i + 1], s);
        };
        std::vector<float> cuts{0};
        if (repeat && u[i + 1] > u[i])
            for (float k = std::floor(u[i]) + 1; k < u[i + 1]; k += 1)
                cuts.push_back((k - u[i]) / (u[i + 1] - u[i]));
        cuts.push_back(1);
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            Vector2 pa, pb;
            float wa, wb;
            Color ca, cb;
            at(cuts[c], pa, wa, ca);
            at(cuts[c + 1], pb, wb, cb);
            float ua = Mathf::LerpUnclamped(u[i], u[i + 1], cuts[c]);
            float ub = Mathf::LerpUnclamped(u[i], u[i + 1], cuts[c + 1]);
            if (repeat) {
                float base = std::floor(ua + 1e-5f);
                ua -= base;
                ub -= base;
            }
            b.Quad(pa + nrm * (wa / 2), pa - nrm * (wa / 2), pb + nrm * (wb / 2), pb - nrm * (wb / 2), ca, cb,
                   ua, ub);
        }
    }

    // Joins: fill the gap on the outer side of each bend.
    bool closed = line.loop && world.size() >= 3;
    for (std::size_t j = closed ? 0 : 1; j + 1 < n; ++j) {
        std::size_t prev = j == 0 ? n - 2 : j - 1;
        Vector2 d0 = Normalized(p[j] - p[prev]), d1 = Normalized(p[j + 1] - p[j]);
        float cross = d0.x * d1.y - d0.y * d1.x;
        if (std::fabs(cross) < 1e-6f && Vector2::Dot(d0, d1) > 0) continue;
        float side = cross > 0 ? -1.f : 1.f; // left turn: the gap is on the right
        Vector2 o0 = Vector2{-d0.y, d0.x} * side, o1 = Vector2{-d1.y, d1.x} * side;
        float r = w[j] / 2;
        if (line.numCornerVertices > 0) {
            float a0 = Angle(o0), a1 = Angle(o1);
            float delta = a1 - a0;
            while (delta > Mathf::PI) delta -= 2 * Mathf::PI;
            while (delta < -Mathf::PI) delta += 2 * Mathf::PI;
            // As many segments as the bend needs: a half turn gets numCornerVertices + 1.
            int segs = std::max(1, static_cast<int>(std::ceil(static_cast<float>(line.numCornerVertices + 1) *
                                                              std::fabs(delta) / Mathf::PI)));
            b.Fan(p[j], r, a0, a0 + delta, segs, col[j], repeat ? 0.5f : u[j]);
        } else {
            int c = b.Add(p[j], col[j], {u[j], 0.5f});
            int e0 = b.Add(p[j] + o0 * r, col[j], {u[j], 0});
            int e1 = b.Add(p[j] + o1 * r, col[j], {u[j], 1});
            b.Tri(c, e0, e1);
        }
    }

    // Round caps: half discs beyond both ends, on the end edges of the first and last segments.
    if (line.numCapVertices > 0 && !closed) {
        Vector2 d0 = Normalized(p[1] - p[0]);
        Vector2 d1 = Normalized(p[n - 1] - p[n - 2]);
        int segs = line.numCapVertices + 1;
        b.Cap(p[0], Vector2{-d0.y, d0.x} * (w[0] / 2), Vector2{-d0.x, -d0.y}, segs, col[0],
              repeat ? 0 : u[0]);
        b.Cap(p[n - 1], Vector2{-d1.y, d1.x} * (w[n - 1] / 2), d1, segs, col[n - 1], repeat ? 1 : u[n - 1]);
    }
    return b.mesh;
}

} // namespace Engine
