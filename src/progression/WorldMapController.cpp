/*
 * Runs the travel screen, where a map of taverns is unrolled from a backpack over the landscape.
 * Awake builds the scene and the controls; Start then fills the tavern buttons from the stored
 * run, checks whether a new tavern may be discovered and rolls the map open. The animations are
 * routines that move the scroll and switch two mask objects, and UpdateMask turns those switches
 * and the scroll's height into the visible part of the map each frame. mapIsOpen records the
 * settled state and decides what the map button and the equipment view do. The run's data is
 * fetched afresh through Set, which can return null.
 */
#include "progression/WorldMapController.h"

#include <algorithm>
#include <cmath>

#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "equipment/EquipmentMenuController.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "progression/TavernDiscoverMenuController.h"
#include "progression/TavernMapPathUIController.h"
#include "progression/TavernUIController.h"
#include "progression/WorldMapBackgroundController.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/GameTemplates.h"
#include "shell/LoadManager.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/UIUtility.h"

namespace {

using platform::Color;
using platform::Ease;
using platform::Tween;
using platform::Vector2;
using platform::Vector3;
using Music = AudioManager::MusicEvent;
using Sound = AudioManager::SoundEvent;

constexpr int kSceneLayer = 350;
constexpr float kTravelSeconds = 1;
constexpr float kControlSeconds = 0.4f;
// Half the layout's height: the top edge of a screen of the reference shape.
constexpr float kTopEdge = 1136;
// Twice kTopEdge, so one roll carries the scroll from the top edge of the reference screen to the
// bottom edge.
constexpr float kRollDistance = 2272;
constexpr float kClosedAngle = 281.8f;
constexpr Vector2 kOpenScrollSize{659, 101};
constexpr Vector2 kClosedScrollSize{374, 72};
constexpr float kNodeRadius = 400;
constexpr Vector3 kMapAnchorPosition{0, 120, 0};
constexpr Vector2 kPaperSize{1120, 1300};
// The draw orders stack the path on the paper, the scroll above both and the controls on top. The
// companion and its shadow, at 55 and 54, fall between the path and the scroll.
constexpr int kPaperOrder = 40;
constexpr int kPathOrder = 41;
constexpr int kScrollOrder = 60;
constexpr int kControlOrder = 100;
// The controls' places: the top corners; the back control sits a slide lower while the map is
// rolled up and at the edge while it is open.
constexpr Vector3 kEquipmentButtonPosition{440, 1040, 0};
constexpr Vector3 kCloseButtonPosition{-440, 1040 - 350, 0};
constexpr Vector2 kControlSize{300, 120};

void PlaySoundEvent(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySoundEvent(sound);
    }
}

void StopMusic(Music music) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopMusicEvent(music);
    }
}

}  // namespace

WorldMapController::WorldMapController() : platform::SceneObject("WorldMapController") {}

// Returns null when there is no progress manager or no stored run, so callers check it first. The
// run stays owned by the progress data; the pointer is only borrowed.
TavernData* WorldMapController::Set() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? progress->normalGameData.taverns.get() : nullptr;
}

// Node 0 sits in the middle and the others on a ring of radius 400, all shifted down by 20. Node 1
// has angle 90 and lands at (0, 380), node 2 has angle 30 and lands at about (346, 180), and node
// 4 has angle -90 and lands at (0, -420). With steps of 60 degrees the ring holds six nodes; a
// node 7 would fall on node 1.
std::array<Vector3, world_map::kNodeCount> WorldMapController::NodePositions() {
    std::array<Vector3, world_map::kNodeCount> nodes{};
    nodes[0] = {0, -20, 0};
    for (int node = 1; node < world_map::kNodeCount; ++node) {
        // Node 1 at the top, the others clockwise.
        const float angle = (90.0f - 60.0f * static_cast<float>(node - 1)) * 3.14159265f / 180;
        nodes[static_cast<std::size_t>(node)] = {kNodeRadius * std::cos(angle),
                                                 kNodeRadius * std::sin(angle) - 20, 0};
    }
    return nodes;
}

