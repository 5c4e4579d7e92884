/*
 * Builds one tavern node of the world map, fills it from a Tavern record and answers taps on it.
 * Awake creates the child objects; Setup then picks the undiscovered, discovered or completed look
 * and leaves the button off until ToggleActive or ShowAsCandidate turns it on. A tap runs
 * OpenTavern, which starts CoOpenTavern: a discovered tavern opens its detail menu, an
 * undiscovered one is marked in the shared tavern set, saved and faded in. The node holds only a
 * copy of its tavern, so changes go to the set through the node index and another Setup renews the
 * copy.
 */
#include "progression/TavernUIController.h"

#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/TavernData.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/EnumNames.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "progression/DissolveImage.h"
#include "progression/TavernMapDetailMenuController.h"
#include "progression/TavernMapPathUIController.h"
#include "progression/WorldMapController.h"
#include "progression/WorldMapRules.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"
#include "view/AtlasManager.h"
#include "view/TextUtility.h"

namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;
using namespace menu_widgets;

constexpr const char* kAtlas = "MapAtlas";
constexpr Vector3 kPicture{0, 30, 0};
constexpr Vector2 kPictureSize{220, 190};
// Length of one half of a discovery: 1 second for the signpost to dissolve and 1 second for the
// picture to appear, so the two waits in CoOpenTavern add up to 2 seconds.
constexpr float kDissolveSeconds = 1;
constexpr float kEquipmentSlideSeconds = 0.4f;

}  // namespace

TavernUIController::TavernUIController() : platform::SceneObject("TavernUIController") {}

void TavernUIController::Awake() {
    highlight = MakeSprite(*this, "highlight", kPicture, {300, 280}, Color::White(), baseOrder);
    highlight->texture = AtlasManager::Sprite("mapHighlight", kAtlas);
    // This anchor sorts below the picture and inactiveAnchor above it. They exist so that
    // PlaceOverlay can put the shade on either side of the picture.
    selectionAnchor = CreateChild<platform::SceneObject>("selectionAnchor");
    selectionAnchor->sortingOrder = baseOrder;
    TavernIcon = CreateChild<DissolveImage>("TavernIcon");
    TavernIcon->localPosition = kPicture;
    TavernIcon->size = kPictureSize;
    TavernIcon->sortingOrder = baseOrder + 1;
    inactiveAnchor = CreateChild<platform::SceneObject>("inactiveAnchor");
    inactiveAnchor->sortingOrder = baseOrder + 2;
    TavernInactiveOverlay = MakeSprite(*inactiveAnchor, "TavernInactiveOverlay", kPicture,
                                       {240, 210}, Color::White(), baseOrder + 2);
    TavernInactiveOverlay->texture = AtlasManager::Sprite("mapInactiveOverlay", kAtlas);
    banner = MakeSprite(*this, "banner", {0, -92, 0}, {340, 86}, Color::White(), baseOrder + 3);
    tavernNameText =
        MakeText(*banner, "tavernNameText", {0, 8, 0}, 34, baseOrder + 4, {}, {1, 0.96f, 0.86f, 1});
    tavernNameText->bold = true;
    tavernNameText->maxWidth = 250;
    bountyUI = CreateChild<platform::SceneObject>("bountyUI");
    bountyUI->localPosition = {-70, -170, 0};
    bountyText = bountyUI->CreateChild<platform::RichText>("bountyText");
    bountyText->fontSize = 42;
    bountyText->sortingOrder = baseOrder + 4;
    bountyText->SetColor(Color::White());
    difficultyUI = CreateChild<platform::SceneObject>("difficultyUI");
    difficultyUI->localPosition = {84, -170, 0};
    for (std::size_t i = 0; i < difficultIcons.size(); ++i) {
        // (i - 1) * 50 puts the three marks at x = -50, 0 and 50, centred on difficultyUI.
        difficultIcons[i] =
            MakeSprite(*difficultyUI, "difficultIcon", {(static_cast<float>(i) - 1) * 50, 0, 0},
                       {46, 46}, darkMark, baseOrder + 4);
        difficultIcons[i]->texture = AtlasManager::Sprite("difficultyIcon", kAtlas);
    }
    completeIcon =
        MakeSprite(*this, "completeIcon", {92, 100, 0}, {90, 90}, Color::White(), baseOrder + 5);
    completeIcon->texture = AtlasManager::Sprite("completeIcon", kAtlas);
    tavernCompleteText = MakeText(*this, "tavernCompleteText", {0, -170, 0}, 46, baseOrder + 4, {},
                                  {0.30f, 0.19f, 0.10f, 1});
    tavernCompleteText->bold = true;
    // Both colours of this button are fully transparent, so it only catches taps over the node
    // while the sprites below it stay visible.
    control = MakeButton(
        *this, "control", kPicture + Vector3{0, -60, 0}, {320, 320}, "", 10, baseOrder + 6,
        [this] { OpenTavern(); }, buttonTag);
    control->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
    control->interactable = false;
}

