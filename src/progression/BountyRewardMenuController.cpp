/*
 * Runs the bounty shop from the first roll to the closing slide. Setup either carries out an offer
 * already bought in the saved run or rolls offers and opens the screen. A click then leads through
 * SelectReward to CoSelectReward, which slides the shop out, applies the reward or opens the
 * screen for it, and ends in CoClose. The flag hasChosen is shared by these paths: once a pick, a
 * skip or a plain close sets it, later input is ignored. Rerolls are counted in the run's saved
 * state so that Setup can repeat them.
 */
#include "progression/BountyRewardMenuController.h"

#include <algorithm>
#include <string>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/items/CharmRules.h"
#include "online/GameSaveManager.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/Text.h"
#include "progression/BountyRewardItemController.h"
#include "progression/DeckEditMenus.h"
#include "run/GameFeedbackHooks.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/TextUtility.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using Type = BountyReward::BountyRewardType;
using GameMode = GameFeedbackHooks::GameMode;

// The three offers stand at y = 215, 45 and -125; the endless lift of 25 makes that 240, 70 and
// -100.
constexpr float kFirstOfferY = 215;
constexpr float kOfferSpacing = 170;
constexpr float kButtonRowY = -330;
constexpr float kEndlessOfferLift = 25;
// Above the buttons of the screen.
constexpr int kCaptionOrder = 320;

// SelectReward uses this to decide whether a pick is stored before it is carried out. These two
// types change the deck's energy or health directly, without opening another screen.
bool ChangesOnlyThePlayer(Type type) {
    return type == Type::IncreasePlayerEnergy || type == Type::IncreasePlayerHealth;
}

std::string AmountText(const char* key, std::int32_t amount) {
    return TextUtility::GetTextWithIcons(
        TextUtility::ReplaceAll(LocManager::GetText(key), "#amount", std::to_string(amount)),
        false);
}

// A caption over the button that can show icons; the button's own label stays empty.
platform::RichText* CaptionOf(platform::Button& button) {
    auto* caption = button.CreateChild<platform::RichText>("caption");
    caption->fontSize = 22;
    caption->sortingOrder = kCaptionOrder;
    caption->SetColor(menu_widgets::kTextColor);
    return caption;
}

// Null when there is no progress manager or it holds no deck, so callers test the result before
// using it.
PlayerDeck* Deck() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? progress->currentPlayerDeck.get() : nullptr;
}

}  // namespace

BountyRewardMenuController::BountyRewardMenuController() : RewardScreen("BountyRewardMenu") {
    menu_widgets::MakePanel(*layout, "panel", {0, 0, 0}, {500, 900}, baseLayer);
    headLineText = AddText("headLineText", {0, 400, 0}, 32, true);
    headLineText->maxWidth = 460;
    playerGoldText = AddRichText("playerGoldText", {0, 352, 0}, 24);
    for (int k = 0; k < offerCount; ++k) {
        auto* item = layout->CreateChild<BountyRewardItemController>();
        item->localPosition = {0, kFirstOfferY - kOfferSpacing * static_cast<float>(k), 0};
        item->MoveToLayer(baseLayer + 6);
        // The slot index k is captured by value; a reference to the loop variable would dangle by
        // the time of the click.
        item->button->onClick = [this, k] { SelectReward(k); };
        bountyRewardItems.push_back(item);
    }
    refreshButton = AddScreenButton("refreshButton", {-115, kButtonRowY, 0}, {210, 64}, 22,
                                    [this] { Reroll(); });
    refreshButtonText = CaptionOf(*refreshButton);
    skipButton =
        AddScreenButton("skipButton", {115, kButtonRowY, 0}, {210, 64}, 22, [this] { Skip(); });
    skipButtonText = CaptionOf(*skipButton);
    equipmentButton = AddScreenButton("equipmentButton", {0, kButtonRowY - 80, 0}, {240, 58}, 22,
                                      [this] { ShowPlayerEquipment(); });
}

bool BountyRewardMenuController::isEndless() const {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentGameMode == GameMode::endless;
}

// The endless mode is left out because Setup clears the gold line there and it has to stay empty.
void BountyRewardMenuController::RefreshGold() {
    if (const PlayerDeck* deck = Deck(); deck && !isEndless()) {
        playerGoldText->text = AmountText("bountymenu.gold", deck->gold);
    }
}

