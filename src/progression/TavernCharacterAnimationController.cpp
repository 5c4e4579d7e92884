/*
 * Stages the figures behind the table: the boss, the barkeeper and the merchant, with their
 * animations, their music and the view's moves between board and tavern. Setup comes first, since
 * it creates the anchors and places the boss that the later routines act on. Those routines mostly
 * pan to the tavern, play their scene and pan back. Figures and cards can vanish while a routine
 * waits, so they are kept in references and looked up again afterwards. The current tavern in
 * PersistentDataManager decides the boss, and with it the cue and the defeat scene.
 */
#include "progression/TavernCharacterAnimationController.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "data/VectorExtensionMethods.h"
#include "platform/CosmeticRandom.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "progression/GnomiAnimationController.h"
#include "progression/LurchiItemAnimation.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {
constexpr float kCameraPanSeconds = 1.0f;
constexpr float kWonReactionSeconds = 3.5f;
constexpr float kLostReactionSeconds = 2.5f;
constexpr float kClearCharactersSeconds = 2.0f;
// The floor of the tavern, under the tavern view: the characters stand behind the board's top
// row with their heads and shoulders in the strip above it, a little smaller than the
// reference picture since they stand back from the table.
constexpr platform::Vector3 kTavernFloor{0, 250, 0};
constexpr float kReferenceToView = 0.26f;
// The vampire hangs from the top of the strip above the board.
constexpr float kHangingHeight = 640;
// Figure positions are in the anchor's units. At the anchor's scale of 0.26, 1700 comes to 442
// units of its parent and -360 to about -94.
constexpr float kOffScreenX = 1700;
constexpr float kAsideX = -360;
constexpr float kFadeInSeconds = 4.0f;
constexpr float kMixSeconds = 0.2f;
// The pan moves the tavern and the board by half the picture's height.
constexpr float kPanDistance = UIUtility::viewHeight / 2;
// The tavern view moves by half of kPanDistance, a quarter of the view's height, while the board
// moves the full distance.
constexpr float kTavernPanShare = 0.5f;
// The merchant's visit, in the characters' units: who steps aside goes to x 625; the merchant
// rises from y -605 and the stall comes down from 2500 to 1136.
constexpr float kMerchantAsideX = 625;
constexpr float kMerchantBelowY = -605;
constexpr float kStallAboveY = 2500;
constexpr float kStallY = 1136;
constexpr float kMerchantMoveSeconds = 1.0f;
constexpr float kBarkeeperEntranceX = 1200;
constexpr float kGlowSize = 14;

using Name = TavernCharacterAnimationController::TavernCharacterAnimationName;
using Boss = Tavern::TavernBossName;

// Finds the tavern whose name matches the stored current one. The result points into the stored
// list, so use it at once and don't keep it across changes to that list. It is null without
// progress, without a list or without a match; the callers that need a boss then take SleepySlime.
const Tavern* CurrentTavern() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentTaverns) {
        return nullptr;
    }
    for (const Tavern& tavern : progress->currentTaverns->taverns) {
        if (tavern.tavernName == progress->currentTaverns->currentTavernName) {
            return &tavern;
        }
    }
    return nullptr;
}

void SetGrey(platform::SkeletonAnimation* figure, float value) {
    // The fades call this with a reference that may have run empty, so a null figure is expected
    // here.
    if (figure) {
        figure->SetColor({value, value, value, 1});
    }
}

}  // namespace

// Boss names and figure names don't correspond: the boss SleepySlime is played by HoerniAnimation,
// while SleepySlimeAnimation is the figure of BigSlime. Go through this table and don't match the
// two enums by name. The return after the switch covers values outside the enum.
Name TavernCharacterAnimationController::BossCharacter(Tavern::TavernBossName bossName) {
    switch (bossName) {
        case Boss::SleepySlime:
            return Name::HoerniAnimation;
        case Boss::GoblinKing:
            return Name::GoblinQueenAnimation;
        case Boss::SkeletonKing:
            return Name::DryBonesAnimation;
        case Boss::GhoulKing:
            return Name::PastorAnimation;
        case Boss::LichKing:
            return Name::SoulEaterAnimation;
        case Boss::OgreKing:
            return Name::OgerAnimation;
        case Boss::IceQueen:
            return Name::LadyFrostAnimation;
        case Boss::RevengeBoss:
            return Name::ImpAnimation;
        case Boss::VampireBoss:
            return Name::BatAnimation;
        case Boss::BigSlime:
            return Name::SleepySlimeAnimation;
    }
    return Name::SleepySlimeAnimation;
}

void TavernCharacterAnimationController::AnimationState_Event(
    platform::TrackEntry&, const platform::AnimationEvent& event) {
    if (event.name != "fistTable") {
        return;
    }
    AudioManager::Play(AudioManager::SoundEvent::HoerniAngry);
    GameBoardState* game = GameBoardState::Instance();
    if (game && game->GameAnchor) {
        // The shake runs on the board state and moves the whole GameAnchor, so it isn't tied to
        // the routines of this controller.
        game->StartRoutine(UIUtility::CoShake(10, 0.5f, game->GameAnchor));
    }
}

void TavernCharacterAnimationController::SetGlowMaterial(platform::SkeletonAnimation* animation) {
    if (!animation) {
        return;
    }
    // The rim a glow shader would give the figure's edges, drawn around its parts; in the
    // figure's own units, so a smaller figure gets a thinner rim.
    animation->glow = {{{0.13f, 1, 0.33f, 0.5f}, kGlowSize}};
}

// Weekly mode reads its own tavern list and the other modes read the normal game's, whereas
// CurrentTavern goes through currentTaverns. In this class the name decides whether figures get
// the glow and, for the boss and the barkeeper, the raised position of TheGnarledRoot.
Tavern::TavernName TavernCharacterAnimationController::GetCurrentTavernName() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->normalGameData.taverns) {
        return Tavern::TavernName::TheDrinkingOx;
    }
    if (progress->currentGameMode == GameBoardState::GameMode::weekly &&
        progress->weeklyTavernWendlData.taverns) {
        return progress->weeklyTavernWendlData.taverns->currentTavernName;
    }
    return progress->normalGameData.taverns->currentTavernName;
}

platform::SkeletonAnimation* TavernCharacterAnimationController::LoadAnimation(
    TavernCharacterAnimationName animationName) {
    CharacterAnimationManager* manager = CharacterAnimationManager::Instance();
    platform::SkeletonAnimation* figure =
        manager ? manager->GetTavernCharacterAnimationByName(animationName) : nullptr;
    if (!figure) {
        return nullptr;
    }
    platform::Log::Message("Loaded Animation: {}", figure->name);
    // Each successful load adds an entry, and CoClearCharacters goes through these entries to
    // clear the figures. A failed load adds nothing, so callers just have to check for null.
    currentActiveAnimations.push_back({animationName, figure});
    return figure;
}

