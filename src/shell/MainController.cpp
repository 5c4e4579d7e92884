/*
 * Builds the title screen in code, plays its opening scroll and decides where a press on start
 * leads. Awake creates the picture, the logo and the buttons; Start then adapts them to the
 * progress store and the window height, and either sets up the intro or puts everything at rest.
 * The introScrollDone flag steers StartGame: before it is set a press shortens the intro,
 * afterwards it runs CoStartGame. That routine opens the continue prompt or hands a scene name to
 * LoadManager, and isStarting blocks further presses once a scene change is chosen.
 */
#include "shell/MainController.h"

#include <charconv>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "online/SaveGameMenuController.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/CrossPromoButtonController.h"
#include "shell/GameHistoryMenuController.h"
#include "shell/LoadManager.h"
#include "shell/MainScreenDayTimeController.h"
#include "shell/MainShadowController.h"
#include "shell/ManualMenuController.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "shell/PlaytestingMenuConroller.h"
#include "shell/SettingsMenuController.h"
#include "shell/StandInPopup.h"
#include "view/UIUtility.h"

namespace {

using GameMode = GameBoardState::GameMode;
using platform::Color;
using platform::Vector2;
using platform::Vector3;
using namespace menu_widgets;

// The layer handed to LoadManager for its cover, well above the highest order used in this file,
// which is 80.
constexpr int kSceneLayer = 350;
// Start lowers the logo by this much and CoIntroScroller raises it by the same amount: 640 becomes
// 315 and then 640 again.
constexpr float kLogoDrop = 325;
constexpr float kIntroScale = 1.3f;
// Where the intro's layers start, front first: the nearer a layer, the further it travels.
constexpr float kLayerStartHeights[] = {-760, -620, -540, -470, -400, -330, -260, -190, -120};
// Paired by index with the heights above and with Layers(), so the three lists must keep the same
// length and order. The front layer settles after 5.0 seconds, the furthest range after 5.8.
constexpr float kLayerIntroSeconds[] = {5.0f, 5.1f, 5.2f, 5.3f, 5.4f, 5.5f, 5.6f, 5.7f, 5.8f};

// The picture's column: the sky behind everything, in reference units.
constexpr Vector2 kPictureSize{1500, 2600};
// How far the sky reaches above the picture and the ground below it, for the extra height of
// tall windows, which also move the picture down by their extra height.
constexpr float kTallWindowMargin = 1600;

platform::Sprite* Block(platform::SceneObject& parent, Vector3 at, Vector2 size, int order,
                        float degrees = 0) {
    // Blocks are plain white because each one is put in a list of the day-time controller, next to
    // the gradient for that list. Turned by 45 degrees, a square becomes a diamond, which serves
    // as a peak, a tree, a roof or a star.
    platform::Sprite* sprite = MakeSprite(parent, "shape", at, size, Color::White(), order);
    sprite->localRotation = degrees;
    return sprite;
}

MainScreenDayTimeController::Gradient Ramp(Color night, Color dawn, Color noon, Color dusk) {
    // The night colour stands at both 0 and 1, so the end of one day meets the start of the next
    // without a jump.
    return {{{0.0f, night}, {0.25f, dawn}, {0.5f, noon}, {0.75f, dusk}, {1.0f, night}}};
}

void LoadScene(const std::string& scene) {
    // Without a loader the request is dropped, and LoadManager itself ignores it while another
    // change of scene is starting.
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene(scene, kSceneLayer);
    }
}

void StopIntroMusic() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::IntroDay);
        audio->StopMusicEvent(AudioManager::MusicEvent::IntroNight);
    }
}

}  // namespace

MainController::StartDecision MainController::DecideStart(const GeneralSaveData& general) {
    // The first save that is not weekly wins, so the list order matters: a weekly save followed by
    // a normal one gives the continue prompt with mode normal. Weekly saves are passed over
    // because WeeklyWendl deals with them. CoStartGame reads the mode only for the continue
    // prompt.
    for (const ActiveSaveGame& save : general.activeSaveGames) {
        if (save.activeSaveGameMode != GameMode::weekly) {
            return {StartTarget::ContinuePrompt, save.activeSaveGameMode};
        }
    }
    if (general.hasShownTutorialIntroduction) {
        return {StartTarget::CharacterSelection, GameMode::normal};
    }
    return {StartTarget::Tutorial, GameMode::tutorial};
}

