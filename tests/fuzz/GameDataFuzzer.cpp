// The game database as start-up reads it: every text loads (bad rows left out), and what is
// built stays within what the game can use.

#include "FuzzSupport.h"
#include "data/GameDataManager.h"

// Feeds the input to a new database as its JSON text, then checks the sizes of what was built from
// it. The text has to be in place before ParseGameData, and CreateGameData follows the parse. A
// breached limit ends the run through Fail; otherwise the target returns 0, even when nothing was
// built.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::QuietLog();
    GameDataManager database;
    database.gameDataJson = std::string(fuzzing::Text(data, size));
    database.ParseGameData();
    database.CreateGameData();

    const auto limit = static_cast<std::size_t>(GameDataManager::maxCardsInADeck);
    // The comparisons are strict, so a count equal to its limit passes and one more fails.
    if (database.playerDecks.size() > GameDataManager::maxStartingDecks ||
        database.dungeonDecks.size() > static_cast<std::size_t>(GameDataManager::maxDungeonDecks) ||
        database.characterDatabase.size() > GameDataManager::maxCharacters) {
        fuzzing::Fail("more decks or characters were built than the game can use");
    }
    for (const auto& deck : database.playerDecks) {
        if (deck.cards.size() > limit) {
            fuzzing::Fail("a starting deck holds more cards than a deck can");
        }
    }
    for (const auto& deck : database.dungeonDecks) {
        if (deck.cards.size() > limit) {
            fuzzing::Fail("a dungeon deck holds more cards than a deck can");
        }
    }
    for (const auto& character : database.characterDatabase) {
        if (character.cards.size() > limit) {
            fuzzing::Fail("a character lists more cards than a deck can hold");
        }
    }
    for (const auto& card : database.cardDatabase) {
        // A card may have no abilities at all, so their presence is tested before their size is
        // read.
        if (card.cardAbilities &&
            card.cardAbilities->size() > GameDataManager::maxAbilitiesPerCard) {
            fuzzing::Fail("a card holds more abilities than a card can");
        }
    }
    return 0;
}
