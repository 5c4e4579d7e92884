/*
 * Sets up a new run for one character over three pages that slide in and out: character, mode and
 * equipment. Awake builds the pages and Setup fills them, so Setup has to come second. The choices
 * gather in currentSelectedGameMode, currentSelectedCharacter and the talisman flag of the saved
 * progress, until CoEquipEquipment turns them into a deck and equipment, stores and saves them,
 * and starts the run. CursedMode leaves this path early and passes the run on to its own menu. The
 * flags isOpen and starting keep input from acting on a closed menu or starting a run twice.
 */
#include "shell/CharacterSelectionMenuController.h"

#include <algorithm>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/GridItemGenerator.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EngineRandom.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/CursedModeLockedMenuController.h"
#include "progression/CursedModeMenuController.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/CharacterDetailUIController.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionMenuEquipmentUIController.h"
#include "shell/EquipmentWarningMenu.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "shell/ModeMenuController.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using GameMode = GameBoardState::GameMode;
using platform::Color;
using platform::Vector3;
using namespace menu_widgets;

// The blocker is drawn one below this, the panel on it and the page contents at kPageOrder above
// it, so the layers keep their order only while these numbers do.
constexpr int kMenuOrder = 200;
constexpr int kPageOrder = 205;
// How long a page takes to slide in or out.
constexpr float kPageSeconds = 0.8f;
constexpr float kTalismanFadeSeconds = 0.2f;
// The tavern sets of new runs are seeded with a number from 0 to this.
constexpr int kLargestTavernSeed = 999999;
// The pages are laid out on a frame as wide as the narrowest view; drawn a little smaller, the
// whole frame shows with a margin instead of running off the window's sides.
constexpr float kMenuScale = 0.94f;

