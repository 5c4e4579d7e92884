/*
 * Fills a tavern's detail card and starts the tavern from it. Awake creates the empty texts,
 * icons, strips and button, and UpdateUI then writes them from the tavern, looks up the boss and
 * builds its card. The owner sets the tavern, and for a weekly card the day and the play callback,
 * before UpdateUI. The weekly flag stored there later decides which way StartTavern goes: through
 * the callback, or through the saved progress and a scene load.
 */
#include "progression/TavernMapItemController.h"

#include <string>

#include "board/Card.h"
#include "data/CardData.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "platform/Button.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/TavernMapDetailMenuController.h"
#include "progression/WorldMapController.h"
#include "progression/WorldMapRules.h"
#include "shell/AudioManager.h"
#include "shell/LoadManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/CardUI.h"
#include "view/TextUtility.h"

namespace {

using platform::Color;
using platform::Vector3;
using namespace menu_widgets;

constexpr int kSceneLayer = 350;
// Lies above the popup's own pieces, whose texts reach 203 when the popup stands at its usual
// order of 201. MoveToLayer leaves the boss card alone, so a popup raised by three or more would
// draw its texts level with the card or over it.
constexpr int kBossCardLayer = 206;
constexpr float kBossCardScale = 2.5f;
// The same brown as the hex colour in Inked: 0x3d is 61, and 61 / 255 is about 0.24. Change both
// together, or the tavern's name will no longer match the other texts.
constexpr Color kInk{0.24f, 0.15f, 0.08f, 1};
constexpr Color kStrip{0.30f, 0.19f, 0.11f, 0.92f};
// Rich texts are drawn white with their words inked, so that their icons keep their colours.
std::string Inked(const std::string& text) {
    return "<color=#3d2614>" + text + "</color>";
}

platform::RichText* MakeRichText(platform::SceneObject& parent, const char* name, Vector3 at,
                                 float fontSize, float wrapWidth) {
    auto* text = parent.CreateChild<platform::RichText>(name);
    text->localPosition = at;
    text->fontSize = fontSize;
    text->wrapWidth = wrapWidth;
    return text;
}

std::string Struck(const std::string& text) {
    return "<s>" + text + "</s>";
}

std::string Reward(std::int32_t gold) {
    return MenuText("tavernquestmenu.reward") + ": " +
           TextUtility::GetTextWithIcons(
               "#GoldIcon <color=#ColorGold>" + std::to_string(gold) + "</color>", false);
}

}  // namespace

TavernMapItemController::TavernMapItemController()
    : platform::SceneObject("TavernMapItemController") {}

void TavernMapItemController::Awake() {
    tavernNameText = MakeText(*this, "tavernNameText", {0, 760, 0}, 70, 0, {}, kInk);
    tavernNameText->bold = true;
    tavernNameText->maxWidth = 900;
    bossCardSlot = CreateChild<platform::SceneObject>("bossCardSlot");
    bossCardSlot->localPosition = {-250, 360, 0};
    bossCardSlot->localScale = {kBossCardScale, kBossCardScale, 1};
    bossIcon = MakeSprite(*this, "bossIcon", {60, 560, 0}, {80, 80}, Color::White(), 0);
    bossNameText = MakeRichText(*this, "bossNameText", {290, 560, 0}, 46, 440);
    // The rewards stand on dark strips, where their gold reads.
    bossBountyStrip = MakeSprite(*this, "bossBountyStrip", {230, 330, 0}, {460, 76}, kStrip, 0);
    bossBountyText = MakeRichText(*this, "bossBountyText", {230, 330, 0}, 42, 520);
    questIcon = MakeSprite(*this, "questIcon", {-440, 20, 0}, {80, 80}, Color::White(), 0);
    questText = MakeRichText(*this, "questText", {60, 20, 0}, 42, 860);
    questBountyStrip = MakeSprite(*this, "questBountyStrip", {60, -150, 0}, {460, 76}, kStrip, 0);
    questBountyText = MakeRichText(*this, "questBountyText", {60, -150, 0}, 42, 860);
    traitText = MakeRichText(*this, "traitText", {60, -380, 0}, 42, 860);
    startButton = MakeButton(
        *this, "startButton", {0, -700, 0}, {460, 140}, "", 56, 0, [this] { StartTavern(); },
        "tavernMapDetailButton");
    startButton->SetColors(kAccentButtonColor, kTextColor);
    startButtonText = startButton->label();
}