// Prepares the shop for use, including one that was used before, so each flag, button and position
// that an earlier visit may have changed is reset first. The saved state then decides between
// carrying out a bought offer and rolling new ones.
void BountyRewardMenuController::Setup() {
    isDone = false;
    isAside = false;
    hasChosen = false;
    // A shop taken back from the pool starts without the last shop's offers, so that its first
    // roll is the one a resumed run replays.
    rolledRewards.clear();
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (game && game->GameAnchor && parent() != game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    PlaceHidden();
    localPosition.z = 0;

    headLineText->text = LocManager::GetText("bountymenu.headline");
    RefreshGold();
    refreshButtonText->text = AmountText("bountymenu.refresh", rerollPrice);
    skipButtonText->text = AmountText("bountymenu.skip", skipReward);
    equipmentButton->label()->text = LocManager::GetText("button.equipment");
    for (platform::Button* button : {refreshButton, skipButton, equipmentButton}) {
        button->SetActive(true);
        button->interactable = true;
    }
    // Put back before the mode is tested, since an endless shop moves this button to the middle,
    // where it fills the place of the hidden skip button.
    refreshButton->localPosition.x = -115;
    if (isEndless()) {
        playerGoldText->text.clear();
        skipButton->SetActive(false);
        refreshButtonText->text = LocManager::GetText("bountymenu.reroll");
        refreshButton->localPosition.x = 0;
    }

    const GameSaveManager* saves = GameSaveManager::Instance();
    const GameState* state = saves ? saves->currentGameState.get() : nullptr;
    // A stored type other than None means the offer was already bought. The shop goes straight to
    // the reward without opening its screen, and takes no gold again.
    if (state && state->currentBountyReward != Type::None) {
        // Paid for before the run was closed: the offer is carried out without a new draw.
        hasChosen = true;
        StartRoutine(CoSelectReward(state->currentBountyReward), "CoSelectReward");
        return;
    }
    RollRewards();
    // With bountyRolls at 2 the shop rolls three times in all: the opening roll and two repeats.
    // Each roll has to be run in full, since it advances the random stream and excludes the types
    // of the roll before it; skipping to the last one would give other offers. The clamp turns a
    // negative count into 0 and bounds the loop at 1000.
    const std::int32_t rerolls = state ? std::clamp(state->bountyRolls, 0, 1000) : 0;
    for (std::int32_t n = 0; n < rerolls; ++n) {
        RollRewards();
    }
    OpenScreen();
    OpenAsMenu();
    StartRoutine(CoSlideIn(1.0f), "CoToggleDisplay");
}

// Starts from the whole bounty table, removes the types that do not apply or were just shown, then
// draws a row for each slot. The order and number of draws must stay stable, because Setup repeats
// them to restore a saved shop.
void BountyRewardMenuController::RollRewards() {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    const PlayerDeck* deck = Deck();
    std::vector<BountyReward> candidates;
    if (database) {
        candidates = database->bountyRewardDatabase;
    }
    const auto drop = [&candidates](Type type) {
        std::erase_if(candidates,
                      [type](const BountyReward& row) { return row.bountyRewardType == type; });
    };
    if (deck && !deck_edit_menus::HasCardWithEnergy(*deck)) {
        drop(Type::DecreaseCardEnergy);
    }
    for (Type type : {Type::IncreasePlayerEnergy, Type::IncreasePlayerHealth}) {
        if (!class_items::IsBountyRewardOffered(type)) {
            drop(type);
        }
    }
    if (deck && !deck_edit_menus::CanUpgradeClassCard(*deck)) {
        drop(Type::UpgradeClassCard);
    }
    // The previous roll still stands in rolledRewards here. It has to be read before it is cleared
    // for the new offers, or a reroll could show the same types again.
    for (Type shown : rolledRewards) {
        drop(shown);
    }
    rolledRewards.clear();

    filledOffers = 0;
    for (BountyRewardItemController* item : bountyRewardItems) {
        item->SetActive(false);
    }
    // The endless offers show no price and stand a little higher in their slots.
    const float lift = isEndless() ? kEndlessOfferLift : 0;
    for (std::size_t k = 0; k < bountyRewardItems.size(); ++k) {
        bountyRewardItems[k]->localPosition.y =
            kFirstOfferY - kOfferSpacing * static_cast<float>(k) + lift;
    }
    for (BountyRewardItemController* item : bountyRewardItems) {
        // When the candidates run out, the remaining slots stay hidden and filledOffers stops
        // short. With two types left, slots 0 and 1 are filled and SelectReward refuses index 2.
        if (candidates.empty() || !game) {
            platform::Log::Error("the bounty table has too few offer types for three offers");
            break;
        }
        // The result is used directly as an index, so the upper bound must be exclusive: with 6
        // candidates the pick lies between 0 and 5.
        const int pick = game->GetRandomRangeFromSpecificSeed(
            0, static_cast<int>(candidates.size()),
            GameFeedbackHooks::RandomSeedType::BountyRewardSeed);
        const BountyReward row = candidates[static_cast<std::size_t>(pick)];
        item->SetActive(true);
        item->Setup(row);
        rolledRewards.push_back(row.bountyRewardType);
        // Removes every row of the drawn type, not just the drawn row, so one roll cannot offer a
        // type twice even if the table lists it with several prices.
        drop(row.bountyRewardType);
        ++filledOffers;
    }
}

// Checks the pick, takes the price, stores the purchase where needed and hands over to
// CoSelectReward. A pick that is refused, for a hidden slot, a missing deck or too little gold,
// changes nothing and leaves the shop open.
void BountyRewardMenuController::SelectReward(int index) {
    if (hasChosen || isAside || index < 0 || index >= filledOffers) {
        return;
    }
    PlayerDeck* deck = Deck();
    if (!deck) {
        return;
    }
    const BountyReward& offer = bountyRewardItems[static_cast<std::size_t>(index)]->bountyReward;
    const Type type = offer.bountyRewardType;
    // The type is captured by value and written into the saved game as the pending bounty reward,
    // which is what Setup looks for when the run is resumed.
    const auto saveBought = [type] {
        if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
            progress->Save(true, false);
        }
        if (GameSaveManager* saves = GameSaveManager::Instance()) {
            saves->SaveGameWithActiveGame(true, GameState::ResultState::BountyReward, type);
        }
    };
    if (!isEndless()) {
        if (deck->gold < offer.cost) {
            return;
        }
        // The price is taken before the save, so the stored deck already has the lower gold: 7
        // gold and a cost of 5 are stored as 2. Saving first would let a resumed run keep both the
        // gold and the reward.
        deck->gold -= offer.cost;
        RefreshGold();
        if (!ChangesOnlyThePlayer(type)) {
            saveBought();
        }
        platform::Analytics::DesignEvent("BountyReward:" + std::string(platform::EnumName(type)));
    } else if (!ChangesOnlyThePlayer(type)) {
        saveBought();
    }
    hasChosen = true;
    StartRoutine(CoSelectReward(type), "CoSelectReward");
}

