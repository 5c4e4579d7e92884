// Loading the game database and looking cards up, each against a plain nlohmann parse of the
// same text measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

using nlohmann::json;

// One iteration of BM_TenThousandLookups makes this many lookups, so its reported time is for the
// whole batch, not for one lookup.
constexpr int kLookups = 10000;

// The index wraps round, so callers may pass a number past the end: index 7 into five entries
// gives entry 2. The enum must have at least one entry, since the modulo would otherwise divide by
// zero.
template <platform::NamedEnum E>
std::string NameAt(std::size_t index) {
    auto entries = platform::EnumEntries<E>();
    return std::string(entries[index % entries.size()].name);
}

// A database of the shipped size: one card row per card name (250), every one with one to
// three abilities, and the other arrays at a plausible size.
std::string GenerateDatabase() {
    json cards = json::array();
    const auto cardNames = platform::EnumEntries<Card::CardName>();
    // Each value is computed from the row index and nothing is random, so every run measures the
    // same text.
    for (std::size_t i = 0; i < cardNames.size(); ++i) {
        std::size_t abilityCount = 1 + i % 3;
        std::string triggers, filters, actions, amounts;
        // The four texts grow together, one part per ability with a slash between parts, so their
        // parts line up by position.
        for (std::size_t a = 0; a < abilityCount; ++a) {
            std::string separator = a == 0 ? "" : "/";
            triggers += separator + NameAt<CardAbility::AbilityTrigger>(i + a);
            // Each ability gets two filters joined by a comma. In row 1 the second ability takes
            // entries 4 and 9, before wrapping.
            filters += separator + NameAt<CardAbility::AbilityTargetFilter>(i * 3 + a) + "," +
                       NameAt<CardAbility::AbilityTargetFilter>(i * 7 + a + 1);
            actions += separator + NameAt<CardAbility::AbilityActionType>(i + a * 5);
            // The remainder is cast to int before the subtraction, because an unsigned 0 - 2 would
            // wrap to a huge number. Amounts run from -2 to 4 and repeat for every ability of the
            // row: row 5 has three abilities and gets "3/3/3".
            amounts += separator + std::to_string(static_cast<int>(i % 7) - 2);
        }
        // Difficulty and complexity are written as text, not as JSON numbers: row 7 gets "7.75"
        // and "1.5". Health is -1 in every eleventh row, starting with row 0, and 0 to 8 in the
        // others.
        cards.push_back({{"cardName", cardNames[i].name},
                         {"cardGroup", NameAt<Card::CardGroup>(i)},
                         {"cardClass", NameAt<Card::CardClass>(i)},
                         {"cardType", NameAt<Card::CardType>(i)},
                         {"health", i % 11 == 0 ? -1 : static_cast<int>(i % 9)},
                         {"energy", static_cast<int>(i % 4)},
                         {"score", static_cast<int>(i % 5)},
                         {"difficulty", std::to_string(i % 10) + "." + std::to_string(i % 4 * 25)},
                         {"complexity", std::to_string(i % 3) + ".5"},
                         {"hasCardAbility", true},
                         {"abilityDescription", "Deals [2] damage to a <b>monster</b>."},
                         {"abilityTrigger", triggers},
                         {"abilityTargetFilter", filters},
                         {"abilityActionType", actions},
                         {"abilityActionAmount", amounts}});
    }

    json equipment = json::array();
    const auto items = platform::EnumEntries<Equipment::EquipmentItem>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        equipment.push_back(
            {{"equipmentItem", items[i].name},
             {"equipmentType", NameAt<Equipment::EquipmentType>(i)},
             {"equipmentItemShapeType", NameAt<GridItemGeneratorEnumerations::ItemShapeType>(i)},
             {"tier", static_cast<int>(i % 5)},
             {"equipmentDescription", "An item."}});
    }

    json characters = json::array();
    json stats = json::array();
    json decks = json::array();
    const auto characterNames = platform::EnumEntries<Character::CharacterName>();
    // The loop index ties three arrays together: it is the playerID of the character's stats row
    // and of its deck rows.
    for (std::size_t i = 0; i < characterNames.size(); ++i) {
        characters.push_back({{"characterDifficulty", static_cast<int>(i)},
                              {"characterName", characterNames[i].name},
                              {"characterDescription", "A character."},
                              {"equipmentItem", NameAt<Equipment::EquipmentItem>(18 + i * 5)},
                              {"cards", NameAt<Card::CardName>(52 + i * 6) + "," +
                                            NameAt<Card::CardName>(53 + i * 6)}});
        stats.push_back(
            {{"playerID", static_cast<int>(i)}, {"health", 10}, {"energy", 3}, {"torches", 1}});
        // Each character gets the same six card names, with amounts 1, 2, 3, 1, 2, 3, which makes
        // a deck of 12 cards.
        for (int c = 0; c < 6; ++c) {
            decks.push_back({{"playerID", static_cast<int>(i)},
                             {"amount", 1 + c % 3},
                             {"cardName", NameAt<Card::CardName>(3 + c)}});
        }
    }

    json dungeons = json::array();
    // Ten dungeons of 15 rows make 150 rows. Amounts alternate between 1 and 2, so a dungeon holds
    // 8 + 14 = 22 cards.
    for (int id = 1; id <= 10; ++id) {
        for (int c = 0; c < 15; ++c) {
            dungeons.push_back({{"dungeonID", id},
                                {"cardName", NameAt<Card::CardName>(180 + c)},
                                {"amount", 1 + c % 2}});
        }
    }

    json synergies = json::array();
    // Each card is paired with the two names that follow it: row 59 names entries 60 and 61.
    for (std::size_t i = 0; i < 60; ++i) {
        synergies.push_back({{"cardName", NameAt<Card::CardName>(i)},
                             {"synergyCards", NameAt<Card::CardName>(i + 1) + "," +
                                                  NameAt<Card::CardName>(i + 2)}});
    }

    // nlohmann reads a list of pairs that each start with a string as an object. Its default
    // object keeps keys sorted, so the dumped text has them in alphabetical order, not in the
    // order written here. The explicit json::array() calls make the unfilled tables [] rather than
    // null.
    json database = {{"cardDataBaseData", cards},
                     {"equipmentDataBaseData", equipment},
                     {"equipmentUnlockDataBaseData", json::array()},
                     {"tavernTraitDataBaseData", json::array()},
                     {"tavernCharmDataBaseData", json::array()},
                     {"tavernQuestDataBaseData", json::array()},
                     {"bountyRewardDataBaseData", json::array()},
                     {"treasureEventDataBaseData", json::array()},
                     {"characterDataBaseData", characters},
                     {"characterAchievementDataBaseData", json::array()},
                     {"playerStatsData", stats},
                     {"playerDeckData", decks},
                     {"dungeonDecksData", dungeons},
                     {"dungeonSpawnPoolsData", json::array()},
                     {"cardBucketData", json::array()},
                     {"cardSynergyData", synergies}};
    // Traits and quests are appended to the arrays already inside the database object, one row per
    // enum entry.
    const auto traits = platform::EnumEntries<TavernTrait::TavernTraitType>();
    for (std::size_t i = 0; i < traits.size(); ++i) {
        database["tavernTraitDataBaseData"].push_back(
            {{"tavernTraitType", traits[i].name}, {"description", ""}, {"tier", 1}});
    }
    const auto quests = platform::EnumEntries<TavernQuest::TavernQuestType>();
    for (std::size_t i = 0; i < quests.size(); ++i) {
        database["tavernQuestDataBaseData"].push_back(
            {{"tavernQuestType", quests[i].name}, {"description", ""}, {"tier", 1}, {"reward", 3}});
    }
    return database.dump();
}

