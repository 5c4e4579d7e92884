/*
 * Fills the empty cells of the 3 by 3 board, prepares the turn that follows and refills the draw
 * pile when it runs dry. CoDeal takes entries from the deck, then from the discard pile, then asks
 * for new monsters, and CoPlaceCard turns an entry into a pooled card on the grid. When the deck
 * runs out in cycle 3 or earlier, CoDeal hands over to CoDeckCycle, which adds cards, shuffles the
 * discard pile into the deck and starts a fresh deal. Both work on the game's deck, discard, cards
 * and cardGrid. One deal runs at a time, so a deal is closed with CountDealEnd before another is
 * started.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardSlotController.h"
#include "board/DeckController.h"
#include "data/ExtensionMethods.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/CharmRules.h"
#include "online/GameSaveManager.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "progression/BonfireMenuController.h"
#include "run/CurseController.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/TavernQuestController.h"
#include "run/TavernTraitController.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/UIController.h"

namespace {

using CardName = CardEnumerations::CardName;
using CardClass = CardEnumerations::CardClass;
using MoveDirection = CardEnumerations::MoveDirection;
using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using Item = Equipment::EquipmentItem;
using TraitType = TavernTrait::TavernTraitType;
using GameMode = GameController::GameMode;

// Board coordinates from 0 to 2: x grows to the right and y grows downwards, so {0, 0} is the top
// left cell and {2, 2} the bottom right one.
struct Cell {
    int x = 0;
    int y = 0;
};

// Every filling step visits the cells bottom row first, right to left within a row.
constexpr std::array<Cell, 9> kFillOrder{
    {{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}};

// The cards the last cycle's deal adds to the endless tavern at levels 1 to 5 (index level - 1):
// the barkeeper's energy, the amount of its first DealDamage and of its first
// ChangeAbilityActionAmount ability.
struct EndlessBarkeeperValues {
    std::int32_t energy = 0;
    std::int32_t damage = 0;
    std::int32_t changeAmount = 0;
};
// These values replace the ones on the card instead of adding to them. Level 3 reads index 2,
// which gives energy 2, damage 1 and change amount 2.
constexpr std::array<EndlessBarkeeperValues, 5> kEndlessBarkeeper{
    {{1, 0, 1}, {2, 1, 1}, {2, 1, 2}, {3, 2, 2}, {3, 3, 2}}};

// Extra monsters a deep endless tavern mixes into each reshuffle.
constexpr std::array<CardName, 16> kEndlessExtraMonsters{
    CardName::BlueCrystal,         CardName::RedFlame,
    CardName::YellowSpark,         CardName::AnnoyingMosquito,
    CardName::StickySpiderweb,     CardName::FireBomb,
    CardName::SpiritBomb,          CardName::FireSprite,
    CardName::IceSprite,           CardName::LightningSprite,
    CardName::HealthTotem,         CardName::EnergyTotem,
    CardName::ShieldTotem,         CardName::SturdyDoor,
    CardName::GrumpyTavernDweller, CardName::Mimic};

bool IsEndless() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentGameMode == GameMode::endless;
}

// Gives 0 when there is no progress or no current tavern. BarkeeperCard then falls back to
// Barkeeper1 outside endless mode, and the tests for levels above 5 fail.
std::int32_t TavernLevel() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentTaverns ? progress->currentTaverns->currentTavernLevel : 0;
}

// An absent database and an absent card both end as an empty result with a warning, so callers
// skip that one card and carry on.
std::optional<CardData> DatabaseCard(CardName cardName) {
    const GameDataManager* database = GameDataManager::Instance();
    std::optional<CardData> card =
        database ? database->GetCardDataFromCardDatabaseByCardName(cardName) : std::nullopt;
    if (!card) {
        platform::Log::Warning("the game database has no card {}; the deal goes on without it",
                               platform::EnumName(cardName));
    }
    return card;
}

// The barkeeper or the exit of the last cycle, made the way every new tavern card is made.
DeckData MakeSpecialEntry(BoardController& board, CardData data) {
    DeckData entry;
    // The id goes into the entry and into its card data before the data is copied, so both the
    // current and the original version carry the same id.
    entry.cardID = board.id++;
    data.cardID = entry.cardID;
    entry.currentCardData = data;
    entry.originalCardData = std::move(data);
    return entry;
}

// The pointer leads into the card's own ability list, so it can be used to change the amount in
// place, but it must not be kept once the card data is moved or destroyed.
CardAbility* FirstAbilityWithAction(CardData& data, Action action) {
    if (!data.cardAbilities) {
        return nullptr;
    }
    for (CardAbility& ability : *data.cardAbilities) {
        if (ability.abilityActionType == action) {
            return &ability;
        }
    }
    return nullptr;
}

// Outside endless mode, levels 2 to 5 pick their own barkeeper and other levels use the first one.
// Endless mode uses Barkeeper6 and scales it by level. An empty result means the database lacks
// the card.
std::optional<CardData> BarkeeperCard() {
    const std::int32_t level = TavernLevel();
    CardName barkeeperName = CardName::Barkeeper1;
    if (IsEndless()) {
        barkeeperName = CardName::Barkeeper6;
    } else if (level >= 2 && level <= 5) {
        // The list starts at level 2, hence the offset: level 4 reads index 2, which is
        // Barkeeper4.
        constexpr std::array<CardName, 4> byLevel{CardName::Barkeeper2, CardName::Barkeeper3,
                                                  CardName::Barkeeper4, CardName::Barkeeper5};
        barkeeperName = byLevel[static_cast<std::size_t>(level - 2)];
    }
    std::optional<CardData> barkeeper = DatabaseCard(barkeeperName);
    if (!barkeeper) {
        return std::nullopt;
    }
    class_items::ApplyBarkeeperDamageIncrease(*barkeeper);
    if (IsEndless() && level > 5) {
        // Past the table the card grows by one energy and one damage per level. At level 7 both go
        // up by 2 from the values the card already has.
        barkeeper->energy += level - 5;
        if (CardAbility* damage = FirstAbilityWithAction(*barkeeper, Action::DealDamage)) {
            damage->abilityActionAmount += level - 5;
        }
    } else if (IsEndless() && level >= 1) {
        const EndlessBarkeeperValues& values =
            kEndlessBarkeeper[static_cast<std::size_t>(level - 1)];
        barkeeper->energy = values.energy;
        if (CardAbility* damage = FirstAbilityWithAction(*barkeeper, Action::DealDamage)) {
            damage->abilityActionAmount = values.damage;
        }
        if (CardAbility* change =
                FirstAbilityWithAction(*barkeeper, Action::ChangeAbilityActionAmount)) {
            change->abilityActionAmount = values.changeAmount;
        }
    }
    return barkeeper;
}

// Compares the original names, so a card whose current data has changed still counts as the one it
// was dealt as. Null cards and cards without original data are passed over.
bool AnyCardOrEntry(const GameController& game, const std::vector<DeckData>& entries,
                    auto&& matchesName) {
    const bool inEntries = std::any_of(entries.begin(), entries.end(), [&](const DeckData& entry) {
        return matchesName(entry.originalCardData.cardName);
    });
    const bool onBoard = std::any_of(game.cards.begin(), game.cards.end(), [&](const Card* card) {
        return card && card->originalCardData && matchesName(card->originalCardData->cardName);
    });
    return inEntries || onBoard;
}

// The last cycle brings the barkeeper, once a tavern, and the exit into the cells still free.
void AddLastCycleCards(BoardController& board, const GameController& game,
                       std::vector<DeckData>& nextCardsToDeal) {
    const auto isBarkeeper = [](CardName name) { return NameContains(name, "Barkeeper"); };
    // A card is added only if a cell is left for it after the entries already chosen. With 2 free
    // cells and 1 deck card the barkeeper takes the last place and the exit finds none; with 3
    // free cells both fit.
    if (board.CountEmptySlots() > static_cast<int>(nextCardsToDeal.size()) &&
        !board.barkeeperSpawned && !AnyCardOrEntry(game, nextCardsToDeal, isBarkeeper)) {
        if (std::optional<CardData> barkeeper = BarkeeperCard()) {
            nextCardsToDeal.push_back(MakeSpecialEntry(board, std::move(*barkeeper)));
            // Set only once the card is really in the list, so a failed database lookup leaves a
            // later deal free to try again.
            board.barkeeperSpawned = true;
        }
    }
    const auto isExit = [](CardName name) { return name == CardName::Exit; };
    if (board.CountEmptySlots() > static_cast<int>(nextCardsToDeal.size()) &&
        !AnyCardOrEntry(game, nextCardsToDeal, isExit)) {
        if (std::optional<CardData> exit = DatabaseCard(CardName::Exit)) {
            nextCardsToDeal.push_back(MakeSpecialEntry(board, std::move(*exit)));
        }
    }
}

// Tells whether a step in the direction from this cell stays on the board. A number that matches
// none of the four directions gives false.
bool LeadsToAnotherCell(Cell cell, std::int32_t direction) {
    switch (static_cast<MoveDirection>(direction)) {
        case MoveDirection::Top:
            return cell.y != 0;
        case MoveDirection::Right:
            return cell.x != 2;
        case MoveDirection::Bottom:
            return cell.y != 2;
        case MoveDirection::Left:
            return cell.x != 0;
    }
    return false;
}

// A mechanical chest is dealt into the last cell being filled from which its unlock direction
// leads onto the board, so the chest can always be opened.
void PlaceMechanicalChest(const GameController& game, std::vector<DeckData>& nextCardsToDeal) {
    // Only the first mechanical chest in the list is looked at; a second one would keep its place.
    const auto chest =
        std::find_if(nextCardsToDeal.begin(), nextCardsToDeal.end(), [](const DeckData& entry) {
            return entry.currentCardData.cardName == CardName::MechanicalChest;
        });
    if (chest == nextCardsToDeal.end()) {
        return;
    }
    CardData& data = chest->currentCardData;
    const CardAbility* unlock =
        FirstAbilityWithAction(data, Action::CheckSelectedDirectionForUnlock);
    const auto& directions = data.unlockDirectionsForMechanicalChest;
    // The ability's amount is an index into the chest's direction list, so it is checked against
    // both ends before it is used.
    if (!unlock || !directions || unlock->abilityActionAmount < 0 ||
        static_cast<std::size_t>(unlock->abilityActionAmount) >= directions->size()) {
        platform::Log::Warning("mechanical chest {} has no unlock direction; dealt in order",
                               chest->cardID);
        return;
    }
    const std::int32_t direction =
        (*directions)[static_cast<std::size_t>(unlock->abilityActionAmount)];
    std::optional<std::size_t> target;
    std::size_t k = 0;
    for (const Cell cell : kFillOrder) {
        // k counts free cells in fill order, so it equals the index of the entry that the deal
        // will put in that cell. Taken cells must not advance it, and cells beyond the last entry
        // get no card.
        if (game.cardGrid[cell.x][cell.y] || k >= nextCardsToDeal.size()) {
            continue;
        }
        if (LeadsToAnotherCell(cell, direction)) {
            // Later matches overwrite earlier ones. With nine free cells, nine entries and
            // direction Top, the last match is cell {0, 1}, so the target is index 5.
            target = k;
        }
        ++k;
    }
    if (!target) {
        return;
    }
    // The entry is moved out first because erasing invalidates the iterator and the references
    // into it. Removing one entry and inserting it at the target leaves it at exactly that index,
    // whether it stood before or after it.
    DeckData moved = std::move(*chest);
    nextCardsToDeal.erase(chest);
    nextCardsToDeal.insert(nextCardsToDeal.begin() + static_cast<std::ptrdiff_t>(*target),
                           std::move(moved));
}

// One entry of the discard pile for the last cycle's refill. The exit comes back first; then
// monsters and the other classes about half the time each. When no round could ever find a
// pick (no exit anywhere, or only annoying flies left) any entry is taken instead, so the
// refill always ends with the cells filled.
std::size_t PickFromDiscard(const GameController& game) {
    // The discard pile must not be empty: the fallback draws an index from its size. The result is
    // an index that holds only until the pile changes.
    const std::vector<DeckData>& discard = game.discard;
    const bool exitOnBoard = std::any_of(game.cards.begin(), game.cards.end(), [](const Card* c) {
        return c && c->cardName == CardName::Exit;
    });
    if (!exitOnBoard) {
        const auto exit = std::find_if(discard.begin(), discard.end(), [](const DeckData& e) {
            return e.currentCardData.cardName == CardName::Exit;
        });
        if (exit != discard.end()) {
            return static_cast<std::size_t>(exit - discard.begin());
        }
    }
    std::vector<std::size_t> monsters;
    std::vector<std::size_t> others;
    for (std::size_t n = 0; n < discard.size(); ++n) {
        const CardData& data = discard[n].currentCardData;
        if (data.cardClass != CardClass::Monster) {
            others.push_back(n);
        } else if (data.cardName != CardName::AnnoyingFly) {
            monsters.push_back(n);
        }
    }
    if (monsters.empty() && others.empty()) {
        return static_cast<std::size_t>(
            platform::EngineRandom::Range(0, static_cast<int>(discard.size())));
    }
    while (true) {
        // The upper bound is exclusive, so the round is 1 to 100: 49 of the values choose monsters
        // and 51 the others. An empty list leads to another round, and the loop can end because at
        // least one list has entries by now.
        const int round = platform::EngineRandom::Range(1, 101);
        const std::vector<std::size_t>& candidates = round < 50 ? monsters : others;
        if (!candidates.empty()) {
            return candidates[static_cast<std::size_t>(
                platform::EngineRandom::Range(0, static_cast<int>(candidates.size())))];
        }
    }
}

// A card the cycle adds takes an id here and another when it is shown, so each one uses two
// ids of the tavern's counter.
DeckData NewEntryFrom(BoardController& board, const CardData& original) {
    DeckData entry;
    entry.cardID = board.id++;
    entry.originalCardData = original;
    entry.currentCardData = original;
    return entry;
}

// Takes the monster at the front of the pool and removes it, so a pool entry is used once. An
// empty pool is filled first; if that yields nothing, the list is left as it was.
platform::Routine CoTakeFromNeutralPool(BoardController& board, DeckController& generator,
                                        std::vector<DeckData>& into) {
    if (generator.neutralMonsterPool.empty()) {
        co_await generator.CoCreatNeutralMonsterPool();
    }
    if (generator.neutralMonsterPool.empty()) {
        platform::Log::Warning("the neutral monster pool stayed empty; no monster taken");
        co_return;
    }
    into.push_back(NewEntryFrom(board, generator.neutralMonsterPool.front().originalCardData));
    generator.neutralMonsterPool.erase(generator.neutralMonsterPool.begin());
}

// The player's values of the turn become the committed ones.
platform::Routine CoSettlePlayerCard(Card& player) {
    // The current values are read before the states are cleared, so nothing the clearing does to
    // them can reach the committed numbers.
    player.energy = player.currentEnergy();
    player.health = player.currentHealth();
    co_await player.CoClearStates(false, false);
}

// A missing player card counts as health 1, so the checks for a lost game do not fire for it.
std::int32_t PlayerHealth(const GameController& game) {
    return game.playerCard ? game.playerCard->currentHealth() : 1;
}

// Runs the trigger on every board card that has it. By index, reading the length each step:
// a card added by a trigger is visited, a card removed moves the later ones forward.
platform::Routine CoTriggerOnBoard(GameController& game, Trigger trigger,
                                   std::optional<CardName> onlyName = std::nullopt) {
    for (std::size_t n = 0; n < game.cards.size(); ++n) {
        Card* card = game.cards[n];
        // With a name given, the card is chosen by name alone and the trigger is run without first
        // asking whether the card has it.
        if (!card || !card->cardAbilityController || (onlyName && card->cardName != *onlyName)) {
            continue;
        }
        if (onlyName || card->HasAbilityWithTrigger(trigger)) {
            co_await card->cardAbilityController->CoTriggerAbility(trigger, nullptr, true, nullptr,
                                                                   0);
        }
    }
}

void RefreshDisplay(GameController& game) {
    if (game.uiController) {
        game.uiController->UpdateUI();
    }
}

void ResetSortingOrder(GameController& game) {
    if (game.layerManager) {
        game.layerManager->ResetSortingOrder();
    }
}

void ClearTurnLists(GameController& game) {
    game.removedCards.clear();
    game.selectedCards.clear();
    game.discardedCards.clear();
    game.killedCards.clear();
}

}  // namespace

// Closes a deal that passed the guard in CoDeal. It must run once on each path that ends such a
// deal: left out, runningDeals stays above 0 and later deals are refused. A refused deal does not
// reach it, so it is not counted.
void BoardController::CountDealEnd() {
    ++dealCounter;
    ++dealPerCycleCounter;
    --runningDeals;
}

// The card comes back through placed, which is set to null first so that a pool without a card
// shows up as null. The entry is held by reference, so the caller must keep it in place until this
// routine has ended.
platform::Routine BoardController::CoPlaceCard(const DeckData& entry, std::int32_t x,
                                               std::int32_t y, platform::SceneObject* anchor,
                                               Card*& placed) {
    placed = nullptr;
    GameController& game = *GameController::Instance();
    Card* card = platform::ObjectPool::Get("Game").Spawn<Card>("Card", anchor);
    if (!card) {
        co_return;
    }
    card->localPosition = platform::Vector3{};
    card->localScale = platform::Vector3::One();
    // The cell is claimed before the first await, so code that reads the grid while the setup runs
    // already finds it taken.
    game.cardGrid[x][y] = card;
    card->x = x;
    card->y = y;
    card->currentCardData = entry.currentCardData;
    card->originalCardData = entry.originalCardData;
    card->hexCardData = entry.hexCardData;
    card->cardID = entry.cardID;
    card->originalCardData->cardID = entry.cardID;
    co_await card->CoSetup(*card->currentCardData, false, false);
    card->name =
        std::string(platform::EnumName(card->cardName)) + " / " + std::to_string(entry.cardID);
    if (card->cardUI) {
        // The card starts on its other side; CoDeal turns the cards gathered in drawnCards once
        // the cells are filled.
        card->cardUI->ToggleCardSide(false);
        card->cardUI->ResetSelection();
    }
    game.cards.push_back(card);
    drawnCards.push_back(card);
    RefreshDisplay(game);
    placed = card;
}

// Works in stages: choose entries, fill the cells, turn the new cards over, run the draw and
// turn-start effects, then open the board for input. A later stage may empty cells again, in which
// case this deal ends and a new one is started. The flag decides whether the turn-start effects
// run.
platform::Routine BoardController::CoDeal(bool canTriggerTraitsAndEquipment) {
    // Two deals at once would deal the same cells twice; a deal that must deal again ends
    // before it starts the next one.
    if (runningDeals > 0) {
        platform::Log::Warning("a deal was asked for while another one runs; it is not started");
        co_return;
    }
    // Raised before anything is awaited, so a second call made during this deal is turned away.
    ++runningDeals;
    GameController* gamePointer = GameController::Instance();
    if (!gamePointer) {
        CountDealEnd();
        co_return;
    }
    GameController& game = *gamePointer;

    // Choosing the next cards.
    std::vector<DeckData> nextCardsToDeal;
    int remainingDeckCards = static_cast<int>(game.deck.size());
    const int emptyCells = CountEmptySlots();
    // A deck that just covers the empty cells goes to the other branch: with 3 cells and 3 cards
    // everything is taken, the cells are filled and no cycle begins. It begins only when a cell is
    // met with no entry left.
    if (emptyCells < static_cast<int>(game.deck.size())) {
        if (deckController) {
            nextCardsToDeal = deckController->GetNextCardsToDeal();
        }
        // The generator hands out one entry per empty cell; should it come back short, the
        // cells are topped up from the front of the deck rather than starting a false cycle.
        const auto missing = std::min(emptyCells - static_cast<int>(nextCardsToDeal.size()),
                                      static_cast<int>(game.deck.size()));
        // With 4 empty cells and 3 entries from the generator, one more comes off the front of the
        // deck. Without a generator the whole deal is taken this way and no warning is logged.
        if (missing > 0) {
            if (deckController) {
                platform::Log::Warning("the deck generator chose {} cards for {} empty cells",
                                       nextCardsToDeal.size(), emptyCells);
            }
            const auto end = game.deck.begin() + missing;
            std::move(game.deck.begin(), end, std::back_inserter(nextCardsToDeal));
            game.deck.erase(game.deck.begin(), end);
        }
    } else {
        std::move(game.deck.begin(), game.deck.end(), std::back_inserter(nextCardsToDeal));
        game.deck.clear();
        // Cycle 4 is the last, since the reshuffle further down stops at cycle 3. These cards come
        // only when the deck no longer has more cards than there are empty cells.
        if (game.cycle == 4) {
            AddLastCycleCards(*this, game, nextCardsToDeal);
        }
    }
    // Runs after the list is complete, because the chest's place depends on how many entries there
    // are and which cells they go to.
    PlaceMechanicalChest(game, nextCardsToDeal);
    ResetDiscardPileSortingLayer();
    bool deckEmpty = false;
    // Set when a cell could not be filled at all; the deal then starts no other deal, which
    // would only meet the same empty cell again.
    bool cannotFill = false;

    // Filling the empty cells from the deck.
    for (const Cell cell : kFillOrder) {
        if (game.cardGrid[cell.x][cell.y]) {
            continue;
        }
        if (nextCardsToDeal.empty()) {
            deckEmpty = true;
            continue;
        }
        Card* card = nullptr;
        co_await CoPlaceCard(nextCardsToDeal.front(), cell.x, cell.y, game.DrawPileAnchor, card);
        if (!card) {
            platform::Log::Error("the pool made no card to deal; the deal stops");
            cannotFill = true;
            break;
        }
        // The shown pile shrinks only for the last five deck cards. From a deck of 7, the first
        // two cards dealt leave it alone and the third, with the count at 5, takes one object
        // away.
        if (remainingDeckCards <= 5 && !drawPileCards.empty()) {
            platform::ObjectPool::Get("Game").Despawn(drawPileCards.back());
            drawPileCards.pop_back();
        }
        if (game.CardAnchor) {
            card->SetParent(game.CardAnchor, true);
        }
        const platform::Vector3 dealPosition = BoardController::CellPosition(game, cell.x, cell.y);
        // Earlier cards fly in the background, started at least 0.15 seconds apart, and only the
        // last flight is awaited. Its place in the list tells which is last, so the entry is
        // erased after this test.
        if (nextCardsToDeal.size() == 1) {
            co_await CoDealAnimation(card, dealPosition);
        } else {
            card->StartRoutine(CoDealAnimation(card, dealPosition), "CoDealAnimation");
            co_await platform::WaitForSeconds{0.15f};
        }
        nextCardsToDeal.erase(nextCardsToDeal.begin());
        --remainingDeckCards;
    }

    // Returns without CountDealEnd because CoDeckCycle closes this deal itself; until then other
    // deals stay locked out. Cards already placed remain in drawnCards, and the next deal turns
    // them over together with its own.
    if (deckEmpty && game.cycle <= 3) {
        co_await CoDeckCycle(canTriggerTraitsAndEquipment);
        co_return;
    }

    // Filling from the discard pile: only the last cycle runs out with cells still empty.
    std::vector<DeckData> cardsToDealFromDiscard;
    for (int n = CountEmptySlots(); n > 0 && !game.discard.empty(); --n) {
        const std::size_t pick = PickFromDiscard(game);
        // A copy is needed because the entry is erased from the pile by its id right after.
        // Erasing it here also keeps the next pick from choosing it again.
        DeckData picked = game.discard[pick];
        std::erase_if(game.discard,
                      [&](const DeckData& entry) { return entry.cardID == picked.cardID; });
        cardsToDealFromDiscard.push_back(std::move(picked));
    }
    for (const Cell cell : kFillOrder) {
        if (cardsToDealFromDiscard.empty()) {
            break;
        }
        if (game.cardGrid[cell.x][cell.y]) {
            continue;
        }
        Card* card = nullptr;
        co_await CoPlaceCard(cardsToDealFromDiscard.front(), cell.x, cell.y, game.DiscardPileAnchor,
                             card);
        if (!card) {
            platform::Log::Error("the pool made no card to deal; the deal stops");
            cannotFill = true;
            break;
        }
        const platform::Vector3 dealPosition = BoardController::CellPosition(game, cell.x, cell.y);
        if (cardsToDealFromDiscard.size() == 1) {
            co_await CoDealFromDiscardAnimation(card, dealPosition);
        } else {
            card->StartRoutine(CoDealFromDiscardAnimation(card, dealPosition),
                               "CoDealFromDiscardAnimation");
            co_await platform::WaitForSeconds{0.15f};
        }
        cardsToDealFromDiscard.erase(cardsToDealFromDiscard.begin());
    }

    // Filling with new monsters, one cell per call.
    while (!cannotFill && CountEmptySlots() > 0 && game.discard.empty()) {
        // The count before the call shows whether it made progress. If no cell was filled,
        // cannotFill ends the loop, which would otherwise repeat forever.
        const int emptyBefore = CountEmptySlots();
        co_await CoDealNewCardToEmptySlot();
        if (CountEmptySlots() >= emptyBefore) {
            platform::Log::Warning("no new monster could be dealt; {} cells stay empty",
                                   emptyBefore);
            cannotFill = true;
        }
    }

    // Start of the turn.
    for (std::size_t n = 0; n < drawnCards.size(); ++n) {
        Card* card = drawnCards[n];
        if (!card->cardUI) {
            continue;
        }
        // The cards turn in a quick wave, 0.05 seconds apart, and the wait for the last one keeps
        // the effects below from starting before it has turned.
        if (n + 1 == drawnCards.size()) {
            co_await card->cardUI->CoToggleCardSide(true, 0.2f);
        } else {
            card->StartRoutine(card->cardUI->CoToggleCardSide(true, 0.2f), "CoToggleCardSide");
            co_await platform::WaitForSeconds{0.05f};
        }
    }
    if (canTriggerTraitsAndEquipment) {
        // Walks by index and reads the length at each step, so the loop stays valid if game.cards
        // changes while a card's effect is awaited.
        for (std::size_t n = 0; n < game.cards.size(); ++n) {
            if (game.cards[n]->isShocked) {
                co_await game.cards[n]->CoToggleShocked(false);
            }
        }
        for (std::size_t n = 0; n < game.cards.size(); ++n) {
            if (game.cards[n]->hasCurse) {
                co_await game.cards[n]->CoToggleCurse(false, nullptr);
            }
        }
    }
    // The loop runs over a copy, so a change to drawnCards during an awaited ability cannot break
    // it. The draw abilities run whatever the flag says.
    const std::vector<Card*> drawn = drawnCards;
    for (Card* card : drawn) {
        if (card->cardAbilityController && card->HasAbilityWithTrigger(Trigger::OnDraw)) {
            co_await card->cardAbilityController->CoTriggerAbility(Trigger::OnDraw, nullptr, true,
                                                                   nullptr, 0);
        }
    }
    drawnCards.clear();

    co_await game.CoCheckForZeroCards(false);
    co_await game.CoCheckBossCounter();
    ResetSortingOrder(game);
    ClearTurnLists(game);
    // Draw effects or the checks above may have emptied a cell. It is refilled before the auras
    // and turn-start effects run here; the new deal gets true and runs them on the full board.
    // With cannotFill set, the turn goes on with the gap.
    if (CountEmptySlots() > 0 && !cannotFill) {
        CountDealEnd();
        StartRoutine(CoDeal(true), "CoDeal");
        co_return;
    }

    // Auras stand outside the flag, so a follow-up deal that skips the turn-start effects still
    // applies them to the new cards.
    co_await CoTriggerOnBoard(game, Trigger::Aura);
    if (canTriggerTraitsAndEquipment) {
        if (game.tavernTraitController) {
            co_await game.tavernTraitController->CoTriggerTurnStartTrait();
        }
        if (game.curseController &&
            EquipmentAbilityController::IsEquipped(Item::Curse3PlayerCards)) {
            co_await game.curseController->CoCurse3PlayerCards();
        }
        co_await CoTriggerOnBoard(game, Trigger::OnTurnStart);
        // Turn-start items, in this order: FireGem, the charms, then FrostMatrix3.
        if (EquipmentAbilityController* items = game.equipmentAbilityController) {
            if (EquipmentAbilityController::IsEquipped(Item::FireGem)) {
                co_await items->CoFireGem();
            }
            if (EquipmentAbilityController::IsEquipped(Item::GainHealthAndEnergy)) {
                co_await items->CoGainHealthAndEnerg();
            }
            if (EquipmentAbilityController::IsEquipped(Item::ReduceEnergyCostOfCard)) {
                co_await items->CoReduceEnergyCostOfCard();
            }
            if (EquipmentAbilityController::IsEquipped(Item::EnemyRemove)) {
                co_await items->CoRemoveRandomMonster();
            }
            if (EquipmentAbilityController::IsEquipped(Item::FrostMatrix3)) {
                co_await items->CoFrostMatrix3();
            }
        }
    }

    co_await game.CoCheckForZeroCards(false);
    co_await game.CoCheckBossCounter();
    ResetSortingOrder(game);
    // Also outside the flag: the soul chests are triggered here in a follow-up deal too.
    co_await CoTriggerOnBoard(game, Trigger::OnTurnStart, CardName::SoulChest);
    ClearTurnLists(game);
    // The turn-start effects have had their turn by now, so the follow-up deal gets false and does
    // not repeat them. A player without health gets no further cards and falls through to the end
    // of the game below.
    if (CountEmptySlots() > 0 && !cannotFill && PlayerHealth(game) > 0) {
        CountDealEnd();
        StartRoutine(CoDeal(false), "CoDeal");
        co_return;
    }
    if (PlayerHealth(game) < 1) {
        co_await platform::WaitForSeconds{1.0f};
        // The deal is closed before the game-over routine starts, and that routine belongs to the
        // game controller and is not awaited here.
        CountDealEnd();
        game.StartRoutine(game.CoGameOver(false), "CoGameOver");
        co_return;
    }

    if (game.playerCard) {
        co_await CoSettlePlayerCard(*game.playerCard);
    }
    // Read after the values have been settled, so it records the health with which the player
    // really enters the turn.
    game.playerHealthOnTurnStart = PlayerHealth(game);
    if (TavernTraitController::GetCurrentTavernTraitType() == TraitType::RemoveRandomPlayerCard &&
        game.turnCounter == 0) {
        co_await CoShowRemovedCard();
    }
    if (game.equipmentAbilityController) {
        game.equipmentAbilityController->ResetActiveEquipmentEffects();
    }
    if (game.tavernQuestController) {
        game.tavernQuestController->CheckAtDealEnd(game.cycle);
    }
    // The first deal of a tavern tops the summons up into the draw pile.
    if (game.turnCounter == 0 && game.equipmentAbilityController &&
        EquipmentAbilityController::IsEquipped(Item::BoneSigil1)) {
        co_await game.equipmentAbilityController->CoBoneSigil1(true);
    }

    // The early returns above do not get here, so a chain of follow-up deals opens the board for
    // input only when its last deal is complete.
    game.canTap = true;
    if (game.interactionController) {
        game.interactionController->ToggleButtons(true);
        game.interactionController->selectedCard = nullptr;
        game.interactionController->UpdateCardSelectionHighlight(false, false);
    }
    CountDealEnd();
    // Every finished deal is the turn's autosave: a run left from here resumes at this board.
    if (GameSaveManager* saves = GameSaveManager::Instance()) {
        // The save comes after CountDealEnd, so the deal counters already include this deal when
        // it is taken.
        saves->SaveGameWithActiveGame(true);
    }
}

// Runs inside the deal that called it, from the bonfire through the new cards to the reshuffle,
// and ends that deal on both of its exits. The flag is not used here but passed on to the next
// deal.
platform::Routine BoardController::CoDeckCycle(bool canTriggerTraitsAndEquipment) {
    GameController& game = *GameController::Instance();
    // Kept from before the first await, so the merchant and the unique card are chosen for the
    // cycle that has just ended.
    const std::int32_t cycle = game.cycle;

    bonfireMenu = platform::ObjectPool::Get("Game").Spawn<BonfireMenuController>("BonfireMenu");
    if (bonfireMenu) {
        // Reset before the setup starts, because a pooled menu may still carry true from its last
        // use and the wait below would end at once.
        bonfireMenu->isDone = false;
        bonfireMenu->StartRoutine(bonfireMenu->CoSetup(), "CoSetup");
        // The member is read afresh at each check, so the wait also ends if the menu is set to
        // null elsewhere in the meantime.
        co_await platform::WaitUntil{[this] { return !bonfireMenu || bonfireMenu->isDone; }};
        if (bonfireMenu) {
            platform::ObjectPool::Get("Game").Despawn(bonfireMenu);
        }
        bonfireMenu = nullptr;
    }

    std::vector<DeckData> nextCardsToAdd;
    if (deckController) {
        // The generated cards arrive through the callback, which fills a local list. That is valid
        // because this routine is suspended, and the list alive, until the generator has ended.
        co_await deckController->CoGenerateNextCards(
            [&nextCardsToAdd](std::vector<DeckData> generated) {
                nextCardsToAdd = std::move(generated);
            });
    }
    const bool endless = IsEndless();
    const std::int32_t level = TavernLevel();
    // The merchant comes with the first reshuffle of a tavern only, and never to an endless
    // tavern deeper than level 5.
    if (cycle == 1 && (!endless || level <= 5)) {
        if (std::optional<CardData> merchant = DatabaseCard(CardName::Merchant)) {
            nextCardsToAdd.push_back(NewEntryFrom(*this, *merchant));
        }
    }
    if (deckController) {
        for (std::int32_t n = 0; n < class_items::ExtraMonstersPerCycle(); ++n) {
            co_await CoTakeFromNeutralPool(*this, *deckController, nextCardsToAdd);
        }
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const Tavern* tavern = TavernQuestController::GetCurrentTavern();
    // The unique card and the extra monsters of a deep endless tavern share this condition: before
    // the first completed game, or in a tavern without uniques, neither is added.
    if (progress && progress->generalSaveData.hasCompletedFirstGame && tavern &&
        tavern->tavernUniques && !tavern->tavernUniques->empty()) {
        const auto& uniques = *tavern->tavernUniques;
        // Cycle 1 uses index 0 and cycle 3 index 2. A cycle of 0 would wrap to a huge index, which
        // the size check turns away with the warning.
        const auto index = static_cast<std::size_t>(cycle - 1);
        std::optional<CardData> unique;
        if (index < uniques.size()) {
            unique = DatabaseCard(uniques[index]);
        } else {
            platform::Log::Warning("the tavern holds {} unique cards, none for cycle {}",
                                   uniques.size(), cycle);
        }
        const bool deepEndless = endless && level > 5;
        if (unique) {
            if (deepEndless && deckController) {
                // The increase is applied before the entry is made, so the current and the
                // original data both carry it.
                deckController->IncreaseMonsterCardDifficulty(*unique, false);
            }
            nextCardsToAdd.push_back(NewEntryFrom(*this, *unique));
        }
        if (deepEndless) {
            std::vector<CardName> extras(kEndlessExtraMonsters.begin(),
                                         kEndlessExtraMonsters.end());
            ExtensionMethods::Shuffle(extras);
            // Level 6 adds one extra, level 7 two, and level 8 or deeper three. Each pick is
            // erased from the local list, so no extra comes twice; one missing from the database
            // still uses up its turn.
            for (std::int32_t n = 0; n < std::min(level - 5, 3); ++n) {
                const auto pick = static_cast<std::size_t>(
                    platform::EngineRandom::Range(0, static_cast<int>(extras.size())));
                if (std::optional<CardData> extra = DatabaseCard(extras[pick])) {
                    if (deckController) {
                        deckController->IncreaseMonsterCardDifficulty(*extra, false);
                    }
                    nextCardsToAdd.push_back(NewEntryFrom(*this, *extra));
                }
                extras.erase(extras.begin() + static_cast<std::ptrdiff_t>(pick));
            }
        }
    }
    // Called once the list is complete and before anything is shown, so the adjustment covers the
    // merchant, the unique card and the extras as well.
    TavernTraitController::AdjustNewCycleCards(nextCardsToAdd);

    // The shows overlap 0.1 s apart; nextCardsToAdd is not touched again until the last one,
    // which is awaited, has ended, so the entries they hold stay in place.
    for (std::size_t n = 0; n < nextCardsToAdd.size(); ++n) {
        if (n + 1 == nextCardsToAdd.size()) {
            co_await CoAddNewCardWithDeckData(nextCardsToAdd[n], nullptr, true, false);
        } else {
            game.StartRoutine(CoAddNewCardWithDeckData(nextCardsToAdd[n], nullptr, true, false),
                              "CoAddNewCardWithDeckData");
            co_await platform::WaitForSeconds{0.1f};
        }
    }
    // A reshuffle tops the summons up too; they land on the discard pile, which is about to
    // become the draw pile.
    if (game.equipmentAbilityController &&
        EquipmentAbilityController::IsEquipped(Item::BoneSigil1)) {
        co_await game.equipmentAbilityController->CoBoneSigil1(false);
    }
    // Awaited after the new cards and summons have been added, so they are in place before the
    // piles are turned around.
    co_await CoReshuffleDeck();
    if (game.tavernTraitController) {
        co_await game.tavernTraitController->CoTriggerReshuffleTrait();
    }
    RefreshDisplay(game);

    // The player may have run out of health during the cycle. The game then ends here, before the
    // cycle number goes up or the piles are merged.
    if (PlayerHealth(game) < 1) {
        co_await platform::WaitForSeconds{1.0f};
        CountDealEnd();
        game.StartRoutine(game.CoGameOver(false), "CoGameOver");
        co_return;
    }
    if (game.playerCard) {
        co_await CoSettlePlayerCard(*game.playerCard);
    }
    // Runs before the cycle number is raised, so item effects that read it still find the old
    // cycle.
    co_await game.CoCheckForEquipmentOnShuffle();
    ++game.cycle;
    dealPerCycleCounter = 1;
    // The entries are appended to the deck and the emptied shells cleared from the discard pile;
    // the shuffle comes last so that it mixes everything that is now in the deck.
    std::move(game.discard.begin(), game.discard.end(), std::back_inserter(game.deck));
    game.discard.clear();
    ExtensionMethods::Shuffle(game.deck);
    RefreshDisplay(game);

    // The order matters: CoDeal refuses to start while runningDeals is above 0, so a deal started
    // before this count would be dropped and the board left unfilled.
    CountDealEnd();
    StartRoutine(CoDeal(canTriggerTraitsAndEquipment), "CoDeal");
}

// The matching slot's own position wins; the computed grid is used only when no slot has these
// coordinates.
platform::Vector3 BoardController::CellPosition(const GameBoardState& game, int x, int y) {
    for (const CardSlotController* slot : game.cardSlots) {
        if (slot && slot->x == x && slot->y == y) {
            return slot->position();
        }
    }
    // Cells lie 200 apart across and 280 apart down, centred on {1, 1}. Cell {2, 0} gives (200,
    // 280, 0), because y counts downwards on the board but upwards in space. Without a card anchor
    // the offset itself is returned.
    const platform::Vector3 offset{static_cast<float>(x - 1) * 200.0f,
                                   static_cast<float>(1 - y) * 280.0f, 0.0f};
    return game.CardAnchor ? game.CardAnchor->TransformPoint(offset) : offset;
}
