/*
 * Fills one reusable popup with the current tavern's name, trait, boss and quest, then slides it
 * into view and out again. Setup reads the saved progress and the running game, resets whatever an
 * earlier opening changed, spawns the boss card from the game pool and starts the slide. Close
 * turns the popup's flags at once and leaves the slide out, the return of the buttons beneath and
 * the release of the card to CoHide. Both halves share isFirstGame and isGameView, so Close undoes
 * just what the matching Setup did to the camera and to board taps.
 */
#include "progression/TavernQuestMenuController.h"

#include <string>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameBoardState.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "tutorial/TutorialController.h"
#include "view/AtlasManager.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

using Quest = TavernQuest::TavernQuestType;

// Setup hands MoveToLayer 202 - 2 = 200 and MoveToLayer adds the 2 back, so the panel sorts at
// 202, the boss background at 203 and the texts, icons and buttons at 204. The boss card's 205
// must stay above these.
constexpr int kCanvasOrder = 202;
constexpr int kBossCardLayer = 205;
constexpr float kPanelWidth = 530;
constexpr float kPanelHeight = 800;
// In the endless mode beyond the fifth tavern the challenge takes the quest's place and the
// name and trait move down into the room the info line leaves.
constexpr float kTavernTextDrop = 80 * UIUtility::viewHeight / UIUtility::referenceHeight;
constexpr float kTraitDrop = 100 * UIUtility::viewHeight / UIUtility::referenceHeight;
// The resting heights of the name and the trait. Setup goes back to them on every opening before
// it applies an endless drop.
constexpr float kTavernTextY = 318;
constexpr float kTraitY = 240;
constexpr float kOpenSlideSeconds = 1.0f;
constexpr float kCloseSlideSeconds = 0.8f;
// A little longer than the closing slide: at 0.85 s the 0.8 s slide has ended, so the buttons
// beneath wake and the boss card goes only when the popup is out of view.
constexpr float kButtonsBackSeconds = 0.85f;

std::string Text(const std::string& key) {
    return LocManager::GetText(key);
}

std::string Markup(const std::string& text) {
    return TextUtility::GetTextWithIcons(text, false);
}

// An amount of 25 gives the reward label, a colon, the gold icon and a 25 in the gold colour. The
// icon and colour tokens have to pass through Markup to become rich text.
std::string GoldLine(std::int32_t amount) {
    return Text("tavernquestmenu.reward") + ": " +
           Markup("#GoldIcon <color=#ColorGold>" + std::to_string(amount) + "</color>");
}

std::string Struck(const std::string& text) {
    return "<s>" + text + "</s>";
}

// Gives null while there is no atlas manager, and callers assign that to the sprite's texture as
// it is.
const platform::Texture* UISprite(const char* name) {
    AtlasManager* atlases = AtlasManager::Instance();
    return atlases ? atlases->GetSpriteByNameFromAtlas(name, "GameUIAtlas") : nullptr;
}

}  // namespace

// Builds the widgets once, with no wording in them: Setup fills every text on each opening, so the
// popup follows the language and the tavern of that moment.
TavernQuestMenuController::TavernQuestMenuController() : StandInMenu("TavernQuestMenu") {
    using namespace menu_widgets;
    panel = menu_widgets::MakePanel(*this, "panel", {}, {kPanelWidth, kPanelHeight}, 1);
    infoText = menu_widgets::MakeRichText(*this, "infoText", {0, 365, 0}, 17, kPanelWidth - 60);
    infoText->SetColor(kDimTextColor);
    tavernText =
        menu_widgets::MakeRichText(*this, "tavernText", {0, kTavernTextY, 0}, 30, kPanelWidth - 60);
    traitUI = CreateChild<platform::SceneObject>("traitUI");
    traitUI->localPosition = {0, kTraitY, 0};
    traitText = menu_widgets::MakeRichText(*traitUI, "traitText", {}, 18, kPanelWidth - 70);

    bossBgUI = CreateChild<platform::SceneObject>("bossBgUI");
    bossBgUI->localPosition = {0, 70, 0};
    MakeSprite(*bossBgUI, "bossBg", {0, 0, 0}, {kPanelWidth - 40, 220}, {0.24f, 0.15f, 0.10f, 1},
               1);
    // The card hangs from its own anchor inside the boss box, so position and scale are set here
    // and a spawned card needs only a neutral local transform.
    cardAnchor = bossBgUI->CreateChild<platform::SceneObject>("cardAnchor");
    cardAnchor->localPosition = {-150, 0, 0};
    cardAnchor->localScale = {0.95f, 0.95f, 1};
    bossIcon = MakeSprite(*bossBgUI, "bossIcon", {-30, 55, 0}, {44, 44}, {1, 1, 1, 1}, 3);
    bossText = menu_widgets::MakeRichText(*bossBgUI, "bossText", {90, 50, 0}, 22, 210);
    bossBountyText = menu_widgets::MakeRichText(*bossBgUI, "bossBountyText", {70, -45, 0}, 18, 250);

    questUI = CreateChild<platform::SceneObject>("questUI");
    questUI->localPosition = {0, -140, 0};
    questIcon = MakeSprite(*questUI, "questIcon", {-210, 40, 0}, {44, 44}, {1, 1, 1, 1}, 3);
    questText = menu_widgets::MakeRichText(*questUI, "questText", {20, 30, 0}, 19, 400);
    questBountyText =
        menu_widgets::MakeRichText(*questUI, "questBountyText", {20, -70, 0}, 18, 400);
    challengeText =
        menu_widgets::MakeRichText(*this, "challengeText", {0, -150, 0}, 20, kPanelWidth - 70);

    // Both buttons stand in the same place and call the same Close. Setup shows exactly one of
    // them, chosen by isFirstGame.
    closeButton = MakeButton(
        *this, "closeButton", {0, -340, 0}, {220, 60}, {}, 24, 3, [this] { Close(); }, buttonTag);
    okButton = MakeButton(
        *this, "okButton", {0, -340, 0}, {220, 60}, {}, 24, 3, [this] { Close(); }, buttonTag);
    okButton->SetColors(kAccentButtonColor, kTextColor);
    okButtonText = okButton->label();
    // The popup waits outside the view until the first Setup slides it in.
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
}

