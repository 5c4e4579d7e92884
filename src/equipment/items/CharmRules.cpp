/*
 * Answers rule questions for worn charms and cursed items, and applies a few of them directly to
 * card data. Nothing is cached: each rule looks up the worn items when asked, so putting on or
 * taking off an item counts from the next call. With the item absent, a rule returns its neutral
 * answer or leaves the card untouched. The Apply functions write into the caller's cards, while
 * the others return a value for the caller to act on.
 */
#include "equipment/items/CharmRules.h"

#include <algorithm>

#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"

namespace class_items {

namespace {

using Item = Equipment::EquipmentItem;
using CardClass = CardEnumerations::CardClass;
using Action = CardAbility::AbilityActionType;

bool Worn(Item item) {
    return EquipmentAbilityController::IsEquipped(item);
}

constexpr std::int32_t kBonfireHealthCap = 5;
constexpr std::int32_t kBonfireEnergy = 5;
constexpr std::int32_t kBonfireCardEnergy = 2;
constexpr std::int32_t kStrongerMonsterHealth = 3;
constexpr std::int32_t kExtraMonsters = 3;
constexpr std::int32_t kBarkeeperDamage = 2;
constexpr std::int32_t kRestrictedDraftHiddenChoices = 2;

}  // namespace

// 1 to 32 is Attack and 34 to 65 is Ally; 33 falls between the two ranges and joins 66 to 99 as
// Utility, which makes its 35 values.
FriendlyKind FriendlyKindFor(std::int32_t draw) {
    if (draw <= 32) {
        return FriendlyKind::Attack;
    }
    if (draw >= 34 && draw <= 65) {
        return FriendlyKind::Ally;
    }
    return FriendlyKind::Utility;
}

bool BonfireIsKept(std::int32_t x, std::int32_t y) {
    if (!Worn(Item::NoBonfireConsume)) {
        return false;
    }
    // Only the sum of the coordinates counts, so cells (0,2), (1,1) and (2,0) share one answer.
    SubtractiveRandom byPosition(x + y);
    return byPosition.Next(1, 100) <= 49;
}

bool DraftMayDuplicate(bool isBountyReward) {
    return !isBountyReward && Worn(Item::DuplicateCard);
}

std::int32_t ExtraMonstersPerCycle() {
    return Worn(Item::Add3ExtraMonster) ? kExtraMonsters : 0;
}

void ApplyStrongerMonster(CardData& originalCardData) {
    if (!Worn(Item::Add3HealthToMonster)) {
        return;
    }
    // Both values rise together so that an unhurt monster stays unhurt: 4 of 4 becomes 7 of 7.
    originalCardData.health += kStrongerMonsterHealth;
    originalCardData.maxHealth += kStrongerMonsterHealth;
    platform::Log::Message("CURSE: Add3HealthToMonster");
}

// Works by exclusion, so a newly added card class would count as a candidate unless it is listed
// here.
bool IsCurse3PlayerCardsCandidate(CardClass cardClass, bool hasCurse) {
    return cardClass != CardClass::Monster && cardClass != CardClass::Treasure &&
           cardClass != CardClass::Obstacle && !hasCurse;
}

bool IsRandomImmunityCandidate(CardClass cardClass, bool hasImmunities) {
    return cardClass == CardClass::Monster && !hasImmunities;
}

std::int32_t BonfireHealthGain(std::int32_t currentHealth, std::int32_t maxHealth) {
    // At 3 of 12 health 9 is missing, cut to 5 by HealReduction; at 10 of 12 both cases give 2.
    // Health above the maximum gives 0, not a loss.
    const std::int32_t missing = std::max(0, maxHealth - currentHealth);
    return Worn(Item::HealReduction) ? std::min(missing, kBonfireHealthCap) : missing;
}

std::int32_t BonfireEnergyGain(std::int32_t currentEnergy, std::int32_t maxEnergy) {
    // The flat 5 ignores the current energy: at 9 of 10 the result is still 5, where a refill
    // would give 1.
    if (Worn(Item::EnergyReduction)) {
        return kBonfireEnergy;
    }
    return std::max(0, maxEnergy - currentEnergy);
}

void ApplyBonfireCardCost(CardData& currentCardData, CardData& originalCardData) {
    if (!Worn(Item::BonfireCardCost)) {
        return;
    }
    // The cost is set, not raised, in both records so that they agree; a card costing 1 goes up to
    // 2 and one costing 4 comes down to 2.
    currentCardData.energy = kBonfireCardEnergy;
    originalCardData.energy = kBonfireCardEnergy;
}

bool DraftIsRestricted(bool isTutorial, bool isExchangeClassCard) {
    return !isTutorial && !isExchangeClassCard && Worn(Item::DraftRestriction);
}

// Uses the same test as RestrictDraftOffers, so with three offers the two hidden buttons match the
// two dropped offers.
std::int32_t HiddenDraftChoices(bool isTutorial, bool isExchangeClassCard) {
    return DraftIsRestricted(isTutorial, isExchangeClassCard) ? kRestrictedDraftHiddenChoices : 0;
}

std::int32_t BossFailHealthOffset(const std::vector<Tavern>& taverns) {
    if (!Worn(Item::MaxHpForBossFail)) {
        return 0;
    }
    const auto failed = std::count_if(taverns.begin(), taverns.end(), [](const Tavern& tavern) {
        return tavern.tavernCompleted && !tavern.tavernBossDefeated;
    });
    // Meant to be added to the maximum: three completed taverns with one boss defeated give -2.
    return -static_cast<std::int32_t>(failed);
}

void ApplyBarkeeperDamageIncrease(CardData& barkeeper) {
    if (!Worn(Item::BarkeeperDamageIncrease) || !barkeeper.cardAbilities) {
        return;
    }
    for (CardAbility& ability : *barkeeper.cardAbilities) {
        // Only the first DealDamage ability is changed. Its amount is set rather than added to, so
        // applying the rule twice still leaves 2.
        if (ability.abilityActionType == Action::DealDamage) {
            ability.abilityActionAmount = kBarkeeperDamage;
            return;
        }
    }
}

bool IsBountyRewardOffered(BountyReward::BountyRewardType reward) {
    using Reward = BountyReward::BountyRewardType;
    // Just these two rewards can be withheld; every other type is offered whether or not the item
    // is worn.
    const bool isIncrease =
        reward == Reward::IncreasePlayerEnergy || reward == Reward::IncreasePlayerHealth;
    return !isIncrease || !Worn(Item::MaxHpAndEnergy);
}

bool DragonScaleChestGivesHealth() {
    return Worn(Item::DragonScaleChest) && !Worn(Item::MaxHpAndEnergy);
}

std::int32_t HiddenTavernRewardSlot(GameFeedbackHooks& game, std::int32_t slotCount) {
    // Returns before drawing, so the tavern-reward stream is not touched when nothing is to be
    // hidden.
    if (!Worn(Item::TavernRewardRestriction) || slotCount <= 0) {
        return -1;
    }
    return game.GetRandomRangeFromSpecificSeed(0, slotCount,
                                               GameFeedbackHooks::RandomSeedType::TavernRewardSeed);
}

}  // namespace class_items
