/*
 * Animates a roll that uncovers and covers the equipment grid by moving one anchor between two
 * layout heights. PlaceOver must run first, since it sets the scale and area from which the
 * picture, the smoke and the mask take their sizes. The open and close routines tween the anchor
 * and swap the roll's picture at timed steps, while Update stretches the mask from the grid's
 * bottom edge up to wherever the anchor stands.
 */
#include "equipment/PlayerEquipmentInventoryRollAnimation.h"

#include <algorithm>

#include "equipment/EquipmentMenuController.h"
#include "equipment/EquipmentUIController.h"
#include "platform/Ease.h"
#include "platform/ParticleEmitter.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/UIUtility.h"

namespace {

constexpr const char* kAtlas = "GenericMenuAtlas";
// The roll's height over the grid's height.
constexpr float kRollShare = 0.28f;
// Dust puffs spread along the roll.
constexpr int kSmokePuffs = 5;

}  // namespace

PlayerEquipmentInventoryRollAnimation::PlayerEquipmentInventoryRollAnimation(
    EquipmentMenuController* menu)
    : platform::SceneObject("PlayerEquipmentInventoryRollAnimation"),
      equipmentMenuController(menu) {
    rollSpace = CreateChild<platform::SceneObject>("rollSpace");
    // The mask is a sibling of the anchor rather than its child, so it does not travel with the
    // roll; Update places it instead.
    depthMask = rollSpace->CreateChild<platform::Sprite>("depthMask");
    depthMask->SetColor({0.13f, 0.10f, 0.09f, 1});
    rollAnchor = rollSpace->CreateChild<platform::SceneObject>("rollAnchor");
    roll = rollAnchor->CreateChild<platform::Sprite>("roll");
    rollSmoke = rollAnchor->CreateChild<platform::SceneObject>("rollSmoke");
    // Size and speed are left out here because they depend on the grid's area; PlaySmoke sets them
    // before each burst.
    for (int i = 0; i < kSmokePuffs; ++i) {
        auto* puff = rollSmoke->CreateChild<platform::ParticleEmitter>("smokePuff");
        puff->rate = 0;
        puff->duration = 0.05f;
        puff->burst = 7;
        puff->lifetime = 0.7f;
        puff->direction = 270;
        puff->spread = 160;
        puff->gravity = -40;
        puff->startColor = {0.85f, 0.80f, 0.70f, 0.45f};
        puff->endColor = {0.85f, 0.80f, 0.70f, 0};
        smokePuffs.push_back(puff);
    }
}

void PlayerEquipmentInventoryRollAnimation::PlaceOver(platform::Vector3 centre,
                                                      platform::Vector2 size) {
    localPosition = centre;
    areaSize = size;
    // The layout is 1993 units high, so a grid 996.5 high gives a scale of 0.5.
    scale = size.y / (topHeight - bottomHeight);
    rollSpace->localScale = {scale, scale, 1};
    // Puts topHeight on the area's upper edge. With a height of 996.5 the offset is 498.25 - 459 =
    // 39.25, and bottomHeight lands at 39.25 - 537.5 = -498.25, the lower edge.
    rollSpace->localPosition = {0, size.y / 2 - topHeight * scale, 0};
    rollAnchor->localPosition = {0, topHeight, 0};
    depthMask->SetActive(true);
    roll->SetActive(true);
    ShowRoll("playerInventoryRoll0", 80);
    // Sizes the mask at once, after the anchor, area and scale it reads are set, instead of
    // leaving it to the next frame.
    Update();
}

// The y is the picture's offset from the anchor, not a height in the grid. The width is divided by
// the scale because the roll space multiplies it back, leaving the roll 24 menu units wider than
// the grid.
void PlayerEquipmentInventoryRollAnimation::ShowRoll(const char* spriteName, float y) {
    rollSprite = spriteName;
    roll->texture = AtlasManager::Sprite(spriteName, kAtlas);
    // The roll spans the grid's width; its height keeps the picture's proportions.
    const float width = (areaSize.x + 24) / scale;
    float height = areaSize.y * kRollShare / scale;
    // The share of the grid's height set above stands when there is no texture or its width is 0,
    // which would otherwise be a divisor.
    if (const platform::Texture* texture = roll->texture; texture && texture->width() > 0) {
        height =
            width * static_cast<float>(texture->height()) / static_cast<float>(texture->width());
    }
    roll->size = {width, height};
    roll->localPosition = {0, y, 0};
    // A missing sprite shows as a plain tan bar; white lets a found picture keep its own colours.
    if (!roll->texture) {
        roll->SetColor({0.78f, 0.66f, 0.46f, 1});
    } else {
        roll->SetColor(platform::Color::White());
    }
}

