/*
 * Runs turn ends on a small test board and checks what they leave behind: health and energy,
 * health lost, the turn counter, card triggers, tutorial steps and bleeding. A test places cards
 * and prepares state, then plays a path with PlayTurn or calls a single part of the controller,
 * and reads the outcome from the game, the player and the triggers recorded for the cards. Tests
 * that loop keep the same game from case to case, so the fields a case depends on are set anew
 * each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/ObjectPool.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "run/TurnTestBoard.h"
#include "tutorial/TutorialController.h"
#include "view/Floater.h"

namespace {

using card_test::Ability;
using card_test::Action;
using card_test::Filter;
using card_test::Trigger;
using CardClass = Card::CardClass;
using CardName = Card::CardName;
using TutorialType = TutorialController::TutorialType;

class EndOfTurn : public card_test::TurnTestBoard {
protected:
    // A monster whose turn-end ability changes the player's health by amount.
    Card* AddPlayerHealthChanger(std::int32_t amount, std::int32_t x) {
        // The card has 3 health and stands in column 0 for its callers, which keep it out of the
        // path they play, so it acts purely as a bystander at the turn's end.
        Card* card = AddCard(CardClass::Monster, x, 2, 3);
        card->cardAbilities = std::vector{
            Ability(Trigger::OnTurnEnd, Action::ChangeHealth, amount, {Filter::Target_Player})};
        return card;
    }

    static std::int64_t CountTriggers(Card* card, Trigger trigger) {
        // The engine's entries add up over the card's life, so the count isn't limited to the last
        // call: a trigger fired by two calls gives 2.
        const auto& triggers = Engine(card).triggers;
        return std::count_if(triggers.begin(), triggers.end(),
                             [&](const auto& entry) { return entry.first == trigger; });
    }
};

TEST_F(EndOfTurn, AnOrdinaryTurnCommitsTheValuesAndMovesToTheNextTurn) {
    // Changes made during a turn wait in these lists until the turn end commits them: the damage
    // of 3 takes health from 10 to 7, and the gain of 2 ends up as energy 2 with its list emptied.
    player->energyChangedThisTurn.emplace_back(2, true, 0);
    player->damageRecievedThisTurn.emplace_back(3, DamageRecievedThisTurn::DamageType::physical);
    Card* sword = AddCard(CardClass::Attack, 0, 0, 1);
    Card* watcher = AddCard(CardClass::Monster, 1, 1, 4);
    // Set by hand to see the turn end clear it. A flag that stayed set would keep the card from
    // bleeding in the next turn.
    watcher->bleedDamageInflictedThisTurn = true;

    PlayTurn({sword});

    EXPECT_EQ(player->health, 7);
    EXPECT_EQ(player->energy, 2);
    EXPECT_TRUE(player->energyChangedThisTurn.empty());
    EXPECT_EQ(game->playerHealthLost, 3);
    EXPECT_EQ(game->turnCounter, 4);
    ASSERT_NE(game->seededTurnRandom, nullptr);
    // The new turn's generator is seeded with the turn counter, here 4, so its first draw must
    // match that of a fresh generator with the same seed.
    EXPECT_EQ(game->seededTurnRandom->Next(), SubtractiveRandom(4).Next());
    EXPECT_FALSE(watcher->bleedDamageInflictedThisTurn);
    EXPECT_TRUE(game->selectedCards.empty());
    EXPECT_TRUE(game->discardedCards.empty());
}

// The queued damage of 10 brings the player to zero once the path is done. The healer's 5 points
// could lift the player again if turn-end abilities ran first, so its missing trigger shows that
// the loss is decided before them. The counter stays at 3 and the score at 0.
TEST_F(EndOfTurn, APlayerAtZeroAfterThePathLosesBeforeAnyCardActs) {
    player->damageRecievedThisTurn.emplace_back(10, DamageRecievedThisTurn::DamageType::physical);
    Card* healer = AddPlayerHealthChanger(5, 0);
    Card* doomed = AddCard(CardClass::Monster, 1, 0, 0);

    PlayTurn({doomed});

    EXPECT_EQ(CountTriggers(healer, Trigger::OnTurnEnd), 0);
    EXPECT_EQ(game->turnCounter, 3);
    EXPECT_EQ(game->currentTavernScore, 0);
    // The loss plays out over time, so the clock has to move on before the animation can be
    // counted.
    h.Advance(6.0);
    EXPECT_EQ(characters->gameOverAnimations, 1);
}

// The player survives the path here, and a turn-end ability takes the last 10 health. The loss is
// still added to playerHealthLost and the selection is still emptied, but no next turn begins.
TEST_F(EndOfTurn, APlayerWhoDiesAtTheTurnEndLosesAfterTheStatesClearWithoutScore) {
    AddPlayerHealthChanger(-10, 0);
    Card* doomed = AddCard(CardClass::Monster, 1, 0, 0);

    PlayTurn({doomed});

    EXPECT_EQ(player->health, 0);
    EXPECT_EQ(game->playerHealthLost, 10);
    EXPECT_TRUE(game->selectedCards.empty());
    // The tooth of the killed monster is never counted.
    EXPECT_EQ(game->currentTavernScore, 0);
    EXPECT_EQ(game->turnCounter, 3);
    h.Advance(6.0);
    EXPECT_EQ(characters->gameOverAnimations, 1);
}

// The drop since the start of the turn is added to the earlier total: going from 10 to 7 turns 1
// into 4. A gain of 2 leaves the 1 alone instead of lowering it, and a turn without any change
// keeps the 6.
TEST_F(EndOfTurn, HealthLostGrowsOnlyByRealLosses) {
    struct LossCase {
        std::int32_t change;
        std::int32_t lostBefore;
        std::int32_t lostAfter;
    };
    for (const LossCase& c : {LossCase{-3, 1, 4}, LossCase{2, 1, 1}, LossCase{0, 6, 6}}) {
        SCOPED_TRACE(c.change);
        // Without this the health changer of the case before would act again and spoil the next
        // result.
        game->cards.clear();
        player->health = 10;
        // Set together with the health, since a stale start value would look like a loss or gain
        // that this turn never had.
        game->playerHealthOnTurnStart = 10;
        game->playerHealthLost = c.lostBefore;
        if (c.change != 0) {
            AddPlayerHealthChanger(c.change, 0);
        }
        PlayTurn({AddCard(CardClass::Attack, 2, 2, 1)});
        EXPECT_EQ(game->playerHealthLost, c.lostAfter);
    }
}

// Both monsters carry the same turn-end ability, so the spawner's cardName is what sets them
// apart: it gets no trigger while the other gets one. The counter stays at 3 instead of going to
// 4.
TEST_F(EndOfTurn, WithTheExitTakenSpawnersRestAndNoNextTurnFollows) {
    game->exitWasActivated = true;
    Card* spawner = AddCard(CardClass::Monster, 0, 0, 3);
    spawner->cardName = CardName::MonsterSpawner1;
    spawner->cardAbilities = std::vector{Ability(Trigger::OnTurnEnd, Action::None)};
    Card* other = AddCard(CardClass::Monster, 1, 0, 3);
    other->cardAbilities = std::vector{Ability(Trigger::OnTurnEnd, Action::None)};

    PlayTurn({AddCard(CardClass::Attack, 2, 2, 1)});

    EXPECT_EQ(CountTriggers(spawner, Trigger::OnTurnEnd), 0);
    EXPECT_EQ(CountTriggers(other, Trigger::OnTurnEnd), 1);
    EXPECT_EQ(game->turnCounter, 3);
}

// A permanent treasure is included to show that the trigger isn't limited to monsters.
TEST_F(EndOfTurn, EveryBoardCardGetsItsAfterTurnEndTrigger) {
    Card* monster = AddCard(CardClass::Monster, 0, 0, 3);
    monster->cardAbilities = std::vector{Ability(Trigger::OnAfterTurnEnd, Action::None)};
    Card* chest = AddCard(CardClass::Treasure, 1, 0, 1);
    chest->isPermanent = true;
    chest->cardAbilities = std::vector{Ability(Trigger::OnAfterTurnEnd, Action::None)};

    PlayTurn({AddCard(CardClass::Attack, 2, 2, 1)});

    EXPECT_EQ(CountTriggers(monster, Trigger::OnAfterTurnEnd), 1);
    EXPECT_EQ(CountTriggers(chest, Trigger::OnAfterTurnEnd), 1);
}

TEST_F(EndOfTurn, ATutorialTurnOnlyMovesTheTutorialOn) {
    struct TutorialCase {
        TutorialType type;
        std::int32_t step;
        TutorialType newType;
        std::int32_t newStep;
        bool stepStarted;
    };
    // Goals goes from step 10 to 12, leaving out 11, while basics and merchant hand over to step 1
    // of another type. The step number alone doesn't decide: cards at 10 stays where it is, and
    // then no step is requested.
    const TutorialCase cases[] = {
        {TutorialType::basics, 9, TutorialType::loop, 1, true},
        {TutorialType::goals, 10, TutorialType::goals, 12, true},
        {TutorialType::merchant, 2, TutorialType::end, 1, true},
        {TutorialType::loop, 3, TutorialType::loop, 3, false},
        {TutorialType::cards, 10, TutorialType::cards, 10, false},
    };
    auto* tutorial = game->CreateChild<TutorialController>();
    game->tutorialController = tutorial;
    game->isTutorial = true;
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(std::string(platform::EnumName(c.type)) + " " + std::to_string(c.step));
        tutorial->currentTutorialType = c.type;
        tutorial->currentTutorialStep = c.step;
        // Emptied so that the check below sees just the requests of this turn.
        tutorial->requestedSteps.clear();

        PlayTurn({AddCard(CardClass::Attack, 2, 2, 1)});

        EXPECT_EQ(tutorial->currentTutorialType, c.newType);
        EXPECT_EQ(tutorial->currentTutorialStep, c.newStep);
        EXPECT_EQ(tutorial->requestedSteps.empty(), !c.stepStarted);
        EXPECT_FALSE(game->canTap);
    }
}

// ---- Bleeding ----

class Bleeding : public EndOfTurn {};

// Bleeding takes one health, so a card at 1 dies of it. The board's list must end up empty, which
// includes the attack card that was played, yet only one card is listed as killed.
TEST_F(Bleeding, ABleedingCardAtOneDiesByBleedAndLeavesInTheNextSweep) {
    Card* monster = AddCard(CardClass::Monster, 0, 0, 1);
    monster->hasBleed = true;
    monster->cardAbilities = std::vector{Ability(Trigger::OnHit, Action::None)};

    PlayTurn({AddCard(CardClass::Attack, 2, 2, 1)});

    EXPECT_EQ(tasks->amountOfMonstersDefeatedWithBleed, 1);
    EXPECT_TRUE(game->cards.empty());
    EXPECT_EQ(game->killedCards.size(), 1u);
}

// Calls the bleed check on one card without a turn around it. A normal bleeder goes from 3 to 2,
// is flagged and reacts once; an immune one keeps its 3 and stays unflagged; a flagged one is
// passed over. In each case hasBleed stays set, so the bleeding itself goes on.
TEST_F(Bleeding, BleedActsOncePerTurnAndNotOnAPhysicallyImmuneCard) {
    struct BleedCase {
        std::string name;
        bool immune;
        bool alreadyBled;
        std::int32_t healthAfter;
        bool flagAfter;
        std::int64_t hitReactions;
    };
    const BleedCase cases[] = {
        {"bleeds", false, false, 2, true, 1},
        {"immune", true, false, 3, false, 0},
        {"already bled this turn", false, true, 3, true, 0},
    };
    for (const BleedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Card* card = AddCard(CardClass::Monster, 0, 0, 3);
        card->hasBleed = true;
        card->bleedDamageInflictedThisTurn = c.alreadyBled;
        card->cardAbilities = std::vector{Ability(Trigger::OnHit, Action::None)};
        if (c.immune) {
            card->isImmune = true;
            card->immunityTypes = {Card::ImmunityType::Physical};
        }

        RunOnGame(controller->CoCheckCardForBleedDamage(card));

        EXPECT_EQ(card->currentHealth(), c.healthAfter);
        EXPECT_EQ(card->bleedDamageInflictedThisTurn, c.flagAfter);
        EXPECT_EQ(CountTriggers(card, Trigger::OnHit), c.hitReactions);
        EXPECT_FALSE(card->isDeadByBleed);
        EXPECT_TRUE(card->hasBleed);
    }
}

// Immunity leaves the once-per-turn flag unset, so a second call tests the card again instead of
// skipping it. The aura check on PreSelect makes each test countable.
TEST_F(Bleeding, AnImmuneBleederIsTestedAgainAtEveryTurnEnd) {
    Card* card = AddCard(CardClass::Monster, 0, 0, 3);
    card->hasBleed = true;
    card->isImmune = true;
    card->immunityTypes = {Card::ImmunityType::Physical};
    card->cardAbilities = std::vector{Ability(Trigger::PreSelect, Action::AuraCheck)};

    RunOnGame(controller->CoCheckCardForBleedDamage(card));
    RunOnGame(controller->CoCheckCardForBleedDamage(card));

    EXPECT_EQ(CountTriggers(card, Trigger::PreSelect), 2);
    EXPECT_EQ(card->currentHealth(), 3);
}

// ---- Player energy ----

TEST_F(EndOfTurn, EnergyGainsAreCappedAtTheDecksMaximum) {
    struct EnergyCase {
        std::int32_t energy;
        std::int32_t gain;
        std::int32_t logged;
    };
    // With a maximum of 5, only the part of a gain that fits is logged: 3 at energy 4 logs 1, 2 at
    // energy 1 logs 2, and 3 at energy 5 logs nothing and shows no floater.
    progress->currentPlayerDeck->playerEnergy = 5;
    auto& pool = platform::ObjectPool::Get("Game");
    for (const EnergyCase& c : {EnergyCase{4, 3, 1}, EnergyCase{1, 2, 2}, EnergyCase{5, 3, 0}}) {
        SCOPED_TRACE(c.energy);
        player->energy = c.energy;
        player->energyChangedThisTurn.clear();
        // Floaters from earlier cases may still be out, so the case compares the count before and
        // after.
        const int floatersBefore = pool.CountSpawned("Floater");

        controller->UpdatePlayerEnergy(c.gain, 42);

        EXPECT_EQ(player->currentEnergy(), c.energy + c.logged);
        EXPECT_EQ(pool.CountSpawned("Floater") - floatersBefore, c.logged > 0 ? 1 : 0);
        if (c.logged > 0) {
            ASSERT_EQ(player->energyChangedThisTurn.size(), 1u);
            EXPECT_EQ(player->energyChangedThisTurn[0].cardID, 42);
            EXPECT_TRUE(player->energyChangedThisTurn[0].wasIncreased);
        } else {
            EXPECT_TRUE(player->energyChangedThisTurn.empty());
        }
    }
}

// Visits turns 0 to 5 twice and compares the two halves. A random stream that ran on from call to
// call could give the second round another pattern, whereas a choice fixed by the turn number must
// repeat. The comparison covers how many interactions were shown, not which card came.
TEST_F(EndOfTurn, TheFriendlyCardOnReshuffleDependsOnlyOnTheTurn) {
    Wear(card_test::Item::AddRandomFriendly);
    auto* panel = game->CreateChild<PlayerEquipmentInventoryUIController>();
    game->playerEquipmentInventoryUIController = panel;
    std::vector<std::size_t> shown;
    for (int round = 0; round < 2; ++round) {
        for (std::int32_t turn = 0; turn < 6; ++turn) {
            game->turnCounter = turn;
            panel->displayedInteractions.clear();
            RunOnGame(controller->CoCheckForEquipmentOnShuffle());
            shown.push_back(panel->displayedInteractions.size());
        }
    }
    EXPECT_EQ(std::vector<std::size_t>(shown.begin(), shown.begin() + 6),
              std::vector<std::size_t>(shown.begin() + 6, shown.end()));
}

}  // namespace
