// Chest and lock puzzle actions: keys, path-order locks, fragments, the soul chest and the hidden
// symbols.
//
// A chest keeps its progress in its ability amounts (the counter of successes, the wanted path
// length, the index of the direction due, the souls left). Every change is written to the live
// abilities and to both copies of the card's data, so a chest rebuilt from its data or resumed
// from a saved run carries on where it was.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/CardFamilySupport.h"
#include "abilities/actions/PuzzleRules.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "run/GameBoardState.h"
#include "view/CardUI.h"
#include "view/Debris.h"
#include "view/UIUtility.h"

namespace {

using card_family::Trace;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using CardName = Card::CardName;

std::vector<CardAbility>* LiveAbilities(Card& card) {
    return card.cardAbilities ? &*card.cardAbilities : nullptr;
}

// The three lists a puzzle value is written to: the live abilities, then the current and the
// original data's.
std::array<std::vector<CardAbility>*, 3> AbilityCopies(Card& card) {
    return {LiveAbilities(card),
            card.currentCardData && card.currentCardData->cardAbilities
                ? &*card.currentCardData->cardAbilities
                : nullptr,
            card.originalCardData && card.originalCardData->cardAbilities
                ? &*card.originalCardData->cardAbilities
                : nullptr};
}

CardAbility* FirstOf(std::vector<CardAbility>* abilities, Action action) {
    if (!abilities) {
        return nullptr;
    }
    const auto found =
        std::find_if(abilities->begin(), abilities->end(),
                     [&](const CardAbility& a) { return a.abilityActionType == action; });
    return found == abilities->end() ? nullptr : &*found;
}

// The amount of the card's first live ability of the action; -1 when it has none.
std::int32_t FirstAmount(Card& card, Action action) {
    const CardAbility* ability = FirstOf(LiveAbilities(card), action);
    return ability ? ability->abilityActionAmount : -1;
}

// Sets the amount of the first ability of the action in all three lists.
void SetFirstAmountEverywhere(Card& card, Action action, std::int32_t amount) {
    for (std::vector<CardAbility>* abilities : AbilityCopies(card)) {
        if (CardAbility* ability = FirstOf(abilities, action)) {
            ability->abilityActionAmount = amount;
        }
    }
}

// The unlock counter of the card rises by one, in every list that holds it at the same place.
void IncreaseUnlockCounter(Card& card, bool withTrace) {
    std::vector<CardAbility>* live = LiveAbilities(card);
    if (!live) {
        return;
    }
    const auto copies = AbilityCopies(card);
    for (std::size_t j = 0; j < live->size(); ++j) {
        CardAbility& ability = (*live)[j];
        if (ability.abilityActionType != Action::IncreaseUnlockCounter) {
            continue;
        }
        if (withTrace) {
            Trace("-> {}", ability.abilityActionAmount);
        }
        ++ability.abilityActionAmount;
        if (withTrace) {
            Trace("-> {}", ability.abilityActionAmount);
        }
        for (std::size_t copy = 1; copy < copies.size(); ++copy) {
            std::vector<CardAbility>* list = copies[copy];
            if (list && j < list->size() &&
                (*list)[j].abilityActionType == Action::IncreaseUnlockCounter) {
                (*list)[j].abilityActionAmount = ability.abilityActionAmount;
            }
        }
    }
}

std::int32_t Counter(Card& card) {
    return FirstAmount(card, Action::IncreaseUnlockCounter);
}

// The selected cards of that name, in path order.
std::vector<Card*> SelectedNamed(const GameBoardState& game, CardName cardName) {
    std::vector<Card*> found;
    for (Card* card : game.selectedCards) {
        if (card && card->cardName == cardName) {
            found.push_back(card);
        }
    }
    return found;
}

// The code of the step into the card from the card selected just before it; -1 for the first
// card of the path or a card off the path.
std::int32_t StepIntoCode(const GameBoardState& game, const Card* card) {
    const auto at = std::find(game.selectedCards.begin(), game.selectedCards.end(), card);
    if (at == game.selectedCards.end() || at == game.selectedCards.begin() || !*(at - 1)) {
        return -1;
    }
    const Card& previous = **(at - 1);
    return puzzle_rules::DirectionCode(previous.x, previous.y, card->x, card->y);
}

// ---- Keys and path-order locks ----

platform::Routine CoUnlock(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || target->isShocked || run.IsAlreadyAffected(target)) {
            continue;
        }
        const bool wasUnlocked = target->isUnlocked;
        const bool wasSpent = run.card->canKill;
        target->isUnlocked = true;
        AbilityRun::Redraw(target);
        run.WriteRecordPair(target).Both([&](AffectedCardData& r) {
            r.targetFlagWasSet = wasUnlocked;
            r.actingFlagWasSet = wasSpent;
        });
        run.Activate();
        AbilityRun::Redraw(run.card);
        if (run.card->cardName == CardName::Thief) {
            if (target->cardUI) {
                target->cardUI->ToggleTreasureHighlight(true);
            }
        } else {
            // The key is spent.
            run.card->canKill = true;
        }
    }
    co_return;
}

