#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "data/SplashController.h"
#include "platform/Analytics.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "support/Harness.h"

namespace {

using platform::PreferenceStore;
using testing_support::Harness;

// The system locale seen by the next start-up.
std::vector<platform::Locale> systemLocales;

class SplashControllerTest : public testing::Test {
protected:
    void SetUp() override {
        systemLocales = {{"en", "US"}};
        SplashController::preferredLocales = [] { return systemLocales; };
    }
    void TearDown() override { SplashController::preferredLocales = &platform::PreferredLocales; }
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LocaleCase {
    platform::Locale locale;
    const char* language;
};

TEST(SplashControllerLanguage, SystemLocalesMapToStoredLanguageNames) {
    const std::vector<LocaleCase> cases{
        {{"de", "DE"}, "German"},
        {{"ja", "JP"}, "Japanese"},
        {{"ru", ""}, "Russian"},
        {{"es", "MX"}, "Spanish"},
        {{"zh", "CN"}, "ChineseSimplified"},
        {{"zh", "TW"}, "ChineseSimplified"},
        {{"zh", "HK"}, "ChineseSimplified"},
        // Apple systems name the script: "zh-Hant-TW" arrives as "zh-Hant" with "TW", and
        // "zh-Hans" as "zh" with "Hans".
        {{"zh-Hant", "TW"}, "ChineseSimplified"},
        {{"zh-Hans", "CN"}, "ChineseSimplified"},
        {{"zh", "Hans"}, "ChineseSimplified"},
        {{"zh", "Hant"}, "ChineseSimplified"},
        {{"de-Latn", "DE"}, "German"},
        {{"zh", ""}, "English"},
        {{"pt", "BR"}, "English"},
        {{"en", "GB"}, "English"},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(SplashController::LanguageForLocales({c.locale}), c.language)
            << c.locale.language << "-" << c.locale.country;
    }
    EXPECT_EQ(SplashController::LanguageForLocales({}), "English");
}

TEST_F(SplashControllerTest, FirstLaunchOnChineseTraditionalStoresDefaults) {
    systemLocales = {{"zh", "TW"}};
    Harness h;
    h.LoadScene("SplashScene");
    PreferenceStore reread(h.dataFolder());
    EXPECT_EQ(reread.GetString("language"), "ChineseSimplified");
    EXPECT_FLOAT_EQ(reread.GetFloat("soundVolume"), 0.5f);
    EXPECT_FLOAT_EQ(reread.GetFloat("musicVolume"), 0.5f);
    EXPECT_TRUE(reread.GetBool("setup"));
    auto& store = PreferenceStore::Get();
    EXPECT_EQ(store.GetString("version"), "152");
    EXPECT_EQ(store.GetString("internal"), "155");
    EXPECT_TRUE(store.GetBool("canPlayIntro"));
    EXPECT_TRUE(store.GetBool("canShowIntroAnimation"));
    EXPECT_EQ(LocManager::Instance()->currentLanguage(), "ChineseSimplified");
    // Only the current language's font stays loaded.
    EXPECT_EQ(LocManager::Instance()->ChineseSimplified, "chinese SDF");
    EXPECT_EQ(LocManager::Instance()->JapaneseFont, "");
    EXPECT_EQ(LocManager::Instance()->RussianFont, "");
    EXPECT_EQ(platform::Time::targetFrameRate(), 60);
}

TEST_F(SplashControllerTest, SecondLaunchKeepsVolumesAndLanguage) {
    std::string saved;
    {
        Harness first;
        first.LoadScene("SplashScene");
        PreferenceStore::Get().SetFloat("soundVolume", 0.2f);
        PreferenceStore::Get().SetFloat("musicVolume", 0.9f);
        PreferenceStore::Get().Save();
        saved = ReadFile(first.dataFolder() / PreferenceStore::fileName);
    }
    systemLocales = {{"de", "DE"}};
    Harness second;
    {
        std::ofstream out(second.dataFolder() / PreferenceStore::fileName);
        out << saved;
    }
    PreferenceStore::Get().Open(second.dataFolder());
    second.LoadScene("SplashScene");
    auto& store = PreferenceStore::Get();
    EXPECT_FLOAT_EQ(store.GetFloat("soundVolume"), 0.2f);
    EXPECT_FLOAT_EQ(store.GetFloat("musicVolume"), 0.9f);
    EXPECT_EQ(store.GetString("language"), "English");
}

struct StoredLanguageCase {
    const char* stored;
    const char* expected;
};

TEST_F(SplashControllerTest, StoredLanguageOutsideTheListBecomesEnglish) {
    for (StoredLanguageCase c :
         {StoredLanguageCase{"Japanese", "Japanese"}, StoredLanguageCase{"Portuguese", "English"},
          StoredLanguageCase{"ChineseTraditional", "English"}}) {
        Harness h;
        PreferenceStore::Get().SetString("language", c.stored);
        h.LoadScene("SplashScene");
        EXPECT_EQ(PreferenceStore::Get().GetString("language"), c.expected) << c.stored;
        EXPECT_EQ(LocManager::Instance()->currentLanguage(), c.expected) << c.stored;
    }
}

TEST_F(SplashControllerTest, EnergySaveGivesThirtyFramesPerSecond) {
    Harness h;
    PreferenceStore::Get().SetBool("energySave", true);
    h.LoadScene("SplashScene");
    EXPECT_EQ(platform::Time::targetFrameRate(), 30);
}

TEST_F(SplashControllerTest, RepairsWinsAndFirstGameFromHighScores) {
    Harness h;
    Highscores scores;
    HighscoreData win;
    win.gameMode = GameBoardState::GameMode::normal;
    win.isWin = true;
    win.playerDeck.character.characterName = Character::CharacterName::Rogue;
    scores.highscoreList = {win, win};
    GeneralSaveData general;
    general.hasShownTutorialIntroduction = true;
    PersistentData envelope;
    envelope.highscoresData = platform::ToJsonText(scores);
    envelope.generalSaveDataData = platform::ToJsonText(general);
    PreferenceStore::Get().SetString("persistenData", platform::ToJsonText(envelope));
    h.LoadScene("SplashScene");
    h.StepFrames(1);
    const PersistentDataManager& progress = *PersistentDataManager::Instance();
    EXPECT_EQ(progress.unlocks.listOfWinsWithCharacters,
              std::vector<Character::CharacterName>{Character::CharacterName::Rogue});
    EXPECT_TRUE(progress.generalSaveData.hasStartedFirstGame);
}

TEST_F(SplashControllerTest, WithoutHighScoresFirstGameIsLeftAsStored) {
    Harness h;
    GeneralSaveData general;
    general.hasShownTutorialIntroduction = true;
    PersistentData envelope;
    envelope.generalSaveDataData = platform::ToJsonText(general);
    PreferenceStore::Get().SetString("persistenData", platform::ToJsonText(envelope));
    h.LoadScene("SplashScene");
    EXPECT_FALSE(PersistentDataManager::Instance()->generalSaveData.hasStartedFirstGame);
}

TEST_F(SplashControllerTest, MainSceneLoadsBehindTheOverlayAtOrder350) {
    Harness h;
    h.LoadScene("SplashScene");
    LoadManager& loader = *LoadManager::Instance();
    EXPECT_TRUE(loader.isLoading());
    EXPECT_EQ(loader.overlay()->sortingOrder, 350);
    h.Advance(1.0);
    EXPECT_FALSE(loader.isLoading());
    EXPECT_EQ(loader.GetCurrentScene(), "MainScene");
    EXPECT_FALSE(loader.overlay()->activeSelf());
    EXPECT_TRUE(std::filesystem::exists(h.dataFolder()));
}

}  // namespace

namespace {

TEST_F(SplashControllerTest, StartUpInitialisesAnalyticsAndAudioVolumes) {
    Harness h;
    platform::Analytics::Reset();
    PreferenceStore::Get().SetBool("setup", true);
    PreferenceStore::Get().SetFloat("musicVolume", 0.25f);
    h.LoadScene("SplashScene");
    h.StepFrames(1);
    EXPECT_TRUE(platform::Analytics::IsInitialized());
    // The stored volumes apply once the sound bank has loaded, over the first frames.
    h.StepFrames(30);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->musicVolume, 0.25f);
    platform::Analytics::Reset();
}

}  // namespace
