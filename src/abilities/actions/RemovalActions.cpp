// Removal, turn-flow and menu actions: cards destroyed, consumed or discarded, the leap, the
// exit, and the draft and treasure menus opened in the middle of a turn.
#include <algorithm>
#include <string>

#include "abilities/CardAbilityController.h"
#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/CardFamilySupport.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "progression/CardDraftMenuController.h"
#include "progression/TavernCharacterAnimationController.h"
#include "progression/TavernRewardMenuController.h"
#include "progression/TreasureRewardMenuController.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "view/CardUI.h"
#include "view/StandInMenu.h"
#include "view/UIController.h"

namespace {

using card_family::Trace;
using Action = CardAbility::AbilityActionType;
using Trigger = CardAbility::AbilityTrigger;
using CardName = Card::CardName;

// Marks every target that can be destroyed to leave play at the turn's resolution. Each mark
// is recorded, so that taking the acting card off the path takes its marks back: a potion
// tapped and tapped away again is not used up at the turn's end.
void MarkToDestroy(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || target->isIndestructible) {
            continue;
        }
        const bool wasMarked = target->canKill;
        target->canKill = true;
        run.WriteRecordPair(target).Both(
            [&](AffectedCardData& r) { r.targetFlagWasSet = wasMarked; });
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
}

// A bomb that was looted has turned into its content and destroys nothing.
platform::Routine CoDestroy(AbilityRun& run) {
    if (!run.card->wasLooted) {
        MarkToDestroy(run);
    }
    co_return;
}

platform::Routine CoConsume(AbilityRun& run) {
    Trace("{} tiggers Consume.", run.card->name);
    MarkToDestroy(run);
    co_return;
}

// The mark of the record goes again (for a card that consumes itself, the acting card's),
// unless the card was marked already before.
platform::Routine CoRevokeDestroy(CardAbilityController& controller,
                                  std::shared_ptr<AffectedCardData> record, bool) {
    Card* target = record->targetCard.Get();
    if (target && card_family::RevokedAbility(controller, *record) && !record->targetFlagWasSet) {
        target->canKill = false;
        AbilityRun::Redraw(controller.card);
    }
    co_return;
}

// From now until the turn ends the path may go on to a card that is not adjacent.
platform::Routine CoLeap(AbilityRun& run) {
    GameController* game = GameController::Instance();
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        bool couldLeap = false;
        if (game && game->interactionController) {
            couldLeap = game->interactionController->canLeap;
            game->interactionController->canLeap = true;
        }
        run.WriteRecordPair(run.filteredTargetCards[i]).Both([&](AffectedCardData& r) {
            r.targetFlagWasSet = couldLeap;
        });
        run.Activate();
    }
    co_return;
}

platform::Routine CoRevokeLeap(CardAbilityController& controller,
                               std::shared_ptr<AffectedCardData> record, bool) {
    GameController* game = GameController::Instance();
    if (!game || !game->interactionController ||
        !card_family::RevokedAbility(controller, *record)) {
        co_return;
    }
    // A leap taken before this one keeps the path open.
    if (!record->targetFlagWasSet) {
        game->interactionController->canLeap = false;
    }
    co_return;
}

// The exit is taken: the turn ends with the tavern's completion. The pair lies on the player
// card, and the already-affected check is made there too, so that a second run of the exit
// writes no second pair.
platform::Routine CoExit(AbilityRun& run) {
    GameController* game = GameController::Instance();
    Card* player = game ? game->playerCard : nullptr;
    if (!player) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        if (run.IsAlreadyAffected(player)) {
            continue;
        }
        game->exitWasActivated = true;
        run.WriteRecordPair(player);
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
}

// Whether the player card holds the pair of another exit than the record's.
bool AnotherExitStands(const Card& player, const std::shared_ptr<AffectedCardData>& record) {
    for (const auto& other : player.affectedByCards) {
        const bool samePair = other == record || (other->affectingCard == record->affectingCard &&
                                                  other->abilityIndex == record->abilityIndex &&
                                                  other->triggerType == record->triggerType &&
                                                  other->selectionStep == record->selectionStep);
        if (other->actionType == Action::Exit && !samePair) {
            return true;
        }
    }
    return false;
}

