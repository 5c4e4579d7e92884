#pragma once

// Steps shared by the card-making, removal and puzzle actions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/AffectedCardData.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"

namespace card_family {

// A trace line of the ability engine; formatted only while the log is on.
template <typename... Args>
void Trace(fmt::format_string<Args...> format, Args&&... args) {
    if (platform::Log::IsEnabled()) {
        platform::Log::Message(format, std::forward<Args>(args)...);
    }
}

// The ability whose effect the record stands for: the undoing card's own ability at the
// record's index, when it still has the record's action type. Null when the card's abilities
// changed since, and then nothing is undone.
inline CardAbility* RevokedAbility(CardAbilityController& controller,
                                   const AffectedCardData& record) {
    Card* card = controller.card;
    if (!card || !card->cardAbilities || record.abilityIndex < 0 ||
        static_cast<std::size_t>(record.abilityIndex) >= card->cardAbilities->size()) {
        return nullptr;
    }
    CardAbility& ability = (*card->cardAbilities)[static_cast<std::size_t>(record.abilityIndex)];
    return ability.abilityActionType == record.actionType ? &ability : nullptr;
}

// The text of a filter's name after its prefix ("Name_", "Class_", "CardType_") read as a
// value of the enumeration; none when the name does not begin with the prefix (a "Not_Class_"
// filter names no class to make) or the text names no value.
template <typename E>
std::optional<E> ValueAfter(CardAbility::AbilityTargetFilter filter, std::string_view prefix) {
    const std::string_view name = platform::EnumName(filter);
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    return platform::EnumFromName<E>(name.substr(prefix.size()));
}

// Whether the filter's name holds the text.
inline bool FilterNameContains(CardAbility::AbilityTargetFilter filter, std::string_view text) {
    return platform::EnumName(filter).find(text) != std::string_view::npos;
}

// Shows an effect of the pool "Game" at a place for a moment, drawn at the sorting order, and
// returns it to the pool; a template the pool lacks shows nothing. With a drift the effect
// flies that far, as a piece of debris does.
void ShowEffectBriefly(const char* templateName, platform::SceneObject* parent,
                       platform::Vector3 position, int sortingOrder, float seconds,
                       platform::Vector3 drift = {});

}  // namespace card_family
