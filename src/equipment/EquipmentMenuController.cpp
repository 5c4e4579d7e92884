/*
 * Runs two menus from one class: the choice of new equipment or a charm, and the view of what a
 * player carries, taken from the current run or from a highscore. CoOpen spawns a form from the
 * pool, starts CoSetup and waits for isDone, which equipping, skipping or closing sets. CoSetup
 * fills the grids and texts and slides the menu in; from then on Update holds it in the middle of
 * the view, unless isClosing or isAside says that an animation moves it. From the loot form,
 * ShowPlayerEquipment moves the menu aside, opens the view form and waits for that one's isDone.
 */
#include "equipment/EquipmentMenuController.h"

#include <algorithm>
#include <string>

#include "board/Card.h"
#include "data/DeckData.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentSlotController.h"
#include "equipment/EquipmentUIController.h"
#include "equipment/GridCellController.h"
#include "equipment/GridItemController.h"
#include "equipment/GridItemGenerator.h"
#include "equipment/InfoUIController.h"
#include "equipment/InventoryGridController.h"
#include "equipment/InventoryInteractionController.h"
#include "equipment/LootUIController.h"
#include "equipment/PlayerEquipmentInventoryRollAnimation.h"
#include "platform/Analytics.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Input.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/AtlasManager.h"
#include "view/CardImageManager.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using Item = Equipment::EquipmentItem;

constexpr int kLayer = 200;
// The menu's own parts take orders 201 to 205, so the grids draw above them. The roll goes to 218
// to cover the grid.
constexpr int kGridLayer = 210;
// The extra maximum health of a player who has not yet completed a game, as the board gives it.
constexpr int kFirstGameHealthBonus = 3;
// Grid cells are 160 units apart in their grid; the menu shows them at this scale.
constexpr float kGridScale = 0.34f;
// One cell on screen: 160 * 0.34 = 54.4 units.
constexpr float kCell = GridCellController::cellSpacing * kGridScale;
constexpr float kSlideSeconds = 1.0f;
constexpr float kDeckListHeight = -318;
constexpr int kDeckCardLayer = 205;

// The presence of a board state stands for a run being played. CoSetup then leaves the save
// unread, and CoClose keeps the card pictures loaded.
bool InGameScene() {
    return GameBoardState::Instance() != nullptr;
}

// Compares by item, not by record, so a second copy of a carried item counts as owned. Without
// progress nothing is owned.
bool IsOwned(const Equipment& item) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerEquipment) {
        return false;
    }
    const auto& list = progress->currentPlayerEquipment->equipment;
    return std::any_of(list.begin(), list.end(), [&](const Equipment& entry) {
        return entry.equipmentItem == item.equipmentItem;
    });
}

platform::Text* MakeText(platform::SceneObject* parent, const char* name, float size,
                         platform::Vector3 position) {
    auto* text = parent->CreateChild<platform::Text>(name);
    text->fontSize = size;
    text->localPosition = position;
    return text;
}

platform::RichText* MakeRichText(platform::SceneObject* parent, const char* name,
                                 platform::Vector3 position) {
    auto* text = parent->CreateChild<platform::RichText>(name);
    text->fontSize = 24;
    text->localPosition = position;
    return text;
}

}  // namespace

EquipmentMenuController::EquipmentMenuController(bool isViewForm)
    : platform::SceneObject(isViewForm ? viewTemplate : lootTemplate),
      isPlayerEquipmentMenu(isViewForm) {
    BuildLayout();
}