// The exit is no longer taken, unless another exit's pair still lies on the player card: two
// exits on one path share the one flag, and taking one of them back leaves the other.
platform::Routine CoRevokeExit(CardAbilityController&, std::shared_ptr<AffectedCardData> record,
                               bool) {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    const bool anotherExitStands = game->playerCard && AnotherExitStands(*game->playerCard, record);
    game->exitWasActivated = anotherExitStands;
}

// The card is singled out on the board before it goes: the others lose their highlight, it
// rises into its selected pose, and after a moment the acting card points at it.
platform::Routine CoSingleOut(GameController& game, Card* card) {
    for (Card* other : game.cards) {
        if (other && other->cardUI && other->cardID != card->cardID) {
            other->cardUI->ToggleSelectionHighlight(false, false, false);
        }
    }
    if (card->cardUI) {
        card->cardUI->ToggleSelectionHighlight(true, false, false);
        co_await card->cardUI->CoToggleSelection(true, 0.2f, false);
    }
    co_await platform::WaitForSeconds{0.8f};
}

// Takes the card off the grid onto the discard pile, after its own discard abilities.
platform::Routine CoRemoveFromGrid(AbilityRun& run, Card* card) {
    GameController* game = GameController::Instance();
    const platform::ObjectRef<Card> held(card);
    if (card->HasAbilityWithTrigger(Trigger::OnDiscard)) {
        co_await run.CoTriggerNested(card, Trigger::OnDiscard, nullptr, nullptr, 0);
    }
    if (!held || !game) {
        co_return;
    }
    if (card->x >= 0 && card->x < 3 && card->y >= 0 && card->y < 3 &&
        game->cardGrid[static_cast<std::size_t>(card->x)][static_cast<std::size_t>(card->y)] ==
            card) {
        game->cardGrid[static_cast<std::size_t>(card->x)][static_cast<std::size_t>(card->y)] =
            nullptr;
    }
    std::erase(game->cards, card);
    co_await card->CoClearStates(true, false);
    co_await game->CoDiscard(card, true);
    if (game->uiController) {
        game->uiController->UpdateUI();
    }
    if (game->boardController && held) {
        co_await game->boardController->CoMoveCardToDiscardPile(card, false);
    }
}

// A few random targets, never the exit, are singled out and discarded one after the other.
// When fewer targets than the amount remain, the discards stop after the last one.
platform::Routine CoDiscardAmountOfRandomCards(AbilityRun& run) {
    GameController* game = GameController::Instance();
    if (!game || run.IsAlreadyAffected(run.card)) {
        co_return;
    }
    const platform::ObjectRef<Card> self(run.card);
    std::vector<Card*> targets = run.filteredTargetCards;
    ExtensionMethods::Shuffle(targets);
    std::erase_if(targets, [](const Card* card) { return card->cardName == CardName::Exit; });
    std::vector<platform::ObjectRef<Card>> held(targets.begin(), targets.end());
    for (std::size_t i = 0; static_cast<std::int32_t>(i) < run.Amount() && i < held.size(); ++i) {
        Card* card = held[i].Get();
        if (!card) {
            continue;
        }
        co_await CoSingleOut(*game, card);
        if (!held[i] || !self) {
            continue;
        }
        run.PathParticle(card, "#ColorWhite");
        co_await platform::WaitForSeconds{0.4f};
        if (held[i]) {
            co_await CoRemoveFromGrid(run, card);
        }
    }
    if (!self) {
        co_return;
    }
    run.WriteRecordPair(run.card);
    run.Activate();
    AbilityRun::Redraw(run.card);
}

