#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Localisation.h"
#include "support/Harness.h"

using platform::Localisation;
using testing_support::LogCapture;
using testing_support::TemporaryFolder;

namespace {

void Write(const TemporaryFolder& folder, const std::string& file, const std::string& text) {
    std::ofstream(folder.path() / file) << text;
}

// Two tables: German lacks a key that English has, neither has "nowhere".
class LocalisationTest : public ::testing::Test {
protected:
    LocalisationTest() {
        Write(folder, "English.json", R"({"menu.play": "Play", "menu.quit": "Quit"})");
        Write(folder, "German.json", R"({"menu.play": "Spielen"})");
        texts.SetFolder(folder.path());
        texts.SetLanguage("German");
    }
    ~LocalisationTest() override { texts.SetLanguage(Localisation::fallbackLanguage); }

    TemporaryFolder folder;
    Localisation texts;
};

struct Lookup {
    const char* name;
    const char* language;
    const char* key;
    const char* expected;
};

class LocalisationLookup : public LocalisationTest, public ::testing::WithParamInterface<Lookup> {};

TEST_P(LocalisationLookup, FindsTheTextOrFallsBack) {
    const Lookup& lookup = GetParam();
    EXPECT_EQ(texts.Text(lookup.key, lookup.language), lookup.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LocalisationLookup,
    ::testing::Values(Lookup{"OwnText", "German", "menu.play", "Spielen"},
                      Lookup{"MissingShowsEnglish", "German", "menu.quit", "Quit"},
                      Lookup{"MissingEverywhereShowsKey", "German", "nowhere", "nowhere"},
                      Lookup{"ExplicitEnglish", "English", "menu.play", "Play"},
                      Lookup{"LanguageWithoutTableShowsEnglish", "Japanese", "menu.play", "Play"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalisationTest, TheCurrentLanguageIsUsedWithoutOne) {
    EXPECT_EQ(texts.Text("menu.play"), "Spielen");
    texts.SetLanguage("English");
    EXPECT_EQ(texts.Text("menu.play"), "Play");
}

TEST_F(LocalisationTest, AMissingKeyIsLoggedOncePerLanguage) {
    LogCapture log;
    texts.Text("menu.quit");
    texts.Text("menu.quit");
    texts.Text("menu.quit", "Spanish");
    int misses = 0;
    for (const auto& line : log.lines()) {
        misses += line.text.find("\"menu.quit\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(misses, 2);
}

TEST_F(LocalisationTest, ABrokenTableIsLoggedAndFallsBackToEnglish) {
    Write(folder, "Russian.json", R"({"menu.play": )");
    Write(folder, "Spanish.json", R"({"menu.play": 3, "menu.quit": "Salir"})");
    LogCapture log;
    EXPECT_EQ(texts.Text("menu.play", "Russian"), "Play");
    EXPECT_EQ(texts.Text("menu.play", "Spanish"), "Play");
    EXPECT_EQ(texts.Text("menu.quit", "Spanish"), "Salir");
    EXPECT_GE(log.Count(platform::Log::Level::Error), 1);
}

}  // namespace
