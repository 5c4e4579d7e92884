/*
 * Foresees whether ending the turn would take the player to zero health or below, and asks for
 * confirmation first if so. CoCheckForEndOfTurnDeath builds an EndOfTurnPrediction, whose
 * constructor walks the board card by card, then applies worn equipment, leaving damage, heal and
 * warnings to be read. A survivable result goes straight on to CoNextTurn. Otherwise the routine
 * raises the overlay, spawns a pooled menu with the warnings and suspends until it is answered.
 * The answer leads either to CoNextTurn or back to the player with the selection still in place.
 */
#include <algorithm>
#include <vector>

#include "board/Card.h"
#include "data/EndOfTurnWarningData.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/ObjectPool.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "shell/GameOverWarningMenuController.h"
#include "view/GameOverOverlayController.h"

namespace {

using CardName = Card::CardName;
using CardClass = Card::CardClass;
using CardType = Card::CardType;
using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Item = Equipment::EquipmentItem;

constexpr float kPauseAfterWarning = 1.0f;

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

// The card's abilities of that trigger that deal damage to the player.
std::vector<const CardAbility*> PlayerDamageAbilities(const Card& card, Trigger trigger) {
    // The pointers refer into the card's own ability list, so use them before that list can
    // change.
    std::vector<const CardAbility*> found;
    if (!card.cardAbilities) {
        return found;
    }
    for (const CardAbility& ability : *card.cardAbilities) {
        const bool deals = ability.abilityActionType == Action::DealDamage ||
                           ability.abilityActionType == Action::DealRandomDamage;
        if (ability.abilityTrigger == trigger && deals &&
            HasFilter(ability, Filter::Target_Player)) {
            found.push_back(&ability);
        }
    }
    return found;
}

// Gives 0 for an empty list, the same as for abilities that add up to 0; callers therefore test
// for emptiness themselves before adding a warning.
std::int32_t SumDamage(const std::vector<const CardAbility*>& abilities) {
    std::int32_t sum = 0;
    for (const CardAbility* ability : abilities) {
        sum += ability->abilityActionAmount;
    }
    return sum;
}

// Without a progress manager or an equipment record, nothing counts as owned.
bool Owns(Item item) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerEquipment) {
        return false;
    }
    const auto& worn = progress->currentPlayerEquipment->equipment;
    return std::any_of(worn.begin(), worn.end(),
                       [item](const Equipment& e) { return e.equipmentItem == item; });
}

// What the board will do to the player when the turn ends, as far as it can be foreseen from
// the cards' abilities and a few named cards; the abilities themselves are not run.
class EndOfTurnPrediction {
public:
    // All the work happens here, so the results are a snapshot of the board at construction and do
    // not follow later changes to it.
    explicit EndOfTurnPrediction(const GameController& gameController) : game(gameController) {
        for (const Card* card : game.cards) {
            ApplyCardRule(*card);
        }
        ApplyItemReductions();
        ApplyBatteryHeal();
    }

    std::int32_t damage = 0;
    std::int32_t heal = 0;
    // One entry per card that adds damage, in board order. Equipment reductions lower the damage
    // but remove no entry.
    std::vector<EndOfTurnWarningData> warnings;

private:
    bool IsSelected(const Card& card) const {
        // Cards are matched by cardID, not by address.
        return std::any_of(game.selectedCards.begin(), game.selectedCards.end(),
                           [&](const Card* c) { return c->cardID == card.cardID; });
    }
    bool IsFirstOfPath(const Card& card) const {
        return !game.selectedCards.empty() && game.selectedCards.front()->cardID == card.cardID;
    }
    bool IsLastOfPath(const Card& card) const {
        return !game.selectedCards.empty() && game.selectedCards.back()->cardID == card.cardID;
    }
    // A bleeding card at its last point of health dies before it can act.
    static bool BleedsOut(const Card& card) {
        return !card.isPermanent && card.currentHealth() == 1 && card.hasBleed;
    }
    void Add(const Card& card, std::int32_t amount) {
        damage += amount;
        warnings.push_back(EndOfTurnWarningData{card.cardName});
    }