void WorldMapController::Awake() {
    // An object that fails to claim the instance builds nothing.
    if (!ClaimInstance(this)) {
        return;
    }
    // The equipment view opens over the map, also when the run is continued straight onto it.
    RegisterGameTemplates(platform::ObjectPool::Get("Game"));
    UIUtility::FitCamera();
    BuildScene();
    BuildControls();
}

void WorldMapController::BuildScene() {
    using namespace menu_widgets;
    layout = CreateChild<platform::SceneObject>("layout");
    // The layout is drawn in the reference units of a phone's height, which the view always
    // shows whole (wider windows show more at the sides, taller ones above and below).
    layout->localScale = Vector3::One() * (UIUtility::viewHeight / UIUtility::referenceHeight);
    background = layout->CreateChild<WorldMapBackgroundController>();
    background->Build();

    // The paper, the path and the tavern buttons all hang below mapClip, so its rectangle cuts
    // them together. UpdateMask sets that rectangle.
    mapClip = layout->CreateChild<platform::SceneObject>("mapClip");
    mapClip->clipsChildren = true;
    mapAnchor = mapClip->CreateChild<platform::SceneObject>("mapAnchor");
    mapAnchor->localPosition = kMapAnchorPosition;
    platform::Sprite* paper =
        MakeSprite(*mapAnchor, "mapPaper", {}, kPaperSize, Color::White(), kPaperOrder);
    paper->texture = AtlasManager::Sprite("mapPaper", "MapAtlas");
    const std::array<Vector3, world_map::kNodeCount> nodes = NodePositions();
    tavernMapPathUIController = mapAnchor->CreateChild<TavernMapPathUIController>();
    tavernMapPathUIController->Build(nodes, kPathOrder);
    for (int node = 0; node < world_map::kNodeCount; ++node) {
        // A button's position in tavernUIControllers, its node number and the index of its tavern
        // in the run are the same number. Start and Reset rely on this.
        auto* button = mapAnchor->CreateChild<TavernUIController>();
        button->localPosition = nodes[static_cast<std::size_t>(node)];
        button->node = node;
        tavernUIControllers.push_back(button);
    }
    // The two masks draw nothing themselves; UpdateMask only reads whether they are active. The
    // static one starts active, which keeps the map hidden until the first opening.
    staticMapMask = layout->CreateChild<platform::SceneObject>("staticMapMask");
    dynamicMapMask = layout->CreateChild<platform::SceneObject>("dynamicMapMask");
    dynamicMapMask->SetActive(false);

    AsselAnchor = layout->CreateChild<platform::SceneObject>("AsselAnchor");
    AsselAnchor->localPosition = {-430, -860, 0};
    AsselAnchor->localScale = {1.6f, 1.6f, 1};

    // The packed map has the place, size and angle of the closed scroll. The animations can
    // therefore swap one for the other without a visible jump.
    mapBackpack = layout->CreateChild<platform::SceneObject>("mapBackpack");
    platform::Sprite* packed = MakeSprite(*mapBackpack, "packedMap", {330, -700, 0},
                                          kClosedScrollSize, Color::White(), kScrollOrder - 1);
    packed->texture = AtlasManager::Sprite("scrollMapTop", "TravelAtlas");
    packed->localRotation = kClosedAngle;

    scrollMapTop = layout->CreateChild<platform::SceneObject>("scrollMapTop");
    scrollMapTop->localPosition = {330, -700, 0};
    scrollMapTop->localRotation = kClosedAngle;
    scrollMapTopImage = MakeSprite(*scrollMapTop, "scrollMapTopImage", {}, kClosedScrollSize,
                                   Color::White(), kScrollOrder + 1);
    scrollMapTopImage->texture = AtlasManager::Sprite("scrollMapTop", "TravelAtlas");
    // Both names point to one sprite, so fading scrollBackpackImage hides the scroll's still
    // picture. The rolling frames are a separate child of scrollMapTop: they move with it but keep
    // their own alpha.
    scrollBackpackImage = scrollMapTopImage;
    scrollMapAnmation = MakeSprite(*scrollMapTop, "scrollMapAnmation", {0, 30, 0}, {659, 151},
                                   Color::White(), kScrollOrder + 2);
    scrollMapAnmation->SetActive(false);
    scrollMapTop->SetActive(false);
}

