/*
 * Runs the menu in which the player takes one of several offered cards, either from the merchant
 * or as a bounty reward. Setup resets the state, picks the offers, sets the buttons and starts the
 * routine that builds the card views and drops the menu into view. The button handlers share the
 * flags isChoosing and hasChosen, which let one action run at a time, and each hands its work to a
 * routine. Taking a card, skipping or leaving ends in Finish, which sets isDone; a reroll or a
 * visit to the equipment clears isChoosing and the draft goes on.
 */
#include "progression/CardDraftMenuController.h"

#include <algorithm>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/DeckData.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/items/CharmRules.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/CardMenuParts.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameFeedbackHooks.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/Floater.h"
#include "view/TextUtility.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using SoundEvent = AudioManager::SoundEvent;
using CardName = CardEnumerations::CardName;

constexpr int kLayer = 200;
constexpr float kSlotSpacing = 165;
constexpr float kCardRowY = 110;
constexpr float kSelectRowY = -45;
constexpr float kSkipRowY = -160;
constexpr float kEquipmentRowY = -262;
constexpr float kPanelHeight = 700;
constexpr float kDropSeconds = 0.6f;
// Equals the three waits of half a second in CoToggleCarpetAnimation, as the closing time equals
// its four waits of 0.2. Change them together, or the movement and the frames end at different
// times.
constexpr float kCarpetOpenSeconds = 1.5f;
constexpr float kCarpetCloseSeconds = 0.8f;
// Where the rolled-up carpet lies: under the card row once it has rolled away.
constexpr float kCarpetAwayY = -330;
// This is only the text shown. CoSkip adds the gold as a number of its own, so the two must be
// changed together.
constexpr const char* kSkipReward = "1";

GameFeedbackHooks* Game() {
    return GameFeedbackHooks::Instance();
}

bool IsTutorial() {
    const GameFeedbackHooks* game = Game();
    return game && game->isTutorial;
}

bool IsEndless() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentGameMode == GameFeedbackHooks::GameMode::endless;
}

PlayerDeck* RunDeck() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? progress->currentPlayerDeck.get() : nullptr;
}

// Gives null when there is no game or no merchant on the board. Entries of the board list may be
// null themselves, hence the check before the name is read.
Card* MerchantCard() {
    GameFeedbackHooks* game = Game();
    if (!game) {
        return nullptr;
    }
    const auto at = std::find_if(game->cards.begin(), game->cards.end(), [](const Card* card) {
        return card && card->cardName == CardName::Merchant;
    });
    return at != game->cards.end() ? *at : nullptr;
}

}  // namespace

CardDraftMenuController::CardDraftMenuController() : StandInMenu("CardDraftMenu") {
    BuildLayout();
}

