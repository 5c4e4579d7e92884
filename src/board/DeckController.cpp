#include "board/DeckController.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/GameDataManager.h"
#include "data/IntRange.h"
#include "data/PersistentDataManager.h"
#include "data/RandomRange.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/CharmRules.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "run/GameRandomStreams.h"

namespace {

using CardName = CardEnumerations::CardName;
using CardClass = CardEnumerations::CardClass;
using CardGroup = CardEnumerations::CardGroup;
using CardType = CardEnumerations::CardType;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using SeedType = GameRandomStreams::RandomSeedType;
using GameMode = GameRandomStreams::GameMode;
using Family = DeckController::NeutralMonsterCardType;

constexpr int kPoolSize = 10;

std::string_view NameText(CardName name) {
    return platform::EnumName(name);
}

std::int32_t TavernLevel() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? progress->currentTaverns->currentTavernLevel : 1;
}

bool HasCompletedFirstGame() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->generalSaveData.hasCompletedFirstGame;
}

bool IsEndless() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentGameMode == GameMode::endless;
}

// Stream draws answer 0 without a game controller, as they do for None.
int StreamRange(int min, int max, SeedType type) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    return game ? game->GetRandomRangeFromSpecificSeed(min, max, type) : 0;
}

float StreamFloatRange(float min, float max, SeedType type) {
    GameRandomStreams* game = GameRandomStreams::Instance();
    return game ? game->GetRandomFloatRangeFromSpecificSeed(min, max, type) : 0.0f;
}

CardAbility* FirstAbilityWithAction(CardData& card, Action action) {
    if (!card.cardAbilities) {
        return nullptr;
    }
    for (CardAbility& ability : *card.cardAbilities) {
        if (ability.abilityActionType == action) {
            return &ability;
        }
    }
    return nullptr;
}

void RaiseFirst(CardData& card, Action action) {
    if (CardAbility* ability = FirstAbilityWithAction(card, action)) {
        ++ability->abilityActionAmount;
    }
}

void RaiseAll(CardData& card) {
    if (!card.cardAbilities) {
        return;
    }
    for (CardAbility& ability : *card.cardAbilities) {
        ++ability.abilityActionAmount;
    }
}

template <std::size_t N>
bool IsOneOf(CardName name, const std::array<CardName, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The neutral minions a player meets at each level before the first completed game; no list
// exists above level 5.
std::vector<CardName> FirstGameNames(std::int32_t level) {
    std::vector<CardName> names;
    switch (level) {
        case 1:
            names = {CardName::DamageDealer1, CardName::MonsterHealer1, CardName::MonsterHealer2,
                     CardName::Freezer2, CardName::Shocker2};
            break;
        case 2:
        case 3:
            names = {CardName::DamageDealer1,  CardName::DamageDealer2, CardName::MonsterHealer1,
                     CardName::MonsterHealer2, CardName::Freezer1,      CardName::Freezer2,
                     CardName::Shocker1,       CardName::Shocker2};
            if (level == 3) {
                names.push_back(CardName::DamageDealer3);
            }
            break;
        case 4:
        case 5:
            names = {CardName::DamageDealer1,  CardName::DamageDealer2,  CardName::DamageDealer3,
                     CardName::MonsterHealer1, CardName::MonsterHealer2, CardName::MonsterHealer3,
                     CardName::Freezer1,       CardName::Freezer2,       CardName::Freezer3,
                     CardName::Shocker1,       CardName::Shocker2,       CardName::Shocker3,
                     CardName::Curser2,        CardName::Burner2};
            if (level == 5) {
                names.push_back(CardName::Blocker3);
                names.push_back(CardName::ExtraDamageDealer1);
            }
            break;
        default:
            break;
    }
    return names;
}

bool IsMonsterMinion(const CardData& card) {
    return card.cardClass == CardClass::Monster && card.cardType == CardType::Minion;
}

// The last resort when the database holds no neutral minion at all: a plain one-health minion,
// so the pool and the deck stay well formed.
CardData StandInMinion() {
    CardData card;
    card.cardName = CardName::DamageDealer1;
    card.cardGroup = CardGroup::Neutral;
    card.cardClass = CardClass::Monster;
    card.cardType = CardType::Minion;
    card.health = 1;
    card.maxHealth = 1;
    card.energy = 1;
    card.score = 1;
    card.difficulty = 1;
    card.complexity = 1;
    return card;
}

}  // namespace