// Builds the parts of both forms and switches off those the form does not use at the end. The
// pointers are therefore set in either form, and methods such as MoveToLayer need no null checks.
void EquipmentMenuController::BuildLayout() {
    panel = CreateChild<platform::Sprite>("panel");
    panel->size = {530, 920};
    panel->SetColor({0.13f, 0.10f, 0.09f, 1});

    headlineText = MakeText(this, "headlineText", 30, {0, 430, 0});
    headlineText->bold = true;
    descText = MakeText(this, "descText", 20, {0, 392, 0});
    descText->maxWidth = 500;
    inventoryText = MakeText(this, "inventoryText", 22, {0, -92, 0});
    inventoryText->bold = true;

    // Created before the grids because they are given it below; it learns of the grids in turn
    // once they exist.
    inventoryInteractionController = CreateChild<InventoryInteractionController>();
    inventoryInteractionController->equipmentMenuController = this;

    lootInventory = CreateChild<InventoryGridController>(3, 3);
    lootInventory->name = "lootInventory";
    lootInventory->localScale = {kGridScale, kGridScale, 1};
    lootInventory->localPosition = {-kCell, 238, 0};
    equipmentInventory =
        CreateChild<InventoryGridController>(equipmentGridWidth, equipmentGridHeight);
    equipmentInventory->name = "equipmentInventory";
    equipmentInventory->localScale = {kGridScale, kGridScale, 1};
    // Shifts the grid left by half the distance between its first and last column, which centres
    // it. For three columns that is one cell, 54.4, the same shift as the loot grid has.
    equipmentInventory->localPosition = {-kCell * (equipmentGridWidth - 1) / 2.0f, -132, 0};
    // Both grids share one interaction controller, which also holds both of them, so dragging is
    // handled in one place for the pair.
    for (InventoryGridController* grid : {lootInventory, equipmentInventory}) {
        grid->equipmentMenuController = this;
        grid->SetInteractionController(inventoryInteractionController);
    }
    inventoryInteractionController->lootInventory = lootInventory;
    inventoryInteractionController->equipmentInventory = equipmentInventory;
    inventoryInteractionController->inventories = {lootInventory, equipmentInventory};

    infoUIController = CreateChild<InfoUIController>();
    infoUIController->localPosition = {0, 30, 0};
    infoUIController->equipmentMenuController = this;
    infoUIController->lootInventory = lootInventory;
    infoUIController->equipmentInventory = equipmentInventory;
    inventoryInteractionController->infoUIController = infoUIController;

    equipmentUIController = CreateChild<EquipmentUIController>();
    equipmentUIController->equipmentMenuController = this;
    equipmentUIController->equipmentInventory = equipmentInventory;

    lootUIController = CreateChild<LootUIController>();
    lootUIController->equipmentMenuController = this;
    lootUIController->localPosition = {0, 320, 0};
    for (int i = 0; i < lootSlotCount; ++i) {
        auto* slot = lootUIController->CreateChild<EquipmentSlotController>();
        slot->equipmentMenuController = this;
        // Slots are 165 apart with the second one in the middle: -165, 0, 165.
        slot->localPosition = {165.0f * static_cast<float>(i - 1), 0, 0};
        lootUIController->lootSlots.push_back(slot);
    }

    playerHealthText = MakeRichText(this, "playerHealthText", {-160, 330, 0});
    playerStrengthText = MakeRichText(this, "playerStrengthText", {0, 330, 0});
    playerGoldText = MakeRichText(this, "playerGoldText", {160, 330, 0});
    characterIcon = CreateChild<platform::Sprite>("characterIcon");
    characterIcon->size = {130, 130};
    characterIcon->localPosition = {0, 205, 0};

    doneButton = CreateChild<platform::Button>("doneButton");
    doneButton->tag = buttonTag;
    doneButton->SetSize({220, 64});
    doneButton->SetCaption("", 26);
    doneButton->SetColors({0.48f, 0.23f, 0.18f, 1}, {1, 1, 1, 1});
    doneButton->localPosition = {0, -392, 0};
    // The press goes through the info controller instead of ending the menu here. EquipEquipment
    // and SkipEquipment are the two ways in which the loot form finishes.
    doneButton->onClick = [this] { infoUIController->Equip(); };
    doneButtonText = doneButton->label();
    closeButton = CreateChild<platform::Button>("closeButton");
    closeButton->tag = buttonTag;
    closeButton->SetSize({220, 64});
    closeButton->SetCaption("", 26);
    closeButton->SetColors({0.48f, 0.23f, 0.18f, 1}, {1, 1, 1, 1});
    // Same place as the done button; just one of the two is active in a form.
    closeButton->localPosition = {0, -392, 0};
    closeButton->onClick = [this] { Close(); };

    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->localPosition = {0, kDeckListHeight, 0};
    scrollUI->hitSize = {deckListWidth, 84};
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    // Scrolling only moves the content, so the cards that leave the list's width have to be hidden
    // after each change.
    scrollUI->onValueChanged = [this] { UpdateDeckListVisibility(); };

    playerEquipmentInventoryRollAnimation =
        CreateChild<PlayerEquipmentInventoryRollAnimation>(this);
    playerEquipmentInventoryRollAnimation->PlaceOver(
        {0, equipmentInventory->localPosition.y - kCell, 0},
        {kCell * equipmentGridWidth, kCell * equipmentGridHeight});

    equipmentButton = CreateChild<platform::Button>("equipmentButton");
    equipmentButton->tag = buttonTag;
    equipmentButton->SetSize({150, 52});
    equipmentButton->SetCaption("", 22);
    equipmentButton->SetColors({0.30f, 0.24f, 0.20f, 1}, {1, 1, 1, 1});
    equipmentButton->localPosition = {175, 430, 0};
    equipmentButton->onClick = [this] { ShowPlayerEquipment(); };

    // The form is fixed at construction, so this split holds for the life of the object, however
    // often the pool hands it out.
    const bool loot = !isPlayerEquipmentMenu;
    scrollUI->SetActive(!loot);
    equipmentButton->SetActive(loot);
    playerEquipmentInventoryRollAnimation->SetActive(!loot);
    lootInventory->SetActive(loot);
    lootUIController->SetActive(loot);
    doneButton->SetActive(loot);
    closeButton->SetActive(!loot);
    playerHealthText->SetActive(!loot);
    playerStrengthText->SetActive(!loot);
    playerGoldText->SetActive(!loot);
    characterIcon->SetActive(!loot);
}

