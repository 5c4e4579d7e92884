#include "platform/VectorLine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace platform {

namespace {

std::map<std::string, EndCap, std::less<>>& CapRegistry() {
    static std::map<std::string, EndCap, std::less<>> caps;
    return caps;
}

// A mitre shorter than this share of the half width would reach far out of a sharp bend:
// such a bend is capped at four half widths.
constexpr float kMinMitreShare = 0.25f;

Vector2 Normal(Vector2 direction) {
    return {-direction.y, direction.x};
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

Vector2 Normalised(Vector2 v) {
    const float length = v.Length();
    return length > 0 ? v * (1 / length) : Vector2{};
}

// The points without repeats: a segment of no length has no direction to draw along.
std::vector<Vector2> DistinctPoints(const std::vector<Vector2>& points) {
    std::vector<Vector2> distinct;
    for (const Vector2& point : points) {
        if (distinct.empty() || (point - distinct.back()).Length() > 1e-4f) {
            distinct.push_back(point);
        }
    }
    return distinct;
}

// Walks a polyline by distance from its first point; beyond either end it goes on straight.
class Walk {
public:
    explicit Walk(const std::vector<Vector2>& linePoints) : points(linePoints) {
        distances.push_back(0);
        for (std::size_t n = 1; n < points.size(); ++n) {
            distances.push_back(distances.back() + (points[n] - points[n - 1]).Length());
        }
    }

    float Length() const { return distances.back(); }
    float DistanceOf(std::size_t n) const { return distances[n]; }
    Vector2 FirstDirection() const { return Normalised(points[1] - points[0]); }
    Vector2 LastDirection() const { return Normalised(points.back() - points[points.size() - 2]); }

    Vector2 At(float distance) const {
        if (distance <= 0) {
            return points.front() + FirstDirection() * distance;
        }
        if (distance >= Length()) {
            return points.back() + LastDirection() * (distance - Length());
        }
        std::size_t n = 1;
        while (distances[n] < distance) {
            ++n;
        }
        const float share = (distance - distances[n - 1]) / (distances[n] - distances[n - 1]);
        return points[n - 1] + (points[n] - points[n - 1]) * share;
    }

private:
    const std::vector<Vector2>& points;
    std::vector<float> distances;
};

// A square cap from base, along direction, of the given size; u runs along, v across.
std::vector<StripVertex> CapQuad(Vector2 base, Vector2 direction, float size, Color color) {
    const Vector2 side = Normal(direction) * (size / 2);
    const Vector2 tip = base + direction * size;
    return {{base + side, color, {0, 0}},
            {base - side, color, {0, 1}},
            {tip + side, color, {1, 0}},
            {tip - side, color, {1, 1}}};
}

}  // namespace

void EndCaps::Set(std::string name, EndCap cap) {
    CapRegistry()[std::move(name)] = std::move(cap);
}

const EndCap* EndCaps::Find(std::string_view name) {
    const auto& caps = CapRegistry();
    const auto found = caps.find(name);
    return found == caps.end() ? nullptr : &found->second;
}

void EndCaps::Remove(std::string_view name) {
    auto& caps = CapRegistry();
    if (const auto found = caps.find(name); found != caps.end()) {
        caps.erase(found);
    }
}

VectorLine::VectorLine(std::string lineName, std::vector<Vector2> linePoints, float lineWidth,
                       LineType type, Joins lineJoins)
    : name(std::move(lineName)),
      points(std::move(linePoints)),
      width(lineWidth),
      lineType(type),
      joins(lineJoins) {}

void VectorLine::Draw() {
    drawnPoints = points;
    drawn = true;
}

LineMesh VectorLine::BuildMesh(const EndCap* cap) const {
    LineMesh mesh;
    const std::vector<Vector2> distinct = DistinctPoints(drawnPoints);
    if (!drawn || distinct.size() < 2 || width <= 0) {
        return mesh;
    }
    const Walk walk(distinct);
    const float length = walk.Length();

    // The caps sit on the line's ends; a line shorter than both caps shrinks them alike, so a
    // line growing out of a point grows its caps with it.
    float frontSize = cap ? width * cap->frontScale : 0;
    float backSize = cap ? width * cap->backScale : 0;
    const float capInside = cap ? std::max(0.0f, -cap->frontOffset) * frontSize +
                                      std::max(0.0f, -cap->backOffset) * backSize
                                : 0;
    if (capInside > length) {
        const float shrink = length / capInside;
        frontSize *= shrink;
        backSize *= shrink;
    }
    float bodyStart = 0;
    float bodyEnd = length;
    if (cap) {
        bodyStart = std::max(0.0f, -cap->frontOffset) * frontSize;
        bodyEnd = length - std::max(0.0f, -cap->backOffset) * backSize;
        if (frontSize > 0) {
            const float from = -(1 + cap->frontOffset) * frontSize;
            mesh.front = CapQuad(walk.At(from), walk.FirstDirection(), frontSize, color);
        }
        if (backSize > 0) {
            const float from = length + cap->backOffset * backSize;
            mesh.back = CapQuad(walk.At(from), walk.LastDirection(), backSize, color);
        }
    }
    if (bodyEnd - bodyStart <= 1e-4f) {
        return mesh;
    }

    // The body: the polyline cut to the stretch between the caps.
    std::vector<Vector2> body{walk.At(bodyStart)};
    for (std::size_t n = 1; n + 1 < distinct.size(); ++n) {
        const float at = walk.DistanceOf(n);
        if (at > bodyStart && at < bodyEnd) {
            body.push_back(distinct[n]);
        }
    }
    body.push_back(walk.At(bodyEnd));
    body = DistinctPoints(body);
    if (body.size() < 2) {
        return mesh;
    }
    const float half = width / 2;
    const float bodyLength = bodyEnd - bodyStart;
    float along = 0;
    auto push = [&](Vector2 point, Vector2 offset, float u) {
        mesh.body.push_back({point + offset, color, {u, 0}});
        mesh.body.push_back({point - offset, color, {u, 1}});
    };
    for (std::size_t n = 0; n < body.size(); ++n) {
        if (n > 0) {
            along += (body[n] - body[n - 1]).Length();
        }
        const Vector2 before = n > 0 ? Normal(Normalised(body[n] - body[n - 1])) : Vector2{};
        const Vector2 after =
            n + 1 < body.size() ? Normal(Normalised(body[n + 1] - body[n])) : Vector2{};
        Vector2 offset;
        if (n == 0) {
            offset = after * half;
        } else if (n + 1 == body.size()) {
            offset = before * half;
        } else {
            // Welded: both edges meet at the mitre of the bend.
            const Vector2 mitre = Normalised(before + after);
            const float share = std::max(Dot(mitre, before), kMinMitreShare);
            offset = mitre * (half / share);
        }
        push(body[n], offset, along / bodyLength);
    }
    return mesh;
}

void VectorCanvas::Add(const std::shared_ptr<VectorLine>& line) {
    if (line) {
        lines.push_back(line);
    }
}

void VectorCanvas::Remove(const VectorLine* line) {
    std::erase_if(lines, [line](const std::weak_ptr<VectorLine>& held) {
        const std::shared_ptr<VectorLine> alive = held.lock();
        return !alive || alive.get() == line;
    });
}

std::vector<std::shared_ptr<VectorLine>> VectorCanvas::Lines() const {
    std::vector<std::shared_ptr<VectorLine>> alive;
    for (const std::weak_ptr<VectorLine>& held : lines) {
        if (std::shared_ptr<VectorLine> line = held.lock()) {
            alive.push_back(std::move(line));
        }
    }
    return alive;
}

namespace {

// Each quad of the strip drawn as four triangles about its centre: a software renderer may
// take two triangles that make an axis-aligned rectangle for a rectangle copy that ignores
// which way the texture runs, which would turn a cap or a vertical segment on its side.
std::vector<StripVertex> Split(const std::vector<StripVertex>& strip) {
    std::vector<StripVertex> split;
    for (std::size_t k = 0; k + 3 < strip.size(); k += 2) {
        const StripVertex& a = strip[k];
        const StripVertex& b = strip[k + 1];
        const StripVertex& c = strip[k + 2];
        const StripVertex& d = strip[k + 3];
        const StripVertex centre{(a.position + b.position + c.position + d.position) * 0.25f,
                                 a.color, (a.uv + b.uv + c.uv + d.uv) * 0.25f};
        if (!split.empty()) {
            // Two repeated vertices: empty triangles tie this quad to the last.
            split.push_back(split.back());
            split.push_back(b);
        }
        split.insert(split.end(), {b, a, centre, c, centre, d, centre, b});
    }
    return split;
}

}  // namespace

void VectorCanvas::Render(Renderer& renderer) const {
    auto texture = [&renderer](const std::string& path) -> const Texture* {
        return path.empty() ? nullptr : renderer.LoadTexture(path);
    };
    for (const std::shared_ptr<VectorLine>& line : Lines()) {
        const EndCap* cap = line->endCap.empty() ? nullptr : EndCaps::Find(line->endCap);
        LineMesh mesh = line->BuildMesh(cap);
        // The points are the canvas's own: it carries them with its transform.
        for (std::vector<StripVertex>* strip : {&mesh.body, &mesh.front, &mesh.back}) {
            for (StripVertex& vertex : *strip) {
                vertex.position = TransformPoint({vertex.position.x, vertex.position.y, 0}).xy();
            }
        }
        renderer.DrawTriangleStrip(Split(mesh.body), cap ? texture(cap->lineTexture) : nullptr);
        if (cap) {
            renderer.DrawTriangleStrip(Split(mesh.front), texture(cap->frontTexture));
            renderer.DrawTriangleStrip(Split(mesh.back), texture(cap->backTexture));
        }
    }
}

}  // namespace platform
