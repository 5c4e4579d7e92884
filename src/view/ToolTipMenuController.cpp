/*
 * Shows one card large on a sliding panel, with its texts, a type icon and a scrolling glossary.
 * The constructor builds the parts once and leaves the menu inactive. Display then locks the
 * buttons behind it, builds a private copy of the card, fills the texts and after them the
 * glossary rows, opens the screen and starts the slide. While the menu is open, Update hides the
 * rows that leave the glossary window. Close undoes all this and releases the menu, so every
 * Display needs a Close to free the buttons. The static functions at the end work only on the card
 * and text they are given.
 */
#include "view/ToolTipMenuController.h"

#include <algorithm>
#include <cstdlib>

#include "board/Card.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EnumNames.h"
#include "platform/Input.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "shell/AudioManager.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "tutorial/TutorialController.h"
#include "view/AtlasManager.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;

// The menu's panel in its own units: the card large at the top, its lines under it, the
// glossary filling the bottom.
constexpr platform::Vector2 kFrameSize{500, 880};
// Heights count from the panel's centre with y upwards, so the 880 unit panel spans 440 to -440.
// The glossary window takes the stretch from -178 down to -415.
constexpr float kCardY = 235;
constexpr float kCardScale = 1.45f;
constexpr float kHeadlineY = 15;
constexpr float kClassY = -22;
constexpr float kTypeY = -50;
constexpr float kDescTop = -78;
constexpr float kTextWidth = 430;
constexpr float kGlossaryTop = -178;
constexpr float kGlossaryBottom = -415;
constexpr float kRowWidth = 420;
constexpr float kRowGap = 14;
constexpr platform::Vector2 kIconSize{58, 58};
constexpr platform::Vector3 kIconAt{-196, 396, 0};
constexpr platform::Vector2 kCloseSize{64, 64};
constexpr platform::Vector3 kCloseAt{210, 402, 0};
// The close control's tag: not one the menu locks while it is open.
constexpr const char* kCloseTag = "toolTipMenuButton";
constexpr float kSlideSeconds = 0.2f;
// Added to the resting height, so the panel starts 200 units above its place and comes down.
constexpr float kSlideDrop = 200;
constexpr const char* kAtlas = "GameUIAtlas";

constexpr platform::Color kInk{0.96f, 0.91f, 0.80f, 1};
constexpr platform::Color kDimInk{0.80f, 0.72f, 0.58f, 1};
constexpr platform::Color kBareFrame{0.13f, 0.09f, 0.07f, 0.97f};

// The result points into the card's own ability list and holds only while that list is unchanged.
// A card without a list and a card without a match both give null.
const CardAbility* FirstAbility(const Card& shown, Action action) {
    if (!shown.cardAbilities) {
        return nullptr;
    }
    for (const CardAbility& ability : *shown.cardAbilities) {
        if (ability.abilityActionType == action) {
            return &ability;
        }
    }
    return nullptr;
}

// A null ability counts as having no filter, so the result of FirstAbility can be passed in
// unchecked.
bool HasFilter(const CardAbility* ability, Filter filter) {
    return ability &&
           std::find(ability->abilityTargetFilters.begin(), ability->abilityTargetFilters.end(),
                     filter) != ability->abilityTargetFilters.end();
}

std::string ReplaceEvery(std::string text, std::string_view search, std::string_view with) {
    return TextUtility::ReplaceAll(text, search, with);
}

// The world origin in the parent's units: where the menu rests.
float OriginHeight(const platform::SceneObject& menu) {
    const platform::SceneObject* parent = menu.parent();
    // With an unscaled parent at world height 50 this gives -50, which puts the menu back at world
    // height 0. Without a parent the local height is the world height.
    return parent ? parent->InverseTransformPoint({0, 0, 0}).y : 0;
}

// Asked at both ends of a showing: Display stops the reminder on it, Close moves the lesson on. A
// null game simply answers false.
bool TutorialAwaitsTheDetails(const GameBoardState* game) {
    if (!game || !game->isTutorial || !game->tutorialController) {
        return false;
    }
    const TutorialController& tutorial = *game->tutorialController;
    return tutorial.currentTutorialType == TutorialController::TutorialType::cards &&
           tutorial.currentTutorialStep == 6;
}