const std::vector<EquipmentSlotController*>& EquipmentMenuController::LootSlots() const {
    return lootUIController->lootSlots;
}

// The grids are not moved here; CoSetup places them itself. The roll's order comes from the grid
// layer and not from the argument, since it has to stay above the grid.
void EquipmentMenuController::MoveToLayer(int layer) {
    panel->sortingOrder = layer + 1;
    for (platform::Text* text : {headlineText, descText, inventoryText}) {
        text->sortingOrder = layer + 2;
    }
    for (platform::RichText* text : {playerHealthText, playerStrengthText, playerGoldText}) {
        text->sortingOrder = layer + 2;
    }
    characterIcon->sortingOrder = layer + 2;
    // Above the panel, so that a press on the list drags it.
    scrollUI->sortingOrder = layer + 3;
    doneButton->SetOrder(layer + 5);
    closeButton->SetOrder(layer + 5);
    equipmentButton->SetOrder(layer + 5);
    playerEquipmentInventoryRollAnimation->MoveToLayer(kGridLayer + 8);
}

// Fills the menu, slides it in and, in the view form, opens the roll. It runs over many frames, so
// a close can arrive midway; the slide and the roll check isClosing for that.
platform::Routine EquipmentMenuController::CoSetup(bool canLootNewEquipment, bool isCharm,
                                                   bool isTavernR) {
    UIUtility::ToggleButtons(false, "button");
    // Matches the skip caption the loot form starts with. UpdateConfirmationButton compares
    // against it to tell whether the button has to change.
    doneButtonState = false;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // In a tavern the live run may be ahead of its last save; reloading would throw that away.
    if (!canLootNewEquipment && progress && !InGameScene()) {
        progress->LoadCurrentData();
    }
    isTavernReward = isTavernR;
    isTavernCharm = isCharm;
    // On the board, taps are turned off while the menu is up, and the menu hangs under the board's
    // anchor instead of the parent it was spawned with.
    if (GameBoardState* game = GameBoardState::Instance()) {
        game->canTap = false;
        if (game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    // Placed after the change of parent, because the local z of 0 has to refer to the new parent.
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    lootInventory->MoveToLayer(kGridLayer);
    equipmentInventory->MoveToLayer(kGridLayer);
    MoveToLayer(kLayer);
    if (canLootNewEquipment) {
        descText->text = LocManager::GetText("equipmentmenu.headline");
    }
    inventoryText->text = LocManager::GetText("menu.inventory");
    equipmentButton->label()->text = LocManager::GetText("button.equipment");
    if (isPlayerEquipmentMenu) {
        // Taken back from the pool, the roll lies closed over the grid again.
        playerEquipmentInventoryRollAnimation->PlaceOver(
            playerEquipmentInventoryRollAnimation->localPosition,
            {kCell * equipmentGridWidth, kCell * equipmentGridHeight});
    }
    headlineText->text =
        LocManager::GetText(isPlayerEquipmentMenu ? "menu.inventory" : "tavernrewardmenu.headline");
    inventoryInteractionController->equipmentMenuController = this;
    // Awaited because the code below reads the items of the carried grid to pick the first one for
    // the info panel.
    co_await equipmentUIController->CoSetup(kGridLayer);
    if (!isPlayerEquipmentMenu) {
        doneButtonText->text = LocManager::GetText("button.skip");
        lootUIController->Setup(kGridLayer, isCharm);
    } else {
        name = viewTemplate;
        closeButton->label()->text = LocManager::GetText("button.close");
        ShowValues();
        // A highscore's deck takes precedence over the current run, as it does in ShowValues, so
        // that cards and numbers come from the same run.
        if (currentHighscore) {
            co_await CoBuildDeckList(currentHighscore->playerDeck, false);
        } else if (progress && progress->currentPlayerDeck) {
            co_await CoBuildDeckList(*progress->currentPlayerDeck, true);
        }
        // The view opens with the first carried item described. An empty grid, or a first item
        // without a record, leaves the info panel as it is.
        if (!equipmentInventory->items.empty() && equipmentInventory->items.front()->equipment) {
            co_await infoUIController->CoUpdateUI(*equipmentInventory->items.front()->equipment,
                                                  kGridLayer, true, false);
        }
    }
    if (!isPlayerEquipmentMenu) {
        AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
    }
    // The menu slides into the middle of the view and stays there, wherever its parent goes
    // (the table may still be moving under it).
    const platform::Vector3 start = position();
    float elapsed = 0;
    // The centre is read anew each frame while the start stays fixed, so the path bends towards a
    // moving view and still ends exactly on it. With a start at 1000 and a centre at 20, half the
    // time gives 1000 - 980 * 0.5 = 510. A close ends the loop early, so that two animations don't
    // pull at the menu.
    while (elapsed < kSlideSeconds && !isClosing) {
        co_await platform::NextFrame{};
        elapsed += platform::Time::deltaTime();
        const float t =
            platform::ApplyEase(platform::Ease::InOutSine, std::min(1.0f, elapsed / kSlideSeconds));
        const platform::Vector3 centre = ViewCentre();
        SetPosition(start + (centre - start) * t);
    }
    // From here Update sets the position. Setting this before the slide ended would make the menu
    // jump to the centre.
    isShown = true;
    if (isPlayerEquipmentMenu && !isClosing) {
        co_await playerEquipmentInventoryRollAnimation->CoOpenRoll();
    }
}

// The deck is taken by value because the routine is suspended at each card, and the source may be
// replaced meanwhile. It also lets the loop write card IDs without touching the run's own deck.
platform::Routine EquipmentMenuController::CoBuildDeckList(PlayerDeck deck, bool isOwnRun) {
    ClearDeckList();
    std::vector<DeckData> entries;
    for (PlayerDeck::CardDataWithID& entry : deck.cards) {
        // Cards of the current run carry their deck ID along; those of a highscore keep what their
        // data holds.
        if (isOwnRun) {
            entry.card.playerDeckCardID = entry.playerDeckCardID;
        }
        DeckData data;
        data.cardID = 1;
        data.currentCardData = entry.card;
        data.originalCardData = entry.card;
        entries.push_back(std::move(data));
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // Setting up a card takes time, and the menu or the card may be gone when it is finished.
    // These references are what can still be asked after the wait, before a member is touched.
    const platform::ObjectRef<EquipmentMenuController> self(this);
    for (const DeckData& entry : entries) {
        Card* card =
            pool.HasTemplate("Card") ? pool.Spawn<Card>("Card", this) : CreateChild<Card>();
        if (!card) {
            continue;
        }
        auto* holder = scrollUI->content->CreateChild<platform::SceneObject>("CardHolder");
        // The place follows from the number of holders so far, so a card that could not be made
        // leaves no gap.
        holder->localPosition = {static_cast<float>(cardHolders.size()) * deckCardSpacing, 0, 0};
        auto* anchor = holder->CreateChild<platform::SceneObject>("cardAnchor");
        anchor->localScale = {deckCardScale, deckCardScale, 1};
        cardHolders.push_back(holder);
        deckCards.push_back(card);
        const platform::ObjectRef<Card> cardRef(card);
        co_await card->CoSetup(entry.currentCardData, false, false);
        // Leaves the rest of the list unbuilt: without the menu there is nothing to attach it to.
        if (!self || !cardRef) {
            co_return;
        }
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            // The card in the list is for looking at only. It is turned face up, and its own hit
            // area is off so that it doesn't take presses.
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
            view->MoveToLayer(kDeckCardLayer);
        }
        // The card moves under its anchor once it is set up. Its own scale is reset to one, as the
        // anchor already carries the reduced size.
        card->SetParent(anchor);
        card->localPosition = {0, 0, 6};
        card->localScale = platform::Vector3::One();
        card->originalCardData = entry.originalCardData;
        card->currentCardData = entry.currentCardData;
    }
    // The list starts at its first card; it scrolls as far as its last one.
    const float length = static_cast<float>(cardHolders.size()) * deckCardSpacing;
    // The content's x is where the first card's centre lies. Taking a list 500 wide, a spacing of
    // 100 and 8 cards, it starts at -200 and may go down to 200 - 700 = -500, where the last card
    // stands at 200. With 3 cards the lower limit would be 0, so the minimum keeps it at -200 and
    // nothing scrolls.
    const float first = -deckListWidth / 2 + deckCardSpacing / 2;
    scrollUI->content->localPosition.x = first;
    scrollUI->maxX = first;
    scrollUI->minX =
        std::min(first, deckListWidth / 2 - deckCardSpacing / 2 - (length - deckCardSpacing));
    UpdateDeckListVisibility();
}

// Cards go back to the pool before their holders are destroyed, because they hang under them and
// would be destroyed along with them. A card that did not come from the pool goes with its holder.
void EquipmentMenuController::ClearDeckList() {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    for (Card* card : deckCards) {
        if (pool.IsSpawned(card)) {
            pool.Despawn(card);
        }
    }
    for (platform::SceneObject* holder : cardHolders) {
        platform::Destroy(holder);
    }
    deckCards.clear();
    cardHolders.clear();
}

void EquipmentMenuController::UpdateDeckListVisibility() {
    const float contentX = scrollUI->content->localPosition.x;
    for (platform::SceneObject* holder : cardHolders) {
        const float x = holder->localPosition.x + contentX;
        // A card shows only while it lies wholly within the width, with one unit of slack for
        // rounding. For a width of 500 and a spacing of 100, centres from -201 to 201 pass, which
        // is five cards at rest.
        holder->SetActive(std::abs(x) <= deckListWidth / 2 - deckCardSpacing / 2 + 1);
    }
}

// The camera's depth is dropped, as the menu lies in the plane at 0. Without an app the origin
// serves as the centre.
platform::Vector3 EquipmentMenuController::ViewCentre() {
    platform::Vector3 centre{0, 0, 0};
    if (platform::App* app = platform::App::Instance()) {
        centre = app->camera().position;
    }
    centre.z = 0;
    return centre;
}

// Follows the camera once the slide is over. While the menu closes or stands aside a tween moves
// it, and setting the position here would cancel that movement.
void EquipmentMenuController::Update() {
    if (isShown && !isClosing && !isAside) {
        SetPosition(ViewCentre());
    }
}

// Takes deck, items and taverns from one source, the highscore if there is one. The current run
// counts only when it has all three; otherwise the texts and the portrait stay as they were.
void EquipmentMenuController::ShowValues() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const PlayerDeck* deck = nullptr;
    const std::vector<Equipment>* items = nullptr;
    const std::vector<Tavern>* taverns = nullptr;
    if (currentHighscore) {
        deck = &currentHighscore->playerDeck;
        items = &currentHighscore->playerEquipment.equipment;
        taverns = &currentHighscore->taverns.taverns;
    } else if (progress && progress->currentPlayerDeck && progress->currentPlayerEquipment &&
               progress->currentTaverns) {
        deck = progress->currentPlayerDeck.get();
        items = &progress->currentPlayerEquipment->equipment;
        taverns = &progress->currentTaverns->taverns;
    }
    if (!deck) {
        return;
    }
    int health = deck->playerHealth + GetPlayerMaxHealthOffset(*deck, *items, *taverns);
    // The run being played has the board's maximum, which adds the first game's bonus.
    if (!currentHighscore && progress && !progress->generalSaveData.hasCompletedFirstGame) {
        health += kFirstGameHealthBonus;
    }
    // The same number stands on both sides of the slash, so the view shows full values and not the
    // state of a fight. A deck health of 10 with the dragon scale's 3 and the first game's 3 reads
    // 16/16.
    const std::string healthText = std::to_string(health);
    const std::string energyText = std::to_string(deck->playerEnergy);
    playerHealthText->text = "<size=100%><sprite=\"cardTextIcons\" index=0 color=" +
                             TextUtility::GetColorByTag("#ColorHealth") + "></size> " + healthText +
                             "/" + healthText;
    playerStrengthText->text =
        "<size=100%><sprite=\"cardTextIcons\" index=23 color=#FFFFFF></size>" + energyText + "/" +
        energyText;
    playerGoldText->text = "<size=100%><sprite=\"cardTextIcons\" index=22 color=" +
                           TextUtility::GetColorByTag("#ColorGold") + "></size> " +
                           std::to_string(deck->gold);
    // The picture's name is built from the character's enumerator name, so the atlas has to use
    // the same spelling.
    characterIcon->texture = AtlasManager::Sprite(
        "characterIcon" + std::string(platform::EnumName(deck->character.characterName)),
        "GameUIAtlas");
}

// Adds up what the carried items change about the maximum health. A dragon scale chest, a talisman
// of level 2 and one completed tavern with its boss undefeated, while MaxHpForBossFail is held,
// give 3 + 2 - 1 = 4. The result can be negative.
int EquipmentMenuController::GetPlayerMaxHealthOffset(const PlayerDeck& playerDeck,
                                                      const std::vector<Equipment>& equipment,
                                                      const std::vector<Tavern>& taverns) {
    const auto holds = [&equipment](Item item) {
        return std::any_of(equipment.begin(), equipment.end(),
                           [item](const Equipment& e) { return e.equipmentItem == item; });
    };
    int offset = 0;
    // The chest's bonus does not count while MaxHpAndEnergy is held.
    if (!holds(Item::MaxHpAndEnergy) && holds(Item::DragonScaleChest)) {
        offset = 3;
    }
    if (holds(Item::Talisman)) {
        offset += playerDeck.talismanLevel;
    }
    if (holds(Item::MaxHpForBossFail)) {
        for (const Tavern& tavern : taverns) {
            if (tavern.tavernCompleted && !tavern.tavernBossDefeated) {
                offset -= 1;
            }
        }
    }
    return offset;
}

// Tells whether the item could lie at its recorded place. Any occupant blocks a cell, the item
// itself included, so ask this before the item is put into the grid.
bool EquipmentMenuController::FitsGrid(const InventoryGridController& grid, const Equipment& item) {
    record_json::CellGrid cells{};
    // The item's own cells win over the ones of its shape type. An item with neither does not fit.
    if (item.equipmentGridItemSize) {
        cells = *item.equipmentGridItemSize;
    } else {
        const auto& shapes = GridItemGenerator::itemShapes();
        const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const auto& candidate) {
            return candidate.itemShapeType == item.equipmentItemShapeType;
        });
        if (shape == shapes.end()) {
            return false;
        }
        for (std::size_t y = 0; y < 3; ++y) {
            for (std::size_t x = 0; x < 3; ++x) {
                // The shape is stored row by row and the cells are indexed by column first: column
                // 2 of row 1 is read from index 5.
                cells[x][y] = shape->shape[y * 3 + x];
            }
        }
    }
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == 0) {
                continue;
            }
            // The recorded place is that of the cell the item was dragged by, not of its corner.
            // Held by column 1 and placed at 4, its columns 0, 1 and 2 land on 3, 4 and 5.
            const int gx = item.gridItemXPos + x - item.draggedCellXPos;
            const int gy = item.gridItemYPos + y - item.draggedCellYPos;
            const GridCellController* cell = grid.CellAt(gx, gy);
            // A missing cell means the item would stick out of the grid. Empty cells of the shape
            // were skipped above and may do so.
            if (!cell || cell->gridItem) {
                return false;
            }
        }
    }
    return true;
}