const std::string& DatabaseText() {
    // Built on the first call and kept until the program ends, so all the benchmarks and the
    // closing report use the same text and the reference stays valid.
    static const std::string text = GenerateDatabase();
    return text;
}

// The baseline that main divides the other means by. The parsed tree is also destroyed inside the
// loop, so freeing it is part of the measured time.
void BM_PlainParse(benchmark::State& state) {
    for (auto _ : state) {
        json parsed = json::parse(DatabaseText());
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_LoadAndConvert(benchmark::State& state) {
    for (auto _ : state) {
        // A new manager each time makes every iteration a full load. Its construction, the copy of
        // the text and its destruction are timed along with the parsing and conversion.
        auto manager = std::make_unique<GameDataManager>();
        manager->gameDataJson = DatabaseText();
        manager->ParseGameData();
        manager->CreateGameData();
        benchmark::DoNotOptimize(manager->cardDatabase.data());
        // The generator writes one row per card name, so this number and the one in the conversion
        // check below must change when the enum gains or loses a name.
        if (manager->cardDatabase.size() != 250) {
            state.SkipWithError("the generated database did not load whole");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        // Keeps the ratio honest: a load that went through a parsed tree is reported as an error
        // instead of being timed as the direct reading.
        if (!manager->readWithoutATree) {
            state.SkipWithError("the generated database was read through a parsed tree");
            break;
        }
        if (manager->cardRowConversions != 250) {
            state.SkipWithError("the card rows were not converted once each");
            break;
        }
    }
}
BENCHMARK(BM_LoadAndConvert)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_TenThousandLookups(benchmark::State& state) {
    auto manager = std::make_unique<GameDataManager>();
    // Loading happens before the timed loop, so only the lookups are measured.
    manager->gameDataJson = DatabaseText();
    manager->ParseGameData();
    manager->CreateGameData();
    const auto cardNames = platform::EnumEntries<Card::CardName>();
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i) {
            // A stride of 7 shares no factor with 250, so the lookups visit every name before
            // repeating, in scattered order, and reach each one 40 times per iteration.
            auto card = manager->GetCardDataFromCardDatabaseByCardName(
                cardNames[static_cast<std::size_t>(i * 7) % cardNames.size()].value);
            benchmark::DoNotOptimize(card);
        }
    }
}
// The unit changes only the console report; the means that main reads stay in seconds.
BENCHMARK(BM_TenThousandLookups)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    const auto seconds = RunBenchmarks(argc, argv);
    if (!seconds) {
        return 1;
    }

    // The plain name is enough because RatioReporter cuts the name at the first slash, dropping
    // the suffix that MinTime adds. A command-line filter can leave the baseline out; there is
    // then nothing to divide by, and the program ends normally without ratios.
    auto baseline = seconds->find("BM_PlainParse");
    if (baseline == seconds->end()) {
        return 0;
    }
    std::printf("database text: %zu bytes, plain parse %.1f us\n", DatabaseText().size(),
                baseline->second * 1e6);
    for (const auto& [name, mean] : *seconds) {
        if (name != baseline->first) {
            // The lookup ratio compares all ten thousand lookups with one parse: a printed 2.00
            // would mean one lookup costs 0.0002 of a parse.
            std::printf("%s: %.2f x the plain parse\n", name.c_str(), mean / baseline->second);
        }
    }
    return 0;
}
