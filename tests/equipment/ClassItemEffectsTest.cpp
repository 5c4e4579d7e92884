// The FireStone, FrostMatrix and BoneSigil class items and the charms: what each changes on the
// board at its moment, what it registers, that the registry's undo gives the board back, and
// that the charms' seeded rolls repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/ItemEffectsBoard.h"
#include "equipment/items/CharmRules.h"
#include "platform/EngineRandom.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;

// Every raw draw of the engine's generator is the same value: 0 makes each Range give its low
// bound, the largest value its last one.
class ConstantSource : public platform::EngineRandom::RandomSource {
public:
    explicit ConstantSource(std::uint32_t raw) : value(raw) {}
    // The value does not change between draws, so a test need not know how many draws a charm
    // makes before the one that matters.
    std::uint32_t NextUInt32() override { return value; }

private:
    std::uint32_t value;
};

// The turn start charms act on low draws and do nothing on high ones, and a low draw also picks
// the first candidate of a list.
constexpr std::uint32_t kLowDraws = 0;
constexpr std::uint32_t kHighDraws = 0xFFFFFFFFu;

class ClassItems : public item_test::ItemEffects {
protected:
    // Starts each test with full energy, 3 of 3, and a maximum health of 10. Tests lower the
    // current values from here, so what is missing can be read directly from their numbers.
    ClassItems() {
        progress->currentPlayerDeck->playerEnergy = kMaxEnergy;
        player->energy = kMaxEnergy;
        player->originalCardData->maxHealth = 10;
    }

    // The energy the player gained this turn on behalf of the card.
    std::int32_t EnergyGainedFrom(const Card* card) const {
        // Adds up the increases logged under this card's id and skips decreases and other cards.
        // The undo must remove the log entry itself for the sum to return to 0.
        std::int32_t sum = 0;
        for (const auto& change : player->energyChangedThisTurn) {
            if (change.cardID == card->cardID && change.wasIncreased) {
                sum += change.amount;
            }
        }
        return sum;
    }
    // A turn in which a hit charm's roll on the card comes out as asked.
    static std::int32_t TurnWhereRoll(const Card* card, bool succeeds) {
        // Repeats the charm's own roll: the seed is the card's id plus the turn, and 1 to 49 wins.
        // The card must exist before the search, and a turn found for one card says nothing about
        // another with a different id.
        for (std::int32_t turn = 0; turn < 200; ++turn) {
            SubtractiveRandom seeded(card->cardID + turn);
            if ((seeded.Next(1, 100) < 50) == succeeds) {
                return turn;
            }
        }
        ADD_FAILURE() << "no turn found";
        return 0;
    }
    // A turn in which the turn-seeded first roll Next(1, 101) comes out as asked.
    static std::int32_t TurnWhereTurnRoll(bool succeeds) {
        // Here the seed is the turn alone, so the result holds for whichever card is involved. The
        // bound of 101 differs from the 100 of the card roll and has to match the item's own roll.
        for (std::int32_t turn = 0; turn < 200; ++turn) {
            SubtractiveRandom seeded(turn);
            if ((seeded.Next(1, 101) < 50) == succeeds) {
                return turn;
            }
        }
        ADD_FAILURE() << "no turn found";
        return 0;
    }
    // Runs the registry's undo for one card and item to its end, as taking back a preview would,
    // without a deselection that could undo other items too.
    void Revoke(Card* card, Item item) {
        RunOnGame(equipment->CoRevokeActiveEquipmentEffect(card, item, false));
    }

    static constexpr std::int32_t kMaxEnergy = 3;
};

// ---- Items of the selection preview ----

struct SelectionCase {
    // The rows below fill these fields by position, so a field added in the middle would shift the
    // values after it.
    std::string name;
    std::vector<Item> worn;
    bool burning;
    bool frozen;
    // Taken off the maximum of 3 before the selection; it limits how much FireStone3 can give.
    std::int32_t missingEnergy;
    // What the selection of the card leaves, and the deselection takes back.
    Item registered;
    // Whether selecting the card still hurts the player: a burning card hits once, unless
    // FireStone1 has taken the burn.
    bool playerIsBurnt;
    // 0 means the neighbour must not be hit at all, not that it is hit for nothing.
    std::int32_t neighbourFireDamage;
    std::int32_t energyGained;
    // The state while the card is selected. After the deselection it must equal the frozen flag
    // the card started with.
    bool endsFrozen;
    bool endsShocked;
};

class SelectionItem : public ClassItems, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionItem, ActsOnSelectionAndTheDeselectionTakesItBack) {
    const SelectionCase& c = GetParam();
    for (Item item : c.worn) {
        Wear(item);
    }
    // Set before the selection, because the item reads the missing energy at that moment.
    player->energy = kMaxEnergy - c.missingEnergy;
    Card* card = AddCard(Class::Monster, 1, 1);
    card->hasBurn = c.burning;
    card->isFrozen = c.frozen;
    // Shares an edge with the card at (1, 1) and is the only other card that does, so a strike on
    // a neighbour has just one possible target.
    Card* neighbour = AddCard(Class::Monster, 1, 0);
    AddCard(Class::Monster, 2, 2);  // not adjacent: never struck

    Select(card);

