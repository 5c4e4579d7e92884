/*
 * Prepares a cursed run: the player is offered cursed items from a list, places them in the
 * equipment grid beside the class item, and starts the game. Setup fills the texts and starts
 * CoSetupCursedItemSelection, which builds the list and makes the first offer. Choices pass
 * through SelectCursedItem, which holds one back while another is being worked on. The items in
 * the equipment grid set the score, and CoPlay writes them to the run's record, draws the taverns,
 * saves and loads the game scene.
 */
#include "progression/CursedModeMenuController.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/GameDataManager.h"
#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/SubtractiveRandom.h"
#include "data/TavernData.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/GridCellController.h"
#include "equipment/GridItemController.h"
#include "equipment/InventoryGridController.h"
#include "online/GameState.h"
#include "platform/Analytics.h"
#include "platform/Ease.h"
#include "platform/EngineRandom.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/CursedMenuItemHeader.h"
#include "progression/CursedMenuSelectionItemController.h"
#include "progression/CursedModeInfoMenuController.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "shell/ScrollController.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using Type = Equipment::EquipmentType;
using platform::Vector3;
using namespace menu_widgets;

// Drawing orders from back to front: the dimming shadow takes 199, one below the panel at 200,
// then come the grids at 201 and the texts at 202.
constexpr int kMenuOrder = 200;
constexpr int kGridLayer = 201;
constexpr int kTextOrder = 202;
constexpr float kSlotScale = 0.7f;
constexpr float kGridScale = 0.85f;
constexpr float kCell = GridCellController::cellSpacing;
// The list: its window and the heights of its lines.
constexpr float kListTop = 900;
constexpr float kListHeight = 880;
constexpr float kHeaderHeight = 70;
constexpr float kLineSpacing = 20;
constexpr float kItemSpacing = 20;
// New runs draw their tavern set from a seed below this.
constexpr int kTavernSeedBound = 1000000;

std::string Expanded(const std::string& text) {
    return TextUtility::GetTextWithIcons(text, false);
}

}  // namespace

CursedModeMenuController::CursedModeMenuController() : platform::SceneObject("CursedModeMenu") {
    BuildLayout();
}

void CursedModeMenuController::BuildLayout() {
    shadow = MakeBlocker(*this, {0, 0, 0, 0.6f}, kMenuOrder - 1);
    canvas = MakePanel(*this, "canvas", {}, {1278, 2240}, kMenuOrder);

    charPortrait = MakeSprite(*this, "charPortrait", {-500, 1010, 0}, {160, 160},
                              platform::Color::White(), kTextOrder);
    characterNameText = MakeText(*this, "characterNameText", {-380, 1010, 0}, 60, kTextOrder);
    characterNameText->bold = true;
    characterNameText->pivot = {0, 0.5f};
    scoreText = CreateChild<platform::RichText>("scoreText");
    scoreText->localPosition = {330, 1010, 0};
    scoreText->fontSize = 52;
    scoreText->sortingOrder = kTextOrder;
    scoreText->SetColor(kTextColor);

    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    // The position is the window's centre: 900 - 880 / 2 = 460, so the list covers y from 900 down
    // to 20.
    scrollUI->localPosition = {0, kListTop - kListHeight / 2, 0};
    scrollUI->hitSize = {1200, kListHeight};
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->clipsChildren = true;
    scrollUI->sortingOrder = kTextOrder;
    // Equal limits pin the content in place; CoSetupCursedItemSelection raises maxY once it knows
    // how long the list is.
    scrollUI->minX = scrollUI->maxX = 0;
    scrollUI->minY = scrollUI->maxY = 0;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");

    cursedItemInventory = CreateChild<InventoryGridController>(3, 3);
    cursedItemInventory->name = "cursedItemInventory";
    cursedItemInventory->localScale = {kSlotScale, kSlotScale, 1};
    // The grid is placed by its first cell, so it is moved one scaled cell left and up to bring
    // the middle of its 3 by 3 cells to (-420, -150).
    cursedItemInventory->localPosition = {-420 - kCell * kSlotScale, -150 + kCell * kSlotScale, 0};
    equipmentInventory =
        CreateChild<InventoryGridController>(equipmentGridWidth, equipmentGridHeight);
    equipmentInventory->name = "equipmentInventory";
    equipmentInventory->localScale = {kGridScale, kGridScale, 1};
    // Centres the grid: the first cell goes left by half the distance between the first and last
    // column. A width of 5, for example, would give 2 scaled cells.
    equipmentInventory->localPosition = {-kCell * kGridScale * (equipmentGridWidth - 1) / 2.0f,
                                         -520, 0};
    inventoryInteractionController = CreateChild<InventoryInteractionController>();
    // Both grids share this one controller, which knows each of them and this menu, so that an
    // item can move between the slot and the equipment grid.
    inventoryInteractionController->cursedModeMenuController = this;
    inventoryInteractionController->lootInventory = cursedItemInventory;
    inventoryInteractionController->equipmentInventory = equipmentInventory;
    inventoryInteractionController->inventories = {cursedItemInventory, equipmentInventory};
    for (InventoryGridController* grid : {cursedItemInventory, equipmentInventory}) {
        grid->SetInteractionController(inventoryInteractionController);
    }

    cursedItemName = CreateChild<platform::RichText>("cursedItemName");
    cursedItemName->localPosition = {190, -40, 0};
    cursedItemName->fontSize = 50;
    cursedItemName->wrapWidth = 640;
    cursedItemName->sortingOrder = kTextOrder;
    cursedItemName->SetColor(kTextColor);
    cursedItemDesc = CreateChild<platform::RichText>("cursedItemDesc");
    cursedItemDesc->localPosition = {190, -230, 0};
    cursedItemDesc->fontSize = 38;
    cursedItemDesc->wrapWidth = 640;
    cursedItemDesc->sortingOrder = kTextOrder;
    cursedItemDesc->SetColor(kDimTextColor);
    inventoryText =
        MakeText(*this, "inventoryText", {0, -420, 0}, 46, kTextOrder, {}, kDimTextColor);
    inventoryText->bold = true;

    MakeButton(
        *this, "closeButton", {-380, -1010, 0}, {360, 140}, MenuText("button.back"), 48, kTextOrder,
        [this] { Close(); }, "menuButton");
    playButton = MakeButton(
        *this, "playButton", {260, -1010, 0}, {560, 150}, "", 56, kTextOrder, [this] { Play(); },
        "menuButton");
    playButton->SetColors(kAccentButtonColor, kTextColor);
    playButtonText = playButton->label();
}

