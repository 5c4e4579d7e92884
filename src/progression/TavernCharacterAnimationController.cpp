#include "progression/TavernCharacterAnimationController.h"

#include <cmath>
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
#include "platform/EngineRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "progression/GnomiAnimationController.h"
#include "run/GameController.h"
#include "view/CardUI.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {
constexpr float kCameraPanSeconds = 1.0f;
constexpr float kGameOverAnimationSeconds = 1.5f;
constexpr float kClearCharactersSeconds = 2.0f;
// The floor of the tavern, under the tavern view: the characters stand behind the board's top
// row with their heads and shoulders in the strip above it, a little smaller than the
// reference picture since they stand back from the table.
constexpr platform::Vector3 kTavernFloor{0, 250, 0};
constexpr float kReferenceToView = 0.26f;
// The vampire hangs from the top of the strip above the board.
constexpr float kHangingHeight = 640;
constexpr float kOffScreenX = 1700;
constexpr float kAsideX = -360;
constexpr float kFadeInSeconds = 4.0f;
constexpr float kMixSeconds = 0.2f;

using Name = TavernCharacterAnimationController::TavernCharacterAnimationName;
using Boss = Tavern::TavernBossName;

const Tavern* CurrentTavern() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentTaverns) {
        return nullptr;
    }
    for (const Tavern& tavern : progress->currentTaverns->taverns) {
        if (tavern.tavernName == progress->currentTaverns->currentTavernName) {
            return &tavern;
        }
    }
    return nullptr;
}

void SetGrey(platform::SkeletonAnimation* figure, float value) {
    if (figure) {
        figure->SetColor({value, value, value, 1});
    }
}

}  // namespace

Name TavernCharacterAnimationController::BossCharacter(Tavern::TavernBossName bossName) {
    switch (bossName) {
        case Boss::SleepySlime:
            return Name::HoerniAnimation;
        case Boss::GoblinKing:
            return Name::GoblinQueenAnimation;
        case Boss::SkeletonKing:
            return Name::DryBonesAnimation;
        case Boss::GhoulKing:
            return Name::PastorAnimation;
        case Boss::LichKing:
            return Name::SoulEaterAnimation;
        case Boss::OgreKing:
            return Name::OgerAnimation;
        case Boss::IceQueen:
            return Name::LadyFrostAnimation;
        case Boss::RevengeBoss:
            return Name::ImpAnimation;
        case Boss::VampireBoss:
            return Name::BatAnimation;
        case Boss::BigSlime:
            return Name::SleepySlimeAnimation;
    }
    return Name::SleepySlimeAnimation;
}

platform::SkeletonAnimation* TavernCharacterAnimationController::LoadAnimation(
    TavernCharacterAnimationName animationName) {
    CharacterAnimationManager* manager = CharacterAnimationManager::Instance();
    platform::SkeletonAnimation* figure =
        manager ? manager->GetTavernCharacterAnimationByName(animationName) : nullptr;
    if (!figure) {
        return nullptr;
    }
    platform::Log::Message("Loaded Animation: {}", figure->name);
    currentActiveAnimations.push_back({animationName, figure});
    return figure;
}

void TavernCharacterAnimationController::ClearAnimation(platform::SkeletonAnimation* animation) {
    if (!animation) {
        return;
    }
    platform::AnimationState& state = animation->state();
    for (int track = 0; track < state.trackCount(); ++track) {
        if (platform::TrackEntry* entry = state.GetCurrent(track)) {
            entry->trackEnd = 0;
        }
    }
}

