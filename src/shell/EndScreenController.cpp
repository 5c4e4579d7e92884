/*
 * Builds the end-of-run scene out of sprites and slots and plays it as a chain of routines.
 * CoOpening seats the beaten bosses, then CoCoinAnimation lets the sack spit coins,
 * CoGnomiAnimation collects them into a running total and CoMugAnimation drops the mugs and
 * unlocks the continue button. Each of these starts the next one as its last or nearly last act,
 * so a routine that stopped early would leave the player without a way out. The routines share the
 * objects made in BuildScene, the list of spawned coins, and the gold and bosses read from the run
 * or from a preview.
 */
#include "shell/EndScreenController.h"

#include <algorithm>
#include <string>

#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "data/TavernData.h"
#include "platform/Button.h"
#include "platform/CosmeticRandom.h"
#include "platform/Log.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/EndScreenArt.h"
#include "shell/EndScreenCoinAnimation.h"
#include "shell/EndScreenNotificationController.h"
#include "shell/GnomiMainAnimationController.h"
#include "shell/HoerniBearthAnimationController.h"
#include "shell/LoadManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "shell/MugSplashController.h"
#include "shell/TrumpetAnimationController.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

using namespace menu_widgets;
using platform::CosmeticRandom;
using platform::Tween;
using platform::Vector3;
using Seat = end_screen_seating::Seat;

namespace {

constexpr platform::Color kGold{1.0f, 0.84f, 0.30f, 1};
constexpr platform::Color kDust{0.78f, 0.66f, 0.48f, 0.9f};
constexpr platform::Color kSparkle{1.0f, 0.93f, 0.55f, 1};
// Where the mugs land on the table top, for each mug level.
const std::vector<std::vector<Vector3>> kMugPositions{
    {{-250, -40, 0}, {250, -40, 0}},
    {{-420, -60, 0}, {-150, -20, 0}, {150, -20, 0}, {420, -60, 0}},
    {{-480, -70, 0}, {-300, -20, 0}, {-110, -50, 0}, {110, -50, 0}, {300, -20, 0}, {480, -70, 0}},
    {{-500, -80, 0},
     {-360, -20, 0},
     {-220, -70, 0},
     {-75, -20, 0},
     {75, -70, 0},
     {220, -20, 0},
     {360, -70, 0},
     {500, -20, 0}},
};

// An empty object that only marks a place. Figures, coins and mugs are parented to it later, so
// they follow when the table is moved.
platform::SceneObject* MakeSlot(platform::SceneObject& parent, const char* name, Vector3 at) {
    auto* slot = parent.CreateChild<platform::SceneObject>(name);
    slot->localPosition = at;
    return slot;
}

// The parts are laid out for a trumpet facing right and mirrored through the sign in side: facing
// left, the bell sits at -230 and the mouthpiece at 220, and the tilt becomes -12 degrees. The
// parts hang under one object, so that moving it moves the whole trumpet.
platform::SceneObject* MakeTrumpet(platform::SceneObject& parent, const char* name, float height,
                                   bool facesRight) {
    auto* trumpet = parent.CreateChild<platform::SceneObject>(name);
    trumpet->localPosition = {0, height, 0};
    const float side = facesRight ? 1.0f : -1.0f;
    constexpr platform::Color brass{0.93f, 0.74f, 0.25f, 1};
    MakeSprite(*trumpet, "tube", {0, 0, 0}, {420, 34}, brass, 90);
    MakeSprite(*trumpet, "bell", {side * 230, 0, 0}, {70, 150}, brass, 90);
    MakeSprite(*trumpet, "mouthpiece", {-side * 220, 0, 0}, {40, 50}, {0.75f, 0.55f, 0.18f, 1}, 90);
    MakeSprite(*trumpet, "valves", {-side * 40, 34, 0}, {120, 34}, {0.80f, 0.60f, 0.20f, 1}, 91);
    MakeSprite(*trumpet, "banner", {0, -70, 0}, {220, 110}, {0.65f, 0.12f, 0.12f, 1}, 89);
    trumpet->localRotation = facesRight ? 12.0f : -12.0f;
    return trumpet;
}

// The emitter is a child of the trumpet and so travels with it. Its end colour keeps the same red,
// green and blue with alpha 0, which makes the pieces fade out without a change of hue. Order 92
// puts them in front of the trumpet's own parts, which use 89 to 91.
platform::ParticleEmitter* MakeConfetti(platform::SceneObject& parent, Vector3 at, float direction,
                                        platform::Color color) {
    auto* emitter = parent.CreateChild<platform::ParticleEmitter>("trumpetParticles");
    emitter->localPosition = at;
    emitter->direction = direction;
    emitter->spread = 50;
    emitter->speed = 700;
    emitter->gravity = 500;
    emitter->rate = 70;
    emitter->lifetime = 1.4f;
    emitter->size = 22;
    emitter->startColor = color;
    emitter->endColor = {color.r, color.g, color.b, 0};
    emitter->sortingOrder = 92;
    return emitter;
}

}  // namespace

