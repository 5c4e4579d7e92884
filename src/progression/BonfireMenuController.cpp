/*
 * Runs the bonfire menu, where the player picks one of three rewards. CoSetup parks the menu at
 * its hidden position, fills the slots one after another through CoFillSlot from a shrinking pool,
 * and slides the menu in. A button press passes through SelectReward to CoSelectReward, which
 * applies the reward and ends in Done; the closing half of CoToggleDisplay then slides the menu
 * out, sets isDone and empties the slots. The flag hasSelectedReward is shared by these paths:
 * once set, further picks, hiding, side panels and Close are refused until the next CoSetup.
 */
#include "progression/BonfireMenuController.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentMenuController.h"
#include "platform/Analytics.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/BonfireRewardItemController.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "tutorial/TutorialController.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using Reward = BonfireMenuController::BonfireRewardType;
using Item = Equipment::EquipmentItem;
using platform::Vector3;

// MoveToLayer counts up from this: 250 puts the panel at 251, the texts at 252 and the buttons at
// 253.
constexpr int kMenuLayer = 250;
constexpr int kSlotCount = 3;
constexpr float kSlotSpacing = 172;
constexpr float kSlotHeight = 70;
constexpr float kPanelWidth = 530;
constexpr float kPanelHeight = 780;
constexpr float kSelectButtonY = -150;
constexpr float kLookButtonsY = -215;
constexpr float kHideButtonY = -330;
// In the layouts' reference units: how far above the top of the screen a hidden menu's centre
// stands, so that only its hide button shows.
constexpr float kHiddenRise = 570;
constexpr float kHiddenRiseTall = 450;
constexpr float kReferenceToView = UIUtility::viewHeight / UIUtility::referenceHeight;

std::string Text(const char* key) {
    return LocManager::GetText(key);
}

GameController* Game() {
    return GameController::Instance();
}

// Without a game this is false, yet CoFillSlot still takes its fixed, tutorial-style branch then,
// because it tests for the game as well.
bool IsTutorial() {
    const GameController* game = Game();
    return game && game->isTutorial;
}

// A new slide replaces the one under way.
void Move(platform::SceneObject* menu, Vector3 to, float seconds, platform::Ease ease) {
    platform::Tween::Kill(menu);
    platform::Tween::Move(menu, to, seconds).SetEase(ease);
}

}  // namespace

// Builds the widgets once, with the button labels left empty; CoSetup fills in the texts at each
// opening.
BonfireMenuController::BonfireMenuController() : StandInMenu("BonfireMenu") {
    using namespace menu_widgets;
    panel = menu_widgets::MakePanel(*this, "panel", {}, {kPanelWidth, kPanelHeight}, 1);
    headlineText = MakeText(*this, "headlineText", {0, 330, 0}, 34, 2);
    headlineText->bold = true;
    descText = MakeText(*this, "descText", {0, 262, 0}, 19, 2, {}, kDimTextColor);
    descText->wrapWidth = kPanelWidth - 60;
    // Pointers to the three label members, so that the loop can store each button's label in its
    // own field.
    std::array<platform::Text**, kSlotCount> selectTexts{&selectButton0Text, &selectButton1Text,
                                                         &selectButton2Text};
    for (int i = 0; i < kSlotCount; ++i) {
        // The middle slot is the centre: i = 0, 1 and 2 give x = -172, 0 and 172.
        const float x = static_cast<float>(i - 1) * kSlotSpacing;
        auto* anchor = CreateChild<platform::SceneObject>("slot" + std::to_string(i));
        anchor->localPosition = {x, kSlotHeight, 0};
        slots.push_back(anchor);
        // The index is captured by value, so each button keeps its own slot number after the loop
        // has ended.
        platform::Button* select = MakeButton(
            *this, "selectButton" + std::to_string(i), {x, kSelectButtonY, 0}, {150, 56}, {}, 22, 3,
            [this, i] { SelectReward(i); }, buttonTag);
        select->SetColors(kAccentButtonColor, kTextColor);
        selectButtons.push_back(select);
        *selectTexts[static_cast<std::size_t>(i)] = select->label();
    }
    inventoryButton = MakeButton(
        *this, "inventoryButton", {-120, kLookButtonsY, 0}, {220, 52}, {}, 20, 3,
        [this] { ShowPlayerEquipment(); }, buttonTag);
    questMenuButton = MakeButton(
        *this, "questMenuButton", {120, kLookButtonsY, 0}, {220, 52}, {}, 20, 3,
        [this] { ShowTavernMenu(); }, buttonTag);
    hideButton = MakeButton(
        *this, "hideButton", {0, kHideButtonY, 0}, {220, 56}, {}, 22, 3, [this] { ToggleHide(); },
        buttonTag);
    hideButtonText = hideButton->label();
}

