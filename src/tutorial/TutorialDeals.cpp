// The lesson's scripted deals and the board work of its steps: wiping and thinning the board,
// the bonfire rests, the key cards, the merchant's and the exit's deals.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardSlotController.h"
#include "data/GameDataManager.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Text.h"
#include "progression/BonfireMenuController.h"
#include "run/GameController.h"
#include "tutorial/TutorialController.h"
#include "view/CardUI.h"
#include "view/Floater.h"
#include "view/LayerManager.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {
using CardName = TutorialController::CardName;
using Trigger = CardAbility::AbilityTrigger;

// Fill order of a scripted deal: the top row first, right to left.
const std::vector<std::pair<int, int>> kDealOrder{
    {{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}};

// Diagonal cells count as neighbours, and a cell is never its own. (2,2) and (1,1) differ by 1 and
// 1 and match; (2,2) and (0,2) differ by 2 in x and do not.
bool Neighbours(const std::pair<int, int>& a, const std::pair<int, int>& b) {
    const int dx = std::abs(a.first - b.first);
    const int dy = std::abs(a.second - b.second);
    return dx <= 1 && dy <= 1 && (dx != 0 || dy != 0);
}

// The two overloads let CoDealEntries treat a list of names and a list of prepared entries alike.
// This one gives nullopt, with the warning, both when the database instance is absent and when it
// has no such card.
std::optional<CardData> SourceOf(const CardName& name) {
    const GameDataManager* database = GameDataManager::Instance();
    std::optional<CardData> data =
        database ? database->GetCardDataFromCardDatabaseByCardName(name) : std::nullopt;
    if (!data) {
        platform::Log::Warning("the tutorial deals {}, which the game database lacks",
                               platform::EnumName(name));
    }
    return data;
}

// Only the entry's current data is read; the dealt card gets its ids from GetCardID in
// CoDealEntries, not from the entry.
std::optional<CardData> SourceOf(const DeckData& entry) {
    return entry.currentCardData;
}

// The lesson's own numbers: a slime a sword's single blow can fell.
void AdjustForTheLesson(CardData& data) {
    // Current and maximum health change together and equal the sword's damage of 3 set below, so a
    // change to one number has to be made to the other as well.
    if (data.cardName == CardName::SleepySlime) {
        data.health = 3;
        data.maxHealth = 3;
    }
    if (data.cardName == CardName::Sword && data.cardAbilities) {
        for (CardAbility& ability : *data.cardAbilities) {
            // Only the first damage ability is set to 3; later ones keep the amounts from the
            // database.
            if (ability.abilityActionType == CardAbility::AbilityActionType::DealDamage) {
                ability.abilityActionAmount = 3;
                break;
            }
        }
    }
}

// The position of the slot object itself wins; the computed cell position is the fallback when no
// slot carries these coordinates.
platform::Vector3 SlotPosition(const GameController& game, int x, int y) {
    for (const CardSlotController* slot : game.cardSlots) {
        if (slot && slot->x == x && slot->y == y) {
            return slot->position();
        }
    }
    return BoardController::CellPosition(game, x, y);
}

void RefreshDisplay(GameController& game) {
    if (game.uiController) {
        game.uiController->UpdateUI();
    }
}

int ShownNumber(const platform::Text* text) {
    if (!text) {
        return 0;
    }
    // std::stoi throws on text without a leading number, which then counts as 0. It also stops at
    // the first character that is not a digit, so "12/20" would read as 12.
    try {
        return std::stoi(text->text);
    } catch (const std::exception&) {
        return 0;
    }
}

// Accepts null so that callers can pass the result of a conditional when there is no UI
// controller.
void SetText(platform::Text* text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}
}  // namespace

