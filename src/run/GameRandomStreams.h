#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "data/SubtractiveRandom.h"
#include "run/GameBoardState.h"

// The run's seeded random streams, part of GameController: the six streams that repeat after a
// resume, each counting its draws, and the turn generator. Instance() is the running controller.
class GameRandomStreams : public GameBoardState {
public:
    // The running game controller, or null outside the game scene.
    static GameRandomStreams* Instance();

    // A draw in [min, max) from the stream, counted; 0 without a draw for None. Throws
    // std::out_of_range, without a draw, when min > max.
    int GetRandomRangeFromSpecificSeed(int min, int max, RandomSeedType type);
    // min plus the stream's fraction of (max - min), counted; 0 without a draw for None.
    float GetRandomFloatRangeFromSpecificSeed(float min, float max, RandomSeedType type);
    // The stream's fraction in [0, 1) as a float, counted; 0 without a draw for None.
    float GetRandomValueFromSpecificSeed(RandomSeedType type);

    // A tavern starting anew: the six streams from their seeds, every draw count 0.
    void SeedRandomStreams(std::int32_t merchant, std::int32_t bonfireReward,
                           std::int32_t tavernReward, std::int32_t bountyReward,
                           std::int32_t treasure, std::int32_t monsterGeneration);
    // A resumed run: the stream from its seed, advanced by the saved number of whole draws.
    void RestoreRandomStream(RandomSeedType type, std::int32_t seed, std::int32_t calledAmount);
    // Whether the type names one of the six streams and that stream has been seeded.
    bool HasRandomStream(RandomSeedType type);

    // The turn generator, re-seeded from the turn counter every turn; drawn without a count.
    std::unique_ptr<SubtractiveRandom> seededTurnRandom;
    std::unique_ptr<SubtractiveRandom> bonfireRewardSeed;
    std::int32_t bonfireRewardCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> merchantSeed;
    std::int32_t merchantSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> tavernRewardSeed;
    std::int32_t tavernRewardSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> bountyRewardSeed;
    std::int32_t bountyRewardSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> treasureSeed;
    std::int32_t treasureSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> monsterGenerationSeed;
    std::int32_t monsterGenerationSeedCalledAmount = 0;

protected:
    explicit GameRandomStreams(std::string objectName) : GameBoardState(std::move(objectName)) {}

private:
    struct Stream {
        std::unique_ptr<SubtractiveRandom>* generator = nullptr;
        std::int32_t* calledAmount = nullptr;
    };
    // The fields of a seed type; both null for None or a number that is not a stream.
    Stream StreamOf(RandomSeedType type);
    // The fields of a seed type whose generator exists; both null otherwise.
    Stream SeededStream(RandomSeedType type);
};
