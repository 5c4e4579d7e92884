/*
 * Draws the hold icon from five sprites that are made once and then switched on and off, so one
 * pooled icon serves both variants. Spawning hides the variant parts, Display shows the sword or
 * the book with its sound, and Cancel silences both and gives the icon back to the pool.
 */
#include "view/TurnConfirmIconController.h"

#include "platform/ObjectPool.h"
#include "shell/AudioManager.h"

namespace {

platform::Sprite* MakePart(platform::SceneObject& icon, const char* partName, float size,
                           platform::Color color) {
    auto* part = icon.CreateChild<platform::Sprite>(partName);
    part->size = {size, size};
    part->SetColor(color);
    return part;
}

}  // namespace

TurnConfirmIconController::TurnConfirmIconController() : platform::SceneObject("TurnConfirmIcon") {
    ring = MakePart(*this, "Ring", 90, {1.0f, 1.0f, 1.0f, 0.35f});
    dot = MakePart(*this, "Dot", 24, {1.0f, 1.0f, 1.0f, 0.9f});
    tooltipBook = MakePart(*this, "TooltipBook", 56, {0.55f, 0.75f, 1.0f, 1.0f});
    tooltipSword = MakePart(*this, "TooltipSword", 56, {1.0f, 0.8f, 0.35f, 1.0f});
    swordParticles = MakePart(*this, "SwordParticles", 70, {1.0f, 0.6f, 0.2f, 0.4f});
    tooltipBook->SetActive(false);
    tooltipSword->SetActive(false);
    swordParticles->SetActive(false);
}

// A reused icon may come back with its last variant still on. The shown type keeps its old value
// until the next Display.
void TurnConfirmIconController::OnSpawned() {
    confirmAnimationPlayed = false;
    tooltipBook->SetActive(false);
    tooltipSword->SetActive(false);
    swordParticles->SetActive(false);
}

void TurnConfirmIconController::Display(ToolTipType toolTipType) {
    // Puts the parts at 301 and the particles at 302.
    MoveToLayer(300);
    // Both pictures go off first, so an icon displayed again with the other type does not show two
    // at once.
    tooltipBook->SetActive(false);
    tooltipSword->SetActive(false);
    shownType = toolTipType;
    if (toolTipType == ToolTipType::sword) {
        tooltipSword->SetActive(true);
        confirmAnimationPlayed = true;
        swordParticles->SetActive(true);
        AudioManager::Play(AudioManager::SoundEvent::TooltipSword);
    } else {
        tooltipBook->SetActive(true);
        AudioManager::Play(AudioManager::SoundEvent::TooltipBook);
    }
}

void TurnConfirmIconController::MoveToLayer(int layer) {
    sortingOrder = layer + 1;
    dot->sortingOrder = layer + 1;
    ring->sortingOrder = layer + 1;
    tooltipBook->sortingOrder = layer + 1;
    tooltipSword->sortingOrder = layer + 1;
    swordParticles->sortingOrder = layer + 2;
}

void TurnConfirmIconController::Cancel() {
    // An icon already back in the pool has nothing left to cancel.
    if (!platform::ObjectPool::Get("Game").IsSpawned(this)) {
        return;
    }
    StartRoutine(CoCancel());
}

platform::Routine TurnConfirmIconController::CoCancel() {
    if (AudioManager* audio = AudioManager::Instance()) {
        // Both sounds are stopped without asking which variant was shown.
        audio->StopSoundEvent(AudioManager::SoundEvent::TooltipBook);
        audio->StopSoundEvent(AudioManager::SoundEvent::TooltipSword);
    }
    // The icon goes back before the wait, so it is free in the same step. Nothing after the wait
    // may touch it, as it could already be in use again.
    platform::ObjectPool::Get("Game").Despawn(this);
    co_await platform::NextFrame{};
}
