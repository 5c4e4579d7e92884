#include "online/WeeklyWendlResultMenu.h"

#include <algorithm>

#include "data/PersistentDataManager.h"
#include "online/WeeklyHubRules.h"
#include "online/WeeklyServerQueries.h"
#include "online/WeeklyWendlController.h"
#include "online/WeeklyWendlResultItemController.h"
#include "platform/Button.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {

using namespace menu_widgets;

constexpr float kListHeight = 560;
constexpr float kListCentre = 20;
constexpr int kSortingOrder = 191;

std::optional<CalendarTime> StoredMonday() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? week_calendar::FromStoredText(progress->weeklyTavernWendlData.currentMonday)
                    : std::nullopt;
}

std::string Language() {
    return LocManager::Instance() ? LocManager::Instance()->currentLanguage()
                                  : std::string(LocManager::defaultLanguage);
}

}  // namespace

WeeklyBoardMenu::WeeklyBoardMenu(const char* menuName) : platform::SceneObject(menuName) {
    BuildLayout();
}

void WeeklyBoardMenu::BuildLayout() {
    MakeBlocker(*this, {0, 0, 0, 0.55f}, 0);
    canvas = MakePanel(*this, "canvas", {}, {520, 880}, 0);
    headlineText =
        MakeText(*this, "headlineText", {0, 390, 0}, 30, 0, {}, {0.98f, 0.82f, 0.36f, 1});
    headlineText->bold = true;
    headlineText->maxWidth = 480;
    erorText = MakeText(*this, "erorText", {0, kListCentre, 0}, 24, 0, {}, kDimTextColor);
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->localPosition = {0, kListCentre, 0};
    scrollUI->hitSize = {WeeklyWendlResultItemController::width + 10, kListHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    MakeSprite(*scrollUI, "listBack", {}, scrollUI->hitSize, {0.10f, 0.07f, 0.05f, 1}, 0);
    userErrorText = MakeText(*this, "userErrorText", {0, -320, 0}, 24, 0, {}, kDimTextColor);
    userResult = CreateChild<WeeklyWendlResultItemController>();
    userResult->localPosition = {0, -320, 0};
    userResult->weeklyWendlResultMenuController = this;
    closeButton = MakeButton(
        *this, "closeButton", {0, -400, 0}, {220, 56}, LocManager::GetText("button.close"), 24, 0,
        [this] { Close(); }, "weeklyBoardButton");
}

void WeeklyBoardMenu::MoveToLayer(int layer) {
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
    for (platform::Text* text : {headlineText, userErrorText, erorText}) {
        text->sortingOrder = base + 3;
    }
    scrollUI->sortingOrder = base + 1;
    if (auto* back = dynamic_cast<platform::Sprite*>(scrollUI->FindChild("listBack"))) {
        back->sortingOrder = base + 1;
    }
    for (WeeklyWendlResultItemController* row : rows) {
        row->MoveToLayer(base + 2);
    }
    userResult->MoveToLayer(base + 2);
    closeButton->SetOrder(base + 4);
}

void WeeklyBoardMenu::OpenAndLoad() {
    erorText->text = LocManager::GetText("error.loading");
    userErrorText->text = LocManager::GetText("error.loading");
    erorText->SetActive(true);
    userErrorText->SetActive(true);
    userResult->SetActive(false);
    MoveToLayer(kSortingOrder - 1);
    StartRoutine(CoLoad(), "CoLoad");
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
}

platform::Routine WeeklyBoardMenu::CoLoad() {
    const std::optional<CalendarTime> monday = StoredMonday();
    const std::string date = monday ? week_calendar::WeekDateText(*monday) : std::string{};
    weeklyTavernWendlHighscore.reset();
    co_await CoRequest(date);
    // A failed request leaves the board absent: the lines keep saying it is loading.
    if (!weeklyTavernWendlHighscore) {
        co_return;
    }
    const std::vector<WeeklyTavernWendlHighscoreData>& entries =
        weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData;
    isLoaded = true;
    if (entries.empty()) {
        erorText->text = LocManager::GetText("error.highscoreempty");
        userErrorText->text = LocManager::GetText("error.noscore");
        co_return;
    }
    erorText->SetActive(false);
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const std::string userID = progress ? progress->generalSaveData.userID : std::string{};
    const weekly_hub::RankedBoard board = weekly_hub::Rank(entries, userID);
    float y = kListHeight / 2 - WeeklyWendlResultItemController::height / 2;
    for (const weekly_hub::RankedEntry& entry : board.shown) {
        auto* row = scrollUI->content->CreateChild<WeeklyWendlResultItemController>();
        row->localPosition = {0, y, 0};
        y -= WeeklyWendlResultItemController::height;
        row->weeklyWendlResultMenuController = this;
        row->Setup(entry.rank, &entries[entry.index]);
        rows.push_back(row);
    }
    scrollUI->minY = 0;
    scrollUI->maxY =
        std::max(0.0f, static_cast<float>(rows.size()) * WeeklyWendlResultItemController::height -
                           kListHeight);
    if (board.own) {
        userResult->SetActive(true);
        userResult->Setup(board.own->rank, &entries[board.own->index]);
        userErrorText->SetActive(false);
    } else {
        userErrorText->text = LocManager::GetText("error.noscore");
    }
    MoveToLayer(kSortingOrder - 1);
}

void WeeklyBoardMenu::Close() {
    if (closing) {
        return;
    }
    closing = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}

void WeeklyWendlResultMenuController::Setup() {
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    const std::optional<CalendarTime> monday = StoredMonday();
    headlineText->text = LocManager::GetText("button.weekly") + ", " +
                         (monday ? weekly_hub::LongDateText(*monday, Language()) : std::string{});
    OpenAndLoad();
}

platform::Routine WeeklyWendlResultMenuController::CoRequest(std::string date) {
    co_await WeeklyServerQueries::Get().CoGetWeeklyWendlLeaderboard(std::move(date),
                                                                    weeklyTavernWendlHighscore);
}

void WeeklyWendlDailyResultMenu::Setup() {
    UIUtility::ToggleButtons(false, "button");
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    headlineText->text =
        LocManager::GetText("menu." + std::string(weekly_hub::WeekdayName(weekIndex))) + ", " +
        LocManager::GetText(platform::EnumName(tavern.tavernName));
    OpenAndLoad();
}

platform::Routine WeeklyWendlDailyResultMenu::CoRequest(std::string date) {
    co_await WeeklyServerQueries::Get().CoGetWeeklyWendlDailyLeaderboard(
        std::move(date), weekIndex, weeklyTavernWendlHighscore);
}