    // When two items are worn, the row names the one whose entry is checked: where FrostMatrix1
    // sets off FrostMatrix4, that is the shock's entry.
    EXPECT_EQ(Entries(c.registered), 1);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(card, c.registered));
    EXPECT_EQ(Shown(c.registered), 1);
    EXPECT_EQ(HitsBy(player, card).size(), c.playerIsBurnt ? 1u : 0u);
    // The strike on the neighbour is logged as the player's, not as the burning card's.
    const auto fire = HitsBy(neighbour, player);
    if (c.neighbourFireDamage > 0) {
        ASSERT_EQ(fire.size(), 1u);
        EXPECT_EQ(fire[0].amount, c.neighbourFireDamage);
        EXPECT_EQ(fire[0].damageType, DamageType::fire);
        // FireStone2 can be named outright, as the rows with fire damage are all its own. The
        // entry has to remember the neighbour so that the undo knows whose hit to remove.
        EXPECT_EQ(EntryOf(Item::FireStone2)->targetCardID, neighbour->cardID);
    } else {
        EXPECT_TRUE(fire.empty());
    }
    EXPECT_EQ(EnergyGainedFrom(card), c.energyGained);
    // The tasks count the same energy as the player's log, so the undo must lower both.
    EXPECT_EQ(tasks->amountOfEnergyFromBurnedCards, c.energyGained);
    EXPECT_EQ(card->isFrozen, c.endsFrozen);
    EXPECT_EQ(card->isShocked, c.endsShocked);

    Deselect(card);

    EXPECT_EQ(Entries(c.registered), 0);
    EXPECT_TRUE(HitsBy(neighbour, player).empty());
    EXPECT_EQ(EnergyGainedFrom(card), 0);
    EXPECT_EQ(tasks->amountOfEnergyFromBurnedCards, 0);
    // Compared with the starting state rather than with false: a card that FrostMatrix1 froze
    // thaws again, while one that was frozen before the selection stays frozen.
    EXPECT_EQ(card->isFrozen, c.frozen);
    EXPECT_FALSE(card->isShocked);

    // Selected again, it acts the same way.
    Select(card);
    // An undo that left an entry, a hit or some energy behind would show here as a doubled count
    // or as an item that no longer acts.
    EXPECT_EQ(Entries(c.registered), 1);
    EXPECT_EQ(HitsBy(player, card).size(), c.playerIsBurnt ? 1u : 0u);
    EXPECT_EQ(HitsBy(neighbour, player).size(), c.neighbourFireDamage > 0 ? 1u : 0u);
    EXPECT_EQ(EnergyGainedFrom(card), c.energyGained);
    EXPECT_EQ(card->isShocked, c.endsShocked);
}

