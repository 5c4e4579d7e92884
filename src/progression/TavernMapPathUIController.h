#pragma once

#include <array>
#include <set>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "progression/WorldMapRules.h"

class DissolveImage;

// The twelve paths of the map: travelled links in the travelled colour, the possible ways next
// to the discovered taverns shown, and newly shown paths dissolving in.
class TavernMapPathUIController : public platform::SceneObject {
public:
    static constexpr platform::Color travelledColor{131 / 255.0f, 53 / 255.0f, 52 / 255.0f, 1};
    static constexpr platform::Color untravelledColor{0.42f, 0.33f, 0.24f, 0.75f};
    static constexpr float fadeSeconds = 2;

    TavernMapPathUIController();

    std::array<DissolveImage*, world_map::kPathCount> pathImages{};
    // The paths shown or dissolved in during this visit.
    std::set<int> fadedInPathes;

    // Lays the path images between the nodes' positions (in the parent's units).
    void Build(const std::array<platform::Vector3, world_map::kNodeCount>& nodes, int order);
    void Setup();
    platform::Routine CoUpdatePathUI(bool canAnimatePath);
    platform::Routine CoFadeInPath(std::vector<int> paths, bool canAnimatePath);
    void AnimatePath(int index);

    bool IsShown(int path) const;
    bool IsTravelled(int path) const;
};