MainController::MainController() : platform::SceneObject("MainController") {}

std::vector<platform::SceneObject*> MainController::Layers() const {
    // Front to back, as the intro tables expect. A layer added here needs an entry in both tables,
    // since the intro indexes them by position in this list.
    return {front, tavern, houseBg1, houseBg2, houseBg3, woodBg, worldBg1, worldBg2, worldBg3};
}

Vector3 MainController::MainScalerRestPosition() const {
    // An offset of 200 gives a rest position of (0, -200, 0), while anything under 1.9 counts as
    // no offset and rests at the origin. The intro, its shortened form and the plain start all end
    // at this point, so they agree on where the picture lies.
    const float offset = UIUtility::GetScreenOffset();
    return offset >= 1.9f ? Vector3{0, -offset, 0} : Vector3{};
}

void MainController::Awake() {
    // The screen is laid out for the full reference height, the settings and other-games
    // buttons a little inside its top: the view shows that height whole on every window, squat
    // ones included, where a shorter height would cut those buttons at the top edge.
    localScale = Vector3::One() * (UIUtility::viewHeight / UIUtility::referenceHeight);
    BuildPicture();
    BuildButtons();
}

// Nests the scenery three deep: MainScaler carries the zoom and the overall shift, three groups
// carry the tall-window shifts, and the nine layers below them carry the intro scroll. Keeping
// these apart lets each be reset without undoing the others. The logo is a child of the screen
// itself, so the picture's zoom does not touch it.
void MainController::BuildPicture() {
    MainScaler = CreateChild<platform::SceneObject>("MainScaler");
    auto* days = CreateChild<MainScreenDayTimeController>();
    dayTimeController = days;
    // The sky goes on above the picture, so that a tall window shows no empty band over it.
    platform::Sprite* sky = Block(*MainScaler, {0, kTallWindowMargin / 2, 0},
                                  {kPictureSize.x, kPictureSize.y + kTallWindowMargin}, 0);
    // The ranges, the wood and the houses reach past the sky: a window wider than the picture
    // shows it as one clean column, as high as the sky above and the ground below reach.
    MainScaler->hitSize = {kPictureSize.x, kPictureSize.y + 2 * kTallWindowMargin};
    // The clipped column runs from -2900 to 2900, which is 2600 plus twice 1600. The sky covers
    // -1300 to 2900 of it and the lowest ground block covers -2900 to -1300, so a change to the
    // margin moves all three together.
    MainScaler->clipsChildren = true;
    days->sky.push_back(sky);
    // Multiplying and taking the remainder scatters the stars the same way on every run. Star 4
    // gets x = 1588 % 1200 - 600 = -212 and y = 300 + 252 - 800 = -248. The 800 is taken off
    // because the stars are children of the sky, whose centre lies 800 above the picture's, so
    // this star ends up at 552.
    for (int i = 0; i < 14; ++i) {
        const float x = static_cast<float>((i * 397) % 1200 - 600);
        const float y = static_cast<float>(300 + (i * 263) % 800) - kTallWindowMargin / 2;
        days->stars.push_back(Block(*sky, {x, y, 0}, {10, 10}, 1, 45));
    }
    worldBg = MainScaler->CreateChild<platform::SceneObject>("worldBg");
    houseBg = MainScaler->CreateChild<platform::SceneObject>("houseBg");
    tavernHolder = MainScaler->CreateChild<platform::SceneObject>("tavernHolder");
    worldBg3 = worldBg->CreateChild<platform::SceneObject>("worldBg3");
    worldBg2 = worldBg->CreateChild<platform::SceneObject>("worldBg2");
    worldBg1 = worldBg->CreateChild<platform::SceneObject>("worldBg1");
    woodBg = worldBg->CreateChild<platform::SceneObject>("woodBg");
    houseBg3 = houseBg->CreateChild<platform::SceneObject>("houseBg3");
    houseBg2 = houseBg->CreateChild<platform::SceneObject>("houseBg2");
    houseBg1 = houseBg->CreateChild<platform::SceneObject>("houseBg1");
    tavern = tavernHolder->CreateChild<platform::SceneObject>("tavern");
    front = tavernHolder->CreateChild<platform::SceneObject>("front");

    // Distant mountains and hills, each range a little nearer and lower.
    const std::pair<platform::SceneObject*, float> ranges[] = {
        {worldBg3, -80}, {worldBg2, -260}, {worldBg1, -420}};
    // The sky has order 0 and the stars 1. Each layer then takes the next number from back to
    // front: ranges 2 to 4, wood 5, houses 6 to 8, tavern 9, front 10, and the thief and the
    // magpie 11. The shadow at 40 and the logo from 60 stay above them.
    int order = 2;
    for (const auto& [range, height] : ranges) {
        days->world.push_back(Block(*range, {0, height - 420, 0}, {1700, 900}, order));
        for (int peak = -2; peak <= 2; ++peak) {
            // The nearer range is also pushed further left, by 56 units at height -80 and by 294
            // at -420, so that the peaks of the three ranges do not line up.
            const float x = static_cast<float>(peak) * 360 + height * 0.7f;
            days->world.push_back(Block(*range, {x, height, 0}, {420, 420}, order, 45));
        }
        ++order;
    }
    // The wood: a row of dark trees.
    days->ground.push_back(Block(*woodBg, {0, -900, 0}, {1700, 700}, order));
    for (int tree = 0; tree < 12; ++tree) {
        const float x = static_cast<float>(tree) * 140 - 770;
        // Sizes vary between 150 and 209 in a fixed pattern; tree 2, for example, gets 150 + 74 %
        // 60 = 164.
        const float size = 150 + static_cast<float>((tree * 37) % 60);
        days->ground.push_back(Block(*woodBg, {x, -560, 0}, {size, size}, order, 45));
    }
    ++order;
    // Houses of the town, three rows.
    const std::pair<platform::SceneObject*, float> rows[] = {
        {houseBg3, -610}, {houseBg2, -690}, {houseBg1, -780}};
    for (const auto& [row, height] : rows) {
        for (int house = 0; house < 5; ++house) {
            const float x = static_cast<float>(house) * 300 - 600 + (height + 610) * 0.8f;
            // Leaves a gap for the tavern, whose body reaches 280 to either side. The first row
            // stands at -600, -300, 0, 300 and 600 and loses only the middle house. The second is
            // shifted by -64 and loses those at -64 and 236, the third by -136 and loses those at
            // -136 and 164.
            if (std::abs(x) < 260) {
                continue;
            }
            days->houses.push_back(Block(*row, {x, height, 0}, {190, 170}, order));
            days->houses.push_back(Block(*row, {x, height + 95, 0}, {140, 140}, order, 45));
            // The window is not added to the houses list, unlike the walls and the roof, and has
            // its warm colour set directly.
            MakeSprite(*row, "window", {x, height + 10, 0}, {40, 50}, {1.0f, 0.78f, 0.35f, 1},
                       order);
        }
        ++order;
    }
    // The tavern in the middle with its warm windows and the sign.
    days->tavern.push_back(Block(*tavern, {0, -700, 0}, {560, 460}, order));
    days->tavern.push_back(Block(*tavern, {0, -430, 0}, {420, 420}, order, 45));
    for (float x : {-170.0f, 170.0f}) {
        MakeSprite(*tavern, "window", {x, -650, 0}, {90, 110}, {1.0f, 0.74f, 0.30f, 1}, order);
    }
    MakeSprite(*tavern, "door", {0, -840, 0}, {130, 190}, {0.28f, 0.15f, 0.08f, 1}, order);
    MakeSprite(*tavern, "sign", {0, -510, 0}, {260, 70}, {0.45f, 0.27f, 0.12f, 1}, order);
    ++order;
    // This strip reaches down to -1350 and the block below starts at -1300, so they overlap by 50
    // units and leave no seam.
    days->foreground.push_back(Block(*front, {0, -1140, 0}, {1700, 420}, order));
    // The ground goes on below the picture for tall windows.
    days->foreground.push_back(
        Block(*front, {0, -1300 - kTallWindowMargin / 2, 0}, {1700, kTallWindowMargin}, order));
    for (int post = 0; post < 9; ++post) {
        days->foreground.push_back(
            Block(*front, {static_cast<float>(post) * 170 - 680, -930, 0}, {26, 110}, order));
    }
    days->foreground.push_back(Block(*front, {0, -910, 0}, {1700, 16}, order));
    ++order;

    // The thief on the roof and the magpie on the sign, only deep in the night.
    auto* thief =
        MakeSprite(*tavern, "thiefIcon", {120, -300, 0}, {46, 70}, {0.05f, 0.05f, 0.07f, 1}, order);
    auto* magpie =
        MakeSprite(*tavern, "elster", {-110, -460, 0}, {50, 32}, {0.90f, 0.92f, 0.95f, 1}, order);
    days->thiefIcon = thief;
    days->elster = magpie;

    days->skyGradient = Ramp({0.05f, 0.06f, 0.16f, 1}, {0.95f, 0.62f, 0.45f, 1},
                             {0.52f, 0.75f, 0.95f, 1}, {0.80f, 0.40f, 0.35f, 1});
    days->worldGradient = Ramp({0.10f, 0.12f, 0.22f, 1}, {0.55f, 0.45f, 0.55f, 1},
                               {0.45f, 0.60f, 0.72f, 1}, {0.45f, 0.30f, 0.40f, 1});
    days->groundGradient = Ramp({0.05f, 0.08f, 0.10f, 1}, {0.20f, 0.25f, 0.18f, 1},
                                {0.20f, 0.38f, 0.20f, 1}, {0.22f, 0.20f, 0.16f, 1});
    days->housesGradient = Ramp({0.14f, 0.12f, 0.18f, 1}, {0.55f, 0.42f, 0.35f, 1},
                                {0.70f, 0.58f, 0.45f, 1}, {0.50f, 0.35f, 0.30f, 1});
    days->TavernGradient = Ramp({0.22f, 0.15f, 0.14f, 1}, {0.62f, 0.40f, 0.26f, 1},
                                {0.72f, 0.48f, 0.28f, 1}, {0.55f, 0.32f, 0.22f, 1});
    days->foreroundGradient = Ramp({0.03f, 0.04f, 0.05f, 1}, {0.16f, 0.14f, 0.10f, 1},
                                   {0.18f, 0.26f, 0.12f, 1}, {0.16f, 0.12f, 0.09f, 1});
    days->starsGradient =
        Ramp({1, 1, 0.9f, 1}, {1, 1, 0.9f, 0}, {1, 1, 0.9f, 0}, {1, 1, 0.9f, 0.3f});

    auto* shadows = CreateChild<MainShadowController>();
    // The shadow hangs under MainScaler, so it zooms with the picture and is cut off at the same
    // column.
    shadows->shadow = MakeSprite(*MainScaler, "shadow", MainShadowController::startPosition,
                                 {1800, 900}, {0, 0, 0, 0.22f}, 40);
    shadows->shadow->localRotation = 25;
    shadowController = shadows;

    // The logo: the lettering over two crossed swords.
    logo = CreateChild<platform::SceneObject>("logo");
    logo->localPosition = {0, 640, 0};
    for (float degrees : {40.0f, -40.0f}) {
        platform::Sprite* sword =
            MakeSprite(*logo, "sword", {0, 0, 0}, {40, 620}, {0.82f, 0.84f, 0.88f, 1}, 60);
        sword->localRotation = degrees;
        // The hilt is a child of its sword, so it takes on the sword's rotation, and its position
        // is given along the blade.
        MakeSprite(*sword, "hilt", {0, -210, 0}, {150, 34}, {0.55f, 0.36f, 0.14f, 1}, 60);
        swords.push_back(sword);
    }
    logoType = logo->CreateChild<platform::SceneObject>("logoType");
    MakeSprite(*logoType, "plate", {0, 0, 0}, {1000, 230}, {0.30f, 0.16f, 0.07f, 0.92f}, 61);
    MakeText(*logoType, "lettering", {0, 0, 0}, 170, 62, "TARNWICK", {1.0f, 0.82f, 0.36f, 1})
        ->bold = true;
}

