/*
 * Builds the widgets of one equipment row: a backing, an invisible button across it, the item
 * picture or lock, a selection mark, an equip button and a text. Awake fills in the public
 * pointers but leaves the texts and button actions empty, so it has to run before a row is filled.
 */
#include "shell/CharacterItemUIController.h"

#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/MenuWidgets.h"

namespace {
// The backing sits one order lower and the description one higher, so they stack as 205, 206 and
// 207.
constexpr int kOrder = 206;
}  // namespace

void CharacterItemUIController::Awake() {
    using namespace menu_widgets;
    MakeSprite(*this, "rowBack", {0, 0, 0}, {1180, 230}, {0.10f, 0.07f, 0.05f, 0.9f}, kOrder - 1);
    taskButton = MakeButton(*this, "taskButton", {0, 0, 0}, {1180, 230}, "", 30, kOrder - 1, {},
                            "menuButton");
    // Zero alpha in both colours keeps the row's backing visible through this button.
    taskButton->SetColors({1, 1, 1, 0}, {1, 1, 1, 0});
    taskButton->SetActive(false);
    itemImage =
        MakeSprite(*this, "itemImage", {-485, 0, 0}, {150, 150}, platform::Color::White(), kOrder);
    lockIconImage = MakeSprite(*this, "lockIconImage", {-485, 0, 0}, {110, 130},
                               {0.55f, 0.55f, 0.60f, 1}, kOrder);
    // A child of the lock, so it follows when the lock is moved or hidden.
    MakeSprite(*lockIconImage, "shackle", {0, 80, 0}, {70, 60}, {0.40f, 0.40f, 0.45f, 1}, kOrder);
    selectedIconImage = MakeSprite(*this, "selectedIconImage", {460, 0, 0}, {90, 90},
                                   {0.55f, 0.85f, 0.35f, 1}, kOrder);
    selectedIconImage->localRotation = 45;
    equipButton =
        MakeButton(*this, "equipButton", {430, 0, 0}, {260, 110}, "", 38, kOrder, {}, "menuButton");
    equipButtonText = equipButton->label();
    // Item and task texts draw their icons ("#BleedIcon") as the card texts do.
    descText = CreateChild<platform::RichText>("descText");
    descText->localPosition = {-20, 0, 0};
    descText->fontSize = 36;
    descText->sortingOrder = kOrder + 1;
    descText->wrapWidth = 620;
    descText->alignment = platform::RichText::Alignment::Left;
    descText->SetColor(kTextColor);
}
