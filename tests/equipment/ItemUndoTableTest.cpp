// The registry's undo of what worn items do while a path is selected, row by row: each row
// names the board, the worn items and the path; selecting it changes the board and the
// registry as the row says, and taking the path back newest first gives back, after every
// deselection, the board as it was before that card joined the path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/ItemEffectsBoard.h"
#include "run/BoardSnapshot.h"

namespace {

using namespace card_test;
using namespace item_test;

class ItemUndo : public ItemEffects {
public:
    // The rows' hooks read and lay out the board through these.
    using ItemEffects::Entries;
    using ItemEffects::EntryOf;
    using ItemEffects::equipment;
    using ItemEffects::game;
    using ItemEffects::HitsBy;
    using ItemEffects::player;

    ItemUndo() {
        progress->currentPlayerDeck->playerEnergy = 5;
        player->energy = 5;
        player->originalCardData->maxHealth = 10;
        RealEngine(player);
    }

    // The card runs the game's own ability engine.
    static void RealEngine(Card* card) {
        platform::Destroy(card->cardAbilityController);
        card->cardAbilityController = card->CreateChild<CardAbilityController>(card);
    }
    Card* Monster(std::int32_t x, std::int32_t y, std::vector<CardAbility> abilities = {}) {
        Card* card = AddCard(Class::Monster, x, y);
        if (!abilities.empty()) {
            card->cardAbilities = abilities;
            card->currentCardData->cardAbilities = abilities;
            card->originalCardData->cardAbilities = abilities;
        }
        RealEngine(card);
        return card;
    }
    Card* Ally(std::int32_t x, std::int32_t y, std::vector<CardAbility> abilities = {}) {
        Card* card = AddCard(Class::Ally, x, y);
        if (!abilities.empty()) {
            card->cardAbilities = abilities;
            card->currentCardData->cardAbilities = abilities;
            card->originalCardData->cardAbilities = abilities;
        }
        RealEngine(card);
        return card;
    }
    const ActiveEquipmentEffect* EntryOn(Item item, const Card* target) const {
        for (const auto& effect : equipment->activeEquipmentEffects) {
            if (effect.itemType == item && effect.targetCardID == target->cardID) {
                return &effect;
            }
        }
        return nullptr;
    }
    std::string Board() const { return board_snapshot::DescribeBoard(*controller); }
    Card* ByID(std::int32_t id) const { return equipment->GetTargetCardByID(id); }
};

// ---- One row: board, worn items, path, what the selection changed ----

struct UndoRow {
    std::string name;
    std::vector<Item> worn;
    // Lays out the board and returns the path, in selection order.
    std::function<std::vector<Card*>(ItemUndo&)> deal;
    // What the selected path left on the board and in the registry.
    std::function<void(ItemUndo&, const std::vector<Card*>&)> selected;
};

class ItemUndoRow : public ItemUndo, public ::testing::WithParamInterface<UndoRow> {};

TEST_P(ItemUndoRow, TheSelectionActsAndEachDeselectionGivesTheBoardBack) {
    const UndoRow& row = GetParam();
    for (Item item : row.worn) {
        Wear(item);
    }
    const std::vector<Card*> path = row.deal(*this);
    std::vector<std::string> before;
    for (Card* card : path) {
        before.push_back(Board());
        Select(card);
    }
    row.selected(*this, path);
    for (std::size_t n = path.size(); n-- > 0;) {
        Deselect(path[n]);
        RunOnGame(controller->CoUpdateNextTurnPreview());
        ASSERT_EQ(Board(), before[n]) << "after deselecting path card " << n;
    }
}

// The abilities of the rows.
CardAbility BleedOthers(std::vector<Filter> extra = {}) {
    std::vector<Filter> filters{Filter::Class_Monster, Filter::Selection_NotSelected};
    filters.insert(filters.end(), extra.begin(), extra.end());
    return Ability(Trigger::OnSelect, Action::Bleed, 1, filters);
}

// A selected monster whose bleed curses an ally of cost 3, and a monster that answers the
// selection (with that trigger) by taking all of the ally's cost.
std::function<std::vector<Card*>(ItemUndo&)> CurseThenEnergyRemoval(Trigger answer, bool burning) {
    return [answer, burning](ItemUndo& t) {
        Card* bleeder =
            t.Monster(1, 1, {Ability(Trigger::OnSelect, Action::Bleed, 1, {Filter::Class_Ally})});
        bleeder->hasBurn = burning;
        t.Monster(0, 0, {Ability(answer, Action::RemoveEnergy, 1, {Filter::Class_Ally})});
        t.Ally(2, 2)->energy = 3;
        return std::vector<Card*>{bleeder};
    };
}
void CostTakenAfterTheCurse(ItemUndo& t, const std::vector<Card*>&) {
    Card* ally = t.game->cards[2];
    EXPECT_TRUE(ally->hasCurse);
    EXPECT_EQ(ally->energy, 0);
}

const UndoRow kRows[] = {
    {"CultistRobe2StrikesWithTheEnergyTheSelectionCouldNotPay",
     {Item::CultistRobe2},
     [](ItemUndo& t) {
         t.Monster(0, 1);
         t.Monster(2, 1);
         Card* costly = t.Monster(1, 1);
         costly->energy = 4;
         t.player->energy = 1;
         return std::vector<Card*>{costly};
     },
     [](ItemUndo& t, const std::vector<Card*>& path) {
         const ActiveEquipmentEffect* entry = t.EntryOf(Item::CultistRobe2);
         ASSERT_NE(entry, nullptr);
         EXPECT_EQ(entry->cardID, path[0]->cardID);
         Card* struck = t.ByID(entry->targetCardID);
         ASSERT_NE(struck, nullptr);
         const auto hits = t.HitsBy(struck, t.player);
         ASSERT_EQ(hits.size(), 1u);
         EXPECT_EQ(hits[0].amount, 3);  // 4 asked, 1 paid
         EXPECT_TRUE(hits[0].wasStrikeAttack);
     }},
    {"CultistRobe2OnASecondCostlyCardOfThePath",
     {Item::CultistRobe2},
     [](ItemUndo& t) {
         Card* first = t.Monster(0, 1);
         Card* second = t.Monster(1, 1);
         t.Monster(2, 1);
         first->energy = 2;
         second->energy = 2;
         t.player->energy = 1;
         return std::vector<Card*>{first, second};
     },
     [](ItemUndo& t, const std::vector<Card*>&) { EXPECT_EQ(t.Entries(Item::CultistRobe2), 2); }},
    {"Battery1PassesOnTheShockFrostMatrix4GaveTheFrozenCard",
     {Item::FrostMatrix4, Item::Battery1},
     [](ItemUndo& t) {
         Card* frozen = t.Monster(1, 1);
         frozen->isFrozen = true;
         t.Monster(0, 0);
         t.Monster(2, 2);
         return std::vector<Card*>{frozen};
     },
     [](ItemUndo& t, const std::vector<Card*>& path) {
         EXPECT_TRUE(path[0]->isFrozen);
         EXPECT_FALSE(path[0]->isShocked);
         ASSERT_NE(t.EntryOf(Item::Battery1), nullptr);
         EXPECT_NE(t.EntryOf(Item::FrostMatrix4), nullptr);
         Card* shocked = t.ByID(t.EntryOf(Item::Battery1)->targetCardID);
         ASSERT_NE(shocked, nullptr);
         EXPECT_TRUE(shocked->isShocked);
     }},
    {"FrostMatrix1FreezesFrostMatrix4ShocksAndBattery1PassesItOn",
     {Item::FrostMatrix1, Item::FrostMatrix4, Item::Battery1},
     [](ItemUndo& t) {
         Card* first = t.Monster(1, 1);
         t.Monster(0, 1);
         t.Monster(1, 0);
         return std::vector<Card*>{first};
     },
     [](ItemUndo& t, const std::vector<Card*>& path) {
         EXPECT_TRUE(path[0]->isFrozen);
         EXPECT_FALSE(path[0]->isShocked);
         EXPECT_EQ(t.Entries(Item::FrostMatrix1), 1);
         EXPECT_EQ(t.Entries(Item::FrostMatrix4), 1);
         EXPECT_EQ(t.Entries(Item::Battery1), 1);
     }},
    {"Battery1ShockSpreadsWithBattery4",
     {Item::FrostMatrix4, Item::Battery1, Item::Battery4},
     [](ItemUndo& t) {
         Card* frozen = t.Monster(1, 1);
         frozen->isFrozen = true;
         for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}}) {
             t.Monster(x, y);
         }
         return std::vector<Card*>{frozen};
     },
     [](ItemUndo& t, const std::vector<Card*>&) { EXPECT_EQ(t.Entries(Item::Battery4), 1); }},
    {"TheBleedOfTheSelectedCardCursesInItsName",
     {Item::Whetstone4},
     [](ItemUndo& t) {
         Card* bleeder = t.Monster(1, 1, {BleedOthers()});
         t.Monster(0, 1);
         t.Monster(2, 1);
         return std::vector<Card*>{bleeder};
     },
     [](ItemUndo& t, const std::vector<Card*>& path) {
         ASSERT_EQ(t.Entries(Item::Whetstone4), 2);
         for (Card* card : t.game->cards) {
             if (card == path[0]) {
                 continue;
             }
             EXPECT_TRUE(card->hasBleed);
             EXPECT_TRUE(card->hasCurse);
             ASSERT_NE(t.EntryOn(Item::Whetstone4, card), nullptr);
             EXPECT_EQ(t.EntryOn(Item::Whetstone4, card)->cardID, path[0]->cardID);
         }
     }},
    {"ABleedOnALaterCardOfThePathCursesInTheBleedingCardsName",
     {Item::Whetstone4},
     [](ItemUndo& t) {
         Card* bleeder = t.Monster(1, 1,
                                   {Ability(Trigger::OnSelect, Action::Bleed, 1,
                                            {Filter::Class_Monster, Filter::Specific_After})});
         return std::vector<Card*>{bleeder, t.Monster(0, 1)};
     },
     [](ItemUndo& t, const std::vector<Card*>& path) {
         Card* bled = path[1];
         EXPECT_TRUE(bled->hasCurse);
         ASSERT_NE(t.EntryOn(Item::Whetstone4, bled), nullptr);
         EXPECT_EQ(t.EntryOn(Item::Whetstone4, bled)->cardID, bled->cardID);
     }},
    {"TheCurseOfABleedCostsHealthWithBoneSigil2",
     {Item::Whetstone4, Item::BoneSigil2},
     [](ItemUndo& t) {
         Card* bleeder = t.Monster(1, 1, {BleedOthers()});
         t.Monster(0, 1);
         return std::vector<Card*>{bleeder};
     },
     [](ItemUndo& t, const std::vector<Card*>&) {
         Card* bled = t.game->cards[1];
         EXPECT_TRUE(bled->hasCurse);
         EXPECT_EQ(t.HitsBy(bled, t.player).size(), 1u);
         EXPECT_NE(t.EntryOn(Item::BoneSigil2, bled), nullptr);
     }},
    {"ABleedingPlayerIsCursedToo",
     {Item::Whetstone4},
     [](ItemUndo& t) {
         Card* bleeder = t.Monster(
             1, 1, {Ability(Trigger::OnSelect, Action::Bleed, 1, {Filter::Target_Player})});
         return std::vector<Card*>{bleeder};
     },
     [](ItemUndo& t, const std::vector<Card*>&) {
         EXPECT_TRUE(t.player->hasBleed);
         EXPECT_TRUE(t.player->hasCurse);
     }},
    {"AReactionsBleedIsTakenBackWithTheSelectionThatSetItOff",
     {Item::Whetstone4},
     [](ItemUndo& t) {
         t.Monster(0, 0,
                   {Ability(Trigger::OnSelectMonsterCard, Action::Bleed, 1,
                            {Filter::Class_Monster, Filter::Selection_NotSelected})});
         Card* selected = t.Monster(1, 1);
         t.Monster(2, 2);
         return std::vector<Card*>{selected};
     },
     [](ItemUndo& t, const std::vector<Card*>&) {
         Card* bled = t.game->cards[2];
         EXPECT_TRUE(bled->hasCurse);
         ASSERT_NE(t.EntryOn(Item::Whetstone4, bled), nullptr);
     }},
    {"ALaterSelectionsCurseGoesAloneAndTheEarlierOnesStays",
     {Item::Whetstone4},
     [](ItemUndo& t) {
         Card* first = t.Monster(0, 1, {BleedOthers()});
         t.Monster(2, 2);
         Card* second = t.Monster(
             1, 1, {Ability(Trigger::OnSelect, Action::Bleed, 1, {Filter::Target_Player})});
         return std::vector<Card*>{first, second};
     },
     [](ItemUndo& t, const std::vector<Card*>&) {
         // The first card's bleed reached both monsters, the second card's the player.
         EXPECT_TRUE(t.player->hasCurse);
         EXPECT_TRUE(t.game->cards[1]->hasCurse);
         EXPECT_EQ(t.Entries(Item::Whetstone4), 3);
     }},
    // The curse raises the ally's cost, and a reaction after it takes all of that cost; the
    // deselection takes the reactions back after the items, and the curse's undo must not
    // lose what it added.
    {"AReactionsEnergyRemovalAfterACurseGivesBackTheCostBeforeBoth",
     {Item::Whetstone4},
     CurseThenEnergyRemoval(Trigger::OnSelectMonsterCard, false),
     CostTakenAfterTheCurse},
    // The same with a reaction to the selected card's burn.
    {"ABurnReactionsEnergyRemovalAfterACurseGivesBackTheCostBeforeBoth",
     {Item::Whetstone4},
     CurseThenEnergyRemoval(Trigger::OnSelectCardWithBurn, true),
     CostTakenAfterTheCurse},
    // The sigil strikes the cursed ally, and the ally answers the strike by taking all of its
    // own cost. Lifting the curse takes the strike back, and the answer's cost with it, so the
    // lift's own share comes off what the lift left.
    {"AnAnswerToTheSigilsStrikeThatTookTheCostComesBackWithTheLift",
     {Item::Whetstone4, Item::BoneSigil2},
     [](ItemUndo& t) {
         Card* bleeder =
             t.Monster(1, 1, {Ability(Trigger::OnSelect, Action::Bleed, 1, {Filter::Class_Ally})});
         t.Ally(0, 0, {Ability(Trigger::OnHit, Action::RemoveEnergy, 1, {Filter::Specific_Self})})
             ->energy = 2;
         return std::vector<Card*>{bleeder};
     },
     [](ItemUndo& t, const std::vector<Card*>&) {
         Card* ally = t.game->cards[1];
         EXPECT_TRUE(ally->hasCurse);
         EXPECT_EQ(t.HitsBy(ally, t.player).size(), 1u);
         EXPECT_EQ(ally->energy, 0);
     }},
    // The sigil strikes the cursed ally, and the ally answers the strike by bleeding the
    // monsters, whose curses it answers for. Lifting the first curse takes the strike back and
    // the curses of the answer with it; each curse is lifted once.
    {"CursesOfAnAnswerToTheSigilsStrikeAreLiftedOnce",
     {Item::Whetstone4, Item::BoneSigil2},
     [](ItemUndo& t) {
         Card* bleeder =
             t.Monster(1, 1, {Ability(Trigger::OnSelect, Action::Bleed, 1, {Filter::Class_Ally})});
         t.Ally(0, 0,
                {Ability(Trigger::OnHit, Action::Bleed, 1,
                         {Filter::Class_Monster, Filter::Selection_NotSelected})})
             ->energy = 2;
         t.Monster(2, 2)->energy = 2;
         t.Monster(0, 2)->energy = 3;
         return std::vector<Card*>{bleeder};
     },
     [](ItemUndo& t, const std::vector<Card*>&) {
         EXPECT_TRUE(t.game->cards[1]->hasCurse);
         EXPECT_TRUE(t.game->cards[2]->hasCurse);
         EXPECT_TRUE(t.game->cards[3]->hasCurse);
         EXPECT_EQ(t.Entries(Item::Whetstone4), 3);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, ItemUndoRow, ::testing::ValuesIn(kRows),
                         [](const auto& param) { return param.param.name; });

// ---- The curse's strike goes with the curse, whichever card holds its entry ----

TEST_F(ItemUndo, LiftingACurseTakesBackTheStrikeOfAnEntryTheCursingCardHolds) {
    Card* attacker = Monster(0, 0, {Ability(Trigger::OnSelect, Action::Cursed, 1, {})});
    Card* cursed = Monster(1, 0);
    RunOnGame(cursed->CoToggleCurse(true, nullptr));
    Wear(Item::BoneSigil2);
    RunOnGame(equipment->CoBoneSigil2(cursed, attacker, false));
    ASSERT_EQ(EntryOn(Item::BoneSigil2, cursed)->cardID, attacker->cardID);
    ASSERT_EQ(HitsBy(cursed, player).size(), 1u);

    RunOnGame(cursed->CoToggleCurse(false, nullptr));

    EXPECT_EQ(Entries(Item::BoneSigil2), 0);
    EXPECT_TRUE(HitsBy(cursed, player).empty());
    // Cursed again in the same turn, the sigil strikes again.
    RunOnGame(cursed->CoToggleCurse(true, nullptr));
    EXPECT_EQ(HitsBy(cursed, player).size(), 1u);
}

// ---- The common end: the very entry goes, looked up again ----

TEST_F(ItemUndo, TheUndoRemovesItsOwnEntryAndNotAnotherOfTheSameCardAndItem) {
    Card* holder = Monster(0, 0);
    Card* first = Monster(1, 0);
    Card* second = Monster(2, 0);
    first->hasBleed = second->hasBleed = true;
    // Two bleeds the holder answers for; taking back the second leaves the first.
    equipment->activeEquipmentEffects = {
        {holder->cardID, Item::Whetstone1, std::nullopt, first->cardID},
        {holder->cardID, Item::Whetstone1, std::nullopt, second->cardID}};
    tasks->amountOfMonstersWithBleedThisTurn = 2;

    RunOnGame(equipment->CoRevokeEffectOnTarget(second, Item::Whetstone1, 0, holder));

    EXPECT_TRUE(first->hasBleed);
    EXPECT_FALSE(second->hasBleed);
    ASSERT_EQ(Entries(Item::Whetstone1), 1);
    EXPECT_EQ(EntryOf(Item::Whetstone1)->targetCardID, first->cardID);
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 1);
}

}  // namespace