// Creates the controls with their handlers; Start later hides, dims or locks some of them
// according to the saved progress. The row hangs on one anchor, so a tall window can shift those
// four buttons together.
void MainController::BuildButtons() {
    // The whole picture is the start button; the buttons of the row lie above it.
    startButton = MakeButton(*this, "startButton", {0, -80, 0}, {1278, 1500}, "", 60, 70,
                             [this] { StartGame(); });
    // Both colours have zero alpha: the button takes presses but shows nothing over the picture.
    startButton->SetColors({0, 0, 0, 0}, {1, 1, 1, 0});
    playButtonText = MakeText(*this, "playButtonText", {0, -330, 0}, 64, 72);
    playButtonText->bold = true;

    ButtonAchor = CreateChild<platform::SceneObject>("ButtonAchor");
    ButtonAchor->localPosition = {0, -760, 0};
    adventureButton = MakeButton(*ButtonAchor, "adventureButton", {0, 110, 0}, {620, 150},
                                 MenuText("button.adventure"), 58, 80, [this] { StartGame(); });
    adventureButton->SetColors(kAccentButtonColor, kTextColor);
    weeklyButton = MakeButton(*ButtonAchor, "weeklyButton", {-400, -90, 0}, {360, 120},
                              MenuText("button.weeklywendl"), 44, 80, [this] { WeeklyWendl(); });
    libraryButton = MakeButton(*ButtonAchor, "libraryButton", {0, -90, 0}, {360, 120},
                               MenuText("button.library"), 44, 80, [this] { Library(); });
    historyButton = MakeButton(*ButtonAchor, "historyButton", {400, -90, 0}, {360, 120},
                               MenuText("button.history"), 44, 80, [this] { RunHistory(); });
    historyButtonText = historyButton->label();
    settingsButton = MakeButton(*this, "settingsButton", {470, 1040, 0}, {280, 110},
                                MenuText("button.settings"), 40, 80, [this] { Settings(); });
    versionText = MakeText(*this, "versionText", {0, 0, 0}, 36, 80, {}, kDimTextColor);
    CreateChild<CrossPromoButtonController>()->localPosition = {-470, 1040, 0};
}

