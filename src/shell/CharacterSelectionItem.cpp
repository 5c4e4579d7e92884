/*
 * Shows one figure of the character carousel and animates it, with particle effects, sounds and
 * two tap targets. Awake makes the tap targets, so it has to run before SetTapAction and
 * ToggleDetailView. Setup attaches the figure and starts its idle; later changes come in through
 * CoPlayAnimation, which hands selection to CoPlayActive and deselection to CoPlayInactive. These
 * routines share currentCharacterAnimation and currentAnimationType, and their track numbers
 * depend on the order of the idle animations in Roles. Events raised by an animation come back
 * through AnimationState_Event, which fires the short bursts.
 */
#include "shell/CharacterSelectionItem.h"

#include <vector>

#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {

using Name = Character::CharacterName;
using Sound = AudioManager::SoundEvent;
using Type = CharacterSelectionItem::CharacterAnimationType;
using Figure = CharacterAnimationManager::CharacterAnimationName;
using platform::Color;
// The effects are drawn one above this and the tap targets five above, so an item takes up the
// orders 8, 9 and 13.
constexpr int kFigureOrder = 8;
constexpr platform::Vector2 kFigureSize{420, 640};
// Where the full-size figures' feet are in their templates (they are centred on their
// origin, as the tap target is on the item).
constexpr float kFeet = -260;

// Ties a character to its figure, speed, idle animations and selection sounds. A character without
// an entry gets no figure from Setup.
struct Role {
    Name character;
    Figure figure;
    float timeScale;
    // The place in the list is the track number: Rogue's "idle" runs on track 0 and "mouthIdle" on
    // track 3. The numbers in CoPlayActive and CoPlayInactive rely on this, so reordering a list
    // means changing them too.
    std::vector<const char*> idleTracks;
    std::vector<Sound> activeSounds;
};

// The list is built on the first call and never changes afterwards, so the pointers RoleOf hands
// out stay valid across the waits of a routine.
const std::vector<Role>& Roles() {
    static const std::vector<Role> roles = {
        {Name::Rogue,
         Figure::CharacterAnimationScoundrel,
         1.2f,
         {"idle", "eyesBlink", "eyesIdle", "mouthIdle"},
         {Sound::ScoundrelSelected, Sound::CharacterCueScoundrel}},
        {Name::FlameMage,
         Figure::CharacterAnimationFlameMage,
         1.2f,
         {"idle", "armLIdle", "armRIdle", "eyesBlink", "eyesIdle", "FlameIdle", "mouthIdle",
          "snakeIdle"},
         {Sound::PyromancerSelected, Sound::CharacterCuePyromancer}},
        {Name::FrostWarden,
         Figure::CharacterAnimationFrostWarden,
         1,
         {"idle", "eyesBlink", "eyesIdle", "mouthIdle"},
         {Sound::FrostWardenSelected, Sound::CharacterCueFrostWarden}},
        {Name::Mechanica,
         Figure::CharacterAnimationMechanica,
         1,
         {"idle", "armLIdle", "headInnerIdle"},
         {Sound::MechanicaSelected, Sound::CharacterCueMechanica}},
        {Name::BloodCultist,
         Figure::CharacterAnimationBloodCultist,
         1.2f,
         {"idle", "armLidle", "armRidle", "eyeBlink", "eyesIdle", "idleFloat", "mouthIdle"},
         {Sound::BloodCultistSelected, Sound::CharacterCueBloodCultist}},
        {Name::Necromancer,
         Figure::CharacterAnimationNecromancer,
         1.2f,
         {"idle", "fingerLeftIdle", "fingerRightIdle", "mouthIdle", "GooglesIdle"},
         {Sound::NecromancerSelected}},
    };
    return roles;
}

const Role* RoleOf(Name name) {
    for (const Role& role : Roles()) {
        if (role.character == name) {
            return &role;
        }
    }
    return nullptr;
}

// The particle effects of the figures: where on the figure they sit and how they look.
struct ParticleLook {
    Name character;
    // The name of the child object, by which Particle finds the effect again. Two effects of one
    // character need different names.
    const char* name;
    // Measured from the figure's feet; AddParticles moves it to the figure's origin.
    platform::Vector2 at;
    Color start;
    Color end;
    float direction;
    float gravity;
};

