#include "progression/TavernCharacterAnimationController.h"

#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/EnumNames.h"
#include "run/GameController.h"
#include "view/CardUI.h"

namespace {
constexpr float kCameraPanSeconds = 1.0f;
constexpr float kGameOverAnimationSeconds = 1.5f;
constexpr float kClearCharactersSeconds = 2.0f;
}  // namespace

platform::Routine TavernCharacterAnimationController::CoToggleCameraPan(bool toTable) {
    (void)toTable;
    ++cameraPans;
    co_await platform::WaitForSeconds{kCameraPanSeconds};
}

platform::Routine TavernCharacterAnimationController::CoGameOverAnimation(bool isWin) {
    (void)isWin;
    ++gameOverAnimations;
    co_await platform::WaitForSeconds{kGameOverAnimationSeconds};
}

platform::Routine TavernCharacterAnimationController::CoClearCharacters() {
    ++characterClears;
    co_await platform::WaitForSeconds{kClearCharactersSeconds};
}

namespace {
constexpr float kBeforeRemovalSeconds = 0.3f;
constexpr float kBeforeSplitSeconds = 1.0f;
constexpr std::int32_t kEndlessHardLevel = 6;
constexpr CardEnumerations::CardName kSmallSlimes[] = {
    CardEnumerations::CardName::SmallSlime1, CardEnumerations::CardName::SmallSlime2,
    CardEnumerations::CardName::SmallSlime3, CardEnumerations::CardName::SmallSlime4,
    CardEnumerations::CardName::SmallSlime5, CardEnumerations::CardName::SmallSlime6,
};

// The split of a tavern is seeded by its level and trait, so a resumed run splits the same.
std::int32_t SplitSeed() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentTaverns) {
        return 0;
    }
    const TavernData& taverns = *progress->currentTaverns;
    std::int32_t seed = taverns.currentTavernLevel;
    for (const Tavern& tavern : taverns.taverns) {
        if (tavern.tavernBossName == Tavern::TavernBossName::BigSlime) {
            if (tavern.tavernTrait) {
                seed += static_cast<std::int32_t>(tavern.tavernTrait->tavernTraitType);
            }
            break;
        }
    }
    return seed;
}
}  // namespace

platform::Routine TavernCharacterAnimationController::CoBossSpawnAnimation(DeckData bossDeckData) {
    spawnedBosses.push_back(bossDeckData);
    co_await CoToggleCameraPan(false);
    GameController* game = GameController::Instance();
    if (game && game->boardController) {
        co_await game->boardController->CoAddNewCardWithDeckData(bossDeckData, nullptr, false,
                                                                 true);
    }
    co_await CoToggleCameraPan(true);
    co_await platform::NextFrame{};
}

platform::Routine TavernCharacterAnimationController::CoBossDefeatAnimation(Card* bossCard) {
    ++bossDefeats;
    GameController* game = GameController::Instance();
    const bool splits = NameContains(bossCard->cardName, "BigSlime") && !bossCard->isShocked;
    const bool slimeLeft =
        NameContains(bossCard->cardName, "SmallSlime") && game && !game->bossWasKilled;
    if (slimeLeft) {
        co_await CoToggleCameraPan(true);
    }
    co_await CoToggleCameraPan(false);
    co_await platform::WaitForSeconds{kBeforeRemovalSeconds};
    if (CardUI* view = bossCard->cardUI) {
        view->StartRoutine(view->CoRemoveCard(0, false, false));
    }
    if (slimeLeft) {
        co_await CoToggleCameraPan(true);
        co_return;
    }
    if (splits && game && game->boardController) {
        co_await platform::WaitForSeconds{kBeforeSplitSeconds};
        std::int32_t pieces = 0;
        if (bossCard->cardAbilities) {
            for (const CardAbility& ability : *bossCard->cardAbilities) {
                if (ability.abilityActionType == CardAbility::AbilityActionType::Split) {
                    pieces = ability.abilityActionAmount;
                    break;
                }
            }
        }
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        const bool isHardEndless =
            progress && progress->currentGameMode == GameController::GameMode::endless &&
            progress->currentTaverns &&
            progress->currentTaverns->currentTavernLevel >= kEndlessHardLevel;
        const std::int32_t half =
            bossCard->originalCardData ? bossCard->originalCardData->health / 2 : 0;
        std::vector<CardEnumerations::CardName> candidates(std::begin(kSmallSlimes),
                                                           std::end(kSmallSlimes));
        SubtractiveRandom generator(SplitSeed());
        GameDataManager* database = GameDataManager::Instance();
        for (std::int32_t n = 0; n < pieces && !candidates.empty() && database; ++n) {
            const auto index = static_cast<std::size_t>(
                generator.Next(0, static_cast<std::int32_t>(candidates.size())));
            const CardEnumerations::CardName slimeName = candidates[index];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
            std::optional<CardData> slime =
                database->GetCardDataFromCardDatabaseByCardName(slimeName);
            if (!slime) {
                continue;
            }
            if (isHardEndless && game->boardController->deckController) {
                game->boardController->deckController->IncreaseMonsterCardDifficulty(*slime, false);
            }
            slime->health = half;
            slime->maxHealth = half;
            DeckData piece;
            piece.currentCardData = *slime;
            piece.originalCardData = *slime;
            co_await game->boardController->CoAddNewCardWithDeckData(piece, nullptr, false, true);
        }
    }
    co_await CoToggleCameraPan(true);
    co_await platform::NextFrame{};
}

platform::Routine TavernCharacterAnimationController::CoSpawnLurchi() {
    ++merchantVisits;
    co_await platform::WaitForSeconds{1.3f};
}
