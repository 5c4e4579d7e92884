/*
 * Lays out one day's card and drives it from the hub it belongs to. The constructor creates the
 * widgets, with icons and leaderboard button switched off. Setup fills them from a tavern, the
 * hub's current day and the saved week, and one gate result decides what shows; it also starts the
 * routines that write the countdown and the statistics later. A press on the card opens the detail
 * popup, whose play callback leads through Play to CoPlay, where a name and the server's
 * acceptance come before the run. The hub pointer has to be assigned before Setup, which reads the
 * day from it.
 */
#include "online/WeeklyWendlMenuItemController.h"

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "online/WeeklyServerQueries.h"
#include "online/WeeklyWendlController.h"
#include "online/WeeklyWendlResultMenu.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/TavernMapDetailMenuController.h"
#include "progression/WorldMapRules.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/TextUtility.h"

namespace {

using namespace menu_widgets;
using platform::Color;
using platform::Vector3;

// Unlit difficulty marks: "#652727".
constexpr Color kDarkMark{0x65 / 255.0f, 0x27 / 255.0f, 0x27 / 255.0f, 1};
constexpr Color kCardColor{0.36f, 0.26f, 0.18f, 1};
// Today's card stands out: the card colour lifted as the grey tint (171, 171, 171) lifts the
// card picture against the darker days.
constexpr Color kTodayColor{0.56f, 0.42f, 0.27f, 1};
// Three text slots 60 units apart. Today fills them with countdown, players and completed share;
// on other days Setup moves the last two up one slot, players from y 20 to 80 and completed from
// -40 to 20.
constexpr Vector3 kFirstLine{380, 80, 0};
constexpr Vector3 kSecondLine{380, 20, 0};
constexpr Vector3 kThirdLine{380, -40, 0};

}  // namespace

WeeklyWendlMenuItemController::WeeklyWendlMenuItemController()
    : platform::SceneObject("WeeklyWendlMenuItemController") {
    // Orders rise from the background at 20 through the unseen card button at 21 to texts and
    // icons at 22, with the completed icon and the leaderboard button at 23.
    const int order = baseOrder;
    background = MakeSprite(*this, "background", {}, {width - 20, height - 24}, kCardColor, order);
    dayText = MakeText(*this, "dayText", {0, 95, 0}, 52, order + 2);
    dayText->bold = true;
    tavernNameText =
        MakeText(*this, "tavernNameText", {0, 30, 0}, 40, order + 2, {}, kDimTextColor);
    tavernNameText->maxWidth = 330;
    tavernIcon =
        MakeSprite(*this, "tavernIcon", {-235, -70, 0}, {60, 60}, Color::White(), order + 2);
    tavernIcon->texture = AtlasManager::Sprite("tavernSign", "MapAtlas");
    completedIcon =
        MakeSprite(*this, "completedIcon", {-235, -70, 0}, {80, 80}, Color::White(), order + 3);
    completedIcon->texture = AtlasManager::Sprite("completeIcon", "MapAtlas");
    bountyUI = CreateChild<platform::SceneObject>("bountyUI");
    bountyUI->localPosition = {-80, -70, 0};
    bountyText = bountyUI->CreateChild<platform::RichText>("bountyText");
    bountyText->fontSize = 46;
    bountyText->sortingOrder = order + 2;
    bountyText->SetColor(Color::White());
    difficultyUI = CreateChild<platform::SceneObject>("difficultyUI");
    difficultyUI->localPosition = {90, -70, 0};
    for (std::size_t i = 0; i < difficultIcons.size(); ++i) {
        // Offsets run -56, 0 and 56, which leaves 6 units between marks 50 wide.
        difficultIcons[i] =
            MakeSprite(*difficultyUI, "difficultIcon", {(static_cast<float>(i) - 1) * 56, 0, 0},
                       {50, 50}, kDarkMark, order + 2);
        difficultIcons[i]->texture = AtlasManager::Sprite("difficultyIcon", "MapAtlas");
    }
    timeLeftText = MakeText(*this, "timeLeftText", kFirstLine, 44, order + 2);
    timeLeftText->bold = true;
    playersText = MakeText(*this, "playersText", kSecondLine, 38, order + 2, {}, kDimTextColor);
    completedText = MakeText(*this, "completedText", kThirdLine, 38, order + 2, {}, kDimTextColor);
    leaderboardButton = MakeButton(*this, "leaderboardButton", {380, -105, 0}, {360, 76},
                                   LocManager::GetText("button.leaderboard"), 34, order + 3,
                                   [this] { DisplayHighscore(); });
    // The whole card opens the tavern's detail card.
    tavernInfoButton = MakeButton(*this, "tavernInfoButton", {-150, 0, 0}, {620, height - 40}, "",
                                  10, order + 1, [this] { OpenTavern(); });
    // Zero alpha keeps the card's own picture visible under the press area. With positions as
    // centres it spans x -460 to 160, clear of the leaderboard button's 200 to 560.
    tavernInfoButton->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
    // Until the day is set up the card shows only its frame.
    leaderboardButton->SetActive(false);
    for (platform::SceneObject* part :
         {static_cast<platform::SceneObject*>(completedIcon),
          static_cast<platform::SceneObject*>(tavernIcon), bountyUI, difficultyUI}) {
        part->SetActive(false);
    }
}

