/*
 * Fills one panel with a locked item's unlock task, a bar for the experience gathered so far and
 * the reward. Awake builds the sprites and texts once, and Setup then rewrites their contents from
 * an entry. Setup works through the pointers that Awake stores, so Awake has to run first; Setup
 * can be called again for another item.
 */
#include "shell/CharacterSelectionMenuLockedStateUIController.h"

#include <string>

#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/TextUtility.h"

namespace {

// The base drawing order of the panel: the bar's back and the side texts are at 207, the filled
// bar at 208 and the progress figures at 209, so the figures stay readable over the bar.
constexpr int kOrder = 207;

platform::RichText* PanelText(platform::SceneObject& parent, const std::string& name,
                              platform::Vector3 at, float fontSize) {
    platform::RichText* text = menu_widgets::MakeRichText(parent, name, at, fontSize);
    text->sortingOrder = kOrder;
    return text;
}

std::string WithIcons(const std::string& text) {
    return TextUtility::GetTextWithIcons(text, false, nullptr, true);
}

}  // namespace

void CharacterSelectionMenuLockedStateUIController::Awake() {
    using namespace menu_widgets;
    // The bar grows from its left end at x -11 (its centre is at (width - 22) / 2).
    constexpr float barCentre = (fullBarWidth - 22) * 0.5f;
    MakeSprite(*this, "barBack", {barCentre, 0, 0}, {fullBarWidth + 8, 38},
               {0.05f, 0.035f, 0.025f, 1}, kOrder);
    progressBar =
        MakeSprite(*this, "progressBar", {0, 0, 0}, {0, 30}, {0.45f, 0.75f, 0.95f, 1}, kOrder + 1);
    progressText = PanelText(*this, "progressText", {barCentre, 0, 0}, 28);
    progressText->sortingOrder = kOrder + 2;
    taskText = PanelText(*this, "taskText", {-40, 100, 0}, 32);
    taskText->wrapWidth = 940;
    // With the pivot at the left middle, x -40 is the text's left edge, and longer tasks spread up
    // and down around y 100.
    taskText->pivot = {0, 0.5f};
    taskText->alignment = platform::RichText::Alignment::Left;
    taskRewardText = PanelText(*this, "taskRewardText", {fullBarWidth + 120, 0, 0}, 30);
}

void CharacterSelectionMenuLockedStateUIController::Setup(const EquipmentUnlockData& entry) {
    // A task that requires 0 experience shows an empty bar instead of dividing by zero.
    const float share = entry.requiredXP != 0 ? static_cast<float>(entry.currentXP) /
                                                    static_cast<float>(entry.requiredXP)
                                              : 0.0f;
    const float width = share * fullBarWidth;
    progressBar->size.x = width;
    // The sprite is placed by its centre, so the centre moves with the width to hold the left end
    // at -11. At half progress the width is 190 and the centre 84, and 84 - 95 = -11.
    progressBar->localPosition = {(width - 22) * 0.5f, progressBar->localPosition.y, 0};
    progressText->text = WithIcons("#XPIcon " + std::to_string(entry.currentXP) + "/" +
                                   std::to_string(entry.requiredXP));
    const std::string item(platform::EnumName(entry.equipmentItem));
    platform::Log::Message("Display item unlock task for: {}", item);
    shownItem = entry.equipmentItem;
    const std::string task =
        WithIcons(MenuText("menu.task") + "\n" + MenuText(item + ".unlock.desc"));
    taskStruckThrough = entry.taksCompleted;
    // The tags go around the finished text, so the heading is struck through along with the
    // description.
    taskText->text = taskStruckThrough ? "<s>" + task + "</s>" : task;
    taskRewardText->text = WithIcons("#XPIcon " + std::to_string(entry.xpReward));
}