// Carries out a reward, for a fresh pick as well as for one resumed by Setup. It does not charge
// anything; payment belongs to SelectReward. Screens opened for a reward are awaited, so the shop
// closes after they have finished.
platform::Routine BountyRewardMenuController::CoSelectReward(Type type) {
    hasChosen = true;
    StopInput();
    co_await platform::WaitForSeconds{0.2f};
    co_await CoSlideOut(0.8f, true);
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    platform::SceneObject* anchor = game ? game->GameAnchor : parent();
    PlayerDeck* deck = Deck();
    const GameDataManager* database = GameDataManager::Instance();
    switch (type) {
        case Type::Duplicate:
        case Type::Exchange:
        case Type::DecreaseCardEnergy:
        case Type::Transform:
        case Type::ExchangeClassCard: {
            // The deck screen takes a whole row. If the table has no row of this type, a default
            // row with just the type filled in is passed instead.
            BountyReward row;
            row.bountyRewardType = type;
            if (database) {
                const auto& table = database->bountyRewardDatabase;
                const auto found = std::find_if(table.begin(), table.end(), [type](const auto& r) {
                    return r.bountyRewardType == type;
                });
                if (found != table.end()) {
                    row = *found;
                }
            }
            co_await deck_edit_menus::CoOpenCardModification(anchor, row);
            break;
        }
        case Type::IncreasePlayerEnergy:
            if (deck) {
                deck->playerEnergy += 2;
            }
            break;
        // Raises the deck's health by 2 and copies the new value to the player card on the board.
        // With 20 health in the deck, a card standing at 13 ends at 22, and so does its original
        // maximum.
        case Type::IncreasePlayerHealth:
            if (deck) {
                deck->playerHealth += 2;
                if (game && game->playerCard) {
                    Card& player = *game->playerCard;
                    if (player.originalCardData) {
                        player.originalCardData->maxHealth = deck->playerHealth;
                    }
                    player.health = deck->playerHealth;
                    if (player.currentCardData) {
                        player.currentCardData->health = deck->playerHealth;
                    }
                }
            }
            break;
        case Type::EquipmentItem:
            co_await EquipmentMenuController::CoOpen(EquipmentMenuController::lootTemplate, anchor,
                                                     true, false, false);
            break;
        case Type::TavernCharm:
            co_await EquipmentMenuController::CoOpen(EquipmentMenuController::lootTemplate, anchor,
                                                     true, true, false);
            break;
        case Type::UpgradeClassCard:
            co_await deck_edit_menus::CoOpenCardForge(anchor, false);
            break;
        case Type::None:
            break;
    }
    co_await CoClose();
}

