/*
 * Shows how a run ended and enters it in the player's records. Setup does nearly all of it in one
 * pass: it fills the screen, works out the score, updates unlocks, streak and high scores, submits
 * to leaderboards, saves, lists the stored results of the mode and brings the menu in. Because
 * those records change with each call, Setup belongs to a finished run exactly once. Afterwards
 * the buttons lead to Close, which loads the next scene, to CoShowInventory, or to CoShare, which
 * gathers the run's facts and a picture for the share sheet.
 */
#include "shell/GameResultMenuController.h"

#include <algorithm>
#include <utility>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "online/RunEndHooks.h"
#include "online/RunEndServices.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/ShareSheet.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/GameResultListItemController.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "shell/ResultTexts.h"
#include "shell/RunShare.h"
#include "shell/ShareImageClient.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using GameMode = GameBoardState::GameMode;
using namespace menu_widgets;

constexpr float kListCentreY = -205;
constexpr float kButtonY = -425;
// Two buttons 200 wide at -115 and 115 leave a gap of 30 between them.
constexpr float kButtonX = 115;
constexpr int kSceneLayer = 350;
constexpr float kScoreLineY = 15;
constexpr float kScoreLineEndlessY = 100;

// The flag is a pointer to a data member of Tavern, so the same loop counts completed taverns,
// bosses, quests and treasures.
template <typename Flag>
std::int32_t CountTaverns(const TavernData& taverns, Flag flag) {
    return static_cast<std::int32_t>(std::count_if(taverns.taverns.begin(), taverns.taverns.end(),
                                                   [flag](const Tavern& t) { return t.*flag; }));
}

// The board names differ from the character names in places: Rogue goes to highscoreScoundrel and
// FlameMage to highscorePyromancer. A value without a case ends at the overall board.
LeaderBoardType CharacterBoard(Character::CharacterName character) {
    switch (character) {
        case Character::CharacterName::Rogue:
            return LeaderBoardType::highscoreScoundrel;
        case Character::CharacterName::FlameMage:
            return LeaderBoardType::highscorePyromancer;
        case Character::CharacterName::FrostWarden:
            return LeaderBoardType::highscoreFrostWarden;
        case Character::CharacterName::Mechanica:
            return LeaderBoardType::highscoreMechanica;
        case Character::CharacterName::BloodCultist:
            return LeaderBoardType::highscoreBloodCultist;
        case Character::CharacterName::Necromancer:
            return LeaderBoardType::highscoreNecromancer;
    }
    return LeaderBoardType::highscoreOverall;
}

// A column of the counts: its label above, its value below.
platform::Text* MakeCount(platform::SceneObject& parent, const std::string& name, float x,
                          platform::Text*& label) {
    // Positions count from ScoreUI at y 110, so the label ends up at 136 and the value at 100, the
    // height the endless score line takes when the columns are hidden.
    label = MakeText(parent, name + "Label", {x, 26, 0}, 18, 0, {}, kDimTextColor);
    platform::Text* value = MakeText(parent, name, {x, -10, 0}, 30, 0);
    value->bold = true;
    return value;
}

}  // namespace

GameResultMenuController::GameResultMenuController() : platform::SceneObject(menuName) {
    BuildLayout();
}

