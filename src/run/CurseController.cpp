/*
 * Puts random curses and immunities on cards of the board, in routines that spread the work over
 * time. Both first collect the cards that qualify and then draw from that fixed list, but curses
 * draw without putting back and immunities with it. Without a GameBoardState they end at once.
 */
#include "run/CurseController.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/CharmRules.h"
#include "platform/EngineRandom.h"
#include "run/GameBoardState.h"
#include "view/CardUI.h"

namespace {

using CardClass = CardEnumerations::CardClass;
using ImmunityType = CardEnumerations::ImmunityType;

// The order the immunity draw indexes into.
constexpr std::array<ImmunityType, 4> kImmunityDrawOrder{
    ImmunityType::Physical, ImmunityType::Fire, ImmunityType::Ice, ImmunityType::Lightning};

}  // namespace

bool CurseController::PlayerHasItem(Equipment::EquipmentItem item) {
    return EquipmentAbilityController::IsEquipped(item);
}

platform::Routine CurseController::CoCurse3PlayerCards() {
    GameBoardState* game = GameBoardState::Instance();
    if (!game) {
        co_return;
    }
    std::vector<Card*> pool;
    for (Card* card : game->cards) {
        if (class_items::IsCurse3PlayerCardsCandidate(card->cardClass, card->hasCurse)) {
            pool.push_back(card);
        }
    }
    // A pool of two gives two curses, and an empty one gives none.
    for (int curse = 0; curse < 3 && !pool.empty(); ++curse) {
        const int index = platform::EngineRandom::Range(0, static_cast<int>(pool.size()));
        Card* card = pool[static_cast<std::size_t>(index)];
        co_await card->CoToggleCurse(true, nullptr);
        // Taken out once cursed, so that no card is drawn twice. The pool is local, so the index
        // still fits after the wait.
        pool.erase(pool.begin() + index);
    }
}

platform::Routine CurseController::CoRandomMonsterImmunity() {
    GameBoardState* game = GameBoardState::Instance();
    if (!game) {
        co_return;
    }
    std::vector<Card*> monsters;
    for (Card* card : game->cards) {
        if (class_items::IsRandomImmunityCandidate(card->cardClass, !card->immunityTypes.empty())) {
            monsters.push_back(card);
        }
    }
    // There are as many rounds as monsters, but each draws from all of them: with three monsters,
    // one may be drawn twice and another not at all.
    const int count = static_cast<int>(monsters.size());
    for (int round = 0; round < count; ++round) {
        Card* monster = monsters[static_cast<std::size_t>(platform::EngineRandom::Range(0, count))];
        const ImmunityType type = kImmunityDrawOrder[static_cast<std::size_t>(
            platform::EngineRandom::Range(0, static_cast<int>(kImmunityDrawOrder.size())))];
        auto& immunities = monster->immunityTypes;
        // A type the monster already has uses up the round without a new draw.
        if (std::find(immunities.begin(), immunities.end(), type) == immunities.end()) {
            monster->isImmune = true;
            immunities.push_back(type);
            if (monster->cardUI) {
                monster->cardUI->UpdateUI();
            }
        }
        co_await platform::NextFrame{};
    }
}
