#pragma once

#include <array>

#include "data/Tavern.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

class DissolveImage;
class TavernMapDetailMenuController;
class WorldMapController;

// One node of the world map: the tavern's picture (a signpost until it is discovered), its
// name on a banner, its bounty and up to three difficulty marks, or once completed its place in
// the run ("2/5"). A tap discovers the tavern while it is offered, else opens its detail card.
class TavernUIController : public platform::SceneObject {
public:
    static constexpr const char* buttonTag = "mapTavernButton";
    // The colour of a dark difficulty mark; a lit one is white.
    static constexpr platform::Color darkMark{0, 0, 0, 0.3f};

    TavernUIController();
    void Awake() override;

    // The tavern shown (a copy of the set's, taken by Setup) and its node.
    Tavern tavern;
    int node = 0;
    WorldMapController* worldMapController = nullptr;

    platform::Button* control = nullptr;
    DissolveImage* TavernIcon = nullptr;
    platform::Sprite* banner = nullptr;
    platform::Text* tavernNameText = nullptr;
    platform::SceneObject* bountyUI = nullptr;
    platform::RichText* bountyText = nullptr;
    platform::SceneObject* difficultyUI = nullptr;
    std::array<platform::Sprite*, 3> difficultIcons{};
    platform::Sprite* completeIcon = nullptr;
    platform::Text* tavernCompleteText = nullptr;
    platform::Sprite* highlight = nullptr;
    platform::Sprite* TavernInactiveOverlay = nullptr;
    // Where the overlay lies: over the picture (inactiveAnchor) or, while the tavern is offered
    // for discovery, behind it (selectionAnchor).
    platform::SceneObject* inactiveAnchor = nullptr;
    platform::SceneObject* selectionAnchor = nullptr;

    // Fills the button from the tavern; leaves it non-interactable.
    void Setup(const Tavern& shownTavern);
    void ToggleActive(bool isActive);
    bool isActive() const;
    // Lights the first marks for a difficulty amount.
    void SetDifficulty(int amount);
    // Lifts the shade and lights the glow: the tavern is offered for discovery.
    void ShowAsCandidate();

    // The tap.
    void OpenTavern();
    platform::Routine CoOpenTavern();
    platform::Routine CoCheckForEquipmentMenuButton(TavernMapDetailMenuController* menu);

    // The bounty and difficulty last shown.
    int shownBounty = 0;
    int shownDifficulty = 0;

private:
    void PlaceOverlay(platform::SceneObject* anchor);
    // The order of the node's pieces: picture, banner, texts and marks draw above it.
    int baseOrder = 42;
};
