#include "view/TableMarkerAnimationController.h"

#include <string>

#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "view/AtlasManager.h"
#include "view/TavernBGController.h"

namespace {

// The table under the board, from the display's top band down past the foot of the view (in
// the board's units), behind the portrait (17), the display (19) and the cards (25 and up) but
// in front of the tavern's counter and ceiling, which slide behind it.
constexpr platform::Vector2 kTableSize{1080, 1800};
constexpr float kTableTop = 405;
constexpr int kTableOrder = 13;
constexpr int kMarkerOrder = 14;
constexpr float kMarkerSize = 300;
constexpr float kMarkerAlpha = 0.55f;
constexpr float kBurnInSeconds = 1.5f;
constexpr platform::Color kBareTable{0.20f, 0.13f, 0.08f, 1};

}  // namespace

TableMarkerAnimationController::TableMarkerAnimationController(std::int32_t number)
    : platform::SceneObject("TableMarkerAnimation" + std::to_string(number)),
      tavernNumber(number) {}

void TableMarkerAnimationController::Awake() {
    const std::string atlas = TavernBGController::AtlasName(tavernNumber);
    tableTop = CreateChild<platform::Sprite>("tableTop");
    tableTop->size = kTableSize;
    tableTop->localPosition = {0, kTableTop - kTableSize.y / 2, 0};
    tableTop->sortingOrder = kTableOrder;
    tableTop->texture = AtlasManager::Sprite("tableTop", atlas);
    if (!tableTop->texture) {
        tableTop->SetColor(kBareTable);
    }
    marker = CreateChild<platform::Sprite>("marker");
    marker->size = {kMarkerSize, kMarkerSize};
    marker->sortingOrder = kMarkerOrder;
    marker->texture = AtlasManager::Sprite("tableMarker", atlas);
    marker->SetAlpha(0);
    if (marker->texture) {
        StartRoutine(CoBurnIn(), "CoBurnIn");
    }
}

platform::Routine TableMarkerAnimationController::CoBurnIn() {
    co_await platform::Tween::Fade(marker, kMarkerAlpha, kBurnInSeconds)
        .SetEase(platform::Ease::OutSine);
}
