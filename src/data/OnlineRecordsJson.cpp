// The JSON conversions of the records and enumerations of the run snapshot, the cloud copy and the
// online modes.

#include "data/HighscoreSynchData.h"
#include "data/RecordJson.h"
#include "data/SharedRecordJson.h"
#include "data/WeeklyDailyLeaderboardSynchData.h"
#include "data/WeeklyLeaderboardSynchData.h"
#include "data/WeeklyMatchSynchData.h"
#include "online/CloudSaveManager.h"
#include "online/GameState.h"
#include "online/HighscoreAchievementManager.h"
#include "online/RunEndHooks.h"
#include "online/WeeklyTavernWendlData.h"
#include "platform/EnumNames.h"

TW_ENUM_JSON_DEFINE(HighscoreAchievementManager::LeaderBoardType)
TW_ENUM_JSON_DEFINE(HighscoreAchievementManager::AchievementType)
TW_ENUM_JSON_DEFINE(LeaderBoardType)
TW_ENUM_JSON_DEFINE(GameState::ResultState)

TW_RECORD_JSON_DEFINE(HighscoreSynchData)
TW_RECORD_JSON_DEFINE(WeeklyDailyLeaderboardSynchData)
TW_RECORD_JSON_DEFINE(WeeklyLeaderboardSynchData)
TW_RECORD_JSON_DEFINE(WeeklyMatchSynchData)
TW_RECORD_JSON_DEFINE(CloudSaveState)
TW_RECORD_JSON_DEFINE(WeeklyTavernWendlData)
TW_RECORD_JSON_DEFINE(GameState)
