/*
 * Runs worn items against a small card board and checks what they do to cards, to the player's
 * limits and to the list activeEquipmentEffects. Most tests wear an item, run a card coroutine
 * such as a freeze, shock or curse to its end, and then read the card flags next to that list. An
 * entry in the list ties an item to a card ID and may name a target card, which is how a later
 * revoke knows what to undo. Later tests cover registering and resetting entries, the check made
 * when the player is hit, and the sums behind maximum health and energy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/ItemEffectsBoard.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/ObjectPool.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;

using EquipmentHooks = item_test::ItemEffects;

// A lookup has to match both the card and the item: RageGem is listed for the first card, so
// asking about the other card gives false. Of the three entries, the reset drops RageGem and
// leaves two FrostMatrix3 ones; removing the first card then leaves one.
TEST_F(EquipmentHooks, TheRegistryAnswersPerCardAndItemAndTheResetKeepsFrostMatrix3) {
    Card* card = AddCard(Class::Monster, 0, 0);
    Card* other = AddCard(Class::Monster, 1, 0);
    equipment->activeEquipmentEffects = {{card->cardID, Item::RageGem, std::nullopt, -1},
                                         {card->cardID, Item::FrostMatrix3, std::nullopt, -1},
                                         {other->cardID, Item::FrostMatrix3, std::nullopt, -1}};
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::RageGem));
    EXPECT_FALSE(equipment->CheckIfCardHasActiveEquipmentEffect(other, Item::RageGem));

    equipment->ResetActiveEquipmentEffects();
    EXPECT_FALSE(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::RageGem));
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::FrostMatrix3));

    // Removal goes by card, whatever the item, so it also takes the FrostMatrix3 entry that the
    // reset has just spared.
    equipment->RemoveCardFromActiveEffects(card);
    ASSERT_EQ(equipment->activeEquipmentEffects.size(), 1u);
    EXPECT_EQ(equipment->activeEquipmentEffects[0].cardID, other->cardID);
}

// The equipment list is cleared directly, without telling the controller. An answer remembered
// from the earlier call would still be true at the last check and fail it.
TEST_F(EquipmentHooks, WearingIsAskedAfreshEachTime) {
    EXPECT_FALSE(EquipmentAbilityController::IsEquipped(Item::Battery4));
    Wear(Item::Battery4);
    EXPECT_TRUE(EquipmentAbilityController::IsEquipped(Item::Battery4));
    progress->currentPlayerEquipment->equipment.clear();
    EXPECT_FALSE(EquipmentAbilityController::IsEquipped(Item::Battery4));
}

// A freeze brings a shock when the card is in selectedCards, so the card off the path stays
// unshocked and leaves no entry. The first card on the path gets the shock and the entry; while
// that entry stands, the second card freezes without being shocked.
TEST_F(EquipmentHooks, FrostMatrix4ShocksOneFrozenMonsterOnThePathPerTurn) {
    Wear(Item::FrostMatrix4);
    Card* offPath = AddCard(Class::Monster, 0, 0);
    Card* first = AddCard(Class::Monster, 1, 0);
    Card* second = AddCard(Class::Obstacle, 2, 0);
    game->selectedCards = {first, second};

    Run(offPath, offPath->CoToggleFreeze(true, false));
    EXPECT_FALSE(offPath->isShocked);
    EXPECT_EQ(Entries(Item::FrostMatrix4), 0);

    Run(first, first->CoToggleFreeze(true, false));
    EXPECT_TRUE(first->isFrozen);
    EXPECT_TRUE(first->isShocked);
    EXPECT_EQ(tasks->amountOfShockedCards, 1);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(first, Item::FrostMatrix4));

    Run(second, second->CoToggleFreeze(true, false));
    EXPECT_TRUE(second->isFrozen);
    EXPECT_FALSE(second->isShocked);

    // Taking the card back off the path takes the shock back with the freeze still on.
    Run(first, game->CoRevokeActiveEquipmentForCard(first, false));
    EXPECT_FALSE(first->isShocked);
    EXPECT_TRUE(first->isFrozen);
    EXPECT_EQ(Entries(Item::FrostMatrix4), 0);
}

// Both the shock and its entry must outlast the clearing. They belong together: the entry records
// that the item caused the shock, and revoking relies on it.
TEST_F(EquipmentHooks, TheTurnEndResetOfAbilitiesLeavesItemShocksInPlace) {
    Wear(Item::FrostMatrix4);
    Card* card = AddCard(Class::Monster, 0, 0);
    game->selectedCards = {card};
    Run(card, card->CoToggleFreeze(true, false));
    ASSERT_TRUE(card->isShocked);

    Run(card, card->CoClearStates(false, true));
    EXPECT_TRUE(card->isShocked);
    EXPECT_EQ(Entries(Item::FrostMatrix4), 1);
}

// The pick is random but repeatable, because the generator is seeded from the card's own position,
// here 1 + 1 = 2. The corner card is diagonal and the ally is of the wrong class, so the choice
// lies between the cards above and to the left.
TEST_F(EquipmentHooks, Battery4PassesAShockToOneSeededNeighbourAndTakesItBack) {
    Wear(Item::Battery4);
    Card* centre = AddCard(Class::Monster, 1, 1);
    Card* above = AddCard(Class::Monster, 1, 0);
    Card* left = AddCard(Class::Obstacle, 0, 1);
    Card* corner = AddCard(Class::Monster, 0, 0);
    Card* ally = AddCard(Class::Ally, 2, 1);
    SubtractiveRandom seeded(centre->x + centre->y);
    // Next(0, 2) excludes its upper bound and yields 0 or 1, a valid index into the two
    // candidates. Their order matters: listing left before above would predict the wrong card.
    Card* expected = std::vector<Card*>{above, left}[static_cast<std::size_t>(seeded.Next(0, 2))];

    Run(centre, centre->CoToggleShocked(true));

    EXPECT_TRUE(expected->isShocked);
    // The flags add up as 0 or 1 each, so a sum of 1 means a single neighbour was hit. The counter
    // below reads 2 because it includes the centre card.
    EXPECT_EQ(above->isShocked + left->isShocked + corner->isShocked + ally->isShocked, 1);
    EXPECT_EQ(tasks->amountOfShockedCards, 2);
    ASSERT_EQ(Entries(Item::Battery4), 1);
    EXPECT_EQ(equipment->activeEquipmentEffects[0].targetCardID, expected->cardID);
    // Spawned and despawned particles are added together, so the check holds whether the particle
    // is still flying or already back in the pool when the coroutine ends.
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("PathParticle") +
                  platform::ObjectPool::Get("Game").CountDespawned("PathParticle"),
              1);

    Run(centre, centre->CoToggleShocked(false));
    EXPECT_FALSE(expected->isShocked);
    EXPECT_EQ(Entries(Item::Battery4), 0);
}

// The curse takes the monster from 5 health to 4, recorded as a strike by the player's card, and
// lifting it gives the point back. A card of class Attack can be cursed too but keeps its 5.
TEST_F(EquipmentHooks, BoneSigil2MakesACurseCostOneHealthUntilItIsLifted) {
    Wear(Item::BoneSigil2);
    Card* monster = AddCard(Class::Monster, 0, 0, 5);
    Card* weapon = AddCard(Class::Attack, 1, 0, 5);
    // The default engine of the player's card strikes.
    platform::Destroy(player->cardAbilityController);
    // The field is refilled at once, so it does not go on pointing at the destroyed controller
    // when the curse below makes the player's card strike.
    player->cardAbilityController = player->CreateChild<CardAbilityController>(player);

    Run(monster, monster->CoToggleCurse(true, nullptr));
    EXPECT_EQ(monster->currentHealth(), 4);
    ASSERT_EQ(monster->damageRecievedThisTurn.size(), 1u);
    EXPECT_TRUE(monster->damageRecievedThisTurn[0].wasStrikeAttack);
    EXPECT_EQ(monster->damageRecievedThisTurn[0].cardID, player->cardID);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(monster, Item::BoneSigil2));

    Run(weapon, weapon->CoToggleCurse(true, nullptr));
    EXPECT_EQ(weapon->currentHealth(), 5);

    Run(monster, monster->CoToggleCurse(false, nullptr));
    EXPECT_EQ(monster->currentHealth(), 5);
    EXPECT_TRUE(monster->affectedByCards.empty());
    EXPECT_EQ(Entries(Item::BoneSigil2), 0);
}

// Battery1 is never worn here; the entry and the shock on the chosen card are set by hand. The
// revoke must therefore find the shocked card through the entry's target ID, then clear it there
// and set it on the first card.
TEST_F(EquipmentHooks, RevokingBattery1MovesTheShockBackWithTheEntryGoneFirst) {
    Card* card = AddCard(Class::Monster, 0, 0);
    Card* chosen = AddCard(Class::Monster, 2, 2);
    chosen->isShocked = true;
    equipment->activeEquipmentEffects = {
        {card->cardID, Item::Battery1, std::nullopt, chosen->cardID}};

    Run(card, equipment->CoRevokeActiveEquipmentEffect(card, Item::Battery1, false));

    EXPECT_FALSE(chosen->isShocked);
    EXPECT_TRUE(card->isShocked);
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

// The freeze was set directly and has no entry, so the item did not cause it. A revoke that
// cleared it anyway would undo the work of some other effect.
TEST_F(EquipmentHooks, RevokingAnItemWithoutAnEntryChangesNothing) {
    Card* card = AddCard(Class::Monster, 0, 0);
    card->isFrozen = true;
    Run(card, equipment->CoRevokeActiveEquipmentEffect(card, Item::FrostMatrix1, false));
    EXPECT_TRUE(card->isFrozen);
}

}  // namespace

namespace {

using namespace card_test;

class EquipmentRegistry : public CardTestBoard {};

// Registering the same card and item twice keeps both entries, hence the size of 2 after the
// reset. The panel's counter stands at 1 after two registrations and one reset, so the redraw
// comes from the reset.
TEST_F(EquipmentRegistry, TheResetKeepsOnlyFrostMatrix3EntriesAndRedrawsThePanel) {
    auto* panel = game->CreateChild<PlayerEquipmentInventoryUIController>();
    game->playerEquipmentInventoryUIController = panel;
    Card* card = AddCard(Card::CardClass::Monster, 0, 0);
    equipment->RegisterActiveEquipmentEffect(card, Item::FrostMatrix3);
    equipment->RegisterActiveEquipmentEffect(card, Item::FrostMatrix3);
    equipment->ResetActiveEquipmentEffects();
    EXPECT_EQ(equipment->activeEquipmentEffects.size(), 2u);
    EXPECT_EQ(panel->updateActiveItemsCount, 1);

    // The third argument ends up as the target card ID. Read the returned reference before the
    // next reset, because that reset drops this entry.
    ActiveEquipmentEffect& entry =
        equipment->RegisterActiveEquipmentEffect(card, Item::IronBoots, 42);
    EXPECT_EQ(entry.cardID, card->cardID);
    EXPECT_EQ(entry.targetCardID, 42);
    EXPECT_EQ(entry.damageDealt, 0);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::IronBoots));
    equipment->ResetActiveEquipmentEffects();
    EXPECT_FALSE(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::IronBoots));
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::FrostMatrix3));
    EXPECT_EQ(panel->updateActiveItemsCount, 2);
}

// The result arrives through a callback, so the test counts the calls as well as reading the
// value. Starting dodged at true means a callback that never runs cannot pass as a refusal to
// dodge.
TEST_F(EquipmentRegistry, ThePlayerHitCheckNeverLetsThePlayerDodge) {
    Wear(Item::SwiftShoes);
    Wear(Item::IronHelmet);
    Wear(Item::ReflectingArmor);
    Card* attacker = AddCard(Card::CardClass::Monster, 0, 0);
    game->selectedCards = {attacker};
    for (const bool isEnergyDrain : {false, true}) {
        int calls = 0;
        bool dodged = true;
        Run(game, equipment->CoCheckPlayerAttack(
                      [&](bool canDodge) {
                          ++calls;
                          dodged = canDodge;
                      },
                      attacker, isEnergyDrain));
        EXPECT_EQ(calls, 1) << "energy drain " << isEnergyDrain;
        EXPECT_FALSE(dodged) << "energy drain " << isEnergyDrain;
    }
}

// One row of the table below: what is worn and stored, and the health and energy offsets expected
// from it. Note that completedFirstGame set to false is what earns the bonus.
struct OffsetCase {
    std::string name;
    std::vector<Item> worn;
    std::int32_t talismanValue;
    bool completedFirstGame;
    // Completed taverns of the run, and whether each one's boss was beaten.
    std::vector<bool> bossesDefeated;
    std::int32_t expectedHealth;
    std::int32_t expectedEnergy;
};

class MaxHealthOffset : public CardTestBoard, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(MaxHealthOffset, AddsTheWornItemsAndTheFirstGameBonus) {
    const OffsetCase& c = GetParam();
    for (Item item : c.worn) {
        Wear(item);
    }
    progress->unlocks.currentTalismanValue = c.talismanValue;
    progress->generalSaveData.hasCompletedFirstGame = c.completedFirstGame;
    // The taverns are rebuilt from nothing, so the boss penalty depends on the case's own list and
    // not on what the board was set up with.
    progress->currentTaverns->taverns.clear();
    for (bool defeated : c.bossesDefeated) {
        Tavern tavern;
        tavern.tavernCompleted = true;
        tavern.tavernBossDefeated = defeated;
        progress->currentTaverns->taverns.push_back(tavern);
    }
    progress->currentTaverns->taverns.emplace_back();  // the tavern being played
    EXPECT_EQ(EquipmentAbilityController::GetPlayerMaxHealthOffset(), c.expectedHealth);
    EXPECT_EQ(EquipmentAbilityController::GetPlayerMaxEnergyOffset(), c.expectedEnergy);
}

// Health adds up step by step. An unfinished first game gives 3; chest and talisman add 6, making
// 9; MaxHpAndEnergy takes 3 off, leaving 6; MaxHpForBossFail takes 1 for the one unbeaten boss in
// {false, true}, leaving 5. The tavern being played costs nothing. Energy stays at 3 once the
// talisman is worn.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxHealthOffset,
    ::testing::Values(
        OffsetCase{"Nothing", {}, 0, true, {}, 0, 0},
        OffsetCase{"FirstGame", {}, 0, false, {}, 3, 0},
        OffsetCase{
            "ChestTalismanFirstGame", {Item::DragonScaleChest, Item::Talisman}, 2, false, {}, 9, 3},
        OffsetCase{"MaxHpAndEnergyCancelsTheChest",
                   {Item::DragonScaleChest, Item::Talisman, Item::MaxHpAndEnergy},
                   2,
                   false,
                   {},
                   6,
                   3},
        OffsetCase{
            "BossFailCostsOnePerUnbeatenBoss",
            {Item::DragonScaleChest, Item::Talisman, Item::MaxHpAndEnergy, Item::MaxHpForBossFail},
            2,
            false,
            {false, true},
            5,
            3}),
    [](const auto& param) { return param.param.name; });

}  // namespace
