#include "view/CardUI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "platform/App.h"
#include "platform/EnumNames.h"
#include "platform/ObjectPool.h"
#include "platform/Renderer.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/LayerManager.h"

using platform::Color;
using platform::Ease;
using platform::Sprite;
using platform::Tween;
using platform::Vector3;
using IconType = CardStatusIcon::CardStatusIconType;

namespace {

constexpr Color kFaceBackground{0.10f, 0.09f, 0.09f, 1};
constexpr Color kBackBackground{0.36f, 0.13f, 0.11f, 1};
constexpr Color kBorderGrey{0xA2 / 255.0f, 0xA2 / 255.0f, 0xA2 / 255.0f, 1};
constexpr Color kBorderGold{1.0f, 0.80f, 0.25f, 1};
constexpr Color kShadow{0, 0, 0, 0.35f};
constexpr Color kHighlight{1.0f, 0.88f, 0.48f, 0};
constexpr Color kOverlay{0, 0, 0, 0};
constexpr Color kTextLight{0.96f, 0.93f, 0.86f, 1};
constexpr Color kHealthRed{0.78f, 0.14f, 0.16f, 1};
constexpr Color kDurabilitySteel{0.45f, 0.52f, 0.60f, 1};
constexpr Color kEnergyBlue{0.20f, 0.50f, 0.90f, 1};
constexpr Color kDamageStone{0.22f, 0.22f, 0.24f, 1};
constexpr Color kDamageRed{1.0f, 0.35f, 0.30f, 1};
constexpr Color kLockBrass{0.72f, 0.58f, 0.28f, 1};

constexpr float kHalfWidth = CardUI::cardSize.x / 2;
constexpr float kHalfHeight = CardUI::cardSize.y / 2;
constexpr float kIconSize = 32;
constexpr float kStatusIconSpacing = 26;
constexpr float kRaise = 50;
constexpr Vector3 kRaisedShadow{9, -15, 0};

// The picture area's colour tells the card's class at a glance.
Color ClassColor(Card::CardClass cardClass) {
    switch (cardClass) {
        case Card::CardClass::Monster:
            return {0.55f, 0.18f, 0.16f, 1};
        case Card::CardClass::Attack:
            return {0.62f, 0.36f, 0.14f, 1};
        case Card::CardClass::Defense:
            return {0.22f, 0.36f, 0.58f, 1};
        case Card::CardClass::Utility:
            return {0.26f, 0.50f, 0.32f, 1};
        case Card::CardClass::Treasure:
            return {0.78f, 0.62f, 0.20f, 1};
        case Card::CardClass::Player:
            return {0.40f, 0.30f, 0.55f, 1};
        case Card::CardClass::Obstacle:
            return {0.38f, 0.36f, 0.34f, 1};
        case Card::CardClass::Ally:
            return {0.24f, 0.52f, 0.52f, 1};
        case Card::CardClass::QuestItem:
            return {0.58f, 0.44f, 0.66f, 1};
        case Card::CardClass::All:
            break;
    }
    return {0.5f, 0.5f, 0.5f, 1};
}

// The frame: a white outline on a transparent middle, tinted by the border's colour. Made by
// the renderer of the running app; without one the border stays a plain (hidden) sprite.
const platform::Texture* FrameTexture() {
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    if (!renderer) {
        return nullptr;
    }
    constexpr int width = 70;
    constexpr int height = 95;
    constexpr int line = 3;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < line || y < line || x >= width - line || y >= height - line;
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
            rgba[at + 3] = edge ? 255 : 0;
        }
    }
    return renderer->CreateTexture("cardFrame", width, height, rgba);
}

Sprite* MakeSprite(platform::SceneObject& parent, const char* name, platform::Vector2 size,
                   Vector3 at, Color color) {
    auto* sprite = parent.CreateChild<Sprite>(name);
    sprite->size = size;
    sprite->localPosition = at;
    sprite->SetColor(color);
    return sprite;
}

platform::Text* MakeText(platform::SceneObject& parent, const char* name, float fontSize,
                         Vector3 at) {
    auto* text = parent.CreateChild<platform::Text>(name);
    text->fontSize = fontSize;
    text->localPosition = at;
    text->bold = true;
    text->SetColor(kTextLight);
    return text;
}

