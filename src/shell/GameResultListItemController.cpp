/*
 * Builds the rows of the two result lists and the mode headings of the history. A row's
 * constructor creates its widgets at order 0, Setup fills them from one stored result and keeps a
 * copy of it, and MoveToLayer puts them in front of the list. In the history the detail button
 * sends that copy to the menu through gameHistoryMenuController.
 */
#include "shell/GameResultListItemController.h"

#include <string>

#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/GameHistoryMenuController.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "shell/ResultTexts.h"
#include "view/AtlasManager.h"

namespace {

// Resting places of the character icon and the score, which Setup needs again to undo the shift
// for endless results.
constexpr float kCharacterIconX = -75;
constexpr float kScoreX = -40;
constexpr platform::Color kWonColor{0.98f, 0.82f, 0.36f, 1};
constexpr platform::Color kLostColor{0.62f, 0.55f, 0.50f, 1};

}  // namespace

GameResultListItemController::GameResultListItemController()
    : platform::SceneObject("GameResultListItem") {
    using namespace menu_widgets;
    // Six units less than the row's height, which leaves a gap between rows stacked 62 apart.
    background =
        MakeSprite(*this, "background", {}, {width, height - 6}, {0.24f, 0.16f, 0.10f, 1}, 0);
    rankText = MakeText(*this, "rankText", {-188, 0, 0}, 26, 0);
    rankText->bold = true;
    icon = MakeSprite(*this, "icon", {-130, 0, 0}, {40, 40}, platform::Color::White(), 0);
    characterIcon = MakeSprite(*this, "characterIcon", {kCharacterIconX, 0, 0}, {46, 46},
                               platform::Color::White(), 0);
    scoreText = CreateChild<platform::RichText>("scoreText");
    scoreText->fontSize = 24;
    // The left edge is the anchor, so longer scores grow to the right and do not run into the
    // character icon.
    scoreText->pivot = {0, 0.5f};
    scoreText->alignment = platform::RichText::Alignment::Left;
    scoreText->localPosition = {kScoreX, 0, 0};
    scoreText->SetColor(kTextColor);
    detailButton = MakeButton(
        *this, "detailButton", {168, 0, 0}, {92, 44}, "", 20, 0, [this] { DisplayDetails(); },
        "menuButton");
}

void GameResultListItemController::Setup(const HighscoreData& hS, int rank, bool isHistoryDisplay) {
    highscore = hS;
    isHistory = isHistoryDisplay;
    detailButton->SetActive(isHistory);
    detailButton->label()->text = LocManager::GetText("button.details");
    rankText->text = std::to_string(rank) + ".";
    rankText->SetColor(hS.isWin ? kWonColor : kLostColor);
    icon->texture = hS.isWin ? AtlasManager::Sprite("medalIcon", "GameUIAtlas")
                             : AtlasManager::Sprite("DifficultyIcon", "GenericMenuAtlas");
    // Without the picture the mark is a small disc in the outcome's colour.
    icon->SetColor(icon->texture ? platform::Color::White() : (hS.isWin ? kWonColor : kLostColor));
    // The picture's name is built from the enumerator's name, so Rogue asks for
    // "characterIconRogue"; the names in the atlas have to match.
    characterIcon->texture = AtlasManager::Sprite(
        "characterIcon" + std::string(platform::EnumName(hS.playerDeck.character.characterName)),
        "GameUIAtlas");
    // Endless results carry no medal, so the icon goes and the rest moves 50 left: the character
    // from -75 to -125, the score from -40 to -90. Both branches set all four properties, so a row
    // can be set up again for another mode.
    if (hS.gameMode == GameBoardState::GameMode::endless) {
        scoreText->text = result_texts::EndlessScoreText(hS.gold);
        icon->SetActive(false);
        characterIcon->localPosition.x = kCharacterIconX - 50;
        scoreText->localPosition.x = kScoreX - 50;
    } else {
        scoreText->text = result_texts::ScoreLine(hS.gold, false);
        icon->SetActive(true);
        characterIcon->localPosition.x = kCharacterIconX;
        scoreText->localPosition.x = kScoreX;
    }
}

void GameResultListItemController::DisplayDetails() {
    // Rows of the result screen have neither the flag nor the pointer and ignore the call.
    if (isHistory && gameHistoryMenuController) {
        gameHistoryMenuController->UpdateUI(highscore);
    }
}

// Needs two orders: the background at the given one, everything else just above it.
void GameResultListItemController::MoveToLayer(int order) {
    background->sortingOrder = order;
    rankText->sortingOrder = order + 1;
    icon->sortingOrder = order + 1;
    characterIcon->sortingOrder = order + 1;
    scoreText->sortingOrder = order + 1;
    detailButton->SetOrder(order + 1);
}

GameResultListHeaderController::GameResultListHeaderController()
    : platform::SceneObject("GameResultListHeader") {
    headerText = menu_widgets::MakeText(*this, "headerText", {0, 2, 0}, 28, 0, {}, kWonColor);
    headerText->bold = true;
    // For the height of 50 the line sits at y -19, 6 above the heading's lower edge.
    line = menu_widgets::MakeSprite(*this, "line", {0, -height / 2 + 6, 0},
                                    {GameResultListItemController::width, 3},
                                    menu_widgets::kPanelEdgeColor, 0);
}

void GameResultListHeaderController::MoveToLayer(int order) {
    headerText->sortingOrder = order + 1;
    line->sortingOrder = order;
}
