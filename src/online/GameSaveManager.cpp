/*
 * Turns the live tavern into a GameState kept in the current mode's record, and builds a live
 * tavern again from such a snapshot. Saving goes from SaveGameWithActiveGame through TakeSnapshot,
 * which copies piles, board, counters and effects and takes aura gains off the copies. Resuming
 * goes through CoCreateGameState in a fixed order: board cards, player, counters and random
 * streams, then auras, shields and effect records, and last the screen where the run was left.
 * Both directions work on the PersistentDataManager and GameController instances, and
 * currentGameState holds the snapshot last saved or resumed. SnapshotProblem and CanResume judge a
 * snapshot without changing the live game.
 */
#include "online/GameSaveManager.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/PersistentDataManager.h"
#include "data/StoredBounds.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/CosmeticRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "progression/TavernRewardMenuController.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/TavernQuestController.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/StandInMenu.h"
#include "view/UIController.h"

namespace {

using GameMode = GameController::GameMode;

// The snapshot slot of the current mode's record; null for the tutorial, which stores no run.
std::shared_ptr<GameState>* ModeSnapshot(PersistentDataManager& progress) {
    // The result points at the slot itself, so callers can replace or reset what the record holds.
    // A null result means the mode has no slot, while an existing slot may still hold no snapshot,
    // so callers test for both.
    switch (progress.currentGameMode) {
        case GameMode::weekly:
            return &progress.weeklyTavernWendlData.gameState;
        case GameMode::endless:
            return &progress.endlessGameData.gameState;
        // Both modes use one slot, so saving a cursed run replaces a stored normal one and the
        // other way round.
        case GameMode::normal:
        case GameMode::cursed:
            return &progress.normalGameData.gameState;
        case GameMode::tutorial:
            break;
    }
    return nullptr;
}

// The first of the card's abilities with that action, or null.
const CardAbility* FirstAbilityOfAction(const Card& card, CardAbility::AbilityActionType action) {
    if (!card.cardAbilities) {
        return nullptr;
    }
    // Only the first match counts: for a card with two abilities of the same action, amounts 1 and
    // 3 in that order, the one with 1 is returned. The pointer leads into the card's own list and
    // holds only while that list is unchanged.
    for (const CardAbility& ability : *card.cardAbilities) {
        if (ability.abilityActionType == action) {
            return &ability;
        }
    }
    return nullptr;
}

// The save refreshes every board card's saved values before it copies them (and takes an aura's
// energy off the copy only); a resumed card's saved energy and abilities get the same refresh
// once its auras stand again, so that they hold what the board that was left held.
platform::Routine CoRefreshSavedValuesAfterAuras(std::vector<platform::RoutineHandle> auras,
                                                 std::vector<BoardCardData> saved) {
    // The order of waiting does not matter, because the loop ends only when the last aura is done.
    // An aura that finished at once is passed over.
    for (const platform::RoutineHandle& aura : auras) {
        if (aura.IsRunning()) {
            co_await aura;
        }
    }
    // Looked up only after the waits, since the game may have gone while the auras ran.
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    for (Card* card : game->cards) {
        if (card && card->currentCardData && card->originalCardData) {
            // The live energy includes what the auras have given again. A copy saved with 2, after
            // an aura's 1 was taken off, becomes 3 here when the live card shows 3.
            card->currentCardData->energy = card->energy;
            // As the save's refresh leaves them: the live card carries what its abilities have
            // grown to, the saved values the abilities it was dealt with.
            if (card->cardAbilities) {
                // A card dealt without abilities gets an empty list here, not an absent one.
                card->currentCardData->cardAbilities =
                    card->originalCardData->cardAbilities.value_or(std::vector<CardAbility>{});
            }
        }
    }
    // The activation marks as the board was left, over those the auras and shields made again.
    for (const BoardCardData& entry : saved) {
        // An absent list means that the entry recorded no marks, so those made during the resume
        // stay. An empty list is different: it clears the card's marks and sets wasActivated to
        // false.
        if (!entry.activatedAbilityIDs) {
            continue;
        }
        for (Card* card : game->cards) {
            if (card && card->cardID == entry.cardID) {
                card->activatedAbilityIDs = *entry.activatedAbilityIDs;
                // Derived from the list, so that flag and list cannot disagree after a resume.
                card->wasActivated = !card->activatedAbilityIDs.empty();
                if (card->cardUI) {
                    card->cardUI->UpdateUI();
                }
            }
        }
    }
}

}  // namespace

void GameSaveManager::Awake() {
    ClaimInstance(this);
}