void MainController::SetStartInteractable(bool interactable) {
    // Both buttons lead to StartGame, so they are locked and released together. The other buttons
    // of the row are not affected.
    startButton->interactable = interactable;
    adventureButton->interactable = interactable;
}

// Fits the finished screen to the window and the player's progress, then takes one of two ways:
// the intro, which leaves the layers displaced for CoIntroScroller, or the resting state at once.
// It relies on Awake having created all the objects it moves.
void MainController::Start() {
    using Music = AudioManager::MusicEvent;
    if (AudioManager* audio = AudioManager::Instance()) {
        for (Music music :
             {Music::TavernAmbience, Music::BarAmbience, Music::MainScreenDay,
              Music::MainScreenNight, Music::TorchLoop, Music::TitleTheme, Music::GameTheme}) {
            audio->StopMusicEvent(music);
        }
    }
    // The day-time pass starts after the leftover music is stopped, so its ambience stays.
    dayTimeController->StartRoutine(dayTimeController->CoColorSceneByDaytime(),
                                    "CoColorSceneByDaytime");

    PersistentDataManager* progress = PersistentDataManager::Instance();
    // A copy that is only read here. Without a progress store the defaults apply and the history
    // counts as empty.
    const GeneralSaveData general = progress ? progress->generalSaveData : GeneralSaveData{};
    const bool emptyHistory = !progress || progress->highscores.highscoreList.empty();
    if (!general.hasShownTutorialIntroduction) {
        // A player who has not yet seen the tutorial introduction cannot cut the intro short. The
        // lock is lifted by CoIntroScroller after about three seconds, or further down when no
        // intro plays.
        SetStartInteractable(false);
    }
    auto& store = platform::PreferenceStore::Get();
    const float offset = UIUtility::GetScreenOffset();
    const float height = UIUtility::referenceHeight;
    // The height is measured from the middle, so the text follows the lower edge of the window:
    // with no offset it lies 76 units above minus half the reference height, and each extra unit
    // of offset lowers it by half a unit.
    versionText->localPosition = {1, 1 - (offset + height - 150) / 2, 1};
    versionText->text = "Version: " + store.GetString("internal");
    if (UIUtility::IsTallScreen()) {
        logoType->localPosition.y -= offset / 2;
        MainScaler->localPosition.y -= offset;
        // These shifts sit on the groups rather than on the layers, so they survive when the
        // layers are moved back to zero below or by the intro.
        worldBg->localPosition = {0, 100, 0};
        houseBg->localPosition = {0, 80, 0};
        tavernHolder->localPosition = {0, 60, 0};
        ButtonAchor->localPosition.y -= offset / 2;
    }
    playButtonText->text = MenuText("button.taptostart");
    if (emptyHistory) {
        historyButton->interactable = false;
        historyButtonText->SetAlpha(0.3f);
    }
    if (!general.hasStartedFirstGame) {
        libraryButton->SetActive(false);
        weeklyButton->SetActive(false);
        historyButton->SetActive(false);
        // With the row beneath it hidden, the button moves from 110 to the anchor's own height.
        adventureButton->localPosition.y = 0;
    }
    if (store.GetBool("canShowIntroAnimation")) {
        // The flag is used up before the intro runs, so coming back to this screen does not play
        // it again unless something sets it anew.
        store.SetBool("canShowIntroAnimation", false);
        for (platform::Sprite* sword : swords) {
            sword->SetAlpha(0);
        }
        playButtonText->SetAlpha(0);
        logoType->SetActive(true);
        // Has to be stored before the drop in the next line, because CoSkipIntroScroll brings the
        // logo back to exactly this point.
        logoOrgPosition = logo->localPosition;
        logo->localPosition.y -= kLogoDrop;
        // The parts are hidden one by one, as sprites and texts are separate types here; FadeLogo
        // later brings the same children back.
        for (const auto& part : logoType->children()) {
            if (auto* sprite = dynamic_cast<platform::Sprite*>(part.get())) {
                sprite->SetAlpha(0);
            } else if (auto* text = dynamic_cast<platform::Text*>(part.get())) {
                text->SetAlpha(0);
            }
        }
        MainScaler->localScale = Vector3::One() * kIntroScale;
        const std::vector<platform::SceneObject*> layers = Layers();
        for (std::size_t i = 0; i < layers.size(); ++i) {
            layers[i]->localPosition = {0, kLayerStartHeights[i], 0};
        }
        IntroScroll = StartRoutine(CoIntroScroller(), "CoIntroScroller");
        // Leaving here also skips the privacy notice below, which therefore waits for a visit
        // without the intro.
        return;
    }
    introScrollDone = true;
    SetStartInteractable(true);
    MainScaler->localScale = Vector3::One();
    // Replaces the shift made for tall windows above rather than adding to it, so the offset
    // counts once.
    MainScaler->localPosition = MainScalerRestPosition();
    for (platform::SceneObject* layer : Layers()) {
        layer->localPosition = {};
    }
    logoOrgPosition = logo->localPosition;
    // The notice is held back until the tutorial introduction has been shown, and it does not come
    // again once its flag is stored.
    if (general.hasShownTutorialIntroduction && !store.GetBool("hasShownPrivacy")) {
        StartRoutine(CoFirstSession(), "CoFirstSession");
    }
}