platform::Routine CoRevokeUnlock(CardAbilityController& controller,
                                 std::shared_ptr<AffectedCardData> record, bool) {
    Card* card = controller.card;
    Card* target = record->targetCard.Get();
    if (!card || !card_family::RevokedAbility(controller, *record)) {
        co_return;
    }
    if (target && !record->targetFlagWasSet) {
        target->isUnlocked = false;
        AbilityRun::Redraw(target);
        if (card->cardName == CardName::Thief && target->cardUI) {
            target->cardUI->ToggleTreasureHighlight(false);
        }
    }
    if (!record->actingFlagWasSet) {
        card->canKill = false;
    }
}

template <bool Card::*flag>
platform::Routine CoSelectableLock(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const bool wasSet = target->*flag;
        target->*flag = true;
        AbilityRun::Redraw(target);
        run.WriteRecordPair(target).Both([&](AffectedCardData& r) { r.targetFlagWasSet = wasSet; });
        run.Activate();
    }
    co_return;
}

template <bool Card::*flag>
platform::Routine CoRevokeSelectableLock(CardAbilityController& controller,
                                         std::shared_ptr<AffectedCardData> record, bool) {
    Card* target = record->targetCard.Get();
    if (target && card_family::RevokedAbility(controller, *record) && !record->targetFlagWasSet) {
        target->*flag = false;
        AbilityRun::Redraw(target);
    }
    co_return;
}

// ---- Fragments ----

// Two key fragments taken together become the key, once.
platform::Routine CoCombineKeyFragments(AbilityRun& run) {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || run.card->canKill) {
        co_return;
    }
    std::vector<Card*> fragments;
    for (Card* card : SelectedNamed(*game, CardName::KeyFragment)) {
        if (!card->isShocked) {
            fragments.push_back(card);
        }
    }
    if (static_cast<std::int32_t>(fragments.size()) != run.Amount() + 1) {
        co_return;
    }
    for (Card* fragment : fragments) {
        fragment->canKill = true;
    }
    if (game->boardController) {
        co_await game->boardController->CoAddNewCardWithName(CardName::AssembledKey, nullptr, false,
                                                             true);
    }
}