// Runs its checks in turn and returns the text of the first problem found, or an empty string when
// the snapshot passes them. It reads nothing but the snapshot, so it can be asked before a game
// exists.
std::string GameSaveManager::SnapshotProblem(const GameState& state) {
    std::array<std::array<bool, 3>, 3> taken{};
    for (const BoardCardData& entry : state.boardCards) {
        // This test has to come before the lookup below, because the coordinates index the 3 by 3
        // array directly.
        if (entry.x < 0 || entry.x > 2 || entry.y < 0 || entry.y > 2) {
            return fmt::format("board card {} lies outside the grid at ({}, {})", entry.cardID,
                               entry.x, entry.y);
        }
        if (taken[entry.x][entry.y]) {
            return fmt::format("two board cards lie in the cell ({}, {})", entry.x, entry.y);
        }
        taken[entry.x][entry.y] = true;
    }
    // A board stands only while a tavern is played, as its exit is taken, or beside an endless
    // chest's reward: a board under the later screens after a tavern would open them on it.
    if (!state.boardCards.empty() &&
        state.currentResultState != GameState::ResultState::TavernCompleted &&
        !CanRebuildBoard(state, GameMode::endless)) {
        // The mode is not known here, so CanRebuildBoard is asked for endless, its widest answer.
        // Cards saved with TavernRewardCharm pass whatever the mode, while cards saved with
        // BountyReward are refused.
        return fmt::format("the board is saved with the screen {} after its tavern",
                           platform::EnumName(state.currentResultState));
    }
    // Each count is paired with its name so that one loop can test them all and still say which
    // field failed.
    const std::pair<const char*, std::int32_t> counts[] = {
        {"cycle", state.cycle},
        {"turnCounter", state.turnCounter},
        {"requiredTavernScore", state.requiredTavernScore},
        {"currentTavernScore", state.currentTavernScore},
        {"id", state.id},
        {"dealCounter", state.dealCounter},
        {"dealPerCycleCounter", state.dealPerCycleCounter},
        {"drawPileCardsAmount", state.drawPileCardsAmount},
        {"discardPileCardsAmount", state.discardPileCardsAmount},
        {"bountyRolls", state.bountyRolls},
        {"amountOfTurnsTaken", state.amountOfTurnsTaken},
        {"amountOfMonstersKilled", state.amountOfMonstersKilled},
    };
    for (const auto& [name, count] : counts) {
        if (count < 0 || count > stored_bounds::kMaxCount) {
            return fmt::format("{} is {}, not between 0 and {}", name, count,
                               stored_bounds::kMaxCount);
        }
    }
    // Health may be negative: the range runs from -kMaxHealth to kMaxHealth with both ends
    // allowed. A snapshot without a player passes, since CanResume deals with that case.
    if (state.playerCard && (state.playerCard->currentPlayerHealth > stored_bounds::kMaxHealth ||
                             state.playerCard->currentPlayerHealth < -stored_bounds::kMaxHealth)) {
        return fmt::format("the player's health {} is past what play reaches",
                           state.playerCard->currentPlayerHealth);
    }
    // Every card of the tavern has an id of its own: the rules find cards by it.
    std::unordered_set<std::int32_t> ids;
    // The call both tests and records the id, so it must be made exactly once for each card. For
    // the ids 4, 7, 4 it gives false, false and then true, as the second 4 cannot be inserted.
    const auto idTaken = [&ids](std::int32_t id) { return !ids.insert(id).second; };
    for (const BoardCardData& entry : state.boardCards) {
        if (idTaken(entry.cardID)) {
            return fmt::format("the card id {} is held by two cards", entry.cardID);
        }
    }
    // The piles share the set with the board, so a deck card that has the id of a board card is
    // refused as well.
    for (const auto* pile : {&state.deck, &state.discard}) {
        for (const DeckData& entry : *pile) {
            if (idTaken(entry.cardID)) {
                return fmt::format("the card id {} is held by two cards", entry.cardID);
            }
        }
    }
    const std::array<std::int32_t, 6> draws{
        state.bonfireRewardSeedCalledAmount, state.merchantSeedCalledAmount,
        state.tavernRewardSeedCalledAmount,  state.bountyRewardSeedCalledAmount,
        state.treasureSeedCalledAmount,      state.monsterGenerationSeedCalledAmount};
    // Resuming advances each stream by its count, so the upper limit also bounds how much work a
    // resume can take. The message gives the number only, as the counts carry no names here.
    for (const std::int32_t count : draws) {
        if (count < 0 || count > maxReplayedDraws) {
            return fmt::format("a stream's draw count {} is not between 0 and {}", count,
                               maxReplayedDraws);
        }
    }
    return {};
}

// Tells whether the saved screen still has a board under it. TavernCompleted falls to the default:
// SnapshotProblem accepts cards saved with that state, but they are not put back on the grid,
// because the run goes on at the tavern's result.
bool GameSaveManager::CanRebuildBoard(const GameState& state, GameMode mode) {
    using ResultState = GameState::ResultState;
    switch (state.currentResultState) {
        case ResultState::None:
            return true;
        // In endless mode these reward menus open over a board that is still in play. In the other
        // modes the same tavern rewards come after the tavern, when no board is left to rebuild.
        case ResultState::TavernRewardEquipment:
        case ResultState::TavernRewardCharm:
        case ResultState::TavernRewardForge:
        case ResultState::EndlessChestRewardEquipment:
        case ResultState::EndlessChestRewardCharm:
        case ResultState::EndlessChestRewardUpgrade:
            return mode == GameMode::endless;
        default:
            return false;
    }
}

// Answers only whether there is something to resume from. It does not look at the values inside
// the snapshot, which is the task of SnapshotProblem and is not done from here.
bool GameSaveManager::CanResume(const PersistentDataManager& progress) {
    // ModeSnapshot takes a mutable reference because saving writes through the slot it returns.
    // Here the slot is only read, so the const promise to the caller is kept.
    const std::shared_ptr<GameState>* stored =
        ModeSnapshot(const_cast<PersistentDataManager&>(progress));
    if (!stored || !*stored) {
        platform::Log::Message("mode {} has no saved tavern to resume; the tavern starts again",
                               platform::EnumName(progress.currentGameMode));
        return false;
    }
    // Builds before the board was saved left the board and the player out of the snapshot:
    // their board cannot come back, so the tavern is dealt again from its seeds.
    if (!(*stored)->playerCard && CanRebuildBoard(**stored, progress.currentGameMode)) {
        platform::Log::Message(
            "the saved tavern of mode {} was written without its board; the tavern starts again",
            platform::EnumName(progress.currentGameMode));
        return false;
    }
    return true;
}

// Stores a fresh snapshot of the run, or empties the mode's slot when canSaveActiveGame is false,
// and then has the progress written. When the slot is emptied, the two currentGameState pointers
// are left as they are by this method.
void GameSaveManager::SaveGameWithActiveGame(bool canSaveActiveGame,
                                             GameState::ResultState resultState,
                                             BountyReward::BountyRewardType bountyRewardType) {
    platform::Log::Message("SAVE STATE: {}", platform::EnumName(resultState));
    GameController* game = GameController::Instance();
    // The tutorial leaves before anything is touched, so an earlier run in the record survives it.
    if (game && game->isTutorial) {
        return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("run snapshot not saved: the progress store is missing");
        return;
    }
    std::shared_ptr<GameState>* stored = ModeSnapshot(*progress);
    if (canSaveActiveGame) {
        // Each save makes a new object and never refills the old one. A resume that still holds
        // the earlier snapshot across its waits therefore goes on reading unchanged values.
        auto state = std::make_shared<GameState>();
        state->currentResultState = resultState;
        state->currentBountyReward = bountyRewardType;
        if (game) {
            TakeSnapshot(*game, *state);
        } else {
            platform::Log::Error("run snapshot saved without the live run: the game is missing");
        }
        // When the mode has no slot, the snapshot still becomes the current one below, but no
        // mode's record holds it.
        if (stored) {
            *stored = state;
        }
        // The slot, the progress store and this manager now share one object, so a change made
        // through one of them shows in the others.
        progress->currentGameState = state;
        currentGameState = state;
    } else if (stored) {
        stored->reset();
    }
    // The cursed mode shares the normal record and tells itself apart by the record's mode.
    if (progress->currentGameMode == GameMode::endless) {
        progress->endlessGameData.gameMode = progress->currentGameMode;
    } else if (progress->currentGameMode == GameMode::normal ||
               progress->currentGameMode == GameMode::cursed) {
        progress->normalGameData.gameMode = progress->currentGameMode;
    }
    // Comes after the slot and the record's mode are set, so that this call and Save below work on
    // the new state.
    progress->CreateSaveWithActiveGame(canSaveActiveGame);
    // True only in normal mode while the turn counter is still 0. A cursed run gives false even on
    // its first turn, although it shares the normal record.
    const bool firstStateOfTavern =
        progress->currentGameMode == GameMode::normal && game && game->turnCounter == 0;
    progress->Save(true, firstStateOfTavern);
}

