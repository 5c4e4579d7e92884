// The text the saves write straight from a record is byte for byte the text of the nlohmann
// tree of the same record (platform::ToJsonText), for the shipped cards, for the records of a
// played tavern and for the values at the edges of every kind a record holds.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/RecordJson.h"
#include "data/RecordJsonText.h"
#include "data/SharedRecordJson.h"
#include "data/TextComparison.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "run/StoredRun.h"
#include "support/Harness.h"

namespace {

using platform::JsonEnumStyle;

using text_comparison::SameText;

// A tavern played for some turns, each ended by its autosave: the snapshot, the taverns and the
// stored run as they stand then (the other records in PlayedProgressTextsTest.cpp), and the entry
// the save made of its kept texts.
class PlayedTavernRecords : public stored_run::StoredTavern {};

TEST_P(PlayedTavernRecords, AreWrittenAsTheTreeWritesThem) {
    progress->comparesKeptTextsForTests = true;
    ASSERT_TRUE(WaitForInput(game->boardController->dealCounter));
    constexpr int kTurns = 4;
    for (int turn = 0; turn < kTurns; ++turn) {
        const std::int32_t deals = game->boardController->dealCounter;
        PlayTwoCardTurn();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(WaitForInput(deals));
    }
    progress->Save(true, false);
    EXPECT_EQ(progress->keptTextMismatches, 0);

    const NormalGameData& run = progress->normalGameData;
    ASSERT_TRUE(run.gameState && run.playerDeck && run.playerEquipment && run.taverns);
    const GameState& snapshot = *run.gameState;
    EXPECT_FALSE(snapshot.boardCards.empty());
    EXPECT_GT(snapshot.turnCounter, 0);
    SameText(snapshot, "the snapshot");
    for (const BoardCardData& card : snapshot.boardCards) {
        SameText(card, "board card " + std::to_string(card.cardID));
    }
    SameText(*run.taverns, "the taverns");
    SameText(run, "the stored run");
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlayedTavernRecords, ::testing::Values(100, 2024),
                         [](const ::testing::TestParamInfo<std::int32_t>& param) {
                             return "Seed" + std::to_string(param.param);
                         });

}  // namespace
