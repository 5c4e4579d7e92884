/*
 * Fills the equipment page with one row per starting variant of the chosen character and a line of
 * that character's starting cards below. Awake builds the rows and the two detail panels and has
 * to run first, because the other methods use them unchecked. SetupUI then reads the character's
 * unlock entries from the saved progress and gives each row an equip button or a lock with a task
 * button. An equip press goes to the menu controller, while a task press stays here and opens or
 * closes the unlock panel over the row. HideDetails brings the rows back to their plain text
 * before another detail is shown.
 */
#include "shell/CharacterSelectionMenuEquipmentUIController.h"

#include <string>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/VectorExtensionMethods.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/CharacterItemUIController.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/CharacterSelectionMenuLockedStateUIController.h"
#include "shell/InventoryItemPicture.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"

namespace {

// Row i stands for unlock entry i + 1, so the rows cover entries 1 to 3 and entry 0 gets none.
constexpr int kRows = 3;
constexpr float kRowSpacing = 250;
constexpr float kCardSpacing = 300;
// The cards are drawn at this size in the panel's units.
constexpr float kCardScale = 1.9f;
constexpr float kFadeSeconds = 0.2f;
// The row's item picture at this share of the shape's size.
constexpr float kPictureScale = 0.33f;
// The unlock task panel over a row, beside its lock: where its origin (the bar's left end
// lies just left of it) stands from the row's centre.
constexpr platform::Vector3 kTaskPanelOffset{-330, -50, 0};

// Returns null when there is no progress manager or the index is out of range. Callers pass -1
// when they have no menu controller, and the negative test has to come before the cast to an
// unsigned type. The pointer leads into the live progress data, so callers fetch it anew each time
// instead of keeping it.
const std::vector<EquipmentUnlockData>* UnlockEntries(int characterIndex) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || characterIndex < 0 ||
        static_cast<std::size_t>(characterIndex) >= progress->unlocks.characterUnlockData.size()) {
        return nullptr;
    }
    return &progress->unlocks.characterUnlockData[static_cast<std::size_t>(characterIndex)]
                .equipmentUnlockData;
}

}  // namespace

void CharacterSelectionMenuEquipmentUIController::Awake() {
    for (int i = 0; i < kRows; ++i) {
        auto* row = CreateChild<CharacterItemUIController>();
        // Rows run downwards from the panel's origin, at y 0, -250 and -500.
        row->localPosition = {0, -static_cast<float>(i) * kRowSpacing, 0};
        characterItemUIControllers.push_back(row);
    }
    unlockedUI = CreateChild<platform::SceneObject>("unlockedUI");
    itemDescText = menu_widgets::MakeText(*unlockedUI, "itemDescText", {0, 0, 0}, 36, 207);
    unlockedUI->SetActive(false);
    characterSelectionMenuLockedStateUI =
        CreateChild<CharacterSelectionMenuLockedStateUIController>();
    characterSelectionMenuLockedStateUI->SetActive(false);
}

// The item argument is ignored; what the rows show depends on the menu controller's characterIndex
// alone. The layer is kept for later task presses, which have none of their own to pass.
void CharacterSelectionMenuEquipmentUIController::SetupUI(Equipment::EquipmentItem, int layer) {
    drawingLayer = layer;
    HideDetails();
    const int characterIndex =
        characterSelectionMenuController ? characterSelectionMenuController->characterIndex : -1;
    const std::vector<EquipmentUnlockData>* entries = UnlockEntries(characterIndex);
    for (int i = 0; i < kRows; ++i) {
        CharacterItemUIController& row = *characterItemUIControllers[static_cast<std::size_t>(i)];
        row.selectedIconImage->SetActive(false);
        const std::size_t entryIndex = static_cast<std::size_t>(i) + 1;
        // With three entries, row 2 asks for entry 3 and is hidden.
        if (!entries || entryIndex >= entries->size()) {
            row.SetActive(false);
            continue;
        }
        const EquipmentUnlockData& entry = (*entries)[entryIndex];
        const std::string item(platform::EnumName(entry.equipmentItem));
        // UpdateActiveItem relies on this copy to leave locked rows alone.
        row.isUnlocked = entry.isUnlocked;
        if (entry.isUnlocked) {
            row.itemImage->SetActive(true);
            const auto placement = inventory_item_picture::VariantRowPlacement(
                inventory_item_picture::ShapeOf(entry.equipmentItem));
            row.itemImage->size = platform::Vector2{placement.size, placement.size} * kPictureScale;
            inventory_item_picture::ShowItem(*row.itemImage, entry.equipmentItem);
            row.lockIconImage->SetActive(false);
            row.equipButton->SetActive(true);
            row.equipButtonText->text = MenuText("character.selection.talisman.button.equip");
            row.descText->text = TextUtility::GetTextWithIcons(
                MenuText(item + ".name") + "\n" + MenuText(item + ".desc"), false, nullptr, true);
            // The menu can't be null here: without one the index is -1, no entries are found and
            // the row was skipped above.
            CharacterSelectionMenuController* menu = characterSelectionMenuController;
            // The click passes the row number, not the entry number, so row 0 sends 0 although it
            // shows entry 1.
            row.equipButton->onClick = [menu, i] { menu->ChangeStartingEquipment(i); };
            row.taskButton->SetActive(false);
        } else {
            row.itemImage->SetActive(false);
            row.lockIconImage->SetActive(true);
            row.equipButton->SetActive(false);
            row.descText->wrapWidth = 975;
            row.descText->localPosition.x = 124;
            row.descText->text = TextUtility::GetTextWithIcons(
                MenuText("menu.task") + "\n" + MenuText(item + ".unlock.desc"), false, nullptr,
                true);
            row.taskButton->SetActive(true);
            row.taskButton->onClick = [this, i] { ToggleTaskOfRow(i); };
        }
    }
    SetupCards(layer);
}