// Expects a fresh state: board cards and equipment effects are appended, so filling the same state
// twice would list them twice. The live game changes a little as well, because each card's refresh
// routine writes its current data before it is copied.
void GameSaveManager::TakeSnapshot(GameController& game, GameState& state) {
    state.deck = game.deck;
    state.discard = game.discard;
    for (Card* card : game.cards) {
        if (!card || !card->currentCardData || !card->originalCardData) {
            platform::Log::Error("a board card without its values is left out of the snapshot");
            continue;
        }
        // The refresh writes the live values into the current data before its first wait.
        card->StartRoutine(card->CoUpdateCurrentCardData(), "CoUpdateCurrentCardData");
        // Card values are plain values all through (numbers, flags, lists of them, a name), so
        // a copy shares nothing with the card: the deep copy without a trip through JSON.
        BoardCardData entry;
        entry.cardID = card->cardID;
        entry.originalCardData = *card->originalCardData;
        entry.currentCardData = *card->currentCardData;
        // What the card's abilities have grown to in this tavern (a patron's damage that grows
        // every turn) goes with it; its original values keep the abilities it was dealt with.
        if (card->cardAbilities) {
            entry.currentCardData.cardAbilities = *card->cardAbilities;
        }
        // A hexed card keeps what it was, or the resumed Frog could never turn back.
        if (card->hexCardData) {
            entry.hexCardData = *card->hexCardData;
        }
        entry.x = card->x;
        entry.y = card->y;
        // Has to follow the copies above, because it subtracts from them, including from the grown
        // abilities just placed in the current data. The live card keeps its aura gains and play
        // goes on undisturbed.
        TakeOffAuraEffects(*card, entry);
        // Shields and effects name the card that gave them by id. Pointers would mean nothing
        // after a resume, when the cards are new objects.
        entry.turnStartShields = TurnStartShieldsOf(game, *card);
        entry.turnStartEffects = TurnStartEffectsOf(game, *card);
        entry.activatedAbilityIDs = card->activatedAbilityIDs;
        state.boardCards.push_back(std::move(entry));
    }
    if (game.playerCard) {
        state.playerCard =
            PlayerCardData{game.playerCard->currentHealth(), game.playerCard->currentEnergy()};
    } else {
        // A value is written even when there is no live player card, because CanResume takes an
        // absent playerCard as the sign of a snapshot saved without its board.
        state.playerCard = PlayerCardData{};
    }
    // These fields are mirrored by the assignments in CoCreateGameState. A counter added on one
    // side only would silently fall back to its old or default value on resume, and a new count
    // also belongs in the range list of SnapshotProblem.
    state.cycle = game.cycle;
    state.turnCounter = game.turnCounter;
    state.tavernBossIsSpawned = game.tavernBossIsSpawned;
    state.bossWasKilled = game.bossWasKilled;
    state.treasureEventCompleted = game.treasureEventCompleted;
    state.requiredTavernScore = game.requiredTavernScore;
    state.currentTavernScore = game.currentTavernScore;
    state.playerHealthOnTurnStart = game.playerHealthOnTurnStart;
    state.playerHealthLost = game.playerHealthLost;
    // Only the number of draws is kept for each stream. Together with the tavern's seeds, which
    // the progress store holds, it is enough to bring a stream back to the same point, so no
    // generator state is saved.
    state.bonfireRewardSeedCalledAmount = game.bonfireRewardCalledAmount;
    state.merchantSeedCalledAmount = game.merchantSeedCalledAmount;
    state.tavernRewardSeedCalledAmount = game.tavernRewardSeedCalledAmount;
    state.bountyRewardSeedCalledAmount = game.bountyRewardSeedCalledAmount;
    state.treasureSeedCalledAmount = game.treasureSeedCalledAmount;
    state.monsterGenerationSeedCalledAmount = game.monsterGenerationSeedCalledAmount;
    if (const BoardController* board = game.boardController) {
        state.id = board->id;
        state.dealCounter = board->dealCounter;
        state.dealPerCycleCounter = board->dealPerCycleCounter;
        state.currentPlayerDeckCards = board->currentPlayerDeckCards;
        // Only the lengths of the two lists are kept, and the resume passes them, capped at 5, to
        // the routines that build the piles. The cards themselves are saved in deck and discard.
        state.drawPileCardsAmount = static_cast<std::int32_t>(board->drawPileCards.size());
        state.discardPileCardsAmount = static_cast<std::int32_t>(board->discardPileCards.size());
        state.currentTavernBoss = board->currentTavernBoss;
        state.barkeeperSpawned = board->barkeeperSpawned;
        if (board->deckController) {
            state.currentNeutralMonsterCardPool = board->deckController->neutralMonsterPool;
        }
    }
    if (game.equipmentAbilityController) {
        for (const ActiveEquipmentEffect& effect :
             game.equipmentAbilityController->activeEquipmentEffects) {
            // The constructor takes four of the values and the other two are set by hand. A field
            // added to ActiveEquipmentEffect has to be copied here too, or it is lost at the save,
            // while the resume assigns the whole list at once.
            ActiveEquipmentEffect copy(effect.cardID, effect.itemType, effect.affectedAbilities,
                                       effect.targetCardID);
            copy.damageDealt = effect.damageDealt;
            copy.energyRestored = effect.energyRestored;
            state.activeEquipmentEffects.push_back(std::move(copy));
        }
    }
    if (game.tavernQuestController) {
        game.tavernQuestController->WriteToGameState(state);
    }
    if (game.equipmentTaskController) {
        WriteTaskCounters(*game.equipmentTaskController, state);
    }
}

namespace {

// Searches the board list only. RebuildPlayerCard keeps the player's card out of that list, so
// callers that care about the player must compare its id themselves.
Card* BoardCardWithID(const GameController& game, std::int32_t cardID) {
    for (Card* card : game.cards) {
        if (card && card->cardID == cardID) {
            return card;
        }
    }
    return nullptr;
}

// The giver's ability that the prevention entry names, when it is a turn-start shield.
const CardAbility* TurnStartShieldAbility(const Card* giver,
                                          const DamagePreventedThisTurn& prevented) {
    // The index is tested before it is used, because it comes from a saved or live entry and the
    // giver's abilities may have changed since. An entry that names an equipment item is never a
    // card's turn-start shield, whatever its index says.
    if (!giver || !giver->cardAbilities || prevented.abilityIndex < 0 ||
        static_cast<std::size_t>(prevented.abilityIndex) >= giver->cardAbilities->size() ||
        prevented.equipmentItem != Equipment::EquipmentItem::None) {
        return nullptr;
    }
    const CardAbility& ability =
        (*giver->cardAbilities)[static_cast<std::size_t>(prevented.abilityIndex)];
    const bool shield =
        ability.abilityTrigger == CardAbility::AbilityTrigger::OnTurnStart &&
        ability.abilityActionType == CardAbility::AbilityActionType::PreventDamageAmount;
    // The pointer leads into the giver's own ability list, so callers read it at once and do not
    // keep it.
    return shield ? &ability : nullptr;
}

}  // namespace

