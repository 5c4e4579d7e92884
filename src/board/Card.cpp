/*
 * Works out a card's values for the turn from its logs, fills the card from a CardData copy and
 * takes effects back when a turn or the card's stay on the board ends. CoSetup loads the live
 * fields and, outside menus, goes through CoClearStates, which empties the logs the damage and
 * energy readers sum. Effects between cards live as shared records, in affectedCards of the giver
 * and affectedByCards of the receiver. The revoke routines first let the giver's ability
 * controller undo a record, then take it off both lists. CoUpdateCurrentCardData carries the
 * committed values back into currentCardData, which later clears consult for lasting statuses.
 */
#include "board/Card.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "abilities/CardAbilityController.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"
#include "shell/LoadManager.h"
#include "view/CardUI.h"

namespace {

using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using DamageType = DamageRecievedThisTurn::DamageType;

// The four kinds that immunities and prevention act on, in DamageType order.
constexpr std::array<DamageType, 4> kElementalKinds{DamageType::physical, DamageType::fire,
                                                    DamageType::lightning, DamageType::ice};

// Compares pointers without reading through the card, so a null card simply gives false. With no
// GameFeedbackHooks instance every card counts as off the board.
bool IsOnBoard(const Card* card) {
    const GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    return card && game &&
           std::find(game->cards.begin(), game->cards.end(), card) != game->cards.end();
}

// Matches by cardID instead of by object, so a different Card object carrying the same ID also
// counts as present.
bool IsOnBoardByID(std::int32_t cardID) {
    const GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    return game && std::any_of(game->cards.begin(), game->cards.end(), [cardID](const Card* card) {
               return card && card->cardID == cardID;
           });
}

// Drops every record that the given card made from the list.
void DropRecordsOf(Card::AffectedCardList& records, const Card* affectingCard) {
    std::erase_if(records, [affectingCard](const std::shared_ptr<AffectedCardData>& record) {
        return record->affectingCard.Get() == affectingCard;
    });
}

// Drops the records of turn-start effects that the given card made from the list.
void DropTurnStartRecordsOf(Card::AffectedCardList& records, const Card* affectingCard) {
    std::erase_if(records, [affectingCard](const std::shared_ptr<AffectedCardData>& record) {
        return record->affectingCard.Get() == affectingCard &&
               record->triggerType == CardAbility::AbilityTrigger::OnTurnStart;
    });
}

// Drops the records of turn-start effects on the given card from the list.
void DropTurnStartRecordsOn(Card::AffectedCardList& records, const Card* targetCard) {
    std::erase_if(records, [targetCard](const std::shared_ptr<AffectedCardData>& record) {
        return record->targetCard.Get() == targetCard &&
               record->triggerType == CardAbility::AbilityTrigger::OnTurnStart;
    });
}

// Callers collect finished records and drop them here after their loop, because erasing inside an
// indexed loop would shift the next record into the current place and skip it. Equality is that of
// the shared pointers: the very same record goes, not another one with equal contents.
void DropNoted(Card::AffectedCardList& records, const Card::AffectedCardList& noted) {
    for (const auto& record : noted) {
        std::erase(records, record);
    }
}

// Undoes one aura record's effect on the aura card's controller.
platform::Routine CoRevokeAuraRecord(Card* auraCard, std::shared_ptr<AffectedCardData> record) {
    // Without a controller nothing is undone, yet the callers still take the record off the lists.
    if (auraCard->cardAbilityController) {
        co_await auraCard->cardAbilityController->CoRevokeAbility(record, false);
    }
}

// The undo of these effects must put ability values back before the turn ends.
bool ChangesCardValues(const AffectedCardData& record) {
    static constexpr std::array kActions{
        Action::MultiplyAbilityActionAmount,
        Action::ChangeAbilityActionAmount,
        Action::ChangeAbilitySelectionToAll,
        Action::RemoveAbilitySpecificFilter,
        Action::ChangeAbilityActionAmountByAmountOfCardTypeInDeck,
        Action::ChangeAbilityActionAmountByAmountOfSelectedCardType,
        Action::ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType,
        Action::IncreaseAbilityAmountByDamageTakenThisTurn,
        Action::ChangeAbilityActionAmountByDamagePrevented,
        Action::ChangeAbilityActionAmountByAmountOfCardType,
        Action::IncreaseAbilityAmountByMonsterDefeated,
        Action::IncreaseAbilityAmountByMonsterDiscarded,
        Action::IncreaseAbilityAmountBySelectedCards,
        Action::DealDamageAndGainHealth,
        Action::ChangeEnergyValueThisTurn,
        Action::SaveDamageAmountForBoneGolem,
        Action::SaveHealthAmountForBoneGolem,
    };
    static constexpr std::array kTriggers{
        Trigger::OnSelect,       Trigger::OnSelectMonsterCard,  Trigger::OnSelectCard,
        Trigger::OnAfterTurnEnd, Trigger::OnSelectCardWithBurn, Trigger::OnSelectSpell,
        Trigger::OnCardBlocked,
    };
    // Both lists must match. ChangeEnergyValueThisTurn made by OnSelect qualifies, while the same
    // action made by OnTurnStart does not, since that trigger is missing from kTriggers.
    return record.actionType != Action::None && record.actionType != Action::AttackOtherCard &&
           std::find(kTriggers.begin(), kTriggers.end(), record.triggerType) != kTriggers.end() &&
           std::find(kActions.begin(), kActions.end(), record.actionType) != kActions.end();
}

void AddDiscoveredCard(Card::CardName cardName) {
    const LoadManager* loader = LoadManager::Instance();
    // Cards set up in the library do not count as discovered, so browsing there leaves the saved
    // list alone.
    if (loader && loader->GetCurrentScene() == "LibraryScene") {
        return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    auto& discovered = progress->generalSaveData.discoveredCards;
    // Keeps each name in the list once, and a save is asked for only when a name was really added.
    if (std::find(discovered.begin(), discovered.end(), cardName) != discovered.end()) {
        return;
    }
    discovered.push_back(cardName);
    progress->SaveWithNextSavePoint();
}

}  // namespace

struct Card::DamageSums {
    // By DamageType number, physical to ice.
    std::array<std::int32_t, 4> elemental{};
    // Kept apart from the elemental sums because neither immunity nor prevention lowers it.
    std::int32_t energyDrain = 0;
};

Card::Card() : platform::SceneObject("Card") {
    cardUI = CreateChild<CardUI>(this);
    cardAbilityController = CreateChild<CardAbilityController>(this);
}

// The cast relies on ImmunityType and DamageType giving the same number to the same kind;
// reordering one enum alone would grant the wrong immunity. Entries in immunityTypes have no
// effect while isImmune is false.
bool Card::IsImmuneTo(DamageType damageType) const {
    const auto immunity = static_cast<ImmunityType>(static_cast<int>(damageType));
    return isImmune &&
           std::find(immunityTypes.begin(), immunityTypes.end(), immunity) != immunityTypes.end();
}

// Adds up the hits of each kind first and takes prevention off the sum once, not off each hit.
// Fire hits of 3 and 4 with 2 fire and 1 general prevention leave 7 - 2 - 1 = 4.
Card::DamageSums Card::SumDamage(bool exludeStrikeAttacks, bool immunitiesApply) const {
    DamageSums sums;
    for (const auto& entry : damageRecievedThisTurn) {
        // Leaving strikes out does not leave out any prevention. With a physical strike of 5,
        // another physical hit of 3 and 2 prevented, the result is 1 without strikes and 6 with
        // them.
        if (exludeStrikeAttacks && entry.wasStrikeAttack) {
            continue;
        }
        switch (entry.damageType) {
            case DamageType::physical:
            case DamageType::fire:
            case DamageType::lightning:
            case DamageType::ice:
                // An immune kind is dropped before summing, so prevention logged for it has
                // nothing to lower and is not passed on to another kind.
                if (!immunitiesApply || !IsImmuneTo(entry.damageType)) {
                    sums.elemental[static_cast<std::size_t>(entry.damageType)] += entry.amount;
                }
                break;
            case DamageType::energyDrain:
                sums.energyDrain += entry.amount;
                break;
            // A received entry of kind all belongs to no single sum and adds nothing; damage has
            // to be logged under a concrete kind to count.
            case DamageType::all:
                break;
        }
    }
    // A prevention of kind all takes its amount off each of the four kinds.
    const std::int32_t preventedAll = GetDamagePreventedThisTurn(DamageType::all);
    for (DamageType kind : kElementalKinds) {
        auto& net = sums.elemental[static_cast<std::size_t>(kind)];
        // The floor of zero applies to each kind by itself, so surplus prevention of one kind
        // cannot pay for another. Physical 2 and fire 5 with 3 general prevention give 0 and 2, a
        // total of 2.
        net = std::max(0, net - GetDamagePreventedThisTurn(kind) - preventedAll);
    }
    return sums;
}

std::int32_t Card::GetDamagePreventedThisTurn(DamageType damageType) const {
    std::int32_t prevented = 0;
    for (const auto& entry : damagePreventedThisTurn) {
        if (entry.damageType == damageType) {
            prevented += entry.amount;
        }
    }
    return prevented;
}

std::int32_t Card::GetDamageRecievedThisTurn(bool exludeStrikeAttacks) const {
    return GetDamageRecievedThisTurnByType(DamageType::all, exludeStrikeAttacks);
}

std::int32_t Card::GetDamageRecievedThisTurnByType(DamageType damageType,
                                                   bool exludeStrikeAttacks) const {
    // A cursed card loses its immunities while the player wears BoneSigil4.
    const bool curseRule =
        hasCurse && EquipmentAbilityController::IsEquipped(Equipment::EquipmentItem::BoneSigil4);
    // The curse rule switches off immunities only; prevention is still taken off. The equipment is
    // looked up just for cursed cards, as the test stops at hasCurse.
    const DamageSums sums = SumDamage(exludeStrikeAttacks, !curseRule);
    switch (damageType) {
        case DamageType::physical:
        case DamageType::fire:
        case DamageType::lightning:
        case DamageType::ice:
            return sums.elemental[static_cast<std::size_t>(damageType)];
        case DamageType::energyDrain:
            return sums.energyDrain;
        case DamageType::all:
            break;
    }
    // Drain joins the total after the elemental sums were reduced, so prevention of kind all
    // leaves it whole.
    std::int32_t total = sums.energyDrain;
    for (std::int32_t net : sums.elemental) {
        total += net;
    }
    return std::max(0, total);
}

// Compares net sums, with strike attacks counted and immunities applied, so a big hit that was
// mostly prevented can lose to a small one. Energy drain is no candidate for the result.
DamageType Card::GetTopDamageType() const {
    const DamageSums sums = SumDamage(false, true);
    // Ties go to the earlier kind of this list.
    static constexpr std::array<DamageType, 4> kOrder{DamageType::physical, DamageType::fire,
                                                      DamageType::ice, DamageType::lightning};
    DamageType top = kOrder[0];
    for (DamageType kind : kOrder) {
        // The strict comparison is what makes ties keep the earlier kind: ice 3 and lightning 3
        // give ice. Using >= would turn every tie around and make an undamaged card report
        // lightning.
        if (sums.elemental[static_cast<std::size_t>(kind)] >
            sums.elemental[static_cast<std::size_t>(top)]) {
            top = kind;
        }
    }
    return top;
}

// Health 5 with 2 gained and 4 net damage reads 3; with 9 net damage it reads 0, not -2. The
// committed health field stays as it is.
std::int32_t Card::currentHealth() const {
    return std::max(0, health + healthIncreasedThisTurn - GetDamageRecievedThisTurn(false));
}

std::int32_t Card::currentEnergy() const {
    std::int32_t value = energy;
    for (const auto& change : energyChangedThisTurn) {
        // Amounts are added with their sign and the floor comes after the loop, so the order of
        // the log does not matter. Energy 1 with a loss of 3 and a gain of 2 gives 0; a floor at
        // every step would give 2.
        value += change.wasIncreased ? change.amount : -change.amount;
    }
    return std::max(0, value);
}

// Repeats the sum of currentHealth without its floor; the answer is the same as asking whether
// currentHealth is above zero.
bool Card::CheckIfCardCurrentValueIsAboveZero() const {
    return health + healthIncreasedThisTurn - GetDamageRecievedThisTurn(false) > 0;
}

// For a non-permanent item the health field is its durability, for a non-permanent spell its
// charges. Permanent cards of either type have neither.
bool Card::CheckIfHasDurability() const {
    return cardType == CardType::Item && !isPermanent;
}

bool Card::CheckIfHasCharge() const {
    return cardType == CardType::Spell && !isPermanent;
}

bool Card::CheckIfHasDurabilityOrCharge() const {
    return CheckIfHasDurability() || CheckIfHasCharge();
}

void Card::UpdateCard() {
    if (cardUI) {
        cardUI->UpdateUI();
    }
}

// Works on the committed health directly, so the change outlives the clearing of the turn's logs.
// A negative amount counts as a loss unless isRevoke is set; taking back an earlier gain must not
// be softened by prevention.
void Card::ChangeValue(std::int32_t amount, DamageType damageType, bool isRevoke) {
    const bool isLoss = amount < 0 && !isRevoke;
    if (isLoss) {
        // The cap at zero stops surplus prevention from healing: -5 with 2 prevented becomes -3,
        // and with 7 prevented it becomes 0 instead of +2. Only prevention of exactly this kind is
        // used, so entries of kind all do not help here unless that is the kind passed in.
        amount = std::min(0, amount + GetDamagePreventedThisTurn(damageType));
    }
    // Health is held at zero or above; there is no upper limit at this point, so a caller that
    // wants one has to apply it to the amount.
    health = std::max(0, health + amount);
    UpdateCard();
    // A fully prevented loss ends here, after the view's update but without a number or a shake.
    if (amount == 0) {
        return;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    // Gains and revokes share the health floater. The number keeps its sign, so a revoked gain of
    // 2 shows as -2.
    if (!isLoss) {
        if (game) {
            game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterType::health, this);
        }
        return;
    }
    if (game) {
        const std::string loss = std::to_string(-amount);
        switch (damageType) {
            case DamageType::physical:
                game->CreateFloaterWithIcon(loss, Floater::FloaterType::physical, this);
                break;
            case DamageType::fire:
                game->CreateFloaterWithIcon(loss, Floater::FloaterType::fire, this);
                break;
            case DamageType::lightning:
                game->CreateFloaterWithIcon(loss, Floater::FloaterType::lightning, this);
                break;
            case DamageType::ice:
                game->CreateFloaterWithIcon(loss, Floater::FloaterType::ice, this);
                break;
            // Unlike the elemental kinds, which show the size of the loss beside their own icon,
            // this one shows the signed amount with the health icon.
            case DamageType::all:
                game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterType::health,
                                            this);
                break;
            // No number is shown for drain, but the heart still shakes below.
            case DamageType::energyDrain:
                break;
        }
    }
    if (cardUI) {
        // Started without being awaited, as this method is no routine; the caller goes on while
        // the heart shakes.
        cardUI->StartRoutine(cardUI->CoShakeHeart());
    }
}

