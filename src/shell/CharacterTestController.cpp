/*
 * Builds a plain column of test buttons and carries out what they ask for. The character buttons
 * open the run setup menu on top, the card book takes the place of the other children until it is
 * closed, and the remaining two leave for another scene. Starting an endless run first writes a
 * complete run into the stored progress, since only the scene's name and a number are handed to
 * the loader.
 */
#include "shell/CharacterTestController.h"

#include <algorithm>
#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/VectorExtensionMethods.h"
#include "platform/Log.h"
#include "run/GameBoardState.h"
#include "shell/BookAnimationController.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/LoadManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

void CharacterTestController::Awake() {
    using namespace menu_widgets;
    localScale = platform::Vector3::One() * (UIUtility::viewHeight / UIUtility::GetScreenHeight());
    MakeSprite(*this, "wall", {}, {1500, 2600}, {0.12f, 0.14f, 0.18f, 1}, 0);
    MakeText(*this, "title", {0, 900, 0}, 70, 10, "CharacterTestScene");
    const GameDataManager* database = GameDataManager::Instance();
    // Without a database there are no character buttons, but the buttons below are still made.
    const std::size_t characters = database ? database->characterDatabase.size() : 0;
    for (std::size_t i = 0; i < characters; ++i) {
        // The index is captured by value, so each button keeps its own position in the character
        // database. The rows are 170 apart: 650, 480, 310 and so on.
        const int index = static_cast<int>(i);
        MakeButton(*this, "characterButton", {0, 650 - 170 * static_cast<float>(i), 0}, {700, 130},
                   std::string(platform::EnumName(database->characterDatabase[i].characterName)),
                   48, 10, [this, index] { OpenCharacterMenu(index); });
    }
    MakeButton(*this, "endlessButton", {0, -520, 0}, {700, 130}, "StartEndless", 48, 10,
               [this] { StartEndless(); });
    MakeButton(*this, "cardBookButton", {0, -690, 0}, {700, 130}, "CardBook", 48, 10,
               [this] { ShowCardBook(); });
    MakeButton(*this, "backButton", {0, -860, 0}, {700, 130}, "Back", 48, 10, [this] { Back(); });
}

void CharacterTestController::ShowCardBook() {
    // A book that is already open is kept; a second one would overwrite the only pointer
    // CloseCardBook has to the first.
    if (cardBook) {
        return;
    }
    // The children are hidden before the book is created, otherwise the loop would hide the book
    // as well.
    for (const auto& child : children()) {
        if (child->name != "wall") {
            child->SetActive(false);
        }
    }
    cardBook = CreateChild<platform::SceneObject>("cardBook");
    // The book is drawn in view units.
    auto* book = cardBook->CreateChild<BookAnimationController>();
    // Dividing by this object's own scale cancels it out. With a localScale of 0.5 the book gets
    // 3.2, and 3.2 * 0.5 gives 1.6 again.
    book->localScale = platform::Vector3::One() * (1.6f / localScale.y);
    book->localPosition = {0, 150, 0};
    menu_widgets::MakeButton(*cardBook, "closeButton", {0, -860, 0}, {700, 130}, "Back", 48, 10,
                             [this] { CloseCardBook(); });
}

void CharacterTestController::CloseCardBook() {
    if (!cardBook) {
        return;
    }
    platform::Destroy(cardBook);
    // Clearing the pointer is what lets ShowCardBook open a new book later.
    cardBook = nullptr;
    for (const auto& child : children()) {
        // The book just destroyed can still be among the children at this point and must not be
        // switched on again.
        if (!child->isBeingDestroyed()) {
            child->SetActive(true);
        }
    }
}

void CharacterTestController::OpenCharacterMenu(int characterIndex) {
    auto* menu = CreateChild<CharacterSelectionMenuController>();
    menu->Setup(characterIndex);
}

// Both checks come before the first write, so a run that can't be started leaves the stored
// progress as it was. After them the order matters: deck and equipment, then the record and the
// game mode, then the save, and the scene change last.
void CharacterTestController::StartEndless() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    if (!progress || !database || database->playerDecks.empty()) {
        platform::Log::Error("no endless test run: the game database has no starting deck");
        return;
    }
    const auto& characters = database->characterDatabase;
    const auto rogue = std::find_if(characters.begin(), characters.end(), [](auto& c) {
        return c.characterName == Character::CharacterName::Rogue;
    });
    if (rogue == characters.end()) {
        platform::Log::Error("no endless test run: the game database has no Rogue");
        return;
    }
    // The run gets a deck object of its own, so the character and cards set below go into that
    // object and not into the database's entry.
    auto deck =
        std::make_shared<PlayerDeck>(VectorExtensionMethods::Clone(database->playerDecks.front()));
    deck->character = *rogue;
    for (const CardData& card : rogue->cards) {
        deck->AddNewCard(card);
    }
    auto equipment = std::make_shared<PlayerEquipment>();
    // Only the first database entry for the Rogue's item is taken; when none matches, the run
    // starts with an empty equipment list.
    for (const Equipment& item : database->equipmentDatabase) {
        if (item.equipmentItem == rogue->equipmentItem) {
            equipment->equipment.push_back(VectorExtensionMethods::Clone(item));
            break;
        }
    }
    EndlessGameData& record = progress->endlessGameData;
    record.playerDeck = deck;
    record.playerEquipment = equipment;
    record.taverns = std::make_shared<TavernData>(progress->GenerateFirstEndlessTavern());
    record.taverns->currentTavernLevel = 1;
    // Drops the game state of an earlier endless run, so that it is not stored together with the
    // new deck.
    record.gameState = nullptr;
    progress->currentGameMode = GameBoardState::GameMode::endless;
    progress->CreateSaveWithActiveGame(false);
    progress->Save(false, false);
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("GameScene", 350);
    }
}

void CharacterTestController::Back() {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("CharacterSelectionScene", 350);
    }
}
