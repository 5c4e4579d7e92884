/*
 * Shows the stored results as a scrolling list and one of them in detail above it. The constructor
 * lays out the widgets without captions; Setup then reads the language and the stored high scores,
 * creates headings and rows, and fills the detail part from the first row. A row's detail button
 * comes back through UpdateUI, which also keeps a copy of the result for the equipment view that
 * CoShowInventory opens. Two flags steer the way out: closing makes Close final, and
 * showingInventory sends Close to the equipment view instead of the menu.
 */
#include "shell/GameHistoryMenuController.h"

#include <algorithm>
#include <string>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/GameResultListItemController.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "shell/ResultTexts.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using GameMode = GameBoardState::GameMode;
using namespace menu_widgets;

// With listViewHeight 470 the list reaches from y 105 down to -365, between the score line at 140
// and the close button, whose top edge is at -388.
constexpr float kListCentreY = -130;

// A mode without a case gets an empty heading; its rows are still listed beneath it.
std::string HeaderTitle(GameMode mode) {
    switch (mode) {
        case GameMode::normal:
            return LocManager::GetText("button.adventure");
        case GameMode::weekly:
            return LocManager::GetText("button.weekly");
        case GameMode::cursed:
            return LocManager::GetText("button.cursemode");
        case GameMode::endless:
            return LocManager::GetText("endlessmenu.headline");
        default:
            return {};
    }
}

// The flag is a pointer to a data member of Tavern, such as &Tavern::tavernCompleted, so one
// function serves the three counts.
template <typename Flag>
std::int32_t CountTaverns(const TavernData& taverns, Flag flag) {
    return static_cast<std::int32_t>(std::count_if(taverns.taverns.begin(), taverns.taverns.end(),
                                                   [flag](const Tavern& t) { return t.*flag; }));
}

// Makes one column of the counts: the value is returned, the label comes back through the
// reference. For y 215 the label stands at 239 and the value at 207. The members named
// ...RewardText receive labels here, except extraGoldRewardText, which is a value.
platform::Text* MakeCount(platform::SceneObject& parent, const std::string& name, float x, float y,
                          platform::Text*& label) {
    label = MakeText(parent, name + "Label", {x, y + 24, 0}, 16, 0, {}, kDimTextColor);
    platform::Text* value = MakeText(parent, name, {x, y - 8, 0}, 26, 0);
    value->bold = true;
    return value;
}

}  // namespace

GameHistoryMenuController::GameHistoryMenuController() : platform::SceneObject(menuName) {
    BuildLayout();
}