// Sets the common parts first, returns early for an undiscovered tavern, then changes what a
// discovered or completed one needs. It runs again on the same node after a discovery, so each
// optional part is switched on or off explicitly instead of relying on its earlier state.
void TavernUIController::Setup(const Tavern& shownTavern) {
    tavern = shownTavern;
    ToggleActive(false);
    tavernNameText->text = MenuText(platform::EnumName(tavern.tavernName));
    // The picture is chosen by the numeric value of the tavern's name: value 3 asks for
    // "MapTavern3". Renumbering that enum would change which picture each tavern gets.
    const std::string picture = "MapTavern" + std::to_string(static_cast<int>(tavern.tavernName));
    TavernIcon->SetPicture(picture, kAtlas);
    TavernIcon->size = kPictureSize;
    TavernIcon->SetAlpha(1);

    const TavernData* set = WorldMapController::Set();
    const GameDataManager* database = GameDataManager::Instance();
    std::optional<CardData> boss;
    if (set && database) {
        if (const auto bossName = world_map::ButtonBossCard(*set, tavern)) {
            boss = database->GetCardDataFromCardDatabaseByCardName(*bossName);
        }
    }
    // Points into boss, which therefore has to stay alive until the bounty and the difficulty are
    // worked out. It is null when the set, the database or the boss card is not available.
    const CardData* bossData = boss ? &*boss : nullptr;
    shownBounty = world_map::Bounty(tavern, bossData);
    bountyText->text = "<sprite=\"" + std::string(TextUtility::iconSheet) +
                       "\" index=22 color=#FFFFFF> <color=#4d3019>" + std::to_string(shownBounty) +
                       "</color>";
    shownDifficulty = database ? world_map::Difficulty(tavern, *database, bossData) : 0;

    completeIcon->SetActive(false);
    tavernCompleteText->SetActive(false);
    bountyUI->SetActive(true);
    difficultyUI->SetActive(true);
    TavernIcon->SetActive(true);
    highlight->SetActive(false);
    TavernInactiveOverlay->SetActive(true);
    PlaceOverlay(inactiveAnchor);

    // The signpost replaces the picture set above and the shade stays on, while the name, bounty
    // and difficulty are still shown.
    if (!tavern.tavernDiscovered) {
        TavernIcon->SetPicture("tavernSign", kAtlas);
        banner->texture = AtlasManager::Sprite("mapButtonOverworldInactive", kAtlas);
        TavernInactiveOverlay->SetActive(true);
        SetDifficulty(shownDifficulty);
        return;
    }
    banner->texture = AtlasManager::Sprite("mapButtonOverworld", kAtlas);
    if (tavern.tavernCompleted) {
        completeIcon->SetActive(true);
        bountyUI->SetActive(false);
        difficultyUI->SetActive(false);
        tavernCompleteText->SetActive(true);
        // Without a set the place falls back to 1, which reads "1/5".
        const std::int32_t place = set ? world_map::CompletionIndex(*set, tavern) : 1;
        tavernCompleteText->text = std::to_string(place) + "/5";
    }
    TavernInactiveOverlay->SetActive(false);
    SetDifficulty(shownDifficulty);
}

// The button's interactable flag is itself the node's active state. isActive reads the same flag,
// so the two cannot disagree.
void TavernUIController::ToggleActive(bool active) {
    control->interactable = active;
}

bool TavernUIController::isActive() const {
    return control->interactable;
}

void TavernUIController::SetDifficulty(int amount) {
    const int lit = world_map::LitDifficultyMarks(amount);
    // Every mark is coloured on each call, so a lower amount also darkens marks lit before. With
    // lit at 2, marks 0 and 1 turn white and mark 2 goes dark.
    for (std::size_t i = 0; i < difficultIcons.size(); ++i) {
        difficultIcons[i]->SetColor(static_cast<int>(i) < lit ? Color::White() : darkMark);
    }
}

// The overlay takes the anchor's sorting order as well as its parent. With baseOrder at 42 the
// picture draws at 43, so order 42 puts the shade behind it and 44 in front.
void TavernUIController::PlaceOverlay(platform::SceneObject* anchor) {
    TavernInactiveOverlay->SetParent(anchor);
    TavernInactiveOverlay->sortingOrder = anchor->sortingOrder;
}