// A card without an ability list answers false for every trigger.
bool Card::HasAbilityWithTrigger(Trigger trigger) const {
    return cardAbilities && std::any_of(cardAbilities->begin(), cardAbilities->end(),
                                        [trigger](const CardAbility& ability) {
                                            return ability.abilityTrigger == trigger;
                                        });
}

bool Card::IsMonsterOrObstacle() const {
    return cardClass == CardClass::Monster || cardClass == CardClass::Obstacle;
}

// cardData is taken by value because the routine can outlive the caller's object across its waits.
// currentCardData is a separate input that should be filled beforehand: it supplies the resumed
// states below and decides in CoClearStates which lasting statuses survive.
platform::Routine Card::CoSetup(CardData cardData, bool isSaveGameLoad, bool isMenuDisplay) {
    cardName = cardData.cardName;
    AddDiscoveredCard(cardName);
    cardGroup = cardData.cardGroup;
    cardType = cardData.cardType;
    cardClass = cardData.cardClass;
    isPermanent = cardData.isPermanent;
    health = cardData.health;
    energy = cardData.energy;
    score = cardData.score;
    cardAbilities = cardData.cardAbilities;
    // The chest's directions are replaced only when the data brings some; otherwise those already
    // on the card stay.
    if (cardName == CardName::MechanicalChest && cardData.unlockDirectionsForMechanicalChest) {
        unlockDirectionsForMechanicalChest = *cardData.unlockDirectionsForMechanicalChest;
    }
    hasBleed = cardData.hasBleed;
    hasBurn = cardData.hasBurn;
    hasCurse = cardData.hasCurse;
    isBlocked = cardData.isBlocked;

    if (isSaveGameLoad && !currentCardData) {
        platform::Log::Warning(
            "card {} set up from a saved run without saved values; its "
            "freeze, shock and immunities start cleared",
            cardID);
    }
    // These four values come from currentCardData, not from the cardData argument, whereas bleed,
    // burn, curse and block were taken from the argument above.
    if (isSaveGameLoad && currentCardData) {
        isFrozen = currentCardData->isFrozen;
        isShocked = currentCardData->isShocked;
        isImmune = currentCardData->isImmune;
        immunityTypes = currentCardData->immunityTypes.value_or(std::vector<ImmunityType>{});
    } else {
        isFrozen = false;
        isShocked = false;
        isImmune = false;
        immunityTypes.clear();
        // The saved copy is reset along with the live flags, so a later resume does not bring back
        // a freeze, shock or immunity from before this set-up.
        if (currentCardData) {
            currentCardData->isFrozen = false;
            currentCardData->isShocked = false;
            currentCardData->isImmune = false;
            currentCardData->immunityTypes = std::vector<ImmunityType>{};
        }
    }
    if (cardUI) {
        cardUI->col.enabled = true;
    }
    // The clear can switch off a status just copied: hasBurn set by cardData ends up false if
    // currentCardData says false. Both flags are false, so no equipment or value changes are
    // revoked.
    if (!isMenuDisplay) {
        co_await CoClearStates(false, false);
    }
    // Comes after the clear so that the view is set up once the card's fields have settled.
    if (cardUI) {
        co_await cardUI->CoSetupUI();
    }
}

