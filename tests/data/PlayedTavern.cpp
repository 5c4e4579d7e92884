#include "data/PlayedTavern.h"

#include "board/BoardController.h"
#include "data/NormalGameData.h"
#include "data/PersistentDataManager.h"
#include "online/GameState.h"
#include "run/GameController.h"

namespace played_tavern {

void PlayedTavern::PlayTurnsAndSave() {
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
    EXPECT_FALSE(run.gameState->boardCards.empty());
    EXPECT_GT(run.gameState->turnCounter, 0);
}

std::string SeedName(const ::testing::TestParamInfo<std::int32_t>& param) {
    return "Seed" + std::to_string(param.param);
}

}  // namespace played_tavern