// clang-format off
constexpr ParticleLook kParticles[] = {
    {Name::FlameMage,   "fireActive",    {150, 300},  {1, 0.75f, 0.2f, 1},  {0.9f, 0.15f, 0.05f, 0}, 90, 0},
    {Name::Mechanica,   "fistParticle",  {150, 180},  {1, 0.9f, 0.5f, 1},   {0.6f, 0.6f, 0.6f, 0},   60, 300},
    {Name::FrostWarden, "snowDropPart",  {0, 420},    {1, 1, 1, 1},         {0.7f, 0.85f, 1, 0},     90, 500},
    {Name::Necromancer, "snowDropPart",  {0, 420},    {0.7f, 1, 0.7f, 1},   {0.3f, 0.8f, 0.4f, 0},   90, 500},
    {Name::Necromancer, "firstParticle", {-150, 200}, {0.5f, 1, 0.6f, 1},   {0.2f, 0.5f, 0.3f, 0},   90, 0},
};
// clang-format on

// A moment's burst of an effect.
void Burst(platform::ParticleEmitter* effect) {
    // Particle gives nullptr for a character without the effect, and the burst is then left out.
    if (!effect) {
        return;
    }
    effect->Play();
    // The emitter is passed as an argument, not captured: the lambda object is gone when the
    // routine resumes, while arguments are kept in the coroutine's own frame.
    effect->StartRoutine(
        [](platform::ParticleEmitter* emitter) -> platform::Routine {
            co_await platform::WaitForSeconds{0.2f};
            emitter->Stop();
        }(effect),
        "burst");
}

bool StartedAndComplete(const platform::TrackEntry* entry) {
    return !entry || entry->IsComplete();
}

}  // namespace

void CharacterSelectionItem::Awake() {
    using namespace menu_widgets;
    // Makes a tap target as large as the figure and lying over it. It is invisible and has no
    // action until SetTapAction gives it one.
    auto makeTarget = [this](const char* targetName) {
        platform::Button* target =
            MakeButton(*this, targetName, {0, 0, 0}, kFigureSize, "", 10, kFigureOrder + 5, {});
        target->SetColors(Color::Clear(), Color::Clear());
        return target;
    };
    normalButton = makeTarget("normalButton");
    detailButton = makeTarget("detailButton");
    // Items start in the zoomed-out view, with detailButton taking the taps.
    ToggleDetailView(false);
}

void CharacterSelectionItem::SetTapAction(std::function<void()> action) {
    // The copy has to come before the move below, which leaves action without a usable value.
    normalButton->onClick = action;
    detailButton->onClick = std::move(action);
}

void CharacterSelectionItem::Setup(Character::CharacterName figureName) {
    characterName = figureName;
    const Role* role = RoleOf(figureName);
    CharacterAnimationManager* manager = CharacterAnimationManager::Instance();
    // Without a role or a manager the item stays without a figure. Particle and CoPlayAnimation
    // check for that, so they can still be called.
    if (!role || !manager) {
        return;
    }
    currentCharacterAnimation = manager->GetCharacterAnimationByName(role->figure);
    if (!currentCharacterAnimation) {
        return;
    }
    currentCharacterAnimation->SetParent(this);
    currentCharacterAnimation->localPosition = {0, 0, 0};
    const float scale = figureName == Name::Rogue ? 0.8f : 0.9f;
    currentCharacterAnimation->localScale = {scale, scale, 0.9f};
    currentCharacterAnimation->sortingOrder = kFigureOrder;
    // Runs after the figure is set, because the effects become its children, and after
    // characterName is set, because that picks them.
    AddParticles();
    StartRoutine(CoPlayAnimation(CharacterAnimationType::idle, figureName), "CoPlayAnimation");
}

void CharacterSelectionItem::AddParticles() {
    // Goes through the whole table, as a character can have more than one effect: Necromancer has
    // two.
    for (const ParticleLook& look : kParticles) {
        if (look.character != characterName) {
            continue;
        }
        auto* particle =
            currentCharacterAnimation->CreateChild<platform::ParticleEmitter>(look.name);
        // Turns the height above the feet into one from the origin: the fire at 300 ends up at 300
        // - 260 = 40, the snow at 420 at 160.
        particle->localPosition = {look.at.x, look.at.y + kFeet, 0};
        particle->startColor = look.start;
        particle->endColor = look.end;
        particle->direction = look.direction;
        particle->gravity = look.gravity;
        particle->sortingOrder = kFigureOrder + 1;
        particle->speed = 260;
        particle->size = 26;
        // The burst of a hit or a fist lasts a moment; the fire burns until it is put out.
        if (std::string_view(look.name) != "fireActive") {
            particle->rate = 60;
            particle->lifetime = 0.6f;
            particle->spread = 160;
        }
    }
}

