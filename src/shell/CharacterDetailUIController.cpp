/*
 * Builds the text and picture widgets of one character's block once, then refills them whenever
 * another character is chosen. Awake creates the widgets and keeps pointers to those that change;
 * Setup looks the character up in the game's database and writes through these pointers, so Awake
 * has to run first. Names and descriptions are not stored with the character but found as menu
 * texts, under keys made from enum names.
 */
#include "shell/CharacterDetailUIController.h"

#include <string>

#include "data/GameDataManager.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/InventoryItemPicture.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/TextUtility.h"

namespace {
constexpr int kOrder = 205;
// The picture's boxes take this share of the shape's size.
constexpr float kPictureScale = 0.5f;
}  // namespace

void CharacterDetailUIController::Awake() {
    using namespace menu_widgets;
    characterNameText = MakeText(*this, "characterNameText", {0, 330, 0}, 90, kOrder);
    characterNameText->bold = true;
    characterDescText = MakeText(*this, "characterDescText", {0, 180, 0}, 48, kOrder);
    characterDescText->wrapWidth = 1050;
    platform::SceneObject* itemBlock = CreateChild<platform::SceneObject>("itemBlock");
    itemBlock->localPosition = {-330, -170, 0};
    MakeSprite(*itemBlock, "frame", {0, 0, 0}, {300, 300}, {0.10f, 0.07f, 0.05f, 1}, kOrder);
    // The size and place given here hold just until Setup, which sets both from the item's shape.
    itemIcon =
        MakeSprite(*itemBlock, "itemIcon", {0, 0, 0}, {200, 200}, platform::Color::White(), kOrder);
    itemNameText = MakeText(*this, "itemNameText", {170, -80, 0}, 34, kOrder, {}, kDimTextColor);
    // The description draws its icons ("#MonsterIcon") as the card texts do.
    itemDescText = CreateChild<platform::RichText>("itemDescText");
    itemDescText->localPosition = {170, -200, 0};
    itemDescText->fontSize = 42;
    itemDescText->sortingOrder = kOrder;
    itemDescText->wrapWidth = 620;
    itemDescText->alignment = platform::RichText::Alignment::Left;
    itemDescText->SetColor(kTextColor);
}

// With no database, or an index outside it, nothing is touched and the block keeps showing the
// character it had.
void CharacterDetailUIController::Setup(int charIndex) {
    const GameDataManager* database = GameDataManager::Instance();
    if (!database || charIndex < 0 ||
        static_cast<std::size_t>(charIndex) >= database->characterDatabase.size()) {
        return;
    }
    const Character& character = database->characterDatabase[static_cast<std::size_t>(charIndex)];
    // The enum's spelling is the text key, so renaming an enumerator also needs its menu texts
    // renamed.
    const std::string nameKey(platform::EnumName(character.characterName));
    characterNameText->text = MenuText(nameKey);
    characterDescText->text = MenuText(nameKey + ".desc");
    const Equipment::EquipmentItem item = character.equipmentItem;
    const auto placement =
        inventory_item_picture::DetailPlacement(inventory_item_picture::ShapeOf(item));
    // Size and offset shrink by the same factor, which keeps the picture in proportion: a
    // placement of size 400 at x 100 becomes a 200 box at x 50 inside itemBlock.
    itemIcon->size = platform::Vector2{placement.size, placement.size} * kPictureScale;
    itemIcon->localPosition = {placement.position.x * kPictureScale,
                               placement.position.y * kPictureScale, 0};
    inventory_item_picture::ShowItem(*itemIcon, item);
    const std::string itemKey(platform::EnumName(item));
    itemNameText->text = MenuText(itemKey + ".name");
    itemDescText->text =
        TextUtility::GetTextWithIcons(MenuText(itemKey + ".desc"), false, nullptr, true);
}