// The map fragments combine into a chest when each of them, except the path's first card, was
// entered from the direction it wants.
platform::Routine CoCheckSelectedDirectionForCombine(AbilityRun& run) {
    GameBoardState* game = GameBoardState::Instance();
    if (!game || run.card->canKill) {
        co_return;
    }
    const std::int32_t wanted = FirstAmount(*run.card, Action::CheckAmountOfMapFragments);
    const std::vector<Card*> fragments = SelectedNamed(*game, CardName::MapFragment);
    if (static_cast<std::int32_t>(fragments.size()) != wanted) {
        co_return;
    }
    int recorded = 0;
    bool allMatched = true;
    for (std::size_t q = 0; q < fragments.size(); ++q) {
        Card* fragment = fragments[q];
        if (!game->selectedCards.empty() && game->selectedCards.front() == fragment) {
            continue;
        }
        const std::int32_t code = StepIntoCode(*game, fragment);
        bool matched = false;
        if (fragment->cardAbilities) {
            for (const CardAbility& ability : *fragment->cardAbilities) {
                if (ability.abilityActionType != Action::CheckSelectedDirectionForCombine) {
                    continue;
                }
                Trace("Map Fragment: {} dir: {} and needed: {}", q, code,
                      ability.abilityActionAmount);
                matched = matched || code == ability.abilityActionAmount;
            }
        }
        ++recorded;
        allMatched = allMatched && matched;
    }
    const bool anyShocked = std::any_of(fragments.begin(), fragments.end(),
                                        [](const Card* card) { return card->isShocked; });
    if (recorded != 3 || !allMatched || anyShocked) {
        co_return;
    }
    for (Card* fragment : fragments) {
        fragment->canKill = true;
    }
    if (game->boardController) {
        co_await game->boardController->CoAddNewCardWithName(CardName::Chest, nullptr, false, true);
    }
}

// ---- Counting locks ----

// Each monster killed next to the soul chest takes one soul; at none the chest breaks its
// chain and the board shakes.
platform::Routine CoCheckDefeatedAdjacentEnemies(AbilityRun& run) {
    const platform::ObjectRef<Card> self(run.card);
    std::vector<platform::ObjectRef<Card>> held(run.filteredTargetCards.begin(),
                                                run.filteredTargetCards.end());
    for (std::size_t i = 0; i < held.size() && self; ++i) {
        Card* target = held[i].Get();
        CardAbility* ability = run.Ability();
        if (!target || !ability) {
            continue;
        }
        const Action action = ability->abilityActionType;
        --ability->abilityActionAmount;
        for (std::size_t copy = 1; copy < 3; ++copy) {
            if (CardAbility* saved = FirstOf(AbilityCopies(*target)[copy], action)) {
                --saved->abilityActionAmount;
            }
        }
        const std::int32_t souls = ability->abilityActionAmount;
        if (souls >= 0 && run.card->cardUI) {
            // The soul at that index is freed; the last one bursts the chains.
            run.card->cardUI->UpdateSoulChestUI(souls);
        }
        if (souls == 0) {
            if (GameBoardState* game = GameBoardState::Instance()) {
                game->StartRoutine(UIUtility::CoShake(8, 0.2f, game->GameAnchor), "CoShake");
            }
            co_await platform::WaitForSeconds{1.0f};
            if (!self) {
                co_return;
            }
            ability = run.Ability();
        }
        if (ability && ability->abilityActionAmount < 0) {
            ability->abilityActionAmount = 0;
            if (held[i]) {
                for (std::size_t copy = 1; copy < 3; ++copy) {
                    if (CardAbility* saved = FirstOf(AbilityCopies(*target)[copy], action)) {
                        saved->abilityActionAmount = 0;
                    }
                }
            }
        }
        AbilityRun::Redraw(run.card);
    }
}

// A counter that has reached the ability's goal opens the card. The filters name which of the
// target's abilities holds the counter; without one, or when the target lacks it, nothing opens.
platform::Routine CoUnlockWhenTargetAbilityAmountEquals(AbilityRun& run) {
    static constexpr std::array<std::pair<Filter, std::size_t>, 4> kChoices{{
        {Filter::Specific_FirstAbility, 0},
        {Filter::Specific_SecondAbility, 1},
        {Filter::Specific_ThirdAbility, 2},
        {Filter::Specific_FourthAbility, 3},
    }};
    std::optional<std::size_t> chosen;
    for (const auto& [filter, index] : kChoices) {
        if (run.HasFilter(filter)) {
            chosen = index;
        }
    }
    if (!chosen) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || !target->cardAbilities || *chosen >= target->cardAbilities->size()) {
            continue;
        }
        if ((*target->cardAbilities)[*chosen].abilityActionAmount == run.Amount()) {
            AbilityRun::Redraw(target);
            target->isUnlocked = true;
        }
    }
}

