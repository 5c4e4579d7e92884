// The worn items that act when a card hits the player, when a blocked card hits, and when an
// ability's hit makes a card bleed or gives energy: what each changes on the board, what it
// registers, and that the registry's undo gives the board back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/ItemEffectsBoard.h"

namespace {

using namespace card_test;
using namespace item_test;

// ---- SwiftShoes and IronHelmet ----

struct GuardCase {
    std::string name;
    Item item;
};

class DefensiveItem : public ItemEffects, public ::testing::WithParamInterface<GuardCase> {};

// Here first is the whole path, which matters for SwiftShoes, since a path of two cards keeps it
// from registering. The second card hits from outside the path.
TEST_P(DefensiveItem, RegistersAgainstTheFirstHitterOfTheTurnOnly) {
    const Item item = GetParam().item;
    Wear(item);
    Card* first = Attacker(0, 0, 3);
    Card* second = Attacker(1, 0, 3);
    game->selectedCards = {first};

    CheckAttack(first);
    // The entry made for first must block this call. Without that limit Entries would be 2 and
    // second would be marked as well.
    CheckAttack(second);

    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(first, item));
    EXPECT_FALSE(equipment->CheckIfCardHasActiveEquipmentEffect(second, item));
    EXPECT_EQ(Entries(item), 1);
    EXPECT_EQ(Shown(item), 1);

    // Its undo is the removal: the next hitter of the turn gets the item again.
    Run(first, equipment->CoRevokeActiveEquipmentEffect(first, item, false));
    EXPECT_EQ(Entries(item), 0);
    // The limit lasts as long as the entry does: the same call that did nothing above now
    // registers second.
    CheckAttack(second);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(second, item));
}

INSTANTIATE_TEST_SUITE_P(Items, DefensiveItem,
                         ::testing::Values(GuardCase{"SwiftShoes", Item::SwiftShoes},
                                           GuardCase{"IronHelmet", Item::IronHelmet}),
                         [](const auto& param) { return param.param.name; });

// With two cards in selectedCards the item must leave no entry and no display, although no earlier
// hit has used it up this turn.
TEST_F(ItemEffects, SwiftShoesKeepOutOfAPathOfTwoCards) {
    Wear(Item::SwiftShoes);
    Card* first = Attacker(0, 0, 3);
    Card* second = Attacker(1, 0, 3);
    game->selectedCards = {first, second};
    CheckAttack(second);
    EXPECT_EQ(Entries(Item::SwiftShoes), 0);
    EXPECT_EQ(Shown(Item::SwiftShoes), 0);
}

// The last argument of CoCheckPlayerAttack marks the hit as an energy drain. All three defensive
// items are worn and the registry starts empty, so a single entry from any of them fails the test.
TEST_F(ItemEffects, AnEnergyDrainStartsNoDefensiveItem) {
    Wear(Item::SwiftShoes);
    Wear(Item::IronHelmet);
    Wear(Item::ReflectingArmor);
    Card* attacker = Attacker(0, 0, 3);
    game->selectedCards = {attacker};
    RunOnGame(equipment->CoCheckPlayerAttack([](bool) {}, attacker, true));
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

// ---- ReflectingArmor ----

struct ReflectCase {
    std::string name;
    std::int32_t attack;
    std::int32_t turn;
    // The smaller of attack and 2: an attack of 3 or 5 gives 2, an attack of 1 gives 1.
    std::int32_t reflected;  // 0: registered, no hit
};

class ReflectingArmor : public ItemEffects, public ::testing::WithParamInterface<ReflectCase> {};

// The attacker is itself a candidate, next to the living obstacle and monster, so a reflection may
// land on the card that made the attack. The monster at zero health and the ally are not
// candidates.
TEST_P(ReflectingArmor, ReflectsAtMostTwoOntoASeededMonsterOrObstacle) {
    const ReflectCase& c = GetParam();
    Wear(Item::ReflectingArmor);
    game->turnCounter = c.turn;
    Card* attacker = Attacker(0, 0, c.attack);
    Card* obstacle = AddCard(Class::Obstacle, 1, 0);
    Card* dead = AddCard(Class::Monster, 2, 0, 0);
    AddCard(Class::Ally, 0, 1);
    Card* monster = AddCard(Class::Monster, 1, 1);
    (void)dead;
    // The draw gives an index, so this list must hold the candidates in the order the routine goes
    // through them, here the order in which they were added. Putting the dead monster or the ally
    // in it would change both the range and the card picked.
    Card* chosen = Drawn({attacker, obstacle, monster});
    game->selectedCards = {attacker};

    CheckAttack(attacker);

    // ASSERT ends the test here, because EntryOf returns null without an entry and the next line
    // dereferences it.
    ASSERT_EQ(Entries(Item::ReflectingArmor), 1);
    EXPECT_EQ(EntryOf(Item::ReflectingArmor)->cardID, attacker->cardID);
    // The reflected hit is logged with the attacker's cardID as its source, even when the draw
    // picks the attacker itself, so HitsBy is asked for the attacker's hits on chosen.
    const auto hits = HitsBy(chosen, attacker);
    if (c.reflected == 0) {
        EXPECT_TRUE(hits.empty());
        EXPECT_EQ(Shown(Item::ReflectingArmor), 0);
        return;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].amount, c.reflected);
    EXPECT_EQ(hits[0].damageType, DamageType::physical);
    EXPECT_EQ(Shown(Item::ReflectingArmor), 1);

    // Once per turn: a second hitter reflects nothing.
    Card* later = Attacker(2, 2, 3);
    CheckAttack(later);
    EXPECT_EQ(Entries(Item::ReflectingArmor), 1);
    EXPECT_TRUE(later->otherAttackedCards.empty());
}

