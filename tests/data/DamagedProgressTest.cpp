#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "shell/MainController.h"
#include "support/Harness.h"

namespace {

using CharacterName = Character::CharacterName;
using GameMode = GameController::GameMode;
using platform::PreferenceStore;
using testing_support::Harness;
using testing_support::LogCapture;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " is not in " << text;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Stores a normal run of the Rogue (and the first game as completed), then starts the game
// again on the stored entry with the damage applied to it.
PersistentDataManager& RestartWithDamage(Harness& h,
                                         const std::function<void(PersistentData&)>& damage) {
    PersistentDataManager* progress = stored_run::PrepareStoredNormalRun(h);
    EXPECT_NE(progress, nullptr);
    progress->generalSaveData.totalGamesPlayed = 9;
    progress->generalSaveData.userName = "Ann";
    progress->Save(false, false);
    auto stored = platform::FromJsonText<PersistentData>(
        PreferenceStore::Get().GetString("persistenData"), "stored");
    EXPECT_TRUE(stored.has_value());
    damage(*stored);
    PreferenceStore::Get().SetString("persistenData", platform::ToJsonText(*stored));
    PreferenceStore::Get().Save();
    h.Restart();
    h.LoadScene("SplashScene");
    return *PersistentDataManager::Instance();
}

// Damage inside one member of a stored record costs that member: the rest of the record is
// read, and its text is kept aside.
TEST(DamagedProgress, ANumberOutOfRangeCostsItsMemberOnly) {
    Harness h;
    LogCapture log;
    PersistentDataManager& progress = RestartWithDamage(h, [](PersistentData& data) {
        data.generalSaveDataData =
            Replaced(*data.generalSaveDataData, "\"userELO\":1500", "\"userELO\":1e400");
    });
    EXPECT_EQ(progress.generalSaveData.totalGamesPlayed, 9);
    EXPECT_EQ(progress.generalSaveData.userName, "Ann");
    EXPECT_EQ(progress.generalSaveData.userELO, 1500) << "the default";
    EXPECT_TRUE(progress.generalSaveData.hasShownTutorialIntroduction);
    EXPECT_EQ(MainController::DecideStart(progress.generalSaveData).target,
              MainController::StartTarget::ContinuePrompt);
    EXPECT_NE(
        PreferenceStore::Get().GetString("persistenData.backup.generalSaveDataData").find("1e400"),
        std::string::npos);
    EXPECT_TRUE(log.Contains("without userELO"));
}

TEST(DamagedProgress, NestingPastTheLimitCostsItsMemberOnly) {
    Harness h;
    PersistentDataManager& progress = RestartWithDamage(h, [](PersistentData& data) {
        data.generalSaveDataData =
            Replaced(*data.generalSaveDataData, "\"openChallengeIDs\":[]",
                     "\"openChallengeIDs\":" + std::string(300, '[') + std::string(300, ']'));
    });
    EXPECT_EQ(progress.generalSaveData.totalGamesPlayed, 9);
    EXPECT_EQ(MainController::DecideStart(progress.generalSaveData).target,
              MainController::StartTarget::ContinuePrompt);
}

// The tavern set of a run with one damaged number: the run goes on with the rest of it.
TEST(DamagedProgress, ARunWithADamagedNumberGoesOn) {
    Harness h;
    PersistentDataManager* before = nullptr;
    std::string deckBefore;
    PersistentDataManager& progress = RestartWithDamage(h, [&](PersistentData& data) {
        before = PersistentDataManager::Instance();
        deckBefore = platform::ToJsonText(*before->normalGameData.playerDeck);
        data.normalGameDataData = Replaced(*data.normalGameDataData, "\"tavernDiscoverCounter\":0",
                                           "\"tavernDiscoverCounter\":1e400");
    });
    ASSERT_TRUE(progress.normalGameData.playerDeck);
    ASSERT_TRUE(progress.normalGameData.taverns);
    EXPECT_EQ(platform::ToJsonText(*progress.normalGameData.playerDeck), deckBefore);
    EXPECT_EQ(progress.normalGameData.taverns->taverns.size(), 7u);
    EXPECT_EQ(progress.normalGameData.taverns->currentTavernLevel, 1);
}

// A general record that cannot be read at all no longer hides a stored run: it is offered to
// go on, and the main screen is not a first launch's.
TEST(DamagedProgress, AnUnreadableGeneralRecordStillOffersTheStoredRun) {
    Harness h;
    LogCapture log;
    PersistentDataManager& progress = RestartWithDamage(h, [](PersistentData& data) {
        data.generalSaveDataData = data.generalSaveDataData->substr(0, 20);
    });
    EXPECT_EQ(progress.generalSaveData.totalGamesPlayed, 0) << "nothing of it could be read";
    EXPECT_TRUE(progress.generalSaveData.hasShownTutorialIntroduction);
    EXPECT_TRUE(progress.generalSaveData.hasStartedFirstGame);
    const auto decision = MainController::DecideStart(progress.generalSaveData);
    EXPECT_EQ(decision.target, MainController::StartTarget::ContinuePrompt);
    EXPECT_EQ(decision.mode, GameMode::normal);
    EXPECT_TRUE(log.Contains("offered again"));
}

// A developer run never writes over a run in progress, whoever its character is.
TEST(DamagedProgress, ADevRunGoesOnWithAStoredRunInsteadOfWritingOverIt) {
    Harness h;
    PersistentDataManager& progress = RestartWithDamage(h, [](PersistentData& data) {
        data.generalSaveDataData = data.generalSaveDataData->substr(0, 20);
    });
    const std::string stored = platform::ToJsonText(*progress.normalGameData.playerDeck);
    ASSERT_TRUE(DevRun::HasRunInProgress(progress));
    h.Restart();
    DevRun::requestedCharacter = CharacterName::Mechanica;
    h.LoadScene("SplashScene");
    for (int second = 0; second < 10 && !GameController::Instance(); ++second) {
        h.Advance(1);
    }
    ASSERT_NE(GameController::Instance(), nullptr);
    const PersistentDataManager& resumed = *PersistentDataManager::Instance();
    EXPECT_EQ(resumed.currentPlayerDeck->character.characterName, CharacterName::Rogue);
}

// Numbers past what play reaches are brought back within it as the progress is read.
TEST(DamagedProgress, StoredNumbersAreBoundedOnLoad) {
    Harness h;
    LogCapture log;
    PersistentDataManager& progress = RestartWithDamage(h, [](PersistentData& data) {
        auto run = nlohmann::json::parse(*data.normalGameDataData);
        run["playerDeck"]["gold"] = 2147483647;
        run["playerDeck"]["playerHealth"] = -4;
        auto& cards = run["playerDeck"]["cards"];
        cards[1]["playerDeckCardID"] = cards[0]["playerDeckCardID"];
        run["taverns"]["currentTavernLevel"] = 99;
        data.normalGameDataData = run.dump();
    });
    const PlayerDeck& deck = *progress.normalGameData.playerDeck;
    EXPECT_EQ(deck.gold, 999'999);
    EXPECT_EQ(deck.playerHealth, 1);
    EXPECT_NE(deck.cards[0].playerDeckCardID, deck.cards[1].playerDeckCardID);
    EXPECT_EQ(deck.cards[1].playerDeckCardID, deck.playerDeckCardID) << "the next id given out";
    EXPECT_EQ(progress.normalGameData.taverns->currentTavernLevel, 8);
    EXPECT_TRUE(log.Contains("numbers that play does not reach"));
}

}  // namespace