// Splits the items into rows of at most itemsPerRow, holding indices into items rather than
// copies. A change of type opens a row with startsSection set, so items of one type must stand
// together to share a heading. With itemsPerRow at 3, seven cursed items give rows of 3, 3 and 1,
// the first with the heading. The first item opens a row in either case, by its type or by counter
// being 0, so rows.back() exists; no items give no rows.
std::vector<CursedModeMenuController::ListRow> CursedModeMenuController::LayOutList(
    const std::vector<Equipment>& items) {
    std::vector<ListRow> rows;
    Type section = Type::SpecialEquipment;
    int counter = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Type type = items[i].equipmentType;
        if (type != section) {
            section = type;
            rows.push_back({true, type, {}});
            counter = 0;
        } else if (counter == itemsPerRow || counter == 0) {
            rows.push_back({false, section, {}});
            counter = 0;
        }
        rows.back().items.push_back(i);
        ++counter;
    }
    return rows;
}

// Adds up the tiers of the cursed items; null entries and other equipment count nothing. Cursed
// items of tier 2 and 3 beside a class item of tier 1 give 5. A negative sum becomes 0.
int CursedModeMenuController::ScoreOf(const std::vector<const Equipment*>& items) {
    int sum = 0;
    for (const Equipment* item : items) {
        if (item && item->equipmentType == Type::CursedEquipment) {
            sum += item->tier;
        }
    }
    return std::max(sum, 0);
}

