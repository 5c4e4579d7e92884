#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "board/CardTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "platform/EnumNames.h"
#include "run/BoardSnapshot.h"
#include "run/GameController.h"

namespace {

using namespace card_test;

class PreviewUndoProperty : public CardTestBoard {
protected:
    std::string Snapshot() const { return board_snapshot::DescribeBoard(*controller); }

    // A full board of nine cards with statuses, costs and selection abilities drawn from seed.
    // With realEngine the cards run the game's own ability engine, with the actions it has
    // built and the filters of its pipeline; otherwise the scripted engine of the tests.
    void DealBoard(SubtractiveRandom& random, bool realEngine = false) {
        static constexpr std::array kClasses{Card::CardClass::Monster, Card::CardClass::Obstacle,
                                             Card::CardClass::Ally, Card::CardClass::Attack,
                                             Card::CardClass::Utility};
        static constexpr std::array kTriggers{
            Trigger::OnSelect,      Trigger::OnSelectCard,         Trigger::OnSelectMonsterCard,
            Trigger::OnSelectSpell, Trigger::OnSelectCardWithBurn, Trigger::PreSelect,
            Trigger::OnHit,         Trigger::OnCardBlocked};
        static constexpr std::array kActions{Action::ChangeHealth,
                                             Action::ChangeEnergyValueThisTurn, Action::DealDamage,
                                             Action::ChangeAbilityActionAmount, Action::Etheral};
        static const std::array<std::vector<Filter>, 4> kFilters{
            std::vector<Filter>{}, std::vector{Filter::Specific_Self},
            std::vector{Filter::Specific_After}, std::vector{Filter::Target_Player}};
        static constexpr std::array kRealActions{
            Action::Exit,
            Action::Exit,
            Action::DealDamage,
            Action::Etheral,
            Action::ChangeValue,
            Action::IncreaseDamageAmount,
            Action::Indestructible,
            Action::PreventDamageAmount,
            Action::PreventAllDamage,
            Action::Vulnerable,
            Action::Bleed,
            Action::Invulnerable,
            Action::Gold,
            Action::ChangeGold,
            Action::ChangeEnergy,
            Action::ChangeEnergyValue,
            Action::ChangeEnergyValueThisTurn,
            Action::RemoveEnergy,
            Action::MultiplyAbilityActionAmount,
            Action::ChangeAbilityActionAmount,
            Action::RemoveAbilitySpecificFilter,
            Action::IncreaseAbilityAmountBySelectedCards,
            Action::ChangeAbilityActionAmountByAmountOfPlayerHealth,
            Action::Leap,
            Action::Unlock,
            Action::Consume,
            Action::FirstSelectableCard,
            Action::LastSelectableCard};
        static const std::array<std::vector<Filter>, 10> kRealFilters{
            std::vector<Filter>{},
            std::vector{Filter::Specific_Self},
            std::vector{Filter::Specific_After},
            std::vector{Filter::Target_Player},
            std::vector{Filter::Selection_Adjacent, Filter::Specific_One},
            std::vector{Filter::Class_Monster, Filter::Selection_NotSelected},
            std::vector{Filter::Specific_TriggerOnce, Filter::Selection_All, Filter::Class_Ally},
            std::vector{Filter::Specific_Next, Filter::Specific_CanTriggerMultipleTimes},
            std::vector{Filter::Specific_AllAbilities, Filter::Specific_TargetPlayer},
            std::vector{Filter::Specific_Self, Filter::Specific_FirstAbility,
                        Filter::Specific_RemoveEnergy}};
        auto chance = [&](int percent) { return random.Next(0, 100) < percent; };
        for (std::int32_t y = 0; y < 3; ++y) {
            for (std::int32_t x = 0; x < 3; ++x) {
                const auto cardClass = kClasses[static_cast<std::size_t>(
                    random.Next(0, static_cast<int>(kClasses.size())))];
                Card* card = AddCard(cardClass, x, y, random.Next(0, 7), random.Next(0, 4));
                if (realEngine) {
                    // Room to heal.
                    card->originalCardData->maxHealth = card->health + random.Next(0, 4);
                }
                if (chance(15)) {
                    card->cardType = Card::CardType::Spell;
                }
                card->hasBurn = chance(20);
                card->isBlocked = chance(10);
                card->isShocked = chance(10);
                card->isFrozen = chance(10);
                card->isPermanent = chance(10);
                card->isInvulnerable = chance(10);
                // A status lives on the card and on its saved data alike, as every toggle
                // writes it.
                card->currentCardData->hasBurn = card->hasBurn;
                card->currentCardData->isShocked = card->isShocked;
                card->currentCardData->isFrozen = card->isFrozen;
                if (chance(25)) {
                    DamageRecievedThisTurn earlier(random.Next(1, 4), DamageType::physical);
                    earlier.cardID = 500;
                    card->damageRecievedThisTurn.push_back(earlier);
                }
                std::vector<CardAbility> abilities;
                const int count = random.Next(0, 3);
                for (int n = 0; n < count; ++n) {
                    const Trigger trigger = kTriggers[static_cast<std::size_t>(
                        random.Next(0, static_cast<int>(kTriggers.size())))];
                    const Action action = realEngine
                                              ? kRealActions[static_cast<std::size_t>(random.Next(
                                                    0, static_cast<int>(kRealActions.size())))]
                                              : kActions[static_cast<std::size_t>(random.Next(
                                                    0, static_cast<int>(kActions.size())))];
                    const std::vector<Filter>& filters =
                        realEngine ? kRealFilters[static_cast<std::size_t>(
                                         random.Next(0, static_cast<int>(kRealFilters.size())))]
                                   : kFilters[static_cast<std::size_t>(random.Next(0, 4))];
                    abilities.push_back(Ability(trigger, action, random.Next(1, 4), filters));
                    if (trigger == Trigger::PreSelect) {
                        abilities.push_back(Ability(Trigger::OnTurnStart, Action::AuraCheck));
                    }
                }
                // An aura that changes the cost of other cards, as the game's energy totems do.
                if (realEngine && chance(15)) {
                    static const std::array<std::vector<Filter>, 3> kAuraFilters{
                        std::vector{Filter::Target_Card, Filter::Class_Monster,
                                    Filter::Specific_NotSelf},
                        std::vector{Filter::Target_Card, Filter::Class_Monster,
                                    Filter::Specific_NotSelf, Filter::Selection_Adjacent},
                        std::vector{Filter::Target_Card, Filter::Specific_NotSelf}};
                    const Action action =
                        chance(50) ? Action::ChangeEnergyValue : Action::ChangeEnergyValueThisTurn;
                    abilities.push_back(
                        Ability(Trigger::Aura, action, chance(70) ? 1 : -1,
                                kAuraFilters[static_cast<std::size_t>(random.Next(0, 3))]));
                }
                if (!abilities.empty()) {
                    // Dealt with these abilities: a reset of the card's abilities brings them
                    // back.
                    card->cardAbilities = abilities;
                    card->currentCardData->cardAbilities = abilities;
                    card->originalCardData->cardAbilities = abilities;
                }
                if (realEngine) {
                    platform::Destroy(card->cardAbilityController);
                    card->cardAbilityController = card->CreateChild<CardAbilityController>(card);
                } else {
                    Engine(card).followsEngineRules = true;
                }
            }
        }
        if (!realEngine) {
            Engine(player).followsEngineRules = true;
        } else {
            player->originalCardData->maxHealth = player->health + random.Next(0, 4);
            // The deal lets every aura reach the board, in board order.
            for (Card* card : game->cards) {
                if (card->HasAbilityWithTrigger(Trigger::Aura) && !card->isShocked) {
                    RunOnGame(card->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr,
                                                                            true, nullptr, 0));
                }
            }
        }
        player->energy = random.Next(0, 6);
        progress->currentPlayerDeck->gold = random.Next(0, 4);
        progress->currentPlayerDeck->playerEnergy = 5;
        static constexpr std::array kItems{
            Item::RageGem,      Item::IronBoots,    Item::BlacksmithGloves, Item::FrostMatrix1,
            Item::FrostMatrix4, Item::Battery1,     Item::FireStone1,       Item::FireStone2,
            Item::FireStone3,   Item::CultistRobe2, Item::BoneSigil2,       Item::FocusCap,
            Item::Whetstone2,   Item::Whetstone4};
        for (Item item : kItems) {
            if (chance(30)) {
                Wear(item);
            }
        }
    }

