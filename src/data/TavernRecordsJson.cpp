// The JSON conversions of the records and enumerations of taverns and what they hand out.

#include "data/BountyReward.h"
#include "data/RecordJson.h"
#include "data/SharedRecordJson.h"
#include "data/Tavern.h"
#include "data/TavernCharm.h"
#include "data/TavernData.h"
#include "data/TavernMapData.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TreasureEvent.h"
#include "platform/EnumNames.h"

TW_ENUM_JSON_DEFINE(BountyReward::BountyRewardType)
TW_ENUM_JSON_DEFINE(Tavern::TavernName)
TW_ENUM_JSON_DEFINE(Tavern::TavernBossName)
TW_ENUM_JSON_DEFINE(TavernCharm::TavernCharmType)
TW_ENUM_JSON_DEFINE(TavernQuest::TavernQuestType)
TW_ENUM_JSON_DEFINE(TavernTrait::TavernTraitType)
TW_ENUM_JSON_DEFINE(TreasureEvent::TreasureEventType)

TW_RECORD_JSON_DEFINE(BountyReward)
TW_RECORD_JSON_DEFINE(Tavern)
TW_RECORD_JSON_DEFINE(TavernCharm)
TW_RECORD_JSON_DEFINE(TavernData)
TW_RECORD_JSON_DEFINE(TavernMapData)
TW_RECORD_JSON_DEFINE(TavernQuest)
TW_RECORD_JSON_DEFINE(TavernTrait)
TW_RECORD_JSON_DEFINE(TreasureEvent)