void CharacterSelectionMenuEquipmentUIController::SetupCards(int layer) {
    const GameDataManager* database = GameDataManager::Instance();
    if (!database || !characterSelectionMenuController) {
        return;
    }
    // The cards are looked up by the selected character's name, whereas the rows use
    // characterIndex, so the menu must have both set to the same character before SetupUI runs.
    const auto characterName =
        characterSelectionMenuController->currentSelectedCharacter.characterName;
    std::vector<CardData> startingCards;
    for (const Character& character : database->characterDatabase) {
        if (character.characterName == characterName) {
            startingCards = VectorExtensionMethods::Clone(character.cards);
            break;
        }
    }
    // Centres the line of cards on x 0: three cards start at -300 and stand at -300, 0 and 300,
    // and four start at -450.
    const float first = -kCardSpacing * static_cast<float>(startingCards.size() - 1) / 2;
    for (std::size_t j = 0; j < startingCards.size(); ++j) {
        // Slots are made only when there are fewer than the cards need, and later calls use them
        // again.
        if (j >= cardSlots.size()) {
            auto* slot = CreateChild<platform::SceneObject>("cardSlot");
            slot->localPosition = {first + kCardSpacing * static_cast<float>(j), -960, 0};
            slot->localScale = platform::Vector3::One() * kCardScale;
            cardSlots.push_back(slot);
        }
        Card* card = cardSlots[j]->CreateChild<Card>();
        card->cardUI->ResetSelection();
        card->originalCardData = startingCards[j];
        card->currentCardData = startingCards[j];
        card->StartRoutine(card->CoSetup(startingCards[j], false, false), "CoSetup");
        card->cardUI->MoveToLayer(layer + 4);
        card->cardUI->col.enabled = false;
        card->cardUI->ToggleCardSide(true);
        card->cardUI->UpdateUI();
        cards.push_back(card);
    }
}

// The index is a row number, as in the equip click. One that matches no row leaves every unlocked
// row dimmed with its equip button showing.
void CharacterSelectionMenuEquipmentUIController::UpdateActiveItem(int itemIndex) {
    using platform::Ease;
    using platform::Tween;
    for (int i = 0; i < kRows; ++i) {
        CharacterItemUIController& row = *characterItemUIControllers[static_cast<std::size_t>(i)];
        // Done before the lock test so that locked rows lose the mark too.
        row.selectedIconImage->SetActive(false);
        if (!row.isUnlocked) {
            continue;
        }
        if (i == itemIndex) {
            row.equipButton->SetActive(false);
            row.selectedIconImage->SetActive(true);
            Tween::Fade(row.selectedIconImage, 1, kFadeSeconds).SetEase(Ease::OutSine);
            Tween::Fade(row.itemImage, 1, kFadeSeconds).SetEase(Ease::OutSine);
            Tween::Fade(row.descText, 1, kFadeSeconds).SetEase(Ease::OutSine);
        } else {
            row.equipButton->SetActive(true);
            row.selectedIconImage->SetActive(false);
            // Clears the alpha so that the mark fades in from nothing the next time this row is
            // chosen.
            row.selectedIconImage->SetColor({1, 1, 1, 0});
            Tween::Fade(row.itemImage, 0.5f, kFadeSeconds).SetEase(Ease::OutSine);
            Tween::Fade(row.descText, 0.5f, kFadeSeconds).SetEase(Ease::OutSine);
        }
    }
}

