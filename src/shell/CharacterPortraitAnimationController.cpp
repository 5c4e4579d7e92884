/*
 * Shows the character as an animated figure and starts its idle loops. Setup and SetupDesktop find
 * the character's row in a fixed table, fetch the matching figure from CharacterAnimationManager
 * and pass it to Place, which hangs it under the anchor and starts CoPlayAnimation. That routine
 * reads its figure from currentCharacterAnimation, so Place stores it there before starting the
 * routine. Without a table row, a manager or a figure, nothing changes.
 */
#include "shell/CharacterPortraitAnimationController.h"

#include <vector>

#include "platform/Log.h"
#include "shell/CharacterAnimationManager.h"
#include "view/UIUtility.h"

namespace {

using Name = Character::CharacterName;
using Manager = CharacterAnimationManager;

// Both layouts draw the figure at this order, since Place sets it for portrait and full-size
// figures alike.
constexpr int kPortraitOrder = 17;
// Tall screens have room for the portrait 65 units higher.
constexpr platform::Vector3 kTallScreenBase{0, 65, 0};

// Scale and offset belong to the portrait figure. The full-size one is shown at scale 1 and uses
// desktopOffset instead.
struct Placement {
    Name character;
    Manager::CharacterPortaitAnimationName portrait;
    Manager::CharacterAnimationName fullSize;
    float scale;
    platform::Vector2 offset;
    platform::Vector2 desktopOffset;
};

// A character without a row here gets no figure in either layout, so a new character needs an
// entry as well as its case in CoPlayAnimation.
constexpr Placement kPlacements[] = {
    {Name::Rogue,
     Manager::CharacterPortaitAnimationName::CharacterPortraitAnimationScoundrel,
     Manager::CharacterAnimationName::CharacterAnimationScoundrel,
     0.75f,
     {7, -326},
     {47, -373}},
    {Name::FlameMage,
     Manager::CharacterPortaitAnimationName::CharacterPortraitAnimationPyromancer,
     Manager::CharacterAnimationName::CharacterAnimationFlameMage,
     0.65f,
     {11, -328},
     {61, -328}},
    {Name::FrostWarden,
     Manager::CharacterPortaitAnimationName::CharacterPortraitAnimationFrostWarden,
     Manager::CharacterAnimationName::CharacterAnimationFrostWarden,
     0.65f,
     {12, -398},
     {21, -361}},
    {Name::Mechanica,
     Manager::CharacterPortaitAnimationName::CharacterPortraitAnimationMechanica,
     Manager::CharacterAnimationName::CharacterAnimationMechanica,
     0.45f,
     {-15, -339},
     {31, -495}},
    {Name::BloodCultist,
     Manager::CharacterPortaitAnimationName::CharacterPortraitAnimationBloodCultist,
     Manager::CharacterAnimationName::CharacterAnimationBloodCultist,
     0.65f,
     {4, -481},
     {29, -520}},
    {Name::Necromancer,
     Manager::CharacterPortaitAnimationName::CharacterPortraitAnimationNecromancer,
     Manager::CharacterAnimationName::CharacterAnimationNecromancer,
     0.55f,
     {6, -677},
     {41, -974}},
};

// Returns nullptr when the table has no row for the character; both callers check for it before
// using the result.
const Placement* PlacementOf(Name characterName) {
    for (const Placement& placement : kPlacements) {
        if (placement.character == characterName) {
            return &placement;
        }
    }
    return nullptr;
}

}  // namespace

void CharacterPortraitAnimationController::Place(platform::SkeletonAnimation* figure, float scale,
                                                 platform::Vector2 offset,
                                                 Character::CharacterName characterName) {
    if (!figure) {
        return;
    }
    // Made on the first call if nobody has supplied one, then reused by later calls.
    if (!portaitAnchor) {
        portaitAnchor = CreateChild<platform::SceneObject>("portaitAnchor");
    }
    currentCharacterAnimation = figure;
    // From a ratio of 1.9 the whole figure moves up by 65: the Rogue's portrait offset {7, -326}
    // becomes {7, -261}. Below that the offset is used as it stands.
    const platform::Vector3 base =
        UIUtility::GetScreenRatio() >= 1.9f ? kTallScreenBase : platform::Vector3{};
    figure->SetParent(portaitAnchor);
    figure->localScale = {scale, scale, 0};
    figure->localPosition = base + platform::Vector3{offset.x, offset.y, 0};
    figure->sortingOrder = kPortraitOrder;
    StartRoutine(CoPlayAnimation(CharacterAnimationType::idle, characterName), "CoPlayAnimation");
}