// New loot is recognised by lying in the carried grid without being in the player's list. That
// works because EquipEquipment adds it to the list only when the menu ends.
void EquipmentMenuController::UpdateConfirmationButton() {
    if (isPlayerEquipmentMenu) {
        return;
    }
    const bool present =
        std::any_of(equipmentInventory->items.begin(), equipmentInventory->items.end(),
                    [](const GridItemController* item) {
                        return item->equipment && !IsOwned(*item->equipment);
                    });
    // The bounce plays on a change alone; moving an item about inside the grid must not start it
    // again.
    if (present != doneButtonState) {
        doneButton->localScale = {0.9f, 0.9f, 1};
        platform::Tween::Scale(doneButton, 1.0f, 1.0f).SetEase(platform::Ease::OutElastic);
        doneButtonState = present;
    }
    doneButtonText->text = LocManager::GetText(present ? "button.done" : "button.skip");
}

// Writes the grid's places back into the player's records, matched by item. The held cell is saved
// with the place because neither means anything without the other. Loot that is not yet in the
// list finds no record and is passed over.
void EquipmentMenuController::UpdateEquipmentPositions() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerEquipment) {
        return;
    }
    auto& list = progress->currentPlayerEquipment->equipment;
    for (const GridItemController* item : equipmentInventory->items) {
        if (!item->equipment) {
            continue;
        }
        for (Equipment& entry : list) {
            if (entry.equipmentItem == item->equipment->equipmentItem) {
                entry.gridItemXPos = item->inventoryXPos;
                entry.gridItemYPos = item->inventoryYPos;
                entry.draggedCellXPos = item->draggedInventoryXPos;
                entry.draggedCellYPos = item->draggedinventoryYPos;
            }
        }
    }
}

