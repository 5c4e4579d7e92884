/*
 * Draws a text panel with optional buttons over the camera's view and turns clicks and the Return
 * key into closing. Open shows the panel; from then on Update renews the layout when its text or
 * view changes, follows the camera and reads input until Close sets isDone. MakePanel builds the
 * child objects on first use and has to run before Layout and PlaceOnView. Each instance also
 * stays in a shared list from constructor to destructor.
 */
#include "view/StandInMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/App.h"
#include "platform/Font.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace {

// Over the board, its display and the load overlay.
constexpr int kPanelOrder = 390;
constexpr float kFontSize = 22;
constexpr float kButtonFontSize = 24;
constexpr float kPanelWidth = 520;
// Inside the panel, around the text and the buttons.
constexpr float kPadding = 24;
// Between the panel and the edge of the view.
constexpr float kViewMargin = 16;
constexpr float kButtonHeight = 60;
constexpr float kButtonWidth = 210;
constexpr float kButtonGap = 20;
constexpr platform::Color kPanelColor{0.08f, 0.06f, 0.05f, 0.94f};
constexpr platform::Color kButtonColor{0.45f, 0.30f, 0.16f, 1};

platform::Vector2 ViewSize() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return {720, 1280};
    }
    const platform::Camera& camera = app->camera();
    const float ppu = camera.PixelsPerUnit();
    // The divisions below need a positive scale.
    if (ppu <= 0) {
        return {720, 1280};
    }
    return {camera.pixelWidth() / ppu, camera.pixelHeight() / ppu};
}

platform::Vector3 ViewCentre() {
    platform::App* app = platform::App::Instance();
    return app ? app->camera().position : platform::Vector3{};
}

// The height of the text in world units when drawn at the font size, wrapped at the width.
float MeasureHeight(const std::string& text, float fontSize, float wrapWidth) {
    const platform::TextBitmap bitmap =
        platform::Font::Get().Render(text, static_cast<int>(std::lround(fontSize)), true,
                                     static_cast<int>(std::lround(wrapWidth)));
    if (bitmap.height > 0) {
        return static_cast<float>(bitmap.height);
    }
    // No font to measure with: a generous guess from the line count.
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    // Wrapped lines are not counted: two line breaks at size 22 give 3 * 22 * 1.3 = 85.8.
    return static_cast<float>(lines) * fontSize * 1.3f;
}

}  // namespace

namespace {

std::vector<StandInMenu*>& Menus() {
    // Built on first use, so it is ready even for a menu constructed during static initialisation.
    static std::vector<StandInMenu*> menus;
    return menus;
}

}  // namespace

StandInMenu::StandInMenu(std::string menuName) : platform::SceneObject(std::move(menuName)) {
    Menus().push_back(this);
}

StandInMenu::~StandInMenu() {
    std::erase(Menus(), this);
}

const std::vector<StandInMenu*>& StandInMenu::All() {
    return Menus();
}

std::string StandInMenu::ReadableName(std::string_view name) {
    std::string readable;
    for (std::size_t n = 0; n < name.size(); ++n) {
        // The character functions are undefined for negative values, hence the unsigned cast.
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
        if (n > 0 && std::isupper(at(n))) {
            const bool afterLower = std::islower(at(n - 1)) || std::isdigit(at(n - 1));
            // The last capital of a run starts a word if a lowercase letter follows: "NPCShop"
            // reads "NPC Shop".
            const bool startsWord =
                std::isupper(at(n - 1)) && n + 1 < name.size() && std::islower(at(n + 1));
            if (afterLower || startsWord) {
                readable += ' ';
            }
        }
        readable += name[n];
    }
    return readable;
}

std::string StandInMenu::Title() const {
    return ReadableName(name);
}

std::string StandInMenu::ActionLine() const {
    return "Click or press Return to continue.";
}

std::string StandInMenu::PanelText() const {
    return laidOutText;
}

void StandInMenu::MakePanel() {
    // AddButton and ShowPanel both come here, so either may be first.
    if (panelRoot) {
        return;
    }
    panelRoot = CreateChild<platform::SceneObject>("panelRoot");
    panel = panelRoot->CreateChild<platform::Sprite>("panel");
    panel->size = {kPanelWidth, 200};
    panel->SetColor(kPanelColor);
    panel->sortingOrder = kPanelOrder;
    caption = panelRoot->CreateChild<platform::Text>("caption");
    caption->fontSize = kFontSize;
    caption->bold = true;
    caption->sortingOrder = kPanelOrder + 1;
    panelRoot->SetActive(false);
}

platform::Sprite* StandInMenu::AddButton(const std::string& label) {
    MakePanel();
    auto* button = panelRoot->CreateChild<platform::Sprite>("button");
    button->size = {kButtonWidth, kButtonHeight};
    button->hitSize = button->size;
    button->raycastTarget = true;
    button->SetColor(kButtonColor);
    // Drawing order from back to front: panel 390, caption 391, buttons 392, labels 393.
    button->sortingOrder = kPanelOrder + 2;
    auto* text = button->CreateChild<platform::Text>("label");
    text->text = label;
    text->fontSize = kButtonFontSize;
    text->bold = true;
    text->maxWidth = kButtonWidth - 16;
    text->sortingOrder = kPanelOrder + 3;
    panelButtons.push_back(button);
    // Layout's text is never empty, so clearing this forces a new layout that includes the button.
    laidOutText.clear();
    return button;
}