// Repeated entries act as weights: three of the six are GainCard, or three of five in endless
// mode, where gold is left out. As CoFillSlot removes one entry for each slot, health, energy and
// gold can come up once at most, while all three slots may offer cards.
std::vector<Reward> BonfireMenuController::RewardPool(bool isEndless) {
    std::vector<Reward> pool{Reward::ReplenishEnergy, Reward::ReplenishHealth, Reward::GainGold,
                             Reward::GainCard,        Reward::GainCard,        Reward::GainCard};
    if (isEndless) {
        std::erase(pool, Reward::GainGold);
    }
    return pool;
}

// A card missing from the database is skipped with a warning, so the list can be shorter than six,
// and it is empty without a database. CoFillSlot copes with that by leaving the item without a
// card.
std::vector<CardData> BonfireMenuController::BonfireCards() {
    using Name = CardEnumerations::CardName;
    std::vector<CardData> cards;
    GameDataManager* database = GameDataManager::Instance();
    if (!database) {
        return cards;
    }
    for (Name name : {Name::BonfireSoup, Name::BonfireBeef, Name::BonfireBeer, Name::BonfireAle,
                      Name::BonfireFury, Name::BonfirePotatoe}) {
        if (std::optional<CardData> card = database->GetCardDataFromCardDatabaseByCardName(name)) {
            cards.push_back(std::move(*card));
        } else {
            platform::Log::Warning("bonfire: {} is not in the card database",
                                   platform::EnumName(name));
        }
    }
    return cards;
}

std::int32_t BonfireMenuController::HealedAmount(std::int32_t health, std::int32_t maxHealth,
                                                 bool hasHealReduction) {
    // Health above the maximum counts as nothing missing, so the result is never negative. At 12
    // of 30 the heal is 18, or 5 with the reduction; at 27 of 30 it is 3 either way.
    const std::int32_t missing = std::max(0, maxHealth - health);
    return hasHealReduction ? std::min(missing, 5) : missing;
}

std::int32_t BonfireMenuController::EnergyToReplenish(std::int32_t energy, std::int32_t maxEnergy,
                                                      bool hasEnergyReduction) {
    return hasEnergyReduction ? 5 : maxEnergy - energy;
}

// Each listed tutorial accepts a pick at a single step. Any other pair, such as loop at step 10,
// is refused and SelectReward ignores the press.
bool BonfireMenuController::TutorialAcceptsPick(int tutorialType, std::int32_t step) {
    using Type = TutorialController::TutorialType;
    const auto type = static_cast<Type>(tutorialType);
    return (type == Type::loop && step == 11) || (type == Type::merchant && step == 1) ||
           (type == Type::goals && step == 10);
}

// Reward items already in the slots are not moved by this. CoFillSlot puts each one on canvasOrder
// as it is added, so CoSetup has to call this before filling the slots.
void BonfireMenuController::MoveToLayer(int layer) {
    canvasOrder = layer + 1;
    panel->sortingOrder = canvasOrder;
    if (platform::SceneObject* body = panel->FindChild("body")) {
        // The cast is unchecked: a child of the panel named "body" has to be a Sprite.
        static_cast<platform::Sprite*>(body)->sortingOrder = canvasOrder;
    }
    headlineText->sortingOrder = canvasOrder + 1;
    descText->sortingOrder = canvasOrder + 1;
    for (platform::Button* button : selectButtons) {
        button->SetOrder(canvasOrder + 2);
    }
    for (platform::Button* button : {inventoryButton, questMenuButton, hideButton}) {
        button->SetOrder(canvasOrder + 2);
    }
}

void BonfireMenuController::SetButtonsInteractable(bool interactable) {
    for (platform::Button* button : selectButtons) {
        button->interactable = interactable;
    }
    for (platform::Button* button : {inventoryButton, questMenuButton, hideButton}) {
        button->interactable = interactable;
    }
}

