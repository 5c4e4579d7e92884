#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/StoredRecord.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TreasureEvent.h"
#include "platform/NamedEnum.h"

// clang-format off
#define TW_TAVERN_NAME_LIST(X) \
    X(TheDrinkingOx)           \
    X(ThievesHideout)          \
    X(TheGnarledRoot)          \
    X(TheCandleCavern)         \
    X(WintersInn)              \
    X(TheTinkersDen)           \
    X(NightingalesRest)        \
    X(TheHiddenDoor)           \
    X(HowlingPine)             \
    X(WillowsMirror)           \
    X(HoundmastersRest)        \
    X(BlueFlame)               \
    X(TheLaughingChair)        \
    X(HoleInTheWall)           \
    X(GoblinsPint)             \
    X(TheFleetingHorse)        \
    X(GrinningHare)            \
    X(TheGreenShip)            \
    X(ArrowToTheKnee)          \
    X(RattlingBones)           \
    X(BattleBroethers)         \
    X(ShieldAndAxe)            \
    X(TheSquealingOgre)        \
    X(OldHarpy)                \
    X(TheWheel)                \
    X(DazzlingShimmer)
// clang-format on

// clang-format off
#define TW_TAVERN_BOSS_NAME_LIST(X) \
    X(SleepySlime)                  \
    X(GoblinKing)                   \
    X(SkeletonKing)                 \
    X(GhoulKing)                    \
    X(LichKing)                     \
    X(OgreKing)                     \
    X(IceQueen)                     \
    X(RevengeBoss)                  \
    X(VampireBoss)                  \
    X(BigSlime)
// clang-format on

// One tavern of a run. Quest, trait, treasure event and the unique cards are none until the
// tavern set generator assigns them (std::optional, null in JSON).
struct Tavern {
    TW_ENUM_DECLARE(TavernName, TW_TAVERN_NAME_LIST)
    TW_ENUM_DECLARE(TavernBossName, TW_TAVERN_BOSS_NAME_LIST)

    TavernName tavernName = TavernName::TheDrinkingOx;
    // The boss family, and the boss card itself.
    TavernBossName tavernBossName = TavernBossName::SleepySlime;
    CardEnumerations::CardName tavernBoss = CardEnumerations::CardName::Player;
    bool tavernBossDefeated = false;
    bool tavernQuestGenerated = false;
    std::optional<TavernQuest> tavernQuest;
    bool tavernQuestCompleted = false;
    bool tavernTraitGenerated = false;
    std::optional<TavernTrait> tavernTrait;
    std::optional<TreasureEvent> treasureEvent;
    bool tavernTreasureCollected = false;
    std::optional<std::vector<CardEnumerations::CardName>> tavernUniques;
    bool tavernCompleted = false;
    // The tavern is visible on the world map.
    bool tavernDiscovered = false;
    // The tavern's node on the world map: 0 the centre, 1 to 6 the ring.
    std::int32_t tavernMapIndex = 0;

    bool operator==(const Tavern&) const = default;
    TW_RECORD_JSON_DECLARE(Tavern, tavernName, tavernBossName, tavernBoss, tavernBossDefeated,
                           tavernQuestGenerated, tavernQuest, tavernQuestCompleted,
                           tavernTraitGenerated, tavernTrait, treasureEvent,
                           tavernTreasureCollected, tavernUniques, tavernCompleted,
                           tavernDiscovered, tavernMapIndex)
};