// Places the menu at hiddenMenuHeight and starts two routines side by side, one filling the list
// and the grid and one sliding the menu in. Without a saved deck the character falls back to
// Rogue. The explanation is created under the same parent, so without a parent none is shown.
void CursedModeMenuController::Setup() {
    name = "CursedModeMenu";
    isOpen = true;
    starting = false;
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    canvas->sortingOrder = kMenuOrder;
    cursedItemInventory->MoveToLayer(kGridLayer);
    equipmentInventory->MoveToLayer(kGridLayer);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    Character::CharacterName character = Character::CharacterName::Rogue;
    if (progress && progress->normalGameData.playerDeck) {
        character = progress->normalGameData.playerDeck->character.characterName;
    }
    // The grid rules ask what the run owns: that is the run being prepared here.
    if (progress && progress->normalGameData.playerEquipment) {
        progress->currentPlayerEquipment = progress->normalGameData.playerEquipment;
    }
    inventoryText->text = MenuText("menu.inventory");
    playButtonText->text = MenuText("button.play");
    const std::string characterKey(platform::EnumName(character));
    characterNameText->text = MenuText(characterKey);
    // The portrait until the menu atlas exists: the character's colour with its initial.
    charPortrait->SetColor(CharacterSelectionMenuController::PortraitColor(character));
    // Setup may run more than once; without this the initials would pile up on the portrait.
    if (platform::SceneObject* old = charPortrait->FindChild("initial")) {
        platform::Destroy(old);
    }
    MakeText(*charPortrait, "initial", {0, 0, 0}, 100, kTextOrder + 1, characterKey.substr(0, 1))
        ->bold = true;
    StartRoutine(CoSetupCursedItemSelection(), "CoSetupCursedItemSelection");
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true), "CoToggleDisplay");
    if (parent()) {
        auto* info = parent()->CreateChild<CursedModeInfoMenuController>();
        infoMenu = info;
        info->Setup();
    }
}

// Collects the cursed items, rebuilds the list lines, places the class item in the grid and then
// offers the first item. The flag selecting stays set throughout, so a tile pressed meanwhile is
// kept in pendingIndex and offered at the end in place of item 0.
platform::Routine CursedModeMenuController::CoSetupCursedItemSelection() {
    selecting = true;
    possibleEquipmentItems.clear();
    if (const GameDataManager* database = GameDataManager::Instance()) {
        for (const Equipment& entry : database->equipmentDatabase) {
            if (entry.equipmentType == Type::CursedEquipment) {
                possibleEquipmentItems.push_back(VectorExtensionMethods::Clone(entry));
            }
        }
    }
    for (platform::SceneObject* line : listLines) {
        platform::Destroy(line);
    }
    listLines.clear();
    selectionItems.clear();
    // Runs downwards from the window's top edge at 440. A heading uses 70 + 20 = 90 and a row 170
    // + 20 = 190, so one heading and five rows use 1040 and leave y at -600; maxY then becomes 600
    // - 440 = 160. With four rows the result would be -30, which is raised to 0, and the list does
    // not scroll.
    float y = kListHeight / 2;
    for (const ListRow& row : LayOutList(possibleEquipmentItems)) {
        if (row.startsSection) {
            auto* header = scrollUI->content->CreateChild<CursedMenuItemHeader>();
            header->localPosition = {0, y - kHeaderHeight / 2, 0};
            header->headerText->text = MenuText("library.equipment.cursed");
            listLines.push_back(header);
            y -= kHeaderHeight + kLineSpacing;
        }
        auto* container = scrollUI->content->CreateChild<platform::SceneObject>("rowContainer");
        const float height = CursedMenuSelectionItemController::size.y;
        container->localPosition = {0, y - height / 2, 0};
        listLines.push_back(container);
        y -= height + kLineSpacing;
        const float step = CursedMenuSelectionItemController::size.x + kItemSpacing;
        for (std::size_t n = 0; n < row.items.size(); ++n) {
            const std::size_t index = row.items[n];
            auto* entry = container->CreateChild<CursedMenuSelectionItemController>();
            // The step is 330 + 20 = 350, so the tiles of a row stand at x = -350, 0 and 350; a
            // shorter row fills from the left.
            entry->localPosition = {step * (static_cast<float>(n) - 1), 0, 0};
            entry->cursedModeMenuController = this;
            entry->Setup(possibleEquipmentItems[index], static_cast<int>(index));
            selectionItems.push_back(entry);
        }
    }
    // A list longer than its window scrolls up as far as its last line.
    scrollUI->maxY = std::max(0.0f, -(y + kListHeight / 2));

    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // Shares ownership of the record, so the item passed to the grid below outlives the wait even
    // if normalGameData is given another record.
    preparedEquipment = progress ? progress->normalGameData.playerEquipment : nullptr;
    if (preparedEquipment && !preparedEquipment->equipment.empty()) {
        co_await equipmentInventory->CoAddItemToGrid(
            [](GridItemController*) {}, preparedEquipment->equipment.front(), 0, 0, 0, 0);
    } else {
        platform::Log::Warning("the cursed run has no class item to place");
    }
    selecting = false;
    const int first = pendingIndex >= 0 ? pendingIndex : 0;
    pendingIndex = -1;
    if (!possibleEquipmentItems.empty()) {
        SelectCursedItem(first);
    } else {
        platform::Log::Warning("the game database holds no cursed items to offer");
        UpdateScore();
    }
}