platform::Routine BonfireMenuController::CoSetup() {
    isDone = false;
    isHidden = false;
    hasSelectedReward = false;
    ++setupCount;
    GameController* game = Game();
    const bool isTutorial = IsTutorial();
    if (game) {
        game->canTap = false;
        if (game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    // Done after the parent is set, so that the hidden position and the local depth of 0 hold
    // under the parent the menu will slide in.
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    // Comes before SetButtonsInteractable(true), so the menu's own buttons end up enabled even if
    // this call reaches them.
    UIUtility::ToggleButtons(false, "button");
    MoveToLayer(kMenuLayer);
    SetButtonsInteractable(true);

    headlineText->text = Text("bonfiremenu.headline");
    descText->text = Text("bonfiremenu.desc");
    hideButtonText->text = Text("button.hide");
    for (platform::Text* select : {selectButton0Text, selectButton1Text, selectButton2Text}) {
        select->text = Text("button.select");
    }
    inventoryButton->label()->text = Text("button.equipment");
    questMenuButton->label()->text = Text("menu.quest");
    hideButton->SetActive(!isTutorial);
    inventoryButton->SetActive(true);
    questMenuButton->SetActive(true);

    // Items of an earlier opening must go first: picks are looked up by index in
    // bonfireRewardItems, and leftovers would shift the new ones away from their buttons.
    ReleaseSlots();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const bool isEndless =
        progress && progress->currentGameMode == GameController::GameMode::endless;
    // The pool and the cards live in this routine and are passed by reference, so what one slot
    // takes is gone for the next.
    std::vector<Reward> pool = RewardPool(isEndless);
    std::vector<CardData> cards = BonfireCards();
    const platform::ObjectRef<BonfireMenuController> self(this);
    for (int i = 0; i < kSlotCount; ++i) {
        co_await CoFillSlot(i, pool, cards, isTutorial);
        // The menu may be destroyed while a slot is being set up; after that no member may be
        // touched.
        if (!self) {
            co_return;
        }
    }
    if (isTutorial) {
        questMenuButton->SetActive(false);
        inventoryButton->SetActive(false);
    }
    isOpen = true;
    platform::Log::Message("BonfireMenu opens");
    // The slide runs as a routine of its own and is not waited for, so this set-up finishes while
    // the menu is still moving.
    StartRoutine(CoToggleDisplay(true, true));
    co_await platform::NextFrame{};
}

platform::Routine BonfireMenuController::CoFillSlot(int index, std::vector<Reward>& pool,
                                                    std::vector<CardData>& cards, bool isTutorial) {
    auto* item = slots[static_cast<std::size_t>(index)]->CreateChild<BonfireRewardItemController>();
    item->localPosition = {};
    Reward type = Reward::GainCard;
    // Gives the item a card and removes that name from the list, so two slots never offer the same
    // one. With all six cards present a draw of 2 takes BonfireBeer and leaves five for the next
    // slot.
    auto takeCard = [&](int drawn) {
        if (cards.empty()) {
            return;
        }
        // The empty list has to be turned away before this: the upper bound would be below the
        // lower one, which std::clamp does not allow.
        const auto at = static_cast<std::size_t>(std::clamp<int>(drawn, 0, cards.size() - 1));
        item->bonfireCardData = cards[at];
        // Copied out before erasing, because erase_if moves the elements while the comparison is
        // still in use.
        const CardEnumerations::CardName taken = cards[at].cardName;
        std::erase_if(cards, [taken](const CardData& card) { return card.cardName == taken; });
    };
    GameController* game = Game();
    if (!isTutorial && game) {
        // The reward type and then the card are drawn from BonfireSeed, slot by slot. Adding,
        // dropping or reordering a draw can change the rewards a given seed leads to.
        const int drawn = game->GetRandomRangeFromSpecificSeed(
            0, static_cast<int>(pool.size()), GameController::RandomSeedType::BonfireSeed);
        // Keeps the index inside the pool: with six entries a draw of 6 would become 5. The pool
        // cannot run out, since it starts with at least five entries and three slots take one
        // each.
        type = pool[static_cast<std::size_t>(
            std::clamp<int>(drawn, 0, static_cast<int>(pool.size()) - 1))];
        if (type == Reward::GainGold) {
            item->goldAmount = 1;
        } else if (type == Reward::GainCard) {
            takeCard(game->GetRandomRangeFromSpecificSeed(
                0, static_cast<int>(cards.size()), GameController::RandomSeedType::BonfireSeed));
        }
    } else {
        // The first slot heals and the others offer cards. The card comes from EngineRandom, so
        // this branch takes nothing from BonfireSeed.
        type = index == 0 ? Reward::ReplenishHealth : Reward::GainCard;
        if (type == Reward::GainCard) {
            takeCard(platform::EngineRandom::Range(0, static_cast<int>(cards.size())));
        }
    }
    // The item is a child of the slot and can vanish with the menu during its set-up; it is then
    // neither listed nor touched again.
    const platform::ObjectRef<BonfireRewardItemController> ref(item);
    co_await item->CoSetup(type);
    if (!ref) {
        co_return;
    }
    item->MoveToLayer(canvasOrder);
    // Items are added in slot order, which lets a select button's index find its reward here.
    bonfireRewardItems.push_back(item);
    // Removes one entry only: after a first GainCard two more remain in the pool.
    if (auto first = std::find(pool.begin(), pool.end(), type); first != pool.end()) {
        pool.erase(first);
    }
}

void BonfireMenuController::SelectReward(int index) {
    // The bounds check also covers a press that arrives before the slot's item has been added.
    if (hasSelectedReward || index < 0 || index >= static_cast<int>(bonfireRewardItems.size())) {
        return;
    }
    if (IsTutorial()) {
        const GameController* game = Game();
        const TutorialController* tutorial = game ? game->tutorialController : nullptr;
        if (!tutorial || !TutorialAcceptsPick(static_cast<int>(tutorial->currentTutorialType),
                                              tutorial->currentTutorialStep)) {
            // Leaves hasSelectedReward unset, so the same button works once the tutorial reaches
            // the right step.
            return;
        }
    }
    // Set before the routine starts, so a second press cannot start another reward.
    hasSelectedReward = true;
    StartRoutine(CoSelectReward(index), "CoSelectReward");
}

platform::Routine BonfireMenuController::CoSelectReward(int index) {
    if (index < 0 || index >= static_cast<int>(bonfireRewardItems.size())) {
        co_return;
    }
    hasSelectedReward = true;
    SetButtonsInteractable(false);
    const BonfireRewardItemController& item = *bonfireRewardItems[static_cast<std::size_t>(index)];
    const Reward type = item.bonfireRewardType;
    GameController* game = Game();
    BoardController* board = game ? game->boardController : nullptr;
    if (board) {
        // Stays false only for GainCard; the other three cases set it back to true before they
        // call Done.
        board->hasNotSelectedBonfireCard = false;
    }
    platform::Analytics::DesignEvent("BonfireReward:" + std::string(platform::EnumName(type)));
    PersistentDataManager* progress = PersistentDataManager::Instance();
    switch (type) {
        case Reward::ReplenishHealth: {
            AudioManager::Play(AudioManager::SoundEvent::SoupBonfire);
            Card* player = game ? game->playerCard : nullptr;
            if (player && player->originalCardData) {
                const std::int32_t maxHealth = player->originalCardData->maxHealth;
                // Worked out before health changes and kept, because CoCultistRobe1 is given the
                // amount healed, which could not be found from the new health.
                const std::int32_t healed =
                    HealedAmount(player->currentHealth(), maxHealth,
                                 EquipmentAbilityController::IsEquipped(Item::HealReduction));
                player->health += healed;
                if (game->uiController) {
                    game->uiController->UpdateUI();
                }
                game->CreateFloaterWithIcon(std::to_string(maxHealth), Floater::FloaterType::health,
                                            game->PlayerPortraitAnchor);
                if (EquipmentAbilityController::IsEquipped(Item::CultistRobe1) &&
                    game->equipmentAbilityController) {
                    game->equipmentAbilityController->StartRoutine(
                        game->equipmentAbilityController->CoCultistRobe1(player, healed));
                }
            }
            if (board) {
                board->hasNotSelectedBonfireCard = true;
            }
            Done(true);
            break;
        }
        case Reward::ReplenishEnergy: {
            AudioManager::Play(AudioManager::SoundEvent::BeerBonfire);
            if (game && game->playerCard && progress && progress->currentPlayerDeck) {
                // The maximum comes from the player's deck here, whereas the health case reads it
                // from the player card's original data.
                game->UpdatePlayerEnergy(
                    EnergyToReplenish(
                        game->playerCard->currentEnergy(),
                        progress->currentPlayerDeck->playerEnergy,
                        EquipmentAbilityController::IsEquipped(Item::EnergyReduction)),
                    0);
            }
            if (board) {
                board->hasNotSelectedBonfireCard = true;
            }
            Done(true);
            break;
        }
        case Reward::GainGold: {
            const std::int32_t gold = item.goldAmount;
            if (progress && progress->currentPlayerDeck) {
                // The gold is added before UpdateUI is called, so the refresh can already use the
                // new total.
                progress->currentPlayerDeck->gold += gold;
            }
            if (game && game->uiController) {
                game->uiController->UpdateUI();
            }
            if (board) {
                board->hasNotSelectedBonfireCard = true;
            }
            if (game) {
                game->CreateFloaterWithIcon(std::to_string(gold), Floater::FloaterType::gold,
                                            game->PlayerPortraitAnchor);
                // Started on the game rather than on this menu, so the coins do not depend on the
                // menu, which is about to close.
                game->StartRoutine(game->CoCreateCoinAnimation(gold));
            }
            Done(true);
            break;
        }
        case Reward::GainCard: {
            const platform::ObjectRef<BonfireMenuController> self(this);
            co_await platform::WaitForSeconds{0.2f};
            AudioManager::Play(AudioManager::SoundEvent::MenuClose);
            Move(this, {0, UIUtility::hiddenMenuHeight, 0}, 0.3f, platform::Ease::OutSine);
            // Shorter than the 0.3 second slide. CoAddNewCard therefore begins with about 0.1
            // seconds of it left, and replaces that rest with its own movement when there is a
            // card to add.
            co_await platform::WaitForSeconds{0.2f};
            co_await CoAddNewCard(index);
            if (self) {
                // The closing sound was already played above, so Done is told not to play it
                // again.
                Done(false);
            }
            break;
        }
    }
}

platform::Routine BonfireMenuController::CoAddNewCard(int index) {
    const BonfireRewardItemController& item = *bonfireRewardItems[static_cast<std::size_t>(index)];
    GameController* game = Game();
    BoardController* board = game ? game->boardController : nullptr;
    // Without a board or a card nothing is added; CoSelectReward then still closes the menu.
    if (!board || !item.bonfireCardData) {
        co_return;
    }
    DeckData entry;
    entry.cardID = board->id;
    // The current and the original data each get their own clone, and the item's card is left as
    // it was.
    entry.currentCardData = VectorExtensionMethods::Clone(*item.bonfireCardData);
    entry.originalCardData = VectorExtensionMethods::Clone(*item.bonfireCardData);
    // The cursed item makes every bonfire card cost two energy.
    if (EquipmentAbilityController::IsEquipped(Item::BonfireCardCost)) {
        entry.currentCardData.energy = 2;
        entry.originalCardData.energy = 2;
    }
    // Stores a copy, so changes to the entry such as the energy cost have to be made before this
    // line to reach the deck.
    board->currentPlayerDeckCards.push_back(entry);
    // Move() slides to a world position, so this local slide has to stop the earlier one itself.
    platform::Tween::Kill(this);
    platform::Tween::LocalMove(this, {0, UIUtility::hiddenMenuHeight, 0}, 0.8f)
        .SetEase(platform::Ease::InBack);
    // The game needs no test of its own here: the board, checked above, was reached through it.
    if (game->tavernQuestController) {
        game->tavernQuestController->OnBonfireCardSelected();
    }
    const std::string cardName(platform::EnumName(entry.currentCardData.cardName));
    platform::Analytics::DesignEvent("BonfireReward:Card:" + cardName);
    AudioManager::Play(AudioManager::SoundEvent::BonfireCardSelected);
    // The tutorial hands the board only the card's name; otherwise the whole entry is passed, with
    // any changed energy cost.
    if (game->isTutorial) {
        co_await board->CoAddNewCardWithName(entry.currentCardData.cardName, nullptr, false, false);
    } else {
        co_await board->CoAddNewCardWithDeckData(entry, nullptr, false, false);
    }
    co_await platform::NextFrame{};
}

// Returns at once while the closing routine runs on; isDone follows about 0.7 seconds later, after
// waits of 0.2 and 0.5 seconds.
void BonfireMenuController::Done(bool canPlayMenuClose) {
    StartRoutine(CoToggleDisplay(false, canPlayMenuClose), "CoToggleDisplay");
}

platform::Routine BonfireMenuController::CoToggleDisplay(bool isVisible, bool canPlayMenuClose) {
    if (isVisible) {
        AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
        Move(this, {0, 0, 0}, 1.0f, platform::Ease::OutSine);
        // Opening ends here after 0.2 seconds although the slide takes a full second, so the end
        // of this routine does not mean the menu has arrived.
        co_await platform::WaitForSeconds{0.2f};
        co_return;
    }
    // Cleared before the first wait, so Close does nothing while the menu is already on its way
    // out.
    isOpen = false;
    co_await platform::WaitForSeconds{0.2f};
    if (canPlayMenuClose) {
        AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    }
    Move(this, {0, UIUtility::hiddenMenuHeight, 0}, 0.3f, platform::Ease::OutSine);
    // Longer than the 0.3 second slide, so the reward items are destroyed only after the menu has
    // left.
    co_await platform::WaitForSeconds{0.5f};
    // The deal that opened the menu takes it back to the pool once it sees isDone.
    isDone = true;
    ReleaseSlots();
}

void BonfireMenuController::ToggleHide() {
    // Once a reward is chosen the closing slide owns the menu's position, and a toggle would
    // replace it.
    if (hasSelectedReward) {
        return;
    }
    if (isHidden) {
        isHidden = false;
        Move(this, {0, 0, 0}, 1.0f, platform::Ease::OutSine);
        hideButtonText->text = Text("button.hide");
        return;
    }
    isHidden = true;
    const float rise = UIUtility::GetScreenRatio() < 1.9f ? kHiddenRise : kHiddenRiseTall;
    // Half the screen height plus the rise, turned from reference into view units. A height of
    // 1920 with no offset and a ratio below 1.9 gives (960 + 570) = 1530 reference units.
    const float y =
        ((static_cast<float>(UIUtility::GetScreenHeight()) + UIUtility::GetScreenOffset()) * 0.5f +
         rise) *
        kReferenceToView;
    Move(this, {0, y, 0}, 1.0f, platform::Ease::OutSine);
    hideButtonText->text = Text("button.show");
}

void BonfireMenuController::ShowPlayerEquipment() {
    if (!hasSelectedReward) {
        StartRoutine(CoShowPanel(true), "CoShowPanel");
    }
}

void BonfireMenuController::ShowTavernMenu() {
    if (!hasSelectedReward) {
        StartRoutine(CoShowPanel(false), "CoShowPanel");
    }
}

platform::Routine BonfireMenuController::CoShowPanel(bool isEquipment) {
    // Off until the panel is closed again, so no reward can be picked and no second panel opened
    // in the meantime.
    SetButtonsInteractable(false);
    co_await platform::WaitForSeconds{0.2f};
    Move(this, {position().x, UIUtility::hiddenMenuHeight, 0}, 0.3f, platform::Ease::OutSine);
    co_await platform::WaitForSeconds{0.5f};
    GameController* game = Game();
    platform::SceneObject* anchor = game ? game->GameAnchor : nullptr;
    if (isEquipment) {
        co_await EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate, anchor,
                                                 false, false, false);
    } else if (TavernQuestMenuController* quest = game ? game->tavernQuestMenu : nullptr) {
        const platform::ObjectRef<TavernQuestMenuController> ref(quest);
        // Reset before Setup: a true left from an earlier opening would end the wait below at
        // once.
        quest->isDone = false;
        quest->Setup(true, false);
        // Also ends when the quest menu has been destroyed; otherwise this menu would stay hidden
        // with its buttons off.
        co_await platform::WaitUntil{[ref] { return !ref || ref->isDone; }};
    }
    // Reached without a quest menu too, in which case the menu simply slides back.
    Move(this, {position().x, 0, 0}, 1.0f, platform::Ease::OutSine);
    co_await platform::WaitForSeconds{0.2f};
    SetButtonsInteractable(true);
}

// Leaves without a reward. It still sets hasSelectedReward, so that no pick can start during the
// closing slide.
void BonfireMenuController::Close() {
    if (!isOpen || hasSelectedReward) {
        return;
    }
    hasSelectedReward = true;
    SetButtonsInteractable(false);
    Done(true);
}

void BonfireMenuController::Update() {
    // The menu answers its own buttons; the stand-in's click-anywhere does not apply.
}

void BonfireMenuController::ReleaseSlots() {
    for (BonfireRewardItemController* item : bonfireRewardItems) {
        // The card is released while its item still exists, before the item is destroyed.
        item->ReleaseCard();
        platform::Destroy(item);
    }
    // Emptying the list makes a repeated call harmless, which happens when OnDespawned follows a
    // normal close.
    bonfireRewardItems.clear();
}

void BonfireMenuController::OnDespawned() {
    // Covers a menu that is despawned before its closing routine has emptied the slots.
    ReleaseSlots();
    isOpen = false;
}