// Resets the turn's flags and logs, then takes one of two ways. A card that leaves the board gives
// up every link to other cards and returns early; a card that stays keeps its aura links and loses
// the rest. resetCardAbilitys matters only for a card that stays.
platform::Routine Card::CoClearStates(bool isDiscardedOrDestroyed, bool resetCardAbilitys) {
    moveDirections.clear();
    blockDirections.clear();
    isSelected = false;
    wasActivated = false;
    isIndestructible = false;
    isUnlocked = false;
    canKill = false;
    isInvulnerable = false;
    wasRageDamaged = false;
    wasDamaged = false;
    wasLooted = false;
    isDeadByBleed = false;
    cantDiscard = false;
    isFirstSelectable = false;
    isLastSelectable = false;

    // States that an aura gives stay as long as the aura's record does.
    bool auraGivesEtheral = false;
    for (const auto& record : affectedByCards) {
        if (record->triggerType != Trigger::Aura) {
            continue;
        }
        // The two selectable flags were set to false above and are rebuilt from the aura records.
        // isEtheral was not, so this loop merely decides whether it may stay; an aura record does
        // not switch it on here.
        auraGivesEtheral = auraGivesEtheral || record->actionType == Action::Etheral;
        isFirstSelectable = isFirstSelectable || record->actionType == Action::FirstSelectableCard;
        isLastSelectable = isLastSelectable || record->actionType == Action::LastSelectableCard;
    }
    if (!auraGivesEtheral) {
        isEtheral = false;
    }
    // A lasting status stays only while the saved values hold it.
    if (currentCardData) {
        hasBleed = hasBleed && currentCardData->hasBleed;
        hasBurn = hasBurn && currentCardData->hasBurn;
        hasCurse = hasCurse && currentCardData->hasCurse;
        isBlocked = isBlocked && currentCardData->isBlocked;
    }

    // Whatever is still only logged is lost here. With health 5 and 2 damage logged, currentHealth
    // goes from 3 back to 5, so damage meant to last must be committed before this routine runs.
    damageRecievedThisTurn.clear();
    damagePreventedThisTurn.clear();
    amountHealedThisTurnByAbility.clear();
    energyChangedThisTurn.clear();
    healthIncreasedThisTurn = 0;
    healthHealedThisTurn = 0;
    otherAttackedCards.clear();
    hasAttackedPlayer = false;
    activatedAbilityIDs.clear();

    if (isDiscardedOrDestroyed) {
        bleedDamageInflictedThisTurn = false;
        // Auras this card gives are withdrawn first, while its affectedCards list still names
        // their targets.
        co_await CoRevokeAuraAbility(this);
        // The records are gathered into lists of their own because the revokes below erase from
        // affectedByCards, which would break a loop running over it.
        AffectedCardList auraRecords;
        AffectedCardList energyRecords;
        for (const auto& record : affectedByCards) {
            if (record->triggerType == Trigger::Aura) {
                auraRecords.push_back(record);
            }
            if (record->actionType == Action::ChangeEnergyValueThisTurn) {
                energyRecords.push_back(record);
            }
        }
        for (const auto& record : auraRecords) {
            if (Card* auraCard = record->affectingCard.Get()) {
                // One call handles all aura records between the two cards, so when the same giver
                // appears again in auraRecords the repeated call finds nothing left to undo.
                co_await CoRevokeAuraEffect(auraCard, this);
            }
        }
        for (const auto& record : energyRecords) {
            Card* affecting = record->affectingCard.Get();
            if (affecting && affecting->cardAbilityController) {
                co_await affecting->cardAbilityController->CoRevokeAbility(record, false);
            }
        }
        // What was given at the turn start stays given (a block stays on its target), but
        // nothing takes it back once one side has left, and the leaving card's object may go
        // back to the pool to be dealt as another card: the cards on the board keep the effect
        // without a record naming a card that has left, as a run resumed from this turn has
        // them.
        for (const auto& record : affectedCards) {
            Card* target = record->targetCard.Get();
            // Records a card made on itself need no handling here, since both of its own lists are
            // emptied below.
            if (record->triggerType == Trigger::OnTurnStart && target && target != this) {
                DropTurnStartRecordsOf(target->affectedByCards, this);
            }
        }
        for (const auto& record : affectedByCards) {
            Card* giver = record->affectingCard.Get();
            if (record->triggerType == Trigger::OnTurnStart && giver && giver != this) {
                DropTurnStartRecordsOn(giver->affectedCards, this);
            }
        }
        affectedByCards.clear();
        affectedCards.clear();
        co_return;
    }

    // Reached only by a card that stays; a discarded or destroyed card keeps its isDead value.
    isDead = false;
    // Must come before the lists are trimmed: the undo works from the records of the non-aura
    // effects, and once those are erased the changed ability values could no longer be put back.
    if (resetCardAbilitys) {
        if (GameFeedbackHooks* game = GameFeedbackHooks::Instance()) {
            co_await game->CoRevokeActiveEquipmentForCard(this, true);
        }
        co_await CoRemoveAllAbilityInteractionsThatChangeCardValues();
    }
    // Only the aura links stay from one turn to the next; the other effects are final now.
    auto isNotAura = [](const std::shared_ptr<AffectedCardData>& record) {
        return record->triggerType != Trigger::Aura;
    };
    std::erase_if(affectedByCards, isNotAura);
    std::erase_if(affectedCards, isNotAura);

    // Auras on cards that have left the board (the player's card among them) are undone; the
    // next deal's aura trigger applies them again where they still reach.
    AffectedCardList noted;
    // Walks by index and copies the shared pointer, because the list may grow during the wait,
    // which would invalidate an iterator or a reference. The copy also keeps the record alive
    // until the revoke has finished.
    for (std::size_t i = 0; i < affectedCards.size(); ++i) {
        const auto record = affectedCards[i];
        Card* target = record->targetCard.Get();
        // A record whose target no longer exists counts as off the board too, so it is revoked and
        // dropped; only the clean-up of the target's own list is left out.
        if (IsOnBoard(target)) {
            continue;
        }
        if (cardAbilityController) {
            co_await cardAbilityController->CoRevokeAbility(record, false);
        }
        noted.push_back(record);
        if (target) {
            DropRecordsOf(target->affectedByCards, this);
        }
    }
    DropNoted(affectedCards, noted);
}

