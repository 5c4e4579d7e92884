/*
 * Checks what the records do apart from their JSON form: the ids a deck gives its cards, the
 * values a fresh record starts with, what constructors fill in, and how links to cards behave once
 * a card is destroyed. The expected defaults are written out as literals, because a key absent
 * from a save leaves its member at the default, so a changed default also changes how such a save
 * loads. JSON appears in two places: to reload a deck between two added cards, and to walk over
 * the members of the save envelope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/ActiveSaveGame.h"
#include "data/AffectedCardData.h"
#include "data/AmountHealedThisTurnByAbility.h"
#include "data/BoardCardData.h"
#include "data/BountyReward.h"
#include "data/CardAbility.h"
#include "data/CardData.h"
#include "data/Character.h"
#include "data/CharacterAchievement.h"
#include "data/CharacterData.h"
#include "data/CharacterUnlockData.h"
#include "data/DamagePreventedThisTurn.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/DeckData.h"
#include "data/EnergyChangedThisTurn.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "data/FilledRecords.h"
#include "data/GeneralSaveData.h"
#include "data/HighscoreSynchData.h"
#include "data/PersistentData.h"
#include "data/PlayerCardData.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/RunEnumerations.h"
#include "data/SynergyCards.h"
#include "data/Tavern.h"
#include "data/TavernCharm.h"
#include "data/TavernData.h"
#include "data/TavernMapData.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TreasureEvent.h"
#include "data/Unlocks.h"
#include "data/VectorExtensionMethods.h"
#include "data/WeeklyDailyLeaderboardSynchData.h"
#include "data/WeeklyLeaderboardSynchData.h"
#include "data/WeeklyMatchSynchData.h"
#include "platform/Json.h"

namespace {

using nlohmann::json;
using platform::JsonEnumStyle;
using platform::ScopedJsonEnumStyle;

using namespace filled_records;

// The deck keeps the last id it gave in playerDeckCardID and raises it before each new card, so
// ids start at 1 and 0 is not given to the first card.
TEST(RecordsPlayerDeck, AddNewCardGivesIdsThatAreNeverReused) {
    PlayerDeck deck;
    const CardData card = FilledCardData(1);
    // The same card is added twice: equal cards still get separate ids.
    deck.AddNewCard(card);
    deck.AddNewCard(card);
    ASSERT_EQ(deck.cards.size(), 2u);
    EXPECT_EQ(deck.cards[0].playerDeckCardID, 1);
    EXPECT_EQ(deck.cards[1].playerDeckCardID, 2);
    EXPECT_EQ(deck.cards[0].card, card);
    // The counter holds the last id given, not the next one to give.
    EXPECT_EQ(deck.playerDeckCardID, 2);

    // Removes the card with id 2. An id taken from the number of cards would be 2 again; the
    // counter makes it 3.
    deck.cards.pop_back();
    deck.AddNewCard(card);
    EXPECT_EQ(deck.cards.back().playerDeckCardID, 3);

    // The ids survive a save: the counter goes on where it stood.
    PlayerDeck reloaded = json::parse(json(deck).dump()).get<PlayerDeck>();
    // The reloaded deck holds ids 1 and 3 with the counter at 3, so the next id is 4.
    reloaded.AddNewCard(card);
    EXPECT_EQ(reloaded.cards.back().playerDeckCardID, 4);
}

// A counter lower than the ids in use would lead to duplicates, so AddNewCard also looks at the
// cards present.
TEST(RecordsPlayerDeck, AnIdCounterBehindItsCardsContinuesAfterTheHighestId) {
    PlayerDeck damaged;
    // The highest id is 7 while the counter says 0. Counting on from 0 would give 1, and the ids
    // after it would in time collide with 4 and 7; the expected id is 8.
    damaged.cards = {{CardData{}, 4}, {CardData{}, 7}};
    damaged.playerDeckCardID = 0;
    damaged.AddNewCard(CardData{});
    EXPECT_EQ(damaged.cards.back().playerDeckCardID, 8);
    // The counter itself catches up, so later cards go on from 8.
    EXPECT_EQ(damaged.playerDeckCardID, 8);
}

// Many of these defaults are the enumerator or number a member holds when a save lacks its key, so
// changing one alters the meaning of such saves.
TEST(RecordsDefaults, AFreshRecordHoldsTheStatedDefaults) {
    const CardData card;
    EXPECT_EQ(card.cardName, Card::CardName::Player);
    EXPECT_EQ(card.health, 0);
    EXPECT_FALSE(card.isPermanent);
    // These four start as none, which is written as null and is not the same as an empty list.
    EXPECT_FALSE(card.immunityTypes.has_value());
    EXPECT_FALSE(card.cardAbilities.has_value());
    EXPECT_FALSE(card.cardImage.has_value());
    EXPECT_FALSE(card.unlockDirectionsForMechanicalChest.has_value());

    const CardAbility ability;
    // A plain list, not an optional: it starts empty and has no none state.
    EXPECT_TRUE(ability.abilityTargetFilters.empty());
    EXPECT_EQ(ability.abilityTrigger, CardAbility::AbilityTrigger::OnTurnStart);
    EXPECT_EQ(ability.abilityActionType, CardAbility::AbilityActionType::None);

    EXPECT_FALSE(DeckData{}.hexCardData.has_value());
    EXPECT_FALSE(BoardCardData{}.hexCardData.has_value());

    const PlayerDeck deck;
    EXPECT_EQ(deck.playerHealth, 5);
    EXPECT_EQ(deck.torchAmount, 1);
    EXPECT_EQ(deck.gold, 0);
    EXPECT_EQ(deck.playerEnergy, 0);
    EXPECT_TRUE(deck.cards.empty());
    // Compared as a whole first; the two members after it pin the values, which equality with
    // Character{} cannot do.
    EXPECT_EQ(deck.character, Character{});
    EXPECT_EQ(deck.character.characterName, Character::CharacterName::Rogue);
    EXPECT_EQ(deck.character.equipmentItem, Equipment::EquipmentItem::None);

    const Equipment item;
    EXPECT_EQ(item.equipmentType, Equipment::EquipmentType::ClassEquipment);
    EXPECT_EQ(item.equipmentItemShapeType, GridItemGeneratorEnumerations::ItemShapeType::One);
    EXPECT_FALSE(item.equipmentGridItemSize.has_value());
    // A default link equals another default link: a fresh item refers to no grid item.
    EXPECT_EQ(item.equipmentGridItem, platform::ObjectRef<GridItemController>{});

    const Tavern tavern;
    EXPECT_EQ(tavern.tavernName, Tavern::TavernName::TheDrinkingOx);
    EXPECT_EQ(tavern.tavernBossName, Tavern::TavernBossName::SleepySlime);
    EXPECT_EQ(tavern.tavernBoss, Card::CardName::Player);
    // One check for four optionals: it fails if any of them is set, without saying which.
    EXPECT_FALSE(tavern.tavernQuest || tavern.tavernTrait || tavern.treasureEvent ||
                 tavern.tavernUniques);
    EXPECT_EQ(TavernData{}.currentTavernName, Tavern::TavernName::TheDrinkingOx);

    const GeneralSaveData general;
    EXPECT_EQ(general.userELO, 1500);
    EXPECT_EQ(general.userBestELO, 1500);
    EXPECT_EQ(ActiveSaveGame{}.activeSaveGameMode, RunEnumerations::GameMode::tutorial);
    EXPECT_FALSE(CharacterData{}.characterEquipment.has_value());
    EXPECT_EQ(EquipmentUnlockData{}.equipmentUnlockTaskType,
              EquipmentUnlockData::EquipmentUnlockTaskType::None);

    // Every field of the envelope starts none and is written as null.
    const json envelope = PersistentData{};
    // Walks the written keys, not a list of names, so a field added to the envelope is covered as
    // soon as it is written.
    for (const auto& [key, value] : envelope.items()) {
        EXPECT_TRUE(value.is_null()) << key;
    }
}

TEST(RecordsTurnLogs, CreatingAnEntrySetsWhatItIsGiven) {
    // Takes the amount and the damage type; the members that are not given must keep their
    // defaults, as the last two checks show.
    const DamageRecievedThisTurn received(4, DamageRecievedThisTurn::DamageType::fire);
    EXPECT_EQ(received.amount, 4);
    EXPECT_EQ(received.damageType, DamageRecievedThisTurn::DamageType::fire);
    EXPECT_EQ(received.equipmentItem, Equipment::EquipmentItem::None);
    EXPECT_FALSE(received.wasStrikeAttack);

    const DamagePreventedThisTurn prevented(1, DamageRecievedThisTurn::DamageType::all);
    EXPECT_EQ(prevented.amount, 1);
    EXPECT_EQ(prevented.damageType, DamageRecievedThisTurn::DamageType::all);

    // The two numbers differ, so swapping the amount and the card id would be noticed.
    const EnergyChangedThisTurn energy(2, true, 5);
    EXPECT_EQ(energy.amount, 2);
    EXPECT_TRUE(energy.wasIncreased);
    EXPECT_EQ(energy.cardID, 5);
}

TEST(RecordsAffectedCardData, CreationFillsSixMembersAndTheCardLinksFollowTheCards) {
    // Owned here and passed on as plain pointers, so the test decides when each card dies.
    auto attacker = std::make_unique<Card>();
    auto target = std::make_unique<Card>();
    // Six arguments fill six members. The two cards are separate objects, so exchanging the
    // affecting card and the target would fail.
    const AffectedCardData record(attacker.get(), target.get(),
                                  CardAbility::AbilityTrigger::OnSelect,
                                  CardAbility::AbilityActionType::AttackOtherCard,
                                  AffectedCardData::attackAbilityIndex, true);
    EXPECT_EQ(record.affectingCard.Get(), attacker.get());
    EXPECT_EQ(record.targetCard.Get(), target.get());
    EXPECT_EQ(record.triggerType, CardAbility::AbilityTrigger::OnSelect);
    EXPECT_EQ(record.actionType, CardAbility::AbilityActionType::AttackOtherCard);
    // Stated as a number, so a change to attackAbilityIndex is noticed here.
    EXPECT_EQ(record.abilityIndex, 99);
    EXPECT_TRUE(record.targetCardCanRevokeEffect);
    // From here to the end of the group are members the constructor is not given; they keep their
    // empty or zero defaults.
    EXPECT_FALSE(record.cardThatTriggeredThisAbility);
    EXPECT_FALSE(record.cardThatAttachedAbility);
    EXPECT_EQ(record.triggeredActionType, CardAbility::AbilityActionType::None);
    EXPECT_EQ(record.damage, 0);
    EXPECT_FALSE(record.isEnergyDrain);

    // A card that is gone is not reached through an old record.
    target.reset();
    EXPECT_EQ(record.targetCard.Get(), nullptr);
    // The links are independent: losing the target leaves the affecting card reachable.
    EXPECT_EQ(record.affectingCard.Get(), attacker.get());

    AmountHealedThisTurnByAbility heal;
    // The link also takes a plain pointer by assignment, not just through a constructor.
    heal.targetCard = attacker.get();
    EXPECT_EQ(heal.targetCard.Get(), attacker.get());
}

}  // namespace
