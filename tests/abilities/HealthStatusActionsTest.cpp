/*
 * Runs card abilities that change health and statuses on a small board and checks what they leave
 * behind: health, flags, banks, counters, records and sounds. The fixture builds nine slots, a
 * two-row card database and one acting card whose ability list a test replaces. Select and
 * Deselect drive an ability and its undo, while RunTrigger fires one trigger such as OnTurnEnd.
 * Tests that care about timing start the trigger's coroutine themselves and move a virtual clock.
 * Abilities, damage and flags are set straight on the cards, so they must be in place before the
 * trigger runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "board/BoardController.h"
#include "board/CardSlotController.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "platform/SceneManager.h"
#include "run/BoardSnapshot.h"
#include "shell/AudioManager.h"
#include "view/LayerManager.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;
using Sound = AudioManager::SoundEvent;

CardData Row(Name name, Class cardClass, Type type, std::int32_t health,
             std::vector<CardAbility> abilities = {}) {
    CardData card;
    card.cardName = name;
    card.cardClass = cardClass;
    card.cardType = type;
    card.health = health;
    card.maxHealth = health;
    // An empty list leaves cardAbilities without a value instead of holding an empty vector. The
    // Frog row relies on this: the hex test expects a hexed card's cardAbilities to have no value.
    if (!abilities.empty()) {
        card.cardAbilities = abilities;
    }
    return card;
}

// A board with a card database, the board controller that adds new cards, and sound.
class HealthStatusActions : public AbilityTestBoard {
protected:
    HealthStatusActions() {
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        audio = root.CreateChild<AudioManager>();
        database = root.CreateChild<GameDataManager>();
        database->SetActive(false);
        // Expected numbers below come from these rows. A golem starts from 2 health and 1 damage
        // before any bank is added, and a hexed card ends as a Frog with 1 health.
        database->cardDatabase = {
            Row(Name::BoneGolem, Class::Ally, Type::Ally, 2,
                {Ability(Trigger::OnSelect, Action::DealDamage, 1, {F::Class_Monster})}),
            Row(Name::Frog, Class::Monster, Type::Minion, 1),
        };
        board = game->CreateChild<BoardController>();
        game->boardController = board;
        board->deckController = game->CreateChild<DeckController>();
        game->layerManager = game->CreateChild<LayerManager>();
        game->CardAnchor = game->CreateChild<platform::SceneObject>("CardAnchor");
        game->GameAnchor = game->CreateChild<platform::SceneObject>("GameAnchor");
        game->DrawPileAnchor = game->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DiscardPileAnchor = game->CreateChild<platform::SceneObject>("DiscardPileAnchor");
        // Adds the slots column by column, so (2, 0) comes seventh. The centre slot (1, 1) sits at
        // the origin and (0, 0) at -150, 200, since y grows downwards on the grid and upwards in
        // position.
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                auto* slot = game->CreateChild<CardSlotController>();
                slot->x = x;
                slot->y = y;
                slot->localPosition = {150.0f * (x - 1), 200.0f * (1 - y), 0};
                game->cardSlots.push_back(slot);
            }
        }
        player->originalCardData->maxHealth = 10;
        actor = Place(Name::Potion, Class::Utility, Type::Item, 1, 1, 3);
    }

    std::string Snapshot() const { return board_snapshot::DescribeBoard(*controller); }

    std::vector<Card*> Frozen() const {
        std::vector<Card*> frozen;
        for (Card* card : game->cards) {
            if (card->isFrozen) {
                frozen.push_back(card);
            }
        }
        return frozen;
    }

    AudioManager* audio = nullptr;
    GameDataManager* database = nullptr;
    BoardController* board = nullptr;
    Card* actor = nullptr;
};

// ---- The bone golem ----

TEST_F(HealthStatusActions, TwoSacrificedAlliesFillTheBanksAndTheGolemCarriesThem) {
    Card* first = Place(Name::Swordmaster, Class::Ally, Type::Ally, 0, 0, 2);
    Card* second = Place(Name::Protector, Class::Ally, Type::Ally, 2, 0, 3);
    actor->cardName = Name::BoneArmor2;
    // The sacrifice fills the two passive abilities at index 1 and 2, which serve as banks through
    // their abilityActionAmount; the last ability then reads them for the golem. All four are on
    // the card before the snapshot, so the undo has to bring the banks back to 0.
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::DestroyAllyAndSaveHealthAndDamage, 0, {F::Class_Ally}),
        Ability(Trigger::PassiveTrigger, Action::SaveHealthAmountForBoneGolem, 0),
        Ability(Trigger::PassiveTrigger, Action::SaveDamageAmountForBoneGolem, 0),
        Ability(Trigger::OnSelect, Action::AddBoneGolemWithHealthAndDamage, 1, {F::Specific_Self})};
    const std::string before = Snapshot();

    Select(actor);
    EXPECT_EQ((*actor->cardAbilities)[1].abilityActionAmount, 5);
    EXPECT_EQ((*actor->cardAbilities)[2].abilityActionAmount, 2);
    EXPECT_EQ(first->currentHealth(), 0);
    EXPECT_EQ(second->currentHealth(), 0);
    ASSERT_EQ(game->deck.size(), 1u) << "one golem for an amount of 1";
    // This is a reference into the deck, so it must not be used after Deselect has taken the golem
    // out again.
    const CardData& golem = game->deck[0].currentCardData;
    EXPECT_EQ(golem.cardName, Name::BoneGolem);
    // The row's 2 health plus the 5 in the health bank, which is the allies' 2 + 3. The golem's
    // damage below is likewise 1 + 2 = 3.
    EXPECT_EQ(golem.health, 7);
    EXPECT_EQ(golem.maxHealth, 7);
    EXPECT_EQ(golem.cardAbilities->at(0).abilityActionAmount, 3);
    EXPECT_EQ(actor->cardIDsOfSpawnedCards.size(), 1u);

    Deselect(actor);
    EXPECT_EQ(Snapshot(), before) << "the golem leaves the pile, the banks and allies return";

    // Chosen again, the same path gives the same golem; once the turn is over the banks keep
    // what they hold for the next golem.
    Select(actor);
    ASSERT_EQ(game->deck.size(), 1u);
    EXPECT_EQ(game->deck[0].currentCardData.health, 7);
    RunOnGame(actor->CoClearStates(false, false));
    // The amounts are 5 and 2 and not 10 and 4: the undo had emptied the banks, so the second
    // selection filled them from 0.
    EXPECT_EQ((*actor->cardAbilities)[1].abilityActionAmount, 5);
    EXPECT_EQ((*actor->cardAbilities)[2].abilityActionAmount, 2);
}

TEST_F(HealthStatusActions, OneTriggerAddsItsGolemsOnceWhateverTheTargets) {
    // Two allies match the filter and the amount is 2, so adding golems per target would give
    // four. The allies' health plays no part, because the actor has no bank abilities here.
    Place(Name::Swordmaster, Class::Ally, Type::Ally, 0, 0, 2);
    Place(Name::Protector, Class::Ally, Type::Ally, 2, 0, 3);
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnTurnEnd, Action::AddBoneGolemWithHealth, 2, {F::Class_Ally})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    EXPECT_EQ(game->deck.size(), 2u) << "two golems for an amount of 2, not two per target";
    EXPECT_EQ(game->deck[0].currentCardData.health, 2) << "no bank: the database golem";
    EXPECT_EQ(actor->affectedCards.size(), 2u);
}

// ---- Hex ----

TEST_F(HealthStatusActions, AHexTurnsTheCardIntoAFrogAndItsUndoRestoresItsDataExactly) {
    Card* monster = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 1, 4);
    monster->currentCardData->cardName = Name::GoblinKing1;
    monster->currentCardData->health = 4;
    monster->currentCardData->cardAbilities =
        std::vector{Ability(Trigger::OnTurnEnd, Action::DealDamage, 2, {F::Target_Player})};
    // Sets the card up from its own data, so that the live card, its abilities included, agrees
    // with the copy taken next. That copy is what the hex must save and the undo must restore.
    RunOnGame(monster->CoSetup(*monster->currentCardData, false, false));
    const CardData dataBefore = *monster->currentCardData;
    const platform::Vector3 placeBefore = monster->localPosition;
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Hex, 0, {F::Class_Monster})};
    const std::string before = Snapshot();

    Select(actor);
    EXPECT_EQ(monster->cardName, Name::Frog);
    EXPECT_EQ(monster->currentCardData->cardName, Name::Frog);
    EXPECT_EQ(monster->health, 1);
    // While the card is hexed, hexCardData holds its complete earlier data, name and abilities
    // included. It has no value again after the undo.
    ASSERT_TRUE(monster->hexCardData.has_value());
    EXPECT_EQ(*monster->hexCardData, dataBefore);
    EXPECT_FALSE(monster->cardAbilities.has_value());
    EXPECT_EQ(monster->localPosition.y, placeBefore.y) << "the flip ends where it began";
    EXPECT_FLOAT_EQ(monster->localScale.x, 1);

    Deselect(actor);
    EXPECT_EQ(*monster->currentCardData, dataBefore);
    EXPECT_EQ(monster->cardName, Name::GoblinKing1);
    EXPECT_EQ(monster->health, 4);
    EXPECT_FALSE(monster->hexCardData.has_value());
    EXPECT_EQ(monster->localPosition.y, placeBefore.y);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(HealthStatusActions, TheHexFlipRunsOnTheVirtualClock) {
    // The monster stands in the middle row, whose slot lies at y = 200 * (1 - 1) = 0. A height
    // above 0 is therefore lift from the flip.
    Card* monster = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 1, 4);
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Hex, 0, {F::Class_Monster})};
    // Starts the ability's coroutine directly and keeps its handle, so the test can stop at
    // moments inside the flip and look at the card.
    platform::RoutineHandle run = game->StartRoutine(actor->cardAbilityController->CoTriggerAbility(
        Trigger::OnSelect, nullptr, true, nullptr, 0));
    h.Advance(0.1);
    EXPECT_GT(monster->localPosition.y, 0) << "halfway up";
    EXPECT_LT(monster->localScale.x, 1) << "turning edge-on";
    EXPECT_EQ(monster->cardName, Name::GoblinKing1) << "the face changes at the edge";
    h.Advance(0.2);
    EXPECT_EQ(monster->cardName, Name::Frog);
    h.Advance(1.0);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FLOAT_EQ(monster->localScale.x, 1);
}

TEST_F(HealthStatusActions, RevokeHexGivesAHexedCardItsOwnFaceBack) {
    Card* monster = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 1, 4);
    monster->currentCardData->cardName = Name::GoblinKing1;
    monster->currentCardData->health = 4;
    const CardData dataBefore = *monster->currentCardData;
    // Two triggers keep the steps apart: the turn end applies the hex and the turn start takes it
    // off, so the frog can be checked in between.
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnTurnEnd, Action::Hex, 0, {F::Class_Monster}),
                    Ability(Trigger::OnTurnStart, Action::RevokeHex, 0, {F::Class_Monster})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    ASSERT_EQ(monster->cardName, Name::Frog);

    RunTrigger(actor, Trigger::OnTurnStart);
    EXPECT_EQ(monster->cardName, Name::GoblinKing1);
    EXPECT_EQ(*monster->currentCardData, dataBefore);
    // The 1 is RevokeHex's index in the actor's ability list; Hex is 0.
    EXPECT_EQ(std::count(actor->activatedAbilityIDs.begin(), actor->activatedAbilityIDs.end(), 1),
              0)
        << "RevokeHex writes no record and does not activate";
}

// ---- Freeze, shock and burn in passes ----

TEST_F(HealthStatusActions, FreezeWithAmountChoosesItsTargetsAgainBeforeEveryPass) {
    Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    Place(Name::BigSlime1, Class::Monster, Type::Minion, 1, 0);
    Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 0);
    // Each pass picks one unfrozen monster; a list chosen once would hold the same card for
    // every pass and freeze only it.
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnTurnEnd, Action::FreezeWithAmount, 2,
                            {F::Class_Monster, F::Specific_isNotFrozen, F::Specific_One})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    EXPECT_EQ(Frozen().size(), 2u);
    EXPECT_EQ(actor->affectedCards.size(), 2u);
}

TEST_F(HealthStatusActions, APassWhosePickTheAbilityHasFrozenFreezesNothing) {
    Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    // Nothing here filters out frozen cards, so all three passes pick the one monster. The first
    // freezes it, and the other two find it already frozen by this ability and add no second
    // record.
    actor->cardAbilities = std::vector{Ability(Trigger::OnTurnEnd, Action::FreezeWithAmount, 3,
                                               {F::Class_Monster, F::Specific_One})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    EXPECT_EQ(Frozen().size(), 1u);
    EXPECT_EQ(actor->affectedCards.size(), 1u) << "one pair: later passes pick the same card";
}

TEST_F(HealthStatusActions, FrostShieldFreezesUpToItsAmountAndEndsWhenTheListDoes) {
    Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    Place(Name::BigSlime1, Class::Monster, Type::Minion, 1, 0);
    // The amount is an upper limit over one list of targets: with 5 allowed and two monsters, both
    // freeze and the remaining three go unused.
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnTurnEnd, Action::FreezeWithAmountFrostShield, 5, {F::Class_Monster})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    EXPECT_EQ(Frozen().size(), 2u);
}

TEST_F(HealthStatusActions, BurnWithAmountRunsOnePassWithoutADigitFilter) {
    for (int x = 0; x < 3; ++x) {
        Place(Name::GoblinKing1, Class::Monster, Type::Minion, x, 0);
    }
    // The number of passes comes from a filter such as Specific_Amount_2, and without one there is
    // a single pass. Specific_One lets a pass take one card, so one of the three monsters burns
    // although the amount is 5.
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnTurnEnd, Action::BurnWithAmount, 5,
                            {F::Class_Monster, F::Specific_isNotFrozen, F::Specific_One})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    EXPECT_EQ(tasks->amountOfCardsBurned, 1) << "the ability's own amount is not a pass count";
}

// ---- Health ----

TEST_F(HealthStatusActions, HealingThePlayerSoundsAndAnAppleIsBitten) {
    // Damage is added as an entry and currentHealth works out the rest: 10 - 4 leaves 6, and the
    // heal of 3 brings it to 9, below the maximum of 10.
    player->damageRecievedThisTurn.emplace_back(4, DamageType::physical);
    actor->cardName = Name::Apple;
    actor->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::ChangeHealth, 3,
                                               {F::Target_Player, F::Specific_TargetPlayer})};
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(player->currentHealth(), 9);
    EXPECT_EQ(audio->playedSounds, (std::vector{Sound::PlayerGainsHealth, Sound::AppleBite}));
}

TEST_F(HealthStatusActions, WithCultistRobe1AHealOfThePlayerStrikesAndItsUndoTakesTheStrikeBack) {
    Wear(Item::CultistRobe1);
    Card* monster = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    player->damageRecievedThisTurn.emplace_back(2, DamageType::physical);
    actor->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::ChangeHealth, 3,
                                               {F::Target_Player, F::Specific_TargetPlayer})};
    RunTrigger(actor, Trigger::OnSelect);
    // The player lacks 2, so the heal of 3 restores 2. That same 2 is the damage dealt, which
    // takes the monster from 5 to 3 and the counter to 2.
    EXPECT_EQ(player->currentHealth(), player->health);
    ASSERT_EQ(equipment->activeEquipmentEffects.size(), 1u);
    const ActiveEquipmentEffect entry = equipment->activeEquipmentEffects.front();
    EXPECT_EQ(entry.itemType, Item::CultistRobe1);
    EXPECT_EQ(entry.cardID, actor->cardID);
    EXPECT_EQ(entry.targetCardID, monster->cardID);
    EXPECT_EQ(entry.damageDealt, 2) << "what the heal restored, not its amount";
    EXPECT_EQ(monster->currentHealth(), 3);
    EXPECT_EQ(tasks->amountOfDamageByHealing, 2);

    ASSERT_FALSE(actor->affectedCards.empty());
    // Revoking the heal's record must also undo what the robe added to it: the monster's lost 2
    // health, the counter and the effect entry.
    Run(actor, actor->cardAbilityController->CoRevokeAbility(actor->affectedCards.front(), false));
    EXPECT_EQ(monster->currentHealth(), 5);
    EXPECT_EQ(tasks->amountOfDamageByHealing, 0);
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
}

TEST_F(HealthStatusActions, AChaliceOfNothingStillCountsAsDrunk) {
    // A heal of 0 changes no health, yet with this name the ability still writes a record on the
    // player and marks ability 0 as activated. The potion below has the same ability and does not.
    actor->cardName = Name::BloodChallice1;
    actor->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::ChangeHealth, 0,
                                               {F::Target_Player, F::Specific_TargetPlayer})};
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(player->affectedByCards.size(), 1u);
    EXPECT_EQ(actor->activatedAbilityIDs, std::vector<std::int32_t>{0});
    EXPECT_EQ(player->healthIncreasedThisTurn, 0);

    Card* potion = Place(Name::Potion, Class::Utility, Type::Item, 0, 0);
    potion->cardAbilities = actor->cardAbilities;
    RunTrigger(potion, Trigger::OnSelect);
    EXPECT_TRUE(potion->activatedAbilityIDs.empty()) << "only a chalice";
}

TEST_F(HealthStatusActions, ALockedFountainMayBeTakenEvenWhenThePlayerIsWhole) {
    actor->cardName = Name::LockedFountain;
    // The target is the fountain itself, but this action heals the player. At full health there is
    // nothing to heal and no record is written, yet canKill must still be set.
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnPreDiscard, Action::HealPercentagePlayer, 60, {F::Specific_Self})};
    RunTrigger(actor, Trigger::OnPreDiscard);
    EXPECT_TRUE(actor->canKill);
    EXPECT_TRUE(player->affectedByCards.empty()) << "a whole player is not healed";
}

TEST_F(HealthStatusActions, AHealAtFullHealthOrOfTheDeadWritesNothing) {
    // Health 0 with a maximum of 5. Half of the missing 5, rounded up, would be 3, so the empty
    // records show that a dead card is turned away rather than healed by nothing.
    Card* dead = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0, 0);
    dead->originalCardData->maxHealth = 5;
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::HealPercentage, 50, {F::Class_Monster}),
                    Ability(Trigger::OnSelect, Action::ChangeHealth, 3,
                            {F::Target_Player, F::Specific_TargetPlayer})};
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_TRUE(actor->affectedCards.empty());
    EXPECT_TRUE(actor->amountHealedThisTurnByAbility.empty());
    EXPECT_TRUE(audio->playedSounds.empty());
}

// ---- Statuses ----

TEST_F(HealthStatusActions, ABleedingCardIsPassedOver) {
    Card* monster = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    // The flag is set by hand, with no record behind it. Bleed then skips the card altogether,
    // unlike Block and Freeze, which still record a card that already has the status.
    monster->hasBleed = true;
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Bleed, 1, {F::Class_Monster})};
    RunTrigger(actor, Trigger::OnSelect);
    EXPECT_EQ(tasks->amountOfMonstersWithBleedThisTurn, 0);
    EXPECT_TRUE(actor->affectedCards.empty());
    EXPECT_TRUE(game->floaterDatas.empty());
}

TEST_F(HealthStatusActions, PreventAttacksPreventsTheHitsOfFewEnoughAttackersAfterIt) {
    Card* shielded = Place(Name::Protector, Class::Ally, Type::Ally, 0, 0);
    // Adds a monster that hits for the given amount and writes its record on the shielded card by
    // hand, so that card counts as attacked without a hit being run.
    auto attacker = [&](std::int32_t x, std::int32_t amount) {
        Card* card = Place(Name::GoblinKing1, Class::Monster, Type::Minion, x, 2);
        card->cardAbilities = std::vector{
            Ability(Trigger::OnSelect, Action::DealDamage, amount, {F::Specific_After})};
        shielded->affectedByCards.push_back(std::make_shared<AffectedCardData>(
            card, shielded, Trigger::OnSelect, Action::DealDamage, 0, true));
        return card;
    };
    attacker(0, 2);
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnTurnEnd, Action::PreventAttacksAmount, 1, {F::Class_Ally})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    EXPECT_EQ(shielded->GetDamagePreventedThisTurn(DamageType::physical), 2);

    shielded->damagePreventedThisTurn.clear();
    actor->affectedCards.clear();
    // Removes the actor's own record and keeps the attacker's. Together with the two clears above,
    // this lets the ability act again as if for the first time, with the second attacker as the
    // difference.
    std::erase_if(shielded->affectedByCards,
                  [&](const auto& record) { return record->affectingCard.Get() == actor; });
    attacker(1, 3);
    RunTrigger(actor, Trigger::OnTurnEnd);
    // The limit is all or nothing: with more attackers than the amount, not even the first hit of
    // 2 is prevented.
    EXPECT_TRUE(shielded->damagePreventedThisTurn.empty()) << "two attackers for an amount of 1";
}

TEST_F(HealthStatusActions, RandomImmunitiesFollowTheTurnAndAreNotRecorded) {
    // The turn number steers the choice, so it is fixed here; two monsters with the same
    // immunities must then gain the same new one.
    game->turnCounter = 7;
    Card* first = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    Card* second = Place(Name::BigSlime1, Class::Monster, Type::Minion, 1, 0);
    first->immunityTypes = {Card::ImmunityType::Fire};
    second->immunityTypes = {Card::ImmunityType::Fire};
    Card* whole = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 2, 0);
    whole->immunityTypes = {Card::ImmunityType::Physical, Card::ImmunityType::Fire,
                            Card::ImmunityType::Ice, Card::ImmunityType::Lightning};
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnTurnStart, Action::AddRandomImmunity, 0, {F::Class_Monster})};
    RunTrigger(actor, Trigger::OnTurnStart);
    ASSERT_EQ(first->immunityTypes.size(), 2u);
    EXPECT_EQ(first->immunityTypes, second->immunityTypes);
    EXPECT_TRUE(first->isImmune);
    EXPECT_EQ(whole->immunityTypes.size(), 4u);
    EXPECT_FALSE(whole->isImmune) << "nothing left to add";
    EXPECT_TRUE(actor->affectedCards.empty());
    EXPECT_TRUE(actor->activatedAbilityIDs.empty());

    // Runs again in the same turn. With no record to stop it, the action picks from the kinds
    // still missing: 2 held become 3.
    RunTrigger(actor, Trigger::OnTurnStart);
    EXPECT_EQ(first->immunityTypes.size(), 3u) << "unrecorded, it may act again";
}

TEST_F(HealthStatusActions, RemoveStatusEffectsLiftsEveryStatus) {
    Card* monster = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    monster->cardAbilities =
        std::vector{Ability(Trigger::OnTurnEnd, Action::DealDamage, 1, {F::Target_Player})};
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnTurnEnd, Action::Freeze, 0, {F::Class_Monster}),
        Ability(Trigger::OnTurnEnd, Action::Burn, 0, {F::Class_Monster}),
        Ability(Trigger::OnTurnEnd, Action::Cursed, 0, {F::Class_Monster}),
        Ability(Trigger::OnTurnEnd, Action::Bleed, 0, {F::Class_Monster}),
        Ability(Trigger::OnTurnEnd, Action::Block, 0, {F::Class_Monster}),
        Ability(Trigger::OnTurnEnd, Action::ShockWithAmount, 1, {F::Class_Monster}),
        Ability(Trigger::OnTurnStart, Action::RemoveStatusEffects, 0, {F::Class_Monster})};
    RunTrigger(actor, Trigger::OnTurnEnd);
    // All six must be on first, or the check after the removal would pass without proving
    // anything.
    ASSERT_TRUE(monster->isFrozen && monster->hasBurn && monster->hasCurse && monster->hasBleed &&
                monster->isBlocked && monster->isShocked);

    RunTrigger(actor, Trigger::OnTurnStart);
    h.Advance(1.0);
    EXPECT_FALSE(monster->isFrozen || monster->hasBurn || monster->hasCurse || monster->hasBleed ||
                 monster->isBlocked || monster->isShocked);
    EXPECT_FALSE(monster->currentCardData->hasBleed || monster->currentCardData->isBlocked);
}

TEST_F(HealthStatusActions, ACurseIsRecordedBeforeItsRoutineRuns) {
    Card* monster = Place(Name::GoblinKing1, Class::Monster, Type::Minion, 0, 0);
    actor->cardAbilities =
        std::vector{Ability(Trigger::OnTurnEnd, Action::Cursed, 0, {F::Class_Monster})};
    platform::RoutineHandle run = game->StartRoutine(actor->cardAbilityController->CoTriggerAbility(
        Trigger::OnTurnEnd, nullptr, true, nullptr, 0));
    // The clock has not moved yet: the record and the counter are written before the coroutine
    // first waits. The flag itself is checked after the wait.
    EXPECT_EQ(monster->affectedByCards.size(), 1u);
    EXPECT_EQ(tasks->amountOfCurses, 1);
    h.Advance(0.5);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(monster->hasCurse);
}

}  // namespace