void TavernCharacterAnimationController::Setup(bool isTutorial) {
    const Tavern* tavern = CurrentTavern();
    const Boss bossName = tavern ? tavern->tavernBossName : Boss::SleepySlime;
    const Name character = isTutorial ? Name::HoerniAnimation : BossCharacter(bossName);
    if (tavern) {
        platform::Log::Message("Boss Animation: {}", platform::EnumName(tavern->tavernBoss));
        platform::Log::Message("Boss Animation: {}", platform::EnumName(bossName));
        platform::Log::Message("{}", platform::EnumName(tavern->tavernName));
    }
    GameController* game = GameController::Instance();
    platform::SceneObject* tavernView = game && game->uiController && game->uiController->TavernUI
                                            ? game->uiController->TavernUI
                                            : parent();
    if (!animationUIAnchor) {
        animationUIAnchor = CreateChild<platform::SceneObject>("animationUIAnchor");
        animationUIAnchor->localPosition = kTavernFloor;
        animationUIAnchor->localScale = {kReferenceToView, kReferenceToView, 1};
    }
    if (tavernView && animationUIAnchor->parent() != tavernView) {
        animationUIAnchor->SetParent(tavernView);
        animationUIAnchor->localPosition = kTavernFloor;
    }

    platform::SkeletonAnimation* boss = LoadAnimation(character);
    currentBossAnimation = boss;
    if (!boss) {
        return;
    }
    boss->SetParent(animationUIAnchor);
    boss->localPosition = {};
    boss->localScale = platform::Vector3::One();
    boss->sortingOrder = 9;
    const bool gnarled = tavern && tavern->tavernName == Tavern::TavernName::TheGnarledRoot;
    if (gnarled) {
        boss->localPosition = {0, 100, 0};
    }
    if (isTutorial) {
        StartRoutine(CoPlayBossAnimation(BossAnimationType::idle, Boss::SleepySlime));
        boss->localScale = {1.3f, 1.3f, 1};
    } else {
        StartRoutine(CoPlayBossAnimation(BossAnimationType::idle, bossName));
        switch (bossName) {
            case Boss::SleepySlime:
            case Boss::OgreKing:
                boss->localScale = bossName == Boss::OgreKing ? platform::Vector3{1.35f, 1.35f, 1}
                                                              : platform::Vector3{1.3f, 1.3f, 1};
                boss->sortingOrder = 10;
                break;
            case Boss::SkeletonKing:
                boss->sortingOrder = 10;
                break;
            case Boss::VampireBoss:
                // Hangs upside down from the top.
                boss->localPosition = {0, kHangingHeight, 0};
                boss->localScale = {1, -1, 1};
                break;
            default:
                break;
        }
    }

    if (game && game->bossWasKilled) {
        platform::SkeletonAnimation* barkeeper = LoadAnimation(Name::GnomiAnimation);
        currentBarkeeperAnimation = barkeeper;
        if (barkeeper) {
            barkeeper->SetParent(animationUIAnchor);
            barkeeper->localPosition = {};
            barkeeper->localScale = {0.8f, 0.8f, 1};
            barkeeper->sortingOrder = 8;
            auto* reactions = barkeeper->CreateChild<GnomiAnimationController>(barkeeper);
            reactions->StartRoutine(
                reactions->CoPlayAnimation(GnomiAnimationController::AnimationType::Idle));
        }
        boss->sortingOrder = 7;
        boss->localPosition = {kAsideX, boss->localPosition.y, 0};
        SetGrey(boss, 150.0f / 255.0f);
        return;
    }
    // Otherwise the boss comes out of the dark.
    SetGrey(boss, 50.0f / 255.0f);
    platform::Tween::Value(
        50.0f / 255.0f, 1.0f, kFadeInSeconds,
        [ref = platform::ObjectRef<platform::SkeletonAnimation>(boss)](float value) {
            // The tint moves in whole steps of 1/255, as a colour of bytes does.
            SetGrey(ref.Get(), std::round(value * 255.0f) / 255.0f);
        },
        boss)
        .SetEase(platform::Ease::InOutSine);
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (progress && progress->currentGameMode == GameController::GameMode::endless &&
        progress->currentTaverns && progress->currentTaverns->currentTavernLevel != 1) {
        boss->localPosition = {kOffScreenX, boss->localPosition.y, 0};
        platform::Tween::LocalMove(boss, {0, boss->localPosition.y, 0}, 2.0f)
            .SetEase(platform::Ease::InOutSine);
    }
}