// Picks the prevention entries that go into the snapshot: shields from a turn-start ability of a
// card on the board, and entries whose giver has gone. Entries of an equipment item, of the
// player's card or of another kind of ability on a present card are left out.
std::vector<DamagePreventedThisTurn> GameSaveManager::TurnStartShieldsOf(const GameController& game,
                                                                         const Card& card) {
    std::vector<DamagePreventedThisTurn> shields;
    for (const DamagePreventedThisTurn& prevented : card.damagePreventedThisTurn) {
        const Card* giver = BoardCardWithID(game, prevented.cardID);
        // A shield whose giver has left the board since the turn start (killed by its bleed,
        // say) still shields the card for the rest of the turn, and nothing can take it back
        // any more: it is kept as it stands, without a giver.
        const bool giverLeft = !giver &&
                               prevented.equipmentItem == Equipment::EquipmentItem::None &&
                               !(game.playerCard && game.playerCard->cardID == prevented.cardID);
        // For a giver that has left, the ability can no longer be looked up, so its trigger is not
        // tested and the entry is kept as it is.
        if (giverLeft || TurnStartShieldAbility(giver, prevented)) {
            shields.push_back(prevented);
        }
    }
    return shields;
}

// Must run when the whole board stands, since the giver may come from any entry. The saved board
// tells two cases apart: if card 9 gave the shield and has no entry, it had left before the save
// and the shield returns alone. If it has an entry but was not rebuilt, the shield is dropped with
// a warning.
void GameSaveManager::RestoreTurnStartShields(GameController& game, const BoardCardData& entry,
                                              const std::vector<BoardCardData>& savedBoard) {
    if (entry.turnStartShields.empty()) {
        return;
    }
    Card* target = BoardCardWithID(game, entry.cardID);
    if (!target) {
        return;
    }
    for (const DamagePreventedThisTurn& prevented : entry.turnStartShields) {
        // The giver had left the board before the save: the shield comes back on its own, as
        // the card held it then.
        if (std::none_of(savedBoard.begin(), savedBoard.end(), [&](const BoardCardData& saved) {
                return saved.cardID == prevented.cardID;
            })) {
            // No effect record is written for this shield, as there is no giver whose departure
            // could take it back.
            target->damagePreventedThisTurn.push_back(prevented);
            if (target->cardUI) {
                target->cardUI->UpdateUI();
            }
            continue;
        }
        Card* giver = BoardCardWithID(game, prevented.cardID);
        // A null giver also yields null here, so past the test below both the giver and its
        // ability are known to exist.
        const CardAbility* ability = TurnStartShieldAbility(giver, prevented);
        if (!ability) {
            platform::Log::Warning(
                "saved turn-start shield of card {} on card {} dropped: its giver or its ability "
                "is not on the board",
                prevented.cardID, entry.cardID);
            continue;
        }
        target->damagePreventedThisTurn.push_back(prevented);
        // Target and giver share this one record, so both sides see the same object. That works
        // because both carry the same revoke flag, unlike the records in RestoreTurnStartEffects.
        auto record = std::make_shared<AffectedCardData>(
            giver, target, CardAbility::AbilityTrigger::OnTurnStart, ability->abilityActionType,
            prevented.abilityIndex, true);
        record->damage = 1;
        target->affectedByCards.push_back(record);
        giver->affectedCards.push_back(record);
        // Marks made here do not last when the giver's entry saved its own:
        // CoRefreshSavedValuesAfterAuras puts the saved list over them once the auras are done.
        if (giver->cardAbilityController) {
            giver->cardAbilityController->ActivateCard(prevented.abilityIndex);
        }
        if (target->cardUI) {
            target->cardUI->UpdateUI();
        }
    }
}

namespace {

// The giver's turn-start ability of that action at that index, other than a shield (whose
// record goes with the shield).
const CardAbility* TurnStartEffectAbility(const Card* giver, std::int32_t abilityIndex,
                                          CardAbility::AbilityActionType action) {
    // Refusing PreventDamageAmount keeps the two restores apart. Otherwise a shield's record would
    // be saved as an effect too, and would come back twice.
    if (!giver || !giver->cardAbilities || abilityIndex < 0 ||
        static_cast<std::size_t>(abilityIndex) >= giver->cardAbilities->size() ||
        action == CardAbility::AbilityActionType::PreventDamageAmount) {
        return nullptr;
    }
    const CardAbility& ability = (*giver->cardAbilities)[static_cast<std::size_t>(abilityIndex)];
    const bool matches = ability.abilityTrigger == CardAbility::AbilityTrigger::OnTurnStart &&
                         ability.abilityActionType == action;
    return matches ? &ability : nullptr;
}

}  // namespace

// Turns the card's turn-start records into plain data, with ids in place of card pointers. Aura
// records are not taken, because the resume triggers the auras again and they write their own.
std::vector<TurnStartEffectData> GameSaveManager::TurnStartEffectsOf(const GameController& game,
                                                                     const Card& card) {
    std::vector<TurnStartEffectData> effects;
    for (const auto& record : card.affectedByCards) {
        if (!record || record->triggerType != CardAbility::AbilityTrigger::OnTurnStart) {
            continue;
        }
        const Card* giver = record->affectingCard.Get();
        // Compares the object and not just the id, so a giver that has left the board is passed
        // over even if another card there now answers to its id.
        if (!giver || BoardCardWithID(game, giver->cardID) != giver ||
            !TurnStartEffectAbility(giver, record->abilityIndex, record->actionType)) {
            continue;
        }
        TurnStartEffectData effect;
        effect.cardID = giver->cardID;
        effect.abilityIndex = record->abilityIndex;
        effect.actionType = record->actionType;
        // The triggering card is optional. Without one the id stays absent, and the restored
        // record then gets no triggering card either.
        if (const Card* triggering = record->cardThatTriggeredThisAbility.Get()) {
            effect.triggeringCardID = triggering->cardID;
        }
        effect.damage = record->damage;
        effect.healthChange = record->healthChange;
        effect.energyChange = record->energyChange;
        effect.targetHadStatus = record->targetHadStatus;
        effect.targetCardCanRevokeEffect = record->targetCardCanRevokeEffect;
        effects.push_back(effect);
    }
    return effects;
}

