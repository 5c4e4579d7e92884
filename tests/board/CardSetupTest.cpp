/*
 * Exercises how a card is filled from its data, how its states are cleared at turn end or on
 * leaving the board, and how its live values are written back to the saved ones. Most tests put
 * cards on a fixture board, dirty their flags or trigger an ability so that effect records exist,
 * run one of the card's routines to its end, and then check flags, records and the undo calls
 * logged by the ability engine. Effects are tracked on both sides, in the giver's affectedCards
 * and the receiver's affectedByCards, so many checks look at both lists. The library test builds
 * its own scene instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/CardData.h"
#include "data/PersistentDataManager.h"
#include "shell/LoadManager.h"
#include "view/CardUI.h"

namespace {

using namespace card_test;
using Name = Card::CardName;

// Neither fixture adds anything to the shared board; two types exist only so that setup and
// clearing results are reported as separate suites.
class CardSetup : public CardTestBoard {};
class CardClearing : public CardTestBoard {};

// Builds the smallest data a setup needs. Fields not assigned here keep CardData's defaults;
// cardAbilities in particular stays without a value, which lets tests check that setup removes
// abilities as well as copying them.
CardData DataOf(Name name, std::int32_t health) {
    CardData data;
    data.cardName = name;
    data.cardClass = Card::CardClass::Monster;
    data.cardType = Card::CardType::Minion;
    data.cardGroup = Card::CardGroup::Neutral;
    data.health = health;
    data.energy = 2;
    data.score = 4;
    return data;
}

// Matches on the giving card alone, by identity, and ignores target, trigger and action. A false
// result therefore means that no effect of any kind from that card is left in the list.
bool Holds(const Card::AffectedCardList& records, const Card* affecting) {
    return std::any_of(records.begin(), records.end(), [affecting](const auto& record) {
        return record->affectingCard.Get() == affecting;
    });
}

TEST_F(CardSetup, CopiesTheDataAndClearsTheTurn) {
    Card* card = AddCard(Card::CardClass::Attack, 0, 0);
    // Damage, freeze and an immunity are planted beforehand, in the live card and in the saved
    // values. Without them the checks for cleared state would pass even if setup cleared nothing.
    card->damageRecievedThisTurn.emplace_back(3, DamageType::physical);
    card->isFrozen = card->currentCardData->isFrozen = true;
    card->currentCardData->immunityTypes = std::vector{Card::ImmunityType::Fire};
    CardData data = DataOf(Name::DamageDealer1, 6);
    data.hasBurn = true;
    data.isImmune = true;
    // Callers set the saved values first; the clearing keeps a burn only while they hold it.
    card->currentCardData->hasBurn = true;

    // The first flag marks a saved run and the second a menu display. With both false, setup takes
    // its strictest path, where leftovers of the turn and of the saved values are dropped.
    Run(card, card->CoSetup(data, false, false));

    EXPECT_EQ(card->cardName, Name::DamageDealer1);
    EXPECT_EQ(card->cardClass, Card::CardClass::Monster);
    EXPECT_EQ(card->cardGroup, Card::CardGroup::Neutral);
    EXPECT_EQ(card->health, 6);
    EXPECT_EQ(card->energy, 2);
    EXPECT_EQ(card->score, 4);
    EXPECT_TRUE(card->hasBurn);
    EXPECT_FALSE(card->cardAbilities.has_value());
    // Outside a saved run, freeze, shock and immunity start cleared, also in the saved values.
    EXPECT_FALSE(card->isFrozen);
    // The incoming data asks for immunity, yet the card ends without it, so outside a saved run
    // the clearing wins over the copied value.
    EXPECT_FALSE(card->isImmune);
    EXPECT_FALSE(card->currentCardData->isFrozen);
    EXPECT_EQ(card->currentCardData->immunityTypes, std::vector<Card::ImmunityType>{});
    EXPECT_TRUE(card->damageRecievedThisTurn.empty());
    EXPECT_TRUE(card->cardUI->col.enabled);
    EXPECT_EQ(card->cardUI->setupCount, 1);
}

TEST_F(CardSetup, ASavedRunKeepsFreezeShockAndImmunityOfItsSavedValues) {
    Card* card = AddCard(Card::CardClass::Monster, 0, 0);
    card->currentCardData->isFrozen = true;
    card->currentCardData->isShocked = true;
    card->currentCardData->isImmune = true;
    card->currentCardData->immunityTypes = std::vector{Card::ImmunityType::Ice};

    // The data passed in sets no freeze, shock or immunity, so the values checked below can only
    // come from currentCardData. This is the case of loading a run, where those statuses must
    // survive setup.
    Run(card, card->CoSetup(DataOf(Name::DamageDealer1, 3), true, false));

    EXPECT_TRUE(card->isFrozen);
    EXPECT_TRUE(card->isShocked);
    EXPECT_TRUE(card->isImmune);
    EXPECT_EQ(card->immunityTypes, std::vector{Card::ImmunityType::Ice});
}

TEST_F(CardSetup, AMenuDisplayKeepsTheTurnAndAbilitiesAreCopied) {
    Card* card = AddCard(Card::CardClass::Monster, 0, 0);
    card->damageRecievedThisTurn.emplace_back(3, DamageType::physical);
    CardData data = DataOf(Name::MechanicalChest, 3);
    // An ability and directions are both supplied because they follow different rules: abilities
    // are copied for either name used here, directions only for the mechanical chest.
    data.cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::Unlock, 2)};
    data.unlockDirectionsForMechanicalChest = std::vector<std::int32_t>{1, 3};

    Run(card, card->CoSetup(data, false, true));

    // The planted damage entry is still there, unlike after a setup with both flags false. A menu
    // display must not wipe what the card has recorded this turn.
    EXPECT_EQ(card->damageRecievedThisTurn.size(), 1u);
    ASSERT_TRUE(card->cardAbilities.has_value());
    EXPECT_EQ(*card->cardAbilities, *data.cardAbilities);
    EXPECT_EQ(card->unlockDirectionsForMechanicalChest, (std::vector<std::int32_t>{1, 3}));
    // A card of another name keeps its own directions.
    CardData other = DataOf(Name::DamageDealer1, 3);
    other.unlockDirectionsForMechanicalChest = std::vector<std::int32_t>{0};
    // The same card is set up again under another name. Its directions stay at 1 and 3 although
    // the data offers 0, while the abilities are replaced by the data's missing ones and so lose
    // their value.
    Run(card, card->CoSetup(other, false, true));
    EXPECT_EQ(card->unlockDirectionsForMechanicalChest, (std::vector<std::int32_t>{1, 3}));
    EXPECT_FALSE(card->cardAbilities.has_value());
}

TEST_F(CardSetup, ANewNameIsDiscoveredOnce) {
    Card* card = AddCard(Card::CardClass::Monster, 0, 0);
    Run(card, card->CoSetup(DataOf(Name::DamageDealer1, 3), false, false));
    // The repeat must find the name already listed; a plain append would make the count below 2.
    Run(card, card->CoSetup(DataOf(Name::DamageDealer1, 3), false, false));
    const auto& discovered = progress->generalSaveData.discoveredCards;
    EXPECT_EQ(std::count(discovered.begin(), discovered.end(), Name::DamageDealer1), 1);
}

// Uses a bare harness because the outcome depends on the active scene being the library one, while
// the fixture brings its own board.
TEST(CardSetupInLibrary, TheLibraryDiscoversNothing) {
    testing_support::Harness h;
    // The scene has to be registered before it can be loaded by name. The empty builder leaves it
    // without content, so the test places the card itself.
    platform::SceneManager::Get().Register("LibraryScene", [](platform::SceneObject&) {});
    auto& root = platform::SceneManager::Get().sceneRoot();
    root.CreateChild<LoadManager>();
    auto* progress = root.CreateChild<PersistentDataManager>();
    h.LoadScene("LibraryScene");
    // The scene root is fetched again after the load, so that the card belongs to the newly loaded
    // scene and not to the one that was active when the managers were made.
    auto* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
    CardData data;
    data.cardName = Name::DamageDealer1;
    // There is no fixture helper to drive the routine here, so it is started by hand and given two
    // frames to run before the result is read.
    card->StartRoutine(card->CoSetup(data, false, true));
    h.StepFrames(2);
    EXPECT_TRUE(progress->generalSaveData.discoveredCards.empty());
}

TEST_F(CardClearing, AuraGivenStatesStayAndTheOthersGo) {
    Card* aura = AddCard(Card::CardClass::Monster, 0, 0);
    // Two aura abilities give the linked card two records, one for each state that must survive.
    // Clearing decides by these records, not by the flags alone.
    aura->cardAbilities = std::vector{Ability(Trigger::Aura, Action::Etheral),
                                      Ability(Trigger::Aura, Action::FirstSelectableCard)};
    Card* linked = AddCard(Card::CardClass::Monster, 1, 0);
    Run(aura,
        aura->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr, 0));
    ASSERT_TRUE(linked->isEtheral);
    // Three flags are set by hand. Only the first-selectable one is backed by an aura record;
    // last-selectable and selected have no giver and must therefore fall.
    linked->isFirstSelectable = true;
    linked->isLastSelectable = true;
    linked->isSelected = true;
    aura->isEtheral = true;

    // Both ends of the aura are cleared, receiver first, since either side could wrongly drop the
    // link. Afterwards both records on the linked card must still stand.
    Run(linked, linked->CoClearStates(false, true));
    Run(aura, aura->CoClearStates(false, true));

    EXPECT_TRUE(linked->isEtheral);
    EXPECT_TRUE(linked->isFirstSelectable);
    EXPECT_FALSE(linked->isLastSelectable);
    EXPECT_FALSE(linked->isSelected);
    EXPECT_EQ(linked->affectedByCards.size(), 2u);
    // Nothing gives the aura card its own ethereal state.
    EXPECT_FALSE(aura->isEtheral);
}

TEST_F(CardClearing, LastingStatusesStayOnlyWhileTheSavedValuesHoldThem) {
    Card* card = AddCard(Card::CardClass::Monster, 0, 0);
    // All six flags are raised on the live card, but only burn and block are also saved below.
    // Curse and bleed thus fall for want of a saved value, while freeze and shock stay without
    // one, because this clearing does not end them.
    card->hasBurn = card->hasCurse = card->hasBleed = card->isBlocked = true;
    card->isFrozen = card->isShocked = true;
    card->currentCardData->hasBurn = true;
    card->currentCardData->isBlocked = true;

    Run(card, card->CoClearStates(false, true));

    EXPECT_TRUE(card->hasBurn);
    EXPECT_TRUE(card->isBlocked);
    EXPECT_FALSE(card->hasCurse);
    EXPECT_FALSE(card->hasBleed);
    EXPECT_TRUE(card->isFrozen);
    EXPECT_TRUE(card->isShocked);
}

TEST_F(CardClearing, TurnEndUndoesValueChangesWithTheResetFlagAndDropsTheRest) {
    Card* actor = AddCard(Card::CardClass::Attack, 0, 0);
    // One ability deals damage and the other changes an amount, so the actor holds one record of
    // each kind. Only the second kind may be undone at turn end; undoing the first would amount to
    // taking back damage.
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 2),
                    Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmount, 2)};
    Card* target = AddCard(Card::CardClass::Attack, 1, 0);
    target->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 1)};
    Run(actor, actor->cardAbilityController->CoTriggerAbility(Trigger::OnSelect, nullptr, true,
                                                              nullptr, 0));
    // The target's amount went from 1 to 3 through the change of 2. This confirms that there is
    // something to undo before the clearing runs.
    ASSERT_EQ(target->cardAbilities->front().abilityActionAmount, 3);
    ASSERT_EQ(actor->affectedCards.size(), 2u);
    // The records are copied out as shared pointers because the clearing empties the list. The
    // copies stay valid and can still be compared with what the engine logged.
    const auto damageRecord = actor->affectedCards[0];
    const auto changeRecord = actor->affectedCards[1];

    Run(actor, actor->CoClearStates(false, true));

    const auto& revokes = Engine(actor).revokes;
    ASSERT_EQ(revokes.size(), 1u);
    EXPECT_EQ(revokes[0].record, changeRecord);
    // The reset flag is true because the card being cleared is the one that made the change. In
    // the next test the receiving card is cleared and the flag is false.
    EXPECT_TRUE(revokes[0].isCardReset);
    EXPECT_FALSE(Engine(actor).Revoked(damageRecord));
    EXPECT_EQ(target->cardAbilities->front().abilityActionAmount, 1);
    EXPECT_TRUE(actor->affectedCards.empty());
    EXPECT_FALSE(Holds(target->affectedByCards, actor));
}

TEST_F(CardClearing, ValueChangesReceivedAreUndoneByTheCardThatMadeThem) {
    Card* actor = AddCard(Card::CardClass::Attack, 0, 0);
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelectCard, Action::ChangeAbilityActionAmount, 2)};
    Card* target = AddCard(Card::CardClass::Attack, 1, 0);
    target->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 1)};
    Run(actor, actor->cardAbilityController->CoTriggerAbility(Trigger::OnSelectCard, nullptr, true,
                                                              nullptr, 0));

    // Only the receiver is cleared, yet the undo must be logged on the actor's engine, the one
    // that made the change. The amount goes from 3 back to 1, and the record disappears on both
    // sides, so a later clearing of the actor cannot undo it twice.
    Run(target, target->CoClearStates(false, true));

    ASSERT_EQ(Engine(actor).revokes.size(), 1u);
    EXPECT_FALSE(Engine(actor).revokes[0].isCardReset);
    EXPECT_EQ(target->cardAbilities->front().abilityActionAmount, 1);
    EXPECT_TRUE(target->affectedByCards.empty());
    EXPECT_TRUE(actor->affectedCards.empty());
}

TEST_F(CardClearing, AnAuraOnACardThatLeftTheBoardIsUndoneAndOneInPlayStays) {
    Card* aura = AddCard(Card::CardClass::Monster, 0, 0);
    aura->cardAbilities = std::vector{Ability(Trigger::Aura, Action::Etheral)};
    Card* gone = AddCard(Card::CardClass::Monster, 1, 0);
    Card* staying = AddCard(Card::CardClass::Monster, 2, 0);
    Run(aura,
        aura->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr, 0));
    // The card leaves after the aura has reached it, so the records still name it. Clearing the
    // aura card must then sort its targets by whether they are still in play.
    TakeOffBoard(gone);

    Run(aura, aura->CoClearStates(false, true));

    EXPECT_FALSE(gone->isEtheral);
    EXPECT_FALSE(Holds(gone->affectedByCards, aura));
    EXPECT_TRUE(staying->isEtheral);
    ASSERT_EQ(aura->affectedCards.size(), 1u);
    EXPECT_EQ(aura->affectedCards[0]->targetCard.Get(), staying);
}

TEST_F(CardClearing, AnAuraOnThePlayerIsUndoneAtEveryTurnEnd) {
    Card* aura = AddCard(Card::CardClass::Monster, 0, 0);
    aura->cardAbilities =
        std::vector{Ability(Trigger::Aura, Action::ChangeHealth, 2, {Filter::Target_Player})};
    Run(aura,
        aura->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr, 0));
    // The aura's 2 came on top of 10. The clearing has to take it back to exactly 10; if it
    // stayed, a fresh trigger of the aura next turn would add another 2.
    ASSERT_EQ(player->currentHealth(), 12);

    Run(aura, aura->CoClearStates(false, true));

    EXPECT_EQ(player->currentHealth(), 10);
    EXPECT_TRUE(aura->affectedCards.empty());
    EXPECT_TRUE(player->affectedByCards.empty());
}

TEST_F(CardClearing, ABoneArmorStartsEachTurnFromItsOriginalAbilities) {
    Card* armor = AddCard(Card::CardClass::Defense, 0, 0);
    // Both cards get the same original amount of 1 and live amount of 5, so the name is the
    // deciding difference. The armor falls back to 1 and the other card keeps 5.
    armor->cardName = Name::BoneArmor2;
    armor->originalCardData->cardAbilities =
        std::vector{Ability(Trigger::OnHit, Action::PreventDamageAmount, 1)};
    armor->cardAbilities = std::vector{Ability(Trigger::OnHit, Action::PreventDamageAmount, 5)};
    Card* other = AddCard(Card::CardClass::Defense, 1, 0);
    other->originalCardData->cardAbilities = armor->originalCardData->cardAbilities;
    other->cardAbilities = armor->cardAbilities;

    Run(armor, armor->CoClearStates(false, true));
    Run(other, other->CoClearStates(false, true));

    EXPECT_EQ(armor->cardAbilities->front().abilityActionAmount, 1);
    EXPECT_EQ(other->cardAbilities->front().abilityActionAmount, 5);
}

TEST_F(CardClearing, LeavingTheBoardUndoesAurasBothWaysAndEnergyChangesReceived) {
    Card* leaving = AddCard(Card::CardClass::Monster, 0, 0);
    // The leaving card and the giver each make the other ethereal, so the leaving card is at once
    // the source and the target of an aura. Its departure has to break both links.
    leaving->cardAbilities = std::vector{Ability(Trigger::Aura, Action::Etheral)};
    Card* giver = AddCard(Card::CardClass::Monster, 1, 0);
    giver->cardAbilities = std::vector{Ability(Trigger::Aura, Action::Etheral)};
    Card* charger = AddCard(Card::CardClass::Utility, 2, 0);
    charger->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::ChangeEnergyValueThisTurn, 1)};
    Run(leaving,
        leaving->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr, 0));
    Run(giver,
        giver->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr, 0));
    Run(charger, charger->cardAbilityController->CoTriggerAbility(Trigger::OnSelect, nullptr, true,
                                                                  nullptr, 0));
    ASSERT_TRUE(leaving->isEtheral);
    ASSERT_TRUE(giver->isEtheral);
    // The card is taken off before the clearing, while its records still exist. The clearing works
    // from those records and needs them to reach the cards on the other end.
    TakeOffBoard(leaving);

    // With the flags swapped compared to the turn-end calls, this is the path for a card that
    // leaves the board.
    Run(leaving, leaving->CoClearStates(true, false));

    EXPECT_FALSE(giver->isEtheral);
    EXPECT_FALSE(Holds(giver->affectedByCards, leaving));
    EXPECT_FALSE(leaving->isEtheral);
    EXPECT_TRUE(std::none_of(giver->affectedCards.begin(), giver->affectedCards.end(),
                             [&](const auto& r) { return r->targetCard.Get() == leaving; }));
    // The energy change is undone on the engine of the card that gave it, and exactly once, for
    // the card that left.
    EXPECT_EQ(Engine(charger).revokes.size(), 1u);
    EXPECT_TRUE(leaving->affectedByCards.empty());
    EXPECT_TRUE(leaving->affectedCards.empty());
}

// Writes an effect record pair as the engine does: one record on each side.
void RecordPair(Card* giver, Card* target, Trigger trigger, Action action) {
    // The two sides get separate objects with equal values, not one shared record. Code that
    // removes a pair must therefore match on the fields, since comparing pointers would miss the
    // other side. Only the records are written; the effect itself is not applied.
    giver->affectedCards.push_back(
        std::make_shared<AffectedCardData>(giver, target, trigger, action, 1, true));
    target->affectedByCards.push_back(
        std::make_shared<AffectedCardData>(giver, target, trigger, action, 1, true));
}

// Stricter than Holds: giver, target and trigger must all match, so a turn-start record and a path
// record between the same two cards can be told apart. The action is not compared.
bool HoldsRecord(const Card::AffectedCardList& records, const Card* affecting, const Card* target,
                 Trigger trigger) {
    return std::any_of(records.begin(), records.end(), [&](const auto& record) {
        return record->affectingCard.Get() == affecting && record->targetCard.Get() == target &&
               record->triggerType == trigger;
    });
}

// A blocker killed after the turn start: the block it gave stays, and so does the one a blocker
// still standing gave, but no card keeps a turn-start record naming the card that has gone. The
// path's records of the leaving card stay for the turn end's reset to undo.
TEST_F(CardClearing, LeavingTheBoardDropsTurnStartRecordsNamingTheCardAndKeepsTheirEffects) {
    Card* leaving = AddCard(Card::CardClass::Monster, 0, 0);
    Card* pickaxe = AddCard(Card::CardClass::Attack, 1, 0);
    Card* standing = AddCard(Card::CardClass::Monster, 2, 0);
    // Four pairs cover the cases: a turn-start effect given by the leaving card, one between two
    // cards that stay, one received by the leaving card, and a path effect it gave. The first and
    // third must vanish from the other card's list; the second and fourth must stay.
    RecordPair(leaving, pickaxe, Trigger::OnTurnStart, Action::Block);
    RecordPair(standing, pickaxe, Trigger::OnTurnStart, Action::Block);
    RecordPair(standing, leaving, Trigger::OnTurnStart, Action::PreventDamageAmount);
    RecordPair(leaving, pickaxe, Trigger::OnSelect, Action::ChangeAbilityActionAmount);
    // Set by hand because writing the records does not block anything. It stands for the effect
    // that must outlast its record.
    pickaxe->isBlocked = true;
    TakeOffBoard(leaving);

    Run(leaving, leaving->CoClearStates(true, false));

    EXPECT_TRUE(pickaxe->isBlocked);
    EXPECT_FALSE(HoldsRecord(pickaxe->affectedByCards, leaving, pickaxe, Trigger::OnTurnStart));
    EXPECT_TRUE(HoldsRecord(pickaxe->affectedByCards, standing, pickaxe, Trigger::OnTurnStart));
    EXPECT_TRUE(HoldsRecord(standing->affectedCards, standing, pickaxe, Trigger::OnTurnStart));
    EXPECT_FALSE(HoldsRecord(standing->affectedCards, standing, leaving, Trigger::OnTurnStart));
    EXPECT_TRUE(HoldsRecord(pickaxe->affectedByCards, leaving, pickaxe, Trigger::OnSelect));
    EXPECT_TRUE(leaving->affectedByCards.empty());
    EXPECT_TRUE(leaving->affectedCards.empty());
}

TEST_F(CardSetup, WritingBackSavesTheLiveValuesAndTheOriginalAbilities) {
    Card* card = AddCard(Card::CardClass::Monster, 0, 0, 7, 3);
    card->cardName = Name::DamageDealer1;
    // The original data differs from the live card on purpose: its maximum health of 9 and its
    // ability amount of 2 must be saved, not the live amount of 6. Saving 6 would make a temporary
    // boost permanent.
    card->originalCardData->maxHealth = 9;
    card->originalCardData->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 2)};
    card->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 6)};
    card->hasBurn = true;
    card->isFrozen = true;
    card->immunityTypes = {Card::ImmunityType::Lightning};
    card->unlockDirectionsForMechanicalChest = {2};
    // These two values are set only in the saved data. They must come through the write unchanged,
    // so the routine may not simply rebuild the saved values from the live card.
    card->currentCardData->playerDeckCardID = 42;
    card->currentCardData->isCursed = true;

    // Written before the routine's first wait: a caller that only starts it reads them at once.
    card->StartRoutine(card->CoUpdateCurrentCardData());
    // Bound after the routine has started, so it refers to whatever object holds the saved values
    // by then.
    const CardData& data = *card->currentCardData;

    EXPECT_EQ(data.cardName, Name::DamageDealer1);
    EXPECT_EQ(data.health, 7);
    EXPECT_EQ(data.energy, 3);
    EXPECT_EQ(data.maxHealth, 9);
    EXPECT_TRUE(data.hasBurn);
    EXPECT_TRUE(data.isFrozen);
    EXPECT_EQ(data.immunityTypes, std::vector{Card::ImmunityType::Lightning});
    EXPECT_EQ(data.unlockDirectionsForMechanicalChest, std::vector<std::int32_t>{2});
    ASSERT_TRUE(data.cardAbilities.has_value());
    EXPECT_EQ(data.cardAbilities->front().abilityActionAmount, 2);
    EXPECT_EQ(data.playerDeckCardID, 42);
    EXPECT_TRUE(data.isCursed);
}

}  // namespace