// While a selection is running only the latest request is remembered; CoSelectCursedItemWithIndex
// starts it when it finishes. Two selections at once would both change the slot across their
// waits.
void CursedModeMenuController::SelectCursedItem(int index) {
    if (selecting) {
        pendingIndex = index;
        return;
    }
    StartRoutine(CoSelectCursedItemWithIndex(index), "CoSelectCursedItemWithIndex");
}

GridItemController* CursedModeMenuController::SlotItem() const {
    return cursedItemInventory->items.empty() ? nullptr : cursedItemInventory->items.front();
}

// Empties the slot of the cursed item on offer. The loop depends on ClearItemFromGrid taking the
// item out of the grid's items, as SlotItem returns the first of them.
void CursedModeMenuController::ClearSlot() {
    // The slot holds at most one item; one the player dragged out lies in the grid and stays.
    while (GridItemController* item = SlotItem()) {
        cursedItemInventory->ClearItemFromGrid(item);
    }
    currentCursedItemInCursedItemInventory = {};
}

// Compares addresses, not contents: a reference into possibleEquipmentItems gives its index, while
// an equal copy from elsewhere gives -1.
int CursedModeMenuController::IndexOf(const Equipment& equipment) const {
    for (std::size_t i = 0; i < possibleEquipmentItems.size(); ++i) {
        if (&possibleEquipmentItems[i] == &equipment) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Offers one item: it goes into the slot unless it already lies in the equipment grid, then the
// tiles, score and description follow. A bad index is logged and changes nothing. The flag
// selecting must be cleared before a pending request is passed to SelectCursedItem, or that
// request would just be stored again.
platform::Routine CursedModeMenuController::CoSelectCursedItemWithIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= possibleEquipmentItems.size()) {
        platform::Log::Warning("the cursed mode menu has no item {}", index);
        co_return;
    }
    selecting = true;
    currentSelectedCursedItemIndex = index;
    Equipment& item = possibleEquipmentItems[static_cast<std::size_t>(index)];
    // Searches by equipmentItem rather than by address, so the item is found even if the grid
    // holds a different record of it.
    const auto inGrid = std::find_if(
        equipmentInventory->items.begin(), equipmentInventory->items.end(),
        [&](const GridItemController* placed) {
            return placed->equipment && placed->equipment->equipmentItem == item.equipmentItem;
        });
    if (inGrid == equipmentInventory->items.end()) {
        ClearSlot();
        GridItemController* placed = nullptr;
        co_await cursedItemInventory->CoAddItemToGrid(
            [&placed](GridItemController* added) { placed = added; }, item, 0, 0, 0, 0);
        currentCursedItemInCursedItemInventory = placed;
        if (placed) {
            placed->TogglerCollider(true);
        }
        equipmentInventory->ResetItemHighlights();
        co_await CoToggleHighlight();
    } else {
        // The item is already placed, so the slot stays empty rather than offering a second one,
        // and the placed item is highlighted instead.
        ClearSlot();
        equipmentInventory->ResetItemHighlights();
        (*inGrid)->ToggleHighlight(true);
    }
    ResetSelectedItems();
    if (static_cast<std::size_t>(index) < selectionItems.size()) {
        selectionItems[static_cast<std::size_t>(index)]->ToggleSelection(true);
    }
    UpdateScore();
    UpdateDesc(item);
    selecting = false;
    if (pendingIndex >= 0) {
        const int next = pendingIndex;
        // Reset before the next request starts, otherwise the same index would be selected again
        // after it.
        pendingIndex = -1;
        SelectCursedItem(next);
    }
}

platform::Routine CursedModeMenuController::CoToggleHighlight() {
    if (GridItemController* item = SlotItem()) {
        item->ToggleHighlight(true);
    }
    co_await platform::NextFrame{};
}

void CursedModeMenuController::ResetSelectedItems() {
    for (CursedMenuSelectionItemController* row : selectionItems) {
        row->ToggleSelection(false);
    }
}

// Tints one tile and leaves the others as they are, so ResetSelectedItems has to run first if a
// single tile is to stay tinted. Equipment from outside the list, such as the class item, is
// ignored.
void CursedModeMenuController::SelectRowOf(const Equipment& equipment) {
    const int index = IndexOf(equipment);
    if (index >= 0 && static_cast<std::size_t>(index) < selectionItems.size()) {
        selectionItems[static_cast<std::size_t>(index)]->ToggleSelection(true);
    }
}