// Finds an item's entry, or nullptr if the item or the whole database is missing. The pointer
// leads into the shared database, so callers clone the entry before they change or keep it.
const Equipment* DatabaseItem(Equipment::EquipmentItem item) {
    const GameDataManager* database = GameDataManager::Instance();
    if (!database) {
        return nullptr;
    }
    for (const Equipment& entry : database->equipmentDatabase) {
        if (entry.equipmentItem == item) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

CharacterSelectionMenuController::CharacterSelectionMenuController()
    : platform::SceneObject("CharacterSelectionMenuController") {}

platform::Color CharacterSelectionMenuController::PortraitColor(Character::CharacterName name) {
    switch (name) {
        case Character::CharacterName::Rogue:
            return {0.22f, 0.36f, 0.26f, 1};
        case Character::CharacterName::FlameMage:
            return {0.72f, 0.24f, 0.10f, 1};
        case Character::CharacterName::FrostWarden:
            return {0.30f, 0.52f, 0.72f, 1};
        case Character::CharacterName::Mechanica:
            return {0.62f, 0.48f, 0.22f, 1};
        case Character::CharacterName::BloodCultist:
            return {0.48f, 0.06f, 0.10f, 1};
        case Character::CharacterName::Necromancer:
            return {0.30f, 0.18f, 0.40f, 1};
    }
    // Reached only by a value outside the listed characters, which then gets a plain white
    // portrait.
    return Color::White();
}

// Setup uses this as the name of the text object on the portrait. A value outside the list gives
// an empty name.
std::string CharacterSelectionMenuController::PortraitSpriteName(Character::CharacterName name) {
    switch (name) {
        case Character::CharacterName::Rogue:
            return "charPortraitScroundrel";
        case Character::CharacterName::FlameMage:
            return "charPortraitPyromancer";
        case Character::CharacterName::FrostWarden:
            return "charPortraitFrostWarden";
        case Character::CharacterName::Mechanica:
            return "charPortraitMechanica";
        case Character::CharacterName::BloodCultist:
            return "charPortraitBloodCultist";
        case Character::CharacterName::Necromancer:
            return "charPortraitNecromancer";
    }
    return {};
}

void CharacterSelectionMenuController::Awake() {
    MakeBlocker(*this, {0, 0, 0, 0.6f}, kMenuOrder - 1);
    localScale = {kMenuScale, kMenuScale, 1};
    canvas = MakePanel(*this, "canvas", {}, {1278, 2240}, kMenuOrder);
    CharacterMenu = CreateChild<platform::SceneObject>("CharacterMenu");
    // Of the three pages only this one starts in view; the other two wait at the hidden height
    // until ToggleMenu moves them in.
    CharacterMenu->localPosition = {0, 0, 1};
    ModeMenu = CreateChild<ModeMenuController>();
    // The mode page gets a way back to this menu, which holds the methods that choose a mode.
    ModeMenu->characterSelectionMenuController = this;
    ModeMenu->localPosition = {0, UIUtility::hiddenMenuHeight, 1};
    EquipmentMenu = CreateChild<platform::SceneObject>("EquipmentMenu");
    EquipmentMenu->localPosition = {0, UIUtility::hiddenMenuHeight, 1};
    BuildCharacterPage();
    BuildEquipmentPage();
}

void CharacterSelectionMenuController::BuildCharacterPage() {
    platform::SceneObject& page = *CharacterMenu;
    charPortrait =
        MakeSprite(page, "charPortrait", {0, 760, 0}, {340, 340}, Color::White(), kPageOrder);
    // Places the marks at x = -100, 0 and 100. They are kept from left to right, and Setup lights
    // them in that order.
    for (int i = 0; i < 3; ++i) {
        platform::Sprite* mark =
            MakeSprite(page, "difficultyIcon", {static_cast<float>(i - 1) * 100, 540, 0}, {60, 60},
                       {0.95f, 0.35f, 0.25f, 1}, kPageOrder);
        mark->localRotation = 45;
        difficultyIcons.push_back(mark);
    }
    characterDetailUIController = page.CreateChild<CharacterDetailUIController>();
    characterItemText =
        MakeText(page, "characterItemText", {0, 20, 0}, 50, kPageOrder, {}, kDimTextColor);
    playButton = MakeButton(
        page, "playButton", {220, -900, 0}, {560, 150}, "", 56, kPageOrder,
        [this] { NormalMode(); }, "menuButton");
    playButton->SetColors(kAccentButtonColor, kTextColor);
    // The button is made without a text. Its label is kept so that Setup can fill it in, as with
    // the other buttons made with an empty text here.
    playButtonText = playButton->label();
    cursedModeButton = MakeButton(
        page, "cursedModeButton", {-220, -900, 0}, {420, 150}, "", 48, kPageOrder,
        [this] { DisplayModeMenu(); }, "menuButton");
    cursedModeButtonText = cursedModeButton->label();
    MakeButton(
        page, "closeButton", {-470, 1010, 0}, {240, 110}, MenuText("button.back"), 42, kPageOrder,
        [this] { Close(true); }, "menuButton");
}

// Builds the last page before the run: the starting variants, the talisman with its switch, and
// the button that starts the run.
void CharacterSelectionMenuController::BuildEquipmentPage() {
    platform::SceneObject& page = *EquipmentMenu;
    equipmentHeadlineText = MakeText(page, "equipmentHeadlineText", {0, 1010, 0}, 66, kPageOrder);
    equipmentHeadlineText->bold = true;
    characterItemUnlockText =
        MakeText(page, "characterItemUnlockText", {0, 890, 0}, 46, kPageOrder, {}, kDimTextColor);
    characterSelectionMenuEquipmentUIController =
        page.CreateChild<CharacterSelectionMenuEquipmentUIController>();
    characterSelectionMenuEquipmentUIController->localPosition = {0, 720, 0};
    characterItemCardsText =
        MakeText(page, "characterItemCardsText", {0, 50, 0}, 46, kPageOrder, {}, kDimTextColor);
    equipmentTalismanText =
        MakeText(page, "equipmentTalismanText", {0, -500, 0}, 46, kPageOrder, {}, kDimTextColor);
    talismanIcon = MakeSprite(page, "talismanIcon", {-470, -640, 0}, {110, 110},
                              {1.0f, 0.85f, 0.40f, 1}, kPageOrder);
    talismanIcon->localRotation = 45;
    talismanText = MakeText(page, "talismanText", {-60, -640, 0}, 36, kPageOrder);
    talismanText->wrapWidth = 640;
    talismanButton = MakeButton(
        page, "talismanButton", {440, -640, 0}, {300, 110}, "", 34, kPageOrder,
        [this] { ToggleTalisman(); }, "menuButton");
    talismanButtonText = talismanButton->label();
    MakeButton(
        page, "backButton", {-380, -920, 0}, {360, 140}, MenuText("button.back"), 48, kPageOrder,
        [this] { DisplayCharacterMenu(); }, "menuButton");
    auto* play = MakeButton(
        page, "equipmentPlayButton", {260, -920, 0}, {560, 150}, "", 56, kPageOrder,
        [this] { EquipEquipment(); }, "menuButton");
    play->SetColors(kAccentButtonColor, kTextColor);
    equipmentPlayButtonText = play->label();
}

// Fills the pages for the character at index cI of the database and slides the menu in. An index
// outside the database, or missing data, is logged and leaves the menu at its hidden height.
void CharacterSelectionMenuController::Setup(int cI) {
    name = "CharacterSelectionMenu";
    // -1 stands for no variant chosen, as in ChangeStartingEquipment.
    activeButtonIndex = -1;
    SetPosition({0, 0, 0});
    // Put out of view before anything else, so that CoDisplay has a place to slide in from.
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    MoveToLayer(kMenuOrder);
    const GameDataManager* database = GameDataManager::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!database || !progress || cI < 0 ||
        static_cast<std::size_t>(cI) >= database->characterDatabase.size()) {
        platform::Log::Error("run setup not opened: no character {} in the game database", cI);
        return;
    }
    characterIndex = cI;
    characterDetailUIController->Setup(cI);
    currentCharacter = database->characterDatabase[static_cast<std::size_t>(cI)];
    // Starts from an empty record, so a variant chosen in an earlier setup does not carry over.
    currentSelectedCharacter = CharacterData{};
    currentSelectedCharacter.characterDesc = currentCharacter.characterDescription;
    currentSelectedCharacter.characterName = currentCharacter.characterName;
    // The portrait until the menu atlas exists: the character's colour with its initial.
    charPortrait->SetColor(PortraitColor(currentCharacter.characterName));
    const std::string nameKey(platform::EnumName(currentCharacter.characterName));
    MakeText(*charPortrait, PortraitSpriteName(currentCharacter.characterName), {0, 0, 0}, 200,
             kPageOrder, nameKey.substr(0, 1))
        ->bold = true;
    playButtonText->text = MenuText("button.play");
    cursedModeButtonText->text = MenuText("button.cursemode");
    equipmentPlayButtonText->text = MenuText("button.play");
    characterItemText->text =
        MenuText(std::string(platform::EnumName(currentCharacter.equipmentItem)) + ".name");
    characterItemUnlockText->text = MenuText("character.selection.characterunlocks");
    characterItemCardsText->text = MenuText("character.selection.charactercards");
    const int difficulty = currentCharacter.characterDifficulty;
    for (std::size_t i = 0; i < difficultyIcons.size(); ++i) {
        // A difficulty of 2 lights the first two marks and dims the third. A value outside 1 to 3
        // dims all of them.
        const bool bright = difficulty >= 1 && difficulty <= 3 && static_cast<int>(i) < difficulty;
        difficultyIcons[i]->SetAlpha(bright ? 1.0f : 0.3f);
    }
    // The variant list needs the way back to this menu before its SetupUI runs.
    characterSelectionMenuEquipmentUIController->characterSelectionMenuController = this;
    characterSelectionMenuEquipmentUIController->SetupUI(Equipment::EquipmentItem::None, 205);
    std::string talisman = LocManager::GetText("character.selection.talisman.desc");
    // The stored value counts from 0 while the text counts from 1: a stored 0 is shown as 1.
    // CoEquipEquipment adds the same 1 to the deck.
    const std::string amount = std::to_string(progress->unlocks.currentTalismanValue + 1);
    // Replaces every "#amount" in the text; 7 is the length of that marker. The search goes on
    // behind the inserted number, so it never looks at its own output again.
    for (auto at = talisman.find("#amount"); at != std::string::npos;
         at = talisman.find("#amount", at + amount.size())) {
        talisman.replace(at, 7, amount);
    }
    talismanText->text = TextUtility::GetTextWithIcons(talisman, false, nullptr, false);
    UpdateTalismanLook();
    equipmentHeadlineText->text = MenuText("button.equipmentlibrary");
    equipmentTalismanText->text = LocManager::GetText("Talisman.name");
    // The character page offers one way on: the cursed mode button is hidden, and the play button
    // moves to the middle and reads as "continue". The mode is chosen on the next page.
    cursedModeButton->SetActive(false);
    playButton->localPosition.x = 0;
    playButtonText->text = MenuText("button.continue");
    // From here on Update takes the Return key, once the slide of the menu is over.
    isOpen = true;
    StartRoutine(CoDisplay(), "CoDisplay");
}

// Makes the icon and the button's text follow the saved flag; call it after each change of the
// flag. Without saved progress the talisman shows as not equipped.
void CharacterSelectionMenuController::UpdateTalismanLook() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const bool active = progress && progress->unlocks.talismanIsActive;
    platform::Tween::Fade(talismanIcon, active ? 1.0f : 0.2f, kTalismanFadeSeconds)
        .SetEase(platform::Ease::OutSine);
    talismanButtonText->text =
        LocManager::GetText(active ? "character.selection.talisman.button.unequip"
                                   : "character.selection.talisman.button.equip");
}