void DeckController::Start() {
    UpdateDifficulty();
}

std::vector<DeckData> DeckController::GetNextCardsToDeal() {
    const int emptySlots = CountEmptySlots();
    std::vector<DeckData> result;
    UpdateCurrentBoard(result);

    const int monsterQuota = platform::EngineRandom::Range(3, 5);
    const int attackQuota = platform::EngineRandom::Range(1, 4);
    const int utilityQuota = platform::EngineRandom::Range(1, 3);

    GameRandomStreams* game = GameRandomStreams::Instance();
    for (int n = 0; n < emptySlots; ++n) {
        if (!game || game->deck.empty()) {
            platform::Log::Warning("the draw list ran out while choosing the next cards ({} of {})",
                                   n, emptySlots);
            break;
        }
        DeckData chosen;
        if (amountOfMonstersOnBoard < monsterQuota) {
            const int d = platform::EngineRandom::Range(1, 101);
            chosen = d <= 9 ? AddRandom() : AddMonster();
        } else if (amountOfAttacksOnBoard < attackQuota) {
            const int d = platform::EngineRandom::Range(1, 101);
            chosen = d <= 14 ? AddRandom() : AddAttack();
        } else {
            const int utility = amountOfUtilityOnBoard;
            const int d = platform::EngineRandom::Range(1, 101);
            if (utility < utilityQuota) {
                chosen = d <= 14 ? AddRandom() : AddUtitily();
            } else if (d <= 51) {
                chosen = AddTreasure();
            } else if (d <= 90) {
                chosen = AddObstacle();
            } else {
                chosen = AddRandom();
            }
        }
        result.push_back(std::move(chosen));
        UpdateCurrentBoard(result);
    }
    ExtensionMethods::Shuffle(result);
    return result;
}

int DeckController::CountEmptySlots() {
    const GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game) {
        return 0;
    }
    int empty = 0;
    for (const auto& column : game->cardGrid) {
        empty += static_cast<int>(std::count(column.begin(), column.end(), nullptr));
    }
    return empty;
}

void DeckController::UpdateCurrentBoard(const std::vector<DeckData>& nextCardsToDeal) {
    amountOfMonstersOnBoard = 0;
    amountOfAttacksOnBoard = 0;
    amountOfUtilityOnBoard = 0;
    amountOfTreasureOnBoard = 0;
    amountOfObstaclesOnBoard = 0;
    amountOfAlliesOnBoard = 0;
    if (const GameRandomStreams* game = GameRandomStreams::Instance()) {
        for (const Card* card : game->cards) {
            UpdateAmountOfCardsForClass(card->cardClass);
        }
    }
    for (const DeckData& entry : nextCardsToDeal) {
        UpdateAmountOfCardsForClass(entry.currentCardData.cardClass);
    }
}

void DeckController::UpdateAmountOfCardsForClass(CardClass cardClass) {
    switch (cardClass) {
        case CardClass::Monster:
            ++amountOfMonstersOnBoard;
            break;
        case CardClass::Attack:
            ++amountOfAttacksOnBoard;
            break;
        case CardClass::Utility:
            ++amountOfUtilityOnBoard;
            break;
        case CardClass::Treasure:
            ++amountOfTreasureOnBoard;
            break;
        case CardClass::Obstacle:
            // About half the obstacles stand in for monsters, so a board of obstacles still
            // gets fewer monsters dealt.
            if (platform::EngineRandom::Range(1, 101) >= 50) {
                ++amountOfObstaclesOnBoard;
            } else {
                ++amountOfMonstersOnBoard;
            }
            break;
        case CardClass::Ally:
            ++amountOfAlliesOnBoard;
            break;
        default:
            break;
    }
}