void EndScreenController::Open() {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("EndScene", 350);
    }
}

// Stores made-up results that RunGold and RunBosses prefer over the real run. The scene is not
// opened here; that waits for OpenPreviewIfAsked.
void EndScreenController::RequestPreview(int gold) {
    preview = Preview{gold,
                      {Boss::SleepySlime, Boss::GoblinKing, Boss::SkeletonKing, Boss::OgreKing,
                       Boss::IceQueen, Boss::RevengeBoss, Boss::VampireBoss}};
    previewPending = true;
}

void EndScreenController::OpenPreviewIfAsked() {
    if (previewPending) {
        // Cleared before opening, so one request opens the scene once. The preview itself stays
        // set, because the scene reads it only later, while its routines run.
        previewPending = false;
        Open();
    }
}

// A missing manager or deck counts as no gold. The value is read twice in a sequence, for the
// coins and again for the mug level, so it must not change in between if the two are to agree.
int EndScreenController::RunGold() {
    if (preview) {
        return preview->gold;
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const int gold =
        progress && progress->currentPlayerDeck ? progress->currentPlayerDeck->gold : 0;
    if (gold < 0) {
        platform::Log::Warning("the run's gold is negative ({}); no coins are shown", gold);
        return 0;
    }
    return gold;
}

// Without a run in progress the list is empty, and the scene then plays with no bosses at the
// table.
std::vector<EndScreenController::Boss> EndScreenController::RunBosses() {
    if (preview) {
        return preview->bosses;
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentTaverns) {
        return {};
    }
    return end_screen_seating::DefeatedBosses(progress->currentTaverns->taverns);
}

EndScreenController::EndScreenController() : platform::SceneObject("EndScreenController") {
    // The random choice is kept as a callable and handed to SeatBosses, so the seating code does
    // not depend on a particular random source.
    pick = [](int count) { return CosmeticRandom::Range(0, count); };
}

void EndScreenController::Awake() {
    // The layout is drawn in the reference units of the screen's height.
    localScale = Vector3{1, 1, 1} * (UIUtility::viewHeight / UIUtility::GetScreenHeight());
    // The scene is built here, ahead of Start, because CoOpening uses the sack, the trumpets, the
    // button and the slots without null checks.
    BuildScene();
}

// Nearly everything hangs under cameraAnchor, since the shake effects move that one object and the
// picture must move as a whole. The sorting orders decide what covers what: wall -20, table 5,
// sack 12, gnome 70, trumpets around 90.
void EndScreenController::BuildScene() {
    cameraAnchor = CreateChild<platform::SceneObject>("cameraAnchor");
    MakeSprite(*cameraAnchor, "wall", {0, 0, 0}, {3000, 3400}, {0.20f, 0.12f, 0.08f, 1}, -20);
    MakeSprite(*cameraAnchor, "wallBeam", {0, 760, 0}, {3000, 60}, {0.30f, 0.18f, 0.10f, 1}, -19);
    MakeSprite(*cameraAnchor, "floor", {0, -1150, 0}, {3000, 900}, {0.14f, 0.09f, 0.06f, 1}, -18);

    table = cameraAnchor->CreateChild<platform::SceneObject>("table");
    table->localPosition = {0, -260, 0};
    MakeSprite(*table, "tableTop", {0, -150, 0}, {1240, 330}, {0.52f, 0.33f, 0.17f, 1}, 5);
    MakeSprite(*table, "tableEdge", {0, -330, 0}, {1260, 40}, {0.38f, 0.23f, 0.11f, 1}, 5);
    MakeSprite(*table, "tableFront", {0, -470, 0}, {1180, 250}, {0.30f, 0.18f, 0.09f, 1}, 5);
    slotLBack = MakeSlot(*table, "slotLBack", {-410, -40, 0});
    slotCBack = MakeSlot(*table, "slotCBack", {0, 10, 0});
    slotRBack = MakeSlot(*table, "slotRBack", {410, -40, 0});
    batSlot = MakeSlot(*table, "batSlot", {130, 40, 0});
    slotLFront = MakeSlot(*table, "slotLFront", {-520, -600, 0});
    impSlot = MakeSlot(*table, "impSlot", {500, -640, 0});
    hoerniSlot = MakeSlot(*table, "hoerniSlot", {-300, -760, 0});
    coinAnchor = MakeSlot(*table, "coinAnchor", {60, -30, 0});
    // Makes one list of slots for each mug level, in the order of the levels, because
    // CoMugAnimation uses the level as the index. Levels 0 to 3 give 2, 4, 6 and 8 mugs.
    for (const auto& positions : kMugPositions) {
        std::vector<platform::SceneObject*> slots;
        for (const Vector3& at : positions) {
            slots.push_back(MakeSlot(*table, "mugSlot", at));
        }
        levelSlots.push_back(slots);
    }
    gnomiSlot = MakeSlot(*table, "gnomiSlot", {330, -800, 0});
    asselAnchor = MakeSlot(*cameraAnchor, "asselAnchor", {-470, -1000, 0});

    coinSack = coinAnchor->CreateChild<platform::SkeletonAnimation>(
        "coinSack", end_screen_art::CoinSackFigure());
    coinSack->localPosition = {0, -40, 0};
    coinSack->sortingOrder = 12;
    // The dust is only configured here. It is played when the sack hits the table and once more
    // when the sack leaves.
    coinSackParticle = coinAnchor->CreateChild<platform::ParticleEmitter>("coinSackParticle");
    coinSackParticle->localPosition = {0, -30, 0};
    coinSackParticle->spread = 160;
    coinSackParticle->speed = 260;
    coinSackParticle->rate = 90;
    coinSackParticle->lifetime = 0.7f;
    coinSackParticle->size = 30;
    coinSackParticle->startColor = kDust;
    coinSackParticle->endColor = {kDust.r, kDust.g, kDust.b, 0};
    coinSackParticle->sortingOrder = 13;

    // The controller's fields have to be filled before CoOpening calls Setup on it. Both lists
    // keep the left trumpet first, so the same index means the same side in each.
    trumpetAnimationController = cameraAnchor->CreateChild<TrumpetAnimationController>();
    trumpetAnimationController->cameraAnchor = cameraAnchor;
    trumpetAnimationController->trumpetL =
        MakeTrumpet(*trumpetAnimationController, "trumpetL", 640, true);
    trumpetAnimationController->trumpetR =
        MakeTrumpet(*trumpetAnimationController, "trumpetR", 590, false);
    trumpetAnimationController->trumpets = {trumpetAnimationController->trumpetL,
                                            trumpetAnimationController->trumpetR};
    // The emitters sit at the outer end of each bell: its centre is 230 from the middle and it is
    // 70 wide, so it ends at 265. The directions mirror each other about the vertical, 180 - 40 =
    // 140.
    trumpetAnimationController->trumpetParticles = {
        MakeConfetti(*trumpetAnimationController->trumpetL, {260, 0, 0}, 40, kSparkle),
        MakeConfetti(*trumpetAnimationController->trumpetR, {-260, 0, 0}, 140,
                     {0.9f, 0.35f, 0.30f, 1})};

    // Two swords share one centre and lean opposite ways, which makes them cross. Order 60 keeps
    // them behind the gold total at 62.
    for (float degrees : {35.0f, -35.0f}) {
        platform::Sprite* sword = MakeSprite(*cameraAnchor, "sword", {0, 880, 0}, {36, 520},
                                             {0.82f, 0.84f, 0.88f, 1}, 60);
        sword->localRotation = degrees;
        swords.push_back(sword);
    }
    // Starts empty and is first written when a coin is collected, so a run without gold shows no
    // number.
    goldText = MakeText(*cameraAnchor, "goldText", {0, 880, 0}, 96, 62, "", kGold);
    goldText->bold = true;
    continueText = MakeText(*cameraAnchor, "continueText", {0, -1020, 0}, 56, 96);
    // An invisible button as large as the wall, so a tap anywhere on the picture continues. It is
    // a child of the controller and not of cameraAnchor, which keeps it still while the picture
    // shakes.
    continueButton = MakeButton(*this, "continueButton", {0, 0, 0}, {3000, 3400}, "", 10, 95,
                                [this] { Close(); });
    continueButton->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
}

void EndScreenController::Start() {
    UIUtility::FitCamera();
    StartRoutine(CoOpening(), "CoOpening");
}

platform::SceneObject* EndScreenController::SlotOf(Seat seat) const {
    switch (seat) {
        case Seat::hoerniSlot:
            return hoerniSlot;
        case Seat::impSlot:
            return impSlot;
        case Seat::batSlot:
            return batSlot;
        case Seat::slotLBack:
            return slotLBack;
        case Seat::slotLFront:
            return slotLFront;
        case Seat::slotRBack:
            return slotRBack;
        case Seat::slotCBack:
            return slotCBack;
    }
    // Reached only by a value that no case above names; the caller still gets a usable slot.
    return hoerniSlot;
}

// Returns null when there is no figure manager or it has no such figure, so callers must check.
// Only figures that were found are noted in currentActiveAnimations.
platform::SkeletonAnimation* EndScreenController::LoadAnimation(AnimationName animationName) {
    CharacterAnimationManager* figures = CharacterAnimationManager::Instance();
    platform::SkeletonAnimation* animation =
        figures ? figures->GetTavernCharacterAnimationByName(animationName) : nullptr;
    platform::Log::Message("Loaded Animation: {}", platform::EnumName(animationName));
    if (animation) {
        currentActiveAnimations.push_back({animationName, platform::ObjectRef(animation)});
    }
    return animation;
}

platform::SkeletonAnimation* EndScreenController::GetBossAnimation(Boss boss) {
    return LoadAnimation(TavernCharacterAnimationController::BossCharacter(boss));
}

void EndScreenController::ClearAnimation(platform::SkeletonAnimation* animation) {
    TavernCharacterAnimationController::ClearAnimation(animation);
}

// The place of a name in its list is the track it plays on. The spelling differs between figures,
// for example "eyesBlink" and "eyeBlink" or "idle" and "Idle", so names cannot be copied from one
// list to another unchecked. The lists are static, which keeps the returned reference valid after
// the call.
const std::vector<const char*>& EndScreenController::IdleTracks(Boss boss) {
    static const std::vector<const char*> sleepySlime{"bodyIdle",  "eyesBlink", "eyesIdle",
                                                      "mouthIdle", "headIdle",  "browIdle"};
    static const std::vector<const char*> goblin{"bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle",
                                                 "shudder"};
    static const std::vector<const char*> skeleton{"idle", "eyesBlink", "eyesIdle", "mouthIdle",
                                                   "asselIdle"};
    static const std::vector<const char*> ghoul{"idle", "eyeBlink", "eyeIdle", "jawIdle"};
    static const std::vector<const char*> lich{"idle", "eyeBlink", "eyesIdle", "mouthIdle"};
    static const std::vector<const char*> ogre{"Idle", "eyeBlink", "eyeIdle", "mouthIdle",
                                               "handLIdle"};
    static const std::vector<const char*> ice{"Idle", "eyesBlink", "mouthIdle"};
    static const std::vector<const char*> revenge{"Idle", "eyesBlink", "eyesIdle", "mouthIdle"};
    static const std::vector<const char*> vampire{"idle",      "eyesBlink", "eyesIdle",
                                                  "mouthIdle", "earsIdle",  "spitIdle"};
    static const std::vector<const char*> bigSlime{
        "bodyIdle", "eyesBlink", "eyesIdle", "mouthIdle", "pathDrop", "slimeDrop", "slimeDropLT"};
    switch (boss) {
        case Boss::SleepySlime:
            return sleepySlime;
        case Boss::GoblinKing:
            return goblin;
        case Boss::SkeletonKing:
            return skeleton;
        case Boss::GhoulKing:
            return ghoul;
        case Boss::LichKing:
            return lich;
        case Boss::OgreKing:
            return ogre;
        case Boss::IceQueen:
            return ice;
        case Boss::RevengeBoss:
            return revenge;
        case Boss::VampireBoss:
            return vampire;
        case Boss::BigSlime:
            return bigSlime;
    }
    return bigSlime;
}

// Despite its prefix this is a plain function that finishes at once. It clears the figure and then
// loops one animation on each track, all at the same time: the goblin gets bodyIdle on track 0 up
// to shudder on track 4.
void EndScreenController::CoPlayBossAnimation(Boss boss, platform::SkeletonAnimation* animation) {
    platform::Log::Message("Play Animation: idle -> {}", platform::EnumName(boss));
    if (!animation) {
        return;
    }
    ClearAnimation(animation);
    animation->state().timeScale = 1;
    const auto& tracks = IdleTracks(boss);
    for (std::size_t track = 0; track < tracks.size(); ++track) {
        animation->state().SetAnimation(static_cast<int>(track), tracks[track], true);
    }
}

// The limits are tested from the top down, so the first match is the highest level reached: 25
// gold fails 36 and 26 but passes 16 and gives level 1. Negative or zero gold gives level 0, which
// still has mugs.
int EndScreenController::MugLevel(int gold) {
    if (gold >= 36) {
        return 3;
    }
    if (gold >= 26) {
        return 2;
    }
    if (gold >= 16) {
        return 1;
    }
    return 0;
}

// Whole-number division: one coin takes 5 seconds, two take 2 each, three to five take 1 each, and
// six or more give 0. CoGnomiAnimation reads 0 as one frame per coin. The check also avoids
// dividing by zero when there are no coins.
int EndScreenController::SecondsPerCoin(int coinCount) {
    return coinCount > 0 ? 5 / coinCount : 0;
}

// Splits the gold over at most kMaxDrawnCoins coins so that the worths add up to exactly the gold.
// Up to that limit each coin is worth 1. If the limit were 50, 120 gold would give 50 coins of 2
// with 20 left over, so 20 coins become 3 and 30 stay 2: 60 + 60 = 120.
std::vector<int> EndScreenController::CoinWorths(int gold) {
    if (gold <= 0) {
        return {};
    }
    const int coins = std::min(gold, kMaxDrawnCoins);
    std::vector<int> worths(static_cast<std::size_t>(coins), gold / coins);
    // The remainder is always smaller than the number of coins, so the index stays in range and no
    // coin gets more than one extra piece.
    for (int i = 0; i < gold % coins; ++i) {
        ++worths[static_cast<std::size_t>(i)];
    }
    return worths;
}

platform::Routine EndScreenController::CoOpening() {
    co_await platform::NextFrame{};
    using Music = AudioManager::MusicEvent;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayMusicEvent(Music::TavernAmbience, true);
        audio->PlayMusicEvent(Music::BarAmbience, true);
        audio->PlayMusicEvent(Music::GameEndCelebration, false);
    }
    // Hidden until CoCoinAnimation switches it on, just before it falls.
    coinSack->SetActive(false);
    trumpetAnimationController->Setup();
    // Locked until CoMugAnimation has dropped the last mug; Close checks the same flag.
    continueButton->interactable = false;
    // Moving the table also moves its slots, and with them the bosses, the sack, the mugs and the
    // gnome. The wall, trumpets and swords keep their places.
    if (UIUtility::GetScreenRatio() >= 1.9f) {
        table->localPosition.y -= UIUtility::GetScreenOffset();
    }
    for (platform::Sprite* sword : swords) {
        sword->SetAlpha(0);
    }
    continueText->SetAlpha(0);
    continueText->text = MenuText("button.taptocontinue");

    if (CharacterAnimationManager* figures = CharacterAnimationManager::Instance()) {
        if (platform::SkeletonAnimation* assel = figures->GetAsselAnimation()) {
            assel->SetParent(asselAnchor);
            assel->localPosition = {};
            assel->sortingOrder = 75;
            ClearAnimation(assel);
            assel->state().timeScale = 1;
            const char* tracks[] = {"idle", "eyesBlink", "EyesIdle", "mouthIdle", "FeatherIdle"};
            for (int track = 0; track < 5; ++track) {
                assel->state().SetAnimation(track, tracks[track], true);
            }
        }
    }

    seating = end_screen_seating::SeatBosses(RunBosses(), pick);
    for (const end_screen_seating::SeatedBoss& seated : seating) {
        platform::SkeletonAnimation* figure = GetBossAnimation(seated.boss);
        // A boss without a figure leaves its seat empty and the others are still placed.
        if (!figure) {
            continue;
        }
        figure->SetParent(SlotOf(seated.seat));
        // With a zero offset the figure stands exactly on its slot, wherever it was placed before.
        figure->localPosition = {};
        const float scale = end_screen_seating::ScaleOf(seated.boss);
        figure->localScale = {scale, scale, 1};
        figure->sortingOrder = seated.sortingOrder;
        CoPlayBossAnimation(seated.boss, figure);
        // The breath depends on the seat and not on the boss: whoever is placed here gets it. It
        // is a child of the figure it follows.
        if (seated.seat == Seat::hoerniSlot) {
            hoerniBreath = figure->CreateChild<HoerniBearthAnimationController>();
            hoerniBreath->hoerniAnim = figure;
        }
    }

    // The card runs beside the main sequence. It appears after 1 second and the coins start after
    // 4, whether or not the card has finished.
    StartRoutine(CoShowNotification(), "CoShowNotification");
    co_await platform::WaitForSeconds{4};
    StartRoutine(CoCoinAnimation(), "CoCoinAnimation");
}

