/*
 * Builds a scrolling manual from a fixed table of text keys and closes it in the way the current
 * scene needs. The constructor makes the frame, the scroll view and the close button. Display then
 * fills in the texts, turns each table row into objects stacked downwards, sets the scroll limits
 * from their total height and starts showing the menu. Rows are only ever appended, so Display
 * expects a freshly made instance. layerOrder is shared: new rows take their sorting from it, and
 * MoveToLayer changes it for everything already built.
 */
#include "shell/ManualMenuController.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "shell/RunMenus.h"
#include "tutorial/TutorialController.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

// The manual is laid out in the layouts' own units and scaled to the view.
constexpr float kScale = UIUtility::viewHeight / UIUtility::referenceHeight;
constexpr float kWidth = 1180;
// The window reaches from 860 down to -900, which leaves room for the title at 985 and the close
// button, whose top edge is at -930.
constexpr float kListTop = 860;
constexpr float kListHeight = 1760;
constexpr float kHeaderHeight = 150;
constexpr float kTitleSize = 52;
constexpr float kBodySize = 40;
constexpr float kBodyWrap = 1040;
constexpr platform::Color kHeaderColor{0.95f, 0.75f, 0.35f, 1};

ManualMenuController::Row Header(const char* key) {
    return {true, key, {}, {}, {}, false};
}

// The body key follows from the title key: "manual.goal" reads its body from "manual.goal.desc".
ManualMenuController::Row Item(const char* key, bool expand = false) {
    return {false, key, std::string(key) + ".desc", {}, {}, expand};
}

// Takes the glossary by value so the entries can be rewritten in place: "#BurnIcon" becomes
// "keyword.#BurnIcon.desc". The body key stays empty; the filled intro key is what makes BodyText
// assemble a list.
ManualMenuController::Row List(const char* key, std::vector<std::string> glossary) {
    for (std::string& entry : glossary) {
        entry = "keyword." + entry + ".desc";
    }
    return {false, key, {}, std::string(key) + ".desc", std::move(glossary), true};
}

}  // namespace

// The table is built on the first call and kept, so the returned reference stays valid for later
// callers.
const std::vector<ManualMenuController::Row>& ManualMenuController::Rows() {
    static const std::vector<Row> rows{
        Header("manual.header.main"),
        Item("manual.goal"),
        Item("manual.optionaltasks"),
        Header("manual.header.gameplay"),
        Item("manual.drawanddiscard"),
        Item("manual.pathing"),
        Item("manual.healthstrength", true),
        Header("manual.header.gameplayspecific"),
        Item("manual.tooltips"),
        List("manual.cardtypes",
             {"#MonsterIcon", "#ObstacleIcon", "#MonsterOrObstacleIcon", "#BossIcon", "#ItemIcon",
              "#SpellIcon", "#AllyIcon", "#TreasureIcon"}),
        List("manual.keywords",
             {"#Consume", "#Strike", "#Destroy", "#Drawn", "#Discard", "#End", "#Start", "#Hit",
              "#Rest", "#Aura", "#Block", "#Immune", "#First", "#Last", "#Unlock", "#Etheral"}),
        List("manual.statuseffects",
             {"#BleedIcon", "#BurnIcon", "#FreezeIcon", "#CurseIcon", "#ShockIcon"}),
        List("manual.elementaldamage",
             {"#PhysicalDamageIcon", "#FireDamageIcon", "#IceDamageIcon", "#LightningDamageIcon"}),
        Item("manual.tavernboss"),
        Item("manual.taverntreasure"),
        Item("manual.exitandbarkeeper"),
        Header("manual.header.meta"),
        Item("manual.drafting"),
        Item("manual.bonfire"),
        Item("manual.rewards"),
        Item("manual.worldmap"),
        Item("manual.score"),
    };
    return rows;
}

std::string ManualMenuController::BodyText(const Row& row) {
    if (row.isHeader) {
        return {};
    }
    if (row.listIntroKey.empty()) {
        return LocManager::GetText(row.bodyKey);
    }
    // The intro, an empty line, then one line for each glossary entry in table order.
    std::string body = LocManager::GetText(row.listIntroKey) + "\n\n";
    for (const std::string& key : row.listKeys) {
        body += LocManager::GetText(key) + "\n";
    }
    return body;
}

// The 250 units are 130 above the body for the title and 120 below it. A body 400 high gives an
// item 650 high, reaching from 325 to -325: the body fills 195 to -205 and the divider lies at
// -310, 15 above the lower edge.
ManualMenuController::ItemLayout ManualMenuController::LayoutForBody(float bodyHeight) {
    const float height = bodyHeight + 250;
    return {height, -height / 2 + 15};
}

ManualMenuController::ManualMenuController() : platform::SceneObject(menuName) {
    auto* frame = CreateChild<platform::SceneObject>("frame");
    frame->localScale = {kScale, kScale, 1};
    panel = menu_widgets::MakePanel(*frame, "panel", {}, {kWidth + 60, 2150}, 0);
    panel->raycastTarget = true;
    panel->hitSize = panel->size;
    headerText = menu_widgets::MakeText(*frame, "headerText", {0, 985, 0}, 64, 0);
    headerText->bold = true;
    scrollUI = frame->CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->localPosition = {0, kListTop - kListHeight / 2, 0};
    scrollUI->hitSize = {kWidth, kListHeight};
    scrollUI->raycastTarget = true;
    scrollUI->clipsChildren = true;
    scrollUI->scrollSensitivity = 120;
    content = scrollUI->CreateChild<platform::SceneObject>("content");
    // Puts the content's origin on the window's top edge, so rows placed at negative heights run
    // down from there.
    content->localPosition = {0, kListHeight / 2, 0};
    scrollUI->content = content;
    closeButton = run_menus::MakeMenuButton(*frame, "closeButton", {0, -985, 0}, {420, 110}, 48);
    closeButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
    closeButton->onClick = [this] { Close(); };
}