// Ends the loot menu by taking an item. The first call sets isDone, so a second press can't add
// the item twice.
void EquipmentMenuController::EquipEquipment(const Equipment& equipmentToEquip) {
    if (isDone || isClosing) {
        return;
    }
    // A fresh record gets just the fields worth keeping; the link to the item's object in the grid
    // is left out, since that object belongs to the menu.
    Equipment taken;
    taken.equipmentItem = equipmentToEquip.equipmentItem;
    taken.equipmentType = equipmentToEquip.equipmentType;
    taken.equipmentDescription = equipmentToEquip.equipmentDescription;
    taken.tier = equipmentToEquip.tier;
    taken.equipmentGridItemSize = equipmentToEquip.equipmentGridItemSize;
    // The place comes from the object in the grid, which knows where it was last dropped. If that
    // object is gone, the record keeps its default place.
    if (const GridItemController* item = equipmentToEquip.equipmentGridItem.Get()) {
        taken.gridItemXPos = item->inventoryXPos;
        taken.gridItemYPos = item->inventoryYPos;
        taken.draggedCellXPos = item->draggedInventoryXPos;
        taken.draggedCellYPos = item->draggedinventoryYPos;
    }
    // The places of the carried items are copied first: appending may move the list's records,
    // which the grid items point at.
    UpdateEquipmentPositions();
    if (PersistentDataManager* progress = PersistentDataManager::Instance();
        progress && progress->currentPlayerEquipment) {
        progress->currentPlayerEquipment->equipment.push_back(taken);
    }
    // After the append these pointers may lead to freed memory, so they are cleared at once. Code
    // that walks the grid has to expect null here, as UpdateEquipmentPositions and
    // UpdateConfirmationButton do.
    for (GridItemController* item : equipmentInventory->items) {
        item->equipment = nullptr;
    }
    isDone = true;
    if (isTavernReward) {
        const std::string type(platform::EnumName(taken.equipmentType));
        platform::Analytics::DesignEvent(
            (isTavernCharm ? "TavernReward:Charm:" : "TavernReward:Equipment:") + type);
    }
    StartRoutine(CoHide());
}