// FireStone3 gives the smaller of 2 and the missing energy: 1 missing gives 1, 3 missing give 2.
// FireStone2 hits for 2, or for 5 when FocusCap is worn and the neighbour is healthy. In the
// FrostMatrix4 rows the card ends both frozen and shocked, whether it was frozen beforehand or by
// FrostMatrix1.
INSTANTIATE_TEST_SUITE_P(Items, SelectionItem,
                         ::testing::Values(SelectionCase{"FireStone1TakesTheBurn",
                                                         {Item::FireStone1},
                                                         true,
                                                         false,
                                                         0,
                                                         Item::FireStone1,
                                                         false,
                                                         0,
                                                         0,
                                                         false,
                                                         false},
                                           SelectionCase{"FireStone2BurnsTheNeighbour",
                                                         {Item::FireStone2},
                                                         true,
                                                         false,
                                                         0,
                                                         Item::FireStone2,
                                                         true,
                                                         2,
                                                         0,
                                                         false,
                                                         false},
                                           SelectionCase{
                                               "FireStone2WithFocusCapOnAHealthyNeighbour",
                                               {Item::FireStone2, Item::FocusCap},
                                               true,
                                               false,
                                               0,
                                               Item::FireStone2,
                                               true,
                                               5,
                                               0,
                                               false,
                                               false},
                                           SelectionCase{"FireStone3OneBelowMaximumGivesOne",
                                                         {Item::FireStone3},
                                                         true,
                                                         false,
                                                         1,
                                                         Item::FireStone3,
                                                         true,
                                                         0,
                                                         1,
                                                         false,
                                                         false},
                                           SelectionCase{"FireStone3GivesAtMostTwo",
                                                         {Item::FireStone3},
                                                         true,
                                                         false,
                                                         3,
                                                         Item::FireStone3,
                                                         true,
                                                         0,
                                                         2,
                                                         false,
                                                         false},
                                           SelectionCase{"FrostMatrix1FreezesTheFirstCard",
                                                         {Item::FrostMatrix1},
                                                         false,
                                                         false,
                                                         0,
                                                         Item::FrostMatrix1,
                                                         false,
                                                         0,
                                                         0,
                                                         true,
                                                         false},
                                           SelectionCase{"FrostMatrix4ShocksAFrozenCard",
                                                         {Item::FrostMatrix4},
                                                         false,
                                                         true,
                                                         0,
                                                         Item::FrostMatrix4,
                                                         false,
                                                         0,
                                                         0,
                                                         true,
                                                         true},
                                           SelectionCase{"FrostMatrix1FreezeSetsOffFrostMatrix4",
                                                         {Item::FrostMatrix1, Item::FrostMatrix4},
                                                         false,
                                                         false,
                                                         0,
                                                         Item::FrostMatrix4,
                                                         false,
                                                         0,
                                                         0,
                                                         true,
                                                         true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(ClassItems, FireStone1SparesOnlyTheFirstBurningCardOfTheTurn) {
    Wear(Item::FireStone1);
    Card* first = AddCard(Class::Monster, 0, 0);
    Card* second = AddCard(Class::Monster, 1, 0);
    // Both cards burn, so the order of selection alone decides which one is spared; the second
    // then deals its usual 1 fire damage to the player.
    first->hasBurn = second->hasBurn = true;
    Select(first);
    Select(second);
    EXPECT_TRUE(HitsBy(player, first).empty());
    const auto burns = HitsBy(player, second);
    ASSERT_EQ(burns.size(), 1u);
    EXPECT_EQ(burns[0].amount, 1);
    EXPECT_EQ(burns[0].damageType, DamageType::fire);
}

// The fixture starts at full energy, so the smaller of 2 and the missing 0 is nothing. The item
// must then leave no entry either, as there is nothing to undo.
TEST_F(ClassItems, FireStone3AtFullEnergyDoesNothing) {
    Wear(Item::FireStone3);
    Card* card = AddCard(Class::Monster, 1, 1);
    card->hasBurn = true;
    Select(card);
    EXPECT_EQ(Entries(Item::FireStone3), 0);
    EXPECT_EQ(EnergyGainedFrom(card), 0);
}

TEST_F(ClassItems, FireStone2PicksItsNeighbourByTheBurningCardsCell) {
    Wear(Item::FireStone2);
    Card* card = AddCard(Class::Monster, 1, 1);
    card->hasBurn = true;
    // Borders the card, but is permanent and so is no candidate. Counting it would lengthen the
    // list and change which card a given draw picks.
    Card* permanent = AddCard(Class::Monster, 0, 1);
    permanent->isPermanent = true;
    AddCard(Class::Monster, 2, 1, 0);  // dead
    // An obstacle counts as a neighbour just as a monster does. The order of this list must be the
    // order in which the item gathers its candidates, since the draw is an index into it.
    std::vector<Card*> candidates{AddCard(Class::Obstacle, 1, 0), AddCard(Class::Monster, 1, 2)};
    // The seed is the sum of the cell, 1 + 1 = 2, and not the turn, so the same cell picks the
    // same index each time. The upper bound is exclusive: Next(0, 2) gives 0 or 1, the two indexes
    // of the list.
    SubtractiveRandom seeded(card->x + card->y);
    Card* expected = candidates[static_cast<std::size_t>(seeded.Next(0, 2))];

    // Called directly instead of through a selection, so only this item's own work reaches the
    // hits and the registry.
    RunOnGame(equipment->CoFireStone2(card));

    ASSERT_EQ(Entries(Item::FireStone2), 1);
    EXPECT_EQ(EntryOf(Item::FireStone2)->targetCardID, expected->cardID);
    EXPECT_EQ(HitsBy(expected, player).size(), 1u);
}

TEST_F(ClassItems, FrostMatrix1OnAFrozenCardDoesNothing) {
    Wear(Item::FrostMatrix1);
    Card* card = AddCard(Class::Monster, 1, 1);
    card->isFrozen = true;
    // A frozen card cannot be frozen again, so no entry is made: its undo would otherwise thaw a
    // card the item never froze.
    RunOnGame(equipment->CoFrostMatrix1(card));
    EXPECT_EQ(Entries(Item::FrostMatrix1), 0);
    EXPECT_EQ(Shown(Item::FrostMatrix1), 0);
}

TEST_F(ClassItems, FrostMatrix4LeavesACardOutsideThePathUnshocked) {
    Wear(Item::FrostMatrix4);
    Card* card = AddCard(Class::Monster, 1, 1);
    // Freezes the card without selecting it. FrostMatrix4 answers to a freeze only for a card in
    // the path, unlike the selection row in which FrostMatrix1 freezes the selected card.
    RunOnGame(card->CoToggleFreeze(true, false));
    EXPECT_TRUE(card->isFrozen);
    EXPECT_FALSE(card->isShocked);
    EXPECT_EQ(Entries(Item::FrostMatrix4), 0);
}

// ---- Items of the turn: the thaw, the turn start, the discard, a fallen ally ----

struct ThawCase {
    std::string name;
    Class cardClass;
    // Matters to the FocusCap rows, whose bonus depends on the health before the strike.
    std::int32_t health;
    std::vector<Item> worn;
    bool bleeding;
    std::int32_t iceDamage;  // 0: not struck
};

class FrostMatrix2 : public ClassItems, public ::testing::WithParamInterface<ThawCase> {};

TEST_P(FrostMatrix2, StrikesAThawedMonsterOrObstacleWithIce) {
    const ThawCase& c = GetParam();
    for (Item item : c.worn) {
        Wear(item);
    }
    Card* card = AddCard(c.cardClass, 1, 1, c.health);
    // Set on the card directly, so the strike meets a bleeding target without any item having to
    // cause the bleed.
    card->hasBleed = c.bleeding;
    RunOnGame(equipment->CoFrostMatrix2(card));
    const auto hits = HitsBy(card, player);
    // An ally must not be hit, so there is no hit to look at and the row ends here.
    if (c.iceDamage == 0) {
        EXPECT_TRUE(hits.empty());
        return;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].amount, c.iceDamage);
    EXPECT_EQ(hits[0].damageType, DamageType::ice);
    // The thaw is not part of a preview that can be taken back, so the strike leaves no entry in
    // the registry.
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

// The strike deals 2. Whetstone2 adds 1 against a bleeding target, which makes 3. FocusCap raises
// 2 to 5 at five health but leaves it at four, so these two rows hold the threshold.
INSTANTIATE_TEST_SUITE_P(
    Cards, FrostMatrix2,
    ::testing::Values(
        ThawCase{"Monster", Class::Monster, 3, {}, false, 2},
        ThawCase{"Obstacle", Class::Obstacle, 3, {}, false, 2},
        ThawCase{"AllyIsNotStruck", Class::Ally, 3, {}, false, 0},
        ThawCase{"BleedingWithWhetstone2", Class::Monster, 3, {Item::Whetstone2}, true, 3},
        ThawCase{"FocusCapAtFiveHealth", Class::Monster, 5, {Item::FocusCap}, false, 5},
        ThawCase{"FocusCapAtFourHealth", Class::Monster, 4, {Item::FocusCap}, false, 2}),
    [](const auto& param) { return param.param.name; });

TEST_F(ClassItems, FrostMatrix3ThawsOneFrozenCardForItsEnergy) {
    Wear(Item::FrostMatrix3);
    // Worn as well so that the thaw made by FrostMatrix3 sets off FrostMatrix2: the thawed monster
    // is expected to take an ice hit.
    Wear(Item::FrostMatrix2);
    player->energy = 0;
    Card* first = AddCard(Class::Monster, 0, 0, 5, 2);
    Card* second = AddCard(Class::Obstacle, 1, 0, 5, 2);
    AddCard(Class::Ally, 2, 0)->isFrozen = true;  // not a candidate
    // Two candidates are frozen so that the test can tell one thaw from a thaw of everything; the
    // obstacle has to stay frozen.
    first->isFrozen = second->isFrozen = true;
    // The engine's draw of the low bound takes the first candidate in board order.
    platform::EngineRandom::ScopedSource low(std::make_unique<ConstantSource>(kLowDraws));

    RunOnGame(equipment->CoFrostMatrix3());

    EXPECT_FALSE(first->isFrozen);
    EXPECT_TRUE(second->isFrozen);
    // From 0 energy the player gains the 2 that the thawed card costs, and the task counter rises
    // by the same amount.
    EXPECT_EQ(player->currentEnergy(), 2);
    EXPECT_EQ(tasks->amountOfEnergyReplenishedByGainingItFromFrozenMonsters, 2);
    const auto ice = HitsBy(first, player);
    ASSERT_EQ(ice.size(), 1u);
    EXPECT_EQ(ice[0].damageType, DamageType::ice);
    EXPECT_EQ(Shown(Item::FrostMatrix3), 1);
}

TEST_F(ClassItems, FrostMatrix3WithNothingFrozenDoesNothing) {
    Wear(Item::FrostMatrix3);
    player->energy = 0;
    // Has energy to give but is not frozen, so only the missing ice keeps the item from acting.
    AddCard(Class::Monster, 0, 0, 5, 2);
    RunOnGame(equipment->CoFrostMatrix3());
    EXPECT_EQ(player->currentEnergy(), 0);
    EXPECT_EQ(Shown(Item::FrostMatrix3), 0);
}

TEST_F(ClassItems, FrostMatrix3OnACardWithoutEnergyGivesNoneAndTakesNone) {
    Wear(Item::FrostMatrix3);
    player->energy = 1;
    // Its energy is -1. The thaw still happens, but the gain is held at 0: without that the player
    // would drop from 1 to 0 and the task would count -1.
    Card* cursed = AddCard(Class::Monster, 0, 0, 5, -1);
    cursed->isFrozen = true;
    RunOnGame(equipment->CoFrostMatrix3());
    EXPECT_FALSE(cursed->isFrozen);
    EXPECT_EQ(player->currentEnergy(), 1);
    EXPECT_EQ(tasks->amountOfEnergyReplenishedByGainingItFromFrozenMonsters, 0);
}

TEST_F(ClassItems, FireStone4TakesTheBurnOffADiscardedCard) {
    Wear(Item::FireStone4);
    Card* card = AddCard(Class::Monster, 0, 0);
    card->hasBurn = true;
    // The discard is final for the turn, so the burn is removed for good and nothing is registered
    // for an undo.
    RunOnGame(equipment->CoFireStone4(card));
    EXPECT_FALSE(card->hasBurn);
    EXPECT_EQ(Shown(Item::FireStone4), 1);
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

// One row of the heal table; the missing health is counted from the fixture's maximum of 10.
struct AllyHealCase {
    std::string name;
    std::int32_t missingHealth;
    std::int32_t healed;
};

class BoneSigil3 : public ClassItems, public ::testing::WithParamInterface<AllyHealCase> {};

TEST_P(BoneSigil3, HealsTheSmallerOfThreeAndWhatIsMissing) {
    const AllyHealCase& c = GetParam();
    Wear(Item::BoneSigil3);
    player->health = 10 - c.missingHealth;
    Card* ally = AddCard(Class::Ally, 0, 0);
    RunOnGame(equipment->CoBoneSigil3(ally));
    // With 5 missing, the smaller of 3 and 5 heals 3 and takes the player from 5 to 8. With 1
    // missing it heals 1, and at full health nothing.
    EXPECT_EQ(player->healthIncreasedThisTurn, c.healed);
    EXPECT_EQ(player->currentHealth(), 10 - c.missingHealth + c.healed);
    // The task counts 3 every time, whatever was healed.
    EXPECT_EQ(tasks->amountOfHealthRepenishedThroughAllies, 3);
    // At full health neither the item is shown nor a heal logged, although the task above has
    // counted.
    EXPECT_EQ(Shown(Item::BoneSigil3), c.healed > 0 ? 1 : 0);
    EXPECT_EQ(player->amountHealedThisTurnByAbility.size(), c.healed > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Amounts, BoneSigil3,
                         ::testing::Values(AllyHealCase{"FullHealth", 0, 0},
                                           AllyHealCase{"OneMissing", 1, 1},
                                           AllyHealCase{"FiveMissing", 5, 3}),
                         [](const auto& param) { return param.param.name; });

TEST_F(ClassItems, BoneSigil3HandsItsHealToCultistRobe1) {
    Wear(Item::BoneSigil3);
    Wear(Item::CultistRobe1);
    // 2 below the maximum, so BoneSigil3 heals 2 instead of its full 3. The robe must deal what
    // was really healed: a damage of 3 would mean it was handed the uncapped amount.
    player->health = 8;
    Card* ally = AddCard(Class::Ally, 0, 0);
    Card* monster = AddCard(Class::Monster, 1, 1);
    RunOnGame(equipment->CoBoneSigil3(ally));
    ASSERT_EQ(Entries(Item::CultistRobe1), 1);
    EXPECT_EQ(EntryOf(Item::CultistRobe1)->damageDealt, 2);
    EXPECT_EQ(EntryOf(Item::CultistRobe1)->targetCardID, monster->cardID);
}

// ---- BoneSigil2: the curse's strike ----

TEST_F(ClassItems, BoneSigil2StrikesACursedCardAndTheCursesEndTakesItBack) {
    Wear(Item::BoneSigil2);
    Card* monster = AddCard(Class::Monster, 0, 0);

    // Goes through the card's own curse rather than the item's method, which checks that setting a
    // curse reaches the sigil.
    RunOnGame(monster->CoToggleCurse(true, nullptr));

    const auto strikes = HitsBy(monster, player);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].amount, 1);
    EXPECT_TRUE(strikes[0].wasStrikeAttack);
    ASSERT_EQ(Entries(Item::BoneSigil2), 1);
    // With no attacker given, the cursed monster fills both places of the entry: the card it is
    // bound to and the card it struck.
    EXPECT_EQ(EntryOf(Item::BoneSigil2)->cardID, monster->cardID);
    EXPECT_EQ(EntryOf(Item::BoneSigil2)->targetCardID, monster->cardID);
    EXPECT_EQ(Shown(Item::BoneSigil2), 1);

    // Lifting the curse takes the strike back; a new curse in the same turn strikes again.
    RunOnGame(monster->CoToggleCurse(false, nullptr));
    EXPECT_TRUE(HitsBy(monster, player).empty());
    EXPECT_EQ(Entries(Item::BoneSigil2), 0);
    // Strikes again only because lifting the curse removed the entry; an entry left behind would
    // block it for the rest of the turn.
    RunOnGame(monster->CoToggleCurse(true, nullptr));
    EXPECT_EQ(HitsBy(monster, player).size(), 1u);
}

TEST_F(ClassItems, BoneSigil2InThePreviewDoesNothing) {
    Card* monster = AddCard(Class::Monster, 0, 0);
    // The last argument marks the call as a preview, in which the item must neither strike nor
    // register.
    RunOnGame(equipment->CoBoneSigil2(monster, nullptr, true));
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
    EXPECT_TRUE(HitsBy(monster, player).empty());
}

TEST_F(ClassItems, BoneSigil2BindsTheEntryToTheAttackerWhoseCurseComesWithTheHit) {
    Card* attacker = AddCard(Class::Monster, 0, 0);
    // Gives the attacker a curse of its own on selection. The entry is then bound to the attacker,
    // so that taking back its selection can find the entry and undo the strike on the target.
    attacker->cardAbilities =
        std::vector<CardAbility>{Ability(Trigger::OnSelect, Action::Cursed, 1, {})};
    Card* target = AddCard(Class::Monster, 1, 0);
    RunOnGame(equipment->CoBoneSigil2(target, attacker, false));
    ASSERT_EQ(Entries(Item::BoneSigil2), 1);
    EXPECT_EQ(EntryOf(Item::BoneSigil2)->cardID, attacker->cardID);
    EXPECT_EQ(EntryOf(Item::BoneSigil2)->targetCardID, target->cardID);
    EXPECT_EQ(EntryOf(Item::BoneSigil2)->cardIDOfCardThatTriggeredThisEffect, attacker->cardID);
}

// ---- The hit charms ----

struct HitCharmCase {
    // Used for the test's name, so it must be unique and free of spaces.
    std::string name;
    Item item;
    // The damaged card is burning (needed by the fire charm).
    bool burning;
};

// Five charms with different methods and effects share the two tests below. Strike and Acted hide
// the difference by switching on the item of the row, so a new charm needs a case in both.
class HitCharm : public ClassItems, public ::testing::WithParamInterface<HitCharmCase> {
protected:
    // Runs the charm on the card; the fire charm's answer is kept.
    void Strike(Card* card) {
        switch (GetParam().item) {
            case Item::CurseOnDamage:
                RunOnGame(equipment->CoCurseOnDamage(card));
                break;
            case Item::IceDamageFreeze:
                RunOnGame(equipment->CoFreezeOnIceAttack(card));
                break;
            case Item::FireDamageDoubleDamage: {
                ++answers;
                // Shared between this function and the callback, which the routine keeps: the flag
                // stays alive however long the routine holds on to it. It is read once the routine
                // has run to its end.
                auto doubled = std::make_shared<bool>(false);
                platform::Routine routine = equipment->CoDoubleFireDamageWithBurn(
                    [doubled](bool doubles) { *doubled = doubles; }, card);
                RunOnGame(std::move(routine));
                lastDoubled = *doubled;
                break;
            }
            case Item::LightningDamageAdjacentDamage:
                RunOnGame(equipment->CoAdjacentLightDamage(card));
                break;
            // Stands for PhysicalDamageBleed, the one remaining row. A charm added to the table
            // without its own case would run the bleed here.
            default:
                RunOnGame(equipment->CoBleedOnPhysicalDamage(card));
                break;
        }
    }
    // What the charm leaves on the card and its neighbour.
    bool Acted(const Card* card, const Card* neighbour) const {
        // Four charms leave a mark on a card that can be looked up afterwards. The fire charm only
        // answers whether the damage doubles, so its last answer stands in for a mark.
        switch (GetParam().item) {
            case Item::CurseOnDamage:
                return card->hasCurse;
            case Item::IceDamageFreeze:
                return card->isFrozen;
            case Item::FireDamageDoubleDamage:
                return lastDoubled;
            case Item::LightningDamageAdjacentDamage:
                // The lightning is logged as coming from the struck card, not from the player.
                return !HitsBy(neighbour, card).empty();
            default:
                return card->hasBleed;
        }
    }

    bool lastDoubled = false;
    int answers = 0;
};

TEST_P(HitCharm, ActsOnAWinningRollOnceAndItsUndoLetsItActAgainTheSameWay) {
    const HitCharmCase& c = GetParam();
    Wear(c.item);
    Card* card = AddCard(Class::Monster, 1, 1);
    card->hasBurn = c.burning;
    Card* neighbour = AddCard(Class::Monster, 1, 0);
    // Searched after the card is made, since its id is part of the seed.
    game->turnCounter = TurnWhereRoll(card, true);

    Strike(card);
    ASSERT_TRUE(Acted(card, neighbour));
    EXPECT_EQ(Entries(c.item), 1);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(card, c.item));
    EXPECT_EQ(Shown(c.item), 1);

    // Once per card and turn: a second hit does nothing more.
    Strike(card);
    // The roll would win again in the same turn; the entry of the first strike is what holds the
    // charm back.
    EXPECT_EQ(Entries(c.item), 1);

    // A preview taken back and redone rolls the same.
    Revoke(card, c.item);
    EXPECT_EQ(Entries(c.item), 0);
    // The fire charm is left out because its result here is a remembered answer, which the undo
    // does not reset.
    if (c.item != Item::FireDamageDoubleDamage) {
        EXPECT_FALSE(Acted(card, neighbour));
    }
    // The seed is unchanged by the undo, so the roll wins again. A preview that is redone
    // therefore shows the same result, and taking moves back cannot be used to roll anew.
    Strike(card);
    EXPECT_TRUE(Acted(card, neighbour));
    EXPECT_EQ(Entries(c.item), 1);
}

TEST_P(HitCharm, DoesNothingOnALosingRollNorOnThePlayer) {
    const HitCharmCase& c = GetParam();
    Wear(c.item);
    Card* card = AddCard(Class::Monster, 1, 1);
    card->hasBurn = c.burning;
    Card* neighbour = AddCard(Class::Monster, 1, 0);
    // The card meets every other condition, so the losing roll alone has to stop the charm.
    game->turnCounter = TurnWhereRoll(card, false);
    Strike(card);
    EXPECT_FALSE(Acted(card, neighbour));
    EXPECT_EQ(Entries(c.item), 0);

    // The player gets the burn the fire charm needs, a cell beside the monster at (1, 1) for the
    // lightning and, with its own id, a winning roll. Being the player is then the only reason
    // left for the charm to do nothing, and the missing entry shows that it did not start.
    player->hasBurn = c.burning;
    player->x = 1;
    player->y = 2;
    game->turnCounter = TurnWhereRoll(player, true);
    Strike(player);
    EXPECT_FALSE(Acted(player, neighbour));
    EXPECT_EQ(Entries(c.item), 0);
}

// Only the fire charm asks for a burning card; the other rows leave the card clean so that a burn
// cannot affect them.
INSTANTIATE_TEST_SUITE_P(
    Charms, HitCharm,
    ::testing::Values(HitCharmCase{"CurseOnDamage", Item::CurseOnDamage, false},
                      HitCharmCase{"IceDamageFreeze", Item::IceDamageFreeze, false},
                      HitCharmCase{"FireDamageDoubleDamage", Item::FireDamageDoubleDamage, true},
                      HitCharmCase{"LightningDamageAdjacentDamage",
                                   Item::LightningDamageAdjacentDamage, false},
                      HitCharmCase{"PhysicalDamageBleed", Item::PhysicalDamageBleed, false}),
    [](const auto& param) { return param.param.name; });

// The charms the attack of one card on another starts, through the real attack.
struct AttackCharmCase {
    std::string name;
    Item item;
    DamageType damageType;
    // What the attack is asked to deal, before a charm changes it.
    std::int32_t damage;
    bool burning;
    std::int32_t recorded;  // the damage the target's log holds
};

class AttackCharm : public ClassItems, public ::testing::WithParamInterface<AttackCharmCase> {};

TEST_P(AttackCharm, ActsInTheAttackOnAWinningRoll) {
    const AttackCharmCase& c = GetParam();
    Wear(c.item);
    // A health of 9 lets the monster survive the largest hit of the table, 4, so its state can
    // still be checked.
    Card* monster = AddCard(Class::Monster, 1, 1, 9);
    monster->hasBurn = c.burning;
    game->turnCounter = TurnWhereRoll(monster, true);

    // Runs the whole attack so that the attack itself has to start the charm that matches its
    // damage type; the tests above call the charms directly.
    RunOnGame(player->cardAbilityController->CoTriggerAttackOtherCard(
        monster, c.damage, Trigger::OnSelect, false, c.damageType, false));

    const auto hits = HitsBy(monster, player);
    // One hit even when the damage is doubled: the charm raises the amount of the attack and does
    // not strike a second time.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].amount, c.recorded);
    EXPECT_EQ(Entries(c.item), 1);
    // Compared with the item of the row, so each flag must be set for its own charm and stay clear
    // for the others.
    EXPECT_EQ(monster->hasCurse, c.item == Item::CurseOnDamage);
    EXPECT_EQ(monster->hasBleed, c.item == Item::PhysicalDamageBleed);
}

// The fire row asks for 2 and records 4, as the winning roll doubles damage on a burning card. The
// other two record what they were asked to deal.
INSTANTIATE_TEST_SUITE_P(
    Charms, AttackCharm,
    ::testing::Values(AttackCharmCase{"CurseOnDamage", Item::CurseOnDamage, DamageType::physical, 1,
                                      false, 1},
                      AttackCharmCase{"PhysicalDamageBleedFromThree", Item::PhysicalDamageBleed,
                                      DamageType::physical, 3, false, 3},
                      AttackCharmCase{"FireDamageDoubleDamageOnABurningCard",
                                      Item::FireDamageDoubleDamage, DamageType::fire, 2, true, 4}),
    [](const auto& param) { return param.param.name; });

TEST_F(ClassItems, TheFireCharmAnswersOnceOnEveryPath) {
    Card* card = AddCard(Class::Monster, 1, 1);
    game->turnCounter = TurnWhereRoll(card, true);
    // Collects each answer in order, so a path that answered twice, or not at all, would change
    // the length of the list as well as its values. Callers wait on this answer before they can
    // apply the damage.
    auto answers = std::make_shared<std::vector<bool>>();
    // Card and turn stay the same through the three rounds, so the roll wins each time and only
    // the burn and the entry of the second round make a difference.
    for (bool burning : {false, true, true}) {
        card->hasBurn = burning;
        platform::Routine routine = equipment->CoDoubleFireDamageWithBurn(
            [answers](bool doubles) { answers->push_back(doubles); }, card);
        RunOnGame(std::move(routine));
    }
    // Not burning: no; burning: yes; again in the same turn: the entry stops it.
    EXPECT_EQ(*answers, (std::vector<bool>{false, true, false}));
}

TEST_F(ClassItems, LightningNextToNoMonsterRegistersNothingAndRollsAgainLater) {
    Card* card = AddCard(Class::Monster, 1, 1);
    // Borders the card, but an ally is not a target for the lightning.
    AddCard(Class::Ally, 1, 0);
    AddCard(Class::Monster, 2, 2);  // diagonal
    game->turnCounter = TurnWhereRoll(card, true);
    RunOnGame(equipment->CoAdjacentLightDamage(card));
    // A winning roll without a target leaves no entry. With one, the once-per-turn rule would
    // block the second call below, after a target has arrived.
    EXPECT_EQ(Entries(Item::LightningDamageAdjacentDamage), 0);

    Card* arrived = AddCard(Class::Obstacle, 0, 1);
    RunOnGame(equipment->CoAdjacentLightDamage(card));
    EXPECT_EQ(Entries(Item::LightningDamageAdjacentDamage), 1);
    const auto hits = HitsBy(arrived, card);
    // The ally and the diagonal monster are still there, so the new obstacle was the one candidate
    // and takes the single point of damage.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].damageType, DamageType::lightning);
    EXPECT_EQ(hits[0].amount, 1);
}

TEST_F(ClassItems, TheBleedCharmCountsItsBleedAndItsUndoUncountsIt) {
    Card* card = AddCard(Class::Monster, 1, 1);
    game->turnCounter = TurnWhereRoll(card, true);
    RunOnGame(equipment->CoBleedOnPhysicalDamage(card));
    // The bleed is kept on the card and in its current data, and the undo has to clear both;
    // otherwise the data would bring the bleed back when the card is built from it again.
    EXPECT_TRUE(card->currentCardData->hasBleed);
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 1);
    Revoke(card, Item::PhysicalDamageBleed);
    EXPECT_FALSE(card->hasBleed);
    EXPECT_FALSE(card->currentCardData->hasBleed);
    // The counter goes from 1 back to 0, so a preview that is taken back does not advance the
    // task.
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 0);
}