void WorldMapController::BuildControls() {
    using namespace menu_widgets;
    closeButton = MakeButton(*layout, "closeButton", kCloseButtonPosition, kControlSize,
                             MenuText("button.back"), 48, kControlOrder, [this] { Back(); });
    equipmentButton = MakeButton(*layout, "equipmentButton", kEquipmentButtonPosition, kControlSize,
                                 MenuText("button.equipment"), 48, kControlOrder,
                                 [this] { DisplayPlayerEquipment(); });
    mapButton =
        MakeButton(*layout, "mapButton", {330, -560, 0}, {360, 120}, MenuText("worldmap.openmap"),
                   46, kControlOrder, [this] { ToggleMap(); });
    mapButton->SetColors(kAccentButtonColor, kTextColor);
}

void WorldMapController::Start() {
    mapIsOpen = false;
    // Remembers the closed pose before the first animation moves the scroll; closing the map
    // brings it back to this place and scale.
    mapPos = scrollMapTop->localPosition;
    mapScale = scrollMapTop->localScale;
    mapRotation = scrollMapTop->localRotation;
    if (AudioManager* audio = AudioManager::Instance()) {
        // Started on the audio manager and not on this object, so the routine belongs to the
        // manager.
        audio->StartRoutine(audio->CoToggleTheme(false), "CoToggleTheme");
        audio->PlayMusicEvent(Music::TravelScreenTheme, true);
    }
    mapAnchorHeight = kMapAnchorPosition.y;
    // On a tall screen the map sits lower by half the extra offset: an offset of 100 gives 120 -
    // 50 = 70.
    if (UIUtility::IsTallScreen()) {
        mapAnchorHeight += -0.5f * UIUtility::GetScreenOffset();
    }
    // Sets the clip once before the first Update, using the anchor height just worked out.
    UpdateMask();
    TavernData* set = Set();
    if (!set) {
        platform::Log::Error("world map: there is no stored run; only the way back is open");
    } else {
        if (set->taverns.size() < tavernUIControllers.size()) {
            platform::Log::Error("world map: the run has {} taverns for {} nodes",
                                 set->taverns.size(), tavernUIControllers.size());
        }
        // The nodes are numbered before the buttons read their taverns, and the save below keeps
        // the numbering in the stored run.
        world_map::NumberNodes(*set);
        for (std::size_t i = 0; i < tavernUIControllers.size(); ++i) {
            TavernUIController* button = tavernUIControllers[i];
            button->worldMapController = this;
            // A run with fewer taverns than nodes leaves the surplus buttons inactive, and Reset
            // later passes over them.
            if (i < set->taverns.size()) {
                button->Setup(set->taverns[i]);
            } else {
                button->SetActive(false);
            }
        }
        if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
            progress->Save(false, false);
        }
        tavernMapPathUIController->Setup();
    }
    PlaceCompanions();
    hasShownDiscoverMenu = false;
    mapButton->SetActive(false);
    if (set) {
        StartRoutine(CoCheckIfTavernCanBeDiscovered(), "CoCheckIfTavernCanBeDiscovered");
    }
    // The map opens even without a stored run. It goes alongside the discovery check, which is a
    // routine of its own.
    StartRoutine(CoMapAnimation(true), "CoMapAnimation");
}

