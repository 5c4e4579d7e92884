#pragma once

#include <functional>
#include <optional>

#include "data/Tavern.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

class Card;
class TavernMapDetailMenuController;

// The detail card of a tavern: its name, the boss card with the boss's name and bounty, the
// quest with its reward, the house rule, and the play button that starts the tavern. In the
// weekly mode the boss follows the day of the week and the play button starts the weekday's
// tavern through the weekly hub.
class TavernMapItemController : public platform::SceneObject {
public:
    TavernMapItemController();
    void Awake() override;

    Tavern tavern;
    bool isWeekly = false;
    // The day of the week (1 to 5) of a weekly card.
    std::int32_t weekIndex = 1;
    // The weekly hub's item: whether its tavern may be played, and what its play does.
    bool canPlayThisTavern = true;
    std::function<void()> weeklyPlay;
    TavernMapDetailMenuController* tavernMapDetailMenuController = nullptr;

    platform::Text* tavernNameText = nullptr;
    platform::RichText* bossNameText = nullptr;
    platform::RichText* questText = nullptr;
    platform::RichText* traitText = nullptr;
    platform::RichText* questBountyText = nullptr;
    platform::RichText* bossBountyText = nullptr;
    platform::Button* startButton = nullptr;
    platform::Text* startButtonText = nullptr;
    platform::SceneObject* bossCardSlot = nullptr;
    platform::Sprite* bossIcon = nullptr;
    platform::Sprite* questIcon = nullptr;
    platform::Sprite* bossBountyStrip = nullptr;
    platform::Sprite* questBountyStrip = nullptr;
    Card* bossCard = nullptr;
    // The boss shown, none when its name is no card.
    std::optional<CardEnumerations::CardName> shownBoss;

    void UpdateUI(bool iW);
    // The play button.
    void StartTavern();
    void MoveToLayer(int layer);

private:
    void InkTexts();
};