namespace {

// The logo's lettering and plate fade as one.
void FadeLogo(platform::SceneObject* logoType, float alpha, float seconds) {
    // Goes through the direct children only, so a new part of the logo has to hang right under
    // logoType to fade with the rest.
    for (const auto& part : logoType->children()) {
        platform::Tween::Fade(part.get(), alpha, seconds).SetEase(platform::Ease::InOutSine);
    }
}

}  // namespace

// Starts all the long movements at once and lets them run on as tweens, so the routine itself ends
// long before the picture stands still. It expects the displaced positions and zero alphas that
// Start has set.
platform::Routine MainController::CoIntroScroller() {
    using platform::Ease;
    using platform::Tween;
    introScrollDone = false;
    Tween::Scale(MainScaler, 1.0f, 6).SetEase(Ease::InOutSine);
    Tween::LocalMove(MainScaler, MainScalerRestPosition(), 6).SetEase(Ease::InOutSine);
    const std::vector<platform::SceneObject*> layers = Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Tween::LocalMove(layers[i], Vector3{}, kLayerIntroSeconds[i]).SetEase(Ease::InOutSine);
    }
    co_await platform::WaitForSeconds{0.1f};
    FadeLogo(logoType, 1, 5);
    // The target is relative to where the logo stands now, which is right only because nothing has
    // moved it since Start lowered it.
    Tween::LocalMove(logo, logo->localPosition + Vector3{0, kLogoDrop, 0}, 6)
        .SetEase(Ease::InOutSine);
    co_await platform::WaitForSeconds{3};
    // From here, 3.1 seconds in, a press starts the game instead of shortening the intro, although
    // the picture goes on moving until about 6 seconds. The swords and the prompt fade in until
    // 5.1 seconds, the moment at which the lettering is done too.
    introScrollDone = true;
    SetStartInteractable(true);
    for (platform::Sprite* sword : swords) {
        Tween::Fade(sword, 1, 2).SetEase(Ease::InOutSine);
    }
    Tween::Fade(playButtonText, 1, 2).SetEase(Ease::InOutSine);
}

