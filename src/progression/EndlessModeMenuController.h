#pragma once

#include <string>

#include "view/StandInMenu.h"

// The interlude between two endless taverns: how many taverns the run has cleared, and the
// choice to save and quit to the main screen or to go on with the next tavern, which the run
// flow has already generated. The run flow waits for isDone, which only Continue sets.
class EndlessModeMenuController : public StandInMenu {
public:
    EndlessModeMenuController() : StandInMenu("EndlessModeMenu") {}

    // The texts shown, as last set up.
    std::string headlineText;
    std::string descText;
    std::string quitButtonText;
    std::string continueButtonText;
    int sortingOrder = 0;

    void Setup();
    void MoveToLayer(int layer) { sortingOrder = layer + 1; }
    // Saves the run without a board snapshot and goes to the main screen.
    void Quit();
    void Continue();
    // Whoever finishes the screen without a choice (a driver of whole runs) goes on.
    void Close() override { Continue(); }

    platform::Sprite* quitButton() const { return quit; }
    platform::Sprite* continueButton() const { return next; }

    // The description with every "#" replaced by the number of taverns cleared.
    static std::string DescriptionFor(const std::string& text, int clearedTaverns);

protected:
    std::string Title() const override { return headlineText; }
    std::string Body() const override { return descText; }
    std::string ActionLine() const override;
    void OnClick(platform::Sprite* button) override;
    void OnReturn() override { Continue(); }

private:
    platform::Sprite* quit = nullptr;
    platform::Sprite* next = nullptr;
    bool quitting = false;
};