// Nothing is added, but carried items the player moved around still keep their new places.
void EquipmentMenuController::SkipEquipment() {
    if (isDone || isClosing) {
        return;
    }
    UpdateEquipmentPositions();
    isDone = true;
    StartRoutine(CoHide());
}

// Closing is flagged first so that Update lets go of the menu, and dragging stops so that no item
// changes place after the records were written.
platform::Routine EquipmentMenuController::CoHide() {
    isClosing = true;
    inventoryInteractionController->canDrag = false;
    co_await UIUtility::CoToggleDisplay(this, false, true, true);
}

void EquipmentMenuController::Close() {
    if (isClosing) {
        return;
    }
    StartRoutine(CoClose());
}

// Closes the view form in order: the roll shuts, isDone is set, then the menu slides away. Whoever
// waits for isDone goes on only once the roll is closed.
platform::Routine EquipmentMenuController::CoClose() {
    isClosing = true;
    inventoryInteractionController->canDrag = false;
    if (!InGameScene()) {
        if (CardImageManager* images = CardImageManager::Instance()) {
            // Started on the image manager and not on the menu, so that it can outlast the menu.
            images->StartRoutine(images->CoUnloadAllSprites(0.8f));
        }
    }
    // The roll opens only after the slide, so a menu closed before that has nothing to shut.
    if (isPlayerEquipmentMenu && isShown) {
        co_await playerEquipmentInventoryRollAnimation->CoCloseRoll();
    }
    isDone = true;
    StartRoutine(
        UIUtility::CoToggleDisplay(this, false, canActiveButtonsOnClose, !isPlayerEquipmentMenu));
    co_await platform::NextFrame{};
}

