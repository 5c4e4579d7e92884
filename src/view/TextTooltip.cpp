/*
 * Shows a keyword's description in one shared box while the pointer rests on a keyword link of a
 * watched text. TextTooltipController::Update finds the link under the pointer and compares it
 * with currentIndex; a change hides the old box and starts CoDisplayToolTip, which fills,
 * measures, places and scales up the box held by TextTooltipManager. The manager's Awake must have
 * run first, since Update does nothing without an instance. Opening a box in the tutorial's card
 * step 6 also stops its reminder, and TutorialCheck moves the tutorial on once the pointer is off
 * the text.
 */
#include "view/TextTooltip.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "shell/LocManager.h"
#include "tutorial/TutorialController.h"
#include "view/TextUtility.h"

namespace {

constexpr platform::Color kShadowColour{0, 0, 0, 0.45f};
constexpr platform::Color kBoxColour{0.13f, 0.11f, 0.10f, 0.96f};
constexpr platform::Color kTextColour{0.95f, 0.92f, 0.86f, 1};

platform::Camera* MainCamera() {
    platform::App* app = platform::App::Instance();
    return app ? &app->camera() : nullptr;
}

// The keyword id a link's id text names; -1 when it names none.
int KeywordIdOf(const std::string& id) {
    char* end = nullptr;
    const long value = std::strtol(id.c_str(), &end, 10);
    // strtol must have read the whole text: "12" gives 12, "12a" gives -1. An empty text also
    // leaves end on the terminator, so it is tested apart. With 38 keywords, "37" is the last id
    // and "38" gives -1.
    if (id.empty() || *end != '\0' || value < 0 ||
        value >= static_cast<long>(TextUtility::keywords.size())) {
        return -1;
    }
    return static_cast<int>(value);
}

}  // namespace

TextTooltipBoxController::TextTooltipBoxController() : platform::SceneObject("TextTooltipBox") {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->localPosition = {4, -5, 0};
    shadow->SetColor(kShadowColour);
    box = CreateChild<platform::Sprite>("box");
    box->SetColor(kBoxColour);
    text = CreateChild<platform::RichText>("text");
    text->fontSize = 15;
    text->wrapWidth = 280;
    text->SetColor(kTextColour);
    MoveToLayer(350);
}

void TextTooltipBoxController::MoveToLayer(int layer) {
    shadow->sortingOrder = layer;
    box->sortingOrder = layer + 1;
    text->sortingOrder = layer + 3;
}

void TextTooltipBoxController::SetBoxSize(platform::Vector2 size) {
    shadow->size = size;
    box->size = size;
}

TextTooltipManager::TextTooltipManager() : platform::SceneObject("TextTooltipManager") {}

TextTooltipManager::~TextTooltipManager() {
    // A duplicate that Awake destroys must not clear the pointer to the manager that stays.
    if (instance == this) {
        instance = nullptr;
    }
}

void TextTooltipManager::Awake() {
    if (instance && instance != this) {
        platform::Destroy(this);
        return;
    }
    instance = this;
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    if (!textTooltipBoxController) {
        textTooltipBoxController = CreateChild<TextTooltipBoxController>();
    }
    textTooltipBoxController->SetActive(false);
    isActive = false;
}

TextTooltipController::TextTooltipController(platform::RichText* watched)
    : platform::SceneObject("TextTooltipController"), text(watched) {}

// Also false for a null, empty or inactive text, so Update may use text without a check once this
// has returned true. The pointer is brought into the text's own space because visibleBounds is
// compared there.
bool TextTooltipController::PointerOverText() const {
    const platform::Camera* camera = MainCamera();
    if (!camera || !text || text->text.empty() || !text->activeInHierarchy()) {
        return false;
    }
    const platform::Vector3 world = camera->ScreenToWorld(platform::Input::Get().mousePosition());
    const platform::Vector3 local = text->InverseTransformPoint(world);
    const platform::Rect bounds = text->visibleBounds();
    return bounds.Contains({local.x, local.y});
}

void TextTooltipController::Hide() {
    TextTooltipManager* manager = TextTooltipManager::Instance();
    if (manager && manager->textTooltipBoxController) {
        manager->textTooltipBoxController->SetActive(false);
        manager->isActive = false;
    }
    currentIndex = -1;
}