platform::Routine MainController::CoSkipIntroScroll() {
    using platform::Ease;
    using platform::Tween;
    // The routine is stopped before its tweens are ended. Otherwise it would wake from its wait
    // and start its slower fades over the ones begun here.
    IntroScroll.Stop();
    Tween::KillAll(false);
    introScrollDone = false;
    Tween::Scale(MainScaler, 1.0f, 1).SetEase(Ease::InOutSine);
    Tween::LocalMove(MainScaler, MainScalerRestPosition(), 1).SetEase(Ease::InOutSine);
    for (platform::SceneObject* layer : Layers()) {
        Tween::LocalMove(layer, Vector3{}, 1).SetEase(Ease::InOutSine);
    }
    FadeLogo(logoType, 1, 1);
    // An absolute target is needed, since the logo may have been caught anywhere between its
    // lowered and its final height.
    Tween::LocalMove(logo, logoOrgPosition, 1).SetEase(Ease::InOutSine);
    SetStartInteractable(true);
    for (platform::Sprite* sword : swords) {
        Tween::Fade(sword, 1, 1).SetEase(Ease::InOutSine);
    }
    Tween::Fade(playButtonText, 1, 1).SetEase(Ease::InOutSine);
    // There is no wait between clearing this flag and setting it again, so a further press, even
    // while the one-second tweens run, already starts the game.
    introScrollDone = true;
    // A function needs a co_await or co_return to be a coroutine at all, and this is the only one
    // in the body.
    co_await platform::NextFrame{};
}

