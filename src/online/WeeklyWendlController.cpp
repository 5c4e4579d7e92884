/*
 * Runs the weekly hub: it lays out the scene in the constructor, then CoStart checks the build,
 * shows the stored week, asks the server for the date and the player's rows, and sets up the
 * cards. The rows of all players are fetched by a second routine beside it, with its own flags to
 * tell when they are in. The popups are children of the hub, and PopupIsOpen keeps the equipment
 * view and the leaderboard from opening over another one. StartWeeklyTavern writes the chosen day
 * into the saved week and loads the game scene.
 */
#include "online/WeeklyWendlController.h"

#include <algorithm>
#include <ctime>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "online/WeeklyHubRules.h"
#include "online/WeeklyServerQueries.h"
#include "online/WeeklyVersionMenuController.h"
#include "online/WeeklyWendlManager.h"
#include "online/WeeklyWendlMenuItemController.h"
#include "online/WeeklyWendlResultMenu.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using namespace menu_widgets;
using platform::Color;
using CharacterName = Character::CharacterName;

// Layout numbers below are in reference units; the frame scales them to the view's height.
constexpr float kScale = UIUtility::viewHeight / UIUtility::referenceHeight;
constexpr float kListHeight = 1500;
constexpr float kListCentre = -330;
constexpr float kCardPitch = 330;
constexpr int kLoadLayer = 350;

WeeklyWendlController* instance = nullptr;

// An object of the scene with that name, open or on its way out.
bool SceneHolds(const platform::SceneObject& object, std::string_view name) {
    for (const auto& child : object.children()) {
        // The name of an object being destroyed no longer counts, but its children are still
        // searched. The object passed in is not tested itself.
        if ((child->name == name && !child->isBeingDestroyed()) || SceneHolds(*child, name)) {
            return true;
        }
    }
    return false;
}

// Our figures all share one size, so the Necromancer's deep offset, made for a much taller
// figure, would sink him half behind the Equipment button; no figure stands lower than this.
constexpr float kLowestFigureHeight = -130;

// Heights are offsets from characterAnchor. The switch has no default, so a name without a case
// falls through to 0.
float FigureHeight(CharacterName name) {
    switch (name) {
        case CharacterName::Rogue:
            return 40;
        case CharacterName::FlameMage:
            return -50;
        case CharacterName::FrostWarden:
            return 50;
        case CharacterName::Mechanica:
            return -130;
        case CharacterName::BloodCultist:
            return -120;
        case CharacterName::Necromancer:
            return -450;
    }
    return 0;
}

}  // namespace

WeeklyWendlController::WeeklyWendlController() : platform::SceneObject("WeeklyWendlController") {
    // The newest hub becomes the instance, even if an older one still exists.
    instance = this;
    BuildLayout();
}

WeeklyWendlController* WeeklyWendlController::Instance() {
    return instance;
}

void WeeklyWendlController::OnDestroy() {
    // When a newer hub has already taken over, the older one's destruction must not clear its
    // pointer.
    if (instance == this) {
        instance = nullptr;
    }
}