// Runs in phases: the cards fly out one by one unrevealed, settle, turn over in a quick stagger,
// and only then trigger their draw abilities. Both entries and order are references used across
// suspensions, so the caller has to keep them alive until the routine ends.
template <typename Entry>
platform::Routine TutorialController::CoDealEntries(std::vector<Entry>& entries,
                                                    bool removeDrawPile, float settleSeconds,
                                                    const std::vector<std::pair<int, int>>& order) {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    std::vector<platform::ObjectRef<Card>> drawn;
    for (const auto& [x, y] : order) {
        if (entries.empty()) {
            break;
        }
        // A taken cell is passed over without using up an entry, so the same entry is tried on the
        // next cell of the order.
        if (game->cardGrid[x][y]) {
            continue;
        }
        std::optional<CardData> source = SourceOf(entries.front());
        Card* card =
            source ? platform::ObjectPool::Get("Game").Spawn<Card>("Card", game->DrawPileAnchor)
                   : nullptr;
        if (!card) {
            // A name the database lacks leaves its cell empty; the list goes on.
            entries.erase(entries.begin());
            continue;
        }
        card->localPosition = {};
        card->localScale = platform::Vector3::One();
        // The cell is claimed before the setup below suspends, so other code that looks at the
        // grid meanwhile finds it taken.
        game->cardGrid[x][y] = card;
        card->x = x;
        card->y = y;
        // The lesson's numbers go into a copy: the card's current data carries them, while its
        // original data keeps the source's values.
        CardData current = *source;
        AdjustForTheLesson(current);
        card->currentCardData = current;
        card->originalCardData = *source;
        // Two ids of the lesson's own counter; the board's counter is left to the deck's cards.
        card->cardID = GetCardID();
        card->originalCardData->cardID = GetCardID();
        co_await card->CoSetup(current, false, false);
        // The game can go away while the setup is suspended, so the instance is fetched again
        // before it is used.
        if (!(game = GameController::Instance())) {
            co_return;
        }
        card->name = std::string(platform::EnumName(card->cardName));
        if (card->cardUI) {
            // The card travels with this side showing; the loop after the settling wait turns it
            // over with true.
            card->cardUI->ToggleCardSide(false);
            card->cardUI->ResetSelection();
        }
        game->cards.push_back(card);
        // Held as a reference that can be tested, because a card may be gone by the time the later
        // phases reach it.
        drawn.emplace_back(card);
        RefreshDisplay(*game);
        BoardController* board = game->boardController;
        // The current entry is still in the list here, so the pile shrinks for the last five
        // entries only. With nine names the first four deals (sizes 9 to 6) leave it alone and the
        // next five each take one card off, as long as the pile has any.
        if (removeDrawPile && entries.size() <= 5 && board && !board->drawPileCards.empty()) {
            platform::ObjectPool::Get("Game").Despawn(board->drawPileCards.back());
            board->drawPileCards.pop_back();
        }
        if (game->CardAnchor) {
            card->SetParent(game->CardAnchor, true);
        }
        const platform::Vector3 to = SlotPosition(*game, x, y);
        // Earlier flights overlap, starting 0.15 s apart, but the last entry's flight is awaited
        // to its end. If there are more entries than empty cells the size never gets down to 1
        // here, and only settleSeconds covers the final flight; callers that trim their list first
        // avoid that.
        if (board && entries.size() == 1) {
            platform::Log::Message("last card");
            co_await board->CoDealAnimation(card, to);
        } else if (board) {
            card->StartRoutine(board->CoDealAnimation(card, to), "CoDealAnimation");
            co_await platform::WaitForSeconds{0.15f};
        } else {
            card->SetPosition(to);
        }
        // Removed only after the size checks above, which count the current entry. Entries that
        // find no cell stay in the caller's list.
        entries.erase(entries.begin());
    }
    co_await platform::WaitForSeconds{settleSeconds};
    for (std::size_t n = 0; n < drawn.size(); ++n) {
        Card* card = drawn[n].Get();
        if (!card || !card->cardUI) {
            continue;
        }
        // The turns overlap at 0.05 s intervals while each takes 0.2 s; waiting for the last one
        // lets the whole row finish before the sorting order is reset.
        if (n + 1 == drawn.size()) {
            co_await card->cardUI->CoToggleCardSide(true, 0.2f);
        } else {
            card->StartRoutine(card->cardUI->CoToggleCardSide(true, 0.2f), "CoToggleCardSide");
            co_await platform::WaitForSeconds{0.05f};
        }
    }
    if ((game = GameController::Instance()) && game->layerManager) {
        game->layerManager->ResetSortingOrder();
    }
    co_await platform::WaitForSeconds{1};
    // Draw abilities run one after another in deal order, and only once the full deal lies on the
    // board, so an ability does not act on a half-dealt one.
    for (const platform::ObjectRef<Card>& ref : drawn) {
        Card* card = ref.Get();
        if (card && card->cardAbilityController && card->HasAbilityWithTrigger(Trigger::OnDraw)) {
            co_await card->cardAbilityController->CoTriggerAbility(Trigger::OnDraw, nullptr, true,
                                                                   nullptr, 0);
        }
    }
}

