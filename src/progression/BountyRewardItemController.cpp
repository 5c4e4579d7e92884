/*
 * Shows one bounty row as a button with an icon, a description and a price. Setup keeps a copy of
 * the row in bountyReward, which the menu reads back when the offer is clicked, and derives the
 * texts and the icon from the row's type, the game mode and the player's gold.
 */
#include "progression/BountyRewardItemController.h"

#include <string>

#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/EnumNames.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "run/GameBoardState.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/TextUtility.h"

namespace {

constexpr platform::Vector2 kOfferSize{440, 150};
constexpr float kIconSize = 90;

}  // namespace

BountyRewardItemController::BountyRewardItemController()
    : platform::SceneObject("BountyRewardItem") {
    button = menu_widgets::MakeButton(*this, "offerButton", {0, 0, 0}, kOfferSize, {}, 20, 0,
                                      nullptr, "menuButton");
    rewardIcon = menu_widgets::MakeSprite(*this, "rewardIcon", {-160, 0, 0}, {kIconSize, kIconSize},
                                          platform::Color::White(), 0);
    rewardDescText = CreateChild<platform::RichText>("rewardDescText");
    rewardDescText->localPosition = {50, 18, 0};
    rewardDescText->fontSize = 21;
    rewardDescText->wrapWidth = 300;
    costText = CreateChild<platform::RichText>("costText");
    costText->localPosition = {50, -48, 0};
    costText->fontSize = 21;
}

// The button's order is the base and the icon and texts sit two above it, so they stay visible on
// top of its face.
void BountyRewardItemController::MoveToLayer(int layer) {
    button->SetOrder(layer);
    rewardIcon->sortingOrder = layer + 2;
    rewardDescText->sortingOrder = layer + 2;
    costText->sortingOrder = layer + 2;
}

void BountyRewardItemController::Setup(const BountyReward& row) {
    bountyReward = row;
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const bool endless = progress && progress->currentGameMode == GameBoardState::GameMode::endless;
    // The enum name is the lookup key for both the text and the icon: Duplicate reads
    // "Duplicate.desc" and "DuplicateIcon". Renaming a reward type therefore means renaming its
    // text and picture as well.
    const std::string typeName(platform::EnumName(row.bountyRewardType));

    costText->text = endless
                         ? std::string()
                         : TextUtility::GetTextWithIcons(LocManager::GetText("menu.cost") +
                                                             ": #GoldIcon <color=#ColorGold>" +
                                                             std::to_string(row.cost) + "</color>",
                                                         false);
    rewardDescText->text =
        TextUtility::GetTextWithIcons(LocManager::GetText(typeName + ".desc"), false);
    rewardIcon->texture = AtlasManager::Sprite(typeName + "Icon", "GameBgAtlas");

    platform::Color text = menu_widgets::kTextColor;
    platform::Color icon = platform::Color::White();
    // Greying is display only: the button stays clickable, and the menu's SelectReward compares
    // the gold again. With a cost of 5, 4 gold fades the icon and description to half alpha and 5
    // gold leaves them full; the price keeps its full colour.
    if (!endless && progress && progress->currentPlayerDeck->gold < row.cost) {
        text.a = 0.5f;
        icon.a = 0.5f;
    }
    rewardDescText->SetColor(text);
    costText->SetColor(menu_widgets::kTextColor);
    rewardIcon->SetColor(icon);
}
