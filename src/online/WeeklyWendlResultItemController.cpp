/*
 * Fills one leaderboard row and opens the equipment of the run it shows. Setup parses the entry's
 * stored summary, and the outcome decides whether the counts and the equipment button appear or
 * just rank, name and score. DisplayEquipment hands the parsed summary to an equipment view that
 * takes the leaderboard's place until it is done. For that the row needs a readable summary from
 * Setup and the pointer to its leaderboard popup.
 */
#include "online/WeeklyWendlResultItemController.h"

#include "equipment/EquipmentMenuController.h"
#include "online/WeeklyHubRules.h"
#include "online/WeeklyWendlResultMenu.h"
#include "platform/Button.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using namespace menu_widgets;

// What the name column holds.
constexpr std::size_t kNameLength = 14;

// Sets no sorting order; MoveToLayer does that for both rich texts.
platform::RichText* MakeRich(platform::SceneObject& parent, const char* name, float x,
                             float fontSize) {
    auto* text = parent.CreateChild<platform::RichText>(name);
    text->localPosition = {x, 0, 0};
    text->fontSize = fontSize;
    text->SetColor(kTextColor);
    return text;
}

}  // namespace

WeeklyWendlResultItemController::WeeklyWendlResultItemController()
    : platform::SceneObject("WeeklyWendlResultItemController") {
    background =
        MakeSprite(*this, "background", {}, {width, height - 6}, {0.24f, 0.16f, 0.10f, 1}, 0);
    rankText = MakeText(*this, "rankText", {-212, 0, 0}, 22, 0);
    rankText->bold = true;
    usernameText = MakeRich(*this, "usernameText", -120, 20);
    usernameText->wrapWidth = 0;
    scoreText = MakeRich(*this, "scoreText", -10, 20);
    tavernsText = MakeText(*this, "tavernsText", {60, 0, 0}, 18, 0);
    bossesText = MakeText(*this, "bossesText", {105, 0, 0}, 18, 0);
    questsText = MakeText(*this, "questsText", {150, 0, 0}, 18, 0);
    goldText = MakeText(*this, "goldText", {180, 0, 0}, 18, 0);
    equipmentButton = MakeButton(
        *this, "equipmentButton", {222, 0, 0}, {30, 40}, "+", 22, 0, [this] { DisplayEquipment(); },
        "weeklyBoardButton");
}

// A null entry leaves the row as it was, including an earlier summary and the permission to show
// equipment.
void WeeklyWendlResultItemController::Setup(int rank,
                                            const WeeklyTavernWendlHighscoreData* highscoreData) {
    if (!highscoreData) {
        return;
    }
    canDisplayInventory = true;
    // Another player's summary: one that cannot be read leaves the row with rank, name and the
    // board's score, and no counts or equipment.
    highscore.reset();
    std::string problem;
    if (std::optional<nlohmann::json> json =
            platform::TryParseJson(highscoreData->highscoreData, problem)) {
        // The text can be valid JSON and still not fit HighscoreData; get then throws, and the
        // catch brings the row to the same empty state as text that does not parse.
        try {
            highscore = json->get<HighscoreData>();
        } catch (const std::exception&) {
            highscore.reset();
        }
    }
    if (!highscore) {
        platform::Log::Warning("weekly leaderboard: an entry's run summary cannot be read");
    }
    rankText->text = std::to_string(rank) + ".";
    usernameText->text = weekly_hub::DisplayName(highscoreData->username, kNameLength);
    // Gold comes from the summary when it could be read and otherwise from the board's own score,
    // so the score column is filled either way.
    const std::string gold = highscore
                                 ? std::to_string(highscore->gold)
                                 : std::to_string(weekly_hub::ScoreValue(highscoreData->score));
    scoreText->text =
        "<size=90%>" + TextUtility::GetTextWithIcons("#GoldIcon", false) + "</size> " + gold;
    // Activity is set in both directions, so a row filled again with a readable entry gets its
    // columns back.
    for (platform::SceneObject* detail : {static_cast<platform::SceneObject*>(tavernsText),
                                          static_cast<platform::SceneObject*>(bossesText),
                                          static_cast<platform::SceneObject*>(questsText),
                                          static_cast<platform::SceneObject*>(goldText),
                                          static_cast<platform::SceneObject*>(equipmentButton)}) {
        detail->SetActive(highscore.has_value());
    }
    if (highscore) {
        tavernsText->text = HighscoreData::OutOfFive(highscore->CompletedTaverns());
        bossesText->text = HighscoreData::OutOfFive(highscore->DefeatedBosses());
        questsText->text = HighscoreData::OutOfFive(highscore->CompletedQuests());
        goldText->text = std::to_string(highscore->playerDeck.gold);
    }
}

// The background sits at the layer and everything else one above it: layer 10 gives 10 and 11.
void WeeklyWendlResultItemController::MoveToLayer(int layer) {
    background->sortingOrder = layer;
    for (platform::Text* text : {rankText, tavernsText, bossesText, questsText, goldText}) {
        text->sortingOrder = layer + 1;
    }
    usernameText->sortingOrder = layer + 1;
    scoreText->sortingOrder = layer + 1;
    equipmentButton->SetOrder(layer + 1);
}

void WeeklyWendlResultItemController::DisplayEquipment() {
    if (!canDisplayInventory || !highscore || !weeklyWendlResultMenuController) {
        return;
    }
    StartRoutine(CoDisplayEquipment(), "CoDisplayEquipment");
}

// Slides the leaderboard away, opens the equipment view, waits for it to finish and brings the
// leaderboard back. canDisplayInventory stays false all that time, so a second press on this row
// opens no second view.
platform::Routine WeeklyWendlResultItemController::CoDisplayEquipment() {
    canDisplayInventory = false;
    WeeklyBoardMenu* menu = weeklyWendlResultMenuController;
    // The routine runs on the row, which the popup owns: while the popup is away it stays.
    menu->StartRoutine(UIUtility::CoToggleHideDisplay(menu, false, true));
    co_await platform::WaitForSeconds{1.0f};
    // The view goes beside the leaderboard rather than inside it, so it is not a child of the menu
    // being hidden. A menu without a parent hosts the view itself.
    platform::SceneObject* host = menu->parent() ? menu->parent() : menu;
    auto* view = host->CreateChild<EquipmentMenuController>(true);
    // The view may be gone before isDone is seen as true; the reference then tests false and ends
    // the wait, where a bare pointer would be read after the object's end.
    const platform::ObjectRef<EquipmentMenuController> viewRef(view);
    view->isDone = false;
    // The summary and both flags go in before CoSetup is started, so the view's setup already
    // finds them.
    view->currentHighscore = highscore;
    view->canActiveButtonsOnClose = false;
    view->StartRoutine(view->CoSetup(false, false, false), "CoSetup");
    co_await platform::WaitUntil{[&viewRef] { return !viewRef || viewRef->isDone; }};
    co_await platform::WaitForSeconds{1.0f};
    canDisplayInventory = true;
    menu->StartRoutine(UIUtility::CoToggleHideDisplay(menu, true, true));
}