TEST_F(ClassItems, TheCurseCharmsUndoRemovesTheEntryBeforeTheCurseLifts) {
    // Worn so that the charm's curse also sets off the sigil, which makes an entry of its own.
    Wear(Item::BoneSigil2);
    Card* card = AddCard(Class::Monster, 1, 1);
    game->turnCounter = TurnWhereRoll(card, true);
    RunOnGame(equipment->CoCurseOnDamage(card));
    ASSERT_TRUE(card->hasCurse);
    // Revokes only the charm's entry. Lifting the curse has to take the sigil's strike and entry
    // along, which is why the registry is expected to be empty and not just free of the charm.
    Revoke(card, Item::CurseOnDamage);
    EXPECT_FALSE(card->hasCurse);
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

// ---- Charms of the turn start ----

TEST_F(ClassItems, GainHealthAndEnergyBelowFullGivesOneOfEach) {
    player->health = 8;
    player->energy = 1;
    // The low draws make the charm's roll win. The source is replaced for as long as this object
    // lives, so it has to be in place before the routine runs.
    platform::EngineRandom::ScopedSource low(std::make_unique<ConstantSource>(kLowDraws));
    RunOnGame(equipment->CoGainHealthAndEnerg());
    // One of each and no more: health goes from 8 to 9 and energy from 1 to 2, although 2 of each
    // were missing.
    EXPECT_EQ(player->health, 9);
    EXPECT_EQ(player->currentEnergy(), 2);
    EXPECT_EQ(Shown(Item::GainHealthAndEnergy), 1);
}

TEST_F(ClassItems, GainHealthAndEnergysHealSetsOffCultistRobe1) {
    Wear(Item::CultistRobe1);
    player->health = 8;
    AddCard(Class::Monster, 1, 1);
    platform::EngineRandom::ScopedSource low(std::make_unique<ConstantSource>(kLowDraws));
    RunOnGame(equipment->CoGainHealthAndEnerg());
    ASSERT_EQ(Entries(Item::CultistRobe1), 1);
    // This heal comes from no card on the board, so the robe's entry is bound to the player, and
    // its damage is the 1 that was healed.
    EXPECT_EQ(EntryOf(Item::CultistRobe1)->cardID, player->cardID);
    EXPECT_EQ(EntryOf(Item::CultistRobe1)->damageDealt, 1);
}

TEST_F(ClassItems, GainHealthAndEnergyAtFullShowsItselfAndGivesNothing) {
    player->health = 10;
    platform::EngineRandom::ScopedSource low(std::make_unique<ConstantSource>(kLowDraws));
    RunOnGame(equipment->CoGainHealthAndEnerg());
    // Health stays at 10 and energy at 3, as neither may pass its maximum. The charm is shown all
    // the same, because its roll has won; BoneSigil3, by contrast, is not shown when it heals
    // nothing.
    EXPECT_EQ(player->health, 10);
    EXPECT_EQ(player->currentEnergy(), kMaxEnergy);
    EXPECT_EQ(Shown(Item::GainHealthAndEnergy), 1);
}

TEST_F(ClassItems, TurnStartCharmsOnALosingEngineRollDoNothing) {
    player->health = 8;
    player->energy = 1;
    Card* card = AddCard(Class::Attack, 0, 0, 1, 2);
    // Both charms have something to work on, missing health and energy and a card that costs 2, so
    // the high draws alone must keep them from acting and from being shown.
    platform::EngineRandom::ScopedSource high(std::make_unique<ConstantSource>(kHighDraws));
    RunOnGame(equipment->CoGainHealthAndEnerg());
    RunOnGame(equipment->CoReduceEnergyCostOfCard());
    EXPECT_EQ(player->health, 8);
    EXPECT_EQ(player->currentEnergy(), 1);
    EXPECT_EQ(card->energy, 2);
    EXPECT_TRUE(panel->displayedInteractions.empty());
}

TEST_F(ClassItems, ReduceEnergyCostOfCardFreesOneCardThatCostsEnergy) {
    // Already costs nothing and comes first on the board. The low draw picks the first candidate,
    // so if this card counted as one it would be chosen and the other would keep its cost of 2.
    Card* free = AddCard(Class::Attack, 0, 0, 1, 0);
    Card* costly = AddCard(Class::Attack, 1, 0, 1, 2);
    platform::EngineRandom::ScopedSource low(std::make_unique<ConstantSource>(kLowDraws));
    RunOnGame(equipment->CoReduceEnergyCostOfCard());
    EXPECT_EQ(costly->energy, 0);
    EXPECT_EQ(free->energy, 0);
    EXPECT_EQ(Shown(Item::ReduceEnergyCostOfCard), 1);
}

struct EnemyRemoveCase {
    std::string name;
    // At 0 the price cannot be paid in energy, and the player takes 1 damage instead.
    std::int32_t playerEnergy;
    std::int32_t energyAfter;
    bool drainsHealth;
};

class EnemyRemove : public ClassItems, public ::testing::WithParamInterface<EnemyRemoveCase> {};

TEST_P(EnemyRemove, TakesAMonstersHealthForOneEnergy) {
    const EnemyRemoveCase& c = GetParam();
    player->energy = c.playerEnergy;
    // This item rolls on the turn alone, so the turn can be chosen before the monster exists.
    game->turnCounter = TurnWhereTurnRoll(true);
    Card* monster = AddCard(Class::Monster, 0, 0, 4);
    // Neither the monster at zero health nor the attack card below is a candidate, which leaves
    // one victim whatever the draw.
    AddCard(Class::Monster, 1, 0, 0);  // already at zero
    AddCard(Class::Attack, 2, 0)->currentCardData->cardClass = Class::Attack;

    RunOnGame(equipment->CoRemoveRandomMonster());

    EXPECT_EQ(monster->currentHealth(), 0);
    ASSERT_EQ(monster->amountHealedThisTurnByAbility.size(), 1u);
    // The loss is logged as a heal of -4, the monster's whole health, and not as a hit; that is
    // what brings its current health to 0.
    EXPECT_EQ(monster->amountHealedThisTurnByAbility[0].healAmount, -4);
    EXPECT_EQ(player->energy, c.energyAfter);
    // The price in health is logged as the player's hit on itself, with a damage type that tells
    // it from a monster's attack.
    const auto drains = HitsBy(player, player);
    if (c.drainsHealth) {
        ASSERT_EQ(drains.size(), 1u);
        EXPECT_EQ(drains[0].amount, 1);
        EXPECT_EQ(drains[0].damageType, DamageType::energyDrain);
    } else {
        EXPECT_TRUE(drains.empty());
    }
    EXPECT_EQ(Shown(Item::EnemyRemove), 1);
}

INSTANTIATE_TEST_SUITE_P(Energy, EnemyRemove,
                         ::testing::Values(EnemyRemoveCase{"TwoEnergyPaysOne", 2, 1, false},
                                           EnemyRemoveCase{"NoEnergyPaysInHealth", 0, 0, true}),
                         [](const auto& param) { return param.param.name; });

// The energy is checked once at the end and covers both calls: the losing roll, and the winning
// roll that finds only a permanent monster.
TEST_F(ClassItems, EnemyRemoveOnALosingTurnOrWithoutAVictimCostsNothing) {
    player->energy = 2;
    game->turnCounter = TurnWhereTurnRoll(false);
    Card* monster = AddCard(Class::Monster, 0, 0, 4);
    RunOnGame(equipment->CoRemoveRandomMonster());
    EXPECT_EQ(monster->currentHealth(), 4);

    // Makes the one monster unfit as a victim. The price must be charged only once a victim is
    // found, or the player would pay for nothing here.
    monster->isPermanent = true;
    game->turnCounter = TurnWhereTurnRoll(true);
    RunOnGame(equipment->CoRemoveRandomMonster());
    EXPECT_EQ(monster->currentHealth(), 4);
    EXPECT_EQ(player->energy, 2);
}

// ---- BoneSigil1: the summons ----

struct SummonCase {
    std::string name;
    // The summons already in play. A name may appear twice, and each copy counts.
    std::vector<CardEnumerations::CardName> present;
    std::size_t made;
};

class BoneSigil1Summons : public ClassItems, public ::testing::WithParamInterface<SummonCase> {};

TEST_P(BoneSigil1Summons, TopsTheSummonsUpToThreeWithNamesNotYetPresent) {
    const SummonCase& c = GetParam();
    // The choice of names is seeded from the turn, so a fixed turn makes each row repeatable.
    game->turnCounter = 4;
    // The present summons are spread over the draw pile, the board and the discard pile.
    for (std::size_t n = 0; n < c.present.size(); ++n) {
        // The first summon goes to the draw pile, the second to the board and the third to the
        // discard pile. The row with three therefore needs all three places to be counted to
        // arrive at 0.
        if (n % 3 == 1) {
            AddCard(Class::Ally, static_cast<std::int32_t>(n % 3), 0)->cardName = c.present[n];
            continue;
        }
        DeckData entry;
        entry.currentCardData.cardName = c.present[n];
        (n % 3 == 0 ? game->deck : game->discard).push_back(entry);
    }

    const auto made = class_items::ChooseSummons(*game);

    ASSERT_EQ(made.size(), c.made);
    for (std::size_t n = 0; n < made.size(); ++n) {
        EXPECT_TRUE(NameContains(made[n], "Summon"));
        // At least this many of the five names are free: with two present, 5 - 2 = 3. A repeated
        // name or a golem leaves more of them free than this, so the check below is then stricter
        // about fewer positions but never wrong.
        const std::size_t distinctFree = 5 - std::min<std::size_t>(c.present.size(), 5);
        if (n < distinctFree) {
            EXPECT_EQ(std::count(c.present.begin(), c.present.end(), made[n]), 0)
                << "a free name is taken first";
        }
        // No name may be made twice in one go.
        EXPECT_EQ(std::count(made.begin(), made.end(), made[n]), 1);
    }
    // The same turn always makes the same names.
    EXPECT_EQ(class_items::ChooseSummons(*game), made);
}

using CardName = CardEnumerations::CardName;
// Each row makes 3 minus the number present, counting cards and not different names: Summon1 twice
// and Summon4 are three, so none is made. A BoneGolem counts too, which leaves one to make beside
// Summon3.
INSTANTIATE_TEST_SUITE_P(
    Piles, BoneSigil1Summons,
    ::testing::Values(
        SummonCase{"NoneMakesThree", {}, 3},
        SummonCase{"TwoMakeOne", {CardName::Summon1, CardName::Summon2}, 1},
        SummonCase{"AGolemCountsAsASummon", {CardName::BoneGolem, CardName::Summon3}, 1},
        SummonCase{"ThreeMakeNone", {CardName::Summon1, CardName::Summon1, CardName::Summon4}, 0},
        SummonCase{"OneMakesTwo", {CardName::Summon5}, 2}),
    [](const auto& param) { return param.param.name; });

TEST_F(ClassItems, BoneSigil1ShowsTwoSummonsEitherSideOfTheCentre) {
    const platform::Vector3 centre = BoardController::CellPosition(*game, 1, 1);
    const auto two = class_items::SummonPositions(*game, 2);
    ASSERT_EQ(two.size(), 2u);
    // Two summons fit no row of cells evenly, so they stand 230 to the left and right of the
    // centre cell at its height.
    EXPECT_FLOAT_EQ(two[0].x, centre.x - 230.0f);
    EXPECT_FLOAT_EQ(two[1].x, centre.x + 230.0f);
    EXPECT_FLOAT_EQ(two[0].y, centre.y);
    const auto three = class_items::SummonPositions(*game, 3);
    ASSERT_EQ(three.size(), 3u);
    // Three summons take the cells of the middle row, from left to right, and need no offset.
    EXPECT_EQ(three[0], BoardController::CellPosition(*game, 0, 1));
    EXPECT_EQ(three[2], BoardController::CellPosition(*game, 2, 1));
}

TEST_F(ClassItems, BoneSigil1WithThreeSummonsPresentRegistersNothing) {
    for (CardName name : {CardName::Summon1, CardName::Summon2, CardName::Summon3}) {
        DeckData entry;
        entry.currentCardData.cardName = name;
        game->deck.push_back(entry);
    }
    // Three summons in the draw pile leave nothing to make up. The deck must stay at three, and
    // without an entry the sigil has not used up its turn.
    RunOnGame(equipment->CoBoneSigil1(true));
    EXPECT_EQ(Entries(Item::BoneSigil1), 0);
    EXPECT_EQ(game->deck.size(), 3u);
}

}  // namespace
