#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/EndOfTurnWarningData.h"
#include "view/StandInMenu.h"

// The lethal-turn warning: which cards will hurt the player, the total, and whether to play
// the turn anyway.
class GameOverWarningMenuController : public StandInMenu {
public:
    GameOverWarningMenuController() : StandInMenu("GameOverWarningMenu") {}

    bool hasConfirmedTurn = false;
    // What the last Setup was given.
    std::vector<EndOfTurnWarningData> endOfTurnWarnings;
    std::int32_t damageAmount = 0;
    // The text and button labels of the last Setup.
    std::string text;
    std::string confirmLabel;
    std::string cancelLabel;
    // The tutorial offers no way but back.
    bool confirmButtonVisible = true;

    void Setup(const std::vector<EndOfTurnWarningData>& warnings, std::int32_t damage);
    void Confirm();
    void Cancle();
    // Escape goes back; the buttons answer; Return plays the turn (goes back in the tutorial).
    void Update() override;
    void Close() override { Confirm(); }

    platform::Sprite* confirmButton() const { return confirm; }
    platform::Sprite* cancleButton() const { return cancle; }

protected:
    std::string Title() const override;
    std::string Body() const override;
    std::string ActionLine() const override;
    void OnClick(platform::Sprite* button) override;
    void OnReturn() override;

private:
    platform::Sprite* confirm = nullptr;
    platform::Sprite* cancle = nullptr;
    // The warning as the player reads it while the texts show their keys.
    std::string shownText;
};