void EquipmentMenuController::ShowPlayerEquipment() {
    if (isAside || isClosing || isDone) {
        return;
    }
    StartRoutine(CoShowPayerEquipment(), "CoShowPayerEquipment");
}

// Moves the loot menu out of the way, shows the view form and comes back when that is done.
// isAside is set before the first wait, which also keeps a second press from starting another
// round.
platform::Routine EquipmentMenuController::CoShowPayerEquipment() {
    isAside = true;
    co_await platform::WaitForSeconds{0.2f};
    // Aside and back again relative to the middle of the view, which the menu keeps to.
    platform::Tween::Move(this, ViewCentre() + platform::Vector3{0, UIUtility::hiddenMenuHeight, 0},
                          0.3f)
        .SetEase(platform::Ease::OutSine);
    co_await platform::WaitForSeconds{0.5f};
    auto* view = platform::ObjectPool::Get("Game").Spawn<EquipmentMenuController>(viewTemplate);
    platform::ObjectRef<EquipmentMenuController> viewRef(view);
    if (view) {
        // A menu from the pool may still carry the flag of its last closing, and the wait below
        // would then end at once.
        view->isDone = false;
        view->StartRoutine(view->CoSetup(false, false, false), "CoSetup");
    } else {
        platform::Log::Error("the menu {} is missing from the pool", viewTemplate);
    }
    // Ends when the view is done or has gone. If it could not be spawned, the loop is skipped and
    // the loot menu returns straight away.
    while (viewRef && !viewRef->isDone) {
        co_await platform::NextFrame{};
    }
    platform::Tween::Move(this, ViewCentre(), 1.0f).SetEase(platform::Ease::OutSine);
    co_await platform::WaitForSeconds{1.0f};
    // Cleared after the second the way back takes; any earlier and Update would put the menu in
    // the centre before the tween got there.
    isAside = false;
    co_await platform::WaitForSeconds{0.2f};
}

