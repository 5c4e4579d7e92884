#pragma once

#include <cstdint>

#include "progression/RewardScreen.h"

class Card;

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

// The tavern's result screen: the boss card and whether it was killed, the tavern quest and the
// treasure event, with the gold the boss bounty and the quest are worth paid into the deck as
// the screen is set up. The caller's save after the screen stores the payout.
class TavernResultMenuController : public RewardScreen {
public:
    TavernResultMenuController();

    // Builds the texts, pays the gold and slides the screen in.
    void Setup();
    // The continue button and the back key: the screen is done at once and slides out.
    void Close() override;

    platform::Text* headlineText = nullptr;
    platform::Text* bossText = nullptr;
    platform::RichText* bossRewardText = nullptr;
    platform::RichText* bossXPText = nullptr;
    platform::Text* questText = nullptr;
    platform::RichText* questRewardText = nullptr;
    platform::RichText* questXPText = nullptr;
    platform::Text* treasureText = nullptr;
    platform::RichText* treasureXPText = nullptr;
    platform::Text* continueText = nullptr;
    platform::SceneObject* cardAnchor = nullptr;
    platform::Sprite* questIcon = nullptr;
    platform::Sprite* bossCompleteOverlay = nullptr;
    platform::Text* bossCompleteIcon = nullptr;
    platform::SceneObject* questUI = nullptr;
    platform::SceneObject* treasureUI = nullptr;
    platform::Button* continueButton = nullptr;

    // The gold this set-up paid.
    std::int32_t paidGold = 0;
    // The boss card shown (owned by the game pool while the screen is set up).
    Card* bossCard = nullptr;

protected:
    void OnReturn() override { Close(); }

private:
    platform::Routine CoShowBossCard();
    void ReleaseBossCard();
};
