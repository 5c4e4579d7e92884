#include "run/TavernQuestController.h"

#include <algorithm>
#include <string>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "online/GameState.h"
#include "platform/ObjectPool.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/TavernQuestNotificationController.h"
#include "view/TextUtility.h"

namespace {

using QuestType = TavernQuest::TavernQuestType;
using CardClass = CardEnumerations::CardClass;

std::string LocalisedText(const std::string& key) {
    return LocManager::GetText(key);
}

std::string GetTextWithIcons(const std::string& text) {
    return TextUtility::GetTextWithIcons(text, false);
}

bool IsOneOf(QuestType type, std::initializer_list<QuestType> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Clears the counter whatever the outcome; completes the quest when it reached the goal.
bool ReachedAndReset(std::int32_t& counter, std::int32_t goal) {
    const bool reached = counter >= goal;
    counter = 0;
    return reached;
}

}  // namespace

Tavern* TavernQuestController::GetCurrentTavern() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentTaverns) {
        return nullptr;
    }
    auto& taverns = progress->currentTaverns->taverns;
    const auto current = progress->currentTaverns->currentTavernName;
    const auto found =
        std::find_if(taverns.begin(), taverns.end(),
                     [current](const Tavern& tavern) { return tavern.tavernName == current; });
    return found == taverns.end() ? nullptr : &*found;
}

void TavernQuestController::SetupQuestTracker() {
    amountOfMonstersKilled = 0;
    amountOfDamageDealtinATurn = 0;
    lowestHealthAmount = 99;
    amountOfMonstersKilledThisTurn = 0;
    bossSpawnedInDepth = 99;
    amountOfCardsSelectedThisTurn = 0;
    amountOf5CardsSelectedInOneTurn = 0;
    amountOfHealthLostFromEnergyInOneTurn = 0;
    amountOfHealthLostFromEnergy = 0;
    amountOfHealthHealed = 0;
    amountOfBonfireCardsSelected = 0;
    amountOfTurnsTaken = 0;
    notificationWasShown = false;
}

void TavernQuestController::ResetQuestTracker() {
    amountOfDamageDealtinATurn = 0;
    amountOfMonstersKilledThisTurn = 0;
    amountOfCardsSelectedThisTurn = 0;
    amountOfHealthLostFromEnergyInOneTurn = 0;
}

TavernQuestController::TavernQuestType TavernQuestController::GetCurrentTavernQuestType() const {
    const Tavern* tavern = GetCurrentTavern();
    if (!tavern || !tavern->tavernQuest) {
        return QuestType::None;
    }
    return tavern->tavernQuest->tavernQuestType;
}

void TavernQuestController::Complete(TavernQuest& quest) {
    quest.questCompleted = true;
    if (!notificationWasShown) {
        StartRoutine(CoDisplayQuestNotification(QuestNotificationType::isCompleted));
    }
}

void TavernQuestController::Fail(TavernQuest& quest) {
    quest.questCompleted = false;
    if (!notificationWasShown) {
        StartRoutine(CoDisplayQuestNotification(QuestNotificationType::isFailed));
    }
}

