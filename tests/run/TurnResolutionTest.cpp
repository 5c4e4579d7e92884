/*
 * Plays whole turns on a board without a dealer and checks what they leave behind: where the
 * path's cards went, the score, the teeth and the counters. PlayTurn, from the base fixture, sets
 * the path and runs the turn's routine to its end, so the checks see a settled state. Cards are
 * followed by ID, because a discarded card lives on as an entry of the discard or draw list. The
 * last test runs the discard routine alone, without a turn around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/ObjectPool.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "run/TurnTestBoard.h"
#include "view/BossTooth.h"
#include "view/GameOverOverlayController.h"

namespace {

using card_test::Ability;
using card_test::Action;
using card_test::Item;
using card_test::Trigger;
using CardClass = Card::CardClass;
using CardType = Card::CardType;
using CardName = Card::CardName;

class TurnResolution : public card_test::TurnTestBoard {
protected:
    // Looks for the ID among the board's cards. Tests take the ID before the turn and so need not
    // touch the card's object afterwards.
    bool OnBoard(std::int32_t cardID) const {
        return std::any_of(game->cards.begin(), game->cards.end(),
                           [&](const Card* card) { return card->cardID == cardID; });
    }
    static bool InList(const std::vector<DeckData>& list, std::int32_t cardID) {
        return std::any_of(list.begin(), list.end(),
                           [&](const DeckData& data) { return data.cardID == cardID; });
    }
};

// The places exclude each other: a killed card enters neither list and is found in killedCards
// instead.
enum class Fate { Stays, ToDiscardList, ToDrawList, Killed };

struct PathCase {
    std::string name;
    CardClass cardClass = CardClass::Monster;
    // Changes the card just before the turn, after its type and grid cell are set. It may be null,
    // which leaves a plain card with health 3.
    std::function<void(Card&)> prepare;
    Fate fate = Fate::Stays;
    // Teeth counted into the tavern score at the end of the turn.
    std::int32_t score = 0;
};

class PathFate : public TurnResolution, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathFate, DecidesWhereTheCardGoes) {
    const PathCase& c = GetParam();
    Card* card = AddCard(c.cardClass, 1, 1, 3);
    // Set before prepare runs, so that a case can still override it, as the boss case does.
    card->cardType = c.cardClass == CardClass::Monster ? CardType::Minion : CardType::Item;
    // The cell is filled by hand so that the test can see whether the turn empties it; only a card
    // that stays may still be there.
    game->cardGrid[1][1] = card;
    if (c.prepare) {
        c.prepare(*card);
    }
    const std::int32_t id = card->cardID;

    PlayTurn({card});

    // One fate is checked against each place, so a card that is both discarded and still on the
    // board, or lost altogether, fails too.
    EXPECT_EQ(OnBoard(id), c.fate == Fate::Stays);
    EXPECT_EQ(InList(game->discard, id), c.fate == Fate::ToDiscardList);
    EXPECT_EQ(InList(game->deck, id), c.fate == Fate::ToDrawList);
    EXPECT_EQ(game->killedCards.size(), c.fate == Fate::Killed ? 1u : 0u);
    EXPECT_EQ(game->cardGrid[1][1] != nullptr, c.fate == Fate::Stays);
    EXPECT_EQ(game->currentTavernScore, c.score);
    EXPECT_TRUE(game->selectedCards.empty());
    EXPECT_TRUE(game->removedCards.empty());
    // The fixture starts at turn 3, and one resolved turn adds one, whatever happened to the card.
    EXPECT_EQ(game->turnCounter, 4);
}

INSTANTIATE_TEST_SUITE_P(
    OneCardPaths, PathFate,
    ::testing::Values(
        PathCase{"LivingMonsterIsDiscarded", CardClass::Monster, nullptr, Fate::ToDiscardList},
        PathCase{"MonsterBroughtToZeroIsKilledAndDropsATooth", CardClass::Monster,
                 [](Card& card) {
                     // Damage of 3 against the card's health of 3 leaves zero, which kills it at
                     // the end of the turn; its tooth makes the score 1.
                     card.damageRecievedThisTurn.emplace_back(
                         3, DamageRecievedThisTurn::DamageType::physical);
                 },
                 Fate::Killed, 1},
        PathCase{"LivingObstacleGoesBackIntoTheDrawList", CardClass::Obstacle, nullptr,
                 Fate::ToDrawList},
        PathCase{"PermanentObstacleGoesBackIntoTheDrawList", CardClass::Obstacle,
                 [](Card& card) {
                     // Zero health would kill an ordinary card. A permanent one survives it and
                     // returns to the draw list like a living obstacle.
                     card.isPermanent = true;
                     card.health = 0;
                 },
                 Fate::ToDrawList},
        PathCase{"PermanentMonsterIsDiscarded", CardClass::Monster,
                 [](Card& card) { card.isPermanent = true; }, Fate::ToDiscardList},
        PathCase{"LivingBossStays", CardClass::Monster,
                 [](Card& card) { card.cardType = CardType::Boss; }, Fate::Stays},
        PathCase{"AttackCardIsDiscarded", CardClass::Attack, nullptr, Fate::ToDiscardList},
        PathCase{"FrozenMonsterStays", CardClass::Monster, [](Card& card) { card.isFrozen = true; },
                 Fate::Stays},
        PathCase{"CardThatCantBeDiscardedStays", CardClass::Utility,
                 [](Card& card) { card.cantDiscard = true; }, Fate::Stays},
        PathCase{"ExitStays", CardClass::Utility,
                 [](Card& card) { card.cardName = CardName::Exit; }, Fate::Stays},
        PathCase{"LootedMonsterMarkedToDieStaysButStillDropsATooth", CardClass::Monster,
                 [](Card& card) {
                     // Two rules meet here: looting keeps the card on the board, while the mark to
                     // die still pays out its tooth, so the score is 1 although nothing was
                     // killed.
                     card.wasLooted = true;
                     card.canKill = true;
                 },
                 Fate::Stays, 1},
        PathCase{"AllyMarkedToDieIsKilledWithoutATooth", CardClass::Ally,
                 [](Card& card) { card.canKill = true; }, Fate::Killed, 0}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return param.param.name; });

TEST_F(TurnResolution, AFrozenMonsterThatSurvivesIsThawedAndCounted) {
    Card* monster = AddCard(CardClass::Monster, 0, 0, 4);
    monster->isFrozen = true;

    PlayTurn({monster});

    EXPECT_FALSE(monster->isFrozen);
    // The task counts frozen monsters that were selected and lived; the thaw must not make the
    // turn forget that this one was frozen.
    EXPECT_EQ(tasks->amountOfMonstersSelectedWithFreezeThatDidNotDie, 1);
}

TEST_F(TurnResolution, AKilledBossEndsTheTavernBossOnlyByTheSlimeRules) {
    struct BossCase {
        CardName name;
        bool shocked;
        // Another small slime of a different name waits in the draw list.
        bool siblingInDeck;
        bool bossWasKilled;
    };
    // An ordinary boss ends the fight at once. The big slime does so only when shocked, and a
    // small slime only when no other small slime is left in the draw list.
    const BossCase cases[] = {
        {CardName::GoblinKing1, false, false, true}, {CardName::BigSlime1, false, false, false},
        {CardName::BigSlime1, true, false, true},    {CardName::SmallSlime1, false, true, false},
        {CardName::SmallSlime1, false, false, true},
    };
    for (const BossCase& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumName(c.name)) + (c.shocked ? " shocked" : "") +
                     (c.siblingInDeck ? " with a sibling" : ""));
        // The cases share one game, so the flag and the draw list are cleared first; otherwise a
        // sibling or a victory would leak into the next case.
        game->bossWasKilled = false;
        game->deck.clear();
        if (c.siblingInDeck) {
            DeckData sibling;
            sibling.currentCardData.cardName = CardName::SmallSlime2;
            game->deck.push_back(sibling);
        }
        // Health 0 means that the boss is already beaten when the turn resolves.
        Card* boss = AddCard(CardClass::Monster, 2, 2, 0);
        boss->cardType = CardType::Boss;
        boss->cardName = c.name;
        boss->isShocked = c.shocked;

        PlayTurn({boss});

        EXPECT_EQ(game->bossWasKilled, c.bossWasKilled);
        EXPECT_EQ(progress->currentTaverns->taverns[0].tavernBossDefeated, c.bossWasKilled);
        progress->currentTaverns->taverns[0].tavernBossDefeated = false;
    }
    // The characters react to each of the five kills, including the two that do not defeat the
    // tavern's boss.
    EXPECT_EQ(characters->bossDefeats, 5);
}

TEST_F(TurnResolution, RogueHoodKeepsOnlyTheFirstDaggerOfThePath) {
    Wear(Item::RogueHood);
    Card* first = AddCard(CardClass::Attack, 0, 0, 2);
    first->cardName = CardName::Dagger;
    Card* sword = AddCard(CardClass::Attack, 1, 0, 2);
    sword->cardName = CardName::Sword;
    Card* second = AddCard(CardClass::Attack, 2, 0, 2);
    second->cardName = CardName::Dagger;
    const std::int32_t firstID = first->cardID;
    const std::int32_t secondID = second->cardID;

    PlayTurn({first, sword, second});

    EXPECT_TRUE(OnBoard(firstID));
    EXPECT_TRUE(InList(game->discard, secondID));
    // The sword and the second dagger. The sword shows that the hood spares by card name and not
    // just the first attack card.
    EXPECT_EQ(game->discard.size(), 2u);
}

TEST_F(TurnResolution, NoBonfireConsumeSparesABonfireByItsCellAlone) {
    Wear(Item::NoBonfireConsume);
    // The same cell gives the same answer on every turn; a different sum may differ.
    std::vector<bool> spared;
    for (int turn = 0; turn < 2; ++turn) {
        for (std::int32_t cell = 0; cell < 3; ++cell) {
            // The three cells lie on the diagonal, so their coordinate sums are 0, 2 and 4.
            Card* bonfire = AddCard(CardClass::Utility, cell, cell, 1);
            bonfire->cardGroup = Card::CardGroup::Bonfire;
            bonfire->canKill = true;
            const std::int32_t id = bonfire->cardID;
            PlayTurn({bonfire});
            // A spared bonfire is used up like any other card: it goes to the discard list.
            spared.push_back(InList(game->discard, id));
        }
    }
    // Compares the first turn's three answers with the second turn's. The test asks for the same
    // answer per cell, not for a particular one.
    EXPECT_EQ(std::vector<bool>(spared.begin(), spared.begin() + 3),
              std::vector<bool>(spared.begin() + 3, spared.end()));
}

TEST_F(TurnResolution, AKilledMonsterFeedsOnlyTheSoulChestsBesideIt) {
    Card* monster = AddCard(CardClass::Monster, 1, 1, 0);
    // Directly above the monster at (1, 1), while the other chest touches it only by a corner.
    Card* beside = AddCard(CardClass::Treasure, 1, 0, 1);
    Card* diagonal = AddCard(CardClass::Treasure, 0, 0, 1);
    for (Card* chest : {beside, diagonal}) {
        chest->isPermanent = true;
        chest->cardName = CardName::SoulChest;
        // The ability does nothing; it only gives the chest a trigger whose firing can be counted.
        chest->cardAbilities = std::vector{Ability(Trigger::OnMonsterKilled, Action::None)};
    }
    auto killedTriggers = [](Card* card) {
        const auto& triggers = Engine(card).triggers;
        return std::count_if(triggers.begin(), triggers.end(), [](const auto& trigger) {
            return trigger.first == Trigger::OnMonsterKilled;
        });
    };

    PlayTurn({monster});

    EXPECT_EQ(killedTriggers(beside), 1);
    EXPECT_EQ(killedTriggers(diagonal), 0);
}

TEST_F(TurnResolution, NoToothFallsOnceScoreAndTeethReachTheRequirement) {
    // With 1 already scored and 2 needed, the first kill's tooth fills the gap before it is
    // counted into the score. The second monster must therefore drop none.
    game->requiredTavernScore = 2;
    game->currentTavernScore = 1;
    Card* first = AddCard(CardClass::Monster, 0, 0, 0);
    Card* second = AddCard(CardClass::Monster, 1, 0, 0);

    PlayTurn({first, second});

    EXPECT_EQ(game->currentTavernScore, 2);
    // A tooth may still be out or already back in the pool when the turn ends, so both counts are
    // added.
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("BossTooth") +
                  platform::ObjectPool::Get("Game").CountDespawned("BossTooth"),
              1);
}

TEST_F(TurnResolution, ATurnConfirmedUnderTheGameOverOverlayResolvesNothing) {
    auto* overlay = game->CreateChild<GameOverOverlayController>();
    overlay->overlayIsActive = true;
    game->gameOverOverlayController = overlay;
    // Input starts open, so the closed state checked below is the work of the turn's routine.
    game->canTap = true;
    Card* monster = AddCard(CardClass::Monster, 0, 0, 2);

    PlayTurn({monster});

    EXPECT_FALSE(game->canTap);
    EXPECT_TRUE(game->discard.empty());
    EXPECT_EQ(game->turnCounter, 3);
    // The game-over animation is looked for after five more seconds, not right at the end of the
    // routine.
    h.Advance(5.0);
    EXPECT_EQ(characters->gameOverAnimations, 1);
}

TEST_F(TurnResolution, DiscardWritesTheCardsDataToTheChosenListAndUnblocksIt) {
    for (bool toDiscardPile : {true, false}) {
        Card* card = AddCard(CardClass::Monster, 0, 0, 4);
        card->isBlocked = true;
        // The block is set on the card and on its data, since the discard has to clear both: the
        // written entry is a record of the data.
        card->currentCardData->isBlocked = true;
        card->hexCardData = CardData{};
        card->hexCardData->cardName = CardName::Sword;

        RunOnGame(controller->CoDiscard(card, toDiscardPile));

        // Each pass writes to its own list, so a single entry is expected both times even though
        // the first card's entry remains in the discard list.
        const auto& list = toDiscardPile ? game->discard : game->deck;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.back().cardID, card->cardID);
        EXPECT_EQ(list.back().currentCardData.health, 4);
        EXPECT_FALSE(list.back().currentCardData.isBlocked);
        ASSERT_TRUE(list.back().hexCardData.has_value());
        EXPECT_EQ(list.back().hexCardData->cardName, CardName::Sword);
        EXPECT_FALSE(card->isBlocked);
        // The card is recorded here in both passes, also when its data went to the draw list.
        EXPECT_EQ(game->discardedCards.back(), card);
    }
}

}  // namespace