// Without a scene loader (a bare board) the game's own scene is the one with a game.
bool InGameScene() {
    if (const LoadManager* loader = LoadManager::Instance()) {
        return loader->GetCurrentScene() == "GameScene";
    }
    return GameBoardState::Instance() != nullptr;
}

}  // namespace

// The pivot is at the top edge, so a row's text grows down from its origin. FillGlossary and
// ClipRows count on this when they take the row's position as its top.
ToolTipMenuItemController::ToolTipMenuItemController() : platform::SceneObject("ToolTipMenuItem") {
    descText = CreateChild<platform::RichText>("descText");
    descText->fontSize = 19;
    descText->wrapWidth = kRowWidth;
    descText->alignment = platform::RichText::Alignment::Left;
    descText->pivot = {0.5f, 1};
    descText->SetColor(kInk);
}

void ToolTipMenuItemController::Setup(std::string_view keyword) {
    // The tag goes into the key as it is, with its leading sign: "#BurnIcon" looks up
    // "keyword.#BurnIcon.desc".
    descText->text = TextUtility::GetTextWithIcons(
        LocManager::GetText("keyword." + std::string(keyword) + ".desc"), false, nullptr, true);
}

ToolTipMenuController::ToolTipMenuController() : StandInMenu("ToolTipMenu") {
    BuildLayout();
}

void ToolTipMenuController::BuildLayout() {
    frame = CreateChild<platform::Sprite>("frame");
    frame->size = kFrameSize;
    frame->texture = AtlasManager::Sprite("toolTipMenuFrame", kAtlas);
    // Without the atlas picture the frame is a plain dark panel, and the menu still works.
    if (!frame->texture) {
        frame->SetColor(kBareFrame);
    }
    // The panel takes the presses that would otherwise reach what lies beneath.
    frame->raycastTarget = true;
    frame->hitSize = kFrameSize;

    cardSlot = CreateChild<platform::SceneObject>("cardSlot");
    cardSlot->localPosition = {0, kCardY, 0};
    cardSlot->localScale = {kCardScale, kCardScale, 1};

    const auto textLine = [this](const char* objectName, float fontSize, float y,
                                 platform::Color colour) {
        auto* text = CreateChild<platform::Text>(objectName);
        text->fontSize = fontSize;
        text->maxWidth = kTextWidth;
        text->localPosition = {0, y, 0};
        text->SetColor(colour);
        return text;
    };
    headlineText = textLine("headlineText", 32, kHeadlineY, kInk);
    headlineText->bold = true;
    classText = textLine("classText", 20, kClassY, kDimInk);
    typeText = textLine("typeText", 20, kTypeY, kDimInk);

    cardDescText = CreateChild<platform::RichText>("cardDescText");
    cardDescText->fontSize = 22;
    cardDescText->wrapWidth = kTextWidth;
    // Hung from its top edge, the rules text grows down from -78 towards the glossary at -178,
    // however many lines it wraps to.
    cardDescText->pivot = {0.5f, 1};
    cardDescText->localPosition = {0, kDescTop, 0};
    cardDescText->SetColor(kInk);

    cardIcon = CreateChild<platform::Sprite>("cardIcon");
    cardIcon->size = kIconSize;
    cardIcon->localPosition = kIconAt;

    // -178 less -415 gives 237 units. FillGlossary and ClipRows use the same value, so the window,
    // the scroll range and the clipping agree.
    glossaryHeight = kGlossaryTop - kGlossaryBottom;
    scrollUI = CreateChild<platform::ScrollView>("scrollUI");
    scrollUI->horizontal = false;
    scrollUI->vertical = true;
    scrollUI->localPosition = {0, (kGlossaryTop + kGlossaryBottom) / 2, 0};
    scrollUI->hitSize = {kRowWidth + 30, glossaryHeight};
    scrollUI->raycastTarget = true;
    scrollUI->content = scrollUI->CreateChild<platform::SceneObject>("content");
    // The content's origin sits on the window's upper edge, 118.5 above the scroll view's centre,
    // so a row at local height 0 starts right at the top.
    scrollUI->content->localPosition = {0, glossaryHeight / 2, 0};
    // The rule exists only when its picture does, which is why MoveToLayer looks it up by name and
    // accepts not finding it.
    if (const platform::Texture* rule = AtlasManager::Sprite("toolTipMenuRule", kAtlas)) {
        auto* line = CreateChild<platform::Sprite>("glossaryRule");
        line->texture = rule;
        line->size = {kTextWidth, 10};
        line->localPosition = {0, kGlossaryTop + 14, 0};
    }

    closeButton = CreateChild<platform::Button>("closeButton");
    closeButton->tag = kCloseTag;
    closeButton->SetSize(kCloseSize);
    closeButton->localPosition = kCloseAt;
    if (const platform::Texture* cross = AtlasManager::Sprite("toolTipMenuClose", kAtlas)) {
        closeButton->background()->texture = cross;
        closeButton->background()->SetColor(platform::Color::White());
    } else {
        closeButton->SetCaption("X", 30);
    }
    closeButton->onClick = [this] { Close(); };
    // Must come after all the parts are made, because MoveToLayer uses the frame, the texts, the
    // icon, the scroll view and the close button without checking them. Passing canvasOrder - 2
    // makes the frame land on canvasOrder itself.
    MoveToLayer(canvasOrder - 2);
    SetActive(false);
}