// Takes one figure from the manager for each slot and starts the same loops on each, so the shadow
// moves like the figure it belongs to. A figure the manager can't supply is passed over and its
// slot stays as it was.
void WorldMapController::PlaceCompanions() {
    CharacterAnimationManager* figures = CharacterAnimationManager::Instance();
    if (!figures) {
        return;
    }
    for (std::size_t copy = 0; copy < asselAnimations.size(); ++copy) {
        platform::SkeletonAnimation* figure = figures->GetAsselAnimation();
        if (!figure) {
            continue;
        }
        asselAnimations[copy] = figure;
        figure->SetParent(AsselAnchor);
        // The second copy is the first one's shadow.
        figure->localPosition = copy == 0 ? Vector3{0, 0, 0} : Vector3{14, 5, 0};
        figure->sortingOrder = copy == 0 ? 55 : 54;
        if (copy == 1) {
            // Black at about a fifth of full opacity, drawn one order below the figure.
            figure->SetColor({0, 0, 0, 50 / 255.0f});
        }
        ClearAnimation(figure);
        figure->state().timeScale = 1;
        int track = 0;
        for (const char* animation :
             {"idle", "eyesBlink", "EyesIdle", "mouthIdle", "FeatherIdle"}) {
            figure->state().SetAnimation(track++, animation, true);
        }
    }
}

// Both steps are repeated each frame, because the window can change shape and a tween may be
// moving the scroll.
void WorldMapController::Update() {
    UIUtility::FitCamera();
    UpdateMask();
}

// With no screen offset, top is 1236. An open map gets a clip 2472 high centred on 0; under the
// static mask top and bottom meet and the height is 0. With the scroll at y = 0 the clip is 1236
// high and centred on 618.
void WorldMapController::UpdateMask() {
    // The map shows above the scroll while it rolls over the map, nowhere while the static mask
    // covers it, and everywhere otherwise.
    const float top = kTopEdge + UIUtility::GetScreenOffset() + 100;
    float bottom = -top;
    if (dynamicMapMask->activeSelf()) {
        // The limit keeps the height from going negative while the scroll is above the top of the
        // clip.
        bottom = std::min(top, scrollMapTop->localPosition.y);
    } else if (staticMapMask->activeSelf()) {
        bottom = top;
    }
    mapClip->localPosition = {0, (top + bottom) / 2, 0};
    mapClip->hitSize = {4000, top - bottom};
    // The map keeps its place on the screen wherever the clip stands.
    mapAnchor->localPosition = {0, mapAnchorHeight - mapClip->localPosition.y, 0};
}

// Shows the nodes that can be discovered now, or the usual taverns when nothing can be. It may be
// run again during a visit, and each run goes by the current state of the run's data.
platform::Routine WorldMapController::CoCheckIfTavernCanBeDiscovered() {
    TavernData* set = Set();
    if (!set) {
        co_return;
    }
    // Reset gives the buttons their ordinary look, by whether each tavern has been discovered.
    if (!set->canDiscoverNewTavern) {
        Reset();
        co_return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // The level's quota is used up, so the permission is withdrawn and saved. The routine then
    // starts afresh and ends in the branch above, which restores the buttons.
    if (set->tavernDiscoverCounter >= world_map::DiscoveryQuota(set->currentTavernLevel)) {
        set->canDiscoverNewTavern = false;
        if (progress) {
            progress->Save(false, false);
        }
        StartRoutine(CoCheckIfTavernCanBeDiscovered(), "CoCheckIfTavernCanBeDiscovered");
        co_return;
    }
    const std::vector<int> open = world_map::OpenCandidates(*set);
    for (TavernUIController* button : tavernUIControllers) {
        // Each button is switched off first, so nodes that are no candidates can't be picked while
        // a discovery is pending.
        button->ToggleActive(false);
        if (std::find(open.begin(), open.end(), button->node) != open.end()) {
            button->ShowAsCandidate();
        }
    }
    // With no candidate left, every button has just been switched off. Dropping the discovery and
    // calling Reset gives the player the known taverns back.
    if (open.empty()) {
        set->canDiscoverNewTavern = false;
        if (progress) {
            progress->Save(false, false);
        }
        Reset();
        co_return;
    }
    // A repeated run still refreshes the candidates above but opens no second bubble. The flag is
    // set before the wait, so a run that begins during that second also stops here.
    if (hasShownDiscoverMenu) {
        co_return;
    }
    hasShownDiscoverMenu = true;
    co_await platform::WaitForSeconds{1};
    auto* bubble = layout->CreateChild<TavernDiscoverMenuController>();
    discoverMenu = bubble;
    bubble->Setup(AsselAnchor);
}

// Switches off the buttons and ends a frame later, so a routine that awaits it goes on in a later
// frame.
platform::Routine WorldMapController::CoDiscoverNewTavern() {
    for (TavernUIController* button : tavernUIControllers) {
        button->ToggleActive(false);
    }
    co_await platform::NextFrame{};
}

// Reads each tavern from the run again before showing it, so changes made since Start appear on
// the map. Without a run, or for a node beyond its taverns, the button is set up from the tavern
// it already holds.
void WorldMapController::Reset() {
    for (TavernUIController* button : tavernUIControllers) {
        if (!button->activeSelf()) {
            continue;
        }
        const TavernData* set = Set();
        if (set && button->node < static_cast<int>(set->taverns.size())) {
            button->Setup(set->taverns[static_cast<std::size_t>(button->node)]);
        } else {
            button->Setup(button->tavern);
        }
        button->ToggleActive(button->tavern.tavernDiscovered);
    }
}

// Stops both ambiences because either may be playing: the background picks one by the time of day.
// None of this needs a stored run, so the way back works without one.
void WorldMapController::Back() {
    StopMusic(Music::TravelScreenDay);
    StopMusic(Music::TravelScreenNight);
    StopMusic(Music::TravelScreenTheme);
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("MainScene", kSceneLayer);
    }
}

