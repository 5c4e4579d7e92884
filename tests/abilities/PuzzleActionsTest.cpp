/*
 * Checks the actions behind keys, path locks, fragments and locked chests. The card tests place
 * cards on a grid, give them abilities and then either use Select and Deselect or write a path
 * into the game's selection and fire a trigger by hand. The order of the path is often the input:
 * its length, the direction of the last step or the shape it draws can work a lock. Progress is
 * kept in ability amounts, so one ability can count while another compares that count with its
 * goal.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "abilities/CardFamilyBoard.h"
#include "abilities/actions/PuzzleRules.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "view/CardUI.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;

// A step between two cells and the code expected for it. The codes are also what the map fragments
// and the mechanical chest store as the directions they want.
struct StepCase {
    const char* name;
    int fromX, fromY, toX, toY;
    std::int32_t code;
};

class DirectionCodes : public ::testing::TestWithParam<StepCase> {};

TEST_P(DirectionCodes, AStepHasTheCodeOfItsDirection) {
    const StepCase& c = GetParam();
    EXPECT_EQ(puzzle_rules::DirectionCode(c.fromX, c.fromY, c.toX, c.toY), c.code);
}

// Rows are numbered downwards, so going from y 0 to y 1 is Down with code 0; Left is 1, Up 2 and
// Right 3. Anything but a step to a direct neighbour gives -1, including a leap of two cells in a
// straight line and staying in place.
INSTANTIATE_TEST_SUITE_P(
    Steps, DirectionCodes,
    ::testing::Values(StepCase{"Down", 1, 0, 1, 1, 0}, StepCase{"Left", 2, 1, 1, 1, 1},
                      StepCase{"Up", 1, 2, 1, 1, 2}, StepCase{"Right", 0, 1, 1, 1, 3},
                      StepCase{"Diagonal", 0, 0, 1, 1, -1}, StepCase{"Leap", 0, 0, 2, 0, -1},
                      StepCase{"Same", 1, 1, 1, 1, -1}),
    [](const auto& step) { return std::string(step.param.name); });

class PuzzleActions : public CardFamilyBoard {
protected:
    // The path as the player drew it, cell by cell.
    void Path(std::vector<Card*> cards) { game->selectedCards = std::move(cards); }

    // There is no bounds check, so the card must have an ability list that reaches this index.
    static std::int32_t AmountAt(const Card* card, std::size_t index) {
        return (*card->cardAbilities)[index].abilityActionAmount;
    }
    // The amount at the index in the live list and both data copies, which must agree.
    static std::int32_t Saved(const Card* card, std::size_t index) {
        // The copies are compared with EXPECT and not ASSERT, because ASSERT returns without a
        // value and cannot be used in a function that returns one.
        const std::int32_t live = AmountAt(card, index);
        EXPECT_EQ((*card->currentCardData->cardAbilities)[index].abilityActionAmount, live);
        EXPECT_EQ((*card->originalCardData->cardAbilities)[index].abilityActionAmount, live);
        return live;
    }
};

TEST_F(PuzzleActions, AKeyIsSpentOnTheChestAndAThiefOnlyLightsItBothTakenBack) {
    Card* key = PlaceOnGrid(Name::AssembledKey, Class::Treasure, Type::Item, 0, 0);
    Card* chest = PlaceOnGrid(Name::KeyChest, Class::Treasure, Type::Item, 1, 0);
    GiveAbilities(key, {Ability(Trigger::OnSelect, Action::Unlock, 0,
                                {F::Target_Card, F::Name_KeyChest, F::Selection_Selected})});
    // The key is selected first, while the chest is not yet on the path, so its own selection
    // finds nothing to open.
    Select(key);
    Select(chest);
    EXPECT_TRUE(chest->isUnlocked) << "the key on the path acts again as the chest joins it";
    EXPECT_TRUE(key->canKill) << "the key is spent";
    // Taking the chest off the path has to undo both sides, the open chest and the spent key, and
    // leave no record on the chest.
    Deselect(chest);
    EXPECT_FALSE(chest->isUnlocked);
    EXPECT_FALSE(key->canKill);
    EXPECT_TRUE(chest->affectedByCards.empty());
    Deselect(key);

    Card* thief = PlaceOnGrid(Name::Thief, Class::Ally, Type::Ally, 2, 0);
    GiveAbilities(thief, {Ability(Trigger::OnSelect, Action::Unlock, 0,
                                  {F::Target_Card, F::Class_Treasure, F::Selection_Selected})});
    // The order is reversed here: the chest is already on the path when the thief joins, so the
    // thief's own selection opens it. The thief is not spent, and the highlight lasts as long as
    // the chest stays open.
    Select(chest);
    Select(thief);
    EXPECT_TRUE(chest->isUnlocked);
    EXPECT_FALSE(thief->canKill);
    EXPECT_NE(chest->cardUI->treasureHighlight, nullptr);
    Deselect(thief);
    EXPECT_FALSE(chest->isUnlocked);
    EXPECT_EQ(chest->cardUI->treasureHighlight, nullptr);

    // Set while the chest is closed and still selected, so the only difference from the successful
    // run above is the shock.
    chest->isShocked = true;
    Select(thief);
    EXPECT_FALSE(chest->isUnlocked) << "a shocked chest does not open";
}

TEST_F(PuzzleActions, PathOrderLocksHoldUntilTheirRecordGoes) {
    Card* exit = PlaceOnGrid(Name::Exit, Class::Utility, Type::Item, 1, 1);
    Card* start = PlaceOnGrid(Name::Dagger, Class::Attack, Type::Item, 0, 0);
    // One selection changes two cards: the exit locks itself as the last card and marks the dagger
    // as the first. Deselecting the exit has to release both, although the dagger was never
    // selected.
    GiveAbilities(exit, {Ability(Trigger::OnSelect, Action::LastSelectableCard, 0,
                                 {F::Target_Card, F::Specific_Self}),
                         Ability(Trigger::OnSelect, Action::FirstSelectableCard, 0,
                                 {F::Target_Card, F::Name_Dagger})});
    Select(exit);
    EXPECT_TRUE(exit->isLastSelectable);
    EXPECT_TRUE(start->isFirstSelectable);
    Deselect(exit);
    EXPECT_FALSE(exit->isLastSelectable);
    EXPECT_FALSE(start->isFirstSelectable);
    EXPECT_TRUE(start->affectedByCards.empty());
}

TEST_F(PuzzleActions, TwoKeyFragmentsMakeTheKeyOnceAndThreeDoNot) {
    std::vector<Card*> fragments;
    for (int x = 0; x < 3; ++x) {
        fragments.push_back(PlaceOnGrid(Name::KeyFragment, Class::Treasure, Type::Item, x, 0));
        GiveAbilities(fragments.back(), {Ability(Trigger::OnPreDiscard, Action::CombineKeyFragments,
                                                 1, {F::Specific_Self})});
    }
    // With three fragments on the path nothing is combined, even though a pair is among them.
    Path(fragments);
    RunTrigger(fragments[0], Trigger::OnPreDiscard);
    EXPECT_TRUE(game->deck.empty());

    Path({fragments[0], fragments[1]});
    // Both fragments fire, as each of them has the ability, but together they may put just one key
    // into the deck. The two on the path are used up and the third, which is off the path, is not.
    RunTrigger(fragments[0], Trigger::OnPreDiscard);
    RunTrigger(fragments[1], Trigger::OnPreDiscard);
    EXPECT_EQ(DeckNames(), std::vector<Name>{Name::AssembledKey}) << "made once";
    EXPECT_TRUE(fragments[0]->canKill);
    EXPECT_TRUE(fragments[1]->canKill);
    EXPECT_FALSE(fragments[2]->canKill);
}

class MapFragments : public PuzzleActions {
protected:
    // Three fragments entered from the left along the top row after a card at (0, 0):
    // each wants the step code 3 (one column to the right).
    MapFragments() {
        start = PlaceOnGrid(Name::Dagger, Class::Attack, Type::Item, 0, 1);
        // The start card lies at (0, 1), so the steps to these cells go right, right and down,
        // which are the codes 3, 3 and 0 in the next array.
        const std::array<std::pair<int, int>, 3> cells{{{1, 1}, {2, 1}, {2, 2}}};
        const std::array<std::int32_t, 3> wanted{3, 3, 0};
        for (std::size_t n = 0; n < 3; ++n) {
            Card* fragment = PlaceOnGrid(Name::MapFragment, Class::Treasure, Type::Item,
                                         cells[n].first, cells[n].second);
            // Each fragment gets two direction abilities. On the intended path the steps are 3, 3
            // and 0, so only the first of the two matches, and that is enough for the chest. The
            // passive ability holds the 3 that goes with the number of fragments needed.
            GiveAbilities(fragment,
                          {Ability(Trigger::OnPreDiscard, Action::CheckSelectedDirectionForCombine,
                                   wanted[n], {F::Specific_Self}),
                           Ability(Trigger::OnPreDiscard, Action::CheckSelectedDirectionForCombine,
                                   n == 2 ? 1 : 2, {F::Specific_Self}),
                           Ability(Trigger::PassiveTrigger, Action::CheckAmountOfMapFragments, 3,
                                   {F::Target_None})});
            fragments.push_back(fragment);
        }
    }
    // Fires the fragments in their stored order and not in path order, including one that a test
    // has left off the path.
    void Resolve() {
        for (Card* fragment : fragments) {
            RunTrigger(fragment, Trigger::OnPreDiscard);
        }
    }
    Card* start = nullptr;
    std::vector<Card*> fragments;
};

TEST_F(MapFragments, FragmentsEachEnteredFromItsDirectionMakeTheChest) {
    Path({start, fragments[0], fragments[1], fragments[2]});
    Resolve();
    EXPECT_EQ(DeckNames(), std::vector<Name>{Name::Chest});
    for (Card* fragment : fragments) {
        EXPECT_TRUE(fragment->canKill);
    }
}

TEST_F(MapFragments, AWrongStepAFirstFragmentOrAShockedOneMakesNothing) {
    struct Case {
        const char* what;
        std::vector<Card*> path;
        bool shockLast;
    };
    // In the first case the step from (0, 1) to (2, 1) is a leap, the next one goes left and the
    // last is diagonal, so no fragment is entered as it wants. In the second case the first
    // fragment has no card before it. In the last case the path is right and only the shock
    // prevents the chest.
    for (const Case& c :
         {Case{"wrong step", {start, fragments[1], fragments[0], fragments[2]}, false},
          Case{"fragment first", {fragments[0], fragments[1], fragments[2]}, false},
          Case{"two of three", {start, fragments[0], fragments[1]}, false},
          Case{"shocked", {start, fragments[0], fragments[1], fragments[2]}, true}}) {
        SCOPED_TRACE(c.what);
        // Set on each pass, so the shock belongs to its own case only.
        fragments[2]->isShocked = c.shockLast;
        Path(c.path);
        Resolve();
        // The deck is shared by the cases, so a chest made in one of them would fail the later
        // ones as well.
        EXPECT_TRUE(game->deck.empty());
        EXPECT_FALSE(fragments[1]->canKill);
    }
}

TEST_F(PuzzleActions, TheSoulChestCountsDownToZeroAndStaysThere) {
    Card* chest = PlaceOnGrid(Name::SoulChest, Class::Treasure, Type::Item, 1, 1);
    // The first ability is the counter, starting at 3. The second opens the chest when the ability
    // its filters name, here the first, has reached the second's own amount of 0. Both answer the
    // same trigger.
    GiveAbilities(chest, {Ability(Trigger::OnMonsterKilled, Action::CheckDefeatedAdjacentEnemies, 3,
                                  {F::Specific_Self}),
                          Ability(Trigger::OnMonsterKilled,
                                  Action::UnlockWhenTargetAbilityAmountEqualsThisAbilityAmount, 0,
                                  {F::Specific_Self, F::Specific_FirstAbility})});
    RunTrigger(chest, Trigger::OnMonsterKilled);
    RunTrigger(chest, Trigger::OnMonsterKilled);
    EXPECT_EQ(Saved(chest, 0), 1);
    EXPECT_FALSE(chest->isUnlocked);

    // A position away from the origin, so a shake that ended at zero instead of where it began
    // would be noticed.
    game->GameAnchor->localPosition = {5, 7, 0};
    // Started without running to the end, so the test can move the clock itself. After 0.5 seconds
    // the pause still holds, and after 1.1 in total it is over, with the count at 0 and the chest
    // open.
    const platform::RoutineHandle run = StartTrigger(chest, Trigger::OnMonsterKilled);
    h.Advance(0.5);
    EXPECT_TRUE(run.IsRunning()) << "the last soul pauses a second";
    h.Advance(0.6);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(Saved(chest, 0), 0);
    EXPECT_TRUE(chest->isUnlocked);
    EXPECT_FLOAT_EQ(game->GameAnchor->localPosition.x, 5) << "the shake ends where it began";

    // One more kill after zero must not push the counter to -1.
    RunTrigger(chest, Trigger::OnMonsterKilled);
    EXPECT_EQ(Saved(chest, 0), 0);
}

TEST_F(PuzzleActions, UnlockingByACounterReadsTheAbilityTheFiltersName) {
    Card* chest = PlaceOnGrid(Name::CursedNumberChest, Class::Treasure, Type::Item, 1, 1);
    struct Case {
        const char* what;
        std::vector<F> filters;
        std::int32_t goal;
        bool opens;
    };
    // The counter is the second ability with amount 4, and the goal is the amount of the first.
    // When both abilities are named the second is read, although it is listed first: 4 is not 5,
    // so the chest stays shut, whereas reading the first would compare 5 with itself and open it.
    // The fourth ability does not exist on this chest and must simply not open it.
    for (const Case& c :
         {Case{"second ability at goal", {F::Specific_Self, F::Specific_SecondAbility}, 4, true},
          Case{"the later of the four wins",
               {F::Specific_Self, F::Specific_SecondAbility, F::Specific_FirstAbility},
               5,
               false},
          Case{"below goal", {F::Specific_Self, F::Specific_SecondAbility}, 5, false},
          Case{"no ability filter", {F::Specific_Self}, 4, false},
          Case{"missing ability", {F::Specific_Self, F::Specific_FourthAbility}, 4, false}}) {
        SCOPED_TRACE(c.what);
        // The cases share one chest, so a lock opened by an earlier case has to be closed again
        // first.
        chest->isUnlocked = false;
        GiveAbilities(chest, {Ability(Trigger::OnPreDiscard,
                                      Action::UnlockWhenTargetAbilityAmountEqualsThisAbilityAmount,
                                      c.goal, c.filters),
                              Ability(Trigger::PassiveTrigger, Action::IncreaseUnlockCounter, 4,
                                      {F::Target_None})});
        RunTrigger(chest, Trigger::OnPreDiscard);
        EXPECT_EQ(chest->isUnlocked, c.opens);
    }
}

TEST_F(PuzzleActions, TheAltarTakesOneOfThePlayersOwnCardsOfThePath) {
    Card* altar = PlaceOnGrid(Name::AncientAltar, Class::Treasure, Type::Item, 1, 1);
    Card* monster = PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, 0, 1);
    Card* dagger = PlaceOnGrid(Name::Dagger, Class::Attack, Type::Item, 0, 0);
    GiveAbilities(altar, {Ability(Trigger::OnPreDiscard, Action::DestroyRandomPlayerCardToUnlock, 0,
                                  {F::Specific_Self})});
    Path({monster, altar});
    RunTrigger(altar, Trigger::OnPreDiscard);
    EXPECT_FALSE(altar->isUnlocked) << "no card of the player's deck on the path";

    // Puts a dagger into the player's deck, which makes the dagger on the path a card of the
    // player's own. It is the only candidate there, so the random choice has a single outcome and
    // the test is repeatable.
    progress->currentPlayerDeck->cards.emplace_back(
        Row(Name::Dagger, Class::Attack, Type::Item, 2, 1), 1);
    Path({dagger, monster, altar});
    RunTrigger(altar, Trigger::OnPreDiscard);
    EXPECT_TRUE(altar->isUnlocked);
    EXPECT_TRUE(dagger->canKill);
    EXPECT_FALSE(monster->canKill);
}

class NumberLock : public PuzzleActions {
protected:
    // The first ability holds the wanted path length and the second the counter. Eight slimes fill
    // the cells from (0, 0) to (1, 2) row by row and the chest takes (2, 2), so the grid is full.
    NumberLock() {
        chest = PlaceOnGrid(Name::CursedNumberChest, Class::Treasure, Type::Item, 2, 2);
        GiveAbilities(
            chest,
            {Ability(Trigger::OnPreDiscard, Action::CheckSelectedCardsAmountForUnlock, 5,
                     {F::Specific_Self}),
             Ability(Trigger::PassiveTrigger, Action::IncreaseUnlockCounter, 1, {F::Target_None})});
        for (int n = 0; n < 8; ++n) {
            path.push_back(
                PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, n % 3, n / 3));
        }
    }
    // The length includes the chest, which is put at the end: a walk of 5 is four slimes and the
    // chest. It must lie between 1 and 9, since 0 would wrap around in the subtraction and there
    // are only eight slimes.
    void Walk(std::size_t length) {
        std::vector<Card*> cards(path.begin(), path.begin() + static_cast<long>(length - 1));
        cards.push_back(chest);
        Path(cards);
        RunTrigger(chest, Trigger::OnPreDiscard);
    }
    Card* chest = nullptr;
    std::vector<Card*> path;
};

TEST_F(NumberLock, APathOfTheWantedLengthCountsAndAsksForAnotherLength) {
    Walk(4);
    EXPECT_EQ(Saved(chest, 1), 1) << "a wrong length counts nothing";
    EXPECT_FALSE(chest->cantDiscard);

    Walk(5);
    EXPECT_EQ(Saved(chest, 1), 2);
    // The next length is drawn at random, so the test checks its limits, 3 to 8, and that it
    // differs from the 5 just used, and then walks whatever was drawn.
    const std::int32_t next = Saved(chest, 0);
    EXPECT_NE(next, 5);
    EXPECT_GE(next, 3);
    EXPECT_LE(next, 8);
    EXPECT_TRUE(chest->cantDiscard) << "the chest stays for the next try";

    Walk(static_cast<std::size_t>(next));
    const std::int32_t third = Saved(chest, 0);
    EXPECT_NE(third, next);
    // The counter has gone 1, 2, 3 and now reaches 4. Past three there is no further try to
    // prepare for, so the wanted length stays as it was.
    Walk(static_cast<std::size_t>(third));
    EXPECT_EQ(Saved(chest, 1), 4);
    EXPECT_EQ(Saved(chest, 0), third) << "no new length once the counter is past three";
}

class MechanicalLock : public PuzzleActions {
protected:
    MechanicalLock() {
        chest = PlaceOnGrid(Name::MechanicalChest, Class::Treasure, Type::Item, 1, 1);
        // The codes due one after another: enter going right, then down, then left. The first
        // ability's amount is the index into this list.
        chest->unlockDirectionsForMechanicalChest = {3, 0, 1};
        // The counter starts at 1 and the goal is 4, so three right directions open the chest. The
        // comparing ability comes after the direction check in the same trigger, so the third
        // right step is already counted when it compares.
        GiveAbilities(
            chest,
            {Ability(Trigger::OnPreDiscard, Action::CheckSelectedDirectionForUnlock, 0,
                     {F::Specific_Self}),
             Ability(Trigger::PassiveTrigger, Action::IncreaseUnlockCounter, 1, {F::Target_None}),
             Ability(Trigger::OnPreDiscard,
                     Action::UnlockWhenTargetAbilityAmountEqualsThisAbilityAmount, 4,
                     {F::Specific_Self, F::Specific_SecondAbility})});
        left = PlaceOnGrid(Name::Dagger, Class::Attack, Type::Item, 0, 1);
        right = PlaceOnGrid(Name::Dagger, Class::Attack, Type::Item, 2, 1);
        above = PlaceOnGrid(Name::Dagger, Class::Attack, Type::Item, 1, 0);
    }
    // The two cards form the whole path, so the step from the given card to the chest is the one
    // that is tested.
    void EnterFrom(Card* previous) {
        Path({previous, chest});
        RunTrigger(chest, Trigger::OnPreDiscard);
    }
    Card* chest = nullptr;
    Card* left = nullptr;
    Card* right = nullptr;
    Card* above = nullptr;
};

TEST_F(MechanicalLock, EachDirectionDueOpensOneLockUntilTheChestOpens) {
    // From the card on the right the step goes left, code 1. The left card then gives the 3 that
    // is due, the upper card the 0, and the right card its 1 at last, taking the counter from 1 to
    // 4.
    EnterFrom(right);
    EXPECT_EQ(Saved(chest, 1), 1) << "code 1 is not the 3 that is due";
    EnterFrom(left);
    EXPECT_EQ(Saved(chest, 1), 2);
    EXPECT_EQ(Saved(chest, 0), 1);
    EXPECT_TRUE(chest->cantDiscard);
    EnterFrom(above);
    EnterFrom(right);
    EXPECT_EQ(Saved(chest, 1), 4);
    EXPECT_EQ(Saved(chest, 0), 2) << "the index stops once the counter is past three";
    EXPECT_TRUE(chest->isUnlocked);
    EXPECT_GT(platform::ObjectPool::Get("Game").CountSpawned("Debris"), 0);
}

TEST_F(MechanicalLock, TheFirstCardOfThePathOrAnIndexPastTheListIsAWrongDirection) {
    // The chest is alone on the path, so there is no step to take a direction from and the counter
    // must not move.
    Path({chest});
    RunTrigger(chest, Trigger::OnPreDiscard);
    EXPECT_EQ(Saved(chest, 1), 1);
    // The index starts at 3, while the list has entries 0 to 2. None of the three ways in may
    // count, and the list must not be read past its end.
    GiveAbilities(chest, {Ability(Trigger::OnPreDiscard, Action::CheckSelectedDirectionForUnlock, 3,
                                  {F::Specific_Self}),
                          Ability(Trigger::PassiveTrigger, Action::IncreaseUnlockCounter, 1,
                                  {F::Target_None})});
    for (Card* from : {left, right, above}) {
        EnterFrom(from);
    }
    EXPECT_EQ(Saved(chest, 1), 1);
}

TEST_F(PuzzleActions, TheHiddenSymbolCountsOnlyForItsPath) {
    // Indexed by x and then y, so the cell pairs in the walks below can be used as they stand. The
    // slime in the middle serves as the chest.
    std::array<std::array<Card*, 3>, 3> grid{};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, x, y);
        }
    }
    Card* chest = grid[1][1];
    GiveAbilities(
        chest,
        {Ability(Trigger::OnPreDiscard, Action::CheckSymbolForUnlock, 2, {F::Specific_Self}),
         Ability(Trigger::PassiveTrigger, Action::IncreaseUnlockCounter, 0, {F::Target_None})});
    auto walk = [&](std::vector<std::pair<int, int>> cells) {
        std::vector<Card*> cards;
        for (auto [x, y] : cells) {
            cards.push_back(grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
        }
        Path(cards);
        RunTrigger(chest, Trigger::OnPreDiscard);
    };
    // These are the same seven cells as in the next walk, in reverse order. The direction of
    // drawing matters, so the reversed path is taken for another symbol and the counter stays 0.
    walk({{2, 2}, {1, 2}, {0, 2}, {1, 1}, {2, 0}, {1, 0}, {0, 0}});
    EXPECT_EQ(Saved(chest, 1), 0) << "symbol 5 is not symbol 2";
    walk({{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}});
    EXPECT_EQ(Saved(chest, 1), 1);
    EXPECT_TRUE(chest->cantDiscard);

    GiveAbilities(
        chest,
        {Ability(Trigger::OnPreDiscard, Action::CheckSymbolForUnlock, 9, {F::Specific_Self}),
         Ability(Trigger::PassiveTrigger, Action::IncreaseUnlockCounter, 0, {F::Target_None})});
    // The path that counted a moment ago counts nothing now, because only the id has changed to
    // one without a symbol.
    walk({{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}});
    EXPECT_EQ(Saved(chest, 1), 0) << "an id outside the eight names no symbol";
}

}  // namespace
