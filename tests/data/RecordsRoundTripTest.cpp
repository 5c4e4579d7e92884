/*
 * Puts filled records through JSON in both enumeration styles and through Clone, and expects an
 * equal record back each time. The work is done by ExpectRoundTrip; the tests build the records,
 * by hand or with the filled_records helpers, and state how many keys each one writes. The samples
 * must have a non-default value in every written member, since a lost member that was at its
 * default would come back equal and go unnoticed. A member added to one of these records therefore
 * needs a new count here and a value in its sample.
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

// The record written in both enumeration styles and read back, and deep-copied, loses nothing;
// it has exactly the expected keys, and every key of the filled record differs from a fresh one.
template <typename T>
void ExpectRoundTrip(const T& record, std::size_t expectedKeys) {
    // T must be default-constructible: the fresh record supplies the value that each key is
    // compared with below.
    const json fresh = T{};
    const json written = record;
    // ASSERT leaves just this helper, before the keys are walked; the calling test goes on with
    // its next record.
    ASSERT_TRUE(written.is_object());
    // Catches a member that was added to or dropped from the written form without a change here.
    EXPECT_EQ(written.size(), expectedKeys);
    for (const auto& [key, value] : written.items()) {
        // Compared for top-level keys only. A nested record passes as soon as one of its own
        // members differs from the default, so nested types need a call of their own.
        EXPECT_NE(value, fresh.at(key)) << "member " << key << " was left at its default";
    }
    for (auto style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
        SCOPED_TRACE(style == JsonEnumStyle::Names ? "names" : "numbers");
        std::string text;
        {
            // The style covers the writing alone. The text is parsed after this scope has ended,
            // so the reader has to accept names and numbers without being told which were used.
            ScopedJsonEnumStyle scoped(style);
            text = json(record).dump();
        }
        EXPECT_EQ(json::parse(text).get<T>(), record);
    }
    // Clone does not go through the text above, so it is checked separately against the same
    // record.
    EXPECT_EQ(VectorExtensionMethods::Clone(record), record);
}

TEST(RecordsRoundTrip, CardRecordsLoseNothing) {
    ExpectRoundTrip(FilledAbility(3), 4);
    ExpectRoundTrip(FilledCardData(8), 26);

    // The three cards are built from different arguments, so that one card read into the place of
    // another can show up in the comparison.
    DeckData deck{4, FilledCardData(4), FilledCardData(40), FilledCardData(41)};
    ExpectRoundTrip(deck, 4);
    // The two empty braces are the lists of turn-start shields and effects. They are filled below,
    // before the board is checked; left empty, they would equal the default and fail.
    BoardCardData board{5,
                        FilledCardData(5),
                        FilledCardData(50),
                        FilledCardData(51),
                        2,
                        1,
                        {},
                        {},
                        std::vector<std::int32_t>{1, 1}};
    // The constructor takes the amount and the type; the other members are set one by one
    // afterwards.
    DamagePreventedThisTurn shield(2, DamageRecievedThisTurn::DamageType::physical);
    shield.cardID = 6;
    shield.abilityIndex = 1;
    board.turnStartShields.push_back(shield);
    // Checked by itself before it goes into the board, where just the list as a whole is compared
    // with the default.
    TurnStartEffectData effect{6, 2, CardAbility::AbilityActionType::Block, 7, 1, 2, 3, true, true};
    ExpectRoundTrip(effect, 9);
    board.turnStartEffects.push_back(effect);
    ExpectRoundTrip(board, 9);

    // Six keys: two come from the constructor and the four assigned below. Leaving out one of
    // these assignments would fail the check against defaults.
    DamageRecievedThisTurn received(3, DamageRecievedThisTurn::DamageType::energyDrain);
    received.equipmentItem = Equipment::EquipmentItem::FireStone2;
    received.cardID = 9;
    received.abilityIndex = 2;
    received.wasStrikeAttack = true;
    ExpectRoundTrip(received, 6);
    DamagePreventedThisTurn prevented(2, DamageRecievedThisTurn::DamageType::all);
    prevented.equipmentItem = Equipment::EquipmentItem::IronHelmet;
    prevented.cardID = 4;
    prevented.abilityIndex = 1;
    ExpectRoundTrip(prevented, 5);
    ExpectRoundTrip(EnergyChangedThisTurn(2, true, 7), 3);
}

TEST(RecordsRoundTrip, RunRecordsLoseNothing) {
    // Eleven keys, without the link to the grid item, which is not written.
    ExpectRoundTrip(FilledEquipment(), 11);
    ExpectRoundTrip(PlayerEquipment{{FilledEquipment(), FilledEquipment()}}, 1);
    ExpectRoundTrip(FilledCharacter(), 5);
    ExpectRoundTrip(CharacterData{Character::CharacterName::Mechanica, "gears", FilledEquipment()},
                    3);
    ExpectRoundTrip(PlayerDeck::CardDataWithID{FilledCardData(3), 4}, 2);
    ExpectRoundTrip(FilledPlayerDeck(), 12);
    ExpectRoundTrip(FilledTavern(Tavern::TavernName::DazzlingShimmer), 15);
    // Different taverns serve as the node and as its list entry, so confusing the two would be
    // noticed.
    ExpectRoundTrip(TavernMapData{FilledTavern(Tavern::TavernName::TheWheel),
                                  {FilledTavern(Tavern::TavernName::HowlingPine)}},
                    2);
    ExpectRoundTrip(FilledTavernData(), 17);
    ExpectRoundTrip(
        TavernQuest{TavernQuest::TavernQuestType::Heal10HealthInOneTavern, "heal", 1, 4, true}, 5);
    ExpectRoundTrip(TavernTrait{TavernTrait::TavernTraitType::AllyHealthDecrease, "allies", 2}, 3);
    ExpectRoundTrip(BountyReward{BountyReward::BountyRewardType::Transform, "change", 2, 6}, 4);
    ExpectRoundTrip(TreasureEvent{TreasureEvent::TreasureEventType::MechnicalLockChest, 3}, 2);
    ExpectRoundTrip(TavernCharm{TavernCharm::TavernCharmType::DiscardStop, "stop", 1}, 3);
    ExpectRoundTrip(SynergyCards{Card::CardName::Arrow, {Card::CardName::Quiver}}, 2);
    ExpectRoundTrip(PlayerCardData{3, 2}, 2);
}

TEST(RecordsRoundTrip, ProgressRecordsLoseNothing) {
    ExpectRoundTrip(FilledUnlock(), 8);
    ExpectRoundTrip(
        CharacterAchievement{true, CharacterAchievement::CharacterAchievementType::Win3Games,
                             "three wins"},
        3);
    // Holds one unlock, because an empty list would equal the default.
    ExpectRoundTrip(CharacterUnlockData{true, {FilledUnlock()}}, 2);
    ExpectRoundTrip(FilledUnlocks(), 5);
    ExpectRoundTrip(ActiveSaveGame{true, RunEnumerations::GameMode::endless}, 2);
    // The "{}" is text that happens to be JSON. It must come back as the same string and not as an
    // object.
    ExpectRoundTrip(HighscoreSynchData{"board", "3", "{}"}, 3);
    // Each member gets its own letter. With the same text throughout, a member read from its
    // neighbour's key would go unnoticed.
    ExpectRoundTrip(WeeklyMatchSynchData{"a", "b", "c", "d", "e", "f", "g"}, 7);
    ExpectRoundTrip(WeeklyDailyLeaderboardSynchData{"a", "b", "c", "d", "e", "f", "g"}, 7);
    ExpectRoundTrip(WeeklyLeaderboardSynchData{"a", "b", "c", "d", "e", "f"}, 6);
    ExpectRoundTrip(FilledGeneralSaveData(), 22);
    // A fresh envelope writes null for each field, so all twelve have to be filled to pass.
    ExpectRoundTrip(FilledPersistentData(), 12);
}

}  // namespace