// The altar takes one of the player's own cards of the path and opens.
platform::Routine CoDestroyRandomPlayerCardToUnlock(AbilityRun& run) {
    GameBoardState* game = GameBoardState::Instance();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !progress || !progress->currentPlayerDeck) {
        co_return;
    }
    const auto& deck = progress->currentPlayerDeck->cards;
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        for (const auto& entry : deck) {
            Trace("Deck: {}", platform::EnumName(entry.card.cardName));
        }
        std::vector<Card*> candidates;
        for (Card* card : game->selectedCards) {
            const bool fromDeck =
                card && std::any_of(deck.begin(), deck.end(), [&](const auto& entry) {
                    return entry.card.cardName == card->cardName;
                });
            if (fromDeck) {
                Trace("Candidate: {}", card->name);
                candidates.push_back(card);
            }
        }
        if (candidates.empty()) {
            continue;
        }
        const int pick = platform::EngineRandom::Range(0, static_cast<int>(candidates.size()));
        candidates[static_cast<std::size_t>(pick)]->canKill = true;
        run.card->isUnlocked = true;
    }
    co_return;
}

// The number lock: a path of the wanted length counts a success and asks for another length.
platform::Routine CoCheckSelectedCardsAmountForUnlock(AbilityRun& run) {
    GameBoardState* game = GameBoardState::Instance();
    if (!game) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        const auto length = static_cast<std::int32_t>(game->selectedCards.size());
        if (!target || length != run.Amount()) {
            continue;
        }
        Trace("Unlocked: {}", length);
        Trace("Lock: {}", Counter(*target));
        IncreaseUnlockCounter(*target, true);
        Trace("Lock: {}", Counter(*target));
        if (Counter(*target) <= 3) {
            std::vector<std::int32_t> lengths = {3, 4, 5, 6, 7, 8};
            std::erase(lengths, run.Amount());
            const int pick = platform::EngineRandom::Range(0, static_cast<int>(lengths.size()));
            SetFirstAmountEverywhere(*target, Action::CheckSelectedCardsAmountForUnlock,
                                     lengths[static_cast<std::size_t>(pick)]);
            AbilityRun::Redraw(target);
        }
        target->cantDiscard = true;
        Trace("Lock: {}", Counter(*target));
    }
    co_return;
}

// One lock of the mechanical chest bursts open: a flash at the lock and a handful of debris.
void BurstLock(GameBoardState& game, const platform::Sprite* lock) {
    if (!lock) {
        return;
    }
    const platform::Vector3 at = lock->position();
    card_family::ShowEffectBriefly("ChestOpenParticle", game.BoardAnchor, at,
                                   lock->sortingOrder + 1, 0.6f);
    const int pieces = platform::CosmeticRandom::Range(5, 10);
    for (int made = 0; made < pieces; ++made) {
        auto* piece = platform::ObjectPool::Get("Game").Spawn<Debris>("Debris", game.BoardAnchor);
        if (!piece) {
            break;
        }
        piece->SetPosition(at);
        piece->sprite->sortingOrder = lock->sortingOrder + 2;
        piece->shadow->sortingOrder = lock->sortingOrder + 1;
        piece->debrisType = Debris::DebrisType::normal;
        piece->Display(true, made);
    }
}

