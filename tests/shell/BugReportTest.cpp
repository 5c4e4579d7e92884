/*
 * Checks the bug report from the exported save text to the form that arrives at a local HTTP
 * server. The fixture prepares a stored run, directs the report host and the connection probe to
 * that server through preferences, and gives it replies. Send() then types a text, triggers the
 * upload and steps until the menu reports that it has finished, after which the tests inspect the
 * received requests, the log and the menu. The last test covers the character limit of the text
 * field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/PersistentDataManager.h"
#include "data/RunEnumerations.h"
#include "data/SharedRecordJson.h"
#include "online/InternetUtility.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/TextField.h"
#include "run/StoredRun.h"
#include "shell/ExportSaveGameMenuController.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"

namespace {

using GameMode = RunEnumerations::GameMode;
using testing_support::Harness;
using testing_support::LocalHttpServer;
using testing_support::LogCapture;

// Used both to register the server's reply and to count reports, so the two cannot drift apart.
constexpr const char* kReportPath = "/Tarnwick/BugReporter.php";

class BugReport : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: it returns the progress object that the following lines fill in.
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        // Distinctive values, so that a plain text search of the export can show whether either
        // one slipped in.
        progress->generalSaveData.userID = "player-id-4711";
        progress->generalSaveData.userName = "SecretName";
        auto& store = platform::PreferenceStore::Get();
        // These keys are read from the preferences, so a test can redirect the report or the probe
        // by overwriting one of them before it sends.
        store.SetString(ExportSaveGameMenuController::hostKey, server.base());
        store.SetString(InternetUtility::probeAddressKey, server.base() + "/probe");
        // This text ends up in front of the player's description, as in "build-77 - it broke".
        store.SetString("internal", "build-77");
        server.Reply("/probe", 200, "hello");
        server.Reply(kReportPath, 200, "RESULT_OK");
    }

    ExportSaveGameMenuController* OpenMenu() {
        auto* menu =
            platform::SceneManager::Get().sceneRoot().CreateChild<ExportSaveGameMenuController>();
        menu->Setup();
        h.Advance(1.1);
        return menu;
    }

    // Sends with the text typed in and steps until the upload has ended and the menu closed.
    void Send(ExportSaveGameMenuController& menu, const std::string& text) {
        menu.textField->text = text;
        menu.Copy();
        // Poll lets the HTTP client make progress and the frame lets the menu react, so both are
        // needed in each round. The flag is also set when nothing is sent, so the helper serves
        // those cases too.
        while (!menu.uploadFinished) {
            platform::HttpClient::Get().Poll();
            h.StepFrames(1);
        }
    }

    // Counts by path, which leaves out the requests to the connection probe.
    int Reports() const {
        int reports = 0;
        for (const auto& request : server.received()) {
            reports += request.path == kReportPath ? 1 : 0;
        }
        return reports;
    }

    Harness h;
    LocalHttpServer server;
    PersistentDataManager* progress = nullptr;
};

TEST_F(BugReport, TheExportHoldsTheFourTextsInOrderAndNoPlayerIdentity) {
    const std::string exported = ExportSaveGameMenuController::BuildExport(*progress);
    const auto json = platform::ParseJson(exported, "export");
    ASSERT_TRUE(json && json->is_object());
    // The order is checked by positions in the raw text, since looking up keys in the parsed
    // object would not reveal it.
    EXPECT_LT(exported.find("\"currentGameState\""), exported.find("\"currentTaverns\""));
    EXPECT_LT(exported.find("\"currentTaverns\""), exported.find("\"currentPlayerDeck\""));
    EXPECT_LT(exported.find("\"currentPlayerDeck\""), exported.find("\"currentPlayerEquipment\""));
    EXPECT_EQ(json->size(), 4u);
    // Each of the four values is itself a string holding JSON, so the game state is parsed a
    // second time before the comparison. The other three are compared as text.
    EXPECT_EQ(nlohmann::json::parse(json->at("currentGameState").get<std::string>()),
              platform::ToJson(progress->normalGameData.gameState));
    EXPECT_EQ(json->at("currentTaverns"), platform::ToJsonText(progress->currentTaverns));
    EXPECT_EQ(json->at("currentPlayerDeck"), platform::ToJsonText(progress->currentPlayerDeck));
    EXPECT_EQ(json->at("currentPlayerEquipment"),
              platform::ToJsonText(progress->currentPlayerEquipment));
    EXPECT_EQ(exported.find("player-id-4711"), std::string::npos);
    EXPECT_EQ(exported.find("SecretName"), std::string::npos);
}

struct ModeCase {
    std::string name;
    GameMode mode;
};

// Combines the fixture's server and stored run with a parameter; WithParamInterface is used
// because BugReport already derives from the test base class.
class BugReportModes : public BugReport, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BugReportModes, TheSnapshotIsTheCurrentModes) {
    progress->currentGameMode = GetParam().mode;
    auto snapshot = std::make_shared<GameState>();
    // A recognisable turn number tells this snapshot from a newly made state.
    snapshot->turnCounter = 41;
    // All three places are emptied first, so an export that reads the wrong one gives "null" and
    // fails.
    progress->weeklyTavernWendlData.gameState.reset();
    progress->endlessGameData.gameState.reset();
    progress->normalGameData.gameState.reset();
    switch (GetParam().mode) {
        case GameMode::weekly:
            progress->weeklyTavernWendlData.gameState = snapshot;
            break;
        case GameMode::endless:
            progress->endlessGameData.gameState = snapshot;
            break;
        // Normal and cursed share the normal slot. The tutorial case fills it as well, which shows
        // that its export stays empty even though a snapshot is there.
        default:
            progress->normalGameData.gameState = snapshot;
            break;
    }
    const auto json =
        platform::ParseJson(ExportSaveGameMenuController::BuildExport(*progress), "export");
    ASSERT_TRUE(json);
    const std::string state = json->at("currentGameState");
    if (GetParam().mode == GameMode::tutorial) {
        EXPECT_EQ(state, "");
    } else {
        // As the save stores it: its keys in their fixed order.
        EXPECT_EQ(nlohmann::json::parse(state), platform::ToJson(snapshot));
        // Looks at the start of the raw text because comparing parsed objects does not depend on
        // the order of the keys.
        EXPECT_TRUE(state.starts_with("{\"deck\":[],\"discard\":[],")) << state.substr(0, 80);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BugReportModes,
                         ::testing::Values(ModeCase{"Tutorial", GameMode::tutorial},
                                           ModeCase{"Normal", GameMode::normal},
                                           ModeCase{"Cursed", GameMode::cursed},
                                           ModeCase{"Weekly", GameMode::weekly},
                                           ModeCase{"Endless", GameMode::endless}),
                         [](const auto& p) { return p.param.name; });

TEST_F(BugReport, AModeWithoutSnapshotExportsNull) {
    progress->currentGameMode = GameMode::endless;
    progress->endlessGameData.gameState.reset();
    const auto json =
        platform::ParseJson(ExportSaveGameMenuController::BuildExport(*progress), "export");
    ASSERT_TRUE(json);
    // This is the four-letter text "null" inside a string, different from the empty string that
    // the tutorial mode exports.
    EXPECT_EQ(json->at("currentGameState"), "null");
}

TEST_F(BugReport, SendingPostsTheFormToTheReportAddressAndCloses) {
    ExportSaveGameMenuController* menu = OpenMenu();
    // A checked reference that turns false when the menu is removed; the plain pointer could not
    // be tested for that.
    platform::ObjectRef<ExportSaveGameMenuController> ref(menu);
    LogCapture log;
    Send(*menu, "The boss never came & the 3rd card froze");
    const auto received = server.received();
    // Guards the call to back() below, and the report is expected to be the last request, after
    // the probe.
    ASSERT_EQ(Reports(), 1);
    const auto& report = received.back();
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(report.userAgent, ExportSaveGameMenuController::userAgent);
    EXPECT_EQ(report.form.at("action"), "report");
    EXPECT_EQ(report.form.at("savegamedata"), menu->saveGameData);
    // The ampersand separates fields in a posted form, so finding it intact shows that the
    // description was encoded before sending.
    EXPECT_EQ(report.form.at("bugdescription"),
              "build-77 - The boss never came & the 3rd card froze");
    EXPECT_TRUE(log.Contains("Report Uploaded."));
    EXPECT_TRUE(log.Contains("RESULT_OK"));
    EXPECT_FALSE(menu->isOpen);
    // The menu counts as closed at once but exists until its slide has ended, which is why
    // saveGameData can still be read above.
    h.Advance(1.5);
    EXPECT_FALSE(ref) << "the menu slid away and was removed";
}

TEST_F(BugReport, TheDescriptionIsCapped) {
    ExportSaveGameMenuController* menu = OpenMenu();
    // Three times the limit, so the text is certain to be cut.
    const std::string longText(3 * ExportSaveGameMenuController::maxDescriptionCharacters, 'x');
    Send(*menu, longText);
    ASSERT_EQ(Reports(), 1);
    const std::string sent = server.received().back().form.at("bugdescription");
    // The limit applies to the typed text alone: the 11 characters of "build-77 - " come on top of
    // it.
    EXPECT_EQ(sent, "build-77 - " +
                        std::string(ExportSaveGameMenuController::maxDescriptionCharacters, 'x'));
}

// A case in which the menu closes with no report; logLine is null where no message is expected.
struct NothingSentCase {
    std::string name;
    std::string text;
    bool offline;
    const char* logLine;
};

class BugReportNothingSent : public BugReport,
                             public ::testing::WithParamInterface<NothingSentCase> {};

TEST_P(BugReportNothingSent, ClosesWithoutPosting) {
    if (GetParam().offline) {
        // This server is destroyed at the end of the block, so its address no longer answers and
        // the probe fails. The fixture's server keeps running and would record a report if one
        // were sent.
        LocalHttpServer gone;
        platform::PreferenceStore::Get().SetString(InternetUtility::probeAddressKey,
                                                   gone.base() + "/probe");
    }
    ExportSaveGameMenuController* menu = OpenMenu();
    LogCapture log;
    Send(*menu, GetParam().text);
    EXPECT_EQ(Reports(), 0);
    EXPECT_FALSE(menu->isOpen);
    if (GetParam().logLine) {
        EXPECT_TRUE(log.Contains(GetParam().logLine));
    }
    // Empty text ends the attempt before the connection is checked, so not a single request
    // arrives.
    if (GetParam().text.empty()) {
        EXPECT_TRUE(server.received().empty()) << "not even the probe is asked";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BugReportNothingSent,
                         ::testing::Values(NothingSentCase{"EmptyText", "", false, nullptr},
                                           NothingSentCase{"Offline", "it broke", true,
                                                           "no internet"}),
                         [](const auto& p) { return p.param.name; });

TEST_F(BugReport, AFailingServerIsLoggedAndTheMenuStillCloses) {
    server.Reply(kReportPath, 500, "oops");
    ExportSaveGameMenuController* menu = OpenMenu();
    LogCapture log;
    Send(*menu, "it broke");
    // The request did reach the server; the 500 status is what turns it into an error, and the
    // success message must then be missing.
    EXPECT_EQ(Reports(), 1);
    EXPECT_TRUE(log.Contains("upload error"));
    EXPECT_FALSE(log.Contains("Report Uploaded."));
    EXPECT_FALSE(menu->isOpen);
}

TEST_F(BugReport, TheReportAddressIsRefusedWhenItIsNotHttps) {
    // The probe still points to the local server, so the attempt is not stopped for lack of a
    // connection. It ends at the report address and is logged like any other failed upload.
    platform::PreferenceStore::Get().SetString(ExportSaveGameMenuController::hostKey,
                                               "http://bugs.example");
    ExportSaveGameMenuController* menu = OpenMenu();
    LogCapture log;
    Send(*menu, "it broke");
    EXPECT_EQ(Reports(), 0);
    EXPECT_TRUE(log.Contains("upload error"));
}

TEST(BugReportField, TypedTextGoesToTheFocusedFieldWithinItsLimit) {
    Harness h;
    auto* field = platform::SceneManager::Get().sceneRoot().CreateChild<platform::TextField>();
    field->maxCharacters = 4;
    h.StepFrames(1);
    field->focused = true;
    // Five characters but six bytes in UTF-8, since the accented letter takes two. A limit of four
    // characters keeps five bytes; counting bytes would lose one letter more.
    platform::TextField::TypeText("h\u00e9llo");
    h.StepFrames(1);
    EXPECT_EQ(field->text, "h\u00e9ll");
    // Press and release each get a frame of their own, and the pair removes exactly one character.
    platform::Input::Get().InjectKeyDown(platform::Input::Key::Backspace);
    h.StepFrames(1);
    platform::Input::Get().InjectKeyUp(platform::Input::Key::Backspace);
    h.StepFrames(1);
    EXPECT_EQ(field->text, "h\u00e9l");
    // Three letters of two bytes each, capped at 2, leave two whole letters, or four bytes.
    EXPECT_EQ(platform::TextField::Capped("\u00e9\u00e9\u00e9", 2), "\u00e9\u00e9")
        << "a character is never cut in half";
}

}  // namespace
