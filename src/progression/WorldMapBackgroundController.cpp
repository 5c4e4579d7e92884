/*
 * Builds the travel landscape from layered sprites and tints it by the local time of day, with a
 * matching ambience. Build must run before Start, since it makes the sprites, the gradients and
 * the anchor that the companion hangs on. Start stops the title and tavern music, seats the
 * companion and launches a routine that hands the current share of the day to ColorByDaytime again
 * and again. Two flags remember which ambience was started, so a pass touches the music only when
 * day and night change over.
 */
#include "progression/WorldMapBackgroundController.h"

#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "progression/WorldMapController.h"
#include "progression/WorldMapRules.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"

namespace {

using platform::Color;
using Music = AudioManager::MusicEvent;

// A ramp over the day: night, dawn, noon, dusk and night again.
WorldMapBackgroundController::Gradient Ramp(Color night, Color dawn, Color noon, Color dusk) {
    // Night stands at both 0 and 1, so the colour does not jump when one day wraps into the next.
    return {{{0.0f, night}, {0.25f, dawn}, {0.5f, noon}, {0.75f, dusk}, {1.0f, night}}};
}

void StopMusic(Music music) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(music);
    }
}

}  // namespace

WorldMapBackgroundController::WorldMapBackgroundController()
    : platform::SceneObject("WorldMapBackgroundController") {}

void WorldMapBackgroundController::Build() {
    using namespace menu_widgets;
    auto layer = [this](const char* spriteName, platform::Vector3 at, platform::Vector2 size,
                        int order) {
        platform::Sprite* sprite = MakeSprite(*this, spriteName, at, size, Color::White(), order);
        sprite->texture = AtlasManager::Sprite(spriteName, "TravelAtlas");
        return sprite;
    };
    // The layers are drawn 1500 by 2600 and stretched wider, so that windows wider than a phone
    // (up to the square) show landscape to their edges.
    constexpr platform::Vector2 kFull{2600, 2600};
    // The orders rise from the sky at 0, so each layer covers the ones before it. The carried
    // things follow at 8 to 10, and the companion, at 20, sits in front of them.
    sky = layer("travelSky", {}, kFull, 0);
    bg3 = layer("travelBg3", {}, kFull, 1);
    bg2 = layer("travelBg2", {}, kFull, 2);
    bg1 = layer("travelBg1", {}, kFull, 3);
    trees = layer("travelTrees", {}, kFull, 4);
    ground = layer("travelGround", {}, kFull, 5);
    vg = layer("travelVg", {}, kFull, 6);
    vgOverlay = layer("travelVgOverlay", {}, kFull, 7);
    walkingStick = layer("walkingStick", {-500, -760, 0}, {80, 900}, 8);
    walkingStick->localRotation = -12;
    backpack = layer("backpack", {380, -880, 0}, {360, 420}, 9);
    map = layer("packedMap", {300, -1040, 0}, {374, 72}, 10);
    map->localRotation = 8;
    AsselBackpackAnchor = CreateChild<platform::SceneObject>("AsselBackpackAnchor");
    AsselBackpackAnchor->localPosition = {470, -610, 0};

    skyGradient = Ramp({0.10f, 0.12f, 0.28f, 1}, {0.98f, 0.72f, 0.55f, 1}, {0.60f, 0.80f, 0.98f, 1},
                       {0.90f, 0.50f, 0.42f, 1});
    bg3Gradient = Ramp({0.16f, 0.18f, 0.32f, 1}, {0.70f, 0.58f, 0.66f, 1}, {0.62f, 0.74f, 0.86f, 1},
                       {0.62f, 0.44f, 0.52f, 1});
    bg2Gradient = Ramp({0.13f, 0.16f, 0.26f, 1}, {0.56f, 0.52f, 0.50f, 1}, {0.48f, 0.64f, 0.60f, 1},
                       {0.52f, 0.38f, 0.40f, 1});
    bg1Gradient = Ramp({0.10f, 0.14f, 0.20f, 1}, {0.42f, 0.46f, 0.36f, 1}, {0.38f, 0.56f, 0.40f, 1},
                       {0.42f, 0.34f, 0.30f, 1});
    woodGradient = Ramp({0.07f, 0.10f, 0.13f, 1}, {0.26f, 0.32f, 0.22f, 1},
                        {0.26f, 0.44f, 0.26f, 1}, {0.28f, 0.26f, 0.20f, 1});
    // Noon is white, the colour the layers are created with, so the carried things and the
    // companion show untinted then.
    vgGradient = Ramp({0.40f, 0.40f, 0.52f, 1}, {0.95f, 0.85f, 0.78f, 1}, {1, 1, 1, 1},
                      {0.92f, 0.78f, 0.70f, 1});
}

