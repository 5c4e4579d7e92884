/*
 * Checks how the facts of a run become a share text and an image request, and how a desktop share
 * ends up as files. FactsOf supplies one fixed run which the message and request tests vary by
 * mode and character and then compare with complete expected strings, so wording and parameter
 * order are pinned too. The last test drives a share sheet in a temporary folder and reads the
 * written files back through ReadAll.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/ShareSheet.h"
#include "run/GameBoardState.h"
#include "shell/ResultScreenSupport.h"
#include "shell/RunShare.h"
#include "support/Harness.h"

namespace {

using GameMode = GameBoardState::GameMode;
using CharacterName = Character::CharacterName;

// The counters all differ, so a swapped field shows up in the expected strings. Taverns are not
// set here: the 5 in the expected texts does not come from levelsPassed, which is 6 and surfaces
// in the endless cases.
run_share::RunFacts FactsOf(GameMode mode, CharacterName character) {
    run_share::RunFacts run;
    run.mode = mode;
    run.character = character;
    run.bossesDefeated = 4;
    run.questsCompleted = 2;
    run.gold = 57;
    run.levelsPassed = 6;
    return run;
}

struct MessageCase {
    const char* name;
    GameMode mode;
    CharacterName character;
    std::string expected;
};

class ShareMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ShareMessage, TellsTheRunByModeAndCharacter) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(run_share::Message(FactsOf(c.mode, c.character), "https://tarnwick.example/play"),
              c.expected);
}

// The first three modes list taverns, bosses, quests and gold; the endless text gives
// levelsPassed, 6, as the difficulty instead. The article belongs to the character's phrase, which
// is why Mechanica reads "with Mechanica" and not "with the Mechanica".
INSTANTIATE_TEST_SUITE_P(
    Texts, ShareMessage,
    ::testing::Values(
        MessageCase{"NormalScoundrel", GameMode::normal, CharacterName::Rogue,
                    "I successfully completed an Adventure with the Scoundrel in #Tarnwick!\n\n"
                    "🍺5/5 💀4/5 📜2/5 💰57\n\nhttps://tarnwick.example/play"},
        MessageCase{"CursedPyromancer", GameMode::cursed, CharacterName::FlameMage,
                    "I successfully completed a cursed Adventure with the Pyromancer in "
                    "#Tarnwick!\n\n🍺5/5 💀4/5 📜2/5 💰57\n\nhttps://tarnwick.example/play"},
        MessageCase{"WeeklyMechanica", GameMode::weekly, CharacterName::Mechanica,
                    "I successfully completed a Weekly Tavern Wendl with Mechanica in "
                    "#Tarnwick!\n\n🍺5/5 💀4/5 📜2/5 💰57\n\nhttps://tarnwick.example/play"},
        MessageCase{"EndlessFrostWarden", GameMode::endless, CharacterName::FrostWarden,
                    "I finished a challenge run with the Frost Warden in #Tarnwick!\n\n"
                    "Difficulty completed: 6\n\nhttps://tarnwick.example/play"}),
    [](const ::testing::TestParamInfo<MessageCase>& param) {
        // GoogleTest makes the test's name from this, so case names must be unique in the suite
        // and hold no spaces or punctuation.
        return std::string(param.param.name);
    });

// Enumerators and shown names differ: Rogue appears as the Scoundrel, FlameMage as the Pyromancer.
// The request value drops the article and the spaces, so it can stand in a URL unescaped. The
// table is written by hand, so a new character needs a row of its own.
TEST(SharePhrases, EveryCharacterHasItsPhraseAndRequestName) {
    const std::vector<std::tuple<CharacterName, std::string, std::string>> table{
        {CharacterName::Rogue, "the Scoundrel", "Scoundrel"},
        {CharacterName::FlameMage, "the Pyromancer", "Pyromancer"},
        {CharacterName::FrostWarden, "the Frost Warden", "FrostWarden"},
        {CharacterName::Mechanica, "Mechanica", "Mechanica"},
        {CharacterName::BloodCultist, "the Blood Cultist", "BloodCultist"},
        {CharacterName::Necromancer, "the Necromancer", "Necromancer"}};
    for (const auto& [character, phrase, value] : table) {
        EXPECT_EQ(run_share::CharacterPhrase(character), phrase);
        EXPECT_EQ(run_share::CharacterValue(character), value);
    }
}

// Sets both the grid cell of an item and its dragged cell, because the request sends the
// difference of the two.
Equipment Placed(Equipment::EquipmentItem which, int x, int y, int dragX, int dragY) {
    Equipment item;
    item.equipmentItem = which;
    item.gridItemXPos = x;
    item.gridItemYPos = y;
    item.draggedCellXPos = dragX;
    item.draggedCellYPos = dragY;
    return item;
}

TEST(ShareImageRequest, NamesTheRunAndItsItemsWhereTheyLie) {
    run_share::RunFacts run = FactsOf(GameMode::cursed, CharacterName::BloodCultist);
    run.equipment = {Placed(Equipment::EquipmentItem::IronHelmet, 3, 1, 1, 0),
                     Placed(Equipment::EquipmentItem::FocusCap, 0, 2, 1, 1)};
    // Positions are grid cell minus dragged cell: the helmet gives 3-1=2 and 1-0=1, the cap 0-1=-1
    // and 2-1=1. A negative result is sent as it is. The three lists share one order, so the n-th
    // name belongs to the n-th x and y. The slash ending the base is not doubled.
    EXPECT_EQ(
        run_share::ImageUrl("https://tarnwick.example/", run),
        "https://tarnwick.example/Tarnwick/Twitter/index.php?character=BloodCultist"
        "&taverns=5&bosses=4&quests=2&gold=57&equipment=IronHelmet,FocusCap&xPos=2,-1&yPos=1,1"
        "&gameMode=cursed");
}

TEST(ShareImageRequest, AnEndlessRunSendsItsLevelsAsGoldAndNoBosses) {
    const run_share::RunFacts run = FactsOf(GameMode::endless, CharacterName::Rogue);
    // FactsOf set 4 bosses, 2 quests and 57 gold; an endless run sends 0, 0 and the 6 levels
    // passed instead. Without equipment the list parameters stay in the query with empty values.
    EXPECT_EQ(run_share::ImageQuery(run),
              "?character=Scoundrel&taverns=5&bosses=0&quests=0&gold=6&equipment=&xPos=&yPos="
              "&gameMode=endless");
}

TEST(ShareImageRequest, OnlyAnHttpsServerIsAsked) {
    const run_share::RunFacts run = FactsOf(GameMode::normal, CharacterName::Rogue);
    for (const char* base : {"http://tarnwick.example", "file:///etc/passwd", "", "https://",
                             "ftp://tarnwick.example"}) {
        EXPECT_EQ(run_share::ImageUrl(base, run), "") << base;
    }
}

// JPEG data starts with FF D8 FF. Other formats and empty data give an empty extension.
TEST(ShareImageRequest, APictureIsKnownByItsFirstBytes) {
    EXPECT_EQ(run_share::ImageExtension(result_support::PngBytes()), ".png");
    EXPECT_EQ(run_share::ImageExtension({0xFF, 0xD8, 0xFF, 0xE0}), ".jpg");
    EXPECT_EQ(run_share::ImageExtension({'G', 'I', 'F', '8'}), "");
    EXPECT_EQ(run_share::ImageExtension({}), "");
}

// Binary mode keeps line endings untouched, so the picture compares byte for byte. A file that
// can't be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DesktopShareSheet, WritesTheTextAndThePictureSideBySide) {
    testing_support::TemporaryFolder folder;
    platform::DesktopShareSheet sheet(folder.path() / "Shared");
    const std::vector<std::uint8_t> png = result_support::PngBytes();
    bool completed = false;
    sheet.Share("I finished a challenge run", png, ".png",
                [&](bool shared) { completed = shared; });
    // Checked with no waiting in between, so the sheet must call back before Share returns.
    EXPECT_TRUE(completed);
    ASSERT_FALSE(sheet.lastTextFile().empty());
    EXPECT_EQ(ReadAll(sheet.lastTextFile()), "I finished a challenge run");
    ASSERT_FALSE(sheet.lastImageFile().empty());
    EXPECT_EQ(sheet.lastImageFile().stem(), sheet.lastTextFile().stem());
    EXPECT_EQ(sheet.lastImageFile().extension(), ".png");
    EXPECT_EQ(ReadAll(sheet.lastImageFile()), std::string(png.begin(), png.end()));

    // A second share at once keeps the first one's files.
    const std::filesystem::path first = sheet.lastTextFile();
    // Neither picture nor callback: a null callback must be accepted, and the image path must
    // become empty instead of still naming the previous share's picture.
    sheet.Share("again", {}, "", nullptr);
    EXPECT_NE(sheet.lastTextFile(), first);
    EXPECT_TRUE(sheet.lastImageFile().empty());
    EXPECT_EQ(ReadAll(first), "I finished a challenge run");
}

}  // namespace
