#pragma once

// Small lookups that the health and status families share: the game's managers as the branches
// find them (any may be missing in a test scene), the first ability of a type, the ability an
// undo works with, and the damage kind an ability names.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/AffectedCardData.h"
#include "data/CardAbility.h"
#include "data/DamageRecievedThisTurn.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernQuestController.h"
#include "view/UIController.h"

namespace action_support {

using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using DamageType = DamageRecievedThisTurn::DamageType;

inline GameFeedbackHooks* Game() {
    return GameFeedbackHooks::Instance();
}

inline Card* PlayerCard() {
    GameFeedbackHooks* game = Game();
    return game ? game->playerCard : nullptr;
}

inline EquipmentTaskController* Tasks() {
    GameFeedbackHooks* game = Game();
    return game ? game->equipmentTaskController : nullptr;
}

inline EquipmentAbilityController* Registry() {
    GameFeedbackHooks* game = Game();
    return game ? game->equipmentAbilityController : nullptr;
}

inline TavernQuestController* Quest() {
    GameFeedbackHooks* game = Game();
    return game ? game->tavernQuestController : nullptr;
}

// The heads-up display shows the player's values again.
inline void RefreshHud() {
    if (GameFeedbackHooks* game = Game(); game && game->uiController) {
        game->uiController->UpdateUI();
    }
}

inline bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

inline bool IsDamageAbility(const CardAbility& ability) {
    return ability.abilityActionType == Action::DealDamage ||
           ability.abilityActionType == Action::DealRandomDamage;
}

// The first ability of that action type in a list; null when it has none.
inline CardAbility* FirstAbilityOfType(std::optional<std::vector<CardAbility>>& abilities,
                                       Action action) {
    if (!abilities) {
        return nullptr;
    }
    for (CardAbility& ability : *abilities) {
        if (ability.abilityActionType == action) {
            return &ability;
        }
    }
    return nullptr;
}

inline CardAbility* FirstAbilityOfType(Card* card, Action action) {
    return card ? FirstAbilityOfType(card->cardAbilities, action) : nullptr;
}

// The ability an undo reads: the undoing card's own ability at the record's index, when it
// still has the record's action type. Null when the card's abilities have changed since, and
// then the undo does nothing.
inline const CardAbility* RevokedAbility(const CardAbilityController& controller,
                                         const AffectedCardData& record) {
    const Card* card = controller.card;
    if (!card || !card->cardAbilities || record.abilityIndex < 0 ||
        static_cast<std::size_t>(record.abilityIndex) >= card->cardAbilities->size()) {
        return nullptr;
    }
    const CardAbility& ability =
        (*card->cardAbilities)[static_cast<std::size_t>(record.abilityIndex)];
    return ability.abilityActionType == record.actionType ? &ability : nullptr;
}

// The damage kind an ability's filters name: all, ice, lightning, fire, in that order of
// precedence, else physical.
inline DamageType DamageTypeOfAbility(const CardAbility& ability) {
    if (HasFilter(ability, Filter::DamageType_All)) {
        return DamageType::all;
    }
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

// A trace line of the engine; formatted only while the log is on.
template <typename... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
    if (platform::Log::IsEnabled()) {
        platform::Log::Message(format, std::forward<Args>(args)...);
    }
}

}  // namespace action_support