void CardDraftMenuController::BuildLayout() {
    panel = card_menu::MakePanel(this, {520, kPanelHeight}, kLayer + 1);
    headlineText = card_menu::MakeText(this, "headlineText", 30, {0, 300, 0}, kLayer + 2);
    headlineText->bold = true;
    headlineText->maxWidth = 480;
    for (int slot = 0; slot < slotCount; ++slot) {
        // Slot 1 is the centre: slots 0, 1 and 2 stand at x = -165, 0 and 165.
        const float x = kSlotSpacing * static_cast<float>(slot - 1);
        auto* anchor = CreateChild<platform::SceneObject>("draftSlot" + std::to_string(slot));
        anchor->localPosition = {x, kCardRowY, 0};
        draftSlots[static_cast<std::size_t>(slot)] = anchor;
        platform::Button* select = card_menu::MakeButton(this, "selectButton", {140, 52},
                                                         {x, kSelectRowY, 0}, kLayer + 25);
        // The slot is captured by value, so each button keeps its own index after the loop has
        // moved on.
        select->onClick = [this, slot] { SelectCardWithIndex(slot); };
        selectButtons[static_cast<std::size_t>(slot)] = select;
        selectButtonTexts[static_cast<std::size_t>(slot)] = select->label();
    }
    skipButton =
        card_menu::MakeButton(this, "skipButton", {220, 76}, {0, kSkipRowY, 0}, kLayer + 25);
    skipButton->onClick = [this] { Skip(); };
    skipButtonText = skipButton->CreateChild<platform::RichText>("skipButtonText");
    skipButtonText->fontSize = 24;
    skipButtonText->sortingOrder = kLayer + 27;
    // Lies at the same place as the skip button. SetButtons shows skip only outside the endless
    // mode and reroll only within it, so they do not overlap.
    rerollButton =
        card_menu::MakeButton(this, "rerollButton", {220, 64}, {0, kSkipRowY, 0}, kLayer + 25);
    rerollButton->onClick = [this] { Reroll(); };
    rerollButtonText = rerollButton->label();
    equipmentButton = card_menu::MakeButton(this, "equipmentButton", {220, 56},
                                            {0, kEquipmentRowY, 0}, kLayer + 25);
    equipmentButton->SetColors({0.30f, 0.24f, 0.20f, 1}, {1, 1, 1, 1});
    equipmentButton->onClick = [this] { DisplayPlayerInventory(); };

    carpetAnimation = CreateChild<platform::Sprite>("carpetAnimation");
    carpetAnimation->size = {510, 250};
    carpetAnimation->SetColor({0.55f, 0.16f, 0.14f, 1});
    // Order 220 puts the carpet above the panel at 201 and below the buttons at 225.
    carpetAnimation->sortingOrder = kLayer + 20;
    carpetAnimation->SetActive(false);
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
}

void CardDraftMenuController::MoveToLayer(int layer) {
    panel->sortingOrder = layer + 1;
    headlineText->sortingOrder = layer + 2;
}

// Bounty and merchant drafts use different seeds. The answer depends on isBountyReward, so Setup
// has to set that flag before it picks cards.
CardDraftPicker::Seed CardDraftMenuController::Stream() const {
    return isBountyReward ? CardDraftPicker::Seed::BountyRewardSeed
                          : CardDraftPicker::Seed::MerchantSeed;
}

bool CardDraftMenuController::IsMerchantDraft() const {
    return !isBountyReward;
}

// The button's own state is the answer, so the conditions in SetButtons also decide whether Skip
// does anything.
bool CardDraftMenuController::SkipIsOffered() const {
    return skipButton->activeSelf();
}

std::vector<CardData> CardDraftMenuController::PickDraftCards(
    const std::vector<CardData>& pickedCardsFromReroll) {
    return CardDraftPicker::PickDraftCards(CardDraftPicker::CurrentContext(Stream()),
                                           pickedCardsFromReroll);
}

std::vector<CardData> CardDraftMenuController::PickDraftCharacterClassCards() {
    return CardDraftPicker::PickDraftCharacterClassCards(CardDraftPicker::CurrentContext(Stream()));
}

std::int32_t CardDraftMenuController::GetSynergyForCard(const CardData& draftCard) {
    return CardDraftPicker::GetSynergyForCard(CardDraftPicker::CurrentContext(Stream()), draftCard);
}

void CardDraftMenuController::SetTexts() {
    headlineText->text = LocManager::GetText("draftmenu.headline");
    // The button's own label stays empty because the rich text child draws the caption, which
    // needs an icon and colours.
    skipButton->label()->text.clear();
    skipButtonText->text =
        TextUtility::GetTextWithIcons(LocManager::GetText("button.skip") +
                                          "<br><size=100%><sprite=\"cardTextIcons\" index=22 "
                                          "color=#e8c780></size><color=#e8c780>+" +
                                          kSkipReward + "</color>",
                                      false);
    for (platform::Text* text : selectButtonTexts) {
        text->text = LocManager::GetText("button.select");
    }
    rerollButtonText->text = LocManager::GetText("bountymenu.reroll");
    equipmentButton->label()->text = LocManager::GetText("button.equipment");
}