void ManualMenuController::Display() {
    name = menuName;
    run_menus::PlaceHidden(*this);
    headerText->text = LocManager::GetText("button.manual");
    closeButton->label()->text = LocManager::GetText("button.close");
    for (const Row& row : Rows()) {
        if (row.isHeader) {
            AddHeader(LocManager::GetText(row.titleKey));
        } else {
            const std::string body = BodyText(row);
            AddItem(
                LocManager::GetText(row.titleKey),
                row.expandTags ? TextUtility::GetTextWithIcons(body, false, nullptr, true) : body);
        }
    }
    // The top of the list shows first; the bottom can come up to the top of the window.
    scrollUI->minY = kListHeight / 2;
    // A list 5000 high lets the content rise by 3240, from 880 to 4120. A list no taller than the
    // window gets two equal limits and has no room to scroll.
    scrollUI->maxY = kListHeight / 2 + std::max(0.0f, listHeight - kListHeight);
    // Comes after the loop so that the new rows are sorted together with the frame's parts.
    MoveToLayer(320);
    isOpen = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true));
}

// Needs row.height to be final, since it fixes this row's centre and where the next one starts. A
// first header 150 high is centred at -75; an item 650 high after it is centred at -475.
void ManualMenuController::Append(BuiltRow row) {
    row.object->localPosition = {0, -listHeight - row.height / 2, 0};
    listHeight += row.height;
    rows.push_back(row);
}

void ManualMenuController::AddHeader(const std::string& text) {
    BuiltRow row;
    row.isHeader = true;
    row.object = content->CreateChild<platform::SceneObject>("header");
    row.headerText = menu_widgets::MakeText(*row.object, "headerText", {}, 58, layerOrder + 2, text,
                                            kHeaderColor);
    row.headerText->bold = true;
    row.height = kHeaderHeight;
    Append(row);
}

void ManualMenuController::AddItem(const std::string& header, const std::string& desc) {
    BuiltRow row;
    row.object = content->CreateChild<platform::SceneObject>("item");
    row.headerText =
        menu_widgets::MakeText(*row.object, "headerText", {}, kTitleSize, layerOrder + 2, header);
    row.headerText->bold = true;
    row.descText = row.object->CreateChild<platform::RichText>("descText");
    // Text, font size and wrap width all have to be set before the size is read below, as the
    // measured height depends on them.
    row.descText->text = desc;
    row.descText->fontSize = kBodySize;
    row.descText->wrapWidth = kBodyWrap;
    row.descText->alignment = platform::RichText::Alignment::Left;
    // The pivot is the middle of the top edge, so the text hangs down from its position however
    // tall it is.
    row.descText->pivot = {0.5f, 1};
    row.descText->SetColor(menu_widgets::kTextColor);
    row.descText->sortingOrder = layerOrder + 2;
    // Laid out at once, so the item knows its height before the next row goes under it.
    const float bodyHeight = row.descText->size().y;
    const ItemLayout layout = LayoutForBody(bodyHeight);
    row.height = layout.height;
    row.headerText->localPosition = {0, layout.height / 2 - 70, 0};
    row.descText->localPosition = {0, layout.height / 2 - 130, 0};
    row.divider =
        menu_widgets::MakeSprite(*row.object, "divider", {0, layout.dividerY, 0}, {kWidth - 120, 4},
                                 menu_widgets::kPanelEdgeColor, layerOrder + 2);
    Append(row);
}

// Stacks the menu from back to front: for layer 320 the panel gets 321, the scroll view 322 and
// the texts, dividers and close button 323.
void ManualMenuController::MoveToLayer(int layer) {
    layerOrder = layer + 1;
    panel->sortingOrder = layerOrder;
    // Found by name and cast unchecked, so a panel child called "body" has to be a Sprite.
    if (auto* body = panel->FindChild("body")) {
        static_cast<platform::Sprite*>(body)->sortingOrder = layerOrder;
    }
    headerText->sortingOrder = layerOrder + 2;
    closeButton->SetOrder(layerOrder + 2);
    scrollUI->sortingOrder = layerOrder + 1;
    for (BuiltRow& row : rows) {
        row.headerText->sortingOrder = layerOrder + 2;
        // Headers have neither a body nor a divider. AddItem sets both together, so one test
        // covers the two.
        if (row.descText) {
            row.descText->sortingOrder = layerOrder + 2;
            row.divider->sortingOrder = layerOrder + 2;
        }
    }
}

void ManualMenuController::Close() {
    if (!isOpen) {
        return;
    }
    // Cleared before any hiding starts, so a second press while the menu is going away does
    // nothing.
    isOpen = false;
    const LoadManager* loader = LoadManager::Instance();
    GameBoardState* game = GameBoardState::Instance();
    // All three must hold: a load manager, the game scene as its current one, and a board.
    // Otherwise the menu just hides itself.
    const bool inRun = loader && loader->GetCurrentScene() == "GameScene" && game;
    if (!inRun) {
        StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
        return;
    }
    if (game->isTutorial && game->tutorialController) {
        TutorialController* tutorial = game->tutorialController;
        // Started on the tutorial controller, which takes over the closing; taps and camera are
        // left alone here.
        tutorial->StartRoutine(tutorial->CoClosePauseMenu(this), "CoClosePauseMenu");
        return;
    }
    // In an ordinary run the board accepts taps again and the camera is panned as the menu is told
    // to hide.
    game->canTap = true;
    run_menus::ToggleDisplay(this, false, true);
    run_menus::PanCamera(true);
}
