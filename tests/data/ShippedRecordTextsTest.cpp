// The text the saves write straight from a record is byte for byte the text of the nlohmann
// tree of the same record (platform::ToJsonText), for the shipped cards and databases.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/BoardCardData.h"
#include "data/CardData.h"
#include "data/DeckData.h"
#include "data/GameDataManager.h"
#include "data/PlayerDeck.h"
#include "data/TextComparison.h"
#include "platform/NamedEnum.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;

using text_comparison::SameText;

class ShippedRecordTexts : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        data = GameDataManager::Instance();
        ASSERT_TRUE(data && data->dataIsLoaded);
        ASSERT_FALSE(data->cardDatabase.empty());
    }

    Harness h;
    GameDataManager* data = nullptr;
};

// Every card as the piles, the board and the player's deck hold it, each once with a hex (the
// next card of the database) so that the hex's card is written too.
TEST_F(ShippedRecordTexts, EveryCardIsWrittenAsTheTreeWritesIt) {
    const std::vector<CardData>& cards = data->cardDatabase;
    int differing = 0;
    for (std::size_t i = 0; i < cards.size() && differing < 5; ++i) {
        const CardData& card = cards[i];
        const CardData& other = cards[(i + 1) % cards.size()];
        const std::string name =
            "card " + std::to_string(i) + " " + platform::EnumNameString(card.cardName);
        DeckData entry;
        entry.cardID = static_cast<std::int32_t>(i) + 1;
        entry.currentCardData = card;
        entry.originalCardData = other;
        BoardCardData onBoard;
        onBoard.cardID = entry.cardID;
        onBoard.currentCardData = card;
        onBoard.originalCardData = card;
        onBoard.x = static_cast<std::int32_t>(i % 5);
        onBoard.y = -1;
        DeckData hexed = entry;
        hexed.hexCardData = other;
        BoardCardData hexedOnBoard = onBoard;
        hexedOnBoard.hexCardData = other;
        const PlayerDeck::CardDataWithID inDeck(card, entry.cardID);
        const bool same = SameText(card, name) && SameText(entry, name + " in a pile") &&
                          SameText(hexed, name + " hexed in a pile") &&
                          SameText(onBoard, name + " on the board") &&
                          SameText(hexedOnBoard, name + " hexed on the board") &&
                          SameText(inDeck, name + " in the player's deck");
        differing += same ? 0 : 1;
    }
}

// The rest of the database, each list whole: the starting decks, items, taverns' traits and
// quests, characters and the rest hold every kind of member the saves write.
TEST_F(ShippedRecordTexts, EveryOtherDatabaseIsWrittenAsTheTreeWritesIt) {
    SameText(data->cardDatabase, "the card database");
    SameText(data->playerDecks, "the starting decks");
    SameText(data->dungeonDecks, "the dungeon decks");
    SameText(data->equipmentDatabase, "the items");
    SameText(data->equipmentUnlockDatabase, "the item unlocks");
    SameText(data->tavernTraitDatabase, "the tavern traits");
    SameText(data->tavernQuestDatabase, "the tavern quests");
    SameText(data->bountyRewardDatabase, "the bounty rewards");
    SameText(data->treasureEventDatabase, "the treasure events");
    SameText(data->characterDatabase, "the characters");
    SameText(data->characterAchievementDatabase, "the achievements");
    SameText(data->cardSynergyDatabase, "the synergies");
}

}  // namespace
