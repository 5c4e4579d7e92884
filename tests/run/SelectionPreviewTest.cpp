/*
 * Selects and deselects cards on a small test board and checks what a selection does at once, from
 * energy paid and burns to worn items and fired abilities, and how a deselection takes it back.
 * Add makes the cards with the engine rules switched on. The tests then read the traces left
 * behind: this turn's records on the cards, the triggers logged by Engine(card), and the
 * equipment's counters and active effects. Order matters: items, abilities and flags are set
 * before the Select that should see them, and path cards are deselected newest first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/EnergyChangedThisTurn.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "run/GameFeedbackHooks.h"
#include "view/CardUI.h"
#include "view/Floater.h"

namespace {

using namespace card_test;

class SelectionPreview : public CardTestBoard {
protected:
    // The player card follows the engine rules too, since costs and burns are settled on it. Tests
    // that need another amount of energy set player->energy before selecting.
    SelectionPreview() {
        Engine(player).followsEngineRules = true;
        progress->currentPlayerDeck->playerEnergy = 5;
    }

    // The tests here make their cards through this method and not AddCard, so that none is left
    // without the switch. By default a card has health 5 and costs nothing.
    Card* Add(Card::CardClass cardClass, std::int32_t x, std::int32_t y, std::int32_t health = 5,
              std::int32_t energy = 0) {
        Card* card = AddCard(cardClass, x, y, health, energy);
        Engine(card).followsEngineRules = true;
        return card;
    }

    // Floaters over other targets are passed over, so that what shows on the cards does not mix
    // with what the player pays. The cast needs whatever floats over the portrait to be a Floater.
    std::vector<std::string> PortraitFloaterTexts() const {
        std::vector<std::string> texts;
        for (const FloaterData& data : game->floaterDatas) {
            if (data.target.Get() == game->PlayerPortraitAnchor) {
                texts.push_back(static_cast<Floater*>(data.floater.Get())->text);
            }
        }
        return texts;
    }

    // The list holds gains as well as payments, so the gains are filtered out. Amounts carry no
    // sign: paying 3 gives an entry of 3, not -3.
    std::vector<EnergyChangedThisTurn> PaidEntries() const {
        std::vector<EnergyChangedThisTurn> paid;
        for (const EnergyChangedThisTurn& change : player->energyChangedThisTurn) {
            if (!change.wasIncreased) {
                paid.push_back(change);
            }
        }
        return paid;
    }

    // Adds up the hits of one type, so one hit of 2 looks the same as two hits of 1, and 0 covers
    // both no hit and a hit for nothing.
    std::int32_t DamageOn(const Card* card, DamageType type) const {
        std::int32_t total = 0;
        for (const DamageRecievedThisTurn& hit : card->damageRecievedThisTurn) {
            if (hit.damageType == type) {
                total += hit.amount;
            }
        }
        return total;
    }

    // Keeps the order of firing and any repeats, but drops the card that caused each trigger;
    // tests that care about the cause read the pair's second value.
    static std::vector<Trigger> TriggersOf(Card* card) {
        std::vector<Trigger> fired;
        for (const auto& [trigger, by] : Engine(card).triggers) {
            fired.push_back(trigger);
        }
        return fired;
    }
};

// ---- Paying the energy cost ----

struct EnergyCase {
    const char* name;
    // The cost the card is made with, before the gloves lower it.
    std::int32_t cost;
    std::int32_t playerEnergy;
    bool wearsGloves;
    std::int32_t logged;  // -1: nothing logged
    // The part of the cost that the player's energy could not cover, recorded as damage of the
    // energyDrain type.
    std::int32_t drained;
    // A payment in full shows with a minus sign, a shortfall as the bare amount drained.
    const char* floater;  // "" when none
};

class EnergyCost : public SelectionPreview, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(EnergyCost, PaysWhatThePlayerHasAndDrainsTheRestFromHealth) {
    const EnergyCase& c = GetParam();
    if (c.wearsGloves) {
        Wear(Item::BlacksmithGloves);
    }
    player->energy = c.playerEnergy;
    Card* card = Add(Card::CardClass::Attack, 1, 1, 3, c.cost);

    Select(card);

    const auto paid = PaidEntries();
    if (c.logged < 0) {
        EXPECT_TRUE(paid.empty());
    } else {
        // This check is fatal because the entry is indexed next.
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].amount, c.logged);
        EXPECT_EQ(paid[0].cardID, card->cardID);
    }
    EXPECT_EQ(DamageOn(player, DamageType::energyDrain), c.drained);
    const auto floaters = PortraitFloaterTexts();
    if (std::string(c.floater).empty()) {
        EXPECT_TRUE(floaters.empty());
    } else {
        EXPECT_EQ(floaters, std::vector<std::string>{c.floater});
    }
}

// In Shortfall, cost 3 against energy 1 logs a payment of 1 and drains 3 - 1 = 2, and the floater
// shows just the 2. The gloves turn the cost of 3 into 2. A free card logs nothing at all, not an
// entry of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnergyCost,
    ::testing::Values(EnergyCase{"Affordable", 3, 5, false, 3, 0, "-3"},
                      EnergyCase{"ExactlyAffordable", 3, 3, false, 3, 0, "-3"},
                      EnergyCase{"Shortfall", 3, 1, false, 1, 2, "2"},
                      EnergyCase{"FreeCardWithoutEnergy", 0, 0, false, -1, 0, ""},
                      EnergyCase{"GlovesLowerTheFirstCard", 3, 5, true, 2, 0, "-2"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SelectionPreview, ExactCostLeavesThePlayerAtZeroEnergy) {
    player->energy = 3;
    Select(Add(Card::CardClass::Attack, 0, 0, 3, 3));
    // This is the border between paying and draining: 3 - 3 leaves 0, and health must stay whole.
    EXPECT_EQ(player->currentEnergy(), 0);
    EXPECT_EQ(player->currentHealth(), player->health);
}

TEST_F(SelectionPreview, CultistRobeHitsAMonsterWithTheShortfall) {
    Wear(Item::CultistRobe2);
    player->energy = 1;
    Card* monster = Add(Card::CardClass::Monster, 2, 2, 6);
    Card* card = Add(Card::CardClass::Attack, 0, 0, 3, 3);

    Select(card);

    // Cost 3 less energy 1 leaves 2, which the robe deals to the monster as physical damage. The
    // effect is recorded on the card that was paid for, not on the monster that was hit.
    EXPECT_EQ(DamageOn(monster, DamageType::physical), 2);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::CultistRobe2));
}

// ---- Burning cards ----

TEST_F(SelectionPreview, FireStoneTakesOnlyTheFirstBurnOfTheTurn) {
    Wear(Item::FireStone1);
    Card* first = Add(Card::CardClass::Utility, 0, 0);
    Card* second = Add(Card::CardClass::Utility, 1, 0);
    first->hasBurn = second->hasBurn = true;

    Select(first);
    // A burn taken by the stone is neither damage nor counted, and the stone's effect is recorded
    // on the burning card.
    EXPECT_EQ(DamageOn(player, DamageType::fire), 0);
    EXPECT_EQ(tasks->amountOfFireDamageFromBurn, 0);
    EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(first, Item::FireStone1));

    // The stone has acted this turn, so the second burn costs 1 health and counts 1.
    Select(second);
    EXPECT_EQ(DamageOn(player, DamageType::fire), 1);
    EXPECT_EQ(tasks->amountOfFireDamageFromBurn, 1);
}

TEST_F(SelectionPreview, EveryBurningCardBurnsThePlayerWithoutAFireStone) {
    Card* first = Add(Card::CardClass::Utility, 0, 0);
    Card* second = Add(Card::CardClass::Utility, 1, 0);
    first->hasBurn = second->hasBurn = true;
    Select(first);
    Select(second);
    EXPECT_EQ(DamageOn(player, DamageType::fire), 2);
    EXPECT_EQ(tasks->amountOfFireDamageFromBurn, 2);
}

TEST_F(SelectionPreview, BlockedBurningCardCountsTheBurnButDrainsOnlyItsShortfall) {
    player->energy = 0;
    Card* card = Add(Card::CardClass::Utility, 0, 0, 3, 2);
    card->hasBurn = true;
    card->isBlocked = true;

    Select(card);

    // The block stops the fire damage but not the counter, so the two differ here. It does not
    // stop the cost either: 2 against energy 0 drains 2.
    EXPECT_EQ(tasks->amountOfFireDamageFromBurn, 1);
    EXPECT_EQ(DamageOn(player, DamageType::fire), 0);
    EXPECT_EQ(DamageOn(player, DamageType::energyDrain), 2);
}

// ---- Item reactions ----

TEST_F(SelectionPreview, FrostThenShockThenPassedShockOnTheFirstMonsterAndBack) {
    // The items work in turn on the selected monster: it is frozen, then shocked, then Battery1
    // hands the shock on. The end state shows the order, as a battery acting before the shock
    // would leave the monster shocked.
    Wear(Item::FrostMatrix1);
    Wear(Item::FrostMatrix4);
    Wear(Item::Battery1);
    Card* monster = Add(Card::CardClass::Monster, 0, 0);
    // This is the one other monster, so there is no doubt where the passed shock lands.
    Card* other = Add(Card::CardClass::Monster, 2, 2);

    Select(monster);

    EXPECT_TRUE(monster->isFrozen);
    EXPECT_FALSE(monster->isShocked);
    EXPECT_TRUE(other->isShocked);
    for (Item item : {Item::FrostMatrix1, Item::FrostMatrix4, Item::Battery1}) {
        EXPECT_TRUE(equipment->CheckIfCardHasActiveEquipmentEffect(monster, item))
            << platform::EnumName(item);
    }

    // Taken back newest first, the passed shock does not come back to the monster.
    Deselect(monster);
    EXPECT_FALSE(monster->isFrozen);
    EXPECT_FALSE(monster->isShocked);
    EXPECT_FALSE(other->isShocked);
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

TEST_F(SelectionPreview, FrostMatrixReactsOnlyToTheFirstCardOfThePath) {
    Wear(Item::FrostMatrix1);
    Card* first = Add(Card::CardClass::Utility, 0, 0);
    Card* second = Add(Card::CardClass::Monster, 1, 0);
    Select(first);
    // Forgetting the recorded effect leaves the card's place in the path as the reason why the
    // second card, though a monster, is not frozen.
    equipment->activeEquipmentEffects.clear();
    Select(second);
    EXPECT_TRUE(first->isFrozen);
    EXPECT_FALSE(second->isFrozen);
}

TEST_F(SelectionPreview, IronBootsStrikeOneLivingMonsterPerTurn) {
    Wear(Item::IronBoots);
    Card* first = Add(Card::CardClass::Monster, 0, 0, 4);
    // This monster is as alive as the first, with 4 health, so it is spared because the boots have
    // already struck this turn.
    Card* second = Add(Card::CardClass::Monster, 1, 0, 4);
    Select(first);
    Select(second);
    ASSERT_EQ(first->damageRecievedThisTurn.size(), 1u);
    EXPECT_TRUE(first->damageRecievedThisTurn[0].wasStrikeAttack);
    EXPECT_TRUE(second->damageRecievedThisTurn.empty());
}

// ---- Abilities fired by a selection ----

TEST_F(SelectionPreview, EarlierPathCardFiresAgainAtTheCardSelectedAfterIt) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0);
    hunter->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 2, {Filter::Specific_After})};
    Card* monster = Add(Card::CardClass::Monster, 1, 0, 5);

    // At its own selection the hunter has no card after it, so the ability fires but reaches
    // nobody.
    Select(hunter);
    EXPECT_TRUE(monster->damageRecievedThisTurn.empty());
    Select(monster);

    // Selecting the monster makes the hunter fire again: 5 - 2 = 3. Both firings are logged, the
    // one without a target included.
    EXPECT_EQ(monster->currentHealth(), 3);
    EXPECT_EQ(TriggersOf(hunter), (std::vector{Trigger::OnSelect, Trigger::OnSelect}));
}

TEST_F(SelectionPreview, ShockedCardNeitherReactsNorFiresAgain) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0);
    hunter->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 2, {Filter::Specific_After})};
    Card* watcher = Add(Card::CardClass::Utility, 2, 2);
    watcher->cardAbilities = std::vector{Ability(Trigger::OnSelectCard, Action::ChangeHealth)};
    // This card is shocked before the first selection and stays off the path, so it covers the
    // reactions of board cards.
    watcher->isShocked = true;
    Card* monster = Add(Card::CardClass::Monster, 1, 0, 5);

    Select(hunter);
    // The shock comes after the hunter's own selection, so what it stops is the second firing.
    // Without it the monster would end at 3.
    hunter->isShocked = true;
    Select(monster);

    EXPECT_EQ(monster->currentHealth(), 5);
    EXPECT_TRUE(Engine(watcher).triggers.empty());
}

TEST_F(SelectionPreview, ReactionsComeInOrderBurnMonsterSpellThenAnySelection) {
    Card* reactor = Add(Card::CardClass::Utility, 2, 2);
    // The abilities are listed in another order than the one expected below, so the result shows
    // the order of the selection's steps and not that of the list.
    reactor->cardAbilities = std::vector{
        Ability(Trigger::OnSelectCard, Action::ChangeHealth),
        Ability(Trigger::OnSelectMonsterCard, Action::ChangeHealth),
        Ability(Trigger::OnSelectCardWithBurn, Action::ChangeHealth),
        Ability(Trigger::OnSelectSpell, Action::ChangeHealth),
    };
    Card* monster = Add(Card::CardClass::Monster, 0, 0);
    // One card that burns and is both a monster and a spell sets off all four triggers in a single
    // selection.
    monster->hasBurn = true;
    monster->cardType = Card::CardType::Spell;

    Select(monster);

    EXPECT_EQ(TriggersOf(reactor),
              (std::vector{Trigger::OnSelectCardWithBurn, Trigger::OnSelectMonsterCard,
                           Trigger::OnSelectSpell, Trigger::OnSelectCard}));
    // The cause logged with the trigger is the selected card, not the reactor that owns the
    // ability.
    EXPECT_EQ(Engine(reactor).triggers[0].second, monster);
}

TEST_F(SelectionPreview, PreSelectFiresOnlyWithAnAuraCheck) {
    Card* gated = Add(Card::CardClass::Utility, 0, 0);
    // What opens the gate is an AuraCheck action among the card's abilities. That ability's own
    // trigger, OnTurnStart, does not fire during the selection.
    gated->cardAbilities = std::vector{Ability(Trigger::PreSelect, Action::ChangeHealth),
                                       Ability(Trigger::OnTurnStart, Action::AuraCheck)};
    Card* plain = Add(Card::CardClass::Utility, 1, 0);
    plain->cardAbilities = std::vector{Ability(Trigger::PreSelect, Action::ChangeHealth)};
    Select(gated);
    Select(plain);
    EXPECT_EQ(TriggersOf(gated), std::vector{Trigger::PreSelect});
    EXPECT_TRUE(Engine(plain).triggers.empty());
}

// ---- The hit reaction ----

struct HitCase {
    const char* name;
    // Health before the hit; 0 makes a card that is already down.
    std::int32_t health;
    bool invulnerable;
    bool firesOnHit;
    int heartShakes;
};

class HitReaction : public SelectionPreview, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitReaction, DependsOnWhetherTheCardWasDownAndCanBeHurt) {
    const HitCase& c = GetParam();
    Card* hunter = Add(Card::CardClass::Attack, 0, 0);
    hunter->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 2, {Filter::Specific_After})};
    Card* monster = Add(Card::CardClass::Monster, 1, 0, c.health);
    monster->isInvulnerable = c.invulnerable;
    monster->cardAbilities =
        std::vector{Ability(Trigger::OnHit, Action::ChangeEnergyValueThisTurn)};

    Select(hunter);
    Select(monster);

    const auto fired = TriggersOf(monster);
    // Counting makes a hit that fires the ability twice fail as well.
    EXPECT_EQ(std::count(fired.begin(), fired.end(), Trigger::OnHit), c.firesOnHit ? 1 : 0);
    if (c.firesOnHit) {
        // The cause is the hunter that dealt the hit, although it was the monster's selection that
        // set the hunter off.
        EXPECT_EQ(Engine(monster).triggers.front().second, hunter);
    }
    EXPECT_EQ(monster->cardUI->heartShakeCount, c.heartShakes);
}

// The two silent cases differ in the heart: a card that is down still shakes it once without
// firing OnHit, while an invulnerable one does neither.
INSTANTIATE_TEST_SUITE_P(Cases, HitReaction,
                         ::testing::Values(HitCase{"Alive", 5, false, true, 1},
                                           HitCase{"AlreadyDown", 0, false, false, 1},
                                           HitCase{"Invulnerable", 5, true, false, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- Deselection ----

TEST_F(SelectionPreview, DeselectingABurningCardTakesBackOnlyItsOwnBurnReactions) {
    Card* reactor = Add(Card::CardClass::Utility, 2, 2);
    // Specific_CanTriggerMultipleTimes lets the ability react to both burning cards, so the
    // reactor gains 1 + 1 = 2 before the deselection.
    reactor->cardAbilities =
        std::vector{Ability(Trigger::OnSelectCardWithBurn, Action::ChangeHealth, 1,
                            {Filter::Specific_Self, Filter::Specific_CanTriggerMultipleTimes})};
    Card* first = Add(Card::CardClass::Utility, 0, 0);
    Card* second = Add(Card::CardClass::Utility, 1, 0);
    first->hasBurn = second->hasBurn = true;

    Select(first);
    Select(second);
    ASSERT_EQ(reactor->healthIncreasedThisTurn, 2);
    Deselect(second);

    EXPECT_EQ(reactor->healthIncreasedThisTurn, 1);
    ASSERT_EQ(reactor->affectedCards.size(), 1u);
    // The two reactions are equal in amount, so the card named in the record is what shows that
    // the right one was left.
    EXPECT_EQ(reactor->affectedCards[0]->cardThatTriggeredThisAbility.Get(), first);
}

TEST_F(SelectionPreview, EachDeselectedMonsterTakesBackItsWholeMonsterReaction) {
    Card* reactor = Add(Card::CardClass::Utility, 2, 2);
    // The amounts 1 and 10 tell the abilities apart. Two monsters make 2 * 11 = 22, and taking
    // back one must remove 11; a total of 12 or 21 would mean that one of its two effects stayed
    // behind.
    reactor->cardAbilities =
        std::vector{Ability(Trigger::OnSelectMonsterCard, Action::ChangeHealth, 1,
                            {Filter::Specific_Self, Filter::Specific_CanTriggerMultipleTimes}),
                    Ability(Trigger::OnSelectMonsterCard, Action::ChangeHealth, 10,
                            {Filter::Specific_Self, Filter::Specific_CanTriggerMultipleTimes})};
    Card* first = Add(Card::CardClass::Monster, 0, 0);
    Card* second = Add(Card::CardClass::Monster, 1, 0);

    Select(first);
    Select(second);
    ASSERT_EQ(reactor->healthIncreasedThisTurn, 22);
    Deselect(second);
    EXPECT_EQ(reactor->healthIncreasedThisTurn, 11);
    Deselect(first);
    EXPECT_EQ(reactor->healthIncreasedThisTurn, 0);
    EXPECT_TRUE(reactor->affectedCards.empty());
}

// A board card reacts to the first selection on every other card, the second card included;
// the second selection adds nothing new. Deselecting the second card must leave that earlier
// reaction, on itself and on everyone else, as it was.
TEST_F(SelectionPreview, DeselectionKeepsWhatEarlierSelectionsDidToTheCard) {
    Card* reactor = Add(Card::CardClass::Utility, 2, 2);
    reactor->cardAbilities = std::vector{Ability(Trigger::OnSelectCard, Action::ChangeHealth, 1)};
    Card* first = Add(Card::CardClass::Utility, 0, 0);
    Card* second = Add(Card::CardClass::Utility, 1, 0);

    Select(first);
    // The counts are taken after the first selection and not at the start, because its reactions
    // are what must survive.
    const std::size_t reactionRecords = reactor->affectedCards.size();
    const std::size_t reactorActivations = reactor->activatedAbilityIDs.size();
    Select(second);
    Deselect(second);

    // The 1 comes from the first selection. A 0 would mean the deselection took back too much, a 2
    // that a reaction to the second selection stayed.
    EXPECT_EQ(second->healthIncreasedThisTurn, 1);
    EXPECT_EQ(second->affectedByCards.size(), 1u);
    EXPECT_EQ(first->healthIncreasedThisTurn, 1);
    EXPECT_EQ(reactor->affectedCards.size(), reactionRecords);
    EXPECT_EQ(reactor->activatedAbilityIDs.size(), reactorActivations);
}

TEST_F(SelectionPreview, EffectTheTargetMayNotRevokeSurvivesItsDeselection) {
    Card* source = Add(Card::CardClass::Utility, 2, 2);
    Card* card = Add(Card::CardClass::Utility, 0, 0);
    auto record = std::make_shared<AffectedCardData>(source, card, Trigger::OnSelect,
                                                     Action::ChangeHealth, 0, false);
    card->affectedByCards.push_back(record);
    // The source gets an equal copy and not the same object, so the two lists share no record
    // here.
    source->affectedCards.push_back(std::make_shared<AffectedCardData>(*record));
    game->selectedCards.push_back(card);

    Deselect(card);

    // Both sides are checked: the record stays on the target, and the source has not revoked it.
    EXPECT_EQ(card->affectedByCards.size(), 1u);
    EXPECT_FALSE(Engine(source).Revoked(record));
}

TEST_F(SelectionPreview, DeselectingALivingAuraCardAppliesItsAuraAgain) {
    Card* card = Add(Card::CardClass::Utility, 0, 0);
    card->cardAbilities = std::vector{Ability(Trigger::Aura, Action::ChangeHealth)};
    // The card goes on the path without Select, so the single aura logged below comes from the
    // deselection. Its default health of 5 makes it a living card.
    game->selectedCards.push_back(card);
    Deselect(card);
    EXPECT_EQ(TriggersOf(card), std::vector{Trigger::Aura});
}

// The spell reacts to its own selection once the battery has passed its shock on; by its
// deselection the shock is back, and the reaction must still go.
TEST_F(SelectionPreview, ReactionOfACardWhoseShockWasPassedOnIsTakenBack) {
    Wear(Item::Battery1);
    Card* spell = Add(Card::CardClass::Utility, 0, 0);
    spell->cardType = Card::CardType::Spell;
    spell->cardAbilities =
        std::vector{Ability(Trigger::OnSelectSpell, Action::Etheral, 1, {Filter::Specific_Self})};
    // The flag is set on the card and on its data alike, so that the two agree before the shock is
    // passed on.
    spell->isShocked = spell->currentCardData->isShocked = true;
    Card* monster = Add(Card::CardClass::Monster, 2, 2);

    Select(spell);
    // A card that is still shocked does not react, so this also shows that the shock had left the
    // spell by then.
    ASSERT_TRUE(spell->isEtheral);
    ASSERT_TRUE(monster->isShocked);
    Deselect(spell);

    EXPECT_TRUE(spell->isShocked);
    EXPECT_FALSE(monster->isShocked);
    // The reaction must be gone although the spell is shocked again, both from the flag and from
    // the two record lists.
    EXPECT_FALSE(spell->isEtheral);
    EXPECT_TRUE(spell->affectedCards.empty());
    EXPECT_TRUE(spell->affectedByCards.empty());
}

// The monster hit by the card before it reacts to the hit; taking the monster back takes the
// reaction back too.
TEST_F(SelectionPreview, DeselectionTakesBackTheCardsOwnHitReaction) {
    Card* hunter = Add(Card::CardClass::Attack, 0, 0);
    hunter->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 2, {Filter::Specific_After})};
    Card* monster = Add(Card::CardClass::Monster, 1, 0, 5);
    // The ability has no filter, so it reaches beyond the monster; the bystander and the hunter
    // are the cards checked for it.
    monster->cardAbilities = std::vector{Ability(Trigger::OnHit, Action::Etheral)};
    Card* bystander = Add(Card::CardClass::Utility, 2, 2);

    Select(hunter);
    Select(monster);
    ASSERT_TRUE(bystander->isEtheral);
    Deselect(monster);

    EXPECT_FALSE(bystander->isEtheral);
    EXPECT_FALSE(hunter->isEtheral);
    EXPECT_TRUE(monster->affectedCards.empty());
    EXPECT_TRUE(bystander->affectedByCards.empty());
    // The hunter's hit goes as well, so the cause is withdrawn together with the reaction it set
    // off.
    EXPECT_TRUE(monster->damageRecievedThisTurn.empty());
}

// A path card that was down when selected comes back above zero with the next selection and
// fires at the whole board; deselecting that next card takes all of it back.
TEST_F(SelectionPreview, DeselectionTakesBackAWholeBoardRefireOfAnEarlierCard) {
    // The last argument is health 0, so this card is down from the start and its OnSelect ability
    // has no effect when it is selected.
    Card* fallen = Add(Card::CardClass::Utility, 0, 0, 0);
    fallen->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::Etheral)};
    Card* healer = Add(Card::CardClass::Utility, 1, 0, 3);
    // PreSelect needs the AuraCheck ability beside it to fire. The 3 lifts the fallen card from 0
    // to 3, after which its own OnSelect ability can fire.
    healer->cardAbilities = std::vector{Ability(Trigger::PreSelect, Action::ChangeHealth, 3),
                                        Ability(Trigger::OnTurnStart, Action::AuraCheck)};
    Card* bystander = Add(Card::CardClass::Monster, 2, 2);

    Select(fallen);
    // Checked between the two selections, so that the change seen next can be put down to the
    // second one.
    ASSERT_FALSE(bystander->isEtheral);
    Select(healer);
    ASSERT_TRUE(bystander->isEtheral);
    Deselect(healer);

    EXPECT_FALSE(bystander->isEtheral);
    EXPECT_FALSE(healer->isEtheral);
    EXPECT_TRUE(fallen->affectedCards.empty());
    EXPECT_TRUE(bystander->affectedByCards.empty());
    // The healing of 3 is gone as well, not just the effects that the healed card gave out.
    EXPECT_EQ(fallen->healthIncreasedThisTurn, 0);
}

TEST_F(SelectionPreview, DeselectingGivesBackTheBurnAndTheBurnCount) {
    Card* card = Add(Card::CardClass::Utility, 0, 0);
    card->hasBurn = true;
    Select(card);
    // Makes sure there is a burn to give back, or the zeros below would prove nothing.
    ASSERT_EQ(DamageOn(player, DamageType::fire), 1);
    Deselect(card);
    EXPECT_EQ(DamageOn(player, DamageType::fire), 0);
    EXPECT_EQ(tasks->amountOfFireDamageFromBurn, 0);
    // The card can still be read here after its deselection has run.
    EXPECT_EQ(game->currentDeselectedCard, card);
}

}  // namespace
