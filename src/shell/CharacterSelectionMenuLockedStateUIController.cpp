#include "shell/CharacterSelectionMenuLockedStateUIController.h"

#include <string>

#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"

namespace {
constexpr int kOrder = 207;
}  // namespace

void CharacterSelectionMenuLockedStateUIController::Awake() {
    using namespace menu_widgets;
    MakeSprite(*this, "barBack", {0, 0, 0}, {fullBarWidth, 30}, {0.10f, 0.07f, 0.05f, 1}, kOrder);
    progressBar =
        MakeSprite(*this, "progressBar", {0, 0, 0}, {0, 30}, {0.45f, 0.75f, 0.95f, 1}, kOrder);
    progressText = MakeText(*this, "progressText", {0, 50, 0}, 30, kOrder);
    taskText = MakeText(*this, "taskText", {0, 140, 0}, 32, kOrder);
    taskText->wrapWidth = 600;
    taskRewardText = MakeText(*this, "taskRewardText", {260, 50, 0}, 30, kOrder);
}

void CharacterSelectionMenuLockedStateUIController::Setup(const EquipmentUnlockData& entry) {
    const float share = entry.requiredXP != 0 ? static_cast<float>(entry.currentXP) /
                                                    static_cast<float>(entry.requiredXP)
                                              : 0.0f;
    const float width = share * fullBarWidth;
    progressBar->size.x = width;
    progressBar->localPosition = {(width - 22) * 0.5f, progressBar->localPosition.y, 0};
    progressText->text =
        "#XPIcon " + std::to_string(entry.currentXP) + "/" + std::to_string(entry.requiredXP);
    const std::string item(platform::EnumName(entry.equipmentItem));
    platform::Log::Message("Display item unlock task for: {}", item);
    taskText->text = MenuText("menu.task") + "\n" + MenuText(item + ".unlock.desc");
    taskRewardText->text = "#XPIcon " + std::to_string(entry.xpReward);
    taskStruckThrough = entry.taksCompleted;
}
