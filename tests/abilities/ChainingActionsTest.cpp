/*
 * Checks abilities whose effect is to run other abilities, or to end another card's aura, on a
 * small board with one ally and one monster. Each test deals abilities to these cards, fires or
 * selects the acting card, and then reads energy, gold, sounds and the records held by the cards
 * involved. Where an effect must be reversible, the test keeps the text of Board() from before the
 * run and compares it after the undo, so that text has to be taken once all abilities are dealt.
 * AuraCheck reuses the same fixture with a table of health values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/ActionTestBoard.h"
#include "board/BoardController.h"
#include "platform/SceneManager.h"
#include "shell/AudioManager.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;
using Sound = AudioManager::SoundEvent;

// The actor stands at 1, 1 and the monster at 0, 1, so tests that place further cards use other
// cells.
class ChainingActions : public ActionTestBoard {
protected:
    ChainingActions() {
        board = game->CreateChild<BoardController>();
        // Linked before any ability runs; the turn-end test later fills the deck list of this same
        // controller.
        game->boardController = board;
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        actor = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 1);
        monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 1);
    }

    int Count(Sound sound) const {
        return static_cast<int>(
            std::count(audio->playedSounds.begin(), audio->playedSounds.end(), sound));
    }

    // Looks the deck up on each call and returns a reference, so a read after a run gives the gold
    // of that moment.
    std::int32_t& Gold() { return progress->currentPlayerDeck->gold; }

    BoardController* board = nullptr;
    AudioManager* audio = nullptr;
    Card* actor = nullptr;
    Card* monster = nullptr;
};

// The filters count abilities from one and the records from zero, so the second and fourth
// abilities come back as targetAbilityIndex 1 and 3. The two counters of 100 have to be passed
// over.
TEST_F(ChainingActions, TriggerAbilityRunsEachPickedAbilityToItsEndAndRecordsWhichItRan) {
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::TriggerAbility, 1,
                  {F::Class_Monster, F::Specific_SecondAbility, F::Specific_FourthAbility})});
    Deal(monster,
         {Ability(Trigger::OnSelect, Action::Counter, 100),
          Ability(Trigger::OnTurnEnd, Action::ChangeEnergyValueThisTurn, 1, {F::Specific_Self}),
          Ability(Trigger::OnSelect, Action::Counter, 100),
          Ability(Trigger::OnHit, Action::ChangeGold, 2, {F::Specific_Self})});

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(monster->energy, 1);
    EXPECT_EQ(Gold(), 2);
    ASSERT_EQ(actor->affectedCards.size(), 2u);
    EXPECT_EQ(actor->affectedCards[0]->targetAbilityIndex, 1);
    EXPECT_EQ(actor->affectedCards[0]->triggeredActionType, Action::ChangeEnergyValueThisTurn);
    EXPECT_EQ(actor->affectedCards[1]->targetAbilityIndex, 3);
    EXPECT_EQ(actor->affectedCards[1]->triggeredActionType, Action::ChangeGold);
    EXPECT_EQ(monster->affectedByCards.size(), 2u + 2u) << "two chained pairs, two own effects";
    // A chained run goes under PassiveTrigger, although the ability that ran was dealt with
    // OnTurnEnd. Its records therefore can't be recognised by the trigger written on the ability.
    EXPECT_EQ(monster->affectedCards.at(0)->triggerType, Trigger::PassiveTrigger);
}

// One selection sets off both of the actor's abilities. TriggerAbilityWithAmount uses its amount
// as a number of runs: 2 runs of 3 gold give 6, while the first ability adds its 1 energy once.
TEST_F(ChainingActions, AChainedAbilityIsTakenBackWithTheSelectionThatSetItOff) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::TriggerAbility, 1,
                         {F::Class_Monster, F::Specific_FirstAbility}),
                 Ability(Trigger::OnSelect, Action::TriggerAbilityWithAmount, 2,
                         {F::Class_Monster, F::Specific_SecondAbility})});
    Deal(monster,
         {Ability(Trigger::OnTurnEnd, Action::ChangeEnergyValueThisTurn, 1, {F::Specific_Self}),
          Ability(Trigger::OnTurnEnd, Action::ChangeGold, 3,
                  {F::Class_Ally, F::Specific_CanTriggerMultipleTimes})});
    const std::string before = Board();

    Select(actor);
    EXPECT_EQ(monster->energy, 1);
    EXPECT_EQ(Gold(), 6) << "the gold ability ran twice";
    // Just the actor is deselected, yet the energy and gold given by the monster's abilities have
    // to go with it.
    Deselect(actor);

    EXPECT_EQ(Board(), before);
}

// The seeded draws of chained runs come out the same when the same path is selected again.
TEST_F(ChainingActions, RepeatedRunsPickTheSameTargetsWhenThePathIsSelectedAgain) {
    // The actor is an Ally as well, so the draw has four candidates. energies() therefore reads it
    // along with the three placed here, or the sum at the end could fall short of 4.
    std::vector<Card*> allies;
    for (std::int32_t x = 0; x < 3; ++x) {
        allies.push_back(Place(Name::Swordmaster, Class::Ally, Type::Ally, x, 2));
    }
    Deal(actor, {Ability(Trigger::OnSelect, Action::TriggerAbilityWithAmount, 4,
                         {F::Class_Monster, F::Specific_FirstAbility})});
    Deal(monster, {Ability(Trigger::OnTurnEnd, Action::ChangeEnergyValueThisTurn, 1,
                           {F::Class_Ally, F::Specific_One, F::Specific_CanTriggerMultipleTimes})});
    // Set before the first selection and then left alone, so both selections see the same turn.
    game->turnCounter = 7;
    auto energies = [&] {
        std::vector<std::int32_t> values;
        for (Card* card : allies) {
            values.push_back(card->energy);
        }
        values.push_back(actor->energy);
        return values;
    };
    const std::string before = Board();

    Select(actor);
    const std::vector<std::int32_t> first = energies();
    Deselect(actor);
    // The second selection must start from the untouched board. Energy left over from the first
    // would be added to the new picks, and comparing the two results would mean nothing.
    ASSERT_EQ(Board(), before);
    Select(actor);

    EXPECT_EQ(energies(), first);
    // Each of the 4 repetitions gives 1 energy to one card, so the total is 4 whichever cards were
    // drawn, even if one card is drawn twice.
    std::int32_t given = 0;
    for (std::int32_t energy : first) {
        given += energy;
    }
    EXPECT_EQ(given, 4) << "one pick per repetition";
}

// Actor and monster each trigger the other's first ability, so the chain has no end of its own.
// The guard breaks it with a single error that names the path of cards.
TEST_F(ChainingActions, ACycleOfTriggerAbilitiesEndsAtTheDepthGuard) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::TriggerAbility, 1,
                         {F::Class_Monster, F::Specific_FirstAbility})});
    Deal(monster, {Ability(Trigger::OnTurnEnd, Action::TriggerAbility, 1,
                           {F::Class_Ally, F::Specific_FirstAbility})});
    // Created ahead of the run so that the guard's error falls within its lifetime.
    testing_support::LogCapture log;

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("Swordmaster -> BlueCrystal -> Swordmaster"));
    EXPECT_FALSE(actor->affectedCards.empty()) << "each level records once its run returns";
}

// Despite the equality in the action's name, the mark is a ceiling: with a mark of 0, a counter of
// 1 does nothing and a counter of -1 sets off the monster's second ability. The counter is the
// amount of the monster's first ability.
TEST_F(ChainingActions, TheCounterBombGoesOffAtOrBelowItsMarkEveryTime) {
    Deal(actor, {Ability(Trigger::OnSelect,
                         Action::TriggerAbilityWhenTargetAbilityAmountEqualsThisAbilityAmount, 0,
                         {F::Class_Monster, F::Specific_SecondAbility})});
    Deal(monster, {Ability(Trigger::OnTurnStart, Action::Counter, 1),
                   Ability(Trigger::OnTurnEnd, Action::ChangeGold, 2,
                           {F::Specific_Self, F::Specific_CanTriggerMultipleTimes})});

    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(Gold(), 0) << "the counter stands above the mark";
    EXPECT_EQ(Count(Sound::BombExplode), 0);

    (*monster->cardAbilities)[0].abilityActionAmount = -1;
    // Both runs at -1 must fire: 2 gold twice makes 4, with one explosion sound each. Going off
    // once does not use up the bomb.
    RunTrigger(actor, Trigger::OnSelect);
    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Gold(), 4);
    EXPECT_EQ(Count(Sound::BombExplode), 2);
    ASSERT_EQ(actor->affectedCards.size(), 2u);
    EXPECT_EQ(actor->affectedCards[0]->targetAbilityIndex, 1);
}

TEST_F(ChainingActions, TurnEndAbilitiesRunEarlyOnlyOnThePlayersOwnCards) {
    // The dagger counts as the player's own through the deck entry with its cardID. The monster
    // gets the same turn-end ability below but no entry, so its energy must stay 0.
    Card* deckCard = Place(Name::Dagger, Class::Attack, Type::Item, 2, 1);
    DeckData entry;
    entry.cardID = deckCard->cardID;
    board->currentPlayerDeckCards.push_back(entry);
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::TriggerEndOfTurnAbilities, 1, {F::Specific_NotSelf})});
    for (Card* card : {deckCard, monster}) {
        Deal(card, {Ability(Trigger::OnTurnEnd, Action::ChangeEnergyValueThisTurn, 2,
                            {F::Specific_Self})});
    }
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(deckCard->energy, 2);
    EXPECT_EQ(monster->energy, 0);
    ASSERT_EQ(actor->affectedCards.size(), 2u) << "the target record and the self record";
    EXPECT_EQ(actor->affectedCards[0]->targetCard.Get(), actor);
    EXPECT_EQ(actor->affectedByCards.size(), 1u);
    EXPECT_TRUE(actor->wasActivated);

    // Copies the shared pointer instead of referring into the list, because std::erase moves
    // elements while it is still comparing against the value. Taking back this one record has to
    // undo the dagger's energy as well.
    const auto record = actor->affectedCards.front();
    Revoke(actor, record);
    std::erase(actor->affectedCards, record);
    EXPECT_EQ(Board(), before);
}

// The monster has a turn-end ability but no deck entry, so there is nothing to run early, and the
// action must leave no trace in the board text.
TEST_F(ChainingActions, TurnEndAbilitiesWithNoDeckCardWriteNothing) {
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::TriggerEndOfTurnAbilities, 1, {F::Specific_NotSelf})});
    Deal(monster,
         {Ability(Trigger::OnTurnEnd, Action::ChangeEnergyValueThisTurn, 2, {F::Specific_Self})});
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Board(), before);
}

struct AuraCheckCase {
    std::string name;
    std::vector<F> filters;
    std::int32_t playerHealth;
    // Whether the aura and the immunities are expected to be gone at this health.
    bool withdrawn;
};

class AuraCheck : public ChainingActions, public ::testing::WithParamInterface<AuraCheckCase> {};

// The ghoul's aura first gives the actor 1 energy. The ASSERT makes sure of it, since with an aura
// that had not taken hold the energy check of the withdrawn cases would pass for nothing. The
// monster's check then picks the ghoul by name, combined with the health filters of the case.
TEST_P(AuraCheck, WithdrawsTheAuraAndTheImmunitiesWhenThePlayersHealthFallsToTheMark) {
    const AuraCheckCase& c = GetParam();
    Card* ghoul = Place(Name::GhoulKing1, Class::Monster, Type::Boss, 2, 2);
    Deal(ghoul, {Ability(Trigger::Aura, Action::ChangeEnergyValueThisTurn, 1, {F::Class_Ally})});
    ghoul->isImmune = true;
    ghoul->immunityTypes = {Card::ImmunityType::Fire};
    RunTrigger(ghoul, Trigger::Aura);
    ASSERT_EQ(actor->energy, 1);
    std::vector<F> filters{F::Name_GhoulKing1};
    filters.insert(filters.end(), c.filters.begin(), c.filters.end());
    Deal(monster, {Ability(Trigger::PreSelect, Action::AuraCheck, 1, filters)});
    player->health = c.playerHealth;

    RunTrigger(monster, Trigger::PreSelect);

    EXPECT_EQ(actor->energy, c.withdrawn ? 0 : 1);
    EXPECT_EQ(ghoul->isImmune, !c.withdrawn);
    EXPECT_EQ(ghoul->immunityTypes.empty(), c.withdrawn);
    // The check leaves no record on the monster and does not mark it as activated, even when it
    // withdraws the aura.
    EXPECT_TRUE(monster->affectedCards.empty());
    EXPECT_FALSE(monster->wasActivated);
}

// The mark itself already ends the aura: PlayerHealthAbove5 keeps it at 6 and ends it at 5, and
// PlayerHealthAbove3 keeps it at 5 and ends it at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuraCheck,
    ::testing::Values(AuraCheckCase{"BothMarksAtHealth3",
                                    {F::Specific_PlayerHealthAbove5,
                                     F::Specific_PlayerHealthAbove3},
                                    3,
                                    true},
                      AuraCheckCase{"HealthAbove5At5", {F::Specific_PlayerHealthAbove5}, 5, true},
                      AuraCheckCase{"HealthAbove5At6", {F::Specific_PlayerHealthAbove5}, 6, false},
                      AuraCheckCase{"HealthAbove3At5", {F::Specific_PlayerHealthAbove3}, 5, false},
                      AuraCheckCase{"HealthAbove3At3", {F::Specific_PlayerHealthAbove3}, 3, true}),
    [](const auto& p) { return p.param.name; });

}  // namespace