INSTANTIATE_TEST_SUITE_P(Amounts, ReflectingArmor,
                         ::testing::Values(ReflectCase{"ThreeReflectsTwo", 3, 0, 2},
                                           ReflectCase{"OneReflectsOne", 1, 1, 1},
                                           ReflectCase{"AnotherTurnAnotherDraw", 5, 4, 2},
                                           ReflectCase{"NoAbilityDamageRegistersOnly", 0, 2, 0}),
                         [](const auto& param) { return param.param.name; });

TEST_F(ItemEffects, ReflectingArmorWithNoLivingMonsterRegistersNothing) {
    Wear(Item::ReflectingArmor);
    // Made off the board, so the attacker cannot be a candidate for its own reflection. The one
    // monster on the board has zero health, which leaves the draw nothing to pick.
    Card* attacker = MakeCard(Class::Monster, 5);
    attacker->cardAbilities = std::vector<CardAbility>{
        Ability(Trigger::OnSelect, Action::DealDamage, 3, {Filter::Target_Player})};
    AddCard(Class::Monster, 0, 0, 0);
    CheckAttack(attacker);
    // An attack of zero still registers the armor, but an empty list of candidates must not.
    EXPECT_EQ(Entries(Item::ReflectingArmor), 0);
}

// ---- MithrilChainmail ----

struct ChainmailCase {
    std::string name;
    std::int32_t boardMonsters;  // monsters and obstacles on the board besides the blocked card
    std::int32_t attack;
    std::int32_t turn;
    // Depends on the number of candidates and not on the attack: two or more register, even with
    // an attack of zero, while one or none ends the routine without an entry.
    bool registers;
};

class MithrilChainmail : public ItemEffects, public ::testing::WithParamInterface<ChainmailCase> {};