// Value cards of these classes count health; the others count durability or charges.
bool ShowsHeart(Card::CardClass cardClass) {
    return cardClass == Card::CardClass::Monster || cardClass == Card::CardClass::Obstacle ||
           cardClass == Card::CardClass::Ally || cardClass == Card::CardClass::Player;
}

void PlaySound(AudioManager::SoundEvent sound) {
    AudioManager::Play(sound);
}

void SpawnParticleIfKnown(const char* templateName, platform::SceneObject* at) {
    auto& pool = platform::ObjectPool::Get("Game");
    if (pool.HasTemplate(templateName)) {
        pool.Spawn(templateName, at);
    }
}

}  // namespace

CardUI::CardUI(Card* owner) : platform::SceneObject("CardUI"), card(owner) {
    cardShadow = MakeSprite(*this, "cardShadow", cardSize, shadowRestingPosition, kShadow);
    selectionHighlight = MakeSprite(*this, "selectionHighlight",
                                    cardSize + platform::Vector2{12, 12}, {}, kHighlight);
    cardBg = MakeSprite(*this, "cardBg", cardSize, {}, kBackBackground);
    cardImage = MakeSprite(*this, "cardImage", {cardSize.x - 14, cardSize.y * 0.52f}, {0, 11, 0},
                           ClassColor(Card::CardClass::All));
    nameText = MakeText(*this, "nameText", 15, {0, kHalfHeight - 17, 0});
    nameText->maxWidth = cardSize.x - 18;
    abilityText = MakeText(*this, "abilityText", 10, {0, -kHalfHeight + 39, 0});
    abilityText->bold = false;
    abilityText->wrapWidth = cardSize.x - 24;
    abilityText->maxWidth = cardSize.x - 20;
    border = MakeSprite(*this, "border", cardSize, {}, kBorderGrey);
    border->texture = FrameTexture();
    healthIcon = MakeSprite(*this, "healthIcon", {kIconSize, kIconSize},
                            {-kHalfWidth + 19, -kHalfHeight + 19, 0}, kHealthRed);
    healthText = MakeText(*this, "healthText", 22, healthIcon->localPosition);
    energyIcon = MakeSprite(*this, "energyIcon", {kIconSize, kIconSize},
                            {kHalfWidth - 19, -kHalfHeight + 19, 0}, kEnergyBlue);
    energyText = MakeText(*this, "energyText", 22, energyIcon->localPosition);
    const std::array<Vector3, 4> lockPositions{
        {{0, kHalfHeight, 0}, {kHalfWidth, 0, 0}, {0, -kHalfHeight, 0}, {-kHalfWidth, 0, 0}}};
    for (std::size_t direction = 0; direction < mLocks.size(); ++direction) {
        mLocks[direction] =
            MakeSprite(*this, "mLock", {20, 20}, lockPositions[direction], kLockBrass);
    }
    damageStone = MakeSprite(*this, "damageStone", {48, 48}, {0, 11, 0}, kDamageStone);
    damageText = MakeText(*this, "damageText", 26, damageStone->localPosition);
    damageText->SetColor(kDamageRed);
    selectionOverlay = MakeSprite(*this, "selectionOverlay", cardSize, {}, kOverlay);
    MoveToLayer(0);
    ApplyVisibility();
}

void CardUI::UpdateUI() {
    ++updateCount;
    if (!card) {
        return;
    }
    nameText->text = LocManager::GetText(platform::EnumNameString(card->cardName) + ".name");
    abilityText->text = card->abilityDescription;
    cardImage->SetColor(ClassColor(card->cardClass));
    healthIcon->SetColor(ShowsHeart(card->cardClass) ? kHealthRed : kDurabilitySteel);
    const int health = card->currentHealth();
    const int shownHealth = hasDamagePreview ? std::max(0, health - damagePreviewAmount) : health;
    healthText->text = std::to_string(shownHealth);
    showsHealth = !card->isPermanent;
    const int energy = card->currentEnergy();
    energyText->text = std::to_string(energy);
    showsEnergy = energy != 0;

    // The statuses the card carries show as icons; the previews are another's to manage.
    const std::array<std::pair<IconType, bool>, 5> statuses{{{IconType::Freeze, card->isFrozen},
                                                             {IconType::Bleed, card->hasBleed},
                                                             {IconType::Burn, card->hasBurn},
                                                             {IconType::Shock, card->isShocked},
                                                             {IconType::Curse, card->hasCurse}}};
    for (const auto& [type, active] : statuses) {
        if (active) {
            AddCardStatusIcon(type, false);
        } else if (FindStatusIcon(type, false)) {
            StartRoutine(CoRemoveCardStatusIcon(type, false));
        }
    }
    ApplyVisibility();
}