// Turns the zero-based index into a one-based day, so index 0 is day 1. The boss is settled first
// because bounty and difficulty are worked out from it, and the gate comes before the visibility
// calls that obey it.
void WeeklyWendlMenuItemController::Setup(int index, const Tavern& t) {
    const int day = index + 1;
    // Without a hub, 0 matches no day, so no card counts as today and no countdown starts.
    const int today = weeklyWendlController ? weeklyWendlController->currentWeekIndex : 0;
    const int failed =
        weeklyWendlController ? weeklyWendlController->weeklyTavernWendlFailedIndex : -1;
    // 1.
    weekIndex = day;
    // The card keeps its own copy, so writing the boss into it below leaves the caller's tavern
    // untouched.
    tavern = t;
    canPlayThisTavern = true;
    leaderboardButton->SetActive(true);
    leaderboardButton->label()->text = LocManager::GetText("button.leaderboard");
    tavernNameText->text = LocManager::GetText(platform::EnumName(t.tavernName));
    // 2. The boss of the day: Monday always the slime, then the family's bosses by day.
    const GameDataManager* database = GameDataManager::Instance();
    // Has to live for the rest of Setup, since bossData points into it. It stays empty, and
    // bossData null, when there is no boss name or no database.
    std::optional<CardData> boss;
    const std::optional<Card::CardName> bossName =
        t.tavernBossName == Tavern::TavernBossName::SleepySlime
            ? std::optional<Card::CardName>(Card::CardName::SleepySlime)
            : world_map::BossCardName(t.tavernBossName, day);
    if (bossName) {
        tavern.tavernBoss = *bossName;
        if (database) {
            boss = database->GetCardDataFromCardDatabaseByCardName(*bossName);
        }
    }
    const CardData* bossData = boss ? &*boss : nullptr;
    // 3. and 4.
    shownBounty = world_map::Bounty(tavern, bossData);
    bountyText->text = "<sprite=\"" + std::string(TextUtility::iconSheet) +
                       "\" index=22 color=#FFFFFF> " + std::to_string(shownBounty);
    shownDifficulty = database ? world_map::Difficulty(tavern, *database, bossData) : 0;
    SetDifficulty(shownDifficulty);
    // 5. to 8.
    bool previousCompleted = day == 1;
    // Day 1 has no day before it and counts as passed. A later day stays at false when the
    // progress, its week or the entry is absent.
    if (const PersistentDataManager* progress = PersistentDataManager::Instance();
        !previousCompleted && progress && progress->weeklyTavernWendlData.taverns) {
        const std::vector<Tavern>& week = progress->weeklyTavernWendlData.taverns->taverns;
        // Days count from 1 and the list from 0, so the day before day 3 is entry 1.
        const auto previous = static_cast<std::size_t>(day - 2);
        previousCompleted = previous < week.size() && week[previous].tavernCompleted;
    }
    gate = weekly_hub::GateCard(day, today, t.tavernCompleted, previousCompleted, failed);
    completedIcon->SetActive(t.tavernCompleted);
    tavernIcon->SetActive(!t.tavernCompleted);
    if (day == today) {
        background->SetColor(kTodayColor);
        StartRoutine(CoCountdown(WeeklyWendlController::DeviceNow()), "CoCountdown");
    } else {
        timeLeftText->SetActive(false);
        playersText->localPosition = kFirstLine;
        completedText->localPosition = kSecondLine;
    }
    dayText->text = LocManager::GetText("menu." + std::string(weekly_hub::WeekdayName(day)));
    canPlayThisTavern = gate.canPlayThisTavern;
    leaderboardButton->SetActive(gate.showLeaderboardButton);
    playersText->SetActive(gate.showPlayersAndCompleted);
    completedText->SetActive(gate.showPlayersAndCompleted);
    bountyUI->SetActive(gate.showBountyAndDifficulty);
    difficultyUI->SetActive(gate.showBountyAndDifficulty);
    // The mark borrows the tavern icon, so this has to follow the completed check above, which may
    // have hidden it.
    if (gate.showFailedMark) {
        tavernIcon->texture = AtlasManager::Sprite("DifficultyIcon", "GenericMenuAtlas");
        tavernIcon->localScale = {2, 2, 1};
        tavernIcon->localPosition.y = 0;
        tavernIcon->SetColor(Color::White());
        tavernIcon->SetActive(true);
    }
    isSetUp = true;
    // 9.
    StartRoutine(CoStatistics(), "CoStatistics");
}

// Lights the marks in index order: with lit at 2, marks 0 and 1 turn white and mark 2 dark. Each
// call colours all three, so a lower amount also puts marks out.
void WeeklyWendlMenuItemController::SetDifficulty(int amount) {
    const int lit = world_map::LitDifficultyMarks(amount);
    for (std::size_t i = 0; i < difficultIcons.size(); ++i) {
        difficultIcons[i]->SetColor(static_cast<int>(i) < lit ? Color::White() : kDarkMark);
    }
}

