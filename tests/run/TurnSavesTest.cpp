#include <gtest/gtest.h>

#include <cstdint>

#include "platform/PreferenceStore.h"
#include "run/StoredRun.h"

namespace {

using platform::PreferenceStore;

// Whole turns of a dealt tavern, each ended by its deal's autosave: the progress written at
// each turn (new cards seen, counters, the snapshot) reaches the disk with one sync of the
// file; the folder is synced only when the file is new.
class TurnSaves : public stored_run::StoredTavern {};

TEST_P(TurnSaves, ATurnSyncsTheDiskOnceAtMost) {
    ASSERT_TRUE(WaitForInput());
    PreferenceStore::Get().WaitForWrites();
    const std::uint64_t before = PreferenceStore::SyncCount();
    constexpr int kTurns = 6;
    int turns = 0;
    for (; turns < kTurns && game->playerCard; ++turns) {
        const std::int32_t deals = game->boardController->dealCounter;
        PlayTwoCardTurn();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(WaitForInput(deals)) << "no deal after turn " << turns;
    }
    PreferenceStore::Get().WaitForWrites();
    const std::uint64_t syncs = PreferenceStore::SyncCount() - before;
    EXPECT_LE(syncs, static_cast<std::uint64_t>(turns));
    // The turns' progress did reach the disk.
    EXPECT_GE(syncs, 1u);
    RecordProperty("turns", turns);
    RecordProperty("syncs", static_cast<int>(syncs));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TurnSaves, ::testing::Values(11, 404),
                         [](const ::testing::TestParamInfo<std::int32_t>& param) {
                             return "Seed" + std::to_string(param.param);
                         });

}  // namespace