// The shared ending of a reward and a skip. StandInMenu::Close() comes last, after the slide and a
// short pause, so the menu is not finished while it is still moving.
platform::Routine BountyRewardMenuController::CoClose() {
    StopInput();
    CloseAsMenu();
    co_await CoSlideOut(0.8f);
    co_await platform::WaitForSeconds{0.03f};
    StandInMenu::Close();
}

// The endless mode has no skip, so the call is refused there even if it does not come from the
// hidden button.
void BountyRewardMenuController::Skip() {
    if (hasChosen || isAside || isEndless()) {
        return;
    }
    hasChosen = true;
    StartRoutine(CoSkip(), "CoSkip");
}

// The gold is added at once, 4 becoming 7, and the floater and coins merely show it. The wait of
// 1.5 seconds gives them time before the shop closes.
platform::Routine BountyRewardMenuController::CoSkip() {
    UIUtility::ToggleButtons(false, screenButtonTag);
    if (PlayerDeck* deck = Deck()) {
        deck->gold += skipReward;
    }
    RefreshGold();
    if (GameFeedbackHooks* game = GameFeedbackHooks::Instance()) {
        game->CreateFloaterWithIcon(std::to_string(skipReward), Floater::FloaterType::gold,
                                    game->PlayerPortraitAnchor);
        game->StartRoutine(game->CoCreateCoinAnimation(skipReward));
        if (game->uiController) {
            game->uiController->UpdateUI();
        }
    }
    co_await platform::WaitForSeconds{1.5f};
    platform::Analytics::DesignEvent("BountyReward:Skip");
    co_await CoClose();
}

// Outside the endless mode each reroll costs 2 gold: a player with 5 can reroll twice, down to 1,
// and a third try is refused. The new roll is made before StoreReroll counts it, and the reduced
// gold goes into the same save.
void BountyRewardMenuController::Reroll() {
    if (hasChosen || isAside) {
        return;
    }
    if (isEndless()) {
        // One free reroll per shop.
        refreshButton->SetActive(false);
        RollRewards();
        StoreReroll();
        return;
    }
    PlayerDeck* deck = Deck();
    if (!deck || deck->gold < rerollPrice) {
        return;
    }
    deck->gold -= rerollPrice;
    RefreshGold();
    RollRewards();
    platform::Analytics::DesignEvent("BountyReward:Reroll");
    StoreReroll();
}

void BountyRewardMenuController::StoreReroll() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    GameSaveManager* saves = GameSaveManager::Instance();
    if (!progress || !saves || !saves->currentGameState) {
        platform::Log::Warning("the reroll is not stored: the run has no snapshot");
        return;
    }
    // Counts rerolls and not the opening roll, which Setup makes anyway.
    saves->currentGameState->bountyRolls += 1;
    // Each mode keeps its progress in its own record, with normal and cursed sharing one. The
    // snapshot is assigned to the record of the current mode before the save, so that the new
    // count is written with it.
    switch (progress->currentGameMode) {
        case GameMode::weekly:
            progress->weeklyTavernWendlData.gameState = saves->currentGameState;
            break;
        case GameMode::endless:
            progress->endlessGameData.gameState = saves->currentGameState;
            break;
        case GameMode::normal:
        case GameMode::cursed:
            progress->normalGameData.gameState = saves->currentGameState;
            break;
        default:
            break;
    }
    progress->Save(true, false);
}

void BountyRewardMenuController::ShowPlayerEquipment() {
    if (hasChosen || isAside) {
        return;
    }
    StartRoutine(CoShowPayerEquipment(), "CoShowPayerEquipment");
}

// Outside the endless mode, return skips and collects the gold. The endless mode cannot skip, so
// return takes the first offer instead.
void BountyRewardMenuController::OnReturn() {
    if (isEndless()) {
        SelectReward(0);
    } else {
        Skip();
    }
}

// Does nothing once a choice is under way, because that routine closes the shop itself. Otherwise
// hasChosen is set first, so that a late click can no longer buy, skip or reroll.
void BountyRewardMenuController::Close() {
    if (hasChosen) {
        return;
    }
    hasChosen = true;
    CloseAsMenu();
    StandInMenu::Close();
}