void TavernCharacterAnimationController::ClearAnimation(platform::SkeletonAnimation* animation) {
    if (!animation) {
        return;
    }
    platform::AnimationState& state = animation->state();
    for (int track = 0; track < state.trackCount(); ++track) {
        if (platform::TrackEntry* entry = state.GetCurrent(track)) {
            // Ends what is playing by setting its end time; the tracks are not emptied here.
            // Callers set new animations right after, and this matters for tracks they don't
            // reuse: after the seven idle loops of BigSlime, a one-shot on track 0 alone would
            // leave tracks 1 to 6 running.
            entry->trackEnd = 0;
        }
    }
}

void TavernCharacterAnimationController::Setup(bool isTutorial) {
    const Tavern* tavern = CurrentTavern();
    const Boss bossName = tavern ? tavern->tavernBossName : Boss::SleepySlime;
    // The tutorial uses this figure whatever the stored tavern says.
    const Name character = isTutorial ? Name::HoerniAnimation : BossCharacter(bossName);
    if (tavern) {
        platform::Log::Message("Boss Animation: {}", platform::EnumName(tavern->tavernBoss));
        platform::Log::Message("Boss Animation: {}", platform::EnumName(bossName));
        platform::Log::Message("{}", platform::EnumName(tavern->tavernName));
    }
    GameBoardState* game = GameBoardState::Instance();
    UIController* hud = game ? game->uiController : nullptr;
    // The characters stand in the display's animation group, which the parallax moves, or
    // straight in the tavern view.
    platform::SceneObject* tavernView = hud && hud->animationUI ? hud->animationUI
                                        : hud && hud->TavernUI  ? hud->TavernUI
                                                                : parent();
    // Created once and kept for later calls. Until a tavern view is known it stays a child of this
    // controller.
    if (!animationUIAnchor) {
        animationUIAnchor = CreateChild<platform::SceneObject>("animationUIAnchor");
        animationUIAnchor->localPosition = kTavernFloor;
        animationUIAnchor->localScale = {kReferenceToView, kReferenceToView, 1};
    }
    if (tavernView && animationUIAnchor->parent() != tavernView) {
        animationUIAnchor->SetParent(tavernView);
        // The position is relative to the parent, so it is set again after the anchor has moved to
        // another view.
        animationUIAnchor->localPosition = kTavernFloor;
    }
    // A second anchor, used for the merchant's stall. It goes into TavernUI when there is one, not
    // into the animation group, so the backdrop isn't part of the characters' group.
    if (!tavernUIAnchor) {
        platform::SceneObject* backdrops = hud && hud->TavernUI ? hud->TavernUI : tavernView;
        tavernUIAnchor =
            (backdrops ? backdrops : this)->CreateChild<platform::SceneObject>("tavernUIAnchor");
        tavernUIAnchor->localScale = {kReferenceToView, kReferenceToView, 1};
    }

    platform::SkeletonAnimation* boss = LoadAnimation(character);
    // Stored before any animation starts, because CoPlayBossAnimation takes its figure from this
    // member and not from a parameter.
    currentBossAnimation = boss;
    if (!boss) {
        return;
    }
    boss->SetParent(animationUIAnchor);
    // Plain defaults for position, scale and order; the tavern and the boss override them below.
    boss->localPosition = {};
    boss->localScale = platform::Vector3::One();
    boss->sortingOrder = 9;
    const bool gnarled = GetCurrentTavernName() == Tavern::TavernName::TheGnarledRoot;
    if (gnarled) {
        boss->localPosition = {0, 100, 0};
        // Figures in this tavern stand 100 units higher and get the glow; the barkeeper's entrance
        // does the same.
        SetGlowMaterial(boss);
    }
    if (isTutorial) {
        StartRoutine(CoPlayBossAnimation(BossAnimationType::idle, Boss::SleepySlime));
        boss->localScale = {1.3f, 1.3f, 1};
    } else {
        StartRoutine(CoPlayBossAnimation(BossAnimationType::idle, bossName));
        switch (bossName) {
            case Boss::SleepySlime:
            case Boss::OgreKing:
                boss->localScale = bossName == Boss::OgreKing ? platform::Vector3{1.35f, 1.35f, 1}
                                                              : platform::Vector3{1.3f, 1.3f, 1};
                boss->sortingOrder = 10;
                break;
            case Boss::SkeletonKing:
                boss->sortingOrder = 10;
                break;
            case Boss::VampireBoss:
                // Hangs upside down from the top.
                boss->localPosition = {0, kHangingHeight, 0};
                // The negative y scale turns the figure over. The position set just above also
                // replaces the extra 100 units of the glowing tavern.
                boss->localScale = {1, -1, 1};
                break;
            default:
                break;
        }
    }

    // The boss was already beaten, as in a resumed run, so the scene CoBarkeeperEntrance ends with
    // is set up at once: the barkeeper idle in the middle, the boss behind it at x -360 in grey
    // 150/255. The early return leaves out the fade from the dark.
    if (game && game->bossWasKilled) {
        platform::SkeletonAnimation* barkeeper = LoadAnimation(Name::GnomiAnimation);
        currentBarkeeperAnimation = barkeeper;
        if (barkeeper) {
            barkeeper->SetParent(animationUIAnchor);
            barkeeper->localPosition = {};
            barkeeper->localScale = {0.8f, 0.8f, 1};
            barkeeper->sortingOrder = 8;
            if (gnarled) {
                SetGlowMaterial(barkeeper);
            }
            // The controller is a child of the figure because CoGameOverAnimation searches the
            // barkeeper's children for it.
            auto* reactions = barkeeper->CreateChild<GnomiAnimationController>(barkeeper);
            reactions->StartRoutine(
                reactions->CoPlayAnimation(GnomiAnimationController::AnimationType::Idle));
        }
        boss->sortingOrder = 7;
        boss->localPosition = {kAsideX, boss->localPosition.y, 0};
        SetGrey(boss, 150.0f / 255.0f);
        return;
    }
    // Otherwise the boss comes out of the dark.
    SetGrey(boss, 50.0f / 255.0f);
    platform::Tween::Value(
        50.0f / 255.0f, 1.0f, kFadeInSeconds,
        [ref = platform::ObjectRef<platform::SkeletonAnimation>(boss)](float value) {
            // The tint moves in whole steps of 1/255, as a colour of bytes does.
            SetGrey(ref.Get(), std::round(value * 255.0f) / 255.0f);
        },
        boss)
        .SetEase(platform::Ease::InOutSine);
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // In endless mode a boss after the first tavern also walks in from the right, in two seconds
    // and thus during the first half of the fade. At level 1 it stands in place from the start.
    // Its y is kept, so the hanging boss stays at the top.
    if (progress && progress->currentGameMode == GameBoardState::GameMode::endless &&
        progress->currentTaverns && progress->currentTaverns->currentTavernLevel != 1) {
        boss->localPosition = {kOffScreenX, boss->localPosition.y, 0};
        platform::Tween::LocalMove(boss, {0, boss->localPosition.y, 0}, 2.0f)
            .SetEase(platform::Ease::InOutSine);
    }
}

