/*
 * Tests abilities that change gold, the player's energy or the energy value of a card, together
 * with their undo. The table tests share one path: deal the ability, set the starting value, keep
 * the Board() text, run the trigger, check value and record, then revoke the actor's records and
 * expect the old text back. The starting value must therefore be set before the text is taken.
 * Records of gold and of card energy hold the change that really took place after cutting at zero,
 * because that is what the undo has to reverse. Coins and sounds are read from the coin objects
 * and the audio manager that the fixture sets up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/ActionTestBoard.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "shell/AudioManager.h"
#include "view/CoinAnimationController.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;
using Sound = AudioManager::SoundEvent;

class EnergyGoldActions : public ActionTestBoard {
protected:
    EnergyGoldActions() {
        actor = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 1);
        chest = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 1);
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        // Every coin of the shower is counted, however the pool reuses them.
        platform::ObjectPool::Get("Game").RegisterTemplate("CoinAnimation", [this] {
            // The pool becomes the owner of each coin, so the fixture notes a plain pointer before
            // the return passes the coin on. The factory refers to the fixture and may be called
            // only while the fixture lives.
            auto coin = std::make_unique<CoinAnimationController>();
            coins.push_back(coin.get());
            return coin;
        });
    }

    std::int32_t& Gold() { return progress->currentPlayerDeck->gold; }

    // Moves the clock on by 5 seconds so that the shower can play out, then adds up how often each
    // coin was shown. Counting the objects would fall short, as the pool may use one coin several
    // times. Each call moves time on.
    int CoinsShown() {
        h.Advance(5.0);
        int shown = 0;
        for (const CoinAnimationController* coin : coins) {
            shown += coin->displayCount;
        }
        return shown;
    }

    bool Played(Sound sound) const {
        return std::find(audio->playedSounds.begin(), audio->playedSounds.end(), sound) !=
               audio->playedSounds.end();
    }

    Card* actor = nullptr;
    Card* chest = nullptr;
    AudioManager* audio = nullptr;
    std::vector<CoinAnimationController*> coins;
};

// ---- Gold ----

struct ChangeGoldCase {
    std::string name;
    std::int32_t amount;
    std::int32_t goldBefore;
    std::int32_t goldAfter;
    bool recorded;
    // The change the record must hold. A loss is cut to the gold there was, so it can be smaller
    // in size than the amount.
    std::int32_t goldChange;
    int coins;
};

class ChangeGold : public EnergyGoldActions,
                   public ::testing::WithParamInterface<ChangeGoldCase> {};

// A loss of 5 with 3 gold stops at 0 and is recorded as -3, so the undo returns 3 and not 5. With
// no gold at all, a loss writes no record and doesn't activate the card, whereas an amount of 0
// does both.
TEST_P(ChangeGold, ChangesTheRunsGoldNeverBelowNothingAndTheUndoGivesItBack) {
    const ChangeGoldCase& c = GetParam();
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeGold, c.amount, {F::Class_Monster})});
    Gold() = c.goldBefore;
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Gold(), c.goldAfter);
    ASSERT_EQ(actor->affectedCards.size(), c.recorded ? 1u : 0u);
    EXPECT_EQ(actor->wasActivated, c.recorded);
    if (c.recorded) {
        EXPECT_EQ(actor->affectedCards[0], chest->affectedByCards.at(0)) << "one shared record";
        EXPECT_EQ(actor->affectedCards[0]->goldChange, c.goldChange);
    }
    EXPECT_EQ(CoinsShown(), c.coins);

    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeGold,
                         ::testing::Values(ChangeGoldCase{"Gain", 3, 10, 13, true, 3, 3},
                                           ChangeGoldCase{"LossLargerThanTheGold", -5, 3, 0, true,
                                                          -3, 0},
                                           ChangeGoldCase{"LossWithoutGold", -2, 0, 0, false, 0, 0},
                                           ChangeGoldCase{"Nothing", 0, 4, 4, true, 0, 0}),
                         [](const auto& p) { return p.param.name; });

// The amount comes from the target's ability and not from the actor's 1: 2 + 4 = 6, shown with 4
// coins.
TEST_F(EnergyGoldActions, GoldTakesTheAmountOfTheTargetsOwnGoldAbility) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::Gold, 1, {F::Class_Monster})});
    Deal(chest, {Ability(Trigger::OnTurnEnd, Action::Gold, 4)});
    Gold() = 2;

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Gold(), 6);
    EXPECT_EQ(CoinsShown(), 4);
    ASSERT_EQ(actor->affectedCards.size(), 1u);
    ASSERT_EQ(chest->affectedByCards.size(), 1u);

    // The undo gives back what was taken, whatever the chest's gold amount is then.
    (*chest->cardAbilities)[0].abilityActionAmount = 3;
    // Set by hand so that the undo has something to clear.
    actor->canKill = true;
    // Going by the chest's present amount of 3 would leave 6 - 3 = 3 gold instead of the 2
    // expected.
    RevokeRecordsOf(actor);
    EXPECT_EQ(Gold(), 2);
    EXPECT_FALSE(actor->canKill);
}

// Once the actor's ability reads Block instead of Gold, the undo no longer moves the gold, so the
// 4 stay. The actor still loses its activated mark.
TEST_F(EnergyGoldActions, AGoldRecordOfAnAbilityThatHasChangedSinceIsLeftAsItIs) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::Gold, 1, {F::Class_Monster})});
    Deal(chest, {Ability(Trigger::OnTurnEnd, Action::Gold, 4)});
    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_EQ(Gold(), 4);

    (*actor->cardAbilities)[0].abilityActionType = Action::Block;
    RevokeRecordsOf(actor);

    EXPECT_EQ(Gold(), 4);
    EXPECT_FALSE(actor->wasActivated);
}

// ---- The player's energy ----

struct ChangeEnergyCase {
    std::string name;
    std::int32_t amount;
    std::vector<F> filters;
    std::int32_t playerEnergy;
    std::int32_t energyAfter;
    // The entries expected in the player's energy log: the amount, whether it was a gain, and the
    // ID of the acting card.
    std::vector<EnergyChangedThisTurn> log;
    std::int32_t gainedForTasks;
    std::int32_t drainedHealth;
};

class ChangeEnergy : public EnergyGoldActions,
                     public ::testing::WithParamInterface<ChangeEnergyCase> {};

TEST_P(ChangeEnergy, ChangesThePlayersEnergyWithinItsBoundsAndTheUndoTakesItBack) {
    const ChangeEnergyCase& c = GetParam();
    std::vector<F> filters = c.filters;
    filters.push_back(F::Specific_TargetPlayer);
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeEnergy, c.amount, filters)});
    player->energy = c.playerEnergy;
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(player->currentEnergy(), c.energyAfter);
    std::vector<EnergyChangedThisTurn> log = c.log;
    // The table is built without knowing the actor, so the IDs in the expected entries are
    // overwritten with the real one before comparing.
    for (EnergyChangedThisTurn& entry : log) {
        entry.cardID = actor->cardID;
    }
    EXPECT_EQ(player->energyChangedThisTurn, log);
    EXPECT_EQ(tasks->amountOfEnergyGainedThisTurn, c.gainedForTasks);
    EXPECT_EQ(player->GetDamageRecievedThisTurn(false), c.drainedHealth);
    EXPECT_TRUE(actor->wasActivated) << "a gain cut to nothing still counts as acting";
    // A loss that goes beyond the energy also drains health, and that drain adds a record of its
    // own, which is taken off before comparing with 1.
    ASSERT_EQ(player->affectedByCards.size() - (c.drainedHealth > 0 ? 1 : 0), 1u);

    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

// The maximum is 5 here, so a gain of 2 from 4 is logged and counted for the tasks as 1. At full
// energy nothing is logged, though the card still counts as having acted. A loss of 3 with 1
// energy is logged as the whole 3, and the 2 that could not be paid are drained from health.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeEnergy,
    ::testing::Values(
        ChangeEnergyCase{
            "GainCappedAtTheMaximum", 2, {F::Class_Monster}, 4, 5, {{1, true, 1}}, 1, 0},
        ChangeEnergyCase{"GainAtFullEnergy", 2, {F::Class_Monster}, 5, 5, {}, 0, 0},
        ChangeEnergyCase{
            "Loss", 2, {F::Class_Monster, F::Specific_RemoveEnergy}, 4, 2, {{2, false, 1}}, 0, 0},
        ChangeEnergyCase{"LossBeyondTheEnergyDrainsHealth",
                         3,
                         {F::Class_Monster, F::Specific_RemoveEnergy},
                         1,
                         0,
                         {{3, false, 1}},
                         0,
                         2}),
    [](const auto& p) { return p.param.name; });

TEST_F(EnergyGoldActions, AGainAtFullEnergyShowsNoFloater) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeEnergy, 2,
                         {F::Class_Monster, F::Specific_TargetPlayer})});
    player->energy = 5;
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_TRUE(game->floaterDatas.empty());

    // Leaves room for the gain of 2. The records are cleared on both sides so that the second run
    // starts like a first one.
    player->energy = 3;
    actor->affectedCards.clear();
    player->affectedByCards.clear();
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(game->floaterDatas.size(), 1u);
}

TEST_F(EnergyGoldActions, WaterAndLeechCardsSoundAsTheyGiveEnergy) {
    // Just the name is changed and the ability is an ordinary gain, so the drink sound on top of
    // the usual energy sound comes from the card's name.
    actor->cardName = Name::Water;
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeEnergy, 1,
                         {F::Class_Monster, F::Specific_TargetPlayer})});
    player->energy = 1;

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_TRUE(Played(Sound::PlayerGainsEnergy));
    EXPECT_TRUE(Played(Sound::PotionDrink));
    EXPECT_FALSE(Played(Sound::Leech));
}

// Both gains carry the same card ID, so the undo has to tell them apart by more than the card.
// Taking back the second removes its 2, leaves the entry of 1 and lowers the task total from 3 to
// 1.
TEST_F(EnergyGoldActions, TheUndoOfOneGainLeavesAnotherGainOfTheSameCard) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeEnergy, 1,
                         {F::Class_Monster, F::Specific_TargetPlayer}),
                 Ability(Trigger::OnSelect, Action::ChangeEnergy, 2,
                         {F::Class_Monster, F::Specific_TargetPlayer})});
    player->energy = 0;
    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_EQ(player->currentEnergy(), 3);

    Revoke(actor, actor->affectedCards.back());

    EXPECT_EQ(player->energyChangedThisTurn,
              (std::vector<EnergyChangedThisTurn>{{1, true, actor->cardID}}));
    EXPECT_EQ(tasks->amountOfEnergyGainedThisTurn, 1);
}

// ---- Printed energy values ----

struct EnergyValueCase {
    std::string name;
    Action action;
    std::int32_t amount;
    std::int32_t energyBefore;
    std::int32_t energyAfter;
    bool recorded;
    // Signed for ChangeEnergyValueThisTurn, so a loss is negative, but for RemoveEnergy it is the
    // positive amount taken away. The undo has to subtract the first and add back the second.
    std::int32_t energyChange;
};

class EnergyValue : public EnergyGoldActions,
                    public ::testing::WithParamInterface<EnergyValueCase> {};

TEST_P(EnergyValue, ChangesTheCardsEnergyNeverBelowNothingAndTheUndoPutsItBack) {
    const EnergyValueCase& c = GetParam();
    Deal(actor, {Ability(Trigger::OnSelect, c.action, c.amount, {F::Class_Monster})});
    chest->energy = c.energyBefore;
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect, chest);

    EXPECT_EQ(chest->energy, c.energyAfter);
    ASSERT_EQ(actor->affectedCards.size(), c.recorded ? 1u : 0u);
    if (c.recorded) {
        EXPECT_EQ(actor->affectedCards[0]->energyChange, c.energyChange);
    }
    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

// A loss of 4 on 3 energy is recorded as -3, so the undo ends at 3 and not at 4. RemoveEnergy
// takes the whole 2 although its amount is 1. Here a change that comes to nothing writes no
// record, unlike a gold change of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyValue,
    ::testing::Values(
        EnergyValueCase{"LossCutAtNothing", Action::ChangeEnergyValueThisTurn, -4, 3, 0, true, -3},
        EnergyValueCase{"Gain", Action::ChangeEnergyValueThisTurn, 2, 1, 3, true, 2},
        EnergyValueCase{"LossOfACardWithoutEnergy", Action::ChangeEnergyValueThisTurn, -1, 0, 0,
                        false, 0},
        EnergyValueCase{"Nothing", Action::ChangeEnergyValueThisTurn, 0, 2, 2, false, 0},
        EnergyValueCase{"RemoveEnergy", Action::RemoveEnergy, 1, 2, 0, true, 2},
        EnergyValueCase{"RemoveEnergyOfACardWithout", Action::RemoveEnergy, 1, 0, 0, false, 0}),
    [](const auto& p) { return p.param.name; });

TEST_F(EnergyGoldActions, EnergyValueRecordsNameTheTriggeringCardAndMayBeKeptByTheTarget) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeEnergyValueThisTurn, 1,
                         {F::Class_Monster, F::Specific_targetCanNotRevokeAbilityEffect})});
    RunTrigger(actor, Trigger::OnSelect, player);
    ASSERT_EQ(chest->affectedByCards.size(), 1u);
    EXPECT_EQ(chest->affectedByCards[0]->cardThatTriggeredThisAbility.Get(), player);
    // The flag differs between the two sides, so actor and target hold separate records here,
    // unlike the single shared record of a gold change. The filter denies the revoke to the
    // target's side and leaves it to the actor.
    EXPECT_FALSE(chest->affectedByCards[0]->targetCardCanRevokeEffect);
    EXPECT_TRUE(actor->affectedCards.at(0)->targetCardCanRevokeEffect);
}

// The deselection takes a card's effects back before the reactions of other cards to it, so
// the energy a card gave is taken back before the removal of it that came later.
TEST_F(EnergyGoldActions, RemovedEnergyComesBackRightWhateverTheOrderOfTheUndos) {
    Card* remover = Place(Name::Dagger, Class::Attack, Type::Item, 2, 1);
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::ChangeEnergyValueThisTurn, 3, {F::Class_Monster})});
    Deal(remover, {Ability(Trigger::OnSelect, Action::RemoveEnergy, 1, {F::Class_Monster})});
    chest->energy = 1;
    RunTrigger(actor, Trigger::OnSelect);
    RunTrigger(remover, Trigger::OnSelect);
    ASSERT_EQ(chest->energy, 0);

    // The gain made 1 + 3 = 4 and the removal took all 4. Undoing the gain first means 0 - 3 = -3,
    // and the removal's 4 then bring it back to 1. Cutting the step in between at 0 would end at
    // 4.
    RevokeRecordsOf(actor);
    RevokeRecordsOf(remover);

    EXPECT_EQ(chest->energy, 1);
}

}  // namespace
