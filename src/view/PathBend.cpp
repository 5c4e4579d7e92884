/*
 * Works out the random geometry, timing and colours of a curved flight. A caller picks a side
 * axis, by SideAxisOf or by a rule of its own, and hands it to Points for the curve; duration and
 * gradient are asked for separately, and nothing is kept between calls.
 */
#include "view/PathBend.h"

#include <cmath>
#include <numbers>

#include "platform/CosmeticRandom.h"

namespace {

using platform::Vector3;

int RandomWhole(int low, int high) {
    return platform::CosmeticRandom::Range(low, high + 1);
}

Vector3 Shifted(Vector3 point, PathBend::Axis axis, float by) {
    (axis == PathBend::Axis::x ? point.x : point.y) += by;
    return point;
}

}  // namespace

float PathBend::angle360(Vector3 from, Vector3 to, Vector3 /*right*/) {
    // atan2 gives -180 to 180, so negative angles are moved up by a turn: straight down, -90,
    // becomes 270.
    float degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi_v<float>;
    if (degrees < 0) {
        degrees += 360;
    }
    return degrees;
}

PathBend::Axis PathBend::SideAxisOf(Vector3 from, Vector3 to) {
    const float a = angle360(from, to, {1, 0, 0});
    // Rightward directions straddle the wrap at 0, hence two tests for them: 30 and 330 both count
    // as horizontal, 90 does not.
    const bool horizontal = a <= 45 || a >= 315 || (a >= 135 && a <= 225);
    return horizontal ? Axis::y : Axis::x;
}

std::vector<Vector3> PathBend::Points(Vector3 start, Vector3 end, Axis sideAxis, Kind kind) {
    const int j = RandomWhole(-60, 59);
    const Vector3 middle = Shifted((start + end) * 0.5f, sideAxis, static_cast<float>(j));
    const Vector3 a = (middle + start) * 0.5f;
    const Vector3 b = (middle + end) * 0.5f;
    const int n = RandomWhole(0, 100);
    // k1 and k2 get opposite signs, which makes the S. From (0, 0) to (400, 0) along y with j 20,
    // k1 100 and k2 -100, the points are (100, 110), (200, 20), (300, -90) and (400, 0).
    const bool firstUp = kind == Kind::cards ? n >= 50 : n < 50;
    const int k1 = firstUp ? RandomWhole(50, 199) : RandomWhole(-199, -50);
    const int k2 = firstUp ? RandomWhole(-199, -50) : RandomWhole(50, 199);
    return {Shifted(a, sideAxis, static_cast<float>(k1)), middle,
            Shifted(b, sideAxis, static_cast<float>(k2)), end};
}

float PathBend::RandomDuration() {
    return platform::CosmeticRandom::Range(0.35f, 0.5f);
}

platform::Gradient PathBend::TrailGradient(platform::Color c) {
    const platform::Color white{1, 1, 1, c.a};
    const platform::Color black{0, 0, 0, c.a};
    return platform::Gradient({{platform::LerpColor(c, white, 0.5f), 0},
                               {c, 0.3f},
                               {c, 0.7f},
                               {platform::LerpColor(c, black, 0.3f), 1}},
                              {{1, 0}, {1, 1}});
}