platform::Routine EndScreenController::CoShowNotification() {
    co_await platform::WaitForSeconds{1};
    auto* card = cameraAnchor->CreateChild<EndScreenNotificationController>();
    card->isDone = false;
    // Started on the card itself and not on this controller, so the routine belongs to the object
    // it animates.
    card->StartRoutine(
        card->CoDisplay(MenuText("end.congratulations"),
                        TextUtility::GetTextWithIcons(MenuText("end.complete"), true),
                        cameraAnchor),
        "CoDisplay");
}

// Called for events inside the sack's animations; only "impact" matters here. It shakes the
// picture and lets the dust blow for a quarter of a second.
void EndScreenController::AnimationState_Event(platform::TrackEntry& entry,
                                               const platform::AnimationEvent& event) {
    (void)entry;
    if (event.name == "impact") {
        coinSackParticle->Play();
        StartRoutine(UIUtility::CoShake(10, 0.5f, cameraAnchor), "CoShake");
        // The emitter is passed as a parameter and not captured. Parameters are copied into the
        // routine's own frame, while a capture would live in the temporary lambda, which is gone
        // before the wait ends.
        StartRoutine(
            [](platform::ParticleEmitter* dust) -> platform::Routine {
                co_await platform::WaitForSeconds{0.25f};
                dust->Stop();
            }(coinSackParticle),
            "CoStopDust");
    }
}