void TextTooltipController::Update() {
    if (!TextTooltipManager::Instance()) {
        return;
    }
    const platform::Input& input = platform::Input::Get();
    if (!input.pointerKnown()) {
        // No pointer has come over the window yet (a touch screen before its first touch, a
        // headless run): nothing is hovered.
        TutorialCheck();
        return;
    }
    // Hit-testing the text costs a walk up its parents: a pointer that rests away from a text
    // that stays the same is taken to stay away.
    const platform::Vector2 pointer = input.mousePosition();
    // The text is compared as well because new words can change the bounds under a pointer that
    // has not moved. While a link is shown the full check goes on, so that its box can be hidden.
    if (checkedAway && currentIndex == -1 && pointer == checkedPointer && text &&
        text->text == checkedText) {
        TutorialCheck();
        return;
    }
    isHovering = PointerOverText();
    checkedAway = !isHovering;
    if (!isHovering) {
        checkedPointer = pointer;
        checkedText = text ? text->text : std::string();
        TutorialCheck();
        if (currentIndex != -1) {
            Hide();
        }
        return;
    }
    const platform::Camera* camera = MainCamera();
    const int found = camera ? text->FindLinkAt(camera->ScreenToWorld(pointer)) : -1;
    // Nothing changes: no link is under the pointer and none is shown, or the link is the one
    // already shown.
    if ((found == -1 && currentIndex == -1) || found == currentIndex) {
        return;
    }
    // A quick tap is the board's (it selects the card): only a pointer that rests, or a finger
    // that stays down, opens a box.
    if (found != -1 && (input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0))) {
        return;
    }
    if (currentIndex != -1) {
        Hide();
    }
    // A link can only have been found with a camera, so camera is not null here. For a covered
    // link currentIndex stays -1, and later updates try it again.
    if (found != -1 && !CoveredAt(camera->ScreenToWorld(pointer))) {
        currentIndex = found;
        StartRoutine(CoDisplayToolTip(found));
    }
}

bool TextTooltipController::CoveredAt(platform::Vector3 world) const {
    // Something drawn over the text that takes the pointer (a menu's panel or button) hides it.
    for (platform::SceneObject* target : platform::Input::RaycastAll({world.x, world.y})) {
        // Stopping at the first target that is not above the text relies on RaycastAll listing
        // targets from front to back. The text and its parents are no cover, so a target among
        // them is passed over.
        if (target->sortingOrder <= text->sortingOrder) {
            return false;
        }
        bool ownsText = false;
        for (const platform::SceneObject* up = text; up; up = up->parent()) {
            ownsText = ownsText || up == target;
        }
        if (!ownsText) {
            return true;
        }
    }
    return false;
}

platform::Routine TextTooltipController::CoDisplayToolTip(int linkIndex) {
    TextTooltipManager* manager = TextTooltipManager::Instance();
    const std::vector<platform::RichTextLink> links = text->links();
    if (!manager || !manager->textTooltipBoxController || linkIndex < 0 ||
        linkIndex >= static_cast<int>(links.size())) {
        co_return;
    }
    const int keyword = KeywordIdOf(links[static_cast<std::size_t>(linkIndex)].id);
    if (keyword < 0) {
        co_return;
    }
    TextTooltipBoxController* box = manager->textTooltipBoxController;
    box->SetActive(true);
    manager->isActive = true;
    GameBoardState* game = GameBoardState::Instance();
    const bool inGame = platform::SceneManager::Get().activeSceneName() == "GameScene";
    if (inGame && game && game->interactionController) {
        game->interactionController->textTooltipWasActive = true;
    }
    box->localScale = {0, 0, 1};
    // The tag keeps its '#': keyword 0 gives "keyword.#Consume.desc".
    const std::string key = "keyword." +
                            std::string(TextUtility::keywords[static_cast<std::size_t>(keyword)]) +
                            ".desc";
    box->text->text = TextUtility::GetTextWithIcons(LocManager::GetText(key), false, nullptr, true);
    // Laid out at once: our text measures without waiting for a frame.
    box->text->ForceLayout();
    const platform::Rect bounds = box->text->visibleBounds();
    // A description 280 wide and 60 high gives a box of 316 by 96.
    const platform::Vector2 size{bounds.width + 2 * padding, bounds.height + 2 * padding};
    box->SetBoxSize(size);
    // The description sits in the middle of the box whatever its lines' extents.
    box->text->localPosition = {-(bounds.x + bounds.width / 2), -(bounds.y + bounds.height / 2), 0};
    // PlaceBox answers in world units, so the place is brought into the parent's space when there
    // is one.
    box->localPosition =
        box->parent() ? box->parent()->InverseTransformPoint(PlaceBox(text->position(), size))
                      : PlaceBox(text->position(), size);
    box->MoveToLayer(350);
    // A scale tween left from the previous link would otherwise go on beside the new one.
    platform::Tween::Kill(box);
    platform::Tween::Scale(box, 1, 0.2f).SetEase(platform::Ease::OutBack);
    if (inGame && game && game->isTutorial && game->tutorialController &&
        game->tutorialController->currentTutorialType == TutorialController::TutorialType::cards &&
        game->tutorialController->currentTutorialStep == 6) {
        platform::Log::Message("STOP REMINDER!");
        hasStoppedReminder = true;
        game->tutorialController->StopTooltipReminder();
        // From now on the frame's check may move the tutorial on.
        SetReportsTimedUpdates(true);
    }
    co_return;
}

