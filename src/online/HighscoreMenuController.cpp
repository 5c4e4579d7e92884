/*
 * Builds the leaderboard screen and shows one board at a time. The constructor lays out the
 * widgets and gives AndroidHighscoreManager a set of hooks together with pointers to currentScores
 * and canRequestHighscores. Display fills in the texts and starts that manager; a board button
 * leads to RequestHighscore, which shuts the request gate and asks for the scores, and
 * DisplayHighscore turns currentScores into rows and opens the gate again. Drawing orders are set
 * in MoveToLayer, which must run again when rows are added.
 */
#include "online/HighscoreMenuController.h"

#include <algorithm>
#include <array>

#include "online/AndroidHighscoreManager.h"
#include "online/HighscoreResultItemController.h"
#include "platform/Button.h"
#include "platform/EnumNames.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {

using namespace menu_widgets;
using LeaderBoardType = HighscoreMenuController::LeaderBoardType;

// The list reaches from 200 down to -320 (-60 plus and minus 260). That leaves it below the last
// row of board buttons, whose lower edge is at 219, and above the close button, whose upper edge
// is at -367.
constexpr float kListHeight = 520;
constexpr float kListCentre = -60;
constexpr int kSortingOrder = 250;

// The names are the last part of the text keys that DisplayErrorText looks up, such as
// error.loading, so they must match the localisation keys.
const char* ErrorName(HighscoreMenuController::ErrorType type) {
    using ErrorType = HighscoreMenuController::ErrorType;
    switch (type) {
        case ErrorType::loading:
            return "loading";
        case ErrorType::authFailed:
            return "authFailed";
        case ErrorType::authFailediOS:
            return "authFailediOS";
        case ErrorType::highscoreempty:
            return "highscoreempty";
        case ErrorType::nointernet:
            return "nointernet";
        case ErrorType::leaderboardLoadFail:
            return "leaderboardLoadFail";
        case ErrorType::empty:
            return "empty";
    }
    return "loading";
}

// The board buttons' captions: short names of the nine boards.
constexpr std::array<const char*, 9> kBoardCaptionKeys{
    "button.leaderboard", "Rogue",       "FlameMage",        "FrostWarden",     "Mechanica",
    "BloodCultist",       "Necromancer", "button.cursemode", "button.challenge"};

}  // namespace

HighscoreMenuController::HighscoreMenuController() : platform::SceneObject(menuName) {
    BuildLayout();
}