platform::Routine EndScreenController::CoCoinAnimation() {
    coinSack->SetActive(true);
    coinSack->state().timeScale = 1;
    AudioManager::Play(AudioManager::SoundEvent::CoinSack);
    platform::TrackEntry* fall = coinSack->state().SetAnimation(0, "fall", false);
    // Set before the first wait below, so the handler is in place while the fall plays. It stays
    // set for the sack's later animations too.
    coinSack->state().onEvent = [this](platform::TrackEntry& entry,
                                       const platform::AnimationEvent& event) {
        AnimationState_Event(entry, event);
    };
    if (fall) {
        // The track is asked afresh on each check instead of keeping the entry returned above, so
        // no entry that the track has already dropped is read. An empty track also ends the wait.
        co_await platform::WaitUntil{[this] {
            const platform::TrackEntry* current = coinSack->state().GetCurrent(0);
            return !current || current->IsComplete();
        }};
    }
    coinSack->state().SetAnimation(0, "barf", true);

    // One coin for each worth, 0.1 to 0.3 seconds apart, so 20 coins take about 4 seconds. With no
    // gold the loop is skipped and the sequence still goes on to the gnome and the mugs.
    for (int worth : CoinWorths(RunGold())) {
        auto* coin = coinAnchor->CreateChild<EndScreenCoinAnimation>();
        // A small random offset keeps the coins from all starting on the same spot.
        coin->localPosition = {static_cast<float>(CosmeticRandom::Range(-10, 10)),
                               static_cast<float>(CosmeticRandom::Range(-10, 10)), 0};
        coin->worth = worth;
        AudioManager::Play(AudioManager::SoundEvent::CoinJump);
        coin->Display(true, 0);
        spawnedCoins.push_back(coin);
        end_screen_art::PlayBurst(coin->position(), 15, kSparkle, 14, 200);
        co_await platform::WaitForSeconds{CosmeticRandom::Range(0.1f, 0.3f)};
        StartRoutine(UIUtility::CoShake(3, 0.1f, cameraAnchor), "CoShake");
    }
    if (platform::TrackEntry* idle = coinSack->state().SetAnimation(0, "idle", true)) {
        idle->mixDuration = 0.2f;
    }
    StartRoutine(CoGnomiAnimation(spawnedCoins), "CoGnomiAnimation");
}

