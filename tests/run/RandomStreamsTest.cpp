#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/SubtractiveRandom.h"
#include "platform/Json.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "support/Harness.h"

using RandomSeedType = GameController::RandomSeedType;
using GameMode = GameController::GameMode;

namespace {

const std::vector<RandomSeedType> kStreams = {
    RandomSeedType::MerchantSeed,     RandomSeedType::BonfireSeed,
    RandomSeedType::TavernRewardSeed, RandomSeedType::BountyRewardSeed,
    RandomSeedType::TreasureSeed,     RandomSeedType::MonsterGenerationSeed};

class RandomStreamsTest : public ::testing::Test {
protected:
    RandomStreamsTest()
        : controller(platform::SceneManager::Get().sceneRoot().CreateChild<GameController>()) {}

    // Seeds in the order the run start uses: merchant, bonfire, tavern reward, bounty, treasure,
    // monster generation.
    void SeedAll() { controller->SeedRandomStreams(11, 22, 33, 44, 55, 66); }

    static std::int32_t SeedOf(RandomSeedType type) {
        switch (type) {
            case RandomSeedType::MerchantSeed:
                return 11;
            case RandomSeedType::BonfireSeed:
                return 22;
            case RandomSeedType::TavernRewardSeed:
                return 33;
            case RandomSeedType::BountyRewardSeed:
                return 44;
            case RandomSeedType::TreasureSeed:
                return 55;
            default:
                return 66;
        }
    }

    std::int32_t CountOf(RandomSeedType type) const {
        switch (type) {
            case RandomSeedType::MerchantSeed:
                return controller->merchantSeedCalledAmount;
            case RandomSeedType::BonfireSeed:
                return controller->bonfireRewardCalledAmount;
            case RandomSeedType::TavernRewardSeed:
                return controller->tavernRewardSeedCalledAmount;
            case RandomSeedType::BountyRewardSeed:
                return controller->bountyRewardSeedCalledAmount;
            case RandomSeedType::TreasureSeed:
                return controller->treasureSeedCalledAmount;
            default:
                return controller->monsterGenerationSeedCalledAmount;
        }
    }

    std::int32_t TotalCount() const {
        std::int32_t total = 0;
        for (RandomSeedType type : kStreams) {
            total += CountOf(type);
        }
        return total;
    }

    // Seven draws of every accessor in a mix.
    void DrawSevenMixed(RandomSeedType type) {
        controller->GetRandomRangeFromSpecificSeed(0, 1001, type);
        controller->GetRandomValueFromSpecificSeed(type);
        controller->GetRandomFloatRangeFromSpecificSeed(-2.5f, 7.0f, type);
        controller->GetRandomRangeFromSpecificSeed(4, 4, type);
        controller->GetRandomFloatRangeFromSpecificSeed(1.0f, 1.0f, type);
        controller->GetRandomValueFromSpecificSeed(type);
        controller->GetRandomRangeFromSpecificSeed(-100, 100, type);
    }

    testing_support::Harness harness;
    GameController* controller;
};

}  // namespace

TEST_F(RandomStreamsTest, AwakeClaimsTheInstance) {
    EXPECT_EQ(GameController::Instance(), controller);
}

TEST_F(RandomStreamsTest, EnumerationsHaveTheirNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(GameMode::tutorial), 0);
    EXPECT_EQ(static_cast<int>(GameMode::endless), 4);
    EXPECT_EQ(nlohmann::json(GameMode::weekly), "weekly");
    EXPECT_EQ(nlohmann::json(2).get<GameMode>(), GameMode::weekly);
    EXPECT_EQ(nlohmann::json("cursed").get<GameMode>(), GameMode::cursed);
    EXPECT_EQ(static_cast<int>(RandomSeedType::MonsterGenerationSeed), 6);
    EXPECT_EQ(nlohmann::json(RandomSeedType::TavernRewardSeed), "TavernRewardSeed");
}

TEST_F(RandomStreamsTest, EachStreamStartsFromItsOwnSeedWithNoDraws) {
    SeedAll();
    EXPECT_EQ(TotalCount(), 0);
    for (RandomSeedType type : kStreams) {
        SCOPED_TRACE(platform::EnumNameString(type));
        SubtractiveRandom expected(SeedOf(type));
        EXPECT_EQ(controller->GetRandomRangeFromSpecificSeed(0, 1001, type),
                  expected.Next(0, 1001));
        EXPECT_EQ(CountOf(type), 1);
    }
    EXPECT_EQ(TotalCount(), 6);
}

TEST_F(RandomStreamsTest, ReplayingTheCountResumesEveryStreamWhereItStood) {
    for (RandomSeedType type : kStreams) {
        SCOPED_TRACE(platform::EnumNameString(type));
        SeedAll();
        DrawSevenMixed(type);
        ASSERT_EQ(CountOf(type), 7);
        EXPECT_EQ(TotalCount(), 7);
        const int uninterrupted = controller->GetRandomRangeFromSpecificSeed(0, 1000000, type);

        SeedAll();
        DrawSevenMixed(type);
        controller->RestoreRandomStream(type, SeedOf(type), 7);
        EXPECT_EQ(CountOf(type), 7);
        EXPECT_EQ(controller->GetRandomRangeFromSpecificSeed(0, 1000000, type), uninterrupted);
        EXPECT_EQ(CountOf(type), 8);
    }
}

