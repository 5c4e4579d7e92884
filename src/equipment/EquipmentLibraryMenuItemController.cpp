/*
 * Draws one row of the library list, either an item with picture and text or a group's title. The
 * constructor fixes which of the two it is and lays out the parts; Setup or SetupHeader then fills
 * them again each time the pool hands the row out. Setup asks IsRevealed whether the item's text
 * may show, which depends on the owner's unlock record or, without an owner, on the discovered
 * items. The height follows from the same header flag, and the list stacks its rows by it.
 */
#include "equipment/EquipmentLibraryMenuItemController.h"

#include <algorithm>
#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/InventoryItemManager.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "shell/LocManager.h"
#include "view/TextUtility.h"

namespace {

constexpr float kWidth = 500;
// In a row 500 wide the picture box spans -238 to -158 and the text starts at -146. With its wrap
// width of 380 the text ends at 234, short of the right edge at 250.
constexpr float kIconBox = 80;

}  // namespace

EquipmentLibraryMenuItemController::EquipmentLibraryMenuItemController(bool header)
    : platform::SceneObject(header ? "EquipmentLibraryHeaderItem" : "EquipmentLibraryItem"),
      isHeader(header) {
    bg = CreateChild<platform::Sprite>("bg");
    // The background is 6 lower than the row, which leaves a gap between neighbours: 90 of 96 for
    // an item, 46 of 52 for a header. isHeader is already set here, so height() can be used.
    bg->size = {kWidth, height() - 6};
    bg->SetColor(header ? platform::Color{0.35f, 0.20f, 0.15f, 1}
                        : platform::Color{0.22f, 0.17f, 0.14f, 1});
    descText = CreateChild<platform::RichText>("descText");
    descText->fontSize = header ? 24 : 16;
    descText->alignment =
        header ? platform::RichText::Alignment::Center : platform::RichText::Alignment::Left;
    descText->pivot = header ? platform::Vector2{0.5f, 0.5f} : platform::Vector2{0, 0.5f};
    descText->wrapWidth = header ? 0 : kWidth - kIconBox - 40;
    descText->localPosition =
        header ? platform::Vector3{0, 0, 0} : platform::Vector3{-kWidth / 2 + kIconBox + 24, 0, 0};
    icon = CreateChild<platform::Sprite>("icon");
    icon->localPosition = {-kWidth / 2 + 12 + kIconBox / 2, 0, 0};
    icon->SetActive(!header);
    if (header) {
        // The title of a group that sets none of its own.
        titleKey = templateTitleKey;
        descText->text = LocManager::GetText(templateTitleKey);
    }
}

// Anything that can't be looked up counts as hidden: no progress, no game data, an unknown
// character or an item missing from the owner's record.
bool EquipmentLibraryMenuItemController::IsRevealed(Equipment::EquipmentItem item,
                                                    const std::optional<Character>& character) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return false;
    }
    // The owner decides the source, not the item's kind, so an item that no character's record
    // names is looked up among the discovered ones.
    if (!character) {
        const auto& met = progress->generalSaveData.discoveredEquipment;
        return std::find(met.begin(), met.end(), item) != met.end();
    }
    const GameDataManager* data = GameDataManager::Instance();
    if (!data) {
        return false;
    }
    // The character's place in the database is also the index of its unlock record, so the two
    // lists must keep the same order. The records may be fewer than the characters, hence the
    // range check below.
    int index = -1;
    for (std::size_t i = 0; i < data->characterDatabase.size(); ++i) {
        if (data->characterDatabase[i].characterName == character->characterName) {
            index = static_cast<int>(i);
        }
    }
    const auto& records = progress->unlocks.characterUnlockData;
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return false;
    }
    for (const auto& unlock : records[static_cast<std::size_t>(index)].equipmentUnlockData) {
        if (unlock.equipmentItem == item) {
            return unlock.isUnlocked;
        }
    }
    return false;
}

// The localisation keys come from the enumerator's name, so the Talisman would read
// "Talisman.name" and "Talisman.desc". Renaming an enumerator therefore means renaming its texts.
void EquipmentLibraryMenuItemController::Setup(const Equipment& equipment,
                                               const std::optional<Character>& character) {
    equipmentItem = equipment.equipmentItem;
    const std::string itemName(platform::EnumName(equipment.equipmentItem));
    const std::string text =
        TextUtility::GetTextWithIcons(LocManager::GetText(itemName + ".name"), false) + "\n" +
        TextUtility::GetTextWithIcons(LocManager::GetText(itemName + ".desc"), false);
    isRevealed = IsRevealed(equipment.equipmentItem, character);
    descText->text = isRevealed ? text : "???";
    InventoryItemManager* icons = InventoryItemManager::Instance();
    // The picture is set even when the text is hidden, so an unrevealed item shows its image
    // beside the question marks.
    icon->texture = icons ? icons->GetInventoryItemByName(equipment.equipmentItem) : nullptr;
    // The picture fits its box by its proportions, whatever the shape.
    platform::Vector2 size{kIconBox, kIconBox};
    if (const platform::Texture* texture = icon->texture;
        texture && texture->width() > 0 && texture->height() > 0) {
        const float aspect =
            static_cast<float>(texture->width()) / static_cast<float>(texture->height());
        // The longer side fills the box of 80: a picture of 200 by 100 becomes 80 by 40, one of 50
        // by 100 becomes 40 by 80. Without a usable texture the size stays square.
        size = aspect >= 1 ? platform::Vector2{kIconBox, kIconBox / aspect}
                           : platform::Vector2{kIconBox * aspect, kIconBox};
    }
    icon->size = size;
}

// The item only supplies the kind of the group. A class group with an owner takes the character's
// enumerator name as its key; without an owner it keeps the template's title, as special equipment
// does.
void EquipmentLibraryMenuItemController::SetupHeader(const Equipment& equipment,
                                                     const std::optional<Character>& c) {
    equipmentItem = equipment.equipmentItem;
    using Type = Equipment::EquipmentType;
    // A header taken back from the pool shows the template's title again, not its last one.
    std::string key = templateTitleKey;
    switch (equipment.equipmentType) {
        case Type::ClassEquipment:
            if (c) {
                platform::Log::Message("library header of {}",
                                       platform::EnumName(c->characterName));
                key = std::string(platform::EnumName(c->characterName));
            }
            break;
        case Type::RegularEquipment:
            key = "library.equipment.general";
            break;
        case Type::Charm:
            key = "library.equipment.charm";
            break;
        case Type::CursedEquipment:
            key = "library.equipment.cursed";
            break;
        case Type::SpecialEquipment:
            break;
    }
    titleKey = key;
    descText->text = LocManager::GetText(key);
}

// A row takes up two orders, the background below and the picture and text above. The latter two
// share one because they lie side by side.
void EquipmentLibraryMenuItemController::MoveToLayer(int layer) {
    bg->sortingOrder = layer;
    icon->sortingOrder = layer + 1;
    descText->sortingOrder = layer + 1;
}