platform::Routine TutorialController::CoDealCards(std::vector<CardName>& nextCardsToDeal,
                                                  bool removeDrawPile) {
    // The order is a constant with static lifetime, so passing it by reference across suspensions
    // holds. The settling wait is 1 s here and 0.5 s for prepared entries. An empty list still
    // costs that wait plus the fixed 1 s after the turning phase.
    co_await CoDealEntries(nextCardsToDeal, removeDrawPile, 1.0f, kDealOrder);
}

std::vector<std::pair<int, int>> TutorialController::SlimeLessonDealOrder(
    const std::array<std::array<bool, 3>, 3>& taken) {
    std::vector<std::pair<int, int>> empty;
    for (const auto& cell : kDealOrder) {
        if (!taken[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)]) {
            empty.push_back(cell);
        }
    }
    // Both loops follow the usual order, so the earliest cell that has an empty neighbour wins,
    // paired with its earliest such neighbour. With (2,2), (0,2) and (0,1) empty, (2,2) touches
    // neither of the others, so the result is (0,2), (0,1), (2,2).
    for (std::size_t first = 0; first < empty.size(); ++first) {
        for (std::size_t second = 0; second < empty.size(); ++second) {
            if (second == first || !Neighbours(empty[first], empty[second])) {
                continue;
            }
            std::vector<std::pair<int, int>> order{empty[first], empty[second]};
            for (std::size_t n = 0; n < empty.size(); ++n) {
                if (n != first && n != second) {
                    order.push_back(empty[n]);
                }
            }
            return order;
        }
    }
    // No two empty cells touch, or fewer than two are empty: the usual order stands.
    return empty;
}

// The names themselves are not checked: the caller has to put the slime first and the sword
// second, since the first two cells of the order are the neighbouring pair.
platform::Routine TutorialController::CoDealSlimeLesson(std::vector<CardName>& deal) {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    std::array<std::array<bool, 3>, 3> taken{};
    for (std::size_t x = 0; x < 3; ++x) {
        for (std::size_t y = 0; y < 3; ++y) {
            // Indexed by x and then y, like the board's grid and the pairs of the deal order.
            taken[x][y] = game->cardGrid[x][y] != nullptr;
        }
    }
    // Kept in the frame: the deal holds on to the order while it is suspended.
    const std::vector<std::pair<int, int>> order = SlimeLessonDealOrder(taken);
    co_await CoDealEntries(deal, true, 1.0f, order);
}

void TutorialController::GiveEnergyFor(CardName cardName) {
    GameController* game = GameController::Instance();
    const Card* card = FirstBoardCard(cardName);
    if (!game || !game->playerCard || !card) {
        return;
    }
    // Only the gap is added: a card costing 3 with 1 energy left gives 2, and the floater shows 2.
    // With enough energy nothing changes and no floater appears.
    const std::int32_t shortfall = card->energy - game->playerCard->currentEnergy();
    if (shortfall <= 0) {
        return;
    }
    game->playerCard->energy += shortfall;
    game->CreateFloaterWithIcon(std::to_string(shortfall), Floater::FloaterType::energy,
                                game->PlayerPortraitAnchor);
    RefreshDisplay(*game);
}

