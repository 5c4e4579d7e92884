// One card striking another, and the damage preview of a path.
#include <algorithm>
#include <string>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernQuestController.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"
#include "view/UIController.h"

namespace {

using Trigger = CardAbility::AbilityTrigger;
using Filter = CardAbility::AbilityTargetFilter;
using Action = CardAbility::AbilityActionType;
using Item = Equipment::EquipmentItem;
using DamageType = DamageRecievedThisTurn::DamageType;
using IconType = CardStatusIcon::CardStatusIconType;

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

// A card may have no ability list at all; the null check comes first, so such a card simply has no
// action.
bool HasAction(const Card& card, Action action) {
    return card.cardAbilities && std::any_of(card.cardAbilities->begin(), card.cardAbilities->end(),
                                             [action](const CardAbility& ability) {
                                                 return ability.abilityActionType == action;
                                             });
}

bool Worn(Item item) {
    return EquipmentAbilityController::IsEquipped(item);
}

// The first ability of the card with that action and trigger that names the player as target.
const CardAbility* FirstPlayerAbility(const Card& card, Action action,
                                      std::initializer_list<Trigger> triggers) {
    if (!card.cardAbilities) {
        return nullptr;
    }
    // The list is searched in its own order, so of several matching abilities the earliest one
    // counts and the rest are ignored.
    for (const CardAbility& ability : *card.cardAbilities) {
        // An empty trigger list matches whatever trigger the ability has; GetDamageFromCardAbility
        // relies on this for one card.
        const bool triggerMatches =
            triggers.size() == 0 ||
            std::find(triggers.begin(), triggers.end(), ability.abilityTrigger) != triggers.end();
        if (ability.abilityActionType == action && triggerMatches &&
            HasFilter(ability, Filter::Target_Player)) {
            // The pointer leads into the card's own list, so it must be used before anything can
            // add to or replace that list.
            return &ability;
        }
    }
    return nullptr;
}

}  // namespace

// DamageType_All has to be tested here first, because GetFilterDamageType does not look for it and
// would report an ability with only that filter as physical.
CardAbilityController::DamageType CardAbilityController::GetDamageTypeFromTargetFilter(
    const CardAbility& triggeredAbility) {
    if (HasFilter(triggeredAbility, Filter::DamageType_All)) {
        return DamageType::all;
    }
    return GetFilterDamageType(triggeredAbility);
}

// The tests run in a fixed order, so an ability carrying both the fire and the ice filter counts
// as ice. With none of the three filters the result is physical.
CardAbilityController::DamageType CardAbilityController::GetFilterDamageType(
    const CardAbility& ability) {
    if (HasFilter(ability, Filter::DamageType_Ice)) {
        return DamageType::ice;
    }
    if (HasFilter(ability, Filter::DamageType_Lightning)) {
        return DamageType::lightning;
    }
    if (HasFilter(ability, Filter::DamageType_Fire)) {
        return DamageType::fire;
    }
    return DamageType::physical;
}

// The immunity is derived from GetFilterDamageType, so a damage ability is always checked against
// the same kind that its hit is logged with in the preview. A new damage kind needs a case here,
// or it would meet the Physical immunity.
CardEnumerations::ImmunityType CardAbilityController::GetFilterImmunityType(
    const CardAbility& ability) {
    using Immunity = CardEnumerations::ImmunityType;
    switch (GetFilterDamageType(ability)) {
        case DamageType::ice:
            return Immunity::Ice;
        case DamageType::lightning:
            return Immunity::Lightning;
        case DamageType::fire:
            return Immunity::Fire;
        default:
            return Immunity::Physical;
    }
}

platform::Color CardAbilityController::DamageColor(DamageType damageType) {
    std::string_view tag;
    switch (damageType) {
        case DamageType::physical:
            tag = "#ColorPhysicalDamage";
            break;
        case DamageType::fire:
            tag = "#ColorFireDamage";
            break;
        case DamageType::lightning:
            tag = "#ColorLightningDamage";
            break;
        case DamageType::ice:
            tag = "#ColorIceDamage";
            break;
        default:
            // Kinds without a tag, such as all and energyDrain, leave before the tag lookup.
            return platform::Color::White();
    }
    const std::string hex = TextUtility::GetColorByTag(tag);
    // When the lookup yields no hex text the colour falls back to white, and HexToColor is not
    // called with nothing to parse.
    return hex.empty() ? platform::Color::White() : TextUtility::HexToColor(hex);
}

