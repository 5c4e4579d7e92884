#include "progression/TreasureRewardMenuController.h"

#include <algorithm>
#include <cstddef>

#include "board/BoardController.h"
#include "data/GameDataManager.h"
#include "data/Tavern.h"
#include "platform/Analytics.h"
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Sprite.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"

void TreasureRewardMenuController::Setup() {
    // Built fresh each time, so that the three offers differ from one another.
    std::vector<CardName> goldTreasures = {CardName::BagOfGold,  CardName::GoldenDagger,
                                           CardName::GoldenIdol, CardName::CursedGold,
                                           CardName::BloodGold,  CardName::ForbiddenGold};
    GameController* game = GameController::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    treasureCards.clear();
    canSelectCard = true;
    for (int slot = 0; slot < 3 && !goldTreasures.empty(); ++slot) {
        const int count = static_cast<int>(goldTreasures.size());
        const int index = game && !game->isTutorial
                              ? game->GetRandomRangeFromSpecificSeed(
                                    0, count, GameController::RandomSeedType::TreasureSeed)
                              : platform::EngineRandom::Range(0, count);
        const CardName offer = goldTreasures[static_cast<std::size_t>(index)];
        if (!database || !database->GetCardDataFromCardDatabaseByCardName(offer)) {
            platform::Log::Error("the treasure {} is missing from the card database",
                                 platform::EnumName(offer));
            continue;
        }
        treasureCards.push_back(offer);
        goldTreasures.erase(goldTreasures.begin() + index);
        if (buttons().size() < treasureCards.size()) {
            AddButton("Take");
        }
    }
    for (std::size_t n = 0; n < buttons().size(); ++n) {
        buttons()[n]->SetActive(n < treasureCards.size());
    }
    Open();
}

std::string TreasureRewardMenuController::Body() const {
    std::string body;
    for (std::size_t n = 0; n < treasureCards.size(); ++n) {
        body += (n ? ", " : "") + std::string(platform::EnumName(treasureCards[n]));
    }
    return body;
}

std::string TreasureRewardMenuController::ActionLine() const {
    return "Take one treasure (Return takes the first).";
}

void TreasureRewardMenuController::OnClick(platform::Sprite* button) {
    const auto& all = buttons();
    const auto at = std::find(all.begin(), all.end(), button);
    if (at != all.end()) {
        SelectCardWithIndex(static_cast<int>(at - all.begin()));
    }
}

void TreasureRewardMenuController::SelectCardWithIndex(int index) {
    if (!canSelectCard || index < 0 || static_cast<std::size_t>(index) >= treasureCards.size()) {
        return;
    }
    canSelectCard = false;
    HidePanel();
    StartRoutine(CoTakeCard(treasureCards[static_cast<std::size_t>(index)]), "CoTakeCard");
}

platform::Routine TreasureRewardMenuController::CoTakeCard(CardName cardName) {
    co_await platform::WaitForSeconds{0.8f};
    GameController* game = GameController::Instance();
    if (game && game->boardController) {
        co_await game->boardController->CoAddNewCardWithName(cardName, nullptr, false, true);
    }
    platform::Analytics::DesignEvent("TreasureReward:" + std::string(platform::EnumName(cardName)));
    game = GameController::Instance();
    if (game) {
        game->treasureEventCompleted = true;
    }
    if (Tavern* tavern = TavernQuestController::GetCurrentTavern()) {
        tavern->tavernTreasureCollected = true;
    }
    Close();
}