namespace {

// Takes the entry at a random index of the given draw-list positions out of the draw list.
DeckData TakeOneOf(std::vector<DeckData>& deck, const std::vector<std::size_t>& positions) {
    const auto pick = static_cast<std::size_t>(
        platform::EngineRandom::Range(0, static_cast<int>(positions.size())));
    const auto position = static_cast<std::ptrdiff_t>(positions[pick]);
    DeckData taken = std::move(deck[positions[pick]]);
    deck.erase(deck.begin() + position);
    return taken;
}

std::vector<std::size_t> PositionsOfClass(const std::vector<DeckData>& deck, CardClass cardClass) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < deck.size(); ++i) {
        if (deck[i].currentCardData.cardClass == cardClass) {
            positions.push_back(i);
        }
    }
    return positions;
}

}  // namespace

DeckData DeckController::AddRandom() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game || game->deck.empty()) {
        platform::Log::Error("a card was asked of an empty draw list");
        return {};
    }
    std::vector<std::size_t> all(game->deck.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    return TakeOneOf(game->deck, all);
}

DeckData DeckController::AddMonster() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game) {
        return AddRandom();
    }
    const auto positions = PositionsOfClass(game->deck, CardClass::Monster);
    return positions.empty() ? AddRandom() : TakeOneOf(game->deck, positions);
}

DeckData DeckController::AddAttack() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game) {
        return AddRandom();
    }
    const auto positions = PositionsOfClass(game->deck, CardClass::Attack);
    const int d1 = platform::EngineRandom::Range(0, 101);
    if (d1 <= 74 && !positions.empty()) {
        return TakeOneOf(game->deck, positions);
    }
    const int d2 = platform::EngineRandom::Range(0, 101);
    return d2 <= 24 ? AddUtitily() : AddAlly();
}

DeckData DeckController::AddUtitily() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game) {
        return AddRandom();
    }
    const auto positions = PositionsOfClass(game->deck, CardClass::Utility);
    return positions.empty() ? AddRandom() : TakeOneOf(game->deck, positions);
}

DeckData DeckController::AddAlly() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game) {
        return AddRandom();
    }
    const auto positions = PositionsOfClass(game->deck, CardClass::Ally);
    return positions.empty() ? AddRandom() : TakeOneOf(game->deck, positions);
}

DeckData DeckController::AddObstacle() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game) {
        return AddRandom();
    }
    const auto positions = PositionsOfClass(game->deck, CardClass::Obstacle);
    return positions.empty() ? AddRandom() : TakeOneOf(game->deck, positions);
}

DeckData DeckController::AddTreasure() {
    GameRandomStreams* game = GameRandomStreams::Instance();
    if (!game) {
        return AddRandom();
    }
    const auto positions = PositionsOfClass(game->deck, CardClass::Treasure);
    return positions.empty() ? AddRandom() : TakeOneOf(game->deck, positions);
}

platform::Routine DeckController::CoGenerateNextCards(
    std::function<void(std::vector<DeckData>)> cardsToReturn) {
    UpdateDifficulty();
    std::vector<DeckData> result;
    neutralMonsterCardFamilies.clear();

    GameRandomStreams* game = GameRandomStreams::Instance();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !progress) {
        platform::Log::Error("no monsters generated: the game or the progress store is missing");
        cardsToReturn(std::move(result));
        co_await platform::NextFrame{};
        co_return;
    }

    const auto playerCards = static_cast<int>(progress->currentPlayerDeck->cards.size());
    auto isMonster = [](const DeckData& entry) {
        return entry.currentCardData.cardClass == CardClass::Monster;
    };
    int monsters = static_cast<int>(std::count_if(game->deck.begin(), game->deck.end(), isMonster));
    monsters +=
        static_cast<int>(std::count_if(game->discard.begin(), game->discard.end(), isMonster));
    for (const Card* card : game->cards) {
        const CardClass cardClass =
            card->currentCardData ? card->currentCardData->cardClass : card->cardClass;
        monsters += cardClass == CardClass::Monster ? 1 : 0;
    }

    int extra = 0;
    if (game->cycle == 1) {
        extra = platform::EngineRandom::Range(0, 1);
    } else if (game->cycle >= 2 && game->cycle <= 4) {
        extra = -1;
    }

    const std::int32_t level = progress->currentTaverns->currentTavernLevel;
    int target = level + 5;
    if (level < 2 || level > 5) {
        target += platform::EngineRandom::Range(0, 2);
    }
    const int minimum = progress->generalSaveData.hasCompletedFirstGame ? target : 7;
    const int add = std::max(std::max(playerCards + extra, minimum) - monsters, 0);

    for (int n = 0; n < add; ++n) {
        DeckData entry;
        if (neutralMonsterPool.empty()) {
            co_await CoCreatNeutralMonsterPool();
        }
        entry.originalCardData = std::move(neutralMonsterPool.front().originalCardData);
        neutralMonsterPool.erase(neutralMonsterPool.begin());
        class_items::ApplyStrongerMonster(entry.originalCardData);
        entry.currentCardData = VectorExtensionMethods::Clone(entry.originalCardData);
        // The board may have gone while the pool was being made.
        GameRandomStreams* current = GameRandomStreams::Instance();
        if (current && current->boardController) {
            entry.cardID = current->boardController->id++;
        }
        neutralMonsterCardFamilies.push_back(GetMonsterFamiliy(entry.originalCardData.cardName));
        result.push_back(std::move(entry));
    }
    cardsToReturn(std::move(result));
    co_await platform::NextFrame{};
}