platform::Routine TutorialController::CoDealCardsWithDeckData(
    std::vector<DeckData>& nextCardsToDeal, bool removeDrawPile) {
    co_await CoDealEntries(nextCardsToDeal, removeDrawPile, 0.5f, kDealOrder);
}

// Takes one card through the discard, out of the grid and the card list, and on to the discard
// pile. With waitForPile the routine also lasts until the card's move has ended; otherwise the
// move runs on by itself while the caller goes on.
platform::Routine TutorialController::CoDiscardFromBoard(Card* card, bool waitForPile) {
    GameController* game = GameController::Instance();
    if (!game || !card) {
        co_return;
    }
    // Taken before the discard suspends, so that the check afterwards can tell whether the card
    // still exists before its fields are read.
    const platform::ObjectRef<Card> ref(card);
    co_await game->CoDiscard(card, true);
    if (!(game = GameController::Instance()) || !ref) {
        co_return;
    }
    RefreshDisplay(*game);
    // The range check guards the grid access for a card that has no cell. The comparison keeps a
    // cell that another card has taken meanwhile from being emptied.
    if (card->x >= 0 && card->x < 3 && card->y >= 0 && card->y < 3 &&
        game->cardGrid[card->x][card->y] == card) {
        game->cardGrid[card->x][card->y] = nullptr;
    }
    // The thinning loops test the size of this list, so they depend on the removal to come to an
    // end.
    std::erase(game->cards, card);
    if (BoardController* board = game->boardController) {
        // The lesson never needs the object again: a full stack takes it back into the pool.
        if (waitForPile) {
            co_await board->CoMoveCardToDiscardPile(card, true);
        } else {
            board->StartRoutine(board->CoMoveCardToDiscardPile(card, true),
                                "CoMoveCardToDiscardPile");
        }
    }
}

platform::Routine TutorialController::CoWipeBoard() {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    // Walks a copy, because each discard erases its card from game->cards and would invalidate an
    // iteration over the list itself.
    const std::vector<Card*> board = game->cards;
    for (Card* card : board) {
        co_await CoDiscardFromBoard(card, false);
        co_await platform::WaitForSeconds{0.2f};
    }
    co_await platform::WaitForSeconds{1};
}

platform::Routine TutorialController::CoThinBoard(std::size_t keep) {
    GameController* game = GameController::Instance();
    while (game && game->cards.size() > keep) {
        // The pick is used directly as an index, so the upper bound of Range has to be exclusive.
        // The size is read afresh on each pass, as every discard shortens the list.
        const int pick = platform::EngineRandom::Range(0, static_cast<int>(game->cards.size()));
        co_await CoDiscardFromBoard(game->cards[static_cast<std::size_t>(pick)], false);
        co_await platform::WaitForSeconds{0.2f};
        game = GameController::Instance();
    }
    co_await platform::WaitForSeconds{1};
}

platform::Routine TutorialController::CoOpenBonfireMenu() {
    GameController* game = GameController::Instance();
    bonfireMenu = platform::ObjectPool::Get("Game").Spawn<BonfireMenuController>(
        "BonfireMenu", game ? game->GameAnchor : nullptr);
    if (!bonfireMenu) {
        platform::Log::Error("the tutorial's bonfire menu could not be made");
        co_return;
    }
    // Cleared before the setup, since a menu reused from the pool could still carry the flag of an
    // earlier rest and end the wait at once.
    bonfireMenu->isDone = false;
    co_await bonfireMenu->CoSetup();
}