platform::Routine TavernCharacterAnimationController::CoPlayBossAnimation(
    BossAnimationType animationType, Tavern::TavernBossName bossName) {
    platform::Log::Message("Play Animation: {} -> {}", platform::EnumName(animationType),
                           platform::EnumName(bossName));
    auto bossFigure = [this] { return currentBossAnimation.Get(); };
    const bool hasOwn =
        (animationType == BossAnimationType::angry && bossName == Boss::SleepySlime) ||
        (animationType == BossAnimationType::spawnCard &&
         (bossName == Boss::SleepySlime || bossName == Boss::LichKing));
    if (animationType != BossAnimationType::idle && hasOwn) {
        if (platform::SkeletonAnimation* boss = bossFigure()) {
            boss->state().SetEmptyAnimation(0, kMixSeconds);
        }
        co_await platform::WaitForSeconds{kMixSeconds};
        platform::SkeletonAnimation* boss = bossFigure();
        if (!boss) {
            co_return;
        }
        ClearAnimation(boss);
        boss->state().timeScale = 1;
        const char* once = animationType == BossAnimationType::angry ? "angry" : "spawnCard";
        platform::TrackEntry* entry = boss->state().SetAnimation(0, once, false);
        if (animationType == BossAnimationType::angry) {
            boss->state().onEvent = [](platform::TrackEntry&,
                                       const platform::AnimationEvent& event) {
                if (event.name == "fistTable") {
                    GameController* game = GameController::Instance();
                    if (game && game->GameAnchor) {
                        game->StartRoutine(UIUtility::CoShake(10, 0.5f, game->GameAnchor));
                    }
                }
            };
        }
        co_await platform::WaitUntil{[bossFigure, entry] {
            platform::SkeletonAnimation* now = bossFigure();
            return !now || !entry || now->state().GetCurrent(0) != entry || entry->IsComplete();
        }};
        if ((boss = bossFigure())) {
            boss->state().SetEmptyAnimation(0, kMixSeconds);
        }
        co_await platform::WaitForSeconds{kMixSeconds};
        StartRoutine(CoPlayBossAnimation(BossAnimationType::idle, bossName));
        co_await platform::NextFrame{};
        co_return;
    }
    if (animationType == BossAnimationType::angry && bossName == Boss::LichKing) {
        co_await platform::NextFrame{};
        co_return;
    }
    if (bossName == Boss::RevengeBoss) {
        StartRoutine(CoImpIdle());
        co_await platform::NextFrame{};
        co_return;
    }
    std::vector<const char*> tracks;
    switch (bossName) {
        case Boss::SleepySlime:
            tracks = {"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "headIdle", "browIdle"};
            break;
        case Boss::GoblinKing:
            tracks = {"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "shudder"};
            break;
        case Boss::SkeletonKing:
            tracks = {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "asselIdle"};
            break;
        case Boss::GhoulKing:
            tracks = {"idle", "eyeBlink", "eyeIdle", "jawIdle"};
            break;
        case Boss::LichKing:
            tracks = {"idle", "eyeBlink", "eyesIdle", "mouthIdle"};
            break;
        case Boss::OgreKing:
            tracks = {"Idle", "eyeBlink", "eyeIdle", "mouthIdle", "handLIdle"};
            break;
        case Boss::IceQueen:
            tracks = {"Idle", "eyesBlink", "mouthIdle"};
            break;
        case Boss::VampireBoss:
            tracks = {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "earsIdle", "spitIdle"};
            break;
        case Boss::BigSlime:
            tracks = {"bodyIdle", "eyesBlink", "eyesIdle",   "mouthIdle",
                      "pathDrop", "slimeDrop", "slimeDropLT"};
            break;
        case Boss::RevengeBoss:
            break;
    }
    if (platform::SkeletonAnimation* boss = bossFigure(); boss && !tracks.empty()) {
        ClearAnimation(boss);
        boss->state().timeScale = 1;
        for (std::size_t track = 0; track < tracks.size(); ++track) {
            boss->state().SetAnimation(static_cast<int>(track), tracks[track], true);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine TavernCharacterAnimationController::CoImpIdle() {
    auto imp = [this]() -> platform::SkeletonAnimation* {
        platform::SkeletonAnimation* boss = currentBossAnimation.Get();
        return boss && boss->name.find("ImpAnimation") != std::string::npos ? boss : nullptr;
    };
    ClearAnimation(imp());
    while (platform::SkeletonAnimation* boss = imp()) {
        boss->state().timeScale = 1;
        int track = 0;
        for (const char* idle : {"Idle", "eyesBlink", "eyesIdle", "mouthIdle"}) {
            boss->state().SetAnimation(track++, idle, true);
        }
        co_await platform::WaitForSeconds{static_cast<float>(platform::EngineRandom::Range(5, 25))};
        if (!(boss = imp())) {
            co_return;
        }
        boss->state().SetEmptyAnimation(0, kMixSeconds);
        co_await platform::WaitForSeconds{kMixSeconds};
        if (!(boss = imp())) {
            co_return;
        }
        boss->state().timeScale = 1.2f;
        platform::TrackEntry* entry = boss->state().SetAnimation(0, "daggerThrow", true);
        co_await platform::WaitUntil{[imp, entry] {
            platform::SkeletonAnimation* now = imp();
            return !now || !entry || now->state().GetCurrent(0) != entry || entry->IsComplete();
        }};
        if (!(boss = imp())) {
            co_return;
        }
        boss->state().ClearTrack(0);
        co_await platform::WaitForSeconds{kMixSeconds};
    }
}

platform::Routine TavernCharacterAnimationController::CoToggleCameraPan(bool toTable) {
    (void)toTable;
    ++cameraPans;
    co_await platform::WaitForSeconds{kCameraPanSeconds};
}

platform::Routine TavernCharacterAnimationController::CoGameOverAnimation(bool isWin) {
    ++gameOverAnimations;
    if (platform::SkeletonAnimation* barkeeper = currentBarkeeperAnimation.Get()) {
        for (const auto& child : barkeeper->children()) {
            if (auto* reactions = dynamic_cast<GnomiAnimationController*>(child.get())) {
                reactions->StartRoutine(reactions->CoPlayAnimation(
                    isWin ? GnomiAnimationController::AnimationType::Anger
                          : GnomiAnimationController::AnimationType::Happy));
            }
        }
    }
    co_await platform::WaitForSeconds{kGameOverAnimationSeconds};
}

platform::Routine TavernCharacterAnimationController::CoClearCharacters() {
    ++characterClears;
    if (platform::SkeletonAnimation* boss = currentBossAnimation.Get()) {
        platform::Tween::LocalMove(boss, {kOffScreenX, boss->localPosition.y, 0}, 2.0f)
            .SetEase(platform::Ease::InOutSine);
    }
    if (platform::SkeletonAnimation* barkeeper = currentBarkeeperAnimation.Get()) {
        platform::Tween::LocalMove(barkeeper, {kOffScreenX, barkeeper->localPosition.y, 0}, 1.0f)
            .SetEase(platform::Ease::InOutSine);
    }
    co_await platform::WaitForSeconds{kClearCharactersSeconds};
    if (CharacterAnimationManager* manager = CharacterAnimationManager::Instance()) {
        for (const AnimationData& entry : currentActiveAnimations) {
            co_await manager->CoClearCharacterAnimations(
                std::string(platform::EnumName(entry.tavernCharacterAnimationName)));
        }
    }
    co_await platform::NextFrame{};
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