platform::Routine DeckController::CoCreatNeutralMonsterPool() {
    neutralMonsterCardFamilies = {};
    neutralMonsterPool = {};
    for (int n = 0; n < kPoolSize; ++n) {
        DeckData entry;
        entry.originalCardData =
            GetMonsterCardWithBaseDifficultyAndComplexity(neutralMonsterPool, true);
        neutralMonsterCardFamilies.push_back(GetMonsterFamiliy(entry.originalCardData.cardName));
        neutralMonsterPool.push_back(std::move(entry));
    }
    co_await platform::NextFrame{};
}

void DeckController::GetDungeonBoss() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("no tavern boss named: the progress store is missing");
        return;
    }
    TavernData& taverns = *progress->currentTaverns;
    auto tavern = std::find_if(
        taverns.taverns.begin(), taverns.taverns.end(),
        [&](const Tavern& entry) { return entry.tavernName == taverns.currentTavernName; });
    if (tavern == taverns.taverns.end()) {
        platform::Log::Error("no tavern boss named: the current tavern {} is not in the run",
                             platform::EnumName(taverns.currentTavernName));
        return;
    }
    std::string text;
    const std::int32_t level = taverns.currentTavernLevel;
    if (level == 1) {
        text = "SleepySlime";
    } else {
        text = std::string(platform::EnumName(tavern->tavernBossName));
        text += level == 2 ? "1" : (level == 3 || level == 4) ? "2" : "3";
    }
    const std::optional<CardName> boss = platform::EnumFromName<CardName>(text);
    if (!boss) {
        platform::Log::Warning("the boss {} of tavern {} is no card; SleepySlime takes its place",
                               text, platform::EnumName(tavern->tavernName));
        tavern->tavernBoss = CardName::SleepySlime;
        return;
    }
    tavern->tavernBoss = *boss;
}

