#include "shell/StandInPopup.h"

#include "platform/Sprite.h"
#include "shell/MenuWidgets.h"

namespace {
// Just under the stand-in's panel.
constexpr int kBlockerOrder = 389;
}  // namespace

void StandInPopup::Setup() {
    if (!blocker) {
        blocker = menu_widgets::MakeBlocker(*this, {0, 0, 0, 0.4f}, kBlockerOrder);
    }
    blocker->SetActive(true);
    Open();
}

void StandInPopup::Close() {
    StandInMenu::Close();
    if (blocker) {
        blocker->SetActive(false);
    }
}