// The mechanical lock: the path enters the chest from the direction due, and the next one is
// due. Once every direction has been matched there is none left to match.
platform::Routine CoCheckSelectedDirectionForUnlock(AbilityRun& run) {
    GameBoardState* game = GameBoardState::Instance();
    if (!game) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target) {
            continue;
        }
        const std::int32_t code = StepIntoCode(*game, target);
        const std::int32_t due = run.Amount();
        Trace("Unlocked: {}", due);
        Trace("selected dir : {}", code);
        const auto& directions = run.card->unlockDirectionsForMechanicalChest;
        if (due < 0 || static_cast<std::size_t>(due) >= directions.size()) {
            continue;
        }
        const std::int32_t wanted = directions[static_cast<std::size_t>(due)];
        Trace("dir needed : {}", wanted);
        if (code != wanted) {
            continue;
        }
        Trace("Lock: {}", Counter(*target));
        IncreaseUnlockCounter(*target, true);
        const std::int32_t k = FirstAmount(*target, Action::CheckSelectedDirectionForUnlock);
        Trace("CURRENT Unlock INDEX: {}", k);
        if (Counter(*target) <= 3) {
            SetFirstAmountEverywhere(*target, Action::CheckSelectedDirectionForUnlock, k + 1);
            Trace("Next Unlock INDEX: {}", k + 1);
        }
        Trace("Mlock Index: {}", k);
        const auto& own = target->unlockDirectionsForMechanicalChest;
        if (target->cardUI && k >= 0 && static_cast<std::size_t>(k) < own.size()) {
            const std::int32_t lockCode = own[static_cast<std::size_t>(k)];
            if (lockCode >= 0 && lockCode < 4) {
                BurstLock(*game, target->cardUI->mLocks[static_cast<std::size_t>(lockCode)]);
            }
        }
        AbilityRun::Redraw(target);
        target->cantDiscard = true;
        Trace("Lock: {}", Counter(*target));
    }
    co_return;
}

// The hidden symbol: the path drawn is the chest's symbol.
platform::Routine CoCheckSymbolForUnlock(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        Trace("Check Symbol");
        if (!target || !CardAbilityController::GetHiddenSymbol(run.Amount())) {
            continue;
        }
        IncreaseUnlockCounter(*target, false);
        target->cantDiscard = true;
        AbilityRun::Redraw(target);
    }
    co_return;
}

}  // namespace

void RegisterPuzzleActions(AbilityActionTable& table) {
    table.Claim(AbilityActionTable::Family::Puzzles,
                {Action::Unlock, Action::LastSelectableCard, Action::FirstSelectableCard,
                 Action::CombineKeyFragments, Action::CheckDefeatedAdjacentEnemies,
                 Action::UnlockWhenTargetAbilityAmountEqualsThisAbilityAmount,
                 Action::DestroyRandomPlayerCardToUnlock, Action::CheckSelectedCardsAmountForUnlock,
                 Action::CheckSelectedDirectionForUnlock, Action::CheckSymbolForUnlock,
                 Action::CheckSelectedDirectionForCombine});
    table.Add(Action::Unlock, &CoUnlock, &CoRevokeUnlock);
    table.Add(Action::FirstSelectableCard, &CoSelectableLock<&Card::isFirstSelectable>,
              &CoRevokeSelectableLock<&Card::isFirstSelectable>);
    table.Add(Action::LastSelectableCard, &CoSelectableLock<&Card::isLastSelectable>,
              &CoRevokeSelectableLock<&Card::isLastSelectable>);
    table.Add(Action::CombineKeyFragments, &CoCombineKeyFragments, nullptr);
    table.Add(Action::CheckSelectedDirectionForCombine, &CoCheckSelectedDirectionForCombine,
              nullptr);
    table.Add(Action::CheckDefeatedAdjacentEnemies, &CoCheckDefeatedAdjacentEnemies, nullptr);
    table.Add(Action::UnlockWhenTargetAbilityAmountEqualsThisAbilityAmount,
              &CoUnlockWhenTargetAbilityAmountEquals, nullptr);
    table.Add(Action::DestroyRandomPlayerCardToUnlock, &CoDestroyRandomPlayerCardToUnlock, nullptr);
    table.Add(Action::CheckSelectedCardsAmountForUnlock, &CoCheckSelectedCardsAmountForUnlock,
              nullptr);
    table.Add(Action::CheckSelectedDirectionForUnlock, &CoCheckSelectedDirectionForUnlock, nullptr);
    table.Add(Action::CheckSymbolForUnlock, &CoCheckSymbolForUnlock, nullptr);
}
