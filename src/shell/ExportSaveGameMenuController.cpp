/*
 * Collects a bug description and posts it with a JSON export of the current run. Setup takes the
 * export when the menu opens, so the report holds the run as it was then, not as it is at sending.
 * The send button calls Copy, which either closes at once or starts CoUploadReport; that routine
 * checks the connection, posts the form and closes the menu whatever the outcome. isOpen guards
 * Copy and Close against calls on a closed menu.
 */
#include "shell/ExportSaveGameMenuController.h"

#include <nlohmann/json.hpp>

#include "data/PersistentDataManager.h"
#include "data/RecordJsonText.h"
#include "data/SharedRecordJson.h"
#include "online/InternetUtility.h"
#include "platform/Button.h"
#include "platform/HttpClient.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/TextField.h"
#include "run/GameBoardState.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "shell/RunMenus.h"

namespace {

// A JSON text as a string value of the outer object.
void AppendMember(std::string& out, const char* key, const std::string& jsonText) {
    // More than the opening brace means a member is already there, so a comma has to come first.
    if (out.size() > 1) {
        out += ',';
    }
    out += nlohmann::json(key).dump();
    out += ':';
    // The JSON text is escaped once more and becomes a string: {"a":1} is written as "{\"a\":1}".
    // A reader has to parse each value a second time. The replace handler substitutes invalid
    // UTF-8, where the default handler would throw.
    out += nlohmann::json(jsonText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

ExportSaveGameMenuController::ExportSaveGameMenuController() : platform::SceneObject(menuName) {
    panel = menu_widgets::MakePanel(*this, "panel", {}, {480, 520}, 0);
    panel->raycastTarget = true;
    // Makes the hit area match the drawn panel.
    panel->hitSize = panel->size;
    descText = menu_widgets::MakeText(*this, "descText", {0, 165, 0}, 21, 0);
    descText->wrapWidth = 420;
    descText->bold = true;
    textField = CreateChild<platform::TextField>("textField");
    textField->localPosition = {0, 10, 0};
    textField->maxCharacters = maxDescriptionCharacters;
    sendButton = run_menus::MakeMenuButton(*this, "sendButton", {0, -190, 0}, {300, 64}, 24);
    sendButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
    sendButton->onClick = [this] { Copy(); };
    buttonText = sendButton->label();
    internetUtility = CreateChild<InternetUtility>();
}

// Picks the snapshot by game mode, then writes the four members in a fixed order. Normal and
// cursed runs share one snapshot, while the tutorial leaves the text empty.
std::string ExportSaveGameMenuController::BuildExport(const PersistentDataManager& progress) {
    using Mode = GameBoardState::GameMode;
    std::string gameState;
    switch (progress.currentGameMode) {
        case Mode::tutorial:
            break;
        case Mode::weekly:
            gameState = record_json::JsonText(progress.weeklyTavernWendlData.gameState);
            break;
        case Mode::endless:
            gameState = record_json::JsonText(progress.endlessGameData.gameState);
            break;
        case Mode::normal:
        case Mode::cursed:
            gameState = record_json::JsonText(progress.normalGameData.gameState);
            break;
    }
    std::string out = "{";
    AppendMember(out, "currentGameState", gameState);
    AppendMember(out, "currentTaverns", platform::ToJsonText(progress.currentTaverns));
    AppendMember(out, "currentPlayerDeck", platform::ToJsonText(progress.currentPlayerDeck));
    AppendMember(out, "currentPlayerEquipment",
                 platform::ToJsonText(progress.currentPlayerEquipment));
    out += '}';
    return out;
}

std::string ExportSaveGameMenuController::ReportUrl() {
    std::string host = platform::PreferenceStore::Get().GetString(hostKey, defaultHost);
    // reportPath brings its own leading slash, so all trailing slashes of the host are dropped; a
    // host ending in "//" loses both.
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host + reportPath;
}

void ExportSaveGameMenuController::Setup() {
    run_menus::SetCanTap(false);
    SetParent(run_menus::RunMenuParent());
    name = menuName;
    run_menus::PlaceHidden(*this);
    descText->text = LocManager::GetText("report.headline");
    buttonText->text = LocManager::GetText("button.report");
    textField->placeholder = LocManager::GetText("report.placeholder");
    textField->text.clear();
    uploadFinished = false;
    MoveToLayer(200);
    if (const PersistentDataManager* progress = PersistentDataManager::Instance()) {
        saveGameData = BuildExport(*progress);
    }
    platform::Log::Message("bug report export: {}", saveGameData);
    isOpen = true;
    run_menus::ToggleDisplay(this, true, true);
}

// Cuts the description to the limit before testing it. An empty one still sets uploadFinished, so
// whoever waits for that flag is released although nothing was sent.
void ExportSaveGameMenuController::Copy() {
    if (!isOpen) {
        return;
    }
    bugReport = platform::TextField::Capped(textField->text, maxDescriptionCharacters);
    if (bugReport.empty()) {
        uploadFinished = true;
        Close();
        return;
    }
    // The menu stays open during the upload, so isOpen alone would let a second tap start another
    // one.
    sendButton->interactable = false;
    StartRoutine(CoUploadReport(), "CoUploadReport");
}

platform::Routine ExportSaveGameMenuController::CoUploadReport() {
    // Raised before the check starts, so that the loop below waits for this check and does not
    // pass on a false left from before.
    internetUtility->checkingInternetConnection = true;
    internetUtility->CheckInternetConnection();
    while (internetUtility->checkingInternetConnection) {
        co_await platform::NextFrame{};
    }
    if (internetUtility->hasInternetConnection) {
        platform::HttpRequest request;
        request.method = platform::HttpRequest::Method::Post;
        request.url = ReportUrl();
        request.timeoutSeconds = uploadTimeoutSeconds;
        const std::string build = platform::PreferenceStore::Get().GetString("internal");
        // The description is prefixed with the stored "internal" preference and " - ".
        request.form = {{"action", "report"},
                        {"savegamedata", saveGameData},
                        {"bugdescription", build + " - " + bugReport}};
        request.headers = {{"User-Agent", userAgent}};
        auto& client = platform::HttpClient::Get();
        const auto response = client.Send(std::move(request));
        // The routine gives way here until the client is done. The lambda may capture by
        // reference, because client and response live in the routine's frame across the wait.
        co_await platform::WaitUntil{[&] { return client.IsDone(response); }};
        if (response->succeeded()) {
            platform::Log::Message("Report Uploaded.");
            platform::Log::Message("{}", response->body);
        } else {
            platform::Log::Error("upload error");
        }
    } else {
        platform::Log::Error("no internet");
    }
    // Reached after success, a failed upload and a missing connection alike; only the log tells
    // them apart.
    uploadFinished = true;
    Close();
}

void ExportSaveGameMenuController::Close() {
    if (!isOpen) {
        return;
    }
    // Cleared first, so a repeated call does not restore the camera and taps twice.
    isOpen = false;
    run_menus::PanCamera(true);
    run_menus::SetCanTap(true);
    run_menus::ToggleDisplay(this, false, true);
}

// Layer 200 puts the panel and its body at 201 and the text, field and button at 203. The body is
// a separate sprite and has to be moved along with the panel.
void ExportSaveGameMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    panel->sortingOrder = order;
    if (auto* body = panel->FindChild("body")) {
        static_cast<platform::Sprite*>(body)->sortingOrder = order;
    }
    descText->sortingOrder = order + 2;
    textField->SetOrder(order + 2);
    sendButton->SetOrder(order + 2);
}