platform::Routine TutorialController::CoWaitForBonfireChoice() {
    const platform::ObjectRef<BonfireMenuController> menu(bonfireMenu);
    // The reference is captured by value, so the wait also ends if the menu is destroyed, or if it
    // could never be made, instead of hanging the lesson.
    co_await platform::WaitUntil{[menu] { return !menu || menu->isDone; }};
    if (BonfireMenuController* done = menu.Get()) {
        platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
        // The menu may already have gone back to the pool by itself; the check prevents returning
        // it twice.
        if (pool.IsSpawned(done)) {
            pool.Despawn(done);
        }
    }
    bonfireMenu = nullptr;
}

// One complete rest: it opens the menu, waits for the player's choice, then updates the level text
// and reshuffles the deck. It returns only when all of that is done, so callers can deal straight
// afterwards.
platform::Routine TutorialController::CoBonfireRest(const std::string& levelText) {
    co_await CoOpenBonfireMenu();
    UIUtility::ToggleButtons(true, "button");
    co_await CoWaitForBonfireChoice();
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    SetText(game->uiController ? game->uiController->levelText : nullptr, levelText);
    if (game->boardController) {
        co_await game->boardController->CoReshuffleDeck();
    }
    if ((game = GameController::Instance())) {
        // Emptied only after the reshuffle has finished, and on a freshly fetched instance, since
        // the reshuffle suspends.
        game->discard.clear();
    }
}

platform::Routine TutorialController::CoAddFourCardsToTheDeck() {
    GameController* game = GameController::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    if (!game || !game->boardController || !database) {
        co_return;
    }
    BoardController* board = game->boardController;
    const std::vector<CardName> names{CardName::DamageDealer1, CardName::DamageDealer1,
                                      CardName::DamageDealer1, CardName::Apple};
    for (std::size_t n = 0; n < names.size(); ++n) {
        std::optional<CardData> data = database->GetCardDataFromCardDatabaseByCardName(names[n]);
        if (!data) {
            continue;
        }
        DeckData entry;
        entry.originalCardData = *data;
        entry.currentCardData = *data;
        entry.cardID = GetCardID();
        // The first three additions overlap, starting 0.1 s apart; the last is awaited, so the
        // routine does not return while it is still under way.
        if (n + 1 == names.size()) {
            co_await board->CoAddNewCardWithDeckData(entry, nullptr, true, false);
        } else {
            board->StartRoutine(board->CoAddNewCardWithDeckData(entry, nullptr, true, false));
            co_await platform::WaitForSeconds{0.1f};
        }
    }
}

platform::Routine TutorialController::CoDealKeyCards() {
    GameController* game = GameController::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    if (!game || !game->boardController || !database) {
        co_return;
    }
    BoardController* board = game->boardController;
    std::vector<DeckData> keyCards;
    const std::optional<CardData> fragment =
        database->GetCardDataFromCardDatabaseByCardName(CardName::KeyFragment);
    const std::optional<CardData> chest =
        database->GetCardDataFromCardDatabaseByCardName(CardName::KeyChest);
    // Makes two fragments that differ only in id and picture, "keyPart0" and "keyPart1", or none
    // when the database lacks the fragment card.
    for (int i = 0; i < 2 && fragment; ++i) {
        DeckData entry;
        entry.cardID = board->id++;
        entry.currentCardData = *fragment;
        entry.currentCardData.cardImage = "keyPart" + std::to_string(i);
        // Copied after the picture is set, so the original data names the same half of the key as
        // the current data.
        entry.originalCardData = entry.currentCardData;
        keyCards.push_back(entry);
    }
    if (chest) {
        DeckData entry;
        entry.cardID = board->id++;
        entry.currentCardData = *chest;
        entry.originalCardData = *chest;
        keyCards.push_back(entry);
    }
    // The three key cards need three empty cells.
    while (game && game->cards.size() > 6) {
        const int pick = platform::EngineRandom::Range(0, static_cast<int>(game->cards.size()));
        // Waits for each card to reach the pile, unlike CoThinBoard, so the removed cards are out
        // of the way before the key cards are dealt.
        co_await CoDiscardFromBoard(game->cards[static_cast<std::size_t>(pick)], true);
        game = GameController::Instance();
    }
    // The key cards go first and so take the earliest empty cells of the usual order; the filler
    // names below get what is left.
    co_await CoDealCardsWithDeckData(keyCards, false);
    std::vector<CardName> names{CardName::Water,          CardName::Apple,
                                CardName::Dagger,         CardName::DamageDealer1,
                                CardName::MonsterHealer1, CardName::DamageDealer1};
    // With 6 cards kept and 3 key cards dealt the board is full and no filler remains. Had only 3
    // cards been there, three cells would stay empty, Water, Apple and Dagger would be kept, and
    // the deck text would show 12 - 3 = 9.
    TrimToCount(names, static_cast<std::size_t>(EmptyCells()));
    if ((game = GameController::Instance()) && game->uiController) {
        SetText(game->uiController->deckText, std::to_string(12 - static_cast<int>(names.size())));
    }
    co_await CoDealCards(names, false);
}

