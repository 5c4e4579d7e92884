/*
 * Decides what a finished run reports and hands it to the managers. CurrentRun copies the facts
 * out of the progress store into a plain FinishedRun, ScoresToSubmit and ChecksAchievements judge
 * that copy alone, and ReportFinishedRun acts on their answers. Scores, achievements and the cloud
 * copy each have their own manager, and a missing one skips just its own part.
 */
#include "online/RunEndServices.h"

#include "data/HighscoreData.h"
#include "data/PersistentDataManager.h"
#include "online/CharacterAchievementManager.h"
#include "online/CloudSaveManager.h"
#include "run/GameBoardState.h"

namespace RunEndServices {

namespace {

using GameMode = GameBoardState::GameMode;
using Board = HighscoreAchievementManager::LeaderBoardType;

// A character without a case of its own gets the overall board.
Board CharacterBoard(Character::CharacterName name) {
    switch (name) {
        case Character::CharacterName::Rogue:
            return Board::highscoreScoundrel;
        case Character::CharacterName::FlameMage:
            return Board::highscorePyromancer;
        case Character::CharacterName::FrostWarden:
            return Board::highscoreFrostWarden;
        case Character::CharacterName::Mechanica:
            return Board::highscoreMechanica;
        case Character::CharacterName::BloodCultist:
            return Board::highscoreBloodCultist;
        case Character::CharacterName::Necromancer:
            return Board::highscoreNecromancer;
    }
    return Board::highscoreOverall;
}

// The pointer to member picks the flag to count, so one loop serves bosses, quests and treasures.
std::int32_t CountTaverns(const TavernData& taverns, bool Tavern::*flag) {
    std::int32_t count = 0;
    for (const Tavern& tavern : taverns.taverns) {
        count += tavern.*flag ? 1 : 0;
    }
    return count;
}

}  // namespace

// An active talisman rules out every board before the mode is looked at. A won normal run of the
// Rogue with 1200 points, not restarted and with the first game completed, gives highscoreOverall
// 1200 and then highscoreScoundrel 1200; the same run lost gives nothing.
std::vector<Submission> ScoresToSubmit(const FinishedRun& run) {
    if (run.talismanIsActive) {
        return {};
    }
    switch (run.mode) {
        case GameMode::endless:
            // Endless runs score whether won or lost, and need no completed first game.
            return {{Board::highscoreChallengeMode, run.score}};
        case GameMode::normal:
            if (run.adventureWasRestarted) {
                return {};
            }
            // A normal run that was not restarted is judged by the weekly rule. The restart flag
            // matters in normal mode alone.
            [[fallthrough]];
        case GameMode::weekly:
            if (!run.isWin || !run.hasCompletedFirstGame) {
                return {};
            }
            return {{Board::highscoreOverall, run.score},
                    {CharacterBoard(run.characterName), run.score}};
        case GameMode::cursed:
            if (!run.isWin || !run.hasCompletedFirstGame) {
                return {};
            }
            return {{Board::highscoreCursedMode, run.score}};
        case GameMode::tutorial:
            return {};
    }
    return {};
}

bool ChecksAchievements(const FinishedRun& run) {
    if (!run.isWin || !run.hasCompletedFirstGame || run.talismanIsActive) {
        return false;
    }
    // Endless and tutorial runs never check achievements, although an endless run can score.
    return run.mode == GameMode::cursed || run.mode == GameMode::weekly ||
           (run.mode == GameMode::normal && !run.adventureWasRestarted);
}

FinishedRun CurrentRun(bool isWin) {
    FinishedRun run;
    run.isWin = isWin;
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        // The defaults describe a normal run without a completed first game, which submits no
        // score and checks no achievements even when won.
        return run;
    }
    run.mode = progress->currentGameMode;
    run.hasCompletedFirstGame = progress->generalSaveData.hasCompletedFirstGame;
    // Once a store exists, its taverns, deck and equipment must be set too: they are dereferenced
    // without a check.
    run.adventureWasRestarted = progress->currentTaverns->adventureWasRestarted;
    run.talismanIsActive = progress->CheckIfTalismanIsActive();
    run.characterName = progress->currentPlayerDeck->character.characterName;
    run.score =
        HighscoreData::RunScore(run.mode, isWin, *progress->currentPlayerDeck,
                                *progress->currentPlayerEquipment, *progress->currentTaverns);
    return run;
}

void ReportFinishedRun(bool isWin) {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    const FinishedRun run = CurrentRun(isWin);
    const std::vector<Submission> submissions = ScoresToSubmit(run);
    if (HighscoreAchievementManager* boards = HighscoreAchievementManager::Instance();
        boards && !submissions.empty()) {
        // Built once, and only when there is a board to send it to; each board of the run gets the
        // same text.
        const std::string summary =
            HighscoreData::Build(run.mode, isWin, run.score, *progress->currentPlayerDeck,
                                 *progress->currentPlayerEquipment, *progress->currentTaverns)
                .ToJsonText();
        for (const Submission& submission : submissions) {
            boards->SubmitScore(submission.score, summary, submission.board, false);
        }
    }
    if (CharacterAchievementManager* achievements = CharacterAchievementManager::Instance();
        achievements && ChecksAchievements(run)) {
        const TavernData& taverns = *progress->currentTaverns;
        // CheckCharacterAchievements takes no arguments, so the values have to be in the manager
        // before it is called.
        achievements->amountOfBossesDefeated = CountTaverns(taverns, &Tavern::tavernBossDefeated);
        achievements->amountOfQuestsFinished = CountTaverns(taverns, &Tavern::tavernQuestCompleted);
        achievements->amountOfTreasuresUnlocked =
            CountTaverns(taverns, &Tavern::tavernTreasureCollected);
        achievements->amountOfItemsEquiped =
            static_cast<std::int32_t>(progress->currentPlayerEquipment->equipment.size());
        achievements->goldScore = run.score;
        achievements->CheckCharacterAchievements();
    }
    // Not tied to the rules above: a lost run or one that scores nowhere gets here as well.
    if (CloudSaveManager* cloud = CloudSaveManager::Instance()) {
        cloud->SaveCurrentSaveWithProgressCheck();
    }
}

}  // namespace RunEndServices