platform::Routine CardUI::CoSetupUI() {
    ++setupCount;
    StopCircleMove();
    Tween::Kill(this);
    localScale = Vector3::One();
    localRotation = 0;
    ResetSelection();
    RestoreColors();
    hasRemoveAnimation = false;
    hasDamagePreview = false;
    hasStatusPreview = false;
    damagePreviewAmount = 0;
    auto& pool = platform::ObjectPool::Get("Game");
    for (CardStatusIcon* icon : cardStatusIcons) {
        pool.Despawn(icon);
    }
    cardStatusIcons.clear();
    if (treasureHighlight) {
        ToggleTreasureHighlight(false);
    }
    UpdateUI();
    co_return;
}

void CardUI::MoveToLayer(int newLayer) {
    layer = newLayer;
    cardShadow->sortingOrder = newLayer - 2;
    selectionHighlight->sortingOrder = newLayer - 1;
    cardBg->sortingOrder = newLayer;
    cardImage->sortingOrder = newLayer + 1;
    nameText->sortingOrder = newLayer + 2;
    abilityText->sortingOrder = newLayer + 3;
    border->sortingOrder = newLayer + 4;
    for (platform::SceneObject* part : {static_cast<platform::SceneObject*>(healthIcon),
                                        static_cast<platform::SceneObject*>(healthText),
                                        static_cast<platform::SceneObject*>(energyIcon),
                                        static_cast<platform::SceneObject*>(energyText)}) {
        part->sortingOrder = newLayer + 5;
    }
    for (Sprite* lock : mLocks) {
        lock->sortingOrder = newLayer + 5;
    }
    for (CardStatusIcon* icon : cardStatusIcons) {
        icon->MoveToLayer(newLayer + 5);
    }
    damageStone->sortingOrder = newLayer + 6;
    damageText->sortingOrder = newLayer + 7;
    selectionOverlay->sortingOrder = newLayer + 8;
    if (treasureHighlight) {
        treasureHighlight->sortingOrder = newLayer + 10;
    }
}

void CardUI::ResetSelection() {
    cardShadow->localPosition = shadowRestingPosition;
    localPosition = Vector3{};
}

void CardUI::ToggleCardSide(bool isFront) {
    frontIsVisible = isFront;
    if (isFront) {
        backgroundSpriteName = "cardBaseBlack";
        cardBg->SetColor(
            {kFaceBackground.r, kFaceBackground.g, kFaceBackground.b, cardBg->alpha()});
        UpdateUI();
        return;
    }
    backgroundSpriteName = "cardBack";
    cardBg->SetColor({kBackBackground.r, kBackBackground.g, kBackBackground.b, cardBg->alpha()});
    if (treasureHighlight) {
        ToggleTreasureHighlight(false);
    }
    ApplyVisibility();
}

platform::Routine CardUI::CoToggleCardSide(bool isFront, float speed) {
    PlaySound(AudioManager::SoundEvent::CardFlip);
    // Half a turn about the vertical axis is, seen from above, the width going to nothing.
    co_await Tween::Scale(this, Vector3{0, 1, 1}, speed).SetEase(Ease::InSine);
    co_await platform::WaitForSeconds{0.05f};
    ToggleCardSide(isFront);
    co_await Tween::Scale(this, Vector3::One(), speed).SetEase(Ease::OutSine);
    co_await platform::WaitForSeconds{0.05f};
}

platform::Routine CardUI::CoToggleSelection(bool isSelected, float speed, bool canMoveInCircle) {
    if (card) {
        card->isSelected = isSelected;
    }
    StopCircleMove();
    if (isSelected) {
        PlaySound(AudioManager::SoundEvent::CardSelect);
        GameController* game = GameController::Instance();
        if (game && game->layerManager) {
            MoveToLayer(game->layerManager->GetNextHeighestSortingOrder());
        } else {
            MoveToLayer(layer + 10);
        }
        Tween::LocalMove(cardShadow, kRaisedShadow, speed).SetEase(Ease::OutSine);
        SpawnParticleIfKnown("CardPickupParticle", this);
        co_await Tween::LocalMove(this, {0, 0, -kRaise}, speed).SetEase(Ease::OutSine);
        if (canMoveInCircle) {
            StartRoutine(CoCircleMove(), "CircleMove");
        }
        co_return;
    }
    PlaySound(AudioManager::SoundEvent::CardDeselect);
    Tween::LocalMove(cardShadow, shadowRestingPosition, speed).SetEase(Ease::OutSine);
    if (card) {
        if (GameController* game = GameController::Instance()) {
            for (CardSlotController* slot : game->cardSlots) {
                if (slot && slot->x == card->x && slot->y == card->y) {
                    Tween::Move(card, slot->position(), speed).SetEase(Ease::OutSine);
                    break;
                }
            }
        }
    }
    co_await Tween::LocalMove(this, Vector3{}, speed).SetEase(Ease::OutSine);
}