platform::Routine CharacterSelectionMenuController::CoDisplay() {
    co_await UIUtility::CoToggleDisplay(this, true, true, true);
    co_await platform::WaitForSeconds{0.5f};
}

// Maps the page names used by ToggleMenu and shownPage to their objects; an unknown name gives
// nullptr, and ToggleMenu then does nothing.
platform::SceneObject* CharacterSelectionMenuController::Page(const std::string& menuType) const {
    if (menuType == "CharacterMenu") {
        return CharacterMenu;
    }
    if (menuType == "ModeMenu") {
        return ModeMenu;
    }
    if (menuType == "EquipmentMenu") {
        return EquipmentMenu;
    }
    return nullptr;
}

// Slides one page in or out and leaves the others alone, so a change of page takes two calls, one
// to close and one to open.
void CharacterSelectionMenuController::ToggleMenu(const std::string& menuType, bool isActive) {
    platform::SceneObject* page = Page(menuType);
    if (!page) {
        return;
    }
    platform::Tween::LocalMove(page, Vector3{0, isActive ? 0.0f : UIUtility::hiddenMenuHeight, 1},
                               kPageSeconds)
        .SetEase(platform::Ease::InOutSine);
    AudioManager::Play(isActive ? AudioManager::SoundEvent::MenuOpen
                                : AudioManager::SoundEvent::MenuClose);
    // Only opening records the page. The two calls of a page change can therefore come in either
    // order, and Update still knows which page Return is meant for.
    if (isActive) {
        shownPage = menuType;
    }
}

