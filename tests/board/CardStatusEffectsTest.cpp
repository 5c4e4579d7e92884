/*
 * Exercises the routines that put freeze, curse, burn and shock on a card or lift them again. Each
 * toggle must keep the live flag and the saved values in step, and some do more: a floater for
 * freeze, an energy shift for curse, task counters for burn and shock. Shock reaches furthest, as
 * it pauses the card's own auras and makes other cards react through their ability engines, and
 * those reactions are taken back when it ends. The tests read the engines' logs of triggers and
 * revokes, and finish by sending the saved values through JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/CardData.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "run/GameFeedbackHooks.h"
#include "view/Floater.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;

// Adds only a way to read floaters; board, player, task counters and equipment come from the base
// fixture.
class CardStatus : public CardTestBoard {
protected:
    // The texts of the floaters queued or showing on the card.
    std::vector<std::string> FloaterTexts(const Card* card) const {
        std::vector<std::string> texts;
        for (const auto& data : game->floaterDatas) {
            if (data.target.Get() == card) {
                // The cast is unchecked, so every entry aimed at the card must hold a live
                // Floater.
                texts.push_back(static_cast<Floater*>(data.floater.Get())->text);
            }
        }
        return texts;
    }
};

TEST_F(CardStatus, FreezeShowsItsFloaterOnlyWhenPutOnAndMirrorsTheSavedValues) {
    Card* card = AddCard(Class::Monster, 0, 0);
    Run(card, card->CoToggleFreeze(true, false));
    EXPECT_TRUE(card->isFrozen);
    EXPECT_TRUE(card->currentCardData->isFrozen);
    EXPECT_EQ(FloaterTexts(card), std::vector<std::string>{"<size=7>#FreezeIcon</size>"});
    EXPECT_EQ(static_cast<Floater*>(game->floaterDatas.front().floater.Get())->colorBg, "neutral");

    // Time passes so that the first floater is gone before the freeze is lifted. The empty list
    // below then shows that lifting adds none of its own.
    h.Advance(1.0);
    Run(card, card->CoToggleFreeze(false, true));
    EXPECT_FALSE(card->isFrozen);
    EXPECT_FALSE(card->currentCardData->isFrozen);
    EXPECT_TRUE(FloaterTexts(card).empty());
}

// toggles and energies are read with the same index, so they must be of equal length. The name
// becomes part of the test's name and may hold only letters, digits and underscores, without
// repeats.
struct CurseCase {
    const char* name;
    Class cardClass;
    std::int32_t energy;
    // The toggles in order, and the energy after each.
    std::vector<bool> toggles;
    std::vector<std::int32_t> energies;
};

class CurseEnergy : public CardStatus, public ::testing::WithParamInterface<CurseCase> {};

TEST_P(CurseEnergy, ShiftsTheEnergyCostByClass) {
    const CurseCase& c = GetParam();
    Card* card = AddCard(c.cardClass, 0, 0, 5, c.energy);
    // The same card goes through all toggles, so each cost builds on the last. An attack card at 2
    // that is cursed twice and lifted once goes 3, 4, 3, while its flag already reads false after
    // that single lift.
    for (std::size_t i = 0; i < c.toggles.size(); ++i) {
        Run(card, card->CoToggleCurse(c.toggles[i], nullptr));
        EXPECT_EQ(card->energy, c.energies[i]) << "after toggle " << i;
        EXPECT_EQ(card->hasCurse, c.toggles[i]);
        EXPECT_EQ(card->currentCardData->hasCurse, c.toggles[i]);
    }
}

// The cases split by class: monsters and obstacles get cheaper under a curse, the attack card
// dearer. A curse may push a monster's cost to -1, but the lift on a utility card at -1 stops at 0
// instead of reaching -2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurseEnergy,
    ::testing::Values(
        CurseCase{"FreeMonsterGoesBelowZeroAndBack", Class::Monster, 0, {true, false}, {-1, 0}},
        CurseCase{"ObstacleCostsOneLess", Class::Obstacle, 2, {true, false}, {1, 2}},
        CurseCase{"PlayerCardCostsOneMore", Class::Attack, 2, {true, false}, {3, 2}},
        // Not idempotent: two curses raise the cost twice, one lift lowers it once.
        CurseCase{"CursedTwiceLiftedOnce", Class::Attack, 2, {true, true, false}, {3, 4, 3}},
        CurseCase{"LiftingNeverGoesBelowZero", Class::Utility, -1, {false, false}, {0, 0}}),
    [](const ::testing::TestParamInfo<CurseCase>& param) { return std::string(param.param.name); });

TEST_F(CardStatus, BurnCounterFallsAgainWhenTheBurnIsTakenOff) {
    Card* card = AddCard(Class::Monster, 0, 0);
    Run(card, card->CoToggleBurn(true));
    EXPECT_TRUE(card->hasBurn);
    EXPECT_TRUE(card->currentCardData->hasBurn);
    EXPECT_EQ(tasks->amountOfCardsBurned, 1);
    // The card already burns, yet the counter rises to 2: it counts calls and not cards. Each lift
    // likewise takes one off, which is why two are needed to return to 0.
    Run(card, card->CoToggleBurn(true));
    EXPECT_EQ(tasks->amountOfCardsBurned, 2);
    Run(card, card->CoToggleBurn(false));
    Run(card, card->CoToggleBurn(false));
    EXPECT_EQ(tasks->amountOfCardsBurned, 0);
    EXPECT_FALSE(card->currentCardData->hasBurn);
}

TEST_F(CardStatus, ShockCounterNeverFalls) {
    Card* card = AddCard(Class::Monster, 0, 0);
    Run(card, card->CoToggleShocked(true));
    EXPECT_TRUE(card->currentCardData->isShocked);
    Run(card, card->CoToggleShocked(false));
    EXPECT_FALSE(card->currentCardData->isShocked);
    // Still 1 after the lift, unlike the burn counter, so it tells how many shocks were put on and
    // not how many are active.
    EXPECT_EQ(tasks->amountOfShockedCards, 1);
}

TEST_F(CardStatus, AShockPausesTheCardsAurasUntilItEnds) {
    Card* aura = AddCard(Class::Monster, 0, 0);
    aura->cardAbilities = std::vector{Ability(Trigger::Aura, Action::Etheral)};
    Card* other = AddCard(Class::Monster, 1, 0);
    Run(aura,
        aura->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr, 0));
    ASSERT_TRUE(other->isEtheral);

    // Pausing really removes the aura: the other card loses its state and both record lists become
    // empty. Ending the shock triggers the aura afresh, and the single record at the end shows
    // that it was not applied twice.
    Run(aura, aura->CoToggleShocked(true));
    EXPECT_FALSE(other->isEtheral);
    EXPECT_TRUE(aura->affectedCards.empty());
    EXPECT_TRUE(other->affectedByCards.empty());

    Run(aura, aura->CoToggleShocked(false));
    EXPECT_TRUE(other->isEtheral);
    EXPECT_EQ(other->affectedByCards.size(), 1u);
}

TEST_F(CardStatus, OnCardShockedReactionsFireWithTheShockedCardAndEndWithTheShock) {
    Card* reacting = AddCard(Class::Monster, 0, 0);
    reacting->cardAbilities = std::vector{
        Ability(Trigger::OnCardShocked, Action::ChangeHealth, 2, {Filter::Specific_Self})};
    Card* asleep = AddCard(Class::Monster, 2, 2);
    asleep->cardAbilities = reacting->cardAbilities;
    // The flag is set directly and not through the toggle, so that this card's own shock sets off
    // no reactions before the one under test.
    asleep->isShocked = true;
    Card* shocked = AddCard(Class::Monster, 1, 0);

    Run(shocked, shocked->CoToggleShocked(true));

    ASSERT_EQ(Engine(reacting).triggers.size(), 1u);
    EXPECT_EQ(Engine(reacting).triggers[0].first, Trigger::OnCardShocked);
    EXPECT_EQ(Engine(reacting).triggers[0].second, shocked);
    // The reaction adds 2 to a health of 5. Ending the shock takes it back to 5 and removes the
    // record from both lists, which here belong to the same card because the ability targets
    // itself.
    EXPECT_EQ(reacting->currentHealth(), 7);
    // A shocked card does not react.
    EXPECT_TRUE(Engine(asleep).triggers.empty());

    Run(shocked, shocked->CoToggleShocked(false));
    EXPECT_EQ(reacting->currentHealth(), 5);
    EXPECT_TRUE(reacting->affectedByCards.empty());
    EXPECT_TRUE(reacting->affectedCards.empty());
}

TEST_F(CardStatus, EndingAShockUndoesEachReactionOnTheEngineOfTheCardThatMadeIt) {
    // Another card's reaction lands first in the reacting card's received records.
    Card* other = AddCard(Class::Monster, 0, 0);
    other->cardAbilities = std::vector{Ability(Trigger::OnCardShocked, Action::ChangeHealth, 1)};
    Card* reacting = AddCard(Class::Monster, 1, 0);
    reacting->cardAbilities = std::vector{
        Ability(Trigger::OnCardShocked, Action::ChangeHealth, 2, {Filter::Specific_Self})};
    Card* shocked = AddCard(Class::Monster, 2, 0);
    Run(shocked, shocked->CoToggleShocked(true));
    // 5 plus 1 from the other card and 2 from its own reaction. Only the 2 is taken back below,
    // leaving 6, with the other card's record still in place.
    ASSERT_EQ(reacting->currentHealth(), 8);
    const auto othersRecord = reacting->affectedByCards.front();
    ASSERT_EQ(othersRecord->affectingCard.Get(), other);

    Run(shocked, shocked->CoToggleShocked(false));

    // The card's own reaction is taken back by its own engine; the other card's record is not
    // handed to an engine that did not make it.
    EXPECT_FALSE(Engine(reacting).Revoked(othersRecord));
    ASSERT_EQ(Engine(reacting).revokes.size(), 1u);
    EXPECT_EQ(Engine(reacting).revokes[0].record->affectingCard.Get(), reacting);
    EXPECT_EQ(reacting->currentHealth(), 6);
    EXPECT_TRUE(reacting->affectedCards.empty());
    ASSERT_EQ(reacting->affectedByCards.size(), 1u);
    EXPECT_EQ(reacting->affectedByCards.front(), othersRecord);
}

// A reaction that takes another card off the board, as a kill or a discard would.
class RemovingEngine : public ScriptedAbilityEngine {
public:
    using ScriptedAbilityEngine::ScriptedAbilityEngine;

    // The victim is erased from the board list before the normal trigger runs, so it is already
    // gone when the shock moves on to the next reacting card. The card object itself is not
    // destroyed.
    platform::Routine CoTriggerAbility(Trigger trigger, Card* triggeredBy, bool canRevoke,
                                       const CardAbility* ability, std::int32_t seed) override {
        std::erase(GameFeedbackHooks::Instance()->cards, victim);
        co_await ScriptedAbilityEngine::CoTriggerAbility(trigger, triggeredBy, canRevoke, ability,
                                                         seed);
    }

    // Assigned after construction, because the engine is in place before the card it removes is
    // added.
    Card* victim = nullptr;
};

TEST_F(CardStatus, ACardTakenOffTheBoardByAnEarlierReactionDoesNotReact) {
    Card* remover = AddCard(Class::Monster, 0, 0);
    remover->cardAbilities = std::vector{
        Ability(Trigger::OnCardShocked, Action::ChangeHealth, 1, {Filter::Specific_Self})};
    // The card's default engine is destroyed and the pointer set to the replacement before
    // anything triggers; otherwise the card would keep pointing at a destroyed object.
    platform::Destroy(remover->cardAbilityController);
    auto* engine = remover->CreateChild<RemovingEngine>(remover);
    remover->cardAbilityController = engine;
    Card* removed = AddCard(Class::Monster, 1, 0);
    removed->cardAbilities = remover->cardAbilities;
    engine->victim = removed;
    Card* shocked = AddCard(Class::Monster, 2, 0);

    Run(shocked, shocked->CoToggleShocked(true));

    // The remover reacted once, and the removed card neither triggered nor gained health. The loop
    // over reacting cards must therefore check that a card is still on the board just before its
    // turn.
    EXPECT_EQ(engine->triggers.size(), 1u);
    EXPECT_TRUE(Engine(removed).triggers.empty());
    EXPECT_EQ(removed->currentHealth(), 5);
}

TEST_F(CardStatus, AShockThatBattery1GaveBackReactsOnlyWhereNoReactionStands) {
    Card* reacted = AddCard(Class::Monster, 0, 0);
    reacted->cardAbilities = std::vector{
        Ability(Trigger::OnCardShocked, Action::ChangeHealth, 1, {Filter::Specific_Self})};
    Card* fresh = AddCard(Class::Monster, 1, 0);
    fresh->cardAbilities = reacted->cardAbilities;
    Card* shocked = AddCard(Class::Monster, 2, 0);
    // Triggered directly to leave a standing reaction to this shocked card on one of the two
    // cards. The log is then emptied so that only triggers from the toggle count.
    Run(reacted, reacted->cardAbilityController->CoTriggerAbility(Trigger::OnCardShocked, shocked,
                                                                  true, nullptr, 0));
    Engine(reacted).triggers.clear();
    // The entry ties Battery1 to the shocked card by its cardID. With it in place, a card whose
    // reaction already stands is skipped, which keeps its bonus from being added twice, while the
    // fresh card reacts as usual.
    equipment->activeEquipmentEffects = {{shocked->cardID, Item::Battery1, std::nullopt, -1}};

    Run(shocked, shocked->CoToggleShocked(true));

    EXPECT_TRUE(Engine(reacted).triggers.empty());
    EXPECT_EQ(Engine(fresh).triggers.size(), 1u);
}

TEST_F(CardStatus, OnEnemyShockedReactsToMonstersAndObstaclesOnly) {
    Card* reacting = AddCard(Class::Attack, 0, 0);
    reacting->cardAbilities = std::vector{
        Ability(Trigger::OnEnemyShocked, Action::ChangeHealth, 1, {Filter::Specific_Self})};
    Card* ally = AddCard(Class::Ally, 1, 0);

    // Neither the player nor an ally counts as an enemy. Both run first, so the single trigger
    // found later must come from the obstacle, which is also passed on as the triggering card.
    Run(player, player->CoToggleShocked(true));
    Run(ally, ally->CoToggleShocked(true));
    EXPECT_TRUE(Engine(reacting).triggers.empty());

    Card* obstacle = AddCard(Class::Obstacle, 2, 0);
    Run(obstacle, obstacle->CoToggleShocked(true));
    ASSERT_EQ(Engine(reacting).triggers.size(), 1u);
    EXPECT_EQ(Engine(reacting).triggers[0].second, obstacle);
}

TEST_F(CardStatus, ToggledStatusesSurviveAJsonRoundTripOfTheSavedValues) {
    Card* card = AddCard(Class::Monster, 0, 0, 5, 2);
    Run(card, card->CoToggleFreeze(true, false));
    Run(card, card->CoToggleBurn(true));
    Run(card, card->CoToggleCurse(true, nullptr));
    Run(card, card->CoToggleShocked(true));

    // Enum values can be written as names or as numbers, and the saved values must survive both.
    // The style is scoped to one pass of the loop, so writing and reading always use the same one.
    for (auto style : {platform::JsonEnumStyle::Names, platform::JsonEnumStyle::Numbers}) {
        platform::ScopedJsonEnumStyle scoped(style);
        const nlohmann::json saved = *card->currentCardData;
        // Goes through actual text and back, not just a JSON object in memory. The comparison of
        // the whole data at the end also catches losses in fields that have no check of their own.
        const CardData loaded = nlohmann::json::parse(saved.dump()).get<CardData>();
        EXPECT_TRUE(loaded.isFrozen);
        EXPECT_TRUE(loaded.hasBurn);
        EXPECT_TRUE(loaded.hasCurse);
        EXPECT_TRUE(loaded.isShocked);
        EXPECT_EQ(loaded, *card->currentCardData);
    }
}

}  // namespace
