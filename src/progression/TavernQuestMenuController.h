#pragma once

#include <string>

#include "platform/Routine.h"
#include "view/StandInMenu.h"

class Card;
namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

// What the current tavern is about: its name, trait, boss card with the bounty for killing it,
// its quest with the reward and the progress so far. Opened at the start of a run (an OK
// button, no pan), from the bonfire and from the display during play (a close button, and the
// view pans to the tavern while it is open). The game scene keeps one and every opener reuses
// it. It is listed among the game's screens, so the back key and drivers close it by Close().
class TavernQuestMenuController : public StandInMenu {
public:
    static constexpr const char* buttonTag = "tavernQuestMenuButton";

    TavernQuestMenuController();

    platform::RichText* tavernText = nullptr;
    platform::RichText* bossText = nullptr;
    platform::RichText* bossBountyText = nullptr;
    platform::RichText* questText = nullptr;
    platform::RichText* questBountyText = nullptr;
    platform::RichText* challengeText = nullptr;
    platform::RichText* traitText = nullptr;
    platform::RichText* infoText = nullptr;
    platform::Sprite* questIcon = nullptr;
    platform::Sprite* bossIcon = nullptr;
    platform::SceneObject* cardAnchor = nullptr;
    platform::Sprite* panel = nullptr;
    bool isGameView = false;
    bool isFirstGame = false;
    platform::Button* closeButton = nullptr;
    platform::Button* okButton = nullptr;
    platform::Text* okButtonText = nullptr;
    platform::SceneObject* questUI = nullptr;
    platform::SceneObject* traitUI = nullptr;
    platform::SceneObject* bossBgUI = nullptr;
    // The boss card shown while the popup is open.
    Card* bossCard = nullptr;
    // The canvas's sorting order.
    int canvasOrder = 0;

    // isSetup false: opened during play; iFG: the run's start (OK button, no pan).
    void Setup(bool isSetup, bool iFG);
    // The close or OK button.
    void Close() override;
    void MoveToLayer(int layer);
    void Update() override;

private:
    platform::Routine CoHide();
    void ReleaseBossCard();
};