void WorldMapController::ToggleMap() {
    StartRoutine(CoMapAnimation(!mapIsOpen), "CoMapAnimation");
}

void WorldMapController::DisplayPlayerEquipment() {
    StartRoutine(CoDisplayEquipment(), "CoDisplayEquipment");
}

// Ends what plays on each track by moving the entry's end to time 0; empty tracks are skipped and
// a null figure is ignored. Callers then set their own loops from track 0 up, and a higher track
// left over from another screen does not play on.
void WorldMapController::ClearAnimation(platform::SkeletonAnimation* animation) {
    if (!animation) {
        return;
    }
    platform::AnimationState& state = animation->state();
    for (int track = 0; track < state.trackCount(); ++track) {
        if (platform::TrackEntry* entry = state.GetCurrent(track)) {
            entry->trackEnd = 0;
        }
    }
}

// The move is relative to where the control stands when called, so each slide up needs a matching
// slide down. A by of 350 takes closeButton from 690 to 1040, and -350 brings it back.
void WorldMapController::MoveControl(platform::Button* control, float by) {
    Tween::LocalMoveY(control, control->localPosition.y + by, kControlSeconds)
        .SetEase(Ease::InOutSine);
}

void WorldMapController::ShakeScene() {
    if (layout) {
        StartRoutine(UIUtility::CoShake(8, 0.2f, layout), "CoShake");
    }
}

// Forward shows frames 0 to 4, backward 4 to 0. The last frame is held as long as the others, so
// awaiting this takes five times rollFrameSeconds, and that sets the length of the callers'
// rolling phase.
platform::Routine WorldMapController::CoShowFrames(bool forward) {
    for (int frame = 0; frame < 5; ++frame) {
        const int shown = forward ? frame : 4 - frame;
        scrollMapAnmation->texture =
            AtlasManager::Sprite("mapRoll" + std::to_string(shown), "TravelAtlas");
        co_await platform::WaitForSeconds{rollFrameSeconds};
    }
}

platform::Routine WorldMapController::CoResizeScroll(Vector2 to, float seconds) {
    // Starts from the size last reached, not from a fixed one, so a resize continues from what is
    // on screen. Going from 374 by 72 to 659 by 101, f = 0.5 gives 516.5 by 86.5.
    const Vector2 from = scrollSize;
    co_await Tween::Value(
        0, 1, seconds,
        [this, from, to](float f) {
            scrollSize = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
            scrollMapTopImage->size = scrollSize;
        },
        this)
        .SetEase(Ease::InOutSine);
}