void CharacterSelectionMenuController::NormalMode() {
    currentSelectedGameMode = GameMode::normal;
    // ChallengeMode hides the talisman button, so it is brought back here for a player who returns
    // and goes on in the normal mode.
    ToggleTalismanButton(true);
    ToggleMenu("CharacterMenu", false);
    ToggleMenu("ModeMenu", true);
}

// Goes to the mode page like NormalMode, but leaves the chosen mode and the talisman button as
// they are.
void CharacterSelectionMenuController::DisplayModeMenu() {
    ToggleMenu("CharacterMenu", false);
    ToggleMenu("ModeMenu", true);
}

// Goes one step back from the equipment page, which is to the mode page and not to the character
// page.
void CharacterSelectionMenuController::DisplayCharacterMenu() {
    ToggleMenu("ModeMenu", true);
    ToggleMenu("EquipmentMenu", false);
}

// Cursed and challenge mode open with a win by this character. Without saved progress they count
// as locked.
bool CharacterSelectionMenuController::ModeIsOpen() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->CheckIfHasWonWithCharacter(currentCharacter);
}

void CharacterSelectionMenuController::OpenModeLock() {
    // Keeps to one popup at a time: a second tap while it is open does nothing.
    if (modeLockMenu && modeLockMenu->isOpen) {
        return;
    }
    // The popup becomes a sibling of this menu, not a child, so it does not move or scale with it.
    auto* popup = parent()->CreateChild<CursedModeLockedMenuController>();
    modeLockMenu = popup;
    popup->Setup(currentCharacter);
}

