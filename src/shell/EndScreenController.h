#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "data/Tavern.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "progression/TavernCharacterAnimationController.h"
#include "shell/EndScreenSeating.h"

namespace platform {
class Button;
class ParticleEmitter;
class SkeletonAnimation;
class Sprite;
class Text;
struct AnimationEvent;
struct TrackEntry;
}  // namespace platform

class EndScreenCoinAnimation;
class GnomiMainAnimationController;
class HoerniBearthAnimationController;
class TrumpetAnimationController;

// "EndScene", the celebration after a won run: the run's bosses sit at a tavern table, a coin
// sack spits out the run's gold, the barkeeper gnome collects it, mugs fall by how much was won
// and trumpets blow; then a tap leads back to the main screen. The whole sequence runs by
// itself from the moment the scene starts; nothing can be skipped.
class EndScreenController : public platform::SceneObject {
public:
    using AnimationName = TavernCharacterAnimationController::TavernCharacterAnimationName;
    using AnimationData = TavernCharacterAnimationController::AnimationData;
    using Boss = Tavern::TavernBossName;

    // More coins than this are not drawn one by one: each drawn coin then stands for several
    // gold pieces, and the gold counter still adds up to the run's gold exactly.
    static constexpr int kMaxDrawnCoins = 200;

    // Opens the end screen (from the result screen of a won run).
    static void Open();

    // A developer's look at the screen: a sample won run with this gold is shown instead of
    // the stored run, once the main screen is up.
    struct Preview {
        int gold = 0;
        std::vector<Boss> bosses;
    };
    static inline std::optional<Preview> preview;
    static inline bool previewPending = false;
    static void RequestPreview(int gold);
    // Opens the preview when one was asked for and not shown yet.
    static void OpenPreviewIfAsked();

    EndScreenController();
    void Awake() override;
    void Start() override;

    platform::SceneObject* cameraAnchor = nullptr;
    platform::SceneObject* table = nullptr;
    platform::SceneObject* hoerniSlot = nullptr;
    platform::SceneObject* batSlot = nullptr;
    platform::SceneObject* impSlot = nullptr;
    platform::SceneObject* slotLBack = nullptr;
    platform::SceneObject* slotLFront = nullptr;
    platform::SceneObject* slotRBack = nullptr;
    platform::SceneObject* slotCBack = nullptr;
    platform::SceneObject* gnomiSlot = nullptr;
    platform::SceneObject* asselAnchor = nullptr;
    std::vector<AnimationData> currentActiveAnimations;
    platform::SceneObject* coinAnchor = nullptr;
    std::vector<std::vector<platform::SceneObject*>> levelSlots;
    TrumpetAnimationController* trumpetAnimationController = nullptr;
    platform::Button* continueButton = nullptr;
    std::vector<platform::Sprite*> swords;
    platform::Text* continueText = nullptr;
    platform::Text* goldText = nullptr;
    platform::SkeletonAnimation* coinSack = nullptr;
    platform::ParticleEmitter* coinSackParticle = nullptr;
    HoerniBearthAnimationController* hoerniBreath = nullptr;
    GnomiMainAnimationController* gnomiIdle = nullptr;
    platform::SkeletonAnimation* gnomi = nullptr;

    // What the sequence reached, for whoever follows it.
    std::vector<end_screen_seating::SeatedBoss> seating;
    std::vector<EndScreenCoinAnimation*> spawnedCoins;
    int coinsCollected = 0;
    int goldCollected = 0;
    int mugLevel = -1;
    int mugsDropped = 0;
    bool sequenceDone = false;

    // The draw of the seating; the engine's random generator unless a test sets its own.
    end_screen_seating::Pick pick;

    // The seat object of a seat.
    platform::SceneObject* SlotOf(end_screen_seating::Seat seat) const;

    platform::SkeletonAnimation* LoadAnimation(AnimationName name);
    platform::SkeletonAnimation* GetBossAnimation(Boss boss);
    static void ClearAnimation(platform::SkeletonAnimation* animation);
    // The looping idle tracks of a boss at the table, by track.
    static const std::vector<const char*>& IdleTracks(Boss boss);
    void CoPlayBossAnimation(Boss boss, platform::SkeletonAnimation* animation);

    platform::Routine CoOpening();
    platform::Routine CoShowNotification();
    platform::Routine CoCoinAnimation();
    platform::Routine CoGnomiAnimation(std::vector<EndScreenCoinAnimation*> coins);
    platform::Routine CoMugAnimation(int level);
    void AnimationState_Event(platform::TrackEntry& entry, const platform::AnimationEvent& event);
    void Close();

    // The mug level of a gold total: 0 up to 15, 1 up to 25, 2 up to 35, 3 beyond.
    static int MugLevel(int gold);
    // Whole seconds the gnome waits per coin: 5 divided by the number of coins, rounded down.
    static int SecondsPerCoin(int coinCount);
    // How many gold pieces each drawn coin stands for, in spawn order; they add up to gold.
    static std::vector<int> CoinWorths(int gold);

private:
    void BuildScene();
    // The run's gold and beaten bosses (or the preview's).
    static int RunGold();
    static std::vector<Boss> RunBosses();
    platform::Routine CoClose();
    bool isClosing = false;
};

// Registers "EndScene" with the scene loader.
void RegisterEndScene();