    // A walk through neighbouring cells, diagonal ones included, never visiting a cell twice.
    std::vector<Card*> DrawPath(SubtractiveRandom& random) {
        std::vector<Card*> path;
        const int length = random.Next(1, 7);
        Card* current = game->cards[static_cast<std::size_t>(random.Next(0, 9))];
        path.push_back(current);
        while (static_cast<int>(path.size()) < length) {
            std::vector<Card*> next;
            for (Card* card : game->cards) {
                const bool neighbour =
                    std::max(std::abs(card->x - current->x), std::abs(card->y - current->y)) == 1;
                if (neighbour && std::find(path.begin(), path.end(), card) == path.end()) {
                    next.push_back(card);
                }
            }
            if (next.empty()) {
                break;
            }
            current = next[static_cast<std::size_t>(random.Next(0, static_cast<int>(next.size())))];
            path.push_back(current);
        }
        return path;
    }

    // Draws boards and paths from seeds 1 to seeds and checks every deselection.
    void CheckEveryDeselection(std::int32_t seeds, bool realEngine) {
        for (std::int32_t seed = 1; seed <= seeds && !HasFatalFailure(); ++seed) {
            CheckSeed(seed, realEngine);
        }
    }
    // The board and path of one seed, every deselection checked.
    void CheckSeed(std::int32_t seed, bool realEngine);

