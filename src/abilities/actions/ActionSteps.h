#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/AffectedCardData.h"
#include "data/CardAbility.h"
#include "data/PersistentDataManager.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"
#include "view/UIController.h"

// Small steps the branches and undos of the modifier, chaining and energy-and-gold families
// share.
namespace action_steps {

inline bool HasFilter(const CardAbility& ability, CardAbility::AbilityTargetFilter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

inline GameFeedbackHooks* Game() {
    return GameFeedbackHooks::Instance();
}

inline Card* PlayerCard() {
    GameFeedbackHooks* game = Game();
    return game ? game->playerCard : nullptr;
}

inline PlayerDeck* RunDeck() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentPlayerDeck ? progress->currentPlayerDeck.get() : nullptr;
}

// Redraws the heads-up display, when the scene has one.
inline void RefreshHud() {
    if (GameFeedbackHooks* game = Game(); game && game->uiController) {
        game->uiController->UpdateUI();
    }
}

// The acting card's own ability whose effect the record describes: the one at the record's
// index with the record's action type. An undo reads its amount and filters as they are now.
// Null when the card's abilities have changed since (the effect is then left as it is).
inline CardAbility* RevokedAbility(const CardAbilityController& controller,
                                   const AffectedCardData& record) {
    Card* card = controller.card;
    if (!card || !card->cardAbilities || record.abilityIndex < 0 ||
        static_cast<std::size_t>(record.abilityIndex) >= card->cardAbilities->size()) {
        return nullptr;
    }
    CardAbility& ability = (*card->cardAbilities)[static_cast<std::size_t>(record.abilityIndex)];
    return ability.abilityActionType == record.actionType ? &ability : nullptr;
}

// The first ability of the list with the action; null when none has it.
inline CardAbility* FirstAbilityWithAction(std::vector<CardAbility>* abilities,
                                           CardAbility::AbilityActionType action) {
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

inline CardAbility* FirstAbilityWithAction(Card& card, CardAbility::AbilityActionType action) {
    return FirstAbilityWithAction(card.cardAbilities ? &*card.cardAbilities : nullptr, action);
}

// Writes a trace line, formatted only while the log is on.
template <typename... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
    if (platform::Log::IsEnabled()) {
        platform::Log::Message(format, std::forward<Args>(args)...);
    }
}

}  // namespace action_steps
