/*
 * Settles a finished tavern and shows the outcome. Setup works out boss, quest and treasure one
 * after the other, adds the earned gold straight to the current deck, then adapts the lines for
 * the endless mode and starts two routines: one brings in the boss card, the other slides the
 * screen in. Close reports the screen as done before the slide out begins, so the caller can go on
 * without waiting for it. The payout is part of Setup, so the deck already holds the gold while
 * the player is still reading.
 */
#include "progression/TavernResultMenuController.h"

#include <string>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "platform/Button.h"
#include "platform/EnumNames.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernQuestController.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"
#include "view/UIController.h"

namespace {

using GameMode = GameFeedbackHooks::GameMode;

// From this endless level on the quest and the treasure are not part of the tavern.
constexpr std::int32_t kEndlessHardLevel = 6;
// The dimming overlay sorts at 345 and the tick at 346, both above the card at 305, so a killed
// boss appears darkened with the tick over it.
constexpr int kCardLayer = 305;
const platform::Color kCompleteColor{0.45f, 0.95f, 0.45f, 1};

// A reward of 30 gives the reward label, a colon, the gold icon and a 30 in the gold colour; a
// lost line uses the same form with 0.
std::string RewardLine(std::int32_t gold) {
    return LocManager::GetText("tavernquestmenu.reward") + ": " +
           TextUtility::GetTextWithIcons(
               "#GoldIcon <color=#ColorGold>" + std::to_string(gold) + "</color>", false);
}

// Each part of the tavern is shown as worth one XP or none. This builds text only: Setup adds gold
// to the deck but no XP.
std::string XPLine(bool earned) {
    return TextUtility::GetTextWithIcons(
        std::string("#XPIcon <color=#ColorXP>") + (earned ? "1" : "0") + "</color>", false);
}

}  // namespace

// Creates the rows without wording. The quest and treasure rows hang from their own parents, so
// Setup can hide a whole row, icon and texts together, with one switch.
TavernResultMenuController::TavernResultMenuController() : RewardScreen("TavernResultMenu") {
    menu_widgets::MakePanel(*layout, "panel", {0, 0, 0}, {500, 860}, baseLayer);
    headlineText = AddText("headlineText", {0, 375, 0}, 32, true);
    headlineText->maxWidth = 460;

    cardAnchor = layout->CreateChild<platform::SceneObject>("cardAnchor");
    cardAnchor->localPosition = {0, 205, 0};
    // Overlay and tick are children of the card anchor, not of the card, so they stay when one
    // card is released and another takes its place.
    bossCompleteOverlay =
        menu_widgets::MakeSprite(*cardAnchor, "bossCompleteOverlay", {0, 0, 0}, CardUI::cardSize,
                                 {0, 0, 0, 0.45f}, kCardLayer + 40);
    bossCompleteIcon = menu_widgets::MakeText(*cardAnchor, "bossCompleteIcon", {0, 0, 0}, 96,
                                              kCardLayer + 41, "\u2714", kCompleteColor);

    bossText = AddText("bossText", {0, 72, 0}, 24, true);
    bossText->maxWidth = 460;
    bossRewardText = AddRichText("bossRewardText", {-90, 30, 0}, 22);
    bossXPText = AddRichText("bossXPText", {150, 30, 0}, 22);

    questUI = layout->CreateChild<platform::SceneObject>("questUI");
    questUI->localPosition = {0, -70, 0};
    questIcon = menu_widgets::MakeSprite(*questUI, "questIcon", {-200, -20, 0}, {56, 56},
                                         platform::Color::White(), baseLayer + 4);
    questText = menu_widgets::MakeText(*questUI, "questText", {20, 0, 0}, 24, baseLayer + 4);
    questText->bold = true;
    questText->maxWidth = 380;
    questRewardText = questUI->CreateChild<platform::RichText>("questRewardText");
    questXPText = questUI->CreateChild<platform::RichText>("questXPText");
    questRewardText->localPosition = {-70, -42, 0};
    questXPText->localPosition = {150, -42, 0};

    treasureUI = layout->CreateChild<platform::SceneObject>("treasureUI");
    treasureUI->localPosition = {0, -210, 0};
    treasureText =
        menu_widgets::MakeText(*treasureUI, "treasureText", {0, 0, 0}, 24, baseLayer + 4);
    treasureText->bold = true;
    treasureText->maxWidth = 460;
    treasureXPText = treasureUI->CreateChild<platform::RichText>("treasureXPText");
    treasureXPText->localPosition = {0, -42, 0};
    // These three are created directly under their row and not through AddRichText, so size, order
    // and colour are given here.
    for (platform::RichText* text : {questRewardText, questXPText, treasureXPText}) {
        text->fontSize = 22;
        text->sortingOrder = baseLayer + 4;
        text->SetColor(menu_widgets::kTextColor);
    }

    continueButton =
        AddScreenButton("continueButton", {0, -360, 0}, {240, 70}, 28, [this] { Close(); });
    continueText = continueButton->label();
}