// Shared by the picture, the adventure button and the Return key. The first press during the intro
// only shortens it; the next one starts.
void MainController::StartGame() {
    if (isStarting) {
        return;
    }
    if (introScrollDone) {
        StartRoutine(CoStartGame(), "CoStartGame");
    } else {
        StartRoutine(CoSkipIntroScroll(), "CoSkipIntroScroll");
    }
}

// Acts on DecideStart's choice. The continue prompt ends the routine early, with isStarting still
// false and the intro music untouched, while the other two targets fall through to the common
// scene change at the end.
platform::Routine MainController::CoStartGame() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        platform::Log::Error("no start: the progress store is missing");
        co_return;
    }
    // This also stops the Return key, because Update asks whether this button is active.
    startButton->SetActive(false);
    for (const ActiveSaveGame& save : progress->generalSaveData.activeSaveGames) {
        if (save.activeSaveGameMode != GameMode::weekly) {
            platform::Log::Message("Saves: {}", platform::EnumName(save.activeSaveGameMode));
        }
    }
    const StartDecision decision = DecideStart(progress->generalSaveData);
    std::string target;
    switch (decision.target) {
        case StartTarget::ContinuePrompt:
            // The mode is stored before the menu is created and set up, the same order as in
            // WeeklyWendl.
            progress->currentGameMode = decision.mode;
            platform::Log::Message("Load save games for: {}", platform::EnumName(decision.mode));
            saveGameMenu = CreateChild<SaveGameMenuController>();
            saveGameMenu->Setup();
            co_return;
        case StartTarget::CharacterSelection: {
            // Set before the wait below: the adventure button is still active, and a press within
            // that second would otherwise start a second routine.
            isStarting = true;
            GeneralSaveData& general = progress->generalSaveData;
            // A recorded result proves that a first game was begun and finished, so both flags are
            // brought into line with the list. The reference above makes these writes land in the
            // store and not in a copy.
            if (!progress->highscores.highscoreList.empty()) {
                general.hasStartedFirstGame = true;
                general.hasCompletedFirstGame = true;
            }
            if (introScrollDone) {
                platform::Tween::Scale(MainScaler, 1.1f, 2).SetEase(platform::Ease::InOutSine);
                platform::Tween::LocalMove(MainScaler,
                                           Vector3{0, MainScaler->localPosition.y + 300, 0}, 2)
                    .SetEase(platform::Ease::InOutSine);
            }
            // The zoom takes two seconds but the load is asked for after one, so the cover fades
            // in while the picture is still moving.
            co_await platform::WaitForSeconds{1};
            platform::PreferenceStore::Get().SetBool("canIntroScroll", true);
            target = "CharacterSelectionScene";
            break;
        }
        case StartTarget::Tutorial:
            isStarting = true;
            progress->currentGameMode = GameMode::tutorial;
            // The tutorial mode is stored and saved before the game scene is asked for.
            progress->Save(false, false);
            target = "GameScene";
            break;
    }
    StopIntroMusic();
    LoadScene(target);
}