// Undoes the auras between exactly one giver and one receiver, leaving the giver's auras on other
// cards in force. Both ways through wait for a frame at the end, even when nothing matched.
platform::Routine Card::CoRevokeAuraEffect(Card* auraCard, Card* affectedCard) {
    if (!auraCard) {
        co_await platform::NextFrame{};
        co_return;
    }
    AffectedCardList noted;
    for (std::size_t i = 0; i < auraCard->affectedCards.size(); ++i) {
        const auto record = auraCard->affectedCards[i];
        if (record->triggerType != Trigger::Aura || record->targetCard.Get() != affectedCard) {
            continue;
        }
        co_await CoRevokeAuraRecord(auraCard, record);
        noted.push_back(record);
        if (affectedCard) {
            // Removes everything auraCard did to this receiver, whatever its trigger, not just the
            // record at hand. A second matching record therefore finds nothing more to drop on
            // this side, but is still revoked itself.
            DropRecordsOf(affectedCard->affectedByCards, auraCard);
        }
    }
    DropNoted(auraCard->affectedCards, noted);
    co_await platform::NextFrame{};
}

// Withdraws the auras cardToCheck has on its living targets, whoever they are. Unlike
// CoRevokeAuraEffect it adds no frame of its own, so with nothing to revoke it finishes at once.
platform::Routine Card::CoRevokeAuraAbility(Card* cardToCheck) {
    if (!cardToCheck) {
        co_return;
    }
    AffectedCardList noted;
    for (std::size_t i = 0; i < cardToCheck->affectedCards.size(); ++i) {
        const auto record = cardToCheck->affectedCards[i];
        Card* target = record->targetCard.Get();
        if (record->triggerType != Trigger::Aura || !target) {
            continue;
        }
        // Once the target's records of this card are dropped, its further aura records here
        // are left as they are.
        const auto& received = target->affectedByCards;
        const bool stillLinked = std::any_of(
            received.begin(), received.end(),
            [cardToCheck](const auto& link) { return link->affectingCard.Get() == cardToCheck; });
        if (!stillLinked) {
            continue;
        }
        co_await CoRevokeAuraRecord(cardToCheck, record);
        noted.push_back(record);
        DropRecordsOf(target->affectedByCards, cardToCheck);
    }
    DropNoted(cardToCheck->affectedCards, noted);
}

