#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/AffectedCardData.h"
#include "data/AmountHealedThisTurnByAbility.h"
#include "data/CardAbility.h"
#include "data/CardData.h"
#include "data/DamagePreventedThisTurn.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/EnergyChangedThisTurn.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class CardAbilityController;
class CardSlotController;
class CardUI;

// The live object of one card: a card on the board, the player's own card, or a card in a menu.
//
// health and energy are committed values. During a turn, and during the live preview of a
// selected path, damage, prevention, healing and energy changes are only logged, and every
// reader adds the logs to the committed values; clearing the card's states empties the logs.
// That is what lets a deselection take an effect back exactly: it removes a log entry.
//
// The card holds its three CardData records by value: the deck, the piles and the snapshot
// copy them in and out. cardAbilities is a copy of the data's list made at set-up, so an
// ability changed during the tavern does not change the data it came from.
class Card : public platform::SceneObject, public CardEnumerations {
public:
    using DamageType = DamageRecievedThisTurn::DamageType;
    using AffectedCardList = std::vector<std::shared_ptr<AffectedCardData>>;

    // Makes the card's view and ability engine as children of its object.
    Card();

    CardUI* cardUI = nullptr;
    platform::SceneObject* unit = nullptr;
    CardAbilityController* cardAbilityController = nullptr;
    // The values when the card was created for the run.
    std::optional<CardData> originalCardData;
    // The values as saved: status toggles mirror their flag here, a resumed run sets the card
    // up from it, CoUpdateCurrentCardData writes the live values into it.
    std::optional<CardData> currentCardData;
    // What the card was before a hex turned it into a Frog.
    std::optional<CardData> hexCardData;
    std::int32_t playerDeckCardID = 0;
    std::int32_t cardID = 0;
    // Grid cell, 0 to 2 each.
    std::int32_t x = 0;
    std::int32_t y = 0;
    platform::Vector3 worldPosition;
    bool isEndCard = false;
    CardSlotController* slotToMoveTo = nullptr;
    platform::Vector3 positionToMoveTo;
    // Effects applied to this card, and effects this card applied; each record is shared with
    // the other card's list.
    AffectedCardList affectedByCards;
    AffectedCardList affectedCards;
    std::vector<std::int32_t> cardIDsOfSpawnedCards;
    // Indices of this card's abilities that acted this turn; an index may stand several times.
    std::vector<std::int32_t> activatedAbilityIDs;
    CardGroup cardGroup = CardGroup::Character;
    CardType cardType = CardType::Boss;
    CardClass cardClass = CardClass::Monster;
    CardName cardName = CardName::Player;
    // None for a card without abilities.
    std::optional<std::vector<CardAbility>> cardAbilities;
    std::string abilityDescription;
    // Directions of the selected path at this card.
    std::vector<MoveDirection> moveDirections;
    std::vector<MoveDirection> blockDirections;
    std::vector<std::int32_t> unlockDirectionsForMechanicalChest;
    std::vector<DamageRecievedThisTurn> damageRecievedThisTurn;
    std::vector<DamagePreventedThisTurn> damagePreventedThisTurn;
    // Health gained this turn, not yet committed.
    std::int32_t healthIncreasedThisTurn = 0;
    std::int32_t healthHealedThisTurn = 0;
    std::vector<AmountHealedThisTurnByAbility> amountHealedThisTurnByAbility;
    std::int32_t cH = 0;
    // A permanent card is not used up.
    bool isPermanent = false;
    // Health, durability or charges.
    std::int32_t health = 0;
    std::int32_t energy = 0;
    std::int32_t gold = 0;
    std::vector<EnergyChangedThisTurn> energyChangedThisTurn;
    std::int32_t cE = 0;
    std::vector<ImmunityType> immunityTypes;
    bool isSelected = false;
    bool wasActivated = false;
    bool hasAttackedPlayer = false;
    // The cards this card attacked this turn.
    std::vector<platform::ObjectRef<Card>> otherAttackedCards;
    bool isDead = false;
    bool isIndestructible = false;
    bool isBlocked = false;
    bool isUnlocked = false;
    bool canKill = false;
    // The immunities count only while this is set.
    bool isImmune = false;
    bool isFrozen = false;
    bool isShocked = false;
    bool isInvulnerable = false;
    bool wasRageDamaged = false;
    bool isEtheral = false;
    bool wasDamaged = false;
    bool wasLooted = false;
    bool isDeadByBleed = false;
    bool bleedDamageInflictedThisTurn = false;
    bool isFirstSelectable = false;
    bool isLastSelectable = false;
    bool cantDiscard = false;
    bool hasBleed = false;
    bool hasBurn = false;
    bool hasCurse = false;
    std::int32_t score = 0;