// Shows the detail of one item: its unlock panel if locked, its name and description if not. The
// search covers every entry, including entry 0, and an item that isn't found leaves all details
// hidden.
void CharacterSelectionMenuEquipmentUIController::UpdateUI(Equipment::EquipmentItem equipmentItem,
                                                           int) {
    platform::Log::Message("Equipment item from update: {}", platform::EnumName(equipmentItem));
    HideDetails();
    const int characterIndex =
        characterSelectionMenuController ? characterSelectionMenuController->characterIndex : -1;
    platform::Log::Message("get data for char with index {}", characterIndex);
    const std::vector<EquipmentUnlockData>* entries = UnlockEntries(characterIndex);
    if (!entries) {
        return;
    }
    for (const EquipmentUnlockData& entry : *entries) {
        if (entry.equipmentItem != equipmentItem) {
            continue;
        }
        // The detail takes the place of the item's row text, when a row shows the item.
        const int row = RowOf(equipmentItem);
        // An item without a row, such as that of entry 0, has no text to hide, and its detail is
        // placed from the zero position.
        CharacterItemUIController* shownRow =
            row >= 0 ? characterItemUIControllers[static_cast<std::size_t>(row)] : nullptr;
        const platform::Vector3 rowAt = shownRow ? shownRow->localPosition : platform::Vector3{};
        if (shownRow) {
            shownRow->descText->SetActive(false);
        }
        if (!entry.isUnlocked) {
            characterSelectionMenuLockedStateUI->SetActive(true);
            // For row 1, at y -250, the panel lands at (-330, -300).
            characterSelectionMenuLockedStateUI->localPosition = rowAt + kTaskPanelOffset;
            characterSelectionMenuLockedStateUI->Setup(entry);
            return;
        }
        unlockedUI->SetActive(true);
        unlockedUI->localPosition = rowAt;
        const std::string item(platform::EnumName(equipmentItem));
        itemDescText->SetColor(platform::Color::White());
        itemDescText->text = TextUtility::GetTextWithIcons(
            MenuText(item + ".name") + "\n" + MenuText(item + ".desc"), false, nullptr, true);
        return;
    }
}

// A second press on the same row closes its panel, while a press on another row moves the panel
// there.
void CharacterSelectionMenuEquipmentUIController::ToggleTaskOfRow(int rowIndex) {
    const int characterIndex =
        characterSelectionMenuController ? characterSelectionMenuController->characterIndex : -1;
    const std::vector<EquipmentUnlockData>* entries = UnlockEntries(characterIndex);
    const std::size_t entryIndex = static_cast<std::size_t>(rowIndex) + 1;
    // The test for a negative row is needed as well as the size test, since -1 would wrap round to
    // entry 0 and pass.
    if (!entries || rowIndex < 0 || entryIndex >= entries->size()) {
        return;
    }
    const Equipment::EquipmentItem item = (*entries)[entryIndex].equipmentItem;
    // HideDetails leaves shownItem as it is, so the item alone can't tell whether the panel is
    // open.
    if (characterSelectionMenuLockedStateUI->activeSelf() &&
        characterSelectionMenuLockedStateUI->shownItem == item) {
        HideDetails();
        return;
    }
    UpdateUI(item, drawingLayer);
}

// Finds the row by the same offset of one that SetupUI uses, so the two must change together.
// Gives -1 for the item of entry 0, for an unknown item and when there are no entries.
int CharacterSelectionMenuEquipmentUIController::RowOf(
    Equipment::EquipmentItem equipmentItem) const {
    const int characterIndex =
        characterSelectionMenuController ? characterSelectionMenuController->characterIndex : -1;
    const std::vector<EquipmentUnlockData>* entries = UnlockEntries(characterIndex);
    for (int i = 0; entries && i < kRows; ++i) {
        const std::size_t entryIndex = static_cast<std::size_t>(i) + 1;
        if (entryIndex < entries->size() && (*entries)[entryIndex].equipmentItem == equipmentItem) {
            return i;
        }
    }
    return -1;
}

// Undoes UpdateUI, which hides a row's text to put the detail in its place. Every row's text is
// switched back on, so there is no need to remember which one was hidden.
void CharacterSelectionMenuEquipmentUIController::HideDetails() {
    unlockedUI->SetActive(false);
    characterSelectionMenuLockedStateUI->SetActive(false);
    for (CharacterItemUIController* row : characterItemUIControllers) {
        row->descText->SetActive(true);
    }
}