// Starts the cursed path. The deck and the character's own item go straight into the normal game's
// record; a chosen variant or the talisman is not added here.
void CharacterSelectionMenuController::CursedMode() {
    if (!ModeIsOpen()) {
        OpenModeLock();
        return;
    }
    // ModeIsOpen returned true, which it does only with an instance present, so the pointer can be
    // dereferenced.
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    progress.normalGameData.playerDeck = std::make_shared<PlayerDeck>(BuildDeck());
    auto equipment = std::make_shared<PlayerEquipment>();
    if (const Equipment* classItem = DatabaseItem(currentCharacter.equipmentItem)) {
        equipment->equipment.push_back(VectorExtensionMethods::Clone(*classItem));
    }
    progress.normalGameData.playerEquipment = equipment;
    // The cursed mode menu places the cursed items, draws the taverns and starts the run.
    auto* cursed = parent()->CreateChild<CursedModeMenuController>();
    cursedModeMenu = cursed;
    // The new menu gets its links to the scene before its Setup runs, and the scene learns of the
    // menu it now has open.
    if (characterSelectionController) {
        cursed->characterSelectionController = characterSelectionController;
        cursed->scrollController = characterSelectionController->scrollController;
        characterSelectionController->cursedModeMenu = cursed;
    }
    cursed->Setup();
    Close(true);
}

// Chooses the endless mode and goes straight to the equipment page.
void CharacterSelectionMenuController::ChallengeMode() {
    if (!ModeIsOpen()) {
        OpenModeLock();
        return;
    }
    currentSelectedGameMode = GameMode::endless;
    // This also switches the talisman off in the saved progress, so CoEquipEquipment adds none to
    // an endless run.
    ToggleTalismanButton(false);
    ToggleMenu("ModeMenu", false);
    ToggleMenu("EquipmentMenu", true);
}

