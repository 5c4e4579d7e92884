#pragma once

#include <functional>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardData.h"
#include "data/DeckData.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// clang-format off
#define TW_NEUTRAL_MONSTER_CARD_TYPE_LIST(X) \
    X(DamageDealer, 0)                       \
    X(MonsterSpawner, 1)                     \
    X(MonsterHealer, 2)                      \
    X(MonsterEnergy, 3)                      \
    X(Freezer, 4)                            \
    X(Shocker, 5)                            \
    X(Curser, 6)                             \
    X(Burner, 7)                             \
    X(Blocker, 8)                            \
    X(ExtraDamageDealer, 9)
// clang-format on

// The game scene's dungeon deck generator: picks which draw-list entries fill the empty grid
// cells, tops up the monsters of the deck, keeps the pool of neutral monsters generated from
// the monster-generation stream, names the tavern boss, and scales monster difficulty.
class DeckController : public platform::SceneObject {
public:
    // The ten neutral monster families; a neutral monster's name is its family and a tier digit.
    TW_ENUM_VALUED_DECLARE(NeutralMonsterCardType, TW_NEUTRAL_MONSTER_CARD_TYPE_LIST)
    using CardName = CardEnumerations::CardName;
    using CardClass = CardEnumerations::CardClass;

    DeckController() : platform::SceneObject("DeckController") {}

    void Start() override;

    // Class tallies of the board and of the cards chosen so far in a deal.
    int amountOfMonstersOnBoard = 0;
    int amountOfAttacksOnBoard = 0;
    int amountOfUtilityOnBoard = 0;
    int amountOfTreasureOnBoard = 0;
    // Obstacles that were not counted as monsters in the last recount.
    int amountOfObstaclesOnBoard = 0;
    int amountOfAlliesOnBoard = 0;
    float baseDifficulty = 1;
    float baseComplexity = 1;
    // The modifiers of the most recent monster choice; raising a card reads difficultyModifier.
    float difficultyModifier = 0;
    float complexityModifier = 0;
    std::vector<float> possibleComplexityModifiers;
    std::vector<float> possibleDifficultyModifiers;
    // The difficulty one raising step adds.
    float difficultyStep = 0.75f;
    // Families of the current pool and of the monsters added by the current top-up.
    std::vector<NeutralMonsterCardType> neutralMonsterCardFamilies;
    // Neutral monsters generated in advance; an entry holds only its originalCardData (id 0)
    // until it is taken from the front.
    std::vector<DeckData> neutralMonsterPool;

    // One draw-list entry per empty grid cell, taken out of the draw list, in shuffled order.
    // The caller guarantees the draw list holds more entries than there are empty cells.
    std::vector<DeckData> GetNextCardsToDeal();
    // The number of the nine grid cells that hold no card.
    int CountEmptySlots();
    // Recounts the tallies from the board cards, then from the given entries.
    void UpdateCurrentBoard(const std::vector<DeckData>& nextCardsToDeal);
    // Adds one card of that class to the tallies (an obstacle counts as a monster about half
    // the time).
    void UpdateAmountOfCardsForClass(CardClass cardClass);
    // Take one entry of a class (or any entry) out of the draw list.
    DeckData AddMonster();
    DeckData AddAttack();
    DeckData AddUtitily();
    DeckData AddAlly();
    DeckData AddObstacle();
    DeckData AddTreasure();
    DeckData AddRandom();

    // Builds the neutral monsters to add to the deck for this cycle and hands them over.
    platform::Routine CoGenerateNextCards(std::function<void(std::vector<DeckData>)> cardsToReturn);
    // Replaces the pool with ten freshly generated neutral monsters.
    platform::Routine CoCreatNeutralMonsterPool();
    // Writes the boss card of the current tavern into its tavernBoss.
    void GetDungeonBoss();

    // The difficulty targets, modifier candidates and step of the current tavern level.
    void UpdateDifficulty();
    // A fresh neutral minion fitting the level's targets, already raised. With the specific
    // seed every pick draws from the monster-generation stream.
    CardData GetMonsterCardWithBaseDifficultyAndComplexity(
        const std::vector<DeckData>& alreadyGeneratedCards, bool useSpecificRandomSeed);
    // Raises the card in place, in small random steps, up to the level's target difficulty.
    CardData& IncreaseMonsterCardDifficulty(CardData& nextMonsterCard, bool useSpecificRandomSeed);
    CardData& IncreaseCardAbilityValues(CardData& card, bool useSpecificRandomSeed);
    CardData& IncreaseUniqueCardAbilityValues(CardData& card, bool useSpecificRandomSeed);
    CardData& IncreaseBossCardAbilityValues(CardData& card, bool useSpecificRandomSeed);
    // The family of a neutral monster: its name without the tier digit. A name that is not of
    // a family gives DamageDealer.
    NeutralMonsterCardType GetMonsterFamiliy(CardName cardName);
};