// Call it once per finished tavern: it adds to the deck's gold each time it runs, while paidGold
// starts again from 0 and holds the last call's payout alone.
void TavernResultMenuController::Setup() {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    isDone = false;
    paidGold = 0;
    if (game && game->GameAnchor && parent() != game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    // The screen goes to its hidden place before any text changes, so the slide in starts from
    // there.
    PlaceHidden();
    localPosition.z = 0;

    const Tavern* tavern = TavernQuestController::GetCurrentTavern();
    // With nothing to show, the base class's Close marks the screen done so that the run can
    // continue. The override is not used, as it would also slide out a screen that was never
    // opened.
    if (!progress || !tavern) {
        platform::Log::Error("the tavern result has no current tavern to show; it is skipped");
        StandInMenu::Close();
        return;
    }
    // From here on progress must have its taverns and its deck set. The deck is taken by
    // reference, so the gold added below lands in the stored deck and not in a copy.
    const TavernData& taverns = *progress->currentTaverns;
    const bool endless = progress->currentGameMode == GameMode::endless;
    PlayerDeck& deck = *progress->currentPlayerDeck;

    const std::string tavernKey(platform::EnumName(taverns.currentTavernName));
    headlineText->text = LocManager::GetText(tavernKey);
    if (headlineText->text == tavernKey) {
        // No text for the tavern in the tables: its name read as words.
        headlineText->text = ReadableName(tavernKey);
    }
    if (endless) {
        headlineText->text += " (" + std::to_string(taverns.currentTavernLevel) + ")";
    }
    continueText->text = LocManager::GetText("button.continue");

    const bool bossKilled = game && game->bossWasKilled;
    if (bossKilled) {
        // The bounty is the score of the first card in the database with the boss's name. It stays
        // 0 if there is no database or no such card, and the kill still counts as a win with its
        // XP.
        std::int32_t bounty = 0;
        if (database) {
            for (const CardData& card : database->cardDatabase) {
                if (card.cardName == tavern->tavernBoss) {
                    bounty = card.score;
                    break;
                }
            }
        }
        bossText->text = LocManager::GetText("tavernresult.bosswin");
        bossRewardText->text = RewardLine(bounty);
        deck.gold += bounty;
        paidGold += bounty;
    } else {
        bossText->text = LocManager::GetText("tavernresult.bossfail");
        bossRewardText->text = RewardLine(0);
    }
    bossXPText->text = XPLine(bossKilled);
    bossCompleteOverlay->SetActive(bossKilled);
    bossCompleteIcon->SetActive(bossKilled);

    // A tavern without a quest is treated like a failed one: the fail text, a reward of 0 and no
    // XP.
    const bool questDone = tavern->tavernQuest && tavern->tavernQuest->questCompleted;
    if (questDone) {
        questText->text = LocManager::GetText("tavernresult.questwin");
        questRewardText->text = RewardLine(tavern->tavernQuest->reward);
        questIcon->texture = AtlasManager::Sprite("questIconComplete", "GameUIAtlas");
        deck.gold += tavern->tavernQuest->reward;
        paidGold += tavern->tavernQuest->reward;
    } else {
        questText->text = LocManager::GetText("tavernresult.questfail");
        questRewardText->text = RewardLine(0);
        questIcon->texture = AtlasManager::Sprite("questIcon", "GameUIAtlas");
    }
    questXPText->text = XPLine(questDone);

    // The treasure event brings XP but no gold, so paidGold is final before this point.
    const bool treasureDone = game && game->treasureEventCompleted;
    treasureText->text = LocManager::GetText(treasureDone ? "tavernresult.treasurewin"
                                                          : "tavernresult.treasurefail");
    treasureXPText->text = XPLine(treasureDone);

    // One floater and one coin animation stand for the whole sum: a bounty of 30 and a quest
    // reward of 20 show 50. A payout of 0 shows neither. The UI is refreshed afterwards because
    // the deck's gold has changed.
    if (paidGold >= 1 && !endless && game) {
        game->CreateFloaterWithIcon(std::to_string(paidGold), Floater::FloaterType::gold,
                                    game->PlayerPortraitAnchor);
        game->StartRoutine(game->CoCreateCoinAnimation(paidGold));
        if (game->uiController) {
            game->uiController->UpdateUI();
        }
    }

    // Both rows are switched on first, since an earlier endless set-up may have hidden them.
    questUI->SetActive(true);
    treasureUI->SetActive(true);
    if (endless) {
        // At level 5 the rows stay and the reward lines name the bounty picks; at level 6 only the
        // boss part is left, without a reward line.
        if (taverns.currentTavernLevel >= kEndlessHardLevel) {
            questUI->SetActive(false);
            treasureUI->SetActive(false);
            bossRewardText->text.clear();
        } else {
            // Each won line is worth a pick of the bounty shop that follows.
            const std::string picks = LocManager::GetText("tavernquestmenu.reward") + ": " +
                                      LocManager::GetText("bountymenu.headline");
            bossRewardText->text = picks;
            questRewardText->text = picks;
        }
    }

    OpenScreen();
    OpenAsMenu();
    // The card is prepared in a routine of its own, so the slide in does not wait for it.
    StartRoutine(CoShowBossCard(), "CoShowBossCard");
    StartRoutine(CoSlideIn(1.0f), "CoToggleDisplay");
}

// Any earlier card is released before the lookups, so if one of them fails the anchor is left
// empty and does not show the last tavern's boss.
platform::Routine TavernResultMenuController::CoShowBossCard() {
    ReleaseBossCard();
    const Tavern* tavern = TavernQuestController::GetCurrentTavern();
    const GameDataManager* database = GameDataManager::Instance();
    if (!tavern || !database) {
        co_return;
    }
    std::optional<CardData> data =
        database->GetCardDataFromCardDatabaseByCardName(tavern->tavernBoss);
    if (!data) {
        platform::Log::Error("the tavern boss {} is missing from the card database",
                             platform::EnumName(tavern->tavernBoss));
        co_return;
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // Without a pool template the card is created directly under the anchor. ReleaseBossCard later
    // tells the two kinds apart by asking the pool.
    Card* card = pool.HasTemplate("Card") ? pool.Spawn<Card>("Card", cardAnchor)
                                          : cardAnchor->CreateChild<Card>();
    if (!card) {
        co_return;
    }
    // Stored before the wait below, so that ReleaseBossCard can find the card even while it is
    // still being set up.
    bossCard = card;
    card->localPosition = {0, 0, 6};
    card->localScale = platform::Vector3::One();
    card->originalCardData = *data;
    card->currentCardData = *data;
    const platform::ObjectRef<Card> ref(card);
    co_await card->CoSetup(*data, false, false);
    // The card may have been removed during the set-up, so its view is touched only if the
    // reference still holds.
    if (!ref) {
        co_return;
    }
    if (CardUI* view = card->cardUI) {
        view->UpdateUI();
        view->col.enabled = false;
        view->ResetSelection();
        view->ToggleCardSide(true);
        view->MoveToLayer(kCardLayer);
    }
}

// A pooled card goes back to the pool and one created directly is destroyed; destroying a pooled
// card would take it away from the pool. With no card it does nothing.
void TavernResultMenuController::ReleaseBossCard() {
    if (!bossCard) {
        return;
    }
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (pool.IsSpawned(bossCard)) {
        pool.Despawn(bossCard);
    } else {
        platform::Destroy(bossCard);
    }
    bossCard = nullptr;
}

// A second press during the slide out stops at the isDone check, so the menu is closed and the
// slide started only once.
void TavernResultMenuController::Close() {
    if (isDone) {
        return;
    }
    // Done first: the caller saves while the screen slides away.
    StandInMenu::Close();
    CloseAsMenu();
    StartRoutine(CoSlideOut(0.8f), "CoToggleDisplay");
}
