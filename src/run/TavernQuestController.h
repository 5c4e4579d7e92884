#pragma once

#include <cstdint>

#include "data/TavernQuest.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;
struct GameState;
struct Tavern;

#define TW_QUEST_NOTIFICATION_TYPE_LIST(X) X(isCompleted, 0) X(isFailed, 1)

// Keeps the counters of the current tavern's quest, decides its outcome and shows the banner.
// The counters are fed by the turn, the deal, the ability engine and the bonfire menu; all are
// saved in the run snapshot.
class TavernQuestController : public platform::SceneObject {
public:
    using TavernQuestType = TavernQuest::TavernQuestType;
    TW_ENUM_VALUED_DECLARE(QuestNotificationType, TW_QUEST_NOTIFICATION_TYPE_LIST)

    TavernQuestController() : platform::SceneObject("TavernQuestController") {}

    std::int32_t amountOfMonstersKilled = 0;
    // The highest damage received this turn by one monster or obstacle.
    std::int32_t amountOfDamageDealtinATurn = 0;
    // The lowest committed health of the player at a turn end in this tavern.
    std::int32_t lowestHealthAmount = 99;
    std::int32_t amountOfMonstersKilledThisTurn = 0;
    // Kept for the run snapshot only.
    std::int32_t bossSpawnedInDepth = 99;
    std::int32_t amountOfCardsSelectedThisTurn = 0;
    // Turns in this tavern whose path held 5 or more cards.
    std::int32_t amountOf5CardsSelectedInOneTurn = 0;
    std::int32_t amountOfHealthLostFromEnergyInOneTurn = 0;
    std::int32_t amountOfHealthLostFromEnergy = 0;
    std::int32_t amountOfHealthHealed = 0;
    std::int32_t amountOfBonfireCardsSelected = 0;
    std::int32_t amountOfTurnsTaken = 0;
    // The outcome banner has been shown in this tavern.
    bool notificationWasShown = false;

    // Every counter to its value for a new tavern.
    void SetupQuestTracker();
    // Clears the per-turn counters at a turn end that does not end the tavern.
    void ResetQuestTracker();
    // The current quest's type; None when there is no tavern or quest.
    TavernQuestType GetCurrentTavernQuestType() const;
    // Evaluates the current quest and starts the banner for a new outcome.
    void CheckIfQuestComplete();
    platform::Routine CoDisplayQuestNotification(QuestNotificationType questNotificationType);

    // ---- Shared feeding points, for callers that prefer one entry point ----
    // A monster killed on the path or in a sweep of cards at zero.
    void OnMonsterKilled();
    // A confirmed turn outside the tutorial with a path of this length.
    void OnTurnConfirmed(std::int32_t pathLength);
    // The player's committed health at a turn end.
    void OnTurnEndHealth(std::int32_t playerHealth);
    // The checks after the death test at a turn end.
    void CheckAtTurnEnd();
    // The checks at the end of every deal.
    void CheckAtDealEnd(std::int32_t cycle);
    // The checks when the tavern boss has been spawned.
    void CheckAtBossSpawn();
    // An ability's damage was recorded on the card.
    void OnDamageRecorded(const Card& card);
    // An energy-drain attack hit the player card for the damage, or was taken back.
    void OnHealthLostFromEnergy(std::int32_t damage, bool isRevoke);
    // An ability healed the player card, or the heal was taken back.
    void OnPlayerHealed(std::int32_t amount, bool isRevoke);
    // A card taken from the bonfire's card choices.
    void OnBonfireCardSelected();
    // The checks when the tavern is completed, and the late banner of the stay-above quests.
    void CheckAtTavernCompletion();

    // The counters into the run snapshot, and back from it on resume.
    void WriteToGameState(GameState& state) const;
    void ReadFromGameState(const GameState& state);

    // The current tavern, or null.
    static Tavern* GetCurrentTavern();

private:
    void Complete(TavernQuest& quest);
    void Fail(TavernQuest& quest);
};