TEST_P(MithrilChainmail, DeflectsTheBlockedAmountNeverOntoTheFirstCard) {
    const ChainmailCase& c = GetParam();
    Wear(Item::MithrilChainmail);
    game->turnCounter = c.turn;
    std::vector<Card*> candidates;
    // Classes alternate and places fill rows of three: n = 0 is a monster at (0, 0), n = 1 an
    // obstacle with zero health at (1, 0), n = 3 an obstacle at (0, 1).
    for (std::int32_t n = 0; n < c.boardMonsters; ++n) {
        // A card at zero is still a candidate.
        candidates.push_back(
            AddCard(n % 2 ? Class::Obstacle : Class::Monster, n % 3, n / 3, n == 1 ? 0 : 5));
    }
    Card* blocked = MakeCard(Class::Monster, 5);
    blocked->cardAbilities = std::vector<CardAbility>{
        Ability(Trigger::OnSelect, Action::DealDamage, c.attack, {Filter::Target_Player})};
    blocked->isBlocked = true;

    Run(blocked, equipment->CoMithrilChainmail(blocked));

    EXPECT_EQ(Entries(Item::MithrilChainmail), c.registers ? 1 : 0);
    if (!c.registers) {
        EXPECT_TRUE(blocked->otherAttackedCards.empty());
        return;
    }
    EXPECT_EQ(EntryOf(Item::MithrilChainmail)->cardID, blocked->cardID);
    if (c.attack == 0) {
        EXPECT_TRUE(blocked->otherAttackedCards.empty());
        return;
    }
    // The draw starts at index 1, so the first candidate cannot be hit. With two candidates
    // Next(1, 2) can only give 1, the obstacle at zero health; with five the index lies between 1
    // and 4.
    Card* chosen = Drawn(candidates, 1);
    ASSERT_NE(chosen, candidates.front());
    const auto hits = HitsBy(chosen, blocked);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].amount, c.attack);
    EXPECT_TRUE(HitsBy(candidates.front(), blocked).empty());
    EXPECT_EQ(Shown(Item::MithrilChainmail), 1);

    // Once per card.
    Run(blocked, equipment->CoMithrilChainmail(blocked));
    // Counted on the blocked card, so a second hit would show no matter which candidate it landed
    // on.
    EXPECT_EQ(blocked->otherAttackedCards.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, MithrilChainmail,
    ::testing::Values(ChainmailCase{"ThreeCandidates", 3, 3, 0, true},
                      ChainmailCase{"FiveCandidatesLaterTurn", 5, 2, 7, true},
                      ChainmailCase{"TwoCandidatesHitTheSecond", 2, 4, 3, true},
                      ChainmailCase{"ZeroDamageRegistersOnly", 3, 0, 0, true},
                      ChainmailCase{"OneCandidateEndsWithoutAHit", 1, 3, 0, false},
                      ChainmailCase{"NoCandidate", 0, 3, 0, false}),
    [](const auto& param) { return param.param.name; });

// ---- Battery2 and Whetstone2: the entry only limits the registration ----

struct OncePerCardCase {
    std::string name;
    Item item;
    bool targetsItself;
};

class OncePerCardItem : public ItemEffects,
                        public ::testing::WithParamInterface<OncePerCardCase> {};

TEST_P(OncePerCardItem, RegistersAndShowsOncePerCard) {
    const OncePerCardCase& c = GetParam();
    Card* card = AddCard(Class::Monster, 0, 0);
    // Both marks are set in either case, so one board serves both items: the shock for Battery2,
    // the bleed for Whetstone2.
    card->isShocked = true;
    card->hasBleed = true;
    auto run = [&] {
        Run(card, c.item == Item::Battery2 ? equipment->CoBattery2(card)
                                           : equipment->CoWhetstone2(card, false));
    };
    run();
    run();
    ASSERT_EQ(Entries(c.item), 1);
    EXPECT_EQ(EntryOf(c.item)->cardID, card->cardID);
    // Battery2 names the card as source and as target. Whetstone2 has no target, and its
    // targetCardID stays at -1.
    EXPECT_EQ(EntryOf(c.item)->targetCardID, c.targetsItself ? card->cardID : -1);
    EXPECT_EQ(Shown(c.item), 1);
    EXPECT_EQ(card->currentHealth(), 5);

    Run(card, equipment->CoRevokeActiveEquipmentEffect(card, c.item, false));
    EXPECT_EQ(Entries(c.item), 0);
}

INSTANTIATE_TEST_SUITE_P(Items, OncePerCardItem,
                         ::testing::Values(OncePerCardCase{"Battery2", Item::Battery2, true},
                                           OncePerCardCase{"Whetstone2", Item::Whetstone2, false}),
                         [](const auto& param) { return param.param.name; });