CalendarTime WeeklyWendlController::DeviceNow() {
    // A clock set in deviceClock replaces the system's time altogether.
    if (deviceClock) {
        return deviceClock();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CalendarTime time;
    // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return time;
}

void WeeklyWendlController::BuildLayout() {
    frame = CreateChild<platform::SceneObject>("frame");
    // Everything placed under the frame inherits this scale; the popups are children of the hub
    // itself and do not.
    frame->localScale = {kScale, kScale, 1};
    MakeSprite(*frame, "background", {}, {4000, 4000}, {0.10f, 0.07f, 0.06f, 1}, 0);
    MakeSprite(*frame, "wall", {0, 700, 0}, {1400, 760}, {0.17f, 0.11f, 0.07f, 1}, 1);
    characterNameText = MakeText(*frame, "characterNameText", {200, 900, 0}, 80, 5);
    characterNameText->bold = true;
    weekText = MakeText(*frame, "weekText", {200, 720, 0}, 52, 5, {}, kDimTextColor);
    backButton = MakeButton(*frame, "backButton", {-470, 1040, 0}, {260, 110},
                            LocManager::GetText("button.back"), 44, 40, [this] { Back(); });
    leaderboardButton = MakeButton(*frame, "leaderboardButton", {330, 500, 0}, {520, 120},
                                   LocManager::GetText("button.leaderboard"), 44, 40,
                                   [this] { DisplayHighscore(); });
    leaderboardButton->SetColors(kAccentButtonColor, kTextColor);
    equipmentButton = MakeButton(*frame, "equipmentButton", {-330, 500, 0}, {520, 120},
                                 LocManager::GetText("button.equipment"), 44, 40,
                                 [this] { DisplayPlayerEquipment(); });
    characterAnchor = frame->CreateChild<platform::SceneObject>("characterAnchor");
    characterAnchor->localPosition = {-420, 800, 0};
    characterAnchor->localScale = {0.55f, 0.55f, 1};
    characterImage = MakeSprite(*characterAnchor, "characterImage", {0, 160, 0}, {260, 360},
                                {0.30f, 0.22f, 0.16f, 1}, 4);
    contentAnchor = frame->CreateChild<platform::SceneObject>("contentAnchor");
    contentAnchor->localPosition = {0, kListCentre, 0};
    MakePanel(*contentAnchor, "listPanel", {},
              {WeeklyWendlMenuItemController::width + 50, kListHeight + 40}, 2);
    scrollUI = contentAnchor->CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->hitSize = {WeeklyWendlMenuItemController::width, kListHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->sortingOrder = 10;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    for (int i = 0; i < 5; ++i) {
        auto* card = scrollUI->content->CreateChild<WeeklyWendlMenuItemController>();
        // Cards are centred on these heights, from the top down: 1500 / 2 - 330 / 2 = 585 for the
        // first, then 255, -75, -405 and -735.
        card->localPosition = {0, kListHeight / 2 - kCardPitch / 2 - kCardPitch * i, 0};
        card->weeklyWendlController = this;
        weeklyMenuItems.push_back(card);
        auto* image = MakeSprite(*card, "tavernImage", {-420, 0, 0}, {230, 200}, Color::White(),
                                 WeeklyWendlMenuItemController::baseOrder + 1);
        // The picture stays hidden until CoStart has a texture for it; otherwise an empty white
        // sprite would show.
        image->SetActive(false);
        // Pictures and cards are added in step, so one index means the same day in both lists.
        tavernImages.push_back(image);
    }
    scrollUI->minY = 0;
    // Five cards need 5 * 330 = 1650 units and the list shows 1500, which leaves 150 to scroll.
    // The max keeps the range from turning negative if the cards ever fit.
    scrollUI->maxY = std::max(0.0f, kCardPitch * 5 - kListHeight);
}

void WeeklyWendlController::Start() {
    UIController::FitCamera();
    StartRoutine(CoStart(), "CoStart");
}

void WeeklyWendlController::Update() {
    UIController::FitCamera();
    if (leaderboardRests) {
        // Repeated on each update so that the button rests again even if other code has made it
        // interactable.
        leaderboardButton->interactable = false;
    }
}

// The text is empty until CoStart has read the stored Monday, so requests that need the date must
// come after that.
std::string WeeklyWendlController::WeekDate() const {
    return currentMonday ? week_calendar::WeekDateText(*currentMonday) : std::string{};
}

// Searches the whole scene by object name, not just the hub's children, because a menu may hang
// elsewhere. A new popup of the hub must be added to this list to block the others.
bool WeeklyWendlController::PopupIsOpen() const {
    for (const char* menu :
         {"UsernameMenu", WeeklyWendlDailyResultMenu::menuName,
          WeeklyWendlResultMenuController::menuName, WeeklyVersionMenuController::menuName,
          "TavernMapDetailMenu", EquipmentMenuController::viewTemplate}) {
        if (SceneHolds(platform::SceneManager::Get().sceneRoot(), menu)) {
            return true;
        }
    }
    return false;
}

platform::Routine WeeklyWendlController::CoStart() {
    // 1. Music.
    if (AudioManager* audio = AudioManager::Instance()) {
        using Music = AudioManager::MusicEvent;
        audio->PlayMusicEvent(Music::TorchLoop, true);
        audio->StartRoutine(audio->CoToggleTheme(false), "CoToggleTheme");
        audio->ChangeVolumeForMusicEvent(Music::TitleTheme, 0.7f);
    }
    // 2. A tall screen has room for the list further down.
    if (UIUtility::IsTallScreen()) {
        contentAnchor->localPosition.y -= 300;
        scrollUI->hitSize.y += 300;
    }
    // 3. The overlay stays while the hub asks the server.
    if (LoadManager* loader = LoadManager::Instance()) {
        co_await loader->CoDisplayLoadOverlayWithoutLoadFromActiveOverlay(kLoadLayer);
    }
    co_await platform::WaitForSeconds{1.0f};

    WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
    WeeklyWeekSource* source = manager ? manager->weekSource : nullptr;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    const WeeklyTavernWendlData* week = progress ? &progress->weeklyTavernWendlData : nullptr;

    // 4. The build must be the current one.
    bool hasLatestVersion = false;
    // With no manager or no source the flag stays false, so the player gets the version popup and
    // not the week.
    if (source) {
        co_await source->CoCheckCurrentVersion(hasLatestVersion);
    }
    // The stored Monday is parsed as the last part of the second condition. If the week is missing
    // or its date cannot be read, neither branch runs, and the hub only takes its overlay away.
    if (!hasLatestVersion) {
        auto* popup = CreateChild<WeeklyVersionMenuController>();
        popup->Setup();
    } else if (week && week->wasGenerated && week->taverns &&
               (currentMonday = week_calendar::FromStoredText(week->currentMonday))) {
        // 6. The week.
        const std::vector<Tavern>& taverns = week->taverns->taverns;
        // Both limits are needed: the layout has five pictures, while the stored week may hold
        // fewer or more taverns.
        for (std::size_t i = 0; i < tavernImages.size() && i < taverns.size(); ++i) {
            const std::string picture =
                "MapTavern" + std::to_string(static_cast<int>(taverns[i].tavernName));
            tavernImages[i]->texture = AtlasManager::Sprite(picture, "MapAtlas");
            tavernImages[i]->SetActive(true);
        }
        ShowCharacter();
        const std::string language =
            LocManager::Instance() ? LocManager::Instance()->currentLanguage() : "English";
        // The range runs from Monday to the day four later, its Friday: a week from 15 January
        // ends on the 19th.
        weekText->text =
            LocManager::GetText("button.weekly") + "\n" +
            weekly_hub::ShortDateText(*currentMonday, language) + "-" +
            weekly_hub::ShortDateText(week_calendar::AddDays(*currentMonday, 4), language);
        leaderboardButton->label()->text = LocManager::GetText("button.leaderboard");
        // 7. All players' rows, and the server date.
        hasRequestedWeeklyWendlData = false;
        // This is started and not awaited, so the cards may be set up before the rows arrive. Code
        // that reads the rows must look at hasRequestedWeeklyWendlData first, which was cleared
        // just above.
        StartRoutine(CoFetchAllRows(), "CoFetchAllRows");
        std::optional<CalendarTime> date;
        if (source) {
            co_await source->CoRequestLocalDate(date);
        }
        // 8.
        if (date) {
            // 9.
            currentWeekIndex = week_calendar::DayOfWeek(*date);
            // The value -1 stands for no failed day. It remains for a player without a user id,
            // who has no rows to ask for.
            weeklyTavernWendlFailedIndex = -1;
            // 10. The cards.
            const std::string userID = progress->generalSaveData.userID;
            bool setUpCards = true;
            // An empty id skips the request and the cards are still set up. With an id, a failed
            // request leaves them unset, since it would be unknown whether the player has already
            // lost a day.
            if (!userID.empty()) {
                std::optional<WeeklyTavernWendlPlayerData> own;
                co_await WeeklyServerQueries::Get().CoCheckWeeklyTavernPlayerData(userID,
                                                                                  WeekDate(), own);
                if (own) {
                    weeklyTavernWendlFailedIndex = weekly_hub::FailedDay(*own);
                } else {
                    platform::Log::Message("Error requesting player data");
                    setUpCards = false;
                }
            }
            // The week may have been dropped meanwhile (a new week came in).
            if (setUpCards && progress->weeklyTavernWendlData.taverns) {
                // The list is looked up again because the waits above may have seen it replaced;
                // the earlier taverns reference could then point to freed data.
                const std::vector<Tavern>& now = progress->weeklyTavernWendlData.taverns->taverns;
                for (std::size_t i = 0; i < weeklyMenuItems.size() && i < now.size(); ++i) {
                    weeklyMenuItems[i]->Setup(static_cast<int>(i), now[i]);
                }
            }
            // 11. The week's leaderboard opens by itself on a weekend; on weekdays its button
            // rests.
            if (currentWeekIndex == weekly_hub::kSaturday ||
                currentWeekIndex == weekly_hub::kSunday) {
                // The board is created while the load overlay is still up, and is there when the
                // overlay goes.
                DisplayHighscore();
            } else {
                // The resting look of the map's inactive button.
                leaderboardButton->SetColors({0.30f, 0.24f, 0.20f, 1}, kDimTextColor);
                leaderboardButton->interactable = false;
                leaderboardRests = true;
            }
        }
    }
    // 12.
    if (LoadManager* loader = LoadManager::Instance()) {
        // The branches above all lead here, failed ones included, so the overlay cannot stay over
        // the hub. startDone follows only once the hiding has ended.
        co_await loader->CoHideLoadOverlay(kLoadLayer, true);
    }
    startDone = true;
}

platform::Routine WeeklyWendlController::CoFetchAllRows() {
    isSucceededRequestWeekly = false;
    std::optional<WeeklyTavernWendlPlayerData> rows;
    // The answer goes into a local that lives in this routine's frame, so the member keeps its
    // former value until the request is over.
    co_await WeeklyServerQueries::Get().CoCheckWeeklyTavernData(WeekDate(), rows);
    isSucceededRequestWeekly = rows.has_value();
    weeklyTavernWendlData = std::move(rows);
    // Set last, so whoever waits for it finds the success flag and the rows already in place. It
    // also becomes true after a failure.
    hasRequestedWeeklyWendlData = true;
}

// Without saved progress the plain characterImage stays as a placeholder; otherwise the real
// figure replaces it.
void WeeklyWendlController::ShowCharacter() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    const CharacterName character = progress->weeklyTavernWendlData.character.characterName;
    characterNameText->text = LocManager::GetText(platform::EnumName(character));
    auto* figure = characterAnchor->CreateChild<CharacterSelectionItem>();
    // The figure starts 1500 units to the right and slides to its place within a second. The max
    // limits the depth: the Necromancer's -450 becomes -130, while the Rogue's 40 stays.
    figure->localPosition = {1500, std::max(FigureHeight(character), kLowestFigureHeight), 0};
    figure->Setup(character);
    platform::Tween::LocalMoveX(figure, 0, 1.0f).SetEase(platform::Ease::InOutSine);
    characterImage->SetActive(false);
}

void WeeklyWendlController::Back() {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("CharacterSelectionScene", kLoadLayer);
    }
}