// Creates the widgets without captions, since Setup reads the language when the screen is shown.
// The member pointers refer to children of this menu.
void GameResultMenuController::BuildLayout() {
    MakeBlocker(*this, {0, 0, 0, 0.55f}, 0);
    canvas = MakePanel(*this, "canvas", {}, {500, 930}, 0);
    resultText = MakeText(*this, "resultText", {0, 405, 0}, 44, 0, {}, {0.98f, 0.82f, 0.36f, 1});
    resultText->bold = true;
    charPortrait =
        MakeSprite(*this, "charPortrait", {0, 285, 0}, {150, 150}, platform::Color::White(), 0);
    playerNameText = MakeText(*this, "playerNameText", {0, 185, 0}, 30, 0);
    equipmentButton = MakeButton(
        *this, "equipmentButton", {170, 300, 0}, {130, 52}, "", 20, 0, [this] { ShowInventory(); },
        buttonTag);
    // A common parent for the four columns, so that endless mode can hide them with one SetActive.
    ScoreUI = CreateChild<platform::SceneObject>("ScoreUI");
    ScoreUI->localPosition = {0, 110, 0};
    tavernsCompletedText =
        MakeCount(*ScoreUI, "tavernsCompletedText", -170, tavernsCompletedRewardText);
    bossDefeatedText = MakeCount(*ScoreUI, "bossDefeatedText", -57, bossDefeatedRewardText);
    questCompletedText = MakeCount(*ScoreUI, "questCompletedText", 57, questCompletedRewardText);
    extraGoldRewardText = MakeCount(*ScoreUI, "extraGoldRewardText", 170, extraGoldRewardLabel);
    tavernScroeText = CreateChild<platform::RichText>("tavernScroeText");
    tavernScroeText->fontSize = 30;
    tavernScroeText->wrapWidth = 460;
    tavernScroeText->localPosition = {0, kScoreLineY, 0};
    tavernScroeText->SetColor(kTextColor);
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->localPosition = {0, kListCentreY, 0};
    scrollUI->hitSize = {GameResultListItemController::width + 20, listViewHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    scrollUI->onValueChanged = [this] { UpdateRowVisibility(); };
    MakeSprite(*scrollUI, "listBack", {}, scrollUI->hitSize, {0.10f, 0.07f, 0.05f, 1}, 0);
    shareStatusText = MakeText(*this, "shareStatusText", {0, -382, 0}, 16, 0, {}, kDimTextColor);
    shareStatusText->maxWidth = 470;
    twitterButton = MakeButton(
        *this, "twitterButton", {-kButtonX, kButtonY, 0}, {200, 64}, "", 26, 0, [this] { Share(); },
        buttonTag);
    doneButton = MakeButton(
        *this, "doneButton", {kButtonX, kButtonY, 0}, {200, 64}, "", 26, 0, [this] { Close(); },
        buttonTag);
    doneButton->SetColors(kAccentButtonColor, kTextColor);
    doneButtonText = doneButton->label();
    // Has to come last: MoveToLayer follows the widget pointers without checking them.
    MoveToLayer(200);
}

// Gives the panels layer + 2, the portrait and list back one more, texts and rows two more, and
// the buttons three more, so layer 200 uses 202 to 205. Rows created afterwards start at order 0
// and need another call.
void GameResultMenuController::MoveToLayer(int layer) {
    // Kept in a member because Setup passes layerOrder + 1 to ShowPortrait.
    layerOrder = layer + 2;
    const int base = layerOrder;
    // The blocker and the panel at the canvas's order, everything on them above it.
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
    // Listed one by one because the texts of the columns are children of ScoreUI, which the loop
    // over direct children does not reach. The portrait, which that loop did set to the panel's
    // order, is raised again below.
    for (platform::Text* text :
         {resultText, playerNameText, shareStatusText, tavernsCompletedText, bossDefeatedText,
          questCompletedText, extraGoldRewardText, tavernsCompletedRewardText,
          bossDefeatedRewardText, questCompletedRewardText, extraGoldRewardLabel}) {
        text->sortingOrder = base + 2;
    }
    tavernScroeText->sortingOrder = base + 2;
    charPortrait->sortingOrder = base + 1;
    if (auto* initial = charPortrait->FindChild("initial")) {
        initial->sortingOrder = base + 2;
    }
    scrollUI->sortingOrder = base + 1;
    if (auto* back = dynamic_cast<platform::Sprite*>(scrollUI->FindChild("listBack"))) {
        back->sortingOrder = base + 1;
    }
    for (GameResultListItemController* row : rows) {
        row->MoveToLayer(base + 2);
    }
    for (platform::Button* button : {twitterButton, doneButton, equipmentButton}) {
        button->SetOrder(base + 3);
    }
}

// The order of the steps carries meaning: the finished run is reported before the talisman
// changes, the high score is added before the rows are listed, and hasCompletedFirstGame is read
// before it is set. The talisman count and the win streak move on every call, so a second call for
// the same run would count it twice.
void GameResultMenuController::Setup(bool isWin) {
    // 1. Where the screen stands.
    gameWasWon = isWin;
    isOpen = true;
    closing = false;
    if (GameBoardState* game = GameBoardState::Instance(); game && game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    name = menuName;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    // Undoes what HideShareButton may have done in an earlier Setup.
    twitterButton->SetActive(true);
    twitterButton->localPosition.x = -kButtonX;
    doneButton->localPosition.x = kButtonX;
    shareStatusText->text.clear();
    equipmentButton->label()->text = LocManager::GetText("button.equipment");
    twitterButton->label()->text = LocManager::GetText("button.share");
    // The labels, in the language of the moment.
    tavernsCompletedRewardText->text = LocManager::GetText("gameresultmenu.taverns");
    bossDefeatedRewardText->text = LocManager::GetText("gameresultmenu.bosses");
    questCompletedRewardText->text = LocManager::GetText("gameresultmenu.quests");
    extraGoldRewardLabel->text = LocManager::GetText("gameresultmenu.gold");
    // 2. The caption of the way on.
    doneButtonText->text = LocManager::GetText("button.continue");

    PersistentDataManager* progress = PersistentDataManager::Instance();
    // The code below dereferences all three, so a missing one ends Setup here. The menu still
    // comes in, with its captions set and the continue button working, so the player can leave.
    if (!progress || !progress->currentPlayerDeck || !progress->currentPlayerEquipment ||
        !progress->currentTaverns) {
        platform::Log::Error("the run's result has no run to show; nothing is recorded");
        MoveToLayer(200);
        StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
        return;
    }
    const GameMode mode = progress->currentGameMode;
    // References into the live save data, not copies; the score, the leaderboard entry and the
    // achievement values are read from them further down.
    const PlayerDeck& deck = *progress->currentPlayerDeck;
    const PlayerEquipment& equipment = *progress->currentPlayerEquipment;
    const TavernData& taverns = *progress->currentTaverns;
    const Character::CharacterName character = deck.character.characterName;
    const bool endless = mode == GameMode::endless;
    // Endless runs report 0 for the four counts, whatever their taverns hold.
    const std::int32_t tavernsCompleted =
        endless ? 0 : CountTaverns(taverns, &Tavern::tavernCompleted);
    const std::int32_t bossesDefeated =
        endless ? 0 : CountTaverns(taverns, &Tavern::tavernBossDefeated);
    const std::int32_t questsCompleted =
        endless ? 0 : CountTaverns(taverns, &Tavern::tavernQuestCompleted);
    const std::int32_t treasuresCollected =
        endless ? 0 : CountTaverns(taverns, &Tavern::tavernTreasureCollected);

    // 3. Portrait and name.
    result_texts::ShowPortrait(*charPortrait, character, layerOrder + 1);
    playerNameText->text = LocManager::GetText(platform::EnumName(character));
    // 4. and 5. Headline and counts.
    resultText->text = LocManager::GetText(isWin ? "gameresultmenu.win" : "gameresultmenu.lose");
    // Clears the width of 460 that an endless run sets just below, in case the menu is used again
    // for another mode.
    resultText->maxWidth = 0;
    if (endless) {
        resultText->text = LocManager::GetText("endlessmenu.headline");
        resultText->maxWidth = 460;
        ScoreUI->SetActive(false);
        // The score line takes the place of the counts.
        tavernScroeText->localPosition.y = kScoreLineEndlessY;
    } else {
        ScoreUI->SetActive(true);
        tavernScroeText->localPosition.y = kScoreLineY;
        tavernsCompletedText->text = HighscoreData::OutOfFive(tavernsCompleted);
        bossDefeatedText->text = HighscoreData::OutOfFive(bossesDefeated);
        questCompletedText->text = HighscoreData::OutOfFive(questsCompleted);
        extraGoldRewardText->text = std::to_string(deck.gold);
    }
    // The platform services hear of the run before the talisman's count changes: a run
    // played with it scores nowhere.
    RunEndServices::ReportFinishedRun(isWin);
    // 6. The score by mode; a won run's weekly upload and character.
    score = HighscoreData::RunScore(mode, isWin, deck, equipment, taverns);
    if (isWin) {
        if (mode == GameMode::weekly) {
            WeeklyScoreUpload::Get().UpdateWeeklyWendlLeaderboard(score);
        }
        // A character enters the list of winners once, however many runs are won with it.
        auto& wins = progress->unlocks.listOfWinsWithCharacters;
        if (std::find(wins.begin(), wins.end(), character) == wins.end()) {
            wins.push_back(character);
        }
    }
    // 7. The score line.
    tavernScroeText->text =
        endless ? result_texts::EndlessScoreText(score) : result_texts::ScoreLine(score, true);
    // 8. The high-score entry, once a first game was completed before this one.
    GeneralSaveData& general = progress->generalSaveData;
    // Still the value from before this run. The first finished game finds it false and gets no
    // entry; the flag is set near the end of Setup, so the next game is recorded.
    if (general.hasCompletedFirstGame) {
        progress->AddScore(mode, isWin, score);
    }
    // 9. The bookkeeping of the run's kind.
    const bool restarted =
        progress->normalGameData.taverns && progress->normalGameData.taverns->adventureWasRestarted;
    // Builds the entry once and sends the same JSON to each board given. The highscore member
    // changes only for runs that submit something.
    auto submit = [&](std::initializer_list<LeaderBoardType> boards) {
        highscore = HighscoreData::Build(mode, isWin, score, deck, equipment, taverns);
        const std::string json = highscore.ToJsonText();
        for (const LeaderBoardType board : boards) {
            RunEndGameServices::Get().SubmitScore(score, json, board, false);
        }
    };
    // A run with the talisman takes this branch alone: no streak, no leaderboard, no achievements,
    // and hasCompletedFirstGame stays as it was.
    if (progress->CheckIfTalismanIsActive()) {
        std::int32_t& talisman = progress->unlocks.currentTalismanValue;
        // The count holds the losses since the last win: 2 becomes 3 after a loss and 0 after a
        // win.
        talisman = isWin ? 0 : talisman + 1;
        progress->Save(false, false);
        HideShareButton();
    } else {
        // Endless runs and restarted adventures are not scored runs: they leave the win streak
        // untouched, and endless has its own branch below.
        const bool scored = mode == GameMode::weekly || mode == GameMode::cursed ||
                            (mode == GameMode::normal && !restarted);
        if (scored && !isWin) {
            general.winStreakAmount = 0;
            // A scored loss ends the streak and offers nothing to share.
            HideShareButton();
        } else if (scored && general.hasCompletedFirstGame) {
            ++general.winStreakAmount;
            AchievementRunValues values;
            values.amountOfBossesDefeated = bossesDefeated;
            values.amountOfQuestsFinished = questsCompleted;
            values.goldScore = score;
            values.amountOfItemsEquiped = static_cast<std::int32_t>(equipment.equipment.size());
            values.amountOfTreasuresUnlocked = treasuresCollected;
            RunEndGameServices::Get().CheckCharacterAchievements(values);
            // Cursed wins go to their own board alone. Weekly and normal wins go to two: one with
            // FlameMage reaches highscoreOverall and highscorePyromancer.
            if (mode == GameMode::cursed) {
                submit({LeaderBoardType::highscoreCursedMode});
            } else {
                submit({LeaderBoardType::highscoreOverall, CharacterBoard(character)});
            }
        } else if (endless) {
            submit({LeaderBoardType::highscoreChallengeMode});
        } else if (!scored && !isWin) {
            // A lost restarted adventure has nothing to boast of: the share would call it a
            // success.
            HideShareButton();
        }
        // Set after the tests above have read it and before Save, so that it is stored along with
        // the streak.
        general.hasCompletedFirstGame = true;
        progress->Save(false, false);
    }
    // 10. The stored results of the mode.
    AddRows();
    // 11. Cloud copy, review counter, and in.
    RunEndGameServices::Get().SaveCurrentSaveWithProgressCheck();
    // Only wins move the review counter.
    if (isWin) {
        AskForReview();
    }
    // Needed again although BuildLayout called it, because AddRows has just created rows at order
    // 0.
    MoveToLayer(200);
    if (GameBoardState* game = GameBoardState::Instance()) {
        game->StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
    } else {
        StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
    }
}

// Moves the continue button to the middle, since it now stands alone; Setup puts both back.
void GameResultMenuController::HideShareButton() {
    twitterButton->SetActive(false);
    doneButton->localPosition.x = 0;
}

// Replaces the rows with the stored results of the current mode. The old row objects are destroyed
// before the vector is cleared, as its pointers are the way to reach them.
void GameResultMenuController::AddRows() {
    for (GameResultListItemController* row : rows) {
        platform::Destroy(row);
    }
    rows.clear();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    int rank = 1;
    for (const HighscoreData& entry : progress->highscores.highscoreList) {
        // Skipped entries do not raise the rank, so it counts within the mode. Nothing is sorted
        // here; the stored order is taken as the ranking.
        if (entry.gameMode != progress->currentGameMode) {
            continue;
        }
        auto* row = scrollUI->content->CreateChild<GameResultListItemController>();
        row->Setup(entry, rank, false);
        // Rank 1 is centred half a row, 31, below the top of the window, rank 2 at 93, rank 3 at
        // 155.
        row->localPosition = {0,
                              listViewHeight / 2 - GameResultListItemController::height *
                                                       (static_cast<float>(rank) - 0.5f),
                              0};
        rows.push_back(row);
        ++rank;
    }
    // The part of the list that does not fit: ten rows take 620, less the window's height. The
    // lower bound of 0 keeps a short list from scrolling.
    const float overflow =
        std::max(0.0f, GameResultListItemController::height * static_cast<float>(rows.size()) -
                           listViewHeight);
    scrollUI->minY = 0;
    scrollUI->maxY = overflow;
    scrollUI->content->localPosition = {0, 0, 0};
    // Comes after the content is back at 0, because visibility is worked out from the scroll
    // position.
    UpdateRowVisibility();
}

// Keeps a row active while some part of it lies inside the window. The comparisons are strict, so
// a row that merely touches the edge is off. It runs after AddRows and on each scroll change.
void GameResultMenuController::UpdateRowVisibility() {
    const float top = listViewHeight / 2;
    for (GameResultListItemController* row : rows) {
        const float y = row->localPosition.y + scrollUI->content->localPosition.y;
        const float half = GameResultListItemController::height / 2;
        row->SetActive(y - half < top && y + half > -top);
    }
}

// The closing flag lets just the first press load a scene; Setup clears it. Without a LoadManager
// the menu is marked closed but no scene is loaded.
void GameResultMenuController::Close() {
    if (closing) {
        return;
    }
    closing = true;
    isOpen = false;
    LoadManager* loader = LoadManager::Instance();
    if (gameWasWon) {
        if (loader) {
            loader->LoadScene(SceneAfterWin(), kSceneLayer);
        }
        return;
    }
    // Reached after a lost run only, since a win has returned above; the failure music stops
    // before the main scene loads.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::GameFailed);
    }
    if (loader) {
        loader->LoadScene("MainScene", kSceneLayer);
    }
}

std::string GameResultMenuController::SceneAfterWin() {
    // EndScene is used where it is registered; otherwise a win leads to MainScene, as a loss does.
    return platform::SceneManager::Get().IsRegistered("EndScene") ? "EndScene" : "MainScene";
}

void GameResultMenuController::ShowInventory() {
    StartRoutine(CoShowInventory(), "CoShowInventory");
}

// Lowers the menu by ten orders, switches off the buttons that carry its tag, and waits until the
// equipment view has finished. The buttons come back only then, so a second press cannot open
// another view on top.
platform::Routine GameResultMenuController::CoShowInventory() {
    MoveToLayer(190);
    UIUtility::ToggleButtons(false, buttonTag);
    co_await EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate, parent(), false,
                                             false, false);
    UIUtility::ToggleButtons(true, buttonTag);
    if (GameBoardState* game = GameBoardState::Instance()) {
        // The result screen still covers the board after the view has closed, so taps on the board
        // stay off.
        game->canTap = false;
    }
}

