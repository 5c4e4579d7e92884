/*
 * Checks how run summaries are ranked, trimmed to a limit for each mode, scored and turned into
 * JSON. The list tests build summaries with Entry, hand them to Highscores::Add in a mixed order
 * and compare the resulting list through Rows, which makes one readable line of each summary. The
 * deck's gold serves there as a tag, so that entries equal in rank can still be followed. The
 * remaining tests work on HighscoreData itself: its tavern counts, the score of each mode, and a
 * JSON form with a fixed key order that can be read back in another order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "data/Highscores.h"
#include "data/ProgressTexts.h"
#include "platform/Json.h"
#include "run/GameBoardState.h"

namespace {

using GameMode = GameBoardState::GameMode;

HighscoreData Entry(GameMode mode, bool isWin, std::int32_t gold, std::int32_t tag = 0) {
    HighscoreData entry;
    entry.gameMode = mode;
    entry.isWin = isWin;
    entry.gold = gold;
    // The deck's gold tells otherwise equal entries apart.
    entry.playerDeck.gold = tag;
    return entry;
}

// The list as (mode, win, gold, tag) rows.
std::vector<std::string> Rows(const Highscores& scores) {
    // Keeps the list's stored order, so comparing rows checks the ranking as well. A won normal
    // run with 40 gold and tag 0 reads "normal won 40 #0".
    std::vector<std::string> rows;
    for (const HighscoreData& entry : scores.highscoreList) {
        rows.push_back(std::string(platform::EnumName(entry.gameMode)) +
                       (entry.isWin ? " won " : " lost ") + std::to_string(entry.gold) + " #" +
                       std::to_string(entry.playerDeck.gold));
    }
    return rows;
}

// The groups stand in the order normal, weekly, cursed, endless, whatever the order of adding.
// Inside a group a win comes before a loss whatever the gold: the win with 10 ranks above the loss
// with 900.
TEST(Highscores, AnEntryJoinsItsGroupWonFirstThenByGold) {
    Highscores scores;
    scores.Add(Entry(GameMode::endless, true, 3));
    scores.Add(Entry(GameMode::normal, false, 900));
    scores.Add(Entry(GameMode::cursed, true, 5));
    scores.Add(Entry(GameMode::normal, true, 10));
    scores.Add(Entry(GameMode::weekly, true, 1));
    scores.Add(Entry(GameMode::normal, true, 40));
    EXPECT_EQ(Rows(scores), (std::vector<std::string>{"normal won 40 #0", "normal won 10 #0",
                                                      "normal lost 900 #0", "weekly won 1 #0",
                                                      "cursed won 5 #0", "endless won 3 #0"}));
}

TEST(Highscores, ATutorialEntryIsDropped) {
    Highscores scores;
    scores.Add(Entry(GameMode::normal, true, 1));
    scores.Add(Entry(GameMode::tutorial, true, 99));
    EXPECT_EQ(Rows(scores), (std::vector<std::string>{"normal won 1 #0"}));
}

struct FullGroupCase {
    const char* name;
    HighscoreData added;
    // The tag of the entry that is no longer in the group.
    std::int32_t dropped;
};

class FullGroup : public ::testing::TestWithParam<FullGroupCase> {};

// A full normal group of ten equal won entries tagged 1 to 10, with other groups around it.
TEST_P(FullGroup, LosesExactlyOneEntryAndLeavesTheOtherGroups) {
    Highscores scores;
    scores.Add(Entry(GameMode::endless, false, 2, 50));
    scores.Add(Entry(GameMode::weekly, true, 7, 60));
    // All ten tie on result and gold, and an equal entry goes behind those already there, so tag
    // 10 ends up last and is the first to be pushed out.
    for (std::int32_t tag = 1; tag <= 10; ++tag) {
        scores.Add(Entry(GameMode::normal, true, 20, tag));
    }
    const std::vector<std::string> before = Rows(scores);
    scores.Add(GetParam().added);

    // Ten normal entries and one each of weekly and endless make 12, so the limit applies to the
    // group and not to the whole list.
    ASSERT_EQ(scores.highscoreList.size(), 12u);
    EXPECT_EQ(scores.EntriesOfMode(GameMode::normal).size(), Highscores::maxPerMode);
    for (const HighscoreData& entry : scores.EntriesOfMode(GameMode::normal)) {
        EXPECT_NE(entry.playerDeck.gold, GetParam().dropped);
    }
    // The normal group fills indices 0 to 9, which puts the weekly entry at 10 and the endless one
    // at 11. They must not move when the normal group overflows.
    EXPECT_EQ(Rows(scores)[10], before[10]) << "the weekly group stays";
    EXPECT_EQ(Rows(scores)[11], before[11]) << "the endless group stays";
}

// The added entry carries tag 99. With 30 gold it goes to the front and tag 10 drops out. With the
// same 20 gold it lands eleventh and goes itself, and so does the loss, even with 1000 gold.
INSTANTIATE_TEST_SUITE_P(
    Additions, FullGroup,
    ::testing::Values(
        FullGroupCase{"betterEntryPushesOutTheLast", Entry(GameMode::normal, true, 30, 99), 10},
        FullGroupCase{"equalEntrySortsAfterTheOthersAndGoes", Entry(GameMode::normal, true, 20, 99),
                      99},
        FullGroupCase{"lostEntryRanksBelowEveryWin", Entry(GameMode::normal, false, 1000, 99), 99}),
    [](const ::testing::TestParamInfo<FullGroupCase>& param) { return param.param.name; });

TEST(HighscoreData, TheRowsCountTheFlagsOfTheRunsTaverns) {
    HighscoreData entry;
    entry.taverns.taverns.resize(5);
    entry.taverns.taverns[0].tavernCompleted = true;
    entry.taverns.taverns[1].tavernCompleted = true;
    entry.taverns.taverns[1].tavernBossDefeated = true;
    // This tavern has its quest done but is not completed, which shows that each flag is counted
    // by itself: taverns 0 and 1 give 2/5, while the boss and the quest give 1/5 each.
    entry.taverns.taverns[2].tavernQuestCompleted = true;
    EXPECT_EQ(HighscoreData::OutOfFive(entry.CompletedTaverns()), "2/5");
    EXPECT_EQ(HighscoreData::OutOfFive(entry.DefeatedBosses()), "1/5");
    EXPECT_EQ(HighscoreData::OutOfFive(entry.CompletedQuests()), "1/5");
}

struct ScoreCase {
    const char* name;
    GameMode mode;
    bool isWin;
    std::int32_t score;
};

class RunScore : public ::testing::TestWithParam<ScoreCase> {};

// A deck with 37 gold, two cursed items of tiers 2 and 3 and a class item of tier 4, at the
// fourth tavern.
TEST_P(RunScore, CountsWhatTheModeScores) {
    PlayerDeck deck;
    deck.gold = 37;
    PlayerEquipment equipment;
    for (const auto& [type, tier] : std::vector<std::pair<Equipment::EquipmentType, std::int32_t>>{
             {Equipment::EquipmentType::CursedEquipment, 2},
             {Equipment::EquipmentType::ClassEquipment, 4},
             {Equipment::EquipmentType::CursedEquipment, 3}}) {
        Equipment item;
        item.equipmentType = type;
        item.tier = tier;
        equipment.equipment.push_back(item);
    }
    TavernData taverns;
    taverns.currentTavernLevel = 4;
    const ScoreCase& c = GetParam();
    EXPECT_EQ(HighscoreData::RunScore(c.mode, c.isWin, deck, equipment, taverns), c.score);
}

// The won cursed run scores the tiers of its cursed items, 2 + 3 = 5, and leaves out the class
// item's 4. The endless run scores 3, one less than its tavern level of 4. The other cases score
// the deck's 37 gold, the lost cursed run among them.
INSTANTIATE_TEST_SUITE_P(Modes, RunScore,
                         ::testing::Values(ScoreCase{"normalWon", GameMode::normal, true, 37},
                                           ScoreCase{"weeklyLost", GameMode::weekly, false, 37},
                                           ScoreCase{"cursedLost", GameMode::cursed, false, 37},
                                           ScoreCase{"cursedWon", GameMode::cursed, true, 5},
                                           ScoreCase{"endless", GameMode::endless, false, 3}),
                         [](const ::testing::TestParamInfo<ScoreCase>& param) {
                             return param.param.name;
                         });

// The summary's keys stand in the order of its fields, in the text sent with a score and in
// the stored lists; a summary stored with its keys sorted, as older builds wrote it, reads the
// same.
TEST(HighscoreData, ItsKeysStandInTheOrderOfItsFieldsAndASortedOneReadsTheSame) {
    const std::vector<std::string> fixedOrder = {"gameMode",   "isWin",           "gold",
                                                 "playerDeck", "playerEquipment", "taverns"};
    // Takes an ordered_json because a plain nlohmann::json sorts its keys, which would hide the
    // order being tested.
    const auto keysOf = [](const nlohmann::ordered_json& json) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : json.items()) {
            keys.push_back(key);
        }
        return keys;
    };
    const HighscoreData entry = Entry(GameMode::cursed, true, 12);
    EXPECT_EQ(keysOf(nlohmann::ordered_json::parse(entry.ToJsonText())), fixedOrder);
    Highscores scores;
    scores.highscoreList = {entry, Entry(GameMode::normal, false, 3)};
    ProgressTexts texts;
    // The stored list gets its text from ProgressTexts and not from ToJsonText, so the key order
    // has to be checked on this path separately.
    const std::string stored = texts.Of(scores)->Text();
    const nlohmann::ordered_json list = nlohmann::ordered_json::parse(stored).at("highscoreList");
    ASSERT_EQ(list.size(), 2u);
    for (const auto& summary : list) {
        EXPECT_EQ(keysOf(summary), fixedOrder);
    }

    // Parsing into a plain json sorts the keys, which moves "gold" ahead of "isWin". The assertion
    // below makes sure that the text really changed, as reading back an identical text would prove
    // nothing about order.
    const std::string sorted = platform::DumpJson(nlohmann::json::parse(entry.ToJsonText()));
    ASSERT_NE(sorted, entry.ToJsonText());
    EXPECT_EQ(platform::FromJsonText<HighscoreData>(sorted, "summary"), entry);
}

TEST(HighscoreData, ItsJsonHasTheSixKeysWithNamesForEnumerations) {
    const HighscoreData entry = Entry(GameMode::cursed, true, 12);
    const nlohmann::json json = nlohmann::json::parse(entry.ToJsonText());
    EXPECT_EQ(json.size(), 6u);
    EXPECT_EQ(json.at("gameMode"), "cursed");
    EXPECT_EQ(json.at("gold"), 12);
    EXPECT_EQ(platform::FromJsonText<HighscoreData>(entry.ToJsonText(), "summary"), entry);
}

}  // namespace