// The frame goes to layer + 2 and what lies on it to layer + 3: layer 300 gives 302 and 303. The
// card copy is not moved here; Display sends it to cardLayer, 305, above both.
void ToolTipMenuController::MoveToLayer(int layer) {
    const int order = layer + 2;
    frame->sortingOrder = order;
    for (platform::SceneObject* part : std::initializer_list<platform::SceneObject*>{
             headlineText, classText, typeText, cardDescText, cardIcon, scrollUI}) {
        part->sortingOrder = order + 1;
    }
    if (platform::SceneObject* rule = FindChild("glossaryRule")) {
        rule->sortingOrder = order + 1;
    }
    for (ToolTipMenuItemController* row : items) {
        row->descText->sortingOrder = order + 1;
    }
    closeButton->SetOrder(order + 1);
}

// Reaches the text and its direct children, not deeper ones. Its offset is 1, unlike the 2 and 3
// of MoveToLayer. A null text is ignored.
void ToolTipMenuController::MoveTextToLayer(platform::SceneObject* text, int layer) {
    if (!text) {
        return;
    }
    text->sortingOrder = layer + 1;
    for (const auto& child : text->children()) {
        child->sortingOrder = layer + 1;
    }
}

std::string ToolTipMenuController::Title() const {
    return "Card details";
}

// Sets both flags on each tagged button whatever their state was, and remembers nothing.
// LockButtons has to note the usable ones before calling it.
void ToolTipMenuController::ToggleButtons(bool active) {
    for (std::string_view tag : lockedButtonTags) {
        for (platform::Button* button : platform::Button::FindWithTag(tag)) {
            button->interactable = active;
            button->raycastTarget = active;
        }
    }
}

void ToolTipMenuController::LockButtons() {
    // Frees this menu's earlier lock first. On a second Display without a Close the buttons would
    // otherwise be found already off, would not be noted, and would stay locked for good.
    UnlockButtons();
    for (std::string_view tag : lockedButtonTags) {
        for (platform::Button* button : platform::Button::FindWithTag(tag)) {
            // A button that is off already belongs to someone else's lock and is left out, so
            // closing this menu does not switch it on. The notes must be complete before
            // ToggleButtons, after which no tagged button is interactable.
            if (button->interactable) {
                lockedButtons.emplace_back(button);
            }
        }
    }
    ToggleButtons(false);
}

void ToolTipMenuController::UnlockButtons() {
    for (const platform::ObjectRef<platform::Button>& button : lockedButtons) {
        // A button may have gone while the menu was open; its reference then tests false and is
        // skipped.
        if (button) {
            button->interactable = true;
            button->raycastTarget = true;
        }
    }
    lockedButtons.clear();
}

// A pooled menu is used again, so both flags start false here; otherwise a fresh menu could be
// taken for one that has already been closed.
void ToolTipMenuController::OnSpawned() {
    StandInMenu::OnSpawned();
    isDone = false;
    isOpen = false;
}