void TavernQuestController::CheckIfQuestComplete() {
    Tavern* tavern = GetCurrentTavern();
    if (!tavern || !tavern->tavernQuest || tavern->tavernQuest->questCompleted) {
        return;
    }
    TavernQuest& quest = *tavern->tavernQuest;
    const GameBoardState* game = GameBoardState::Instance();
    const Card* player = game ? game->playerCard : nullptr;
    // Decides by the rule: true completes, false fails; the rules that only complete leave
    // the quest open otherwise.
    auto decide = [&](bool completed) { completed ? Complete(quest) : Fail(quest); };
    switch (quest.tavernQuestType) {
        case QuestType::Kill7MonstersInOneTavern:
            if (amountOfMonstersKilled >= 7)
                Complete(quest);
            break;
        case QuestType::Kill10MonstersInOneTavern:
            if (amountOfMonstersKilled >= 10)
                Complete(quest);
            break;
        case QuestType::Deal5DamageInOneTurn:
            if (ReachedAndReset(amountOfDamageDealtinATurn, 5))
                Complete(quest);
            break;
        case QuestType::Deal7DamageInOneTurn:
            if (ReachedAndReset(amountOfDamageDealtinATurn, 7))
                Complete(quest);
            break;
        case QuestType::Kill3MonsternsInOneTurn:
            if (ReachedAndReset(amountOfMonstersKilledThisTurn, 3))
                Complete(quest);
            break;
        case QuestType::Kill5MonsternsInOneTurn:
            if (ReachedAndReset(amountOfMonstersKilledThisTurn, 5))
                Complete(quest);
            break;
        case QuestType::StayAbove1HealthInOneTavern:
        case QuestType::StayAbove3HealthInOneTavern: {
            const std::int32_t failAtOrBelow =
                quest.tavernQuestType == QuestType::StayAbove1HealthInOneTavern ? 1 : 2;
            if (lowestHealthAmount <= failAtOrBelow) {
                Fail(quest);
            } else if (game && game->exitWasActivated) {
                Complete(quest);
            }
            break;
        }
        case QuestType::SpawnBossBeforeDepth3:
            decide(game && game->cycle < 4);
            break;
        case QuestType::SpawnBossBeforeDepth2:
            decide(game && game->cycle < 3);
            break;
        case QuestType::SelectAllCardsInOneTurn:
            if (amountOfCardsSelectedThisTurn == 9)
                Complete(quest);
            break;
        case QuestType::Select5Cards3Times:
            if (amountOf5CardsSelectedInOneTurn >= 3)
                Complete(quest);
            break;
        case QuestType::Lose3HealthFromEnergyInOneTurn:
            if (ReachedAndReset(amountOfHealthLostFromEnergyInOneTurn, 3))
                Complete(quest);
            break;
        case QuestType::Lose7HealthFromEnergyInOneTavern:
            if (amountOfHealthLostFromEnergy >= 7)
                Complete(quest);
            break;
        case QuestType::Heal10HealthInOneTavern:
            if (amountOfHealthHealed >= 10)
                Complete(quest);
            break;
        case QuestType::Select1BonfireCardInOneTavern:
            if (amountOfBonfireCardsSelected >= 1)
                Complete(quest);
            break;
        case QuestType::Select2BonfireCardInOneTavern:
            if (amountOfBonfireCardsSelected >= 2)
                Complete(quest);
            break;
        case QuestType::StartDepth3WithLessThan5Energy:
            if (!notificationWasShown)
                decide(player && player->currentEnergy() < 5);
            break;
        case QuestType::StartDepth3WithLessThan5Health:
            if (!notificationWasShown)
                decide(player && player->currentHealth() < 5);
            break;
        case QuestType::CompleteATavernInLessThan20Turns:
            decide(amountOfTurnsTaken < 20);
            break;
        case QuestType::CompleteATavernInLessThan15Turns:
            decide(amountOfTurnsTaken < 15);
            break;
        case QuestType::None:
            break;
    }
}

platform::Routine TavernQuestController::CoDisplayQuestNotification(
    QuestNotificationType questNotificationType) {
    auto* banner = platform::ObjectPool::Get("Game").Spawn<TavernQuestNotificationController>(
        "TavernQuestNotification");
    const bool completed = questNotificationType == QuestNotificationType::isCompleted;
    if (completed) {
        if (Tavern* tavern = GetCurrentTavern()) {
            tavern->tavernQuestCompleted = true;
        }
        AudioManager::Play(AudioManager::SoundEvent::QuestCompleted);
    }
    const std::string headline =
        LocalisedText("menu.tavern") + " " + LocalisedText("menu.quest") + " " +
        LocalisedText(completed ? "notification.completed" : "notification.fail");
    const std::string description = GetTextWithIcons(
        LocalisedText(std::string(platform::EnumName(GetCurrentTavernQuestType())) + ".desc"));
    if (banner) {
        banner->StartRoutine(banner->CoDisplay(headline, description, completed));
    }
    notificationWasShown = true;
    co_await platform::NextFrame{};
}