// Opening has two phases: the scroll travels from the backpack to the top edge while it grows and
// turns upright, then it rolls down and uncovers the map. Closing runs the same phases backwards.
// mapIsOpen changes only once the movement is over.
platform::Routine WorldMapController::CoMapAnimation(bool isOpen) {
    MoveControl(closeButton, isOpen ? controlSlide : -controlSlide);
    const float offset = UIUtility::GetScreenOffset();
    if (isOpen) {
        PlaySoundEvent(Sound::PaperMap);
        mapButton->SetActive(false);
        mapAnchor->SetActive(true);
        ShakeScene();
        PlaySoundEvent(Sound::Backpack);
        // The packed map goes and the scroll appears at the same spot within one step, so it looks
        // like a single object being pulled out.
        mapBackpack->SetActive(false);
        scrollMapTop->SetActive(true);
        Tween::LocalMove(scrollMapTop, {0, kTopEdge - 0.5f * offset, 0}, kTravelSeconds)
            .SetEase(Ease::InOutSine);
        Tween::Scale(scrollMapTop, 2, kTravelSeconds).SetEase(Ease::InOutSine);
        Tween::LocalRotate(scrollMapTop, 0, kTravelSeconds).SetEase(Ease::InOutSine);
        // The resize is started but not awaited, so it runs together with the three tweens. The
        // wait that follows lets all of them finish.
        StartRoutine(CoResizeScroll(kOpenScrollSize, kTravelSeconds));
        co_await platform::WaitForSeconds{kTravelSeconds};
        // From here the clip's lower edge follows the scroll. With the static mask still on and
        // the dynamic one off, the map would stay hidden during the roll.
        staticMapMask->SetActive(false);
        dynamicMapMask->SetActive(true);
        // Without a screen offset the scroll goes from 1136 to -1136, the bottom edge. It is left
        // there, and closing starts from that place.
        Tween::LocalMove(scrollMapTop, {0, scrollMapTop->localPosition.y - kRollDistance, 0},
                         kTravelSeconds)
            .SetEase(Ease::InOutSine);
        scrollMapAnmation->SetActive(true);
        scrollBackpackImage->SetAlpha(0);
        co_await CoShowFrames(true);
        // With both masks off, UpdateMask shows the whole map.
        dynamicMapMask->SetActive(false);
        scrollMapTop->SetActive(false);
        scrollMapAnmation->SetActive(false);
        mapIsOpen = true;
        co_await platform::NextFrame{};
        co_return;
    }
    PlaySoundEvent(Sound::PaperMapClose);
    Tween::LocalMove(scrollMapTop, {0, scrollMapTop->localPosition.y + kRollDistance, 0},
                     kTravelSeconds)
        .SetEase(Ease::InOutSine);
    scrollMapTop->SetActive(true);
    dynamicMapMask->SetActive(true);
    scrollMapAnmation->SetActive(true);
    // The still picture is hidden while the frames play in its place. It comes back after the last
    // frame, since it has to be seen on the way to the backpack.
    scrollBackpackImage->SetAlpha(0);
    co_await CoShowFrames(false);
    scrollBackpackImage->SetAlpha(1);
    scrollMapAnmation->SetActive(false);
    // The static mask takes over before the scroll leaves the top edge. If the dynamic one stayed
    // on, the clip would follow the scroll down and show the map again.
    staticMapMask->SetActive(true);
    dynamicMapMask->SetActive(false);
    Tween::LocalMove(scrollMapTop, mapPos, kTravelSeconds).SetEase(Ease::InOutSine);
    Tween::Scale(scrollMapTop, mapScale, kTravelSeconds).SetEase(Ease::InOutSine);
    Tween::LocalRotate(scrollMapTop, kClosedAngle, kTravelSeconds).SetEase(Ease::InOutSine);
    StartRoutine(CoResizeScroll(kClosedScrollSize, kTravelSeconds));
    co_await platform::WaitForSeconds{kTravelSeconds};
    ShakeScene();
    PlaySoundEvent(Sound::Backpack);
    // Undoes the swap made on opening: the packed map replaces the scroll, and the map with its
    // tavern buttons is switched off.
    mapButton->SetActive(true);
    mapBackpack->SetActive(true);
    scrollMapTop->SetActive(false);
    mapAnchor->SetActive(false);
    mapIsOpen = false;
    co_await platform::NextFrame{};
}

