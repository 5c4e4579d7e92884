/*
 * Draws the paths between the map's nodes and shows those that belong to discovered taverns. Build
 * must come first, since it creates one image per path and the other methods index that array
 * unchecked. Setup then hides them all and starts an update without animation, while
 * CoUpdatePathUI(true) fades in paths not yet recorded in fadedInPathes.
 */
#include "progression/TavernMapPathUIController.h"

#include <cmath>
#include <string>

#include "data/TavernData.h"
#include "platform/Ease.h"
#include "platform/Tween.h"
#include "progression/DissolveImage.h"
#include "progression/WorldMapController.h"

namespace {

// The path pictures are drawn this long; they are stretched to the distance of their nodes.
constexpr float kPathThickness = 40;
constexpr float kPi = 3.14159265f;

}  // namespace

TavernMapPathUIController::TavernMapPathUIController()
    : platform::SceneObject("TavernMapPathUIController") {}

void TavernMapPathUIController::Build(
    const std::array<platform::Vector3, world_map::kNodeCount>& nodes, int order) {
    for (int path = 0; path < world_map::kPathCount; ++path) {
        const std::array<int, 2> ends = world_map::PathEnds(path);
        const platform::Vector3 from = nodes[static_cast<std::size_t>(ends[0])];
        const platform::Vector3 to = nodes[static_cast<std::size_t>(ends[1])];
        auto* image = CreateChild<DissolveImage>("path" + std::to_string(path));
        image->SetPicture("mapPath" + std::to_string(path), "MapAtlas");
        // The picture is centred between its two nodes, stretched to their distance and turned
        // along the line. For nodes at (0, 0) and (300, 400) that gives the centre (150, 200), a
        // length of 500 and a rotation of about 53 degrees. With atan2, a vertical path needs no
        // special case.
        image->localPosition = (from + to) * 0.5f;
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        image->size = {std::sqrt(dx * dx + dy * dy), kPathThickness};
        image->localRotation = std::atan2(dy, dx) * 180 / kPi;
        image->SetColor(untravelledColor);
        image->sortingOrder = order;
        pathImages[static_cast<std::size_t>(path)] = image;
    }
}

void TavernMapPathUIController::Setup() {
    fadedInPathes.clear();
    for (DissolveImage* image : pathImages) {
        image->SetActive(false);
    }
    StartRoutine(CoUpdatePathUI(false), "CoUpdatePathUI");
}

platform::Routine TavernMapPathUIController::CoUpdatePathUI(bool canAnimatePath) {
    const TavernData* set = WorldMapController::Set();
    if (!set) {
        co_return;
    }
    // Guards both sides: a set with fewer taverns than the map has nodes is not read past its end,
    // and surplus taverns are ignored.
    const int nodes = std::min(static_cast<int>(set->taverns.size()), world_map::kNodeCount);
    for (int node = 0; node < nodes; ++node) {
        if (!set->taverns[static_cast<std::size_t>(node)].tavernDiscovered) {
            continue;
        }
        const std::vector<int> paths = world_map::PathsOfNode(node);
        // The starting node's paths are simply switched on, with no fade and no entry in
        // fadedInPathes.
        if (node == 0) {
            for (int path : paths) {
                pathImages[static_cast<std::size_t>(path)]->SetActive(true);
            }
            continue;
        }
        StartRoutine(CoFadeInPath(paths, canAnimatePath));
        if (!canAnimatePath) {
            fadedInPathes.insert(paths.begin(), paths.end());
        }
    }
    // Discovery alone does not decide what is seen. This pass follows the one over the nodes so
    // that a path of a discovered node is still hidden when its look says so.
    const std::array<world_map::PathLook, world_map::kPathCount> looks = world_map::PathLooks(*set);
    for (int path = 0; path < world_map::kPathCount; ++path) {
        const world_map::PathLook& look = looks[static_cast<std::size_t>(path)];
        DissolveImage* image = pathImages[static_cast<std::size_t>(path)];
        if (look.travelled) {
            image->SetColor(travelledColor);
        }
        if (!look.shown) {
            image->SetActive(false);
        }
    }
    co_await platform::NextFrame{};
}

// The list is taken by value because the routine reads it again after the wait, when the caller's
// vector is already gone.
platform::Routine TavernMapPathUIController::CoFadeInPath(std::vector<int> paths,
                                                          bool canAnimatePath) {
    for (int path : paths) {
        pathImages[static_cast<std::size_t>(path)]->SetActive(true);
        if (canAnimatePath && !fadedInPathes.contains(path)) {
            AnimatePath(path);
        }
    }
    // Waits as long as the tween in AnimatePath runs, so that the material is not cleared in the
    // middle of a fade.
    co_await platform::WaitForSeconds{fadeSeconds};
    for (int path : paths) {
        pathImages[static_cast<std::size_t>(path)]->ClearMaterial();
    }
}

// The level is set to 1 at once so that the path does not appear whole before the tween's first
// step. Recording the path here keeps a second node that shares it from starting the fade again.
// OutSine moves fastest at the start: halfway through, the level is already down to about 0.29.
void TavernMapPathUIController::AnimatePath(int index) {
    DissolveImage* image = pathImages[static_cast<std::size_t>(index)];
    image->SetLevel(1);
    fadedInPathes.insert(index);
    platform::Tween::Value(
        1, 0, fadeSeconds, [image](float level) { image->SetLevel(level); }, image)
        .SetEase(platform::Ease::OutSine);
}

bool TavernMapPathUIController::IsShown(int path) const {
    return pathImages[static_cast<std::size_t>(path)]->activeSelf();
}

// Reads the state back from the image's colour, so it holds only while the two path colours differ
// in red, green or blue. Alpha is not compared.
bool TavernMapPathUIController::IsTravelled(int path) const {
    const platform::Color color = pathImages[static_cast<std::size_t>(path)]->color();
    return color.r == travelledColor.r && color.g == travelledColor.g &&
           color.b == travelledColor.b;
}