// Describes an item the player has picked. For one in the equipment grid the slot is emptied too:
// a listed item becomes the current selection, while one outside the list sets the index to -1,
// meaning no cursed item is selected. The description is written at once, since the selection may
// have to wait.
void CursedModeMenuController::UpdateDescUI(const Equipment& equipment,
                                            InventoryGridController* inventory) {
    if (inventory == equipmentInventory) {
        ClearSlot();
        if (const int index = IndexOf(equipment); index >= 0) {
            SelectCursedItem(index);
        } else {
            currentSelectedCursedItemIndex = -1;
        }
    }
    UpdateDesc(equipment);
}

// Null when nothing is selected. The pointer leads into possibleEquipmentItems and stops being
// valid when CoSetupCursedItemSelection refills that list.
const Equipment* CursedModeMenuController::currentSelectedCursedItem() const {
    if (currentSelectedCursedItemIndex < 0 ||
        static_cast<std::size_t>(currentSelectedCursedItemIndex) >= possibleEquipmentItems.size()) {
        return nullptr;
    }
    return &possibleEquipmentItems[static_cast<std::size_t>(currentSelectedCursedItemIndex)];
}

// Counts the equipment grid alone, so an item still waiting in the slot adds nothing until it is
// placed.
void CursedModeMenuController::UpdateScore() {
    std::vector<const Equipment*> placed;
    for (const GridItemController* item : equipmentInventory->items) {
        placed.push_back(item->equipment);
    }
    score = ScoreOf(placed);
    // Our text sizes are relative: the icon is set a little smaller than the words.
    scoreText->text = LocManager::GetText("gameresultmenu.score") + ": <size=80%>" +
                      Expanded("#GoldIcon") +
                      Expanded(" </size><color=#ColorGold>" + std::to_string(score) + "</color>");
}

// Name and description are looked up by the item's enum name plus ".name" or ".desc". A cursed
// item also shows its tier beside the gold icon, the amount it adds to the score.
void CursedModeMenuController::UpdateDesc(const Equipment& equipment) {
    const std::string item(platform::EnumName(equipment.equipmentItem));
    std::string title = LocManager::GetText(item + ".name");
    if (equipment.equipmentType == Type::CursedEquipment) {
        title += "<br>" + Expanded("#GoldIcon") +
                 Expanded(" <color=#ColorGold>" + std::to_string(equipment.tier) + "</color>");
    }
    cursedItemName->text = title;
    cursedItemDesc->text = Expanded(LocManager::GetText(item + ".desc"));
}

// Writes the grid's layout into the run's equipment record, creating the record if there is none.
// An item already in the record gets new positions; another one is appended. Records without a
// match in the grid are left as they are.
void CursedModeMenuController::UpdateEquipment() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    auto& record = progress->normalGameData.playerEquipment;
    if (!record) {
        record = std::make_shared<PlayerEquipment>();
    }
    // The grid's records may live in the list written below: read them all before writing.
    struct Placed {
        Equipment equipment;
        int x, y, dragX, dragY;
    };
    std::vector<Placed> placed;
    for (GridItemController* item : equipmentInventory->items) {
        if (!item->equipment) {
            continue;
        }
        item->equipment->equipmentGridItem = item;
        placed.push_back({*item->equipment, item->inventoryXPos, item->inventoryYPos,
                          item->draggedInventoryXPos, item->draggedinventoryYPos});
    }
    for (const Placed& entry : placed) {
        auto& list = record->equipment;
        const auto found = std::find_if(list.begin(), list.end(), [&](const Equipment& owned) {
            return owned.equipmentItem == entry.equipment.equipmentItem;
        });
        Equipment* target = nullptr;
        if (found != list.end()) {
            target = &*found;
        } else {
            Equipment added;
            added.equipmentItem = entry.equipment.equipmentItem;
            added.equipmentType = entry.equipment.equipmentType;
            added.equipmentDescription = entry.equipment.equipmentDescription;
            added.tier = entry.equipment.tier;
            added.equipmentGridItemSize = entry.equipment.equipmentGridItemSize;
            // The shape goes with the record too, so the item is drawn as it lies.
            added.equipmentItemShapeType = entry.equipment.equipmentItemShapeType;
            list.push_back(added);
            // Taken after the push, because growing the list can move its records.
            target = &list.back();
        }
        target->gridItemXPos = entry.x;
        target->gridItemYPos = entry.y;
        target->draggedCellXPos = entry.dragX;
        target->draggedCellYPos = entry.dragY;
    }
}