void WorldMapBackgroundController::Start() {
    isPlayingNightAmbient = false;
    isPlayingDayAmbient = false;
    StopMusic(Music::TitleTheme);
    StopMusic(Music::TavernAmbience);
    StopMusic(Music::BarAmbience);
    if (CharacterAnimationManager* figures = CharacterAnimationManager::Instance()) {
        asselAnimation = figures->GetAsselAnimation();
    }
    // Without a figure or an anchor the landscape still runs, just without the companion.
    if (asselAnimation && AsselBackpackAnchor) {
        asselAnimation->SetParent(AsselBackpackAnchor);
        asselAnimation->localPosition = {0, 0, 0};
        // The negative x scale mirrors the figure, and both axes are halved.
        asselAnimation->localScale = {-0.5f, 0.5f, 0.5f};
        asselAnimation->sortingOrder = 20;
        // Ends what the figure was still playing before the new loops go onto tracks 0 to 4. Each
        // loop has a track of its own, so the blinking runs alongside idle instead of replacing
        // it.
        WorldMapController::ClearAnimation(asselAnimation);
        asselAnimation->state().timeScale = 1;
        int track = 0;
        for (const char* animation :
             {"idle", "eyesBlink", "EyesIdle", "mouthIdle", "FeatherIdle"}) {
            asselAnimation->state().SetAnimation(track++, animation, true);
        }
    }
    StartRoutine(CoColorSceneByDaytime(), "CoColorSceneByDaytime");
}

// dayShare counts in hundredths of the day: 25 gives t = 0.25, exactly the dawn key, and 60 gives
// 0.6, between noon at 0.5 and dusk at 0.75.
void WorldMapBackgroundController::ColorByDaytime(int dayShare) {
    lastDayShare = dayShare;
    const float t = static_cast<float>(dayShare) / 100.0f;
    // The pairing does not follow the names: vg and vgOverlay share the wood colours of the trees
    // and the ground, while vgGradient serves the carried things.
    const std::pair<platform::Sprite*, const Gradient*> tints[] = {
        {vg, &woodGradient},     {vgOverlay, &woodGradient},  {trees, &woodGradient},
        {ground, &woodGradient}, {walkingStick, &vgGradient}, {backpack, &vgGradient},
        {map, &vgGradient},      {bg1, &bg1Gradient},         {bg2, &bg2Gradient},
        {bg3, &bg3Gradient},     {sky, &skyGradient}};
    for (const auto& [sprite, gradient] : tints) {
        if (sprite) {
            // The fade is far shorter than the wait between two passes, so one tint has ended
            // before the next begins on the same sprite.
            platform::Tween::Tint(sprite, gradient->Evaluate(t), colorchangeTime)
                .SetEase(platform::Ease::Linear);
        }
    }
    if (asselAnimation) {
        asselAnimation->SetColor(vgGradient.Evaluate(t));
    }
    AudioManager* audio = AudioManager::Instance();
    // On the first pass both flags are false, so one ambience starts and none is stopped. A later
    // pass in the same part of the day finds its flag set and does not ask for the music again.
    if (world_map::IsDay(dayShare)) {
        if (!isPlayingDayAmbient) {
            if (isPlayingNightAmbient) {
                StopMusic(Music::TravelScreenNight);
            }
            isPlayingNightAmbient = false;
            isPlayingDayAmbient = true;
            if (audio) {
                audio->PlayMusicEvent(Music::TravelScreenDay, true);
            }
        }
    } else if (!isPlayingNightAmbient) {
        if (isPlayingDayAmbient) {
            StopMusic(Music::TravelScreenDay);
        }
        isPlayingNightAmbient = true;
        isPlayingDayAmbient = false;
        if (audio) {
            audio->PlayMusicEvent(Music::TravelScreenNight, true);
        }
    }
}

platform::Routine WorldMapBackgroundController::CoColorSceneByDaytime() {
    while (true) {
        // Colouring comes before the wait, so the first pass does not leave the scene untinted for
        // ten seconds.
        ColorByDaytime(MainScreenDayTimeController::DayShare(MainScreenDayTimeController::Now()));
        co_await platform::WaitForSeconds{passSeconds};
    }
}
