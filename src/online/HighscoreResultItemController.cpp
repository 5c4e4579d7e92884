/*
 * Builds one leaderboard row, fills in what is known at once and adds the run details when the
 * server answers. The constructor creates the widgets; Setup writes rank, name and score and
 * starts CoLoadDetails, which parses the reply into highscore. Until highscore holds a value, the
 * equipment button that Setup hides stays hidden and DisplayEquipment does nothing.
 * DisplayEquipment also needs highscoreMenuController, set from outside, because the equipment
 * view is created under the menu and the menu is hidden meanwhile.
 */
#include "online/HighscoreResultItemController.h"

#include "equipment/EquipmentMenuController.h"
#include "online/HighscoreMenuController.h"
#include "online/RunDetailsFetcher.h"
#include "online/WeeklyHubRules.h"
#include "platform/Button.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using namespace menu_widgets;

// What the name column holds.
constexpr std::size_t kNameLength = 14;

platform::RichText* MakeRich(platform::SceneObject& parent, const char* name, float x,
                             float fontSize) {
    auto* text = parent.CreateChild<platform::RichText>(name);
    text->localPosition = {x, 0, 0};
    text->fontSize = fontSize;
    text->SetColor(kTextColor);
    return text;
}

}  // namespace

HighscoreResultItemController::HighscoreResultItemController()
    : platform::SceneObject("HighscoreResultItemController") {
    background =
        MakeSprite(*this, "background", {}, {width, height - 6}, {0.24f, 0.16f, 0.10f, 1}, 0);
    rankText = MakeText(*this, "rankText", {-212, 0, 0}, 22, 0);
    rankText->bold = true;
    usernameText = MakeRich(*this, "usernameText", -120, 20);
    scoreText = MakeRich(*this, "scoreText", -10, 20);
    tavernIcon = MakeSprite(*this, "tavernIcon", {45, 12, 0}, {14, 14}, kDimTextColor, 0);
    bossIcon = MakeSprite(*this, "bossIcon", {90, 12, 0}, {14, 14}, kDimTextColor, 0);
    questIcon = MakeSprite(*this, "questIcon", {135, 12, 0}, {14, 14}, kDimTextColor, 0);
    tavernsText = MakeText(*this, "tavernsText", {45, -8, 0}, 18, 0);
    bossesText = MakeText(*this, "bossesText", {90, -8, 0}, 18, 0);
    questsText = MakeText(*this, "questsText", {135, -8, 0}, 18, 0);
    goldText = MakeText(*this, "goldText", {182, -8, 0}, 18, 0);
    tavernIcon->texture = AtlasManager::Sprite("completeIcon", "MapAtlas");
    bossIcon->texture = AtlasManager::Sprite("medalIcon", "GameUIAtlas");
    questIcon->texture = AtlasManager::Sprite("questIconComplete", "GameUIAtlas");
    for (platform::Sprite* icon : {tavernIcon, bossIcon, questIcon}) {
        icon->SetColor(platform::Color::White());
    }
    equipmentButton = MakeButton(
        *this, "equipmentButton", {222, 0, 0}, {30, 40}, "+", 22, 0, [this] { DisplayEquipment(); },
        HighscoreMenuController::buttonTag);
}

// Keeps the background one step behind everything else: layer 10 puts it at 10 and the icons,
// texts and button at 11. A widget added to the row has to be listed here as well, or it keeps its
// old order.
void HighscoreResultItemController::MoveToLayer(int layer) {
    for (platform::Sprite* sprite : {background, tavernIcon, bossIcon, questIcon}) {
        sprite->sortingOrder = sprite == background ? layer : layer + 1;
    }
    for (platform::Text* text : {rankText, tavernsText, bossesText, questsText, goldText}) {
        text->sortingOrder = layer + 1;
    }
    usernameText->sortingOrder = layer + 1;
    scoreText->sortingOrder = layer + 1;
    equipmentButton->SetOrder(layer + 1);
}