    void ApplyCardRule(const Card& card) {
        // A shocked card adds no damage. Permanent cards skip the value test, so they still count
        // when their value is not above zero.
        if (card.isShocked || (!card.isPermanent && !card.CheckIfCardCurrentValueIsAboveZero())) {
            return;
        }
        switch (card.cardName) {
            case CardName::AnnoyingMosquito:
                Mosquito(card);
                return;
            case CardName::GrumpyTavernDweller:
                // On a path of a single card that card is both first and last, yet it still adds 5
                // only once.
                if (!card.isBlocked && IsSelected(card) &&
                    (IsFirstOfPath(card) || IsLastOfPath(card))) {
                    Add(card, 5);
                }
                return;
            case CardName::CursedGold:
                if (!card.isBlocked && IsSelected(card) && IsLastOfPath(card)) {
                    Add(card, 5);
                }
                return;
            case CardName::RevengeBoss1:
                if (!card.isBlocked) {
                    // Counts monsters whose value has run out, selected or not; each adds 1
                    // damage.
                    CountRevenge(card, [](const Card& c, bool) {
                        return c.cardClass == CardClass::Monster &&
                               !c.CheckIfCardCurrentValueIsAboveZero();
                    });
                }
                return;
            case CardName::RevengeBoss2:
                if (!card.isBlocked) {
                    // Counts the living monsters on the path, leaving out bosses and frozen ones.
                    // Four selected monsters, one of them frozen, give 3 damage.
                    CountRevenge(card, [](const Card& c, bool selected) {
                        return selected && c.cardClass == CardClass::Monster &&
                               c.cardType != CardType::Boss && !c.isFrozen &&
                               c.CheckIfCardCurrentValueIsAboveZero();
                    });
                }
                return;
            default:
                OtherCard(card);
                return;
        }
    }

    // Drains one energy per monster left standing; what the player cannot pay hurts.
    void Mosquito(const Card& card) {
        if (BleedsOut(card)) {
            return;
        }
        // Being frozen or a boss keeps a card on the board even when it is selected. Any other
        // selected mosquito is taken to be gone by the end of the turn and drains nothing.
        const bool staysOnBoard = card.isFrozen || card.cardType == CardType::Boss;
        if (IsSelected(card) && !staysOnBoard) {
            return;
        }
        std::int32_t standing = 0;
        // The walk covers the whole board, so the mosquito counts itself too if it is a monster
        // with value left.
        for (const Card* other : game.cards) {
            if (other->cardClass != CardClass::Monster ||
                !other->CheckIfCardCurrentValueIsAboveZero()) {
                continue;
            }
            const bool stays =
                !IsSelected(*other) || other->isFrozen || other->cardType == CardType::Boss;
            if (stays) {
                ++standing;
            }
        }
        const std::int32_t energy = game.playerCard ? game.playerCard->currentEnergy() : 0;
        // Only the shortfall hurts: 3 standing monsters against 1 energy give 2 damage, while 3
        // against 3 give none and no warning.
        if (standing >= 1 && energy - standing < 0) {
            Add(card, standing - energy);
        }
    }

    template <typename Counts>
    void CountRevenge(const Card& card, Counts counts) {
        std::int32_t counted = 0;
        for (const Card* other : game.cards) {
            if (counts(*other, IsSelected(*other))) {
                ++counted;
            }
        }
        if (counted > 0) {
            Add(card, counted);
        }
    }

    // An unselected card stays and uses its turn-end abilities, a selected one is discarded and
    // uses its discard abilities, and a selected but frozen one stays and falls back to turn end.
    // Bleeding out matters only in the two cases where the card stays.
    void OtherCard(const Card& card) {
        if (!card.cardAbilities || card.cardAbilities->empty() || card.isBlocked) {
            return;
        }
        if (!IsSelected(card)) {
            if (BleedsOut(card)) {
                return;
            }
            const auto turnEnd = PlayerDamageAbilities(card, Trigger::OnTurnEnd);
            if (!turnEnd.empty()) {
                Add(card, SumDamage(turnEnd));
            }
            return;
        }
        if (!card.isFrozen) {
            const auto discard = PlayerDamageAbilities(card, Trigger::OnDiscard);
            if (!discard.empty()) {
                Add(card, SumDamage(discard));
            }
            return;
        }
        if (BleedsOut(card)) {
            return;
        }
        const auto turnEnd = PlayerDamageAbilities(card, Trigger::OnTurnEnd);
        // A single turn-end ability with the Specific_Rest filter is enough to leave out the whole
        // card's damage in this case.
        const bool onlyOthers =
            std::any_of(turnEnd.begin(), turnEnd.end(),
                        [](const CardAbility* a) { return HasFilter(*a, Filter::Specific_Rest); });
        if (!turnEnd.empty() && !onlyOthers) {
            Add(card, SumDamage(turnEnd));
        }
    }

