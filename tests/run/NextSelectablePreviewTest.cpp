/*
 * Sets a small board by hand, runs the preview routine once for a given path and reads what each
 * card's UI then shows. Add places a card and copies its values to its saved data, Preview
 * replaces game->selectedCards and runs CoUpdateNextTurnPreview, and Stone and PreviewIcons read
 * the result back from the card's UI. The cards must be in place before Preview, and a later
 * change to the board shows only after another Preview. Several tests also check that the live
 * cards, the path and the equipment effects are left as they were, since a preview may predict but
 * not play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/ObjectPool.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "view/CardStatusIcon.h"
#include "view/CardUI.h"

namespace {

using namespace card_test;
using IconType = CardStatusIcon::CardStatusIconType;

class NextSelectablePreview : public CardTestBoard {
protected:
    NextSelectablePreview() {
        // The leap flag that widens the reach of a path lives on this controller, so the board
        // needs one even though no test here taps a card.
        game->interactionController = game->CreateChild<InteractionController>();
        game->interactionController->gameController = controller;
    }

    // A board card whose saved data matches its live values, as a dealt card's does.
    Card* Add(Card::CardClass cardClass, std::int32_t x, std::int32_t y, std::int32_t health = 5,
              std::vector<CardAbility> abilities = {}) {
        Card* card = AddCard(cardClass, x, y, health);
        // Without abilities in the call, the card keeps what AddCard gave it.
        if (!abilities.empty()) {
            card->cardAbilities = abilities;
        }
        // Comes after the abilities are set, otherwise the saved data would lack them.
        Sync(card);
        return card;
    }

    // Copies class, health, energy and abilities, and nothing else. Flags that a test sets after
    // Add, such as isEtheral or isLastSelectable, stay on the live card alone.
    static void Sync(Card* card) {
        CardData& data = *card->currentCardData;
        data.cardClass = card->cardClass;
        data.health = card->health;
        data.energy = card->energy;
        data.cardAbilities = card->cardAbilities;
    }

    // The path is put in place directly, without selecting its cards, so their OnSelect abilities
    // have not run on the live board when the preview starts.
    void Preview(std::vector<Card*> path) {
        game->selectedCards = std::move(path);
        RunOnGame(controller->CoUpdateNextTurnPreview());
    }

    // Returns 0 when no damage preview is on, so an expected 0 means that no stone shows. The flag
    // is tested first because the text is read as a number only while a preview is on.
    static int Stone(const Card* card) {
        return card->cardUI->hasDamagePreview ? std::stoi(card->cardUI->damageText->text) : 0;
    }

    // Icons of statuses the card really has are left out. The result is sorted by enum value, so
    // the order in which icons were added does not matter, but an expected list has to be written
    // in enum order.
    static std::vector<IconType> PreviewIcons(const Card* card) {
        std::vector<IconType> types;
        for (const CardStatusIcon* icon : card->cardUI->cardStatusIcons) {
            if (icon->isPreview) {
                types.push_back(icon->type);
            }
        }
        std::sort(types.begin(), types.end());
        return types;
    }

    // Specific_After aims the hit at the card that follows this one in the path, which during a
    // preview is the neighbour being tried out.
    static CardAbility HitsNext(std::int32_t amount) {
        return Ability(Trigger::OnSelect, Action::DealDamage, amount, {Filter::Specific_After});
    }
};

TEST_F(NextSelectablePreview, NeighbourShowsTheDamageAndTheHealthItWouldBeLeftWith) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0, 3, {HitsNext(3)});
    Card* monster = Add(Card::CardClass::Monster, 1, 0, 5);

    Preview({hunter});

    // The stone carries the damage, 3, and the health text what is left of it, 5 - 3 = 2.
    EXPECT_EQ(Stone(monster), 3);
    EXPECT_EQ(monster->cardUI->healthText->text, "2");
    EXPECT_EQ(game->selectedCards, std::vector<Card*>{hunter});
    // The predicted hit must not be recorded on the live card, or it would count as damage really
    // taken this turn.
    EXPECT_TRUE(monster->damageRecievedThisTurn.empty());
}

TEST_F(NextSelectablePreview, CardAlreadyDownShowsNoStone) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0, 3, {HitsNext(3)});
    Card* monster = Add(Card::CardClass::Monster, 1, 0, 5);
    // 5 damage already received against 5 health leaves nothing, so the hunter's further 3 has no
    // card to fall on.
    monster->damageRecievedThisTurn.emplace_back(5, DamageType::physical);
    Preview({hunter});
    EXPECT_FALSE(monster->cardUI->hasDamagePreview);
}

TEST_F(NextSelectablePreview, CardsThatCannotJoinThePathLoseTheirPreviews) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0, 3, {HitsNext(3)});
    Card* ethereal = Add(Card::CardClass::Monster, 1, 0);
    Card* far = Add(Card::CardClass::Monster, 2, 2);
    ethereal->isEtheral = true;
    // Stones are switched on beforehand, so the test proves that the preview removes them and not
    // merely that it adds none. The three cards fail for different reasons: the hunter is already
    // in the path, one is ethereal, and (2,2) is two cells away from (0,0).
    for (Card* card : {hunter, ethereal, far}) {
        card->cardUI->ToggleDamagePreview(true, 1);
    }

    Preview({hunter});

    for (Card* card : {hunter, ethereal, far}) {
        EXPECT_FALSE(card->cardUI->hasDamagePreview) << card->cardID;
    }
}

TEST_F(NextSelectablePreview, LastSelectableCardEndsThePathForEveryNeighbour) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0, 3, {HitsNext(3)});
    Card* monster = Add(Card::CardClass::Monster, 1, 0);
    monster->cardUI->ToggleDamagePreview(true, 1);
    // The monster is adjacent and would otherwise show 3; only this flag on the end of the path
    // rules it out.
    hunter->isLastSelectable = true;
    Preview({hunter});
    EXPECT_FALSE(monster->cardUI->hasDamagePreview);
}

TEST_F(NextSelectablePreview, EmptyPathClearsEveryPreview) {
    Card* monster = Add(Card::CardClass::Monster, 1, 0);
    monster->cardUI->ToggleDamagePreview(true, 2);
    // With no path there is no next card, so the stone left from before has to go.
    Preview({});
    EXPECT_FALSE(monster->cardUI->hasDamagePreview);
}

TEST_F(NextSelectablePreview, LeapReachesCardsAnywhereOnTheBoard) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0, 3, {HitsNext(2)});
    Card* far = Add(Card::CardClass::Monster, 2, 2, 5);
    Preview({hunter});
    EXPECT_FALSE(far->cardUI->hasDamagePreview);
    // (2,2) is out of reach of (0,0) in the first preview. The same board and path give a stone of
    // 2 once leaping is allowed.
    game->interactionController->canLeap = true;
    Preview({hunter});
    EXPECT_EQ(Stone(far), 2);
}

TEST_F(NextSelectablePreview, CandidatesOwnSelectionDamageCounts) {
    // The start card has no ability, so the 2 can come only from the monster's own OnSelect
    // ability, triggered as if it had joined the path.
    Card* start = Add(Card::CardClass::Utility, 0, 0);
    Card* self = Add(Card::CardClass::Monster, 1, 0, 5,
                     {Ability(Trigger::OnSelect, Action::DealDamage, 2, {Filter::Specific_Self})});
    Preview({start});
    EXPECT_EQ(Stone(self), 2);
}

// Number of attackers in the path and the stone expected on the guard, where 0 means none.
struct AttackPreventionCase {
    const char* name;
    int attackers;
    int stone;
};

class AttackPrevention : public NextSelectablePreview,
                         public ::testing::WithParamInterface<AttackPreventionCase> {};

// Prevention of attacks is counted in attackers, not in points of damage: it holds all of them or
// none. A partial reduction would show 2 for two attackers, not 4.
TEST_P(AttackPrevention, HoldsOnlyWhenItCoversEveryAttackerOfThePath) {
    // Each attacker hits every card of the board, the card about to join the path included.
    const CardAbility hitsAll = Ability(Trigger::OnSelect, Action::DealDamage, 2);
    std::vector<Card*> path;
    for (int n = 0; n < GetParam().attackers; ++n) {
        // Attackers fill the row from x = 0 and the guard takes the next cell, so it is always a
        // neighbour of the last card in the path.
        path.push_back(Add(Card::CardClass::Attack, n, 0, 3, {hitsAll}));
    }
    Card* guard = Add(Card::CardClass::Monster, GetParam().attackers, 0, 9,
                      {Ability(Trigger::OnTurnStart, Action::PreventAttacksAmount, 1)});
    Preview(path);
    EXPECT_EQ(Stone(guard), GetParam().stone);
}

// One attacker is covered by an amount of 1, so its 2 damage is held and no stone shows. Two
// attackers exceed it, so both hits count: 2 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(Cases, AttackPrevention,
                         ::testing::Values(AttackPreventionCase{"OneAttacker", 1, 0},
                                           AttackPreventionCase{"TwoAttackers", 2, 4}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(NextSelectablePreview, AuraPreventionReplacesTheCardsOwnPrevention) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0, 3, {HitsNext(4)});
    Card* guarded = Add(Card::CardClass::Monster, 1, 0, 9,
                        {Ability(Trigger::OnTurnStart, Action::PreventDamageAmount, 1)});
    Preview({hunter});
    // The card's own prevention takes 1 off the hit: 4 - 1 = 3.
    EXPECT_EQ(Stone(guarded), 3);

    Card* aura = Add(Card::CardClass::Utility, 2, 2);
    guarded->affectedByCards.push_back(std::make_shared<AffectedCardData>(
        aura, guarded, Trigger::Aura, Action::PreventDamageAmount, 0, true));
    // The aura's record above carries amount 0; the 3 points it prevents are entered here.
    guarded->damagePreventedThisTurn.emplace_back(3, DamageType::physical);
    Preview({hunter});
    // 4 - 3 = 1. If the card's own prevention were added to that of the aura, the result would be
    // 4 - 3 - 1 = 0 and no stone would show.
    EXPECT_EQ(Stone(guarded), 1);
}

TEST_F(NextSelectablePreview, StatusesShowAsGreyIconsAndGoWhenThePathNoLongerGivesThem) {
    Wear(Item::Whetstone4);
    Card* bleeder = Add(Card::CardClass::Attack, 0, 0, 3,
                        {Ability(Trigger::OnSelect, Action::Bleed, 1, {Filter::Specific_After}),
                         Ability(Trigger::OnSelect, Action::Freeze, 1, {Filter::Specific_After})});
    // Placed next to the monster as well, so in the second preview the monster is still a
    // candidate and loses its icons only because this card gives no status.
    Card* plain = Add(Card::CardClass::Utility, 2, 1);
    Card* monster = Add(Card::CardClass::Monster, 1, 1, 5);

    Preview({bleeder});
    // Freeze and Bleed come from the bleeder's abilities. Neither ability gives Curse; that one
    // comes with the worn item.
    EXPECT_EQ(PreviewIcons(monster),
              (std::vector{IconType::Freeze, IconType::Bleed, IconType::Curse}));
    EXPECT_TRUE(monster->cardUI->hasStatusPreview);
    // The status is shown but not applied to the live card.
    EXPECT_FALSE(monster->hasBleed);

    Preview({plain});
    // Gives the icons time to leave before they are counted.
    h.StepFrames(30);
    EXPECT_TRUE(PreviewIcons(monster).empty());
}

TEST_F(NextSelectablePreview, ShockIconWhenAShockAimsAtTheCard) {
    Card* shocker =
        Add(Card::CardClass::Attack, 0, 0, 3,
            {Ability(Trigger::OnSelect, Action::ShockWithAmount, 3, {Filter::Specific_After})});
    Card* monster = Add(Card::CardClass::Monster, 1, 0, 5);
    Preview({shocker});
    EXPECT_EQ(PreviewIcons(monster), std::vector{IconType::Shock});
    // As with the other statuses, the icon must not mean that the live card has been shocked.
    EXPECT_FALSE(monster->isShocked);
}

TEST_F(NextSelectablePreview, HiddenCopiesLeaveNoTraceOnTheBoardPoolOrRegistry) {
    Wear(Item::IronBoots);
    Card* hunter = Add(Card::CardClass::Attack, 1, 1, 3, {HitsNext(1)});
    // Three neighbours, so the prediction is made for several candidates in one run and whatever
    // one of them left behind would show below.
    for (auto [x, y] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 0}}) {
        Add(Card::CardClass::Monster, x, y, 4);
    }
    const std::size_t boardSize = game->cards.size();
    Preview({hunter});
    EXPECT_EQ(game->cards.size(), boardSize);
    EXPECT_EQ(game->selectedCards, std::vector<Card*>{hunter});
    // The boots take part in the prediction, yet their effect must not stay registered, or it
    // would carry over into real play.
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
    // A copy not given back to the pool would be counted here.
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("Card"), 0);
    // The boots' strike counts in the prediction: 1 + 1.
    EXPECT_EQ(Stone(game->cards[1]), 2);
}

}  // namespace