// Lets a flow open a menu and wait for it to finish. Without the template it logs an error and
// returns, so the flow is not held up.
platform::Routine EquipmentMenuController::CoOpen(const char* templateName,
                                                  platform::SceneObject* parent,
                                                  bool canLootNewEquipment, bool isCharm,
                                                  bool isTavernR, bool canActiveButtonsOnClose) {
    auto* menu =
        platform::ObjectPool::Get("Game").Spawn<EquipmentMenuController>(templateName, parent);
    if (!menu) {
        platform::Log::Error("the menu {} is missing from the pool; going on without it",
                             templateName);
        co_return;
    }
    platform::ObjectRef<EquipmentMenuController> ref(menu);
    // Has to be cleared before the wait below, which would otherwise see the flag of an earlier
    // use and return immediately.
    menu->isDone = false;
    menu->canActiveButtonsOnClose = canActiveButtonsOnClose;
    menu->StartRoutine(menu->CoSetup(canLootNewEquipment, isCharm, isTavernR), "CoSetup");
    // A menu that is removed without finishing ends the wait too, so the caller can't hang on it.
    co_await platform::WaitUntil{[&ref] { return !ref || ref->isDone; }};
    // The menu slides away and removes itself; the flow goes on when it is gone.
    for (int frame = 0; frame < 240 && ref; ++frame) {
        co_await platform::NextFrame{};
    }
    // After 240 frames, about four seconds at 60 a second, a menu that is still there goes back to
    // the pool by force.
    if (ref) {
        platform::ObjectPool::Get("Game").Despawn(ref.Get());
    }
}
