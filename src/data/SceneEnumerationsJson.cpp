// The JSON conversions of the records and enumerations of the enumerations of the scenes'
// controllers.

#include "board/DeckController.h"
#include "data/RecordJson.h"
#include "data/SharedRecordJson.h"
#include "platform/EnumNames.h"
#include "progression/BonfireMenuController.h"
#include "progression/GnomiAnimationController.h"
#include "progression/TavernCharacterAnimationController.h"
#include "progression/TavernRewardMenuController.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "shell/CameraResizeController.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/CharacterPortraitAnimationController.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/LanguageMenuController.h"
#include "tutorial/TutorialController.h"
#include "view/BoardFeedback.h"
#include "view/Floater.h"
#include "view/TurnConfirmIconController.h"

TW_ENUM_JSON_DEFINE(DeckController::NeutralMonsterCardType)
TW_ENUM_JSON_DEFINE(BonfireMenuController::BonfireRewardType)
TW_ENUM_JSON_DEFINE(GnomiAnimationController::AnimationType)
TW_ENUM_JSON_DEFINE(TavernCharacterAnimationController::TavernCharacterAnimationName)
TW_ENUM_JSON_DEFINE(TavernCharacterAnimationController::BossAnimationType)
TW_ENUM_JSON_DEFINE(TavernCharacterAnimationController::BossDefeatKind)
TW_ENUM_JSON_DEFINE(TavernRewardMenuController::RewardType)
TW_ENUM_JSON_DEFINE(TavernQuestController::QuestNotificationType)
TW_ENUM_JSON_DEFINE(AudioManager::SoundEvent)
TW_ENUM_JSON_DEFINE(AudioManager::MusicEvent)
TW_ENUM_JSON_DEFINE(AudioManager::VolumeType)
TW_ENUM_JSON_DEFINE(CameraResizeController::AnchorPosition)
TW_ENUM_JSON_DEFINE(CharacterAnimationManager::CharacterAnimationName)
TW_ENUM_JSON_DEFINE(CharacterAnimationManager::CharacterPortaitAnimationName)
TW_ENUM_JSON_DEFINE(CharacterPortraitAnimationController::CharacterAnimationType)
TW_ENUM_JSON_DEFINE(CharacterSelectionItem::CharacterAnimationType)
TW_ENUM_JSON_DEFINE(LanguageMenuController::Languages)
TW_ENUM_JSON_DEFINE(TutorialController::TutorialType)
TW_ENUM_JSON_DEFINE(TutorialController::TutorialHandDirection)
TW_ENUM_JSON_DEFINE(BoardFeedback::CardStatusEffectType)
TW_ENUM_JSON_DEFINE(Floater::FloaterType)
TW_ENUM_JSON_DEFINE(TurnConfirmIconController::ToolTipType)
