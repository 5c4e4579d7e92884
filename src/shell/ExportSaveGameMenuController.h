#pragma once

#include <string>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
class TextField;
}  // namespace platform

class InternetUtility;
class PersistentDataManager;

// The bug report of a run: the player describes the fault in a text field and sends it with
// an export of the current run (its snapshot, taverns, deck and equipment) to the report
// address. The outcome only goes to the log; the menu closes in every case.
class ExportSaveGameMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "ExportSaveGameMenu";
    // The preference holding the report host (scheme and host name, no path).
    static constexpr const char* hostKey = "bugReportHost";
    static constexpr const char* defaultHost = "https://bugs.tarnwick.example";
    static constexpr const char* reportPath = "/Tarnwick/BugReporter.php";
    static constexpr const char* userAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:69.0) Gecko/20100101 Firefox/69.0";
    // The description is cut to this many characters.
    static constexpr std::size_t maxDescriptionCharacters = 1000;
    static constexpr double uploadTimeoutSeconds = 20;

    ExportSaveGameMenuController();

    platform::Text* descText = nullptr;
    platform::Text* buttonText = nullptr;
    platform::TextField* textField = nullptr;
    platform::Button* sendButton = nullptr;
    InternetUtility* internetUtility = nullptr;
    // The export, taken at set-up.
    std::string saveGameData;
    // The player's description, read at sending.
    std::string bugReport;
    bool isOpen = false;
    // The upload has ended (sent or not); for whoever watches the menu.
    bool uploadFinished = false;

    void Setup();
    // The send button: an empty description closes at once, else the report is uploaded.
    void Copy();
    platform::Routine CoUploadReport();
    void Close();
    void MoveToLayer(int layer);

    // The four texts of the current run in one JSON object: "currentGameState" (the mode's
    // snapshot; "" in the tutorial, null without one), "currentTaverns", "currentPlayerDeck",
    // "currentPlayerEquipment", each value a JSON text.
    static std::string BuildExport(const PersistentDataManager& progress);
    // The report address from the setting.
    static std::string ReportUrl();

private:
    platform::Sprite* panel = nullptr;
};