platform::ParticleEmitter* CharacterSelectionItem::Particle(std::string_view particleName) const {
    if (!currentCharacterAnimation) {
        return nullptr;
    }
    return dynamic_cast<platform::ParticleEmitter*>(
        currentCharacterAnimation->FindChild(particleName));
}

void CharacterSelectionItem::ClearAnimation(platform::SkeletonAnimation* skeletonAnimation) {
    if (!skeletonAnimation) {
        return;
    }
    platform::AnimationState& state = skeletonAnimation->state();
    for (int track = 0; track < state.trackCount(); ++track) {
        if (platform::TrackEntry* entry = state.GetCurrent(track)) {
            // An end time of 0 lies behind any running animation, so the track ends. Tracks
            // without an entry are skipped.
            entry->trackEnd = 0;
        }
    }
}

platform::Routine CharacterSelectionItem::CoPlayAnimation(CharacterAnimationType animationType,
                                                          Character::CharacterName figureName) {
    platform::Log::Message("Play Animation: {} -> {}", platform::EnumName(animationType),
                           platform::EnumName(figureName));
    // Set before the first wait and before the check for a figure. CoPlayActive reads it after its
    // own wait to see whether a deselection has come in between.
    currentAnimationType = animationType;
    const Role* role = RoleOf(figureName);
    if (!currentCharacterAnimation || !role) {
        co_return;
    }
    platform::AnimationState& state = currentCharacterAnimation->state();
    switch (animationType) {
        case CharacterAnimationType::idle: {
            // Ends the tracks a selection may have added, such as Rogue's track 4, which the idle
            // list does not overwrite.
            ClearAnimation(currentCharacterAnimation);
            state.timeScale = role->timeScale;
            int track = 0;
            for (const char* animation : role->idleTracks) {
                state.SetAnimation(track++, animation, true);
            }
            // The idle animations loop by themselves, so the routine need not stay with them.
            co_await platform::NextFrame{};
            break;
        }
        case CharacterAnimationType::active:
            for (Sound sound : role->activeSounds) {
                AudioManager::Play(sound);
            }
            co_await CoPlayActive(figureName);
            break;
        case CharacterAnimationType::inactive:
            co_await CoPlayInactive(figureName);
            break;
    }
}

// The track's entry is looked up anew each frame: if another animation takes the track, the wait
// goes on with that one. An empty track counts as complete.
platform::Routine CharacterSelectionItem::CoUntilComplete(int track) {
    const platform::ObjectRef<platform::SkeletonAnimation> figure = currentCharacterAnimation;
    while (figure && !StartedAndComplete(figure->state().GetCurrent(track))) {
        co_await platform::NextFrame{};
    }
}

platform::Routine CharacterSelectionItem::CoPlayActive(Character::CharacterName figureName) {
    platform::AnimationState& state = currentCharacterAnimation->state();
    const platform::ObjectRef<platform::SkeletonAnimation> figure = currentCharacterAnimation;
    // Ends one track if something plays on it. It uses the state by reference, so call it only
    // before a wait.
    auto end = [&state](int track) {
        if (platform::TrackEntry* entry = state.GetCurrent(track)) {
            entry->trackEnd = 0;
        }
    };
    switch (figureName) {
        case Name::Rogue:
            // Rogue's idles fill tracks 0 to 3, so the knife gets track 4 and they play on beneath
            // it. CoPlayInactive puts "knifeDown" on the same track.
            state.SetAnimation(4, "knifeUp", false);
            break;
        case Name::FlameMage:
            // Tracks 1 and 2 are the idles of the two arms. The selection animation takes over
            // track 1, and both idles come back in CoPlayInactive.
            end(1);
            end(2);
            state.SetAnimation(1, "active", false);
            if (platform::ParticleEmitter* fire = Particle("fireActive")) {
                fire->Play();
            }
            break;
        case Name::FrostWarden: {
            end(0);
            platform::TrackEntry* active = state.SetAnimation(0, "active", false);
            ListenToEvents(active);
            co_await CoUntilComplete(0);
            // The state belongs to the figure, so it may be touched after a wait only while the
            // figure still exists. Going back to idle here is why deselection has nothing to do.
            if (figure) {
                state.SetAnimation(0, "idle", true);
            }
            break;
        }
        case Name::Mechanica: {
            end(1);
            state.SetAnimation(1, "active", false);
            co_await CoUntilComplete(1);
            // Still selected: the fist glows only while the figure stands selected.
            if (figure && currentAnimationType == CharacterAnimationType::active) {
                if (platform::ParticleEmitter* fist = Particle("fistParticle")) {
                    fist->Play();
                }
            }
            break;
        }
        case Name::BloodCultist:
            // Track 2 is "armRidle", the third name in this character's idle list.
            end(2);
            state.SetAnimation(2, "active", false);
            break;
        case Name::Necromancer: {
            // Ends the body, the right fingers and "GooglesIdle"; track 4 then blends to empty
            // over 0.2 seconds. None of them is restored here: the figure holds the end of
            // "active" until CoPlayInactive.
            end(0);
            end(2);
            end(4);
            state.SetEmptyAnimation(4, 0.2f);
            platform::TrackEntry* active = state.SetAnimation(0, "active", false);
            ListenToEvents(active);
            co_await CoUntilComplete(0);
            break;
        }
    }
}

