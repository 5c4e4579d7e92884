/*
 * Dresses the flight that BouncingShard computes as a tooth with changing pictures, dust and
 * sound. OnSpawned puts a pooled tooth back into its starting state and has to run before a throw.
 * CoCheckBounce chooses direction and strength and hands them to the base class, whose loop calls
 * OnBounce at each landing. The list of pictures not yet shown is refilled on spawning and shrinks
 * by one per picture.
 */
#include "view/BossTooth.h"

#include <string>

#include "board/Card.h"
#include "platform/Ease.h"
#include "platform/ParticleEmitter.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/BoardFeedback.h"
#include "view/LayerManager.h"
#include "view/PathBend.h"
#include "view/PathParticleController.h"
#include "view/PathTrailController.h"

namespace {
// A tooth is heavier than a splinter of a lock and does not slide as far: with the game's
// impulses it jumps some three hundred units and lands within a card or two of its cell.
constexpr float kToothMass = 3;
constexpr float kToothDamping = 0.6f;
constexpr platform::Vector2 kToothSize{64, 64};
constexpr float kFadeSeconds = 1.0f;
}  // namespace

BossTooth::BossTooth() : BouncingShard("BossTooth", kToothMass, kToothDamping) {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = kToothSize;
    sprite = CreateChild<platform::Sprite>("sprite");
    sprite->size = kToothSize;
    // The base class scales the shadow through this pointer and skips the scaling while it is
    // null.
    shadowTransform = shadow;
    bounceParticle = CreateChild<platform::ParticleEmitter>("bounceParticle");
    bounceParticle->burst = 10;
    bounceParticle->rate = 0;
    bounceParticle->duration = 0.1f;
    bounceParticle->speed = 140;
    bounceParticle->spread = 160;
    bounceParticle->gravity = 300;
    bounceParticle->lifetime = 0.5f;
    bounceParticle->size = 9;
    bounceParticle->startColor = {0.95f, 0.92f, 0.80f, 0.9f};
    pathTrailController = CreateChild<PathTrailController>();
}

void BossTooth::OnSpawned() {
    // Ends a fade left over from CoRemove and makes the sprite opaque again, without which a
    // reused tooth would come back invisible.
    ResetForThrow();
    int order = 0;
    if (GameBoardState* game = GameBoardState::Instance(); game && game->layerManager) {
        order = game->layerManager->GetNextHeighestSortingOrder();
    }
    shadow->sortingOrder = order;
    sprite->sortingOrder = order + 1;
    bounceParticle->sortingOrder = order + 1;
    bounceParticle->Stop(true);
    toothIndex = {0, 1, 2, 3, 4};
    ShowRandomUnseenImage();
}

// Needs at least one entry in toothIndex, because the pick is used as an index unchecked. With {0,
// 1, 2, 3, 4} and a pick of 2 it shows bossTooth2 and leaves {0, 1, 3, 4}, so no picture repeats
// before the next spawn.
void BossTooth::ShowRandomUnseenImage() {
    const int pick = RandomWhole(0, static_cast<int>(toothIndex.size()) - 1);
    currentToothImage = toothIndex[static_cast<std::size_t>(pick)];
    toothIndex.erase(toothIndex.begin() + pick);
    const platform::Texture* picture = nullptr;
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        picture = atlases->GetSpriteByNameFromAtlas("bossTooth" + std::to_string(currentToothImage),
                                                    "GameBgAtlas");
    }
    sprite->texture = picture;
    shadow->texture = picture;
}

platform::Routine BossTooth::CoCheckBounce(Card* card) {
    Throw how;
    const int column = card ? card->x : -1;
    // The coin is drawn only for the middle column; 51 of its 100 values, 50 to 100, send the
    // tooth right.
    const bool coinRight = column == 1 && RandomWhole(1, 100) >= 50;
    if (column == 0 || coinRight) {
        xDir = "right";
        how.xImpulse = static_cast<float>(RandomWhole(350, 549));
    } else if (column == 2 || column == 1) {
        xDir = "left";
        how.xImpulse = static_cast<float>(RandomWhole(-549, -350));
    }
    how.yImpulse = 2500;
    // A negative drop puts the first line above the starting point: -40 places it 40 units higher,
    // 39 places it 39 lower.
    how.firstLineDrop = static_cast<float>(RandomWhole(-40, 39));
    how.turnSeconds = 2.0f;
    how.bounceX = xDir == "left" ? -500 : 500;
    // The base class halves both bounce numbers after each landing, in whole numbers, so the
    // upward push runs 1500, 750, 375, 187, 93.
    how.bounceY = 1500;
    how.settledShadowY = -14;
    co_await CoThrowAndBounce(how);
}

void BossTooth::OnBounce() {
    // A throw has three to five bounces, but spawning leaves only four pictures for them, so a
    // fifth landing passes without sound, dust or a new picture.
    if (toothIndex.empty()) {
        return;
    }
    AudioManager::Play(AudioManager::SoundEvent::ToothBounce);
    ShowRandomUnseenImage();
    bounceParticle->Stop();
    bounceParticle->Play();
}

platform::Routine BossTooth::CoRemove() {
    bounceParticle->Stop();
    for (platform::Sprite* part : {sprite, shadow}) {
        platform::Tween::Fade(part, 0, kFadeSeconds).SetEase(platform::Ease::OutSine);
    }
    // The wait matches the fades above, which are not awaited themselves; an earlier return to the
    // pool would cut them short.
    co_await platform::WaitForSeconds{kFadeSeconds};
    BoardFeedback::ReturnToPool(this);
}

platform::Routine BossTooth::CoMovePathBetweenPositons(platform::Vector3 startPosition,
                                                       platform::Vector3 endPosition) {
    if (NearlyEqual(startPosition, endPosition)) {
        co_return;
    }
    const auto points = PathBend::Points(startPosition, endPosition,
                                         PathBend::SideAxisOf(startPosition, endPosition),
                                         PathBend::Kind::positions);
    platform::Tween::Path(this, points, 1.0f, platform::PathType::CatmullRom)
        .SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{1.0f};
}

float BossTooth::angle360(platform::Vector3 from, platform::Vector3 to, platform::Vector3 right) {
    return PathBend::angle360(from, to, right);
}

void BossTooth::Display(Card* /*card*/) {}