void TavernMapItemController::UpdateUI(bool iW) {
    isWeekly = iW;
    tavernNameText->text = MenuText(platform::EnumName(tavern.tavernName));
    bossNameText->text = MenuText("menu.boss") + "\n" +
                         MenuText(std::string(platform::EnumName(tavern.tavernBossName)) + ".name");
    // A tavern without a quest reads the text under "None.desc", and its reward is shown as 0
    // further down.
    const std::string questType =
        tavern.tavernQuest ? std::string(platform::EnumName(tavern.tavernQuest->tavernQuestType))
                           : std::string("None");
    questText->text = TextUtility::GetTextWithIcons(
        MenuText("menu.quest") + "\n" + MenuText(questType + ".desc"), false);
    // A missing trait and a trait of type None count alike as no house rule, and both read
    // "None.desc".
    const bool noRule = !tavern.tavernTrait ||
                        tavern.tavernTrait->tavernTraitType == TavernTrait::TavernTraitType::None;
    const std::string ruleKey =
        noRule ? std::string("None.desc")
               : std::string(platform::EnumName(tavern.tavernTrait->tavernTraitType)) + ".desc";
    traitText->text = MenuText("menu.houserule") + "\n" +
                      TextUtility::GetTextWithIcons(MenuText(ruleKey), false, nullptr, !noRule);
    startButtonText->text = MenuText("button.play");

    std::optional<CardData> boss;
    // A weekday's tavern is shown from the hub, where no normal run need exist.
    shownBoss = world_map::DetailBossCard(WorldMapController::Set(), tavern,
                                          isWeekly ? std::optional(weekIndex) : std::nullopt);
    // The boss stays empty when no card name was found or there is no database. The card is still
    // usable then: a warning is logged, the bounty reads 0 and the slot gets no boss card.
    if (const GameDataManager* database = GameDataManager::Instance(); database && shownBoss) {
        boss = database->GetCardDataFromCardDatabaseByCardName(*shownBoss);
    }
    if (!boss) {
        platform::Log::Warning("tavern card of {}: its boss is no card of the database",
                               platform::EnumName(tavern.tavernName));
    }
    questBountyText->text = Reward(tavern.tavernQuest ? tavern.tavernQuest->reward : 0);
    bossBountyText->text = Reward(boss ? boss->score : 0);

    if (boss) {
        bossCard = bossCardSlot->CreateChild<Card>();
        bossCard->localPosition = {0, 0, 0};
        bossCard->localScale = platform::Vector3::One();
        // Both copies of the data are filled in before CoSetup is started, so the card never
        // begins its setup with default values.
        bossCard->originalCardData = *boss;
        bossCard->currentCardData = *boss;
        bossCard->StartRoutine(bossCard->CoSetup(*boss, false, true), "CoSetup");
        // The view is adjusted only after CoSetup has been started, and these steps are skipped if
        // the card has no view at this point.
        if (CardUI* view = bossCard->cardUI) {
            view->col.enabled = false;
            view->ResetSelection();
            view->ToggleCardSide(true);
            view->UpdateUI();
            view->MoveToLayer(kBossCardLayer);
        }
    }

    bossIcon->texture = AtlasManager::Sprite("BossIcon", "GameUIAtlas");
    questIcon->texture = AtlasManager::Sprite("QuestItemIcon", "GameUIAtlas");
    if (isWeekly && !canPlayThisTavern) {
        startButton->SetActive(false);
    }
    // A finished tavern cannot be started again. The boss and the quest are judged separately
    // within it, so a tavern completed without its quest gets the medal and a struck boss name but
    // keeps the plain quest icon and text.
    if (tavern.tavernCompleted) {
        startButton->SetActive(false);
        if (tavern.tavernBossDefeated) {
            bossIcon->texture = AtlasManager::Sprite("medalIcon", "GameUIAtlas");
            bossNameText->text = Struck(bossNameText->text);
        }
        if (tavern.tavernQuestCompleted) {
            questIcon->texture = AtlasManager::Sprite("questIconComplete", "GameUIAtlas");
            questText->text = Struck(questText->text);
        }
    }
    // Inking comes last because the strike-through above rewrites two of these texts. The colour
    // tag thus encloses the finished text, strike included.
    InkTexts();
}

// Wraps whatever the texts hold, so it may run just once after they are written anew, as UpdateUI
// does; a second run would nest the tags. The two reward texts are left out because they stand on
// dark strips, where brown ink would be hard to read.
void TavernMapItemController::InkTexts() {
    for (platform::RichText* text : {bossNameText, questText, traitText}) {
        text->text = Inked(text->text);
    }
}

void TavernMapItemController::StartTavern() {
    // A weekly start leaves the saved progress and the scene to the hub's callback and only closes
    // the popup afterwards. The callback is tested first because calling an empty std::function
    // throws.
    if (isWeekly) {
        if (weeklyPlay) {
            weeklyPlay();
        }
        if (tavernMapDetailMenuController) {
            tavernMapDetailMenuController->Close();
        }
        return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // Nothing on screen has changed yet at this point, so when the start cannot be prepared the
    // button stays usable and the music plays on.
    if (!progress || !world_map::PrepareTavernStart(*progress, tavern)) {
        return;
    }
    // Keeps a second press from preparing and loading the tavern again while the scene is being
    // loaded.
    startButton->interactable = false;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::TravelScreenTheme);
    }
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("GameScene", kSceneLayer);
    }
}

// Each reward text must lie above its strip, so the strips take one order less than the texts and
// icons: for layer 201 the strips get 202 and the rest 203. The pieces are used without a null
// check, so Awake must have run.
void TavernMapItemController::MoveToLayer(int layer) {
    for (platform::SceneObject* piece : std::initializer_list<platform::SceneObject*>{
             tavernNameText, bossNameText, questText, traitText, questBountyText, bossBountyText,
             bossIcon, questIcon}) {
        piece->sortingOrder = layer + 2;
    }
    bossBountyStrip->sortingOrder = layer + 1;
    questBountyStrip->sortingOrder = layer + 1;
    startButton->SetOrder(layer + 2);
}