// Captions stay empty and sorting orders 0 here, because Setup supplies the texts and MoveToLayer
// the orders. The member pointers refer to children of this menu, so they last as long as it does.
void GameHistoryMenuController::BuildLayout() {
    MakeBlocker(*this, {0, 0, 0, 0.55f}, 0);
    canvas = MakePanel(*this, "canvas", {}, {500, 930}, 0);
    headlineText =
        MakeText(*this, "headlineText", {0, 415, 0}, 40, 0, {}, {0.98f, 0.82f, 0.36f, 1});
    headlineText->bold = true;
    charPortrait =
        MakeSprite(*this, "charPortrait", {-160, 315, 0}, {120, 120}, platform::Color::White(), 0);
    playerNameText = MakeText(*this, "playerNameText", {30, 345, 0}, 28, 0);
    equipmentButton = MakeButton(
        *this, "equipmentButton", {30, 290, 0}, {170, 50}, "", 20, 0, [this] { ShowInventory(); },
        buttonTag);
    tavernsCompletedText =
        MakeCount(*this, "tavernsCompletedText", -170, 215, tavernsCompletedRewardText);
    bossDefeatedText = MakeCount(*this, "bossDefeatedText", -57, 215, bossDefeatedRewardText);
    questCompletedText = MakeCount(*this, "questCompletedText", 57, 215, questCompletedRewardText);
    extraGoldRewardText = MakeCount(*this, "extraGoldRewardText", 170, 215, extraGoldRewardLabel);
    tavernScroeText = CreateChild<platform::RichText>("tavernScroeText");
    tavernScroeText->fontSize = 26;
    tavernScroeText->wrapWidth = 460;
    tavernScroeText->localPosition = {0, 140, 0};
    tavernScroeText->SetColor(kTextColor);
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->localPosition = {0, kListCentreY, 0};
    scrollUI->hitSize = {GameResultListItemController::width + 20, listViewHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    // Headings and rows hang from this object, so scrolling moves it alone and their own positions
    // stay as Setup placed them.
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    scrollUI->onValueChanged = [this] { UpdateListVisibility(); };
    MakeSprite(*scrollUI, "listBack", {}, scrollUI->hitSize, {0.10f, 0.07f, 0.05f, 1}, 0);
    closeButton = MakeButton(
        *this, "closeButton", {0, -420, 0}, {220, 64}, "", 26, 0, [this] { Close(); }, buttonTag);
}

// Spreads the menu over a few sorting orders. For layer 200 the panels get 202, the portrait and
// list back 203, texts and row backgrounds 204, and the buttons 205. Rows and headings made later
// start at 0, so this has to run again after they are created.
void GameHistoryMenuController::MoveToLayer(int layer) {
    const int base = layer + 2;
    // This loop also catches the portrait, a direct child sprite, and puts it level with the
    // panel. The lines that raise it to base + 1 must therefore come after the loop.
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
    for (platform::Text* text :
         {headlineText, playerNameText, tavernsCompletedText, bossDefeatedText, questCompletedText,
          extraGoldRewardText, tavernsCompletedRewardText, bossDefeatedRewardText,
          questCompletedRewardText, extraGoldRewardLabel}) {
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
    for (GameResultListItemController* row : highscoreList) {
        row->MoveToLayer(base + 2);
    }
    for (GameResultListHeaderController* header : headers) {
        header->MoveToLayer(base + 2);
    }
    closeButton->SetOrder(base + 3);
    equipmentButton->SetOrder(base + 3);
}

// Expects a freshly built menu with its widgets in place. The order of the steps matters: rows
// must exist before the first is shown in detail, and both must be done before the sorting orders
// are given out.
void GameHistoryMenuController::Setup() {
    // 1. Where the menu stands.
    name = menuName;
    const LoadManager* loader = LoadManager::Instance();
    // Only in GameScene does the menu move under the game's anchor; elsewhere it keeps the parent
    // it was created with. The parent is settled before localPosition.z is cleared, since that
    // value counts from the parent.
    if (loader && loader->GetCurrentScene() == "GameScene") {
        if (GameBoardState* game = GameBoardState::Instance(); game && game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    TextUtility::InstallTextLayer();
    // 2. Title and list.
    headlineText->text = LocManager::GetText("button.history");
    closeButton->label()->text = LocManager::GetText("button.close");
    equipmentButton->label()->text = LocManager::GetText("button.equipment");
    // The labels, in the language of the moment.
    tavernsCompletedRewardText->text = LocManager::GetText("gameresultmenu.taverns");
    bossDefeatedRewardText->text = LocManager::GetText("gameresultmenu.bosses");
    questCompletedRewardText->text = LocManager::GetText("gameresultmenu.quests");
    extraGoldRewardLabel->text = LocManager::GetText("gameresultmenu.score");
    // These vectors hold plain pointers, so clearing them destroys no row. Rows from an earlier
    // Setup would remain under the scroll content, which is why the menu is set up once per
    // instance.
    highscoreList.clear();
    headers.clear();
    listItems.clear();
    // 3. Headers and rows, ranked within each mode.
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    float listHeight = 0;
    // Stacks items downwards from the top of the window, with listHeight as the height used so
    // far. A first heading of 50 is centred at 235 - 25 = 210, the row of 62 after it at 235 - 50
    // - 31 = 154, and the next row at 92.
    auto place = [&](platform::SceneObject* item, float height) {
        item->localPosition = {0, listViewHeight / 2 - listHeight - height / 2, 0};
        listHeight += height;
        listItems.push_back(item);
    };
    if (progress) {
        int rank = 1;
        std::optional<GameMode> previous;
        // Nothing is sorted here: a heading appears whenever the mode differs from the entry
        // before, and the rank is the position since that heading. The stored list must already be
        // grouped by mode and in ranking order, or a mode would get a second heading and a second
        // rank 1.
        for (const HighscoreData& entry : progress->highscores.highscoreList) {
            // The empty optional makes the first entry open a heading whatever its mode is.
            if (!previous || *previous != entry.gameMode) {
                auto* header = scrollUI->content->CreateChild<GameResultListHeaderController>();
                header->headerText->text = HeaderTitle(entry.gameMode);
                headers.push_back(header);
                place(header, GameResultListHeaderController::height);
                rank = 1;
                previous = entry.gameMode;
            }
            auto* row = scrollUI->content->CreateChild<GameResultListItemController>();
            row->Setup(entry, rank, true);
            // DisplayDetails does nothing until this pointer is set.
            row->gameHistoryMenuController = this;
            highscoreList.push_back(row);
            place(row, GameResultListItemController::height);
            ++rank;
        }
    }
    scrollUI->minY = 0;
    // One heading and ten rows take 50 + 620 = 670, which leaves 200 to scroll; a list that fits
    // in the window gets 0.
    scrollUI->maxY = std::max(0.0f, listHeight - listViewHeight);
    scrollUI->content->localPosition = {0, 0, 0};
    UpdateListVisibility();
    // 4. The first result in detail.
    currentActiveHighscore.reset();
    // With no stored result the detail part stays unfilled, the portrait and equipment button are
    // hidden, and currentActiveHighscore stays empty, which makes ShowInventory return at once.
    const bool any = !highscoreList.empty();
    for (platform::SceneObject* detail : {static_cast<platform::SceneObject*>(charPortrait),
                                          static_cast<platform::SceneObject*>(equipmentButton)}) {
        detail->SetActive(any);
    }
    if (any) {
        UpdateUI(highscoreList.front()->highscore);
    }
    // Comes after the rows and after UpdateUI, which on this first call still saw the portrait at
    // order 0.
    MoveToLayer(200);
    // 5. In.
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
}

// Called by Setup for the first row and by a row's detail button later. The three counts are
// worked out from the stored taverns, while the score column and the score line both show
// highscore.gold.
void GameHistoryMenuController::UpdateUI(const HighscoreData& highscore) {
    const Character::CharacterName character = highscore.playerDeck.character.characterName;
    playerNameText->text = LocManager::GetText(platform::EnumName(character));
    tavernsCompletedText->text =
        HighscoreData::OutOfFive(CountTaverns(highscore.taverns, &Tavern::tavernCompleted));
    bossDefeatedText->text =
        HighscoreData::OutOfFive(CountTaverns(highscore.taverns, &Tavern::tavernBossDefeated));
    questCompletedText->text =
        HighscoreData::OutOfFive(CountTaverns(highscore.taverns, &Tavern::tavernQuestCompleted));
    extraGoldRewardText->text = std::to_string(highscore.gold);
    // The same form in every mode: the stored number with the gold icon.
    tavernScroeText->text = result_texts::ScoreLine(highscore.gold, true);
    // A copy, so that the equipment view shows the result last chosen here.
    currentActiveHighscore = highscore;
    result_texts::ShowPortrait(*charPortrait, character, charPortrait->sortingOrder);
    if (auto* initial = charPortrait->FindChild("initial")) {
        initial->sortingOrder = charPortrait->sortingOrder + 1;
    }
}

// Switches off items that lie wholly outside the window, given the current scroll. An item at y
// -266 has its upper edge at -235 and is off; scrolled up by 1 it is on. Headings are measured
// with the row height too, so they stay on 6 units longer than their own 50 would need.
void GameHistoryMenuController::UpdateListVisibility() {
    const float top = listViewHeight / 2;
    for (platform::SceneObject* item : listItems) {
        const float y = item->localPosition.y + scrollUI->content->localPosition.y;
        const float half = GameResultListItemController::height / 2;
        item->SetActive(y - half < top && y + half > -top);
    }
}

// The closing flag is not cleared again, so further calls have no effect and ShowInventory refuses
// as well.
void GameHistoryMenuController::Close() {
    if (closing) {
        return;
    }
    // While the equipment view is up, or still about to open, the history itself must not close,
    // since CoShowInventory is waiting to bring it back. Before the view exists the call does
    // nothing.
    if (showingInventory) {
        if (EquipmentMenuController* view = equipmentView.Get()) {
            view->Close();
        }
        return;
    }
    closing = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}

void GameHistoryMenuController::ShowInventory() {
    if (!currentActiveHighscore || showingInventory || closing) {
        return;
    }
    StartRoutine(CoShowInventory(), "CoShowInventory");
}

// Hides the history, opens the equipment view for the chosen result, waits until that view is done
// or gone, and brings the history back. The hiding and returning run as routines of their own and
// are not awaited, hence the fixed second in between.
platform::Routine GameHistoryMenuController::CoShowInventory() {
    showingInventory = true;
    StartRoutine(UIUtility::CoToggleHideDisplay(this, false, true));
    co_await platform::WaitForSeconds{1.0f};
    MoveToLayer(190);
    // As a sibling the view does not move with the hidden history; without a parent the history
    // has to carry it itself.
    platform::SceneObject* host = parent() ? parent() : this;
    auto* view = host->CreateChild<EquipmentMenuController>(true);
    // The view may be destroyed between two checks, so the wait goes through a reference that can
    // tell. A vanished view counts as done; a plain pointer would be read after its object had
    // gone.
    const platform::ObjectRef<EquipmentMenuController> viewRef(view);
    equipmentView = viewRef;
    // Everything the view is given is set before its CoSetup starts, and isDone must be false
    // before the wait below first looks at it.
    view->isDone = false;
    view->currentHighscore = currentActiveHighscore;
    view->canActiveButtonsOnClose = false;
    view->StartRoutine(view->CoSetup(false, false, false), "CoSetup");
    co_await platform::WaitUntil{[&viewRef] { return !viewRef || viewRef->isDone; }};
    StartRoutine(UIUtility::CoToggleHideDisplay(this, true, true));
    showingInventory = false;
}
