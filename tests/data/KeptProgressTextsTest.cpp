/*
 * Checks that saving with kept record texts gives the same stored entry as making every text
 * afresh. The fixture prepares a stored normal run with a snapshot of cards and switches on the
 * store's own comparison, whose result the tests read from keptTextMismatches after saving. One
 * test walks through a long chain of changes, and another compares the counts of texts made and
 * kept. The last two follow the texts into the entry's fields and back out of the preference
 * store. Changes are made directly on the shared records, so a save has to notice them by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/ProgressTexts.h"
#include "data/RecordJsonText.h"
#include "data/RecordTexts.h"
#include "data/RunEnumerations.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "run/StoredRun.h"
#include "support/Harness.h"

namespace {

using GameMode = RunEnumerations::GameMode;
using testing_support::Harness;

// The stored run, a snapshot and the scores, changed one way after another as a run changes
// them, saved after each change: the entry the kept texts make is byte for byte the one made
// afresh from the records.
class KeptProgressTexts : public ::testing::Test {
protected:
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        // Asks the store to compare its kept texts with fresh ones. It is set before the first
        // save, so that save is covered too.
        progress->comparesKeptTextsForTests = true;
        auto state = std::make_shared<GameState>();
        const std::vector<CardData>& cards = GameDataManager::Instance()->cardDatabase;
        // Up to twelve cards are dealt: the first nine to the deck and the rest to the discard
        // pile. The first four also lie on the board, at (0,0), (1,0), (2,0) and (0,1). Board IDs
        // start at 100 and so stay apart from the deck's 1 to 12.
        for (std::size_t i = 0; i < cards.size() && i < 12; ++i) {
            DeckData entry;
            entry.cardID = static_cast<std::int32_t>(i) + 1;
            entry.currentCardData = cards[i];
            entry.originalCardData = cards[i];
            (i < 9 ? state->deck : state->discard).push_back(entry);
            if (i < 4) {
                BoardCardData board;
                board.cardID = 100 + static_cast<std::int32_t>(i);
                board.currentCardData = cards[i];
                board.originalCardData = cards[i];
                board.x = static_cast<std::int32_t>(i % 3);
                board.y = static_cast<std::int32_t>(i / 3);
                state->boardCards.push_back(board);
            }
        }
        state->playerCard = PlayerCardData{5, 3};
        // The mode record and the running game share this one object, so a change made through
        // snapshot() is seen by both.
        progress->normalGameData.gameState = state;
        progress->currentGameState = state;
    }

    // Looks the pointer up at each call, so it follows a step that puts in a new snapshot. It must
    // not be called once the snapshot has been cleared, as the pointer is null from then on.
    GameState& snapshot() { return *progress->normalGameData.gameState; }

    Harness h;
    PersistentDataManager* progress = nullptr;
};

// The steps build on one another and their order matters: a score must exist before its card can
// be changed, and the steps that use snapshot() come before the one that clears it.
TEST_F(KeptProgressTexts, EverySaveOfASequenceOfChangesWritesTheEntryMadeAfresh) {
    struct Step {
        const char* name;
        std::function<void(PersistentDataManager&)> change;
        // Passed to Save as its second argument. Only the first step sets it, so the later saves
        // run without renewing the copy of the tavern's start.
        bool firstStateOfTavern = false;
    };
    const std::vector<Step> steps{
        {"first save", [](PersistentDataManager&) {}, true},
        {"nothing changed", [](PersistentDataManager&) {}},
        {"a board card hit in the snapshot in place",
         [&](PersistentDataManager&) { snapshot().boardCards[1].currentCardData.health -= 1; }},
        {"a card drawn from the deck onto the board",
         [&](PersistentDataManager&) {
             // The drawn card is copied before pop_back, which destroys the deck's entry. Its
             // original card data stays at the default, unlike that of the cards dealt in SetUp.
             BoardCardData drawn;
             drawn.cardID = snapshot().deck.back().cardID;
             drawn.currentCardData = snapshot().deck.back().currentCardData;
             drawn.x = 1;
             drawn.y = 1;
             snapshot().deck.pop_back();
             snapshot().boardCards.push_back(drawn);
         }},
        {"a card discarded",
         [&](PersistentDataManager&) {
             snapshot().discard.push_back(snapshot().deck.front());
             snapshot().deck.erase(snapshot().deck.begin());
         }},
        {"a counter of the snapshot", [&](PersistentDataManager&) { snapshot().bountyRolls = 2; }},
        {"a new snapshot with the same cards",
         [&](PersistentDataManager& p) {
             // The contents are the same but the object is new, so the save has to cope with a
             // changed address as well as with changes made in place. The counter is then changed
             // on the new object.
             p.normalGameData.gameState = std::make_shared<GameState>(snapshot());
             snapshot().turnCounter = 1;
         }},
        {"the player's gold", [](PersistentDataManager& p) { p.currentPlayerDeck->gold += 3; }},
        {"a card added to the player's deck",
         [](PersistentDataManager& p) {
             p.currentPlayerDeck->AddNewCard(GameDataManager::Instance()->cardDatabase.front());
         }},
        {"a card of the player's deck grown",
         [](PersistentDataManager& p) { p.currentPlayerDeck->cards.back().card.maxHealth += 1; }},
        {"the tavern level",
         [](PersistentDataManager& p) { p.currentTaverns->currentTavernLevel += 1; }},
        {"the run's deck replaced by an equal one",
         [](PersistentDataManager& p) {
             // Another equal object at a new address, this time for the deck, which the following
             // step then copies into a score.
             p.currentPlayerDeck = std::make_shared<PlayerDeck>(*p.currentPlayerDeck);
         }},
        {"a score with the run's deck",
         [](PersistentDataManager& p) {
             p.highscores.highscoreList.push_back(
                 HighscoreData::Build(GameMode::normal, true, 12, *p.currentPlayerDeck,
                                      *p.currentPlayerEquipment, *p.currentTaverns));
         }},
        {"a card of a stored score changed in place",
         [](PersistentDataManager& p) {
             // The score holds a deck of its own, so this alters a card inside the stored list
             // while the run's deck stays as it is.
             p.highscores.highscoreList[0].playerDeck.cards[0].card.health += 1;
         }},
        {"a name outside ASCII and a quotation mark",
         [](PersistentDataManager& p) { p.generalSaveData.userName = "Zo\xc3\xab \"K\""; }},
        {"the snapshot cleared",
         [](PersistentDataManager& p) { p.normalGameData.gameState.reset(); }},
        {"an endless run",
         [](PersistentDataManager& p) {
             // Moves the run to another mode with a snapshot of its own. The normal record's
             // snapshot has been cleared by now, so the two records differ from here on.
             stored_run::UseStoredRunIn(p, GameMode::endless);
             p.endlessGameData.gameState = std::make_shared<GameState>();
         }},
        {"the endless run's deck", [](PersistentDataManager& p) { p.currentPlayerDeck->gold = 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*progress);
        progress->Save(true, step.firstStateOfTavern);
        EXPECT_EQ(progress->keptTextMismatches, 0);
    }
}

TEST_F(KeptProgressTexts, ASaveWithNothingChangedMakesNoTextAgain) {
    progress->Save(true, false);
    // The counts are copied after a first save has made the texts. In the second save "made" must
    // stand still while "kept" grows, which shows that the kept texts were used and the save was
    // not simply skipped.
    const record_texts::Counts before = progress->textCounts();
    progress->Save(true, false);
    EXPECT_EQ(progress->textCounts().made, before.made);
    EXPECT_GT(progress->textCounts().kept, before.kept);
    EXPECT_EQ(progress->keptTextMismatches, 0);
}

// The entry's fields hold the kept texts themselves: a save that changes nothing leaves them as
// they were, and the tavern-start copy is the normal record's text without a copy of it, which
// must stay the text of the tavern's start when the run goes on.
TEST_F(KeptProgressTexts, TheFieldsShareTheKeptTextsAndTheStartCopyStaysAsItWas) {
    progress->Save(true, true);
    // A reference, so it shows the entry as each later save leaves it, while atTheStart is a copy
    // that stays at the first save.
    const PersistentData& entry = progress->persistentData;
    const StoredText atTheStart = entry.normalGameDataData;
    ASSERT_TRUE(atTheStart.segments());
    EXPECT_EQ(entry.currentFirstGameStateData.segments(), atTheStart.segments());
    progress->Save(true, false);
    EXPECT_EQ(entry.normalGameDataData.segments(), atTheStart.segments()) << "nothing changed";
    // Taken as a plain string before the next change, so the later check compares characters and
    // does not depend on shared segments.
    const std::string startText = *atTheStart;

    snapshot().boardCards[0].currentCardData.health += 1;
    // With false as the second argument, the save renews the normal record's text but must leave
    // the tavern-start copy alone, even though both shared their segments until now.
    progress->Save(true, false);
    EXPECT_NE(entry.normalGameDataData.segments(), atTheStart.segments());
    EXPECT_EQ(*entry.currentFirstGameStateData, startText);
    EXPECT_EQ(*entry.normalGameDataData, record_json::JsonText(progress->normalGameData));
    EXPECT_EQ(progress->keptTextMismatches, 0);
    // The copy read back from the store is the start too.
    const auto stored = platform::FromJsonText<PersistentData>(
        platform::PreferenceStore::Get().GetString(PersistentDataManager::storageKey), "entry");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentFirstGameStateData, entry.currentFirstGameStateData);
}

TEST_F(KeptProgressTexts, TheStoredRunReadsBackAsItWasSaved) {
    // Two saves with different values show that the second replaces the text kept from the first:
    // the record read back must have 2 and not 1.
    snapshot().boardCards[0].currentCardData.health = 1;
    progress->Save(true, false);
    snapshot().boardCards[0].currentCardData.health = 2;
    progress->Save(true, false);
    const std::string stored =
        platform::PreferenceStore::Get().GetString(PersistentDataManager::storageKey);
    // The record is a text inside a text, so it is read in two stages, first the entry and then
    // its normalGameDataData field.
    const auto envelope = platform::FromJsonText<PersistentData>(stored, "entry");
    ASSERT_TRUE(envelope && envelope->normalGameDataData);
    const auto record =
        platform::FromJsonText<NormalGameData>(*envelope->normalGameDataData, "normal record");
    ASSERT_TRUE(record && record->gameState);
    EXPECT_TRUE(record_json::SameStored(*record->gameState, snapshot()));
    EXPECT_EQ(record->gameState->boardCards[0].currentCardData.health, 2);
}

}  // namespace