    // Values of the turn: the committed ones plus the logs.
    std::int32_t currentHealth() const;
    std::int32_t currentEnergy() const;
    std::int32_t GetCardValue() const { return currentHealth(); }
    bool CheckIfCardCurrentValueIsAboveZero() const;
    bool CheckIfCardValueIsAboveZero() const { return health > 0; }
    bool CheckCardAttackStatus(bool isEnergDrain) const { return !isBlocked || isEnergDrain; }
    bool CheckIfHasDurability() const;
    bool CheckIfHasCharge() const;
    bool CheckIfHasDurabilityOrCharge() const;
    void UpdateCard();

    // Prevention logged for exactly that kind (an `all` entry counts only when `all` is asked).
    std::int32_t GetDamagePreventedThisTurn(DamageType damageType) const;
    // Net damage of the turn over every kind: immunities and prevention applied, energy drain
    // never prevented.
    std::int32_t GetDamageRecievedThisTurn(bool exludeStrikeAttacks) const;
    // Net damage of one kind; `all` gives the same total as GetDamageRecievedThisTurn.
    std::int32_t GetDamageRecievedThisTurnByType(DamageType damageType,
                                                 bool exludeStrikeAttacks) const;
    // The kind received most this turn; physical when nothing was received.
    DamageType GetTopDamageType() const;
    // Changes the committed health at once and shows the change.
    void ChangeValue(std::int32_t amount, DamageType damageType, bool isRevoke);

    // Set-up and clearing.
    platform::Routine CoSetup(CardData cardData, bool isSaveGameLoad, bool isMenuDisplay);
    platform::Routine CoClearStates(bool isDiscardedOrDestroyed, bool resetCardAbilitys);
    platform::Routine CoRevokeAuraEffect(Card* auraCard, Card* affectedCard);
    platform::Routine CoRevokeAuraAbility(Card* cardToCheck);
    platform::Routine CoRemoveAllAbilityInteractionsThatChangeCardValues();
    // Writes the live values into currentCardData before the routine's first wait, so a caller
    // that only starts it can read the data at once.
    platform::Routine CoUpdateCurrentCardData();

    // Status toggles. None checks the current state: a second call repeats the effect.
    // wasBurned is accepted and changes nothing.
    platform::Routine CoToggleFreeze(bool isActive, bool wasBurned);
    platform::Routine CoToggleShocked(bool isActive);
    platform::Routine CoToggleBurn(bool isActive);
    platform::Routine CoToggleCurse(bool isActive, Card* attackingCard);
    // The reactions of the board's cards to this card's shock, and their undo.
    platform::Routine CoCheckForOnShocked();
    platform::Routine CoRevokeOnShocked();

    bool HasAbilityWithTrigger(CardAbility::AbilityTrigger trigger) const;
    // A Monster or an Obstacle.
    bool IsMonsterOrObstacle() const;
    // The other card lies in the next cell up, down, left or right.
    bool IsOrthogonallyAdjacentTo(const Card& other) const {
        const int dx = x > other.x ? x - other.x : other.x - x;
        const int dy = y > other.y ? y - other.y : other.y - y;
        return dx + dy == 1;
    }

private:
    struct DamageSums;
    DamageSums SumDamage(bool exludeStrikeAttacks, bool immunitiesApply) const;
    bool IsImmuneTo(DamageType damageType) const;
    // Writes a status flag on the card and on its current data.
    void SetStatus(bool Card::*cardFlag, bool CardData::*dataFlag, bool isActive);
    void ShowStatusFloater(const char* iconTag);
};