// Each target leaves the grid; a fly carrying others off shows itself on each.
platform::Routine CoDiscard(AbilityRun& run) {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    const platform::ObjectRef<Card> self(run.card);
    std::vector<platform::ObjectRef<Card>> held(run.filteredTargetCards.begin(),
                                                run.filteredTargetCards.end());
    for (std::size_t i = 0; i < held.size() && self; ++i) {
        Card* card = held[i].Get();
        if (!card || run.IsAlreadyAffected(card)) {
            continue;
        }
        if (run.card->cardName == CardName::AnnoyingFly && card->cardID != run.card->cardID) {
            co_await CoSingleOut(*game, card);
            if (!held[i] || !self) {
                continue;
            }
            const platform::Vector3 at = card->position();
            const int order =
                card->cardUI && card->cardUI->cardBg ? card->cardUI->cardBg->sortingOrder + 20 : 20;
            card_family::ShowEffectBriefly("FlyParticle", game->BoardAnchor, {at.x, at.y, 0}, order,
                                           0.8f);
            run.PathParticle(card, "#ColorWhite");
            co_await platform::WaitForSeconds{0.4f};
        }
        if (held[i]) {
            co_await CoRemoveFromGrid(run, card);
        }
    }
}

// The merchant comes in and the card draft opens; the run waits until the player is done.
platform::Routine CoDraft(AbilityRun&) {
    GameController* game = GameController::Instance();
    AudioManager::Play(AudioManager::SoundEvent::DeckMerchantVisit);
    if (game && game->tavernCharacterAnimationController) {
        co_await game->tavernCharacterAnimationController->CoSpawnLurchi();
    }
    game = GameController::Instance();
    co_await CoShowMenu<CardDraftMenuController>("CardDraftMenu", game ? game->GameAnchor : nullptr,
                                                 false, false);
}

// The treasure of an unlocked chest, once per tavern: the treasure reward, or in the endless
// mode the tavern reward as the chest's reward.
platform::Routine CoTreasure(AbilityRun& run) {
    GameController* game = GameController::Instance();
    const CardAbility* ability = run.Ability();
    if (!game || !ability || !run.card->isUnlocked || game->treasureEventCompleted) {
        co_return;
    }
    const bool soulChestOnPath = run.card->cardName == CardName::SoulChest &&
                                 std::find(game->selectedCards.begin(), game->selectedCards.end(),
                                           run.card) != game->selectedCards.end();
    if (soulChestOnPath && ability->abilityTrigger != Trigger::OnPreDiscard) {
        co_return;
    }
    Trace("*** Treasure ***");
    run.card->canKill = true;
    AudioManager::Play(AudioManager::SoundEvent::TreasureOpened);
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (progress && progress->currentGameMode == GameController::GameMode::endless) {
        co_await CoShowMenu<TavernRewardMenuController>("TavernRewardMenu", game->GameAnchor, true);
        game = GameController::Instance();
        if (!game) {
            co_return;
        }
        game->treasureEventCompleted = true;
        if (Tavern* tavern = TavernQuestController::GetCurrentTavern()) {
            tavern->tavernTreasureCollected = true;
        }
        if (game->playerEquipmentInventoryUIController) {
            game->playerEquipmentInventoryUIController->UpdateItems(true);
        }
        co_return;
    }
    co_await CoShowMenu<TreasureRewardMenuController>("TreasureRewardMenu", game->GameAnchor);
}

}  // namespace

void RegisterRemovalActions(AbilityActionTable& table) {
    table.Claim(AbilityActionTable::Family::Removal,
                {Action::Destroy, Action::Leap, Action::Consume, Action::DiscardAmountOfRandomCards,
                 Action::Discard, Action::Exit, Action::Draft, Action::Treasure});
    table.Add(Action::Destroy, &CoDestroy, &CoRevokeDestroy);
    table.Add(Action::Consume, &CoConsume, &CoRevokeDestroy);
    table.Add(Action::Leap, &CoLeap, &CoRevokeLeap);
    table.Add(Action::Exit, &CoExit, &CoRevokeExit);
    table.Add(Action::DiscardAmountOfRandomCards, &CoDiscardAmountOfRandomCards, nullptr);
    table.Add(Action::Discard, &CoDiscard, nullptr);
    table.Add(Action::Draft, &CoDraft, nullptr);
    table.Add(Action::Treasure, &CoTreasure, nullptr);
}
