/*
 * Asks the player for a name and stores a cleaned form of it. Awake builds the widgets, Display
 * opens the popup, and the button or Return starts CoConfirm, which cleans the text, waits for a
 * player id in setup mode, saves the name and hides the popup. isOpen lets a single answer
 * through. isDone goes up when the popup is confirmed or closed, whether or not a name was stored.
 */
#include "online/UsernameMenuController.h"

#include <string>

#include "data/PersistentDataManager.h"
#include "online/HttpOnlineTransport.h"
#include "online/InternetUtility.h"
#include "online/PlayerNames.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/TextField.h"
#include "platform/Time.h"
#include "shell/BackButtonController.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/StandInMenu.h"
#include "view/UIUtility.h"

namespace {

constexpr int kPopupOrder = 151;
constexpr platform::Vector2 kPopupSize{1000, 640};
// Names on the boards stay short; the cleaning only ever shortens what was typed.
constexpr std::size_t kMaxTypedCharacters = 24;

}  // namespace

void UsernameMenuController::Awake() {
    using namespace menu_widgets;
    canvas = MakePanel(*this, "canvas", {}, kPopupSize, kPopupOrder);
    descText = MakeText(*canvas, "descText", {0, 190, 0}, 52, kPopupOrder + 2);
    descText->wrapWidth = kPopupSize.x - 80;
    textInput = canvas->CreateChild<platform::TextField>("textInput");
    textInput->localPosition = {0, 10, 0};
    textInput->SetSize({760, 120}, 56);
    textInput->maxCharacters = kMaxTypedCharacters;
    okButton = MakeButton(
        *canvas, "okButton", {0, -190, 0}, {400, 130}, "", 50, kPopupOrder + 2,
        [this] { Confirm(); }, "menuButton");
    okButton->SetColors(kAccentButtonColor, kTextColor);
    okButtonText = okButton->label();
    // The popup has its own utility, and so its own request flags for CoConfirm to wait on.
    internetUtility = CreateChild<InternetUtility>();
    internetUtility->transport = online_transport::Shared();
    internetUtility->serverBaseUrl = online_settings::ServerBaseUrl();
    internetUtility->probeUrl = online_settings::ProbeUrl();
}

void UsernameMenuController::Display(UserNameMenuType type) {
    name = "UsernameMenu";
    // The handler is given a plain SceneObject, so the casts find out which kind of menu carries
    // the name; any other kind is left alone.
    BackButtonController::SetCloseOperation("UsernameMenu", [](platform::SceneObject& menu) {
        if (auto* popup = dynamic_cast<UsernameMenuController*>(&menu)) {
            popup->Close();
        } else if (auto* standIn = dynamic_cast<StandInMenu*>(&menu)) {
            // A stand-in under the same name still closes as the stand-ins do.
            standIn->Close();
        }
    });
    isOpen = true;
    openedFrame = platform::Time::frameCount();
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    MoveToLayer(kPopupOrder - 1);
    userNameMenuType = type;
    descText->text =
        MenuText(type == UserNameMenuType::change ? "username.change" : "username.setup");
    okButtonText->text = MenuText("button.ok");
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // The stored name is shown only as a placeholder and the text itself starts empty. Confirming
    // without typing therefore counts as an empty name, not as the name shown.
    textInput->placeholder = progress ? progress->generalSaveData.userName : std::string();
    textInput->text.clear();
    textInput->focused = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true), "CoToggleDisplay");
}

// Layer 150 puts the panel at 151 and its contents at 153, so they stay above it wherever the
// popup is moved.
void UsernameMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    canvas->sortingOrder = order;
    descText->sortingOrder = order + 2;
    textInput->SetOrder(order + 2);
    okButton->SetOrder(order + 2);
}

void UsernameMenuController::Update() {
    // Return confirms as the OK button does.
    if (isOpen && openedFrame != platform::Time::frameCount() &&
        platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        Confirm();
    }
}

void UsernameMenuController::Confirm() {
    if (!isOpen) {
        return;
    }
    // Needs a routine because setup mode waits for the server's answer.
    StartRoutine(CoConfirm(), "CoConfirm");
}

platform::Routine UsernameMenuController::CoConfirm() {
    // One confirmation at a time: the OK button stays idle while the id is asked.
    isOpen = false;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // Copied before the wait, so typing while the id is being asked for changes nothing.
    const std::string typed = textInput->text;
    std::string cleaned;
    if (typed.empty()) {
        platform::Log::Message("empty");
    } else {
        // "Red Fox 7!" becomes "RedFox7", while the stored name typed again unchanged is kept as
        // it is.
        cleaned = player_names::CleanedName(
            typed, progress ? progress->generalSaveData.userName : std::string());
    }
    bool store = true;
    if (userNameMenuType == UserNameMenuType::setup) {
        // The wait relies on RequestUserID raising requestingUserID before it returns; with the
        // flag still down, the wait would end at once.
        internetUtility->RequestUserID();
        co_await platform::WaitUntil{[this] { return !internetUtility->requestingUserID; }};
        // A failed request stores no name, but the popup still finishes and hides.
        store = internetUtility->requestingUserIDhasSucceeded;
    }
    // Looked up again because the store may have changed or gone during the wait.
    progress = PersistentDataManager::Instance();
    if (store && progress) {
        // Read after the wait, so an empty name is built from the id the store holds by then:
        // "a1b2" gives "Player_a1b2".
        progress->generalSaveData.userName =
            player_names::NameToStore(cleaned, progress->generalSaveData.userID);
        progress->Save(false, false);
    }
    isDone = true;
    Hide();
}

// Stores nothing. CoConfirm has already cleared isOpen, so closing cannot cut in while the id is
// being asked for.
void UsernameMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    isDone = true;
    Hide();
}

void UsernameMenuController::Hide() {
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}