// Takes one of four ways: a one-shot followed by idle, nothing for an angry LichKing, a separate
// loop for RevengeBoss, or the looped idle tracks. A type without a one-shot for this boss falls
// through to idle, so spawnCard for OgreKing merely restarts its idle loops.
platform::Routine TavernCharacterAnimationController::CoPlayBossAnimation(
    BossAnimationType animationType, Tavern::TavernBossName bossName) {
    platform::Log::Message("Play Animation: {} -> {}", platform::EnumName(animationType),
                           platform::EnumName(bossName));
    auto bossFigure = [this] { return currentBossAnimation.Get(); };
    // The one-shots that exist: angry for SleepySlime, spawnCard for SleepySlime and LichKing.
    // Adding one for another boss starts here, and its skeleton must know the animation by that
    // name.
    const bool hasOwn =
        (animationType == BossAnimationType::angry && bossName == Boss::SleepySlime) ||
        (animationType == BossAnimationType::spawnCard &&
         (bossName == Boss::SleepySlime || bossName == Boss::LichKing));
    if (animationType != BossAnimationType::idle && hasOwn) {
        if (platform::SkeletonAnimation* boss = bossFigure()) {
            // Track 0 blends to empty over 0.2 seconds and the wait below lasts just as long, so
            // the one-shot starts from a neutral body without a jump.
            boss->state().SetEmptyAnimation(0, kMixSeconds);
        }
        co_await platform::WaitForSeconds{kMixSeconds};
        platform::SkeletonAnimation* boss = bossFigure();
        if (!boss) {
            co_return;
        }
        ClearAnimation(boss);
        boss->state().timeScale = 1;
        const char* once = animationType == BossAnimationType::angry ? "angry" : "spawnCard";
        platform::TrackEntry* entry = boss->state().SetAnimation(0, once, false);
        if (animationType == BossAnimationType::angry) {
            // One handler per figure: every later angry fit would otherwise thump once more
            // for each before it. Assigning replaces the one already there.
            boss->state().onEvent = [this](platform::TrackEntry& track,
                                           const platform::AnimationEvent& event) {
                AnimationState_Event(track, event);
            };
        }
        // Waits for completion, but also stops when the figure is gone or something else took
        // track 0, since the entry would then never report its end here.
        co_await platform::WaitUntil{[bossFigure, entry] {
            platform::SkeletonAnimation* now = bossFigure();
            return !now || !entry || now->state().GetCurrent(0) != entry || entry->IsComplete();
        }};
        if ((boss = bossFigure())) {
            boss->state().SetEmptyAnimation(0, kMixSeconds);
        }
        co_await platform::WaitForSeconds{kMixSeconds};
        // Idle starts as its own routine, so whoever awaits the one-shot goes on a frame later.
        // CoBossDefeatAnimation depends on this to continue after the angry fit.
        StartRoutine(CoPlayBossAnimation(BossAnimationType::idle, bossName));
        co_await platform::NextFrame{};
        co_return;
    }
    if (animationType == BossAnimationType::angry && bossName == Boss::LichKing) {
        // Leaves the idle loops untouched and gives the awaiting routine its frame.
        co_await platform::NextFrame{};
        co_return;
    }
    if (bossName == Boss::RevengeBoss) {
        // Started and not awaited: this loop lasts as long as the figure is the current boss, so
        // awaiting it would hold the caller up for that whole time.
        StartRoutine(CoImpIdle());
        co_await platform::NextFrame{};
        co_return;
    }
    // The position in the list is the track number, with the body on track 0, which the one-shots
    // replace. The names differ in case and spelling between skeletons, such as "Idle" and "idle"
    // or "eyeBlink" and "eyesBlink", so they can't be unified here.
    std::vector<const char*> tracks;
    switch (bossName) {
        case Boss::SleepySlime:
            tracks = {"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "headIdle", "browIdle"};
            break;
        case Boss::GoblinKing:
            tracks = {"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "shudder"};
            break;
        case Boss::SkeletonKing:
            tracks = {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "asselIdle"};
            break;
        case Boss::GhoulKing:
            tracks = {"idle", "eyeBlink", "eyeIdle", "jawIdle"};
            break;
        case Boss::LichKing:
            tracks = {"idle", "eyeBlink", "eyesIdle", "mouthIdle"};
            break;
        case Boss::OgreKing:
            tracks = {"Idle", "eyeBlink", "eyeIdle", "mouthIdle", "handLIdle"};
            break;
        case Boss::IceQueen:
            tracks = {"Idle", "eyesBlink", "mouthIdle"};
            break;
        case Boss::VampireBoss:
            tracks = {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "earsIdle", "spitIdle"};
            break;
        case Boss::BigSlime:
            tracks = {"bodyIdle", "eyesBlink", "eyesIdle",   "mouthIdle",
                      "pathDrop", "slimeDrop", "slimeDropLT"};
            break;
        case Boss::RevengeBoss:
            break;
    }
    if (platform::SkeletonAnimation* boss = bossFigure(); boss && !tracks.empty()) {
        // Must come before the new loops: it sets the end time of whatever is current, and
        // afterwards that would be the animations just started.
        ClearAnimation(boss);
        boss->state().timeScale = 1;
        for (std::size_t track = 0; track < tracks.size(); ++track) {
            boss->state().SetAnimation(static_cast<int>(track), tracks[track], true);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine TavernCharacterAnimationController::CoImpIdle() {
    // Returns the boss just as long as it is the imp's figure. The loop asks again after each
    // wait, so it ends by itself when the figure is gone or another boss has taken its place.
    auto imp = [this]() -> platform::SkeletonAnimation* {
        platform::SkeletonAnimation* boss = currentBossAnimation.Get();
        return boss && boss->name.find("ImpAnimation") != std::string::npos ? boss : nullptr;
    };
    ClearAnimation(imp());
    while (platform::SkeletonAnimation* boss = imp()) {
        boss->state().timeScale = 1;
        int track = 0;
        for (const char* idle : {"Idle", "eyesBlink", "eyesIdle", "mouthIdle"}) {
            boss->state().SetAnimation(track++, idle, true);
        }
        // Idles for a random whole number of seconds, 5 to 24, before the next dagger throw.
        co_await platform::WaitForSeconds{
            static_cast<float>(platform::CosmeticRandom::Range(5, 25))};
        if (!(boss = imp())) {
            co_return;
        }
        boss->state().SetEmptyAnimation(0, kMixSeconds);
        co_await platform::WaitForSeconds{kMixSeconds};
        if (!(boss = imp())) {
            co_return;
        }
        // The time scale belongs to the whole figure, so eyes and mouth also run a fifth faster
        // until the next round sets it back to 1.
        boss->state().timeScale = 1.2f;
        // The throw is set to loop, but the wait ends as soon as the entry reports completion, and
        // ClearTrack then stops it.
        platform::TrackEntry* entry = boss->state().SetAnimation(0, "daggerThrow", true);
        co_await platform::WaitUntil{[imp, entry] {
            platform::SkeletonAnimation* now = imp();
            return !now || !entry || now->state().GetCurrent(0) != entry || entry->IsComplete();
        }};
        if (!(boss = imp())) {
            co_return;
        }
        boss->state().ClearTrack(0);
        co_await platform::WaitForSeconds{kMixSeconds};
    }
}

// With false the tavern comes into view, with true the board does; a scene calls it once each way.
// It ends after the movement, so an awaiting routine finds the views in place.
platform::Routine TavernCharacterAnimationController::CoToggleCameraPan(bool toTable) {
    // Counts each call, including those without a display to move.
    ++cameraPans;
    // The tavern stands above the board: both slide down to show it and back up for the board.
    // The board, nearer, moves the whole way and the tavern behind it half of it, so that the
    // characters behind the table rise into view above it.
    GameBoardState* game = GameBoardState::Instance();
    UIController* hud = game ? game->uiController : nullptr;
    if (hud) {
        hud->StartRoutine(hud->CoParallax(toTable, kCameraPanSeconds));
        hud->StartRoutine(hud->CoCameraZoom(toTable, kCameraPanSeconds));
        const std::pair<platform::SceneObject*, float> views[] = {{hud->TavernUI, kTavernPanShare},
                                                                  {hud->GameUI, 1.0f}};
        for (const auto& [view, share] : views) {
            if (view) {
                // The targets are fixed places and not steps. Panning twice in the same direction
                // therefore leaves the views where they are instead of pushing them further.
                const platform::Vector3 to =
                    toTable ? platform::Vector3{} : platform::Vector3{0, -kPanDistance * share, 0};
                platform::Tween::LocalMove(view, to, kCameraPanSeconds)
                    .SetEase(platform::Ease::InOutSine);
            }
        }
    }
    // Parallax, zoom and both moves run side by side for this same second. Without a display the
    // wait still happens, so scenes keep their timing.
    co_await platform::WaitForSeconds{kCameraPanSeconds};
    co_await platform::NextFrame{};
}

platform::Routine TavernCharacterAnimationController::CoGameOverAnimation(bool isWin) {
    ++gameOverAnimations;
    GnomiAnimationController* reactions = nullptr;
    if (platform::SkeletonAnimation* barkeeper = currentBarkeeperAnimation.Get()) {
        for (const auto& child : barkeeper->children()) {
            // The reactions sit on the figure as a child, put there by Setup or
            // CoBarkeeperEntrance. Without a barkeeper the routine just gives up a frame.
            if ((reactions = dynamic_cast<GnomiAnimationController*>(child.get()))) {
                break;
            }
        }
    }
    if (!reactions) {
        co_await platform::NextFrame{};
        co_return;
    }
    // A beaten tavern angers the barkeeper; a lost run makes it laugh.
    const platform::ObjectRef<GnomiAnimationController> ref(reactions);
    using Reaction = GnomiAnimationController::AnimationType;
    // Not awaited, because the reaction's loops have no end of their own. The fixed wait decides
    // how long it shows, 3.5 seconds for a win and 2.5 for a loss, and Idle then replaces it.
    reactions->StartRoutine(reactions->CoPlayAnimation(isWin ? Reaction::Anger : Reaction::Happy));
    co_await platform::WaitForSeconds{isWin ? kWonReactionSeconds : kLostReactionSeconds};
    if (GnomiAnimationController* still = ref.Get()) {
        still->StartRoutine(still->CoPlayAnimation(Reaction::Idle));
    }
    co_await platform::NextFrame{};
}

platform::Routine TavernCharacterAnimationController::CoClearCharacters() {
    ++characterClears;
    if (platform::SkeletonAnimation* boss = currentBossAnimation.Get()) {
        // The boss needs two seconds to leave and the barkeeper one. kClearCharactersSeconds
        // matches the longer move, so no figure is cleared while still in view.
        platform::Tween::LocalMove(boss, {kOffScreenX, boss->localPosition.y, 0}, 2.0f)
            .SetEase(platform::Ease::InOutSine);
    }
    if (platform::SkeletonAnimation* barkeeper = currentBarkeeperAnimation.Get()) {
        platform::Tween::LocalMove(barkeeper, {kOffScreenX, barkeeper->localPosition.y, 0}, 1.0f)
            .SetEase(platform::Ease::InOutSine);
    }
    co_await platform::WaitForSeconds{kClearCharactersSeconds};
    if (CharacterAnimationManager* manager = CharacterAnimationManager::Instance()) {
        // The loop waits inside its body, so nothing may add or remove entries of this list until
        // it has finished. That rules out LoadAnimation in the meantime.
        for (const AnimationData& entry : currentActiveAnimations) {
            co_await manager->CoClearCharacterAnimations(
                std::string(platform::EnumName(entry.tavernCharacterAnimationName)));
        }
    }
    co_await platform::NextFrame{};
}

namespace {
constexpr float kBeforeRemovalSeconds = 0.3f;
constexpr float kBeforeSplitSeconds = 1.0f;
// The boss who throws the card in starts its throw this long before the card shows.
constexpr float kSpawnCardSeconds = 0.7f;
// A card arriving in the tavern: its size there (the board's is 1) and its order when the
// scene has no layer manager.
constexpr float kShownCardScale = 1.05f;
constexpr int kShownCardOrder = 65;
// From this endless level on, CoBossDefeatAnimation raises the difficulty of the split pieces:
// level 5 leaves them plain, level 6 does not.
constexpr std::int32_t kEndlessHardLevel = 6;
constexpr CardEnumerations::CardName kSmallSlimes[] = {
    CardEnumerations::CardName::SmallSlime1, CardEnumerations::CardName::SmallSlime2,
    CardEnumerations::CardName::SmallSlime3, CardEnumerations::CardName::SmallSlime4,
    CardEnumerations::CardName::SmallSlime5, CardEnumerations::CardName::SmallSlime6,
};

// The split of a tavern is seeded by its level and trait, so a resumed run splits the same.
std::int32_t CurrentSplitSeed() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentTaverns) {
        return 0;
    }
    const TavernData& taverns = *progress->currentTaverns;
    std::int32_t seed = taverns.currentTavernLevel;
    for (const Tavern& tavern : taverns.taverns) {
        // Looks for the first tavern with the BigSlime boss, not for the current one by name. Its
        // trait's enum value is added to the level: level 4 with a trait of value 3 gives seed 7.
        // Without a trait the seed is the level alone. Reordering the trait enum would change the
        // splits of saved runs.
        if (tavern.tavernBossName == Tavern::TavernBossName::BigSlime) {
            if (tavern.tavernTrait) {
                seed += static_cast<std::int32_t>(tavern.tavernTrait->tavernTraitType);
            }
            break;
        }
    }
    return seed;
}

// The theme of the game scene: the weekly mode has its own.
AudioManager::MusicEvent Theme() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentGameMode == GameBoardState::GameMode::weekly
               ? AudioManager::MusicEvent::GameTheme1
               : AudioManager::MusicEvent::GameTheme;
}

// The volume a music piece plays at now; 1 when it does not play.
float MusicVolume(const AudioManager& audio, AudioManager::MusicEvent music) {
    for (const auto& [playing, volume] : audio.playingMusic) {
        if (playing == music) {
            return volume;
        }
    }
    return 1;
}

// The merchant's stall: a booth with a striped awning, drawn in the characters' units; from
// plain shapes when its picture is missing.
platform::SceneObject* MakeStall(platform::SceneObject& anchor) {
    auto* stall = anchor.CreateChild<platform::Sprite>("MerchantBG");
    stall->size = {1000, 820};
    // The stall lies at 5 and its parts at 6, below the figures, whose orders here start at 7.
    stall->sortingOrder = 5;
    stall->texture = AtlasManager::Sprite("merchantStall", "MerchantAtlas");
    if (stall->texture) {
        return stall;
    }
    platform::Log::Warning("the merchant's stall has no picture; drawing it from shapes");
    stall->SetColor({0.36f, 0.24f, 0.14f, 1});
    for (int stripe = 0; stripe < 6; ++stripe) {
        auto* awning = stall->CreateChild<platform::Sprite>("awning");
        awning->size = {1000.0f / 6, 180};
        // Six stripes share the width of 1000, each about 166.7 wide. The centres are half a
        // stripe, 83.3, from the left edge and then a full stripe apart: -416.7 for the first,
        // 416.7 for the last.
        awning->localPosition = {-500 + 1000.0f / 12 * static_cast<float>(2 * stripe + 1), 320, 0};
        awning->SetColor(stripe % 2 == 0 ? platform::Color{0.78f, 0.20f, 0.16f, 1}
                                         : platform::Color{0.95f, 0.88f, 0.72f, 1});
        awning->sortingOrder = 6;
    }
    auto* counter = stall->CreateChild<platform::Sprite>("counter");
    counter->size = {1000, 140};
    counter->localPosition = {0, -340, 0};
    counter->SetColor({0.52f, 0.34f, 0.18f, 1});
    counter->sortingOrder = 6;
    return stall;
}
}  // namespace

// Gives the music played when the boss's card arrives. A value outside the enum has no cue, and
// the caller then plays none.
std::optional<AudioManager::MusicEvent> TavernCharacterAnimationController::BossCue(
    Tavern::TavernBossName bossName) {
    using Music = AudioManager::MusicEvent;
    switch (bossName) {
        case Boss::SleepySlime:
            return Music::BossCueHoerni;
        case Boss::GoblinKing:
            return Music::BossCueGoblinQueen;
        case Boss::SkeletonKing:
            return Music::BossCueDryBones;
        case Boss::GhoulKing:
            return Music::BossCuePastor;
        case Boss::LichKing:
            return Music::BossCueSoulEater;
        case Boss::OgreKing:
            return Music::BossCueMogor;
        case Boss::IceQueen:
            return Music::BossCueIceQueen;
        case Boss::RevengeBoss:
            return Music::BossCueImp;
        case Boss::VampireBoss:
            return Music::BossCueBadBat;
        case Boss::BigSlime:
            return Music::BossCueBigSlime;
    }
    return std::nullopt;
}

// Decides which defeat scene follows, by parts of the card's name. A BigSlime splits unless it is
// shocked; a shocked one falls through to final and leaves no pieces. A SmallSlime is slimeLeft
// while bossWasKilled is false, so the last piece counts as final once that flag is set. It has to
// be set before CoBossDefeatAnimation makes this check.
TavernCharacterAnimationController::BossDefeatKind
TavernCharacterAnimationController::ClassifyBossDefeat(const Card& bossCard, bool bossWasKilled) {
    if (NameContains(bossCard.cardName, "BigSlime") && !bossCard.isShocked) {
        return BossDefeatKind::split;
    }
    if (NameContains(bossCard.cardName, "SmallSlime") && !bossWasKilled) {
        return BossDefeatKind::slimeLeft;
    }
    return BossDefeatKind::final;
}

// Draws without repeats: a chosen name leaves the list, so the draws run over 6, then 5, then 4
// candidates. The same seed gives the same names in the same order, and asking for three gives the
// first three of what five would give. Zero or negative pieces give an empty list.
std::vector<CardEnumerations::CardName> TavernCharacterAnimationController::SplitSlimeNames(
    std::int32_t seed, std::int32_t pieces) {
    std::vector<CardEnumerations::CardName> candidates(std::begin(kSmallSlimes),
                                                       std::end(kSmallSlimes));
    std::vector<CardEnumerations::CardName> chosen;
    SubtractiveRandom generator(seed);
    // Past the sixth piece no candidate is left: those repetitions add nothing.
    for (std::int32_t n = 0; n < pieces && !candidates.empty(); ++n) {
        const auto index = static_cast<std::size_t>(
            generator.Next(0, static_cast<std::int32_t>(candidates.size())));
        chosen.push_back(candidates[index]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return chosen;
}

std::int32_t TavernCharacterAnimationController::SplitSeed() {
    return CurrentSplitSeed();
}

// Introduces a new boss card: pan to the tavern, mute the theme, play the cue, let the card appear
// and fly to the draw pile, then restore the theme and pan back. Each step is awaited in turn
// except the boss's throw.
platform::Routine TavernCharacterAnimationController::CoBossSpawnAnimation(DeckData bossDeckData) {
    spawnedBosses.push_back(bossDeckData);
    co_await CoToggleCameraPan(false);
    const Tavern* tavern = CurrentTavern();
    const Boss bossName = tavern ? tavern->tavernBossName : Boss::SleepySlime;
    // Taken once, so that the piece muted here is also the one turned up again at the end.
    const AudioManager::MusicEvent theme = Theme();
    float themeVolume = 1;
    if (AudioManager* audio = AudioManager::Instance()) {
        // Has to be read before the theme is set to 0, or the silence would be restored later as
        // the normal volume.
        themeVolume = MusicVolume(*audio, theme);
        audio->ChangeVolumeForMusicEvent(theme, 0);
        if (tavern) {
            if (const std::optional<AudioManager::MusicEvent> cue = BossCue(bossName)) {
                audio->PlayMusicEvent(*cue, false);
            }
        }
    }
    // Two bosses hand the card over themselves; the card shows up as they throw it.
    if (tavern && (bossName == Boss::SleepySlime || bossName == Boss::LichKing)) {
        // Started without waiting for its end, so the card appears 0.7 seconds into the throw and
        // not after it.
        StartRoutine(CoPlayBossAnimation(BossAnimationType::spawnCard, bossName));
        co_await platform::WaitForSeconds{kSpawnCardSeconds};
    }
    co_await CoAddNewCardWithDeckData(bossDeckData);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->ChangeVolumeForMusicEvent(theme, themeVolume);
    }
    co_await CoToggleCameraPan(true);
    co_await platform::NextFrame{};
}

// Shows a card growing in the tavern, turns it over, sends it to the draw pile and adds it to the
// run's deck. The data is taken by value because a coroutine outlives the statement that calls it,
// and a reference to a temporary would be dead after the first wait. Without a board nothing is
// shown and nothing joins the deck.
platform::Routine TavernCharacterAnimationController::CoAddNewCardWithDeckData(DeckData deckData) {
    GameBoardState* game = GameBoardState::Instance();
    BoardController* board = game ? game->boardController : nullptr;
    if (!board) {
        co_return;
    }
    // The board's counter gives the new card its number, which the deck entry and the current card
    // data share. The current values are a copy of the original ones, so the card joins the deck
    // fresh.
    deckData.cardID = board->id++;
    deckData.currentCardData = VectorExtensionMethods::Clone(deckData.originalCardData);
    deckData.currentCardData.cardID = deckData.cardID;
    deckData.originalCardData = VectorExtensionMethods::Clone(deckData.originalCardData);

    platform::SceneObject* anchor = animationUIAnchor ? animationUIAnchor : this;
    Card* card = platform::ObjectPool::Get("Game").Spawn<Card>("Card", anchor);
    const platform::ObjectRef<Card> ref(card);
    if (card) {
        card->localPosition = {};
        // Starts at size zero, so the card stays unseen through its setup until the scale tween
        // below lets it grow.
        card->localScale = {0, 0, 0};
        co_await card->CoSetup(deckData.originalCardData, false, false);
    }
    // The card comes from a pool and may be gone after any wait, so each stage asks the reference
    // again and is skipped when it is empty.
    if ((card = ref.Get()) && card->cardUI) {
        CardUI* view = card->cardUI;
        // The card keeps this side while it grows; the CoToggleCardSide call further down turns it
        // to the other one.
        view->ToggleCardSide(false);
        view->ResetSelection();
        board->ResetDiscardPileSortingLayer();
        view->MoveToLayer(game->layerManager ? game->layerManager->GetNextHeighestSortingOrder()
                                             : kShownCardOrder);
        co_await view->CoToggleSelection(true, 0.2f, false);
    }
    if ((card = ref.Get()) && card->cardUI) {
        // The characters stand scaled down in the tavern: the card is shown at its board size.
        const float anchorScale = std::max(std::abs(anchor->lossyScale().x), 1e-3f);
        card->localRotation = static_cast<float>(platform::CosmeticRandom::Range(-45, 45));
        // Dividing by the anchor's overall scale cancels it: at 0.26 the local scale is about
        // 4.04, which appears as 1.05. The lower bound of 0.001 keeps an anchor of scale zero from
        // causing a division by zero.
        platform::Tween::Scale(card, kShownCardScale / anchorScale, 0.3f)
            .SetEase(platform::Ease::OutSine);
        platform::Tween::LocalRotate(
            card, static_cast<float>(platform::CosmeticRandom::Range(-3, 3)), 0.5f)
            .SetEase(platform::Ease::OutSine);
        // Covers the growth of 0.3 seconds and the turn of 0.5, so the card is at rest before it
        // flips.
        co_await platform::WaitForSeconds{0.55f};
    }
    if ((card = ref.Get()) && card->cardUI) {
        co_await card->cardUI->CoToggleCardSide(true, 0.2f);
    }
    co_await platform::WaitForSeconds{0.8f};
    if ((card = ref.Get()) && (board = game->boardController)) {
        // The flight to the pile works in the board's units.
        if (game->CardAnchor) {
            card->SetParent(game->CardAnchor, true);
            // The tavern's scale no longer applies under this parent, so the local scale goes from
            // about 4.04 back to 1.05 itself.
            card->localScale = {kShownCardScale, kShownCardScale, 1};
        }
        co_await board->CoMoveCardToDrawPile(card, true);
    }
    // Reached even when the card object was lost on the way: the deck entry doesn't depend on the
    // animation having played to its end.
    if ((game = GameBoardState::Instance())) {
        platform::Log::Message("Add new Card: {} with id: {}",
                               platform::EnumName(deckData.currentCardData.cardName),
                               deckData.cardID);
        // Moves the data away, so the log line that reads it has to come first.
        game->deck.push_back(std::move(deckData));
        if (game->uiController) {
            game->uiController->UpdateUI();
        }
    }
}

// Plays the scene for a beaten boss card, which must not be null. All three kinds share the
// beginning, up to the card's removal and the boss's anger. Then slimeLeft pans back to the table,
// final hands over to the barkeeper's entrance, and split adds the small slimes to the deck before
// panning back.
platform::Routine TavernCharacterAnimationController::CoBossDefeatAnimation(Card* bossCard) {
    ++bossDefeats;
    GameBoardState* game = GameBoardState::Instance();
    // The card may be returned to the pool during the waits, so after the first pan it is reached
    // through this reference and no longer through the parameter.
    const platform::ObjectRef<Card> bossRef(bossCard);
    // The beaten card comes to the middle of the tavern, in front of the characters.
    platform::Tween::Kill(bossCard);
    if (animationUIAnchor) {
        bossCard->SetParent(animationUIAnchor, true);
    }
    if (bossCard->cardUI && game && game->layerManager) {
        bossCard->cardUI->MoveToLayer(game->layerManager->GetNextHeighestSortingOrder());
    }
    platform::Tween::LocalMove(bossCard, {}, 0.8f).SetEase(platform::Ease::InOutSine);

    // Judged before the first wait, while the card still carries the name and the shocked state it
    // was beaten with.
    const BossDefeatKind kind = ClassifyBossDefeat(*bossCard, game && game->bossWasKilled);
    // What the split needs of the card, read before its removal can return it to the pool.
    std::int32_t pieces = 0;
    if (bossCard->cardAbilities) {
        for (const CardAbility& ability : *bossCard->cardAbilities) {
            if (ability.abilityActionType == CardAbility::AbilityActionType::Split) {
                // The first Split ability sets the number of pieces. Without one it stays 0 and
                // the split adds no cards.
                pieces = ability.abilityActionAmount;
                break;
            }
        }
    }
    // Half of the original health and not of what the fight left, rounded down: 25 gives 12.
    // Without original data it is 0.
    const std::int32_t half =
        bossCard->originalCardData ? bossCard->originalCardData->health / 2 : 0;

    if (kind == BossDefeatKind::final) {
        // Runs beside the scene. Its music lasts five seconds, and awaiting it would hold up the
        // pan and the entrance.
        StartRoutine(CoPlayBossDefeateMusic(), "CoPlayBossDefeateMusic");
    }
    if (kind == BossDefeatKind::slimeLeft) {
        co_await CoToggleCameraPan(true);
    }
    co_await CoToggleCameraPan(false);
    co_await platform::WaitForSeconds{kBeforeRemovalSeconds};
    if (Card* still = bossRef.Get(); still && still->cardUI) {
        // Runs on the card's own view and isn't awaited, so the card disappears while the boss is
        // already reacting.
        still->cardUI->StartRoutine(still->cardUI->CoRemoveCard(0, false, false));
    }
    const Tavern* tavern = CurrentTavern();
    if (tavern && tavern->tavernBossName == Boss::SleepySlime) {
        co_await CoPlayBossAnimation(BossAnimationType::angry, Boss::SleepySlime);
    }
    if (kind == BossDefeatKind::slimeLeft) {
        co_await CoToggleCameraPan(true);
        co_return;
    }
    if (kind == BossDefeatKind::final) {
        // The entrance brings the view back to the table itself, so no pan follows here.
        co_await CoBarkeeperEntrance();
        co_return;
    }
    co_await platform::WaitForSeconds{kBeforeSplitSeconds};
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const bool isHardEndless = progress &&
                               progress->currentGameMode == GameBoardState::GameMode::endless &&
                               progress->currentTaverns &&
                               progress->currentTaverns->currentTavernLevel >= kEndlessHardLevel;
    // Each piece is awaited, so the slimes appear and fly to the pile one after the other. The
    // names come from the seed, not from chance at this moment.
    for (const CardEnumerations::CardName slimeName : SplitSlimeNames(SplitSeed(), pieces)) {
        GameDataManager* database = GameDataManager::Instance();
        std::optional<CardData> slime =
            database ? database->GetCardDataFromCardDatabaseByCardName(slimeName) : std::nullopt;
        if (!slime) {
            platform::Log::Warning("the big slime's split: {} is not in the card database",
                                   platform::EnumName(slimeName));
            // A name the database lacks is passed over; the remaining pieces still join, so the
            // split is then smaller than asked for.
            continue;
        }
        game = GameBoardState::Instance();
        if (isHardEndless && game && game->boardController &&
            game->boardController->deckController) {
            // Comes before the two health assignments on purpose of order: whatever it does to
            // health is overwritten, and a boss of 40 gives pieces of 20 at each level.
            game->boardController->deckController->IncreaseMonsterCardDifficulty(*slime, false);
        }
        slime->health = half;
        slime->maxHealth = half;
        DeckData piece;
        piece.currentCardData = VectorExtensionMethods::Clone(*slime);
        piece.originalCardData = VectorExtensionMethods::Clone(*slime);
        // Each piece gets its own card number in there, so none is set here.
        co_await CoAddNewCardWithDeckData(std::move(piece));
    }
    co_await CoToggleCameraPan(true);
}

// Brings in the barkeeper after the final defeat while the boss withdraws, then pans to the table.
// The end state matches what Setup builds for a run whose boss is already beaten, so keep the two
// in step.
platform::Routine TavernCharacterAnimationController::CoBarkeeperEntrance() {
    platform::SkeletonAnimation* barkeeper = LoadAnimation(Name::GnomiAnimation);
    currentBarkeeperAnimation = barkeeper;
    GnomiAnimationController* reactions = nullptr;
    if (barkeeper) {
        barkeeper->SetParent(animationUIAnchor);
        barkeeper->localPosition = {kBarkeeperEntranceX, 0, 0};
        barkeeper->localScale = {0.8f, 0.8f, 1};
        barkeeper->sortingOrder = 9;
        if (GetCurrentTavernName() == Tavern::TavernName::TheGnarledRoot) {
            barkeeper->localPosition.y = 100;
            SetGlowMaterial(barkeeper);
        }
        reactions = barkeeper->CreateChild<GnomiAnimationController>(barkeeper);
    }
    if (platform::SkeletonAnimation* boss = currentBossAnimation.Get()) {
        // The beaten boss steps back into the shadow.
        platform::Tween::Kill(boss);
        // Below the barkeeper's 9, so the boss is covered where the two figures overlap. Its
        // earlier tweens were stopped first, since a running fade-in would fight the darkening
        // below.
        boss->sortingOrder = 7;
        platform::Tween::LocalMoveX(boss, kAsideX, 2).SetEase(platform::Ease::InOutSine);
        // Runs in byte values and divides at the end. It stops at 150/255, the same grey Setup
        // uses for a beaten boss.
        platform::Tween::Value(
            255.0f, 150.0f, 2,
            [ref = platform::ObjectRef<platform::SkeletonAnimation>(boss)](float value) {
                SetGrey(ref.Get(), std::round(value) / 255.0f);
            },
            boss)
            .SetEase(platform::Ease::OutSine);
    }
    const platform::ObjectRef<GnomiAnimationController> gnomi = reactions;
    if (reactions) {
        reactions->StartRoutine(
            reactions->CoPlayAnimation(GnomiAnimationController::AnimationType::Smug));
        // With half a second's delay and two seconds of travel the barkeeper arrives after 2.5
        // seconds. The waits below add up to 2.8, so Idle replaces the smug pose after the
        // arrival.
        platform::Tween::LocalMove(barkeeper, platform::Vector3{0, barkeeper->localPosition.y, 0},
                                   2)
            .SetDelay(0.5f)
            .SetEase(platform::Ease::InOutSine);
    }
    co_await platform::WaitForSeconds{1};
    AudioManager::Play(AudioManager::SoundEvent::GnomiSmug);
    co_await platform::WaitForSeconds{1.8f};
    if (GnomiAnimationController* still = gnomi.Get()) {
        still->StartRoutine(still->CoPlayAnimation(GnomiAnimationController::AnimationType::Idle));
    }
    co_await CoToggleCameraPan(true);
    co_await platform::NextFrame{};
}

platform::Routine TavernCharacterAnimationController::CoPlayBossDefeateMusic() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) {
        co_return;
    }
    // Read before the theme is lowered to 0.3, so that what comes back after five seconds is the
    // earlier volume and not the lowered one.
    const float volume = MusicVolume(*audio, Theme());
    audio->ChangeVolumeForMusicEvent(Theme(), 0.3f);
    audio->PlayMusicEvent(AudioManager::MusicEvent::BossDefeated, false);
    co_await platform::WaitForSeconds{5};
    // Looked up again, since the audio manager may have gone during the five seconds.
    if ((audio = AudioManager::Instance())) {
        audio->ChangeVolumeForMusicEvent(Theme(), volume);
    }
    co_await platform::NextFrame{};
}

// Opens the merchant's visit and leaves the view on the tavern; CoRemoveLurchi closes the visit
// and pans back. Without a boss figure the pan and the music still happen, but neither stall nor
// merchant appears.
platform::Routine TavernCharacterAnimationController::CoSpawnLurchi() {
    ++merchantVisits;
    co_await CoToggleCameraPan(false);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::TavernAmbience);
        audio->ChangeVolumeForMusicEvent(Theme(), 0);
        audio->PlayMusicEvent(AudioManager::MusicEvent::TraderMusic, true);
    }
    platform::SkeletonAnimation* boss = currentBossAnimation.Get();
    platform::SkeletonAnimation* barkeeper = currentBarkeeperAnimation.Get();
    if (!boss) {
        co_await platform::WaitForSeconds{1.3f};
        co_return;
    }
    // Room for the merchant: the boss steps aside, or the barkeeper when it stands in front.
    platform::SkeletonAnimation* aside = barkeeper ? barkeeper : boss;
    platform::Tween::LocalMoveX(aside, kMerchantAsideX, kMerchantMoveSeconds)
        .SetEase(platform::Ease::InOutSine);
    // Sets the depth for the visit: stall 5, boss 7, barkeeper 8, merchant 9 in front.
    boss->sortingOrder = 7;
    if (barkeeper) {
        barkeeper->sortingOrder = 8;
    }
    if (tavernUIAnchor) {
        platform::SceneObject* stall = MakeStall(*tavernUIAnchor);
        stall->localPosition = {0, kStallAboveY, 0};
        // Kept so that CoRemoveLurchi can lift the stall out of view and destroy it.
        merchantBg = stall;
        platform::Tween::LocalMoveY(stall, kStallY, kMerchantMoveSeconds)
            .SetEase(platform::Ease::InOutSine);
    }
    platform::SkeletonAnimation* merchant = LoadAnimation(Name::LurchiAnimation);
    currentMerchantAnimation = merchant;
    if (merchant) {
        merchant->SetParent(animationUIAnchor);
        // Starts below the table and rises to y 0 in the same second in which the stall comes
        // down, so both arrive together.
        merchant->localPosition = {0, kMerchantBelowY, 0};
        merchant->sortingOrder = 9;
        merchant->localScale = {0.7f, 0.7f, 1};
        if (GetCurrentTavernName() == Tavern::TavernName::TheGnarledRoot) {
            SetGlowMaterial(merchant);
        }
        // Needs currentMerchantAnimation, which was set above; before that the routine would find
        // no figure and play nothing.
        StartRoutine(CoPlayMerchantAnimation(BossAnimationType::idle));
        // The goods are children of the merchant and rise with it. Their own lift ends after 1.5
        // seconds, slightly later than the wait that ends this routine.
        merchant->CreateChild<LurchiItemAnimation>()->Display();
        platform::Tween::LocalMoveY(merchant, 0, kMerchantMoveSeconds)
            .SetEase(platform::Ease::InOutSine);
    }
    co_await platform::WaitForSeconds{1.3f};
}

