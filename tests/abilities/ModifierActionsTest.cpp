/*
 * Checks abilities that change other abilities: they multiply, grow, refilter or count down
 * amounts, and most of these changes can be taken back. The tests deal abilities to cards on a
 * small board, fire a trigger on the acting card and read the amounts from the live list and,
 * where it matters, from the card's current and original data copies. For an undo, a text snapshot
 * from Board() is taken after the setup and compared again once the records are revoked. The later
 * tests stack changes from two cards, to show that taking one back leaves the other in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/ActionTestBoard.h"
#include "platform/ObjectPool.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;

// An ally, a monster and an attack item are placed afresh for each test. Their classes differ, so
// a class filter picks exactly one of the three, until a test places more cards.
class ModifierActions : public ActionTestBoard {
protected:
    ModifierActions() {
        actor = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 1);
        monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 1);
        item = Place(Name::Dagger, Class::Attack, Type::Item, 2, 1);
    }

    // Keeps the ability order, so one comparison checks the changed amounts, their positions and
    // the neighbours that must stay as dealt.
    static std::vector<std::int32_t> Amounts(const std::vector<CardAbility>& abilities) {
        std::vector<std::int32_t> amounts;
        for (const CardAbility& ability : abilities) {
            amounts.push_back(ability.abilityActionAmount);
        }
        return amounts;
    }
    // A card with a null ability list gives an empty vector, so an expectation fails with a
    // readable message instead of dereferencing null.
    static std::vector<std::int32_t> Amounts(const Card* card) {
        return card->cardAbilities ? Amounts(*card->cardAbilities) : std::vector<std::int32_t>{};
    }

    Card* actor = nullptr;
    Card* monster = nullptr;
    Card* item = nullptr;
};

// ---- Target modifiers ----

TEST_F(ModifierActions, AMultiplierMultipliesTheTargetsDamageAndTheUndoDividesItBack) {
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::MultiplyAbilityActionAmount, 2, {F::Class_Monster})});
    // The Block between two damage abilities shows that the multiplier goes by the kind of action:
    // 3 and 4 become 6 and 8 while 5 stays. The last ability waits for OnHit, yet it is multiplied
    // when the actor's OnSelect fires.
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3, {F::Target_Player}),
                   Ability(Trigger::OnSelect, Action::Block, 5),
                   Ability(Trigger::OnHit, Action::DealRandomDamage, 4)});
    // Taken after dealing and before the trigger, because this is the state the undo has to return
    // to.
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    // The outer parentheses keep the preprocessor from splitting the braces at their commas into
    // extra macro arguments. A list of one element, as used further down, needs none.
    EXPECT_EQ(Amounts(monster), (std::vector<std::int32_t>{6, 5, 8}));
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("PathParticle"), 2)
        << "one white particle per multiplied ability";
    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

// 3 * 0 is 0, and no division brings the 3 back from that. The undo is expected to finish without
// dividing by zero and to leave the 0 standing.
TEST_F(ModifierActions, AMultiplierOfNothingLeavesNothingToDivideBack) {
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::MultiplyAbilityActionAmount, 0, {F::Class_Monster})});
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3)});
    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_EQ(Amounts(monster), std::vector<std::int32_t>{0});

    RevokeRecordsOf(actor);

    EXPECT_EQ(Amounts(monster), std::vector<std::int32_t>{0});
}

// The filters are added to a class filter for the monster. The two amount lists are the values
// expected after the trigger, in the live abilities and in the original data, and the indices are
// those of the abilities that got a record.
struct ChangeAmountCase {
    std::string name;
    std::int32_t amount;
    std::vector<F> abilityFilters;
    std::vector<std::int32_t> live;
    std::vector<std::int32_t> original;
    std::vector<std::int32_t> changedIndices;
};

class ChangeAbilityActionAmount : public ModifierActions,
                                  public ::testing::WithParamInterface<ChangeAmountCase> {};

TEST_P(ChangeAbilityActionAmount, GrowsThePickedAbilitiesAndTheUndoTakesTheGrowthBack) {
    const ChangeAmountCase& c = GetParam();
    std::vector<F> filters{F::Class_Monster};
    // The class filter comes first and picks the card; the filters of the case then pick abilities
    // on that card.
    filters.insert(filters.end(), c.abilityFilters.begin(), c.abilityFilters.end());
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmount, c.amount, filters)});
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3),
                   Ability(Trigger::OnSelect, Action::Block, 1),
                   Ability(Trigger::OnTurnEnd, Action::DealDamage, 2)});
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Amounts(monster), c.live);
    // The original data is read apart from the live list, because a permanent change writes there
    // as well, while an ordinary one leaves 3, 1, 2.
    EXPECT_EQ(Amounts(*monster->originalCardData->cardAbilities), c.original);
    std::vector<std::int32_t> changed;
    // The actor keeps one record per changed ability, in ability order. A case that changes
    // nothing must leave this list empty.
    for (const auto& record : actor->affectedCards) {
        changed.push_back(record->targetAbilityIndex);
    }
    EXPECT_EQ(changed, c.changedIndices);

    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
    // Compared on its own, so the undo of a permanent growth is proven on the original copy
    // whatever the board text contains.
    EXPECT_EQ(Amounts(*monster->originalCardData->cardAbilities),
              (std::vector<std::int32_t>{3, 1, 2}));
}

// The monster starts from 3, 1, 2. Adding 2 to the second and third ability gives 3, 3, 4 and
// leaves the original alone. The permanent case adds 1 to both damage abilities, 4, 1, 3 in the
// live list, and expects 5, 1, 2 in the original. Amounts of 0 and -1 change nothing and write no
// record. The closing lambda turns the case names into test names, so they must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeAbilityActionAmount,
    ::testing::Values(
        ChangeAmountCase{"SecondAndThird",
                         2,
                         {F::Specific_SecondAbility, F::Specific_ThirdAbility},
                         {3, 3, 4},
                         {3, 1, 2},
                         {1, 2}},
        ChangeAmountCase{"DamageAbilitiesPermanently",
                         1,
                         {F::Specific_DealDamageAbility, F::Specific_EffectIsPermanent},
                         {4, 1, 3},
                         {5, 1, 2},
                         {0, 2}},
        ChangeAmountCase{
            "NothingForAmountZero", 0, {F::Specific_AllAbilities}, {3, 1, 2}, {3, 1, 2}, {}},
        ChangeAmountCase{
            "NothingForANegativeAmount", -1, {F::Specific_AllAbilities}, {3, 1, 2}, {3, 1, 2}, {}}),
    [](const auto& p) { return p.param.name; });

TEST_F(ModifierActions, SelectionToAllWidensTheTargetsAbilitiesAndTheUndoResetsThem) {
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::ChangeAbilitySelectionToAll, 1, {F::Class_Monster})});
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3,
                           {F::Selection_Selected, F::Specific_After})});
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    // Neither of the dealt filters is left: Selection_All takes the place of the selection,
    // Specific_After is gone, and a filter is added that goes with the false flag on the monster's
    // record below.
    EXPECT_EQ((*monster->cardAbilities)[0].abilityTargetFilters,
              (std::vector<F>{F::Selection_All, F::Specific_targetCanNotRevokeAbilityEffect}));
    // The size is asserted first because the next line indexes into the list. The two flags
    // differ, so the monster's list and the actor's list hold separate records of this one change.
    ASSERT_EQ(monster->affectedByCards.size(), 1u);
    EXPECT_FALSE(monster->affectedByCards[0]->targetCardCanRevokeEffect);
    EXPECT_TRUE(actor->affectedCards.at(0)->targetCardCanRevokeEffect);

    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

TEST_F(ModifierActions, RemoveFilterTakesTheFilterTheAmountNamesOffEveryAbility) {
    const auto removed = F::Selection_Adjacent;
    // The amount carries the numeric value of a filter here and not a quantity, hence the cast.
    Deal(actor, {Ability(Trigger::OnSelect, Action::RemoveAbilitySpecificFilter,
                         static_cast<std::int32_t>(removed), {F::Class_Monster})});
    // The filter is dealt twice around another one, to show that both copies go and the one
    // between them stays. The second ability lacks it and must come through unchanged.
    Deal(monster,
         {Ability(Trigger::OnSelect, Action::DealDamage, 3, {removed, F::Target_Player, removed}),
          Ability(Trigger::OnHit, Action::Block, 1, {F::Specific_Self})});
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ((*monster->cardAbilities)[0].abilityTargetFilters, std::vector<F>{F::Target_Player});
    EXPECT_EQ((*monster->cardAbilities)[1].abilityTargetFilters, std::vector<F>{F::Specific_Self});
    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

TEST_F(ModifierActions, ACounterCountsDownInTheLiveAbilitiesAndInBothCopiesWithoutARecord) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeCounter, -1, {F::Class_Monster})});
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3),
                   Ability(Trigger::OnTurnStart, Action::Counter, 3)});

    // The counter goes from 3 to 3 + (-1) = 2 in three places: the live list and both data copies.
    // The damage ability in front of it keeps its 3.
    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Amounts(monster), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(Amounts(*monster->currentCardData->cardAbilities), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(Amounts(*monster->originalCardData->cardAbilities),
              (std::vector<std::int32_t>{3, 2}));
    // Without a record on the actor, revoking the actor's records has nothing to work from, so
    // this step stays. That sets a counter apart from the growths above.
    EXPECT_TRUE(actor->affectedCards.empty());
    EXPECT_FALSE(actor->wasActivated);
}

TEST_F(ModifierActions, ACounterMissingFromADamagedCopyIsSkippedAndLogged) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeCounter, -1, {F::Class_Monster})});
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3),
                   Ability(Trigger::OnTurnStart, Action::Counter, 3)});
    // The two copies are damaged in different ways: the current data loses index 1 altogether,
    // while the original keeps the index but holds another action there. Both the length and the
    // action type therefore have to be checked before a copy is written.
    monster->currentCardData->cardAbilities->pop_back();
    (*monster->originalCardData->cardAbilities)[1].abilityActionType = Action::Block;
    // Created before the trigger, so that the warnings logged during it are counted.
    testing_support::LogCapture log;

    RunTrigger(actor, Trigger::OnSelect);

    // The live counter still reaches 2. The current copy stays at its single 3 and the original
    // keeps 3, 3, and each of them costs one warning, which makes two.
    EXPECT_EQ(Amounts(monster), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(Amounts(*monster->currentCardData->cardAbilities), std::vector<std::int32_t>{3});
    EXPECT_EQ(Amounts(*monster->originalCardData->cardAbilities),
              (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 2);
}

// ---- Self modifiers ----

TEST_F(ModifierActions, DeckCountIsMultipliedByTheAmountAndByTheMultipliersOnTheCard) {
    // Three Attack cards and one Ally go into the deck, so counting the wrong class or the whole
    // deck would give another result.
    for (Class cardClass : {Class::Attack, Class::Attack, Class::Ally, Class::Attack}) {
        CardData data;
        data.cardClass = cardClass;
        progress->currentPlayerDeck->cards.emplace_back(data, 0);
    }
    Deal(item,
         {Ability(Trigger::OnSelect, Action::MultiplyAbilityActionAmount, 2, {F::Class_Ally})});
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmountByAmountOfCardTypeInDeck, 3,
                  {F::Class_Attack, F::Specific_SecondAbility}),
          Ability(Trigger::OnSelect, Action::Block, 1, {F::Specific_Self})});
    // Runs before the snapshot, so the multiplier belongs to the state that undoing the actor must
    // keep. It alters neither amount of the actor by itself, and shows up as a factor in the
    // growth below.
    RunTrigger(item, Trigger::OnSelect);
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    // The 2 is the item's multiplier, one 3 is the ability's amount and the other is the number of
    // Attack cards in the deck: 1 + 18 = 19. The second trigger must not add another 18.
    EXPECT_EQ(Amounts(actor), (std::vector<std::int32_t>{3, 1 + 2 * 3 * 3}));
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(Amounts(actor), (std::vector<std::int32_t>{3, 19})) << "guarded: once";

    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

TEST_F(ModifierActions, SelectedTypeCountsOnlyTheCardsSelectedBeforeTheActingCard) {
    Card* second = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0);
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmountByAmountOfSelectedCardType, 2,
                  {F::Class_Monster, F::Specific_FirstAbility})});
    // The place in the selection decides. The first monster stands before the actor and counts,
    // the second stands after it and does not, so the growth is 2 * 1 and the amount becomes 4.
    game->selectedCards = {monster, actor, second};

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{2 + 2});
    // The counted monster carries a record that points at the actor; the uncounted one carries
    // none.
    ASSERT_EQ(monster->affectedCards.size(), 1u);
    EXPECT_EQ(monster->affectedCards[0]->targetCard.Get(), actor);
    EXPECT_TRUE(second->affectedCards.empty());
    EXPECT_EQ(actor->affectedByCards.size(), 2u) << "the monster's record and the self record";
}

TEST_F(ModifierActions, SelectedTypeWithTheActingCardFirstCountsNothingButWritesItsPair) {
    Deal(actor,
         {Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmountByAmountOfSelectedCardType, 2,
                  {F::Class_Monster, F::Specific_FirstAbility})});
    // No monster stands before the actor, so the count is zero. The actor still gets its self
    // record in both lists and is marked as activated, although its amount stays 2.
    game->selectedCards = {actor, monster};

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{2});
    EXPECT_EQ(actor->affectedCards.size(), 1u);
    EXPECT_EQ(actor->affectedByCards.size(), 1u);
    EXPECT_TRUE(actor->wasActivated);
}

TEST_F(ModifierActions, MonstersDefeatedWritesItsPairEvenWhenNoneWas) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::IncreaseAbilityAmountByMonsterDefeated, 1,
                         {F::Specific_Self, F::Specific_FirstAbility})});

    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{1});
    EXPECT_EQ(actor->affectedCards.size(), 1u);
    EXPECT_TRUE(actor->wasActivated);

    // The same monster is listed twice and counts twice, while the item does not count: 1 + 1 * 2
    // = 3.
    game->killedCards = {monster, item, monster};
    // Even the zero count left a record behind. Both lists are emptied by hand so that the second
    // trigger starts from a card without records; the amount needs no reset, as it is still 1.
    actor->affectedCards.clear();
    actor->affectedByCards.clear();
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{3});
}

TEST_F(ModifierActions, PlayerHealthGrowsTheCardOnEveryTriggerAndTheUndoResetsIt) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmountByAmountOfPlayerHealth,
                         1, {F::Specific_Self, F::Specific_FirstAbility})});
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);
    RunTrigger(actor, Trigger::OnSelect);

    // The player's health on this board is 10. Unlike the deck count, this growth is not limited
    // to one time, so two triggers add 10 twice, each with its own record, and the undo has to
    // take back both.
    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{1 + 10 + 10});
    EXPECT_EQ(actor->affectedCards.size(), 2u);
    RevokeRecordsOf(actor);
    EXPECT_EQ(Board(), before);
}

// The amount belongs to the counting ability, which comes first on the card. The expected list
// holds that ability, unchanged, and then the Block that grows from 1.
struct CountCase {
    std::string name;
    Action action;
    std::int32_t amount;
    std::vector<std::int32_t> grownTo;
};

class SelfCount : public ModifierActions, public ::testing::WithParamInterface<CountCase> {};

// A board where each count is different: two selected cards, one of the player's hits of 2,
// 3 energy, a discarded living monster and a dead one, a next monster of health 4.
TEST_P(SelfCount, GrowsByItsCountWhenItPassesAndTheUndoResetsTheAbilities) {
    const CountCase& c = GetParam();
    Deal(actor, {Ability(Trigger::OnSelect, c.action, c.amount,
                         {F::Class_Monster, F::Specific_SecondAbility}),
                 Ability(Trigger::OnSelect, Action::Block, 1, {F::Specific_Self})});
    // The actor stands last in the selection, which decides what the case about the last selected
    // card's energy reads.
    game->selectedCards = {item, actor};
    DamageRecievedThisTurn hit(2, DamageType::physical);
    // Ties the hit to the monster, so its source is a card of the class named in the filter.
    hit.cardID = monster->cardID;
    player->damageRecievedThisTurn.push_back(hit);
    player->energy = 3;
    monster->health = 4;
    Card* discarded = MakeCard(Class::Monster, 2);
    Card* dead = MakeCard(Class::Monster, 0);
    dead->isDead = true;
    game->discardedCards = {discarded, dead};
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Amounts(actor), c.grownTo);
    // Some counting actions also leave records on the cards they count, as the energy test below
    // checks, so the undo covers the whole board and not the actor alone.
    RevokeEverything();
    EXPECT_EQ(Board(), before);
}

// The Block starts at 1 in each case. The card type case adds 1 for the single monster and ignores
// its amount of 5; damage adds 2, the living discarded monster 1, energy 3 and the next monster's
// health 4. Two selected cards times 3 give 1 + 6 = 7. With the actor itself last in the
// selection, the final case expects no growth.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelfCount,
    ::testing::Values(
        CountCase{"CardTypeCountsTargets",
                  Action::ChangeAbilityActionAmountByAmountOfCardType,
                  5,
                  {5, 2}},
        CountCase{"DamageTaken", Action::IncreaseAbilityAmountByDamageTakenThisTurn, 1, {1, 3}},
        CountCase{
            "MonstersDiscardedAlive", Action::IncreaseAbilityAmountByMonsterDiscarded, 1, {1, 2}},
        CountCase{
            "SelectedCardsTimesAmount", Action::IncreaseAbilityAmountBySelectedCards, 3, {3, 7}},
        CountCase{
            "PlayerEnergy", Action::ChangeAbilityActionAmountByAmountOfPlayerEnergy, 1, {1, 4}},
        CountCase{"NextMonsterHealth",
                  Action::ChangeAbilityActionAmountByAmountOfNextMonsterHealth,
                  1,
                  {1, 5}},
        CountCase{"EnergyOfTheLastSelected",
                  Action::ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType,
                  1,
                  {1, 1}}),
    [](const auto& p) { return p.param.name; });

TEST_F(ModifierActions, EnergyOfTheLastSelectedCardIsTakenBackExactlyByItsOwnRecord) {
    Deal(actor, {Ability(Trigger::OnSelect,
                         Action::ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType, 1,
                         {F::Specific_Self, F::Specific_FirstAbility})});
    item->energy = 3;
    // The item is last this time, so its 3 energy counts and the amount becomes 1 + 3 = 4.
    game->selectedCards = {actor, item};
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{4});
    // The change is spread over two cards: the item and the actor each hold a record of something
    // they affected, while the actor is listed as affected just once.
    EXPECT_EQ(item->affectedCards.size(), 1u);
    EXPECT_EQ(actor->affectedByCards.size(), 1u);
    EXPECT_EQ(actor->affectedCards.size(), 1u);
    RevokeEverything();
    EXPECT_EQ(Board(), before);
}

TEST_F(ModifierActions, EnergyOfTheLastSelectedDoesNothingWithoutASelection) {
    Deal(actor, {Ability(Trigger::OnSelect,
                         Action::ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType, 1,
                         {F::Specific_Self, F::Specific_FirstAbility})});
    const std::string before = Board();

    // The selection is empty, so there is no last card whose energy could be read, and the trigger
    // must pass without a trace on the board.
    RunTrigger(actor, Trigger::OnSelect);

    EXPECT_EQ(Board(), before);
}

TEST_F(ModifierActions, DamagePreventedGrowsByTheBlockedCardsDamageOnlyWithATriggeringCard) {
    Deal(actor, {Ability(Trigger::OnCardBlocked, Action::ChangeAbilityActionAmountByDamagePrevented,
                         1, {F::Specific_Self, F::Specific_FirstAbility})});
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3, {F::Target_Player}),
                   Ability(Trigger::OnTurnEnd, Action::DealDamage, 2, {F::Target_Player})});

    // Fired without a triggering card, so there is no blocked damage to read and the amount stays
    // 1.
    RunTrigger(actor, Trigger::OnCardBlocked);
    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{1});

    const std::string before = Board();
    // The third argument is the card that was blocked. Both of its damage abilities count,
    // whatever their trigger: 1 + 3 + 2 = 6.
    RunTrigger(actor, Trigger::OnCardBlocked, monster);
    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{6});
    ASSERT_EQ(actor->affectedCards.size(), 1u);
    EXPECT_EQ(actor->affectedCards[0], actor->affectedByCards.at(0)) << "one record, both lists";
    EXPECT_EQ(actor->affectedCards[0]->cardThatTriggeredThisAbility.Get(), monster);

    RevokeEverything();
    EXPECT_EQ(Board(), before);
}

// ---- Taking back one change keeps the others ----

TEST_F(ModifierActions, TakingBackAFilterChangeKeepsAnotherCardsMultiplier) {
    Deal(item,
         {Ability(Trigger::OnSelect, Action::MultiplyAbilityActionAmount, 2, {F::Class_Monster})});
    Deal(actor, {Ability(Trigger::OnSelect, Action::RemoveAbilitySpecificFilter,
                         static_cast<std::int32_t>(F::Target_Player), {F::Class_Monster})});
    Deal(monster, {Ability(Trigger::OnSelect, Action::DealDamage, 3, {F::Target_Player})});
    // The multiplier runs before the snapshot and raises 3 to 6. The undo must put the filter back
    // without also returning the amount to 3.
    RunTrigger(item, Trigger::OnSelect);
    const std::string before = Board();

    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_TRUE((*monster->cardAbilities)[0].abilityTargetFilters.empty());
    RevokeRecordsOf(actor);

    EXPECT_EQ(Board(), before);
    EXPECT_EQ(Amounts(monster), std::vector<std::int32_t>{6});
}

TEST_F(ModifierActions, TakingBackAGrowthKeepsWhatAnotherCardAddedSince) {
    Deal(actor, {Ability(Trigger::OnSelect, Action::IncreaseAbilityAmountBySelectedCards, 1,
                         {F::Specific_Self, F::Specific_FirstAbility})});
    Deal(item, {Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmount, 5,
                        {F::Class_Ally, F::Specific_FirstAbility})});
    game->selectedCards = {monster, actor};
    RunTrigger(actor, Trigger::OnSelect);
    RunTrigger(item, Trigger::OnSelect);
    // The actor adds 1 for each of two selected cards and the item adds 5, which makes 8. The undo
    // may subtract only its own 2, leaving 6; writing back the dealt amount would lose the item's
    // 5.
    ASSERT_EQ(Amounts(actor), std::vector<std::int32_t>{1 + 2 + 5});

    RevokeRecordsOf(actor);

    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{1 + 5});
}

// ---- The ability reset and the auras ----

TEST_F(ModifierActions, TheAbilityResetLetsTheAurasReachTheCardAgain) {
    Card* aura = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0);
    Deal(aura, {Ability(Trigger::Aura, Action::ChangeAbilityActionAmount, 1,
                        {F::Class_Ally, F::Specific_FirstAbility})});
    Deal(actor, {Ability(Trigger::OnSelect, Action::IncreaseAbilityAmountBySelectedCards, 1,
                         {F::Specific_Self, F::Specific_FirstAbility})});
    RunTrigger(aura, Trigger::Aura);
    ASSERT_EQ(Amounts(actor), std::vector<std::int32_t>{2});
    game->selectedCards = {monster, item, actor};

    // The aura has already raised the ability's own amount to 2, so three selected cards add 3 * 2
    // and the ability ends at 8.
    RunTrigger(actor, Trigger::OnSelect);
    ASSERT_EQ(Amounts(actor), std::vector<std::int32_t>{2 + 3 * 2});
    // The card's reset: its abilities as dealt, and the aura's change once more.
    const auto own = actor->affectedCards.back();
    RunOnGame(actor->cardAbilityController->CoRevokeAbility(own, true));

    EXPECT_EQ(Amounts(actor), std::vector<std::int32_t>{2}) << "original 1 and the aura's 1";
    // The aura reaches the card a second time during the reset. Its earlier record must not remain
    // beside the new one, so exactly one may be left.
    std::int32_t auraRecords = 0;
    for (const auto& record : actor->affectedByCards) {
        auraRecords += record->affectingCard.Get() == aura ? 1 : 0;
    }
    EXPECT_EQ(auraRecords, 1);
}

}  // namespace