// Clears the map away for another view and brings it back: true rolls it up, false rolls it out
// again. Unlike CoMapAnimation it leaves the scroll at the top edge instead of packing it, and it
// does not change mapIsOpen, so the caller can still tell which state to restore.
platform::Routine WorldMapController::CoHideMap(bool isOpen) {
    MoveControl(equipmentButton, isOpen ? controlSlide : -controlSlide);
    MoveControl(closeButton, isOpen ? controlSlide : -controlSlide);
    if (isOpen) {
        PlaySoundEvent(Sound::PaperMap);
        // The scroll still lies where the last roll down left it, so the distance is added to its
        // present height.
        Tween::LocalMove(scrollMapTop, {0, scrollMapTop->localPosition.y + kRollDistance, 0},
                         kTravelSeconds)
            .SetEase(Ease::InOutSine);
        scrollMapTop->SetActive(true);
        dynamicMapMask->SetActive(true);
        scrollMapAnmation->SetActive(true);
        co_await CoShowFrames(false);
        scrollBackpackImage->SetAlpha(1);
        scrollMapAnmation->SetActive(false);
        staticMapMask->SetActive(true);
        dynamicMapMask->SetActive(false);
        mapAnchor->SetActive(false);
        co_return;
    }
    PlaySoundEvent(Sound::PaperMapClose);
    // The anchor was switched off when the map was hidden and must be active again before the
    // scroll uncovers it.
    mapAnchor->SetActive(true);
    staticMapMask->SetActive(false);
    dynamicMapMask->SetActive(true);
    Tween::LocalMove(scrollMapTop, {0, scrollMapTop->localPosition.y - kRollDistance, 0},
                     kTravelSeconds)
        .SetEase(Ease::InOutSine);
    scrollMapAnmation->SetActive(true);
    scrollBackpackImage->SetAlpha(0);
    co_await CoShowFrames(true);
    scrollBackpackImage->SetAlpha(0);
    scrollMapAnmation->SetActive(false);
    dynamicMapMask->SetActive(false);
    scrollMapTop->SetActive(false);
}