// Writes back the records and sets no health or energy itself. The saved card values still contain
// what turn-start effects did, since only aura effects are taken off them, so applying the amounts
// again would count them twice.
void GameSaveManager::RestoreTurnStartEffects(GameController& game, const BoardCardData& entry) {
    if (entry.turnStartEffects.empty()) {
        return;
    }
    Card* target = BoardCardWithID(game, entry.cardID);
    if (!target) {
        return;
    }
    for (const TurnStartEffectData& effect : entry.turnStartEffects) {
        Card* giver = BoardCardWithID(game, effect.cardID);
        // Covers a giver that is missing as well as one whose ability at that index is now another
        // one. Past this test the giver can be dereferenced.
        if (!TurnStartEffectAbility(giver, effect.abilityIndex, effect.actionType)) {
            platform::Log::Warning(
                "saved turn-start effect of card {} on card {} dropped: its giver or its ability "
                "is not on the board",
                effect.cardID, entry.cardID);
            continue;
        }
        // The triggering card may have left the board while the effect remains. The record is then
        // restored with a null reference rather than dropped.
        Card* triggering =
            effect.triggeringCardID ? BoardCardWithID(game, *effect.triggeringCardID) : nullptr;
        // The target's record and the giver's, as the ability wrote them.
        auto write = [&](bool targetCanRevoke) {
            auto record = std::make_shared<AffectedCardData>(
                giver, target, CardAbility::AbilityTrigger::OnTurnStart, effect.actionType,
                effect.abilityIndex, targetCanRevoke);
            record->cardThatTriggeredThisAbility = platform::ObjectRef<Card>(triggering);
            record->damage = effect.damage;
            record->healthChange = effect.healthChange;
            record->energyChange = effect.energyChange;
            record->targetHadStatus = effect.targetHadStatus;
            return record;
        };
        // Two separate records are needed, because the revoke flag can differ: the target's copy
        // carries the saved flag, while the giver's copy has true.
        target->affectedByCards.push_back(write(effect.targetCardCanRevokeEffect));
        giver->affectedCards.push_back(write(true));
        if (giver->cardAbilityController) {
            giver->cardAbilityController->ActivateCard(effect.abilityIndex);
        }
    }
    if (target->cardUI) {
        target->cardUI->UpdateUI();
    }
}

// Takes off the copied values what the standing auras gave, because CoCreateGameState triggers
// those auras again and their gains would otherwise count twice. A card at 7 health, 2 of it from
// an aura, is saved with 5 and returns to 7 once the aura stands. The live card is not changed.
void GameSaveManager::TakeOffAuraEffects(const Card& card, BoardCardData& entry) {
    using Action = CardAbility::AbilityActionType;
    using Filter = CardAbility::AbilityTargetFilter;
    using Immunity = CardEnumerations::ImmunityType;
    CardData& current = entry.currentCardData;
    CardData& original = entry.originalCardData;
    for (const auto& record : card.affectedByCards) {
        // Effects with another trigger stay in the copies, as they are not triggered again on
        // resume.
        if (!record || record->triggerType != CardAbility::AbilityTrigger::Aura) {
            continue;
        }
        platform::Log::Message("Check Aura {}: {}", platform::EnumName(card.cardName),
                               current.health);
        const Card* source = record->affectingCard.Get();
        // The amount is read from the source's ability as it is now. If the source has several
        // abilities with this action, the first one is used.
        const CardAbility* ability =
            source ? FirstAbilityOfAction(*source, record->actionType) : nullptr;
        // A cause that is gone, or that no longer has the ability, leaves nothing to take off.
        if (!ability) {
            continue;
        }
        switch (record->actionType) {
            case Action::ChangeValue:
                // Current and original health are both lowered: with an aura of 2, values of 7 and
                // 6 become 5 and 4. A negative amount works the other way, so an aura of -1 raises
                // both by 1.
                current.health -= ability->abilityActionAmount;
                original.health -= ability->abilityActionAmount;
                break;
            // Works on the grown abilities that TakeSnapshot put into the current data, while the
            // originals keep the abilities as dealt. The amount comes from the record and not from
            // the source's ability, and an index outside the list changes nothing.
            case Action::ChangeAbilityActionAmount:
                // The growth an aura gave one of the card's abilities, which the aura gives
                // again on resumption.
                if (current.cardAbilities && record->targetAbilityIndex >= 0 &&
                    static_cast<std::size_t>(record->targetAbilityIndex) <
                        current.cardAbilities->size()) {
                    (*current.cardAbilities)[static_cast<std::size_t>(record->targetAbilityIndex)]
                        .abilityActionAmount -= record->abilityAmountChange;
                }
                break;
            case Action::ChangeEnergyValue:
                // The energy an aura gives changes the card's energy only; its original values
                // never held it.
                current.energy -= ability->abilityActionAmount;
                break;
            case Action::Immune: {
                static constexpr std::array<std::pair<Filter, Immunity>, 4> pairs{
                    std::pair{Filter::Immune_Physical, Immunity::Physical},
                    std::pair{Filter::Immune_Fire, Immunity::Fire},
                    std::pair{Filter::Immune_Ice, Immunity::Ice},
                    std::pair{Filter::Immune_Lightning, Immunity::Lightning}};
                // Creates an empty list when the card has none, so the reference below has
                // something to bind to. Such a card is then saved with an empty list.
                std::vector<Immunity>& immunities = current.immunityTypes
                                                        ? *current.immunityTypes
                                                        : current.immunityTypes.emplace();
                // The ability's filters say which immunities the aura gives. With Immune_Fire
                // among them, a card that holds Fire and Ice keeps only Ice.
                const auto& filters = ability->abilityTargetFilters;
                for (const auto& [filter, immunity] : pairs) {
                    if (std::find(filters.begin(), filters.end(), filter) == filters.end()) {
                        continue;
                    }
                    platform::Log::Message("Check: {}", platform::EnumName(immunity));
                    for (const Immunity present : immunities) {
                        platform::Log::Message("Immunity: {}", platform::EnumName(present));
                    }
                    // Only one occurrence is erased. If the list holds Fire twice, once from the
                    // card and once from the aura, one Fire remains.
                    if (auto found = std::find(immunities.begin(), immunities.end(), immunity);
                        found != immunities.end()) {
                        immunities.erase(found);
                    }
                }
                platform::Log::Message("CLEARING -> {} Total now: {}",
                                       platform::EnumName(pairs.back().second), immunities.size());
                // The flag falls only when the list is empty, so a card with an immunity left
                // stays immune.
                if (immunities.empty()) {
                    current.isImmune = false;
                }
                break;
            }
            // Other aura actions leave both copies as they are.
            default:
                break;
        }
    }
}

