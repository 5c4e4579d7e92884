#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "view/StandInMenu.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

// The common frame of the screens after a tavern: a panel that waits above the view and
// slides into the middle of it, with its own buttons. It keeps the stand-in screens' contract
// (isOpen while it takes a choice, isDone when finished, Close() as the plain way out), so the
// drivers of whole runs answer it as they answer any other screen; a click beside its buttons
// does nothing.
class RewardScreen : public StandInMenu {
public:
    explicit RewardScreen(std::string menuName);

    // The panel everything of the screen is laid out on, in the screen's own units.
    platform::SceneObject* layout = nullptr;

    // The middle of the camera's view, where an open screen stands.
    static platform::Vector3 ViewCentre();

protected:
    // Marks the screen open for input and for the drivers, without the stand-in panel.
    void OpenScreen();
    // Stops taking input without finishing the screen (a choice is being carried out).
    void StopInput() { isOpen = false; }

    // Slides the screen into the middle of the view (from wherever it stands) or up out of it.
    platform::Routine CoSlideIn(float seconds);
    platform::Routine CoSlideOut(float seconds, bool backInEase = false);
    // Puts the screen above the view at once.
    void PlaceHidden();
    // Opens as the game's menus do: the buttons tagged "button" under it stop reacting and the
    // menu sound plays. CloseAsMenu plays the closing sound and lets those buttons react again.
    void OpenAsMenu();
    void CloseAsMenu();

    // The view-only look at the run's equipment: the screen steps aside, the equipment view
    // shows, and the screen comes back when it is closed.
    platform::Routine CoShowPayerEquipment();
    bool isAside = false;

    // Builders for the panel's pieces, above the board and its display.
    platform::Text* AddText(const std::string& objectName, platform::Vector3 at, float fontSize,
                            bool bold = false);
    platform::RichText* AddRichText(const std::string& objectName, platform::Vector3 at,
                                    float fontSize);
    platform::Button* AddScreenButton(const std::string& objectName, platform::Vector3 at,
                                      platform::Vector2 size, float fontSize,
                                      std::function<void()> onClick);

    void OnClick(platform::Sprite*) override {}
    void Update() override;

    // Where the screen's layers start.
    static constexpr int baseLayer = 300;
    // The tag of the screen's buttons, which the loot menus under it leave alone.
    static constexpr const char* screenButtonTag = "menuButton";

private:
    // Slid in: until it moves again it stays in the middle of the view.
    bool isShown = false;
};