// Undoes what CoPlayActive did to the tracks and effects, and puts back the idles it replaced on
// the same track numbers.
platform::Routine CharacterSelectionItem::CoPlayInactive(Character::CharacterName figureName) {
    platform::AnimationState& state = currentCharacterAnimation->state();
    const platform::ObjectRef<platform::SkeletonAnimation> figure = currentCharacterAnimation;
    switch (figureName) {
        case Name::Rogue:
            state.SetAnimation(4, "knifeDown", false);
            break;
        case Name::FlameMage:
            state.SetEmptyAnimation(1, 0.4f);
            if (platform::ParticleEmitter* fire = Particle("fireActive")) {
                fire->Stop();
            }
            // A little longer than the 0.4 seconds of blending to empty, so the idles start only
            // once the old pose has faded out.
            co_await platform::WaitForSeconds{0.45f};
            if (figure) {
                state.SetAnimation(1, "armLIdle", true);
                state.SetAnimation(2, "armRIdle", true);
            }
            break;
        case Name::FrostWarden:
            // No deselection: the figure keeps its last pose.
            break;
        case Name::Mechanica:
            if (platform::ParticleEmitter* fist = Particle("fistParticle")) {
                fist->Stop();
            }
            state.SetEmptyAnimation(1, 0.4f);
            co_await platform::WaitForSeconds{0.45f};
            if (figure) {
                state.SetAnimation(1, "armLIdle", true);
            }
            break;
        case Name::BloodCultist:
            state.SetEmptyAnimation(2, 0.4f);
            co_await platform::WaitForSeconds{0.45f};
            if (figure) {
                state.SetAnimation(2, "armRidle", true);
            }
            break;
        case Name::Necromancer: {
            // The deselection animation can raise events as well, so it is listened to like
            // "active". Afterwards the three idles that the selection ended are started again on
            // tracks 0, 2 and 4.
            ListenToEvents(state.SetAnimation(0, "inactive", false));
            co_await CoUntilComplete(0);
            if (figure) {
                state.SetAnimation(0, "idle", true);
                state.SetAnimation(2, "fingerRightIdle", true);
                state.SetAnimation(4, "GooglesIdle", true);
            }
            break;
        }
    }
}

void CharacterSelectionItem::ListenToEvents(platform::TrackEntry* entry) {
    if (entry) {
        // The handler holds a plain pointer to this item, so the item has to be there whenever the
        // entry raises an event.
        entry->onEvent = [this](platform::TrackEntry& from, const platform::AnimationEvent& event) {
            AnimationState_Event(from, event);
        };
    }
}

void CharacterSelectionItem::AnimationState_Event(platform::TrackEntry& entry,
                                                  const platform::AnimationEvent& event) {
    (void)entry;
    if (event.name == "hit") {
        // Both FrostWarden and Necromancer have an effect of this name; for the others Burst gets
        // nullptr and only the shake remains.
        Burst(Particle("snowDropPart"));
        // The scene shakes as a whole: its topmost object under the scene's root.
        platform::SceneObject* scene = this;
        // Climbs while there is a grandparent. With root, scene, strip and item in a chain, it
        // goes from item to strip to scene and stops there, as the root has no parent.
        while (scene->parent() && scene->parent()->parent()) {
            scene = scene->parent();
        }
        scene->StartRoutine(UIUtility::CoShake(8, 0.2f, scene), "CoShake");
    } else if (event.name == "fist") {
        Burst(Particle("firstParticle"));
    }
}

// Exactly one target is active after each call, so a tap never reaches both.
void CharacterSelectionItem::ToggleDetailView(bool isDetail) {
    detailButton->SetActive(!isDetail);
    normalButton->SetActive(isDetail);
}
