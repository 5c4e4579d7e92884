#include "shell/CharacterSelectionItem.h"

#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"

namespace {

using Name = Character::CharacterName;
using Sound = AudioManager::SoundEvent;
using platform::Color;
constexpr int kFigureOrder = 8;
constexpr platform::Vector2 kFigureSize{420, 640};

// The colours the figures are drawn in until the animated figures exist: robe and trim.
std::pair<Color, Color> FigureColors(Name name) {
    switch (name) {
        case Name::Rogue:
            return {{0.22f, 0.36f, 0.26f, 1}, {0.70f, 0.72f, 0.66f, 1}};
        case Name::FlameMage:
            return {{0.72f, 0.24f, 0.10f, 1}, {1.0f, 0.72f, 0.20f, 1}};
        case Name::FrostWarden:
            return {{0.30f, 0.52f, 0.72f, 1}, {0.85f, 0.95f, 1.0f, 1}};
        case Name::Mechanica:
            return {{0.62f, 0.48f, 0.22f, 1}, {0.35f, 0.30f, 0.28f, 1}};
        case Name::BloodCultist:
            return {{0.48f, 0.06f, 0.10f, 1}, {0.90f, 0.78f, 0.70f, 1}};
        case Name::Necromancer:
            return {{0.30f, 0.18f, 0.40f, 1}, {0.70f, 0.95f, 0.55f, 1}};
    }
    return {Color::White(), Color::Black()};
}

// The selection sounds of each character.
std::vector<Sound> ActiveSounds(Name name) {
    switch (name) {
        case Name::Rogue:
            return {Sound::ScoundrelSelected, Sound::CharacterCueScoundrel};
        case Name::FlameMage:
            return {Sound::PyromancerSelected, Sound::CharacterCuePyromancer};
        case Name::FrostWarden:
            return {Sound::FrostWardenSelected, Sound::CharacterCueFrostWarden};
        case Name::Mechanica:
            return {Sound::MechanicaSelected, Sound::CharacterCueMechanica};
        case Name::BloodCultist:
            return {Sound::BloodCultistSelected, Sound::CharacterCueBloodCultist};
        case Name::Necromancer:
            return {Sound::NecromancerSelected};
    }
    return {};
}

}  // namespace

void CharacterSelectionItem::Awake() {
    using namespace menu_widgets;
    auto makeTarget = [this](const char* targetName) {
        platform::Button* target =
            MakeButton(*this, targetName, {0, 0, 0}, kFigureSize, "", 10, kFigureOrder + 5, {});
        target->SetColors(Color::Clear(), Color::Clear());
        return target;
    };
    normalButton = makeTarget("normalButton");
    detailButton = makeTarget("detailButton");
    ToggleDetailView(false);
}

void CharacterSelectionItem::SetTapAction(std::function<void()> action) {
    normalButton->onClick = action;
    detailButton->onClick = std::move(action);
}

void CharacterSelectionItem::Setup(Character::CharacterName figureName) {
    using namespace menu_widgets;
    characterName = figureName;
    // The figure is drawn from shapes until the skeletal figures exist.
    currentCharacterAnimation = CreateChild<platform::SceneObject>("figure");
    currentCharacterAnimation->localPosition = {0, 0, 0};
    const float scale = figureName == Name::Rogue ? 0.8f : 0.9f;
    currentCharacterAnimation->localScale = {scale, scale, 0.9f};
    const auto [robe, trim] = FigureColors(figureName);
    platform::SceneObject& figure = *currentCharacterAnimation;
    body = MakeSprite(figure, "body", {0, -80, 0}, {300, 460}, robe, kFigureOrder);
    MakeSprite(figure, "belt", {0, -60, 0}, {300, 40}, trim, kFigureOrder);
    MakeSprite(figure, "hood", {0, 210, 0}, {230, 230}, robe, kFigureOrder)->localRotation = 45;
    MakeSprite(figure, "head", {0, 190, 0}, {170, 170}, {0.93f, 0.80f, 0.66f, 1}, kFigureOrder);
    for (float x : {-38.0f, 38.0f}) {
        MakeSprite(figure, "eye", {x, 200, 0}, {24, 30}, {0.10f, 0.08f, 0.08f, 1}, kFigureOrder);
    }
    MakeSprite(figure, "emblem", {0, -160, 0}, {110, 110}, trim, kFigureOrder)->localRotation = 45;
    MakeText(figure, "figureName", {0, -390, 0}, 64, kFigureOrder + 1,
             MenuText(platform::EnumName(figureName)), trim)
        ->bold = true;
    StartRoutine(CoPlayAnimation(CharacterAnimationType::idle, figureName), "CoPlayAnimation");
}

platform::Routine CharacterSelectionItem::CoPlayAnimation(CharacterAnimationType animationType,
                                                          Character::CharacterName figureName) {
    platform::Log::Message("Play Animation: {} -> {}", platform::EnumName(animationType),
                           platform::EnumName(figureName));
    // The inactive animation of the frost warden is none: the figure keeps its last pose.
    if (animationType == CharacterAnimationType::inactive && figureName == Name::FrostWarden) {
        co_return;
    }
    currentAnimationType = animationType;
    if (!currentCharacterAnimation) {
        co_return;
    }
    platform::Tween::Kill(currentCharacterAnimation);
    const float rest = figureName == Name::Rogue ? 0.8f : 0.9f;
    switch (animationType) {
        case CharacterAnimationType::idle:
            currentCharacterAnimation->localScale = {rest, rest, 0.9f};
            break;
        case CharacterAnimationType::active:
            for (Sound sound : ActiveSounds(figureName)) {
                AudioManager::Play(sound);
            }
            platform::Tween::Scale(currentCharacterAnimation,
                                   platform::Vector3{rest * 1.08f, rest * 1.08f, 0.9f}, 0.4f)
                .SetEase(platform::Ease::OutBack);
            break;
        case CharacterAnimationType::inactive:
            platform::Tween::Scale(currentCharacterAnimation, platform::Vector3{rest, rest, 0.9f},
                                   0.4f)
                .SetEase(platform::Ease::InOutSine);
            break;
    }
    co_await platform::NextFrame{};
}

void CharacterSelectionItem::ToggleDetailView(bool isDetail) {
    detailButton->SetActive(!isDetail);
    normalButton->SetActive(isDetail);
}