bool TextTooltipController::TutorialStepDue() const {
    if (!hasStoppedReminder) {
        return false;
    }
    const GameBoardState* game = GameBoardState::Instance();
    return platform::SceneManager::Get().activeSceneName() == "GameScene" && game &&
           game->isTutorial && game->tutorialController &&
           game->tutorialController->currentTutorialType ==
               TutorialController::TutorialType::cards &&
           game->tutorialController->currentTutorialStep == 6;
}

// The current time asks for an update at once while the step is due; infinity asks for none.
double TextTooltipController::NextTimedUpdate() const {
    return TutorialStepDue() ? platform::Time::time() : std::numeric_limits<double>::infinity();
}

// Update calls this only where the pointer is unknown or off the text, so the tutorial waits until
// the pointer leaves. Setting the step to 3 makes TutorialStepDue false, which keeps the next
// update from starting CoNextTutorialStep a second time.
void TextTooltipController::TutorialCheck() {
    if (!TutorialStepDue()) {
        return;
    }
    GameBoardState* game = GameBoardState::Instance();
    game->canTap = false;
    game->tutorialController->currentTutorialStep = 3;
    game->tutorialController->StartRoutine(game->tutorialController->CoNextTutorialStep());
}

platform::Vector3 TextTooltipController::PlaceBox(platform::Vector3 textPosition,
                                                  platform::Vector2 boxSize) {
    // The place is the box's centre: a box 96 high goes 48 + 35 = 83 units above the text's
    // position.
    platform::Vector3 place = textPosition + platform::Vector3{0, boxSize.y / 2 + gap, 0};
    const platform::Camera* camera = MainCamera();
    if (!camera) {
        return place;
    }
    const float ppu = camera->PixelsPerUnit();
    const platform::Vector2 screen = camera->WorldToScreen(place);
    const float halfWidth = boxSize.x / 2 * ppu;
    const float halfHeight = boxSize.y / 2 * ppu;
    const float right = screen.x + halfWidth;
    const float left = screen.x - halfWidth;
    // Screen y grows downwards: the box's top edge is its smallest y.
    const float top = screen.y - halfHeight;
    const auto width = static_cast<float>(camera->pixelWidth());
    float moveX = 0;
    // On a screen 1920 pixels wide, a right edge at 1930 gives -(10 + 20) = -30 pixels, so the box
    // ends at 1900.
    if (right > width) {
        moveX -= right - width + screenMargin;
    }
    if (left < 0) {
        moveX += screenMargin - left;
    }
    float moveY = 0;
    // World y grows upwards, so moving down the screen takes a negative moveY: a top edge at -10
    // gives -30 and ends at 20.
    if (top < 0) {
        moveY -= screenMargin - top;
    }
    place.x += moveX / ppu;
    place.y += moveY / ppu;
    return place;
}