// Each call starts a details request and, for an endless run, shifts the name relative to where it
// stands, so a row is set up once.
void HighscoreResultItemController::Setup(int rank, std::int64_t scoreValue,
                                          const std::string& username, const std::string& playerID,
                                          const std::string& leaderboardType) {
    rankText->text = std::to_string(rank) + ".";
    usernameText->text = weekly_hub::DisplayName(username, kNameLength);
    // CoLoadDetails shows the button once there is a run to display; its failure paths return
    // before that and leave it hidden.
    equipmentButton->SetActive(false);
    if (leaderboardType == "highscoreChallengeMode") {
        // Endless runs: the score is the tavern level reached, and there are no counts.
        scoreText->text = std::to_string(scoreValue);
        for (platform::SceneObject* detail : {static_cast<platform::SceneObject*>(tavernsText),
                                              static_cast<platform::SceneObject*>(bossesText),
                                              static_cast<platform::SceneObject*>(questsText),
                                              static_cast<platform::SceneObject*>(goldText),
                                              static_cast<platform::SceneObject*>(tavernIcon),
                                              static_cast<platform::SceneObject*>(bossIcon),
                                              static_cast<platform::SceneObject*>(questIcon)}) {
            // CoLoadDetails still fills these texts for an endless run but does not activate them,
            // so they stay hidden while the equipment button can appear.
            detail->SetActive(false);
        }
        // 54 * 0.25 = 13.5, so the name goes from y 0 to -13.5.
        usernameText->localPosition.y -= 54 * 0.25f;
    } else {
        scoreText->text = "<size=90%>" + TextUtility::GetTextWithIcons("#GoldIcon", false) +
                          "</size> " + std::to_string(scoreValue);
    }
    StartRoutine(CoLoadDetails(playerID, leaderboardType), "CoLoadDetails");
}

// The strings are taken by value because the routine can outlive the Setup call whose references
// they are copied from.
platform::Routine HighscoreResultItemController::CoLoadDetails(std::string playerID,
                                                               std::string leaderboardType) {
    OnlineReply reply;
    co_await RunDetailsFetcher::Get().CoGetHighscoreData(std::move(playerID),
                                                         std::move(leaderboardType), reply);
    // Set before the checks so that a failed request counts as ended too. Nothing below suspends,
    // so the texts are filled in the same run of the routine.
    detailsDone = true;
    if (!reply.succeeded) {
        // The reason only: the request named another player.
        platform::Log::Message("run details: {}",
                               reply.error.empty() ? "no internet" : reply.error);
        co_return;
    }
    // A successful request can still bring no run: an empty body, or RESULT_FAIL anywhere in it,
    // ends here before any parsing.
    if (reply.body.empty() || reply.body.find("RESULT_FAIL") != std::string::npos) {
        platform::Log::Message("run details: none on the server");
        co_return;
    }
    std::string problem;
    std::optional<nlohmann::json> json = platform::TryParseJson(reply.body, problem);
    // A body that does not parse leaves json empty, and JSON that does not fit HighscoreData makes
    // get throw. Either way highscore ends up empty and the one check below reports it.
    try {
        if (json) {
            highscore = json->get<HighscoreData>();
        }
    } catch (const std::exception&) {
        highscore.reset();
    }
    if (!highscore) {
        platform::Log::Message("Could not load highscore data: the reply is no run summary");
        co_return;
    }
    tavernsText->text = HighscoreData::OutOfFive(highscore->CompletedTaverns());
    bossesText->text = HighscoreData::OutOfFive(highscore->DefeatedBosses());
    questsText->text = HighscoreData::OutOfFive(highscore->CompletedQuests());
    goldText->text = std::to_string(highscore->playerDeck.gold);
    equipmentButton->SetActive(true);
}

void HighscoreResultItemController::ToggleButtons(bool active, const std::string& tag) {
    UIUtility::ToggleButtons(active, tag);
}

void HighscoreResultItemController::DisplayEquipment() {
    if (!highscore || !highscoreMenuController || showingEquipment) {
        return;
    }
    StartRoutine(CoDisplayEquipment(), "CoDisplayEquipment");
}

platform::Routine HighscoreResultItemController::CoDisplayEquipment() {
    showingEquipment = true;
    HighscoreMenuController* menu = highscoreMenuController;
    // Started on the menu and not awaited; the fixed one-second wait gives the hiding its time
    // before the buttons go off and the view is created.
    menu->StartRoutine(UIUtility::CoToggleHideDisplay(menu, false, true));
    co_await platform::WaitForSeconds{1.0f};
    ToggleButtons(false, HighscoreMenuController::buttonTag);
    auto* view = menu->CreateChild<EquipmentMenuController>(true);
    const platform::ObjectRef<EquipmentMenuController> viewRef(view);
    view->isDone = false;
    view->currentHighscore = highscore;
    view->StartRoutine(view->CoSetup(false, false, false), "CoSetup");
    // viewRef turns false when the view is destroyed, so the wait ends then too and isDone is not
    // read through a dead pointer.
    co_await platform::WaitUntil{[&viewRef] { return !viewRef || viewRef->isDone; }};
    // Closing goes in steps like the opening: buttons on, a one-second wait, then the menu is
    // shown, and only after that does DisplayEquipment accept another tap on this row.
    ToggleButtons(true, HighscoreMenuController::buttonTag);
    co_await platform::WaitForSeconds{1.0f};
    menu->StartRoutine(UIUtility::CoToggleHideDisplay(menu, true, true));
    showingEquipment = false;
}
