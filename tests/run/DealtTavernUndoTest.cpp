#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "data/SubtractiveRandom.h"
#include "run/BoardSnapshot.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"

namespace {

using board_snapshot::DescribeBoard;

// On the boards a real tavern deals, with its real costs, statuses and items: a path tapped
// card by card, then tapped away (the last card, or an earlier card taking everything after it
// at once), leaves after every tap the board as it was before that card joined the path.
class DealtTavernUndo : public stored_run::StoredTavern {
protected:
    // A card the player could tap next: mostly one the path may go on to, sometimes any card,
    // which the path rules may refuse.
    Card* NextTap(SubtractiveRandom& random, const std::vector<Card*>& path) const {
        std::vector<Card*> candidates;
        const bool anywhere = path.empty() || random.Next(0, 5) == 0;
        for (Card* card : game->cards) {
            if (std::find(path.begin(), path.end(), card) != path.end()) {
                continue;
            }
            if (anywhere ||
                game->interactionController->CheckIfSelectedCardIsAdjacent(card, path.back())) {
                candidates.push_back(card);
            }
        }
        if (candidates.empty()) {
            return nullptr;
        }
        return candidates[static_cast<std::size_t>(
            random.Next(0, static_cast<int>(candidates.size())))];
    }
};

TEST_P(DealtTavernUndo, TappingThePathAwayGivesBackTheBoard) {
    SubtractiveRandom random(GetParam());
    // Items that react to a selection, a seeded few of them worn from the start.
    using Item = Equipment::EquipmentItem;
    for (Item item : {Item::RageGem, Item::IronBoots, Item::BlacksmithGloves, Item::FrostMatrix1,
                      Item::FrostMatrix4, Item::Battery1, Item::FireStone1, Item::FireStone2,
                      Item::FireStone3, Item::CultistRobe2, Item::BoneSigil2, Item::FocusCap,
                      Item::Whetstone2, Item::Whetstone4}) {
        if (random.Next(0, 100) < 30) {
            Equipment worn;
            worn.equipmentItem = item;
            progress->currentPlayerEquipment->equipment.push_back(worn);
        }
    }
    std::int32_t deals = game->boardController->dealCounter;
    int takenBack = 0;
    for (int turn = 0; turn < 25 && !game->bossWasKilled; ++turn) {
        ASSERT_TRUE(WaitForInput(deals)) << "input stayed closed after turn " << turn;
        deals = game->boardController->dealCounter;
        SCOPED_TRACE("turn " + std::to_string(turn));

        // Three paths on each board before the turn is played.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::vector<Card*> path;
            std::vector<std::string> before;
            const int length = random.Next(1, 6);
            while (static_cast<int>(path.size()) < length) {
                Card* card = NextTap(random, path);
                if (!card) {
                    break;
                }
                const std::string board = DescribeBoard(*game);
                Tap(card);
                if (HasFatalFailure()) {
                    return;
                }
                if (game->selectedCards.size() == path.size()) {
                    ASSERT_EQ(DescribeBoard(*game), board) << "a refused tap changed the board";
                    break;
                }
                ASSERT_EQ(game->selectedCards.back(), card);
                path.push_back(card);
                before.push_back(board);
            }
            while (!path.empty()) {
                const std::size_t from =
                    random.Next(0, 2) == 0
                        ? path.size() - 1
                        : static_cast<std::size_t>(random.Next(0, static_cast<int>(path.size())));
                Tap(path[from]);
                if (HasFatalFailure()) {
                    return;
                }
                ASSERT_EQ(game->selectedCards.size(), from);
                ASSERT_EQ(DescribeBoard(*game), before[from])
                    << "after tapping path card " << from << " of " << path.size();
                path.resize(from);
                before.resize(from);
                ++takenBack;
            }
        }

        PlayTwoCardTurn();
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GE(takenBack, 10) << "too few taps took a path back to show anything";
}

INSTANTIATE_TEST_SUITE_P(Seeds, DealtTavernUndo, ::testing::Range(1, 25));

}  // namespace