// Waits only while the board is rebuilt, and from the player's card on it runs through without a
// pause. The instances are looked up again after the waits, and the resume ends quietly if one of
// them has gone.
platform::Routine GameSaveManager::CoCreateGameState() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    GameController* game = GameController::Instance();
    if (!progress || !game) {
        platform::Log::Error("saved run not restored: the progress store or the game is missing");
        co_return;
    }
    // 1. The snapshot of the mode's record.
    currentGameState.reset();
    if (std::shared_ptr<GameState>* stored = ModeSnapshot(*progress); stored && *stored) {
        currentGameState = *stored;
    } else {
        platform::Log::Warning("saved run of mode {} has no snapshot; resuming from an empty one",
                               platform::EnumName(progress->currentGameMode));
        // An empty snapshot is used rather than none, because the steps below read from it and
        // ReenterScreenChain dereferences currentGameState.
        currentGameState = std::make_shared<GameState>();
    }
    progress->currentGameState = currentGameState;
    // This second owner keeps the snapshot alive across the waits. A save in the meantime may
    // replace currentGameState, and the reference below would otherwise point at a destroyed
    // object.
    const std::shared_ptr<GameState> snapshot = currentGameState;
    const GameState& saved = *snapshot;
    // 2. The piles.
    game->deck = saved.deck;
    game->discard = saved.discard;
    // 3 and 4. The board, card by card, unless the tavern is over.
    if (CanRebuildBoard(saved, progress->currentGameMode)) {
        // The cards are rebuilt one after another, so that each has its cell and its place in
        // game->cards before the next begins, and the list keeps the saved order.
        for (const BoardCardData& entry : saved.boardCards) {
            co_await CoRebuildBoardCard(entry);
            game = GameController::Instance();
            if (!game) {
                co_return;
            }
        }
    }
    progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    // 5. The player's card, off the board.
    RebuildPlayerCard(*game, *progress, saved);
    // 6 to 9. The counters, the turn generator and the six streams.
    game->playerHealthOnTurnStart = saved.playerHealthOnTurnStart;
    game->playerHealthLost = saved.playerHealthLost;
    game->turnCounter = saved.turnCounter;
    game->cycle = saved.cycle;
    game->tavernBossIsSpawned = saved.tavernBossIsSpawned;
    game->bossWasKilled = saved.bossWasKilled;
    game->treasureEventCompleted = saved.treasureEventCompleted;
    game->requiredTavernScore = saved.requiredTavernScore;
    game->currentTavernScore = saved.currentTavernScore;
    // Seeded with the turn counter, so it has to come after the counter is restored. A run resumed
    // at turn 12 gets the generator seeded with 12.
    game->seededTurnRandom = std::make_unique<SubtractiveRandom>(game->turnCounter);
    // Each stream starts again from the tavern's seed and is advanced by the draws it had
    // given, so the resumed run draws what the interrupted one would have drawn next.
    using RandomSeedType = GameController::RandomSeedType;
    // The seeds come from the progress store and not from the snapshot. currentTaverns must
    // therefore be set, and must belong to the same tavern as the snapshot, or the replayed draws
    // give other results.
    const TavernData& taverns = *progress->currentTaverns;
    game->RestoreRandomStream(RandomSeedType::BonfireSeed, taverns.tavernBonfireRewardSeed,
                              saved.bonfireRewardSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::MerchantSeed, taverns.tavernMerchantSeed,
                              saved.merchantSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::TavernRewardSeed, taverns.tavernTavernRewardSeed,
                              saved.tavernRewardSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::BountyRewardSeed, taverns.tavernBountyRewardSeed,
                              saved.bountyRewardSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::TreasureSeed, taverns.tavernTreasureSeed,
                              saved.treasureSeedCalledAmount);
    game->RestoreRandomStream(RandomSeedType::MonsterGenerationSeed, taverns.monsterGenerationSeed,
                              saved.monsterGenerationSeedCalledAmount);
    // 10. The board controller and its piles.
    if (BoardController* board = game->boardController) {
        board->id = saved.id;
        board->dealCounter = saved.dealCounter;
        board->dealPerCycleCounter = saved.dealPerCycleCounter;
        board->currentPlayerDeckCards = saved.currentPlayerDeckCards;
        // At most 5 cards are asked for: a saved amount of 30 gives 5, and 3 gives 3.
        board->StartRoutine(board->CoCreateDrawPile(std::min(saved.drawPileCardsAmount, 5), true),
                            "CoCreateDrawPile");
        board->StartRoutine(
            board->CoCreateDiscardPile(std::min(saved.discardPileCardsAmount, 5), true),
            "CoCreateDiscardPile");
        board->currentTavernBoss = saved.currentTavernBoss;
        board->barkeeperSpawned = saved.barkeeperSpawned;
        // A snapshot without a pool leaves the deck controller with an empty one, not with the
        // pool it had before.
        if (board->deckController) {
            board->deckController->neutralMonsterPool =
                saved.currentNeutralMonsterCardPool.value_or(std::vector<DeckData>{});
        }
    }
    // 11. The registry of item effects.
    if (game->equipmentAbilityController) {
        game->equipmentAbilityController->activeEquipmentEffects = saved.activeEquipmentEffects;
    }
    // 12. Draw order, the player card's turn flags, the selection highlight.
    if (game->layerManager) {
        game->layerManager->ResetSortingOrder();
    }
    if (game->playerCard) {
        game->playerCard->StartRoutine(game->playerCard->CoClearStates(false, false),
                                       "CoClearStates");
    }
    if (game->interactionController) {
        game->interactionController->UpdateCardSelectionHighlight(false, false);
    }
    // 14. The snapshot holds the board without the Aura effects: they are applied again.
    std::vector<platform::RoutineHandle> auras;
    // The auras start only when the whole board stands, so that each can reach cards from any
    // entry. Their handles are collected because the refresh started below has to wait for them.
    for (Card* card : game->cards) {
        if (card && card->cardAbilityController &&
            card->HasAbilityWithTrigger(CardAbility::AbilityTrigger::Aura)) {
            auras.push_back(card->cardAbilityController->StartRoutine(
                card->cardAbilityController->CoTriggerAbility(CardAbility::AbilityTrigger::Aura,
                                                              nullptr, true, nullptr, 0),
                "CoTriggerAbility"));
        }
    }
    // The turn-start shields of the turn the board waits in, with the records that take them
    // back when their giver goes.
    for (const BoardCardData& entry : saved.boardCards) {
        RestoreTurnStartShields(*game, entry, saved.boardCards);
        RestoreTurnStartEffects(*game, entry);
    }
    // Started and not awaited, so the rest of the resume goes on while the auras finish. The board
    // entries are passed as a copy, because the routine needs them only after its waits.
    game->StartRoutine(CoRefreshSavedValuesAfterAuras(std::move(auras), saved.boardCards),
                       "CoRefreshSavedValuesAfterAuras");
    // 15. The quest's and the class-item tasks' counters.
    if (game->tavernQuestController) {
        game->tavernQuestController->ReadFromGameState(saved);
    }
    if (game->equipmentTaskController) {
        ReadTaskCounters(saved, *game->equipmentTaskController);
    }
    // 16. The display, closed for input.
    if (game->uiController) {
        game->uiController->UpdateUI();
    }
    if (game->playerEquipmentInventoryUIController) {
        game->playerEquipmentInventoryUIController->UpdateItems(false);
    }
    game->canTap = false;
    // 17. Where the run goes on.
    platform::Log::Message("Result state after load: {}",
                           platform::EnumName(saved.currentResultState));
    // Comes last, because the routines it starts work on the state restored above.
    ReenterScreenChain(*game, *progress);
}