void WeeklyWendlController::DisplayPlayerEquipment() {
    // equipmentView covers the view this hub opened itself, and the name search covers menus
    // opened by others.
    if (equipmentView || PopupIsOpen()) {
        return;
    }
    auto* view = CreateChild<EquipmentMenuController>(true);
    equipmentView = platform::ObjectRef<EquipmentMenuController>(view);
    view->canActiveButtonsOnClose = true;
    view->StartRoutine(view->CoSetup(false, false, false), "CoSetup");
}

// Called by the leaderboard button and, on weekends, by CoStart; in both cases an open popup makes
// the call do nothing.
void WeeklyWendlController::DisplayHighscore() {
    if (PopupIsOpen()) {
        return;
    }
    if (SceneHolds(platform::SceneManager::Get().sceneRoot(),
                   WeeklyWendlResultMenuController::menuName)) {
        return;
    }
    auto* popup = CreateChild<WeeklyWendlResultMenuController>();
    popup->Setup();
}

// Starts the run of one day, counted from 1 for the first tavern. It does not report the start to
// the server, so the caller must have had CoReportWeeklyTavernStart accepted before.
void WeeklyWendlController::StartWeeklyTavern(int weekdayIndex) {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->weeklyTavernWendlData.taverns) {
        return;
    }
    TavernData& taverns = *progress->weeklyTavernWendlData.taverns;
    // The test for values below 1 comes first, because a negative day cast to size_t would become
    // huge. With five taverns, days 1 to 5 pass, while 0 and 6 are logged and refused.
    if (weekdayIndex < 1 || static_cast<std::size_t>(weekdayIndex) > taverns.taverns.size()) {
        platform::Log::Error("weekly: no tavern for day {}", weekdayIndex);
        return;
    }
    progress->currentGameMode = GameBoardState::GameMode::weekly;
    taverns.currentTavernLevel = weekdayIndex;
    // Days count from 1 and the list from 0, so day 3 takes the tavern at index 2.
    taverns.currentTavernName =
        taverns.taverns[static_cast<std::size_t>(weekdayIndex - 1)].tavernName;
    // Mode, level and name are all set before the save, and the save comes before the scene
    // change, so the stored progress already describes the run being loaded.
    progress->Save(false, false);
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("GameScene", kLoadLayer);
    }
}
