/*
 * Draws one reward slot: a framed icon with a line of text, or a card spawned from the object
 * pool. The slot's goldAmount or bonfireCardData has to be filled in before CoSetup runs, because
 * CoSetup reads them while it picks the picture and text by reward type. For a card it also waits
 * for the card's own set-up. The spawned card stays in bonfireCard until ReleaseCard hands it
 * back, which the destructor does too.
 */
#include "progression/BonfireRewardItemController.h"

#include <string>

#include "board/Card.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"

namespace {

using Reward = BonfireMenuController::BonfireRewardType;

constexpr float kIconSize = 110;
constexpr float kDescY = -128;
constexpr int kCardLayer = 255;

}  // namespace

BonfireRewardItemController::BonfireRewardItemController()
    : platform::SceneObject("BonfireRewardItem") {
    cardIcon =
        menu_widgets::MakeSprite(*this, "cardIcon", {}, {140, 190}, {0.30f, 0.20f, 0.12f, 1}, 2);
    rewardIcon =
        menu_widgets::MakeSprite(*this, "rewardIcon", {}, {kIconSize, kIconSize}, {1, 1, 1, 1}, 3);
    auto* desc = CreateChild<platform::RichText>("rewardDescText");
    desc->localPosition = {0, kDescY, 0};
    desc->fontSize = 17;
    desc->wrapWidth = 160;
    desc->SetColor(menu_widgets::kTextColor);
    desc->sortingOrder = 3;
    rewardDescText = desc;
}

BonfireRewardItemController::~BonfireRewardItemController() {
    ReleaseCard();
}

// The frame takes layer + 1, the icon and text layer + 2, so layer 10 gives 11 and 12 and the
// frame stays behind. A spawned card is not moved here; CoSetup puts it on kCardLayer.
void BonfireRewardItemController::MoveToLayer(int layer) {
    cardIcon->sortingOrder = layer + 1;
    rewardIcon->sortingOrder = layer + 2;
    rewardDescText->sortingOrder = layer + 2;
}

void BonfireRewardItemController::ReleaseCard() {
    if (Card* card = bonfireCard) {
        // Cleared before the despawn, so a second call, such as the destructor's, finds nothing to
        // return.
        bonfireCard = nullptr;
        platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
        if (pool.IsSpawned(card)) {
            pool.Despawn(card);
        }
    }
}

platform::Routine BonfireRewardItemController::CoSetup(Reward bRT) {
    bonfireRewardType = bRT;
    // A card reward hides the frame and icon, so a slot set up again needs them switched back on.
    cardIcon->SetActive(true);
    rewardIcon->SetActive(true);
    rewardDescText->SetActive(true);
    const char* sprite = nullptr;
    std::string text;
    switch (bRT) {
        case Reward::ReplenishHealth:
            sprite = "mealImage";
            text = LocManager::GetText("bonfiremenu.reward.health");
            break;
        case Reward::ReplenishEnergy:
            sprite = "metImage";
            text = LocManager::GetText("bonfiremenu.reward.energy");
            break;
        case Reward::GainGold:
            sprite = "goldChestImage";
            text = TextUtility::ReplaceAll(LocManager::GetText("bonfiremenu.reward.gold"),
                                           "#amount", std::to_string(goldAmount));
            break;
        case Reward::GainCard:
            cardIcon->SetActive(false);
            rewardIcon->SetActive(false);
            text = LocManager::GetText("bonfiremenu.reward.card");
            break;
    }
    rewardDescText->text = TextUtility::GetTextWithIcons(text, false);
    if (sprite) {
        AtlasManager* atlases = AtlasManager::Instance();
        const platform::Texture* texture =
            atlases ? atlases->GetSpriteByNameFromAtlas(sprite, "GameBgAtlas") : nullptr;
        rewardIcon->texture = texture;
        if (texture && texture->width() > 0 && texture->height() > 0) {
            // The picture keeps its own proportions within the icon's box.
            const float aspect =
                static_cast<float>(texture->width()) / static_cast<float>(texture->height());
            // The longer side gets the full 110: a 200 x 100 picture has aspect 2 and becomes 110
            // x 55, a 50 x 100 one has aspect 0.5 and becomes 55 x 110.
            rewardIcon->size = aspect >= 1 ? platform::Vector2{kIconSize, kIconSize / aspect}
                                           : platform::Vector2{kIconSize * aspect, kIconSize};
        }
    }
    if (bRT != Reward::GainCard || !bonfireCardData) {
        co_return;
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    Card* card = pool.HasTemplate("Card") ? pool.Spawn<Card>("Card", this) : nullptr;
    if (!card) {
        co_return;
    }
    const platform::ObjectRef<Card> ref(card);
    const platform::ObjectRef<BonfireRewardItemController> self(this);
    card->localPosition = {};
    card->localScale = platform::Vector3::One();
    card->currentCardData = *bonfireCardData;
    card->originalCardData = *bonfireCardData;
    // Stored before the wait below, so that ReleaseCard can return the card even if the slot goes
    // away during the set-up.
    bonfireCard = card;
    co_await card->CoSetup(*bonfireCardData, false, false);
    // The slot or the card may be gone once the wait ends, so both are tested before a member is
    // used.
    if (!self || !ref) {
        co_return;
    }
    if (CardUI* view = card->cardUI) {
        view->col.enabled = false;
        view->ResetSelection();
        view->ToggleCardSide(true);
        view->UpdateUI();
        view->MoveToLayer(kCardLayer);
    }
}