// Orders the whole popup relative to one layer. With layer 200 the canvas and panel get 202, the
// boss background 203 and everything that must be readable or pressed 204. The boss card is not
// moved here; Setup gives it its own layer when it spawns.
void TavernQuestMenuController::MoveToLayer(int layer) {
    canvasOrder = layer + 2;
    panel->sortingOrder = canvasOrder;
    // The cast is unchecked, so a child of the panel called "body" has to be a Sprite. The same
    // holds for "bossBg" below.
    if (platform::SceneObject* body = panel->FindChild("body")) {
        static_cast<platform::Sprite*>(body)->sortingOrder = canvasOrder;
    }
    if (auto* bossBg = static_cast<platform::Sprite*>(bossBgUI->FindChild("bossBg"))) {
        bossBg->sortingOrder = canvasOrder + 1;
    }
    for (platform::RichText* text : {tavernText, bossText, bossBountyText, questText,
                                     questBountyText, challengeText, traitText, infoText}) {
        text->sortingOrder = canvasOrder + 2;
    }
    bossIcon->sortingOrder = canvasOrder + 2;
    questIcon->sortingOrder = canvasOrder + 2;
    closeButton->SetOrder(canvasOrder + 2);
    okButton->SetOrder(canvasOrder + 2);
}

// Can be called again on the same popup, so each state that one branch changes is first put back
// to its default here. The order matters at the end: the texts and the card are ready before the
// slide starts.
void TavernQuestMenuController::Setup(bool isSetup, bool iFG) {
    GameBoardState* game = GameBoardState::Instance();
    isFirstGame = iFG;
    isGameView = !isSetup;
    // Opened during play, the board must not react to taps that land on the popup. Close either
    // gives canTap back or lets the tutorial go on with taps still off.
    if (isGameView && game) {
        game->canTap = false;
        // The lesson's hand pointed at the button that opened the popup.
        TutorialController* tutorial = game->tutorialController;
        if (game->isTutorial && tutorial &&
            tutorial->currentTutorialType == TutorialController::TutorialType::goals &&
            tutorial->currentTutorialStep == 12) {
            tutorial->RemoveTutorialHands();
        }
    }
    name = "TavernQuestMenu";
    if (game && game->GameAnchor && parent() != game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    // The pan is started under the same condition as its counterpart in Close, with false here and
    // true there, so the two calls stay paired.
    if (!isFirstGame && game && game->tavernCharacterAnimationController) {
        TavernCharacterAnimationController* characters = game->tavernCharacterAnimationController;
        characters->StartRoutine(characters->CoToggleCameraPan(false));
    }
    // A slide from the last close may still be running. It is stopped before the popup is put at
    // its start position, or it would keep pulling the popup away from the view.
    platform::Tween::Kill(this);
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    MoveToLayer(kCanvasOrder - 2);

    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const Tavern* tavern = TavernQuestController::GetCurrentTavern();
    const bool isEndless =
        progress && progress->currentGameMode == GameBoardState::GameMode::endless;
    // Without progress the level is 0, which in the endless branch further down counts as an early
    // level.
    const std::int32_t level =
        progress && progress->currentTaverns ? progress->currentTaverns->currentTavernLevel : 0;
    const LoadManager* loader = LoadManager::Instance();
    // The popup can also open outside the game scene. The endless level after the name and the
    // quest's progress line are added only inside it.
    const bool inGameScene = loader && loader->GetCurrentScene() == "GameScene";

    // An earlier endless opening may have hidden the info line and lowered the name and trait, so
    // all three start from their normal state. Without this the drops would add up from one
    // opening to the next.
    infoText->SetActive(true);
    infoText->text = Text("tavernquestmenu.info");
    tavernText->localPosition.y = kTavernTextY;
    traitUI->localPosition.y = kTraitY;
    if (!tavern) {
        // The run flow always has a current tavern; without one there is nothing to tell.
        platform::Log::Warning("the tavern quest popup has no current tavern");
    }
    tavernText->text = tavern ? Text(std::string(platform::EnumName(tavern->tavernName))) : "";
    if (inGameScene && isEndless) {
        tavernText->text += " (" + std::to_string(level) + ")";
    }
    // The key is the trait's enum name with ".desc" added. It stays empty for a tavern without a
    // trait, and then no text is looked up.
    const std::string traitKey =
        tavern && tavern->tavernTrait
            ? std::string(platform::EnumName(tavern->tavernTrait->tavernTraitType)) + ".desc"
            : std::string();
    traitText->text = traitKey.empty() ? "" : Markup(Text(traitKey));

    // The last opening's card can still be here when the popup is reopened before CoHide has
    // finished. It goes back to the pool before a new one takes its place under the anchor.
    ReleaseBossCard();
    std::int32_t bossScore = 0;
    GameDataManager* database = GameDataManager::Instance();
    if (tavern && database) {
        if (std::optional<CardData> boss =
                database->GetCardDataFromCardDatabaseByCardName(tavern->tavernBoss)) {
            // The bounty is read before the card is spawned, so the gold line is right even when
            // the pool has no card template. If the boss is not found, it stays at 0.
            bossScore = boss->score;
            platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
            if (pool.HasTemplate("Card")) {
                if (Card* card = pool.Spawn<Card>("Card", cardAnchor)) {
                    bossCard = card;
                    card->localPosition = {0, 0, 6};
                    card->localScale = platform::Vector3::One();
                    // The set-up routine is started and not awaited, so the reference is checked
                    // before the card is touched again.
                    const platform::ObjectRef<Card> ref(card);
                    card->StartRoutine(card->CoSetup(*boss, false, false));
                    if (ref && card->cardUI) {
                        card->cardUI->UpdateUI();
                        card->cardUI->col.enabled = false;
                        card->cardUI->ResetSelection();
                        card->cardUI->ToggleCardSide(true);
                        card->cardUI->MoveToLayer(kBossCardLayer);
                    }
                }
            }
        }
    }
    const std::string bossName =
        tavern ? Text(std::string(platform::EnumName(tavern->tavernBossName)) + ".name") : "";
    bossText->text = Text("menu.boss") + "\n" + bossName;
    bossBountyText->text = GoldLine(bossScore);
    bossIcon->texture = UISprite("BossIcon");
    // The killed boss keeps its line, but the heading and the name are both struck through and the
    // icon becomes a medal.
    if (game && game->bossWasKilled) {
        bossIcon->texture = UISprite("medalIcon");
        bossText->text = Struck(bossText->text);
    }

    std::string quest;
    std::int32_t questReward = 0;
    if (tavern && tavern->tavernQuest) {
        const Quest type = tavern->tavernQuest->tavernQuestType;
        questReward = tavern->tavernQuest->reward;
        quest = Markup(Text("menu.quest") + "\n" +
                       Text(std::string(platform::EnumName(type)) + ".desc"));
        // Progress is shown for the quests that count something: both turn limits show the turn
        // reached, for example a 12 after its label, and the health quest shows the energy loss so
        // far, or 0 without a quest controller.
        if (inGameScene && game) {
            if (type == Quest::CompleteATavernInLessThan15Turns ||
                type == Quest::CompleteATavernInLessThan20Turns) {
                quest += "<br>" + Text("tavernquestmenu.currentturn") + " " +
                         std::to_string(game->turnCounter);
            } else if (type == Quest::Lose7HealthFromEnergyInOneTavern) {
                const std::int32_t lost =
                    game->tavernQuestController
                        ? game->tavernQuestController->amountOfHealthLostFromEnergy
                        : 0;
                quest += "<br>" +
                         Markup(Text("tavernquestmenu.healthlost") + " " + std::to_string(lost));
            }
        }
    }
    questText->text = quest;
    questBountyText->text = GoldLine(questReward);
    questIcon->texture = UISprite("QuestItemIcon");
    // Comes after the progress line has been added, so the strike covers the whole quest text.
    if (tavern && tavern->tavernQuestCompleted) {
        questIcon->texture = UISprite("questIconComplete");
        questText->text = Struck(questText->text);
    }

    okButtonText->text = Text("button.ok");
    closeButton->label()->text = Text("button.close");
    // One of the two buttons is always active, as the conditions are opposites.
    closeButton->SetActive(!isFirstGame);
    okButton->SetActive(isFirstGame);
    challengeText->SetActive(false);
    questUI->SetActive(true);
    if (isEndless) {
        // Level 5 still shows boss and quest, with the bounty menu's headline in place of gold
        // amounts. Level 6 empties the bounty and quest texts and shows the challenge instead.
        if (level > 5) {
            bossBountyText->text.clear();
            questBountyText->text.clear();
            questText->text.clear();
            challengeText->SetActive(true);
            challengeText->text =
                Text("button.challenge") + "<br>" + Markup(Text("MaxHpForBossFail.desc"));
            infoText->SetActive(false);
            tavernText->localPosition.y -= kTavernTextDrop;
            traitUI->localPosition.y -= kTraitDrop;
        } else {
            const std::string bounty =
                Text("tavernquestmenu.reward") + ": " + Text("bountymenu.headline");
            bossBountyText->text = bounty;
            questBountyText->text = bounty;
        }
    }

    // Set after the content is complete. CoHide looks at isOpen after its wait, so this also tells
    // a hide still pending from the last close to leave the new boss card alone.
    isOpen = true;
    isDone = false;
    ++setupCount;
    platform::Log::Message("TavernQuestMenu opens");
    // The slide in aims at the middle of the view in world units, so that it ends there while
    // the pan to the tavern moves the board (and the popup's parent with it).
    UIUtility::ToggleButtons(false, "button");
    AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
    platform::Tween::Move(this, {0, 0, 0}, kOpenSlideSeconds).SetEase(platform::Ease::InOutSine);
}

// The button, the Return key and other callers all end here. The isOpen guard makes a second call
// during the slide out do nothing, so the pan, the sound and the tutorial step happen once per
// opening.
void TavernQuestMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    GameBoardState* game = GameBoardState::Instance();
    if (!isFirstGame && game && game->tavernCharacterAnimationController) {
        TavernCharacterAnimationController* characters = game->tavernCharacterAnimationController;
        characters->StartRoutine(characters->CoToggleCameraPan(true));
    }
    isDone = true;
    // The popup stays in the scene for the next opening: it slides away and gives the buttons
    // beneath back itself.
    if (game) {
        // The routine runs on the game's object and not on the popup, so it can outlast the popup
        // and still give the buttons back.
        game->StartRoutine(CoHide());
    }
    if (isGameView && game) {
        // In the goals lesson, closing the popup is what step 12 waits for. The lesson moves to
        // step 13 and canTap stays false here; in other cases the board takes taps again right
        // away.
        TutorialController* tutorial = game->tutorialController;
        if (game->isTutorial && tutorial &&
            tutorial->currentTutorialType == TutorialController::TutorialType::goals &&
            tutorial->currentTutorialStep == 12) {
            tutorial->currentTutorialStep = 13;
            tutorial->StartRoutine(tutorial->CoNextTutorialStep());
        } else {
            game->canTap = true;
        }
    }
}