void PlayerEquipmentInventoryRollAnimation::PlaySmoke() {
    ++smokePlayed;
    // Soft puffs from under the roll's length, the width of a grid cell or so each (the
    // roll space is scaled onto the grid, so its units are the grid's over the scale).
    const float length = areaSize.x / scale;
    for (std::size_t i = 0; i < smokePuffs.size(); ++i) {
        platform::ParticleEmitter& puff = *smokePuffs[i];
        // Each puff sits in the middle of an equal part of the roll: five puffs get shares 0.1,
        // 0.3, 0.5, 0.7 and 0.9, so they run from -0.4 to 0.4 of the length.
        const float share = (static_cast<float>(i) + 0.5f) / static_cast<float>(smokePuffs.size());
        puff.localPosition = {(share - 0.5f) * length, 40, 0};
        puff.size = areaSize.y * 0.22f / scale;
        puff.speed = areaSize.y * 0.35f / scale;
        puff.Play();
    }
}

// Takes three layers from the given one up: mask, then roll, then dust.
void PlayerEquipmentInventoryRollAnimation::MoveToLayer(int layer) {
    depthMask->sortingOrder = layer;
    roll->sortingOrder = layer + 1;
    for (platform::ParticleEmitter* puff : smokePuffs) {
        puff->sortingOrder = layer + 2;
    }
}

void PlayerEquipmentInventoryRollAnimation::Update() {
    // The limits keep the mask inside the grid even if the anchor leaves its range. With the
    // anchor at 0 the mask is 1075 high and centred at -537.5.
    const float top = std::min(rollAnchor->localPosition.y, topHeight);
    const float height = std::max(0.0f, top - bottomHeight);
    depthMask->size = {areaSize.x / scale + 40, height};
    depthMask->localPosition = {0, (top + bottomHeight) / 2, 0};
}

platform::Routine PlayerEquipmentInventoryRollAnimation::CoOpenRoll() {
    AudioManager::Play(AudioManager::SoundEvent::PlayerInventoryOpened);
    EquipmentUIController* view =
        equipmentMenuController ? equipmentMenuController->equipmentUIController : nullptr;
    if (view) {
        view->ToogleZLayer(2);
    }
    co_await platform::WaitForSeconds{0.4f};
    // The move is not awaited. It starts at 0.4 s and lasts 1.2 s, so it ends at 1.6 s, just as
    // the three waits below run out and the roll is hidden; changing one duration means changing
    // the others.
    platform::Tween::LocalMoveY(rollAnchor, bottomHeight, 1.2f).SetEase(platform::Ease::OutSine);
    co_await platform::WaitForSeconds{0.4f};
    PlaySmoke();
    ShowRoll("playerInventoryRoll1", 80);
    co_await platform::WaitForSeconds{0.4f};
    ShowRoll("playerInventoryRoll2", 128);
    co_await platform::WaitForSeconds{0.4f};
    if (equipmentMenuController) {
        // The shake runs as the menu's own routine, so the roll is hidden without waiting for it.
        equipmentMenuController->StartRoutine(UIUtility::CoShake(8, 0.2f, equipmentMenuController));
    }
    depthMask->SetActive(false);
    roll->SetActive(false);
    if (view) {
        view->ToogleZLayer(-1);
    }
    co_await platform::NextFrame{};
}

// Plays the opening backwards from where the anchor stands. The waits add up to the tween's 1.0 s,
// and the roll and mask stay visible at the end, the closed state PlaceOver also sets up.
platform::Routine PlayerEquipmentInventoryRollAnimation::CoCloseRoll() {
    AudioManager::Play(AudioManager::SoundEvent::PlayerInventoryClosed);
    EquipmentUIController* view =
        equipmentMenuController ? equipmentMenuController->equipmentUIController : nullptr;
    if (view) {
        view->ToogleZLayer(2);
    }
    // CoOpenRoll switched both off when it finished.
    depthMask->SetActive(true);
    roll->SetActive(true);
    platform::Tween::LocalMoveY(rollAnchor, topHeight, 1.0f).SetEase(platform::Ease::InSine);
    co_await platform::WaitForSeconds{0.3f};
    ShowRoll("playerInventoryRoll1", 128);
    co_await platform::WaitForSeconds{0.3f};
    ShowRoll("playerInventoryRoll0", 80);
    co_await platform::WaitForSeconds{0.4f};
}