platform::Routine CardUI::CoCircleMove() {
    constexpr float radius = 3;
    constexpr float secondsPerTurn = 2;
    float elapsed = 0;
    for (;;) {
        co_await platform::NextFrame{};
        elapsed += platform::Time::deltaTime();
        const float angle = 2 * std::numbers::pi_v<float> * elapsed / secondsPerTurn;
        localPosition = {radius * std::sin(angle), radius * (1 - std::cos(angle)), -kRaise};
    }
}

void CardUI::StopCircleMove() {
    StopRoutine("CircleMove");
}

void CardUI::ToggleSelectionHighlight(bool isSelected, bool, bool) {
    if (isSelected) {
        Tween::Fade(selectionOverlay, 0, 0.4f).SetEase(Ease::OutSine);
        return;
    }
    Tween::Fade(selectionHighlight, 0, 0.3f).SetEase(Ease::OutSine);
    Tween::Fade(selectionOverlay, 0.4f, 0.3f).SetEase(Ease::OutSine);
}

void CardUI::ToggleDamagePreview(bool isActive, int amount) {
    hasDamagePreview = isActive;
    damagePreviewAmount = isActive ? amount : 0;
    damageText->text = std::to_string(amount);
    if (card && (isActive || !card->isPermanent)) {
        const int health = card->currentHealth();
        healthText->text = std::to_string(isActive ? std::max(0, health - amount) : health);
    }
    ApplyVisibility();
}

CardStatusIcon* CardUI::FindStatusIcon(IconType type, bool isPreview) const {
    auto found = std::find_if(cardStatusIcons.begin(), cardStatusIcons.end(),
                              [&](const CardStatusIcon* icon) {
                                  return icon->type == type && icon->isPreview == isPreview;
                              });
    return found == cardStatusIcons.end() ? nullptr : *found;
}

void CardUI::AddCardStatusIcon(IconType type, bool isPreview) {
    if (FindStatusIcon(type, isPreview)) {
        return;
    }
    auto* icon = platform::ObjectPool::Get("Game").Spawn<CardStatusIcon>("CardStatusIcon", this);
    if (!icon) {
        return;
    }
    icon->Setup(type, isPreview);
    icon->MoveToLayer(layer + 5);
    cardStatusIcons.push_back(icon);
    LayOutStatusIcons();
    ApplyVisibility();
}

platform::Routine CardUI::CoRemoveCardStatusIcon(IconType type, bool isPreview) {
    CardStatusIcon* icon = FindStatusIcon(type, isPreview);
    if (!icon) {
        co_return;
    }
    // Off the list at once, so that the same icon can be added again during the shrink.
    std::erase(cardStatusIcons, icon);
    LayOutStatusIcons();
    const platform::ObjectRef<CardStatusIcon> ref(icon);
    co_await Tween::Scale(icon, 0, 0.15f).SetEase(Ease::InBack);
    if (CardStatusIcon* still = ref.Get()) {
        platform::ObjectPool::Get("Game").Despawn(still);
    }
}

void CardUI::RemoveStatusPreview() {
    for (IconType type : {IconType::Freeze, IconType::Bleed, IconType::Shock, IconType::Curse}) {
        if (FindStatusIcon(type, true)) {
            StartRoutine(CoRemoveCardStatusIcon(type, true));
        }
    }
}