// Takes the list by value, so the routine owns its copy across its waits. The gnome may be null;
// each use of it is guarded, and the coins are then collected at the empty slot.
platform::Routine EndScreenController::CoGnomiAnimation(
    std::vector<EndScreenCoinAnimation*> coins) {
    CharacterAnimationManager* figures = CharacterAnimationManager::Instance();
    gnomi = figures ? figures->GetGnomiMainAnimation() : nullptr;
    if (gnomi) {
        gnomi->SetParent(gnomiSlot);
        // Starts beside its slot and slides to it in 1.5 seconds while it brightens, as if
        // stepping out of the dark.
        gnomi->localPosition = {-675, -187, 0};
        gnomi->localScale = {1, 1, 1};
        gnomi->sortingOrder = 70;
        ClearAnimation(gnomi);
        gnomi->state().timeScale = 1;
        const char* tracks[] = {"browsIdle", "eyeBlink", "eyesIdle", "mouthIdle", "idle"};
        // The names go on tracks 1 to 5, hence the index one lower: browsIdle on 1, idle on 5.
        // Nothing is set on track 0 here.
        for (int track = 1; track <= 5; ++track) {
            gnomi->state().SetAnimation(track, tracks[track - 1], true);
        }
        constexpr float dark = 10.0f / 255;
        gnomi->SetColor({dark, dark, dark, 1});
        platform::SkeletonAnimation* figure = gnomi;
        Tween::Value(
            50, 255, 1.5f,
            [figure](float value) {
                const float v = value / 255;
                figure->SetColor({v, v, v, 1});
            },
            figure)
            .SetEase("InOutSine");
        Tween::LocalMove(gnomi, {0, 0, 0}, 1.5f).SetEase("InOutSine");
    }
    AudioManager::Play(AudioManager::SoundEvent::GnomiSmug);
    // Longer than the 1.5 second slide, so the gnome has arrived before its position is read for
    // the collect point below. A shorter wait would aim the coins at a place it is still passing
    // through.
    co_await platform::WaitForSeconds{2};

    const int secondsPerCoin = SecondsPerCoin(static_cast<int>(coins.size()));
    const Vector3 collectPoint =
        (gnomi ? gnomi->position() : gnomiSlot->position()) + Vector3{0, 250, 0};
    for (EndScreenCoinAnimation* coin : coins) {
        const platform::ObjectRef<EndScreenCoinAnimation> ref(coin);
        // A coin that is gone is passed over, and its worth is not added to the total.
        if (!ref) {
            continue;
        }
        end_screen_art::PlayBurst(coin->position(), 15, kSparkle, 14, 200);
        // The coin rises a little while its shadow drops and fades, which makes it seem to lift
        // off the table.
        Tween::LocalMoveY(
            coin, coin->localPosition.y + static_cast<float>(CosmeticRandom::Range(5, 15)), 0.3f)
            .SetEase("OutSine");
        Tween::LocalMoveY(coin->shadowTransform,
                          coin->shadowTransform->localPosition.y -
                              static_cast<float>(CosmeticRandom::Range(5, 15)),
                          0.3f)
            .SetEase("OutSine");
        coin->sprite->sortingOrder = 26;
        Tween::Fade(coin->shadow, 0.3f, 0.2f);
        if (secondsPerCoin > 0) {
            co_await platform::WaitForSeconds{static_cast<float>(secondsPerCoin)};
        } else {
            co_await platform::NextFrame{};
        }
        // The coin may have been destroyed during the wait, so the reference is checked again
        // before the pointer is used.
        if (!ref) {
            continue;
        }
        // The coin shrinks away within 1 second while it flies. The loop does not wait for this:
        // the sound, the burst and the new total come as the coin sets off, and several coins can
        // be in the air together.
        Tween::Scale(coin, 0.0f, 1);
        coin->StartRoutine(coin->CoMovePathBetweenPositons(collectPoint),
                           "CoMovePathBetweenPositons");
        AudioManager::Play(AudioManager::SoundEvent::CoinFall);
        if (gnomi) {
            Tween::ShakeScale(gnomi, 0.1f, 0.05f, 1, 90, true);
        }
        StartRoutine(UIUtility::CoShake(3, 0.1f, cameraAnchor), "CoShake");
        end_screen_art::PlayBurst(collectPoint, 35, kSparkle, 16, 240);
        ++coinsCollected;
        // Adds the worth and not 1, so the total reaches the run's gold even when fewer coins than
        // gold pieces are drawn.
        goldCollected += coin->worth;
        goldText->text = std::to_string(goldCollected);
    }

    if (gnomi) {
        // Brings the gnome back to its exact size after the many small scale shakes.
        Tween::Scale(gnomi, Vector3{1, 1, 1}, 0.3f).SetEase("OutSine");
    }
    co_await platform::WaitForSeconds{0.8f};
    // The dust starts 0.3 seconds into the leaving animation and blows for 0.3 seconds.
    coinSack->state().SetAnimation(0, "leave", false);
    co_await platform::WaitForSeconds{0.3f};
    coinSackParticle->Play();
    AudioManager::Play(AudioManager::SoundEvent::Swoosh);
    co_await platform::WaitForSeconds{0.3f};
    coinSackParticle->Stop();
    co_await platform::WaitForSeconds{0.3f};
    // The gnome goes back to polishing its mug while the mugs fall.
    if (gnomi) {
        gnomiIdle = gnomiSlot->CreateChild<GnomiMainAnimationController>();
        gnomiIdle->gnomi = gnomi;
    }

    // The level comes from the run's gold and not from goldCollected, so a skipped coin cannot
    // lower it.
    StartRoutine(CoMugAnimation(MugLevel(RunGold())), "CoMugAnimation");
}

