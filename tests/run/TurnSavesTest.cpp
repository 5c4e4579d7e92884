#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/BoardController.h"
#include "data/PersistentDataManager.h"
#include "platform/PreferenceStore.h"
#include "run/GameController.h"
#include "run/StoredRun.h"

namespace {

using platform::PreferenceStore;

// Whole turns of a dealt tavern, each ended by its deal's autosave: the progress written at
// each turn (new cards seen, counters, the snapshot) reaches the disk with one sync of the
// file, however long the player thinks; the folder is synced only when the file is new.
class TurnSaves : public stored_run::StoredTavern {};

TEST_P(TurnSaves, ATurnSyncsTheDiskOnceAtMost) {
    // The first deal is the one after the popup.
    ASSERT_TRUE(WaitForInput(game->boardController->dealCounter));
    PreferenceStore::Get().WaitForWrites();
    const std::uint64_t before = PreferenceStore::SyncCount();
    constexpr int kTurns = 6;
    int turns = 0;
    for (; turns < kTurns; ++turns) {
        const std::int32_t deals = game->boardController->dealCounter;
        SCOPED_TRACE("turn " + std::to_string(turns));
        // The player thinks longer than a card seen for the first time waits for a save point.
        h.Advance(PersistentDataManager::deferredSaveSeconds + 1.0);
        PlayTwoCardTurn();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(WaitForInput(deals)) << "no deal after the turn";
    }
    PreferenceStore::Get().WaitForWrites();
    const std::uint64_t syncs = PreferenceStore::SyncCount() - before;
    EXPECT_LE(syncs, static_cast<std::uint64_t>(turns));
    // The turns' progress did reach the disk.
    EXPECT_GE(syncs, 1u);
    RecordProperty("turns", turns);
    RecordProperty("syncs", static_cast<int>(syncs));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnSaves, ::testing::Values(100, 2024),
                         [](const ::testing::TestParamInfo<std::int32_t>& param) {
                             return "Seed" + std::to_string(param.param);
                         });

}  // namespace
