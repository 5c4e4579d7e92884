#pragma once

#include <cstdint>
#include <vector>

#include "data/Character.h"
#include "data/RunEnumerations.h"
#include "online/HighscoreAchievementManager.h"

// What a finished run hands to the game services: its scores for the leaderboards, the
// character achievements of a won run and the check of the cloud copy.
namespace RunEndServices {

struct Submission {
    HighscoreAchievementManager::LeaderBoardType board;
    std::int32_t score = 0;
    bool operator==(const Submission&) const = default;
};

struct FinishedRun {
    RunEnumerations::GameMode mode = RunEnumerations::GameMode::normal;
    bool isWin = false;
    bool hasCompletedFirstGame = false;
    bool adventureWasRestarted = false;
    bool talismanIsActive = false;
    Character::CharacterName characterName = Character::CharacterName::Rogue;
    std::int32_t score = 0;
};

// The boards the run's score goes to, in order; none for a run that scores nowhere.
std::vector<Submission> ScoresToSubmit(const FinishedRun& run);
// Whether the run is one whose win can complete character achievements.
bool ChecksAchievements(const FinishedRun& run);

// The finished run as the progress store holds it now.
FinishedRun CurrentRun(bool isWin);
// Submits the run's scores, checks the achievements of a counted win and the cloud copy. The
// result screen calls it once when it opens, after a counted win has raised the win streak.
void ReportFinishedRun(bool isWin);

}  // namespace RunEndServices