Card* CardAbilityController::CheckIfAllyIsInSelection() {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!game) {
        return nullptr;
    }
    // Allies are looked at in the order of the selected path, so a later ally is only returned
    // once the ones before it have no health left.
    for (Card* card : game->selectedCards) {
        // Remaining health is worked out from this turn's log: an ally with 3 health, 1 gained
        // this turn and 4 damage logged has 3 + 1 - 4 = 0 left and is passed over.
        if (card && card->cardClass == Card::CardClass::Ally &&
            card->health + card->healthIncreasedThisTurn - card->GetDamageRecievedThisTurn(false) >
                0) {
            return card;
        }
    }
    return nullptr;
}

std::int32_t CardAbilityController::RollDamage(const CardAbility& ability, const Card& struckCard) {
    const std::int32_t amount = ability.abilityActionAmount;
    // Fixed damage returns unchanged, even when it is 0 or negative; only random damage goes
    // through the seed and the checks below.
    if (ability.abilityActionType != Action::DealRandomDamage) {
        return amount;
    }
    if (amount < 1) {
        // Not valid game data (the database check refuses it); nothing to roll from.
        return 0;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    // The seed needs nothing but the cell and the turn: a card at x 2, y 1 in turn 5 gives 8. Two
    // struck cards whose x and y have the same sum share a seed, and so the same roll for the same
    // amount.
    const std::int32_t seed = struckCard.x + struckCard.y + (game ? game->turnCounter : 0);
    if (platform::Log::IsEnabled()) {
        platform::Log::Message("Random Seed: {}", seed);
    }
    // A new generator for each call keeps the roll independent of how often it was asked for
    // before. The upper bound of Next is exclusive, hence amount + 1.
    SubtractiveRandom randomSeeded(seed);
    return randomSeeded.Next(1, amount + 1);
}

std::int32_t CardAbilityController::GetDamageFromCardAbility(const Card* card,
                                                             bool includeNonSelectAbilites) {
    if (!card || !card->cardAbilities) {
        return 0;
    }
    std::int32_t sum = 0;
    // The fixed and the random ability are looked up separately, so a card that has both
    // contributes the sum of the two.
    if (const CardAbility* fixed =
            FirstPlayerAbility(*card, Action::DealDamage, {Trigger::OnSelect})) {
        sum += fixed->abilityActionAmount;
    }
    if (const CardAbility* random =
            FirstPlayerAbility(*card, Action::DealRandomDamage, {Trigger::OnSelect})) {
        // An estimate: 1 to amount - 1, seeded by the cell alone (an amount of 1 gives 1).
        SubtractiveRandom seeded(card->x + card->y);
        // An amount of 1 would leave Next an empty range, so small amounts are handled apart: 1
        // gives 1, while 0 or less gives 0. An amount of 6 gives a value from 1 to 5.
        sum += random->abilityActionAmount <= 1 ? std::max(0, random->abilityActionAmount)
                                                : seeded.Next(1, random->abilityActionAmount);
    }
    if (!includeNonSelectAbilites) {
        return sum;
    }
    if (NameContains(card->cardName, "VampireBoss")) {
        const auto& abilities = *card->cardAbilities;
        // Unlike the other lookups, this one checks neither the trigger nor the Target_Player
        // filter; the action type alone decides.
        auto leech = std::find_if(abilities.begin(), abilities.end(), [](const CardAbility& a) {
            return a.abilityActionType == Action::DealDamageAndGainHealth;
        });
        if (leech != abilities.end()) {
            sum += leech->abilityActionAmount;
        }
    }
    // One search covers both triggers, so a card with an OnDiscard and an OnTurnEnd ability adds
    // only the one that stands first in its list.
    if (const CardAbility* late = FirstPlayerAbility(*card, Action::DealDamage,
                                                     {Trigger::OnDiscard, Trigger::OnTurnEnd})) {
        sum += late->abilityActionAmount;
    }
    if (card->cardName == Card::CardName::GrumpyTavernDweller) {
        if (const CardAbility* any = FirstPlayerAbility(*card, Action::DealDamage, {})) {
            sum += any->abilityActionAmount;
        }
    }
    return sum;
}

// The steps build on each other: the dodge check, the redirection to an ally, the changes to the
// damage, then the log entry and the record, then the answers of items and abilities, and last the
// visible feedback. Every early return lies before the log entry, so a refused or dodged attack
// leaves nothing to take back.
platform::Routine CardAbilityController::CoTriggerAttackOtherCard(
    Card* targetCard, std::int32_t damage, Trigger abilityTriggerType, bool isEnergyDrain,
    DamageType damageType, bool isStrikeAttack) {
    // In a holder: the callbacks of the items change it.
    auto damageHolder = std::make_shared<std::int32_t>(damage);
    if (!card || !targetCard) {
        co_return;
    }
    const bool logging = platform::Log::IsEnabled();
    if (logging) {
        platform::Log::Message("{} wants to attack other card: {}", card->name, targetCard->name);
    }
    // The drain flag is handed on because a blocked card may still drain energy while its ordinary
    // attack is refused.
    if (!card->CheckCardAttackStatus(isEnergyDrain)) {
        co_return;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    // Without a game the player is null, and as targetCard is not, every branch for the player
    // below is skipped.
    Card* player = game ? game->playerCard : nullptr;
    EquipmentAbilityController* registry = game ? game->equipmentAbilityController : nullptr;

    // Shared with the callback, so the flag lives as long as either side needs it. It starts as
    // false: if the check never calls back, the attack goes on.
    auto playerCanDodge = std::make_shared<bool>(false);
    if (targetCard == player && registry) {
        // Made before it is awaited: a callback built inside an awaited call is not kept
        // alive reliably by the compiler.
        platform::Routine check = registry->CoCheckPlayerAttack(
            [playerCanDodge](bool dodge) { *playerCanDodge = dodge; }, card, isEnergyDrain);
        co_await check;
        if (logging) {
            platform::Log::Message("{} can doge attack (Energy Drain: {}): {}", targetCard->name,
                                   isEnergyDrain, *playerCanDodge);
        }
        if (*playerCanDodge) {
            co_return;
        }
    }
    // From here on the ally is the target in every respect: the log entry, the record, the OnHit
    // answers and the floaters all go to it. The dodge check has already been made for the player
    // by then, so a dodged attack does not reach the ally either.
    if (targetCard == player) {
        Card* ally = CheckIfAllyIsInSelection();
        if (ally && ally->CheckIfCardCurrentValueIsAboveZero()) {
            targetCard = ally;
        }
    }
    // This must be worked out after the redirection, so that a hit taken by an ally neither uses
    // the player's armour nor counts as health the player lost to energy.
    const bool strikesPlayer = targetCard == player;
    if (isEnergyDrain && strikesPlayer) {
        if (game && game->tavernQuestController) {
            game->tavernQuestController->amountOfHealthLostFromEnergyInOneTurn += *damageHolder;
            game->tavernQuestController->amountOfHealthLostFromEnergy += *damageHolder;
        }
        if (game && game->equipmentTaskController) {
            game->equipmentTaskController->amountOfHealthLostThroughEnergyDrain += *damageHolder;
        }
        if (logging) {
            platform::Log::Message("{} drains energy.", card->name);
        }
    } else {
        if (logging) {
            platform::Log::Message("{} attacks other card: {}", card->name, targetCard->name);
        }
        // The target's PreSelect abilities run to their end before the hit is logged, so whatever
        // they change on the target is already in force when the damage lands.
        if (HasAction(*targetCard, Action::AuraCheck) && targetCard->cardAbilityController) {
            co_await targetCard->cardAbilityController->CoTriggerAbility(Trigger::PreSelect,
                                                                         nullptr, true, nullptr, 0);
        }
    }
    // Both pieces of armour can act on one hit: 5 damage becomes 5 - 3 - 1 = 1. A hit of 3 would
    // reach -1, which the clamp below raises to 0. Each piece also needs an active entry for the
    // attacking card, so being worn is not enough.
    if (strikesPlayer && !isEnergyDrain && registry) {
        if (Worn(Item::IronHelmet) &&
            registry->CheckIfCardHasActiveEquipmentEffect(card, Item::IronHelmet)) {
            *damageHolder -= 3;
        }
        if (Worn(Item::ReflectingArmor) &&
            registry->CheckIfCardHasActiveEquipmentEffect(card, Item::ReflectingArmor)) {
            *damageHolder -= 1;
        }
    }
    *damageHolder = std::max(0, *damageHolder);
    // The damage is tested after armour and clamp, so a hit that armour brought down to 0 does not
    // set this item off.
    if (*damageHolder > 0 && strikesPlayer && Worn(Item::CultistRobe3) && registry) {
        co_await registry->CoCultistRobe3(card);
    }
    DamageType damageT = damageType;
    // Doubling comes after the armour. Where both apply, 6 fire damage becomes 3 under the helmet
    // and then 6, whereas doubling first would give 9.
    if (Worn(Item::FireDamageDoubleDamage) && targetCard->cardType != Card::CardType::Ally &&
        damageType == DamageType::fire && registry) {
        // The item decides through the callback whether to double; if it answers false the damage
        // stays as it is. The routine is held in a local for the same reason as the dodge check.
        platform::Routine doubling = registry->CoDoubleFireDamageWithBurn(
            [damageHolder](bool doubles) {
                if (doubles) {
                    *damageHolder <<= 1;
                }
            },
            targetCard);
        co_await doubling;
    }
    // Set only after the fire test, which looks at the kind the caller passed in; from here on the
    // hit is logged and shown as a drain.
    if (isEnergyDrain) {
        damageT = DamageType::energyDrain;
    }
    // Fixed from this point, so the log entry, the record and the floater carry the same number
    // whatever the answers below do.
    const std::int32_t finalDamage = *damageHolder;

    DamageRecievedThisTurn hit(finalDamage, damageT);
    hit.cardID = card->cardID;
    hit.abilityIndex = AffectedCardData::attackAbilityIndex;
    hit.wasStrikeAttack = isStrikeAttack;
    hit.selectionStep = game ? game->selectionStepInProgress : 0;
    targetCard->damageRecievedThisTurn.push_back(hit);
    card->otherAttackedCards.emplace_back(targetCard);
    // One shared record goes into both lists, so a change made through one card is seen through
    // the other. It is in place, like the log entry, before any answer is awaited, so answers that
    // look at the target already find this hit.
    auto record = std::make_shared<AffectedCardData>(card, targetCard, abilityTriggerType,
                                                     Action::AttackOtherCard,
                                                     AffectedCardData::attackAbilityIndex, true);
    record->damage = finalDamage;
    record->isEnergyDrain = isEnergyDrain;
    card->affectedCards.push_back(record);
    targetCard->affectedByCards.push_back(record);

    // The test uses the physical damage of the whole turn, not this hit alone: hits of 2 and 1 add
    // up to 3 and pass it.
    if (Worn(Item::PhysicalDamageBleed) && registry &&
        targetCard->GetDamageRecievedThisTurnByType(DamageType::physical, false) > 2) {
        co_await registry->CoBleedOnPhysicalDamage(targetCard);
    }
    // The attacker is passed as the triggering card, so an answer knows whom to strike back at.
    // Such an answer can come through this method again with the roles swapped, and it is awaited,
    // so the steps below see its results.
    if (targetCard->HasAbilityWithTrigger(Trigger::OnHit) && targetCard->cardAbilityController) {
        co_await targetCard->cardAbilityController->CoTriggerAbility(Trigger::OnHit, card, true,
                                                                     nullptr, 0);
    }
    // Checked after the OnHit answers, since these may still change the target's health; a target
    // with nothing left loses its auras.
    if (!targetCard->CheckIfCardCurrentValueIsAboveZero() &&
        targetCard->HasAbilityWithTrigger(Trigger::Aura)) {
        co_await targetCard->CoRevokeAuraAbility(targetCard);
    }
    if (Worn(Item::CurseOnDamage) && registry) {
        co_await registry->CoCurseOnDamage(targetCard);
    }

    targetCard->UpdateCard();
    // A hit of 0 shows no floater or particles, but its record stands and the card has been
    // refreshed.
    if (finalDamage >= 1 && game) {
        // A drain borrows the physical look for its slash, while its floater keeps a type of its
        // own.
        const DamageType shown =
            damageT == DamageType::energyDrain ? DamageType::physical : damageT;
        const std::string text = std::to_string(finalDamage);
        if (targetCard != player) {
            game->CreateFloaterWithIcon(text, Floater::FloaterTypeOf(shown), targetCard);
            game->CreateSlashParticle(targetCard, targetCard->position(), shown, true);
            if (targetCard->cardUI) {
                // Started on the card's view and not awaited, so the attack does not wait for the
                // shake to end.
                targetCard->cardUI->StartRoutine(targetCard->cardUI->CoShakeHeart());
            }
        } else {
            // The portrait anchor is optional; without it the particles head for the player's
            // card.
            const platform::Vector3 portrait = game->PlayerPortraitAnchor
                                                   ? game->PlayerPortraitAnchor->position()
                                                   : targetCard->position();
            if (isEnergyDrain) {
                game->CreatePathParticle(card->position(), portrait, platform::Color::White());
                game->CreateFloaterWithIcon(text, Floater::FloaterType::energyDrain,
                                            game->PlayerPortraitAnchor);
            } else {
                game->CreatePathParticle(card->position(), portrait, DamageColor(damageT));
                game->CreateFloaterWithIcon(text, Floater::FloaterTypeOf(damageT),
                                            game->PlayerPortraitAnchor);
            }
            game->CreateSlashParticle(player, player->position(), shown, true);
        }
        if (game->uiController) {
            game->uiController->UpdateUI();
        }
    }
    co_await platform::NextFrame{};
}

// The routine reads the real target for its cell, immunities and status, but logs damage only on
// previewCard. triggeredAbility must be the very object in this card's list, because its index is
// found by identity.
platform::Routine CardAbilityController::CoGetDamageAmount(DamageAmountCallback action,
                                                           Card* previewCard,
                                                           const CardAbility& triggeredAbility,
                                                           Card* targetCard) {
    const bool logging = platform::Log::IsEnabled();
    if (logging) {
        platform::Log::Message("Card Attack Check");
    }
    std::int32_t damageAmount = 0;
    bool isBleedTarget = false;
    const bool isShockTarget = false;
    bool isCurseTarget = false;
    // A copy: the waits below may change the attacker's list.
    const CardAbility ability = triggeredAbility;
    // Taken from the reference and not from the copy above: the copy is a different object and
    // would give -1.
    const std::int32_t abilityIndex = IndexOfAbility(&triggeredAbility);
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    EquipmentAbilityController* registry = game ? game->equipmentAbilityController : nullptr;
    // False when there is no registry, which is why the branches that go on to call the registry
    // test it as well.
    auto hasEntry = [registry](const Card* entryCard, Item item) {
        return registry && registry->CheckIfCardHasActiveEquipmentEffect(entryCard, item);
    };

    // The null checks stand first, so the calls after them never meet a null card. A target that
    // fails any condition is reported with 0 damage and no status effects.
    const bool eligible =
        card && previewCard && targetCard &&
        !CheckIfTargetCardWasAffectedByThisAbilityAlready(targetCard, abilityIndex) &&
        card->CheckCardAttackStatus(false) && !targetCard->isPermanent &&
        !targetCard->isInvulnerable;
    if (eligible) {
        if (logging) {
            platform::Log::Message("{} attacks {} with {} amount :{}", card->name, targetCard->name,
                                   platform::EnumName(ability.abilityActionType),
                                   ability.abilityActionAmount);
        }
        const auto& immunities = targetCard->immunityTypes;
        const bool immune = std::find(immunities.begin(), immunities.end(),
                                      GetFilterImmunityType(ability)) != immunities.end();
        // With BoneSigil4 a cursed target counts as open in spite of its immunity. The gate steers
        // only the bleed and curse preview; the damage below is worked out either way.
        const bool gateOpen = Worn(Item::BoneSigil4) ? (targetCard->hasCurse || !immune) : !immune;
        const bool anyWhetstone1 = registry && registry->HasActiveEquipmentEffect(Item::Whetstone1);
        // The hit's whetstone makes a monster bleed before the second whetstone looks at the
        // card, so the copy bleeds from here on.
        if (gateOpen && Worn(Item::Whetstone1) && !anyWhetstone1 && !targetCard->hasBleed &&
            targetCard->cardClass == Card::CardClass::Monster) {
            previewCard->hasBleed = true;
        }
        // The icon goes on the real card's view, marked as a preview, while the real card's own
        // hasBleed stays untouched. The class test is wider than the one above: anything but an
        // obstacle gets the icon, yet only a monster's copy is made to bleed.
        if (gateOpen && Worn(Item::Whetstone1) && !anyWhetstone1 && !targetCard->hasBleed &&
            targetCard->cardClass != Card::CardClass::Obstacle && targetCard->cardUI) {
            targetCard->cardUI->AddCardStatusIcon(IconType::Bleed, true);
            targetCard->cardUI->hasStatusPreview = true;
            isBleedTarget = true;
            // The curse is shown only as a consequence of the new bleed, so a target that already
            // bleeds gets neither icon here.
            if (Worn(Item::Whetstone4)) {
                targetCard->cardUI->AddCardStatusIcon(IconType::Curse, true);
                targetCard->cardUI->hasStatusPreview = true;
                isCurseTarget = true;
            }
        }

        // Random lightning damage against a shocked copy takes the full amount: 8 gives 8 and not
        // a roll from 1 to 8.
        const bool lightningMaximum = ability.abilityActionType == Action::DealRandomDamage &&
                                      HasFilter(ability, Filter::DamageType_Lightning) &&
                                      Worn(Item::Battery2) && previewCard->isShocked;
        if (lightningMaximum) {
            if (registry) {
                co_await registry->CoBattery2(previewCard);
            }
            damageAmount = ability.abilityActionAmount;
        } else {
            // The roll is given the real target and not the copy, so its seed comes from the cell
            // that will really be struck.
            damageAmount = RollDamage(ability, *targetCard);
        }
        // The order of the modifiers matters, as each works on the result of the one before. For a
        // Pickaxe with an amount of 3 on a bleeding obstacle, with all the items in play, 3
        // doubles to 6, gains 3 for 9, triples to 27 and ends at 28.
        if (Worn(Item::ThievesGloves) && previewCard->cardClass == Card::CardClass::Obstacle) {
            damageAmount *= 2;
        }
        // The entry registered below closes this branch for later abilities striking the same
        // copy, so the bonus of 3 is added to only one of them.
        if (Worn(Item::FocusCap) && previewCard->currentHealth() > 4 &&
            !hasEntry(previewCard, Item::FocusCap) && registry) {
            // The preview registers it for real; the preview copy's entries go with the copy.
            registry->RegisterActiveEquipmentEffect(previewCard, Item::FocusCap);
            damageAmount += 3;
        }
        if (card->cardName == Card::CardName::Pickaxe &&
            previewCard->cardClass == Card::CardClass::Obstacle) {
            damageAmount *= 3;
        }
        if (Worn(Item::Whetstone2)) {
            if (logging) {
                platform::Log::Message("************** Preview card: {} has bleed: {}",
                                       previewCard->name, previewCard->hasBleed);
            }
            // Counted whatever the card is immune to, as the real hit counts it: the
            // card's immunities then apply to the whole entry.
            if (previewCard->hasBleed && !hasEntry(previewCard, Item::Whetstone2) && registry) {
                co_await registry->CoWhetstone2(previewCard, true);
                damageAmount += 1;
            }
        }
        // With no damage nothing is logged, and the callback gets this amount instead of the
        // copy's total for the turn.
        if (damageAmount > 0) {
            if (previewCard->cardAbilities) {
                const auto& abilities = *previewCard->cardAbilities;
                auto check = std::find_if(abilities.begin(), abilities.end(), [](const auto& a) {
                    return a.abilityActionType == Action::AuraCheck;
                });
                Card* player = game ? game->playerCard : nullptr;
                if (check != abilities.end() && player) {
                    if (logging) {
                        platform::Log::Message("AuraCheck");
                    }
                    const std::int32_t playerHealth = player->currentHealth();
                    // The filter names a threshold that the player must stay above: at 5 health
                    // this test lifts the immunity, while the next one needs 3 or less. Only the
                    // copy's flag is cleared, and that happens before its damage is totalled.
                    if (HasFilter(*check, Filter::Specific_PlayerHealthAbove5) &&
                        playerHealth <= 5) {
                        previewCard->isImmune = false;
                    }
                    if (HasFilter(*check, Filter::Specific_PlayerHealthAbove3) &&
                        playerHealth <= 3) {
                        previewCard->isImmune = false;
                    }
                }
            }
            // Logged under the ability's own index, not under the shared attack index that
            // CoTriggerAttackOtherCard uses.
            DamageRecievedThisTurn hit(damageAmount, GetFilterDamageType(ability));
            hit.cardID = card->cardID;
            hit.abilityIndex = abilityIndex;
            previewCard->damageRecievedThisTurn.push_back(hit);
            // Read after the entry is added, so the total covers this hit together with those that
            // earlier cards of the path logged on the same copy.
            damageAmount = previewCard->GetDamageRecievedThisTurn(false);
            if (logging) {
                platform::Log::Message("{} attacks {} with damage: {}", card->name,
                                       targetCard->name, damageAmount);
            }
        }
    }
    // Reached for ineligible targets too, so a caller that passes a callback gets an answer in
    // each case. It comes before the last wait, so the result is there when the routine ends.
    if (action) {
        action(damageAmount, isBleedTarget, isShockTarget, isCurseTarget);
    }
    co_await platform::NextFrame{};
}
