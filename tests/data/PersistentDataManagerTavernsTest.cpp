// The progress store's tavern sets: drawn from the loaded game database and stored in the
// record of their mode.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/EnumNames.h"
#include "run/GameBoardState.h"
#include "support/Harness.h"

namespace {

using GameMode = GameBoardState::GameMode;

class ProgressTaverns : public ::testing::Test {
protected:
    // Drawing a set needs the loaded game database, so the clock runs past start-up and the last
    // line confirms the load before a test begins.
    void SetUp() override {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(GameDataManager::Instance() && GameDataManager::Instance()->dataIsLoaded);
    }

    // The set size stored in each mode's record: -1 for none.
    std::vector<int> StoredSizes() const {
        auto size = [](const std::shared_ptr<TavernData>& set) {
            return set ? static_cast<int>(set->taverns.size()) : -1;
        };
        return {size(progress->normalGameData.taverns), size(progress->endlessGameData.taverns),
                size(progress->weeklyTavernWendlData.taverns)};
    }

    testing_support::Harness h;
    PersistentDataManager* progress = nullptr;
};

TEST_F(ProgressTaverns, ANewSetGoesIntoTheRecordOfItsModeOnly) {
    struct Case {
        GameMode mode;
        std::vector<int> sizes;  // normal, endless, weekly
    };
    // Normal and weekly runs get seven taverns and an endless run gets one. Cursed and tutorial
    // leave all three records empty.
    for (const Case& testCase :
         {Case{GameMode::normal, {7, -1, -1}}, Case{GameMode::endless, {-1, 1, -1}},
          Case{GameMode::weekly, {-1, -1, 7}}, Case{GameMode::cursed, {-1, -1, -1}},
          Case{GameMode::tutorial, {-1, -1, -1}}}) {
        // The records are cleared before each case, so a set left by the case before cannot pass
        // for a new one.
        progress->normalGameData.taverns.reset();
        progress->endlessGameData.taverns.reset();
        progress->weeklyTavernWendlData.taverns.reset();
        progress->GenerateNewTaverns(testCase.mode, 31);
        EXPECT_EQ(StoredSizes(), testCase.sizes) << platform::EnumName(testCase.mode);
    }
}

TEST_F(ProgressTaverns, TheSameSeedStoresTheSameSetAndFollowsTheFirstGameFlag) {
    progress->GenerateNewTaverns(GameMode::weekly, 8);
    // A copy of the set, not of the pointer, so it keeps the first result when the next call
    // stores another.
    const TavernData first = *progress->weeklyTavernWendlData.taverns;
    progress->GenerateNewTaverns(GameMode::weekly, 8);
    EXPECT_EQ(*progress->weeklyTavernWendlData.taverns, first);
    // Mode and seed stay the same, so the flipped flag is what accounts for the different set
    // below.
    progress->generalSaveData.hasCompletedFirstGame =
        !progress->generalSaveData.hasCompletedFirstGame;
    progress->GenerateNewTaverns(GameMode::weekly, 8);
    EXPECT_NE(*progress->weeklyTavernWendlData.taverns, first);
}

TEST_F(ProgressTaverns, TheNextEndlessTavernReplacesTheEndlessSetAndLeavesTheCurrentOne) {
    // The running game and the endless record start out sharing this set. The call must put a new
    // object into the record and leave the shared one as it was, which the copy in "before" is
    // there to prove.
    auto current = std::make_shared<TavernData>(progress->GenerateFirstEndlessTavern());
    current->currentTavernLevel = 4;
    current->tavernCompletionOrder = {Tavern::TavernName::TheDrinkingOx};
    progress->currentTaverns = current;
    progress->endlessGameData.taverns = current;
    const TavernData before = *current;

    progress->GenerateNextEndlessTavern(false);
    EXPECT_EQ(*progress->currentTaverns, before);
    ASSERT_NE(progress->endlessGameData.taverns, current);
    const TavernData& next = *progress->endlessGameData.taverns;
    ASSERT_EQ(next.taverns.size(), 1u);
    // The level of 4 carries over to the new set, while the order of completed taverns starts
    // empty.
    EXPECT_EQ(next.currentTavernLevel, 4);
    EXPECT_TRUE(next.tavernCompletionOrder.empty());
    EXPECT_NE(next.taverns[0].tavernBossName, Tavern::TavernBossName::SleepySlime);
    EXPECT_EQ(next.taverns[0].tavernUniques->size(), 3u);
}

}  // namespace