void DeckController::UpdateDifficulty() {
    const std::int32_t level = TavernLevel();
    if (!HasCompletedFirstGame()) {
        difficultyStep = 0.75f;
        switch (level) {
            case 1:
                baseDifficulty = 1;
                baseComplexity = 0.5f;
                possibleComplexityModifiers = {0.5f, 1, 1.5f};
                possibleDifficultyModifiers = {0, 0.5f, 1};
                break;
            case 2:
                baseDifficulty = 1;
                baseComplexity = 1.5f;
                possibleComplexityModifiers = {0, 0.5f, 1};
                possibleDifficultyModifiers = {0, 0.5f, 1.5f};
                break;
            default:
                baseDifficulty = 1.5f;
                baseComplexity = 1.5f;
                possibleComplexityModifiers = {0.5f, 1, 1.5f};
                possibleDifficultyModifiers = {0, 1, 1.5f};
                break;
        }
        return;
    }
    switch (level) {
        case 1:
            baseDifficulty = 1;
            baseComplexity = 0.5f;
            possibleComplexityModifiers = {0.5f, 1, 1.5f};
            possibleDifficultyModifiers = {0, 0.5f, 1.5f};
            difficultyStep = 0.75f;
            break;
        case 2:
            baseDifficulty = 1.5f;
            baseComplexity = 1.5f;
            possibleComplexityModifiers = {0, 0.5f, 1};
            possibleDifficultyModifiers = {0, 0.5f, 1};
            difficultyStep = platform::EngineRandom::Range(0.55f, 0.75f);
            break;
        case 3:
            baseDifficulty = 1.5f;
            baseComplexity = 1.5f;
            possibleComplexityModifiers = {0.5f, 1, 1.5f};
            possibleDifficultyModifiers = {0.5f, 1, 1.5f};
            difficultyStep = platform::EngineRandom::Range(0.55f, 0.75f);
            break;
        case 4:
            baseDifficulty = 2;
            baseComplexity = 2.5f;
            possibleComplexityModifiers = {1, 1.5f, 2};
            possibleDifficultyModifiers = {1, 1.5f, 2};
            difficultyStep = platform::EngineRandom::Range(0.5f, 0.55f);
            break;
        case 5:
            baseDifficulty = 3;
            baseComplexity = 3.5f;
            possibleComplexityModifiers = {2, 2.5f, 3};
            possibleDifficultyModifiers = {1, 1.5f, 2};
            difficultyStep = platform::EngineRandom::Range(0.5f, 0.75f);
            break;
        default: {
            const float f = static_cast<float>(level) * 0.1f;
            baseDifficulty = 3;
            baseComplexity = 3.5f;
            possibleComplexityModifiers = {f + 2, f + 2.5f, f + 3};
            possibleDifficultyModifiers = {f + 1, f + 1.5f, f + 2};
            difficultyStep = platform::EngineRandom::Range(0.5f, 0.75f);
            break;
        }
    }
}