void TavernQuestController::OnMonsterKilled() {
    ++amountOfMonstersKilledThisTurn;
    if (IsOneOf(GetCurrentTavernQuestType(),
                {QuestType::Kill7MonstersInOneTavern, QuestType::Kill10MonstersInOneTavern})) {
        ++amountOfMonstersKilled;
        CheckIfQuestComplete();
    }
}

void TavernQuestController::OnTurnConfirmed(std::int32_t pathLength) {
    const GameBoardState* game = GameBoardState::Instance();
    if (game && game->isTutorial) {
        return;
    }
    const QuestType type = GetCurrentTavernQuestType();
    if (IsOneOf(type, {QuestType::CompleteATavernInLessThan15Turns,
                       QuestType::CompleteATavernInLessThan20Turns})) {
        ++amountOfTurnsTaken;
    } else if (type == QuestType::SelectAllCardsInOneTurn) {
        amountOfCardsSelectedThisTurn = pathLength;
        CheckIfQuestComplete();
    } else if (type == QuestType::Select5Cards3Times && pathLength >= 5) {
        ++amountOf5CardsSelectedInOneTurn;
        CheckIfQuestComplete();
    }
}

void TavernQuestController::OnTurnEndHealth(std::int32_t playerHealth) {
    if (IsOneOf(GetCurrentTavernQuestType(),
                {QuestType::StayAbove1HealthInOneTavern, QuestType::StayAbove3HealthInOneTavern})) {
        lowestHealthAmount = std::min(lowestHealthAmount, std::max(playerHealth, 0));
        CheckIfQuestComplete();
    }
}

void TavernQuestController::CheckAtTurnEnd() {
    if (IsOneOf(GetCurrentTavernQuestType(),
                {QuestType::Kill3MonsternsInOneTurn, QuestType::Kill5MonsternsInOneTurn,
                 QuestType::Deal5DamageInOneTurn, QuestType::Deal7DamageInOneTurn,
                 QuestType::Lose3HealthFromEnergyInOneTurn})) {
        CheckIfQuestComplete();
    }
}

void TavernQuestController::CheckAtDealEnd(std::int32_t cycle) {
    const QuestType type = GetCurrentTavernQuestType();
    const bool depthStart =
        cycle == 4 && IsOneOf(type, {QuestType::StartDepth3WithLessThan5Energy,
                                     QuestType::StartDepth3WithLessThan5Health});
    if (depthStart || IsOneOf(type, {QuestType::Heal10HealthInOneTavern,
                                     QuestType::Lose7HealthFromEnergyInOneTavern})) {
        CheckIfQuestComplete();
    }
}

void TavernQuestController::CheckAtBossSpawn() {
    if (IsOneOf(GetCurrentTavernQuestType(),
                {QuestType::SpawnBossBeforeDepth2, QuestType::SpawnBossBeforeDepth3})) {
        CheckIfQuestComplete();
    }
}

void TavernQuestController::OnDamageRecorded(const Card& card) {
    if (!IsOneOf(GetCurrentTavernQuestType(),
                 {QuestType::Deal5DamageInOneTurn, QuestType::Deal7DamageInOneTurn}) ||
        (card.cardClass != CardClass::Monster && card.cardClass != CardClass::Obstacle)) {
        return;
    }
    amountOfDamageDealtinATurn =
        std::max(amountOfDamageDealtinATurn, card.GetDamageRecievedThisTurn(false));
}