// Takes the variant at this index as the starting choice, or clears the choice for -1. The old
// choice is dropped first, so each early return below leaves no variant chosen.
void CharacterSelectionMenuController::ChangeStartingEquipment(int equipmentItemIndex) {
    platform::Log::Message("index: {} -> active: {}", equipmentItemIndex, activeButtonIndex);
    activeButtonIndex = -1;
    currentSelectedCharacter.characterEquipment.reset();
    AudioManager::Play(AudioManager::SoundEvent::ButtonClick);
    if (equipmentItemIndex == -1) {
        return;
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const auto& unlocks = progress->unlocks.characterUnlockData;
    // The first unlock entry is skipped by the list: index 0 means entry 1, index 1 means entry 2.
    const std::size_t entry = static_cast<std::size_t>(equipmentItemIndex) + 1;
    // A negative characterIndex becomes a huge number in the cast, so the comparison with the size
    // catches it as well.
    if (equipmentItemIndex < 0 || static_cast<std::size_t>(characterIndex) >= unlocks.size() ||
        entry >= unlocks[static_cast<std::size_t>(characterIndex)].equipmentUnlockData.size()) {
        platform::Log::Warning("no starting variant {} for character {}", equipmentItemIndex,
                               characterIndex);
        return;
    }
    const auto item =
        unlocks[static_cast<std::size_t>(characterIndex)].equipmentUnlockData[entry].equipmentItem;
    const Equipment* variant = DatabaseItem(item);
    if (!variant) {
        platform::Log::Warning("starting variant {} is not in the game database",
                               platform::EnumName(item));
        return;
    }
    activeButtonIndex = equipmentItemIndex;
    // A clone is kept, so the choice is independent of the database entry.
    currentSelectedCharacter.characterEquipment = VectorExtensionMethods::Clone(*variant);
    characterSelectionMenuEquipmentUIController->UpdateActiveItem(equipmentItemIndex);
}

// The switch flips the flag only: the run start writes it with the rest of the progress, and
// the warning belongs to the scene's own switch.
void CharacterSelectionMenuController::ToggleTalisman() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // CoEquipEquipment reads the flag only after the menu has slid away. Blocking the switch
    // meanwhile keeps the run to what was shown when it was started.
    if (!progress || starting) {
        return;
    }
    progress->unlocks.talismanIsActive = !progress->unlocks.talismanIsActive;
    UpdateTalismanLook();
}

// Showing the button leaves the flag alone, while hiding it also clears the flag. After a visit to
// the challenge mode the talisman therefore has to be equipped again.
void CharacterSelectionMenuController::ToggleTalismanButton(bool isActive) {
    if (isActive) {
        talismanButton->SetActive(true);
        UpdateTalismanLook();
        return;
    }
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->unlocks.talismanIsActive = false;
    }
    talismanButton->SetActive(false);
}

// Clones an item from the database and gives it its cell mask, its place in the inventory grid and
// the cell it is held by. It does not check whether the place is free, so the caller picks
// positions that do not overlap. An unknown item gives nullopt.
std::optional<Equipment>
CharacterSelectionMenuController::GetEquipmentForInventoryWithInventoryPosition(
    Equipment::EquipmentItem equipmentItem, int xPos, int yPos, int dragX, int dragY) {
    const Equipment* entry = DatabaseItem(equipmentItem);
    if (!entry) {
        platform::Log::Warning("item {} is not in the game database",
                               platform::EnumName(equipmentItem));
        return std::nullopt;
    }
    Equipment item = VectorExtensionMethods::Clone(*entry);
    // All cells start at 0 and stay so if no shape matches the item's type.
    record_json::CellGrid mask{};
    const auto& shapes = GridItemGenerator::itemShapes();
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const auto& candidate) {
        return candidate.itemShapeType == item.equipmentItemShapeType;
    });
    if (shape != shapes.end()) {
        for (std::size_t a = 0; a < 3; ++a) {
            for (std::size_t b = 0; b < 3; ++b) {
                // The shape is a flat list of nine cells, and its faster running index becomes the
                // first index of the mask. List position 5 is a = 1, b = 2 and lands in
                // mask[2][1].
                mask[b][a] = shape->shape[3 * a + b] == 1 ? 1 : 0;
            }
        }
    }
    item.equipmentGridItemSize = mask;
    item.gridItemXPos = xPos;
    item.gridItemYPos = yPos;
    item.draggedCellXPos = dragX;
    item.draggedCellYPos = dragY;
    return item;
}