// May be called again on an open menu: the old copy goes first, and the lock, texts and rows are
// replaced. A null card, or one without a current record, still opens the menu, with empty texts,
// and it has to be closed like any other.
void ToolTipMenuController::Display(Card* cardToShow, bool isBoardCard) {
    ClearCopy();
    cardToDisplay = cardToShow;
    SetActive(true);
    LockButtons();
    isCardFromBoardTooltip = isBoardCard;
    isDone = false;

    GameBoardState* game = GameBoardState::Instance();
    // The parent is settled before OriginHeight is asked, because the resting height is expressed
    // in the parent's units.
    if (InGameScene() && game && game->GameAnchor) {
        if (parent() != game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    // The lesson waiting for a look at the details has its answer: its reminder stops.
    if (TutorialAwaitsTheDetails(game)) {
        game->tutorialController->StopTooltipReminder();
    }
    // A slide still running from an earlier showing would go on writing the position set below.
    platform::Tween::Kill(this);
    const float restingY = OriginHeight(*this);
    localPosition = {0, restingY + kSlideDrop, 0};
    MoveToLayer(canvasOrder - 2);

    if (cardToShow && cardToShow->currentCardData) {
        platform::Log::Message("details of {}", platform::EnumName(cardToShow->cardName));
        // The copy gets a record of its own: its set-up clears or writes states into the record
        // it is given, and those must not reach the shown card, its saved values or the
        // database row the record came from.
        const CardData record = *cardToShow->currentCardData;
        card = cardSlot->CreateChild<Card>();
        card->name = "cardCopy";
        card->localPosition = {0, 0, 0};
        card->localScale = platform::Vector3::One();
        card->currentCardData = record;
        card->originalCardData = record;
        card->StartRoutine(card->CoSetup(record, isBoardCard, false), "CoSetup");
        // A copy without a view skips this block and the rest of the display goes on. Layer 305
        // lifts the copy above the frame at 302 and the parts at 303.
        if (CardUI* view = card->cardUI) {
            view->UpdateUI();
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
            view->MoveToLayer(cardLayer);
        }
        // For these cards the layer is set a second time 0.1 seconds later, which overrides any
        // order their view was given in between.
        if (record.cardGroup == Card::CardGroup::Bonfire ||
            record.cardName == Card::CardName::Exit) {
            StartRoutine(CoLateMoveToLayer(cardLayer, card), "CoLateMoveToLayer");
        }
        // FillTexts also writes the glossary list, which FillGlossary then turns into rows, so the
        // two cannot be swapped.
        FillTexts();
        FillGlossary();
    } else {
        platform::Log::Warning("the card details opened without a card to show");
        // A reused menu still holds the previous card's words, so each text is emptied.
        // FillGlossary with an empty list removes the old rows and puts the scroll position back.
        headlineText->text.clear();
        classText->text.clear();
        typeText->text.clear();
        cardDescText->text.clear();
        glossary.clear();
        FillGlossary();
    }

    OpenScreen();
    AudioManager::Play(AudioManager::SoundEvent::TooltipMenuAppear);
    // OutBack runs slightly past the target and returns, so the panel dips below its resting
    // height before it settles.
    platform::Tween::LocalMove(this, {0, restingY, -1}, kSlideSeconds)
        .SetEase(platform::Ease::OutBack);
}

void ToolTipMenuController::OpenScreen() {
    Open();
    HidePanel();
}

platform::Routine ToolTipMenuController::CoLateMoveToLayer(int layer, Card* nextCard) {
    // The copy can be destroyed during the wait when the menu closes or shows another card. The
    // reference then tests false, where the plain pointer would dangle.
    const platform::ObjectRef<Card> ref(nextCard);
    co_await platform::WaitForSeconds{0.1f};
    if (ref && ref->cardUI) {
        ref->cardUI->MoveToLayer(layer);
    }
}

// Reads the menu's copy, not the card passed to Display, so the copy must exist and its set-up
// must have been started. The card's enum name is the key of its rules text, and with ".name"
// added the key of its title.
void ToolTipMenuController::FillTexts() {
    const std::string cardKey = platform::EnumNameString(card->cardName);
    headlineText->text = LocManager::GetText(cardKey + ".name");
    classText->text =
        LocManager::GetText("card.class") + ": " +
        LocManager::GetText("card.class." + platform::EnumNameString(card->cardClass));
    typeText->text = LocManager::GetText("card.type") + ": " +
                     LocManager::GetText("card.type." + platform::EnumNameString(card->cardType));
    cardDescText->text.clear();
    // The numbers go in before the tags are expanded, because ComposeDescription can itself put in
    // tags such as "#Top" or "#FireDamageIcon" that GetTextWithIcons has to see. Line breaks
    // become spaces afterwards, leaving the wrapping to the text's width.
    const std::string rules = ComposeDescription(*card, LocManager::GetText(cardKey));
    cardDescText->text = TextUtility::ReplaceAll(
        TextUtility::GetTextWithIcons(rules, true, nullptr, true), "<br>", " ");

    // An empty name leaves the icon as it is, and hides it only if it has never had a texture.
    if (const std::string icon = TypeIconName(*card); !icon.empty()) {
        cardIcon->SetActive(true);
        cardIcon->texture = AtlasManager::Sprite(icon, kAtlas);
        cardIcon->SetAlpha(1);
    } else if (!cardIcon->texture) {
        cardIcon->SetActive(false);
    }
    // Keywords are searched in the fallback language's text, so the choice of entries does not
    // depend on the language the player reads.
    const std::string english =
        platform::Localisation::Get().Text(cardKey, platform::Localisation::fallbackLanguage);
    glossary = GlossaryEntries(*card, english);
}

void ToolTipMenuController::FillGlossary() {
    for (ToolTipMenuItemController* row : items) {
        platform::Destroy(row);
    }
    items.clear();
    float y = 0;
    for (const std::string& entry : glossary) {
        auto* row = scrollUI->content->CreateChild<ToolTipMenuItemController>();
        items.push_back(row);
        // The text has to be set before the height is read below, since the height follows from
        // how it wraps.
        row->Setup(entry);
        row->descText->sortingOrder = canvasOrder + 1;
        row->localPosition = {0, y, 0};
        // Rows of heights 40 and 54 get their tops at 0 and -54, and y ends at -122. The list
        // height is then 122, with one gap counted below the last row.
        y -= row->descText->size().y + kRowGap;
    }
    const float listHeight = -y;
    // Movement left over from the previous list would carry the new one away from its top.
    scrollUI->StopMovement();
    scrollUI->minY = glossaryHeight / 2;
    // The content may rise only by what does not fit. A list of 300 in the window of 237 scrolls
    // from 118.5 to 181.5; one of 122 has equal limits and stays put.
    scrollUI->maxY = glossaryHeight / 2 + std::max(0.0f, listHeight - glossaryHeight);
    scrollUI->content->localPosition = {0, glossaryHeight / 2, 0};
    // Clipped at once, because Update does so only while the menu is open and Display fills the
    // rows before opening it.
    ClipRows();
}

void ToolTipMenuController::ClipRows() {
    const float top = glossaryHeight / 2;
    const float contentY = scrollUI->content->localPosition.y;
    for (ToolTipMenuItemController* row : items) {
        const float rowTop = contentY + row->localPosition.y;
        const float rowBottom = rowTop - row->descText->size().y;
        // A row shows only when it lies wholly inside the window, so it vanishes as soon as an
        // edge sticks out. The slack of 1 keeps the first row, whose top rests exactly on the
        // edge, from being lost to rounding.
        row->SetActive(rowTop <= top + 1 && rowBottom >= -top - 1);
    }
}

void ToolTipMenuController::Update() {
    StandInMenu::Update();
    if (isOpen) {
        // Scrolling moves the content and not the rows within it, so each row's visibility is
        // worked out again every frame.
        ClipRows();
    }
}

void ToolTipMenuController::OnClick(platform::Sprite*) {
    // A click beside the panel closes it; one on the panel (the glossary, the card) does not.
    const platform::Vector3 at = platform::Input::Get().mouseWorldPosition();
    const platform::Vector3 centre = frame->position();
    const platform::Vector3 scale = frame->lossyScale();
    // The panel is measured in world units, like the pointer. At a scale of 0.01 it reaches 2.5 to
    // each side and 4.4 up and down. The absolute value keeps a mirrored scale from giving a
    // negative size, and a click exactly on the edge counts as on the panel.
    const float halfWidth = kFrameSize.x * std::abs(scale.x) / 2;
    const float halfHeight = kFrameSize.y * std::abs(scale.y) / 2;
    if (std::abs(at.x - centre.x) > halfWidth || std::abs(at.y - centre.y) > halfHeight) {
        Close();
    }
}

void ToolTipMenuController::ClearCopy() {
    // Both Display and Close come here, often with no copy present. Clearing the pointer makes a
    // repeated call harmless.
    if (card) {
        platform::Destroy(card);
        card = nullptr;
    }
    StopRoutine("CoLateMoveToLayer");
}

void ToolTipMenuController::Close() {
    // Only an open menu can be closed, so a second call neither advances the lesson nor releases
    // the menu again.
    if (!isOpen) {
        return;
    }
    StandInMenu::Close();
    GameBoardState* game = GameBoardState::Instance();
    if (InGameScene() && TutorialAwaitsTheDetails(game)) {
        TutorialController& tutorial = *game->tutorialController;
        game->canTap = false;
        // The step is set before the routine starts, so the routine begins from 3. Since the step
        // is no longer 6, a later close does not trigger this again.
        tutorial.currentTutorialStep = 3;
        tutorial.StartRoutine(tutorial.CoNextTutorialStep());
    }
    ClearCopy();
    for (ToolTipMenuItemController* row : items) {
        platform::Destroy(row);
    }
    // The destroyed rows must leave the list too, or a menu reused from the pool would touch them
    // in MoveToLayer.
    items.clear();
    UnlockButtons();
    cardToDisplay = nullptr;
    // When the interaction controller holds this menu, the removal is left to it. The return keeps
    // the menu from being released a second time below.
    if (isCardFromBoardTooltip && game && game->interactionController &&
        game->interactionController->tooltipMenu == this) {
        game->interactionController->RemovetooltipMenu();
        return;
    }
    // A menu closed during its slide would otherwise still be moved after going back to the pool.
    platform::Tween::Kill(this);
    // Only a menu the pool handed out may return to it; one created directly is destroyed.
    if (platform::ObjectPool::Get("Game").IsSpawned(this)) {
        platform::ObjectPool::Get("Game").Despawn(this);
    } else {
        platform::Destroy(this);
    }
}

std::string ToolTipMenuController::ComposeDescription(const Card& shown, std::string text) {
    if (shown.cardAbilities) {
        const std::vector<CardAbility>& abilities = *shown.cardAbilities;
        for (std::size_t i = 0; i < abilities.size(); ++i) {
            // The number is the ability's position in the list, from 0: "#1" stands for the second
            // ability. An ability the text does not mention is skipped, whatever its type.
            const std::string placeholder = "#" + std::to_string(i);
            if (text.find(placeholder) == std::string::npos) {
                continue;
            }
            const CardAbility& ability = abilities[i];
            const int amount = ability.abilityActionAmount;
            std::string value;
            switch (ability.abilityActionType) {
                case Action::CheckSelectedDirectionForCombine:
                    value = CardUI::DirectionTag(amount);
                    break;
                case Action::CheckSelectedDirectionForUnlock: {
                    const CardAbility* counter = FirstAbility(shown, Action::IncreaseUnlockCounter);
                    if (counter && counter->abilityActionAmount == 4) {
                        // An opened chest has nothing left to say.
                        text.clear();
                        // Moves on to the next ability, not out of the switch. No placeholder can
                        // be found in the emptied text, so the result stays empty.
                        continue;
                    }
                    const std::vector<std::int32_t>& unlocks =
                        shown.unlockDirectionsForMechanicalChest;
                    // A lock without a direction of its own reads as the top one.
                    if (unlocks.empty() || amount > 2 || amount < 0 ||
                        static_cast<std::size_t>(amount) >= unlocks.size()) {
                        value = "#Top";
                    } else {
                        value = CardUI::DirectionTag(unlocks[static_cast<std::size_t>(amount)]);
                    }
                    break;
                }
                case Action::AddCardBasedOnEnergy:
                    // The number comes from the card's energy and not from the ability's amount.
                    value = std::to_string(std::abs(shown.energy));
                    break;
                default:
                    // Signs are dropped because the wording carries the direction: an amount of -3
                    // reads as "3".
                    value = std::to_string(std::abs(amount));
                    break;
            }
            text = ReplaceEvery(std::move(text), placeholder, value);
        }
    }

    // This blocker's text uses the physical tags, and the first damage-preventing ability decides
    // the element. With the fire filter "#ColorPhysicalDamage" becomes "#ColorFireDamage" and
    // "#PhysicalDamageIcon" becomes "#FireDamageIcon". Fire is tried before ice and ice before
    // lightning; with none of them the text stays.
    if (shown.cardName == Card::CardName::Blocker1) {
        const CardAbility* block = FirstAbility(shown, Action::PreventDamageAmount);
        const char* element = HasFilter(block, Filter::DamageType_Fire)        ? "Fire"
                              : HasFilter(block, Filter::DamageType_Ice)       ? "Ice"
                              : HasFilter(block, Filter::DamageType_Lightning) ? "Lightning"
                                                                               : nullptr;
        if (element) {
            text = ReplaceEvery(std::move(text), "#ColorPhysicalDamage",
                                std::string("#Color") + element + "Damage");
            text = ReplaceEvery(std::move(text), "#PhysicalDamageIcon",
                                std::string("#") + element + "DamageIcon");
        }
    } else if (shown.cardName == Card::CardName::Blocker3) {
        // Here the text uses the lightning icon, so only fire, ice and physical immunity need a
        // replacement.
        const CardAbility* immune = FirstAbility(shown, Action::Immune);
        const char* icon = HasFilter(immune, Filter::Immune_Fire)       ? "#FireDamageIcon"
                           : HasFilter(immune, Filter::Immune_Ice)      ? "#IceDamageIcon"
                           : HasFilter(immune, Filter::Immune_Physical) ? "#PhysicalDamageIcon"
                                                                        : nullptr;
        if (icon) {
            text = ReplaceEvery(std::move(text), "#LightningDamageIcon", icon);
        }
    }
    return text;
}

std::vector<std::string> ToolTipMenuController::GlossaryEntries(const Card& shown,
                                                                std::string_view englishText) {
    std::vector<std::string> entries;
    // A tag met twice keeps its first place, so a state whose keyword the text already holds adds
    // no second row. The order of the two passes is therefore the order on screen.
    const auto add = [&entries](std::string_view tag) {
        if (std::find(entries.begin(), entries.end(), tag) == entries.end()) {
            entries.emplace_back(tag);
        }
    };
    if (!englishText.empty()) {
        for (std::string_view keyword : TextUtility::keywords) {
            if (englishText.find(keyword) != std::string_view::npos) {
                add(keyword);
            }
        }
    }
    const std::pair<bool, std::string_view> states[] = {
        {shown.hasBurn, "#BurnIcon"},    {shown.isShocked, "#ShockIcon"},
        {shown.isFrozen, "#FreezeIcon"}, {shown.hasCurse, "#CurseIcon"},
        {shown.hasBleed, "#BleedIcon"},  {shown.isImmune, "#Immune"}};
    for (const auto& [inState, tag] : states) {
        if (inState) {
            add(tag);
        }
    }
    return entries;
}

std::string ToolTipMenuController::TypeIconName(const Card& shown) {
    using Type = Card::CardType;
    // For the first five types the later checks override the earlier ones, so the group beats the
    // class and the class beats the type. An item that is an obstacle in the treasure chest group
    // gets "ChestIcon"; a plain item gets "ItemIcon".
    switch (shown.cardType) {
        case Type::Item:
        case Type::Spell:
        case Type::Gold:
        case Type::Ally:
        case Type::QuestItem: {
            std::string icon = platform::EnumNameString(shown.cardType) + "Icon";
            if (shown.cardClass == Card::CardClass::Obstacle) {
                icon = "ObstacleIcon";
            }
            if (shown.cardGroup == Card::CardGroup::TreasureChest) {
                icon = "ChestIcon";
            }
            if (shown.cardGroup == Card::CardGroup::Treasure) {
                icon = "TreasureIcon";
            }
            return icon;
        }
        case Type::Minion:
            return "MonsterIcon";
        case Type::Boss:
            return "BossIconTavernUI";
        case Type::Player:
            return {};
    }
    return {};
}