CardData DeckController::GetMonsterCardWithBaseDifficultyAndComplexity(
    const std::vector<DeckData>& alreadyGeneratedCards, bool useSpecificRandomSeed) {
    const SeedType seed = useSpecificRandomSeed ? SeedType::MonsterGenerationSeed : SeedType::None;
    UpdateDifficulty();
    const std::int32_t level = TavernLevel();
    const bool firstGameDone = HasCompletedFirstGame();
    const bool endlessDeep = IsEndless() && level > 5;

    std::vector<float> weights;
    switch (level) {
        case 1:
        case 2:
            weights = {70, 25, 5};
            break;
        case 3:
            weights = {60, 30, 10};
            break;
        case 4:
            weights = {50, 35, 15};
            break;
        case 5:
            weights = {30, 50, 20};
            break;
        default:
            weights = {20, 30, 50};
            break;
    }
    const int difficultyIndex = RandomRange::Range(
        seed, {IntRange{0, 0, weights[0]}, IntRange{1, 1, weights[1]}, IntRange{2, 2, weights[2]}});
    const int complexityIndex = StreamRange(0, 3, seed);
    complexityModifier = possibleComplexityModifiers[static_cast<std::size_t>(complexityIndex)];
    difficultyModifier = possibleDifficultyModifiers[static_cast<std::size_t>(difficultyIndex)];
    const float maxDifficulty = baseDifficulty + difficultyModifier;
    const float maxComplexity = baseComplexity + complexityModifier;

    // The candidates are filtered on the database itself and only the pick is copied: the
    // same card comes out as from a copy of the whole database, at a fraction of the cost.
    static const std::vector<CardData> kNoCards;
    const GameDataManager* database = GameDataManager::Instance();
    const std::vector<CardData>& cards = database ? database->cardDatabase : kNoCards;
    auto collect = [&](bool limited, bool firstGameList) {
        const std::vector<CardName> allowed = FirstGameNames(level);
        std::vector<const CardData*> found;
        for (const CardData& card : cards) {
            if (!IsMonsterMinion(card) || card.score == 0) {
                continue;
            }
            if (limited && (card.difficulty > maxDifficulty || card.complexity > maxComplexity)) {
                continue;
            }
            if (firstGameList &&
                std::find(allowed.begin(), allowed.end(), card.cardName) == allowed.end()) {
                continue;
            }
            found.push_back(&card);
        }
        return found;
    };
    std::vector<const CardData*> candidates = collect(true, !firstGameDone);
    if (candidates.empty()) {
        // No level list above 5 before the first completed game, or thin data: widen the
        // choice step by step rather than have no monster at all.
        const char* widened = "the level's first-game list";
        if (!firstGameDone) {
            candidates = collect(true, false);
        }
        if (candidates.empty()) {
            widened = "the difficulty and complexity limits";
            candidates = collect(false, false);
        }
        if (!candidates.empty()) {
            platform::Log::Warning("no neutral monster fits tavern level {}: {} set aside", level,
                                   widened);
        }
    }
    if (candidates.empty()) {
        platform::Log::Error("the card database holds no neutral minion; a stand-in is used");
        CardData standIn = StandInMinion();
        return IncreaseMonsterCardDifficulty(standIn, useSpecificRandomSeed);
    }

    std::vector<const CardData*> repeats;
    auto onRepeats = [&](const CardData* card) {
        return std::find(repeats.begin(), repeats.end(), card) != repeats.end();
    };
    for (const CardData* candidate : candidates) {
        if (level == 1) {
            const std::string_view text = NameText(candidate->cardName);
            const std::string_view familyText = text.substr(0, text.size() - 1);
            const auto sameFamily = std::count_if(
                alreadyGeneratedCards.begin(), alreadyGeneratedCards.end(),
                [&](const DeckData& entry) {
                    return NameText(entry.originalCardData.cardName).find(familyText) !=
                           std::string_view::npos;
                });
            if (sameFamily >= 2) {
                repeats.push_back(candidate);
            }
            continue;
        }
        const auto sameName = std::count_if(
            alreadyGeneratedCards.begin(), alreadyGeneratedCards.end(), [&](const DeckData& entry) {
                return entry.originalCardData.cardName == candidate->cardName;
            });
        if (sameName > 1) {
            repeats.push_back(candidate);
        }
        const Family family = GetMonsterFamiliy(candidate->cardName);
        if (std::count(neutralMonsterCardFamilies.begin(), neutralMonsterCardFamilies.end(),
                       family) > 2) {
            repeats.push_back(candidate);
        }
        if (endlessDeep && family == Family::Freezer &&
            std::count(neutralMonsterCardFamilies.begin(), neutralMonsterCardFamilies.end(),
                       Family::Freezer) >= 2 &&
            !onRepeats(candidate)) {
            repeats.push_back(candidate);
        }
    }

    if (endlessDeep) {
        GameRandomStreams* game = GameRandomStreams::Instance();
        auto isFreezerMinion = [this](const CardData& card) {
            return card.cardGroup == CardGroup::Neutral && IsMonsterMinion(card) &&
                   GetMonsterFamiliy(card.cardName) == Family::Freezer;
        };
        bool freezerInPlay = false;
        if (game) {
            for (const DeckData& entry : game->discard) {
                freezerInPlay = freezerInPlay || isFreezerMinion(entry.currentCardData);
            }
            for (const Card* card : game->cards) {
                freezerInPlay = freezerInPlay ||
                                (card->currentCardData && isFreezerMinion(*card->currentCardData));
            }
        }
        if (freezerInPlay) {
            std::vector<const CardData*> withoutFreezers = candidates;
            std::erase_if(withoutFreezers, [this](const CardData* card) {
                return GetMonsterFamiliy(card->cardName) == Family::Freezer;
            });
            // Only freezers fit: keep them rather than have no monster.
            if (!withoutFreezers.empty()) {
                candidates = std::move(withoutFreezers);
            }
        }
    }

    if (repeats.size() < candidates.size()) {
        std::erase_if(candidates, onRepeats);
    }

    const int pickIndex = StreamRange(0, static_cast<int>(candidates.size()), seed);
    CardData pick = VectorExtensionMethods::Clone(*candidates[static_cast<std::size_t>(pickIndex)]);

    if (pick.cardName == CardName::Blocker1) {
        static constexpr std::array<Filter, 4> kFilters = {
            Filter::DamageType_Physical, Filter::DamageType_Fire, Filter::DamageType_Ice,
            Filter::DamageType_Lightning};
        if (CardAbility* ability = FirstAbilityWithAction(pick, Action::PreventDamageAmount)) {
            std::erase(ability->abilityTargetFilters, Filter::DamageType_Physical);
            ability->abilityTargetFilters.push_back(
                kFilters[static_cast<std::size_t>(StreamRange(0, 4, seed))]);
        }
    } else if (pick.cardName == CardName::Blocker3) {
        static constexpr std::array<Filter, 4> kFilters = {Filter::Immune_Physical,
                                                           Filter::Immune_Fire, Filter::Immune_Ice,
                                                           Filter::Immune_Lightning};
        if (CardAbility* ability = FirstAbilityWithAction(pick, Action::Immune)) {
            std::erase(ability->abilityTargetFilters, Filter::Immune_Lightning);
            ability->abilityTargetFilters.push_back(
                kFilters[static_cast<std::size_t>(StreamRange(0, 4, seed))]);
        }
    }
    IncreaseMonsterCardDifficulty(pick, useSpecificRandomSeed);
    return pick;
}

