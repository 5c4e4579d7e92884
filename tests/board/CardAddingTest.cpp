/*
 * Runs the board's routines for adding, summoning, drawing, dealing and dropping cards on a full
 * test scene, and compares entries, card backs, grid cells and positions afterwards. The fixture
 * builds the anchors, slots, database and card template; Play() then steps one routine to its end,
 * while tests that look at a state halfway start the routine themselves and advance the clock. A
 * pile exists twice, as DeckData entries in game->deck or game->discard and as pooled Card objects
 * in the board's drawPileCards or discardPileCards, and the tests check both. board->id supplies
 * the number for the next new card.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardSlotController.h"
#include "board/CardTestBoard.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "run/GameFeedbackHooks.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"

namespace {

using platform::Vector3;
using Name = Card::CardName;
using Type = Card::CardType;
using card_test::Ability;
using card_test::Action;
using card_test::ScriptedAbilityEngine;
using card_test::Trigger;
using GameMode = GameFeedbackHooks::GameMode;

platform::ObjectPool& Pool() {
    return platform::ObjectPool::Get("Game");
}

// Positions at the end of a flight are sums of float steps, so they are compared within a
// thousandth of a unit.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Only minions get the Monster class; other types get Player. Health and maximum health start
// equal, which the ally gem and renumbering tests use as their base values.
CardData Row(Name name, Type type, std::int32_t health) {
    CardData card;
    card.cardName = name;
    card.cardType = type;
    card.cardClass = type == Type::Minion ? Card::CardClass::Monster : Card::CardClass::Player;
    card.health = health;
    card.maxHealth = health;
    card.difficulty = 1;
    return card;
}

// A whole board: 3×3 slots, both stacks, a small card database, and pooled cards whose
// abilities are run by the scripted engine so that their triggers can be read.
class CardAddingTest : public card_test::CardTestBoard {
protected:
    CardAddingTest() {
        // The factory runs when the pool needs a new card, so pooled cards carry a
        // ScriptedAbilityEngine. The draw test depends on it when it casts the controller to that
        // type.
        Pool().RegisterTemplate("Card", [] {
            auto card = std::make_unique<Card>();
            card->cardAbilityController = card->CreateChild<ScriptedAbilityEngine>(card.get());
            return card;
        });
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        database = root.CreateChild<GameDataManager>();
        database->SetActive(false);
        database->cardDatabase = {
            Row(Name::Dagger, Type::Item, 3),
            Row(Name::Protector, Type::Ally, 4),
            Row(Name::OgreRoyalGuard1, Type::Minion, 6),
            Row(Name::BoneGolem, Type::Minion, 5),
        };
        // Archer is the one row with an OnDraw ability, which the draw test needs to tell the two
        // piles apart.
        CardData archer = Row(Name::Archer, Type::Ally, 2);
        archer.cardAbilities = std::vector<CardAbility>{Ability(Trigger::OnDraw, Action::Etheral)};
        database->cardDatabase.push_back(archer);

        board = game->CreateChild<BoardController>();
        board->deckController = game->CreateChild<DeckController>();
        game->layerManager = game->CreateChild<LayerManager>();
        game->CardAnchor = game->CreateChild<platform::SceneObject>("CardAnchor");
        game->GameAnchor = game->CreateChild<platform::SceneObject>("GameAnchor");
        // The two pile anchors lie on opposite sides, at x 400 and x -400, away from the slots.
        game->DrawPileAnchor = game->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DrawPileAnchor->localPosition = {400, -300, 0};
        game->DiscardPileAnchor = game->CreateChild<platform::SceneObject>("DiscardPileAnchor");
        game->DiscardPileAnchor->localPosition = {-400, -300, 0};
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                auto* slot = game->CreateChild<CardSlotController>();
                slot->x = x;
                slot->y = y;
                // Columns are 150 apart and rows 200, with y growing downwards in the grid but
                // upwards in the scene: cell (0,0) lies at (-150, 200) and cell (2,2) at (150,
                // -200). Slot() repeats this formula and has to change together with it.
                slot->localPosition = {150.0f * (x - 1), 200.0f * (1 - y), 0};
                game->cardSlots.push_back(slot);
            }
        }
    }

    // Starts the routine on the board and steps the clock until it has finished.
    void Play(platform::Routine routine) {
        platform::RoutineHandle handle = board->StartRoutine(std::move(routine));
        // The limit of 1200 frames is the 20 seconds named in the message, at 60 frames a second.
        // It keeps a routine that never ends from hanging the test run.
        for (int frame = 0; frame < 1200 && handle.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        // A failed ASSERT leaves this helper only, so the calling test goes on to its next line.
        ASSERT_FALSE(handle.IsRunning()) << "routine did not finish within 20 s";
    }

    DeckData Entry(Name name, std::int32_t cardID) {
        DeckData entry;
        entry.cardID = cardID;
        // The lookup result is dereferenced unchecked, so the name has to be one of the five
        // database rows. The id is set in the original data before that is copied, so both copies
        // carry it.
        entry.originalCardData = *database->GetCardDataFromCardDatabaseByCardName(name);
        entry.originalCardData.cardID = cardID;
        entry.currentCardData = entry.originalCardData;
        return entry;
    }

    Vector3 Slot(int x, int y) { return {150.0f * (x - 1), 200.0f * (1 - y), 0}; }

    // Fills the grid with cards from the pool, leaving the given cells empty.
    void FillGrid(std::vector<std::pair<int, int>> emptyCells = {}) {
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                if (std::find(emptyCells.begin(), emptyCells.end(), std::pair{x, y}) ==
                    emptyCells.end()) {
                    // These cards only occupy cells. They are not given x and y and do not join
                    // game->cards, which is enough for tests that count or search for empty cells.
                    game->cardGrid[x][y] = Pool().Spawn<Card>("Card", game->CardAnchor);
                }
            }
        }
    }

    GameDataManager* database = nullptr;
    BoardController* board = nullptr;
};

// Ids are claimed when a routine starts and entries are stored when its show ends, so the two
// orders differ. From 10 the three calls take 10, 11 and 12 and leave the counter at 13, while the
// deck is still empty. The caller's entry loses its 99 for 11 straight away.
TEST_F(CardAddingTest, IdsFollowTheStartOrderAndEntriesJoinWhenTheirShowEnds) {
    board->id = 10;
    DeckData given = Entry(Name::Dagger, 99);
    board->StartRoutine(board->CoAddNewCardWithName(Name::Dagger, nullptr, false, true));
    h.Advance(0.1);
    board->StartRoutine(board->CoAddNewCardWithDeckData(given, nullptr, false, true));
    h.Advance(0.1);
    board->StartRoutine(board->CoAddNewCardWithName(Name::Protector, nullptr, true, true));
    EXPECT_EQ(board->id, 13);
    EXPECT_EQ(given.cardID, 11);
    EXPECT_TRUE(game->deck.empty());

    h.Advance(10);
    std::vector<std::int32_t> ids;
    for (const DeckData& entry : game->deck) {
        ids.push_back(entry.cardID);
    }
    // The cycle animation is the shortest show, so its entry arrives first.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{12, 10, 11}));
}

// The flights are pictures: a scene built without its game anchor still gets every card into
// its list, and says once per card that it was not shown.
TEST_F(CardAddingTest, WithoutAGameAnchorCardsJoinTheirListUnshown) {
    // Set before the routines start, so that they find no anchor. The entries must still arrive,
    // one in the discard pile and two in the deck, while no backs are made and each of the three
    // calls logs one warning.
    game->GameAnchor = nullptr;
    testing_support::LogCapture log;
    Play(board->CoAddNewCardWithName(Name::Dagger, nullptr, true, false));
    Play(board->CoAddNewCardWithName(Name::Dagger, nullptr, false, true));
    Play(board->CoSummonCardFromPlayer(Name::Protector, {}, true));
    EXPECT_EQ(game->discard.size(), 1u);
    EXPECT_EQ(game->deck.size(), 2u);
    EXPECT_TRUE(board->discardPileCards.empty());
    EXPECT_TRUE(board->drawPileCards.empty());
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 3);
}

TEST_F(CardAddingTest, ANewCardGoesToTheListAndStackItWasSentTo) {
    for (const bool toDrawPile : {true, false}) {
        SCOPED_TRACE(toDrawPile ? "draw" : "discard");
        // The second pass runs on the same board, but each list is empty when its own turn comes,
        // so a size of 1 proves that the card went to that pile.
        Play(board->CoAddNewCardWithName(Name::Dagger, nullptr, false, toDrawPile));
        const std::vector<DeckData>& list = toDrawPile ? game->deck : game->discard;
        const std::vector<Card*>& backs =
            toDrawPile ? board->drawPileCards : board->discardPileCards;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(backs.size(), 1u);
        EXPECT_EQ(backs.back()->parent(),
                  toDrawPile ? game->DrawPileAnchor : game->DiscardPileAnchor);
    }
    // The back from the first pass is still on the draw pile and must lie face down.
    EXPECT_EQ(board->drawPileCards.back()->cardUI->frontIsVisible, false);
}

TEST_F(CardAddingTest, AnEntryAddedByNameCarriesItsIdInBothData) {
    board->id = 7;
    // The overload with a bool adds the entry without showing a card, so the deck grows while the
    // stack of backs stays empty.
    Play(board->CoAddNewCardWithName(Name::Dagger, true));
    ASSERT_EQ(game->deck.size(), 1u);
    const DeckData& entry = game->deck.front();
    EXPECT_EQ(entry.cardID, 7);
    EXPECT_EQ(entry.currentCardData.cardID, 7);
    EXPECT_EQ(entry.currentCardData, entry.originalCardData);
    EXPECT_TRUE(board->drawPileCards.empty());
}

TEST_F(CardAddingTest, AddingAGivenEntryRenumbersTheCallersEntry) {
    board->id = 20;
    DeckData given = Entry(Name::Dagger, 3);
    // A changed current health shows where the current data comes from. After the call it is 3
    // again with id 20, so it was rebuilt from the original data. The original keeps id 3, unlike
    // a card added by name, where both copies share the new id.
    given.currentCardData.health = 1;
    Play(board->CoAddNewCardWithDeckData(given, nullptr, false, false));
    EXPECT_EQ(given.cardID, 20);
    EXPECT_EQ(given.currentCardData.cardID, 20);
    EXPECT_EQ(given.currentCardData.health, 3);
    EXPECT_EQ(given.originalCardData.cardID, 3);
    ASSERT_EQ(game->discard.size(), 1u);
    EXPECT_EQ(game->discard.front(), given);
    EXPECT_EQ(board->id, 21);
}

TEST_F(CardAddingTest, ARoyalGuardIsRaisedOnlyDeepInTheEndlessMode) {
    struct Case {
        GameMode mode;
        std::int32_t level;
        bool raised;
    };
    for (const Case& c : {Case{GameMode::normal, 8, false}, Case{GameMode::endless, 5, false},
                          Case{GameMode::endless, 8, true}}) {
        SCOPED_TRACE(platform::EnumNameString(c.mode) + " " + std::to_string(c.level));
        // Emptied for each case so that front() is the card just added.
        game->deck.clear();
        progress->currentGameMode = c.mode;
        progress->currentTaverns->currentTavernLevel = c.level;
        Play(board->CoAddNewCardWithName(Name::OgreRoyalGuard1, nullptr, true, true));
        ASSERT_EQ(game->deck.size(), 1u);
        // The new entry has its own id, so the database row takes over that id before the
        // comparison. What difference remains comes from the raise: level 8 counts in endless mode
        // but not in normal mode, and level 5 does not count in endless mode.
        CardData plain = *database->GetCardDataFromCardDatabaseByCardName(Name::OgreRoyalGuard1);
        plain.cardID = game->deck.front().cardID;
        EXPECT_EQ(game->deck.front().originalCardData == plain, !c.raised);
    }
}

TEST_F(CardAddingTest, TheAllyGemStrengthensAlliesAddedByNameOrSummoned) {
    Wear(card_test::Item::AllyGem);
    // Adds one card by the chosen route and returns its maximum health, or -1 if no entry arrived.
    // Route 0 adds by name, 1 summons, and the default hands over a ready entry.
    auto healthOf = [this](Name name, int route) {
        game->deck.clear();
        DeckData given = Entry(name, 1);
        switch (route) {
            case 0:
                Play(board->CoAddNewCardWithName(name, nullptr, true, true));
                break;
            case 1:
                Play(board->CoSummonCardFromPlayer(name, {0, 0, 0}, true));
                break;
            default:
                Play(board->CoAddNewCardWithDeckData(given, nullptr, true, true));
                break;
        }
        return game->deck.empty() ? -1 : game->deck.front().currentCardData.maxHealth;
    };
    // Protector goes from 4 to 6 by name and by summon. The ready entry stays at 4, and Dagger
    // stays at 3 because it is no ally.
    EXPECT_EQ(healthOf(Name::Protector, 0), 6);
    EXPECT_EQ(healthOf(Name::Protector, 1), 6);
    EXPECT_EQ(healthOf(Name::Protector, 2), 4);
    EXPECT_EQ(healthOf(Name::Dagger, 0), 3);
    EXPECT_EQ(healthOf(Name::Dagger, 1), 3);
}

TEST_F(CardAddingTest, AShownCardRisesFromTheCardThatSpawnedIt) {
    Card* spawner = Pool().Spawn<Card>("Card", game->CardAnchor);
    spawner->localPosition = {150, -200, 0};
    board->id = 4;
    // Counted after the spawner exists, so the difference at the end is the new card alone.
    const int out = Pool().CountSpawned("Card");
    board->StartRoutine(board->CoAddNewCardWithName(Name::BoneGolem, spawner, false, true));
    // The spawner notes the new id as soon as the routine starts, long before the entry reaches
    // the deck.
    EXPECT_EQ(spawner->cardIDsOfSpawnedCards, (std::vector<std::int32_t>{4}));

    Card* shown = nullptr;
    for (const auto& child : game->CardAnchor->children()) {
        auto* card = dynamic_cast<Card*>(child.get());
        // Cards that went back to the pool may still hang under the anchor, so a child counts only
        // while the pool lists it as spawned.
        if (card && card != spawner && Pool().IsSpawned(card)) {
            shown = card;
        }
    }
    ASSERT_NE(shown, nullptr);
    ExpectNear(shown->position(), {150, -200, 0});
    h.Advance(1.0);
    // After one second the card is 70 above its start, from -200 to -130, with x unchanged.
    ExpectNear(shown->position(), {150, -130, 0});
    h.Advance(5);
    // One card more than before, and it is the one that was shown: the flying card itself becomes
    // the back on the pile instead of being replaced.
    EXPECT_EQ(Pool().CountSpawned("Card"), out + 1);
    EXPECT_EQ(board->drawPileCards.back(), shown);
}

TEST_F(CardAddingTest, TheCardATraitRemovedIsShownAndGoesWithoutAnEntry) {
    // The routine takes no argument and reads the name from this field, so it has to be set first.
    // The shown card goes back to the pool, and the id stays at 5 because no entry is created.
    board->cardThatGotRemovedFromTavernTrait = Name::Protector;
    const int out = Pool().CountSpawned("Card");
    board->id = 5;
    Play(board->CoShowRemovedCard());
    EXPECT_EQ(Pool().CountSpawned("Card"), out);
    EXPECT_TRUE(game->deck.empty());
    EXPECT_TRUE(game->discard.empty());
    EXPECT_EQ(board->id, 5);
}

TEST_F(CardAddingTest, ADrawnCardTakesTheFirstEmptyCellAndOnlyTheDiscardPileTriggersOnDraw) {
    struct Case {
        const char* pile;
        bool triggered;
    };
    for (const Case& c : {Case{"Draw", false}, Case{"Discard", true}}) {
        SCOPED_TRACE(c.pile);
        // Both passes share one board, so the grid, the card list, the entries and the backs are
        // reset. Old backs are returned to the pool before their lists are cleared; otherwise the
        // new piles would be counted together with them.
        game->cardGrid = {};
        game->cards.clear();
        game->deck = {Entry(Name::Dagger, 1), Entry(Name::Archer, 2)};
        game->discard = game->deck;
        for (std::vector<Card*>* backs : {&board->drawPileCards, &board->discardPileCards}) {
            for (Card* back : *backs) {
                Pool().Despawn(back);
            }
            backs->clear();
        }
        Play(board->CoCreateDrawPile(2, true));
        Play(board->CoCreateDiscardPile(2, true));
        // With (0,0) taken, the drawn card is expected in (0,1): the search runs down a column
        // before moving right. A search along the row would have given (1,0). The blocking card
        // sits in the grid only, so game->cards later holds just the drawn card.
        game->cardGrid[0][0] = Pool().Spawn<Card>("Card", game->CardAnchor);
        const bool fromDraw = std::string(c.pile) == "Draw";

        Play(board->CoDrawCardFromPile(Entry(Name::Archer, 2), c.pile));

        Card* drawn = game->cardGrid[0][1];
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->x, 0);
        EXPECT_EQ(drawn->y, 1);
        EXPECT_EQ(drawn->cardID, 2);
        EXPECT_EQ(drawn->cardName, Name::Archer);
        EXPECT_EQ(game->cards, std::vector<Card*>{drawn});
        EXPECT_EQ(drawn->parent(), game->CardAnchor);
        ExpectNear(drawn->position(), Slot(0, 1));
        EXPECT_TRUE(drawn->cardUI->frontIsVisible);
        // The cast is valid because the card came from the template registered in the fixture.
        const auto& triggers =
            static_cast<ScriptedAbilityEngine*>(drawn->cardAbilityController)->triggers;
        // An ASSERT, so that front() below is never called on an empty list.
        ASSERT_EQ(triggers.size(), c.triggered ? 1u : 0u);
        if (c.triggered) {
            EXPECT_EQ(triggers.front().first, Trigger::OnDraw);
            EXPECT_EQ(triggers.front().second, nullptr);
        }
        // One back leaves the pile that was drawn from and the other pile keeps its two. The
        // entries below have to agree, and the one left behind is id 1, so the entry with the
        // drawn id was removed.
        EXPECT_EQ(board->drawPileCards.size(), fromDraw ? 1u : 2u);
        EXPECT_EQ(board->discardPileCards.size(), fromDraw ? 2u : 1u);
        const std::vector<DeckData>& from = fromDraw ? game->deck : game->discard;
        const std::vector<DeckData>& other = fromDraw ? game->discard : game->deck;
        ASSERT_EQ(from.size(), 1u);
        EXPECT_EQ(from.front().cardID, 1);
        EXPECT_EQ(other.size(), 2u);
    }
}

TEST_F(CardAddingTest, DrawingOntoAFullGridChangesNothing) {
    FillGrid();
    game->discard = {Entry(Name::Archer, 2)};
    Play(board->CoCreateDiscardPile(1, true));
    const int out = Pool().CountSpawned("Card");
    platform::RoutineHandle draw =
        board->StartRoutine(board->CoDrawCardFromPile(Entry(Name::Archer, 2), "Discard"));
    // One frame has to be enough. With no free cell the routine must end at once, before it
    // touches an entry, a back or the pool.
    h.StepFrames(1);
    EXPECT_FALSE(draw.IsRunning());
    EXPECT_EQ(game->discard.size(), 1u);
    EXPECT_EQ(board->discardPileCards.size(), 1u);
    EXPECT_EQ(Pool().CountSpawned("Card"), out);
}

TEST_F(CardAddingTest, EmptyCellsAreCounted) {
    EXPECT_EQ(board->CountEmptySlots(), 9);
    FillGrid({{1, 2}, {0, 0}});
    EXPECT_EQ(board->CountEmptySlots(), 2);
    game->cardGrid[1][2] = Pool().Spawn<Card>("Card", game->CardAnchor);
    game->cardGrid[0][0] = Pool().Spawn<Card>("Card", game->CardAnchor);
    EXPECT_EQ(board->CountEmptySlots(), 0);
}

TEST_F(CardAddingTest, ANewMonsterFillsOnlyTheFirstEmptyCellFromTheBottomRight) {
    // The scan for new monsters starts at the bottom right, so (1,2) is reached before (0,0). That
    // is the opposite end from the search for drawn cards.
    FillGrid({{0, 0}, {1, 2}});
    // Both entries carry id 0, so the 30 found on the dealt card must come from the board's
    // counter. The first entry is the one used up, which leaves one in the pool.
    board->deckController->neutralMonsterPool = {Entry(Name::OgreRoyalGuard1, 0),
                                                 Entry(Name::BoneGolem, 0)};
    board->id = 30;
    Play(board->CoDealNewCardToEmptySlot());
    Card* dealt = game->cardGrid[1][2];
    ASSERT_NE(dealt, nullptr);
    EXPECT_EQ(game->cardGrid[0][0], nullptr);
    EXPECT_EQ(dealt->cardID, 30);
    EXPECT_EQ(dealt->cardName, Name::OgreRoyalGuard1);
    EXPECT_EQ(board->id, 31);
    EXPECT_EQ(board->deckController->neutralMonsterPool.size(), 1u);
    EXPECT_EQ(board->drawnCards, std::vector<Card*>{dealt});
    EXPECT_FALSE(dealt->cardUI->frontIsVisible);
}

TEST_F(CardAddingTest, BothDealFlightsEndExactlyOnTheCell) {
    for (const bool fromDiscard : {false, true}) {
        SCOPED_TRACE(fromDiscard ? "discard" : "draw");
        Card* card = Pool().Spawn<Card>("Card", game->DrawPileAnchor);
        card->SetParent(game->CardAnchor, true);
        const Vector3 cell = Slot(2, 0);
        Play(fromDiscard ? board->CoDealFromDiscardAnimation(card, cell)
                         : board->CoDealAnimation(card, cell));
        EXPECT_EQ(card->parent(), game->CardAnchor);
        ExpectNear(card->position(), cell);
        // Compared exactly, unlike the position above: a leftover depth, however small, would fail
        // here.
        EXPECT_EQ(card->localPosition.z, 0);
        ExpectNear(card->localScale, Vector3::One());
        EXPECT_FALSE(card->cardUI->frontIsVisible);
    }
}

TEST_F(CardAddingTest, MovingCardsDownFillsTheLowerCellsOfEachColumn) {
    // Sets position, coordinates and grid cell together, so that the three agree before the fall,
    // which FillGrid() does not do.
    auto place = [this](int x, int y) {
        Card* card = Pool().Spawn<Card>("Card", game->CardAnchor);
        card->SetPosition(Slot(x, y));
        card->x = x;
        card->y = y;
        game->cardGrid[x][y] = card;
        return card;
    };
    Card* falling = place(0, 0);
    Card* stepping = place(1, 0);
    Card* standing = place(1, 2);
    Card* dropping = place(2, 1);
    Play(board->CoMoveCardsDown());
    // The positions are read after another half second, so movement that outlasts the routine
    // itself does not disturb the comparison.
    h.Advance(0.5);

    struct Expected {
        Card* card;
        int x;
        int y;
    };
    // Column 0 falls two cells, from y 0 to 2. In column 1 the lower card stands still and the
    // upper one stops above it at y 1. Column 2 falls one cell, from y 1 to 2.
    for (const Expected& e : {Expected{falling, 0, 2}, Expected{stepping, 1, 1},
                              Expected{standing, 1, 2}, Expected{dropping, 2, 2}}) {
        SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
        EXPECT_EQ(game->cardGrid[e.x][e.y], e.card);
        EXPECT_EQ(e.card->y, e.y);
        ExpectNear(e.card->position(), Slot(e.x, e.y));
    }
    // Nine cells less four cards makes five, so the cells the cards left have been cleared and
    // none is held twice.
    EXPECT_EQ(board->CountEmptySlots(), 5);
}

}  // namespace