// Has to come after Setup, which turns the button and the glow off and moves the overlay back in
// front of the picture.
void TavernUIController::ShowAsCandidate() {
    ToggleActive(true);
    PlaceOverlay(selectionAnchor);
    highlight->SetActive(true);
}

void TavernUIController::OpenTavern() {
    if (!isActive()) {
        return;
    }
    StartRoutine(CoOpenTavern(), "CoOpenTavern");
}

platform::Routine TavernUIController::CoOpenTavern() {
    WorldMapController* map = worldMapController;
    TavernData* set = WorldMapController::Set();
    // node is used as an index into the set's taverns, so a value outside the list ends the tap
    // here. With five taverns, 0 to 4 pass.
    if (!map || !set || node < 0 || node >= static_cast<int>(set->taverns.size())) {
        co_return;
    }
    // Decides by the set's own record, since the copy in tavern dates from the last Setup.
    Tavern& inSet = set->taverns[static_cast<std::size_t>(node)];
    if (inSet.tavernDiscovered) {
        auto* menu = map->layoutRoot()->CreateChild<TavernMapDetailMenuController>();
        menu->tavern = inSet;
        menu->Setup(false);
        // Runs on the map, whose equipment button it moves, and goes on after this routine has
        // ended.
        map->StartRoutine(CoCheckForEquipmentMenuButton(menu), "CoCheckForEquipmentMenuButton");
        co_return;
    }
    if (!set->canDiscoverNewTavern) {
        co_return;
    }
    map->StartRoutine(map->CoDiscoverNewTavern(), "CoDiscoverNewTavern");
    // The discovery is entered in the set and saved before the first wait, so closing the run
    // during the animation does not lose it.
    world_map::Discover(*set, node);
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->Save(false, false);
    }
    // The signpost dissolves away, the tavern's picture dissolves in, with its paths.
    TavernIcon->SetLevel(0);
    // Level 0 is the whole picture and 1 the fully dissolved one, so the signpost's tween runs
    // upwards and the tavern's picture below runs back down.
    platform::Tween::Value(
        0, 1, kDissolveSeconds, [this](float level) { TavernIcon->SetLevel(level); }, this)
        .SetEase(platform::Ease::InSine);
    co_await platform::WaitForSeconds{kDissolveSeconds};
    // The picture changes while it is fully dissolved, so the swap is not seen. Setup also renews
    // the tavern copy and turns the button off again.
    Setup(set->taverns[static_cast<std::size_t>(node)]);
    platform::Tween::Value(
        1, 0, kDissolveSeconds, [this](float level) { TavernIcon->SetLevel(level); }, this)
        .SetEase(platform::Ease::OutSine);
    // Not awaited, so the paths update while the picture is fading in.
    if (TavernMapPathUIController* paths = map->tavernMapPathUIController) {
        paths->StartRoutine(paths->CoUpdatePathUI(true), "CoUpdatePathUI");
    }
    co_await platform::WaitForSeconds{kDissolveSeconds};
    TavernIcon->ClearMaterial();
    // Started only when both dissolves are over, so the map's next check does not overlap this
    // animation.
    map->StartRoutine(map->CoCheckIfTavernCanBeDiscovered(), "CoCheckIfTavernCanBeDiscovered");
}

// Slides the map's equipment button away while the detail menu is open, then back by the same
// controlSlide. Both targets are worked out from the position at that moment, so the two moves
// cancel out.
platform::Routine TavernUIController::CoCheckForEquipmentMenuButton(
    TavernMapDetailMenuController* menu) {
    WorldMapController* map = worldMapController;
    if (!map || !map->equipmentButton) {
        co_return;
    }
    platform::Button* equipment = map->equipmentButton;
    co_await platform::Tween::LocalMoveY(
        equipment, equipment->localPosition.y + WorldMapController::controlSlide,
        kEquipmentSlideSeconds)
        .SetEase(platform::Ease::InOutSine);
    const platform::ObjectRef<TavernMapDetailMenuController> popup(menu);
    // The menu may be destroyed without reporting isDone. The reference then becomes empty, which
    // also ends the wait, so the equipment button comes back either way.
    co_await platform::WaitUntil{[&popup] { return !popup || popup->isDone; }};
    co_await platform::Tween::LocalMoveY(
        equipment, equipment->localPosition.y - WorldMapController::controlSlide,
        kEquipmentSlideSeconds)
        .SetEase(platform::Ease::InOutSine);
}