CardData& DeckController::IncreaseMonsterCardDifficulty(CardData& nextMonsterCard,
                                                        bool useSpecificRandomSeed) {
    const SeedType seed = useSpecificRandomSeed ? SeedType::MonsterGenerationSeed : SeedType::None;
    UpdateDifficulty();
    const std::int32_t level = TavernLevel();
    const float target = baseDifficulty + difficultyModifier;
    float d = nextMonsterCard.difficulty;

    int energyCap =
        RandomRange::Range(seed, {IntRange{1, 1, 65}, IntRange{2, 2, 30}, IntRange{3, 3, 5}});
    if (level > 5 && platform::EngineRandom::Range(0, 100) < 50) {
        energyCap += platform::EngineRandom::Range(1, 4);
    }

    while (d + difficultyStep < target) {
        int kind =
            RandomRange::Range(seed, {IntRange{1, 1, 5}, IntRange{2, 2, 35}, IntRange{3, 3, 60}});
        if (kind == 1 && nextMonsterCard.energy >= energyCap) {
            kind = RandomRange::Range(seed, {IntRange{2, 2, 40}, IntRange{3, 3, 60}});
        }
        float bonus = 0;
        if (kind == 3) {
            if (nextMonsterCard.health > 0) {
                ++nextMonsterCard.health;
                ++nextMonsterCard.maxHealth;
                if (level > 5 && platform::EngineRandom::Range(0, 100) < level + 50) {
                    const int more = platform::EngineRandom::Range(1, 4);
                    nextMonsterCard.health += more;
                    nextMonsterCard.maxHealth += more;
                }
            }
        } else if (kind == 2) {
            if (nextMonsterCard.cardGroup == CardGroup::Unique) {
                IncreaseUniqueCardAbilityValues(nextMonsterCard, useSpecificRandomSeed);
            } else if (nextMonsterCard.cardType == CardType::Boss) {
                IncreaseBossCardAbilityValues(nextMonsterCard, useSpecificRandomSeed);
            } else if (nextMonsterCard.cardType == CardType::Minion &&
                       nextMonsterCard.cardGroup == CardGroup::Neutral) {
                IncreaseCardAbilityValues(nextMonsterCard, useSpecificRandomSeed);
            }
            bonus = StreamFloatRange(0.1f, 0.3f, seed);
        } else {
            ++nextMonsterCard.energy;
            bonus = StreamFloatRange(1.0f, 1.35f, seed);
        }
        d = d + (bonus + difficultyStep);
    }
    nextMonsterCard.difficulty = d;

    if (IsEndless()) {
        int floor = 0;
        if (level >= 16) {
            floor = 5;
        } else if (level >= 13) {
            floor = 4;
        } else if (level >= 11) {
            floor = 3;
        } else if (level >= 8) {
            floor = 2;
        }
        if (floor > 0 && nextMonsterCard.energy <= floor - 1) {
            nextMonsterCard.energy = floor;
        }
    }
    return nextMonsterCard;
}

