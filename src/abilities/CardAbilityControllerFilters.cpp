/*
 * Narrows a list of cards to those an ability may act on, picks abilities out of a list, checks
 * whether a card was already affected by an ability, and matches the selected path against fixed
 * shapes. Card filtering copies the caller's candidates and runs each ability's filters in fixed
 * passes: targets and selections, then classes, types and names through a table built once from
 * the filter names, then the specific filters. The passes share one result list, so each works on
 * what the earlier ones left. The acting card and the board's selected path decide the filters
 * about order and neighbours.
 */
#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "run/GameBoardState.h"

namespace {

using Filter = CardAbility::AbilityTargetFilter;
using Action = CardAbility::AbilityActionType;
using Trigger = CardAbility::AbilityTrigger;
using CardClass = Card::CardClass;
using CardType = Card::CardType;
using CardName = Card::CardName;

// Size of the lookup table, so the values it covers run from 0 to 283. A filter of 284 or more
// falls in group None and passes 2 to 6 ignore it without notice, so this number has to keep up
// with the enum.
constexpr std::size_t kFilterCount = 284;

// The groups of target filters, told apart by the prefix of the value's name.
enum class Group { None, Target, Selection, Class, NotClass, Type, Name, NameContains, Specific };

// What a filter's name resolves to. In a class, type or name group, an empty optional or list
// means that the name matched no enum value. The group still stands, so such a filter takes part
// in its pass without adding anything to the set.
struct FilterInfo {
    Group group = Group::None;
    // The class or type the filter names (Class, Not class, Card type).
    std::optional<CardClass> cardClass;
    std::optional<CardType> cardType;
    // The card names the filter names: one for a Name filter (none when the name is no card's),
    // every matching Name filter's card for a Name contains filter.
    std::vector<CardName> cardNames;
};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Cuts after the first occurrence of the prefix, wherever it stands: for the text Not_Class_X and
// the prefix Class_ the result is X. A missing prefix gives an empty view. The result points into
// the given text and must not outlive it.
std::string_view After(std::string_view text, std::string_view prefix) {
    const auto at = text.find(prefix);
    return at == std::string_view::npos ? std::string_view{} : text.substr(at + prefix.size());
}

// Fills the table in two sweeps over the filter enum. The second reads the groups and card names
// stored by the first, because a Name filter may come later in the enum than the Name contains
// filter that needs it.
std::array<FilterInfo, kFilterCount> BuildFilterInfos() {
    std::array<FilterInfo, kFilterCount> infos{};
    for (const auto& entry : platform::EnumEntries<Filter>()) {
        const auto index = static_cast<std::size_t>(entry.value);
        if (index >= kFilterCount) {
            continue;
        }
        FilterInfo& info = infos[index];
        const std::string_view name = entry.name;
        // The tests look for the text anywhere in the name and the first hit wins, so their order
        // counts. Not_Class_ has to be tried before Class_: a name such as Not_Class_X holds both,
        // and the other order would turn an exclusion into a demand for that class.
        if (Contains(name, "Target_")) {
            info.group = Group::Target;
        } else if (Contains(name, "Selection_")) {
            info.group = Group::Selection;
        } else if (Contains(name, "Not_Class_")) {
            info.group = Group::NotClass;
            info.cardClass = platform::EnumFromName<CardClass>(After(name, "Not_Class_"));
        } else if (Contains(name, "Class_")) {
            info.group = Group::Class;
            info.cardClass = platform::EnumFromName<CardClass>(After(name, "Class_"));
        } else if (Contains(name, "CardType_")) {
            info.group = Group::Type;
            info.cardType = platform::EnumFromName<CardType>(After(name, "CardType_"));
        } else if (Contains(name, "NameContains_")) {
            info.group = Group::NameContains;
        } else if (Contains(name, "Name_")) {
            // The group is set even when the lookup below fails. Such a filter still switches on
            // the name pass but adds no card name, so on its own it empties the candidate list.
            info.group = Group::Name;
            if (auto cardName = platform::EnumFromName<CardName>(After(name, "Name_"))) {
                info.cardNames.push_back(*cardName);
            }
        } else if (Contains(name, "Specific_")) {
            info.group = Group::Specific;
        }
    }
    // A Name contains filter names the card names of the Name filters that hold its text.
    for (const auto& entry : platform::EnumEntries<Filter>()) {
        const auto index = static_cast<std::size_t>(entry.value);
        if (index >= kFilterCount || infos[index].group != Group::NameContains) {
            continue;
        }
        const std::string_view text = After(entry.name, "NameContains_");
        // Only Name filters are searched. A card whose name holds the text but which has no Name
        // filter of its own is not found.
        for (const auto& named : platform::EnumEntries<Filter>()) {
            const auto namedIndex = static_cast<std::size_t>(named.value);
            if (namedIndex < kFilterCount && infos[namedIndex].group == Group::Name &&
                Contains(After(named.name, "Name_"), text)) {
                // Source and destination are never the same vector, since one entry is in group
                // Name and the other in NameContains. Inserting a vector's own range into itself
                // would not be allowed.
                const auto& names = infos[namedIndex].cardNames;
                infos[index].cardNames.insert(infos[index].cardNames.end(), names.begin(),
                                              names.end());
            }
        }
    }
    return infos;
}

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid. A negative value would turn into a huge index and get the empty entry as well.
const FilterInfo& InfoOf(Filter filter) {
    static const std::array<FilterInfo, kFilterCount> infos = BuildFilterInfos();
    static const FilterInfo none;
    const auto index = static_cast<std::size_t>(filter);
    return index < kFilterCount ? infos[index] : none;
}

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

bool HoldsAction(const Card& card, std::initializer_list<Action> actions) {
    if (!card.cardAbilities) {
        return false;
    }
    return std::any_of(
        card.cardAbilities->begin(), card.cardAbilities->end(), [&](const CardAbility& ability) {
            return std::find(actions.begin(), actions.end(), ability.abilityActionType) !=
                   actions.end();
        });
}

// The position of a card in the selected path; -1 for a card that is not selected.
int SelectionIndex(const std::vector<Card*>& selected, const Card* card) {
    // The first match counts. Later comparisons use the -1 as a number, which places an unselected
    // card before every selected one.
    const auto at = std::find(selected.begin(), selected.end(), card);
    return at == selected.end() ? -1 : static_cast<int>(at - selected.begin());
}

template <typename T, typename V>
bool Holds(const std::vector<T>& list, const V& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The cards that stay keep their order, which matters to the filters that break ties by position
// or pick by index.
template <typename Keep>
void KeepWhere(std::vector<Card*>& list, Keep keep) {
    std::erase_if(list, [&](Card* card) { return !keep(card); });
}

// The list becomes the one card when it is a candidate, else empty.
void BecomeIfCandidate(std::vector<Card*>& list, Card* card) {
    // Looked up before the clear, which would otherwise wipe the list being searched.
    const bool candidate = card && Holds(list, card);
    list.clear();
    if (candidate) {
        list.push_back(card);
    }
}

// Unlike BecomeIfCandidate, this does not ask whether the card was in the list, so an acting card
// removed by an earlier filter can come back.
void BecomeActingCardIf(std::vector<Card*>& list, Card* actingCard, bool condition) {
    list.clear();
    if (condition) {
        list.push_back(actingCard);
    }
}

}  // namespace

std::vector<Card*> CardAbilityController::GetFilteredTargetCards(const std::vector<Card*>& cards,
                                                                 const CardAbility& cardAbility,
                                                                 Trigger abilityTrigger,
                                                                 bool isNextTurnPreview) {
    // Wraps the ability in an array of one, so that both overloads run the same passes. The array
    // has to live only as long as the call.
    const CardAbility* one[] = {&cardAbility};
    return GetFilteredTargetCards(cards, one, abilityTrigger, isNextTurnPreview);
}

std::vector<Card*> CardAbilityController::GetFilteredTargetCards(
    const std::vector<Card*>& cards, std::span<const CardAbility* const> cardAbilities,
    Trigger abilityTrigger, bool isNextTurnPreview) {
    std::vector<Card*> result;
    result.reserve(cards.size());
    // Works on a copy, so the caller's list stays as it was. Null entries are left out because the
    // tests below read the cards' fields without checking.
    for (Card* candidate : cards) {
        if (candidate) {
            result.push_back(candidate);
        }
    }
    GameBoardState* game = GameBoardState::Instance();
    static const std::vector<Card*> kNone;
    // Without a board the selection counts as empty. With one, this refers to the board's own list
    // rather than a copy.
    const std::vector<Card*>& selected = game ? game->selectedCards : kNone;
    Card* acting = card;
    const int actingIndex = SelectionIndex(selected, acting);
    const int selectedCount = static_cast<int>(selected.size());
    // Without an acting card nothing is a neighbour: the adjacent filters then empty the list,
    // while Specific_NotAdjacent removes nothing.
    auto isNeighbour = [acting](const Card* other) {
        return acting && other->IsOrthogonallyAdjacentTo(*acting);
    };

    // The list is not reset between abilities, so each ability filters what the one before it
    // left. Null abilities are skipped, and an empty span returns the non-null candidates
    // unfiltered.
    for (const CardAbility* ability : cardAbilities) {
        if (!ability) {
            continue;
        }
        const std::int32_t abilityIndex = IndexOfAbility(ability);
        // Pass 1: targets and selections, in filter order.
        for (Filter filter : ability->abilityTargetFilters) {
            switch (filter) {
                case Filter::Target_Card:
                    std::erase_if(result,
                                  [](Card* c) { return c->cardClass == CardClass::Player; });
                    break;
                case Filter::Target_Player:
                    // Replaces the list instead of narrowing it: the player card goes in even if
                    // it was no candidate, and what earlier filters left is lost. A
                    // Selection_Selected listed before this filter therefore has no effect, while
                    // one listed after it can still drop the player card. Without a player card
                    // the list stays empty.
                    result.clear();
                    if (game && game->playerCard) {
                        result.push_back(game->playerCard);
                    }
                    break;
                case Filter::Selection_Selected:
                    // In a next turn preview this filter is passed over and keeps everything.
                    // Selection_NotSelected has no such exception.
                    if (!isNextTurnPreview) {
                        KeepWhere(result, [&](Card* c) { return Holds(selected, c); });
                    }
                    break;
                case Filter::Selection_NotSelected:
                    KeepWhere(result, [&](Card* c) { return !Holds(selected, c); });
                    break;
                case Filter::Selection_Adjacent:
                    KeepWhere(result, isNeighbour);
                    break;
                case Filter::Selection_Same_Row:
                    KeepWhere(result, [acting](Card* c) { return acting && c->y == acting->y; });
                    break;
                case Filter::Selection_Same_Row_And_Column:
                    KeepWhere(result, [acting](Card* c) {
                        return acting && (c->y == acting->y || c->x == acting->x);
                    });
                    break;
                default:
                    break;
            }
        }
        // Passes 2 to 6: the groups that act as one set each.
        std::bitset<16> classes;
        // These sets hold enum values as bit positions. Both set() and test() throw
        // std::out_of_range for a position of 16 or more, so the class and type enums have to stay
        // within 0 to 15 or the bitsets have to grow.
        std::bitset<16> notClasses;
        std::bitset<16> types;
        std::vector<CardName> names;
        std::vector<CardName> containedNames;
        // The flags record that a group occurs at all, apart from what its set holds. Testing the
        // set for emptiness instead would let a filter with an unresolved name pass every card.
        bool hasClass = false;
        bool hasNotClass = false;
        bool hasType = false;
        bool hasName = false;
        bool hasNameContains = false;
        for (Filter filter : ability->abilityTargetFilters) {
            const FilterInfo& info = InfoOf(filter);
            switch (info.group) {
                case Group::Class:
                    hasClass = true;
                    if (info.cardClass) {
                        classes.set(static_cast<std::size_t>(*info.cardClass));
                    }
                    break;
                case Group::NotClass:
                    hasNotClass = true;
                    if (info.cardClass) {
                        notClasses.set(static_cast<std::size_t>(*info.cardClass));
                    }
                    break;
                case Group::Type:
                    hasType = true;
                    if (info.cardType) {
                        types.set(static_cast<std::size_t>(*info.cardType));
                    }
                    break;
                case Group::Name:
                    hasName = true;
                    names.insert(names.end(), info.cardNames.begin(), info.cardNames.end());
                    break;
                case Group::NameContains:
                    hasNameContains = true;
                    for (CardName cardName : info.cardNames) {
                        if (platform::Log::IsEnabled()) {
                            platform::Log::Message("Find Card Name: {} of group {}",
                                                   platform::EnumName(cardName),
                                                   platform::EnumName(filter));
                        }
                        containedNames.push_back(cardName);
                    }
                    break;
                default:
                    break;
            }
        }
        auto bit = [](auto value) { return static_cast<std::size_t>(value); };
        // Within a group one match is enough, but a card has to pass each group that occurs. Two
        // class filters and one type filter keep the cards of that type whose class is either of
        // the two.
        if (hasClass) {
            KeepWhere(result, [&](Card* c) { return classes.test(bit(c->cardClass)); });
        }
        if (hasNotClass) {
            // Here the set lists what to remove, so two Not_Class_ filters drop the cards of both
            // classes. An unresolved name adds no bit and removes nothing, whereas an unresolved
            // Class_ filter standing alone empties the list.
            std::erase_if(result, [&](Card* c) { return notClasses.test(bit(c->cardClass)); });
        }
        if (hasType) {
            KeepWhere(result, [&](Card* c) { return types.test(bit(c->cardType)); });
        }
        if (hasName) {
            KeepWhere(result, [&](Card* c) {
                return std::find(names.begin(), names.end(), c->cardName) != names.end();
            });
        }
        if (hasNameContains) {
            KeepWhere(result, [&](Card* c) {
                return std::find(containedNames.begin(), containedNames.end(), c->cardName) !=
                       containedNames.end();
            });
        }
        // Pass 7: the specific filters, in filter order.
        for (Filter filter : ability->abilityTargetFilters) {
            // Each filter sees the list as the previous one left it, so a pick and a test do not
            // commute. Specific_OneRandom followed by Specific_isFrozen picks first and may then
            // drop the picked card; the reverse order picks among frozen cards only. The filters
            // that GetFilteredTargetAbilities reads reach the default branch here and change
            // nothing.
            switch (filter) {
                case Filter::Specific_NotSelf:
                    std::erase(result, acting);
                    break;
                case Filter::Specific_Self:
                    KeepWhere(result, [acting](Card* c) { return c == acting; });
                    break;
                case Filter::Specific_HighestValue:
                    if (!result.empty()) {
                        // The stable sort settles ties in favour of the earlier candidate: healths
                        // of 3, 7 and 7 become 7, 7 and 3, and the resize keeps the seven that was
                        // listed first.
                        std::stable_sort(result.begin(), result.end(), [](Card* a, Card* b) {
                            return a->currentHealth() > b->currentHealth();
                        });
                        result.resize(1);
                    }
                    break;
                case Filter::Specific_One:
                    if (!result.empty()) {
                        // Held by reference so that a draw moves the generator itself on. A copy
                        // would leave it where it was and the next call would draw the same number
                        // again.
                        SubtractiveRandom& random = seededRandomForThisAbility
                                                        ? *seededRandomForThisAbility
                                                        : DefaultSeededRandom();
                        const std::int32_t ownID = acting ? acting->cardID : 0;
                        // The acting card is kept out of the draw only when the list has at least
                        // two entries; standing alone, it is the card chosen. The comparison goes
                        // by cardID rather than by pointer, so every entry with that ID is
                        // removed.
                        const bool holdsOwn =
                            std::any_of(result.begin(), result.end(),
                                        [ownID](Card* c) { return c->cardID == ownID; });
                        if (acting && holdsOwn && result.size() >= 2) {
                            std::erase_if(result, [ownID](Card* c) { return c->cardID == ownID; });
                        }
                        // The acting card listed twice and nothing else: no other card to pick.
                        if (result.empty()) {
                            break;
                        }
                        // The number drawn serves directly as an index, which relies on Next
                        // staying below its upper bound: 3 candidates allow 0, 1 or 2.
                        Card* chosen = result[static_cast<std::size_t>(
                            random.Next(0, static_cast<std::int32_t>(result.size())))];
                        result = {chosen};
                    }
                    break;
                case Filter::Specific_OneRandom:
                    if (!result.empty()) {
                        // Draws from the engine's random source instead of the ability's seeded
                        // one, and does not keep the acting card out as Specific_One does.
                        Card* chosen = result[static_cast<std::size_t>(
                            platform::EngineRandom::Range(0, static_cast<int>(result.size())))];
                        result = {chosen};
                    }
                    break;
                case Filter::Specific_TwoRandom: {
                    // Place of the acting card in the board's card list, used as the seed below.
                    // It stays -1 without a board or when the card is not in that list.
                    std::int32_t position = -1;
                    if (game) {
                        const auto at = std::find(game->cards.begin(), game->cards.end(), acting);
                        if (at != game->cards.end()) {
                            position = static_cast<std::int32_t>(at - game->cards.begin());
                        }
                    }
                    if (!result.empty()) {
                        // A new generator is built from the position each time, so the same
                        // position and the same number of candidates lead to the same two indexes.
                        // Evaluating the ability again does not shuffle its targets.
                        SubtractiveRandom random(position);
                        const auto count = static_cast<std::int32_t>(result.size());
                        Card* first = result[static_cast<std::size_t>(random.Next(0, count))];
                        // The second draw is independent of the first and may hit the same card,
                        // which then stands in the result twice. With a single candidate that is
                        // certain, so a non-empty list always turns into two entries.
                        Card* second = result[static_cast<std::size_t>(random.Next(0, count))];
                        result = {first, second};
                    }
                    break;
                }
                case Filter::Specific_isUnlocked:
                    KeepWhere(result, [](Card* c) { return c->isUnlocked; });
                    if (platform::Log::IsEnabled()) {
                        platform::Log::Message("Specific_isUnlocked: {}", result.size());
                    }
                    break;
                case Filter::Specific_hasDurability:
                    KeepWhere(result, [](Card* c) { return c->CheckIfHasDurability(); });
                    break;
                case Filter::Specific_hasCharge:
                    KeepWhere(result, [](Card* c) { return c->CheckIfHasCharge(); });
                    break;
                case Filter::Specific_After:
                    // When the acting card is not selected its index is -1, and every selected
                    // candidate passes. An unselected candidate is itself at -1 and never does.
                    KeepWhere(result,
                              [&](Card* c) { return SelectionIndex(selected, c) > actingIndex; });
                    break;
                case Filter::Specific_Before:
                    // An unselected candidate counts as -1, so it passes whenever the acting card
                    // is selected. With the acting card at index 2, candidates at -1, 0 and 1
                    // stay.
                    KeepWhere(result,
                              [&](Card* c) { return SelectionIndex(selected, c) < actingIndex; });
                    break;
                case Filter::Specific_Next:
                    // The bound keeps actingIndex + 1 inside the path. An unselected acting card
                    // at -1 is followed by the first selected card: with 3 selected, -1 < 2 holds
                    // and index 0 is taken. With nothing selected, -1 < -1 fails and the list is
                    // cleared.
                    if (actingIndex < selectedCount - 1) {
                        Card* next = selected[static_cast<std::size_t>(actingIndex + 1)];
                        BecomeIfCandidate(result, next);
                    } else {
                        result.clear();
                    }
                    break;
                case Filter::Specific_Previous:
                    // Index 0 has no predecessor and -1 means not selected, so both clear the
                    // list.
                    if (actingIndex >= 1) {
                        BecomeIfCandidate(result,
                                          selected[static_cast<std::size_t>(actingIndex - 1)]);
                    } else {
                        result.clear();
                    }
                    break;
                case Filter::Specific_Last:
                    // With 3 cards selected, an acting card at index 2 meets the condition, as 2 +
                    // 1 == 3. The result is then the acting card alone, whatever the candidates
                    // were.
                    BecomeActingCardIf(result, acting, actingIndex + 1 == selectedCount);
                    break;
                case Filter::Specific_First:
                    BecomeActingCardIf(result, acting, actingIndex == 0);
                    break;
                case Filter::Specific_First_Or_Last:
                    BecomeActingCardIf(result, acting,
                                       actingIndex == 0 || actingIndex + 1 == selectedCount);
                    break;
                case Filter::Specific_Adjacent:
                    KeepWhere(result, isNeighbour);
                    break;
                case Filter::Specific_NotAdjacent:
                    std::erase_if(result, isNeighbour);
                    break;
                case Filter::Specific_TriggerOnce:
                    // The whole list goes, not single cards: the question is whether the acting
                    // card has this ability's index among its activated ones, which does not
                    // depend on the candidate.
                    if (acting && Holds(acting->activatedAbilityIDs, abilityIndex)) {
                        result.clear();
                    }
                    break;
                case Filter::Specific_HasEnergy:
                    KeepWhere(result, [](Card* c) { return c->currentEnergy() > 0; });
                    break;
                case Filter::Specific_HealthAboveZero:
                    KeepWhere(result, [](Card* c) { return c->currentHealth() > 0; });
                    break;
                case Filter::Specific_isFrozen:
                    KeepWhere(result, [](Card* c) { return c->isFrozen; });
                    break;
                case Filter::Specific_isNotFrozen:
                    KeepWhere(result, [](Card* c) { return !c->isFrozen; });
                    break;
                case Filter::Specific_isShocked:
                    KeepWhere(result, [](Card* c) { return c->isShocked; });
                    break;
                case Filter::Specific_isNotShocked:
                    KeepWhere(result, [](Card* c) { return !c->isShocked; });
                    break;
                case Filter::Specific_isCursed:
                    KeepWhere(result, [](Card* c) { return c->hasCurse; });
                    break;
                case Filter::Specific_isNotCursed:
                    KeepWhere(result, [](Card* c) { return !c->hasCurse; });
                    break;
                case Filter::Specific_isBlocked:
                    KeepWhere(result, [](Card* c) { return c->isBlocked; });
                    break;
                case Filter::Specific_isNotBlocked:
                    KeepWhere(result, [](Card* c) { return !c->isBlocked; });
                    break;
                case Filter::Specific_isNotBurned:
                    KeepWhere(result, [](Card* c) { return !c->hasBurn; });
                    break;
                case Filter::Specific_IsBleed:
                    KeepWhere(result, [](Card* c) { return c->hasBleed; });
                    break;
                case Filter::Specific_hasKeyword_Consume:
                    KeepWhere(result, [](Card* c) { return HoldsAction(*c, {Action::Consume}); });
                    break;
                case Filter::Specific_Rest:
                    // The filter lets its targets through only while the acting card is outside
                    // the selected path; once it is part of the path, nothing is left.
                    if (actingIndex >= 0) {
                        result.clear();
                    }
                    break;
                case Filter::Specific_CanAttack: {
                    // Collected in a second list because a card is added once for each matching
                    // ability. A card with two damage abilities stands in it twice and so has
                    // double weight in a random pick listed later.
                    std::vector<Card*> attackers;
                    for (Card* c : result) {
                        if (!c->cardAbilities) {
                            continue;
                        }
                        for (const CardAbility& own : *c->cardAbilities) {
                            if (own.abilityActionType == Action::DealDamage ||
                                own.abilityActionType == Action::DealRandomDamage ||
                                own.abilityActionType == Action::DealDamageAndGainHealth) {
                                attackers.push_back(c);
                            }
                        }
                    }
                    result = std::move(attackers);
                    break;
                }
                case Filter::Specific_TriggeredAbility:
                    // Depends only on the trigger passed in by the caller: PassiveTrigger leaves
                    // the list alone and every other trigger clears it.
                    if (abilityTrigger != Trigger::PassiveTrigger) {
                        result.clear();
                    }
                    break;
                case Filter::Specific_NotAlreadyAffected:
                    // One record from the acting card is enough to drop a candidate, whichever
                    // ability made it. CheckIfTargetCardWasAffectedByThisAbilityAlready is
                    // narrower and compares the ability index too.
                    std::erase_if(result, [acting](Card* c) {
                        return std::any_of(c->affectedByCards.begin(), c->affectedByCards.end(),
                                           [acting](const std::shared_ptr<AffectedCardData>& r) {
                                               return r->affectingCard.Get() == acting;
                                           });
                    });
                    break;
                default:
                    break;
            }
        }
        if (platform::Log::IsEnabled() && acting) {
            platform::Log::Message(
                "{} filters target cards for ability {} ({}) and found: {} cards.", acting->name,
                platform::EnumName(ability->abilityActionType), abilityIndex, result.size());
        }
    }
    return result;
}

// Walks the filters in order and appends the abilities each one names, so the result follows
// filter order and may hold an ability twice. The pointers lead into the caller's vector and
// become invalid once it reallocates. Filters that concern cards are ignored.
std::vector<CardAbility*> CardAbilityController::GetFilteredTargetAbilities(
    std::vector<CardAbility>& cardAbilitiesToSearchIn, const CardAbility& cardAbilityToSearchFrom) {
    if (platform::Log::IsEnabled()) {
        platform::Log::Message("Find Abilities");
    }
    std::vector<CardAbility*> result;
    // A position past the end adds nothing, so asking for the fifth ability of a list of three
    // leaves the result as it is.
    auto at = [&](std::size_t position) {
        if (position < cardAbilitiesToSearchIn.size()) {
            result.push_back(&cardAbilitiesToSearchIn[position]);
        }
    };
    // A copy: the search list may be the very list the filters are read from.
    const std::vector<Filter> filters = cardAbilityToSearchFrom.abilityTargetFilters;
    for (Filter filter : filters) {
        switch (filter) {
            case Filter::Specific_AllAbilities:
                // Drops what earlier filters added, so that those abilities are not listed twice.
                // Filters listed after this one still append.
                result.clear();
                for (CardAbility& ability : cardAbilitiesToSearchIn) {
                    result.push_back(&ability);
                }
                break;
            case Filter::Specific_FirstAbility:
                at(0);
                break;
            case Filter::Specific_SecondAbility:
                at(1);
                break;
            case Filter::Specific_ThirdAbility:
                at(2);
                break;
            case Filter::Specific_FourthAbility:
                at(3);
                break;
            case Filter::Specific_FifthAbility:
                at(4);
                break;
            case Filter::Specific_DealDamageAbility:
                for (CardAbility& ability : cardAbilitiesToSearchIn) {
                    // Matches DealDamage alone; the other damage actions that Specific_CanAttack
                    // accepts do not count here.
                    if (ability.abilityActionType == Action::DealDamage) {
                        result.push_back(&ability);
                    }
                }
                break;
            default:
                break;
        }
    }
    if (platform::Log::IsEnabled()) {
        platform::Log::Message("Found: {}", result.size());
    }
    return result;
}

// Looks for a record on the target that names both this controller's card and the ability index,
// then applies two exceptions that turn a hit back into false. It is more than a query: finding an
// aura record also marks and updates the acting card.
bool CardAbilityController::CheckIfTargetCardWasAffectedByThisAbilityAlready(
    Card* targetCard, std::int32_t abilityIndex) {
    if (!targetCard || !card) {
        return false;
    }
    const auto& records = targetCard->affectedByCards;
    // Only the first matching record is judged. Its trigger type and attaching card decide the
    // outcome even if a later record matches as well.
    const auto first = std::find_if(
        records.begin(), records.end(), [&](const std::shared_ptr<AffectedCardData>& record) {
            return record->affectingCard.Get() == card && record->abilityIndex == abilityIndex;
        });
    const bool found = first != records.end();
    // Runs before the exceptions below, so the acting card is marked as activated and updated even
    // when the method goes on to return false.
    if (found && (*first)->triggerType == Trigger::Aura) {
        card->wasActivated = true;
        card->UpdateCard();
    }
    bool result = found;
    // The index is checked against the card's ability list before it is used, so a negative or too
    // large one just means that the ability may not trigger repeatedly.
    const bool multiple = card->cardAbilities && abilityIndex >= 0 &&
                          static_cast<std::size_t>(abilityIndex) < card->cardAbilities->size() &&
                          HasFilter((*card->cardAbilities)[static_cast<std::size_t>(abilityIndex)],
                                    Filter::Specific_CanTriggerMultipleTimes);
    // An ability with Specific_CanTriggerMultipleTimes never counts as already applied. Otherwise
    // a record that names a card which attached the ability does not count either, so true is left
    // for a plain record without such a card.
    if (multiple) {
        result = false;
    } else if (found && (*first)->cardThatAttachedAbility != platform::ObjectRef<Card>{}) {
        result = false;
    }
    if (platform::Log::IsEnabled()) {
        platform::Log::Message("Check: {} was already affected: {} by {}", targetCard->name,
                               result ? "True" : "False", card->name);
    }
    return result;
}

// Compares the selected path step by step with the shape chosen by symbolID, and needs the same
// cards in the same order, not merely the same places.
bool CardAbilityController::GetHiddenSymbol(std::int32_t symbolID) {
    struct Place {
        std::int32_t x;
        std::int32_t y;
    };
    using Symbol = std::array<Place, 7>;
    // Each row lists x and y in the order of selection, all within 0 to 2, and its position in the
    // table is its symbolID. Direction matters: rows 2 and 5 cover the same seven places in
    // opposite order, so a path that fits one fails the other.
    static constexpr std::array<Symbol, 8> kSymbols{{
        {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
        {{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}},
        {{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {{{2, 2}, {1, 2}, {0, 2}, {1, 1}, {2, 0}, {1, 0}, {0, 0}}},
        {{{0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}}},
        {{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {1, 2}}},
    }};
    if (platform::Log::IsEnabled()) {
        platform::Log::Message("Check Symbol with id {}", symbolID);
    }
    GameBoardState* game = GameBoardState::Instance();
    // Valid ids are 0 to 7. The range is checked before the id is turned into an index.
    if (!game || symbolID < 0 || symbolID >= static_cast<std::int32_t>(kSymbols.size())) {
        return false;
    }
    const Symbol& symbol = kSymbols[static_cast<std::size_t>(symbolID)];
    const std::vector<Card*>& path = game->selectedCards;
    // The length has to be exactly seven, so a path that draws the shape and then goes on does not
    // match. The check also keeps path[k] in range in the loop below.
    if (path.size() != symbol.size()) {
        return false;
    }
    for (std::size_t k = 0; k < symbol.size(); ++k) {
        // The null test comes first, so an empty slot in the path counts as a mismatch instead of
        // being read.
        if (!path[k] || path[k]->x != symbol[k].x || path[k]->y != symbol[k].y) {
            return false;
        }
    }
    return true;
}
