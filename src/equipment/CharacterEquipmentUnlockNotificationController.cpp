#include "equipment/CharacterEquipmentUnlockNotificationController.h"

#include <utility>

#include "equipment/InventoryItemManager.h"
#include "platform/Ease.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/LocManager.h"
#include "view/UIUtility.h"

namespace {

constexpr int kCanvasOrder = 300;
const platform::Vector3 kHidden{0, 700, 0};

}  // namespace

CharacterEquipmentUnlockNotificationController::CharacterEquipmentUnlockNotificationController()
    : platform::SceneObject(templateName) {
    canvas = CreateChild<platform::SceneObject>("canvas");
    const float scale = UIUtility::viewHeight / UIUtility::referenceHeight;
    canvas->localScale = {scale, scale, 1};
    panel = canvas->CreateChild<platform::Sprite>("panel");
    panel->size = {1300, 900};
    panel->SetColor({0.13f, 0.10f, 0.09f, 0.96f});
    questText = canvas->CreateChild<platform::Text>("questText");
    questText->fontSize = 64;
    questText->bold = true;
    questText->localPosition = {0, 340, 0};
    questText->SetColor({1.0f, 0.85f, 0.40f, 1});
    questDescText = canvas->CreateChild<platform::RichText>("questDescText");
    questDescText->fontSize = 60;
    questDescText->wrapWidth = 560;
    questDescText->localPosition = {300, -150, 0};
    equipmentImage = canvas->CreateChild<platform::Sprite>("equipmentImage");
    // The template's own size and place, kept for the shapes that have none of their own.
    equipmentImage->size = {420, 420};
    equipmentImage->localPosition = {-300, -60, 0};
}

std::optional<CharacterEquipmentUnlockNotificationController::ImageLayout>
CharacterEquipmentUnlockNotificationController::LayoutOf(
    GridItemGeneratorEnumerations::ItemShapeType shape) {
    using Shape = GridItemGeneratorEnumerations::ItemShapeType;
    switch (shape) {
        case Shape::One:
            return ImageLayout{{450, 450}, {-384, -204}};
        case Shape::Two_Vertical:
            return ImageLayout{{450, 450}, {-379, -279}};
        case Shape::Two_Horizontal:
            return ImageLayout{{450, 450}, {-336, -206}};
        case Shape::Three_Vertical:
            return ImageLayout{{373, 375}, {-372, -212}};
        case Shape::Three_Horizontal:
            return ImageLayout{{303, 303}, {-409, -210}};
        case Shape::Four:
            return ImageLayout{{388, 388}, {-342, -266}};
        case Shape::Five:
            return ImageLayout{{325, 325}, {-413, -219}};
        case Shape::Six_Vertical:
            return ImageLayout{{375, 375}, {-322, -209}};
        case Shape::Six_Horizontal:
            return ImageLayout{{296, 296}, {-410, -160}};
        case Shape::Nine:
            break;
    }
    return std::nullopt;
}

platform::Routine CharacterEquipmentUnlockNotificationController::CoDisplay(
    std::string questT, Equipment unlockedEquipment) {
    if (GameBoardState* game = GameBoardState::Instance(); game && game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    localPosition = kHidden;
    panel->sortingOrder = kCanvasOrder;
    questText->sortingOrder = kCanvasOrder + 1;
    questDescText->sortingOrder = kCanvasOrder + 1;
    equipmentImage->sortingOrder = kCanvasOrder + 2;
    questText->text = std::move(questT);
    questDescText->text = LocManager::GetText(
        std::string(platform::EnumName(unlockedEquipment.equipmentItem)) + ".name");
    if (const InventoryItemManager* icons = InventoryItemManager::Instance()) {
        equipmentImage->texture = icons->GetInventoryItemByName(unlockedEquipment.equipmentItem);
    }
    if (const auto layout = LayoutOf(unlockedEquipment.equipmentItemShapeType)) {
        equipmentImage->size = layout->size;
        equipmentImage->localPosition = {layout->position.x, layout->position.y, 0};
    }
    platform::Tween::LocalMove(this, {0, 0, -1}, 0.5f).SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{3.0f};
    platform::Tween::LocalMove(this, {0, 700, -1}, 0.5f).SetEase(platform::Ease::InSine);
    co_await platform::WaitForSeconds{0.6f};
    platform::Destroy(this);
}