// The sideways form of CoMapAnimation: the scroll is turned by 90 degrees at the left, then
// crosses to the right while the map unrolls. Its targets are fixed positions instead of distances
// from the present one, and it is widened by CoResizeScroll alone, without a change of scale.
platform::Routine WorldMapController::CoMapAnimationDesktop(bool isOpen) {
    MoveControl(closeButton, isOpen ? controlSlide : -controlSlide);
    if (isOpen) {
        PlaySoundEvent(Sound::PaperMap);
        mapButton->SetActive(false);
        mapAnchor->SetActive(true);
        ShakeScene();
        PlaySoundEvent(Sound::Backpack);
        mapBackpack->SetActive(false);
        scrollMapTop->SetActive(true);
        Tween::LocalMove(scrollMapTop, {-1517, -20, 0}, kTravelSeconds).SetEase(Ease::InOutSine);
        Tween::LocalRotate(scrollMapTop, 90, kTravelSeconds).SetEase(Ease::InOutSine);
        StartRoutine(CoResizeScroll({1971, 219}, kTravelSeconds));
        co_await platform::WaitForSeconds{kTravelSeconds};
        staticMapMask->SetActive(false);
        dynamicMapMask->SetActive(true);
        Tween::LocalMove(scrollMapTop, {1530, -20, 0}, kTravelSeconds).SetEase(Ease::InOutSine);
        scrollMapAnmation->SetActive(true);
        scrollBackpackImage->SetAlpha(0);
        co_await CoShowFrames(true);
        dynamicMapMask->SetActive(false);
        scrollMapTop->SetActive(false);
        scrollMapAnmation->SetActive(false);
        mapIsOpen = true;
        co_await platform::NextFrame{};
        co_return;
    }
    PlaySoundEvent(Sound::PaperMapClose);
    Tween::LocalMove(scrollMapTop, {-1517, -20, 0}, kTravelSeconds).SetEase(Ease::InOutSine);
    scrollMapTop->SetActive(true);
    dynamicMapMask->SetActive(true);
    scrollMapAnmation->SetActive(true);
    scrollBackpackImage->SetAlpha(0);
    co_await CoShowFrames(false);
    scrollBackpackImage->SetAlpha(1);
    scrollMapAnmation->SetActive(false);
    staticMapMask->SetActive(true);
    dynamicMapMask->SetActive(false);
    Tween::LocalMove(scrollMapTop, mapPos, kTravelSeconds).SetEase(Ease::InOutSine);
    Tween::LocalRotate(scrollMapTop, kClosedAngle, kTravelSeconds).SetEase(Ease::InOutSine);
    StartRoutine(CoResizeScroll(kClosedScrollSize, kTravelSeconds));
    co_await platform::WaitForSeconds{kTravelSeconds};
    ShakeScene();
    PlaySoundEvent(Sound::Backpack);
    mapButton->SetActive(true);
    mapBackpack->SetActive(true);
    scrollMapTop->SetActive(false);
    mapAnchor->SetActive(false);
    mapIsOpen = false;
    co_await platform::NextFrame{};
}

// The sideways form of CoHideMap: true sends the scroll to the left with the frames running
// backwards, false sends it to the right with the frames running forwards. mapIsOpen is left alone
// here too.
platform::Routine WorldMapController::CoHideMapDesktop(bool isOpen) {
    MoveControl(equipmentButton, isOpen ? controlSlide : -controlSlide);
    MoveControl(closeButton, isOpen ? controlSlide : -controlSlide);
    PlaySoundEvent(isOpen ? Sound::PaperMap : Sound::PaperMapClose);
    scrollMapTop->SetActive(true);
    dynamicMapMask->SetActive(true);
    Tween::LocalMove(scrollMapTop, isOpen ? Vector3{-1517, -20, 0} : Vector3{1530, -20, 0},
                     kTravelSeconds)
        .SetEase(Ease::InOutSine);
    scrollMapAnmation->SetActive(true);
    co_await CoShowFrames(!isOpen);
    scrollMapAnmation->SetActive(false);
    dynamicMapMask->SetActive(false);
    if (isOpen) {
        scrollBackpackImage->SetAlpha(1);
        scrollBackpackImage->SetAlpha(0);
        staticMapMask->SetActive(true);
        co_return;
    }
    scrollMapTop->SetActive(false);
    UIUtility::ToggleButtons(true, "button");
}

// Makes room, opens the equipment view and then restores what was there. CoHideMap leaves
// mapIsOpen unchanged, so both checks take the same side and each slide of the controls is matched
// by its reverse. With the map rolled up, only the controls have to move.
platform::Routine WorldMapController::CoDisplayEquipment() {
    if (mapIsOpen) {
        co_await CoHideMap(true);
    } else {
        MoveControl(equipmentButton, controlSlide);
        MoveControl(closeButton, controlSlide);
    }
    // A missing template is logged and the routine goes on, so the map and the controls still come
    // back.
    if (platform::ObjectPool::Get("Game").HasTemplate(EquipmentMenuController::viewTemplate)) {
        co_await EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate, layout,
                                                 false, false, false, true);
    } else {
        platform::Log::Error("world map: the equipment view is missing from the pool");
    }
    if (mapIsOpen) {
        co_await CoHideMap(false);
    } else {
        MoveControl(equipmentButton, -controlSlide);
        MoveControl(closeButton, -controlSlide);
    }
}
