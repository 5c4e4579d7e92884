/*
 * Plays one turn after the player confirms a path of cards. CoNextTurn closes input, writes
 * pending health into the cards, then settles each selected card in path order: killed, discarded
 * or set back down. CoEndOfTurn follows with sweeps for cards at zero, bleed, turn-end abilities,
 * quest and task checks and the boss counter, and finishes in a game over, a tavern completion
 * check, a new deal or the next tutorial step. The routines share the lists and grid of
 * GameController. A killed card leaves cards and cardGrid at once, but its object lives on in
 * removedCards until the end of the turn, because later steps and animations still read it.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "equipment/items/CharmRules.h"
#include "platform/EnumNames.h"
#include "platform/ObjectPool.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/CurseController.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/TavernQuestController.h"
#include "run/TavernTraitController.h"
#include "shell/AudioManager.h"
#include "tutorial/TutorialController.h"
#include "view/BossTooth.h"
#include "view/CardUI.h"
#include "view/GameOverOverlayController.h"
#include "view/LayerManager.h"
#include "view/UIController.h"

namespace {

using Trigger = CardAbility::AbilityTrigger;
using Item = Equipment::EquipmentItem;
using QuestType = TavernQuest::TavernQuestType;
using TraitType = TavernTrait::TavernTraitType;
using CardClass = Card::CardClass;
using CardType = Card::CardType;
using CardName = Card::CardName;
using TutorialType = TutorialController::TutorialType;

constexpr float kSetDownSpeed = 0.2f;
constexpr float kPileFlightDelay = 0.1f;
// Waited after a discarded card that is not the last of the path, so the flights of several cards
// overlap instead of queueing.
constexpr float kNextCardDelay = 0.25f;
constexpr float kSweepDelay = 0.3f;
constexpr float kToothCountDelay = 0.4f;
constexpr std::int32_t kBleedDamage = 1;
// Compared with playerHealthLost, a running total, and not with the loss of a single turn.
constexpr std::int32_t kCultistRobeLoss = 5;
constexpr std::int32_t kEndlessHardLevel = 6;
constexpr std::int32_t kExtraBossHealth = 5;

bool Owns(Item item) {
    return EquipmentAbilityController::IsEquipped(item);
}

// These are the classes whose health decides their fate on the path. Cards of other classes start
// out as discards whatever their value.
bool IsCreature(const Card& card) {
    return card.cardClass == CardClass::Monster || card.cardClass == CardClass::Obstacle ||
           card.cardClass == CardClass::Ally;
}

// Both conditions must hold: with isImmune off, a leftover Physical entry in the list has no
// effect.
bool IsPhysicallyImmune(const Card& card) {
    return card.isImmune && std::find(card.immunityTypes.begin(), card.immunityTypes.end(),
                                      Card::ImmunityType::Physical) != card.immunityTypes.end();
}

// Exactly one coordinate may differ, and by exactly 1. Cells (1,1) and (1,2) give dx 0 and dy -1,
// so they are neighbours; (0,0) and (1,1) are diagonal and fail, as does a cell compared with
// itself.
bool AreDirectNeighbours(const Card& a, const Card& b) {
    const std::int32_t dx = a.x - b.x;
    const std::int32_t dy = a.y - b.y;
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

// Gives None when there is no quest controller, so callers can compare the result without a null
// check of their own.
QuestType CurrentQuest(const GameController& game) {
    return game.tavernQuestController ? game.tavernQuestController->GetCurrentTavernQuestType()
                                      : QuestType::None;
}

void CheckQuest(const GameController& game) {
    if (game.tavernQuestController) {
        game.tavernQuestController->CheckIfQuestComplete();
    }
}

void UpdateHud(const GameController& game) {
    if (game.uiController) {
        game.uiController->UpdateUI();
    }
}

// Runs the card's abilities of that trigger; a card without one is not waited for.
platform::Routine CoTrigger(Card* card, Trigger trigger) {
    if (!card || !card->cardAbilityController || !card->HasAbilityWithTrigger(trigger)) {
        co_return;
    }
    co_await card->cardAbilityController->CoTriggerAbility(trigger, nullptr, true, nullptr, 0);
}

// The display runs on the panel's own routine and is not awaited, so the turn goes on while it
// shows.
void ShowEquipmentInteraction(const GameController& game, Item item, platform::Vector3 position) {
    if (PlayerEquipmentInventoryUIController* panel = game.playerEquipmentInventoryUIController) {
        panel->StartRoutine(panel->CoDisplayEquipmentInteraction(item, position));
    }
}

void ClearGridCell(GameController& game, const Card* card) {
    // Cards can hold a position outside the 3 by 3 grid. The test must come before the casts
    // below, where -1 would turn into a huge index.
    if (card->x < 0 || card->x > 2 || card->y < 0 || card->y > 2) {
        return;
    }
    Card*& cell =
        game.cardGrid[static_cast<std::size_t>(card->x)][static_cast<std::size_t>(card->y)];
    // The cell is emptied only if it still points to this card, so a card that has since taken the
    // place is not wiped from the grid.
    if (cell == card) {
        cell = nullptr;
    }
}

// The slime bosses count as defeated only when the last of them goes: a big slime splits
// unless it is shocked, and a small slime while a sibling of another name is still around.
void ApplyBossRule(GameController& game, const Card& card) {
    if (card.cardType != CardType::Boss) {
        return;
    }
    if (NameContains(card.cardName, "BigSlime")) {
        // A big slime returns from this branch in either case, so an unshocked one does not reach
        // the general rule at the end and leaves bossWasKilled as it was.
        if (card.isShocked) {
            game.bossWasKilled = true;
        }
        return;
    }
    if (NameContains(card.cardName, "SmallSlime")) {
        auto isSibling = [&](CardName name) {
            // Callers apply the rule before they erase the card from game.cards, so the dying
            // slime is still found there. Comparing names keeps it from counting as its own
            // sibling.
            return NameContains(name, "SmallSlime") && name != card.cardName;
        };
        const bool onBoard =
            std::any_of(game.cards.begin(), game.cards.end(),
                        [&](const Card* other) { return isSibling(other->cardName); });
        // A sibling may be waiting in a pile instead of lying on the board, so the discard and the
        // deck are searched through their stored card data as well.
        auto inList = [&](const std::vector<DeckData>& list) {
            return std::any_of(list.begin(), list.end(), [&](const DeckData& data) {
                return isSibling(data.currentCardData.cardName);
            });
        };
        if (!onBoard && !inList(game.discard) && !inList(game.deck)) {
            game.bossWasKilled = true;
        }
        return;
    }
    game.bossWasKilled = true;
}

// Soul chests orthogonally next to a killed monster feed on it, one after the other.
platform::Routine CoSoulChestsReact(GameController& game, Card* killedCard) {
    // The loop suspends while abilities run, and those may change game.cards. An index checked
    // against the current size survives a reallocation of the vector, which an iterator would not.
    for (std::size_t i = 0; i < game.cards.size(); ++i) {
        Card* chest = game.cards[i];
        if (chest->cardName == CardName::SoulChest &&
            chest->HasAbilityWithTrigger(Trigger::OnMonsterKilled) &&
            AreDirectNeighbours(*chest, *killedCard)) {
            // The killed card has already left the board lists here, but its object and its x and
            // y remain valid until the end of the turn, so it can still serve as the start of the
            // particle.
            game.CreatePathParticle(killedCard, chest, platform::Color::White());
            co_await CoTrigger(chest, Trigger::OnMonsterKilled);
        }
    }
}

// Starts the animation without waiting for it. CoEndOfTurn later holds back the release of the
// card until hasRemoveAnimation is off.
void StartRemoveAnimation(Card* card, bool canPoolCards) {
    if (CardUI* view = card->cardUI) {
        view->StartRoutine(view->CoRemoveCard(0, false, canPoolCards));
    }
}

platform::Routine CoSetDown(Card* card) {
    if (card->cardUI) {
        co_await card->cardUI->CoToggleSelection(false, kSetDownSpeed, false);
    }
}

// Both flags false means that the card stays on the board. Both can be true for a while, for
// instance when canKill is set on a card due for discard; the kill then runs first and withdraws
// the discard.
struct CardFate {
    bool canDiscard = false;
    bool canDestroy = false;
};

// The stay of a card on the board after its path resolution: set down, thawed.
platform::Routine CoKeepOnBoard(GameController& game, Card* card) {
    co_await CoSetDown(card);
    // An unfrozen card is finished once it is set down; the rest concerns only cards that were
    // frozen when the path was played.
    if (!card->isFrozen) {
        co_return;
    }
    co_await card->CoToggleFreeze(false, false);
    if (Owns(Item::FrostMatrix2) && game.equipmentAbilityController) {
        co_await game.equipmentAbilityController->CoFrostMatrix2(card);
    }
    // The value is tested after the thaw and after CoFrostMatrix2, so a monster that either of
    // them brings to zero is not counted as a survivor.
    if (card->cardClass == CardClass::Monster && card->CheckIfCardCurrentValueIsAboveZero() &&
        game.equipmentTaskController) {
        ++game.equipmentTaskController->amountOfMonstersSelectedWithFreezeThatDidNotDie;
    }
}

// Discards a card of the path; a creature found at zero after its states are cleared is left
// on the board for the sweep instead (the fate is cleared then).
platform::Routine CoDiscardFromPath(GameController& game, Card* card, CardFate& fate) {
    co_await card->CoClearStates(true, false);
    if (!card->isPermanent && !card->CheckIfCardCurrentValueIsAboveZero() && IsCreature(*card)) {
        // The caller tests the fate again afterwards and, finding both flags off, sends the card
        // through CoKeepOnBoard. It stays in game.cards, which is where CoCheckForZeroCards looks
        // for it.
        fate = {};
        co_return;
    }
    co_await CoTrigger(card, Trigger::OnDiscard);
    if (card->isShocked && game.equipmentTaskController) {
        ++game.equipmentTaskController->amountOfEnemiesDiscardedWithShock;
    }
    if (Owns(Item::FireStone4) && card->hasBurn && game.equipmentAbilityController) {
        co_await game.equipmentAbilityController->CoFireStone4(card);
    }
    if (Owns(Item::Battery3) && card->isShocked && game.equipmentAbilityController) {
        co_await game.equipmentAbilityController->CoBattery3(card);
    }
    // The card gives up its cell and its place in game.cards before the waits below, so board
    // loops that run in the meantime no longer meet it.
    ClearGridCell(game, card);
    std::erase(game.cards, card);

    // Obstacles go back to the deck, all other classes to the discard. CoDiscard asks whether the
    // target is the discard pile, hence the negation in the call.
    const bool toDrawList = card->cardClass == CardClass::Obstacle;
    co_await game.CoDiscard(card, !toDrawList);
    UpdateHud(game);
    co_await platform::WaitForSeconds{kPileFlightDelay};
    platform::RoutineHandle flight;
    if (BoardController* board = game.boardController) {
        // The flight only shows the move. The data has already been stored in the right pile by
        // CoDiscard, so the same toDrawList flag must choose both.
        flight = board->StartRoutine(toDrawList ? board->CoMoveCardToDrawPile(card, false)
                                                : board->CoMoveCardToDiscardPile(card, false));
    }
    // The position is looked up now because abilities may have changed the path since the card's
    // turn came. A card no longer in it counts as not last.
    const auto at = std::find(game.selectedCards.begin(), game.selectedCards.end(), card);
    const bool isLastOfPath = at != game.selectedCards.end() &&
                              at - game.selectedCards.begin() ==
                                  static_cast<std::ptrdiff_t>(game.selectedCards.size()) - 1;
    // Only the last card waits for its whole flight, so the end of the turn does not begin with a
    // card still in the air. In a path of four cards that is index 3, as 3 == 4 - 1.
    if (isLastOfPath) {
        co_await flight;
    } else {
        co_await platform::WaitForSeconds{kNextCardDelay};
    }
}

// The kill of a card of the path. Returns through the fate: a looted card is not killed.
platform::Routine CoDestroyFromPath(GameController& game, Card* card, CardFate& fate) {
    co_await CoTrigger(card, Trigger::OnDestroy);
    if (card->cardClass == CardClass::Monster) {
        const QuestType quest = CurrentQuest(game);
        if (TavernQuestController* quests = game.tavernQuestController) {
            // Two counters with different lives: the tavern total grows only under the two kill
            // quests and is checked at once, while the count for this turn grows for each monster
            // whatever the quest.
            if (quest == QuestType::Kill7MonstersInOneTavern ||
                quest == QuestType::Kill10MonstersInOneTavern) {
                ++quests->amountOfMonstersKilled;
                quests->CheckIfQuestComplete();
            }
            ++quests->amountOfMonstersKilledThisTurn;
        }
        if (EquipmentTaskController* tasks = game.equipmentTaskController) {
            if (card->isFrozen) {
                ++tasks->amountOfMonsterDefeatedThatAreFrozen;
            }
            if (card->hasCurse) {
                ++tasks->amountOfEnemiesWithCurseDefeated;
            }
        }
        // isDeadByBleed is set by CoCheckCardForBleedDamage when a card is at zero after its bleed
        // check.
        if (Owns(Item::Whetstone3) && card->isDeadByBleed && game.equipmentAbilityController) {
            co_await game.equipmentAbilityController->CoWhetstone3(card);
        }
        co_await game.CoCreateLootCardFromMonsterCard(card);
    }
    if (Owns(Item::BoneSigil3) && card->cardClass == CardClass::Ally &&
        game.equipmentAbilityController) {
        co_await game.equipmentAbilityController->CoBoneSigil3(card);
    }
    // Must run before the card's states are cleared further down, because the big slime rule reads
    // isShocked.
    ApplyBossRule(game, *card);
    // A killed card must not go to the discard pile as well, or its data would come back into
    // play.
    fate.canDiscard = false;
    if (card->wasLooted) {
        // With both flags off, the caller sets the looted card back down on the board instead of
        // removing it.
        fate.canDestroy = false;
        co_return;
    }
    // From here the card is gone for the board loops, while removedCards keeps the pointer so that
    // CoEndOfTurn can release the object once its animation is over.
    game.killedCards.push_back(card);
    card->isDead = true;
    ClearGridCell(game, card);
    std::erase(game.cards, card);
    game.removedCards.push_back(card);
    // The bleed is cleared on the card and in its stored data, which is optional and may be
    // absent.
    card->hasBleed = false;
    if (card->currentCardData) {
        card->currentCardData->hasBleed = false;
    }
    if (card->cardClass == CardClass::Monster) {
        // Runs after the card has left game.cards, so the loop over the board sees only cards that
        // remain.
        co_await CoSoulChestsReact(game, card);
    }
    co_await card->CoClearStates(true, false);
    // The defeat of a boss is awaited and holds up the turn; the removal of any other card plays
    // in the background while the path goes on.
    if (card->cardType == CardType::Boss && game.tavernCharacterAnimationController) {
        co_await game.tavernCharacterAnimationController->CoBossDefeatAnimation(card);
    } else if (card->cardType != CardType::Boss) {
        StartRemoveAnimation(card, false);
    }
}

// Decides and plays the fate of one card of the confirmed path.
platform::Routine CoResolveSelectedCard(GameController& game, Card* card) {
    // The fate is first set from the card's health and then overridden step by step, so the order
    // of the tests is the rule: canKill wins over wasLooted, and a kept bonfire in turn wins over
    // canKill.
    CardFate fate;
    if (IsCreature(*card)) {
        const bool isBoss = card->cardType == CardType::Boss;
        if (!card->isPermanent && !card->CheckIfCardValueIsAboveZero()) {
            fate.canDestroy = true;
        } else {
            // A boss that still has health is neither discarded nor destroyed, so it remains on
            // the board after being part of a path.
            fate.canDiscard = !isBoss;
        }
    } else {
        fate.canDiscard = true;
    }
    // wasLooted and canKill are read only after this ability has finished, so whatever it sets on
    // them counts for this same card.
    co_await CoTrigger(card, Trigger::OnPreDiscard);
    if (card->wasLooted) {
        fate = {};
    }
    if (card->canKill) {
        fate.canDestroy = true;
    }
    if (card->cardGroup == Card::CardGroup::Bonfire) {
        if (class_items::BonfireIsKept(card->x, card->y)) {
            ShowEquipmentInteraction(game, Item::NoBonfireConsume, card->position());
            // Only the kill is called off. Whether the card is discarded stays as decided above.
            fate.canDestroy = false;
        }
    }
    // Being frozen protects from the discard but not from the kill: a frozen creature at zero is
    // still destroyed, and one that survives is thawed in CoKeepOnBoard.
    if (card->isFrozen || card->cantDiscard) {
        fate.canDiscard = false;
    }
    EquipmentAbilityController* equipment = game.equipmentAbilityController;
    if (equipment && equipment->CheckIfCardHasActiveEquipmentEffect(card, Item::BlacksmithGloves)) {
        co_await equipment->CoRevokeActiveEquipmentEffect(card, Item::BlacksmithGloves, false);
    }
    if (Owns(Item::RogueHood) && NameContains(card->cardName, "Dagger")) {
        const auto& path = game.selectedCards;
        const auto self = std::find(path.begin(), path.end(), card);
        // Only cards before this one in the path are looked at. With a path of Dagger, another
        // card, Dagger, the first Dagger is kept and the second finds an earlier one and is
        // discarded as usual.
        const bool isFirstDagger = std::none_of(path.begin(), self, [](const Card* other) {
            return NameContains(other->cardName, "Dagger");
        });
        if (isFirstDagger) {
            fate.canDiscard = false;
            ShowEquipmentInteraction(game, Item::RogueHood, card->position());
        }
    }
    // The effects must let go of the card while it is still on the board; a card that stays keeps
    // them for now.
    if ((fate.canDiscard || fate.canDestroy) && equipment) {
        equipment->RemoveCardFromActiveEffects(card);
    }
    if (fate.canDestroy) {
        co_await CoDestroyFromPath(game, card, fate);
    }
    // The exit card is not discarded by the path. Its cleared fate leads to CoKeepOnBoard below.
    if (card->cardName == CardName::Exit) {
        fate = {};
    } else if (fate.canDiscard) {
        co_await CoDiscardFromPath(game, card, fate);
    }
    // Tested after the kill and the discard because both may clear the fate they were given. After
    // a completed kill or discard one flag is still set, and the card is not set down.
    if (!fate.canDiscard && !fate.canDestroy) {
        co_await CoKeepOnBoard(game, card);
    }
}

// The tutorial's own script goes on after certain turns: type, step, whether input closes.
struct TutorialTurnStep {
    TutorialType type;
    std::int32_t step;
    bool closesInput;
    TutorialType newType;
    std::int32_t newStep;
};

// A row applies when both type and step match. A turn ending at goals 9 moves on to goals 10, and
// a later turn ending at goals 10 moves on to goals 12; step 11 is not entered from this table.
constexpr TutorialTurnStep kTutorialTurnSteps[] = {
    {TutorialType::basics, 9, true, TutorialType::loop, 1},
    {TutorialType::character, 4, true, TutorialType::cards, 7},
    {TutorialType::cards, 14, true, TutorialType::goals, 1},
    {TutorialType::cards, 9, true, TutorialType::loop, 6},
    {TutorialType::goals, 17, true, TutorialType::merchant, 1},
    {TutorialType::goals, 10, true, TutorialType::goals, 12},
    {TutorialType::goals, 9, true, TutorialType::goals, 10},
    {TutorialType::merchant, 2, false, TutorialType::end, 1},
};

void AdvanceTutorialAfterTurn(GameController& game) {
    TutorialController* tutorial = game.tutorialController;
    if (!tutorial) {
        return;
    }
    for (const TutorialTurnStep& row : kTutorialTurnSteps) {
        if (row.type == tutorial->currentTutorialType &&
            row.step == tutorial->currentTutorialStep) {
            if (row.closesInput) {
                game.canTap = false;
            }
            // CoNextTutorialStep takes no arguments, so the new position has to be stored before
            // it is started.
            tutorial->currentTutorialType = row.newType;
            tutorial->currentTutorialStep = row.newStep;
            tutorial->StartRoutine(tutorial->CoNextTutorialStep());
            // At most one row is used per turn, even if the new position should match a later row.
            return;
        }
    }
}

// The second phase of a turn. Returns true when the run goes on to the next deal.
platform::Routine CoEndOfTurn(GameController& game) {
    EquipmentAbilityController* equipment = game.equipmentAbilityController;
    Card* player = game.playerCard;
    if (game.boardController) {
        game.boardController->ResetDiscardPileSortingLayer();
    }
    if (Owns(Item::BlacksmithHelmet) && equipment) {
        co_await equipment->CoBlackSmithHelmet();
    }
    UpdateHud(game);
    // Checked before any sweep or turn-end effect, so a player brought to zero by the path gets no
    // further help from them. The game over runs as a routine of its own and this one ends.
    if (player && !player->CheckIfCardCurrentValueIsAboveZero()) {
        game.StartRoutine(game.CoGameOver(false));
        co_await platform::NextFrame{};
        co_return;
    }
    co_await platform::WaitForSeconds{kSweepDelay};
    // Removes what the path left at zero, including creatures that CoDiscardFromPath held back,
    // before the tavern trait gets to act on the board.
    co_await game.CoCheckForZeroCards(false);

    const TraitType trait = TavernTraitController::GetCurrentTavernTraitType();
    if (TavernTraitController* traits = game.tavernTraitController) {
        if (trait == TraitType::StatusEffectRemoveRandomEnemyOnTurnEnd) {
            co_await traits->CoStatusEffectRemoveRandomEnemyOnTurnEnd();
        }
        if (trait == TraitType::HealthIncreaseRandomEnemyOnTurnEnd) {
            co_await traits->CoHealthIncreaseRandomEnemyOnTurnEnd();
        }
    }
    // Abilities may add or remove cards while this loop is suspended, so it goes by index and
    // reads the size afresh.
    for (std::size_t i = 0; i < game.cards.size(); ++i) {
        Card* card = game.cards[i];
        // Bleed comes before the turn-end ability, so a monster that bleeds to zero here no longer
        // acts, unless it is permanent.
        co_await game.CoCheckCardForBleedDamage(card);
        // Once the exit has been activated, spawners still take their bleed but their turn-end
        // ability is skipped.
        if (game.exitWasActivated && NameContains(card->cardName, "MonsterSpawner")) {
            continue;
        }
        // A monster at zero is dying and does not act; everything else does.
        if (card->cardClass != CardClass::Monster || card->isPermanent ||
            card->CheckIfCardCurrentValueIsAboveZero()) {
            co_await CoTrigger(card, Trigger::OnTurnEnd);
        }
    }
    if (player) {
        // Only a net loss counts. From 10 down to 7 adds 3 to the total; from 7 up to 10 gives -3
        // and leaves it unchanged, so healing does not pay back earlier losses.
        const std::int32_t lost = game.playerHealthOnTurnStart - player->currentHealth();
        if (lost >= 1) {
            game.playerHealthLost += lost;
        }
    }
    if (Owns(Item::CultistRobe4) && game.playerHealthLost >= kCultistRobeLoss && equipment) {
        co_await equipment->CoCultistRobe4();
    }
    // Each stage that can hurt cards is followed by a sweep: this one clears up after bleed and
    // turn-end abilities, the next one after the OnAfterTurnEnd abilities.
    co_await game.CoCheckForZeroCards(false);
    if (Owns(Item::RandomMonsterImmunity) && game.curseController) {
        co_await game.curseController->CoRandomMonsterImmunity();
    }
    for (std::size_t i = 0; i < game.cards.size(); ++i) {
        co_await CoTrigger(game.cards[i], Trigger::OnAfterTurnEnd);
    }
    co_await game.CoCheckForZeroCards(false);
    if (Owns(Item::RageBoots) && equipment) {
        co_await equipment->CoRageBoots();
    }

    if (player) {
        // The turn's changes become the player's stored values. Health stops at zero, so a current
        // value of -2 is stored as 0. The quest check and the second game over test below read
        // this stored health and must come after it.
        player->energy = player->currentEnergy();
        player->health = std::max(0, player->currentHealth());
    }
    const QuestType quest = CurrentQuest(game);
    if (TavernQuestController* quests = game.tavernQuestController; quests && player) {
        if (quest == QuestType::StayAbove1HealthInOneTavern ||
            quest == QuestType::StayAbove3HealthInOneTavern) {
            quests->lowestHealthAmount = std::min(quests->lowestHealthAmount, player->health);
            quests->CheckIfQuestComplete();
        }
    }
    for (std::size_t i = 0; i < game.cards.size(); ++i) {
        Card* card = game.cards[i];
        co_await card->CoClearStates(false, true);
        if (card->cardUI) {
            card->cardUI->UpdateUI();
        }
        // Allows the bleed to hurt the card again next turn; CoCheckCardForBleedDamage skips cards
        // that still have this flag set.
        card->bleedDamageInflictedThisTurn = false;
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    for (std::size_t i = 0; i < game.removedCards.size(); ++i) {
        Card* card = game.removedCards[i];
        // The view is still animating the card, so the object may not be released before that
        // ends. A card without a view passes at once.
        co_await platform::WaitWhile{
            [card] { return card->cardUI && card->cardUI->hasRemoveAnimation; }};
        // A card that never came from the pool (a test's own) simply goes.
        if (pool.IsSpawned(card)) {
            pool.Despawn(card);
        } else {
            platform::Destroy(card);
        }
    }
    // The objects in removedCards have just been released, so the list must be emptied before
    // anything reads those pointers again.
    game.removedCards.clear();
    game.selectedCards.clear();
    game.discardedCards.clear();
    if (player) {
        co_await player->CoClearStates(false, false);
    }
    if (equipment) {
        equipment->ResetActiveEquipmentEffects();
    }
    UpdateHud(game);
    // Bleed, traits and abilities have run since the first test, so the player can have reached
    // zero in the meantime.
    if (player && player->health < 1) {
        game.StartRoutine(game.CoGameOver(false));
        co_await platform::NextFrame{};
        co_return;
    }

    // The checks that depend on a single turn have to run before ResetQuestTracker and
    // ResetTaskTracker below; otherwise they would see counts that were already reset.
    if (quest == QuestType::Kill3MonsternsInOneTurn ||
        quest == QuestType::Kill5MonsternsInOneTurn) {
        CheckQuest(game);
    }
    if (quest == QuestType::Deal5DamageInOneTurn || quest == QuestType::Deal7DamageInOneTurn) {
        CheckQuest(game);
    }
    if (game.equipmentTaskController) {
        game.equipmentTaskController->CheckTaskComplete();
    }
    if (quest == QuestType::Lose3HealthFromEnergyInOneTurn) {
        CheckQuest(game);
    }
    co_await game.CoCheckBossCounter();
    // Recorded before the exit is handled, so a boss killed on the same turn as the player leaves
    // is still marked as defeated in the tavern.
    if (game.bossWasKilled) {
        if (Tavern* tavern = TavernQuestController::GetCurrentTavern()) {
            tavern->tavernBossDefeated = true;
        }
    }
    // Leaving the tavern ends the turn here: the turn counter does not advance and no new cards
    // are dealt.
    if (game.exitWasActivated) {
        game.StartRoutine(game.CoCheckTavernComplete());
        co_await platform::NextFrame{};
        co_return;
    }
    if (game.interactionController) {
        game.interactionController->canLeap = false;
    }
    co_await game.CoUpateTreasureHighlight();
    ++game.turnCounter;
    // The seed is the counter after its increase, so the random sequence of a turn depends on the
    // turn's number alone and not on how many draws earlier turns made.
    game.seededTurnRandom = std::make_unique<SubtractiveRandom>(game.turnCounter);
    if (game.layerManager) {
        game.layerManager->ResetSortingOrder();
    }
    // The card image cache is not built; nothing to unload yet.
    if (game.tavernQuestController) {
        game.tavernQuestController->ResetQuestTracker();
    }
    if (game.equipmentTaskController) {
        game.equipmentTaskController->ResetTaskTracker();
    }
    // In a normal run the deal starts on the board and is not awaited. The tutorial gets no deal
    // from here; its own script decides what comes next.
    if (!game.isTutorial) {
        if (BoardController* board = game.boardController) {
            board->StartRoutine(board->CoDeal(true));
        }
        co_await platform::NextFrame{};
        co_return;
    }
    AdvanceTutorialAfterTurn(game);
    co_await platform::NextFrame{};
}

}  // namespace

platform::Routine GameController::CoNextTurn() {
    // Set before the first wait, so that taps cannot alter the path while it is being resolved.
    // None of the steps below turn it on again.
    canTap = false;
    // The path is played: no card of it can be taken back any more.
    selectionJournal.Clear();
    if (interactionController) {
        interactionController->UpdateCardSelectionHighlight(true, false);
    }
    // With the game over overlay already up, the path is not resolved at all.
    if (gameOverOverlayController && gameOverOverlayController->overlayIsActive) {
        StartRoutine(CoGameOver(false));
        co_return;
    }
    // The previews show what the path would do. They are taken down before the real effects change
    // the same cards.
    for (Card* card : cards) {
        if (CardUI* view = card->cardUI) {
            if (view->hasDamagePreview) {
                view->ToggleDamagePreview(false, 0);
            }
            if (view->hasStatusPreview) {
                view->RemoveStatusPreview();
            }
            view->StopCircleMove();
        }
    }
    if (Owns(Item::MasterGloves) && equipmentAbilityController) {
        co_await equipmentAbilityController->CoMasterGloves();
    }
    if (!isTutorial && tavernQuestController) {
        const QuestType quest = tavernQuestController->GetCurrentTavernQuestType();
        // The length is taken before the path resolves, since abilities may add or remove cards
        // later. For Select5Cards3Times a path of 5 or more counts once, and a path of 4 does not
        // count.
        const auto pathLength = static_cast<std::int32_t>(selectedCards.size());
        if (quest == QuestType::CompleteATavernInLessThan15Turns ||
            quest == QuestType::CompleteATavernInLessThan20Turns) {
            ++tavernQuestController->amountOfTurnsTaken;
        } else if (quest == QuestType::SelectAllCardsInOneTurn) {
            tavernQuestController->amountOfCardsSelectedThisTurn = pathLength;
            tavernQuestController->CheckIfQuestComplete();
        } else if (quest == QuestType::Select5Cards3Times && pathLength >= 5) {
            ++tavernQuestController->amountOf5CardsSelectedInOneTurn;
            tavernQuestController->CheckIfQuestComplete();
        }
    }
    killedCards.clear();
    removedCards.clear();
    // Brings stored health up to date with the damage and healing of the selection before the fate
    // of the first card is decided.
    UpdateHealthForAllCardsOnBoard();
    // The path may grow or shrink while it resolves (abilities), so the count is read afresh.
    for (std::size_t i = 0; i < selectedCards.size(); ++i) {
        co_await CoResolveSelectedCard(*this, selectedCards[i]);
        UpdateHud(*this);
    }
    // Awaited, so this routine lasts until the end of the turn has been played or cut short by a
    // game over or the exit.
    co_await CoEndOfTurn(*this);
}

void GameController::UpdateHealthForAllCardsOnBoard() {
    for (Card* card : cards) {
        if (IsCreature(*card)) {
            // Read once, before the pending changes are cleared below, because the result has to
            // include them.
            const std::int32_t current = card->currentHealth();
            if (card->health != current) {
                card->wasDamaged = true;
            }
            card->health = current;
            // The turn's heals are in the health now: a later sweep of the same turn must not
            // add them again.
            card->healthIncreasedThisTurn = 0;
        }
        // Emptied for cards of every class, although only creatures have their health rewritten
        // above.
        card->damageRecievedThisTurn.clear();
    }
}

platform::Routine GameController::CoDiscard(Card* card, bool toDiscardPile) {
    // The block is lifted from the card and from its stored data before the copy below is made, so
    // the card does not come back blocked from the pile.
    if (card->isBlocked) {
        card->isBlocked = false;
        if (card->currentCardData) {
            card->currentCardData->isBlocked = false;
        }
    }
    discardedCards.push_back(card);
    // Must finish before the data is copied, so that the pile receives the card as it is now.
    co_await card->CoUpdateCurrentCardData();
    DeckData data;
    data.cardID = card->cardID;
    // Missing card data becomes a default CardData. The entry is a copy, so it outlives the card
    // object on the board.
    data.currentCardData = card->currentCardData.value_or(CardData{});
    data.originalCardData = card->originalCardData.value_or(CardData{});
    data.hexCardData = card->hexCardData;
    (toDiscardPile ? discard : deck).push_back(std::move(data));
}

platform::Routine GameController::CoCreateLootCardFromMonsterCard(Card* monsterCard) {
    const auto teeth = static_cast<std::int32_t>(bossTeeth.size());
    // Teeth not yet counted are included, so no more are made than the score needs. With 10
    // required, a score of 8 and one tooth waiting, 9 < 10 allows one more; the next kill finds 10
    // and adds none.
    if (currentTavernScore + teeth < requiredTavernScore) {
        // The tooth is what the boss counter counts: it counts even when none can be shown,
        // so the score never hangs on the drawing.
        BossTooth* tooth =
            platform::ObjectPool::Get("Game").Spawn<BossTooth>("BossTooth", BoardAnchor);
        if (tooth) {
            tooth->SetPosition(monsterCard->position());
            tooth->StartRoutine(tooth->CoCheckBounce(monsterCard));
        } else {
            platform::Log::Warning("boss tooth: none could be shown; it is counted all the same");
        }
        // May store a null pointer, which still stands for one point. Code that walks bossTeeth
        // has to check for null before using a tooth.
        bossTeeth.push_back(tooth);
    }
    co_await platform::NextFrame{};
}

platform::Routine GameController::CoCheckForZeroCards(bool canPoolCards) {
    UpdateHealthForAllCardsOnBoard();
    // The cards are collected first because the second loop erases from cards and waits on
    // abilities. A card that drops to zero during this sweep is left for the next one.
    std::vector<Card*> cardsWithZeroHealth;
    for (Card* card : cards) {
        // canKill removes even a permanent card; otherwise being permanent protects a card at
        // zero.
        if (card->canKill || (!card->isPermanent && !card->CheckIfCardValueIsAboveZero())) {
            cardsWithZeroHealth.push_back(card);
        }
    }
    for (Card* card : cardsWithZeroHealth) {
        if (card->cardUI) {
            co_await card->cardUI->CoToggleSelection(true, kSetDownSpeed, false);
        }
        co_await CoTrigger(card, Trigger::OnDestroy);
        if (equipmentTaskController) {
            if (card->hasBurn) {
                ++equipmentTaskController->amountOfMonstersDefeatedByBurn;
            }
            if (card->isFrozen) {
                ++equipmentTaskController->amountOfMonsterDefeatedThatAreFrozen;
            }
            if (card->hasCurse) {
                ++equipmentTaskController->amountOfEnemiesWithCurseDefeated;
            }
        }
        // Tested after OnDestroy, so an ability can still save the card by marking it as looted.
        // It then keeps its cell and its place in cards, is set down and loses its states.
        if (card->wasLooted) {
            if (card->cardUI) {
                card->cardUI->StartRoutine(
                    card->cardUI->CoToggleSelection(false, kSetDownSpeed, false));
            }
            co_await card->CoClearStates(false, false);
            continue;
        }
        if (card->cardClass == CardClass::Monster) {
            if (tavernQuestController) {
                const QuestType quest = tavernQuestController->GetCurrentTavernQuestType();
                if (quest == QuestType::Kill7MonstersInOneTavern ||
                    quest == QuestType::Kill10MonstersInOneTavern) {
                    ++tavernQuestController->amountOfMonstersKilled;
                    tavernQuestController->CheckIfQuestComplete();
                }
                ++tavernQuestController->amountOfMonstersKilledThisTurn;
            }
            co_await CoCreateLootCardFromMonsterCard(card);
        }
        if (Owns(Item::Whetstone3) && card->isDeadByBleed && equipmentAbilityController) {
            co_await equipmentAbilityController->CoWhetstone3(card);
        }
        if (Owns(Item::BoneSigil3) && card->cardClass == CardClass::Ally &&
            equipmentAbilityController) {
            co_await equipmentAbilityController->CoBoneSigil3(card);
        }
        killedCards.push_back(card);
        // Has to come before the states are cleared, since the rule reads isShocked; the dying
        // card is still in cards at this point.
        ApplyBossRule(*this, *card);
        const std::int32_t id = card->cardID;
        std::erase_if(cards, [id](const Card* other) { return other->cardID == id; });
        card->hasBleed = false;
        if (card->currentCardData) {
            card->currentCardData->hasBleed = false;
        }
        card->isDead = true;
        ClearGridCell(*this, card);
        removedCards.push_back(card);
        if (card->cardClass == CardClass::Monster) {
            co_await CoSoulChestsReact(*this, card);
        }
        co_await card->CoClearStates(true, false);
        if (card->cardType == CardType::Boss) {
            if (tavernCharacterAnimationController) {
                co_await tavernCharacterAnimationController->CoBossDefeatAnimation(card);
            }
        } else if (card->cardType != CardType::Gold) {
            StartRemoveAnimation(card, canPoolCards);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine GameController::CoCheckBossCounter() {
    std::vector<BossTooth*> teethToRemove;
    // The size is read afresh, so a tooth added during one of the waits is counted in the same
    // pass.
    for (std::size_t i = 0; i < bossTeeth.size(); ++i) {
        BossTooth* tooth = bossTeeth[i];
        teethToRemove.push_back(tooth);
        AudioManager::Play(AudioManager::SoundEvent::BossCounterIncrease);
        if (tooth) {
            tooth->StartRoutine(tooth->CoRemove());
            CreateFloaterWithIcon("1", Floater::FloaterType::boss, tooth);
        }
        // The score is capped at the requirement, which is what lets the test below use equality:
        // with 10 required, an eleventh point leaves it at 10.
        currentTavernScore = std::min(requiredTavernScore, currentTavernScore + 1);
        UpdateHud(*this);
        co_await platform::WaitForSeconds{kToothCountDelay};
    }
    // The score stays at the requirement on later turns as well, so the flag is what keeps the
    // boss from being added again.
    if (currentTavernScore == requiredTavernScore && !tavernBossIsSpawned && !isTutorial) {
        co_await CoAddTavernBoss();
        tavernBossIsSpawned = true;
    }
    std::erase_if(bossTeeth, [&](BossTooth* tooth) {
        return std::find(teethToRemove.begin(), teethToRemove.end(), tooth) != teethToRemove.end();
    });
    co_await platform::NextFrame{};
}

platform::Routine GameController::CoAddTavernBoss() {
    Tavern* tavern = TavernQuestController::GetCurrentTavern();
    if (!tavern) {
        platform::Log::Warning("tavern boss: there is no current tavern");
        co_return;
    }
    const CardName bossName = tavern->tavernBoss;
    if (NameContains(bossName, "OgreKing") && boardController) {
        // Each digit test that holds brings its guards; every Ogre King matches one.
        if (NameContains(bossName, "1")) {
            co_await boardController->CoAddNewCardWithName(CardName::OgreRoyalGuard1, nullptr,
                                                           false, true);
        }
        for (const char* digit : {"2", "3"}) {
            if (NameContains(bossName, digit)) {
                co_await boardController->CoAddNewCardWithName(CardName::OgreRoyalGuard1, nullptr,
                                                               false, true);
                co_await boardController->CoAddNewCardWithName(CardName::OgreRoyalGuard2, nullptr,
                                                               false, true);
            }
        }
    }
    GameDataManager* database = GameDataManager::Instance();
    std::optional<CardData> boss =
        database ? database->GetCardDataFromCardDatabaseByCardName(bossName) : std::nullopt;
    if (!boss) {
        platform::Log::Error("tavern boss: {} is not in the card database",
                             platform::EnumName(bossName));
        co_return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // True only if progress is not null, which is why the next condition may use progress without
    // testing it again.
    const bool isEndless =
        progress && progress->currentGameMode == GameController::GameMode::endless;
    if (isEndless && progress->currentTaverns &&
        progress->currentTaverns->currentTavernLevel >= kEndlessHardLevel && boardController &&
        boardController->deckController) {
        boardController->deckController->IncreaseMonsterCardDifficulty(*boss, false);
    }
    // The extra health is added after the endless difficulty, so it is a flat 5 on top. A boss
    // with 20 health gets 25, and its maximum is set to the same 25.
    if (TavernTraitController::GetCurrentTavernTraitType() == TraitType::ExtraHealthBoss) {
        boss->health += kExtraBossHealth;
        boss->maxHealth = boss->health;
    }
    DeckData bossDeckData;
    if (boardController) {
        // Takes the board's next free id and moves the counter on, so later cards do not share it.
        bossDeckData.cardID = boardController->id++;
    }
    // Both copies are made after the increases, so the boss's original data holds the raised
    // values too.
    bossDeckData.currentCardData = *boss;
    bossDeckData.originalCardData = *boss;
    if (tavernCharacterAnimationController) {
        co_await tavernCharacterAnimationController->CoBossSpawnAnimation(bossDeckData);
    }
    if (tavernQuestController) {
        const QuestType quest = tavernQuestController->GetCurrentTavernQuestType();
        if (quest == QuestType::SpawnBossBeforeDepth2 ||
            quest == QuestType::SpawnBossBeforeDepth3) {
            tavernQuestController->CheckIfQuestComplete();
        }
    }
}

platform::Routine GameController::CoCheckCardForBleedDamage(Card* cardToCheck) {
    Card* card = cardToCheck;
    // Bleed hurts a card at most once per turn; CoEndOfTurn resets the flag for the cards still on
    // the board.
    if (!card->hasBleed || card->bleedDamageInflictedThisTurn) {
        co_return;
    }
    const bool hasAura =
        card->cardAbilities && std::any_of(card->cardAbilities->begin(), card->cardAbilities->end(),
                                           [](const CardAbility& ability) {
                                               return ability.abilityActionType ==
                                                      CardAbility::AbilityActionType::AuraCheck;
                                           });
    // Aura abilities run first and immunity is read only afterwards, so an immunity they grant or
    // take away counts for this very hit.
    if (hasAura && card->cardAbilityController) {
        co_await card->cardAbilityController->CoTriggerAbility(Trigger::PreSelect, nullptr, true,
                                                               nullptr, 0);
    }
    const bool immune = IsPhysicallyImmune(*card);
    if (!immune) {
        // Set only when damage is dealt. An immune card keeps its bleed and is not marked as hurt
        // this turn.
        card->bleedDamageInflictedThisTurn = true;
        card->ChangeValue(-kBleedDamage, DamageRecievedThisTurn::DamageType::physical, false);
        CreateSlashParticle(card, card->position(), DamageRecievedThisTurn::DamageType::physical,
                            false);
    }
    if (card->cardUI) {
        card->cardUI->UpdateUI();
    }
    if (!immune && card->HasAbilityWithTrigger(Trigger::OnHit) && card->cardAbilityController) {
        co_await card->cardAbilityController->CoTriggerAbility(Trigger::OnHit, card, true, nullptr,
                                                               0);
    }
    // The current value is tested because the damage is only pending; stored health is not
    // rewritten until the next UpdateHealthForAllCardsOnBoard. The mark set here is what the
    // Whetstone3 checks read.
    if (!card->CheckIfCardCurrentValueIsAboveZero()) {
        card->isDeadByBleed = true;
        if (equipmentTaskController) {
            ++equipmentTaskController->amountOfMonstersDefeatedWithBleed;
        }
    }
}

platform::Routine GameController::CoCheckForEquipmentOnShuffle() {
    if (!Owns(Item::AddRandomFriendly)) {
        co_await platform::NextFrame{};
        co_return;
    }
    // Seeded by the turn alone, so a resumed run reshuffles to the same outcome.
    SubtractiveRandom generator(turnCounter);
    // A draw of 49 goes on, a draw of 50 or more ends without a card.
    if (generator.Next(1, 100) >= 50) {
        co_await platform::NextFrame{};
        co_return;
    }
    // The second draw of the same generator picks the kind. Another draw placed between the two
    // would change the outcome for every turn number.
    const std::int32_t choice = generator.Next(1, 100);
    if (PlayerPortraitAnchor) {
        ShowEquipmentInteraction(*this, Item::AddRandomFriendly, PlayerPortraitAnchor->position());
    }
    if (equipmentAbilityController) {
        switch (class_items::FriendlyKindFor(choice)) {
            case class_items::FriendlyKind::Attack:
                co_await equipmentAbilityController->CoAddRandomAttack();
                break;
            case class_items::FriendlyKind::Ally:
                co_await equipmentAbilityController->CoAddRandomAlly();
                break;
            case class_items::FriendlyKind::Utility:
                co_await equipmentAbilityController->CoAddRandomUtility();
                break;
        }
    }
    co_await platform::NextFrame{};
}

void GameController::UpdatePlayerEnergy(int energyReplenish, int cardIDThatChangedEnergy) {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!playerCard || !progress || !progress->currentPlayerDeck) {
        return;
    }
    const std::int32_t maximum = progress->currentPlayerDeck->playerEnergy;
    const std::int32_t current = playerCard->currentEnergy();
    if (current >= maximum) {
        // At full energy nothing is recorded and neither sound nor floater is played.
        return;
    }
    // The gain is cut to the room left: with a maximum of 10, a current energy of 8 and a
    // replenish of 5, it is 2, and the floater shows 2 as well.
    const std::int32_t gain = std::min(energyReplenish, maximum - current);
    // Recorded as a change of this turn together with the card that caused it. The stored energy
    // is not touched here; CoEndOfTurn writes the current value into it.
    playerCard->energyChangedThisTurn.emplace_back(gain, true, cardIDThatChangedEnergy);
    AudioManager::Play(AudioManager::SoundEvent::PlayerGainsEnergy);
    CreateFloaterWithIcon(std::to_string(gain), Floater::FloaterType::energy, PlayerPortraitAnchor);
    UpdateHud(*this);
}
