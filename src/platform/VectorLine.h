#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"

namespace platform {

// How the points of a line are joined: one polyline through all of them.
enum class LineType { Continuous };
// Where two segments of a continuous line meet: welded, their edges meet at a mitre, so a bend
// has no notch or gap (the one join this canvas draws).
enum class Joins { Weld };

// Pictures at the two ends of a line, registered once under a name. An end's cap is a square of
// the line's width times its scale; its offset moves it along the line in cap lengths from the
// line's end (-1 puts the cap just inside the end, and the line body stops where the cap
// begins). Each texture runs along the line in x: from the line's end inwards for the front cap,
// from the body out to the tip for the back cap. Textures are file paths loaded at draw time; an
// empty path draws a plain quad of the line's colour.
struct EndCap {
    float frontOffset = 0;
    float backOffset = 0;
    float frontScale = 1;
    float backScale = 1;
    std::string lineTexture;
    std::string backTexture;
    std::string frontTexture;
};

// A registry of named end caps, shared by every line of the program.
class EndCaps {
public:
    // Registers (or replaces) the cap under the name.
    static void Set(std::string name, EndCap cap);
    // nullptr for a name never registered.
    static const EndCap* Find(std::string_view name);
    static void Remove(std::string_view name);
};

// The triangles of a drawn line, in world units: the body strip and the two cap quads (each a
// strip of four vertices; empty when the line has no cap or no length).
struct LineMesh {
    std::vector<StripVertex> body;
    std::vector<StripVertex> front;
    std::vector<StripVertex> back;
};

// A polyline of 2D points in world units. Editing the points changes nothing on screen until
// Draw() takes them: a canvas shows the points of the last Draw().
class VectorLine {
public:
    VectorLine(std::string lineName, std::vector<Vector2> linePoints, float lineWidth,
               LineType type = LineType::Continuous, Joins lineJoins = Joins::Weld);

    std::string name;
    std::vector<Vector2> points;
    float width = 1;
    LineType lineType = LineType::Continuous;
    Joins joins = Joins::Weld;
    // With one colour for the whole line these only say how a future colour change blends;
    // kept so that a line is described fully by its settings.
    bool smoothColor = false;
    bool smoothWidth = false;
    Color color = Color::White();
    // The name of a registered end cap, or empty.
    std::string endCap;

    // Takes the current points for display.
    void Draw();
    bool IsDrawn() const { return drawn; }
    const std::vector<Vector2>& DrawnPoints() const { return drawnPoints; }

    // The triangles of the drawn points with the end cap given (nullptr: no caps).
    LineMesh BuildMesh(const EndCap* cap) const;

private:
    bool drawn = false;
    std::vector<Vector2> drawnPoints;
};

// A canvas that draws lines at its own sorting order. Line points are in the canvas's units:
// its transform places them in the world, so lines move with it. It does not own the lines: a
// line is shown while it is alive and held here.
class VectorCanvas : public SceneObject {
public:
    VectorCanvas() : SceneObject("VectorCanvas") {}

    void Add(const std::shared_ptr<VectorLine>& line);
    void Remove(const VectorLine* line);
    // The lines still alive, in the order added.
    std::vector<std::shared_ptr<VectorLine>> Lines() const;

    void Render(Renderer& renderer) const override;

private:
    std::vector<std::weak_ptr<VectorLine>> lines;
};

}  // namespace platform
