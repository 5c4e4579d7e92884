/*
 * Checks how a card's abilities are picked, filtered, seeded and run when CoTriggerAbility is
 * called. The fixture puts scripted routines in place of a few action types, so the tests observe
 * the dispatching and not real effects. A test sets the abilities of a placed card, runs a
 * trigger, then reads the probe's call list, the card's activated indices and the records left on
 * the cards. The call list is static and shared, and the fixture's constructor empties it for each
 * test. The last test checks the action table itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "run/GameFeedbackHooks.h"

namespace {

using namespace ability_test;
using Row = AbilityActionTable::ScopedRow;

// What the scripted branch saw each time it ran.
struct ProbeCall {
    std::string card;
    std::int32_t abilityIndex = 0;
    CardAbility::AbilityTrigger trigger{};
    std::vector<std::string> targets;
};
std::vector<ProbeCall>& ProbeCalls() {
    static std::vector<ProbeCall> calls;
    return calls;
}

// A scripted action: unlocks each target it has not already affected, with a record pair
// that names the triggering card, and activates.
platform::Routine CoProbe(AbilityRun& run) {
    // Names are copied before any target is changed, so the call shows the targets exactly as the
    // filters delivered them.
    ProbeCall call{run.card->name, run.abilityIndex, run.trigger, {}};
    for (Card* target : run.filteredTargetCards) {
        call.targets.push_back(target->name);
    }
    // Recorded ahead of the check for already affected targets, so a run counts here even when it
    // changes nothing or has no target.
    ProbeCalls().push_back(call);
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (run.IsAlreadyAffected(target)) {
            continue;
        }
        target->isUnlocked = true;
        run.WriteRecordPair(target, true);
        run.Activate();
    }
    co_await platform::NextFrame{};
}

// A scripted action that fires the OnHit abilities of each target and waits for them.
platform::Routine CoStrikeBack(AbilityRun& run) {
    // The loop suspends while a nested run works; an index, unlike an iterator, stays usable if
    // the list is reallocated meanwhile.
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        co_await run.CoTriggerNested(run.filteredTargetCards[i], Trigger::OnHit, run.card, nullptr,
                                     0);
    }
}

// A scripted action that gives its card one more selection ability, once.
platform::Routine CoGrow(AbilityRun& run) {
    // The push can move the card's abilities in memory while the dispatcher is still walking them,
    // so the walk may not rely on old references or on the size it began with.
    run.card->cardAbilities->push_back(
        Ability(Trigger::OnSelect, Action::Block, 1, {card_test::Filter::Specific_Self}));
    co_return;
}

class AbilityDispatcher : public AbilityTestBoard {
protected:
    // For the life of the fixture, Block, TriggerAbility and Hex run the scripted routines. In the
    // tests below, Block therefore means "record this call".
    AbilityDispatcher()
        : probe(Action::Block, &CoProbe, nullptr),
          strikeBack(Action::TriggerAbility, &CoStrikeBack, nullptr),
          grow(Action::Hex, &CoGrow, nullptr) {
        ProbeCalls().clear();
        // The three cards share row 1, with the actor in the middle. They are placed in a
        // different order from their columns, which lets a test tell the two orders apart.
        actor = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 1);
        monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 1);
        item = Place(Name::Dagger, Class::Attack, Type::Item, 2, 1);
    }

    Row probe;
    Row strikeBack;
    Row grow;
    Card* actor = nullptr;
    Card* monster = nullptr;
    Card* item = nullptr;
};

using F = card_test::Filter;

TEST_F(AbilityDispatcher, RunsTheAbilitiesOfTheTriggerInListOrderAndWritesAPairPerEffect) {
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Block, 1, {F::Class_Monster}),
                    Ability(Trigger::OnHit, Action::Block, 1, {F::Specific_Self}),
                    Ability(Trigger::OnSelect, Action::Block, 1,
                            {F::Target_Player, F::Specific_targetCanNotRevokeAbilityEffect})};

    RunTrigger(actor, Trigger::OnSelect, item);

    ASSERT_EQ(ProbeCalls().size(), 2u);
    EXPECT_EQ(ProbeCalls()[0].abilityIndex, 0);
    EXPECT_EQ(ProbeCalls()[0].targets, std::vector<std::string>{"BlueCrystal"});
    // The OnHit ability at index 1 is skipped but still counts: indices are positions in the
    // card's list, not in the sequence of abilities run.
    EXPECT_EQ(ProbeCalls()[1].abilityIndex, 2);
    EXPECT_EQ(actor->activatedAbilityIDs, (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(actor->wasActivated);

    // Each effect leaves one record in the actor's affectedCards and one in the target's
    // affectedByCards, so two effects give the actor two and each target one.
    ASSERT_EQ(actor->affectedCards.size(), 2u);
    ASSERT_EQ(monster->affectedByCards.size(), 1u);
    ASSERT_EQ(player->affectedByCards.size(), 1u);
    const AffectedCardData& onMonster = *monster->affectedByCards[0];
    const AffectedCardData& onPlayer = *player->affectedByCards[0];
    const AffectedCardData& actorRecord = *actor->affectedCards[1];
    EXPECT_NE(&onPlayer, &actorRecord) << "a pair is two records";
    for (const AffectedCardData* record : {&onMonster, &onPlayer, &actorRecord}) {
        EXPECT_EQ(record->affectingCard.Get(), actor);
        EXPECT_EQ(record->triggerType, Trigger::OnSelect);
        EXPECT_EQ(record->actionType, Action::Block);
        EXPECT_EQ(record->cardThatTriggeredThisAbility.Get(), item);
    }
    EXPECT_EQ(onMonster.abilityIndex, 0);
    EXPECT_TRUE(onMonster.targetCardCanRevokeEffect);
    EXPECT_EQ(onPlayer.targetCard.Get(), player);
    EXPECT_EQ(onPlayer.abilityIndex, 2);
    EXPECT_FALSE(onPlayer.targetCardCanRevokeEffect);
    // The filter that forbids revoking clears the flag on the target's record alone; the actor's
    // own record of the same effect keeps it.
    EXPECT_TRUE(actorRecord.targetCardCanRevokeEffect);
}

TEST_F(AbilityDispatcher, ASecondAbilityIsFilteredAfterTheFirstHasActed) {
    // No card starts out unlocked here; the probe unlocks BlueCrystal in the first ability. Were
    // both target lists built before the run, the second would be empty.
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Block, 1, {F::Class_Monster}),
                    Ability(Trigger::OnSelect, Action::Block, 1, {F::Specific_isUnlocked})};
    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_EQ(ProbeCalls().size(), 2u);
    EXPECT_EQ(ProbeCalls()[1].targets, std::vector<std::string>{"BlueCrystal"});
}

TEST_F(AbilityDispatcher, AnAbilityToTriggerRunsByIdentityWithTheRunsTrigger) {
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Block, 1, {F::Class_Monster}),
                    Ability(Trigger::OnHit, Action::Block, 1, {F::Specific_Self})};
    // Equal in content but at another address, which is what tells it from the card's own ability.
    const CardAbility copy = (*actor->cardAbilities)[1];
    RunTrigger(actor, Trigger::PassiveTrigger, nullptr, &copy, 5);
    EXPECT_TRUE(ProbeCalls().empty()) << "an equal ability that is not the card's own runs not";

    // The ability is declared for OnHit yet runs under PassiveTrigger: naming an ability replaces
    // the match by trigger, and the record carries the trigger of the run.
    RunTrigger(actor, Trigger::PassiveTrigger, nullptr, &(*actor->cardAbilities)[1], 5);
    ASSERT_EQ(ProbeCalls().size(), 1u);
    EXPECT_EQ(ProbeCalls()[0].abilityIndex, 1);
    ASSERT_EQ(actor->affectedByCards.size(), 1u);
    EXPECT_EQ(actor->affectedByCards[0]->triggerType, Trigger::PassiveTrigger);
}

TEST_F(AbilityDispatcher, AnAbilityAppendedDuringTheRunStillRuns) {
    // Hex runs CoGrow, which appends a Block ability at index 1. The single probe call must come
    // from that one, so the end of the list has to be read anew on each step.
    actor->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::Hex)};
    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_EQ(ProbeCalls().size(), 1u);
    EXPECT_EQ(ProbeCalls()[0].abilityIndex, 1);
    EXPECT_EQ(ProbeCalls()[0].targets, std::vector<std::string>{"Swordmaster"});
}

struct BlockedRunCase {
    std::string name;
    bool isShocked = false;
    bool wasLooted = false;
};

class BlockedRun : public AbilityDispatcher,
                   public ::testing::WithParamInterface<BlockedRunCase> {};

// Seeding has to come before the check that turns the card away, since the generator is expected
// even though no ability runs.
TEST_P(BlockedRun, RunsNothingButSeedsTheGeneratorAnew) {
    actor->isShocked = GetParam().isShocked;
    actor->wasLooted = GetParam().wasLooted;
    actor->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::Block)};
    RunTrigger(actor, Trigger::OnSelect, nullptr, nullptr, 77);
    EXPECT_TRUE(ProbeCalls().empty());
    EXPECT_TRUE(actor->activatedAbilityIDs.empty());
    ASSERT_NE(actor->cardAbilityController->seededRandomForThisAbility, nullptr);
    // Equal first draws show both that the seed was 77 and that the blocked run used up no number.
    EXPECT_EQ(actor->cardAbilityController->seededRandomForThisAbility->Next(),
              SubtractiveRandom(77).Next());
}

INSTANTIATE_TEST_SUITE_P(Runs, BlockedRun,
                         ::testing::Values(BlockedRunCase{"Shocked", true, false},
                                           BlockedRunCase{"Looted", false, true}),
                         [](const auto& p) { return p.param.name; });

TEST_F(AbilityDispatcher, ACardThatIsShockedDuringItsRunFinishesIt) {
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Block, 1, {F::Specific_Self}),
                    Ability(Trigger::OnSelect, Action::Block, 1, {F::Class_Monster})};
    // Started by hand because RunTrigger goes on to the end and leaves no moment to change the
    // card. A card shocked beforehand runs nothing, so the check must be over when StartRoutine
    // returns.
    const platform::RoutineHandle run =
        actor->StartRoutine(actor->cardAbilityController->CoTriggerAbility(
            Trigger::OnSelect, nullptr, true, nullptr, 0));
    actor->isShocked = true;
    // The limit of ten frames makes a run that hangs fail the test instead of blocking it.
    for (int frame = 0; frame < 10 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    EXPECT_EQ(ProbeCalls().size(), 2u);
}

struct SeedCase {
    std::string name;
    std::int32_t seededRandom = 0;
    std::int32_t expectedSeed = 0;
};

class RunSeed : public AbilityDispatcher, public ::testing::WithParamInterface<SeedCase> {};

// The board's turn is 7 and the acting card stands at (1, 1).
TEST_P(RunSeed, DecidesWhatSpecificOnePicks) {
    game->turnCounter = 7;
    // Together with BlueCrystal these make four candidates. They get names of their own because
    // all three would otherwise be called RedFlame and the pick could not be told.
    for (std::int32_t x = 0; x < 3; ++x) {
        Place(Name::RedFlame, Class::Monster, Type::Minion, x, 2)->name = "G" + std::to_string(x);
    }
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::Block, 1, {F::Class_Monster, F::Specific_One})};
    RunTrigger(actor, Trigger::OnSelect, nullptr, nullptr, GetParam().seededRandom);
    // The order matters: the drawn number is an index into the candidates, which come in the order
    // they were placed.
    const std::vector<std::string> monsters{"BlueCrystal", "G0", "G1", "G2"};
    SubtractiveRandom expected(GetParam().expectedSeed);
    ASSERT_EQ(ProbeCalls().size(), 1u);
    EXPECT_EQ(ProbeCalls()[0].targets,
              std::vector<std::string>{monsters[static_cast<std::size_t>(expected.Next(0, 4))]});
}

// A seed of 0 counts as none given, so the turn plus the actor's x and y is used: 7 + 1 + 1 = 9.
// Any other value, negative ones included, is taken as it is.
INSTANTIATE_TEST_SUITE_P(Seeds, RunSeed,
                         ::testing::Values(SeedCase{"DefaultIsTurnPlusCell", 0, 7 + 1 + 1},
                                           SeedCase{"GivenSeedOverrides", 31, 31},
                                           SeedCase{"NegativeSeed", -12, -12}),
                         [](const auto& p) { return p.param.name; });

TEST_F(AbilityDispatcher, TriggerOnceWithSelectionAllCountsAsUsedWithoutATarget) {
    // No treasure is on the board, so the probe gets no target and never calls Activate. The mark
    // at index 0 must therefore come from the dispatcher.
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Block, 1,
                            {F::Specific_TriggerOnce, F::Selection_All, F::Class_Treasure})};
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(actor->activatedAbilityIDs, std::vector<std::int32_t>{0});
    EXPECT_TRUE(actor->wasActivated);
    ASSERT_EQ(ProbeCalls().size(), 1u) << "the branch still runs, on no target";

    // Once used, it finds no target even where one stands now.
    Place(Name::Chest, Class::Treasure, Type::Item, 0, 0);
    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_EQ(ProbeCalls().size(), 2u);
    EXPECT_TRUE(ProbeCalls()[1].targets.empty());
}

TEST_F(AbilityDispatcher, TriggerOnceAloneIsNotMarkedWithoutATarget) {
    // The counterpart of the test above: without Selection_All, a run that finds no target leaves
    // the ability unused.
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::Block, 1, {F::Specific_TriggerOnce, F::Class_Treasure})};
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_TRUE(actor->activatedAbilityIDs.empty());
    EXPECT_FALSE(actor->wasActivated);
}

TEST_F(AbilityDispatcher, TheTargetsOfEveryBranchAreAllCardsInPlayFiltered) {
    actor->cardAbilities = std::vector{Ability(Trigger::OnTurnEnd, Action::Block)};
    RunTrigger(actor, Trigger::OnTurnEnd);
    ASSERT_EQ(ProbeCalls().size(), 1u);
    // Without filters the targets are the placed cards in the order of placing, not of their
    // columns, and the player is not among them.
    EXPECT_EQ(ProbeCalls()[0].targets,
              (std::vector<std::string>{"Swordmaster", "BlueCrystal", "Dagger"}));
}

TEST_F(AbilityDispatcher, ACycleOfStrikingBackStopsAtTheDepthGuardAndTheRunEnds) {
    testing_support::LogCapture log;
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnHit, Action::TriggerAbility, 1, {F::Class_Monster})};
    // The strike comes first and the Block second, so a monster run reaches its probe only when
    // the runs below it have returned.
    monster->cardAbilities =
        std::vector{Ability(Trigger::OnHit, Action::TriggerAbility, 1, {F::Class_Ally}),
                    Ability(Trigger::OnHit, Action::Block, 1, {F::Specific_Self})};

    RunTrigger(actor, Trigger::OnHit);

    // The actor holds depths 1, 3 to 15 and the monster 2, 4 to 16. The strike from depth 16 is
    // refused with the one error, and the runs above it then finish normally.
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("Swordmaster -> BlueCrystal -> Swordmaster"));
    // Eight of the sixteen runs are the monster's; each of them reaches its second ability
    // once the deeper runs have ended.
    EXPECT_EQ(ProbeCalls().size(), 8u);

    // The guard counts nesting, not runs: the next run starts from the bottom again.
    ProbeCalls().clear();
    RunTrigger(monster, Trigger::OnHit);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 2);
    // Started from the monster, it holds the odd depths 1 to 15, again eight runs. The error count
    // is 2 because the log capture spans both runs.
    EXPECT_EQ(ProbeCalls().size(), 8u);
}

TEST_F(AbilityDispatcher, ATypeWithoutABranchDoesNothingAndSaysSoOnce) {
    const Row unbuilt(Action::Freeze, nullptr, nullptr);
    testing_support::LogCapture log;
    // Two Freeze abilities in two runs meet the empty row four times, yet one warning is expected.
    // Counter must add none of its own.
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::Freeze), Ability(Trigger::OnSelect, Action::Freeze),
        Ability(Trigger::OnSelect, Action::Block, 1, {F::Specific_Self}),
        Ability(Trigger::OnSelect, Action::Counter)};
    RunTrigger(actor, Trigger::OnSelect);
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("Freeze"));
    EXPECT_EQ(ProbeCalls().size(), 2u) << "the run goes on with the next ability";
    // Freeze at 0 and 1 and Counter at 3 leave no mark, and index 2 is listed once although its
    // probe ran in both runs.
    EXPECT_EQ(actor->activatedAbilityIDs, std::vector<std::int32_t>{2});
}

TEST_F(AbilityDispatcher, ARunOnACardWithoutAbilitiesEndsAtOnce) {
    // A missing list and an empty one are different states, and the missing one must not be
    // dereferenced; both have to end the run quietly.
    actor->cardAbilities.reset();
    RunTrigger(actor, Trigger::OnSelect);
    actor->cardAbilities = std::vector<CardAbility>{};
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_TRUE(ProbeCalls().empty());
}

// Without the fixture no scripted rows are in place, so the table is checked with its own.
TEST(AbilityActionTable, EveryActionTypeBelongsToExactlyOneFamily) {
    const AbilityActionTable& table = AbilityActionTable::Get();
    for (const auto& entry : platform::EnumEntries<CardAbility::AbilityActionType>()) {
        const AbilityActionTable::Row& row = table.Find(entry.value);
        // A count of 0 would mean that no family handles the action, and 2 that two families
        // compete for it.
        EXPECT_EQ(row.claims, 1) << entry.name;
        EXPECT_NE(row.family, AbilityActionTable::Family::Unclaimed) << entry.name;
        if (row.family == AbilityActionTable::Family::NoAction) {
            EXPECT_EQ(row.apply, nullptr) << entry.name << " is marked as having no action";
        }
    }
    // Ties the table's size to the enum, so a type added to one without the other fails here.
    EXPECT_EQ(platform::EnumEntries<CardAbility::AbilityActionType>().size(),
              AbilityActionTable::kActionCount);
}

}  // namespace