// Waits for the hub's request flag and checks success separately, because a failed request also
// has to end the wait. Without a hub the wait ends at once; a missing result, week or Monday date
// leaves both texts as they are.
platform::Routine WeeklyWendlMenuItemController::CoStatistics() {
    co_await platform::WaitUntil{[this] {
        return !weeklyWendlController || weeklyWendlController->hasRequestedWeeklyWendlData;
    }};
    WeeklyWendlController* hub = weeklyWendlController;
    if (!hub || !hub->isSucceededRequestWeekly || !hub->weeklyTavernWendlData ||
        !hub->currentMonday) {
        co_return;
    }
    const weekly_hub::DayStats stats =
        weekly_hub::CountDay(*hub->weeklyTavernWendlData, *hub->currentMonday, weekIndex);
    playersText->text =
        LocManager::GetText("weekly.players") + ": " + std::to_string(stats.players);
    completedText->text = LocManager::GetText("weekly.completed") + ": " +
                          std::to_string(weekly_hub::CompletionShare(stats)) + "%";
}

// With 2 seconds left the loop draws 2, waits, draws 1, waits and ends, so zero is not drawn. A
// start value of zero or less draws nothing.
platform::Routine WeeklyWendlMenuItemController::CoCountdown(CalendarTime now) {
    // The clock is read once; the seconds are counted on from there.
    int left = weekly_hub::SecondsToMidnight(now);
    while (left > 0) {
        timeLeftText->text = weekly_hub::CountdownText(left);
        co_await platform::WaitForSeconds{1.0f};
        --left;
    }
}

// Dereferences the hub without a test, so callers check it first, as OpenTavern and CoPlay do.
platform::SceneObject& WeeklyWendlMenuItemController::PopupHost() const {
    // The detail card and the name popup are laid out in the layout units of the hub's scaled
    // frame, as on the map and the main screen.
    if (weeklyWendlController->frame) {
        return *weeklyWendlController->frame;
    }
    return *weeklyWendlController;
}

void WeeklyWendlMenuItemController::OpenTavern() {
    if (!isSetUp || !weeklyWendlController || weeklyWendlController->PopupIsOpen()) {
        return;
    }
    auto* popup = PopupHost().CreateChild<TavernMapDetailMenuController>();
    popup->tavern = tavern;
    popup->weekIndex = weekIndex;
    popup->canPlayThisTavern = canPlayThisTavern;
    // The popup hangs under the hub or its frame, not under this card, so the callback holds a
    // reference it can test instead of a bare pointer.
    platform::ObjectRef<WeeklyWendlMenuItemController> self(this);
    popup->weeklyPlay = [self] {
        if (self) {
            self->Play();
        }
    };
    popup->Setup(true);
}

// Ignores a press for a day the gate has closed, and one made while an earlier start still waits
// for a name or for the server.
void WeeklyWendlMenuItemController::Play() {
    if (!canPlayThisTavern || playing) {
        return;
    }
    StartRoutine(CoPlay(), "CoPlay");
}

platform::Routine WeeklyWendlMenuItemController::CoPlay() {
    // Each way out below clears this again; one that did not would leave Play refusing every later
    // press.
    playing = true;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        playing = false;
        co_return;
    }
    // 1. and 2. A day is played under a name.
    if (progress->generalSaveData.userID.empty()) {
        if (openUsernamePopup && weeklyWendlController) {
            // Lives in the routine's frame, so the reference given to the popup stays good across
            // the wait. The popup has to set it however it closes, or the wait does not end.
            bool done = false;
            openUsernamePopup(PopupHost(), done);
            co_await platform::WaitUntil{[&done] { return done; }};
        } else {
            platform::Log::Warning("weekly: no username popup to ask for a name");
        }
        // The id is read again because a closed popup does not mean a name was given; an empty one
        // gives up the start.
        if (progress->generalSaveData.userID.empty()) {
            playing = false;
            co_return;
        }
    }
    // 3. The server must take the start before the run begins.
    bool accepted = false;
    co_await WeeklyServerQueries::Get().CoReportWeeklyTavernStart(weekIndex, accepted);
    // Cleared before the answer is looked at, so a refused day can be tried again. accepted began
    // as false, so a query that leaves it alone counts as a refusal.
    playing = false;
    if (accepted) {
        WeeklyWendlController::StartWeeklyTavern(weekIndex);
    }
}

// This popup hangs on the hub itself, not on its frame. isSetUp needs no test for a button press,
// as the button stays inactive until Setup.
void WeeklyWendlMenuItemController::DisplayHighscore() {
    if (!weeklyWendlController || weeklyWendlController->PopupIsOpen()) {
        return;
    }
    auto* popup = weeklyWendlController->CreateChild<WeeklyWendlDailyResultMenu>();
    popup->tavern = tavern;
    popup->weekIndex = weekIndex;
    popup->Setup();
}