// Sets starting at once, so a second press, the Return key or Close has no effect while the run is
// being started.
void CursedModeMenuController::Play() {
    if (starting || !isOpen) {
        return;
    }
    starting = true;
    StartRoutine(CoPlay(), "CoPlay");
}

// Stores the layout first, then prepares and saves the run, and finally plays the exit and loads
// the scene. The saving comes before the animations, so the run is already recorded while they
// play.
platform::Routine CursedModeMenuController::CoPlay() {
    starting = true;
    // The grid's records are rewritten now; nothing may drag them any more.
    inventoryInteractionController->SetActive(false);
    if (infoMenu && infoMenu->isOpen) {
        infoMenu->Close();
    }
    UpdateEquipment();
    // The start animation plays on the scene beneath, undimmed.
    shadow->SetActive(false);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    const int seed = platform::EngineRandom::Range(0, kTavernSeedBound);
    // Logged so that the same tavern set can be drawn again from this seed.
    platform::Log::Message("tavern set drawn from seed {}", seed);
    SubtractiveRandom generator(seed);
    NormalGameData& record = progress->normalGameData;
    record.taverns = std::make_shared<TavernData>(progress->GenerateTavern(generator));
    record.taverns->currentTavernLevel = 1;
    // The new taverns, the cleared game state and the cursed mode are all in place before the two
    // save calls, so that nothing of an earlier run goes into them.
    record.gameState = nullptr;
    progress->currentGameMode = GameBoardState::GameMode::cursed;
    progress->CreateSaveWithActiveGame(false);
    progress->Save(false, false);
    Character::CharacterName character = Character::CharacterName::Rogue;
    if (record.playerDeck) {
        character = record.playerDeck->character.characterName;
    }
    platform::Analytics::DesignEvent("CursedMode:" + std::string(platform::EnumName(character)));
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    platform::Tween::LocalMove(this, Vector3{0, UIUtility::hiddenMenuHeight, 0}, 0.8f)
        .SetEase(platform::Ease::InBack);
    const LoadManager* loader = LoadManager::Instance();
    // The longer exit belongs to the character selection scene; from elsewhere, or without its
    // controller, the game scene is loaded straight away.
    if (loader && loader->GetCurrentScene() == "CharacterSelectionScene" &&
        characterSelectionController) {
        co_await characterSelectionController->CoToggleUI(false);
        if (scrollController && scrollController->barScaler) {
            platform::SceneObject* bar = scrollController->barScaler;
            platform::Tween::Scale(bar, 1.0f, 0.6f).SetEase(platform::Ease::InOutQuad);
            platform::Tween::LocalMoveY(bar, 0, 0.6f).SetEase(platform::Ease::InOutQuad);
        }
        // Long enough for the menu's 0.8 second move and the bar's 0.6 second tweens to end before
        // the scrolling begins.
        co_await platform::WaitForSeconds{0.8f};
        if (scrollController) {
            int index = 0;
            if (const GameDataManager* database = GameDataManager::Instance()) {
                const auto& characters = database->characterDatabase;
                const auto found =
                    std::find_if(characters.begin(), characters.end(),
                                 [&](const Character& c) { return c.characterName == character; });
                // The character's position in the database is what the scroll goes to; an unknown
                // character falls back to 0.
                index =
                    found == characters.end() ? 0 : static_cast<int>(found - characters.begin());
            }
            co_await scrollController->CoGameStartScroll(index);
        }
    }
    if (LoadManager* load = LoadManager::Instance()) {
        load->LoadScene("GameScene", 350);
    }
}

// Ignored once a run is starting. Clearing isOpen also keeps Update from switching the dragging
// back on while the menu slides away.
void CursedModeMenuController::Close() {
    if (starting || !isOpen) {
        return;
    }
    isOpen = false;
    inventoryInteractionController->SetActive(false);
    shadow->SetActive(false);
    if (infoMenu && infoMenu->isOpen) {
        infoMenu->Close();
    }
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}

// Dragging is off while the explanation is open. Return waits for infoMenu to be gone, not just
// closed, because the press that closes the explanation could otherwise start the run in the same
// frame; it also waits for the menu's own movement to end.
void CursedModeMenuController::Update() {
    const bool infoOpen = infoMenu && infoMenu->isOpen;
    if (isOpen && !starting) {
        inventoryInteractionController->SetActive(!infoOpen);
    }
    // Return plays, once the explanation is gone.
    if (isOpen && !starting && !infoMenu && !platform::Tween::IsTweening(this) &&
        platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        Play();
    }
}
