/*
 * Checks which cards a list of target filters lets through, and in what order, on one fixed board
 * of nine cards plus the player. Filter() gives the acting card a single ability with the filters
 * under test, runs its controller over the candidates and returns names, which the table and many
 * single tests compare with a written list. Positional filters depend on the acting card's index
 * in game->selectedCards, so a test that changes the path does so before filtering. The later
 * tests call the controller directly for abilities picked out of a list, the already-affected
 * check and hidden symbols.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "run/GameFeedbackHooks.h"

namespace {

using namespace ability_test;

// The fixture board (x to the right, y down), with the acting card E in the centre:
//   Dagger        GoblinKing1   Chest
//   Sword         Swordmaster   SpikedShield
//   RitualDagger  SturdyDoor    Potion
// and the player card. The path, in selection order: Dagger, Sword, Swordmaster, SturdyDoor.
class TargetFilterBoard : public AbilityTestBoard {
protected:
    TargetFilterBoard() {
        player->name = "Player";
        // The order of these calls is the board order that kBoard repeats, and the last argument
        // is the value the filters compare. GoblinKing1 and Sword both get 8 so that HighestValue
        // meets a tie. The acting card comes fifth, at index 4, which the TwoRandom test uses as
        // its seed, so moving a line here changes expectations further down.
        dagger = Place(Name::Dagger, Class::Attack, Type::Item, 0, 0, 3);
        king = Place(Name::GoblinKing1, Class::Monster, Type::Boss, 1, 0, 8);
        chest = Place(Name::Chest, Class::Treasure, Type::Item, 2, 0, 1);
        sword = Place(Name::Sword, Class::Attack, Type::Item, 0, 1, 8);
        acting = Place(Name::Swordmaster, Class::Ally, Type::Ally, 1, 1, 4);
        shield = Place(Name::SpikedShield, Class::Defense, Type::Item, 2, 1, 5);
        ritual = Place(Name::RitualDagger, Class::Attack, Type::Spell, 0, 2, 2);
        door = Place(Name::SturdyDoor, Class::Obstacle, Type::Minion, 1, 2, 6);
        potion = Place(Name::Potion, Class::Utility, Type::Item, 2, 2, 2);
        // Each mark below is set on a single card, so a state filter that reads the wrong flag
        // gives a visibly different name.
        king->isFrozen = true;
        chest->isUnlocked = true;
        sword->isShocked = true;
        shield->isBlocked = true;
        ritual->hasCurse = true;
        ritual->hasBleed = true;
        // Two points of damage against a value of 2 leave Potion at 0, which is why
        // HealthAboveZero drops it.
        potion->damageRecievedThisTurn.emplace_back(2, DamageType::physical);
        potion->isPermanent = true;
        // Two damage abilities under different triggers make CanAttack list Sword twice, since
        // that filter adds a card once for each ability that matches.
        sword->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage),
                                           Ability(Trigger::OnHit, Action::DealRandomDamage)};
        door->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage)};
        chest->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::Consume)};
        // The acting card has path index 2: Sword at 1 is its Previous, SturdyDoor at 3 its Next,
        // and being neither at 0 nor at the end it makes First and Last come out empty.
        game->selectedCards = {dagger, sword, acting, door};
    }

    // The candidates: the board in board order, then the player card.
    std::vector<Card*> Candidates() const {
        // A copy, so that adding the player leaves game->cards at its nine cards.
        std::vector<Card*> candidates = game->cards;
        candidates.push_back(player);
        return candidates;
    }

    // Replaces the acting card's whole ability list, so abilities a test stored there earlier are
    // gone after the call. State kept outside that list survives, such as the controller's random
    // generator, and several tests call this twice to see exactly that. The action is None because
    // only the choice of targets matters.
    std::vector<std::string> Filter(std::vector<card_test::Filter> filters,
                                    Trigger trigger = Trigger::OnSelect) {
        acting->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::None, 1, filters)};
        // The closing false is the next-turn preview flag. The test of that flag calls the
        // controller itself, because this helper cannot switch it on.
        return Names(acting->cardAbilityController->GetFilteredTargetCards(
            Candidates(), acting->cardAbilities->front(), trigger, false));
    }

    Card* dagger = nullptr;
    Card* king = nullptr;
    Card* chest = nullptr;
    Card* sword = nullptr;
    Card* acting = nullptr;
    Card* shield = nullptr;
    Card* ritual = nullptr;
    Card* door = nullptr;
    Card* potion = nullptr;
};

// One row of the table. The name becomes part of the GoogleTest test name, so it must be unique
// and hold only letters, digits and underscores. The order and the repeats in the expected list
// count, because whole vectors are compared.
struct FilterCase {
    std::string name;
    std::vector<card_test::Filter> filters;
    std::vector<std::string> expected;
    // The acting card is taken off the path first (its selection index is then -1).
    bool actingNotSelected = false;
};

// GoogleTest prints parameters through this operator, so a failing row shows its name instead of a
// dump of bytes.
std::ostream& operator<<(std::ostream& out, const FilterCase& c) {
    return out << c.name;
}

using F = card_test::Filter;
// Must stay above kFilterCases: the table calls BoardAndPlayer() while globals are being
// initialised, and within one source file that happens in order of definition. Placed below, this
// list would still be empty when copied.
const std::vector<std::string> kBoard{"Dagger",       "GoblinKing1", "Chest",
                                      "Sword",        "Swordmaster", "SpikedShield",
                                      "RitualDagger", "SturdyDoor",  "Potion"};

// The player goes last, as in Candidates(), so the result is what an empty filter list should
// return.
std::vector<std::string> BoardAndPlayer() {
    std::vector<std::string> all = kBoard;
    all.push_back("Player");
    return all;
}

// Class, type or name filters of one group widen each other, while different groups narrow in
// turn. Target_Player puts the player in place of the list, so it yields the player after
// Selected, but nothing when Selected follows it. Before compares path indexes: cards off the path
// count as -1, below the acting card's 2, and so stay in. With the acting card itself at -1
// nothing is lower and Before is empty, while Next looks at -1 + 1 = 0 and finds Dagger.
// Target_Card is added where the player would otherwise remain in the result.
const FilterCase kFilterCases[] = {
    {"NoFilterKeepsEveryCandidate", {}, BoardAndPlayer()},
    {"TargetCardDropsThePlayer", {F::Target_Card}, kBoard},
    {"TargetPlayerIsThePlayerAlone", {F::Target_Player}, {"Player"}},
    {"PlayerThenSelectedIsEmpty", {F::Target_Player, F::Selection_Selected}, {}},
    {"SelectedThenPlayerIsThePlayer", {F::Selection_Selected, F::Target_Player}, {"Player"}},
    {"SelectedInBoardOrder",
     {F::Selection_Selected},
     {"Dagger", "Sword", "Swordmaster", "SturdyDoor"}},
    {"NotSelected",
     {F::Selection_NotSelected, F::Target_Card},
     {"GoblinKing1", "Chest", "SpikedShield", "RitualDagger", "Potion"}},
    {"SelectionAdjacent",
     {F::Selection_Adjacent},
     {"GoblinKing1", "Sword", "SpikedShield", "SturdyDoor"}},
    {"SameRow", {F::Selection_Same_Row}, {"Sword", "Swordmaster", "SpikedShield"}},
    {"SameRowAndColumn",
     {F::Selection_Same_Row_And_Column},
     {"GoblinKing1", "Sword", "Swordmaster", "SpikedShield", "SturdyDoor"}},
    {"TwoClassesKeepEither",
     {F::Class_Monster, F::Class_Attack},
     {"Dagger", "GoblinKing1", "Sword", "RitualDagger"}},
    {"ClassAllNamesOnlyTheAllClass", {F::Class_All}, {}},
    {"ClassAndNotClassBothAct",
     {F::Not_Class_Obstacle, F::Class_Obstacle, F::Class_Utility},
     {"Potion"}},
    {"CardTypes", {F::CardType_Spell, F::CardType_Boss}, {"GoblinKing1", "RitualDagger"}},
    {"TwoNames", {F::Name_Sword, F::Name_Dagger}, {"Dagger", "Sword"}},
    {"NameOfNoCardSelectsNone", {F::Name_Goblin}, {}},
    {"NameContainsDagger", {F::NameContains_Dagger}, {"Dagger", "RitualDagger"}},
    {"NameContainsSword", {F::NameContains_Sword}, {"Sword", "Swordmaster"}},
    {"NameContainsAndNameBothAct", {F::NameContains_Sword, F::Name_Swordmaster}, {"Swordmaster"}},
    {"NotSelf", {F::Specific_NotSelf, F::Selection_Same_Row}, {"Sword", "SpikedShield"}},
    {"Self", {F::Specific_Self}, {"Swordmaster"}},
    {"HighestValueKeepsTheEarlierOfATie",
     {F::Target_Card, F::Specific_HighestValue},
     {"GoblinKing1"}},
    {"SetGroupsActBeforeSpecificWhereverTheyStand",
     {F::Specific_HighestValue, F::Class_Attack},
     {"Sword"}},
    {"After", {F::Specific_After}, {"SturdyDoor"}},
    {"Before",
     {F::Specific_Before, F::Target_Card},
     {"Dagger", "GoblinKing1", "Chest", "Sword", "SpikedShield", "RitualDagger", "Potion"}},
    {"Next", {F::Specific_Next}, {"SturdyDoor"}},
    {"Previous", {F::Specific_Previous}, {"Sword"}},
    {"LastIsEmptyInTheMiddle", {F::Specific_Last}, {}},
    {"FirstIsEmptyInTheMiddle", {F::Specific_First}, {}},
    {"Adjacent", {F::Specific_Adjacent}, {"GoblinKing1", "Sword", "SpikedShield", "SturdyDoor"}},
    {"NotAdjacent",
     {F::Specific_NotAdjacent, F::Target_Card},
     {"Dagger", "Chest", "Swordmaster", "RitualDagger", "Potion"}},
    {"Frozen", {F::Specific_isFrozen}, {"GoblinKing1"}},
    {"NotShockedNotBlockedNotCursed",
     {F::Specific_isNotShocked, F::Specific_isNotBlocked, F::Specific_isNotCursed, F::Target_Card},
     {"Dagger", "GoblinKing1", "Chest", "Swordmaster", "SturdyDoor", "Potion"}},
    {"BleedAndCurse", {F::Specific_IsBleed, F::Specific_isCursed}, {"RitualDagger"}},
    {"Unlocked", {F::Specific_isUnlocked}, {"Chest"}},
    {"HealthAboveZero",
     {F::Specific_HealthAboveZero, F::Target_Card},
     {"Dagger", "GoblinKing1", "Chest", "Sword", "Swordmaster", "SpikedShield", "RitualDagger",
      "SturdyDoor"}},
    {"DurabilityLeavesOutPermanentItems",
     {F::Specific_hasDurability},
     {"Dagger", "Chest", "Sword", "SpikedShield"}},
    {"Charge", {F::Specific_hasCharge}, {"RitualDagger"}},
    {"ConsumeKeyword", {F::Specific_hasKeyword_Consume}, {"Chest"}},
    {"CanAttackStandsOncePerDamageAbility",
     {F::Specific_CanAttack},
     {"Sword", "Sword", "SturdyDoor"}},
    {"TriggeredAbilityIsEmptyOutsidePassiveRuns", {F::Specific_TriggeredAbility}, {}},
    {"RestIsEmptyForASelectedCard", {F::Specific_Rest}, {}},
    {"ValuesReadElsewhereLeaveTheList",
     {F::DamageType_Fire, F::Immune_Ice, F::Specific_PlayerHealthAbove5, F::Selection_All,
      F::SpecificDrawCard_OgreRoyalGuard, F::Target_Card},
     kBoard},
    // The acting card off the path: its index is -1.
    {"LastOfAnUnselectedCardIsEmpty", {F::Specific_Last}, {}, true},
    {"NextOfAnUnselectedCardIsTheFirstSelected", {F::Specific_Next}, {"Dagger"}, true},
    {"FirstOfAnUnselectedCardIsEmpty", {F::Specific_First}, {}, true},
    {"BeforeOfAnUnselectedCardIsEmpty", {F::Specific_Before}, {}, true},
    {"RestOfAnUnselectedCardKeepsTheList",
     {F::Specific_Rest, F::Class_Ally},
     {"Swordmaster"},
     true},
};

// Joins the board with the table parameter. GoogleTest builds a new fixture for each row, so a
// path changed for one row does not reach the next.
class FilterTable : public TargetFilterBoard, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTable, GivesTheTargetsInOrder) {
    const FilterCase& c = GetParam();
    if (c.actingNotSelected) {
        // Leaves Dagger, Sword, SturdyDoor on the path. The card stays on the board and still
        // acts, but its path index becomes -1.
        std::erase(game->selectedCards, acting);
    }
    EXPECT_EQ(Filter(c.filters), c.expected);
}

// The lambda uses the row's name as the test suffix; without it the rows would be told apart by
// number only.
INSTANTIATE_TEST_SUITE_P(Filters, FilterTable, ::testing::ValuesIn(kFilterCases),
                         [](const auto& p) { return p.param.name; });

// With an empty path the acting card's index is -1, and the last position, size minus one, is -1
// as well, so Last accepts the card. First needs index 0 and rejects it. First_Or_Last passes
// because one of its halves does. The table shows the contrast: with three cards still selected
// the last position is 2, and Last is empty.
TEST_F(TargetFilterBoard, FirstLastAndFirstOrLastWithNothingSelected) {
    game->selectedCards.clear();
    EXPECT_EQ(Filter({F::Specific_Last}), std::vector<std::string>{"Swordmaster"});
    EXPECT_EQ(Filter({F::Specific_First}), std::vector<std::string>{});
    EXPECT_EQ(Filter({F::Specific_First_Or_Last}), std::vector<std::string>{"Swordmaster"});
}

// With the flag set, Selection_Selected must not narrow the list: nine cards come back, where the
// same filter without the flag keeps the four on the path.
TEST_F(TargetFilterBoard, TheNextTurnPreviewFlagLeavesTheSelectionFilterOut) {
    acting->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::None, 1, {F::Selection_Selected})};
    const auto targets = acting->cardAbilityController->GetFilteredTargetCards(
        game->cards, acting->cardAbilities->front(), Trigger::OnSelect, true);
    EXPECT_EQ(targets.size(), game->cards.size());
}

// Uses the overload that takes several abilities. Class_Attack first leaves Dagger, Sword and
// RitualDagger; Selection_Selected then drops RitualDagger, which is not on the path. The array
// holds pointers to the two locals, so they have to outlive the call.
TEST_F(TargetFilterBoard, TwoAbilitiesNarrowOneAfterTheOther) {
    const CardAbility attacks = Ability(Trigger::OnSelect, Action::None, 1, {F::Class_Attack});
    const CardAbility selected =
        Ability(Trigger::OnSelect, Action::None, 1, {F::Selection_Selected});
    const CardAbility* both[] = {&attacks, &selected};
    EXPECT_EQ(Names(acting->cardAbilityController->GetFilteredTargetCards(
                  game->cards, both, Trigger::OnSelect, false)),
              (std::vector<std::string>{"Dagger", "Sword"}));
}

TEST_F(TargetFilterBoard, TriggerOnceEmptiesTheListOnceTheAbilityHasActed) {
    EXPECT_EQ(Filter({F::Specific_TriggerOnce, F::Specific_Self}),
              std::vector<std::string>{"Swordmaster"});
    // The second Filter() call builds a fresh ability, yet the list is expected to be empty. The
    // memory of having acted therefore must not live in the ability object that is being replaced.
    acting->cardAbilityController->ActivateCard(0);
    EXPECT_EQ(Filter({F::Specific_TriggerOnce, F::Specific_Self}), std::vector<std::string>{});
}

TEST_F(TargetFilterBoard, NotAlreadyAffectedDropsCardsThisCardHasAnyRecordOn) {
    // The record carries ability index 3, while the filtering ability sits at index 0. The king is
    // dropped all the same, so this filter looks at who made the record and not at the index,
    // unlike the check tested further down.
    king->affectedByCards.push_back(std::make_shared<AffectedCardData>(
        acting, king, Trigger::OnSelect, Action::DealDamage, 3, true));
    EXPECT_EQ(Filter({F::Specific_NotAlreadyAffected, F::Class_Monster}),
              std::vector<std::string>{});
}

// Same filter as the empty table row, but run under PassiveTrigger, where it lets the list through
// to Specific_Self.
TEST_F(TargetFilterBoard, TheTriggeredAbilityFilterPassesInPassiveRuns) {
    EXPECT_EQ(Filter({F::Specific_TriggeredAbility, F::Specific_Self}, Trigger::PassiveTrigger),
              std::vector<std::string>{"Swordmaster"});
}

TEST_F(TargetFilterBoard, SpecificOneIsRepeatableFromItsSeedAndDrawsOnWithinARun) {
    // Installs a new generator once and filters twice without reseeding, so the second pick shows
    // whether the controller carries on with the same sequence.
    auto pickTwice = [&](std::int32_t seed) {
        acting->cardAbilityController->seededRandomForThisAbility =
            std::make_unique<SubtractiveRandom>(seed);
        std::vector<std::string> picks = Filter({F::Specific_One, F::Target_Card});
        const auto second = Filter({F::Specific_One, F::Target_Card});
        picks.insert(picks.end(), second.begin(), second.end());
        return picks;
    };
    for (std::int32_t seed : {3, 17, 4242}) {
        SCOPED_TRACE(seed);
        // The acting card's own id goes first, so eight cards remain to choose from.
        std::vector<std::string> others = kBoard;
        std::erase(others, std::string("Swordmaster"));
        // A reference generator with the same seed, drawn in the same order. The upper bound is
        // exclusive: Next(0, 8) gives 0 to 7, the valid indexes of the eight remaining names.
        SubtractiveRandom expected(seed);
        const auto first = static_cast<std::size_t>(expected.Next(0, 8));
        const auto second = static_cast<std::size_t>(expected.Next(0, 8));
        EXPECT_EQ(pickTwice(seed), (std::vector<std::string>{others[first], others[second]}));
    }
}

TEST_F(TargetFilterBoard, SpecificOneWithoutAGeneratorSeedsFromTheTurnAndTheCell) {
    game->turnCounter = 5;
    // Without a generator the controller has to make its own. The expected seed is turn 5 plus the
    // acting card's cell, x 1 and y 1, which gives 7. The acting card is not among its own
    // neighbours, so the draw is over four names, and the new generator must still be there
    // afterwards.
    acting->cardAbilityController->seededRandomForThisAbility.reset();
    const auto pick = Filter({F::Specific_One, F::Selection_Adjacent});
    SubtractiveRandom expected(5 + 1 + 1);
    const std::vector<std::string> adjacent{"GoblinKing1", "Sword", "SpikedShield", "SturdyDoor"};
    EXPECT_EQ(pick,
              std::vector<std::string>{adjacent[static_cast<std::size_t>(expected.Next(0, 4))]});
    EXPECT_NE(acting->cardAbilityController->seededRandomForThisAbility, nullptr);
}

// Specific_One normally removes the acting card before drawing. A list that holds it alone is left
// as it is, so the filter still finds a target.
TEST_F(TargetFilterBoard, SpecificOneKeepsTheActingCardWhenItIsTheOnlyCandidate) {
    EXPECT_EQ(Filter({F::Specific_Self, F::Specific_One}), std::vector<std::string>{"Swordmaster"});
}

// Specific_TwoRandom turns the single Swordmaster into two entries. The one-candidate exception no
// longer applies, both entries carry the acting card's id, and removing them leaves nothing to
// draw from.
TEST_F(TargetFilterBoard, SpecificOneFindsNoneWhenOnlyTheActingCardIsListedTwice) {
    EXPECT_EQ(Filter({F::Specific_Self, F::Specific_TwoRandom, F::Specific_One}),
              std::vector<std::string>{});
}

TEST_F(TargetFilterBoard, TwoRandomIsSeededByTheActingCardsPlaceAndMayRepeat) {
    EXPECT_EQ(Filter({F::Specific_Self, F::Specific_TwoRandom}),
              (std::vector<std::string>{"Swordmaster", "Swordmaster"}));
    // The draws run over nine names because, unlike Specific_One, this filter leaves the acting
    // card in. The call above already drew twice, yet the expectation starts from a fresh seed of
    // 4, so each call must begin its sequence anew.
    SubtractiveRandom expected(4);  // the acting card's place in the board list
    const auto first = static_cast<std::size_t>(expected.Next(0, 9));
    const auto second = static_cast<std::size_t>(expected.Next(0, 9));
    EXPECT_EQ(Filter({F::Target_Card, F::Specific_TwoRandom}),
              (std::vector<std::string>{kBoard[first], kBoard[second]}));
}

TEST_F(TargetFilterBoard, TheCandidateListPassedInIsNotChanged) {
    const std::vector<Card*> before = game->cards;
    Filter({F::Specific_HighestValue});
    EXPECT_EQ(game->cards, before);
}

// ---- Abilities chosen by ability filters ----

TEST_F(TargetFilterBoard, AbilityFiltersPickByPositionAndTypeInFilterOrder) {
    // The amounts 1, 2 and 3 serve as labels, so that the lambda below can show which abilities
    // were picked and in what order.
    std::vector<CardAbility> list{Ability(Trigger::OnSelect, Action::DealDamage, 1),
                                  Ability(Trigger::OnSelect, Action::Block, 2),
                                  Ability(Trigger::OnHit, Action::DealDamage, 3)};
    auto amounts = [&](std::vector<F> filters) {
        std::vector<std::int32_t> found;
        for (CardAbility* ability : CardAbilityController::GetFilteredTargetAbilities(
                 list, Ability(Trigger::OnSelect, Action::TriggerAbility, 1, filters))) {
            found.push_back(ability->abilityActionAmount);
        }
        return found;
    };
    // Results follow the order of the filters, not of the list, so the second ability comes out
    // first.
    EXPECT_EQ(amounts({F::Specific_SecondAbility, F::Specific_FirstAbility}),
              (std::vector<std::int32_t>{2, 1}));
    // Matches are appended without removing repeats: FirstAbility adds 1, then DealDamageAbility
    // adds 1 again and 3.
    EXPECT_EQ(amounts({F::Specific_FirstAbility, F::Specific_DealDamageAbility}),
              (std::vector<std::int32_t>{1, 1, 3}));
    // AllAbilities replaces what was gathered so far. Had it appended, the result would be 3, 1,
    // 2, 3.
    EXPECT_EQ(amounts({F::Specific_ThirdAbility, F::Specific_AllAbilities}),
              (std::vector<std::int32_t>{1, 2, 3}));
    // A position beyond the three abilities adds nothing, and neither does a card filter such as
    // Class_Attack.
    EXPECT_EQ(amounts({F::Specific_FifthAbility, F::Class_Attack}), std::vector<std::int32_t>{});
    // The pointers are the list's own abilities: actions change them in place.
    CardAbilityController::GetFilteredTargetAbilities(
        list, Ability(Trigger::OnSelect, Action::TriggerAbility, 1, {F::Specific_FirstAbility}))
        .front()
        ->abilityActionAmount = 9;
    EXPECT_EQ(list.front().abilityActionAmount, 9);
}

// ---- The already-affected check ----

TEST_F(TargetFilterBoard, AlreadyAffectedByTheSameAbilityIndexOnly) {
    // Two identical abilities, so that the index is the one thing that separates them. The record
    // names index 1.
    acting->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage),
                                        Ability(Trigger::OnSelect, Action::DealDamage)};
    king->affectedByCards.push_back(std::make_shared<AffectedCardData>(
        acting, king, Trigger::OnSelect, Action::DealDamage, 1, true));
    CardAbilityController& engine = *acting->cardAbilityController;
    EXPECT_TRUE(engine.CheckIfTargetCardWasAffectedByThisAbilityAlready(king, 1));
    EXPECT_FALSE(engine.CheckIfTargetCardWasAffectedByThisAbilityAlready(king, 0));
    // Same index but asked by Sword's controller. The record names the acting card as its source,
    // so it does not count for Sword.
    EXPECT_FALSE(
        sword->cardAbilityController->CheckIfTargetCardWasAffectedByThisAbilityAlready(king, 1));
    EXPECT_FALSE(acting->wasActivated);
}

// The query has a side effect here: finding an Aura record sets wasActivated on the acting card.
// The previous test shows that an OnSelect record leaves the flag alone, so callers cannot treat
// the check as a pure read in both cases.
TEST_F(TargetFilterBoard, AnAuraRecordMarksTheAuraCardActivatedAndStillCounts) {
    acting->cardAbilities = std::vector{Ability(Trigger::Aura, Action::PreventDamageAmount)};
    king->affectedByCards.push_back(std::make_shared<AffectedCardData>(
        acting, king, Trigger::Aura, Action::PreventDamageAmount, 0, true));
    EXPECT_TRUE(
        acting->cardAbilityController->CheckIfTargetCardWasAffectedByThisAbilityAlready(king, 0));
    EXPECT_TRUE(acting->wasActivated);
}

TEST_F(TargetFilterBoard, MultipleTriggersAndAttachedAbilitiesAreNeverAlreadyAffected) {
    acting->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::DealDamage, 1, {F::Specific_CanTriggerMultipleTimes}),
        Ability(Trigger::OnSelect, Action::DealDamage)};
    // Index 0 gets two records and belongs to the ability with CanTriggerMultipleTimes, so even
    // repeated records do not block it. Index 1 has no such filter; its record is ignored because
    // another card attached the ability.
    for (std::int32_t index : {0, 0, 1}) {
        auto record = std::make_shared<AffectedCardData>(acting, king, Trigger::OnSelect,
                                                         Action::DealDamage, index, true);
        if (index == 1) {
            record->cardThatAttachedAbility = sword;
        }
        king->affectedByCards.push_back(record);
    }
    CardAbilityController& engine = *acting->cardAbilityController;
    EXPECT_FALSE(engine.CheckIfTargetCardWasAffectedByThisAbilityAlready(king, 0));
    EXPECT_FALSE(engine.CheckIfTargetCardWasAffectedByThisAbilityAlready(king, 1));
}

// ---- Hidden symbols ----

TEST_F(TargetFilterBoard, AHiddenSymbolIsExactlyItsPathInOrder) {
    auto at = [&](std::int32_t x, std::int32_t y) { return game->cardGrid[x][y]; };
    // The cells must be filled before the path is built, because the lambda looks each card up in
    // the grid at the moment it is called.
    for (Card* card : game->cards) {
        game->cardGrid[static_cast<std::size_t>(card->x)][static_cast<std::size_t>(card->y)] = card;
    }
    // Top row from left to right, the centre, then the bottom row from left to right: seven cells
    // in the shape of a Z.
    game->selectedCards = {at(0, 0), at(1, 0), at(2, 0), at(1, 1), at(0, 2), at(1, 2), at(2, 2)};
    EXPECT_TRUE(CardAbilityController::GetHiddenSymbol(2));
    // The same path must not match another symbol's number, and the numbers 8 and -1 have to
    // answer false as well.
    EXPECT_FALSE(CardAbilityController::GetHiddenSymbol(3));
    EXPECT_FALSE(CardAbilityController::GetHiddenSymbol(8));
    EXPECT_FALSE(CardAbilityController::GetHiddenSymbol(-1));
    // The same seven cells with the first two exchanged: order matters, not just the set of cells.
    std::swap(game->selectedCards[0], game->selectedCards[1]);
    EXPECT_FALSE(CardAbilityController::GetHiddenSymbol(2));
    std::swap(game->selectedCards[0], game->selectedCards[1]);
    // The first seven cards match again after the swap back, but an eighth follows, so a matching
    // beginning is not enough.
    game->selectedCards.push_back(at(2, 1));
    EXPECT_FALSE(CardAbilityController::GetHiddenSymbol(2));
}

}  // namespace