platform::Routine TutorialController::CoMerchantSetup() {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    // The key chest stays: its fragments may still be on their way.
    std::vector<platform::ObjectRef<Card>> candidates;
    for (Card* card : game->cards) {
        // A card without current data counts as a candidate too; only a known key chest is spared.
        if (card &&
            !(card->currentCardData && card->currentCardData->cardName == CardName::KeyChest)) {
            candidates.emplace_back(card);
        }
    }
    while ((game = GameController::Instance()) && game->cards.size() > 3) {
        // Cards can vanish during the waits of the previous pass, so dead references go first and
        // the random pick lands on a live card.
        std::erase_if(candidates, [](const platform::ObjectRef<Card>& ref) { return !ref; });
        // More than three cards may remain with nothing left to remove, such as cards added after
        // the list was made; without this exit the pick would draw from an empty range.
        if (candidates.empty()) {
            break;
        }
        const auto pick = static_cast<std::size_t>(
            platform::EngineRandom::Range(0, static_cast<int>(candidates.size())));
        Card* card = candidates[pick].Get();
        // Taken off the list before the discard suspends, so the same card cannot be picked again.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        co_await CoDiscardFromBoard(card, false);
        co_await platform::WaitForSeconds{0.2f};
    }
    co_await platform::WaitForSeconds{1};
    {
        // Five names, so each card dealt also takes one off the visible draw pile while it has
        // any. The inner scope ends the list's life before the rest begins.
        std::vector<CardName> deal{CardName::Merchant, CardName::Dagger, CardName::Apple,
                                   CardName::Water, CardName::DamageDealer1};
        co_await CoDealCards(deal, true);
    }
    UIUtility::ToggleButtons(true, "button");
    co_await CoBonfireRest("3/3");
    if ((game = GameController::Instance())) {
        // The deck is read only after the rest and its reshuffle are over, so the choice of the
        // first card reflects the deck as it then stands.
        std::vector<CardName> second = MerchantSecondDeal(game->deck);
        co_await CoDealCards(second, false);
    }
}

platform::Routine TutorialController::CoExitDeal() {
    std::vector<CardName> names{
        CardName::Exit,          CardName::Barkeeper1,    CardName::Dagger,
        CardName::Dagger,        CardName::TutorialStick, CardName::TutorialStick,
        CardName::TutorialStick, CardName::TutorialDummy, CardName::TutorialDummy};
    // Names are dropped from the back, so the order is a priority: with seven empty cells both
    // dummies go, and the exit stays as long as one cell is free.
    TrimToCount(names, static_cast<std::size_t>(EmptyCells()));
    GameController* game = GameController::Instance();
    if (game && game->uiController && game->uiController->deckText) {
        // The count is taken from the text on screen and lowered by the cards about to be dealt,
        // not below 0: 12 shown and 7 names give 5, while 5 shown and 9 names give 0.
        const int shown = ShownNumber(game->uiController->deckText);
        SetText(game->uiController->deckText,
                std::to_string(std::max(0, shown - static_cast<int>(names.size()))));
    }
    co_await CoDealCards(names, true);
}