// Builds a new deck from the chosen starting deck and the character's own cards. Without any
// starting decks it holds only the character and those cards.
PlayerDeck CharacterSelectionMenuController::BuildDeck() const {
    const GameDataManager* database = GameDataManager::Instance();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    PlayerDeck deck;
    if (database && progress && !database->playerDecks.empty()) {
        // A negative deck id is raised to 0, and one past the end falls back to 0 with a warning,
        // so the index below is within range.
        std::size_t id =
            static_cast<std::size_t>(std::max(progress->generalSaveData.currentPlayerDeckID, 0));
        if (id >= database->playerDecks.size()) {
            platform::Log::Warning("there is no starting deck {}; the first one is used", id);
            id = 0;
        }
        // The cards below are added to a clone, so they do not pile up in the database's deck from
        // run to run.
        deck = VectorExtensionMethods::Clone(database->playerDecks[id]);
    }
    // Set after the clone, which would otherwise overwrite it.
    deck.character = currentCharacter;
    for (const CardData& card : currentCharacter.cards) {
        deck.AddNewCard(card);
    }
    return deck;
}

void CharacterSelectionMenuController::EquipEquipment() {
    // The button and the Return key both lead here; a start that is already under way is not
    // started again.
    if (!starting) {
        StartRoutine(CoEquipEquipment(), "CoEquipEquipment");
    }
}