// The second argument of CoWhetstone2 marks the preview. The entry is still made there; only the
// display on the panel is held back.
TEST_F(ItemEffects, Whetstone2InThePreviewShowsNothing) {
    Card* card = AddCard(Class::Monster, 0, 0);
    card->hasBleed = true;
    Run(card, equipment->CoWhetstone2(card, true));
    EXPECT_EQ(Entries(Item::Whetstone2), 1);
    EXPECT_EQ(Shown(Item::Whetstone2), 0);
}

// ---- Whetstone1 (and Whetstone4 after it) ----

struct BleedCase {
    std::string name;
    bool bleedAfterHit;  // the attacking ability carries Specific_After
    bool wearWhetstone4;
};

class Whetstone1 : public ItemEffects, public ::testing::WithParamInterface<BleedCase> {};

TEST_P(Whetstone1, TheFirstMonsterStruckBleedsAndTheUndoStopsIt) {
    const BleedCase& c = GetParam();
    if (c.wearWhetstone4) {
        Wear(Item::Whetstone4);
    }
    Card* weapon = AddCard(Class::Attack, 0, 0);
    CardAbility hit = Ability(Trigger::OnSelect, Action::DealDamage, 2);
    // The filter puts the bleed after the hit and changes the source of the entry with it: the
    // struck card answers instead of the weapon. The undo below has to be started with that same
    // card.
    if (c.bleedAfterHit) {
        hit.abilityTargetFilters.push_back(Filter::Specific_After);
    }
    weapon->cardAbilities = std::vector<CardAbility>{hit};
    Card* first = AddCard(Class::Monster, 1, 0);
    Card* second = AddCard(Class::Monster, 2, 0);

    Run(first, equipment->CoWhetstone1(first, weapon, hit, false));
    // The second monster must stay without bleed in every case. Where the bleed comes after the
    // hit, the entry stands under first, so a check for an entry under the weapon alone would let
    // second bleed.
    Run(second, equipment->CoWhetstone1(second, weapon, hit, false));

    EXPECT_TRUE(first->hasBleed);
    // The bleed is kept in two places, on the card and in its current card data. Both must be set
    // here and both cleared by the undo.
    EXPECT_TRUE(first->currentCardData->hasBleed);
    EXPECT_FALSE(second->hasBleed);
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 1);
    ASSERT_EQ(Entries(Item::Whetstone1), 1);
    const Card* source = c.bleedAfterHit ? first : weapon;
    EXPECT_EQ(EntryOf(Item::Whetstone1)->cardID, source->cardID);
    EXPECT_EQ(EntryOf(Item::Whetstone1)->targetCardID, first->cardID);
    EXPECT_EQ(Shown(Item::Whetstone1), 1);
    EXPECT_EQ(first->hasCurse, c.wearWhetstone4);
    EXPECT_EQ(Entries(Item::Whetstone4), c.wearWhetstone4 ? 1 : 0);
    if (c.wearWhetstone4) {
        // The weapon has no bleed of its own, so the cursed card answers for the curse.
        EXPECT_EQ(EntryOf(Item::Whetstone4)->cardID, first->cardID);
        EXPECT_EQ(EntryOf(Item::Whetstone4)->targetCardID, first->cardID);
    }

    Run(first, equipment->CoRevokeActiveEquipmentEffect(const_cast<Card*>(source), Item::Whetstone1,
                                                        false));
    EXPECT_FALSE(first->hasBleed);
    EXPECT_FALSE(first->currentCardData->hasBleed);
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 0);
    EXPECT_EQ(Entries(Item::Whetstone1), 0);
    if (c.wearWhetstone4) {
        // Whetstone4 has an entry of its own with first as its source, so it needs a second undo.
        // The one above was started with the weapon.
        Run(first, equipment->CoRevokeActiveEquipmentEffect(first, Item::Whetstone4, false));
        EXPECT_FALSE(first->hasCurse);
        EXPECT_EQ(Entries(Item::Whetstone4), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, Whetstone1,
                         ::testing::Values(BleedCase{"AttackerAnswers", false, false},
                                           BleedCase{"BleedAfterTheHitIsTheCardsOwn", true, false},
                                           BleedCase{"Whetstone4CursesTheBleedingCard", false,
                                                     true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(ItemEffects, Whetstone1LeavesObstaclesAndBleedingMonstersAlone) {
    Card* obstacle = AddCard(Class::Obstacle, 0, 0);
    Card* bleeding = AddCard(Class::Monster, 1, 0);
    // Set directly on the card, so the task counter stays at 0. The routine must neither register
    // this monster nor count it.
    bleeding->hasBleed = true;
    Run(obstacle, equipment->CoWhetstone1(obstacle, player, CardAbility{}, false));
    Run(bleeding, equipment->CoWhetstone1(bleeding, player, CardAbility{}, false));
    EXPECT_FALSE(obstacle->hasBleed);
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 0);
}

TEST_F(ItemEffects, Whetstone4CursesOnBehalfOfAnAttackerWhoseBleedComesFirst) {
    Wear(Item::Whetstone4);
    Card* bleeder = AddCard(Class::Monster, 0, 0);
    // The attacker's own first ability is a Bleed, so the curse is registered under the attacker.
    // The weapon in the test above has only DealDamage, and there the entry went to the cursed
    // card.
    bleeder->cardAbilities = std::vector<CardAbility>{Ability(Trigger::OnSelect, Action::Bleed, 1)};
    Card* target = AddCard(Class::Monster, 1, 0);
    Run(target, equipment->CoWhetstone1(target, bleeder, CardAbility{}, false));
    ASSERT_EQ(Entries(Item::Whetstone4), 1);
    EXPECT_EQ(EntryOf(Item::Whetstone4)->cardID, bleeder->cardID);
    EXPECT_TRUE(target->hasCurse);
}

// ---- CultistRobe3 ----

struct EnergyCase {
    std::string name;
    std::int32_t energy;
    // The real gain, which is the smaller of 1 and the room below the maximum of 5: energy 3 gives
    // 1, energy 5 gives 0.
    std::int32_t restored;
};

class CultistRobe3 : public ItemEffects, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(CultistRobe3, EveryHitOnThePlayerGivesAnEnergyBelowTheMaximum) {
    const EnergyCase& c = GetParam();
    progress->currentPlayerDeck->playerEnergy = 5;
    player->energy = c.energy;
    Card* hitter = Attacker(0, 0, 2);

    Run(hitter, equipment->CoCultistRobe3(hitter));

    EXPECT_EQ(player->currentEnergy(), c.energy + c.restored);
    EXPECT_EQ(tasks->amountOfEnergyGainedThroughAttacks, c.restored);
    ASSERT_EQ(Entries(Item::CultistRobe3), 1);
    EXPECT_EQ(EntryOf(Item::CultistRobe3)->cardID, hitter->cardID);
    // The entry keeps what was really gained. An undo that took back a fixed 1 would leave 4
    // instead of 5 in the case at the maximum.
    EXPECT_EQ(EntryOf(Item::CultistRobe3)->energyRestored, c.restored);
    EXPECT_EQ(Shown(Item::CultistRobe3), 1);

    Run(hitter, equipment->CoRevokeActiveEquipmentEffect(hitter, Item::CultistRobe3, false));
    EXPECT_EQ(player->currentEnergy(), c.energy);
    EXPECT_EQ(tasks->amountOfEnergyGainedThroughAttacks, 0);
    EXPECT_EQ(Entries(Item::CultistRobe3), 0);
}

INSTANTIATE_TEST_SUITE_P(Energy, CultistRobe3,
                         ::testing::Values(EnergyCase{"BelowTheMaximum", 3, 1},
                                           EnergyCase{"AtTheMaximumRegistersZero", 5, 0}),
                         [](const auto& param) { return param.param.name; });

// Two runs from the same card take the energy from 1 to 2 to 3 and leave two entries, so an
// existing entry must not block the next gain.
TEST_F(ItemEffects, CultistRobe3HasNoOncePerLimit) {
    progress->currentPlayerDeck->playerEnergy = 5;
    player->energy = 1;
    Card* hitter = Attacker(0, 0, 2);
    Run(hitter, equipment->CoCultistRobe3(hitter));
    Run(hitter, equipment->CoCultistRobe3(hitter));
    EXPECT_EQ(Entries(Item::CultistRobe3), 2);
    EXPECT_EQ(player->currentEnergy(), 3);
}

}  // namespace
