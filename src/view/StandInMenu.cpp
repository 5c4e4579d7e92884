#include "view/StandInMenu.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace {
// Over the board and its display.
constexpr int kPanelOrder = 390;
constexpr platform::Vector2 kPanelSize{480, 200};
}  // namespace

std::string StandInMenu::Caption() const {
    return name + "\n(click to continue)";
}

void StandInMenu::ShowPanel(bool visible) {
    if (!panel) {
        panel = CreateChild<platform::Sprite>("panel");
        panel->size = kPanelSize;
        panel->SetColor({0.08f, 0.06f, 0.05f, 0.92f});
        panel->sortingOrder = kPanelOrder;
        caption = CreateChild<platform::Text>("caption");
        caption->fontSize = 30;
        caption->bold = true;
        caption->wrapWidth = kPanelSize.x - 40;
        caption->sortingOrder = kPanelOrder + 1;
    }
    caption->text = Caption();
    panel->SetActive(visible);
    caption->SetActive(visible);
}

void StandInMenu::Open() {
    isOpen = true;
    pressedWhileOpen = false;
    ++setupCount;
    ShowPanel(true);
    platform::Log::Message("{} opens; click or press Return to continue", name);
}

void StandInMenu::Close() {
    isOpen = false;
    isDone = true;
    ShowPanel(false);
}

void StandInMenu::Update() {
    if (!isOpen) {
        return;
    }
    const platform::Input& input = platform::Input::Get();
    if (input.GetMouseButtonDown(0)) {
        pressedWhileOpen = true;
    }
    if ((pressedWhileOpen && input.GetMouseButtonUp(0)) ||
        input.GetKeyDown(platform::Input::Key::Return)) {
        Close();
    }
}