platform::Routine EndScreenController::CoMugAnimation(int level) {
    mugLevel = level;
    // A level without slots drops no mugs, but the code after this block still runs and unlocks
    // the button.
    if (level >= 0 && level < static_cast<int>(levelSlots.size())) {
        // Each mug gets its own layer, so overlapping mugs have a fixed order: the eight mugs of
        // level 3 use 12 to 19.
        int layer = 12;
        for (platform::SceneObject* slot : levelSlots[static_cast<std::size_t>(level)]) {
            auto* mug = slot->CreateChild<MugSplashController>();
            mug->cameraAnchor = cameraAnchor;
            mug->Display(layer);
            ++layer;
            ++mugsDropped;
            co_await platform::WaitForSeconds{CosmeticRandom::Range(0.1f, 0.3f)};
        }
    }
    co_await platform::WaitForSeconds{1};
    trumpetAnimationController->StartRoutine(trumpetAnimationController->CoDisplay(), "CoDisplay");
    // From here on a tap is accepted. The swords and the text take 1 second to fade in, so the
    // player can continue before they are fully visible.
    continueButton->interactable = true;
    for (platform::Sprite* sword : swords) {
        Tween::Fade(sword, 1, 1).SetEase("InOutSine");
    }
    Tween::Fade(continueText, 1, 1).SetEase("InOutSine");
    sequenceDone = true;
}

