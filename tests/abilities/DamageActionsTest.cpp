/*
 * Tests how damage is dealt, changed, blocked, answered and taken back. Hits arrive in two ways:
 * through an ability fired with RunTrigger, or through CoTriggerAttackOtherCard called straight on
 * a card's controller. The tests then read the struck card's damageRecievedThisTurn, the records
 * on attacker and target, health and equipment effects. To show whether a hit is answered, the
 * fixture puts a counting reaction behind Action::Indestructible, so a card given that action
 * reports its answers in Reactions(). Those counters are static, and the fixture's constructor
 * resets them for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernQuestController.h"

namespace {

using namespace ability_test;
using Row = AbilityActionTable::ScopedRow;

// How often the scripted reaction ran and was taken back.
struct ReactionLog {
    int runs = 0;
    int revokes = 0;
};
// The reaction functions are plain functions without access to the fixture, so they count into
// this one static log.
ReactionLog& Reactions() {
    static ReactionLog log;
    return log;
}

// A scripted reaction: writes a pair on the acting card itself, naming the triggering card.
platform::Routine CoReact(AbilityRun& run) {
    ++Reactions().runs;
    // Leaves a record on the answering card, from which the tests see which card set the answer
    // off and whether an undo removed it.
    run.WriteRecordPair(run.card, true);
    run.Activate();
    co_return;
}
// Counts and does nothing else; the co_return is what makes this a coroutine in spite of having
// nothing to wait for.
platform::Routine CoRevokeReact(CardAbilityController&, std::shared_ptr<AffectedCardData>, bool) {
    ++Reactions().revokes;
    co_return;
}

// The table row is a member so that the scripted functions stay in place for the whole test body.
// Turn 4 holds for tests that don't set a turn themselves.
class DamageActions : public AbilityTestBoard {
protected:
    DamageActions() : reaction(Action::Indestructible, &CoReact, &CoRevokeReact) {
        Reactions() = {};
        game->turnCounter = 4;
    }

    // Replaces the abilities the card had, so index 0 is the first one listed by the test.
    static void Give(Card* card, std::vector<CardAbility> abilities) {
        card->cardAbilities = std::move(abilities);
    }
    // An ability that answers hits (or another trigger) with the scripted reaction.
    static CardAbility Answer(Trigger trigger = Trigger::OnHit) {
        return Ability(trigger, Action::Indestructible, 1, {Filter::Specific_Self});
    }
    // Aims at monsters and obstacles alike, so a second such card on the board is struck by the
    // same trigger.
    static CardAbility HitMonsters(Action action, std::int32_t amount,
                                   std::vector<Filter> extra = {}) {
        std::vector<Filter> filters{Filter::Target_Card, Filter::Class_Monster,
                                    Filter::Class_Obstacle};
        filters.insert(filters.end(), extra.begin(), extra.end());
        return Ability(Trigger::OnSelect, action, amount, filters);
    }
    // Works out the expected roll apart from the code under test. The seed is the struck card's x
    // plus y plus the turn: a card at 2, 1 on turn 4 gives 2 + 1 + 4 = 7, and on turn 5 it gives
    // 8. The same cell on the same turn therefore rolls the same number for the same amount.
    static std::int32_t Roll(const Card& struck, std::int32_t amount, std::int32_t turn) {
        SubtractiveRandom seeded(struck.x + struck.y + turn);
        return seeded.Next(1, amount + 1);
    }

    Row reaction;
};

TEST_F(DamageActions, ARandomHitRollsFromTheStruckCellAndTheTurn) {
    Card* rogue = Place(Name::Swordmaster, Class::Attack, Type::Item, 0, 0);
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 1, 20);
    for (std::int32_t turn : {4, 5, 6}) {
        game->turnCounter = turn;
        for (std::int32_t amount : {1, 5}) {
            // Each pass has to look like a first hit, so the entry and the records of the pass
            // before are cleared on both cards. Otherwise the expected single entry would not
            // hold.
            monster->damageRecievedThisTurn.clear();
            monster->affectedByCards.clear();
            rogue->affectedCards.clear();
            Give(rogue, {HitMonsters(Action::DealRandomDamage, amount)});
            RunTrigger(rogue, Trigger::OnSelect);
            ASSERT_EQ(monster->damageRecievedThisTurn.size(), 1u);
            // An amount of 1 leaves one possible roll, so the expected value is a plain 1 and is
            // not taken from the generator.
            const std::int32_t expected = amount == 1 ? 1 : Roll(*monster, amount, turn);
            EXPECT_EQ(monster->damageRecievedThisTurn[0].amount, expected)
                << "turn " << turn << " amount " << amount;
            // Asking for the roll outside a run has to give the number that the hit used.
            EXPECT_EQ(CardAbilityController::RollDamage((*rogue->cardAbilities)[0], *monster),
                      expected);
        }
    }
}

// With nothing to deal, the records are still written with damage 0, but there is no damage entry
// and the target's answer doesn't run. An attack cut to 0 by armour, tested further down, differs:
// it does leave an entry and is answered.
TEST_F(DamageActions, AHitOfZeroWritesItsPairButNoEntry) {
    Card* rogue = Place(Name::Swordmaster, Class::Attack, Type::Item, 0, 0);
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 0);
    Give(rogue, {HitMonsters(Action::DealRandomDamage, 0)});
    Give(monster, {Answer()});
    RunTrigger(rogue, Trigger::OnSelect);
    EXPECT_TRUE(monster->damageRecievedThisTurn.empty());
    ASSERT_EQ(monster->affectedByCards.size(), 1u);
    EXPECT_EQ(monster->affectedByCards[0]->damage, 0);
    ASSERT_EQ(rogue->affectedCards.size(), 1u);
    EXPECT_EQ(rogue->affectedCards[0]->cardThatTriggeredThisAbility.Get(), rogue);
    EXPECT_EQ(Reactions().runs, 0);
}

struct CoverCase {
    std::string name;
    Trigger trigger;
    bool allyAlive;
    // The 3 damage land whole on one side: on the ally if this is set, otherwise on the player.
    bool allyTakesIt;
};

class AllyCover : public DamageActions, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(AllyCover, ALivingAllyOfThePathTakesASelectionHitMeantForThePlayer) {
    const CoverCase& c = GetParam();
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0);
    Card* ally = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 0, 6);
    if (!c.allyAlive) {
        // A card is down once the damage of the turn uses up its health, here 6 against 6.
        ally->damageRecievedThisTurn.emplace_back(6, DamageType::physical);
    }
    game->selectedCards = {ally, monster};
    Give(monster, {Ability(c.trigger, Action::DealDamage, 3, {Filter::Target_Player})});
    RunTrigger(monster, c.trigger);
    // Takes off the 6 the down ally was prepared with, leaving the damage of the tested hit alone:
    // 6 - 6 = 0 in that case.
    const std::int32_t allyDamage = ally->GetDamageRecievedThisTurn(false) - (c.allyAlive ? 0 : 6);
    EXPECT_EQ(allyDamage, c.allyTakesIt ? 3 : 0);
    EXPECT_EQ(player->GetDamageRecievedThisTurn(false), c.allyTakesIt ? 0 : 3);
}

// Cover for an ability's hit needs both the selection trigger and a living ally. Changing either
// one sends the hit to the player.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllyCover,
    ::testing::Values(CoverCase{"SelectionHitOnAliveAlly", Trigger::OnSelect, true, true},
                      CoverCase{"TurnEndHitSkipsTheAlly", Trigger::OnTurnEnd, true, false},
                      CoverCase{"DownAllyCoversNothing", Trigger::OnSelect, false, false}),
    [](const auto& p) { return p.param.name; });

// Both monsters are struck, and the one already down even gets a second entry, but just the living
// one answers. It starts with 5 health and keeps 3.
TEST_F(DamageActions, OnlyACardAliveBeforeTheHitAnswersIt) {
    Card* rogue = Place(Name::Swordmaster, Class::Attack, Type::Item, 0, 0);
    Card* alive = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 0, 5);
    Card* down = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 0, 2);
    down->damageRecievedThisTurn.emplace_back(2, DamageType::physical);
    Give(rogue, {HitMonsters(Action::DealDamage, 2)});
    Give(alive, {Answer()});
    Give(down, {Answer()});
    RunTrigger(rogue, Trigger::OnSelect);
    EXPECT_EQ(alive->currentHealth(), 3);
    EXPECT_EQ(down->damageRecievedThisTurn.size(), 2u);
    EXPECT_EQ(Reactions().runs, 1);
    ASSERT_FALSE(alive->affectedCards.empty());
    EXPECT_EQ(alive->affectedCards[0]->cardThatTriggeredThisAbility.Get(), rogue);
}

TEST_F(DamageActions, AHitOnTheNextCardIsNoStrikeAndNotAnswered) {
    Card* rogue = Place(Name::Swordmaster, Class::Attack, Type::Item, 0, 0);
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 0, 5);
    // Specific_After finds its target by its place in the path, so the monster has to follow the
    // rogue here. The hit leaves an entry, but without the strike mark, and the OnHit answer stays
    // quiet.
    game->selectedCards = {rogue, monster};
    Give(rogue, {Ability(Trigger::OnSelect, Action::DealDamage, 2, {Filter::Specific_After})});
    Give(monster, {Answer()});
    RunTrigger(rogue, Trigger::OnSelect);
    ASSERT_EQ(monster->damageRecievedThisTurn.size(), 1u);
    EXPECT_FALSE(monster->damageRecievedThisTurn[0].wasStrikeAttack);
    EXPECT_EQ(monster->damageRecievedThisTurn[0].abilityIndex, 0);
    EXPECT_EQ(Reactions().runs, 0);
}

// The block is met once per target: three monsters make three block events and the guard answers
// each, while none of the monsters takes damage.
TEST_F(DamageActions, ABlockedCardStrikesNothingAndSetsOffTheBlockAnswerPerTarget) {
    Card* rogue = Place(Name::Swordmaster, Class::Attack, Type::Item, 0, 0);
    rogue->isBlocked = true;
    std::vector<Card*> monsters;
    for (std::int32_t x = 0; x < 3; ++x) {
        monsters.push_back(Place(Name::BlueCrystal, Class::Monster, Type::Minion, x, 1));
    }
    Card* guard = Place(Name::Swordmaster, Class::Ally, Type::Ally, 2, 2);
    Give(guard, {Answer(Trigger::OnCardBlocked)});
    Give(rogue, {HitMonsters(Action::DealDamage, 2)});
    RunTrigger(rogue, Trigger::OnSelect);
    for (Card* monster : monsters) {
        EXPECT_TRUE(monster->damageRecievedThisTurn.empty());
    }
    // The guard's answer writes a pair on itself each time; its own repeat check lets it.
    EXPECT_EQ(Reactions().runs, 3);
}

// A blocked guard answers blocks by striking, and is blocked in its answer too: it answers
// once, and the other answer of the board answers each block, the guard's too. Without the
// limit the guard would answer itself down to the depth guard, twice as often at every step
// for every further target.
TEST_F(DamageActions, ABlockedCardAnswersABlockOnceInAChain) {
    testing_support::LogCapture log;
    Card* rogue = Place(Name::Swordmaster, Class::Attack, Type::Item, 0, 0);
    rogue->isBlocked = true;
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 1);
    Card* guard = Place(Name::Swordmaster, Class::Ally, Type::Ally, 2, 2);
    guard->isBlocked = true;
    Give(guard, {Ability(Trigger::OnCardBlocked, Action::DealDamage, 1,
                         {Filter::Target_Card, Filter::Class_Monster})});
    // An unblocked ally with the scripted reaction, so the number of its runs is the number of
    // block events in the whole chain.
    Give(Place(Name::Swordmaster, Class::Ally, Type::Ally, 0, 2), {Answer(Trigger::OnCardBlocked)});
    Give(rogue, {HitMonsters(Action::DealDamage, 2)});

    RunTrigger(rogue, Trigger::OnSelect);

    // Reaching the depth guard logs an error, so a count of 0 shows that the chain ended by
    // itself.
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0);
    EXPECT_EQ(Reactions().runs, 2) << "the rogue's block and the guard's";
    EXPECT_TRUE(monster->damageRecievedThisTurn.empty());
}

struct ModifierCase {
    std::string name;
    std::vector<Item> worn;
    Name attacker;
    Class struck;
    std::int32_t health;
    // The damage expected from a basic hit of 2 after all changes.
    std::int32_t expected;
    // Defaults to false so that cases in which the cap has no effect can leave it out.
    bool registersFocusCap = false;
};

class HitModifiers : public DamageActions, public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(HitModifiers, ChangeTheHitInTheirOrder) {
    const ModifierCase& c = GetParam();
    for (Item item : c.worn) {
        Wear(item);
    }
    Card* acting = Place(c.attacker, Class::Attack, Type::Item, 0, 0);
    Card* struck = Place(Name::BlueCrystal, c.struck, Type::Minion, 1, 0, c.health);
    Give(acting, {HitMonsters(Action::DealDamage, 2)});
    RunTrigger(acting, Trigger::OnSelect);
    EXPECT_EQ(struck->GetDamageRecievedThisTurn(false), c.expected);
    // Asks for the struck card, because that is where the cap notes that it raised the hit.
    EXPECT_EQ(equipment->CheckIfCardHasActiveEquipmentEffect(struck, Item::FocusCap),
              c.registersFocusCap);
}

// From a hit of 2, the pickaxe makes 6 on an obstacle, the gloves make 4 on an obstacle, and the
// cap adds 3 on a card with enough health. The last case fixes the order: 2 becomes 4 by the
// gloves, 7 by the cap and 21 by the pickaxe's tripling. Tripling ahead of the cap would give 4,
// 12 and then 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitModifiers,
    ::testing::Values(
        ModifierCase{"Plain", {}, Name::Swordmaster, Class::Monster, 20, 2},
        ModifierCase{"PickaxeOnObstacle", {}, Name::Pickaxe, Class::Obstacle, 20, 6},
        ModifierCase{"PickaxeOnMonster", {}, Name::Pickaxe, Class::Monster, 20, 2},
        ModifierCase{"ThievesGlovesOnObstacle",
                     {Item::ThievesGloves},
                     Name::Swordmaster,
                     Class::Obstacle,
                     20,
                     4},
        ModifierCase{"FocusCapOnHealthyCard",
                     {Item::FocusCap},
                     Name::Swordmaster,
                     Class::Monster,
                     20,
                     5,
                     true},
        ModifierCase{
            "FocusCapNotOnWeakCard", {Item::FocusCap}, Name::Swordmaster, Class::Monster, 4, 2},
        ModifierCase{"GlovesFocusCapPickaxe",
                     {Item::ThievesGloves, Item::FocusCap},
                     Name::Pickaxe,
                     Class::Obstacle,
                     20,
                     21,
                     true}),
    [](const auto& p) { return p.param.name; });

// With the focus cap each monster takes 2 + 3 = 5 and drops from 9 to 4. Undoing the record of one
// monster has to restore that monster alone.
TEST_F(DamageActions, TakingAHitBackRemovesItsEntryItsItemEffectsAndTheAnswersToIt) {
    Wear(Item::FocusCap);
    Card* rogue = Place(Name::Swordmaster, Class::Attack, Type::Item, 0, 0);
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 0, 9);
    Card* other = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 0, 9);
    Give(rogue, {HitMonsters(Action::DealDamage, 2)});
    Give(monster, {Answer()});
    RunTrigger(rogue, Trigger::OnSelect);
    ASSERT_EQ(monster->currentHealth(), 4);
    ASSERT_EQ(Reactions().runs, 1);

    // The rogue has struck two monsters, so the right record is found by its target. The shared
    // pointer keeps it alive while the undo works on the lists.
    std::shared_ptr<AffectedCardData> record;
    for (const auto& made : rogue->affectedCards) {
        if (made->targetCard.Get() == monster) {
            record = made;
        }
    }
    // Stops the test if no record names the monster, as the undo would otherwise be handed an
    // empty pointer.
    ASSERT_TRUE(record);
    Run(rogue, rogue->cardAbilityController->CoRevokeAbility(record, false));
    EXPECT_EQ(monster->currentHealth(), 9);
    EXPECT_FALSE(equipment->CheckIfCardHasActiveEquipmentEffect(monster, Item::FocusCap));
    // The answer was set off by the hit that is now gone, so its record goes too and its own
    // revoke function runs once.
    EXPECT_TRUE(monster->affectedCards.empty());
    EXPECT_EQ(Reactions().revokes, 1);
    // The other card's hit stays.
    EXPECT_EQ(other->currentHealth(), 4);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(other, Item::FocusCap));
}

// The flag passed as the fourth argument makes the attack an energy drain. It goes through
// although the attacker is blocked, keeps its full 3 in spite of the helmet, and is entered as
// energyDrain even though physical is passed in.
TEST_F(DamageActions, AnEnergyDrainOfABlockedCardStrikesThePlayerUnarmoured) {
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0);
    monster->isBlocked = true;
    equipment->RegisterActiveEquipmentEffect(monster, Item::IronHelmet);
    Wear(Item::IronHelmet);
    auto* quest = game->CreateChild<TavernQuestController>();
    // Attached before the attack, because the quest's totals are raised while the attack runs.
    game->tavernQuestController = quest;
    Run(monster, monster->cardAbilityController->CoTriggerAttackOtherCard(
                     player, 3, Trigger::OnSelect, true, DamageType::physical, false));
    ASSERT_EQ(player->damageRecievedThisTurn.size(), 1u);
    EXPECT_EQ(player->damageRecievedThisTurn[0].damageType, DamageType::energyDrain);
    EXPECT_EQ(player->damageRecievedThisTurn[0].amount, 3);
    // The equipment tasks and the tavern quest keep separate totals, and both must rise by the
    // full 3.
    EXPECT_EQ(tasks->amountOfHealthLostThroughEnergyDrain, 3);
    EXPECT_EQ(quest->amountOfHealthLostFromEnergy, 3);
    EXPECT_EQ(quest->amountOfHealthLostFromEnergyInOneTurn, 3);

    // A plain attack of the same card is stopped by the block.
    Run(monster, monster->cardAbilityController->CoTriggerAttackOtherCard(
                     player, 3, Trigger::OnSelect, false, DamageType::physical, false));
    EXPECT_EQ(player->damageRecievedThisTurn.size(), 1u);
}

// Helmet and armour together take off at least the 3 dealt, and the amount stops at 0 instead of
// turning negative. The attack still counts as one: it leaves an entry and a record, and the
// player answers it.
TEST_F(DamageActions, AnAttackIsArmouredFlooredAtZeroAndStillAnswered) {
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0);
    Wear(Item::IronHelmet);
    Wear(Item::ReflectingArmor);
    equipment->RegisterActiveEquipmentEffect(monster, Item::IronHelmet);
    equipment->RegisterActiveEquipmentEffect(monster, Item::ReflectingArmor);
    Give(player, {Answer()});
    Run(monster, monster->cardAbilityController->CoTriggerAttackOtherCard(
                     player, 3, Trigger::OnTurnEnd, false, DamageType::physical, true));
    ASSERT_EQ(player->damageRecievedThisTurn.size(), 1u);
    EXPECT_EQ(player->damageRecievedThisTurn[0].amount, 0);
    ASSERT_EQ(monster->affectedCards.size(), 1u);
    EXPECT_EQ(monster->affectedCards[0]->damage, 0);
    // Attacker and target share one record of the attack. It is read from the front because the
    // player's own answer adds a further record behind it.
    EXPECT_EQ(player->affectedByCards.front(), monster->affectedCards[0]);
    EXPECT_EQ(Reactions().runs, 1);
}

// An attack made directly on the player looks for cover by itself. A turn-end ability passes the
// ally by in the AllyCover cases, but here the trigger is OnTurnEnd as well and the ally takes the
// 2, going from 6 to 4.
TEST_F(DamageActions, AnAttackOnThePlayerStrikesALivingAllyOfThePathWhateverTheTrigger) {
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0);
    Card* ally = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 0, 6);
    game->selectedCards = {ally};
    Run(monster, monster->cardAbilityController->CoTriggerAttackOtherCard(
                     player, 2, Trigger::OnTurnEnd, false, DamageType::physical, true));
    EXPECT_EQ(ally->currentHealth(), 4);
    EXPECT_TRUE(player->damageRecievedThisTurn.empty());
}

TEST_F(DamageActions, AReflectTurnsTheTriggeringCardsDamageOnItself) {
    Card* mirror = Place(Name::Swordmaster, Class::Defense, Type::Item, 0, 0);
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 0, 6);
    Card* harmless = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 0, 6);
    Give(mirror, {Ability(Trigger::OnSelect, Action::Reflect, 1, {Filter::Specific_Self})});
    Give(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 2,
                           {Filter::Target_Player, Filter::DamageType_Fire})});
    // The third argument is the triggering card, whose own damage is turned back on it. The size
    // comes from the monster's ability (2) and not from the Reflect amount (1), and the fire
    // damage returns as energyDrain: 6 - 2 = 4.
    RunTrigger(mirror, Trigger::OnSelect, monster);
    ASSERT_EQ(monster->damageRecievedThisTurn.size(), 1u);
    EXPECT_EQ(monster->damageRecievedThisTurn[0].damageType, DamageType::energyDrain);
    EXPECT_EQ(monster->currentHealth(), 4);
    ASSERT_EQ(mirror->affectedCards.size(), 1u);
    EXPECT_EQ(mirror->affectedCards[0]->actionType, Action::Reflect);

    // A triggering card that was given no damage ability has nothing to turn back, so it gets
    // neither an entry nor a record.
    RunTrigger(mirror, Trigger::OnSelect, harmless);
    EXPECT_TRUE(harmless->damageRecievedThisTurn.empty());
    EXPECT_TRUE(harmless->affectedByCards.empty());
}

// The hit costs the ally 1 of its 5 health, and the attacker gains the 4 that remain: 3 + 4 = 7.
// The gain goes onto the health value itself.
TEST_F(DamageActions, ALeechingHitGainsTheHealthTheTargetHasLeft) {
    Card* vampire = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0, 3);
    Card* left4 = Place(Name::BlueCrystal, Class::Ally, Type::Ally, 1, 0, 5);
    Give(vampire, {Ability(Trigger::OnSelect, Action::DealDamageAndGainHealth, 7,
                           {Filter::Target_Card, Filter::Class_Ally})});
    RunTrigger(vampire, Trigger::OnSelect);
    EXPECT_EQ(left4->currentHealth(), 4);
    EXPECT_EQ(vampire->health, 7);
}

// The victim becomes the attacker: its 4 health are dealt in full to the monster and to the
// obstacle, 10 - 4 = 6 each, and the ability's amount of 3 plays no part in that damage. The
// attack records therefore sit on the victim, while the caster is named as the card that attached
// the ability.
TEST_F(DamageActions, AGivenUpCardsHealthStrikesEachOtherEnemyOnce) {
    Card* caster = Place(Name::Swordmaster, Class::Utility, Type::Spell, 0, 0);
    Card* victim = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 0, 4);
    Card* first = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 0, 10);
    Card* second = Place(Name::BlueCrystal, Class::Obstacle, Type::Item, 2, 1, 10);
    Give(caster, {Ability(Trigger::OnSelect, Action::DestroyAndDealHealthAsDamage, 3,
                          {Filter::Target_Card, Filter::Class_Ally})});
    RunTrigger(caster, Trigger::OnSelect);
    EXPECT_EQ(first->currentHealth(), 6);
    EXPECT_EQ(second->currentHealth(), 6);
    ASSERT_EQ(victim->affectedCards.size(), 3u);  // two attacks and the record
    EXPECT_EQ(victim->affectedByCards.size(), 1u);
    EXPECT_EQ(victim->affectedByCards[0]->cardThatAttachedAbility.Get(), caster);
}

TEST_F(DamageActions, TheDamageEstimateAndTheCoveringAlly) {
    Card* monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 1);
    Give(monster, {Ability(Trigger::OnSelect, Action::DealRandomDamage, 2, {Filter::Target_Player}),
                   Ability(Trigger::OnTurnEnd, Action::DealDamage, 3, {Filter::Target_Player})});
    // Without the flag the estimate covers the selection ability, with the random 2 counted as 1.
    // With the flag the turn-end 3 is added, 1 + 3 = 4. A null card gives 0.
    EXPECT_EQ(CardAbilityController::GetDamageFromCardAbility(monster, false), 1);
    EXPECT_EQ(CardAbilityController::GetDamageFromCardAbility(monster, true), 4);
    EXPECT_EQ(CardAbilityController::GetDamageFromCardAbility(nullptr, true), 0);

    Card* down = Place(Name::Swordmaster, Class::Ally, Type::Ally, 0, 0, 2);
    down->damageRecievedThisTurn.emplace_back(2, DamageType::physical);
    Card* up = Place(Name::Swordmaster, Class::Ally, Type::Ally, 0, 1, 2);
    // The search passes over the monster and the ally that is down, although both come earlier in
    // the path, and returns the living ally.
    game->selectedCards = {monster, down, up};
    EXPECT_EQ(CardAbilityController::CheckIfAllyIsInSelection(), up);
}

TEST_F(DamageActions, TheFilterNamesTheDamageKind) {
    using A = CardAbilityController;
    const auto with = [](std::vector<Filter> filters) {
        return Ability(Trigger::OnSelect, Action::DealDamage, 1, std::move(filters));
    };
    // A filter list that names no damage kind means physical. Fire gives way to ice and to
    // lightning, and its place in the list doesn't help it: it stands first in one case and last
    // in the other.
    EXPECT_EQ(A::GetFilterDamageType(with({})), DamageType::physical);
    EXPECT_EQ(A::GetFilterDamageType(with({Filter::DamageType_Fire, Filter::DamageType_Ice})),
              DamageType::ice);
    EXPECT_EQ(A::GetFilterDamageType(with({Filter::DamageType_Lightning, Filter::DamageType_Fire})),
              DamageType::lightning);
    // The two lookups differ on DamageType_All: GetFilterDamageType still answers physical, while
    // GetDamageTypeFromTargetFilter answers all, even with ice listed before it.
    EXPECT_EQ(A::GetFilterDamageType(with({Filter::DamageType_All})), DamageType::physical);
    EXPECT_EQ(
        A::GetDamageTypeFromTargetFilter(with({Filter::DamageType_Ice, Filter::DamageType_All})),
        DamageType::all);
    EXPECT_EQ(A::GetFilterImmunityType(with({Filter::DamageType_Lightning})),
              Card::ImmunityType::Lightning);
}

}  // namespace