void TavernQuestController::OnHealthLostFromEnergy(std::int32_t damage, bool isRevoke) {
    const std::int32_t change = isRevoke ? -damage : damage;
    amountOfHealthLostFromEnergyInOneTurn += change;
    amountOfHealthLostFromEnergy += change;
}

void TavernQuestController::OnPlayerHealed(std::int32_t amount, bool isRevoke) {
    amountOfHealthHealed += isRevoke ? -amount : amount;
}

void TavernQuestController::OnBonfireCardSelected() {
    if (IsOneOf(GetCurrentTavernQuestType(), {QuestType::Select1BonfireCardInOneTavern,
                                              QuestType::Select2BonfireCardInOneTavern})) {
        ++amountOfBonfireCardsSelected;
        CheckIfQuestComplete();
    }
}

void TavernQuestController::CheckAtTavernCompletion() {
    const QuestType type = GetCurrentTavernQuestType();
    if (IsOneOf(type,
                {QuestType::CompleteATavernInLessThan15Turns,
                 QuestType::CompleteATavernInLessThan20Turns, QuestType::Heal10HealthInOneTavern,
                 QuestType::Lose7HealthFromEnergyInOneTavern})) {
        CheckIfQuestComplete();
        return;
    }
    if (IsOneOf(type,
                {QuestType::StayAbove1HealthInOneTavern, QuestType::StayAbove3HealthInOneTavern})) {
        const Tavern* tavern = GetCurrentTavern();
        if (tavern && tavern->tavernQuest && tavern->tavernQuest->questCompleted &&
            !notificationWasShown) {
            StartRoutine(CoDisplayQuestNotification(QuestNotificationType::isCompleted));
        }
    }
}

void TavernQuestController::WriteToGameState(GameState& state) const {
    state.amountOfMonstersKilled = amountOfMonstersKilled;
    state.amountOfDamageDealtinATurn = amountOfDamageDealtinATurn;
    state.lowestHealthAmount = lowestHealthAmount;
    state.amountOfMonstersKilledThisTurn = amountOfMonstersKilledThisTurn;
    state.bossSpawnedInDepth = bossSpawnedInDepth;
    state.amountOfCardsSelectedThisTurn = amountOfCardsSelectedThisTurn;
    state.amountOf5CardsSelectedInOneTurn = amountOf5CardsSelectedInOneTurn;
    state.amountOfHealthLostFromEnergyInOneTurn = amountOfHealthLostFromEnergyInOneTurn;
    state.amountOfHealthLostFromEnergy = amountOfHealthLostFromEnergy;
    state.amountOfHealthHealed = amountOfHealthHealed;
    state.amountOfBonfireCardsSelected = amountOfBonfireCardsSelected;
    state.amountOfTurnsTaken = amountOfTurnsTaken;
    state.questNotificationWasShown = notificationWasShown;
}

void TavernQuestController::ReadFromGameState(const GameState& state) {
    amountOfMonstersKilled = state.amountOfMonstersKilled;
    amountOfDamageDealtinATurn = state.amountOfDamageDealtinATurn;
    lowestHealthAmount = state.lowestHealthAmount;
    amountOfMonstersKilledThisTurn = state.amountOfMonstersKilledThisTurn;
    bossSpawnedInDepth = state.bossSpawnedInDepth;
    amountOfCardsSelectedThisTurn = state.amountOfCardsSelectedThisTurn;
    amountOf5CardsSelectedInOneTurn = state.amountOf5CardsSelectedInOneTurn;
    amountOfHealthLostFromEnergyInOneTurn = state.amountOfHealthLostFromEnergyInOneTurn;
    amountOfHealthLostFromEnergy = state.amountOfHealthLostFromEnergy;
    amountOfHealthHealed = state.amountOfHealthHealed;
    amountOfBonfireCardsSelected = state.amountOfBonfireCardsSelected;
    amountOfTurnsTaken = state.amountOfTurnsTaken;
    notificationWasShown = state.questNotificationWasShown;
}