// Takes the entry by value, so that the coroutine has its own copy across its wait. The
// coordinates index the grid directly and must lie between 0 and 2, as SnapshotProblem demands.
platform::Routine GameSaveManager::CoRebuildBoardCard(BoardCardData entry) {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    // Only this card is lost and the rest of the board still comes back. Shields and effects on
    // the skipped card find no target and are passed over, and those it gave to others are dropped
    // with a warning.
    if (game->cardGrid[entry.x][entry.y]) {
        platform::Log::Error("saved board card {} skipped: its cell ({}, {}) is taken",
                             entry.cardID, entry.x, entry.y);
        co_return;
    }
    Card* card = platform::ObjectPool::Get("Game").Spawn<Card>("Card", game->CardAnchor);
    if (!card) {
        platform::Log::Error("saved board card {} not rebuilt: the pool has no \"Card\" template",
                             entry.cardID);
        co_return;
    }
    card->localScale = platform::Vector3::One();
    // The cell is claimed before the wait, so another entry for the same cell is refused from now
    // on.
    game->cardGrid[entry.x][entry.y] = card;
    card->x = entry.x;
    card->y = entry.y;
    // The current and original values are cloned separately, so play can change the current ones
    // without touching the originals.
    card->currentCardData = VectorExtensionMethods::Clone(entry.currentCardData);
    card->originalCardData = VectorExtensionMethods::Clone(entry.originalCardData);
    card->hexCardData = entry.hexCardData;
    card->cardID = entry.cardID;
    card->originalCardData->cardID = entry.cardID;
    co_await card->CoSetup(*card->currentCardData, true, false);
    game = GameController::Instance();
    if (!game) {
        co_return;
    }
    card->name =
        std::string(platform::EnumName(card->cardName)) + " / " + std::to_string(entry.cardID);
    if (card->cardUI) {
        card->cardUI->ToggleCardSide(true);
        card->cardUI->ResetSelection();
        card->cardUI->UpdateUI();
    }
    // The tilt is for looks only and is drawn from CosmeticRandom. Taking it from one of the
    // seeded streams would shift the draws that the resume is meant to repeat.
    card->localRotation = static_cast<float>(platform::CosmeticRandom::Range(-3, 3));
    platform::Vector3 at = BoardController::CellPosition(*game, entry.x, entry.y);
    card->SetPosition(at);
    // SetPosition places the card in the world, so its depth relative to the parent is set to 0
    // afterwards.
    platform::Vector3 local = card->localPosition;
    local.z = 0;
    card->localPosition = local;
    // The card joins the list only when its setup is done. Until then BoardCardWithID does not
    // find it, although it already holds its cell.
    game->cards.push_back(card);
    if (game->uiController) {
        game->uiController->UpdateUI();
    }
}

// Replaces the player's card with a new one from the pool. If the pool has none to give,
// game.playerCard stays null, and the later steps of the resume test for that before they use it.
void GameSaveManager::RebuildPlayerCard(GameController& game, PersistentDataManager& progress,
                                        const GameState& saved) {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // The old card goes back only if the pool still counts it as spawned, and the pointer is
    // cleared either way.
    if (game.playerCard && pool.IsSpawned(game.playerCard)) {
        pool.Despawn(game.playerCard);
    }
    game.playerCard = nullptr;
    Card* card = pool.Spawn<Card>("Card", game.CardAnchor);
    if (!card) {
        platform::Log::Error("no player card rebuilt: the pool has no \"Card\" template");
        return;
    }
    const PlayerDeck& deck = *progress.currentPlayerDeck;
    // The maximum is worked out from the deck and the present equipment and is not part of the
    // snapshot. A deck with 20 health and an offset of 5 gives 25, which is also the current
    // health when the snapshot has no player.
    const std::int32_t maxHealth =
        deck.playerHealth + EquipmentAbilityController::GetPlayerMaxHealthOffset();
    // A snapshot taken at a screen by an older build has no player: the deck's values stand.
    const PlayerCardData player =
        saved.playerCard.value_or(PlayerCardData{maxHealth, deck.playerEnergy});
    // Moved far away and scaled to nothing, so that the card holds the player's values without
    // being seen on the board.
    card->SetPosition(platform::Vector3{5000, 5000, 0});
    card->localScale = platform::Vector3{0, 0, 0};
    card->cardType = Card::CardType::Player;
    card->cardClass = Card::CardClass::Player;
    card->health = player.currentPlayerHealth;
    card->energy = player.currentPlayerEnergy;
    CardData data;
    data.cardName = Card::CardName::Player;
    data.cardClass = Card::CardClass::Player;
    data.health = player.currentPlayerHealth;
    data.energy = player.currentPlayerEnergy;
    data.maxHealth = maxHealth;
    // Two clones are made, so that later changes to the current values leave the originals alone.
    card->originalCardData = VectorExtensionMethods::Clone(data);
    card->currentCardData = VectorExtensionMethods::Clone(data);
    // A card from the pool may still carry abilities and effect records from its last use, so they
    // are cleared before the setup.
    card->cardAbilities.reset();
    card->affectedByCards.clear();
    card->affectedCards.clear();
    // Started without waiting, so the game can hold this card before its setup has ended. The
    // health and energy set above are already in place for whoever reads them early.
    card->StartRoutine(card->CoSetup(data, false, false), "CoSetup");
    card->name = "Player Card";
    game.playerCard = card;
}

