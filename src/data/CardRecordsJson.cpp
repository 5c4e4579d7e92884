// The JSON conversions of the records and enumerations of cards, their abilities, decks and the
// records of a turn.

#include "board/CardEnumerations.h"
#include "data/BoardCardData.h"
#include "data/CardAbility.h"
#include "data/CardData.h"
#include "data/DamagePreventedThisTurn.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/DeckData.h"
#include "data/DungeonDeck.h"
#include "data/EnergyChangedThisTurn.h"
#include "data/PlayerCardData.h"
#include "data/PlayerDeck.h"
#include "data/RecordJson.h"
#include "data/SharedRecordJson.h"
#include "data/SynergyCards.h"
#include "data/TurnStartEffectData.h"
#include "equipment/ActiveEquipmentEffect.h"
#include "equipment/GridItemGeneratorEnumerations.h"
#include "platform/EnumNames.h"

TW_ENUM_JSON_DEFINE(CardEnumerations::CardName)
TW_ENUM_JSON_DEFINE(CardEnumerations::CardClass)
TW_ENUM_JSON_DEFINE(CardEnumerations::CardGroup)
TW_ENUM_JSON_DEFINE(CardEnumerations::CardType)
TW_ENUM_JSON_DEFINE(CardEnumerations::ImmunityType)
TW_ENUM_JSON_DEFINE(CardEnumerations::MoveDirection)
TW_ENUM_JSON_DEFINE(CardAbility::AbilityTrigger)
TW_ENUM_JSON_DEFINE(CardAbility::AbilityTargetFilter)
TW_ENUM_JSON_DEFINE(CardAbility::AbilityActionType)
TW_ENUM_JSON_DEFINE(DamageRecievedThisTurn::DamageType)
TW_ENUM_JSON_DEFINE(GridItemGeneratorEnumerations::ItemShapeType)

TW_RECORD_JSON_DEFINE(BoardCardData)
TW_RECORD_JSON_DEFINE(CardAbility)
TW_RECORD_JSON_DEFINE(CardData)
TW_RECORD_JSON_DEFINE(DamagePreventedThisTurn)
TW_RECORD_JSON_DEFINE(DamageRecievedThisTurn)
TW_RECORD_JSON_DEFINE(DeckData)
TW_RECORD_JSON_DEFINE(DungeonDeckSpawnPool)
TW_RECORD_JSON_DEFINE(DungeonDeck)
TW_RECORD_JSON_DEFINE(EnergyChangedThisTurn)
TW_RECORD_JSON_DEFINE(PlayerCardData)
TW_RECORD_JSON_DEFINE(PlayerDeck::CardDataWithID)
TW_RECORD_JSON_DEFINE(PlayerDeck)
TW_RECORD_JSON_DEFINE(SynergyCards)
TW_RECORD_JSON_DEFINE(TurnStartEffectData)
TW_RECORD_JSON_DEFINE(ActiveEquipmentEffect)
