#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/Character.h"
#include "data/CharacterData.h"
#include "data/Equipment.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/RunEnumerations.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class CharacterDetailUIController;
class CharacterSelectionController;
class CharacterSelectionMenuEquipmentUIController;
class EquipmentWarningMenu;
class ModeMenuController;
class CursedModeLockedMenuController;
class CursedModeMenuController;

// The run setup menu: the character page, the mode page and the equipment page with the
// starting variants and the talisman. Its play button builds the run's deck and equipment,
// stores them with a new tavern set in the chosen mode's record and starts the run.
class CharacterSelectionMenuController : public platform::SceneObject {
public:
    CharacterSelectionMenuController();
    void Awake() override;
    void Update() override;

    CharacterSelectionController* characterSelectionController = nullptr;
    CharacterDetailUIController* characterDetailUIController = nullptr;
    CharacterSelectionMenuEquipmentUIController* characterSelectionMenuEquipmentUIController =
        nullptr;
    platform::Sprite* canvas = nullptr;
    CharacterData currentSelectedCharacter;
    Character currentCharacter;
    platform::Text* playButtonText = nullptr;
    platform::Text* equipmentPlayButtonText = nullptr;
    platform::Text* cursedModeButtonText = nullptr;
    platform::Button* cursedModeButton = nullptr;
    platform::Button* playButton = nullptr;
    platform::Text* characterItemText = nullptr;
    platform::Text* characterItemUnlockText = nullptr;
    platform::Text* characterItemCardsText = nullptr;
    std::vector<platform::Sprite*> difficultyIcons;
    platform::Text* talismanText = nullptr;
    platform::Text* talismanButtonText = nullptr;
    platform::Button* talismanButton = nullptr;
    platform::Sprite* talismanIcon = nullptr;
    platform::Text* equipmentHeadlineText = nullptr;
    platform::Text* equipmentTalismanText = nullptr;
    platform::Sprite* charPortrait = nullptr;
    platform::SceneObject* CharacterMenu = nullptr;
    ModeMenuController* ModeMenu = nullptr;
    platform::SceneObject* EquipmentMenu = nullptr;
    int characterIndex = 0;
    int activeButtonIndex = -1;
    RunEnumerations::GameMode currentSelectedGameMode = RunEnumerations::GameMode::normal;
    // The menu is showing (from Setup until it starts closing).
    bool isOpen = false;
    // The popups opened from here.
    platform::ObjectRef<EquipmentWarningMenu> equipmentWarningMenu;
    platform::ObjectRef<CursedModeLockedMenuController> modeLockMenu;
    platform::ObjectRef<CursedModeMenuController> cursedModeMenu;

    void Setup(int cI);
    void ToggleMenu(const std::string& menuType, bool isActive);
    void NormalMode();
    void DisplayModeMenu();
    void DisplayCharacterMenu();
    void CursedMode();
    void ChallengeMode();
    void ChangeStartingEquipment(int equipmentItemIndex);
    // The talisman button: switches the talisman on or off for the run to start.
    void ToggleTalisman();
    void ToggleTalismanButton(bool isActive);
    void EquipEquipment();
    platform::Routine CoEquipEquipment();
    platform::Routine CoDisplay();
    void Close(bool canPlayMenuSound);
    void MoveToLayer(int layer);

    // A private copy of the database item placed on the equipment grid at (xPos, yPos), held by
    // the cell (dragX, dragY), with its cell mask filled from its shape; none when the database
    // lacks the item.
    static std::optional<Equipment> GetEquipmentForInventoryWithInventoryPosition(
        Equipment::EquipmentItem equipmentItem, int xPos, int yPos, int dragX, int dragY);
    // The run's deck: the player's starting deck with the character and its cards.
    PlayerDeck BuildDeck() const;
    // The page shown now: "CharacterMenu", "ModeMenu" or "EquipmentMenu".
    std::string shownPage = "CharacterMenu";

    // The portrait of a character in the menu atlas.
    static std::string PortraitSpriteName(Character::CharacterName name);
    // The colour that stands for a character's portrait while the menu atlas has none.
    static platform::Color PortraitColor(Character::CharacterName name);

private:
    void BuildCharacterPage();
    void BuildEquipmentPage();
    void UpdateTalismanLook();
    platform::SceneObject* Page(const std::string& menuType) const;
    bool ModeIsOpen();
    void OpenModeLock();
    bool starting = false;
};