// The task counters keep the same names in the tracker and in the snapshot.
template <typename From, typename To>
void CopyTaskCounters(const From& from, To& to) {
    // One list serves both directions, tracker to snapshot and back, so the two cannot drift
    // apart. A new counter needs the same name in both types and a line here, or it is not carried
    // over a resume.
    to.amountOfMonstersWithBleedThisTurn = from.amountOfMonstersWithBleedThisTurn;
    to.amountOfMonstersDefeatedWithBleed = from.amountOfMonstersDefeatedWithBleed;
    to.amountOfHealthReplenishedByDefeatedMonstersWithBleed =
        from.amountOfHealthReplenishedByDefeatedMonstersWithBleed;
    to.amountOfMonsterWithBleedOnTurnStart = from.amountOfMonsterWithBleedOnTurnStart;
    to.amountOfCardsBurned = from.amountOfCardsBurned;
    to.amountOfFireDamageFromBurn = from.amountOfFireDamageFromBurn;
    to.amountOfEnergyFromBurnedCards = from.amountOfEnergyFromBurnedCards;
    to.amountOfMonstersDefeatedByBurn = from.amountOfMonstersDefeatedByBurn;
    to.amountOfMonstersSelectedWithFreezeThatDidNotDie =
        from.amountOfMonstersSelectedWithFreezeThatDidNotDie;
    to.amountOfEnergyReplenishedByGainingItFromFrozenMonsters =
        from.amountOfEnergyReplenishedByGainingItFromFrozenMonsters;
    to.amountOfMonsterDefeatedThatAreFrozen = from.amountOfMonsterDefeatedThatAreFrozen;
    to.amountOfMonstersFrozenWithoutCards = from.amountOfMonstersFrozenWithoutCards;
    to.amountOfShockedCards = from.amountOfShockedCards;
    to.amountOfEnergyGainedThisTurn = from.amountOfEnergyGainedThisTurn;
    to.amountOfLightningDamageDealed = from.amountOfLightningDamageDealed;
    to.amountOfEnemiesDiscardedWithShock = from.amountOfEnemiesDiscardedWithShock;
    to.amountOfDamageByHealing = from.amountOfDamageByHealing;
    to.amountOfHealthLostThroughEnergyDrain = from.amountOfHealthLostThroughEnergyDrain;
    to.amountOfEnergyGainedThroughAttacks = from.amountOfEnergyGainedThroughAttacks;
    to.amountOfSacrificesUsed = from.amountOfSacrificesUsed;
    to.amountOfCurses = from.amountOfCurses;
    to.amountOfEnemiesWithCurseDefeated = from.amountOfEnemiesWithCurseDefeated;
    to.amountOfHealthRepenishedThroughAllies = from.amountOfHealthRepenishedThroughAllies;
}

void GameSaveManager::WriteTaskCounters(const EquipmentTaskController& tasks, GameState& state) {
    CopyTaskCounters(tasks, state);
    // This flag is named differently on the two sides, so the shared list cannot copy it and each
    // direction does so itself.
    state.taskNotificationWasShown = tasks.notificationShown;
}

void GameSaveManager::ReadTaskCounters(const GameState& state, EquipmentTaskController& tasks) {
    CopyTaskCounters(state, tasks);
    tasks.notificationShown = state.taskNotificationWasShown;
}

// The saved state names the point the run had reached, and the screen that follows is started. In
// normal mode TavernResult leads to the tavern reward, and TavernReward leads to the bounty
// reward. The screens run as routines, so this returns at once, and currentGameState must not be
// null.
void GameSaveManager::ReenterScreenChain(GameController& game, PersistentDataManager& progress) {
    using ResultState = GameState::ResultState;
    const bool endless = progress.currentGameMode == GameMode::endless;
    switch (currentGameState->currentResultState) {
        case ResultState::TavernCompleted:
            game.StartRoutine(game.CoShowTavernResult(), "CoShowTavernResult");
            break;
        case ResultState::TavernResult:
        case ResultState::TavernRewardEquipment:
        case ResultState::TavernRewardCharm:
        case ResultState::TavernRewardForge:
            // An endless run goes back to the tavern's result even from one of the three reward
            // menus, while the other modes go straight to the reward screen.
            if (endless) {
                game.StartRoutine(game.CoShowTavernResult(), "CoShowTavernResult");
            } else {
                game.StartRoutine(game.CoShowTavernReward(), "CoShowTavernReward");
            }
            break;
        case ResultState::TavernReward:
            game.StartRoutine(game.CoShowBountyReward(), "CoShowBountyReward");
            break;
        case ResultState::BountyReward:
            // An offer that was paid for but not yet carried out reopens in its shop; without
            // one the shop was finished.
            if (currentGameState->currentBountyReward == BountyReward::BountyRewardType::None) {
                game.StartRoutine(game.CoEndRun(), "CoEndRun");
            } else if (endless) {
                // The snapshot does not tell the first endless pick from the second: the shop
                // goes on as after a first pick, so that no pick is lost.
                game.StartRoutine(game.CoShowBountyRewardEndless(false),
                                  "CoShowBountyRewardEndless");
            } else {
                game.StartRoutine(game.CoShowBountyReward(), "CoShowBountyReward");
            }
            break;
        case ResultState::BountyRewardFirstPickDone:
            game.StartRoutine(game.CoShowBountyRewardEndless(true), "CoShowBountyRewardEndless");
            break;
        case ResultState::EndlessChestRewardEquipment:
        case ResultState::EndlessChestRewardCharm:
        case ResultState::EndlessChestRewardUpgrade:
            StartRoutine(CoReopenEndlessChestReward(), "CoReopenEndlessChestReward");
            break;
        // With None no screen has to open, because the run goes on at the rebuilt board.
        case ResultState::None:
        case ResultState::EndlessChestReward:
            break;
    }
}

// Shows the chest's reward menu again and marks the treasure as collected only after the wait on
// the menu has ended. If the routine is cut short before that, neither mark is set by it.
platform::Routine GameSaveManager::CoReopenEndlessChestReward() {
    // Without its screen the reward was never shown, so the treasure is not marked collected.
    if (!platform::ObjectPool::Get("Game").HasTemplate("TavernRewardMenu")) {
        platform::Log::Error("the endless chest reward cannot reopen: its menu is missing");
        co_return;
    }
    // A missing game does not stop the menu, which then opens without an anchor.
    GameController* game = GameController::Instance();
    co_await CoShowMenu<TavernRewardMenuController>("TavernRewardMenu",
                                                    game ? game->GameAnchor : nullptr, true);
    game = GameController::Instance();
    if (!game) {
        co_return;
    }
    game->treasureEventCompleted = true;
    // The event is marked on the game above and the collection on the tavern itself, and the
    // second is skipped when there is no current tavern.
    if (Tavern* tavern = TavernQuestController::GetCurrentTavern()) {
        tavern->tavernTreasureCollected = true;
    }
    if (game->playerEquipmentInventoryUIController) {
        game->playerEquipmentInventoryUIController->UpdateItems(true);
    }
}

// Tells whether the resumed run is at its board rather than at a screen after the tavern. It reads
// currentGameState, so it answers for the snapshot last saved or resumed.
bool GameSaveManager::ResumeOpensBoard() const {
    using ResultState = GameState::ResultState;
    // Without a snapshot there is no screen to go back to, so the answer is the board.
    if (!currentGameState) {
        return true;
    }
    const ResultState state = currentGameState->currentResultState;
    if (state == ResultState::None) {
        return true;
    }
    // A reward sub-menu of an endless tavern reopens over the board.
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // A missing progress store counts as not endless, so the three reward states then give false.
    const bool endless = progress && progress->currentGameMode == GameMode::endless;
    return endless &&
           (state == ResultState::TavernRewardEquipment ||
            state == ResultState::TavernRewardCharm || state == ResultState::TavernRewardForge);
}
