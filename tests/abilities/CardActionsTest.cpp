/*
 * Runs the abilities that make, draw, copy or loot cards and checks what they leave in the piles
 * and on the cards. A trigger sets the engine to work: made cards join game->deck, their ids go to
 * cardIDsOfSpawnedCards, and for most actions a record goes to affectedCards, by which
 * CoRevokeAbility takes cards back one at a time. Which card bears the ids and records depends on
 * the action, and a monster from the pool is not taken back at all. Looting is the other path: the
 * card turns into another one where it lies and keeps its run id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "abilities/CardFamilyBoard.h"
#include "data/SubtractiveRandom.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;

// The spawner takes the centre cell (1, 1), so other cards are placed around it and a test that
// fills the grid has to leave that cell out.
class CardActions : public CardFamilyBoard {
protected:
    CardActions() {
        spawner = PlaceOnGrid(Name::AnnoyingSpider, Class::Monster, Type::Minion, 1, 1);
    }

    Card* spawner = nullptr;
};

TEST_F(CardActions, SpawnedCardsReachTheDrawPileOneAfterTheOtherAndTheUndoTakesEachBack) {
    GiveAbilities(spawner,
                  {Ability(Trigger::OnSelect, Action::SpawnMonster, 2, {F::Name_SmallSlime1})});
    // Started rather than run to its end, so that the pile can be looked at while the first card
    // is still being shown.
    const platform::RoutineHandle run = StartTrigger(spawner, Trigger::OnSelect);
    h.Advance(0.2);
    EXPECT_TRUE(game->deck.empty()) << "a card joins the pile only when its show has ended";
    // The cap of 1200 frames lets a run that never ends fail at the assertion below instead of
    // hanging the test.
    for (int frame = 0; frame < 1200 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_FALSE(run.IsRunning());

    EXPECT_EQ(DeckNames(), (std::vector<Name>{Name::SmallSlime1, Name::SmallSlime1}));
    ASSERT_EQ(spawner->cardIDsOfSpawnedCards.size(), 2u);
    // Ids and pile entries are in the same order, the newest at the back of both. The undo below
    // relies on this to take the newest card first.
    EXPECT_EQ(spawner->cardIDsOfSpawnedCards[1], game->deck[1].currentCardData.cardID);
    ASSERT_EQ(spawner->affectedCards.size(), 2u) << "one actor record per card";
    EXPECT_TRUE(spawner->affectedByCards.empty());
    // The record names the spawner as its own target, not the made card; the made card can be
    // found only through its id.
    EXPECT_EQ(spawner->affectedCards[0]->targetCard.Get(), spawner);
    // The ability is entry 0 of its list and is logged once for each card made, so two cards give
    // {0, 0} and each undo can take one entry off.
    EXPECT_EQ(spawner->activatedAbilityIDs, (std::vector<std::int32_t>{0, 0}));

    RunOnGame(spawner->cardAbilityController->CoRevokeAbility(spawner->affectedCards[1], false));
    EXPECT_EQ(DeckNames(), std::vector<Name>{Name::SmallSlime1}) << "the newest card goes";
    EXPECT_EQ(spawner->cardIDsOfSpawnedCards.size(), 1u);
    // A spawned card that has been dealt since stays where it is; the id still goes.
    game->deck.clear();
    RunOnGame(spawner->cardAbilityController->CoRevokeAbility(spawner->affectedCards[0], false));
    EXPECT_TRUE(spawner->cardIDsOfSpawnedCards.empty());
    EXPECT_TRUE(spawner->activatedAbilityIDs.empty());
    // The same record is undone a second time with pile, ids and activations already empty.
    // Reading affectedCards[0] here counts on CoRevokeAbility leaving the records in the list.
    RunOnGame(spawner->cardAbilityController->CoRevokeAbility(spawner->affectedCards[0], false));
    EXPECT_TRUE(game->deck.empty()) << "nothing left to despawn is no fault";
}

TEST_F(CardActions, TheSelectionPreviewTakesASpawnBackWhenTheSpawnerIsDeselected) {
    GiveAbilities(spawner,
                  {Ability(Trigger::OnSelect, Action::SpawnMonster, 1, {F::Name_SmallSlime1})});
    Select(spawner);
    ASSERT_EQ(DeckNames(), std::vector<Name>{Name::SmallSlime1});
    // The deselection has to clear the record and the spawned id along with the pile; a leftover
    // would no longer match any card in the pile.
    Deselect(spawner);
    EXPECT_TRUE(game->deck.empty());
    EXPECT_TRUE(spawner->affectedCards.empty());
    EXPECT_TRUE(spawner->cardIDsOfSpawnedCards.empty());
}

TEST_F(CardActions, EnergyDecidesHowManyCardsAreAdded) {
    // The ability's own amount is 1, so three arrows can only come from the energy of 3.
    spawner->energy = 3;
    GiveAbilities(spawner,
                  {Ability(Trigger::OnSelect, Action::AddCardBasedOnEnergy, 1, {F::Name_Arrow})});
    RunTrigger(spawner, Trigger::OnSelect);
    EXPECT_EQ(DeckNames(), (std::vector<Name>{Name::Arrow, Name::Arrow, Name::Arrow}));
    RevokeActorRecords(spawner);
    EXPECT_TRUE(game->deck.empty()) << "each record takes back the one card it stands for";

    // No energy means no card, not a minimum of one.
    spawner->energy = 0;
    RunTrigger(spawner, Trigger::OnSelect);
    EXPECT_TRUE(game->deck.empty());
}

TEST_F(CardActions, TheWeaponsCacheOpensBeforeItsArrowsAreMadeAndOnlyOnce) {
    Card* cache = PlaceOnGrid(Name::WeaponsCache, Class::Obstacle, Type::Item, 0, 0);
    GiveAbilities(cache, {Ability(Trigger::OnDestroy, Action::AddCardsOfName, 2, {F::Name_Arrow})});
    const platform::RoutineHandle run = StartTrigger(cache, Trigger::OnDestroy);
    // At 1.4 seconds not even an id has been given out, so the cards are made after the opening
    // and not merely shown later.
    h.Advance(1.4);
    EXPECT_TRUE(cache->cardIDsOfSpawnedCards.empty()) << "the box opens first";
    for (int frame = 0; frame < 1200 && run.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    EXPECT_EQ(DeckNames(), (std::vector<Name>{Name::Arrow, Name::Arrow}));
    EXPECT_EQ(cache->affectedCards.size(), 2u);
    // Here the cache is actor and target at once and holds both halves of each record, unlike the
    // spawner above, whose affectedByCards stays empty. The second run below is refused because of
    // these halves.
    EXPECT_EQ(cache->affectedByCards.size(), 2u);

    RunTrigger(cache, Trigger::OnDestroy);
    EXPECT_EQ(game->deck.size(), 2u) << "already affected by its own ability";

    // The undo of each pair takes one arrow back.
    RunOnGame(cache->cardAbilityController->CoRevokeAbility(cache->affectedCards[0], false));
    EXPECT_EQ(game->deck.size(), 1u);
}

TEST_F(CardActions, RandomMonstersComeFromTheNeutralPoolAndOtherClassesMakeNothing) {
    DeckData pooled;
    pooled.originalCardData = Row(Name::SmallSlime1, Class::Monster, Type::Minion, 4, 0);
    // Both entries are the same monster, so the outcome does not hang on which one the random pick
    // takes, while the pool's size still shows that one was used up.
    board->deckController->neutralMonsterPool = {pooled, pooled};
    GiveAbilities(spawner,
                  {Ability(Trigger::OnSelect, Action::SpawnRandomCardOfType, 1, {F::Class_Monster}),
                   Ability(Trigger::OnTurnEnd, Action::SpawnRandomCardOfType, 1,
                           {F::Not_Class_Monster, F::Class_Attack})});
    RunTrigger(spawner, Trigger::OnSelect);
    EXPECT_EQ(DeckNames(), std::vector<Name>{Name::SmallSlime1});
    EXPECT_EQ(board->deckController->neutralMonsterPool.size(), 1u);
    EXPECT_EQ(spawner->affectedCards.size(), 1u);
    // Not taken back: the pool has given its monster.
    RevokeActorRecords(spawner);
    EXPECT_EQ(game->deck.size(), 1u);

    // The second ability asks for an attack card that is not a monster. No pool serves that, so
    // the deck keeps the one card from before.
    RunTrigger(spawner, Trigger::OnTurnEnd);
    EXPECT_EQ(game->deck.size(), 1u);
}

TEST_F(CardActions, ADuplicateHasTheTargetsCurrentHealth) {
    Card* monster = PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, 0, 1, 5);
    // A logged hit of 2 on a health of 5 leaves 3, and the copy must start with that 3, not with
    // the 5 of the monster's data.
    monster->damageRecievedThisTurn.emplace_back(2, DamageType::physical);
    GiveAbilities(spawner,
                  {Ability(Trigger::OnSelect, Action::Duplicate, 0, {F::Name_SmallSlime1})});
    RunTrigger(spawner, Trigger::OnSelect);
    ASSERT_EQ(game->deck.size(), 1u);
    EXPECT_EQ(game->deck[0].currentCardData.cardName, Name::SmallSlime1);
    EXPECT_EQ(game->deck[0].currentCardData.health, 3);
    EXPECT_EQ(monster->cardIDsOfSpawnedCards.size(), 1u) << "the copy comes from the target";
    // The acting card keeps no trace of the copy, neither record nor activation; the id is on the
    // copied monster instead.
    EXPECT_TRUE(spawner->affectedCards.empty());
    EXPECT_FALSE(spawner->wasActivated);
}

TEST_F(CardActions, TheRoyalGuardsAreDrawnFromThePilesInTheirOrder) {
    // The id is set on the entry and on its current data before the original data is copied from
    // it, so all three agree.
    auto entry = [&](Name name, std::int32_t id) {
        DeckData data;
        data.cardID = id;
        data.currentCardData = Row(name, Class::Monster, Type::Minion, 6, 0);
        data.currentCardData.cardID = id;
        data.originalCardData = data.currentCardData;
        return data;
    };
    // The slime lies in front of the guard, so a draw that simply took the top card would bring id
    // 40 and fail.
    game->deck = {entry(Name::SmallSlime1, 40), entry(Name::OgreRoyalGuard1, 41)};
    game->discard = {entry(Name::OgreRoyalGuard2, 42)};
    GiveAbilities(spawner, {Ability(Trigger::OnSelect, Action::DrawCardsFromPile, 0,
                                    {F::Specific_DrawPile, F::Specific_DiscardPile})});
    RunTrigger(spawner, Trigger::OnSelect);
    std::vector<std::int32_t> drawn;
    for (const Card* card : game->cards) {
        if (card != spawner) {
            drawn.push_back(card->cardID);
        }
    }
    // The draw pile's guard comes before the discard pile's, as the filters list them; the slime
    // is the one card left behind.
    EXPECT_EQ(drawn, (std::vector<std::int32_t>{41, 42}));
    EXPECT_EQ(game->deck.size(), 1u);
    EXPECT_TRUE(game->discard.empty());
}

TEST_F(CardActions, NoGuardIsDrawnOntoAFullGrid) {
    // Cell n is (n % 3, n / 3), so n = 4 is the spawner's (1, 1). The loop fills seven cells, the
    // line after it adds (2, 2), and with the spawner all nine are taken.
    for (std::int32_t n = 0; n < 8; ++n) {
        if (n != 4) {
            PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, n % 3, n / 3);
        }
    }
    PlaceOnGrid(Name::SmallSlime1, Class::Monster, Type::Minion, 2, 2);
    DeckData guard;
    guard.currentCardData = Row(Name::OgreRoyalGuard1, Class::Monster, Type::Minion, 6, 0);
    game->deck = {guard};
    GiveAbilities(spawner, {Ability(Trigger::OnSelect, Action::DrawCardsFromPile, 0,
                                    {F::Specific_DrawPile})});
    RunTrigger(spawner, Trigger::OnSelect);
    EXPECT_EQ(game->deck.size(), 1u);
}

// A box ready to be opened, with the turn's random stream seeded so that a test can work out the
// same pick. canKill and wasActivated start true only so that a test can see the loot reset them.
class Loot : public CardActions {
protected:
    Loot() {
        box = PlaceOnGrid(Name::OldWeaponBox, Class::Treasure, Type::Item, 2, 0);
        box->isUnlocked = true;
        box->canKill = true;
        box->wasActivated = true;
        GiveAbilities(box, {Ability(Trigger::OnSelect, Action::LootRandomCardOfType, 1,
                                    {F::Specific_Self, F::Class_Attack, F::CardType_Item})});
        game->turnCounter = 7;
        game->seededTurnRandom = std::make_unique<SubtractiveRandom>(7);
    }
    Card* box = nullptr;
};

TEST_F(Loot, ABoxBecomesARandomAttackItemOfScoreByTheTurnStreamInPlace) {
    box->localPosition = {150, 200, 0};
    const std::int32_t id = box->cardID;
    // The attack items of non-zero score, in database order.
    const std::vector<Name> candidates = {Name::Arrow, Name::Dagger, Name::Sword};
    // A second generator with the same seed of 7 foretells the pick. This holds only while the
    // loot takes the first number of the turn's stream and draws from exactly these three
    // candidates in this order.
    SubtractiveRandom expected(7);
    const Name wanted = candidates[static_cast<std::size_t>(expected.Next(0, 3))];

    RunTrigger(box, Trigger::OnSelect);

    EXPECT_EQ(box->cardName, wanted);
    EXPECT_EQ(box->currentCardData->cardName, wanted);
    EXPECT_EQ(box->originalCardData->cardName, wanted);
    EXPECT_EQ(box->cardID, id);
    EXPECT_EQ(box->currentCardData->cardID, id) << "the looted card keeps its run id";
    EXPECT_TRUE(box->wasLooted);
    EXPECT_FALSE(box->canKill);
    EXPECT_FALSE(box->wasActivated);
    // Whatever the loot shows on the way, the card must end at its old height and at full scale.
    EXPECT_NEAR(box->localPosition.y, 200, 1e-3);
    EXPECT_NEAR(box->localScale.x, 1, 1e-3);
    EXPECT_NEAR(box->localScale.y, 1, 1e-3);

    // A looted card runs nothing more, even with the loot ability.
    GiveAbilities(box, {Ability(Trigger::OnSelect, Action::LootRandomCardOfType, 1,
                                {F::Specific_Self, F::Class_Utility, F::CardType_Item})});
    // The only utility item with a score is the potion, which is not among the attack candidates,
    // so a second loot would show as a changed name.
    RunTrigger(box, Trigger::OnSelect);
    EXPECT_EQ(box->cardName, wanted);
}

TEST_F(Loot, ASecondLootOfTheSameAbilityEndsWhenTheNewCardLacksIt) {
    GiveAbilities(box, {Ability(Trigger::OnSelect, Action::LootRandomCardOfType, 2,
                                {F::Specific_Self, F::Class_Utility, F::CardType_Item})});
    // The amount of 2 asks for two rounds. The first can only give the potion, whose database row
    // has no abilities, so the second round finds no loot ability to go on with and must end
    // quietly.
    RunTrigger(box, Trigger::OnSelect);
    EXPECT_EQ(box->cardName, Name::Potion);
    EXPECT_FALSE(box->cardAbilities.has_value());
}

TEST_F(Loot, ALockedOrShockedBoxOrOneWithoutCandidatesStaysShut) {
    struct Case {
        const char* what;
        bool unlocked;
        bool shocked;
        F typeFilter;
    };
    // One box serves all cases, since none of them may change it. Each case has a single obstacle:
    // the shocked box is unlocked, and the last one is free to open but the database has no boss
    // row.
    for (const Case& c : {Case{"locked", false, false, F::CardType_Item},
                          Case{"shocked", true, true, F::CardType_Item},
                          Case{"no candidate", true, false, F::CardType_Boss}}) {
        SCOPED_TRACE(c.what);
        box->isUnlocked = c.unlocked;
        box->isShocked = c.shocked;
        GiveAbilities(box, {Ability(Trigger::OnSelect, Action::LootRandomCardOfType, 1,
                                    {F::Specific_Self, F::Class_Attack, c.typeFilter})});
        RunTrigger(box, Trigger::OnSelect);
        EXPECT_EQ(box->cardName, Name::OldWeaponBox);
        EXPECT_FALSE(box->wasLooted);
    }
}

TEST_F(Loot, ALootTakenBackByTheDeselectionGivesTheBoxBackAsItWas) {
    Card* chest = PlaceOnGrid(Name::BoneChest, Class::Treasure, Type::Item, 0, 2);
    GiveAbilities(chest, {Ability(Trigger::OnSelect, Action::LootCardOfName, 1, {F::Name_Shield})});
    chest->isUnlocked = true;
    chest->damageRecievedThisTurn.emplace_back(1, DamageType::physical);
    // A copy by value, taken before the selection, because the loot replaces what the chest's
    // current data holds.
    const CardData before = *chest->currentCardData;
    Select(chest);
    EXPECT_EQ(chest->cardName, Name::Shield);
    EXPECT_TRUE(chest->wasLooted);
    EXPECT_TRUE(chest->damageRecievedThisTurn.empty()) << "the new card starts afresh";

    Deselect(chest);
    EXPECT_EQ(chest->cardName, Name::BoneChest);
    EXPECT_EQ(*chest->currentCardData, before);
    ASSERT_TRUE(chest->cardAbilities.has_value());
    EXPECT_EQ((*chest->cardAbilities)[0].abilityActionType, Action::LootCardOfName);
    EXPECT_FALSE(chest->wasLooted);
    EXPECT_TRUE(chest->isUnlocked);
    // The hit logged before the loot comes back too, so the undo restores the card's state of this
    // turn and not just its database row.
    EXPECT_EQ(chest->damageRecievedThisTurn.size(), 1u);
    EXPECT_TRUE(chest->affectedCards.empty());
    EXPECT_TRUE(chest->affectedByCards.empty());

    // Opened again, and taken back again.
    Select(chest);
    EXPECT_EQ(chest->cardName, Name::Shield);
    Deselect(chest);
    EXPECT_EQ(chest->cardName, Name::BoneChest);
}

}  // namespace