// Undoes value changes in two passes: first those this card made on others, then those others made
// on it. Each undo runs on the controller of the card that made the effect, which is this card's
// in the first pass and the giver's in the second.
platform::Routine Card::CoRemoveAllAbilityInteractionsThatChangeCardValues() {
    AffectedCardList noted;
    for (std::size_t i = 0; i < affectedCards.size(); ++i) {
        const auto record = affectedCards[i];
        Card* target = record->targetCard.Get();
        // Effects on a target that has left the board are passed over, and their records stay in
        // affectedCards for the caller to deal with.
        if (!ChangesCardValues(*record) || !target || !IsOnBoardByID(target->cardID)) {
            continue;
        }
        if (cardAbilityController) {
            co_await cardAbilityController->CoRevokeAbility(record, true);
        }
        noted.push_back(record);
        DropRecordsOf(target->affectedByCards, this);
    }
    DropNoted(affectedCards, noted);

    // The list is reused for the second pass; emptying it keeps the records of the first pass out
    // of the second removal.
    noted.clear();
    for (std::size_t i = 0; i < affectedByCards.size(); ++i) {
        const auto record = affectedByCards[i];
        if (!ChangesCardValues(*record)) {
            continue;
        }
        Card* affecting = record->affectingCard.Get();
        if (affecting && affecting->cardAbilityController) {
            co_await affecting->cardAbilityController->CoRevokeAbility(record, false);
        }
        noted.push_back(record);
        if (affecting) {
            // The giver's side is matched by target and ability index, so its other abilities keep
            // their records. If abilities 0 and 1 of one giver both act on this card, undoing a
            // record of ability 0 leaves that of ability 1 for its own turn in the loop.
            const std::int32_t abilityIndex = record->abilityIndex;
            std::erase_if(affecting->affectedCards, [this, abilityIndex](const auto& made) {
                return made->targetCard.Get() == this && made->abilityIndex == abilityIndex;
            });
        }
    }
    DropNoted(affectedByCards, noted);
    UpdateCard();

    // The bone armours grow during a turn; each turn starts them from their original abilities.
    if (platform::EnumName(cardName).find("BoneArmor") != std::string_view::npos) {
        cardAbilities = originalCardData ? originalCardData->cardAbilities : std::nullopt;
        UpdateCard();
    }
    co_await platform::NextFrame{};
}

