#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"
#include "view/StandInMenu.h"

class Card;

namespace platform {
class Button;
class RichText;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

// One row of the card details' glossary: what a keyword of the card means.
class ToolTipMenuItemController : public platform::SceneObject {
public:
    ToolTipMenuItemController();

    platform::RichText* descText = nullptr;

    void Setup(std::string_view keyword);
};

// The card details menu: one card large, with its name, class and type, its rules with the
// numbers filled in, a type icon and a glossary of the keywords the card uses or its state
// implies. It shows its own copy of the card, made from a copy of the card's record: nothing
// the copy's set-up does reaches the shown card, its saved values or the game database.
//
// It keeps the stand-in screens' contract (isOpen while shown, isDone once closed, Close() as
// the way out), so the drivers of whole games answer it like any other screen.
class ToolTipMenuController : public StandInMenu {
public:
    ToolTipMenuController();

    // The copy shown in the menu (made by Display, gone after Close).
    Card* card = nullptr;
    // The card whose details show.
    Card* cardToDisplay = nullptr;
    platform::Text* headlineText = nullptr;
    platform::Text* classText = nullptr;
    platform::Text* typeText = nullptr;
    platform::RichText* cardDescText = nullptr;
    platform::Sprite* cardIcon = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::SceneObject* cardSlot = nullptr;
    bool isCardFromBoardTooltip = false;
    std::vector<ToolTipMenuItemController*> items;
    // The glossary entries of the current display, in their order.
    std::vector<std::string> glossary;
    // The menu's own close control.
    platform::Button* closeButton = nullptr;
    platform::Sprite* frame = nullptr;

    // The canvas order the menu draws at, and the layer of its card copy.
    static constexpr int canvasOrder = 302;
    static constexpr int cardLayer = 305;
    // The tags whose buttons the open menu locks, in the order they are locked.
    static constexpr std::string_view lockedButtonTags[] = {
        "button", "highscoreButton", "libraryButton", "tooltipButton", "menuButton"};

    void Display(Card* cardToShow, bool isBoardCard);
    void Close() override;
    // Every button of the five tags takes presses, or none does.
    void ToggleButtons(bool active);
    void MoveToLayer(int layer);
    void MoveTextToLayer(platform::SceneObject* text, int layer);
    platform::Routine CoLateMoveToLayer(int layer, Card* nextCard);

    // The rules text of a card in the details: "#i" becomes the plain number of ability i (the
    // card's energy for a card made by energy) or a direction tag, and the element variants of
    // the blockers are applied; the tags are not yet expanded.
    static std::string ComposeDescription(const Card& shown, std::string text);
    // The glossary: the keyword tags the English text holds, in the keyword list's order, then
    // the states the card is in (burning, shocked, frozen, cursed, bleeding, immune); each once.
    static std::vector<std::string> GlossaryEntries(const Card& shown,
                                                    std::string_view englishText);
    // The type icon's sprite name in "GameUIAtlas"; empty for the player's card, whose icon
    // stays as it is.
    static std::string TypeIconName(const Card& shown);

    void OnSpawned() override;
    void Update() override;

protected:
    std::string Title() const override;
    void OnClick(platform::Sprite* button) override;

private:
    void BuildLayout();
    // Open for input and for the drivers, without the stand-in panel.
    void OpenScreen();
    void ClearCopy();
    void FillTexts();
    void FillGlossary();
    // Rows hidden where they leave the glossary's window.
    void ClipRows();
    float glossaryHeight = 0;
    // The buttons the open menu locked: closing frees these, not the ones a menu beneath had
    // locked already.
    std::vector<platform::ObjectRef<platform::Button>> lockedButtons;
    void LockButtons();
    void UnlockButtons();
};
