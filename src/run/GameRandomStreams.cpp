/*
 * Draws random numbers from six independently seeded generators and counts the draws on each, so
 * that a resumed run can continue where it stopped. A seed type is first turned into a pair of
 * pointers, to a generator and to its counter, and the draws, the seeding and the restoring work
 * through that pair. Drawing needs a generator that already exists, whereas restoring creates one.
 * Seeding and restoring share one path, a fresh start being a restore with zero draws.
 */
#include "run/GameRandomStreams.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/NamedEnum.h"

namespace {

// The float directly below 1, used as a ceiling where a double fraction is narrowed to float.
const float kLargestFractionBelowOne = std::nextafter(1.0f, 0.0f);

}  // namespace

// The one place that ties a seed type to its two fields. A new stream needs a case here, or its
// draws return 0 and its restore does nothing.
GameRandomStreams::Stream GameRandomStreams::StreamOf(RandomSeedType type) {
    switch (type) {
        case RandomSeedType::MerchantSeed:
            return {&merchantSeed, &merchantSeedCalledAmount};
        case RandomSeedType::BonfireSeed:
            return {&bonfireRewardSeed, &bonfireRewardCalledAmount};
        case RandomSeedType::TavernRewardSeed:
            return {&tavernRewardSeed, &tavernRewardSeedCalledAmount};
        case RandomSeedType::BountyRewardSeed:
            return {&bountyRewardSeed, &bountyRewardSeedCalledAmount};
        case RandomSeedType::TreasureSeed:
            return {&treasureSeed, &treasureSeedCalledAmount};
        case RandomSeedType::MonsterGenerationSeed:
            return {&monsterGenerationSeed, &monsterGenerationSeedCalledAmount};
        case RandomSeedType::None:
            break;
    }
    // Reached for None and also for a number outside the enum, since the switch has no default.
    return {nullptr, nullptr};
}

GameRandomStreams::Stream GameRandomStreams::SeededStream(RandomSeedType type) {
    Stream stream = StreamOf(type);
    // Only a real stream without a generator is logged. None already has a null generator pointer
    // and passes through silently, so callers test that one pointer for both cases.
    if (stream.generator != nullptr && *stream.generator == nullptr) {
        // Outside a tavern (the tutorial, before the run starts) there is nothing to draw from.
        platform::Log::Warning("random stream {} drawn before it was seeded",
                               platform::EnumName(type));
        return {};
    }
    return stream;
}

bool GameRandomStreams::HasRandomStream(RandomSeedType type) {
    Stream stream = StreamOf(type);
    return stream.generator != nullptr && *stream.generator != nullptr;
}

// Each accessor counts its draw only once the draw is made, so that the count stays the number
// of samples taken and a resume can replay it.

int GameRandomStreams::GetRandomRangeFromSpecificSeed(int min, int max, RandomSeedType type) {
    Stream stream = SeededStream(type);
    if (stream.generator == nullptr) {
        return 0;
    }
    // The draw comes before the increment: if Next throws on a bad range, the count stays as it
    // was.
    const int value = (*stream.generator)->Next(min, max);
    ++*stream.calledAmount;
    return value;
}

float GameRandomStreams::GetRandomFloatRangeFromSpecificSeed(float min, float max,
                                                             RandomSeedType type) {
    Stream stream = SeededStream(type);
    if (stream.generator == nullptr) {
        return 0;
    }
    const double fraction = (*stream.generator)->NextDouble();
    ++*stream.calledAmount;
    // The width in single precision, the product and the sum in double: saved runs depend on it.
    const float width = max - min;
    // With min 2, max 6 and a fraction of 0.25 this gives 0.25 * 4 + 2 = 3. Narrowing to float
    // happens once, at the end.
    return static_cast<float>(fraction * static_cast<double>(width) + static_cast<double>(min));
}

float GameRandomStreams::GetRandomValueFromSpecificSeed(RandomSeedType type) {
    Stream stream = SeededStream(type);
    if (stream.generator == nullptr) {
        return 0;
    }
    const double fraction = (*stream.generator)->NextDouble();
    ++*stream.calledAmount;
    // The largest fractions round up to 1 in single precision; callers rely on staying below 1.
    return std::min(static_cast<float>(fraction), kLargestFractionBelowOne);
}

void GameRandomStreams::SeedRandomStreams(std::int32_t merchant, std::int32_t bonfireReward,
                                          std::int32_t tavernReward, std::int32_t bountyReward,
                                          std::int32_t treasure, std::int32_t monsterGeneration) {
    // The arguments are all 32-bit integers, so the compiler cannot catch two seeds swapped; the
    // order here must match the parameter list.
    RestoreRandomStream(RandomSeedType::MerchantSeed, merchant, 0);
    RestoreRandomStream(RandomSeedType::BonfireSeed, bonfireReward, 0);
    RestoreRandomStream(RandomSeedType::TavernRewardSeed, tavernReward, 0);
    RestoreRandomStream(RandomSeedType::BountyRewardSeed, bountyReward, 0);
    RestoreRandomStream(RandomSeedType::TreasureSeed, treasure, 0);
    RestoreRandomStream(RandomSeedType::MonsterGenerationSeed, monsterGeneration, 0);
}

void GameRandomStreams::RestoreRandomStream(RandomSeedType type, std::int32_t seed,
                                            std::int32_t calledAmount) {
    Stream stream = StreamOf(type);
    if (stream.generator == nullptr) {
        return;
    }
    // A negative count would skip the replay loop but stay in the counter, which would then
    // disagree with the generator.
    if (calledAmount < 0) {
        platform::Log::Warning("random stream {} restored with draw count {}; using 0",
                               platform::EnumName(type), calledAmount);
        calledAmount = 0;
    }
    *stream.generator = std::make_unique<SubtractiveRandom>(seed);
    *stream.calledAmount = calledAmount;
    // Replays by discarding values. With a saved count of 3, three values are thrown away and the
    // next draw is the fourth. The counter was set above and is not touched here, so the replay is
    // not counted twice.
    for (std::int32_t draw = 0; draw < calledAmount; ++draw) {
        (*stream.generator)->Next();
    }
}
