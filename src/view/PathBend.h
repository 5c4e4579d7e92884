#pragma once

#include <vector>

#include "platform/Gradient.h"
#include "platform/Math.h"

// The S-shaped bend that effects fly from one place to another: through a first point pushed
// to one side, the straight midpoint shifted a little, a third point pushed to the other side,
// and the end. All offsets lie along one side axis. Its randomness is the engine's generator.
class PathBend {
public:
    enum class Axis { x, y };
    // A card flight draws its side the other way round from a position flight.
    enum class Kind { cards, positions };

    PathBend() = delete;

    // The direction from one point to another in degrees, in [0, 360); z is not used, nor is
    // right (callers pass the unit x vector).
    static float angle360(platform::Vector3 from, platform::Vector3 to, platform::Vector3 right);
    // The side axis of a position flight: y for a mostly horizontal flight.
    static Axis SideAxisOf(platform::Vector3 from, platform::Vector3 to);
    // The four points [P1, M, P3, E] of a bend from start to end.
    static std::vector<platform::Vector3> Points(platform::Vector3 start, platform::Vector3 end,
                                                 Axis sideAxis, Kind kind);
    // 0.35 to 0.5 s.
    static float RandomDuration();
    // The trail colours of a flight of this colour: lighter at the head, darker at the tail.
    static platform::Gradient TrailGradient(platform::Color color);
};