    bool RegistryHolds(Item item) const {
        const EquipmentAbilityController* registry = game.equipmentAbilityController;
        if (!registry) {
            return false;
        }
        const auto& effects = registry->activeEquipmentEffects;
        return std::any_of(effects.begin(), effects.end(),
                           [item](const ActiveEquipmentEffect& e) { return e.itemType == item; });
    }

    void ApplyItemReductions() {
        // An item lowers the damage only while it is owned and absent from the active effects.
        // With both items counting, 7 damage becomes 2.
        if (Owns(Item::IronHelmet) && !RegistryHolds(Item::IronHelmet)) {
            damage -= 3;
        }
        if (Owns(Item::ReflectingArmor) && !RegistryHolds(Item::ReflectingArmor)) {
            damage -= 2;
        }
    }

    void ApplyBatteryHeal() {
        if (!Owns(Item::Battery3)) {
            return;
        }
        // The shocked cards that ApplyCardRule passes over matter here: each one on the path that
        // is not frozen and still counts heals 2, so three give 6.
        for (const Card* card : game.selectedCards) {
            if (card->isShocked && !card->isFrozen &&
                (card->isPermanent || card->CheckIfCardCurrentValueIsAboveZero())) {
                heal += 2;
            }
        }
    }

    const GameController& game;
};

}  // namespace

// Every way out either starts CoNextTurn or sets canTap, so a new exit must do one of the two or
// the game stalls.
platform::Routine GameController::CoCheckForEndOfTurnDeath() {
    if (gameOverOverlayController && gameOverOverlayController->overlayIsActive) {
        StartRoutine(CoNextTurn());
        co_return;
    }
    EndOfTurnPrediction prediction(*this);
    const std::int32_t health = playerCard ? playerCard->currentHealth() : 0;
    // Ending on exactly zero counts as death: 5 health, 2 heal and 7 damage bring up the warning,
    // 6 damage does not. A missing player card counts as 0 health.
    if (health + prediction.heal - prediction.damage > 0) {
        StartRoutine(CoNextTurn());
        co_return;
    }
    if (gameOverOverlayController) {
        gameOverOverlayController->StartRoutine(gameOverOverlayController->CoToggleOverlay(true));
    }
    auto* menu = platform::ObjectPool::Get("Game").Spawn<GameOverWarningMenuController>(
        "GameOverWarningMenu", BoardAnchor);
    if (!menu) {
        // Without the menu there is no one to ask: the turn is handed back to the player.
        if (interactionController && !selectedCards.empty()) {
            interactionController->lastSelectedCard = selectedCards.back();
            interactionController->UpdateCardSelectionHighlight(false, false);
        }
        canTap = true;
        co_return;
    }
    // The menu comes from a pool and may still be marked done from its last use, which would end
    // the wait below at once.
    menu->isDone = false;
    menu->Setup(prediction.warnings, prediction.damage);
    const platform::ObjectRef<GameOverWarningMenuController> menuRef(menu);
    // The menu may go away while this routine is suspended, so it is reached through menuRef from
    // here on. Its loss ends the wait and counts as a refusal.
    co_await platform::WaitUntil{[&menuRef] { return !menuRef || menuRef->isDone; }};
    // Read the answer before despawning, as the pool may hand the menu out again afterwards.
    const bool confirmed = menuRef && menuRef->hasConfirmedTurn;
    if (menuRef && platform::ObjectPool::Get("Game").IsSpawned(menuRef.Get())) {
        platform::ObjectPool::Get("Game").Despawn(menuRef.Get());
    }
    if (gameOverOverlayController) {
        gameOverOverlayController->StartRoutine(gameOverOverlayController->CoToggleOverlay(false));
    }
    if (confirmed) {
        co_await platform::WaitForSeconds{kPauseAfterWarning};
        StartRoutine(CoNextTurn());
        co_return;
    }
    // The turn was declined: the end of the path becomes the last selected card again, or none if
    // the path is empty, so the player can carry on from there.
    if (interactionController) {
        interactionController->lastSelectedCard =
            selectedCards.empty() ? nullptr : selectedCards.back();
        interactionController->UpdateCardSelectionHighlight(false, false);
    }
    // Tapping is given back only after the pause.
    co_await platform::WaitForSeconds{kPauseAfterWarning};
    canTap = true;
}