platform::Routine TavernCharacterAnimationController::CoPlayMerchantAnimation(
    BossAnimationType animationType) {
    platform::SkeletonAnimation* merchant = currentMerchantAnimation.Get();
    // Other types do nothing but give up a frame.
    if (animationType == BossAnimationType::idle && merchant) {
        ClearAnimation(merchant);
        merchant->state().timeScale = 1;
        int track = 0;
        for (const char* idle : {"idle", "eyesBlink", "eyesIdle", "mouthIdle", "handsIdle"}) {
            merchant->state().SetAnimation(track++, idle, true);
        }
    }
    co_await platform::NextFrame{};
}

// Undoes CoSpawnLurchi in a fixed order: figures and stall leave the view, the music changes back,
// then the figure, the stall and the atlas are released, and the view returns to the table.
platform::Routine TavernCharacterAnimationController::CoRemoveLurchi() {
    platform::SkeletonAnimation* boss = currentBossAnimation.Get();
    platform::SkeletonAnimation* barkeeper = currentBarkeeperAnimation.Get();
    // The same choice as on arrival: the barkeeper if there is one, else the boss, and nobody
    // without a boss. The two must agree, or a figure would stay at x 625.
    platform::SkeletonAnimation* returning = boss ? (barkeeper ? barkeeper : boss) : nullptr;
    if (returning) {
        if (platform::SkeletonAnimation* merchant = currentMerchantAnimation.Get()) {
            platform::Tween::LocalMoveY(merchant, kMerchantBelowY, kMerchantMoveSeconds)
                .SetEase(platform::Ease::InOutSine);
        }
        if (platform::SceneObject* stall = merchantBg.Get()) {
            platform::Tween::LocalMoveY(stall, kStallAboveY, kMerchantMoveSeconds)
                .SetEase(platform::Ease::InOutSine);
        }
        platform::Tween::LocalMoveX(returning, 0, kMerchantMoveSeconds)
            .SetEase(platform::Ease::InOutSine);
        // In front of the merchant's 9, so the returning figure covers the merchant while it
        // sinks.
        returning->sortingOrder = 10;
    }
    // Longer than the one-second moves, so nothing is removed while it can still be seen.
    co_await platform::WaitForSeconds{1.2f};
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::TraderMusic);
        audio->PlayMusicEvent(AudioManager::MusicEvent::TavernAmbience, true);
        // Sets full volume outright; the level from before the visit isn't stored anywhere.
        audio->ChangeVolumeForMusicEvent(Theme(), 1);
    }
    if (CharacterAnimationManager* manager = CharacterAnimationManager::Instance()) {
        co_await manager->CoClearCharacterAnimations("LurchiAnimation");
    }
    if (platform::SceneObject* stall = merchantBg.Get()) {
        // Destroyed after it has left the view, and the reference is then reset so that the next
        // visit starts without a stall.
        platform::Destroy(stall);
    }
    merchantBg = {};
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        // Comes after the merchant and the stall are cleared away, because the stall and the goods
        // take their pictures from this atlas. It isn't awaited, so the pan back doesn't depend on
        // it.
        atlases->StartRoutine(atlases->CoUnloadAtlasByName("MerchantAtlas"));
    }
    // The figure has been cleared already. A leftover entry would make CoClearCharacters clear it
    // again, and repeated visits would pile entries up.
    std::erase_if(currentActiveAnimations, [](const AnimationData& entry) {
        return entry.tavernCharacterAnimationName == Name::LurchiAnimation;
    });
    co_await CoToggleCameraPan(true);
}