void EndScreenController::Close() {
    // Taps before the sequence is done are ignored, and so are further taps during the 1 second
    // wait in CoClose, which would otherwise load the main scene twice.
    if (isClosing || !continueButton->interactable) {
        return;
    }
    isClosing = true;
    StartRoutine(CoClose(), "CoClose");
}

// Stops the celebration music only; the two ambience events are not stopped here. The overlay gets
// 1 second before the scene changes, and the change uses the call without an overlay because one
// is already being shown. Without a load manager the scene is loaded directly after the same wait.
platform::Routine EndScreenController::CoClose() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(AudioManager::MusicEvent::GameEndCelebration);
    }
    LoadManager* loader = LoadManager::Instance();
    if (loader) {
        loader->StartRoutine(loader->CoDisplayLoadOverlayWithoutLoad(350, 1),
                             "CoDisplayLoadOverlayWithoutLoad");
    }
    co_await platform::WaitForSeconds{1};
    if (loader) {
        loader->LoadSceneWithoutOverlay("MainScene");
    } else {
        platform::SceneManager::Get().LoadSceneAsync("MainScene");
    }
}

// Must run before Open is used, and the name has to match the one passed there. The scene consists
// of the controller alone, which builds the rest in Awake.
void RegisterEndScene() {
    platform::SceneManager::Get().Register("EndScene", [](platform::SceneObject& root) {
        UIUtility::FitCamera();
        root.CreateChild<EndScreenController>();
    });
}