    // As a tap on the last card of the path does, with the next cards' preview run again.
    void DeselectLast(Card* card) {
        Deselect(card);
        RunOnGame(controller->CoUpdateNextTurnPreview());
    }
};

// Selecting a path card by card and taking it back newest first gives back, after every
// single deselection, exactly the board as it was before that card was selected.
TEST_F(PreviewUndoProperty, EveryDeselectionRestoresTheBoardBeforeThatSelection) {
    CheckEveryDeselection(2000, false);
}

// The same on the game's own engine, with the actions it has built.
TEST_F(PreviewUndoProperty, EveryDeselectionRestoresTheBoardOnTheRealEngine) {
    CheckEveryDeselection(4000, true);
}

// Boards from seeds past those above that once broke a deselection: a filter that the card's
// own selection took and an answer to it found gone came back lost (20407, 39628); an answer's
// undo asked for the same strikes to go again, without end (24609); a raise of damage was taken
// back by its ability's amount after a growth of that amount had already gone, or before a
// growth made after it (40625, 49574, 82521, 87878); a cursed monster whose cost was below 0
// got back 0 (48828, 58916); a card's answer that struck the card itself lost two activations
// (77781); lifting a curse whose sigil strike an answer had answered by taking the card's cost
// gave back too little (73065), or lifted the curses of the answer twice (83539); two effects on
// one value taken back in the wrong order (61828, 99316).
TEST_F(PreviewUndoProperty, DeselectionsOfBoardsThatOnceBrokeThemRestoreTheBoard) {
    for (const std::int32_t seed : {20407, 24609, 39628, 40625, 48828, 49574, 58916, 61828, 73065,
                                    77781, 82521, 83539, 87878, 99316}) {
        CheckSeed(seed, true);
    }
}

// A long run over a range of seeds on the real engine, for a run by hand:
// TW_UNDO_SEEDS=FROM-TO tarnwick_tests --gtest_filter='*SeedsFromTheEnvironment*'.
TEST_F(PreviewUndoProperty, SeedsFromTheEnvironmentRestoreTheBoard) {
    const char* range = std::getenv("TW_UNDO_SEEDS");
    if (!range) {
        GTEST_SKIP() << "TW_UNDO_SEEDS is not set";
    }
    std::int32_t from = 0;
    std::int32_t to = 0;
    ASSERT_EQ(std::sscanf(range, "%d-%d", &from, &to), 2) << "TW_UNDO_SEEDS=" << range;
    // Every seed is checked, also past a failing one, and the tally printed.
    const testing::TestResult* result =
        testing::UnitTest::GetInstance()->current_test_info()->result();
    std::int32_t failing = 0;
    for (std::int32_t seed = from; seed <= to; ++seed) {
        const int partsBefore = result->total_part_count();
        CheckSeed(seed, true);
        if (result->total_part_count() != partsBefore) {
            ++failing;
        }
    }
    std::printf("seeds %d-%d: %d of %d restored every deselection\n", from, to,
                to - from + 1 - failing, to - from + 1);
}

void PreviewUndoProperty::CheckSeed(std::int32_t seed, bool realEngine) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (Card* card : game->cards) {
        platform::Destroy(card);
    }
    game->cards.clear();
    game->selectedCards.clear();
    equipment->activeEquipmentEffects.clear();
    progress->currentPlayerEquipment->equipment.clear();
    player->energyChangedThisTurn.clear();
    player->damageRecievedThisTurn.clear();
    player->affectedByCards.clear();
    player->affectedCards.clear();
    player->otherAttackedCards.clear();
    player->activatedAbilityIDs.clear();
    player->healthIncreasedThisTurn = 0;
    // The floaters of the last board finish showing, as they would between two turns.
    h.Advance(5.0);

    game->exitWasActivated = false;
    SubtractiveRandom random(seed);
    DealBoard(random, realEngine);
    const std::vector<Card*> path = DrawPath(random);
    std::vector<std::string> before;
    for (Card* card : path) {
        before.push_back(Snapshot());
        Select(card);
    }
    std::ostringstream context;
    context << "path";
    for (const Card* card : path) {
        context << " " << card->cardID;
    }
    context << ", worn";
    for (const auto& worn : progress->currentPlayerEquipment->equipment) {
        context << " " << platform::EnumName(worn.equipmentItem);
    }
    for (std::size_t n = path.size(); n-- > 0;) {
        DeselectLast(path[n]);
        ASSERT_EQ(Snapshot(), before[n])
            << "after deselecting path card " << n << " (" << context.str() << ")";
    }
}

}  // namespace