TEST_F(RandomStreamsTest, ReSeedingStartsTheCountAgain) {
    SeedAll();
    DrawSevenMixed(RandomSeedType::BountyRewardSeed);
    SeedAll();
    EXPECT_EQ(TotalCount(), 0);
    SubtractiveRandom expected(44);
    EXPECT_EQ(controller->bountyRewardSeed->Next(), expected.Next());
}

TEST_F(RandomStreamsTest, NoneAndUnknownTypesReturnZeroAndCountNothing) {
    SeedAll();
    const SubtractiveRandom merchantBefore = *controller->merchantSeed;
    for (RandomSeedType type :
         {RandomSeedType::None, static_cast<RandomSeedType>(7), static_cast<RandomSeedType>(-1)}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(controller->GetRandomRangeFromSpecificSeed(5, 9, type), 0);
        EXPECT_EQ(controller->GetRandomFloatRangeFromSpecificSeed(5, 9, type), 0.0f);
        EXPECT_EQ(controller->GetRandomValueFromSpecificSeed(type), 0.0f);
        EXPECT_NO_THROW(controller->GetRandomRangeFromSpecificSeed(9, 5, type));
    }
    EXPECT_EQ(TotalCount(), 0);
    SubtractiveRandom before = merchantBefore;
    EXPECT_EQ(controller->merchantSeed->Next(), before.Next());
}

TEST_F(RandomStreamsTest, EqualBoundsGiveTheBoundAndStillCountADraw) {
    SeedAll();
    EXPECT_EQ(controller->GetRandomRangeFromSpecificSeed(3, 3, RandomSeedType::TreasureSeed), 3);
    EXPECT_EQ(controller->treasureSeedCalledAmount, 1);
    EXPECT_EQ(
        controller->GetRandomFloatRangeFromSpecificSeed(2.5f, 2.5f, RandomSeedType::TreasureSeed),
        2.5f);
    EXPECT_EQ(controller->treasureSeedCalledAmount, 2);
    EXPECT_EQ(controller->GetRandomRangeFromSpecificSeed(0, 0, RandomSeedType::TreasureSeed), 0);
    EXPECT_EQ(controller->treasureSeedCalledAmount, 3);
}

TEST_F(RandomStreamsTest, ReversedBoundsThrowWithoutADrawOrACount) {
    SeedAll();
    EXPECT_THROW(controller->GetRandomRangeFromSpecificSeed(5, 4, RandomSeedType::MerchantSeed),
                 std::out_of_range);
    EXPECT_EQ(controller->merchantSeedCalledAmount, 0);
    SubtractiveRandom expected(11);
    EXPECT_EQ(controller->merchantSeed->Next(), expected.Next());
}

TEST_F(RandomStreamsTest, FractionsComeFromTheStream) {
    SeedAll();
    SubtractiveRandom twin(66);
    const auto type = RandomSeedType::MonsterGenerationSeed;
    for (int i = 0; i < 50; ++i) {
        const double fraction = twin.NextDouble();
        const float value = controller->GetRandomValueFromSpecificSeed(type);
        EXPECT_EQ(value, static_cast<float>(fraction));
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);

        const double scaled = twin.NextDouble() * static_cast<double>(20.0f - 10.0f) + 10.0;
        EXPECT_EQ(controller->GetRandomFloatRangeFromSpecificSeed(10.0f, 20.0f, type),
                  static_cast<float>(scaled));
    }
    EXPECT_EQ(controller->monsterGenerationSeedCalledAmount, 100);
}

TEST_F(RandomStreamsTest, StreamsDrawnBeforeSeedingGiveZeroAndWarn) {
    testing_support::LogCapture log;
    EXPECT_EQ(controller->GetRandomRangeFromSpecificSeed(1, 5, RandomSeedType::BonfireSeed), 0);
    EXPECT_EQ(controller->GetRandomValueFromSpecificSeed(RandomSeedType::BonfireSeed), 0.0f);
    EXPECT_EQ(controller->bonfireRewardCalledAmount, 0);
    EXPECT_TRUE(log.Contains("BonfireSeed"));
}

TEST_F(RandomStreamsTest, ANegativeSavedCountRestoresTheStreamAtItsStart) {
    testing_support::LogCapture log;
    controller->RestoreRandomStream(RandomSeedType::TreasureSeed, 55, -3);
    EXPECT_EQ(controller->treasureSeedCalledAmount, 0);
    SubtractiveRandom expected(55);
    EXPECT_EQ(controller->treasureSeed->Next(), expected.Next());
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 1);
}

// Seed 0 gives, after this many draws, a fraction that rounds up to 1 in single precision.
TEST_F(RandomStreamsTest, AFractionThatRoundsUpToOneStaysBelowOne) {
    constexpr std::int32_t kDrawsBefore = 5800139;
    SubtractiveRandom probe(0);
    for (std::int32_t i = 0; i < kDrawsBefore; ++i) {
        probe.Next();
    }
    ASSERT_EQ(static_cast<float>(probe.NextDouble()), 1.0f);

    controller->RestoreRandomStream(RandomSeedType::TreasureSeed, 0, kDrawsBefore);
    EXPECT_EQ(controller->GetRandomValueFromSpecificSeed(RandomSeedType::TreasureSeed),
              std::nextafter(1.0f, 0.0f));
    EXPECT_EQ(controller->treasureSeedCalledAmount, kDrawsBefore + 1);
}
