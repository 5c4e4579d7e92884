#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// clang-format off
#define TW_TUTORIAL_TYPE_LIST(X) \
    X(introduction, 0)           \
    X(basics, 1)                 \
    X(loop, 2)                   \
    X(character, 3)              \
    X(cards, 4)                  \
    X(goals, 5)                  \
    X(merchant, 6)               \
    X(end, 7)
// clang-format on

class StandInPopup;

// The scripted tutorial of the game scene. For now it covers what the run start needs: the
// hand-over on the very first play and the first-game hint; the scripted steps come later.
class TutorialController : public platform::SceneObject {
public:
    TW_ENUM_VALUED_DECLARE(TutorialType, TW_TUTORIAL_TYPE_LIST)

    TutorialController();

    TutorialType currentTutorialType = TutorialType::introduction;
    std::int32_t currentTutorialStep = 0;
    // The first-game hint is showing; cleared when the player taps it away.
    bool firstGameInfoOpen = false;
    // The hint bubble is up (its text is the localisation key below).
    bool firstGameInfoShown = false;
    static constexpr const char* firstGameInfoKey = "tutorial.reminder";

    // Takes the scene over for the whole tutorial: marks the introduction shown and saves first.
    platform::Routine CoStartTutorial();
    // Shows the first-game hint; ends after one frame.
    platform::Routine CoShowFirstGameInfo();
    // The player tapped the hint away.
    void DismissFirstGameInfo();
    void RemoveTutorialBubbles();
    // Performs the step named by the current type and step. The scripted steps are not built
    // yet: it keeps which steps were asked for.
    platform::Routine CoNextTutorialStep();
    // Closes a menu opened over the tutorial's board (the pause menu, the manual) and gives the
    // board back to the tutorial: taps as the current step allows them. Until the scripted steps
    // exist, the board takes taps again.
    platform::Routine CoClosePauseMenu(platform::SceneObject* menu);
    // How many menus the tutorial has closed.
    int closedPauseMenus = 0;
    // The hint's panel was answered: the hint is tapped away.
    void Update() override;
    // The frame after the panel was answered, whatever the clock says.
    double NextTimedUpdate() const override;

    // The bubble of the first-game hint, while the bubbles are stand-ins.
    StandInPopup* reminder = nullptr;

    // The (type, step) pairs asked for, in order.
    std::vector<std::pair<TutorialType, std::int32_t>> requestedSteps;

private:
    bool FirstGameInfoAnswered() const;
};