// Slides the popup away and cleans up afterwards. After the wait it touches the popup only through
// the checked reference.
platform::Routine TavernQuestMenuController::CoHide() {
    const platform::ObjectRef<TavernQuestMenuController> self(this);
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    // A close during the opening slide replaces it.
    platform::Tween::Kill(this);
    platform::Tween::LocalMove(this, {0, UIUtility::hiddenMenuHeight, 0}, kCloseSlideSeconds)
        .SetEase(platform::Ease::InBack);
    co_await platform::WaitForSeconds{kButtonsBackSeconds};
    UIUtility::ToggleButtons(true, "button");
    // If the popup was reopened during the wait, say after 0.5 s, isOpen is true again and
    // bossCard is the new opening's card, which has to stay.
    if (self && !self->isOpen) {
        self->ReleaseBossCard();
    }
}

// Can be called with no card. The member is cleared before the despawn so that it never points at
// a card already given back, and a card the pool no longer counts as spawned is not despawned
// twice.
void TavernQuestMenuController::ReleaseBossCard() {
    if (Card* card = bossCard) {
        bossCard = nullptr;
        platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
        if (pool.IsSpawned(card)) {
            pool.Despawn(card);
        }
    }
}

void TavernQuestMenuController::Update() {
    // Return answers the open popup like its button.
    if (isOpen && platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        Close();
    }
}