// Needs both records, as it writes into the current one and copies some values from the original.
// If either is missing it logs an error and writes nothing.
platform::Routine Card::CoUpdateCurrentCardData() {
    if (!currentCardData || !originalCardData) {
        platform::Log::Error("card {} has no {} to write its values into", cardID,
                             currentCardData ? "original values" : "current values");
        co_await platform::NextFrame{};
        co_return;
    }
    CardData& data = *currentCardData;
    data.cardID = cardID;
    data.cardName = cardName;
    data.cardClass = cardClass;
    data.cardType = cardType;
    data.isPermanent = isPermanent;
    // The committed health and energy are stored, not currentHealth or currentEnergy, so changes
    // that are still only logged are not saved. Health 5 with 2 damage logged is written as 5.
    data.health = health;
    data.energy = energy;
    data.score = score;
    data.hasCurse = hasCurse;
    data.isFrozen = isFrozen;
    data.hasBleed = hasBleed;
    data.hasBurn = hasBurn;
    data.isShocked = isShocked;
    data.isImmune = isImmune;
    data.isBlocked = isBlocked;
    data.immunityTypes = immunityTypes;
    data.maxHealth = originalCardData->maxHealth;
    data.difficulty = originalCardData->difficulty;
    data.complexity = originalCardData->complexity;
    // Abilities raised during the tavern are not saved: the saved card has its original ones.
    if (cardAbilities) {
        data.cardAbilities = originalCardData->cardAbilities.value_or(std::vector<CardAbility>{});
    }
    data.unlockDirectionsForMechanicalChest = unlockDirectionsForMechanicalChest;
    co_await platform::NextFrame{};
}
