#include "view/TableMarkerAnimationController.h"

#include <string>

#include "data/AssetPaths.h"
#include "platform/DissolveSprite.h"
#include "platform/Ease.h"
#include "platform/ParticleEmitter.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/TavernBGController.h"

namespace {

// The table under the board, from the display's top band down past the foot of the view (in
// the board's units), behind the portrait (17), the display (19) and the cards (25 and up) but
// in front of the tavern's counter and ceiling, which slide behind it.
constexpr platform::Vector2 kTableSize{1080, 1800};
constexpr float kTableTop = 405;
constexpr int kTableOrder = 13;
constexpr int kMarkerOrder = 14;
constexpr int kEmberOrder = 15;
constexpr float kMarkerSize = 300;
// The burnt mark at its darkest: the wood shows through it.
constexpr float kMarkerAlpha = 0.55f;
constexpr platform::Color kBareTable{0.20f, 0.13f, 0.08f, 1};
// Where the embers start, around the mark; they gather on it as it burns in.
constexpr platform::Vector3 kEmberStarts[] = {{-170, -120, 0}, {170, -120, 0}, {0, 170, 0}};
constexpr float kSoundAfter = 2;
constexpr float kEmberSeconds = 2.5f;

}  // namespace

TableMarkerAnimationController::TableMarkerAnimationController(std::int32_t number)
    : platform::SceneObject("TableMarkerAnimation" + std::to_string(number)),
      tavernNumber(number) {}

void TableMarkerAnimationController::Awake() {
    const std::string atlas = TavernBGController::AtlasName(tavernNumber);
    tableTop = CreateChild<platform::Sprite>("tableTop");
    tableTop->size = kTableSize;
    tableTop->localPosition = {0, kTableTop - kTableSize.y / 2, 0};
    tableTop->sortingOrder = kTableOrder;
    tableTop->texture = AtlasManager::Sprite("tableTop", atlas);
    if (!tableTop->texture) {
        tableTop->SetColor(kBareTable);
    }
    tableMarker = CreateChild<platform::Sprite>("marker");
    tableMarker->size = {kMarkerSize, kMarkerSize};
    tableMarker->sortingOrder = kMarkerOrder;
    tableMarker->texture = AtlasManager::Sprite("tableMarker", atlas);
    tableMarker->SetAlpha(0);
    markerBurn = tableMarker->CreateChild<platform::DissolveSprite>(tableMarker, "burn");
    markerBurn->noise =
        platform::NoiseMap::Load((ArtDirectory() / "Dissolve" / "noise0.png").string());
    markerBurn->SetColor({1, 1, 1, kMarkerAlpha});
    for (const platform::Vector3& start : kEmberStarts) {
        auto* embers = CreateChild<platform::ParticleEmitter>("embers");
        embers->localPosition = start;
        embers->sortingOrder = kEmberOrder;
        embers->rate = 26;
        embers->lifetime = 0.9f;
        embers->speed = 60;
        embers->spread = 180;
        embers->gravity = -40;
        embers->size = 9;
        embers->startColor = {1.0f, 0.72f, 0.30f, 1};
        embers->endColor = {0.9f, 0.25f, 0.08f, 0};
        embers->Stop(true);
        paritcles.push_back(embers);
    }
    // Burnt away until the tavern shows it.
    SetLevel(amount);
}

void TableMarkerAnimationController::SetLevel(float level) {
    amount = level;
    markerBurn->level = level;
}

platform::Routine TableMarkerAnimationController::CoDisplay(bool canPlayAnimation) {
    if (!canPlayAnimation) {
        SetLevel(0);
        co_await platform::NextFrame{};
        co_return;
    }
    platform::Tween::Value(
        amount, 0, speed, [this](float level) { SetLevel(level); }, this)
        .SetEase(platform::Ease::InOutSine);
    co_await platform::WaitForSeconds{kSoundAfter};
    AudioManager::Play(AudioManager::SoundEvent::FireIntro);
    for (platform::ParticleEmitter* embers : paritcles) {
        embers->Play();
        platform::Tween::LocalMove(embers, {0, 0, 0}, kEmberSeconds)
            .SetEase(platform::Ease::OutSine);
    }
    co_await platform::WaitForSeconds{kEmberSeconds};
    for (platform::ParticleEmitter* embers : paritcles) {
        embers->Stop();
    }
    co_await platform::NextFrame{};
}