CardData& DeckController::IncreaseCardAbilityValues(CardData& card, bool useSpecificRandomSeed) {
    const SeedType seed = useSpecificRandomSeed ? SeedType::MonsterGenerationSeed : SeedType::None;
    static constexpr std::array<CardName, 3> kOneAbility = {
        CardName::ExtraDamageDealer1, CardName::ExtraDamageDealer2, CardName::ExtraDamageDealer3};
    if (!IsOneOf(card.cardName, kOneAbility)) {
        RaiseAll(card);
        return card;
    }
    if (card.cardAbilities && !card.cardAbilities->empty()) {
        const int index = StreamRange(0, static_cast<int>(card.cardAbilities->size()), seed);
        ++(*card.cardAbilities)[static_cast<std::size_t>(index)].abilityActionAmount;
    }
    return card;
}

CardData& DeckController::IncreaseUniqueCardAbilityValues(CardData& card, bool) {
    static constexpr std::array<CardName, 7> kAll = {
        CardName::BlueCrystal,    CardName::RedFlame,    CardName::YellowSpark,
        CardName::AnnoyingSpider, CardName::HealthTotem, CardName::EnergyTotem,
        CardName::ShieldTotem};
    static constexpr std::array<CardName, 4> kDamage = {CardName::FireBomb, CardName::FireSprite,
                                                        CardName::IceSprite,
                                                        CardName::GrumpyTavernDweller};
    static constexpr std::array<CardName, 2> kRandomDamage = {CardName::LightningSprite,
                                                              CardName::Mimic};
    if (IsOneOf(card.cardName, kAll)) {
        RaiseAll(card);
    } else if (IsOneOf(card.cardName, kDamage)) {
        RaiseFirst(card, Action::DealDamage);
    } else if (card.cardName == CardName::MeatBomb) {
        RaiseFirst(card, Action::ChangeValue);
    } else if (card.cardName == CardName::SpiritBomb) {
        RaiseFirst(card, Action::ChangeEnergyValue);
    } else if (IsOneOf(card.cardName, kRandomDamage)) {
        RaiseFirst(card, Action::DealRandomDamage);
    }
    return card;
}

CardData& DeckController::IncreaseBossCardAbilityValues(CardData& card, bool) {
    static constexpr std::array<CardName, 9> kAll = {
        CardName::GoblinKing1,   CardName::GoblinKing2,   CardName::GoblinKing3,
        CardName::SkeletonKing1, CardName::SkeletonKing2, CardName::SkeletonKing3,
        CardName::OgreKing1,     CardName::OgreKing2,     CardName::OgreKing3};
    static constexpr std::array<CardName, 3> kLich = {CardName::LichKing1, CardName::LichKing2,
                                                      CardName::LichKing3};
    static constexpr std::array<CardName, 3> kSlime = {CardName::BigSlime1, CardName::BigSlime2,
                                                       CardName::BigSlime3};
    if (IsOneOf(card.cardName, kAll)) {
        RaiseAll(card);
    } else if (IsOneOf(card.cardName, kLich)) {
        RaiseFirst(card, Action::DiscardAmountOfRandomCards);
    } else if (card.cardName == CardName::RevengeBoss1) {
        RaiseFirst(card, Action::IncreaseAbilityAmountByMonsterDefeated);
    } else if (card.cardName == CardName::RevengeBoss2) {
        RaiseFirst(card, Action::IncreaseAbilityAmountByMonsterDiscarded);
    } else if (card.cardName == CardName::RevengeBoss3) {
        RaiseFirst(card, Action::IncreaseAbilityAmountBySelectedCards);
    } else if (IsOneOf(card.cardName, kSlime)) {
        RaiseFirst(card, Action::Split);
    }
    return card;
}

DeckController::NeutralMonsterCardType DeckController::GetMonsterFamiliy(CardName cardName) {
    const std::string_view text = NameText(cardName);
    const std::string_view family = text.empty() ? text : text.substr(0, text.size() - 1);
    if (const auto found = platform::EnumFromName<NeutralMonsterCardType>(family)) {
        return *found;
    }
    platform::Log::Warning("{} is not a neutral monster; counted as DamageDealer", text);
    return NeutralMonsterCardType::DamageDealer;
}