void CharacterPortraitAnimationController::Setup(Character::CharacterName characterName) {
    const Placement* placement = PlacementOf(characterName);
    Manager* manager = Manager::Instance();
    if (!placement || !manager) {
        return;
    }
    Place(manager->GetCharacterPortraitAnimationByName(placement->portrait), placement->scale,
          placement->offset, characterName);
}

void CharacterPortraitAnimationController::SetupDesktop(Character::CharacterName characterName) {
    const Placement* placement = PlacementOf(characterName);
    Manager* manager = Manager::Instance();
    if (!placement || !manager) {
        return;
    }
    Place(manager->GetCharacterAnimationByName(placement->fullSize), 1, placement->desktopOffset,
          characterName);
}

void CharacterPortraitAnimationController::ClearAnimation(platform::SkeletonAnimation* skeleton) {
    if (!skeleton) {
        return;
    }
    // A track number can be in range and still hold no entry, so the pointer is tested before its
    // end is set.
    for (int track = 0; track < skeleton->state().trackCount(); ++track) {
        if (platform::TrackEntry* entry = skeleton->state().GetCurrent(track)) {
            entry->trackEnd = 0;
        }
    }
}

platform::Routine CharacterPortraitAnimationController::CoPlayAnimation(
    CharacterAnimationType animationType, Character::CharacterName characterName) {
    platform::Log::Message("Play Animation: {} -> {}", platform::EnumName(animationType),
                           platform::EnumName(characterName));
    platform::SkeletonAnimation* figure = currentCharacterAnimation.Get();
    if (animationType == CharacterAnimationType::idle && figure) {
        float speed = 1.2f;
        // An animation's place in the list is its track number, so the parts loop at the same
        // time: for the Rogue, "idle" runs on track 0 and "eyesBlink" on track 1. The spelling
        // differs between characters ("armLIdle" and "armLidle"), so names can't be copied from
        // one case to another unchecked. A character without a case leaves the list empty, and the
        // figure is then cleared with nothing new started.
        std::vector<const char*> tracks;
        switch (characterName) {
            case Name::Rogue:
                tracks = {"idle", "eyesBlink", "eyesIdle", "mouthIdle"};
                break;
            case Name::FlameMage:
                tracks = {"idle",     "armLIdle",  "armRIdle",  "eyesBlink",
                          "eyesIdle", "FlameIdle", "mouthIdle", "snakeIdle"};
                break;
            case Name::FrostWarden:
                speed = 1;
                tracks = {"idle", "eyesBlink", "eyesIdle", "mouthIdle"};
                break;
            case Name::Mechanica:
                speed = 1;
                tracks = {"idle", "armLIdle", "headInnerIdle"};
                break;
            case Name::BloodCultist:
                tracks = {"idle",     "armLidle",  "armRidle", "eyeBlink",
                          "eyesIdle", "idleFloat", "mouthIdle"};
                break;
            case Name::Necromancer:
                tracks = {"idle", "fingerLeftIdle", "fingerRightIdle", "mouthIdle", "GooglesIdle"};
                break;
        }
        // Has to come before the new animations are set. The loop below touches just as many
        // tracks as the list has names, so higher tracks from an earlier play would otherwise run
        // on.
        ClearAnimation(figure);
        figure->state().timeScale = speed;
        for (std::size_t track = 0; track < tracks.size(); ++track) {
            figure->state().SetAnimation(static_cast<int>(track), tracks[track], true);
        }
    }
    // The one suspension in the body, and what makes this function a coroutine; the animations
    // above are already set when it is reached.
    co_await platform::NextFrame{};
}