void CardDraftMenuController::SetButtons() {
    const bool tutorial = IsTutorial();
    const bool endless = IsEndless();
    skipButton->SetActive(!endless && !tutorial && !isBountyReward);
    rerollButton->SetActive(endless && !isBountyReward);
    equipmentButton->SetActive(!tutorial);
    for (int slot = 0; slot < slotCount; ++slot) {
        // Hiding counts back from the last slot: a hiddenChoices of 1 removes the last select
        // button. A slot also needs an offer, so with two offers only slots 0 and 1 can have a
        // button.
        const bool hidden = slot >= slotCount - hiddenChoices;
        selectButtons[static_cast<std::size_t>(slot)]->SetActive(
            !hidden && static_cast<std::size_t>(slot) < offers.size());
    }
}

// The order matters: the mode flags are stored before the cards are picked, because Stream reads
// them, and offers and hiddenChoices are filled before SetButtons, which reads both. An exchange
// of a class card takes precedence over the tutorial's fixed offers.
void CardDraftMenuController::Setup(bool bountyReward, bool exchangeClassCard) {
    GameFeedbackHooks* game = Game();
    if (game) {
        game->canTap = false;
    }
    isBountyReward = bountyReward;
    isExchangeClassCard = exchangeClassCard;
    isChoosing = false;
    hasChosen = false;
    hasRerolled = false;
    isShown = false;
    // Routines stop before the views are cleared; a build still under way could otherwise add a
    // card afterwards.
    StopAllRoutines();
    ClearCardViews();
    if (game && game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    MoveToLayer(kLayer);
    SetTexts();

    const bool tutorial = IsTutorial();
    if (isExchangeClassCard) {
        offers = PickDraftCharacterClassCards();
    } else if (tutorial) {
        offers.clear();
        if (const GameDataManager* database = GameDataManager::Instance()) {
            for (const CardName fixed :
                 {CardName::Sword, CardName::Arrow, CardName::SpikedShield}) {
                // A card the database lacks is passed over. There are then fewer offers, and
                // SetButtons hides the buttons of the slots left over.
                if (auto record = database->GetCardDataFromCardDatabaseByCardName(fixed)) {
                    offers.push_back(std::move(*record));
                }
            }
        }
    } else {
        offers = PickDraftCards({});
        class_items::RestrictDraftOffers(offers, tutorial, isExchangeClassCard);
    }
    hiddenChoices = class_items::HiddenDraftChoices(tutorial, isExchangeClassCard);
    SetButtons();
    isOpen = true;
    ++setupCount;
    platform::Log::Message("the card draft offers {} cards", offers.size());
    // The lambda takes the menu as a parameter instead of capturing it. The lambda object is gone
    // after this statement, and captures would go with it, while parameters are kept in the
    // coroutine's frame. The views are built first, so the menu comes down with its cards in
    // place.
    StartRoutine(
        [](CardDraftMenuController* menu) -> platform::Routine {
            co_await menu->CoBuildCardViews();
            co_await menu->CoToggleDisplay(true);
        }(this),
        "CoOpen");
}

platform::Routine CardDraftMenuController::CoBuildCardViews() {
    // Spawning waits between cards, so the loop runs over a copy that a change of offers cannot
    // disturb.
    const std::vector<CardData> shown = offers;
    for (std::size_t slot = 0; slot < shown.size() && slot < draftSlots.size(); ++slot) {
        Card* card = nullptr;
        co_await card_menu::CoSpawnCardView(draftSlots[slot], shown[slot], false, &card);
        if (card) {
            cards.push_back(card);
            draftCards.push_back(card);
        }
    }
}

void CardDraftMenuController::ClearCardViews() {
    // Both lists hold the same pointers, so each view is despawned once, through cards, and then
    // both are emptied.
    for (Card* card : cards) {
        card_menu::DespawnCardView(card);
    }
    cards.clear();
    draftCards.clear();
}

// While shown, the menu is placed afresh from the view centre and dropOffset. The tweens change
// only dropOffset; the movement on screen comes from here.
void CardDraftMenuController::Update() {
    if (isShown) {
        SetPosition(card_menu::ViewCentre() + platform::Vector3{0, dropOffset, 0});
    }
}

platform::Routine CardDraftMenuController::CoToggleDisplay(bool isActive) {
    if (!isActive) {
        co_return;
    }
    // The offset is set to a full view height before isShown, and Update is called at once, so the
    // menu starts above the view and does not appear at its old place first.
    dropOffset = card_menu::ViewHeight();
    isShown = true;
    Update();
    co_await platform::Tween::Value(
        dropOffset, 0, kDropSeconds, [this](float value) { dropOffset = value; }, this)
        .SetEase(platform::Ease::InQuad);
    if (GameFeedbackHooks* game = Game(); game && game->GameAnchor) {
        game->StartRoutine(UIUtility::CoShake(8, 0.3f, game->GameAnchor));
    }
    // Started under its own name so that a choice made during the opening can stop it without
    // touching other routines.
    StartRoutine(CoToggleCarpetAnimation(true), "CoToggleCarpetAnimation");
}

// A run still under way has to be stopped before the opposite one starts. An opening left running
// would go on setting frames and hide the carpet at its end.
platform::Routine CardDraftMenuController::CoToggleCarpetAnimation(bool isActive) {
    // The carpet lies over the cards and rolls away below them, frame by frame; closing rolls
    // it back over them.
    auto showFrame = [this](int frame) {
        carpetFrame = frame;
        // Frame 0 is the full height, and frames 1, 2 and 3 are 0.75, 0.5 and 0.25 of it.
        carpetAnimation->localScale = {1, 1.0f - 0.25f * static_cast<float>(frame), 1};
    };
    platform::Tween::Kill(carpetAnimation);
    if (isActive) {
        AudioManager::Play(SoundEvent::MerchantMenuOpen);
        carpetAnimation->SetActive(true);
        carpetAnimation->localPosition = {0, kCardRowY, 0};
        platform::Tween::LocalMove(carpetAnimation, {0, kCarpetAwayY, 0}, kCarpetOpenSeconds)
            .SetEase(platform::Ease::InOutSine);
        showFrame(1);
        co_await platform::WaitForSeconds{0.5f};
        showFrame(2);
        co_await platform::WaitForSeconds{0.5f};
        showFrame(3);
        co_await platform::WaitForSeconds{0.5f};
        if (GameFeedbackHooks* game = Game(); game && game->GameAnchor) {
            game->StartRoutine(UIUtility::CoShake(4, 0.1f, game->GameAnchor));
        }
        carpetAnimation->SetActive(false);
        co_return;
    }
    AudioManager::Play(SoundEvent::MerchantMenuClose);
    // No start position is set, so the carpet returns from wherever it is, even halfway through an
    // opening. It stays active afterwards and keeps the cards covered.
    platform::Tween::LocalMove(carpetAnimation, {0, kCardRowY, 0}, kCarpetCloseSeconds)
        .SetEase(platform::Ease::InOutSine);
    carpetAnimation->SetActive(true);
    for (const int frame : {3, 2, 1, 0}) {
        co_await platform::WaitForSeconds{0.2f};
        showFrame(frame);
    }
}

// The opening routine and its tween are ended first, since both would pull the menu back into
// view. The new tween starts from the current dropOffset, so an unfinished drop turns round
// without a jump.
platform::Routine CardDraftMenuController::CoSlideOut() {
    StopRoutine("CoOpen");
    platform::Tween::Kill(this);
    const float height = card_menu::ViewHeight();
    co_await platform::Tween::Value(
        dropOffset, height, kDropSeconds, [this](float value) { dropOffset = value; }, this)
        .SetEase(platform::Ease::InOutSine);
    // Cleared before the move, or the next Update would put the menu back in the view.
    isShown = false;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
}

void CardDraftMenuController::SelectCardWithIndex(int index) {
    // The range is checked before the index is used on the buttons. The button must also be
    // active, so a hidden choice cannot be taken by a direct call either.
    if (isChoosing || hasChosen || index < 0 || static_cast<std::size_t>(index) >= offers.size() ||
        !selectButtons[static_cast<std::size_t>(index)]->activeSelf()) {
        return;
    }
    // The flags are set before the routine starts, so a second tap finds them and returns.
    isChoosing = true;
    hasChosen = true;
    isOpen = false;
    StartRoutine(CoAddNewCard(index), "CoAddNewCard");
}

void CardDraftMenuController::Skip() {
    if (isChoosing || hasChosen || !SkipIsOffered()) {
        return;
    }
    isChoosing = true;
    hasChosen = true;
    isOpen = false;
    StartRoutine(CoSkip(), "CoSkip");
}

void CardDraftMenuController::Reroll() {
    // hasRerolled is cleared only in Setup, which allows one reroll per draft. hasChosen stays
    // false, so a card can still be taken afterwards.
    if (isChoosing || hasChosen || hasRerolled || !rerollButton->activeSelf()) {
        return;
    }
    isChoosing = true;
    hasRerolled = true;
    StartRoutine(CoReroll(), "CoReroll");
}

void CardDraftMenuController::DisplayPlayerInventory() {
    if (isChoosing || hasChosen || !equipmentButton->activeSelf()) {
        return;
    }
    isChoosing = true;
    StartRoutine(CoDisplayEquipment(), "CoDisplayEquipment");
}

// Closing an undecided draft settles it first: a bounty takes its first offer, and a merchant
// draft ends with nothing taken. While another action is running the call does nothing.
void CardDraftMenuController::Close() {
    if (!hasChosen) {
        if (isChoosing) {
            return;
        }
        if (isBountyReward && !offers.empty()) {
            // The exchanged card has already left the deck: the exchange takes the first offer.
            SelectCardWithIndex(0);
            return;
        }
        if (IsMerchantDraft()) {
            hasChosen = true;
            isChoosing = true;
            isOpen = false;
            StartRoutine(CoLeaveWithMerchant(), "CoLeaveWithMerchant");
            return;
        }
        // Only a bounty draft with no offers gets here, and it goes straight on to Finish.
        platform::Log::Warning("the card draft closes without an offer to take");
    } else if (isChoosing) {
        // The choice is still being carried out; it closes the draft when it is over.
        return;
    }
    Finish();
}

void CardDraftMenuController::Finish() {
    StopRoutine("CoOpen");
    ClearCardViews();
    isChoosing = false;
    isShown = false;
    isOpen = false;
    isDone = true;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
}

platform::Routine CardDraftMenuController::CoAddNewCard(int index) {
    AudioManager::Play(SoundEvent::CardSelectMenu);
    // Copied because the routine waits several times below and needs the card to the end, whatever
    // happens to offers.
    const CardData taken = offers[static_cast<std::size_t>(index)];
    GameFeedbackHooks* game = Game();
    // Only a merchant draft also enters the card in the board's own deck list and puts it on the
    // board further down. A bounty card goes to the run's deck alone.
    if (IsMerchantDraft()) {
        if (game && game->boardController) {
            DeckData entry;
            entry.cardID = game->boardController->id;
            entry.currentCardData = taken;
            entry.originalCardData = taken;
            game->boardController->currentPlayerDeckCards.push_back(std::move(entry));
        }
        platform::Analytics::DesignEvent("Draft:" +
                                         std::string(platform::EnumName(taken.cardName)));
    }
    if (PlayerDeck* deck = RunDeck()) {
        deck->AddNewCard(taken);
    }
    StopRoutine("CoToggleCarpetAnimation");
    StartRoutine(CoToggleCarpetAnimation(false), "CoToggleCarpetAnimation");
    StartRoutine(CoSlideOut(), "CoSlideOut");
    // One second covers both movements started above: 0.8 for the carpet and 0.6 for the slide.
    co_await platform::WaitForSeconds{1.0f};
    if (!IsMerchantDraft()) {
        Finish();
        co_return;
    }
    // Fetched again after each wait, because the game may have gone in the meantime.
    game = Game();
    if (game && game->tavernCharacterAnimationController) {
        co_await game->tavernCharacterAnimationController->CoRemoveLurchi();
    }
    AudioManager::Play(SoundEvent::Backpack);
    game = Game();
    if (game && game->boardController) {
        co_await game->boardController->CoAddNewCardWithName(taken.cardName, MerchantCard(), false,
                                                             false);
    }
    game = Game();
    if (game && game->equipmentAbilityController &&
        class_items::DraftMayDuplicate(isBountyReward)) {
        co_await game->equipmentAbilityController->CoDuplicateCard(taken.cardName);
    }
    Finish();
}

platform::Routine CardDraftMenuController::CoSkip() {
    if (PlayerDeck* deck = RunDeck()) {
        deck->gold += 1;
    }
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        // Saved after the gold is added, so that the reward is part of the saved state.
        progress->Save(true, false);
    }
    GameFeedbackHooks* game = Game();
    if (game) {
        game->CreateFloaterWithIcon(kSkipReward, Floater::FloaterType::gold,
                                    game->PlayerPortraitAnchor);
        game->StartRoutine(game->CoCreateCoinAnimation(1));
        if (game->uiController) {
            game->uiController->UpdateUI();
        }
    }
    StopRoutine("CoToggleCarpetAnimation");
    StartRoutine(CoToggleCarpetAnimation(false), "CoToggleCarpetAnimation");
    StartRoutine(CoSlideOut(), "CoSlideOut");
    co_await platform::WaitForSeconds{1.0f};
    game = Game();
    if (IsMerchantDraft() && game && game->tavernCharacterAnimationController) {
        co_await game->tavernCharacterAnimationController->CoRemoveLurchi();
    }
    Finish();
}