platform::Routine MainController::CoFirstSession() {
    privacyMenu = CreateChild<PlaytestingMenuConroller>();
    privacyMenu->Setup();
    PlaytestingMenuConroller* notice = privacyMenu;
    co_await platform::WaitUntil{[notice] { return notice->isDone; }};
    auto& store = platform::PreferenceStore::Get();
    // Written only once the notice reports that it is done, so if the session ends earlier the
    // notice appears again.
    store.SetBool("hasShownPrivacy", true);
    store.Save();
}

// The weekly counterpart of CoStartGame: an active weekly save opens the continue prompt, and
// without one the weekly scene loads. The mode is set to weekly in both cases, and a missing
// progress store makes the press do nothing.
void MainController::WeeklyWendl() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    progress->currentGameMode = GameMode::weekly;
    for (const ActiveSaveGame& save : progress->generalSaveData.activeSaveGames) {
        if (save.activeSaveGameMode == progress->currentGameMode) {
            saveGameMenu = CreateChild<SaveGameMenuController>();
            saveGameMenu->Setup();
            return;
        }
    }
    LoadScene("WeeklyWendlScene");
}

void MainController::Library() {
    LoadScene("LibraryScene");
}

void MainController::RunHistory() {
    // A set handle counts as an open menu here and in MenuIsOpen, so it has to turn empty when the
    // menu is destroyed.
    if (historyMenu) {
        return;
    }
    // A fresh menu every time: closing destroys it.
    historyMenu = parent()->CreateChild<GameHistoryMenuController>();
    historyMenu->Setup();
}

void MainController::Settings() {
    // The handle alone does not block a new menu; it must also report that it is open.
    if (settingsMenu && settingsMenu->isOpen) {
        return;
    }
    // The menu is made afresh each time: its close slides it away and removes it.
    auto* menu = parent()->CreateChild<SettingsMenuController>();
    settingsMenu = menu;
    menu->Setup(settingsButton);
}

// Takes the deck index as text and stores it only if it names an existing deck; whatever else
// comes in leaves the old index in place. Empty text is ignored without a warning. With four
// decks, "0" to "3" are accepted, while "4" and "-1" are refused.
void MainController::SetPlayerDeckID(const std::string& text) {
    if (text.empty()) {
        return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    int id = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The end pointer must have reached the end of the text, or "3x" would pass as 3. A leading
    // space, a plus sign and a number too large for an int are refused here as well.
    if (error != std::errc{} || end != text.data() + text.size()) {
        platform::Log::Warning("starting deck \"{}\" is not a whole number; kept as it was", text);
        return;
    }
    // An index naming no starting deck would break the next run start: refuse it.
    if (!progress || !database || id < 0 ||
        static_cast<std::size_t>(id) >= database->playerDecks.size()) {
        platform::Log::Warning("there is no starting deck {}; kept as it was", id);
        return;
    }
    progress->generalSaveData.currentPlayerDeckID = id;
}

// The settings menu, or the manual it opened, lies over the screen.
bool SettingsMenuIsUp() {
    // Looks the menus up by name under the scene root, as this class keeps no pointer to the
    // manual. Both have to carry their menuName to be found.
    const auto& root = platform::SceneManager::Get().sceneRoot();
    for (const char* menu : {SettingsMenuController::menuName, ManualMenuController::menuName}) {
        if (root.FindChild(menu)) {
            return true;
        }
    }
    return false;
}

bool MainController::MenuIsOpen() const {
    // The prompt and the notice may still exist after they are finished, so their isDone flag
    // decides, whereas the history menu counts for as long as its handle is set.
    const bool promptOpen = saveGameMenu && !saveGameMenu->isDone;
    const bool noticeOpen = privacyMenu && !privacyMenu->isDone;
    const bool standInOpen = static_cast<bool>(historyMenu) || SettingsMenuIsUp();
    return promptOpen || noticeOpen || standInOpen;
}

void MainController::Update() {
    // Return starts, as a tap on the picture does, while no menu lies over the screen.
    if (platform::Input::Get().GetKeyDown(platform::Input::Key::Return) && !MenuIsOpen() &&
        startButton->activeInHierarchy() && startButton->interactable) {
        StartGame();
    }
}