void CardUI::ToggleTreasureHighlight(bool isActive) {
    auto& pool = platform::ObjectPool::Get("Game");
    if (isActive) {
        if (!treasureHighlight) {
            treasureHighlight = pool.Spawn("TreasureHighlightParticle", this);
        }
        if (treasureHighlight) {
            treasureHighlight->sortingOrder = cardBg->sortingOrder + 10;
        }
        Tween::Tint(border, kBorderGold, 0.3f);
        return;
    }
    if (treasureHighlight) {
        pool.Despawn(treasureHighlight);
        treasureHighlight = nullptr;
    }
    Tween::Tint(border, kBorderGrey, 0.3f);
}

platform::Routine CardUI::CoShakeHeart() {
    ++heartShakeCount;
    SpawnParticleIfKnown("HeartHitParticle", healthIcon);
    co_await Tween::ShakeScale(healthIcon, 0.4f, 0.35f, 12);
}

platform::Routine CardUI::CoRemoveCard(float delay, bool, bool canPoolCards) {
    hasRemoveAnimation = true;
    if (delay > 0) {
        co_await platform::WaitForSeconds{delay};
    }
    PlaySound(AudioManager::SoundEvent::CardDissapear);
    SpawnParticleIfKnown("CardDissolveParticle", this);
    constexpr float duration = 0.6f;
    Tween::LocalMove(this, localPosition + Vector3{0, 20, 0}, duration).SetEase(Ease::OutSine);
    for (platform::SceneObject* part : ColoredParts()) {
        Tween::Fade(part, 0, duration).SetEase(Ease::InSine);
    }
    co_await platform::WaitForSeconds{duration};
    hasRemoveAnimation = false;
    if (!card) {
        co_return;
    }
    auto& pool = platform::ObjectPool::Get("Game");
    if (canPoolCards && pool.IsSpawned(card)) {
        pool.Despawn(card);
    } else {
        // Parked: out of sight and out of play until it is set up again.
        card->SetActive(false);
    }
}

void CardUI::ApplyVisibility() {
    const bool front = frontIsVisible;
    cardImage->SetActive(front);
    nameText->SetActive(front);
    abilityText->SetActive(front);
    border->SetActive(front && border->texture != nullptr);
    healthIcon->SetActive(front && showsHealth);
    healthText->SetActive(front && showsHealth);
    energyIcon->SetActive(front && showsEnergy);
    energyText->SetActive(front && showsEnergy);
    damageStone->SetActive(front && hasDamagePreview);
    damageText->SetActive(front && hasDamagePreview);
    const bool isMechanicalChest = card && card->cardName == Card::CardName::MechanicalChest;
    for (std::size_t direction = 0; direction < mLocks.size(); ++direction) {
        const bool unlocked = card && std::find(card->unlockDirectionsForMechanicalChest.begin(),
                                                card->unlockDirectionsForMechanicalChest.end(),
                                                static_cast<std::int32_t>(direction)) !=
                                          card->unlockDirectionsForMechanicalChest.end();
        mLocks[direction]->SetActive(front && isMechanicalChest && !unlocked);
    }
    for (CardStatusIcon* icon : cardStatusIcons) {
        icon->SetActive(front);
    }
}

void CardUI::LayOutStatusIcons() {
    for (std::size_t index = 0; index < cardStatusIcons.size(); ++index) {
        cardStatusIcons[index]->localPosition = {
            kHalfWidth - 16, kHalfHeight - 42 - kStatusIconSpacing * static_cast<float>(index), 0};
    }
}

std::vector<platform::SceneObject*> CardUI::ColoredParts() const {
    std::vector<platform::SceneObject*> parts{cardShadow,  cardBg,     cardImage,   nameText,
                                              abilityText, border,     healthIcon,  healthText,
                                              energyIcon,  energyText, damageStone, damageText};
    for (Sprite* lock : mLocks) {
        parts.push_back(lock);
    }
    for (CardStatusIcon* icon : cardStatusIcons) {
        parts.push_back(icon->iconImage);
    }
    return parts;
}

void CardUI::RestoreColors() {
    Tween::Kill(cardShadow);
    Tween::Kill(selectionHighlight);
    Tween::Kill(selectionOverlay);
    Tween::Kill(border);
    for (platform::SceneObject* part : ColoredParts()) {
        Tween::Kill(part);
        if (auto* colored = dynamic_cast<platform::Colored*>(part)) {
            Color color = colored->color();
            color.a = 1;
            colored->SetColor(color);
        }
    }
    cardShadow->SetColor(kShadow);
    selectionHighlight->SetColor(kHighlight);
    selectionOverlay->SetColor(kOverlay);
    border->SetColor(kBorderGrey);
}