void HighscoreMenuController::BuildLayout() {
    MakeBlocker(*this, {0, 0, 0, 0.55f}, 0);
    canvas = MakePanel(*this, "canvas", {}, {520, 900}, 0);
    headlineText =
        MakeText(*this, "headlineText", {0, 405, 0}, 32, 0, {}, {0.98f, 0.82f, 0.36f, 1});
    headlineText->bold = true;
    headlineText->maxWidth = 480;
    const auto& names = platform::EnumEntries<LeaderBoardType>();
    for (std::size_t i = 0; i < names.size() && i < kBoardCaptionKeys.size(); ++i) {
        // Three buttons to a row: index 5 has i % 3 = 2 and i / 3 = 1, which gives x = 160 and y =
        // 293. The division is done on whole numbers before the cast; otherwise the rows would
        // slope.
        const float x = (static_cast<float>(i % 3) - 1) * 160;
        const float y = 345 - static_cast<float>(i / 3) * 52;
        const std::string board(names[i].name);
        auto* button = MakeButton(
            *this, "board" + board, {x, y, 0}, {150, 44}, "", 16, 0,
            [this, board] { RequestHighscore(board); }, buttonTag);
        boardButtons.push_back(button);
    }
    errorText = MakeText(*this, "errorText", {0, kListCentre, 0}, 24, 0, {}, kDimTextColor);
    errorText->wrapWidth = 460;
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->localPosition = {0, kListCentre, 0};
    scrollUI->hitSize = {HighscoreResultItemController::width + 10, kListHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    MakeSprite(*scrollUI, "listBack", {}, scrollUI->hitSize, {0.10f, 0.07f, 0.05f, 1}, 0);
    closeButton = MakeButton(
        *this, "closeButton", {0, -395, 0}, {220, 56}, "", 24, 0, [this] { Close(); }, buttonTag);
    androidHighscoreManager = CreateChild<AndroidHighscoreManager>();
    // The two pointers lead to members of this menu, so the manager works on the menu's own state;
    // it is a child and must not use them after the menu is gone.
    HighscoreMenuHooks& hooks = androidHighscoreManager->menu;
    hooks.RequestHighscore = [this](const std::string& board) { RequestHighscore(board); };
    hooks.DisplayErrorText = [this](const std::string& message) {
        DisplayErrorText(message == "authFailed" ? ErrorType::authFailed
                                                 : ErrorType::leaderboardLoadFail);
    };
    hooks.DisplayHighscore = [this] { DisplayHighscore(); };
    hooks.currentScores = &currentScores;
    hooks.canRequestHighscores = &canRequestHighscores;
}

// Stacks the parts from base = layer + 1: with layer 249 the background gets 250, the list 251,
// the rows 252, the texts 253 and the buttons 254. The loop gives base to direct sprites and their
// sprite children; the parts that belong higher are set after it, so their values win.
void HighscoreMenuController::MoveToLayer(int layer) {
    const int base = layer + 1;
    for (const auto& child : children()) {
        if (auto* sprite = dynamic_cast<platform::Sprite*>(child.get())) {
            sprite->sortingOrder = base;
            for (const auto& inner : sprite->children()) {
                if (auto* body = dynamic_cast<platform::Sprite*>(inner.get())) {
                    body->sortingOrder = base;
                }
            }
        }
    }
    headlineText->sortingOrder = base + 3;
    errorText->sortingOrder = base + 3;
    scrollUI->sortingOrder = base + 1;
    if (auto* back = dynamic_cast<platform::Sprite*>(scrollUI->FindChild("listBack"))) {
        back->sortingOrder = base + 1;
    }
    for (HighscoreResultItemController* row : resultItems) {
        row->MoveToLayer(base + 2);
    }
    for (platform::Button* button : boardButtons) {
        button->SetOrder(base + 4);
    }
    closeButton->SetOrder(base + 4);
}

std::string HighscoreMenuController::Headline(LeaderBoardType type) {
    const std::string overall = LocManager::GetText("button.leaderboard");
    if (type == LeaderBoardType::highscoreOverall) {
        return overall;
    }
    const auto index = static_cast<std::size_t>(type);
    return index < kBoardCaptionKeys.size()
               ? overall + " " + LocManager::GetText(kBoardCaptionKeys[index])
               : overall;
}

void HighscoreMenuController::Display() {
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    name = menuName;
    headlineText->text = LocManager::GetText("button.leaderboard");
    closeButton->label()->text = LocManager::GetText("button.close");
    // The captions are looked up at each display, as BuildLayout leaves them empty. It made the
    // buttons in the order of the keys and no more than there are keys, so index i fits both.
    for (std::size_t i = 0; i < boardButtons.size(); ++i) {
        boardButtons[i]->label()->text = LocManager::GetText(kBoardCaptionKeys[i]);
    }
    DisplayErrorText(ErrorType::loading);
    MoveToLayer(kSortingOrder - 1);
    // Comes after the loading text, so that a message Init reports at once is not overwritten.
    androidHighscoreManager->Init();
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
}

void HighscoreMenuController::ClearRows() {
    for (HighscoreResultItemController* row : resultItems) {
        platform::Destroy(row);
    }
    // The list must not keep pointers to destroyed rows: MoveToLayer goes through it.
    resultItems.clear();
}

void HighscoreMenuController::RequestHighscore(const std::string& leaderBoardTypeString) {
    // A board on its way in keeps its place: taps meanwhile change nothing.
    if (!canRequestHighscores) {
        return;
    }
    const std::optional<LeaderBoardType> type =
        platform::EnumFromName<LeaderBoardType>(leaderBoardTypeString);
    if (!type) {
        return;
    }
    activeLeaderBoardType = *type;
    ClearRows();
    DisplayErrorText(ErrorType::loading);
    // The gate shuts before the request goes out: an answer that came at once would open it in
    // DisplayHighscore, and shutting it afterwards would block later taps.
    canRequestHighscores = false;
    headlineText->text = Headline(*type);
    const HighscoreAchievementManager* manager = HighscoreAchievementManager::Instance();
    selectedLeaderBoardID = manager ? manager->LeaderboardId(*type) : std::string{};
    // Without a manager, or before its Start has filled the identifiers, the configured list
    // supplies the same identifier by enumeration order.
    if (selectedLeaderBoardID.empty()) {
        selectedLeaderBoardID = std::string(
            HighscoreAchievementManager::ConfiguredLeaderboardIds()[static_cast<std::size_t>(
                *type)]);
    }
    androidHighscoreManager->RequestHighscores(selectedLeaderBoardID,
                                               AndroidHighscoreManager::LeaderBoardReach::global);
}

void HighscoreMenuController::DisplayHighscore() {
    ClearRows();
    if (currentScores.empty()) {
        DisplayErrorText(ErrorType::highscoreempty);
    } else {
        DisplayErrorText(ErrorType::empty);
        const std::string board(platform::EnumName(activeLeaderBoardType));
        // y is the centre of a row: the first one starts half its height below the list's top edge
        // at 260, and each next one sits a full height lower.
        float y = kListHeight / 2 - HighscoreResultItemController::height / 2;
        const std::size_t count = std::min(
            currentScores.size(), static_cast<std::size_t>(AndroidHighscoreManager::maxEntries));
        for (std::size_t i = 0; i < count; ++i) {
            const platform::LeaderboardEntry& entry = currentScores[i];
            auto* row = scrollUI->content->CreateChild<HighscoreResultItemController>();
            row->localPosition = {0, y, 0};
            y -= HighscoreResultItemController::height;
            row->highscoreMenuController = this;
            row->Setup(static_cast<int>(i) + 1, entry.score, entry.displayName, entry.playerId,
                       board);
            resultItems.push_back(row);
        }
        scrollUI->minY = 0;
        // The scroll range is what does not fit: rows adding up to 700 give 180, and anything up
        // to 520 gives 0, so a short list stays put.
        scrollUI->maxY = std::max(
            0.0f, static_cast<float>(resultItems.size()) * HighscoreResultItemController::height -
                      kListHeight);
        scrollUI->content->localPosition = {0, 0, 0};
        // The new rows get their place in the drawing order only here.
        MoveToLayer(kSortingOrder - 1);
    }
    canRequestHighscores = true;
}

void HighscoreMenuController::DisplayErrorText(ErrorType type) {
    errorText->SetActive(true);
    if (type == ErrorType::empty) {
        errorText->SetActive(false);
        errorText->text.clear();
        return;
    }
    errorText->text = LocManager::GetText(std::string("error.") + ErrorName(type));
}

void HighscoreMenuController::Close() {
    // A second tap during the closing movement must not start another one.
    if (closing) {
        return;
    }
    closing = true;
    ClearRows();
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}
