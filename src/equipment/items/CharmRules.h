#pragma once

// The rules of the charms and cursed items that have no routine of their own: the deal, the
// turn, the bonfire, the draft, the bounty shop, the tavern reward and the maximum health ask
// these where the item changes what they do. Each asks afresh whether its item is worn. Also the
// summons of BoneSigil1, worked out apart from their flight.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/BountyReward.h"
#include "data/CardData.h"
#include "data/ExtensionMethods.h"
#include "data/Tavern.h"
#include "platform/Math.h"

class GameFeedbackHooks;

namespace class_items {

// ---- Charms ----

// The kind of card AddRandomFriendly adds for its second draw (1..99): attack 32 values, ally
// 32, utility the other 35.
enum class FriendlyKind { Attack, Utility, Ally };
FriendlyKind FriendlyKindFor(std::int32_t draw);

// NoBonfireConsume: the bonfire at this cell is kept when the turn resolves. The cell alone
// seeds the roll, so a spot always gives the same answer.
bool BonfireIsKept(std::int32_t x, std::int32_t y);

// DuplicateCard: a drafted card may come twice, but not from a bounty's draft.
bool DraftMayDuplicate(bool isBountyReward);

// ---- Cursed items ----

// Add3ExtraMonster: monsters added to every new cycle besides its generated cards.
std::int32_t ExtraMonstersPerCycle();

// Add3HealthToMonster: a monster taken from the neutral pool for a new cycle is 3 stronger.
void ApplyStrongerMonster(CardData& originalCardData);

// Curse3PlayerCards: a card of the player's kind without a curse may be cursed.
bool IsCurse3PlayerCardsCandidate(CardEnumerations::CardClass cardClass, bool hasCurse);

// RandomMonsterImmunity: a monster without immunities may gain one.
bool IsRandomImmunityCandidate(CardEnumerations::CardClass cardClass, bool hasImmunities);

// HealReduction: what the bonfire's health reward restores (everything missing, or at most 5).
std::int32_t BonfireHealthGain(std::int32_t currentHealth, std::int32_t maxHealth);

// EnergyReduction: the energy the bonfire's energy reward asks for (a refill, or 5).
std::int32_t BonfireEnergyGain(std::int32_t currentEnergy, std::int32_t maxEnergy);

// BonfireCardCost: a card taken at the bonfire costs 2 energy.
void ApplyBonfireCardCost(CardData& currentCardData, CardData& originalCardData);

// DraftRestriction: the draft offers one card, outside the tutorial and a class-card exchange.
bool DraftIsRestricted(bool isTutorial, bool isExchangeClassCard);
// How many of the draft's choice buttons, from the first, are hidden.
std::int32_t HiddenDraftChoices(bool isTutorial, bool isExchangeClassCard);
// Shuffles the offers and drops the first two of a restricted draft; one offer always stays.
template <typename Offer>
void RestrictDraftOffers(std::vector<Offer>& offers, bool isTutorial, bool isExchangeClassCard) {
    if (!DraftIsRestricted(isTutorial, isExchangeClassCard) || offers.size() < 2) {
        return;
    }
    ExtensionMethods::Shuffle(offers);
    const auto dropped = static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, offers.size() - 1));
    offers.erase(offers.begin(), offers.begin() + dropped);
}

// MaxHpForBossFail: -1 maximum health for each completed tavern whose boss was not defeated.
std::int32_t BossFailHealthOffset(const std::vector<Tavern>& taverns);

// BarkeeperDamageIncrease: the barkeeper of cycle 4 hits for 2.
void ApplyBarkeeperDamageIncrease(CardData& barkeeper);

// MaxHpAndEnergy: the bounty shop offers no energy or health increase ...
bool IsBountyRewardOffered(BountyReward::BountyRewardType reward);
// ... and the dragon-scale chest gives no maximum health.
bool DragonScaleChestGivesHealth();

// TavernRewardRestriction: the index of the tavern reward's choice slot to hide, drawn from the
// tavern-reward stream; -1 when none is hidden.
std::int32_t HiddenTavernRewardSlot(GameFeedbackHooks& game, std::int32_t slotCount);

// ---- BoneSigil1 ----

// The summon names for the board and piles as they stand: up to three cards in all, names not
// yet present first, in the turn's seeded order.
std::vector<CardEnumerations::CardName> ChooseSummons(const GameFeedbackHooks& game);
// Where the summons are shown before they fly to their pile, in the order they are made.
std::vector<platform::Vector3> SummonPositions(const GameFeedbackHooks& game, std::size_t count);

}  // namespace class_items