platform::Routine CardDraftMenuController::CoLeaveWithMerchant() {
    StartRoutine(CoSlideOut(), "CoSlideOut");
    GameFeedbackHooks* game = Game();
    if (game && game->tavernCharacterAnimationController) {
        co_await game->tavernCharacterAnimationController->CoRemoveLurchi();
    }
    Finish();
}

platform::Routine CardDraftMenuController::CoReroll() {
    StopRoutine("CoToggleCarpetAnimation");
    // Awaited here, not started alongside, so the carpet covers the old cards before they are
    // swapped.
    co_await CoToggleCarpetAnimation(false);
    const std::vector<CardData> replaced = offers;
    offers = PickDraftCards(replaced);
    ClearCardViews();
    co_await CoBuildCardViews();
    // SetButtons would show the reroll button again in the endless mode, so it is switched off
    // right after.
    SetButtons();
    rerollButton->SetActive(false);
    isChoosing = false;
    StartRoutine(CoToggleCarpetAnimation(true), "CoToggleCarpetAnimation");
}

// Offers and card views are left alone while the menu is away, so the same draft comes back after
// the equipment closes.
platform::Routine CardDraftMenuController::CoDisplayEquipment() {
    StopRoutine("CoToggleCarpetAnimation");
    StartRoutine(CoToggleCarpetAnimation(false), "CoToggleCarpetAnimation");
    StartRoutine(CoSlideOut(), "CoSlideOut");
    co_await platform::WaitForSeconds{1.0f};
    GameFeedbackHooks* game = Game();
    co_await EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate,
                                             game ? game->GameAnchor : parent(), false, false,
                                             false);
    // Cleared before the drop, so the buttons respond while the menu is still coming down.
    isChoosing = false;
    co_await CoToggleDisplay(true);
}