void StandInMenu::Layout() {
    const platform::Vector2 view = ViewSize();
    std::string text = Title();
    if (const std::string body = Body(); !body.empty()) {
        text += "\n\n" + body;
    }
    text += "\n\n" + ActionLine();
    // Update calls this every frame, so unchanged content stops here before the text is measured.
    // Switching a button on or off does not by itself cause a new layout.
    if (text == laidOutText && view == laidOutView) {
        return;
    }
    laidOutText = text;
    laidOutView = view;

    // A view 400 wide gives 400 - 32 = 368; from 552 up the panel keeps its 520.
    const float width = std::min(kPanelWidth, std::max(view.x - 2 * kViewMargin, 200.0f));
    const float wrap = width - 2 * kPadding;
    caption->text = text;
    caption->wrapWidth = wrap;
    const float textHeight = MeasureHeight(text, kFontSize, wrap);
    // Hidden buttons also reserve the row.
    const float buttonRow = panelButtons.empty() ? 0 : kButtonHeight + kPadding;
    const float height = textHeight + 2 * kPadding + buttonRow;
    panel->size = {width, height};
    // Positions are centres measured from the panel's middle. Text 100 high with buttons makes the
    // panel 100 + 48 + 84 = 232 high and puts the caption at 116 - 24 - 50 = 42, the buttons at
    // -62.
    caption->localPosition = {0, height / 2 - kPadding - textHeight / 2, 0};

    std::vector<platform::Sprite*> shown;
    for (platform::Sprite* button : panelButtons) {
        if (button->activeSelf()) {
            shown.push_back(button);
        }
    }
    const auto count = static_cast<float>(shown.size());
    // With a wrap of 472, two buttons keep 210 and stand at -115 and 115; three shrink to 144 and
    // stand at -164, 0 and 164.
    const float buttonWidth =
        count > 0 ? std::min(kButtonWidth, (wrap - (count - 1) * kButtonGap) / count) : 0;
    for (std::size_t n = 0; n < shown.size(); ++n) {
        platform::Sprite* button = shown[n];
        button->size = {buttonWidth, kButtonHeight};
        button->hitSize = button->size;
        const float x = (static_cast<float>(n) - (count - 1) / 2) * (buttonWidth + kButtonGap);
        button->localPosition = {x, -height / 2 + kPadding + kButtonHeight / 2, 0};
        if (auto* label = static_cast<platform::Text*>(button->FindChild("label"))) {
            label->maxWidth = buttonWidth - 16;
        }
    }
    // A view too small for the panel shrinks it.
    fitScale =
        std::min({1.0f, (view.x - 2 * kViewMargin) / width, (view.y - 2 * kViewMargin) / height});
    // A view no larger than its margins would otherwise give a zero or negative scale.
    fitScale = std::max(fitScale, 0.05f);
}

void StandInMenu::PlaceOnView() {
    const platform::Vector3 centre = ViewCentre();
    panelRoot->SetPosition({centre.x, centre.y, 0});
    const platform::Vector3 parentScale = lossyScale();
    // Divides out the scale inherited from above: under a scale of 0.5 the panel gets twice
    // fitScale. Scales near zero count as 1 to avoid a huge quotient.
    const auto undo = [](float s) { return std::abs(s) > 1e-4f ? 1 / s : 1.0f; };
    panelRoot->localScale = {fitScale * undo(parentScale.x), fitScale * undo(parentScale.y), 1};
}

void StandInMenu::ShowPanel(bool visible) {
    MakePanel();
    if (visible) {
        // Layout sets the fitScale that PlaceOnView applies, so it goes first.
        Layout();
        PlaceOnView();
    }
    panelRoot->SetActive(visible);
}

// Leaves isOpen set, so Update still reacts to clicks and Return while the panel is hidden.
void StandInMenu::HidePanel() {
    ShowPanel(false);
}

platform::Rect StandInMenu::PanelBounds() const {
    if (!panelRoot || !panelRoot->activeInHierarchy()) {
        return {};
    }
    const platform::Vector3 centre = panel->position();
    const platform::Vector3 scale = panel->lossyScale();
    const float width = panel->size.x * std::abs(scale.x);
    const float height = panel->size.y * std::abs(scale.y);
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

void StandInMenu::Open() {
    isOpen = true;
    // Forgets a press left over from an earlier showing.
    pressedWhileOpen = false;
    ++setupCount;
    laidOutText.clear();
    ShowPanel(true);
    platform::Log::Message("{} opens: {}", name, ActionLine());
}

void StandInMenu::Close() {
    isOpen = false;
    // CoShowMenu waits for this flag and clears it before the next Setup.
    isDone = true;
    ShowPanel(false);
}

void StandInMenu::OnClick(platform::Sprite* button) {
    // Without buttons a click anywhere closes; with them only a hit on a button does.
    if (panelButtons.empty() || button) {
        Close();
    }
}

void StandInMenu::Update() {
    if (!isOpen) {
        return;
    }
    if (panelRoot && panelRoot->activeSelf()) {
        Layout();
        PlaceOnView();
    }
    const platform::Input& input = platform::Input::Get();
    if (input.GetKeyDown(platform::Input::Key::Return)) {
        OnReturn();
        // A mouse release in the same frame is not handled as well.
        return;
    }
    if (input.GetMouseButtonDown(0)) {
        pressedWhileOpen = true;
    }
    // Requiring a press seen here keeps the release of the click that opened the screen from
    // closing it. The press is checked first, so both may fall in one frame.
    if (pressedWhileOpen && input.GetMouseButtonUp(0)) {
        pressedWhileOpen = false;
        const platform::Vector2 at = input.mouseWorldPosition().xy();
        platform::Sprite* hit = nullptr;
        for (platform::Sprite* button : panelButtons) {
            if (button->activeInHierarchy() && button->HitTest(at)) {
                // Where buttons overlap, the one added last wins.
                hit = button;
            }
        }
        OnClick(hit);
    }
}
