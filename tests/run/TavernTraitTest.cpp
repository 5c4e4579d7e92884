/*
 * Checks what each tested tavern trait does to cards, player, piles and boss at turn start, turn
 * end, reshuffle, boss spawn or a new cycle. SetTrait makes a tavern with the wanted trait the
 * current one, and RunTrait runs the controller's routine for that moment. Random choices come
 * from a ScriptedRandom, so a test fixes the picked index and the expected number of candidates,
 * and counts the draws. Later tests cover the display and the particle shown by a trait.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/EnergyChangedThisTurn.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "platform/EngineRandom.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernTraitController.h"
#include "support/ScriptedRandom.h"
#include "view/PathParticleController.h"
#include "view/UIController.h"

namespace {

using card_test::Ability;
using card_test::Action;
using card_test::CardTestBoard;
using card_test::DamageType;
using card_test::Trigger;
using testing_support::ScriptedRandom;
using TraitType = TavernTrait::TavernTraitType;
using CardClass = Card::CardClass;
using ImmunityType = Card::ImmunityType;

// Replaces the engine's random source for the life of the fixture and gives the game the trait and
// board controllers that the routines work with.
class TavernTraitTest : public CardTestBoard {
protected:
    TavernTraitTest() {
        auto source = std::make_unique<ScriptedRandom>(&draws);
        // The raw pointer has to be taken before the move, because scopedSource owns the object
        // afterwards while the tests still script their picks through it.
        random = source.get();
        scopedSource = std::make_unique<platform::EngineRandom::ScopedSource>(std::move(source));
        traits = game->CreateChild<TavernTraitController>();
        game->tavernTraitController = traits;
        board = game->CreateChild<BoardController>();
        game->boardController = board;
        game->DrawPileAnchor = game->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DiscardPileAnchor = game->CreateChild<platform::SceneObject>("DiscardPileAnchor");
    }

    // Replaces the whole tavern list, so a test can change the trait between two runs without an
    // older tavern staying behind.
    void SetTrait(TraitType type) {
        Tavern tavern;
        tavern.tavernName = Tavern::TavernName::BlueFlame;
        tavern.tavernTrait = TavernTrait{};
        tavern.tavernTrait->tavernTraitType = type;
        progress->currentTaverns->taverns = {tavern};
        progress->currentTaverns->currentTavernName = Tavern::TavernName::BlueFlame;
    }

    void RunTrait(platform::Routine routine) { Run(player, std::move(routine)); }

    // The scripted source holds the address of this counter and raises it for each draw. Tests set
    // it to 0 when they run several rows.
    int draws = 0;
    ScriptedRandom* random = nullptr;
    // Declared after draws and therefore destroyed before it, so the source never outlives the
    // counter it points to.
    std::unique_ptr<platform::EngineRandom::ScopedSource> scopedSource;
    TavernTraitController* traits = nullptr;
    BoardController* board = nullptr;
};

// A card can hold several immunities at once, so the list is searched for the type instead of
// being compared as a whole.
bool HasImmunity(const Card& card, ImmunityType type) {
    return std::find(card.immunityTypes.begin(), card.immunityTypes.end(), type) !=
           card.immunityTypes.end();
}

// The trait is found through the current tavern's name. Without a matching tavern the answer is
// None, both before a tavern is set and after the name changes.
TEST_F(TavernTraitTest, CurrentTraitIsTheCurrentTavernsTraitOrNone) {
    EXPECT_EQ(TavernTraitController::GetCurrentTavernTraitType(), TraitType::None);
    SetTrait(TraitType::ExtraHealthBoss);
    EXPECT_EQ(TavernTraitController::GetCurrentTavernTraitType(), TraitType::ExtraHealthBoss);
    // The list still holds only BlueFlame with its boss trait, so the new name finds no entry.
    progress->currentTaverns->currentTavernName = Tavern::TavernName::GoblinsPint;
    EXPECT_EQ(TavernTraitController::GetCurrentTavernTraitType(), TraitType::None);
}

// Each turn-start trait draws once among its candidates, in board order, and changes only the
// card it drew. The board: monster, obstacle, treasure, two items, a dead monster.
struct TurnStartCase {
    std::string name;
    TraitType trait;
    // Puts one card out of the candidates before the turn starts.
    std::function<void(std::vector<Card*>&)> prepare;
    // How many cards the routine must offer to the random source. The script for the pick is given
    // this number along with the index.
    int candidates;
    // Index among the candidates, which is not the same as expectedCard, an index into all six
    // cards of the board.
    int pick;
    int expectedCard;
    // Tells whether a card carries the effect. It is asked before and after the turn start, so it
    // must not change the card.
    std::function<bool(const Card&)> affected;
};

// In the freeze row the candidates are cards 0, 1 and 5: the monster that is already frozen still
// counts, and index 2 is the dead monster. In the curse row card 3 drops out, so card 4 is the
// only one left.
TEST_F(TavernTraitTest, TurnStartTraitsChangeOneRandomCandidate) {
    const std::vector<TurnStartCase> cases = {
        {"freeze takes dead monsters too", TraitType::FreezeRandomEnemyOnTurnStart,
         [](auto& c) { c[0]->isFrozen = true; }, 3, 2, 5, [](const Card& c) { return c.isFrozen; }},
        {"curse skips cursed player cards", TraitType::CurseRandomPlayerCardOnTurnStart,
         [](auto& c) { c[3]->hasCurse = true; }, 1, 0, 4, [](const Card& c) { return c.hasCurse; }},
        {"shock skips shocked player cards", TraitType::ShockRandomPlayerCardOnTurnStart,
         [](auto& c) { c[3]->isShocked = true; }, 1, 0, 4,
         [](const Card& c) { return c.isShocked; }},
        {"fire immunity skips the immune and the dead",
         TraitType::RandomEnemyImmuneToFireOnTurnStart,
         [](auto& c) { c[0]->immunityTypes = {ImmunityType::Fire}; }, 1, 0, 1,
         [](const Card& c) { return c.isImmune && HasImmunity(c, ImmunityType::Fire); }},
        {"ice immunity adds to another immunity", TraitType::RandomEnemyImmuneToIceOnTurnStart,
         [](auto& c) { c[0]->immunityTypes = {ImmunityType::Fire}; }, 2, 0, 0,
         [](const Card& c) { return c.isImmune && HasImmunity(c, ImmunityType::Ice); }},
        {"lightning immunity", TraitType::RandomEnemyImmuneToLightningOnTurnStart, [](auto&) {}, 2,
         1, 1, [](const Card& c) { return c.isImmune && HasImmunity(c, ImmunityType::Lightning); }},
    };
    for (const TurnStartCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The cards of the row before are destroyed and then dropped from the list, so no pointer
        // to a destroyed card remains in it.
        for (Card* card : game->cards) {
            platform::DestroyImmediate(card);
        }
        game->cards.clear();
        // The order here is the board order that expectedCard refers to. The last card is a
        // monster with 0 health, which the freeze trait accepts and the immunity traits skip.
        std::vector<Card*> cards = {
            AddCard(CardClass::Monster, 0, 0),  AddCard(CardClass::Obstacle, 1, 0),
            AddCard(CardClass::Treasure, 2, 0), AddCard(CardClass::Utility, 0, 1),
            AddCard(CardClass::Attack, 1, 1),   AddCard(CardClass::Monster, 2, 1, 0),
        };
        row.prepare(cards);
        // Taken after prepare, so a card that was given the effect by hand is expected to keep it
        // and is not mistaken for the picked one.
        std::vector<bool> before;
        for (Card* card : cards) {
            before.push_back(row.affected(*card));
        }
        SetTrait(row.trait);
        draws = 0;
        random->Pick(row.pick, row.candidates);
        RunTrait(traits->CoTriggerTurnStartTrait());
        EXPECT_EQ(draws, 1);
        // Checks all six cards, because the trait must reach its pick and leave the rest as they
        // were.
        for (std::size_t n = 0; n < cards.size(); ++n) {
            const bool expected = static_cast<int>(n) == row.expectedCard || before[n];
            EXPECT_EQ(row.affected(*cards[n]), expected) << "card " << n;
        }
    }
}

// The treasure is neither an enemy nor a player card, and the item already has both the curse and
// the shock, so none of these traits finds a target.
TEST_F(TavernTraitTest, TurnStartWithoutCandidatesDrawsNothing) {
    AddCard(CardClass::Treasure, 0, 0);
    Card* item = AddCard(CardClass::Utility, 1, 0);
    item->hasCurse = true;
    item->isShocked = true;
    for (TraitType trait :
         {TraitType::FreezeRandomEnemyOnTurnStart, TraitType::CurseRandomPlayerCardOnTurnStart,
          TraitType::ShockRandomPlayerCardOnTurnStart,
          TraitType::RandomEnemyImmuneToFireOnTurnStart,
          TraitType::RandomEnemyImmuneToPoisonOnTurnStart, TraitType::None}) {
        SetTrait(trait);
        RunTrait(traits->CoTriggerTurnStartTrait());
    }
    // A draw without candidates would have nothing to choose from and would also use up a random
    // number, so the source must stay untouched.
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(game->cards.size(), 2u);
}

// Both discard traits: never the exit, the card's own discard abilities first, then every
// RevengeBoss2's after-turn-end abilities; the card's values land on the named pile.
TEST_F(TavernTraitTest, RandomDiscardTakesAnyCardButTheExit) {
    for (bool intoDrawPile : {false, true}) {
        SCOPED_TRACE(intoDrawPile ? "into the draw pile" : "onto the discard pile");
        for (Card* card : game->cards) {
            platform::DestroyImmediate(card);
        }
        game->cards.clear();
        game->deck.clear();
        game->discard.clear();
        // The grid holds pointers to the cards just destroyed, so it has to be emptied along with
        // the list.
        game->cardGrid = {};
        // The exit stands first on purpose: if it were a candidate, the scripted index 0 would
        // pick it.
        Card* exit = AddCard(CardClass::Utility, 0, 0);
        exit->cardName = Card::CardName::Exit;
        Card* monster = AddCard(CardClass::Monster, 1, 0);
        // The ability's trigger is what the test looks for later, to prove that the discarded card
        // had its own turn to react.
        monster->cardAbilities =
            std::vector<CardAbility>{Ability(Trigger::OnDiscard, Action::Etheral)};
        Card* revenge = AddCard(CardClass::Monster, 2, 0);
        revenge->cardName = Card::CardName::RevengeBoss2;
        revenge->cardAbilities =
            std::vector<CardAbility>{Ability(Trigger::OnAfterTurnEnd, Action::Etheral)};
        // Fills the grid from the cards' own coordinates, so that the place at 1, 0 can be seen to
        // empty after the discard.
        for (Card* card : game->cards) {
            game->cardGrid[card->x][card->y] = card;
        }
        SetTrait(intoDrawPile ? TraitType::DiscardRandomCardIntoDrawpileOnTurnStart
                              : TraitType::DiscardRandomCardOnTurnStart);
        draws = 0;
        // Of the three cards only the monster and RevengeBoss2 may be drawn, hence 2 candidates,
        // and index 0 is the monster.
        random->Pick(0, 2);
        RunTrait(traits->CoTriggerTurnStartTrait());

        // The pick comes first and index 0 would be the exit if it were a candidate.
        EXPECT_EQ(game->cards, (std::vector<Card*>{exit, revenge}));
        EXPECT_EQ(game->cardGrid[1][0], nullptr);
        ASSERT_EQ(Engine(monster).triggers.size(), 1u);
        EXPECT_EQ(Engine(monster).triggers[0].first, Trigger::OnDiscard);
        ASSERT_EQ(Engine(revenge).triggers.size(), 1u);
        EXPECT_EQ(Engine(revenge).triggers[0].first, Trigger::OnAfterTurnEnd);
        const auto& pile = intoDrawPile ? game->deck : game->discard;
        ASSERT_EQ(pile.size(), 1u);
        // The pile stores values and not the card object, so the two are matched by cardID.
        EXPECT_EQ(pile[0].cardID, monster->cardID);
        EXPECT_TRUE((intoDrawPile ? game->discard : game->deck).empty());
        // The card object itself moves to the list of card backs for the same pile, so the pointer
        // must be found there after the card has left the board.
        const auto& backs = intoDrawPile ? board->drawPileCards : board->discardPileCards;
        EXPECT_NE(std::find(backs.begin(), backs.end(), monster), backs.end());
    }
}

// The trait costs 3 energy, and the part the player cannot pay turns into damage: with 1 energy it
// is 3 - 1 = 2, with none it is 3, and from 3 upwards it is 0.
TEST_F(TavernTraitTest, EnergyLossOnReshuffleIsLoggedAndUncoveredPartHurts) {
    struct Case {
        std::int32_t energy;
        std::int32_t expectedDamage;
    };
    for (const Case& row : {Case{1, 2}, Case{3, 0}, Case{0, 3}, Case{6, 0}}) {
        SCOPED_TRACE(row.energy);
        player->energy = row.energy;
        // Both lists collect entries, so those of the row before are cleared; otherwise the size
        // check and the sum would include them.
        player->energyChangedThisTurn.clear();
        player->damageRecievedThisTurn.clear();
        SetTrait(TraitType::PlayerEnergyDecreaseOnReshuffle);
        RunTrait(traits->CoTriggerReshuffleTrait());
        // The full cost of 3 is logged even when the player has less energy, so the entry is the
        // same in all four rows.
        ASSERT_EQ(player->energyChangedThisTurn.size(), 1u);
        EXPECT_EQ(player->energyChangedThisTurn[0],
                  EnergyChangedThisTurn(3, false, player->cardID));
        // Adds up the hits instead of expecting one, which leaves open how many entries make up
        // the damage and also covers the rows without any.
        std::int32_t drained = 0;
        for (const auto& hit : player->damageRecievedThisTurn) {
            EXPECT_EQ(hit.damageType, DamageType::energyDrain);
            drained += hit.amount;
        }
        EXPECT_EQ(drained, row.expectedDamage);
    }
}

TEST_F(TavernTraitTest, HealthLossOnReshuffleIsAnEnergyDrainHitOfOne) {
    SetTrait(TraitType::PlayerHealthDecreaseOnReshuffle);
    player->isBlocked = true;  // an energy drain hits even a blocked card
    RunTrait(traits->CoTriggerReshuffleTrait());
    ASSERT_EQ(player->damageRecievedThisTurn.size(), 1u);
    EXPECT_EQ(player->damageRecievedThisTurn[0].amount, 1);
    EXPECT_EQ(player->damageRecievedThisTurn[0].damageType, DamageType::energyDrain);
    // The player's own card is named as the source of the hit, since no other card caused it.
    EXPECT_EQ(player->damageRecievedThisTurn[0].cardID, player->cardID);
}

// Unlike the enemy traits, this one may hit a card of any class, and it leaves out only those that
// already burn.
TEST_F(TavernTraitTest, BurnOnReshuffleTakesAnyUnburntCard) {
    SetTrait(TraitType::BurnRandomCardOnReshuffle);
    RunTrait(traits->CoTriggerReshuffleTrait());
    EXPECT_EQ(draws, 0) << "an empty board draws nothing";

    Card* burnt = AddCard(CardClass::Monster, 0, 0);
    burnt->hasBurn = true;
    Card* treasure = AddCard(CardClass::Treasure, 1, 0);
    Card* item = AddCard(CardClass::Utility, 2, 0);
    // Three cards lie on the board, but the burning monster is no candidate. That leaves treasure
    // and item, and index 0 is the treasure.
    random->Pick(0, 2);
    RunTrait(traits->CoTriggerReshuffleTrait());
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(treasure->hasBurn);
    EXPECT_FALSE(item->hasBurn);
}

// Each reshuffle raises the required score by 2, so two of them lead from 10 to 14. Once
// tavernBossIsSpawned is set, the third changes nothing.
TEST_F(TavernTraitTest, BossCounterRisesOnEachReshuffleUntilTheBossIsOut) {
    SetTrait(TraitType::BossSpawnCounterIncreaseOnReshuffle);
    game->requiredTavernScore = 10;
    RunTrait(traits->CoTriggerReshuffleTrait());
    RunTrait(traits->CoTriggerReshuffleTrait());
    EXPECT_EQ(game->requiredTavernScore, 14);
    game->tavernBossIsSpawned = true;
    RunTrait(traits->CoTriggerReshuffleTrait());
    EXPECT_EQ(game->requiredTavernScore, 14);
}

TEST_F(TavernTraitTest, BonfireTraitStrengthensTheNewCycleOnlyAfterANonCardReward) {
    // Builds a deck entry with the same figures in its current and its original values, so that a
    // change made to just one of them would be noticed.
    auto entry = [](CardClass cardClass) {
        DeckData data;
        data.currentCardData.cardClass = cardClass;
        data.currentCardData.health = 3;
        data.currentCardData.maxHealth = 3;
        data.originalCardData = data.currentCardData;
        return data;
    };
    SetTrait(TraitType::EnemyHealthIncreaseFromBonfireEvent);
    std::vector<DeckData> cycle = {entry(CardClass::Monster), entry(CardClass::Obstacle),
                                   entry(CardClass::Utility)};
    // hasNotSelectedBonfireCard is not set yet, so the call must leave the cards at 3 health
    // despite the matching trait.
    TavernTraitController::AdjustNewCycleCards(cycle);
    EXPECT_EQ(cycle[0].currentCardData.health, 3) << "the bonfire reward was a card";

    board->hasNotSelectedBonfireCard = true;
    TavernTraitController::AdjustNewCycleCards(cycle);
    for (std::size_t n = 0; n < cycle.size(); ++n) {
        // Monster and obstacle go from 3 to 4, while the utility card at index 2 keeps its 3.
        const std::int32_t expected = n < 2 ? 4 : 3;
        // Current and original values must both rise, for health and for maximum health, or the
        // card would hold two different strengths.
        for (const CardData* values : {&cycle[n].currentCardData, &cycle[n].originalCardData}) {
            EXPECT_EQ(values->health, expected) << n;
            EXPECT_EQ(values->maxHealth, expected) << n;
        }
    }
}

// A block alone does not make an enemy a candidate, but when another status gets it picked, the
// block is removed with the rest. Only the obstacle qualifies here, so the pick is 0 of 1.
TEST_F(TavernTraitTest, StatusRemovalSkipsBlockedOnlyCardsAndClearsBlockOnItsPick) {
    Card* blockedOnly = AddCard(CardClass::Monster, 0, 0);
    blockedOnly->isBlocked = true;
    Card* bleeding = AddCard(CardClass::Obstacle, 1, 0);
    bleeding->hasBleed = true;
    // The bleed is kept on the card and in its current data, and the trait has to clear both, or
    // the two would disagree.
    bleeding->currentCardData->hasBleed = true;
    bleeding->isBlocked = true;
    bleeding->isFrozen = true;
    Card* cursedItem = AddCard(CardClass::Utility, 2, 0);
    cursedItem->hasCurse = true;
    SetTrait(TraitType::StatusEffectRemoveRandomEnemyOnTurnEnd);
    random->Pick(0, 1);
    RunTrait(traits->CoTriggerTurnEndTrait());
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(bleeding->hasBleed);
    EXPECT_FALSE(bleeding->currentCardData->hasBleed);
    EXPECT_FALSE(bleeding->isBlocked);
    EXPECT_FALSE(bleeding->isFrozen);
    EXPECT_TRUE(blockedOnly->isBlocked);
    EXPECT_TRUE(cursedItem->hasCurse) << "player-side cards are not enemies";
}

// The dead monster and the utility card are both left out, so the obstacle is the single candidate
// and goes from 2 to 3 health.
TEST_F(TavernTraitTest, HealthIncreaseAtTurnEndSkipsDeadMonsters) {
    AddCard(CardClass::Monster, 0, 0, 0);
    Card* alive = AddCard(CardClass::Obstacle, 1, 0, 2);
    AddCard(CardClass::Utility, 2, 0, 2);
    SetTrait(TraitType::HealthIncreaseRandomEnemyOnTurnEnd);
    random->Pick(0, 1);
    RunTrait(traits->CoTriggerTurnEndTrait());
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(alive->health, 3);
}

TEST_F(TavernTraitTest, ExtraHealthBossRaisesHealthAndSetsMaxHealthToIt) {
    CardData boss;
    boss.health = 10;
    boss.maxHealth = 12;
    // Another trait is current at first, so the boss has to keep its 10 health and the call has no
    // effect of its own.
    SetTrait(TraitType::AllyHealthDecrease);
    TavernTraitController::ApplyBossSpawnTrait(boss);
    EXPECT_EQ(boss.health, 10);
    SetTrait(TraitType::ExtraHealthBoss);
    TavernTraitController::ApplyBossSpawnTrait(boss);
    EXPECT_EQ(boss.health, 15);
    // The maximum takes over the raised health: it moves from 12 to 15 and is not raised by an
    // amount of its own.
    EXPECT_EQ(boss.maxHealth, 15);
}

// The traits that change the player's values, the boss count or the piles show the change on
// the heads-up display before they finish.
TEST_F(TavernTraitTest, TraitsThatChangeCountsRefreshTheDisplay) {
    // expected is only the beginning of the shown text, since the stats go on with a size tag and
    // further figures.
    struct Case {
        std::string name;
        TraitType trait;
        bool atTurnStart;
        std::int32_t energy;
        std::function<std::string(UIController&)> shown;
        std::string expected;
    };
    // The figures of a stat behind its icon.
    const auto figures = [](const platform::RichText* stat) {
        // The icon's markup ends with a closing size tag and a space, 8 characters in all, and the
        // figures start right after them. Text without that tag is returned whole.
        const std::size_t at = stat->text.find("</size> ");
        return at == std::string::npos ? stat->text : stat->text.substr(at + 8);
    };
    const std::vector<Case> cases = {
        {"energy loss", TraitType::PlayerEnergyDecreaseOnReshuffle, false, 5,
         [&](UIController& ui) { return figures(ui.playerEnergyText); }, "2<size=6>/"},
        {"energy loss beyond the energy", TraitType::PlayerEnergyDecreaseOnReshuffle, false, 1,
         [&](UIController& ui) { return figures(ui.playerHealthText); }, "8<size=6>/"},
        {"health loss", TraitType::PlayerHealthDecreaseOnReshuffle, false, 5,
         [&](UIController& ui) { return figures(ui.playerHealthText); }, "9<size=6>/"},
        {"boss counter", TraitType::BossSpawnCounterIncreaseOnReshuffle, false, 5,
         [](UIController& ui) { return ui.bossText->text; }, "0/12"},
        {"discard", TraitType::DiscardRandomCardOnTurnStart, true, 5,
         [](UIController& ui) { return ui.discardText->text; }, "1"},
        {"back into the draw pile", TraitType::DiscardRandomCardIntoDrawpileOnTurnStart, true, 5,
         [](UIController& ui) { return ui.deckText->text; }, "1"},
    };
    auto* ui = game->CreateChild<UIController>();
    game->uiController = ui;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        for (Card* card : game->cards) {
            platform::DestroyImmediate(card);
        }
        game->cards.clear();
        game->cardGrid = {};
        game->deck.clear();
        game->discard.clear();
        game->requiredTavernScore = 10;
        game->cycle = 1;
        // The tutorial leaves the deck count alone; these rows stand in a tavern of a run.
        game->isTutorial = false;
        player->health = 10;
        player->energy = row.energy;
        player->energyChangedThisTurn.clear();
        player->damageRecievedThisTurn.clear();
        // The single card on the board is what the two discard rows move, so the pile's count
        // becomes 1.
        game->cardGrid[0][0] = AddCard(CardClass::Monster, 0, 0);
        SetTrait(row.trait);
        // Draws the display with the old values first. The expected text can then appear only if
        // the routine refreshes the display itself.
        ui->UpdateUI();
        RunTrait(row.atTurnStart ? traits->CoTriggerTurnStartTrait()
                                 : traits->CoTriggerReshuffleTrait());
        // rfind with position 0 tests for a prefix. With 5 energy the text starts with 5 - 3 = 2;
        // with 1 energy, 2 damage remain and the health shows 10 - 2 = 8.
        EXPECT_EQ(row.shown(*ui).rfind(row.expected, 0), 0u) << row.shown(*ui);
    }
}

TEST_F(TavernTraitTest, StatusRemovalParticleLeavesFromTheTraitButton) {
    auto* ui = game->CreateChild<UIController>();
    game->uiController = ui;
    ui->tavernButton = ui->CreateChild<platform::SceneObject>("tavernButton");
    // Button and card get different places away from the origin, so a particle with its ends
    // swapped or left at zero would not match.
    ui->tavernButton->localPosition = {120, 430, 0};
    Card* frozen = AddCard(CardClass::Monster, 0, 0);
    frozen->isFrozen = true;
    frozen->localPosition = {-90, 60, 0};
    SetTrait(TraitType::StatusEffectRemoveRandomEnemyOnTurnEnd);
    // The routine is started on the player instead of going through RunTrait, so that the particle
    // can be inspected while the effect is still under way.
    player->StartRoutine(traits->CoTriggerTurnEndTrait());
    auto* particle = dynamic_cast<PathParticleController*>(
        platform::SceneManager::Get().sceneRoot().FindChild("PathParticle"));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->from, ui->tavernButton->position());
    EXPECT_EQ(particle->to, frozen->position());
    h.StepFrames(3);
}

}  // namespace