void GameResultMenuController::Share() {
    // Counts presses, before CoShare can give up for want of a run.
    ++shareCount;
    StartRoutine(CoShare(), "CoShare");
}

// Collects the facts of the run, tries to fetch a picture, and opens the share sheet. The picture
// is optional: no connection, no usable address, a failed request, too many bytes or an unknown
// format each leave the image empty, and the message goes out alone.
platform::Routine GameResultMenuController::CoShare() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerDeck || !progress->currentPlayerEquipment ||
        !progress->currentTaverns) {
        co_return;
    }
    run_share::RunFacts run;
    run.mode = progress->currentGameMode;
    run.character = progress->currentPlayerDeck->character.characterName;
    run.bossesDefeated = CountTaverns(*progress->currentTaverns, &Tavern::tavernBossDefeated);
    run.questsCompleted = CountTaverns(*progress->currentTaverns, &Tavern::tavernQuestCompleted);
    run.gold = progress->currentPlayerDeck->gold;
    // The current level is not yet passed, so a run that ends on level 4 reports 3.
    run.levelsPassed = progress->currentTaverns->currentTavernLevel - 1;
    run.equipment = progress->currentPlayerEquipment->equipment;
    const run_share::Settings& settings = run_share::CurrentSettings();
    const std::string message = run_share::Message(run, settings.webAddress);

    ShareImageClient& client = ShareImageClient::Get();
    client.CheckInternetConnection();
    // Looks once per frame, so the game keeps running while the check is under way.
    while (client.checkingInternetConnection()) {
        co_await platform::NextFrame{};
    }
    std::vector<std::uint8_t> image;
    std::string extension;
    if (!client.hasInternetConnection()) {
        // ImageUrl signals an unusable server address with an empty string, and in that case no
        // request is started.
        platform::Log::Error("no internet: the run is shared without its picture");
    } else if (const std::string url = run_share::ImageUrl(settings.serverBase, run); url.empty()) {
        platform::Log::Error(
            "the share server is not an https address; the run is shared "
            "without its picture");
    } else {
        client.RequestImage(url);
        while (client.requestState() == ShareImageClient::RequestState::Running) {
            co_await platform::NextFrame{};
        }
        if (client.requestState() == ShareImageClient::RequestState::Succeeded) {
            image = client.TakeImage();
            // The extension is read from the bytes received, not from the address; an empty one
            // means the data is neither PNG nor JPEG.
            extension = run_share::ImageExtension(image);
            if (image.size() > ShareImageClient::maxImageBytes) {
                platform::Log::Error(
                    "the share picture is {} bytes, over the limit; the run is "
                    "shared without it",
                    image.size());
                // Image and extension are emptied together, so the share sheet does not get an
                // extension without a picture.
                image.clear();
                extension.clear();
            } else if (extension.empty()) {
                platform::Log::Error(
                    "the share picture is not a PNG or JPEG picture; the run is "
                    "shared without it");
                image.clear();
            }
        } else {
            platform::Log::Error("the share picture could not be fetched: {}",
                                 client.requestError());
        }
    }
    // The sheet may report back after this routine has ended or the menu is gone. The callback
    // therefore holds its own copies of the reference and the flag, and touches the status text
    // only while the menu exists.
    const platform::ObjectRef<GameResultMenuController> self(this);
    const bool withPicture = !image.empty();
    platform::ShareSheet::Get().Share(message, image, extension, [self, withPicture](bool shared) {
        platform::Log::Message("share sheet closed ({})", shared ? "shared" : "not shared");
        if (self) {
            // A cancelled share takes precedence; whether a picture went along matters only for
            // one that succeeded.
            self->shareStatusText->text =
                LocManager::GetText(!shared       ? "gameresultmenu.notshared"
                                    : withPicture ? "gameresultmenu.sharedpicture"
                                                  : "gameresultmenu.shared");
        }
    });
}

// Counts won runs and asks at the 2nd, 5th and 10th. Each request raises totalReviewRequests, so
// after the 10th win it is 3, the first test returns, and the counter stands still from then on.
void GameResultMenuController::AskForReview() {
    platform::PreferenceStore& preferences = platform::PreferenceStore::Get();
    if (preferences.GetInt("totalReviewRequests", 0) > 2) {
        return;
    }
    const int counter = preferences.GetInt("ReviewRequestCounter", 0) + 1;
    preferences.SetInt("ReviewRequestCounter", counter);
    if (counter == 2 || counter == 5 || counter == 10) {
        preferences.SetInt("totalReviewRequests", preferences.GetInt("totalReviewRequests", 0) + 1);
        StartRoutine(CoShowReviewRequest(), "CoShowReviewRequest");
    }
    // One Save covers both values, and it also runs for wins that ask for nothing, so the counter
    // is kept between sessions.
    preferences.Save();
}

platform::Routine GameResultMenuController::CoShowReviewRequest() {
    // A desktop has no review prompt: the request only marks its moment.
    co_await platform::WaitForSeconds{0.5f};
    platform::Log::Message("review request");
}
