// The JSON conversions of the records and enumerations of progress: characters, equipment, unlocks,
// modes and high scores.

#include "data/ActiveSaveGame.h"
#include "data/Character.h"
#include "data/CharacterAchievement.h"
#include "data/CharacterData.h"
#include "data/CharacterUnlockData.h"
#include "data/EndlessGameData.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "data/GeneralSaveData.h"
#include "data/HighscoreData.h"
#include "data/Highscores.h"
#include "data/NormalGameData.h"
#include "data/PersistentData.h"
#include "data/PlayerEquipment.h"
#include "data/RecordJson.h"
#include "data/RunEnumerations.h"
#include "data/SharedRecordJson.h"
#include "data/Unlocks.h"
#include "platform/EnumNames.h"

TW_ENUM_JSON_DEFINE(RunEnumerations::GameMode)
TW_ENUM_JSON_DEFINE(RunEnumerations::RandomSeedType)
TW_ENUM_JSON_DEFINE(Character::CharacterName)
TW_ENUM_JSON_DEFINE(CharacterAchievement::CharacterAchievementType)
TW_ENUM_JSON_DEFINE(Equipment::EquipmentType)
TW_ENUM_JSON_DEFINE(Equipment::EquipmentItem)
TW_ENUM_JSON_DEFINE(EquipmentUnlockData::EquipmentUnlockTaskType)

TW_RECORD_JSON_DEFINE(ActiveSaveGame)
TW_RECORD_JSON_DEFINE(Character)
TW_RECORD_JSON_DEFINE(CharacterAchievement)
TW_RECORD_JSON_DEFINE(CharacterData)
TW_RECORD_JSON_DEFINE(CharacterUnlockData)
TW_RECORD_JSON_DEFINE(EndlessGameData)
TW_RECORD_JSON_DEFINE(Equipment)
TW_RECORD_JSON_DEFINE(EquipmentUnlockData)
TW_RECORD_JSON_DEFINE(GeneralSaveData)
TW_RECORD_JSON_DEFINE(HighscoreData)
TW_RECORD_JSON_DEFINE(Highscores)
TW_RECORD_JSON_DEFINE(NormalGameData)
TW_RECORD_JSON_DEFINE(PersistentData)
TW_RECORD_JSON_DEFINE(PlayerEquipment)
TW_RECORD_JSON_DEFINE(Unlocks)