// Turns the choices into a run: deck and equipment, a warning if a variant was left out, the slide
// out, the talisman, the record, the save and at last the change of scene. Nothing is written to
// the record before the warning is settled, so turning back there leaves the saved game untouched.
platform::Routine CharacterSelectionMenuController::CoEquipEquipment() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    starting = true;
    PlayerDeck deck = BuildDeck();
    PlayerEquipment equipment;
    if (const Equipment* classItem = DatabaseItem(currentCharacter.equipmentItem)) {
        equipment.equipment.push_back(VectorExtensionMethods::Clone(*classItem));
    }
    bool variantAdded = false;
    if (currentSelectedCharacter.characterEquipment) {
        // The variant is placed at column 3 of the top row. If the database lacks the item,
        // variantAdded stays false and the run goes on without it.
        if (auto variant = GetEquipmentForInventoryWithInventoryPosition(
                currentSelectedCharacter.characterEquipment->equipmentItem, 3, 0, 0, 0)) {
            equipment.equipment.push_back(*variant);
            variantAdded = true;
        }
    }
    int unlocked = 0;
    if (static_cast<std::size_t>(characterIndex) < progress->unlocks.characterUnlockData.size()) {
        for (const EquipmentUnlockData& entry :
             progress->unlocks.characterUnlockData[static_cast<std::size_t>(characterIndex)]
                 .equipmentUnlockData) {
            unlocked += entry.isUnlocked ? 1 : 0;
        }
    }
    // The count includes the first entry, which cannot be picked as a variant. Two or more
    // unlocked therefore mean that at least one variant was there to choose, and the player is
    // asked before starting without it.
    if (unlocked >= 2 && !variantAdded) {
        EquipmentWarningMenu* warning = parent()->CreateChild<EquipmentWarningMenu>();
        equipmentWarningMenu = warning;
        platform::ObjectRef<EquipmentWarningMenu> warningRef(warning);
        warning->isDone = false;
        warning->Setup();
        // The condition refers to a local variable, which lives on in the routine's frame during
        // the wait. A warning that disappears ends the wait too, and counts as a no.
        co_await platform::WaitUntil{[&warningRef] { return !warningRef || warningRef->isDone; }};
        if (!warningRef || !warningRef->canContinue) {
            // Frees the menu for another try; otherwise the start button and the talisman switch
            // would stay blocked.
            starting = false;
            co_return;
        }
    }
    isOpen = false;
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    platform::Tween::LocalMove(this, Vector3{0, UIUtility::hiddenMenuHeight, 0}, 0.8f)
        .SetEase(platform::Ease::InBack);
    // As long as the slide above, so the menu is out of view before the run is stored and the
    // scene changes.
    co_await platform::WaitForSeconds{0.8f};
    // Fetched again, as the instance may have gone during the wait.
    progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    if (progress->unlocks.talismanIsActive) {
        const int value = progress->unlocks.currentTalismanValue;
        // With a stored value of 2 the deck gets 3 more energy and talisman level 3, matching the
        // amount in the talisman's text.
        deck.playerEnergy += value + 1;
        deck.talismanLevel = value + 1;
        // A shape is at most three cells wide, so a variant at column 3 reaches to column 5 and
        // the talisman goes to 6. Without a variant it takes column 3 itself.
        const int x = variantAdded ? 6 : 3;
        if (auto talisman = GetEquipmentForInventoryWithInventoryPosition(
                Equipment::EquipmentItem::Talisman, x, 0, 1, 1)) {
            platform::Log::Message("Talisman: {} {}", talisman->draggedCellXPos,
                                   talisman->draggedCellYPos);
            equipment.equipment.push_back(*talisman);
        }
    }
    // The record gets its own copies; the local deck is still needed for CoPlay below.
    auto storedDeck = std::make_shared<PlayerDeck>(deck);
    auto storedEquipment = std::make_shared<PlayerEquipment>(equipment);
    GameMode mode = GameMode::normal;
    // Each mode has its own record, so a new endless run leaves a saved normal game in place, and
    // the other way round. A mode other than normal is started as endless.
    if (currentSelectedGameMode == GameMode::normal) {
        const int seed = platform::EngineRandom::Range(0, kLargestTavernSeed + 1);
        SubtractiveRandom generator(seed);
        NormalGameData& record = progress->normalGameData;
        record.playerDeck = storedDeck;
        record.playerEquipment = storedEquipment;
        record.taverns = std::make_shared<TavernData>(progress->GenerateTavern(generator));
        record.taverns->currentTavernLevel = 1;
        // Clears the board of an earlier run, so the record describes the new run alone.
        record.gameState = nullptr;
    } else {
        mode = GameMode::endless;
        EndlessGameData& record = progress->endlessGameData;
        record.playerDeck = storedDeck;
        record.playerEquipment = storedEquipment;
        record.taverns = std::make_shared<TavernData>(progress->GenerateFirstEndlessTavern());
        record.taverns->currentTavernLevel = 1;
        record.gameState = nullptr;
    }
    // Mode and record are set before the two calls below, so that the save holds the new run, and
    // before the scene changes.
    progress->currentGameMode = mode;
    progress->CreateSaveWithActiveGame(false);
    progress->Save(false, false);
    const LoadManager* loader = LoadManager::Instance();
    // In the selection scene the scene's controller plays the start of the run, and the routine
    // runs on the controller because this menu closes. Elsewhere, or without a controller, the
    // game scene is loaded directly.
    if (loader && loader->GetCurrentScene() == "CharacterSelectionScene" &&
        characterSelectionController) {
        characterSelectionController->StartRoutine(
            characterSelectionController->CoPlay(currentSelectedGameMode, deck), "CoPlay");
        // The closing sound was played before the slide, so it is left out here.
        Close(false);
    } else if (LoadManager* load = LoadManager::Instance()) {
        load->LoadScene("GameScene", 350);
    }
}

void CharacterSelectionMenuController::Close(bool canPlayMenuSound) {
    platform::Log::Message("Close Menu");
    // Cleared at once, not after the slide, so that Return no longer acts on a menu that is
    // leaving.
    isOpen = false;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, canPlayMenuSound),
                 "CoToggleDisplay");
}

void CharacterSelectionMenuController::MoveToLayer(int layer) {
    canvas->sortingOrder = layer;
}

void CharacterSelectionMenuController::Update() {
    // Return goes on as the page's main button does.
    if (!isOpen || starting || platform::Tween::IsTweening(this) ||
        !platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        return;
    }
    if (shownPage == "CharacterMenu") {
        NormalMode();
    } else if (shownPage == "ModeMenu") {
        ModeMenu->Adventure();
    } else if (shownPage == "EquipmentMenu") {
        EquipEquipment();
    }
}
